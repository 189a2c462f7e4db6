#pragma once

#include <cstdint>

namespace vemlo {

// Milliseconds of a monotonic clock, wrapping at 2^32 like the system's tick
// count; differences of two readings are right as unsigned numbers.
uint32_t GetTickCount();

// Sleeps for ms milliseconds.
void Sleep(uint32_t ms);

}  // namespace vemlo
