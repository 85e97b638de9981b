// What the closing screen of the window and of the page says once a program has ended, from what the
// program told the user (a file saved or kept) and how it ended.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "hosts/realtime/closing_screen_text.h"
#include "programs/program_table.h"

namespace programs {

// What a run in the window left for the closing screen.
struct WindowRun {
  const ProgramEntry* entry = nullptr;
  std::filesystem::path folder;                    // the program's folder
  std::optional<std::filesystem::path> saved{};    // the recording saved
  std::optional<std::filesystem::path> kept{};     // the recording kept when it was not saved
  bool not_kept = false;                           // a recording was lost: not saved and not kept
  std::optional<int> ending_error{};               // the error that ended it
  std::optional<std::string> ending_error_file{};  // the file the error was about, if any
  bool broken_off = false;                         // Ctrl-C or Ctrl-Break
  bool folder_made = false;                        // the user's folder was made at this start
};

// Takes in one line the program told the user (see Host::tell_user).
void take_told_line(WindowRun& run, std::string_view line);

// The analyzer of what a recorder saves (the same code form); null for the others.
const ProgramEntry* analyzer_of(const ProgramEntry& entry);

// The recording the analyzer may be started on: the one saved, else the one kept.
std::optional<std::filesystem::path> recording_to_analyse(const WindowRun& run);

// A folder as the user knows it: under the home folder as ~/...
std::string shown_folder(const std::filesystem::path& folder, const char* home);

pc::ClosingScreen closing_screen_for(const WindowRun& run, const char* home);

// The window's title: the program and its folder.
std::string window_title(const ProgramEntry& entry, const std::filesystem::path& folder, const char* home);

}  // namespace programs
