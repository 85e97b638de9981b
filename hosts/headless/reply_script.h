// The replies of the headless machine, read from a text of one reply per line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pc {

// One reply per line, a CR before the LF dropped; a last line without its LF counts.
std::vector<std::string> parse_reply_script(std::string_view text);

}  // namespace pc
