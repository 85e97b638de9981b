/*
 * Chooses the folder a program works in when none is named, and fills it from the installed kit.
 * The path of the running executable decides: without a kit folder at the expected place relative
 * to it, the current directory is used. Otherwise the user's data folder is created if need be and
 * each kit file it lacks is copied in. Failures travel as UserFolderError.
 */
#include "programs/user_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace programs {
namespace {

namespace fs = std::filesystem;

std::string reason(int error_number) { return std::generic_category().message(error_number); }

// The kit is written next to the target under a name of its own and then linked into
// place: link() never replaces an existing name, even a dangling symbolic link, and a
// copy broken off half way never takes the place of a real file.
// Returns false when the target was already there.
bool copy_without_replacing(const fs::path& source, const fs::path& target) {
  std::ifstream in(source, std::ios::binary);
  if (!in) throw UserFolderError("cannot read " + source.string());
  const std::string content{std::istreambuf_iterator<char>(in), {}};

  // In the same folder as the target, because a hard link cannot cross file systems; the process
  // number keeps two programs starting at once from sharing a partial file.
  const fs::path partial =
      target.parent_path() / ("." + target.filename().string() + ".part-" + std::to_string(::getpid()));
  const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) throw UserFolderError("cannot write " + partial.string() + ": " + reason(errno));
  const auto fail = [&](int error_number) {
    ::close(fd);
    ::unlink(partial.c_str());
    throw UserFolderError("cannot write " + target.string() + ": " + reason(error_number));
  };
  // write may take only part of the data, so the loop goes on from where it stopped; an
  // interrupted call is simply repeated.
  for (std::size_t done = 0; done < content.size();) {
    const ssize_t written = ::write(fd, content.data() + done, content.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) fail(errno);
    done += static_cast<std::size_t>(written);
  }
  // The content is forced to disk before it gets its final name, so that a crash does not leave
  // that name on a half-written file.
  if (::fsync(fd) != 0) fail(errno);
  ::close(fd);
  const int linked = ::link(partial.c_str(), target.c_str());
  // Kept at once, because the unlink below may overwrite errno.
  const int link_error = errno;
  ::unlink(partial.c_str());
  if (linked == 0) return true;
  if (link_error == EEXIST) return false;
  throw UserFolderError("cannot write " + target.string() + ": " + reason(link_error));
}

}  // namespace

std::optional<fs::path> installed_kit(const fs::path& executable) {
  const fs::path kit = (executable.parent_path() / FISTLAB_KIT_FROM_BINDIR).lexically_normal();
  std::error_code error;
  if (!fs::is_directory(kit, error)) return std::nullopt;
  return kit;
}

fs::path user_folder_path(const char* xdg_data_home, const char* home) {
  // A relative XDG_DATA_HOME is ignored, as is an empty one, and HOME decides.
  if (xdg_data_home != nullptr && fs::path(xdg_data_home).is_absolute()) return fs::path(xdg_data_home) / "fistlab";
  if (home == nullptr || *home == '\0') {
    throw UserFolderError("neither XDG_DATA_HOME nor HOME is set, so there is no folder for your files");
  }
  return fs::path(home) / ".local" / "share" / "fistlab";
}

std::vector<std::string> seed_user_folder(const fs::path& folder, const fs::path& kit) {
  std::error_code error;
  if (fs::exists(folder, error) && !fs::is_directory(folder, error)) {
    throw UserFolderError(folder.string() + " is not a folder");
  }
  fs::create_directories(folder, error);
  if (error) throw UserFolderError("cannot create the folder " + folder.string() + ": " + error.message());
  // create_directories succeeds on a folder that already exists, even one the user may not write
  // in, so that is tested here. New entries need both write and search permission.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    throw UserFolderError("cannot write in the folder " + folder.string() + ": " + reason(errno));
  }

  std::vector<fs::path> kit_files;
  for (const fs::directory_entry& entry : fs::directory_iterator(kit, error)) {
    if (entry.is_regular_file(error)) kit_files.push_back(entry.path());
  }
  if (error) throw UserFolderError("cannot read the kit in " + kit.string() + ": " + error.message());
  // Directory order is unspecified; sorting gives the copies and the printed names a fixed order.
  std::sort(kit_files.begin(), kit_files.end());

  std::vector<std::string> copied;
  for (const fs::path& file : kit_files) {
    // Files already there are neither touched nor listed, so the user's edits survive each start,
    // while a kit file the user deleted comes back.
    if (copy_without_replacing(file, folder / file.filename())) copied.push_back(file.filename().string());
  }
  return copied;
}

namespace {

std::optional<fs::path> kit_of_this_program() {
  std::error_code error;
  // On Linux this link names the running executable itself, however it was called.
  const fs::path executable = fs::read_symlink("/proc/self/exe", error);
  return error ? std::nullopt : installed_kit(executable);
}

}  // namespace

// Only works out the path; unlike default_program_folder it creates and copies nothing.
fs::path default_folder_location() {
  if (!kit_of_this_program()) return ".";
  return user_folder_path(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

fs::path default_program_folder(std::string_view command, std::ostream& terminal) {
  const std::optional<fs::path> kit = kit_of_this_program();
  if (!kit) return ".";

  fs::path folder;
  std::vector<std::string> copied;
  try {
    folder = user_folder_path(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    copied = seed_user_folder(folder, *kit);
  } catch (const UserFolderError& failure) {
    // Thrown again with the way out added, since the user can get past this failure by naming a
    // folder.
    throw UserFolderError(std::string(failure.what()) + " (name another folder with --dir)");
  }
  terminal << command << ": your files are in " << folder.string();
  if (!copied.empty()) {
    terminal << " (copied in from the kit:";
    for (const std::string& name : copied) terminal << " " << name;
    terminal << ")";
  }
  terminal << "\n";
  return folder;
}

}  // namespace programs
