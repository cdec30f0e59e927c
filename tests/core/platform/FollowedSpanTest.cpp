#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/platform/FollowedSpan.h"
#include "core/platform/Random.h"

using namespace skein;

namespace {

std::u16string Wide(const std::string& text) { return {text.begin(), text.end()}; }

// A change as the toolkit reports it: the text became `now`, told as `removed` characters at
// `at` having given way to what now stands there.
struct Report {
  std::string now;
  size_t at, removed;
};

// The text after `reports`, with the span from `start` to `end` in brackets where it was
// followed to, and none once an edit reached into its own text.
std::string Followed(const std::string& text, size_t start, size_t end, const std::vector<Report>& reports) {
  FollowedSpan span(Wide(text), start, end);
  std::string was = text;
  for (const Report& r : reports) {
    span.Edit(r.at, r.removed, Wide(r.now.substr(r.at, r.removed + r.now.size() - was.size())));
    was = r.now;
  }
  if (!span.Whole()) return was;
  EXPECT_EQ(span.Size(), was.size());
  return was.substr(0, span.Start()) + "[" + was.substr(span.Start(), span.End() - span.Start()) + "]" +
         was.substr(span.End());
}

TEST(FollowedSpan, ReadsAChangeReportedOverMoreThanItChangedAsOnlyWhatDiffers) {
  // "AB CDEFGH IJ", the span CDEFGH, unless a case says otherwise.
  const struct {
    const char* name;
    std::vector<Report> reports;
    std::string after;
    std::string text = "AB CDEFGH IJ";
    size_t start = 3, end = 9;
  } cases[] = {
      // A move within the text comes as one change from where the text was to where it went.
      {"AB moved after IJ", {{" CDEFGH IJAB", 0, 12}}, " [CDEFGH] IJAB"},
      {"IJ moved before AB", {{"IJAB CDEFGH ", 0, 12}}, "IJAB [CDEFGH] "},
      {"IJ moved in front of it", {{"AB IJCDEFGH ", 3, 9}}, "AB IJ[CDEFGH] "},
      {"AB moved after it", {{" CDEFGHAB IJ", 0, 9}}, " [CDEFGH]AB IJ"},
      {"AB moved after IJ, then IJAB before what was left of AB",
       {{" CDEFGH IJAB", 0, 12}, {"IJAB CDEFGH ", 0, 12}},
       "IJAB [CDEFGH] "},
      {"AB moved after IJ as a removal and an insertion", {{" CDEFGH IJ", 0, 2}, {" CDEFGH IJAB", 10, 0}},
       " [CDEFGH] IJAB"},
      {"AB moved into it", {{" CDABEFGH IJ", 0, 6}}, " CDABEFGH IJ"},
      {"EF moved out of it", {{"AB CDGH IJEF", 3, 9}}, "AB CDGH IJEF"},
      // An input method's commit comes as a change of its whole paragraph.
      {"a commit at the end of its line", {{"K1 K2K2K2 K3X\nK4", 0, 13}}, "K1 [K2K2K2] K3X\nK4", "K1 K2K2K2 K3\nK4",
       3, 9},
      {"a commit at the start of its line", {{"XK1 K2K2K2 K3\nK4", 0, 13}}, "XK1 [K2K2K2] K3\nK4",
       "K1 K2K2K2 K3\nK4", 3, 9},
      {"a commit on the next line, told with the end of the text", {{"K1 K2K2K2 K3\nK4X", 13, 3}},
       "K1 [K2K2K2] K3\nK4X", "K1 K2K2K2 K3\nK4", 3, 9},
      {"a commit inside it", {{"K1 K2XK2K2 K3\nK4", 0, 13}}, "K1 K2XK2K2 K3\nK4", "K1 K2K2K2 K3\nK4", 3, 9},
      // Inside it, or after it? The same text either way.
      {"a commit of a piece of its own text inside it", {{"K1 K2K2K2K2 K3\nK4", 0, 13}}, "K1 [K2K2K2]K2 K3\nK4",
       "K1 K2K2K2 K3\nK4", 3, 9},
      // Typed or deleted, reported as it was made or over the whole paragraph.
      {"typed right after it", {{"AB CDEFGHZ IJ", 9, 0}}, "AB [CDEFGH]Z IJ"},
      {"typed right after it, over the paragraph", {{"AB CDEFGHZ IJ", 0, 12}}, "AB [CDEFGH]Z IJ"},
      {"its last letter typed right after it, over the paragraph", {{"AB CDEFGHH IJ", 0, 12}}, "AB [CDEFGH]H IJ"},
      {"typed right before it", {{"AB ZCDEFGH IJ", 3, 0}}, "AB Z[CDEFGH] IJ"},
      {"its first letter typed right before it, over the paragraph", {{"AB CCDEFGH IJ", 0, 12}}, "AB C[CDEFGH] IJ"},
      {"typed inside it", {{"AB CDZEFGH IJ", 5, 0}}, "AB CDZEFGH IJ"},
      {"typed inside it, over the paragraph", {{"AB CDZEFGH IJ", 0, 12}}, "AB CDZEFGH IJ"},
      {"a letter of it deleted, over the paragraph", {{"AB CDFGH IJ", 0, 12}}, "AB CDFGH IJ"},
      {"typed inside it, its text standing before it too, over the paragraph", {{"CDEFGH CDXEFGH", 0, 13}},
       "CDEFGH CDXEFGH", "CDEFGH CDEFGH", 7, 13},
      {"text like its own deleted before it, over the paragraph", {{"K2K2", 0, 6}}, "[K2K2]", "K2K2K2", 2, 6},
      {"a letter of it replaced by itself", {{"AB CDEFGH IJ", 5, 1}}, "AB [CDEFGH] IJ"},
      {"deleted whole", {{"AB  IJ", 3, 6}}, "AB  IJ"},
      {"cut with the blank before it", {{"AB IJ", 2, 7}}, "AB IJ"},
      {"the text replaced by itself", {{"AB CDEFGH IJ", 0, 12}}, "AB [CDEFGH] IJ"},
      {"a letter next to it restyled", {{"AB CDEFGH IJ", 2, 1}}, "AB [CDEFGH] IJ"},
      // Where the dragged text stands more than once in what changed: the place that keeps
      // the most of the text beside it, then the nearest, then the first.
      {"AB moved to the end, the span's text twice", {{"CD CD EFAB ", 0, 11}}, "[CD] CD EFAB ", "AB CD CD EF", 3,
       5},
      {"IJ moved before it, the span's text twice", {{"IJCD CD EF ", 0, 11}}, "IJ[CD] CD EF ", "CD CD EF IJ", 0, 2},
      {"the second of two", {{"CD CD EFAB ", 0, 11}}, "CD [CD] EFAB ", "AB CD CD EF", 6, 8},
      {"two places alike, the nearer", {{"K2 Z K2", 0, 6}}, "[K2] Z K2", "X K2 Y", 2, 4},
      {"two places alike as far, the first", {{"K2ZK2", 0, 3}}, "[K2]ZK2", "YK2Y", 1, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Followed(c.text, c.start, c.end, c.reports), c.after);
  }
}

// However the toolkit widens the report of an edit of other text, the span follows its text;
// an edit anywhere, of its text too, never leaves it whole on other text. The copy stays the
// document's text through edits anywhere, of any size.
TEST(FollowedSpan, EditsReportedOverAnyRangeLeaveTheSpanWholeOnItsTextWhereTheyLeftItsText) {
  RandomSource random(56);
  const std::string letters = "ABK2 ";
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    std::string text;
    for (int64_t n = random.InRange(0, 30); n > 0; --n) text += letters[random.InRange(0, 4)];
    const size_t start = text.size();
    text += "K2K2";
    for (int64_t n = random.InRange(0, 30); n > 0; --n) text += letters[random.InRange(0, 4)];
    FollowedSpan span(Wide(text), start, start + 4);
    for (int edit = 0; edit < 20 && span.Whole(); ++edit) {
      SCOPED_TRACE(edit);
      // An edit before the span, after it, or anywhere, told over as much as the whole text.
      const int64_t where = random.InRange(0, 3);
      const auto lo = static_cast<int64_t>(where == 1 ? span.End() : 0);
      const auto hi = static_cast<int64_t>(where == 0 ? span.Start() : text.size());
      const auto at = static_cast<size_t>(random.InRange(lo, hi));
      const auto removed = static_cast<size_t>(random.InRange(0, hi - static_cast<int64_t>(at)));
      std::string added;
      for (int64_t n = random.InRange(0, 6); n > 0; --n) added += letters[random.InRange(0, 4)];
      const auto told = static_cast<size_t>(random.InRange(0, static_cast<int64_t>(at)));
      const auto toldEnd =
          static_cast<size_t>(random.InRange(static_cast<int64_t>(at + removed), static_cast<int64_t>(text.size())));
      text.replace(at, removed, added);
      const size_t toldAdded = toldEnd - told - removed + added.size();
      span.Edit(told, toldEnd - told, Wide(text.substr(told, toldAdded)));
      if (where < 2) {
        ASSERT_TRUE(span.Whole());
      }
      if (!span.Whole()) break;
      ASSERT_EQ(span.Size(), text.size());
      ASSERT_EQ(text.substr(span.Start(), 4), "K2K2");
    }
  }
}

// The span's text at every other place of a change over two million characters: the span
// keeps to its own place among them. (What it costs: bench/core/platform.)
TEST(FollowedSpan, AChangeOverAMillionPlacesOfTheSpansTextKeepsItToItsOwn) {
  std::u16string text;
  for (int i = 0; i < 1'000'000; ++i) text += u"KL";
  FollowedSpan span(text, 1'000'000, 1'000'002);
  const std::u16string now = u"L" + text.substr(0, text.size() - 1);  // nothing the same at either end
  span.Edit(0, text.size(), now);
  ASSERT_TRUE(span.Whole());
  EXPECT_EQ(now.substr(span.Start(), 2), u"KL");
  EXPECT_EQ(span.Size(), now.size());
}

}  // namespace
