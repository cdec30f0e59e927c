/*
 * DisplayText turns UTF-8 bytes into a QString and keeps text up to kDisplayLineBytes bytes whole.
 * Longer text is cut at that many bytes or fewer, never inside a multi-byte character, and gets an
 * ellipsis. DisplayLines cuts each line on its own and keeps every line break, even the empty
 * lines.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/qt/DisplayText.h"

using namespace skein;

namespace {

const QString kEllipsis = QString(QChar(0x2026));

TEST(DisplayText, LongTextsAreCutAtAWholeCharacterWithAnEllipsis) {
  // The euro sign takes three bytes, and with kDisplayLineBytes - 1 bytes before it, it straddles
  // the cut, so the whole character is dropped and only the ellipsis follows.
  const std::string euro = "\xE2\x82\xAC";
  struct Case {
    std::string text;
    QString shown;
  } cases[] = {
      {"", ""},
      {"K1ABC", "K1ABC"},
      {std::string(kDisplayLineBytes, 'A'), QString(kDisplayLineBytes, 'A')},
      {std::string(kDisplayLineBytes + 1, 'A'), QString(kDisplayLineBytes, 'A') + kEllipsis},
      // A three-byte character across the cut goes whole.
      {std::string(kDisplayLineBytes - 1, 'A') + euro + "B", QString(kDisplayLineBytes - 1, 'A') + kEllipsis},
      {std::string(50'000'000, 'Z'), QString(kDisplayLineBytes, 'Z') + kEllipsis},
  };
  for (const auto& c : cases) EXPECT_EQ(DisplayText(c.text), c.shown) << c.text.size();
}

TEST(DisplayText, EachLineIsCutOnItsOwnAndTheLineEndsStay) {
  const std::string longLine(kDisplayLineBytes + 500, 'L');
  const QString cut = QString(kDisplayLineBytes, 'L') + kEllipsis;
  // Each long line is cut to its own ellipsis, while the short lines and the empty line between
  // them pass through unchanged.
  EXPECT_EQ(DisplayLines("a\n" + longLine + "\n\nb\n" + longLine), "a\n" + cut + "\n\nb\n" + cut);
  EXPECT_EQ(DisplayLines("one\n\n"), "one\n\n");
  EXPECT_EQ(DisplayLines(""), "");
}

}  // namespace
