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
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>

#include "morse/code_table.h"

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

struct Widths {
  double dot, dash, longDash, longestDash, elementSpace, elementLongSpace, letterSpace, wordSpace;
  double wordUnits;       // the standard word, "MORSE" or "PARIS"
  double characterUnits;  // the same without the letter and word spaces
};

Widths widthsOf(morse::CodeForm form) {
  if (form == morse::CodeForm::American) {
    Widths w{1, 3, 6, 9, 1, 2, 3, 6, 0, 0};
    w.characterUnits = 9 * w.dot + 2 * w.dash + 4 * w.elementSpace + 2 * w.elementLongSpace;
    w.wordUnits = w.characterUnits + 4 * w.letterSpace + w.wordSpace;
    return w;
  }
  Widths w{1, 3, 0, 0, 1, 0, 3, 7, 0, 0};
  w.characterUnits = 10 * w.dot + 4 * w.dash + 9 * w.elementSpace;
  w.wordUnits = w.characterUnits + 4 * w.letterSpace + w.wordSpace;
  return w;
}

class EventWriter {
 public:
  explicit EventWriter(const Fist& fist) : fist_(fist), random_(fist.seed), widths_(widthsOf(fist.form)) {
    elementMs_ = 60000 / (widths_.wordUnits * fist.characterWpm);
    if (fist.overallWpm > 0 && fist.overallWpm < fist.characterWpm) {
      const double share = widths_.characterUnits / widths_.wordUnits;
      farnsworth_ = (fist.characterWpm / fist.overallWpm - share) / (1 - share);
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
        space(widths_.wordSpace * fist_.wordSpace * farnsworth_);
      } else if (pendingLetter) {
        space(widths_.letterSpace * fist_.letterSpace * farnsworth_);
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
        space(widths_.elementLongSpace * fist_.elementSpace);
        first = true;
        continue;
      }
      if (!first) space(widths_.elementSpace * fist_.elementSpace);
      first = false;
      if (pattern[i] == '.') {
        mark(widths_.dot * fist_.dotWeight);
      } else if (pattern[i] == '-') {
        mark(fist_.dashRatio);
      } else if (pattern.substr(i, 2) == "__") {
        mark(widths_.longestDash / widths_.dash * fist_.dashRatio);
        ++i;
      } else {
        mark(widths_.longDash / widths_.dash * fist_.dashRatio);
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

int usage() {
  std::cerr << "usage: fist-events --form american|international --wpm WPM [--overall-wpm WPM]\n"
               "                   [--dot-weight X] [--dash-ratio X] [--element-space X] [--letter-space X]\n"
               "                   [--word-space X] [--jitter X] [--seed N] [--start S] [--esc-after S]\n"
               "                   [--set-element N=ELEMENTS]...\n"
               "                   (--text TEXT | --text-file FILE)\n";
  return 2;
}

// The whole text as one number of the value's type, within its range.
template <typename Number>
bool parseNumber(std::string_view text, Number& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
  Fist fist;
  std::string text;
  bool haveText = false;
  const std::map<std::string_view, double*> numbers = {
      {"--wpm", &fist.characterWpm},           {"--overall-wpm", &fist.overallWpm},
      {"--dot-weight", &fist.dotWeight},       {"--dash-ratio", &fist.dashRatio},
      {"--element-space", &fist.elementSpace}, {"--letter-space", &fist.letterSpace},
      {"--word-space", &fist.wordSpace},       {"--jitter", &fist.jitter},
      {"--start", &fist.startSeconds},         {"--esc-after", &fist.escAfterSeconds},
  };
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view option = argv[i];
    const std::string_view value = argv[i + 1];
    if (const auto found = numbers.find(option); found != numbers.end()) {
      if (!parseNumber(value, *found->second)) {
        std::cerr << "fist-events: " << option << " needs a number, not \"" << value << "\"\n";
        return 2;
      }
    } else if (option == "--seed") {
      if (!parseNumber(value, fist.seed)) return usage();
    } else if (option == "--set-element") {
      const std::size_t equals = value.find('=');
      int number = 0;
      double elements = 0;
      if (equals == std::string_view::npos || !parseNumber(value.substr(0, equals), number) || number < 1 ||
          !parseNumber(value.substr(equals + 1), elements) || !(elements > 0)) {
        return usage();
      }
      fist.setElements[number] = elements;
    } else if (option == "--form") {
      if (value != "american" && value != "international") return usage();
      fist.form = value == "american" ? morse::CodeForm::American : morse::CodeForm::International;
    } else if (option == "--text") {
      text = value;
      haveText = true;
    } else if (option == "--text-file") {
      std::ifstream in{std::string(value)};
      if (!in) {
        std::cerr << "fist-events: cannot read " << value << "\n";
        return 1;
      }
      std::stringstream contents;
      contents << in.rdbuf();
      text = contents.str();
      haveText = true;
    } else {
      return usage();
    }
  }
  if (argc % 2 == 0 || !haveText || !(fist.characterWpm > 0)) return usage();
  EventWriter(fist).text(text);
  return 0;
}
