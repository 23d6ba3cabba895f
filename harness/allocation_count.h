// AllocationCount: how many times the program has called the global operator
// new. Linking allocation_count.cpp replaces operator new and delete for the
// whole program with counting ones that use malloc and free.
#pragma once

#include <cstdint>

namespace korrandel::harness {

// Calls of any global operator new since the program started.
std::uint64_t AllocationCount();

}  // namespace korrandel::harness
