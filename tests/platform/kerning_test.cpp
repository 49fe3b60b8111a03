#include "platform/drawing/kerning.h"

#include <gtest/gtest.h>

namespace lg {
namespace {

TEST(Kerning, ReadsThePairsTheFontToolWritesAndScalesThemToTheSize) {
  std::string error;
  // Written on another system: CRLF and a blank line.
  const auto k = Kerning::Parse("upem 2048\r\n65 86 -123\r\n\r\n84 46 -205\r\n", error);
  ASSERT_TRUE(k) << error;
  // -123 units at 24 px: -1.44 px, in 1/64 pixel rounded as the shaper rounds.
  EXPECT_EQ(k->Adjust(U'A', U'V', 24), -92);
  EXPECT_EQ(k->Adjust(U'T', U'.', 20), -128);
  EXPECT_EQ(k->Adjust(U'V', U'A', 24), 0);  // a pair goes one way only
  EXPECT_EQ(k->Adjust(U'A', U'A', 24), 0);
}

TEST(Kerning, DamagedPairsAreRefusedNamingTheLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"", "empty"},
      {"65 86 -20\n", "line 1"},
      {"upem 0\n", "line 1"},
      {"upem 2048\n65 86\n", "line 2"},
      {"upem 2048\n65 86 -20\n65 V -20\n", "line 3"},
      {"upem 2048\n65 86 -20 7\n", "line 2"},
      {"upem 2048\n65 86 40000\n", "line 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(Kerning::Parse(c.text, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace lg
