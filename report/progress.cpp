/*
 * Condenses each analysed recording into a ProgressPoint and renders a series of them as SVG
 * charts, HTML tables or CSV. progressPoint does the reading of analysis and score; progressSeries
 * sorts the points by time, and the output functions work from those points alone. The order
 * matters: the charts take the first and last point as the ends of the date axis, and the headings
 * quote their dates. Figures a recording lacks stay empty optionals throughout, so a chart leaves
 * them out and the CSV leaves the cell blank.
 */
#include "report/progress.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <functional>
#include <regex>
#include <set>

#include "report/class_names.h"
#include "report/cp437_text.h"
#include "report/markup.h"
#include "report/shown_figures.h"

namespace report {
namespace {

namespace fs = std::filesystem;
using morse::ElementClass;

// Fixes the order of the deviation columns in the CSV; its header and its rows both loop over this
// array, so they stay aligned.
constexpr std::array<ElementClass, 8> allClasses{ElementClass::Dot,          ElementClass::Dash,
                                                 ElementClass::LongDash,     ElementClass::LongestDash,
                                                 ElementClass::ElementSpace, ElementClass::ElementLongSpace,
                                                 ElementClass::LetterSpace,  ElementClass::WordSpace};
constexpr long long secondsPerDay = 86400;
// The text in progressCharts says "the last five" in words and has to change along with this
// number.
constexpr std::size_t rollingPoints = 5;
constexpr std::size_t weakestShown = 10;

// Works in UTC, as secondsOfDate does, so a logged 1993-04-12 prints as the same day in whatever
// time zone the report runs.
std::string dateText(long long seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm parts{};
  gmtime_r(&t, &parts);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
  return text;
}

std::optional<long long> secondsOfDate(const std::string& text) {
  // Searched for anywhere in the text and with optional hyphens, so that file names work too:
  // "IM-19930412.DAT" gives 19, 93, 04 and 12. Years run from 1900 to 2099.
  static const std::regex inText(R"((19|20)(\d\d)-?(0[1-9]|1[0-2])-?(0[1-9]|[12]\d|3[01]))");
  std::smatch found;
  if (!std::regex_search(text, found, inText)) return std::nullopt;
  std::tm parts{};
  // tm_year counts from 1900 and tm_mon from 0, so 1993-04 is stored as 93 and 3.
  parts.tm_year = std::stoi(found[1].str() + found[2].str()) - 1900;
  parts.tm_mon = std::stoi(found[3].str()) - 1;
  parts.tm_mday = std::stoi(found[4].str());
  return static_cast<long long>(timegm(&parts));
}

// The practice log's date, else a date in the name, else the file's modification time.
long long secondsOf(const ReportedRecording& r) {
  if (const std::optional<long long> logged = secondsOfDate(r.date)) return *logged;
  if (const std::optional<long long> named = secondsOfDate(r.file.filename().string())) return *named;
  std::error_code error;
  const auto written = fs::last_write_time(r.file, error);
  // A file whose time cannot be read counts as 1970-01-01 and so sorts ahead of recordings with
  // later dates.
  if (error) return 0;
  // The file clock may count from another epoch than the system clock, so the file's age on its
  // own clock is applied to the system's present time.
  const auto system = std::chrono::system_clock::now() + (written - fs::file_time_type::clock::now());
  return std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count();
}

// Keeps an empty figure empty; a default of 0 would be drawn and written as a real measurement.
std::optional<double> wider(std::optional<float> value) { return value ? std::optional<double>(*value) : std::nullopt; }

// One chart: value picks a figure out of a point and returns empty where the recording has none,
// and an empty target function means no target line. The bounds only ever widen the axis, so a
// value beyond them is still drawn inside the frame.
struct Plot {
  std::string title;
  std::function<std::optional<double>(const ProgressPoint&)> value;
  // The axis always shows [floor, ceiling] and, with a target, at least ±margin around it.
  std::optional<double> floor;
  std::optional<double> ceiling;
  std::function<std::optional<double>(const ProgressPoint&)> target;
  double margin = 0;
};

// Needs at least one point, in order of date. It gathers the usable values, settles the value axis
// and then the date axis, and appends the labels, target, lines and dots in that order, so that
// later shapes lie on top of earlier ones.
std::string plotSvg(const std::vector<const ProgressPoint*>& points, const Plot& plot) {
  constexpr double width = 720, height = 200, left = 56, right = 12, top = 12, bottom = 28;
  std::vector<std::pair<const ProgressPoint*, double>> values;
  for (const ProgressPoint* p : points) {
    const std::optional<double> v = plot.value(*p);
    // Values that are not finite are dropped here, since fixed would write "-" for them into the
    // coordinates.
    if (v && std::isfinite(*v)) values.emplace_back(p, *v);
  }
  std::string svg = "<figure><figcaption>" + escapeMarkup(plot.title) +
                    "</figcaption><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"720\" height=\"200\" "
                    "viewBox=\"0 0 720 200\"><rect width=\"720\" height=\"200\" fill=\"#fff\" stroke=\"#bbb\"/>";
  if (values.empty()) return svg + "<text x=\"360\" y=\"100\" text-anchor=\"middle\">no values</text></svg></figure>";
  double low = values.front().second;
  double high = low;
  for (const auto& [p, v] : values) low = std::min(low, v), high = std::max(high, v);
  // There is one target line per chart, taken from the oldest recording that has a value, even if
  // later ones carry another target.
  const std::optional<double> wanted = plot.target ? plot.target(*values.front().first) : std::nullopt;
  const bool hasTarget = wanted.has_value();
  const double target = wanted.value_or(0);
  // With a target of 1 and a margin of 0.5, values from 0.9 to 1.1 get an axis from 0.5 to 1.5; a
  // value of 1.8 would raise its top to 1.8.
  if (hasTarget) low = std::min(low, target - plot.margin), high = std::max(high, target + plot.margin);
  if (plot.floor) low = std::min(low, *plot.floor);
  if (plot.ceiling) high = std::max(high, *plot.ceiling);
  // Equal bounds would make y divide by zero. Deviations that are all 0 with a floor of 0 get an
  // axis from -1 to 1.
  if (high - low < 1e-9) low -= 1, high += 1;
  // Every panel of a form spans the same dates, those of all its recordings.
  const long long first = points.front()->seconds;
  const long long last = points.back()->seconds;
  // At least one day, so that a single recording does not divide by zero in x; it is drawn at the
  // left edge.
  const double span = static_cast<double>(std::max(last - first, secondsPerDay));
  auto x = [&](const ProgressPoint* p) {
    // The plot is 720 - 56 - 12 = 652 wide, so a recording 5 days into a span of 10 lies at 56 +
    // 326 = 382.
    return left + (width - left - right) * static_cast<double>(p->seconds - first) / span;
  };
  // SVG counts y downwards, so the highest value lies at 12 and the lowest at 12 + 160 = 172,
  // which is also where the axis line is drawn.
  auto y = [&](double v) { return top + (height - top - bottom) * (high - v) / (high - low); };
  svg += "<g font-family=\"sans-serif\" font-size=\"11\" fill=\"#333\">";
  for (const double v : {high, low}) {
    svg += "<text x=\"" + fixed(left - 4, 0) + "\" y=\"" + fixed(y(v) + 4, 1) + "\" text-anchor=\"end\">" +
           fixed(v, 2) + "</text>";
  }
  svg += "<text x=\"" + fixed(left, 0) + "\" y=\"" + fixed(height - 8, 0) + "\">" + escapeMarkup(points.front()->date) +
         "</text>";
  svg += "<text x=\"" + fixed(width - right, 0) + "\" y=\"" + fixed(height - 8, 0) + "\" text-anchor=\"end\">" +
         escapeMarkup(points.back()->date) + "</text></g>";
  svg += "<line x1=\"" + fixed(left, 0) + "\" y1=\"" + fixed(height - bottom, 0) + "\" x2=\"" +
         fixed(width - right, 0) + "\" y2=\"" + fixed(height - bottom, 0) + "\" stroke=\"#888\"/>";
  if (hasTarget) {
    const double at = y(target);
    svg += "<line x1=\"" + fixed(left, 0) + "\" y1=\"" + fixed(at, 1) + "\" x2=\"" + fixed(width - right, 0) +
           "\" y2=\"" + fixed(at, 1) + "\" stroke=\"#2a2\" stroke-dasharray=\"6 3\"><title>target " + fixed(target, 2) +
           "</title></line>";
  }
  std::string line;
  std::string rolling;
  double sum = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    sum += values[i].second;
    // The sum slides along the values: at index 5 the value of index 0 leaves it and those of 1 to
    // 5 remain. Before the window is full the mean is over what there is, 3 values at index 2.
    // Recordings without a value do not count towards the window.
    if (i >= rollingPoints) sum -= values[i - rollingPoints].second;
    const double mean = sum / static_cast<double>(std::min(i + 1, rollingPoints));
    line += fixed(x(values[i].first), 1) + "," + fixed(y(values[i].second), 1) + " ";
    rolling += fixed(x(values[i].first), 1) + "," + fixed(y(mean), 1) + " ";
  }
  svg += "<polyline fill=\"none\" stroke=\"#9bd\" stroke-width=\"1\" points=\"" + line + "\"/>";
  svg += "<polyline fill=\"none\" stroke=\"#036\" stroke-width=\"2\" points=\"" + rolling + "\"/>";
  // Beyond 200 values the dots, each with a title of its own, are left out and the two lines stand
  // alone.
  if (values.size() <= 200) {
    for (const auto& [p, v] : values) {
      svg += "<circle cx=\"" + fixed(x(p), 1) + "\" cy=\"" + fixed(y(v), 1) + "\" r=\"2.5\" fill=\"#06c\"><title>" +
             escapeMarkup(p->file + " " + p->date) + ": " + fixed(v, 3) + "</title></circle>";
    }
  }
  return svg + "</svg></figure>\n";
}

// The initialisers follow the field order of Plot: title, value, floor, ceiling, target, margin.
// Speeds start at 0, ratios are framed around their target, and percentages span at least 0 to
// 100.
std::vector<Plot> plotsOf(morse::CodeForm form) {
  std::vector<Plot> plots{
      {"character speed (WPM)", [](const ProgressPoint& p) { return p.characterWpm; }, 0.0, {}, {}, 0},
      {"word speed (WPM)", [](const ProgressPoint& p) { return p.wordWpm; }, 0.0, {}, {}, 0},
      {"dot weighting",
       [](const ProgressPoint& p) { return p.dotWeighting; },
       {},
       {},
       [](const ProgressPoint&) { return std::optional<double>(1.0); },
       0.5},
      {"dash to dot ratio",
       [](const ProgressPoint& p) { return p.dashToDot; },
       {},
       {},
       [](const ProgressPoint& p) { return std::optional<double>(p.dashToDotTarget); },
       0.5},
      {"character accuracy (%)", [](const ProgressPoint& p) { return p.accuracy; }, 0.0, 100.0,
       [](const ProgressPoint&) { return std::optional<double>(100.0); }, 0},
      {"word spacing accuracy (%)", [](const ProgressPoint& p) { return p.wordSpacingAccuracy; }, 0.0, 100.0,
       [](const ProgressPoint&) { return std::optional<double>(100.0); }, 0},
  };
  // The deviation charts come from the code form's own classes, so a form gets no empty panel for
  // a class it lacks.
  for (const morse::ClassDescription& d : morse::describe(form).classes) {
    const ElementClass c = d.elementClass;
    plots.push_back({"standard deviation of the " + std::string(className(c)) + " (elements)",
                     [c](const ProgressPoint& p) { return p.deviation[c]; },
                     0.0,
                     {},
                     {},
                     0});
  }
  return plots;
}

std::string optionalText(const std::optional<double>& value, int decimals) {
  return value ? fixed(*value, decimals) : std::string();
}

// Pools the letters of all the points given before ranking them, so a letter is judged by its
// whole record and not by its worst session.
std::string weakestLetters(const std::vector<const ProgressPoint*>& points) {
  std::map<std::string, ProgressPoint::Letter> letters;
  for (const ProgressPoint* p : points) {
    for (const auto& [letter, l] : p->letters) {
      ProgressPoint::Letter& all = letters[letter];
      all.sent += l.sent;
      all.right += l.right;
      for (const auto& [habit, n] : l.habits) all.habits[habit] += n;
    }
  }
  std::vector<std::pair<std::string, ProgressPoint::Letter>> ranked(letters.begin(), letters.end());
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    // The share of wrong ones decides: 3 wrong of 4 (0.75) ranks above 5 wrong of 10 (0.5). With
    // equal shares the letter sent more often comes first, so 5 of 10 precedes 2 of 4.
    const double wa = static_cast<double>(a.second.sent - a.second.right) / a.second.sent;
    const double wb = static_cast<double>(b.second.sent - b.second.right) / b.second.sent;
    return wa != wb ? wa > wb : a.second.sent > b.second.sent;
  });
  std::string html =
      "<h3>Weakest letters</h3><table><tr><th class=\"t\">letter</th><th>in the texts</th><th>right</th>"
      "<th>wrong</th><th class=\"t\">commonest timing fault</th></tr>";
  std::size_t shown = 0;
  for (const auto& [letter, l] : ranked) {
    if (l.sent == l.right || shown++ == weakestShown) continue;
    std::string habit = "none (a letter mistake)";
    int most = 0;
    for (const auto& [h, n] : l.habits) {
      // Only a larger count replaces the habit, so among equals the first in the map's
      // alphabetical order stays. A letter without habits keeps the default text.
      if (n > most) habit = h + " (" + std::to_string(n) + ")", most = n;
    }
    html += "<tr><td class=\"t\">" + escapeMarkup(utf8FromCp437(letter)) + "</td><td>" + std::to_string(l.sent) +
            "</td><td>" + std::to_string(l.right) + "</td><td>" + std::to_string(l.sent - l.right) +
            "</td><td class=\"t\">" + escapeMarkup(habit) + "</td></tr>";
  }
  if (shown == 0) return "<h3>Weakest letters</h3><p>Every letter of the texts came out right.</p>";
  return html + "</table>";
}

