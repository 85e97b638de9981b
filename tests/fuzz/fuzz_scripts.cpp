// The replies and events script parsers on any text: a malformed events line is
// refused with its file and line, the events come out in time order, and the replies
// are the lines of the text.
#include <algorithm>

#include "hosts/headless/input_error.h"
#include "hosts/headless/reply_script.h"
#include "hosts/headless/script_event.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const std::vector<std::string> replies = pc::parse_reply_script(text);
  std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  if (!text.empty() && text.back() != '\n') ++lines;
  if (replies.size() != lines) fuzz::finding("a reply for every line");
  for (const std::string& reply : replies) {
    if (reply.find('\n') != std::string::npos) fuzz::finding("a line end inside a reply");
  }

  try {
    const std::vector<pc::ScriptEvent> events = pc::parse_event_script(text, "fuzz.events");
    const auto later = [](const pc::ScriptEvent& a, const pc::ScriptEvent& b) { return a.at_ns < b.at_ns; };
    if (!std::is_sorted(events.begin(), events.end(), later)) fuzz::finding("events out of time order");
  } catch (const pc::HeadlessInputError& error) {
    if (std::string_view(error.what()).find("fuzz.events") == std::string_view::npos) {
      fuzz::finding("a refusal that does not name the file");
    }
  }
  return 0;
}
