// The kit's sample recordings are what scripts/make-sample-recordings makes: the
// script, run with the tools of this build, remakes them byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/expected_file.h"
#include "tests/support/scratch_directory.h"

namespace {

std::string file_bytes(const std::filesystem::path& file) {
  // Binary mode keeps the carriage returns and line feeds as stored. A file that cannot be opened
  // reads as an empty string.
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(SampleRecordings, TheScriptRemakesTheKitFilesByteForByte) {
  const test_support::ScratchDirectory out;
  const std::filesystem::path kit = FISTLAB_KIT_DIR;
  // The single quotes keep a path with blanks in one piece. Standard error is redirected after
  // standard output, so both end up in the log that a failure prints.
  const std::string command = "'" + (kit.parent_path() / "scripts" / "make-sample-recordings").string() +
                              "' --tools '" FISTLAB_BINARY_DIR "' --out '" + out.path().string() + "' > '" +
                              (out.path() / "log").string() + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << out.read("log");
  for (const char* name : {"AM-29.DAT", "IM-12.DAT"}) {
    const std::string kept = file_bytes(kit / name), remade = out.read(name);
    // Comparing inside EXPECT_TRUE keeps both files out of the failure message, which shows only
    // the diff.
    EXPECT_TRUE(remade == kept) << name << " differs (- kit, + remade):\n" << test_support::unified_diff(kept, remade);
  }
}

}  // namespace
