#include "report/progress.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <functional>
#include <regex>

#include "report/class_names.h"
#include "report/markup.h"

namespace report {
namespace {

namespace fs = std::filesystem;
using morse::ElementClass;

constexpr std::array<ElementClass, 8> allClasses{ElementClass::Dot,          ElementClass::Dash,
                                                 ElementClass::LongDash,     ElementClass::LongestDash,
                                                 ElementClass::ElementSpace, ElementClass::ElementLongSpace,
                                                 ElementClass::LetterSpace,  ElementClass::WordSpace};

struct Dated {
  long long seconds = 0;  // since the epoch, the sort key
  std::string date;
};

std::string dateText(long long seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm parts{};
  gmtime_r(&t, &parts);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
  return text;
}

Dated dateOf(const fs::path& file) {
  static const std::regex inName(R"((19|20)(\d\d)-?(0[1-9]|1[0-2])-?(0[1-9]|[12]\d|3[01]))");
  const std::string name = file.filename().string();
  std::smatch found;
  if (std::regex_search(name, found, inName)) {
    std::tm parts{};
    parts.tm_year = std::stoi(found[1].str() + found[2].str()) - 1900;
    parts.tm_mon = std::stoi(found[3].str()) - 1;
    parts.tm_mday = std::stoi(found[4].str());
    const long long seconds = static_cast<long long>(timegm(&parts));
    return {seconds, dateText(seconds)};
  }
  std::error_code error;
  const auto written = fs::last_write_time(file, error);
  if (error) return {0, ""};
  const auto system = std::chrono::system_clock::now() + (written - fs::file_time_type::clock::now());
  const long long seconds = std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count();
  return {seconds, dateText(seconds)};
}

struct Plot {
  std::string title;
  std::function<std::optional<double>(const ProgressPoint&)> value;
};

std::string plotSvg(const ProgressSeries& series, const Plot& plot) {
  constexpr double width = 720, height = 200, left = 56, right = 12, top = 12, bottom = 28;
  std::vector<std::pair<std::size_t, double>> values;
  for (std::size_t i = 0; i < series.points.size(); ++i) {
    const std::optional<double> v = plot.value(series.points[i]);
    if (v && std::isfinite(*v)) values.emplace_back(i, *v);
  }
  std::string svg = "<figure><figcaption>" + escapeMarkup(plot.title) +
                    "</figcaption><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + fixed(width, 0) +
                    "\" height=\"" + fixed(height, 0) + "\" viewBox=\"0 0 720 200\">";
  svg += "<rect width=\"720\" height=\"200\" fill=\"#fff\" stroke=\"#bbb\"/>";
  if (values.empty()) return svg + "<text x=\"360\" y=\"100\" text-anchor=\"middle\">no values</text></svg></figure>";
  double low = values.front().second;
  double high = low;
  for (const auto& [i, v] : values) low = std::min(low, v), high = std::max(high, v);
  if (high - low < 1e-9) low -= 1, high += 1;
  const double n = static_cast<double>(std::max<std::size_t>(series.points.size() - 1, 1));
  auto x = [&](std::size_t i) { return left + (width - left - right) * static_cast<double>(i) / n; };
  auto y = [&](double v) { return top + (height - top - bottom) * (high - v) / (high - low); };
  svg += "<g font-family=\"sans-serif\" font-size=\"11\" fill=\"#333\">";
  svg += "<text x=\"" + fixed(left - 4, 0) + "\" y=\"" + fixed(y(high) + 4, 1) + "\" text-anchor=\"end\">" +
         fixed(high, 2) + "</text>";
  svg += "<text x=\"" + fixed(left - 4, 0) + "\" y=\"" + fixed(y(low) + 4, 1) + "\" text-anchor=\"end\">" +
         fixed(low, 2) + "</text>";
  svg += "<text x=\"" + fixed(left, 0) + "\" y=\"" + fixed(height - 8, 0) + "\">" +
         escapeMarkup(series.points.front().date) + "</text>";
  svg += "<text x=\"" + fixed(width - right, 0) + "\" y=\"" + fixed(height - 8, 0) + "\" text-anchor=\"end\">" +
         escapeMarkup(series.points.back().date) + "</text></g>";
  svg += "<line x1=\"" + fixed(left, 0) + "\" y1=\"" + fixed(height - bottom, 0) + "\" x2=\"" +
         fixed(width - right, 0) + "\" y2=\"" + fixed(height - bottom, 0) + "\" stroke=\"#888\"/>";
  std::string points;
  for (const auto& [i, v] : values) points += fixed(x(i), 1) + "," + fixed(y(v), 1) + " ";
  svg += "<polyline fill=\"none\" stroke=\"#06c\" stroke-width=\"1.5\" points=\"" + points + "\"/>";
  if (values.size() <= 200) {
    for (const auto& [i, v] : values) {
      svg += "<circle cx=\"" + fixed(x(i), 1) + "\" cy=\"" + fixed(y(v), 1) + "\" r=\"2.5\" fill=\"#06c\"><title>" +
             escapeMarkup(series.points[i].file) + ": " + fixed(v, 3) + "</title></circle>";
    }
  }
  return svg + "</svg></figure>\n";
}

std::vector<Plot> plotsOf() {
  std::vector<Plot> plots{
      {"character speed (WPM)", [](const ProgressPoint& p) { return std::optional<double>(p.characterWpm); }},
      {"word speed (WPM)", [](const ProgressPoint& p) { return std::optional<double>(p.wordWpm); }},
      {"dot weighting", [](const ProgressPoint& p) { return std::optional<double>(p.dotWeighting); }},
      {"dash to dot ratio", [](const ProgressPoint& p) { return std::optional<double>(p.dashToDot); }},
  };
  for (const ElementClass c : allClasses) {
    plots.push_back({"standard deviation of the " + std::string(className(c)) + " (elements)",
                     [c](const ProgressPoint& p) { return p.deviation[c]; }});
  }
  plots.push_back({"character accuracy (%)", [](const ProgressPoint& p) { return p.accuracy; }});
  return plots;
}

std::string optionalText(const std::optional<double>& value, int decimals) {
  return value ? fixed(*value, decimals) : std::string();
}

}  // namespace

ProgressSeries progressSeries(const std::vector<ReportedRecording>& reported) {
  std::vector<std::pair<Dated, ProgressPoint>> dated;
  for (const ReportedRecording& r : reported) {
    const PassRecord& overall = r.analysis.overall;
    ProgressPoint p;
    const Dated when = dateOf(r.file);
    p.file = r.file.string();
    p.date = when.date;
    p.characterWpm = overall.figures.characterSpeed;
    p.wordWpm = overall.figures.wordSpeed;
    p.dotWeighting = overall.figures.dotWeighting;
    p.dashToDot = overall.figures.dashToDot.toReference;
    const float unit = overall.figures.unitEstimate;
    for (const morse::ClassDescription& d : morse::describe(r.analysis.form).classes) {
      const float sd = overall.stats[d.elementClass].standardDeviation;
      p.deviation[d.elementClass] = unit > 0 ? sd / unit : 0;
    }
    if (r.score) p.accuracy = 100.0 * r.score->accuracy;
    dated.emplace_back(when, std::move(p));
  }
  std::stable_sort(dated.begin(), dated.end(), [](const auto& a, const auto& b) {
    return a.first.seconds != b.first.seconds ? a.first.seconds < b.first.seconds : a.second.file < b.second.file;
  });
  ProgressSeries series;
  for (auto& [when, point] : dated) series.points.push_back(std::move(point));
  return series;
}

std::string progressPage(const ProgressSeries& series) {
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\">"
      "<title>fistlab progress</title><style>body{font-family:sans-serif;margin:1em 2em}"
      "figure{margin:1em 0}figcaption{font-weight:bold;margin-bottom:4px}</style></head><body>"
      "<h1>fistlab progress</h1>\n<p>" +
      std::to_string(series.points.size()) + " recordings, oldest first";
  if (!series.points.empty()) {
    html += ", from " + escapeMarkup(series.points.front().date) + " to " + escapeMarkup(series.points.back().date);
  }
  html += ".</p>\n";
  for (const Plot& plot : plotsOf()) html += plotSvg(series, plot);
  return html + "</body></html>\n";
}

std::string progressCsv(const ProgressSeries& series) {
  std::string csv = "date,file,characterWpm,wordWpm,dotWeighting,dashToDotRatio";
  for (ElementClass c : allClasses) csv += ",deviation_" + std::string(classKey(c));
  csv += ",accuracyPercent\n";
  for (const ProgressPoint& p : series.points) {
    csv += p.date + "," + csvField(p.file) + "," + fixed(p.characterWpm, 2) + "," + fixed(p.wordWpm, 2) + "," +
           fixed(p.dotWeighting, 4) + "," + fixed(p.dashToDot, 3);
    for (const ElementClass c : allClasses) csv += "," + optionalText(p.deviation[c], 4);
    csv += "," + optionalText(p.accuracy, 1) + "\n";
  }
  return csv;
}

}  // namespace report
