/*
 * Checks, for both code forms, that the names and patterns of files carry the form's prefix and
 * that its standard word is the expected one.
 */
#include "morse/code_form.h"

#include <gtest/gtest.h>

namespace morse {
namespace {

TEST(CodeForm, EveryNameBeginsWithItsPrefixAndSpeedsCountTheStandardWord) {
  struct Case {
    CodeForm form;
    std::string_view prefix;
    std::string_view word;
  };
  for (const Case& c : {Case{CodeForm::American, "AM-", "MORSE"}, Case{CodeForm::International, "IM-", "PARIS"}}) {
    const CodeFormNames& names = namesOf(c.form);
    EXPECT_EQ(names.filePrefix, c.prefix);
    EXPECT_EQ(names.standardWord, c.word);
    // The shared prefix keeps the two forms' files apart in one directory, and the patterns must
    // select by it too.
    for (const std::string_view name : {names.settingsFile, names.sendTextFile, names.recorderDefaultName,
                                        names.analyzerDefaultName, names.listingPattern, names.promptPattern}) {
      EXPECT_TRUE(name.starts_with(c.prefix)) << name;
    }
  }
}

}  // namespace
}  // namespace morse
