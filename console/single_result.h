// Real results held in single precision, as the programs compute.
#pragma once

namespace console {

// x as a single-precision value; error 6 when it is too large for one (an infinity
// or a NaN that an overflow left behind included), so that no infinity is ever shown.
float single_result(double x);

}  // namespace console
