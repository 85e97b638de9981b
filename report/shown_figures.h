// A pass's figures as the analyzer's screen shows them, with nothing where the
// analyzer shows a 0 that stands for no value (a dash-to-dot ratio without dashes,
// the word speed of a range without a letter space).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "analyzer/class_statistics.h"
#include "morse/element_class.h"
#include "report/recording_analysis.h"

namespace report {

struct ShownRatio {
  std::optional<float> ratio;        // to the reference class
  std::optional<float> noWeighting;  // to the unit estimate
};

struct ShownFigures {
  std::optional<float> unitEstimateMs;
  std::optional<float> dotSpeedPerSecond;
  std::optional<float> dotWeighting;
  std::optional<float> weightingPercent;  // 100 x (weighting - 1): + for heavy dots, as the screen shows
  ShownRatio dashToDot;
  std::optional<float> dashElementToDotElement;
  ShownRatio longDashToDot;
  ShownRatio longestDashToDot;
  ShownRatio elementLongToElementSpace;
  ShownRatio letterToElementSpace;
  ShownRatio wordToElementSpace;
  std::optional<float> characterWpm;
  std::optional<float> wordWpm;
};

ShownFigures shownFigures(const PassRecord& pass);

// A class's standard deviation in elements; nothing for an empty class or without a unit.
std::optional<float> deviationElements(const PassRecord& pass, morse::ElementClass c);

// The analyzer's own text of a figure in its "#" pattern, blanks trimmed; "—" for none.
std::string shownText(std::optional<float> value, std::string_view pattern);

// The weighting percent as the screen shows it after the weighting: "+7.8 %".
std::string shownPercentText(std::optional<float> percent);

inline constexpr std::string_view noValue = "\u2014";

}  // namespace report
