#pragma once
// Counts every heap allocation of a benchmark program, so a benchmark can show that warm game code
// (a pool's spawn and recycle, a running tween) never touches the heap: an allocation in the middle
// of a run is a hitch waiting to happen on a phone. Link AllocationCounter.cpp into the program.

namespace fl::bench {

// Allocations made since the program started.
long long AllocationCount();

}  // namespace fl::bench
