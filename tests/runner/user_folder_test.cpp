// The user's own folder of an installed copy: where it is, and how it is seeded from the kit.
#include "programs/user_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a fresh scratch folder laid out like an installed copy, with a small kit of two
// files and a demo subfolder.
class UserFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(kit_);
    write(kit_ / "IM-UNITS.DTA", "1\r\n3\r\n");
    write(kit_ / "IM-12.DAT", " 3\r\n 0.0, 0.0\r\n  100, -100,    0\r\n");
    fs::create_directories(kit_ / "demo");
    write(kit_ / "demo" / "varnost.replies", "\n");
  }

  static void write(const fs::path& file, const std::string& content) {
    std::ofstream(file, std::ios::binary) << content;
  }
  static std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Gives the message of a UserFolderError, or an empty string when seeding succeeds. Other
  // exceptions pass through and fail the test.
  std::string failure_of(const fs::path& folder) {
    try {
      programs::seed_user_folder(folder, kit_);
    } catch (const programs::UserFolderError& error) {
      return error.what();
    }
    return "";
  }

  // Members are initialised in the order declared: dir_ refers into scratch_ and kit_ is built
  // from dir_, so this order must stay.
  test_support::ScratchDirectory scratch_;
  const fs::path& dir_ = scratch_.path();
  const fs::path kit_ = dir_ / "share" / "fistlab" / "kit";
};

TEST_F(UserFolder, OnlyAnExecutableWithTheKitBesideItIsAnInstalledCopy) {
  fs::create_directories(dir_ / "bin");
  // The executable itself is never created; the kit is found from its path, as share/fistlab/kit
  // next to the bin folder.
  EXPECT_EQ(programs::installed_kit(dir_ / "bin" / "fistlab-run"), kit_);
  EXPECT_EQ(programs::installed_kit(dir_ / "build" / "programs" / "fistlab-run"), std::nullopt);
}

TEST_F(UserFolder, PathFollowsXdgDataHomeElseHome) {
  struct Case {
    // Both values are passed in as arguments, so the test leaves the process environment alone.
    // Null stands for an unset variable.
    const char* xdg_data_home;
    const char* home;
    fs::path expected;
  };
  for (const Case& c : std::vector<Case>{
           {"/data", "/home/op", "/data/fistlab"},
           {nullptr, "/home/op", "/home/op/.local/share/fistlab"},
           {"", "/home/op", "/home/op/.local/share/fistlab"},
           {"relative/data", "/home/op", "/home/op/.local/share/fistlab"},
       }) {
    EXPECT_EQ(programs::user_folder_path(c.xdg_data_home, c.home), c.expected) << c.home;
  }
  EXPECT_THROW(programs::user_folder_path(nullptr, nullptr), programs::UserFolderError);
  EXPECT_THROW(programs::user_folder_path("", ""), programs::UserFolderError);
}

TEST_F(UserFolder, SeedsWhatIsMissingAndNeverReplacesWhatIsThere) {
  const fs::path folder = dir_ / "home" / ".local" / "share" / "fistlab";
  // The returned names are the files copied in this call, in sorted order. The folder's missing
  // parents are made on the way.
  EXPECT_EQ(programs::seed_user_folder(folder, kit_), (std::vector<std::string>{"IM-12.DAT", "IM-UNITS.DTA"}));
  EXPECT_EQ(read(folder / "IM-12.DAT"), read(kit_ / "IM-12.DAT"));
  // Subfolders of the kit are not copied.
  EXPECT_FALSE(fs::exists(folder / "demo"));

  // One file is edited and the other removed, so the next call must restore only the removed one
  // and report just that name.
  write(folder / "IM-UNITS.DTA", "edited");
  fs::remove(folder / "IM-12.DAT");
  EXPECT_EQ(programs::seed_user_folder(folder, kit_), std::vector<std::string>{"IM-12.DAT"});
  EXPECT_EQ(read(folder / "IM-UNITS.DTA"), "edited");
  EXPECT_TRUE(programs::seed_user_folder(folder, kit_).empty());

  // A link the user left in place is theirs too: nothing is written through it.
  fs::remove(folder / "IM-12.DAT");
  // The link's target does not exist. fs::exists follows links and would call this name missing,
  // so the seeding has to look at the link itself.
  fs::create_symlink(dir_ / "elsewhere.DAT", folder / "IM-12.DAT");
  EXPECT_TRUE(programs::seed_user_folder(folder, kit_).empty());
  EXPECT_FALSE(fs::exists(dir_ / "elsewhere.DAT"));

  // No half-made copy is left behind.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    // A name that starts with a dot would be a leftover temporary copy; the iterator itself skips
    // the "." and ".." entries.
    EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
  }
}

TEST_F(UserFolder, AFolderThatCannotBeMadeIsNamedWithTheReason) {
  write(dir_ / "plain-file", "");
  // Two failures differ here: a folder below a plain file cannot be created and carries the
  // system's reason, while a path that is itself a plain file is reported as not being a folder.
  EXPECT_EQ(failure_of(dir_ / "plain-file" / "fistlab"),
            "cannot create the folder " + (dir_ / "plain-file" / "fistlab").string() + ": Not a directory");
  EXPECT_EQ(failure_of(dir_ / "plain-file"), (dir_ / "plain-file").string() + " is not a folder");
}

}  // namespace
