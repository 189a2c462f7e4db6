#pragma once

namespace vemlo {

// a * b / c on a 64-bit product, rounded to the nearest integer with halves
// away from zero, for operands of any sign. Returns -1 when c is 0 or when
// the result does not fit in 32 bits.
int MulDiv(int a, int b, int c);

}  // namespace vemlo
