// A field's edits store exactly what they made of the stored text: each change is read from
// where the field's cursor and selection stood, never guessed from two texts; a character
// the user left keeps its stored bytes (a byte that is not UTF-8, the "…" that stands for
// the rest past the field's bound), and what the user typed or pasted is stored as typed,
// whatever it looks like. Undo brings back the bytes a change removed. An input method's
// event is read from the event itself, and a long inserted text is held as its first part
// and a "…".

#include "gui/platform/EditedText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "gui/platform/SameBytes.h"

using namespace skein;

namespace {

const QChar kFFFD(0xFFFD);
const QChar kEllipsis(0x2026);
const std::string kEllipsisBytes = "\xE2\x80\xA6";

QString Units(qsizetype n, char c) { return QString(n, QChar(c)); }
qsizetype Held() { return static_cast<qsizetype>(kEditableBytes); }

TEST(EditedTextTest, EachChangeIsReadFromTheCursorAndSelection) {
  const QString two = QString(kFFFD) + kFFFD;
  const struct {
    const char* edit;
    QString before;
    FieldCursor was;
    QString after;
    qsizetype cursorAfter;
    FieldChange change;
  } cases[] = {
      {"typing at the cursor", "ABC", {1}, "AXBC", 2, {1, 0, "X"}},
      {"typing the letter before the cursor", "AAB", {1}, "AAAB", 2, {1, 0, "A"}},
      {"pasting over the selection", "LLLL", {2, 0, 4}, "NEW…", 4, {0, 4, "NEW…"}},
      {"pasting a like text over the selection", "ABAB", {4, 2, 2}, "ABAB", 4, {2, 2, "AB"}},
      {"Backspace on the first of two alike", two, {1}, QString(kFFFD), 0, {0, 1, ""}},
      {"Delete on the first of two alike", two, {0}, QString(kFFFD), 0, {0, 1, ""}},
      {"Delete on the second of two alike", two, {1}, QString(kFFFD), 1, {1, 1, ""}},
      {"Backspace on a character of two units", "A\U0001F600B", {3}, "AB", 1, {1, 2, ""}},
      {"Delete with a selection", "ABCD", {1, 1, 2}, "AD", 1, {1, 2, ""}},
      {"the text set, as the program does", "ABCD", {1}, "ABXY", 4, {2, 2, "XY"}},
      {"the text set to what it held", "AB", {0}, "AB", 2, {2, 0, ""}},
      {"the text set, the cursor left before the end", "ABCD", {4}, "XBCD", 1, {0, 1, "X"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadFieldChange(c.before, c.was, c.after, c.cursorAfter), c.change) << c.edit;
  }
}

// The field's changes, and what each stores.
TEST(EditedTextTest, WhatIsStoredFollowsTheChanges) {
  const std::string hundred(100'000, 'L');
  // The field shows a real "…" just before the mark of the rest.
  const std::string realEllipsis = std::string(kEditableBytes - 3, 'L') + kEllipsisBytes + "TAIL";
  const qsizetype realAt = Held() - 3;  // in units: the L's are one each
  const std::string grin = "\xF0\x9F\x98\x80";  // U+1F600, two units
  const struct {
    const char* edit;
    std::string stored;
    std::vector<FieldChange> changes;
    std::string edited;
  } cases[] = {
      {"nothing", "BAD\xFF\xFE", {}, "BAD\xFF\xFE"},
      {"typing after two stray bytes", "BAD\xFF\xFE", {{5, 0, "X"}}, "BAD\xFF\xFEX"},
      {"deleting the first of two stray bytes", "\xFF\xFE", {{0, 1, ""}}, "\xFE"},
      {"deleting the second of two stray bytes", "\xFF\xFE", {{1, 1, ""}}, "\xFF"},
      {"typing a U+FFFD over a stray byte", "A\xFF" "B", {{1, 1, QString(kFFFD)}}, "A\xEF\xBF\xBD" "B"},
      {"typing before a stray byte", "F\xC9LIX", {{0, 1, ""}, {0, 0, "PH"}}, "PH\xC9LIX"},
      {"typing after a character of two units", "A" + grin, {{3, 0, "B"}}, "A" + grin + "B"},
      {"a direction control kept", "CP\xE2\x80\xAE" "X", {{4, 0, "X"}}, "CP\xE2\x80\xAE" "XX"},
      {"pasting \"NEW…\" over all", hundred, {{0, Held() + 1, "NEW…"}}, "NEW" + kEllipsisBytes},
      {"pasting the field's length of M and \"…\" over all",
       hundred,
       {{0, Held() + 1, Units(Held(), 'M') + kEllipsis}},
       std::string(kEditableBytes, 'M') + kEllipsisBytes},
      {"typing after the mark", hundred, {{Held() + 1, 0, "Z"}}, hundred + "Z"},
      {"typing before the mark", hundred, {{Held(), 0, "Z"}}, hundred.substr(0, kEditableBytes) + "Z" +
                                                              hundred.substr(kEditableBytes)},
      {"deleting the mark", hundred, {{Held(), 1, ""}}, hundred.substr(0, kEditableBytes)},
      {"deleting a real \"…\" before the mark", realEllipsis, {{realAt, 1, ""}},
       std::string(kEditableBytes - 3, 'L') + "TAIL"},
      {"typing a \"…\" over the mark", hundred, {{Held(), 1, QString(kEllipsis)}},
       hundred.substr(0, kEditableBytes) + kEllipsisBytes},
  };
  for (const auto& c : cases) {
    EditedText edit(c.stored);
    for (const FieldChange& change : c.changes) edit.Change(change);
    EXPECT_TRUE(test::SameBytes(edit.Stored(), c.edited)) << c.edit;
  }
}

TEST(EditedTextTest, TheFieldHoldsTheTextWholeUpToItsBound) {
  const std::string fits(kEditableBytes, 'A');
  EXPECT_EQ(EditableText(fits), QString::fromStdString(fits));
  EXPECT_EQ(EditableText("K1\xE2\x80\xAE" "A\nB\xFF"), QString("K1") + QChar(0x202E) + "A\nB" + kFFFD);
  // A two-byte character that would cross the bound stays out whole.
  const std::string over = std::string(kEditableBytes - 1, 'A') + "\xC3\xA9";
  EXPECT_EQ(EditableText(over), Units(Held() - 1, 'A') + kEllipsis);
  EXPECT_EQ(EditedText(over).Field(), EditableText(over));
}

// Undo takes back the last run of changes, bringing back the bytes it removed; Redo makes
// it again. A run is typing on, or deleting on, with no move of the cursor between.
TEST(EditedTextTest, UndoBringsBackTheRemovedBytes) {
  const std::string stored = "\xFF\xFE" + std::string(kEditableBytes, 'L') + "REST";
  EditedText edit(stored);
  const QString start = edit.Field();
  edit.Change({Held(), 1, ""});  // Delete on the mark
  edit.Change({0, 1, ""});  // Delete on the first stray byte: not on from the mark
  edit.Separate();
  edit.Change({0, 0, "A"});
  edit.Change({1, 0, "B"});
  EXPECT_TRUE(test::SameBytes(edit.Stored(), "AB\xFE" + std::string(kEditableBytes - 2, 'L')));

  EXPECT_EQ(edit.Undo(), (FieldChange{0, 2, ""}));  // "AB" together
  EXPECT_TRUE(test::SameBytes(edit.Stored(), "\xFE" + std::string(kEditableBytes - 2, 'L')));
  EXPECT_EQ(edit.Undo(), (FieldChange{0, 0, QString(kFFFD)}));
  EXPECT_EQ(edit.Undo(), (FieldChange{Held(), 0, QString(kEllipsis)}));
  EXPECT_FALSE(edit.CanUndo());
  EXPECT_EQ(edit.Field(), start);
  EXPECT_TRUE(test::SameBytes(edit.Stored(), stored));

  EXPECT_EQ(edit.Redo(), (FieldChange{Held(), 1, ""}));
  EXPECT_TRUE(test::SameBytes(edit.Stored(), stored.substr(0, kEditableBytes)));
  edit.Change({0, 0, "X"});  // a new change: nothing left to redo
  EXPECT_FALSE(edit.CanRedo());
  EXPECT_FALSE(edit.Redo().has_value());
  EXPECT_TRUE(test::SameBytes(edit.Stored(), "X" + stored.substr(0, kEditableBytes)));
}

// Deleting on, either way, is taken back at once; deleting elsewhere starts another run.
TEST(EditedTextTest, DeletingOnIsOneRun) {
  EditedText edit("\xFF\xFE\xFD" "ABC");
  edit.Change({5, 1, ""});  // Backspace at the end
  edit.Change({4, 1, ""});
  edit.Change({0, 1, ""});  // Delete at the start: not on from there
  edit.Change({0, 1, ""});
  EXPECT_EQ(edit.Stored(), "\xFD" "A");
  EXPECT_EQ(edit.Undo(), (FieldChange{0, 0, QString(kFFFD) + kFFFD}));
  EXPECT_EQ(edit.Stored(), "\xFF\xFE\xFD" "A");
  EXPECT_EQ(edit.Undo(), (FieldChange{4, 0, "BC"}));
  EXPECT_EQ(edit.Stored(), "\xFF\xFE\xFD" "ABC");
}

// An input method's event removes the selection when it changes the text, then puts its
// commit in place of the stretch it names around the cursor; where it puts the cursor
// changes nothing.
TEST(EditedTextTest, AnInputMethodsChangesAreReadFromItsEvent) {
  const struct {
    const char* event;
    FieldCursor was;
    QString commit;
    qsizetype from;
    qsizetype length;
    std::vector<FieldChange> changes;
  } cases[] = {
      {"a unit apart from the cursor deleted", {3}, "", -2, 1, {{1, 1, ""}}},
      {"a commit in place of a unit while a selection stands", {3, 2, 1}, "X", -2, 1, {{2, 1, ""}, {0, 1, "X"}}},
      {"a commit at the cursor", {5}, "X", 0, 0, {{5, 0, "X"}}},
      {"a stretch that starts before the text", {1}, "X", -5, 1, {{0, 1, "X"}}},
      {"nothing committed or replaced", {2}, "", 0, 0, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(InputMethodChanges(c.was, c.commit, c.from, c.length), c.changes) << c.event;
  }
  EXPECT_EQ(AfterChanges("ABC", {{2, 1, ""}, {0, 1, "X"}}), QString("XB"));
  EXPECT_EQ(AfterChanges("ABC", {{2, 2, ""}}), std::nullopt);  // past the end: read otherwise
}

// Changes that one event made are one step: units between them keep their bytes, also
// when undone and redone.
TEST(EditedTextTest, OneEventsChangesAreOneStep) {
  EditedText edit("A\xFF" "BC");
  edit.Change({4, 0, "D"});
  EXPECT_EQ(edit.Change(std::vector<FieldChange>{{2, 1, ""}, {0, 1, "X"}}), (FieldChange{0, 3, QString("X") + kFFFD}));
  EXPECT_EQ(edit.Stored(), "X\xFF" "CD");
  EXPECT_EQ(edit.Undo(), (FieldChange{0, 2, QString("A") + kFFFD + "B"}));
  EXPECT_EQ(edit.Stored(), "A\xFF" "BCD");
  edit.Redo();
  EXPECT_EQ(edit.Stored(), "X\xFF" "CD");
  edit.Undo();
  EXPECT_EQ(edit.Undo(), (FieldChange{4, 1, ""}));
  EXPECT_EQ(edit.Stored(), "A\xFF" "BC");
}

// A long inserted text is held as its first part and a "…" for its rest, as a long stored
// text is; a short one stays whole even in a full field. Every byte is stored, what is
// typed after the "…" follows the inserted text, and undo takes it all back.
TEST(EditedTextTest, ALongInsertedTextIsHeldAsItsFirstPartAndAMark) {
  const QString pasted(2'000'000, QChar('P'));
  EditedText edit("AB");
  const FieldChange made = edit.Change({1, 0, pasted});
  const qsizetype kept = Held() - 2;  // room for A and B and the mark
  EXPECT_EQ(made, (FieldChange{1, 0, pasted.left(kept) + kEllipsis}));
  EXPECT_EQ(edit.Field(), "A" + pasted.left(kept) + kEllipsis + "B");
  edit.Change({1 + made.inserted.size(), 0, "X"});
  const std::string pastedBytes(2'000'000, 'P');
  EXPECT_TRUE(test::SameBytes(edit.Stored(), "A" + pastedBytes + "XB"));
  edit.Undo();
  EXPECT_EQ(edit.Stored(), "AB");
  edit.Redo();
  EXPECT_TRUE(test::SameBytes(edit.Stored(), "A" + pastedBytes + "XB"));

  // A character of two units stays whole on the rest's side of the cut.
  const QString grin = QString::fromUtf8("\xF0\x9F\x98\x80");
  const QString across = Units(Held() - 1, 'P') + grin + Units(10, 'Q');
  EditedText crossing("");
  EXPECT_EQ(crossing.Change({0, 0, across}).inserted, Units(Held() - 1, 'P') + kEllipsis);
  EXPECT_TRUE(test::SameBytes(crossing.Stored(), across.toStdString()));

  const std::string hundred(100'000, 'L');
  EditedText full(hundred);
  const QString word(kHeldInsertUnits, QChar('W'));
  EXPECT_EQ(full.Change({Held() + 1, 0, word}).inserted, word);
  EXPECT_TRUE(test::SameBytes(full.Stored(), hundred + word.toStdString()));
}

// A paste is weighed against the fields' bound before it is made: the size foretold is the
// size of the stored text once it is made, whatever the field's units stand for.
TEST(EditedTextTest, TheStoredSizeAfterAChangeIsForetoldExactly) {
  const std::string hundred(100'000, 'L');
  const struct {
    const char* change;
    std::string stored;
    FieldChange made;
  } cases[] = {
      {"ASCII over a stray byte", "A\xFF" "B", {1, 1, "XY"}},
      {"a character of two units and one of three at the end", "AB", {2, 0, QString::fromUtf8("\U0001F600\u20AC\u00E9")}},
      {"the rest's \"…\" replaced", hundred, {Held(), 1, "X"}},
      {"all of a long text replaced by a long one", hundred, {0, Held() + 1, Units(200'000, 'P')}},
      {"nothing put in place of a selection", "ABCD", {1, 2, ""}},
  };
  for (const auto& c : cases) {
    EditedText edit(c.stored);
    const size_t foretold = edit.StoredSizeAfter(c.made.at, c.made.removed, c.made.inserted);
    edit.Change(c.made);
    EXPECT_EQ(foretold, edit.Stored().size()) << c.change;
  }
}

}  // namespace
