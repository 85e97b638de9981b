#include "report/decoded_recording.h"

#include "analyzer/word_decoding.h"
#include "morse/code_table.h"

namespace report {
namespace {

using morse::ElementClass;

ElementClass markClass(std::string_view symbol) {
  if (symbol == ".") return ElementClass::Dot;
  if (symbol == "-") return ElementClass::Dash;
  if (symbol == "_") return ElementClass::LongDash;
  return ElementClass::LongestDash;
}

// Runs the analyzer's decoder over positions first..last with one element width and
// notes what each element did to the pattern and the text.
class ElementReader {
 public:
  ElementReader(const RecordingAnalysis& analysis, DecodedRecording& out)
      : analysis_(analysis), out_(out), decoder_{analysis.form, analysis.codeTable, {}, {}} {}

  // `word` is the reported word the elements belong to, -1 for those after the
  // last; `characterWord` the word their characters are counted in.
  void read(int first, int last, int word, int characterWord, const morse::Boundaries& boundaries, float elementMs) {
    decoder_.pattern.clear();
    decoder_.text.clear();
    characterStart_ = -1;
    for (int p = first; p <= last; ++p) {
      const int d = analysis_.recording.durations[static_cast<std::size_t>(p)];
      ElementRecord e;
      e.position = p;
      e.word = word;
      e.mark = d > 0;
      e.ms = d > 0 ? d : -d;
      e.ratio = elementMs > 0 ? static_cast<float>(e.ms) / elementMs : 0;
      const std::size_t patternBefore = decoder_.pattern.size();
      const std::size_t textBefore = decoder_.text.size();
      const int index = static_cast<int>(out_.elements.size());
      if (e.mark) {
        analyzer::decodeMark(decoder_, e.ms, boundaries, elementMs);
        e.elementClass = markClass(std::string_view(decoder_.pattern).substr(patternBefore));
        if (characterStart_ < 0) characterStart_ = index;
        lastMark_ = index;
      } else {
        const std::string pattern = decoder_.pattern;
        const bool wordEnded = analyzer::decodeSpace(decoder_, e.ms, boundaries, elementMs);
        if (wordEnded) {
          e.elementClass = ElementClass::WordSpace;
        } else if (decoder_.text.size() > textBefore) {
          e.elementClass = ElementClass::LetterSpace;
        } else if (decoder_.pattern.size() > patternBefore) {
          e.elementClass = ElementClass::ElementLongSpace;
        } else {
          e.elementClass = ElementClass::ElementSpace;
        }
        // After the review's end a closing 0 with nothing before it is no character.
        const bool empty = characterStart_ < 0 && word < 0;
        if (decoder_.text.size() > textBefore && !empty) {
          std::string text = decoder_.text.substr(textBefore);
          if (wordEnded) text.pop_back();
          closeCharacter(text, pattern, characterWord);
        }
      }
      // Marks and the spaces inside a character belong to the one being built.
      if (characterStart_ >= 0) e.character = static_cast<int>(out_.characters.size());
      out_.elements.push_back(e);
    }
  }

  // A recording that ends on a mark ends inside a character: that mark closes it.
  void closeOpenCharacter(int word) {
    if (characterStart_ < 0) return;
    closeCharacter(std::string(morse::lookupCharacter(analysis_.codeTable, decoder_.pattern)), decoder_.pattern, word);
  }

 private:
  void closeCharacter(const std::string& text, const std::string& pattern, int word) {
    // A word end with an empty pattern still closes a "character": the analyzer shows
    // it as "\", so it is kept with no elements of its own.
    const int first = characterStart_ >= 0 ? characterStart_ : static_cast<int>(out_.elements.size());
    const int last = characterStart_ >= 0 ? lastMark_ : first - 1;
    out_.characters.push_back({text, pattern, word, first, last});
    characterStart_ = -1;
  }

  const RecordingAnalysis& analysis_;
  DecodedRecording& out_;
  analyzer::WordDecoder decoder_;
  int characterStart_ = -1;
  int lastMark_ = -1;
};

}  // namespace

DecodedRecording decodeRecording(const RecordingAnalysis& analysis) {
  DecodedRecording out;
  out.elements.reserve(static_cast<std::size_t>(analysis.recording.count));
  ElementReader reader(analysis, out);
  int next = 1;
  for (std::size_t w = 0; w < analysis.words.size(); ++w) {
    const WordRecord& word = analysis.words[w];
    reader.read(next, word.report.last, static_cast<int>(w), static_cast<int>(w), word.report.boundaries,
                word.decodingElementMs);
    next = word.report.last + 1;
  }
  // The review never reaches a last word closed by a letter space, nor what follows
  // its walk; they are read as the review would have begun them, with the overall
  // element width, up to the recording's closing 0, so that no keyed word is lost.
  reader.read(next, analysis.recording.count, -1, static_cast<int>(analysis.words.size()), analysis.overall.boundaries,
              analysis.overall.speeds.elementMs);
  reader.closeOpenCharacter(static_cast<int>(analysis.words.size()));
  return out;
}

std::string decodedText(const DecodedRecording& decoded) {
  std::string text;
  for (std::size_t i = 0; i < decoded.characters.size(); ++i) {
    if (i > 0 && decoded.characters[i].word != decoded.characters[i - 1].word) text += " ";
    text += decoded.characters[i].text;
  }
  return text;
}

}  // namespace report
