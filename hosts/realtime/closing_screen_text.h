// What a real-time host shows once its program has ended (the window's closing screen,
// the page's): what happened, in a line or two, and what the user may do next.
#pragma once

#include <string>
#include <vector>

namespace pc {

struct ClosingScreen {
  std::vector<std::string> lines;  // UTF-8; each is wrapped to the panel's width
  std::string enter_offer;         // what Enter does ("analyse IM-REC.DAT in Varnost"); empty: nothing
  std::string again_offer;         // what R does ("record again"); empty: nothing
};

}  // namespace pc
