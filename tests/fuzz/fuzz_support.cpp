/*
 * Gives the fuzz targets their working files, their cut input and their way to fail. A target that
 * needs files empties a subfolder of the scratch folder for each input and writes there what the
 * tested code reads.
 */
#include "tests/fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace fuzz {
namespace {

void remove_scratch() {
  std::error_code ignored;
  std::filesystem::remove_all(scratch_folder(), ignored);
}

}  // namespace

const std::filesystem::path& scratch_folder() {
  static const std::filesystem::path folder = [] {
    // The process id keeps fuzzers running side by side out of each other's files.
    const std::filesystem::path made =
        std::filesystem::temp_directory_path() / ("fistlab-fuzz-" + std::to_string(getpid()));
    fresh_folder(made);
    std::atexit(remove_scratch);
    return made;
  }();
  return folder;
}

std::filesystem::path fresh_folder(const std::filesystem::path& folder) {
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

void write_file(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error(file.string() + ": cannot write");
}

std::vector<std::string_view> input_parts(std::string_view input, std::size_t parts) {
  constexpr std::string_view cut = "\n=====\n";
  std::vector<std::string_view> result;
  // With 2 parts, "a", "b" and "c" between cuts give "a" and then "b", cut and "c" together. The
  // parts are views into the caller's bytes.
  while (result.size() + 1 < parts) {
    const std::size_t at = input.find(cut);
    if (at == std::string_view::npos) break;
    result.push_back(input.substr(0, at));
    input.remove_prefix(at + cut.size());
  }
  result.push_back(input);
  result.resize(parts);
  return result;
}

std::string without_infinity_words(std::string_view text) {
  std::string result(text);
  for (const std::string_view word : {"INF", "NAN"}) {
    // Only the second letter changes, so the length stays: "NANAN" becomes "N_NAN", then "N_N_N".
    for (std::size_t at = result.find(word); at != std::string::npos; at = result.find(word, at)) result[at + 1] = '_';
  }
  return result;
}

Machine::Machine(const std::filesystem::path& folder, std::vector<std::string> replies)
    : host_({.replies = std::move(replies), .max_seconds = 60}),
      pc_(host_, {.current_directory = folder, .bytes_free = 1048576}),
      console_(pc_) {
  // The host is built before the PC that refers to it, so it learns of the PC only here.
  host_.attach(pc_);
}

void finding(const std::string& what) {
  std::fprintf(stderr, "finding: %s\n", what.c_str());
  std::abort();
}

}  // namespace fuzz
