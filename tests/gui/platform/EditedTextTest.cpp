// An edit stores exactly what it made of the stored text: what it left of bytes that are
// not UTF-8 keeps them, a character outside the BMP is never split, and past the field's
// bound the "…" stands for the rest of the text.

#include "gui/platform/EditedText.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace skein;

namespace {

TEST(EditedTextTest, AnEditKeepsTheBytesItLeft) {
  const std::string grin = "\xF0\x9F\x98\x80";      // U+1F600
  const std::string beam = "\xF0\x9F\x98\x81";      // U+1F601: the same high surrogate
  const std::string surrogate = "\xED\xA0\x80";     // an encoded surrogate: three stray bytes
  const std::string longer(kEditableBytes + 10, 'A');
  const struct {
    std::string stored;
    QString field;  // what the user made of EditableText(stored)
    std::string edited;
  } cases[] = {
      {"BAD\xFF\xFE", QString("BAD") + QChar(0xFFFD) + QChar(0xFFFD), "BAD\xFF\xFE"},
      {"BAD\xFF\xFE", QString("BAD") + QChar(0xFFFD) + QChar(0xFFFD) + "X", "BAD\xFF\xFEX"},
      {"F\xC9LIX", QString("PH") + QChar(0xFFFD) + "LIX", "PH\xC9LIX"},
      {"A\xFF" "B", "AZB", "AZB"},
      {surrogate + "K", QString(3, QChar(0xFFFD)) + "KX", surrogate + "KX"},
      {"A" + grin, "A" + QString::fromStdString(beam), "A" + beam},
      {grin + "B", "X" + QString::fromStdString(grin) + "B", "X" + grin + "B"},
      {"CP\xE2\x80\xAE" "X", QString("CP") + QChar(0x202E) + "XX", "CP\xE2\x80\xAE" "XX"},
      {longer, QString(static_cast<qsizetype>(kEditableBytes), 'A') + QChar(0x2026) + "Z", longer + "Z"},
      {longer, "B" + QString(static_cast<qsizetype>(kEditableBytes) - 1, 'A') + QChar(0x2026), "B" + longer.substr(1)},
      {longer, QString(static_cast<qsizetype>(kEditableBytes), 'A'), longer.substr(0, kEditableBytes)},
      {longer, "NEW", "NEW"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EditedText(c.stored, c.field), c.edited) << c.field.left(12).toStdString();
  }
}

TEST(EditedTextTest, TheFieldHoldsTheTextWholeUpToItsBound) {
  const std::string fits(kEditableBytes, 'A');
  EXPECT_EQ(EditableText(fits), QString::fromStdString(fits));
  EXPECT_EQ(EditableText("K1\xE2\x80\xAE" "A\nB\xFF"), QString("K1") + QChar(0x202E) + "A\nB" + QChar(0xFFFD));
  // A two-byte character that would cross the bound stays out whole.
  const std::string over = std::string(kEditableBytes - 1, 'A') + "\xC3\xA9";
  EXPECT_EQ(EditableText(over), QString(static_cast<qsizetype>(kEditableBytes) - 1, 'A') + QChar(0x2026));
  EXPECT_EQ(EditedText(over, EditableText(over) + "Z"), over + "Z");
}

}  // namespace
