// The two code forms of the kit and everything that sets them apart as data: the
// names of their files, their element classes in order with the labels, colours and
// symbols the programs give them, the standard word, the code table and the banners.
// Code elsewhere walks these tables; it branches on the form only where the
// programs' steps differ.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "morse/element_class.h"

namespace morse {

enum class CodeForm { American, International };

struct CodeFormNames {
  std::string_view filePrefix;           // "AM-" / "IM-": every file name below begins with it
  std::string_view settingsFile;         // "AM-UNITS.DTA"
  std::string_view sendTextFile;         // "AM-SEND.TXT"
  std::string_view recorderDefaultName;  // "AM-REC.DAT", proposed when a recorder saves
  std::string_view analyzerDefaultName;  // "AM-29.DAT", proposed when an analyzer loads
  std::string_view listingPattern;       // "AM-*.DAT", what an analyzer lists
  std::string_view promptPattern;        // "AM-?????.DAT", shown in the name prompts
  std::string_view standardWord;         // "MORSE" / "PARIS", the word a WPM counts
};

struct CodeEntry {
  std::string_view pattern;
  std::string_view character;  // one code page 437 byte, or "CH"
};

using CodeTable = std::span<const CodeEntry>;

struct ClassDescription {
  ElementClass elementClass;
  std::string_view average;    // "DOT AVG =", in the analyzer's report
  std::string_view deviation;  // "DOT STADARD DEVIATION = "
  std::string_view timeList;   // "< DOT", after the class's time list
  // The analyzer's question for the boundary below this class; "" for the shortest
  // mark and the shortest space, which have none.
  std::string_view boundaryQuestion;
  // Its symbol in a code pattern ("." "-" "_" "__", " " for the element long space);
  // "" for the spaces that only separate.
  std::string_view symbol;
  int colour;             // of its histogram bars
  int standardWordCount;  // how many of it the standard word has
  float kitWidth;         // its width in elements in the kit's settings file
};

struct CodeFormDescription {
  CodeFormNames names;
  // Marks then spaces, each from the shortest: the order of the report and of the
  // widths in the settings file.
  std::span<const ClassDescription> classes;
  CodeTable codes;  // 52 entries (American) or 66 (International), in a fixed order
  std::array<std::string_view, 3> analyzerBanner;
  std::array<std::string_view, 2> recorderBanner;
  float analyzerDifferenceRatio;  // the proposed ratio of the gap method
};

const CodeFormDescription& describe(CodeForm form);

const CodeFormNames& namesOf(CodeForm form);

// The description of a class, or nullptr when the form lacks it.
const ClassDescription* findClass(CodeForm form, ElementClass c);
bool hasClass(CodeForm form, ElementClass c);
// The classes of one kind, from the shortest.
std::span<const ClassDescription> marksOf(CodeForm form);
std::span<const ClassDescription> spacesOf(CodeForm form);
// The next shorter class of the same kind; the class itself when it is the shortest.
ElementClass classBelow(CodeForm form, ElementClass c);

}  // namespace morse
