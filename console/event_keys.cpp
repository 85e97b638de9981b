/*
 * Keeps presses of armed function keys apart from ordinary typing and runs their handlers later.
 * next_key diverts such a press into pending_function_keys_ whenever it reads the buffer, and
 * check_events works through that queue in the order of the presses.
 */
#include <vector>

#include "console/console.h"
#include "console/console_error.h"
#include "pc/pc.h"

namespace console {
namespace {

std::size_t key_index(int n) {
  if (n < 1 || n > 10) throw ConsoleError(error::argument_out_of_range);
  return static_cast<std::size_t>(n - 1);
}

}  // namespace

void Console::on_function_key(int n, std::function<void()> handler) {
  check_break();
  function_keys_[key_index(n)].handler = std::move(handler);
}

void Console::enable_function_key(int n) {
  check_break();
  function_keys_[key_index(n)].armed = true;
}

std::optional<pc::KeyStroke> Console::next_key() {
  while (const std::optional<pc::KeyStroke> key = pc_.pop_key()) {
    const int n = key->scan_code - pc::scan::f1 + 1;
    const bool function_key = key->character == 0 && n >= 1 && n <= 10;
    if (!function_key || !function_keys_[static_cast<std::size_t>(n - 1)].armed) return key;
    pending_function_keys_.push_back(n);
  }
  return std::nullopt;
}

void Console::check_events() {
  check_break();
  // Set the armed keys of the buffer aside and put the others back, in their order.
  std::vector<pc::KeyStroke> others;
  while (const std::optional<pc::KeyStroke> key = next_key()) others.push_back(*key);
  // Put back only once the buffer is drained; pushed inside the loop above, they would be popped
  // again without end.
  for (const pc::KeyStroke& key : others) pc_.push_key(key);
  while (!pending_function_keys_.empty()) {
    const int n = pending_function_keys_.front();
    pending_function_keys_.pop_front();
    // Copied because the handler may replace or clear its own entry while it runs, through
    // on_function_key or end_program.
    const std::function<void()> handler = function_keys_[static_cast<std::size_t>(n - 1)].handler;
    if (handler) handler();
  }
}

}  // namespace console
