#pragma once

#include <cstdint>

namespace vemlo {

// The one pseudo-random generator of the program, shared by the slideshow
// and the effects. It starts at 0 and is never seeded from the clock, so a
// run is repeatable. The slideshow and a running transition never draw from
// it at the same time: the slideshow draws only once the transition's thread
// has ended.
extern uint32_t RandomSeed;

// Advances the seed (seed * 134775813 + 1, modulo 2^32) and returns the upper
// 32 bits of n * seed: a value from 0 to n - 1, and 0 when n is 0 or 1.
int RandomInt(int n);

}  // namespace vemlo
