// Marrowby's sweeps on a console whose microphone hears one steady level: the screen
// as it stood when Esc was pressed after a chosen number of columns.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "console/program_run.h"
#include "pc/pc.h"
#include "scope/marrowby.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/sound_card_host.h"

namespace scope {
namespace {

// Presses Esc at a chosen poll of the keyboard (one per column once the trace runs)
// and keeps the screen as it was then.
class SweepHost : public test_support::SoundCardHost {
 public:
  int esc_at_poll = 0;
  pc::Screen screen_at_esc;

  void poll_input(pc::Pc& pc) override {
    SoundCardHost::poll_input(pc);
    if (polls == esc_at_poll) {
      screen_at_esc = pc.screen();
      pc.push_key(pc::key_esc);
    }
  }
};

struct SweepRig {
  test_support::ScratchDirectory disk;
  SweepHost host;
  pc::Pc machine{host, pc::PcConfig{disk.path(), 0.0, 1234567}};
  console::Console console{machine};

  int pixel(int x, int y) const {
    return host.screen_at_esc.pixels[static_cast<std::size_t>(y * pc::graphics_width + x)];
  }
  // The columns of a trace drawn so far: a red zero line and the grey trace point.
  int columns_drawn(int trace_top, int value) const {
    int columns = 0;
    while (columns < 640 && pixel(columns, trace_top) == 4 && pixel(columns, trace_top + value) == 7) ++columns;
    return columns;
  }
  std::string row(int r) const {
    std::string text;
    for (int c = 1; c <= pc::text_columns; ++c) text += static_cast<char>(host.screen_at_esc.cell(r, c).character);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
};

// A steady level of 118 with vert 3 and the plain detector puts every point 30 pixels
// below its zero line. Esc comes some 300 columns into the eighth or the ninth sweep.
TEST(MarrowbySweepTest, EightTracesFillAScreenAndTheNinthStartsAgainAt50) {
  for (const int sweeps_done : {7, 8}) {
    SweepRig rig;
    rig.host.microphone = {{0, 118}};
    rig.host.reply("3");
    rig.host.reply("1");
    rig.host.reply("N");
    rig.host.esc_at_poll = sweeps_done * 640 + 300;
    EXPECT_EQ(console::run_program(rig.console, run_marrowby), console::RunOutcome::Ended);
    const int partial = sweeps_done == 7 ? 400 : 50;
    const int columns = rig.columns_drawn(partial, 30);
    EXPECT_GT(columns, 250) << sweeps_done;
    EXPECT_LT(columns, 320) << sweeps_done;
    // Nothing beyond the column where Esc was taken.
    EXPECT_EQ(rig.pixel(columns + 1, partial), 0) << sweeps_done;
    if (sweeps_done == 7) {
      for (int top = 50; top <= 350; top += 50) EXPECT_EQ(rig.columns_drawn(top, 30), 640) << top;
      EXPECT_TRUE(rig.row(28).starts_with("TRACE TIME =")) << rig.row(28);
    } else {
      for (int top = 100; top <= 400; top += 50) EXPECT_EQ(rig.columns_drawn(top, 30), 0) << top;
      EXPECT_EQ(rig.row(28), "");
    }
  }
}

}  // namespace
}  // namespace scope
