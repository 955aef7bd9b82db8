/*
 * Tells a VOP file by its first bytes; one too short for a full header never passes.
 */
#include "vop/file_kind.hpp"

#include <optional>

#include "vop/header_view.hpp"

namespace vor2vop {

bool looks_like_vop(std::span<const std::uint8_t> file) {
    const std::optional<header_view> header = header_view::of(file);
    return header && (header->has_signature() || header->has_fixed_values());
}

}  // namespace vor2vop
