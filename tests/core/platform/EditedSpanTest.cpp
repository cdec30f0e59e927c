#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/platform/EditedSpan.h"

using namespace skein;

namespace {

struct Edit {
  size_t at, removed;
  std::string added;
};

// Applies `edits` to `text` and to the span of it from `start` to `end`: the text that the
// span then covers, or "" once an edit reached into it.
std::string SpanAfter(std::string text, size_t start, size_t end, const std::vector<Edit>& edits) {
  EditedSpan span(start, end);
  for (const Edit& e : edits) {
    text.replace(e.at, e.removed, e.added);
    span.Edit(e.at, e.removed, e.added.size());
  }
  return span.Whole() ? text.substr(span.Start(), span.End() - span.Start()) : "";
}

TEST(EditedSpan, FollowsEditsAroundItAndIsNoLongerWholeOnceOneReachesIntoIt) {
  // "AB CDEFGH IJ", the span CDEFGH.
  const struct {
    const char* name;
    std::vector<Edit> edits;
    std::string span;
  } cases[] = {
      {"typed right after it", {{9, 0, "Z"}}, "CDEFGH"},
      {"typed right before it", {{3, 0, "Z"}}, "CDEFGH"},
      {"typed before it, then deleted after it", {{0, 0, "XY"}, {11, 2, ""}}, "CDEFGH"},
      {"the blank before it deleted", {{2, 1, ""}}, "CDEFGH"},
      {"text before it replaced by longer", {{0, 2, "K1K2K3"}}, "CDEFGH"},
      {"typed and taken back before it", {{1, 0, "Z"}, {1, 1, ""}}, "CDEFGH"},
      {"typed inside it", {{5, 0, "Z"}}, ""},
      {"typed inside, then deleted again", {{5, 0, "Z"}, {5, 1, ""}}, ""},
      {"a character of it deleted", {{5, 1, ""}}, ""},
      {"its first character deleted", {{3, 1, ""}}, ""},
      {"its last character deleted", {{8, 1, ""}}, ""},
      {"a deletion from before it into it", {{1, 3, ""}}, ""},
      {"a deletion from inside it past its end", {{8, 3, ""}}, ""},
      {"the whole text replaced", {{0, 12, "AB CDEFGH IJ"}}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SpanAfter("AB CDEFGH IJ", 3, 9, c.edits), c.span);
  }
}

}  // namespace
