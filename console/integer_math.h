// Real-to-integer conversion and the integer helpers of the console.
#pragma once

namespace console {

// Nearest integer, an exact half going to the even neighbour (2.5 -> 2, 3.5 -> 4);
// error 6 outside the 16-bit signed range.
int to_integer(double x);
// The same for 32-bit signed long integers.
long to_long(double x);
// The greatest integer not above x (-2.5 -> -3).
double floor_of(double x);
// Both operands rounded to integers, divided, the quotient truncated toward zero;
// error 11 for a zero divisor.
int int_div(double a, double b);
// Floating remainder of a by b with the sign of a; error 11 for a zero divisor.
double mod_of(double a, double b);

}  // namespace console
