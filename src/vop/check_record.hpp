// The fields of one instrument record, held to what the VOR reader produces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "vop/instrument_records.hpp"
#include "vop/problem_list.hpp"

namespace vor2vop {

// slot counts from 0; record_at is the record's offset in the file. Does not
// judge data_para, which is a pointer and checked with the layout.
void check_record(std::span<const std::uint8_t, instrument_record_bytes> bytes, std::size_t slot, std::size_t record_at,
                  problem_list& problems);

}  // namespace vor2vop
