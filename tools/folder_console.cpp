/*
 * Stacks host, machine and console in their declared order, because each is built from the one
 * before.
 */
#include "tools/folder_console.h"

namespace tools {

FolderConsole::FolderConsole(const std::filesystem::path& folder)
    : host_(pc::HeadlessScript{.max_seconds = 0}),
      machine_(host_, pc::PcConfig{.current_directory = folder}),
      console_(machine_) {}

}  // namespace tools
