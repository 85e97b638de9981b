// What the window shows once its program has ended: what happened, in a line or two,
// and what the user may do next, drawn by the host over the program's last picture
// (dimmed), never in the emulated PC's screen. The window stays until the user
// chooses.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "hosts/realtime/closing_screen_text.h"
#include "hosts/sdl/sdl_window.h"

namespace pc {

enum class ClosingChoice {
  Enter,  // Enter, where it is offered
  Again,  // R, where it is offered
  Close,  // Esc, or the window closed
};

// The picture of the closing screen over `last_frame` (0xRRGGBB, 640 wide).
std::vector<std::uint32_t> closing_picture(const ClosingScreen& screen, const std::vector<std::uint32_t>& last_frame);

// Shows the closing screen in the window until the user chooses, or `stopped` (looked
// at a few times a second) says the process is to end.
ClosingChoice show_closing_screen(SdlWindow& window, const ClosingScreen& screen, const std::function<bool()>& stopped);

}  // namespace pc
