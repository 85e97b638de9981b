// Lines for the user from the key sources' own threads: posted from any thread and
// taken by the program thread, which says them the one way the host tells the user
// anything.
#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace pc {

struct UserNotice {
  std::string line;
  std::string title_note{};  // also added to the window's title, when not empty
};

class UserNotices {
 public:
  void post(UserNotice notice) {
    const std::lock_guard lock(mutex_);
    notices_.push_back(std::move(notice));
  }
  // Every notice posted since the last call, in order.
  std::vector<UserNotice> take() {
    const std::lock_guard lock(mutex_);
    return std::exchange(notices_, {});
  }

 private:
  std::mutex mutex_;
  std::vector<UserNotice> notices_;
};

}  // namespace pc