// The columns are the fault kinds of all the points together, gathered first, so each row has the
// same cells and shows 0 for a kind its session lacks. Without any fault kinds there is no table.
std::string faultTable(const std::vector<const ProgressPoint*>& points) {
  std::map<std::string, int> kinds;
  for (const ProgressPoint* p : points) {
    for (const auto& [kind, n] : p->faultCounts) kinds[kind] += n;
  }
  if (kinds.empty()) return "";
  std::string html =
      "<h3>Faults per session</h3><div class=\"scroll\"><table><tr><th class=\"t\">date</th>"
      "<th class=\"t\">recording</th>";
  for (const auto& [kind, n] : kinds) html += "<th>" + escapeMarkup(kind) + "</th>";
  html += "</tr>";
  for (const ProgressPoint* p : points) {
    html += "<tr><td class=\"t\">" + escapeMarkup(p->date) + "</td><td class=\"t\">" + escapeMarkup(p->file) + "</td>";
    for (const auto& [kind, n] : kinds) {
      const auto found = p->faultCounts.find(kind);
      html += "<td>" + std::to_string(found == p->faultCounts.end() ? 0 : found->second) + "</td>";
    }
    html += "</tr>";
  }
  return html + "</table></div>";
}

}  // namespace

// The figures from the analysis are filled in for every recording; accuracy, faults and letters
// need a score and stay empty without one. The date is derived from the seconds, so the two cannot
// disagree.
ProgressPoint progressPoint(const ReportedRecording& r) {
  const PassRecord& overall = r.analysis.overall;
  const ShownFigures f = shownFigures(overall);
  ProgressPoint p;
  p.file = r.file.string();
  p.seconds = secondsOf(r);
  p.date = dateText(p.seconds);
  p.form = r.analysis.form;
  p.characterWpm = wider(f.characterWpm);
  p.wordWpm = wider(f.wordWpm);
  p.dotWeighting = wider(f.dotWeighting);
  p.dashToDot = wider(f.dashToDot.ratio);
  const morse::PerClass<float>& widths = r.analysis.widths.width;
  // A dot width that is not above 0 would spoil the division, so the default target of 3 stays.
  // Widths of 1 and 3 give 3.
  if (widths[ElementClass::Dot] > 0) p.dashToDotTarget = widths[ElementClass::Dash] / widths[ElementClass::Dot];
  for (const morse::ClassDescription& d : morse::describe(r.analysis.form).classes) {
    p.deviation[d.elementClass] = wider(deviationElements(overall, d.elementClass));
  }
  if (!r.score) return p;
  const Score& score = *r.score;
  p.accuracy = 100.0 * score.accuracy;
  if (score.wordSpacingAccuracy) p.wordSpacingAccuracy = 100.0 * *score.wordSpacingAccuracy;
  p.faultCounts = score.totals;
  for (const AlignmentStep& s : score.alignment) {
    // A moved gap counts as right here, because the letter itself was read as intended; the other
    // kinds of step count as wrong.
    const bool right = s.kind == StepKind::Match || s.kind == StepKind::GapMoved;
    // A step can cover several intended letters, and each is counted: a step that is no match and
    // covers two adds one sent and none right to both. A step covering none adds nothing.
    for (int k = 0; k < s.intendedCount; ++k) {
      ProgressPoint::Letter& l = p.letters[score.intendedCharacters[static_cast<std::size_t>(s.intendedFirst + k)]];
      ++l.sent;
      if (right) ++l.right;
    }
  }
  for (const ElementFault& fault : score.faults) {
    const std::string& letter = score.intendedCharacters[static_cast<std::size_t>(fault.character)];
    // Counted per faulty element, not per letter, under a text built from the intended class and
    // the class it was read as.
    ++p.letters[letter]
          .habits[std::string(className(fault.intended)) + " read as " + std::string(className(fault.read))];
  }
  return p;
}

