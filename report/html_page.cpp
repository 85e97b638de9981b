#include "report/html_page.h"

#include "report/class_names.h"
#include "report/cp437_text.h"
#include "report/markup.h"
#include "report/trace_svg.h"

namespace report {
namespace {

constexpr std::string_view style = R"(body{font-family:sans-serif;margin:1em 2em;color:#111;background:#fff}
h1{font-size:1.5em}h2{font-size:1.25em;border-bottom:1px solid #999;margin-top:2em}h3{font-size:1.05em}
table{border-collapse:collapse;margin:.5em 0}td,th{border:1px solid #bbb;padding:2px 8px;text-align:right}
th{background:#eee}td.t,th.t{text-align:left}img{image-rendering:pixelated;border:1px solid #444;margin:4px}
.scroll{overflow-x:auto;border:1px solid #bbb;max-width:100%}.scored{font-family:monospace;font-size:1.3em;
line-height:1.8em}.ok{color:#060}.bad{background:#fbb;color:#900;font-weight:bold}.missing{background:#fd8;
color:#740}.extra{background:#bdf;color:#037}ul.faults li{margin:.2em 0}
)";

std::string cell(const std::string& text, bool left = false) {
  return std::string(left ? "<td class=\"t\">" : "<td>") + text + "</td>";
}

std::string image(const std::vector<std::uint8_t>& png, const std::string& alt) {
  if (png.empty()) return "";
  return "<img alt=\"" + escapeMarkup(alt) + "\" src=\"data:image/png;base64," + base64(png) + "\">";
}

std::string classTable(morse::CodeForm form, const PassRecord& pass) {
  std::string html =
      "<table><tr><th class=\"t\">class</th><th>average (ms)</th><th>count</th>"
      "<th>standard deviation (ms)</th><th>standard deviation (elements)</th></tr>";
  const float unit = pass.figures.unitEstimate;
  for (const morse::ClassDescription& d : morse::describe(form).classes) {
    const morse::ElementClass c = d.elementClass;
    const analyzer::ClassStats& s = pass.stats[c];
    html += "<tr>" + cell(std::string(className(c)), true) + cell(fixed(s.average, 1)) + cell(std::to_string(s.count)) +
            cell(fixed(s.standardDeviation, 2)) + cell(fixed(unit > 0 ? s.standardDeviation / unit : 0, 3)) + "</tr>";
  }
  return html + "</table>";
}

std::string figureTable(morse::CodeForm form, const PassRecord& pass) {
  const analyzer::PassFigures& f = pass.figures;
  auto row = [](std::string_view name, const std::string& value) {
    return "<tr>" + cell(std::string(name), true) + cell(value) + "</tr>";
  };
  std::string html = "<table>";
  html += row("dot and element space average (ms)", fixed(f.unitEstimate, 1));
  html += row("dot weighting", fixed(f.dotWeighting, 3) + " (" + fixed(f.weightingPercent, 1) + " %)");
  html +=
      row("dash to dot ratio", fixed(f.dashToDot.toReference, 2) + ", no weighting " + fixed(f.dashToDot.toUnit, 2));
  html += row("dash + element space to dot + element space", fixed(f.dashElementToDotElement, 2));
  if (form == morse::CodeForm::American) {
    html += row("long dash to dot ratio", fixed(f.longDashToDot.toReference, 2));
    html += row("longest dash to dot ratio", fixed(f.longestDashToDot.toReference, 2));
    html += row("element long space to element space", fixed(f.elementLongToElementSpace.toReference, 2));
  }
  html += row("letter space to element space", fixed(f.letterToElementSpace.toReference, 2));
  html += row("word space to element space", fixed(f.wordToElementSpace.toReference, 2));
  html += row("dot speed (per second)", fixed(f.dotSpeed, 2));
  html += row("character speed (WPM)", fixed(f.characterSpeed, 1));
  html += row("word speed (WPM)", fixed(f.wordSpeed, 1));
  return html + "</table>";
}

std::string boundaryTable(morse::CodeForm form, const PassRecord& pass) {
  std::string html = "<table><tr><th class=\"t\">boundary</th><th>elements</th><th>ms</th></tr>";
  for (const morse::ClassDescription& d : morse::describe(form).classes) {
    if (!hasBoundaryBelow(form, d.elementClass)) continue;
    const float elements = morse::classLimit(pass.boundaries, form, d.elementClass);
    html += "<tr>" + cell(std::string(boundaryName(d.elementClass)), true) + cell(fixed(elements, 2)) +
            cell(fixed(morse::boundaryMs(elements, pass.figures.unitEstimate), 1)) + "</tr>";
  }
  return html + "</table>";
}

std::string scoredText(const Score& score) {
  std::string html = "<p class=\"scored\">";
  for (const AlignedCharacter& a : score.alignment) {
    const std::string intended = escapeMarkup(utf8FromCp437(a.intended));
    const std::string decoded = escapeMarkup(utf8FromCp437(a.decoded));
    auto shown = [](const std::string& text) { return text == " " ? std::string("&#9251;") : text; };
    switch (a.kind) {
      case AlignmentKind::Match:
        html += a.intended == " " ? " " : "<span class=\"ok\">" + intended + "</span>";
        break;
      case AlignmentKind::Substituted:
        html += "<span class=\"bad\" title=\"meant " + intended + "\">" + shown(decoded) + "</span>";
        break;
      case AlignmentKind::Missing:
        html += "<span class=\"missing\" title=\"missing\">" + shown(intended) + "</span>";
        break;
      case AlignmentKind::Extra:
        html += "<span class=\"extra\" title=\"extra\">" + shown(decoded) + "</span>";
        break;
    }
  }
  html += "</p>";
  html += "<p>Character accuracy: <b>" + fixed(100.0 * score.accuracy, 1) + " %</b> (" +
          std::to_string(score.correctCount) + " of " + std::to_string(score.intendedCount) + " characters right, " +
          std::to_string(score.errorCount) + " wrong, missing or extra).</p>";
  if (!score.elementsCompared) {
    html +=
        "<p>The recording has another number of marks than the text asks for, so the mistakes are not "
        "explained element by element.</p>";
    return html;
  }
  if (score.faults.empty()) return html + "<p>Every element fell into the class the text asks for.</p>";
  html += "<ul class=\"faults\">";
  for (const ElementFault& f : score.faults) html += "<li>" + escapeMarkup(utf8FromCp437(f.explanation)) + "</li>";
  html += "</ul><table><tr><th class=\"t\">mistake</th><th>times</th></tr>";
  for (const auto& [kind, count] : score.totals) {
    html += "<tr>" + cell(escapeMarkup(kind), true) + cell(std::to_string(count)) + "</tr>";
  }
  return html + "</table>";
}

std::string recordingSection(const ReportedRecording& r) {
  const RecordingAnalysis& a = r.analysis;
  const PassRecord& overall = a.overall;
  std::string html = "<section><h2>" + escapeMarkup(r.file.filename().string()) + "</h2>";
  html += "<p>" + std::string(a.form == morse::CodeForm::American ? "American" : "International") + " Morse, " +
          std::to_string(a.recording.count) + " values, recorded at " + fixed(a.recording.characterSpeed, 1) +
          " WPM characters, " + fixed(a.recording.wordSpeed, 1) + " WPM overall. Separation " +
          escapeMarkup(overall.options.separation) + ", Farnsworth ratio " + fixed(overall.speeds.farnsworthRatio, 2) +
          ", starting element width " + fixed(r.enteredElementMs, 2) + " ms.</p>";
  html += "<p>Decoded: <b>" + escapeMarkup(utf8FromCp437(decodedText(r.decoded))) + "</b></p>";
  if (r.score) html += "<h3>Against the intended text</h3>" + scoredText(*r.score);
  html += "<h3>All the words</h3>" + figureTable(a.form, overall) + classTable(a.form, overall) +
          boundaryTable(a.form, overall);
  html += "<div>" + image(a.overallPicture, "histograms of the whole recording") + "</div>";
  html += "<h3>Trace</h3><div class=\"scroll\">" + traceSvg(r.decoded) + "</div>";
  html +=
      "<h3>Word by word</h3><table><tr><th>#</th><th class=\"t\">word</th><th>element (ms)</th>"
      "<th>weighting</th><th>dash/dot</th><th>character WPM</th><th>word WPM</th></tr>";
  for (const WordRecord& w : a.words) {
    const analyzer::PassFigures& f = w.report.figures;
    html += "<tr>" + cell(std::to_string(w.report.wordNumber)) +
            cell(escapeMarkup(utf8FromCp437(w.report.title)), true) + cell(fixed(f.unitEstimate, 1)) +
            cell(fixed(f.dotWeighting, 3)) + cell(fixed(f.dashToDot.toReference, 2)) +
            cell(fixed(f.characterSpeed, 1)) + cell(fixed(f.wordSpeed, 1)) + "</tr>";
  }
  html += "</table><div>";
  for (std::size_t w = 0; w < a.wordPictures.size(); ++w) {
    html += image(a.wordPictures[w], "word " + std::to_string(w + 1));
  }
  return html + "</div></section>\n";
}

}  // namespace

std::string htmlPage(const std::vector<ReportedRecording>& reported) {
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
      "img-src data:; style-src 'unsafe-inline'\">"
      "<title>fistlab report</title><style>";
  html += style;
  html += "</style></head><body><h1>fistlab report</h1>\n";
  if (reported.empty()) html += "<p>No recording could be reported.</p>";
  for (const ReportedRecording& r : reported) html += recordingSection(r);
  return html + "</body></html>\n";
}

}  // namespace report
