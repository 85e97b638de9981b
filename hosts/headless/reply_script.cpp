/*
 * Cuts the text at each LF into replies; an empty line stays as an empty reply, while an empty
 * text gives none.
 */
#include "hosts/headless/reply_script.h"

namespace pc {

std::vector<std::string> parse_reply_script(std::string_view text) {
  std::vector<std::string> replies;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view reply = text.substr(0, end);
    if (reply.ends_with('\r')) reply.remove_suffix(1);
    replies.emplace_back(reply);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  }
  return replies;
}

}  // namespace pc
