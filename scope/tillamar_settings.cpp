/*
 * Loads the presets and applies key presses. vert, sweep and sample_delay are the live values; the
 * sweep and delay pairs kept for each order are touched only on loading and when the order
 * switches. A change of filter number or order goes through select_filter, which keeps the
 * coefficients in step with them.
 */
#include "scope/tillamar_settings.h"

#include <algorithm>
#include <limits>

#include "console/console.h"
#include "console/integer_math.h"

namespace scope {
namespace {

constexpr int delay_step = 10;
constexpr int highest_filter = 3;
// The settings are 16-bit integers: a key that would go past the largest does nothing.
constexpr int largest_setting = std::numeric_limits<short>::max();

// Compares before adding, so the sum never passes the limit: with step 10, 32757 becomes 32767 and
// 32758 stays.
int raised(int value, int step) { return value > largest_setting - step ? value : value + step; }

void switch_order(TillamarSettings& s) {
  // The live pair is saved before the other is loaded, so changes made with F3 to F6 survive a
  // switch and back. s.filter.order keeps the old order until select_filter runs last.
  if (s.filter.order == 4) {
    s.sweep_4 = static_cast<float>(s.sweep);
    s.delay_4 = static_cast<float>(s.sample_delay);
  } else {
    s.sweep_8 = static_cast<float>(s.sweep);
    s.delay_8 = static_cast<float>(s.sample_delay);
  }
  const int order = s.filter.order == 4 ? 8 : 4;
  s.sweep = console::to_integer(order == 4 ? s.sweep_4 : s.sweep_8);
  s.sample_delay = console::to_integer(order == 4 ? s.delay_4 : s.delay_8);
  select_filter(s.filter, console::to_integer(s.filter_number), order);
}

}  // namespace

TillamarSettings read_presets(console::Console& console) {
  TillamarSettings s;
  console.open_input("PRESET.DTA");
  const float vert = console.read_number();
  s.sweep_4 = console.read_number();
  s.delay_4 = console.read_number();
  // The unused fourth number has to be read to reach the two after it.
  console.read_number();
  s.sweep_8 = console.read_number();
  s.delay_8 = console.read_number();
  console.close_file();
  s.vert = console::to_integer(vert);
  // The live values start from the order 4 pair, to match the filter selected below.
  s.sweep = console::to_integer(s.sweep_4);
  s.sample_delay = console::to_integer(s.delay_4);
  select_filter(s.filter, 2, 4);
  s.filter_number = 2;
  return s;
}

void apply_function_key(TillamarSettings& s, int n) {
  switch (n) {
    case 1:
      s.vert = std::max(s.vert - 1, 1);
      break;
    case 2:
      s.vert = raised(s.vert, 1);
      break;
    case 3:
      s.sweep = std::max(s.sweep - 1, 1);
      break;
    case 4:
      s.sweep = raised(s.sweep, 1);
      break;
    case 5:
      // Stops at 1, so F5 and F6 do not always cancel out: 5 goes to 1 and then to 11.
      s.sample_delay = std::max(s.sample_delay - delay_step, 1);
      break;
    case 6:
      s.sample_delay = raised(s.sample_delay, delay_step);
      break;
    case 7:
      s.filter_number -= 1;
      // Filters run in a ring: below 1 comes 3, and F8 goes from 3 back to 1. The order is passed
      // on unchanged.
      if (s.filter_number < 1) s.filter_number = highest_filter;
      select_filter(s.filter, console::to_integer(s.filter_number), s.filter.order);
      break;
    case 8:
      s.filter_number += 1;
      if (s.filter_number > highest_filter) s.filter_number = 1;
      select_filter(s.filter, console::to_integer(s.filter_number), s.filter.order);
      break;
    case 9:
      switch_order(s);
      break;
    default:
      break;
  }
}

}  // namespace scope
