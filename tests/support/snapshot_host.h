// The headless machine keeping the screen as it stood at every reply.
#pragma once

#include <vector>

#include "hosts/headless/headless_host.h"
#include "pc/pc.h"

namespace test_support {

class SnapshotHost : public pc::HeadlessHost {
 public:
  using HeadlessHost::HeadlessHost;
  std::vector<pc::Screen> screens;

  void reply_wanted(pc::Pc& machine) override {
    screens.push_back(machine.screen());
    HeadlessHost::reply_wanted(machine);
  }
};

}  // namespace test_support
