#pragma once
// Counts every heap allocation of a benchmark program, so a benchmark can show that warm game code
// (a pool's spawn and recycle, a running tween) never touches the heap: an allocation in the middle
// of a run is a hitch waiting to happen on a phone. Link AllocationCounter.cpp into the program.

#include <cstddef>

namespace fl::bench {

// Allocations made since the program started.
long long AllocationCount();
// Of those, the ones whose size is a whole number of `unit` bytes (0: none), counted apart, so a benchmark
// can tell a buffer it does not own (the engine's queue of input events) from its own.
void SetSetAsideSize(std::size_t unit);
long long SetAsideCount();

}  // namespace fl::bench
