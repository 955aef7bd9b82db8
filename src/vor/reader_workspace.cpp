/*
 * Builds the reader's heap workspace; null covers only the packing buffer, since make_unique
 * throws when its own allocation fails.
 */
#include "vor/reader_workspace.hpp"

#include "song/paragraph_alloc.hpp"

namespace vor2vop {

std::unique_ptr<reader_workspace> make_reader_workspace() {
    auto workspace = std::make_unique<reader_workspace>();
    workspace->packing = alloc_paragraphs(packing_buffer_bytes);
    if (!workspace->packing) return nullptr;
    return workspace;
}

}  // namespace vor2vop