ProgressSeries progressSeries(std::vector<ProgressPoint> points) {
  std::stable_sort(points.begin(), points.end(), [](const ProgressPoint& a, const ProgressPoint& b) {
    // The file name settles equal times, so recordings logged with the same date come out in the
    // same order whatever order they were given in.
    return a.seconds != b.seconds ? a.seconds < b.seconds : a.file < b.file;
  });
  return {std::move(points)};
}

// The pointers refer into series.points, which must stay unchanged while the charts are built.
// Filtering by form keeps the order by date, which plotSvg relies on.
std::string progressCharts(const ProgressSeries& series) {
  std::string html;
  for (const morse::CodeForm form : {morse::CodeForm::International, morse::CodeForm::American}) {
    std::vector<const ProgressPoint*> points;
    for (const ProgressPoint& p : series.points) {
      if (p.form == form) points.push_back(&p);
    }
    if (points.empty()) continue;
    html += "<h2>" + std::string(form == morse::CodeForm::American ? "American" : "International") +
            " Morse: " + std::to_string(points.size()) + " recordings from " + escapeMarkup(points.front()->date) +
            " to " + escapeMarkup(points.back()->date) +
            "</h2>\n<p>Each point a recording, placed by its date; the dark line "
            "the mean of the last five, the dashed green line the target.</p>";
    for (const Plot& plot : plotsOf(form)) html += plotSvg(points, plot);
    html += weakestLetters(points) + faultTable(points);
  }
  return html;
}

