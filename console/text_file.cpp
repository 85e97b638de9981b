#include "console/text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>

#include "console/console_error.h"
#include "console/single_from_text.h"

namespace console {
namespace {

constexpr char ctrl_z = 26;
constexpr char cr = 13;
constexpr char lf = 10;
constexpr char tab = 9;
constexpr std::size_t longest_number_text = 255;

// A folder is no file: error 75 rather than an empty read or a failed create.
void refuse_directory(const std::filesystem::path& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) throw ConsoleError(error::path_file_access);
}

}  // namespace

void TextFile::require(Mode mode) const {
  if (mode_ == Mode::Closed) throw ConsoleError(error::bad_file_number);
  if (mode_ != mode) throw ConsoleError(error::bad_file_mode);
}

void TextFile::open_input(const std::filesystem::path& path) {
  close();
  refuse_directory(path);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ConsoleError(error::path_file_access);
  data_.assign(std::istreambuf_iterator<char>(in), {});
  if (in.bad()) throw ConsoleError(error::path_file_access);
  const std::size_t end = data_.find(ctrl_z);
  if (end != std::string::npos) data_.resize(end);
  position_ = 0;
  mode_ = Mode::Input;
}

void TextFile::open_output(const std::filesystem::path& path) {
  close();
  refuse_directory(path);
  open_stream(path, std::ios::trunc);
}

void TextFile::create_output(const std::filesystem::path& path) {
  close();
  // O_EXCL makes the test for a free name and the creation one step, so no file that
  // appeared in between is ever taken over.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
  if (fd < 0) throw ConsoleError(errno == EEXIST ? error::file_exists : error::path_file_access);
  ::close(fd);
  try {
    open_stream(path, std::ios::app);
  } catch (const ConsoleError&) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    throw;
  }
}

void TextFile::open_stream(const std::filesystem::path& path, std::ios::openmode mode) {
  out_.clear();
  out_.open(path, std::ios::binary | mode);
  if (!out_) throw ConsoleError(error::path_file_access);
  mode_ = Mode::Output;
}

float TextFile::read_number() {
  require(Mode::Input);
  // Line ends before a number are skipped like blanks: a blank line in a hand-edited
  // settings file or recording must not read as a 0 that shifts every later value.
  while (data_left() && (peek() == ' ' || peek() == tab || peek() == cr || peek() == lf)) ++position_;
  if (!data_left()) throw ConsoleError(error::input_past_end);
  std::string text;
  while (data_left() && text.size() < longest_number_text) {
    const char c = peek();
    // A line feed ends the number as a CR would: lines ended by LF alone must not
    // run their numbers together.
    if (c == ' ' || c == ',' || c == cr || c == lf) break;
    ++position_;
    if (c != tab) text += c;
  }
  while (data_left() && (peek() == ' ' || peek() == tab || peek() == lf)) ++position_;
  if (data_left() && peek() == ',') {
    ++position_;
  } else if (data_left() && peek() == cr) {
    ++position_;
    if (data_left() && peek() == lf) ++position_;
  }
  return single_from_text(text);
}

std::string TextFile::read_line() {
  require(Mode::Input);
  if (!data_left()) throw ConsoleError(error::input_past_end);
  std::string line;
  while (data_left() && peek() != cr && peek() != lf) line += data_[position_++];
  if (data_left() && peek() == cr) ++position_;
  if (data_left() && peek() == lf) ++position_;
  return line;
}

bool TextFile::at_end() {
  require(Mode::Input);
  return !data_left();
}

void TextFile::write(std::string_view s) {
  require(Mode::Output);
  out_.write(s.data(), static_cast<std::streamsize>(s.size()));
  if (!out_) throw ConsoleError(error::disk_full);
}

void TextFile::close() {
  const bool was_output = mode_ == Mode::Output;
  mode_ = Mode::Closed;
  data_.clear();
  position_ = 0;
  if (!was_output) return;
  out_.close();
  if (out_.fail()) throw ConsoleError(error::disk_full);
}

}  // namespace console
