/*
 * Turns a practice log into entries of recording, text and date, and reads small text files whole.
 * readPracticeLog takes the log through readTextBytes, so the log is held to the default size
 * limit too, then trims, splits and checks it line by line; the first bad line refuses the whole
 * log. Failures come back as values, not as exceptions of this code's own.
 */
#include "report/practice_log.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>

namespace report {
namespace {

namespace fs = std::filesystem;

std::string trimmed(std::string text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  const std::size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, ',');) out.push_back(trimmed(field));
  // getline yields no field after a closing comma, so it is added here: "IM-12.DAT,," gives
  // "IM-12.DAT" and an empty field in the loop, and the third field from this line.
  if (!line.empty() && line.back() == ',') out.emplace_back();
  return out;
}

bool isDate(const std::string& text) {
  static const std::regex date(R"((19|20)\d\d-(0[1-9]|1[0-2])-(0[1-9]|[12]\d|3[01]))");
  return std::regex_match(text, date);
}

}  // namespace

std::variant<std::vector<LogEntry>, LogRefusal> readPracticeLog(const fs::path& file) {
  const std::variant<std::string, std::string> bytes = readTextBytes(file);
  // Both alternatives are strings, so only the index tells them apart: 0 holds the contents, 1 the
  // reason for a failure.
  if (bytes.index() == 1) return LogRefusal{file.string() + ": " + std::get<1>(bytes)};
  std::vector<LogEntry> entries;
  std::istringstream in(std::get<0>(bytes));
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    // Counted before any line is skipped, so that a refusal names the line as an editor numbers
    // it.
    ++number;
    line = trimmed(line);
    // A UTF-8 byte order mark would otherwise hide the header or a # from the tests below, or
    // become part of the first recording's name.
    if (number == 1 && line.starts_with("\xEF\xBB\xBF")) line = line.substr(3);
    if (line.empty() || line.starts_with("#") || (number == 1 && line.starts_with("recording"))) continue;
    const std::vector<std::string> parts = fields(line);
    const std::string where = file.string() + ":" + std::to_string(number) + ": ";
    if (parts.empty() || parts.size() > 3 || parts[0].empty()) {
      return LogRefusal{where + "a line is: recording,text,date (the text and the date may be left empty)"};
    }
    LogEntry entry;
    // An absolute path in the log replaces the folder when joined with /, so it is used as
    // written.
    entry.recording = file.parent_path() / parts[0];
    if (parts.size() > 1 && !parts[1].empty()) entry.text = file.parent_path() / parts[1];
    if (parts.size() > 2) entry.date = parts[2];
    if (!entry.date.empty() && !isDate(entry.date)) {
      return LogRefusal{where + "\"" + entry.date + "\" is no date of the form YYYY-MM-DD"};
    }
    entries.push_back(std::move(entry));
  }
  if (entries.empty()) return LogRefusal{file.string() + ": the practice log names no recording"};
  return entries;
}

std::optional<fs::path> textBeside(const fs::path& recording) {
  // The upper-case extension is tried first and wins when both files exist.
  for (const char* extension : {".TXT", ".txt"}) {
    fs::path text = recording;
    text.replace_extension(extension);
    std::error_code error;
    if (fs::exists(text, error)) return text;
  }
  return std::nullopt;
}

std::variant<std::string, std::string> readTextBytes(const fs::path& file, std::uintmax_t largest) {
  std::error_code error;
  const fs::file_status status = fs::status(file, error);
  if (!fs::exists(status)) return std::variant<std::string, std::string>(std::in_place_index<1>, "no such file");
  if (fs::is_directory(status)) {
    return std::variant<std::string, std::string>(std::in_place_index<1>, "is a folder, not a text");
  }
  // Only a regular file has a size to ask for; one of exactly `largest` bytes is still accepted.
  if (fs::is_regular_file(status) && fs::file_size(file, error) > largest) {
    return std::variant<std::string, std::string>(std::in_place_index<1>,
                                                  "larger than " + std::to_string(largest >> 20) + " MB");
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    return std::variant<std::string, std::string>(std::in_place_index<1>,
                                                  std::string("cannot read the text (") + std::strerror(errno) + ")");
  }
  std::stringstream contents;
  contents << in.rdbuf();
  if (in.bad()) return std::variant<std::string, std::string>(std::in_place_index<1>, "cannot read the text");
  return std::variant<std::string, std::string>(std::in_place_index<0>, contents.str());
}

}  // namespace report
