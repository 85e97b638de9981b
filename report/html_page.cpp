/*
 * Turns an analysed recording, scored or not, into one HTML string, and a list of such recordings
 * into an index page. Each page opens with pageStart, appends sections built by the helpers, and
 * closes the body itself. Text travels as code page 437 or UTF-8 and must be converted first and
 * escaped second, just before it enters the markup. The helpers share nothing but the style sheet,
 * whose class names tie the coloured lines to their key. Where there is no score, the scoring
 * section gives way to the plain decoded text and the other sections are told so.
 */
#include "report/html_page.h"

#include "pc/screen.h"
#include "report/advice.h"
#include "report/class_names.h"
#include "report/cp437_text.h"
#include "report/markup.h"
#include "report/shown_figures.h"
#include "report/trace_svg.h"

namespace report {
namespace {

// The names ok, timing, wrong, missing, extra, joined, split and gap are the ones stepClass
// returns and colourKey repeats, so a rename has to be made in all three. The `pre` white space of
// .lines keeps the blanks that stepCell pads with; without it the two texts would not stand letter
// under letter.
constexpr std::string_view style = R"(body{font-family:sans-serif;margin:1em 2em;color:#111;background:#fff}
h1{font-size:1.5em}h2{font-size:1.25em;border-bottom:1px solid #999;margin-top:2em}h3{font-size:1.05em}
table{border-collapse:collapse;margin:.5em 0}td,th{border:1px solid #bbb;padding:2px 8px;text-align:right}
th{background:#eee}td.t,th.t{text-align:left}img{image-rendering:pixelated;border:1px solid #444;margin:4px}
.scroll{overflow-x:auto;border:1px solid #bbb;max-width:100%}.headline{font-size:1.2em}
.lines{font-family:monospace;font-size:1.2em;line-height:1.5em;white-space:pre}.lines .who{color:#666}
.lines div{margin:0}.lines div.sent{margin-bottom:.6em}.ok{color:#060}.timing{background:#fbb;color:#900;
font-weight:bold}.wrong{background:#dcf;color:#509;font-weight:bold}.missing{background:#fd8;color:#740}
.extra{background:#bdf;color:#037}.joined{background:#fec;color:#850;text-decoration:underline}.split{background:#fec;
color:#850}.gap{background:#ccc}.warn{background:#ffd;border:1px solid #cc8;padding:4px}.key span{padding:0 4px;
margin-right:6px}.swatch{display:inline-block;width:1em;height:1em;vertical-align:middle;border:1px solid #444}
)";

// Takes finished markup, since some cells hold a link; escaping is up to the caller. row, by
// contrast, escapes both its arguments, so it must be given plain text.
std::string cell(const std::string& text, bool left = false) {
  return std::string(left ? "<td class=\"t\">" : "<td>") + text + "</td>";
}

std::string row(std::string_view name, const std::string& value) {
  return "<tr>" + cell(escapeMarkup(name), true) + cell(escapeMarkup(value)) + "</tr>";
}

// Expects a fraction, not a percentage: 0.5 shows as "50.0 %".
std::string percentText(std::optional<float> fraction) {
  return fraction ? fixed(100.0 * *fraction, 1) + " %" : std::string(noValue);
}

// The picture is embedded as a data address, the one image source the page's policy admits. No
// bytes give no tag at all, so a missing picture leaves no broken image behind.
std::string image(const std::vector<std::uint8_t>& png, const std::string& alt) {
  if (png.empty()) return "";
  return "<img alt=\"" + escapeMarkup(alt) + "\" src=\"data:image/png;base64," + base64(png) + "\">";
}

std::string_view stepClass(const Score& score, std::size_t k) {
  switch (score.alignment[k].kind) {
    case StepKind::Match:
      return "ok";
    case StepKind::Substituted:
      // A wrong letter counts as a timing fault or as another letter according to the score's flag
      // for this very step, so timingStep must run parallel to the alignment.
      return score.timingStep[k] ? "timing" : "wrong";
    case StepKind::LeftOut:
      return "missing";
    case StepKind::Extra:
      return "extra";
    case StepKind::RunTogether:
      return "joined";
    case StepKind::Split:
      return "split";
    case StepKind::Gap:
      // A gap that is right gets no class, which stepCell takes as the sign to add no span and to
      // leave blanks as blanks.
      return "";
    default:
      // The gap kinds that are errors end here, among them GapMissing, GapExtra and GapMoved.
      return "gap";
  }
}

// A step's text padded to `width` characters; a gap that is wrong shows as ␣, a side
// that has nothing as blanks.
std::string stepCell(const std::string& cp437, std::size_t width, std::string_view kind) {
  std::string shown;
  // Converted one byte at a time because a code page 437 character is one byte, while its UTF-8
  // form or its entity may be several.
  for (char c : cp437)
    shown += c == ' ' && !kind.empty() ? std::string("\u2423") : escapeMarkup(utf8FromCp437({&c, 1}));
  // The padding is reckoned from the code page 437 length, which equals the characters seen.
  // `width` must not be below that length, or the unsigned difference would wrap; scoredLines
  // passes the longer of the two sides.
  shown += std::string(width - cp437.size(), ' ');
  if (kind.empty()) return shown;
  return "<span class=\"" + std::string(kind) + "\">" + shown + "</span>";
}

// The intended text above the decoded one, line by line, each step in its colour.
std::string scoredLines(const Score& score) {
  constexpr std::size_t lineColumns = 64;
  std::string html = "<div class=\"lines\">";
  std::string meant;
  std::string sent;
  std::size_t column = 0;
  auto flush = [&] {
    // Keeps an empty pair of lines from being added when the last step has already ended a line.
    if (column == 0) return;
    html += "<div><span class=\"who\">meant </span>" + meant +
            "</div><div class=\"sent\"><span class=\"who\">sent  </span>" + sent + "</div>";
    meant.clear(), sent.clear(), column = 0;
  };
  for (std::size_t k = 0; k < score.alignment.size(); ++k) {
    const StepText& t = score.stepTexts[k];
    // Both sides take the same width, so the texts stay aligned: a letter left out shows as blanks
    // in the sent line.
    const std::size_t width = std::max(t.intended.size(), t.decoded.size());
    const std::string_view kind = stepClass(score, k);
    meant += stepCell(t.intended, width, kind);
    sent += stepCell(t.decoded, width, kind);
    column += width;
    // Lines break only after a correct word gap, from column 52 (64 - 12) on. A stretch without
    // one runs past 64 columns rather than being cut inside a step.
    if (score.alignment[k].kind == StepKind::Gap && column >= lineColumns - 12) flush();
  }
  flush();
  return html + "</div>";
}

// Each sample wears the class it explains, so it takes its colour from the style sheet and cannot
// drift from the lines above it.
constexpr std::string_view colourKey =
    "<p class=\"key\"><span class=\"ok\">right</span><span class=\"timing\">timing fault</span>"
    "<span class=\"wrong\">wrong letter</span><span class=\"missing\">left out</span>"
    "<span class=\"extra\">extra</span><span class=\"joined\">run together</span><span class=\"split\">split</span>"
    "<span class=\"gap\">word gap</span></p>";

std::string scoreSection(const ReportedRecording& r, const Score& score) {
  std::string html = "<h2>Against the intended text</h2>";
  html += "<p class=\"headline\">Character accuracy: <b>" + percentText(score.accuracy) + "</b> (" +
          std::to_string(score.correctCount) + " of " + std::to_string(score.intendedCount) + " characters right, " +
          std::to_string(score.errorCount) + " wrong, left out, extra, run together or split). Word spacing: <b>" +
          percentText(score.wordSpacingAccuracy) + "</b> (" + std::to_string(score.gapErrorCount) +
          " word gaps missing, extra or moved, of " + std::to_string(score.gapCount) + ").</p>";
  // Warnings are escaped but not converted, unlike the explanations further down, which are code
  // page 437 and go through utf8FromCp437 first.
  for (const std::string& w : r.warnings) html += "<p class=\"warn\">" + escapeMarkup(w) + "</p>";
  html += scoredLines(score) + std::string(colourKey);
  if (!score.mistakes.empty()) {
    html += "<h3>Letter mistakes</h3><ul>";
    for (const LetterMistake& m : score.mistakes) html += "<li>" + escapeMarkup(utf8FromCp437(m.explanation)) + "</li>";
    html += "</ul>";
  }
  html += "<h3>Timing faults</h3>";
  if (score.faults.empty()) {
    html += "<p>Every element that lines up with the text fell into the class the text asks for.</p>";
  } else {
    html += "<ul>";
    for (const ElementFault& f : score.faults) html += "<li>" + escapeMarkup(utf8FromCp437(f.explanation)) + "</li>";
    html += "</ul>";
  }
  if (!score.totals.empty()) {
    html += "<table><tr><th class=\"t\">mistake</th><th>times</th></tr>";
    for (const auto& [kind, count] : score.totals) html += row(kind, std::to_string(count));
    html += "</table>";
  }
  return html;
}

// Without a score no letter can be tied to a habit, so the list of habits is dropped and the last
// column shows the no-value sign. With a score, "none" says that the class was judged and cost
// nothing.
std::string adviceSection(const Advice& advice, bool scored) {
  std::string html = "<h2>What to change</h2>";
  if (scored) {
    if (advice.habits.empty()) {
      html += "<p>No timing habit cost a letter.</p>";
    } else {
      html += "<ol>";
      for (const Habit& h : advice.habits) {
        std::string sentence = h.sentence;
        // The cast to unsigned char is needed because toupper is undefined for a negative char
        // other than EOF.
        sentence[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(sentence[0])));
        html += "<li>" + escapeMarkup(sentence) + ".</li>";
      }
      html += "</ol>";
    }
  }
  html +=
      "<table><tr><th class=\"t\">class</th><th>count</th><th>mean (elements)</th><th>aim for</th>"
      "<th>spread (elements)</th><th class=\"t\">letters it cost</th></tr>";
  // The mean and the spread may be absent and then show the no-value sign; the target is there for
  // each class.
  for (const ClassAdvice& a : advice.classes) {
    std::string letters;
    for (const std::string& l : a.lettersCost) letters += (letters.empty() ? "" : " ") + utf8FromCp437(l);
    html += "<tr>" + cell(std::string(className(a.elementClass)), true) + cell(std::to_string(a.count)) +
            cell(a.meanElements ? fixed(*a.meanElements, 2) : std::string(noValue)) + cell(fixed(a.targetElements, 1)) +
            cell(a.spreadElements ? fixed(*a.spreadElements, 2) : std::string(noValue)) +
            cell(scored ? escapeMarkup(letters.empty() ? "none" : letters) : std::string(noValue), true) + "</tr>";
  }
  return html + "</table>";
}

// The analyzer's own figures, in its patterns: what its statistics screen shows.
std::string figureTable(morse::CodeForm form, const PassRecord& pass) {
  const ShownFigures f = shownFigures(pass);
  // Shows a ratio twice, as measured and with the weighting taken out, both to one decimal.
  auto ratio = [](const ShownRatio& r) {
    return shownText(r.ratio, "##.#") + ", no weighting " + shownText(r.noWeighting, "##.#");
  };
  std::string html = "<table>";
  html += row("dot and element space average (ms)", shownText(f.unitEstimateMs, "####.#"));
  html += row("dot weighting", shownText(f.dotWeighting, "##.###") + ", " + shownPercentText(f.weightingPercent));
  html += row("dash to dot ratio", ratio(f.dashToDot));
  html += row("dash + element space to dot + element space", shownText(f.dashElementToDotElement, "##.#"));
  // These three rows concern classes that are listed for the American form alone: long dash,
  // longest dash and the long space inside a character.
  if (form == morse::CodeForm::American) {
    html += row("long dash to dot ratio", ratio(f.longDashToDot));
    html += row("longest dash to dot ratio", ratio(f.longestDashToDot));
    html += row("element long space to element space", ratio(f.elementLongToElementSpace));
  }
  html += row("letter space to element space", ratio(f.letterToElementSpace));
  html += row("word space to element space", ratio(f.wordToElementSpace));
  html += row("dot speed (per second)", shownText(f.dotSpeedPerSecond, "##.##"));
  html += row("character speed (WPM)", shownText(f.characterWpm, "###.#"));
  html += row("word speed (WPM)", shownText(f.wordWpm, "###.#"));
  return html + "</table>";
}

std::string classTable(morse::CodeForm form, const PassRecord& pass) {
  std::string html =
      "<table><tr><th class=\"t\">class</th><th>average (ms)</th><th>count</th>"
      "<th>standard deviation (ms)</th><th>standard deviation (elements)</th></tr>";
  for (const morse::ClassDescription& d : morse::describe(form).classes) {
    const morse::ElementClass c = d.elementClass;
    const analyzer::ClassStats& s = pass.stats[c];
    // A class that never occurred has no average or deviation to show, so an empty value is passed
    // on instead of the stored number; its count still appears as 0.
    const bool any = s.count > 0;
    html += "<tr>" + cell(std::string(className(c)), true) +
            cell(shownText(any ? std::optional<float>(s.average) : std::nullopt, "####.#")) +
            cell(std::to_string(s.count)) +
            cell(shownText(any ? std::optional<float>(s.standardDeviation) : std::nullopt, "###.##")) +
            cell(shownText(deviationElements(pass, c), "##.###")) + "</tr>";
  }
  return html + "</table>";
}

std::string boundaryTable(morse::CodeForm form, const PassRecord& pass) {
  std::string html = "<table><tr><th class=\"t\">boundary</th><th>elements</th><th>ms</th></tr>";
  for (const morse::ClassDescription& d : morse::describe(form).classes) {
    // Not each class has a limit beneath it; those without one get no row.
    if (!hasBoundaryBelow(form, d.elementClass)) continue;
    const float elements = morse::classLimit(pass.boundaries, form, d.elementClass);
    // The limit is held in elements and turned into milliseconds with this pass's own unit
    // estimate, so the same limits give other times in another pass.
    html += "<tr>" + cell(std::string(boundaryName(d.elementClass)), true) + cell(fixed(elements, 2)) +
            cell(fixed(morse::boundaryMs(elements, pass.figures.unitEstimate), 1)) + "</tr>";
  }
  return html + "</table>";
}

std::string colourHex(int colour) {
  // Room for "#", six hex digits and the closing null, so a palette entry must fit in 24 bits. The
  // zeros in the format matter: 0x00FF00 has to come out as "#00FF00", not "#FF00".
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(pc::palette_rgb[static_cast<std::size_t>(colour)]));
  return text;
}

// The histograms' colours, as the analyzer draws them.
std::string pictureLegend(morse::CodeForm form) {
  std::string html = "<p class=\"key\">";
  for (const morse::ClassDescription& d : morse::describe(form).classes) {
    // The swatches take the colour index from the class descriptions and look it up in the screen
    // palette, so they follow a change to either.
    html += "<span><span class=\"swatch\" style=\"background:" + colourHex(d.colour) + "\"></span> " +
            std::string(className(d.elementClass)) + "</span>";
  }
  return html +
         "</p><p>Marks in the upper panel, spaces in the lower, each on a scale of elements. Dotted grey lines: the "
         "boundaries between the classes. Magenta dots: 0.8 and 1.25 times each class's width in the settings "
         "file, the band a clean fist keeps to.</p>";
}

std::string wordTable(const RecordingAnalysis& a) {
  std::string html =
      "<table><tr><th>#</th><th class=\"t\">word</th><th>element (ms)</th><th>weighting</th><th>dash/dot</th>"
      "<th>character WPM</th><th>word WPM</th></tr>";
  for (const WordRecord& w : a.words) {
    // Each word has figures of its own, worked out from its own report and shown in the same
    // patterns as the table for the whole recording.
    const ShownFigures f = shownFigures(w.report);
    html += "<tr>" + cell(std::to_string(w.report.wordNumber)) +
            cell(escapeMarkup(utf8FromCp437(w.report.title)), true) + cell(shownText(f.unitEstimateMs, "####.#")) +
            cell(shownText(f.dotWeighting, "##.###")) + cell(shownText(f.dashToDot.ratio, "##.#")) +
            cell(shownText(f.characterWpm, "###.#")) + cell(shownText(f.wordWpm, "###.#")) + "</tr>";
  }
  return html + "</table>";
}

// The policy forbids all but embedded images and inline styles: a script, font or outside picture
// added to a page would not load until it is widened. The swatches' style attributes need the
// 'unsafe-inline' part. The title is escaped here, so it must come in plain, and the body is left
// open for the caller to close.
std::string pageStart(const std::string& title) {
  return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
         "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
         "img-src data:; style-src 'unsafe-inline'\">"
         "<title>" +
         escapeMarkup(title) + "</title><style>" + std::string(style) + "</style></head><body>";
}

std::string formName(morse::CodeForm form) { return form == morse::CodeForm::American ? "American" : "International"; }

}  // namespace

std::string htmlPage(const ReportedRecording& r) {
  const RecordingAnalysis& a = r.analysis;
  const PassRecord& overall = a.overall;
  const std::string name = r.file.filename().string();
  // The name goes in plain to pageStart, which escapes it, and is escaped here for the heading;
  // escaping it beforehand would show entities in the title.
  std::string html = pageStart("fistlab report: " + name) + "<h1>fistlab report: " + escapeMarkup(name) + "</h1>\n";
  html += "<p>" + formName(a.form) + " Morse, " + std::to_string(a.recording.count) + " values, recorded at " +
          fixed(a.recording.characterSpeed, 1) + " WPM characters, " + fixed(a.recording.wordSpeed, 1) +
          " WPM overall. Separation " + escapeMarkup(overall.options.separation) + ", Farnsworth ratio " +
          fixed(overall.speeds.farnsworthRatio, 2) + ", starting element width " + fixed(r.enteredElementMs, 2) +
          " ms.</p>";
  if (r.score) {
    html += scoreSection(r, *r.score);
  } else {
    html += "<p>Decoded: <b>" + escapeMarkup(utf8FromCp437(decodedText(r.decoded))) + "</b></p>";
  }
  // A null pointer stands for "not scored"; the flag beside it must agree with it, as it settles
  // how the table words its last column.
  html += adviceSection(adviceFor(a, r.score ? &*r.score : nullptr), r.score.has_value());
  html += "<h2>The analyzer's figures, all the words</h2>" + figureTable(a.form, overall) +
          classTable(a.form, overall) + boundaryTable(a.form, overall);
  // The heading and the legend depend on the picture, so all three go together when it is empty.
  if (!a.overallPicture.empty()) {
    html += "<h2>Histograms</h2><div>" + image(a.overallPicture, "histograms of the whole recording") + "</div>" +
            pictureLegend(a.form);
  }
  html += "<h2>Trace</h2><p>The key closed (up) and open (down) over time, the decoded characters under it";
  if (r.score) html += ", every element that caused a timing fault in red with its ratio in elements";
  html += ".</p><div class=\"scroll\">" + traceSvg(r.decoded, r.score ? &*r.score : nullptr) + "</div>";
  html += "<h2>Word by word</h2>" + wordTable(a) + "<div>";
  // Pictures are numbered from 1 by their place in the list, and the alternative text is that
  // number.
  for (std::size_t w = 0; w < a.wordPictures.size(); ++w) {
    html += image(a.wordPictures[w], "word " + std::to_string(w + 1));
  }
  return html + "</div></body></html>\n";
}

IndexRow indexRowOf(const ReportedRecording& r, const std::filesystem::path& page) {
  IndexRow row;
  row.file = r.file.string();
  row.page = page;
  row.form = formName(r.analysis.form);
  row.decodedText = utf8FromCp437(decodedText(r.decoded));
  if (row.decodedText.size() > 60) row.decodedText = row.decodedText.substr(0, 57) + "...";
  row.characterWpm = shownFigures(r.analysis.overall).characterWpm;
  // For an unscored recording both accuracies stay empty, which the index shows as the no-value
  // sign, and the two counts stay 0.
  if (r.score) {
    row.accuracy = r.score->accuracy;
    row.wordSpacingAccuracy = r.score->wordSpacingAccuracy;
    row.timingFaults = static_cast<int>(r.score->faults.size());
    row.letterMistakes = static_cast<int>(r.score->mistakes.size());
  }
  return row;
}

std::string indexPage(const std::vector<IndexRow>& rows, const ProgressSeries& series) {
  std::string html = pageStart("fistlab report") + "<h1>fistlab report</h1>\n<p>" + std::to_string(rows.size()) +
                     " recordings; each has a page of its own.</p>";
  html += progressCharts(series);
  html +=
      "<h2>Recordings</h2><table><tr><th class=\"t\">recording</th><th class=\"t\">form</th>"
      "<th class=\"t\">decoded</th><th>character accuracy</th><th>word spacing</th><th>character WPM</th>"
      "<th>timing faults</th><th>letter mistakes</th></tr>";
  // The address uses generic_string so that its separators are forward slashes on Windows too, and
  // it is escaped because it stands inside a quoted attribute.
  for (const IndexRow& r : rows) {
    html += "<tr>" +
            cell("<a href=\"" + escapeMarkup(r.page.generic_string()) + "\">" + escapeMarkup(r.file) + "</a>", true) +
            cell(r.form, true) + cell(escapeMarkup(r.decodedText), true) + cell(percentText(r.accuracy)) +
            cell(percentText(r.wordSpacingAccuracy)) + cell(shownText(r.characterWpm, "###.#")) +
            cell(std::to_string(r.timingFaults)) + cell(std::to_string(r.letterMistakes)) + "</tr>";
  }
  return html + "</table></body></html>\n";
}

}  // namespace report
