// The report's reading of an intended text on any bytes, in both code forms, and the
// alignment of two such texts (the input cut at a line "=====" into the text meant
// and the one decoded): every character of either text is covered by exactly one
// step, in order, and a text aligned with itself is all matches.
#include <string>

#include "morse/code_table.h"
#include "report/alignment.h"
#include "report/intended_text.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

std::vector<report::AlignedInput> inputsOf(const report::IntendedText& text) {
  std::vector<report::AlignedInput> inputs;
  for (const report::TextCharacter& c : text.characters) inputs.push_back({c.text, std::string(c.pattern), c.word});
  return inputs;
}

void checkCovered(const std::vector<report::AlignmentStep>& steps, std::size_t intended, std::size_t decoded) {
  int nextIntended = 0;
  int nextDecoded = 0;
  for (const report::AlignmentStep& s : steps) {
    if (s.intendedFirst != nextIntended || s.decodedFirst != nextDecoded) fuzz::finding("a step out of order");
    nextIntended += s.intendedCount;
    nextDecoded += s.decodedCount;
  }
  if (nextIntended != static_cast<int>(intended) || nextDecoded != static_cast<int>(decoded)) {
    fuzz::finding("characters the alignment does not cover");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string_view> parts = fuzz::input_parts({reinterpret_cast<const char*>(data), size}, 2);
  for (const morse::CodeForm form : {morse::CodeForm::American, morse::CodeForm::International}) {
    const morse::CodeTable table = morse::codeTable(form);
    const report::TextReading meant = report::readIntendedText(table, parts[0]);
    const report::TextReading sent = report::readIntendedText(table, parts[1]);
    const auto* a = std::get_if<report::IntendedText>(&meant);
    const auto* b = std::get_if<report::IntendedText>(&sent);
    if (a) {
      const std::vector<report::AlignmentStep> self = report::alignCharacters(inputsOf(*a), inputsOf(*a));
      for (const report::AlignmentStep& s : self) {
        if (s.kind != report::StepKind::Match && s.kind != report::StepKind::Gap) fuzz::finding("a text unlike itself");
      }
      checkCovered(self, a->characters.size(), a->characters.size());
    }
    if (a && b)
      checkCovered(report::alignCharacters(inputsOf(*a), inputsOf(*b)), a->characters.size(), b->characters.size());
  }
  return 0;
}
