/*
 * Bytes pass through open, write and commit in that order: a failed write is only remembered in
 * error_, and commit then reports it instead of renaming. The failure path and the destructor both
 * end in discard, which may run more than once. writeWholeFile runs the whole sequence for one
 * block of bytes.
 */
#include "report/output_file.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ostream>

namespace report {

namespace fs = std::filesystem;

OutputFile::OutputFile(fs::path file) : file_(std::move(file)) {
  static std::atomic<unsigned> made{0};
  // The process id and the counter keep two writers of the same target apart, and staying in the
  // target's folder keeps the rename within one folder.
  temporary_ = file_.parent_path() / ("." + file_.filename().string() + ".part-" + std::to_string(::getpid()) + "-" +
                                      std::to_string(made.fetch_add(1)));
}

OutputFile::~OutputFile() { discard(); }

bool OutputFile::fail(std::ostream& errors, int number) {
  errors << "fistlab-report: " << file_.string() << ": cannot write the file (" << std::strerror(number) << ")\n";
  discard();
  return false;
}

bool OutputFile::open(std::ostream& errors) {
  // The "x" makes the open fail when the name already exists.
  stream_ = std::fopen(temporary_.c_str(), "wbx");
  if (stream_ == nullptr) return fail(errors, errno);
  return true;
}

void OutputFile::write(std::string_view bytes) {
  if (stream_ == nullptr || error_ != 0 || bytes.empty()) return;
  if (std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size()) error_ = errno != 0 ? errno : EIO;
}

bool OutputFile::commit(std::ostream& errors) {
  if (stream_ == nullptr) return fail(errors, error_ != 0 ? error_ : EBADF);
  if (std::fflush(stream_) != 0 && error_ == 0) error_ = errno;
  if (std::fclose(stream_) != 0 && error_ == 0) error_ = errno;
  // Cleared before fail is called, because discard would otherwise close the stream a second time.
  stream_ = nullptr;
  if (error_ != 0) return fail(errors, error_);
  std::error_code renamed;
  fs::rename(temporary_, file_, renamed);
  if (renamed) return fail(errors, renamed.value());
  return true;
}

void OutputFile::discard() {
  if (stream_ != nullptr) std::fclose(stream_);
  stream_ = nullptr;
  std::error_code ignored;
  fs::remove(temporary_, ignored);
}

bool writeWholeFile(const fs::path& file, std::string_view bytes, std::ostream& errors) {
  OutputFile out(file);
  if (!out.open(errors)) return false;
  out.write(bytes);
  return out.commit(errors);
}

}  // namespace report
