// The folder of the user's own files that an installed copy runs the programs in when
// the command line names none: created on first use and seeded from the kit it ships,
// never over a file that is there, so edited settings and recordings survive upgrades.
// A build in the source tree has no such kit beside it and keeps the current folder.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace programs {

// A folder that cannot be created, written or seeded; the message names it and why.
struct UserFolderError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The kit of an installed copy, found where the install layout puts it relative to the
// executable's own folder; nullopt for an executable that has none there.
std::optional<std::filesystem::path> installed_kit(const std::filesystem::path& executable);

// $XDG_DATA_HOME/fistlab, or $HOME/.local/share/fistlab when XDG_DATA_HOME is unset,
// empty or relative. Either argument may be null (the variable is unset).
std::filesystem::path user_folder_path(const char* xdg_data_home, const char* home);

// Creates the folder if needed, checks it can be written and copies in every regular
// file of the kit it lacks. Returns the names copied, in order.
std::vector<std::string> seed_user_folder(const std::filesystem::path& folder, const std::filesystem::path& kit);

// Where default_program_folder runs the programs, with nothing created or copied: "."
// for a build in the source tree, the user's own folder for an installed copy. Throws
// UserFolderError when there is no such folder.
std::filesystem::path default_folder_location();

// The folder to run a program in when no --dir was given: "." for a build in the source
// tree; for an installed copy the user's own folder, prepared and named in one line on
// the terminal. Throws UserFolderError.
std::filesystem::path default_program_folder(std::string_view command, std::ostream& terminal);

}  // namespace programs
