/*
 * Turns each outcome of a CLI11 parse into an exit status or leave to go on. Errors that CLI11
 * throws and left-over arguments that it lets through both end in refuse(), which writes the
 * message, the usage and a hint to stderr. The formatter is shared with the CLI11 app, so a usage
 * text set after construction appears in the help and in refusals alike.
 */
#include "command_line/command_line.h"

#include <cctype>
#include <iostream>

namespace command_line {

Command::Command(std::string name, std::string description) : app_(std::move(description), std::move(name)) {
  app_.set_version_flag("--version", app_.get_name() + " " + FISTLAB_VERSION, "Print the version and exit");
  app_.set_help_flag("--help", "Print this help and exit");
  // Left-over arguments are refused by extras_problem(), in the kit's words.
  app_.allow_extras();
  formatter_->label("Usage", "usage");
  app_.formatter(formatter_);
}

std::optional<int> Command::parse(int argc, const char* const* argv) {
  try {
    // The help and version exceptions derive from ParseError, so their handlers must come first;
    // otherwise --help would be refused with status 2.
    app_.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app_.help();
    return 0;
  } catch (const CLI::CallForVersion& version) {
    std::cout << version.what() << "\n";
    return 0;
  } catch (const CLI::ParseError& error) {
    return refuse(error.what());
  }
  if (const std::optional<std::string> problem = extras_problem()) return refuse(*problem);
  return std::nullopt;
}

std::string Command::Formatter::make_usage(const CLI::App* app, std::string name) const {
  if (usage.empty()) return CLI::Formatter::make_usage(app, std::move(name));
  return get_label("Usage") + ": " + usage + "\n";
}

std::optional<std::string> Command::extras_problem() const {
  const std::vector<std::string> extras = app_.remaining();
  if (extras.empty()) return std::nullopt;
  const std::string& first = extras.front();
  // Only the name is reported: "--speed=20" gives "unknown option --speed".
  if (first.starts_with("-")) return "unknown option " + first.substr(0, first.find('='));
  const std::vector<const CLI::Option*> positionals =
      app_.get_options([](const CLI::Option* option) { return option->get_positional(); });
  if (positionals.empty()) return "unexpected argument \"" + first + "\"";
  if (positionals.size() > 1) return "one argument too many: \"" + first + "\"";
  // With a single positional FILE, the arguments a.wav b.wav give: more than one file given
  // ("b.wav" too).
  std::string what = positionals.front()->get_name();
  for (char& c : what) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return "more than one " + what + " given (\"" + first + "\" too)";
}

int Command::refuse(std::string_view message) const {
  std::cerr << app_.get_name() << ": " << message << "\n"
            << formatter_->make_usage(&app_, app_.get_name()) << "run " << app_.get_name()
            << " --help for the options\n";
  return bad_command_line;
}

}  // namespace command_line
