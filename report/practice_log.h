// Where each recording's intended text comes from: one text for all (--text,
// --text-string), a practice log naming a text and a date per recording (--texts),
// or the text of the same name beside the recording (IM-12.TXT for IM-12.DAT).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace report {

struct LogEntry {
  std::filesystem::path recording;
  std::optional<std::filesystem::path> text;
  std::string date;  // YYYY-MM-DD, or empty
};

struct LogRefusal {
  std::string reason;  // "log.csv:3: ..."
};

// Lines of `recording,text,date`, paths relative to the log's folder; blank lines,
// lines starting with # and a first line `recording,text,date` are skipped.
std::variant<std::vector<LogEntry>, LogRefusal> readPracticeLog(const std::filesystem::path& file);

// The text beside a recording: its name with .TXT (or .txt) for .DAT.
std::optional<std::filesystem::path> textBeside(const std::filesystem::path& recording);

inline constexpr std::uintmax_t largestTextBytes = 1 << 20;

// The bytes of a text file, or why not: a folder, a missing file, one over `largest`.
std::variant<std::string, std::string> readTextBytes(const std::filesystem::path& file,
                                                     std::uintmax_t largest = largestTextBytes);

}  // namespace report
