// Counts the calls of the general allocator (every form of operator new) in
// this program, so that a benchmark can show how many a frame makes.
#pragma once

#include <cstdint>

namespace allocations {
std::uint64_t Count();
}
