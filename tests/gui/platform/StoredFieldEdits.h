#pragma once
// Edits a user makes, with the keys and the clipboard, in a field that holds a stored text,
// and what each is to store: where a character of the field may stand for different bytes
// (two stray bytes, each a U+FFFD; a real "…" and the one that stands for the rest past the
// field's bound), the edit stores what the user did, never a guess from the texts. A long
// pasted text is stored whole, though the field holds only its first part and a "…"; Copy
// and Cut take the whole text that the selection stands for, so that a paste of it stores
// that text again; an input method's event changes only the units it names, and one that
// only moves the cursor leaves the next key to change only what it changes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gui/platform/EditedText.h"
#include "gui/platform/TextMenus.h"

namespace skein::test {

struct StoredFieldEdit {
  const char* edit;
  std::string stored;
  std::function<void(QLineEdit&)> keys;
  std::string edited;
};

inline void Paste(QLineEdit& field, const QString& text) {
  QGuiApplication::clipboard()->setText(text);
  QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
}

// The item of the field's context menu named `name` ("edit-copy", "edit-cut"), chosen.
inline void ChooseFromFieldMenu(QLineEdit& field, const char* name) {
  QMenu* menu = OpenContextMenu(field);
  ASSERT_NE(menu, nullptr);
  // Events run while the menu is open, as they do while the user looks at it: offscreen, a
  // menu shown and gone before they run leaves no window active.
  QApplication::processEvents();
  QAction* item = TextMenuItem(*menu, name);
  EXPECT_NE(item, nullptr) << name;
  if (item) item->trigger();
  menu->close();
}

// An input method's event: `commit` in place of `length` units from `from` units after the
// cursor, and the cursor put at `cursor`.
inline void InputMethod(QLineEdit& field, const QString& commit, int from, int length,
                        std::optional<int> cursor = std::nullopt) {
  QList<QInputMethodEvent::Attribute> attributes;
  if (cursor) attributes.append({QInputMethodEvent::Selection, *cursor, 0, QVariant()});
  QInputMethodEvent event(QString(), attributes);
  event.setCommitString(commit, from, length);
  QCoreApplication::sendEvent(&field, &event);
}

// Whether the field holds no more than its bound lets it, whatever was pasted: a key in a
// field of megabytes takes seconds, and the idle field's cursor keeps a core busy.
inline bool HeldWithinBound(const QLineEdit& field) {
  return field.text().size() <= static_cast<qsizetype>(kEditableBytes) + kHeldInsertUnits;
}

inline std::vector<StoredFieldEdit> StoredFieldEdits() {
  const std::string ellipsis = "\xE2\x80\xA6";
  const std::string hundred(100'000, 'L');
  // The field shows a real "…" just before the one that stands for the rest.
  const std::string realEllipsis = std::string(kEditableBytes - 3, 'L') + ellipsis + "TAIL";
  const QString fieldOfM = QString(static_cast<qsizetype>(kEditableBytes), QChar('M')) + QChar(0x2026);
  const auto selectAll = [](QLineEdit& f) { QTest::keyClick(&f, Qt::Key_A, Qt::ControlModifier); };
  const QString pasted(2'000'000, QChar('P'));
  const std::string pastedBytes(2'000'000, 'P');
  const auto end = [](QLineEdit& f) { QTest::keyClick(&f, Qt::Key_End); };
  const auto selectMark = [](QLineEdit& f) {
    QTest::keyClick(&f, Qt::Key_End);
    QTest::keyClick(&f, Qt::Key_Left, Qt::ShiftModifier);
  };
  const auto key = [](Qt::Key k, Qt::KeyboardModifiers modifiers) {
    return [=](QLineEdit& f) { QTest::keyClick(&f, k, modifiers); };
  };
  const auto copy = key(Qt::Key_C, Qt::ControlModifier);
  const auto cut = key(Qt::Key_X, Qt::ControlModifier);
  const auto paste = key(Qt::Key_V, Qt::ControlModifier);
  const auto undo = key(Qt::Key_Z, Qt::ControlModifier);
  const std::string strayInRest = std::string(kEditableBytes, 'L') + "\xFF" "TAIL";
  return {
      {"\"NEW…\" pasted over all", hundred,
       [=](QLineEdit& f) {
         selectAll(f);
         Paste(f, "NEW…");
       },
       "NEW" + ellipsis},
      {"the field's length of M and \"…\" pasted over all", hundred,
       [=](QLineEdit& f) {
         selectAll(f);
         Paste(f, fieldOfM);
       },
       std::string(kEditableBytes, 'M') + ellipsis},
      {"Backspace on a real \"…\" before the rest's", realEllipsis,
       [](QLineEdit& f) {
         QTest::keyClick(&f, Qt::Key_End);
         QTest::keyClick(&f, Qt::Key_Left);
         QTest::keyClick(&f, Qt::Key_Backspace);
       },
       std::string(kEditableBytes - 3, 'L') + "TAIL"},
      {"Delete on the first of two stray bytes", "\xFF\xFE",
       [](QLineEdit& f) {
         QTest::keyClick(&f, Qt::Key_Home);
         QTest::keyClick(&f, Qt::Key_Delete);
       },
       "\xFE"},
      {"a U+FFFD pasted over a stray byte", "A\xFF" "B",
       [](QLineEdit& f) {
         f.setSelection(1, 1);
         Paste(f, QString(QChar(0xFFFD)));
       },
       "A\xEF\xBF\xBD" "B"},
      {"the rest deleted, then undone", hundred,
       [](QLineEdit& f) {
         QTest::keyClick(&f, Qt::Key_End);
         QTest::keyClick(&f, Qt::Key_Backspace);
         QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
       },
       hundred},
      {"a stray byte deleted, undone, redone", "\xFF\xFE",
       [](QLineEdit& f) {
         QTest::keyClick(&f, Qt::Key_End);
         QTest::keyClick(&f, Qt::Key_Backspace);
         QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
         QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
         QTest::keyClicks(&f, "X");
       },
       "\xFFX"},
      {"2,000,000 characters pasted over all, then X typed", "OLD",
       [=](QLineEdit& f) {
         selectAll(f);
         Paste(f, pasted);
         QTest::keyClicks(&f, "X");
       },
       pastedBytes + "X"},
      {"2,000,000 characters pasted between two, then X typed", "AB",
       [=](QLineEdit& f) {
         QTest::keyClick(&f, Qt::Key_Home);
         QTest::keyClick(&f, Qt::Key_Right);
         Paste(f, pasted);
         QTest::keyClicks(&f, "X");
       },
       "A" + pastedBytes + "XB"},
      {"2,000,000 characters pasted after the rest, then undone", hundred,
       [=](QLineEdit& f) {
         end(f);
         Paste(f, pasted);
         QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
       },
       hundred},
      {"an input method deletes a unit apart from the cursor", "AB\xFF",
       [=](QLineEdit& f) {
         end(f);
         InputMethod(f, "", -2, 1);
       },
       "A\xFF"},
      {"an input method deletes the last unit before the rest's mark", hundred,
       [=](QLineEdit& f) {
         end(f);
         InputMethod(f, "", -2, 1);
       },
       std::string(99'999, 'L')},
      {"an input method replaces a unit while a selection stands", "A\xFF" "BC",
       [](QLineEdit& f) {
         f.setSelection(2, 1);
         InputMethod(f, "X", -2, 1);
       },
       "X\xFF" "C"},
      {"an input method commits and puts the cursor at the start", hundred,
       [=](QLineEdit& f) {
         end(f);
         InputMethod(f, "X", 0, 0, 0);
       },
       hundred + "X"},
      {"an input method puts the cursor at the end of a selection, then Backspace", "A\xFF" "B",
       [=](QLineEdit& f) {
         end(f);
         QTest::keyClick(&f, Qt::Key_Home, Qt::ShiftModifier);
         InputMethod(f, "", 0, 0, 3);
         QTest::keyClick(&f, Qt::Key_Backspace);
       },
       "A\xFF"},
      {"an input method puts the cursor at the end of a selection, then X typed", "A\xFF" "B",
       [=](QLineEdit& f) {
         end(f);
         QTest::keyClick(&f, Qt::Key_Home, Qt::ShiftModifier);
         InputMethod(f, "", 0, 0, 3);
         QTest::keyClicks(&f, "X");
       },
       "A\xFF" "BX"},
      {"an input method puts the cursor inside a selection, then Delete", "A\xFF" "BC",
       [](QLineEdit& f) {
         f.setSelection(0, 3);
         InputMethod(f, "", 0, 0, 2);
         QTest::keyClick(&f, Qt::Key_Delete);
       },
       "A\xFF" "C"},
      {"an input method puts the cursor after the selected rest's mark, then X typed", hundred,
       [](QLineEdit& f) {
         const int mark = static_cast<int>(kEditableBytes);
         f.setSelection(mark, 1);
         InputMethod(f, "", 0, 0, mark + 1);
         QTest::keyClicks(&f, "X");
       },
       hundred + "X"},
      {"all cut with Ctrl+X, then pasted", hundred,
       [=](QLineEdit& f) {
         selectAll(f);
         cut(f);
         paste(f);
       },
       hundred},
      {"the rest's \"…\" cut with Shift+Delete, then pasted", hundred,
       [=](QLineEdit& f) {
         selectMark(f);
         key(Qt::Key_Delete, Qt::ShiftModifier)(f);
         paste(f);
       },
       hundred},
      {"all copied with Ctrl+Insert, then X typed and all pasted over", hundred,
       [=](QLineEdit& f) {
         selectAll(f);
         key(Qt::Key_Insert, Qt::ControlModifier)(f);
         end(f);
         QTest::keyClicks(&f, "X");
         selectAll(f);
         paste(f);
       },
       hundred},
      {"the rest's \"…\", a stray byte in it, copied with Ctrl+C and pasted over all", strayInRest,
       [=](QLineEdit& f) {
         selectMark(f);
         copy(f);
         selectAll(f);
         paste(f);
       },
       "\xEF\xBF\xBD" "TAIL"},
      {"the rest's \"…\" copied by the context menu and pasted over all", hundred,
       [=](QLineEdit& f) {
         selectMark(f);
         ChooseFromFieldMenu(f, "edit-copy");
         selectAll(f);
         paste(f);
       },
       std::string(hundred.size() - kEditableBytes, 'L')},
      {"the rest's \"…\" cut by the context menu and undone, the first L deleted, then pasted at the end", hundred,
       [=](QLineEdit& f) {
         selectMark(f);
         ChooseFromFieldMenu(f, "edit-cut");
         undo(f);
         QTest::keyClick(&f, Qt::Key_Home);
         QTest::keyClick(&f, Qt::Key_Delete);
         end(f);
         paste(f);
       },
       std::string(hundred.size() - 1 + hundred.size() - kEditableBytes, 'L')},
  };
}

}  // namespace skein::test
