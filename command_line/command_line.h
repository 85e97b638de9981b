// The one grammar of the kit's commands (fistlab-run, fistlab, fist-events), on CLI11:
// --help and --version everywhere, "--name=value" and "--name value" alike, and a bad
// command line refused on stderr with a message that names the option, exit status 2.
#pragma once

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace command_line {

constexpr int bad_command_line = 2;

// A command of the kit: its name as the user types it and one line on what it does.
class Command {
 public:
  Command(std::string name, std::string description);

  CLI::App& app() { return app_; }

  // An option whose text `read` turns into its value (a std::optional, empty for a
  // text it refuses); a refused text is a bad command line: "NAME: "TEXT" PROBLEM".
  template <typename Value, typename Read>
  CLI::Option* add_read_option(const std::string& name, Value& target, Read read, const std::string& problem,
                               const std::string& help) {
    return app_.add_option_function<std::string>(
        name,
        [name, &target, read, problem](const std::string& text) {
          const std::optional<Value> value = read(std::string_view(text));
          if (!value) throw CLI::ValidationError(name, "\"" + text + "\" " + problem);
          target = *value;
        },
        help);
  }

  // Parses the command line. Returns the exit status to end with at once (0 after
  // --help or --version, 2 for a bad command line, said on stderr), or nothing when
  // the command goes on.
  std::optional<int> parse(int argc, const char* const* argv);

  // Says what is wrong with the command line, and its usage, on stderr; returns 2.
  int refuse(std::string_view message) const;

  // The usage line in the command's own words (after "usage: "), in place of the
  // one made from the options.
  void set_usage(std::string usage) { formatter_->usage = std::move(usage); }

 private:
  struct Formatter : CLI::Formatter {
    std::string usage;
    std::string make_usage(const CLI::App* app, std::string name) const override;
  };
  std::optional<std::string> extras_problem() const;

  CLI::App app_;
  std::shared_ptr<Formatter> formatter_ = std::make_shared<Formatter>();
};

}  // namespace command_line
