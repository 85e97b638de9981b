// fist-events: turns a text, a speed and a seeded model of a human fist into the
// hand-key events of fistlab-run ("SECONDS key-down", "SECONDS key-up"), ending with
// a press of Esc.
//
// The fist: every element is its nominal width in elements (American dot 1, dash 3,
// long dash 6, longest dash 9, element space 1, element long space 2, letter space 3,
// word space 6; International dot 1, dash 3, spaces 1, 3, 7) times the element
// length, shaped by the operator's habits (dot weighting, dash ratio, how long they
// leave the spaces) and by a few percent of jitter drawn from a seeded generator.
// Letter and word spaces may be stretched by the Farnsworth ratio of a slower
// overall speed. A test may set single elements to a width of its own, to key a
// known fault.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "command_line/command_line.h"
#include "morse/code_table.h"
#include "morse/timing_model.h"
#include "morse/unit_widths.h"

namespace {

struct Fist {
  morse::CodeForm form = morse::CodeForm::International;
  double characterWpm = 18;
  double overallWpm = 0;      // 0: no Farnsworth spacing
  double dotWeight = 1.0;     // dots this many times their nominal length
  double dashRatio = 3.0;     // dash length in elements; long dashes keep their proportion to it
  double elementSpace = 1.0;  // spaces inside a character, times their nominal width
  double letterSpace = 1.0;   // letter and word spaces, times their nominal width
  double wordSpace = 1.0;
  double jitter = 0.04;  // relative standard deviation of every element
  std::uint64_t seed = 1;
  double startSeconds = 1.0;
  double escAfterSeconds = 1.0;  // after the last key-up
  // Elements by number, marks and spaces counted together from 1, keyed this many
  // elements long instead of their own width.
  std::map<int, double> setElements;
};

// SplitMix64: the same numbers on every platform and standard library.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  double uniform() {  // (0, 1)
    state_ += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return (static_cast<double>(z >> 11) + 0.5) / 9007199254740992.0;
  }
  double normal() {  // Box-Muller
    const double pi = 3.14159265358979323846;
    return std::sqrt(-2 * std::log(uniform())) * std::cos(2 * pi * uniform());
  }

 private:
  std::uint64_t state_;
};

using C = morse::ElementClass;

// The kit's widths and the standard word they make, in double precision.
struct Widths {
  morse::UnitWidths elements;
  double wordUnits;       // the standard word, "MORSE" or "PARIS"
  double characterUnits;  // the same without the letter and word spaces

  double operator[](C c) const { return elements[c]; }
};

Widths widthsOf(morse::CodeForm form) {
  const morse::UnitWidths widths = morse::kitWidths(form);
  const morse::StandardWordUnits units = morse::standardWordUnits(widths, form);
  return {widths, units.wordUnits, units.characterUnits};
}

class EventWriter {
 public:
  explicit EventWriter(const Fist& fist) : fist_(fist), random_(fist.seed), widths_(widthsOf(fist.form)) {
    elementMs_ = 60000 / (widths_.wordUnits * fist.characterWpm);
    if (fist.overallWpm > 0 && fist.overallWpm < fist.characterWpm) {
      const double share = widths_.characterUnits / widths_.wordUnits;
      farnsworth_ = morse::farnsworthStretch(fist.characterWpm / fist.overallWpm, share);
    }
    nowMs_ = fist.startSeconds * 1000;
  }

  void text(std::string_view text) {
    bool pendingWord = false;
    bool pendingLetter = false;
    for (char raw : text) {
      const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(raw)));
      const std::string_view pattern = morse::lookupPattern(morse::codeTable(fist_.form), std::string_view(&c, 1));
      if (pattern.empty()) {
        pendingWord = pendingWord || pendingLetter;
        continue;
      }
      if (pendingWord) {
        space(widths_[C::WordSpace] * fist_.wordSpace * farnsworth_);
      } else if (pendingLetter) {
        space(widths_[C::LetterSpace] * fist_.letterSpace * farnsworth_);
      }
      character(pattern);
      pendingLetter = true;
      pendingWord = false;
    }
    std::printf("%.6f press Esc\n", (nowMs_ + fist_.escAfterSeconds * 1000) / 1000);
  }

 private:
  void character(std::string_view pattern) {
    bool first = true;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
      if (pattern[i] == ' ') {
        space(widths_[C::ElementLongSpace] * fist_.elementSpace);
        first = true;
        continue;
      }
      if (!first) space(widths_[C::ElementSpace] * fist_.elementSpace);
      first = false;
      if (pattern[i] == '.') {
        mark(widths_[C::Dot] * fist_.dotWeight);
      } else if (pattern[i] == '-') {
        mark(fist_.dashRatio);
      } else if (pattern.substr(i, 2) == "__") {
        mark(widths_[C::LongestDash] / widths_[C::Dash] * fist_.dashRatio);
        ++i;
      } else {
        mark(widths_[C::LongDash] / widths_[C::Dash] * fist_.dashRatio);
      }
    }
  }

  double jittered(double elements) {
    const double factor = std::max(0.5, 1 + fist_.jitter * random_.normal());
    return elements * elementMs_ * factor;
  }

  // The width of the next element, unless the fist was told another.
  double widthOfNext(double elements) {
    const auto set = fist_.setElements.find(++elementNumber_);
    return set == fist_.setElements.end() ? elements : set->second;
  }

  void mark(double elements) {
    std::printf("%.6f key-down\n", nowMs_ / 1000);
    nowMs_ += jittered(widthOfNext(elements));
    std::printf("%.6f key-up\n", nowMs_ / 1000);
  }

  void space(double elements) { nowMs_ += jittered(widthOfNext(elements)); }

  const Fist& fist_;
  Random random_;
  Widths widths_;
  double elementMs_ = 0;
  double farnsworth_ = 1;
  double nowMs_ = 0;
  int elementNumber_ = 0;
};

