// Plain lists of key times: the separators and comments they may use, and a value
// that is no whole number named by its line.
#include "convert/key_time_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/conversion_error.h"

namespace convert {
namespace {

TEST(KeyTimeListTest, ValuesAreSeparatedByLinesCommasOrBlanks) {
  const std::vector<std::pair<std::string, std::vector<long long>>> cases{
      {"80\n-80\n240\n-300\n", {80, -80, 240, -300}},
      {"80,-80, 240 ,\t-300", {80, -80, 240, -300}},
      {"# key times\n80 -80 # a dot\r\n+240\r\n\r\n-300 # the end\n#", {80, -80, 240, -300}},
      {"", {}},
  };
  for (const auto& [text, values] : cases) EXPECT_EQ(readKeyTimeList(text), values) << text;
}

TEST(KeyTimeListTest, AFieldThatIsNoWholeNumberIsNamedWithItsLine) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"80\n-80\n12a\n", "\"12a\" is not a whole number of milliseconds"},
      {"80\n-80\n80.5\n", "\"80.5\" is not a whole number of milliseconds"},
      {"80\n-80\n+-5\n", "\"+-5\" is not a whole number of milliseconds"},
      {"80\n-80\n-\n", "\"-\" is not a whole number of milliseconds"},
      {"80\n-80\n99999999999\n", "\"99999999999\" is not a whole number of milliseconds"},
  };
  for (const auto& [text, problem] : cases) {
    try {
      readKeyTimeList(text);
      ADD_FAILURE() << text << " was taken";
    } catch (const ConversionError& error) {
      EXPECT_EQ(error.line, 3);
      EXPECT_EQ(error.what(), problem);
    }
  }
}

TEST(KeyTimeListTest, AListIsWrittenOneValueALineAfterItsHeading) {
  const std::vector<std::int16_t> values{80, -80, 0};
  const std::vector<std::string> heading{"AM-X.DAT: 3 key times"};
  const std::string text = keyTimeListText(values, heading);
  EXPECT_EQ(text, "# AM-X.DAT: 3 key times\n80\n-80\n0\n");
  EXPECT_EQ(readKeyTimeList(text), (std::vector<long long>{80, -80, 0}));
}

}  // namespace
}  // namespace convert
