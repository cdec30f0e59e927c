#include <gtest/gtest.h>

#include <string>

#include "core/platform/PasteBounds.h"

using namespace skein;

namespace {

std::u16string Unbroken(size_t length, char16_t c = u'X') { return std::u16string(length, c); }

using Limit = PasteCut::Limit;

}  // namespace

// A paste is taken whole within both bounds, and is otherwise cut after its
// last blank that keeps them, so that no entry is split; a run begun or ended
// by the area's own text counts.
TEST(BoundPaste, TakesAPasteWholeOrCutsItAfterABlank) {
  const struct Case {
    const char* name;
    std::u16string text;
    PastePlace place;
    PasteCut cut;
  } cases[] = {
      {"a list of lines", u"K1\nK2\r\nK3\n", {}, {10, Limit::None}},
      {"exactly the room", u"AB CD", {5, 0, 0}, {5, Limit::None}},
      {"the room ends in an entry", u"AB CD EF", {5, 0, 0}, {3, Limit::AreaFull}},
      {"the room ends after a blank", u"AB\tCD EF", {6, 0, 0}, {6, Limit::AreaFull}},
      {"no room", u"AB", {0, 0, 0}, {0, Limit::AreaFull}},
      {"no blank within the room", u"ABCDEF GH", {4, 0, 0}, {0, Limit::AreaFull}},
      {"the longest run", Unbroken(kLongestRun), {}, {kLongestRun, Limit::None}},
      {"one more", Unbroken(kLongestRun + 1), {}, {0, Limit::LongRun}},
      {"a long run inside", u"K1 " + Unbroken(kLongestRun + 1) + u" K2", {}, {3, Limit::LongRun}},
      {"a no-break space breaks nothing", u"K1 " + Unbroken(600) + u"\u00A0" + Unbroken(600), {}, {3, Limit::LongRun}},
      {"a run that the area's text begins", Unbroken(11), {kAreaMostChars, 990, 0}, {0, Limit::LongRun}},
      {"a blank after the area's run", u" " + Unbroken(11), {kAreaMostChars, 990, 0}, {12, Limit::None}},
      {"a run that the area's text ends", u"K1 " + Unbroken(995), {kAreaMostChars, 0, 10}, {3, Limit::LongRun}},
      {"a blank before the area's run", u"K1 " + Unbroken(995) + u"\n", {kAreaMostChars, 0, 10}, {999, Limit::None}},
  };
  for (const Case& c : cases) {
    const PasteCut cut = BoundPaste(c.text, c.place);
    EXPECT_EQ(cut.kept, c.cut.kept) << c.name;
    EXPECT_EQ(cut.limit, c.cut.limit) << c.name;
  }
}

TEST(PasteCutMessage, SaysWhatWasKeptInCharactersAndWhy) {
  const std::u16string text = u"\U0001F600 AB";  // a surrogate pair, a blank and two letters
  EXPECT_EQ(PasteCutMessage(text, {text.size(), Limit::None}), "");
  EXPECT_EQ(PasteCutMessage(text, {0, Limit::AreaFull}),
            "Nothing was pasted: a text area holds at most 2000000 characters.");
  EXPECT_EQ(PasteCutMessage(text, {3, Limit::AreaFull}),
            "Only the first 2 of the 4 pasted characters were pasted: a text "
            "area holds at most 2000000 characters.");
  EXPECT_EQ(PasteCutMessage(text, {3, Limit::LongRun}),
            "Only the first 2 of the 4 pasted characters were pasted: it would "
            "make a run of more than 1000 "
            "characters without a blank, longer than any entry.");
}
