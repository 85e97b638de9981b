// The two code forms of the kit and the names each one gives its files, prompts
// and speeds.
#pragma once

#include <string_view>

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

const CodeFormNames& namesOf(CodeForm form);

}  // namespace morse
