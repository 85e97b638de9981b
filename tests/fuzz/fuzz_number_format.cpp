// parse_number on any text, and the number formats on any value: no infinity or NaN
// text for a finite value, "#" patterns of every width, and the free format read
// back within its seven digits.
#include <cmath>
#include <cstring>
#include <string>

#include "console/number_format.h"
#include "console/single_from_text.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/run_checks/run_checks.h"

namespace {

constexpr const char* patterns[] = {"####.#",       "###.#",     "##.#",      "##.##",     "###.##",    "##.###",
                                    "#####",        "##.# %",    "##.## SEC", "##### HZ",  "###### HZ", "##.#### MSEC",
                                    "###.# % FULL", "###.# WPM", " ##:",      "## MIN:SEC"};

void checkValue(float x) {
  if (!std::isfinite(x)) return;
  const std::string text = console::free_format(x);
  if (run_checks::shows_infinity_or_nan(text)) fuzz::finding("free_format of a finite value");
  const double back = console::parse_number(text);
  if (std::fabs(back - x) > 6e-7 * std::fabs(static_cast<double>(x))) fuzz::finding("free_format does not read back");
  for (const char* pattern : patterns) {
    if (run_checks::shows_infinity_or_nan(console::using_format(pattern, x))) fuzz::finding("using_format");
  }
  const double wide = static_cast<double>(x) / 3;
  if (run_checks::shows_infinity_or_nan(console::number_text_15(wide))) fuzz::finding("number_text_15");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  console::parse_number(text);
  checkValue(console::single_from_text(text));
  if (size >= sizeof(float)) {
    float x = 0;
    std::memcpy(&x, data, sizeof x);
    checkValue(x);
  }
  // The input as a pattern of its own: any literal text around a "#" field.
  if (size <= 64) console::using_format(text, 1234.5678f);
  return 0;
}
