// File number 1: one text file open for input or for output. Input is read whole at
// opening; its data ends at the end of the file or at the first Ctrl-Z. Lines are
// written with CR LF; CR LF, LF alone or CR alone end a line that is read.
#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace console {

class TextFile {
 public:
  // Both close the file that was open. A file that cannot be read or created is
  // error 75.
  void open_input(const std::filesystem::path& path);
  void open_output(const std::filesystem::path& path);
  // Opens a file that did not exist for output, made in one step: error 58 when the
  // name is taken (by a file, a folder or a link), 75 when it cannot be created.
  void create_output(const std::filesystem::path& path);
  // Error 62 when no data is left; error 52 with no file open, 54 on an output file.
  float read_number();
  std::string read_line();
  bool at_end();
  // Error 61 when the disk does not take the text; 52 / 54 as above.
  void write(std::string_view s);
  // Error 61 when the last of the data could not be written; the file is closed anyway.
  void close();

 private:
  enum class Mode { Closed, Input, Output };
  void require(Mode mode) const;
  void open_stream(const std::filesystem::path& path, std::ios::openmode mode);
  bool data_left() const { return position_ < data_.size(); }
  char peek() const { return data_[position_]; }

  Mode mode_ = Mode::Closed;
  std::string data_;
  std::size_t position_ = 0;
  std::ofstream out_;
};

}  // namespace console
