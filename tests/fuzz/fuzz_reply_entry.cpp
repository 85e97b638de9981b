// Reply entry on the headless PC: any replies, typed key by key as the host types
// them (control characters, Backspace, Esc and bytes above 127 included), until they
// run out and the run ends as a break. Every field is at most one line of 255
// characters; one typed without quotes starts with no blank and holds no comma.
#include <algorithm>

#include "console/console_error.h"
#include "hosts/headless/reply_script.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> replies = pc::parse_reply_script(text);
  fuzz::Machine machine(fuzz::scratch_folder(), replies);
  // A CR typed inside a reply is Enter: the rest of it is the next line read.
  std::vector<std::string> lines(1);
  for (const std::string& reply : replies) {
    for (const char c : reply + '\r') {
      if (c == '\r') {
        lines.emplace_back();
      } else {
        lines.back() += c;
      }
    }
  }
  std::size_t answered = 0;
  try {
    for (;;) {
      const std::string field = machine.console().read_reply();
      if (field.size() > 255) fuzz::finding("a field longer than a line can be");
      // A reply with control characters is edited as it is typed; only a plain one
      // shows what the field must be.
      const std::string& typed = lines.at(answered);
      const bool plain = std::none_of(typed.begin(), typed.end(),
                                      [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; });
      const std::size_t first = typed.find_first_not_of(' ');
      const bool quoted = first != std::string::npos && typed[first] == '"';
      if (plain && !quoted && !field.empty() && field.front() == ' ') fuzz::finding("a leading blank");
      if (plain && !quoted && field.find(',') != std::string::npos) fuzz::finding("a comma in an unquoted field");
      ++answered;
    }
  } catch (const console::ProgramEnd&) {
  }
  if (answered != replies.size()) fuzz::finding("a reply was lost");
  return 0;
}
