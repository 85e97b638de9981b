/*
 * Turns a finished report into a JSON document and a CSV table of elements, both returned to the
 * caller and not written to disk here. reportJson joins the analysis, the decoded recording and,
 * where there is one, the score; the overall pass and the words go through the same passJson, so
 * their entries share one shape. Figures sent through number or optionalNumber become null when
 * they are missing or not finite. Decoded and intended texts are converted from CP437 to UTF-8 on
 * the way out. Both outputs count elements from 0 and words from 1, so a CSV row can be matched
 * with its JSON entry.
 */
#include "report/report_document.h"

#include <cmath>
#include <cstdio>

#include "report/class_names.h"
#include "report/cp437_text.h"
#include "report/shown_figures.h"

namespace report {
namespace {

using nlohmann::json;

// Single-precision figures written as the shortest decimal that reads back to them;
// a figure that is not finite becomes null.
json number(float value) {
  if (!std::isfinite(value)) return nullptr;
  return value;
}

// These words are the values of the document's "pass" field, so changing one changes the format
// for whoever reads it.
std::string_view passName(analyzer::AnalysisPass pass) {
  switch (pass) {
    case analyzer::AnalysisPass::Overall:
      return "overall";
    case analyzer::AnalysisPass::WordPreparation:
      return "wordPreparation";
    case analyzer::AnalysisPass::WordReport:
      return "wordReport";
  }
  return "";
}

// The key stays in the document with null for an empty value, so a reader can tell "no figure"
// from a figure of 0.
json optionalNumber(const std::optional<float>& value) { return value ? number(*value) : json(nullptr); }

json ratioJson(const ShownRatio& ratio) {
  return {{"ratio", optionalNumber(ratio.ratio)}, {"noWeighting", optionalNumber(ratio.noWeighting)}};
}

// decodingElementMs is the element width that turns boundaries from elements into milliseconds. It
// is a separate argument because a word's text was decoded with the width of its preparation pass,
// not with the estimate in the report pass given here; the overall pass is given its own estimate.
json passJson(morse::CodeForm form, const PassRecord& pass, float decodingElementMs) {
  json boundaries = json::object();
  json classes = json::object();
  for (const morse::ClassDescription& d : morse::describe(form).classes) {
    const morse::ElementClass c = d.elementClass;
    // A class without a boundary below it gets no key in "boundaries" at all, while each class of
    // the code form gets an entry in "classes", even with a count of 0.
    if (hasBoundaryBelow(form, c)) {
      const float elements = morse::classLimit(pass.boundaries, form, c);
      boundaries[std::string(boundaryKey(c))] = {{"elements", number(elements)},
                                                 {"ms", number(morse::boundaryMs(elements, decodingElementMs))}};
    }
    // With a count of 0 there is nothing to average, so the average and the deviation are written
    // as null and not as the 0 the statistics may hold.
    const analyzer::ClassStats& s = pass.stats[c];
    classes[std::string(classKey(c))] = {
        {"averageMs", s.count > 0 ? number(s.average) : json(nullptr)},
        {"count", s.count},
        {"standardDeviationMs", s.count > 0 ? number(s.standardDeviation) : json(nullptr)},
        {"standardDeviationElements", optionalNumber(deviationElements(pass, c))},
    };
  }
  const ShownFigures f = shownFigures(pass);
  json ratios = {
      {"dashToDot", ratioJson(f.dashToDot)},
      {"dashElementSpaceToDotElementSpace", optionalNumber(f.dashElementToDotElement)},
      {"letterSpaceToElementSpace", ratioJson(f.letterToElementSpace)},
      {"wordSpaceToElementSpace", ratioJson(f.wordToElementSpace)},
  };
  // Three more ratios for American Morse. In an International report these keys are absent, not
  // null, so a reader must test for them.
  if (form == morse::CodeForm::American) {
    ratios["longDashToDot"] = ratioJson(f.longDashToDot);
    ratios["longestDashToDot"] = ratioJson(f.longestDashToDot);
    ratios["elementLongSpaceToElementSpace"] = ratioJson(f.elementLongToElementSpace);
  }
  return {
      {"pass", passName(pass.pass)},
      {"firstPosition", pass.first},
      {"lastPosition", pass.last},
      {"unitEstimateMs", optionalNumber(f.unitEstimateMs)},
      {"boundaries", boundaries},
      {"classes", classes},
      {"dotSpeedPerSecond", optionalNumber(f.dotSpeedPerSecond)},
      {"dotWeighting", optionalNumber(f.dotWeighting)},
      {"weightingPercent", optionalNumber(f.weightingPercent)},
      {"ratios", ratios},
      {"characterWpm", optionalNumber(f.characterWpm)},
      {"wordWpm", optionalNumber(f.wordWpm)},
  };
}

// The table is indexed by the enum's value, so its order must follow StepKind: value 2 gives
// "leftOut". A new kind needs its word at the same position, since nothing checks the index
// against the ten entries.
std::string_view stepKey(StepKind kind) {
  static constexpr std::string_view keys[] = {"match", "substituted", "leftOut",    "extra",    "runTogether",
                                              "split", "gap",         "gapMissing", "gapExtra", "gapMoved"};
  return keys[static_cast<int>(kind)];
}

// Indexed by the enum's value as in stepKey, but in an order of its own: value 2 is "wrongLetter"
// here. The two tables cannot stand in for each other.
std::string_view mistakeKey(MistakeKind kind) {
  static constexpr std::string_view keys[] = {"leftOut", "extra", "wrongLetter", "gapMoved", "gapMissing", "gapExtra"};
  return keys[static_cast<int>(kind)];
}

json scoreJson(const Score& score) {
  json alignment = json::array();
  // alignment, stepTexts and timingStep are parallel: index k means the same step in all three, so
  // they must have the same length.
  for (std::size_t k = 0; k < score.alignment.size(); ++k) {
    alignment.push_back({{"kind", stepKey(score.alignment[k].kind)},
                         {"intended", utf8FromCp437(score.stepTexts[k].intended)},
                         {"decoded", utf8FromCp437(score.stepTexts[k].decoded)},
                         {"timing", static_cast<bool>(score.timingStep[k])}});
  }
  json faults = json::array();
  for (const ElementFault& f : score.faults) {
    // The character number is used directly as an index into intendedCharacters, so a fault must
    // refer to an existing intended character.
    faults.push_back({
        {"step", f.step},
        {"character", f.character},
        {"intendedCharacter", utf8FromCp437(score.intendedCharacters[static_cast<std::size_t>(f.character)])},
        {"ordinal", f.ordinal},
        {"intendedClass", classKey(f.intended)},
        {"readClass", classKey(f.read)},
        {"element", f.element},
        {"ms", f.ms},
        {"ratio", number(f.ratio)},
        {"boundary", f.boundary},
        {"boundaryElements", number(f.boundaryElements)},
        {"readAs", utf8FromCp437(f.readAs)},
        {"explanation", utf8FromCp437(f.explanation)},
    });
  }
  json mistakes = json::array();
  for (const LetterMistake& m : score.mistakes) {
    mistakes.push_back({{"kind", mistakeKey(m.kind)}, {"step", m.step}, {"explanation", utf8FromCp437(m.explanation)}});
  }
  return {
      {"intendedText", utf8FromCp437(score.intendedText)},
      {"decodedText", utf8FromCp437(score.decodedText)},
      {"intendedCharacters", score.intendedCount},
      {"correctCharacters", score.correctCount},
      {"characterErrors", score.errorCount},
      {"accuracy", number(score.accuracy)},
      {"wordGaps", score.gapCount},
      {"wordGapErrors", score.gapErrorCount},
      {"wordSpacingAccuracy", score.wordSpacingAccuracy ? number(*score.wordSpacingAccuracy) : json(nullptr)},
      {"elementsPaired", score.elementsPaired},
      {"alignment", alignment},
      {"faults", faults},
      {"mistakes", mistakes},
      {"totals", score.totals},
  };
}

// Fixed at three decimals, so 2.98765 becomes "2.988". A figure that is not finite comes out as
// text such as "nan" or "inf", where the JSON has null. snprintf cuts the text at 31 characters
// rather than overrun the buffer.
std::string csvNumber(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
  return text;
}

}  // namespace

std::string csvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    // A quote inside a quoted field is written twice, so a"b becomes "a""b". A decoded comma needs
    // the outer quotes only, or it would start a new column.
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

json reportJson(const ReportedRecording& reported) {
  const RecordingAnalysis& analysis = reported.analysis;
  const DecodedRecording& decoded = reported.decoded;
  const PassRecord& overall = analysis.overall;
  json words = json::array();
  for (std::size_t w = 0; w < analysis.words.size(); ++w) {
    const WordRecord& word = analysis.words[w];
    json entry = passJson(analysis.form, word.report, word.decodingElementMs);
    std::string text = word.report.title;
    // One closing blank of the word's title is dropped: "CQ " is reported as "CQ".
    if (!text.empty() && text.back() == ' ') text.pop_back();
    entry["number"] = word.report.wordNumber;
    entry["text"] = utf8FromCp437(text);
    entry["decodingElementMs"] = number(word.decodingElementMs);
    words.push_back(entry);
  }
  json elements = json::array();
  for (std::size_t i = 0; i < decoded.elements.size(); ++i) {
    const ElementRecord& e = decoded.elements[i];
    elements.push_back({
        {"index", i},
        {"position", e.position},
        {"word", e.word >= 0 ? json(e.word + 1) : json(nullptr)},
        {"character", e.character >= 0 ? json(e.character) : json(nullptr)},
        {"kind", e.mark ? "mark" : "space"},
        {"ms", e.ms},
        {"class", classKey(e.elementClass)},
        {"ratio", number(e.ratio)},
    });
  }
  json characters = json::array();
  for (const DecodedCharacter& c : decoded.characters) {
    characters.push_back({{"text", utf8FromCp437(c.text)}, {"pattern", c.pattern}, {"word", c.word + 1}});
  }
  // nlohmann::json sorts the keys of an object, so the order here is not the order in the written
  // text. The option "elementMs" is the width the overall pass started from; the width that pass
  // estimated is in "overall" as "unitEstimateMs".
  json document = {
      {"schema", "fistlab-report"},
      {"version", reportSchemaVersion},
      {"file", reported.file.string()},
      {"settingsFile", reported.settingsFile.string()},
      {"form", analysis.form == morse::CodeForm::American ? "american" : "international"},
      {"recording",
       {{"values", analysis.recording.count},
        {"recordedCharacterWpm", number(analysis.recording.characterSpeed)},
        {"recordedWordWpm", number(analysis.recording.wordSpeed)}}},
      {"options",
       {{"separation", overall.options.separation},
        {"markDifferenceRatio", number(overall.options.markDifferenceRatio)},
        {"spaceDifferenceRatio", number(overall.options.spaceDifferenceRatio)},
        {"characterWpm", number(overall.speeds.characterWpm)},
        {"overallWpm", number(overall.speeds.overallWpm)},
        {"farnsworthRatio", number(overall.speeds.farnsworthRatio)},
        {"elementMs", number(reported.enteredElementMs)}}},
      {"overall", passJson(analysis.form, overall, overall.figures.unitEstimate)},
      {"wordTotal", analysis.words.empty() ? 0 : analysis.words.front().report.wordTotal},
      {"decodedText", utf8FromCp437(decodedText(decoded))},
      {"words", words},
      {"characters", characters},
      {"elements", elements},
  };
  // Without a text to score against, the "score" key is left out.
  if (reported.score) document["score"] = scoreJson(*reported.score);
  return document;
}

std::string elementsCsv(const DecodedRecording& decoded) {
  std::string csv = "index,word,character,kind,ms,class,ratio\n";
  for (std::size_t i = 0; i < decoded.elements.size(); ++i) {
    const ElementRecord& e = decoded.elements[i];
    // An element without a character gets an empty field, and so does one without a word.
    const std::string character =
        e.character >= 0 ? decoded.characters[static_cast<std::size_t>(e.character)].text : std::string();
    // Each row ends with a line break, the last one included. The writer of the combined CSV of
    // several recordings cuts the table at these breaks and depends on the last one being there.
    csv += std::to_string(i) + "," + (e.word >= 0 ? std::to_string(e.word + 1) : std::string()) + "," +
           csvField(utf8FromCp437(character)) + "," + (e.mark ? "mark" : "space") + "," + std::to_string(e.ms) + "," +
           std::string(classKey(e.elementClass)) + "," + csvNumber(e.ratio) + "\n";
  }
  return csv;
}

}  // namespace report