// The whole text as one number of the value's type, within its range.
template <typename Number>
std::optional<Number> numberFrom(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> positiveNumberFrom(std::string_view text) {
  const std::optional<double> value = numberFrom<double>(text);
  if (!value || !(*value > 0)) return std::nullopt;
  return value;
}

// "N=ELEMENTS": element N (from 1) keyed ELEMENTS elements long.
std::optional<std::pair<int, double>> setElementFrom(std::string_view text) {
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  const std::optional<int> number = numberFrom<int>(text.substr(0, equals));
  const std::optional<double> elements = positiveNumberFrom(text.substr(equals + 1));
  if (!number || *number < 1 || !elements) return std::nullopt;
  return std::pair{*number, *elements};
}

std::optional<morse::CodeForm> formFrom(std::string_view text) {
  if (text == "american") return morse::CodeForm::American;
  if (text == "international") return morse::CodeForm::International;
  return std::nullopt;
}

std::optional<std::string> fileText(const std::string& name) {
  // A folder opens as a stream and reads as nothing.
  std::error_code error;
  if (std::filesystem::is_directory(name, error)) return std::nullopt;
  std::ifstream in{name};
  if (!in) return std::nullopt;
  std::stringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

// Every option of the command, one line each.
void addOptions(command_line::Command& command, Fist& fist, std::string& text) {
  const auto number = [&](const std::string& name, double& target, const std::string& help) {
    command.add_read_option(name, target, numberFrom<double>, "is not a number", help)->type_name("X");
  };
  command
      .add_read_option("--form", fist.form, formFrom, "is neither american nor international",
                       "The code form (default international)")
      ->type_name("american|international");
  command
      .add_read_option("--wpm", fist.characterWpm, positiveNumberFrom, "is not a speed above 0",
                       "The character speed in words per minute (default 18)")
      ->type_name("WPM");
  number("--overall-wpm", fist.overallWpm, "A slower overall speed: Farnsworth spacing");
  number("--dot-weight", fist.dotWeight, "Dots this many times their nominal length");
  number("--dash-ratio", fist.dashRatio, "The dash in elements; long dashes keep their proportion to it");
  number("--element-space", fist.elementSpace, "Spaces inside a character, times their nominal width");
  number("--letter-space", fist.letterSpace, "Letter spaces, times their nominal width");
  number("--word-space", fist.wordSpace, "Word spaces, times their nominal width");
  number("--jitter", fist.jitter, "The relative standard deviation of every element");
  command
      .add_read_option("--seed", fist.seed, numberFrom<std::uint64_t>, "is not a whole number of 0 to 2^64-1",
                       "The seed of the jitter")
      ->type_name("N");
  number("--start", fist.startSeconds, "The first key-down, in seconds");
  number("--esc-after", fist.escAfterSeconds, "The press of Esc, in seconds after the last key-up");
  command.app()
      .add_option_function<std::vector<std::string>>(
          "--set-element",
          [&fist](const std::vector<std::string>& settings) {
            for (const std::string& setting : settings) {
              const std::optional<std::pair<int, double>> set = setElementFrom(setting);
              if (!set) throw CLI::ValidationError("--set-element", "\"" + setting + "\" is not N=ELEMENTS");
              fist.setElements[set->first] = set->second;
            }
          },
          "Keys element N (marks and spaces counted together from 1) ELEMENTS elements long")
      ->type_name("N=ELEMENTS")
      ->take_all();
  CLI::Option_group* const source = command.app().add_option_group("text", "What to key: one of the two");
  source->add_option("--text", text, "The text to key")->type_name("TEXT");
  source
      ->add_option_function<std::string>(
          "--text-file",
          [&text](const std::string& name) {
            std::optional<std::string> contents = fileText(name);
            if (!contents) throw CLI::ValidationError("--text-file", name + ": cannot read the file");
            text = std::move(*contents);
          },
          "A file with the text to key")
      ->type_name("FILE");
  source->require_option(1);
}

}  // namespace

int main(int argc, char** argv) {
  command_line::Command command("fist-events",
                                "Keys a text with a seeded model of a human fist, as hand-key events for fistlab-run.");
  Fist fist;
  std::string text;
  addOptions(command, fist, text);
  command.app().footer(
      "Exit status:\n"
      "  0  the events were written\n"
      "  1  the events could not be written to standard output\n"
      "  2  a bad command line, or a text file that cannot be read\n");
  if (const std::optional<int> status = command.parse(argc, argv)) return *status;
  EventWriter(fist).text(text);
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "fist-events: cannot write the events to standard output\n";
    return 1;
  }
  return 0;
}
