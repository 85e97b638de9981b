/*
 * Makes a uniquely named folder on construction, deletes it with its content on destruction, and
 * reads and writes files in it as raw bytes.
 */
#include "tests/support/scratch_directory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>

namespace test_support {

ScratchDirectory::ScratchDirectory() {
  // Shared by all instances in the process; atomic, so two threads cannot draw the same number.
  static std::atomic<int> serial{0};
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = test == nullptr ? "outside-a-test" : std::string(test->test_suite_name()) + "-" + test->name();
  // Parameterized tests have slashes in their names, which would otherwise make nested folders.
  std::replace(name.begin(), name.end(), '/', '-');
  path_ = std::filesystem::temp_directory_path() /
          ("fistlab-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
  // An earlier process with the same id may have left its folder behind.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

ScratchDirectory::~ScratchDirectory() {
  // The overload with an error code does not throw, which in a destructor would end the program.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path ScratchDirectory::write(const std::string& name, std::string_view bytes) const {
  std::ofstream(path_ / name, std::ios::binary) << bytes;
  return path_ / name;
}

std::string ScratchDirectory::read(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void ScratchDirectory::copy_in(const std::filesystem::path& file) const {
  std::filesystem::copy_file(file, path_ / file.filename(), std::filesystem::copy_options::overwrite_existing);
}

}  // namespace test_support
