#pragma once
// Edits a user makes, with the keys and the clipboard, in a field that holds a stored text,
// and what each is to store: where a character of the field may stand for different bytes
// (two stray bytes, each a U+FFFD; a real "…" and the one that stands for the rest past the
// field's bound), the edit stores what the user did, never a guess from the texts.

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "gui/platform/EditedText.h"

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

inline std::vector<StoredFieldEdit> StoredFieldEdits() {
  const std::string ellipsis = "\xE2\x80\xA6";
  const std::string hundred(100'000, 'L');
  // The field shows a real "…" just before the one that stands for the rest.
  const std::string realEllipsis = std::string(kEditableBytes - 3, 'L') + ellipsis + "TAIL";
  const QString fieldOfM = QString(static_cast<qsizetype>(kEditableBytes), QChar('M')) + QChar(0x2026);
  const auto selectAll = [](QLineEdit& f) { QTest::keyClick(&f, Qt::Key_A, Qt::ControlModifier); };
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
  };
}

}  // namespace skein::test
