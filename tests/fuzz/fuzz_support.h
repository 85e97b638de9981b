// What the fuzz targets share: a scratch folder for the files they hand to the
// programs, the split of one input into its parts, and the checks on what was shown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "hosts/headless/headless_host.h"
#include "pc/pc.h"

namespace fuzz {

// A folder of this process under the temporary directory, made empty on the first
// call and removed when the process ends.
const std::filesystem::path& scratch_folder();

// Empties the folder (made if missing) and returns it.
std::filesystem::path fresh_folder(const std::filesystem::path& folder);

void write_file(const std::filesystem::path& file, std::string_view bytes);

// The input cut at every line "=====" into at most `parts` parts (the last one takes
// the rest); missing parts are empty.
std::vector<std::string_view> input_parts(std::string_view input, std::size_t parts);

// The text with every "INF" and "NAN" spelled otherwise, for a text the program shows
// as typed: so that the screen holds one only where a number was written.
std::string without_infinity_words(std::string_view text);

// A headless PC over a folder, with a console: for the targets that call the console
// layer themselves.
class Machine {
 public:
  explicit Machine(const std::filesystem::path& folder, std::vector<std::string> replies = {});
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  console::Console& console() { return console_; }
  pc::HeadlessHost& host() { return host_; }

 private:
  pc::HeadlessHost host_;
  pc::Pc pc_;
  console::Console console_;
};

// Stops the fuzzer with a message: a finding.
[[noreturn]] void finding(const std::string& what);

}  // namespace fuzz

// libFuzzer's entry point, which every target defines.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
