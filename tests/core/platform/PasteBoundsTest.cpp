#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "core/platform/PasteBounds.h"

using namespace skein;

namespace skein {

void PrintTo(const DropCut& drop, std::ostream* out) {
  const char* takes[] = {"as dragged", "a copy", "nothing"};
  const char* limits[] = {"none", "area full", "long run"};
  *out << takes[static_cast<int>(drop.take)] << ", " << drop.cut.kept << " kept, limit "
       << limits[static_cast<int>(drop.cut.limit)];
}

}  // namespace skein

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

// A drop is bounded as a paste is; a move that does not fit whole is never half done: it is
// taken as a copy of what fits where the dragged text stays, or not at all, and not at all
// where the source lets its text only be moved. A move within the area is bounded where its
// text lands once the toolkit has removed it.
TEST(BoundDrop, TakesADropAsDraggedOrACopyOfWhatFitsOrNothing) {
  using Take = DropCut::Take;
  const PastePlace before990{kAreaMostChars, 0, 990};  // the drop lands before a run of 990
  const struct Case {
    const char* name;
    std::u16string text;
    PastePlace here;
    bool move;
    std::optional<PastePlace> afterRemoval;
    DropCut drop;
    bool copyAllowed = true;
  } cases[] = {
      {"a move that fits", u"K1 K2", {}, true, {}, {Take::AsDragged, {5, Limit::None}}},
      {"a copy that is cut", u"K1 " + Unbroken(11), before990, false, {}, {Take::Copy, {3, Limit::LongRun}}},
      {"a move that is cut", u"K1 " + Unbroken(11), before990, true, {}, {Take::Copy, {3, Limit::LongRun}}},
      {"a move that is refused", Unbroken(11), before990, true, {}, {Take::Nothing, {0, Limit::LongRun}}},
      {"a copy with no room for its first entry", u"A B", {2, 0, 0}, false, {}, {Take::Copy, {2, Limit::AreaFull}}},
      {"within the area, a run that the moved text made", Unbroken(11), before990, true, PastePlace{},
       {Take::AsDragged, {11, Limit::None}}},
      {"within the area, room that the moved text made", u"A B C", {2, 0, 0}, true, PastePlace{5, 0, 0},
       {Take::AsDragged, {5, Limit::None}}},
      {"within the area, cut where it lands and where it was", u"K1 " + Unbroken(11), before990, true, before990,
       {Take::Copy, {3, Limit::LongRun}}},
      {"within the area, runs joined once the moved text is gone", Unbroken(11), {}, true, before990,
       {Take::Copy, {11, Limit::LongRun}}},
      {"a copy within the area is bounded where it lands", Unbroken(11), {}, false, before990,
       {Take::AsDragged, {11, Limit::None}}},
      {"only a move offered, and it fits", u"K1 K2", {}, true, {}, {Take::AsDragged, {5, Limit::None}}, false},
      {"only a move offered, and it is cut", u"K1 " + Unbroken(11), before990, true, {},
       {Take::Nothing, {3, Limit::LongRun}}, false},
      {"only a move offered, and no room", u"A B", {2, 0, 0}, true, {}, {Take::Nothing, {2, Limit::AreaFull}}, false},
      {"only a move offered, and nothing fits", Unbroken(11), before990, true, {}, {Take::Nothing, {0, Limit::LongRun}},
       false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BoundDrop(c.text, c.here, c.move, c.afterRemoval, c.copyAllowed), c.drop) << c.name;
}

TEST(DropCutMessage, SaysWhatWasTakenAndWhereTheDraggedTextIs) {
  using Take = DropCut::Take;
  const std::u16string text = u"K1 " + Unbroken(1000);
  const std::string runTooLong =
      "it would make a run of more than 1000 characters without a blank, longer than any entry.";
  const std::string cut = "Only the first 3 of the 1003 pasted characters were pasted: " + runTooLong;
  EXPECT_EQ(DropCutMessage(text, {Take::AsDragged, {text.size(), Limit::None}}, true), "");
  EXPECT_EQ(DropCutMessage(text, {Take::Copy, {3, Limit::LongRun}}, false), cut);
  EXPECT_EQ(DropCutMessage(text, {Take::Copy, {3, Limit::LongRun}}, true),
            cut + " They were copied, not moved: all of the dragged text stayed where it was.");
  EXPECT_EQ(DropCutMessage(text, {Take::Nothing, {0, Limit::LongRun}}, true),
            "Nothing was pasted: " + runTooLong + " The dragged text stayed where it was.");
  EXPECT_EQ(DropCutMessage(text, {Take::Copy, {text.size(), Limit::LongRun}}, true),
            "The dragged text was copied, not moved: moving " + runTooLong);
  // Refused with characters that would fit: the source lets them only be moved.
  EXPECT_EQ(DropCutMessage(text, {Take::Nothing, {3, Limit::LongRun}}, true),
            "Nothing was pasted: the dragged text can only be moved, and only the first 3 of its 1003 characters "
            "would fit: " + runTooLong + " It stayed where it was.");
  EXPECT_EQ(DropCutMessage(text, {Take::Nothing, {text.size(), Limit::LongRun}}, true),
            "Nothing was pasted: the dragged text can only be moved, and moving " + runTooLong +
                " It stayed where it was.");
}
