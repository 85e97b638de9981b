/*
 * Turns what a finished run left behind into the words and offers of its closing screen. The lines
 * the program told the user go through take_told_line one at a time, which notes in a WindowRun
 * where the recording went; the caller adds how the run ended. closing_screen_for then reads the
 * finished record, so it has to come last, and it needs run.entry to be set.
 */
#include "programs/main/window_ending.h"

#include "console/console_error.h"

namespace programs {
namespace {

namespace fs = std::filesystem;

// These texts are matched letter for letter against what the program told the user; if the wording
// differs, the recording goes unnoticed and no analysis is offered.
constexpr std::string_view saved_prefix = "saved ";
constexpr std::string_view kept_prefix = "the recording was not saved: it is kept in ";
constexpr std::string_view not_kept_line = "the recording was not saved and could not be kept either";

std::string shown_file(const fs::path& file, const char* home) {
  return file.filename().string() + " in " + shown_folder(file.parent_path(), home);
}

}  // namespace

void take_told_line(WindowRun& run, std::string_view line) {
  if (line.starts_with(saved_prefix)) {
    // "saved cq.wav" leaves the path "cq.wav". A later line of the same sort replaces the earlier
    // path, and unknown lines change nothing.
    run.saved = fs::path(line.substr(saved_prefix.size()));
  } else if (line.starts_with(kept_prefix)) {
    run.kept = fs::path(line.substr(kept_prefix.size()));
  } else if (line == not_kept_line) {
    run.not_kept = true;
  }
}

const ProgramEntry* analyzer_of(const ProgramEntry& entry) {
  if (entry.family != Family::Recorder) return nullptr;
  for (const ProgramEntry& other : all_programs()) {
    if (other.family == Family::Analyzer && other.form == entry.form) return &other;
  }
  return nullptr;
}

std::optional<fs::path> recording_to_analyse(const WindowRun& run) { return run.saved ? run.saved : run.kept; }

std::string shown_folder(const fs::path& folder, const char* home) {
  const std::string text = folder.lexically_normal().string();
  if (home == nullptr || *home == '\0') return text;
  std::string prefix = fs::path(home).lexically_normal().string();
  // lexically_normal keeps a trailing slash, which would spoil both comparisons below.
  if (prefix.ends_with('/')) prefix.pop_back();
  if (text == prefix) return "~";
  // The added slash keeps "/home/user2" from counting as a folder under "/home/user";
  // "/home/user/cw" becomes "~/cw".
  if (text.starts_with(prefix + "/")) return "~" + text.substr(prefix.size());
  return text;
}

pc::ClosingScreen closing_screen_for(const WindowRun& run, const char* home) {
  const std::string title(run.entry->title);
  pc::ClosingScreen screen;
  if (run.saved) {
    screen.lines.push_back("Saved " + shown_file(*run.saved, home));
  } else if (run.kept) {
    screen.lines.push_back("The recording was not saved: it is kept as " + shown_file(*run.kept, home));
  } else if (run.not_kept) {
    screen.lines.push_back("The recording was not saved, and could not be kept either.");
  }
  // An error outranks a break, and the plain "has ended" appears only when no line about a
  // recording has been written.
  if (run.ending_error) {
    screen.lines.push_back(title + " ended with " +
                           console::ending_error_text(*run.ending_error, run.ending_error_file) + ".");
  } else if (run.broken_off) {
    screen.lines.push_back(title + " was broken off.");
  } else if (screen.lines.empty()) {
    screen.lines.push_back(title + " has ended.");
  }
  if (run.folder_made) {
    screen.lines.push_back("Your files are in " + shown_folder(run.folder, home) +
                           ", made for you with the kit's settings, send texts and sample recordings.");
  }
  const std::optional<fs::path> recording = recording_to_analyse(run);
  const ProgramEntry* analyzer = analyzer_of(*run.entry);
  // Without both a recording and an analyzer, enter_offer stays as it was constructed.
  if (recording && analyzer != nullptr) {
    screen.enter_offer = "analyse " + recording->filename().string() + " in " + std::string(analyzer->title);
  }
  screen.again_offer = run.entry->family == Family::Recorder ? "record again" : "start " + title + " again";
  return screen;
}

std::string window_title(const ProgramEntry& entry, const fs::path& folder, const char* home) {
  return std::string(entry.title) + " - " + shown_folder(folder, home) + " - fistlab";
}

}  // namespace programs
