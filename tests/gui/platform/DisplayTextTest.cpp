/*
 * DisplayText cuts a stored text to kDisplayLineBytes bytes with a trailing ellipsis and never
 * splits a multi-byte character. It replaces line breaks and direction controls with visible
 * marks, cutting first so the limit counts stored bytes. DisplayLines applies the cut to each line
 * on its own and keeps the line ends between them. DisplayTitle also doubles Qt's "[*]"
 * placeholder so it shows literally.
 */
#include <gtest/gtest.h>

#include <string>

#include "gui/platform/DisplayText.h"

using namespace skein;

namespace {

// Appended after every cut.
const QString kEllipsis = QString(QChar(0x2026));

// The cases span empty input, a text of exactly the limit (kept whole), one byte over (cut), a
// character straddling the cut, and a very long text.
TEST(DisplayText, LongTextsAreCutAtAWholeCharacterWithAnEllipsis) {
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
  // Both long lines are cut separately and the blank line between them stays.
  EXPECT_EQ(DisplayLines("a\n" + longLine + "\n\nb\n" + longLine), "a\n" + cut + "\n\nb\n" + cut);
  EXPECT_EQ(DisplayLines("one\n\n"), "one\n\n");
  EXPECT_EQ(DisplayLines(""), "");
}

TEST(DisplayText, LineBreaksAndDirectionControlsShowAsMarks) {
  const QString rlo(QChar(0x202E));
  const QString mark(QChar(0xFFFD));
  const QString lf(QChar(0x240A));
  const QString cr(QChar(0x240D));
  const std::string rloBytes = "\xE2\x80\xAE";
  struct Case {
    std::string text;
    QString shown;
  } cases[] = {
      {"K1" + rloBytes + "ABC", "K1" + mark + "ABC"},
      {"W2\nXYZ", "W2" + lf + "XYZ"},
      {"W2\r\nXYZ\t1", "W2" + cr + lf + "XYZ\t1"},
      // Cut first, then marked: the cut counts the bytes as stored.
      {rloBytes + std::string(kDisplayLineBytes, 'A'), mark + QString(kDisplayLineBytes - 3, 'A') + kEllipsis},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DisplayText(c.text), c.shown) << c.text;
    // Whatever the case, the direction control itself must never reach the screen.
    EXPECT_FALSE(DisplayText(c.text).contains(rlo));
  }
  // The log's own line ends still end lines; everything else that would is marked.
  EXPECT_EQ(DisplayLines("a" + rloBytes + "\nb\rc\n"), "a" + mark + "\nb" + cr + "c\n");
  // The newline becomes its mark, and "[*]" is doubled so the window title shows it once.
  EXPECT_EQ(DisplayTitle("Edit callsign: A[*]\nB"), "Edit callsign: A[*][*]" + lf + "B");
}

}  // namespace