// Wraps the charts in a page that loads nothing: its content policy allows inline styles and no
// other source, so any script or outside image added here would be blocked.
std::string progressPage(const ProgressSeries& series) {
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\">"
      "<title>fistlab progress</title><style>body{font-family:sans-serif;margin:1em 2em}"
      "figure{margin:1em 0}figcaption{font-weight:bold;margin-bottom:4px}table{border-collapse:collapse}"
      "td,th{border:1px solid #bbb;padding:2px 8px;text-align:right}td.t,th.t{text-align:left}"
      ".scroll{overflow-x:auto}</style></head><body><h1>fistlab progress</h1>\n<p>" +
      std::to_string(series.points.size()) + " recordings, oldest first.</p>\n";
  return html + progressCharts(series) + "</body></html>\n";
}

// Makes a first pass to collect every fault kind, since the header has to name all the columns
// before the first row is written. The set keeps the kinds sorted, and header and rows go through
// it alike.
std::string progressCsv(const ProgressSeries& series) {
  std::set<std::string> kinds;
  for (const ProgressPoint& p : series.points) {
    for (const auto& [kind, n] : p.faultCounts) kinds.insert(kind);
  }
  std::string csv = "date,file,form,characterWpm,wordWpm,dotWeighting,dashToDotRatio";
  for (ElementClass c : allClasses) csv += ",deviation_" + std::string(classKey(c));
  csv += ",accuracyPercent,wordSpacingPercent,weakestLetters";
  for (const std::string& kind : kinds) csv += "," + csvField(kind);
  csv += "\n";
  for (const ProgressPoint& p : series.points) {
    // The letters of the session that came out wrong, the most often wrong first.
    std::vector<std::pair<int, std::string>> wrong;
    for (const auto& [letter, l] : p.letters) {
      if (l.sent > l.right) wrong.emplace_back(l.sent - l.right, utf8FromCp437(letter));
    }
    // Stable, so letters wrong equally often keep the order of the map.
    std::stable_sort(wrong.begin(), wrong.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::string weakest;
    for (const auto& [n, letter] : wrong) weakest += (weakest.empty() ? "" : " ") + letter;
    csv += p.date + "," + csvField(p.file) + "," +
           (p.form == morse::CodeForm::American ? "american" : "international") + "," +
           optionalText(p.characterWpm, 2) + "," + optionalText(p.wordWpm, 2) + "," + optionalText(p.dotWeighting, 4) +
           "," + optionalText(p.dashToDot, 3);
    for (const ElementClass c : allClasses) csv += "," + optionalText(p.deviation[c], 4);
    csv += "," + optionalText(p.accuracy, 1) + "," + optionalText(p.wordSpacingAccuracy, 1) + "," + csvField(weakest);
    for (const std::string& kind : kinds) {
      const auto found = p.faultCounts.find(kind);
      // An empty cell means the recording had no text to be scored against, while 0 means it was
      // scored and had no fault of this kind.
      csv += "," + (p.accuracy ? std::to_string(found == p.faultCounts.end() ? 0 : found->second) : std::string());
    }
    csv += "\n";
  }
  return csv;
}

}  // namespace report
