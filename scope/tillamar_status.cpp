#include "scope/tillamar_status.h"

#include <string>

#include "scope/scope_clock.h"

namespace scope {
namespace {

constexpr int status_rows = 3;
constexpr char arrow_up = 24;
constexpr char arrow_down = 25;

// A key pair of the legend: "F1", down arrow, ", F2", up arrow.
std::string key_pair(int lower) {
  return "F" + std::to_string(lower) + arrow_down + ", F" + std::to_string(lower + 1) + arrow_up;
}

}  // namespace

void draw_status_line(console::Console& console, const TillamarSettings& settings, const SweepTiming& timing) {
  const int row = console.cursor_row();
  const int column = console.cursor_column();
  for (int r = 1; r <= status_rows; ++r) {
    console.locate(r, 1);
    console.print_text(console::spaces(80));
  }

  const auto item = [&](int at, std::string_view label) {
    console.locate(1, at);
    console.print_text(label);
  };
  item(5, "vert:");
  console.print_number(static_cast<float>(settings.vert));
  console.new_line();
  item(19, " sweep:");
  console.print_number(static_cast<float>(settings.sweep));
  console.new_line();
  item(34, " sample:");
  console.print_number(static_cast<float>(settings.sample_delay));
  console.new_line();
  item(49, " filter:");
  console.new_line();
  item(64, " order:");
  console.new_line();

  for (int lower : {1, 3, 5, 7}) {
    console.tab_to(5 + (lower - 1) / 2 * 15);
    console.print_text(key_pair(lower));
  }
  console.tab_to(65);
  console.print_text(std::string("F9") + arrow_up);
  console.new_line();

  console.tab_to(19);
  console.print_using("##.## SEC", timing.sweep_seconds);
  if (!timing.swept) {
    // Before the first sweep ends there is no time to divide by.
    console.tab_to(35);
    console.print_using("##### HZ", 0.0f);
  } else if (timing.sweep_seconds == 0 && timing.sample_count > 0) {
    // No tick passed: the rate is only known to be above what one tick would give.
    console.tab_to(34);
    console.print_text(">");
    console.print_using("##### HZ", timing.sample_count / tick_seconds);
  } else {
    console.tab_to(35);
    console.print_using("##### HZ", timing.sample_count / (timing.sweep_seconds + 0.0001f));
  }
  console.tab_to(49);
  console.print_text(std::string(settings.filter.label) + " HZ");
  console.tab_to(64);
  console.print_number(settings.filter.order);
  console.new_line();

  console.locate(row, column);
}

}  // namespace scope
