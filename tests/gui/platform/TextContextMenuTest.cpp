// The context menu that text controls show in place of the toolkit's: the toolkit's items,
// enabled as the control's state lets them be, with Paste offered wherever the control
// takes text, whatever the clipboard holds, and each item doing what it says.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStringList>
#include <functional>
#include <memory>

#include "gui/platform/QtTestApp.h"
#include "gui/platform/TextContextMenu.h"
#include "gui/platform/TextMenus.h"

using namespace skein;

namespace {

// The menu a context click on `receiver` opens, and what each item says and whether it is
// enabled ("-" for a separator).
struct Opened {
  QMenu* menu = nullptr;
  QStringList items;
};

Opened OpenMenu(QWidget& receiver) {
  Opened opened{test::OpenContextMenu(receiver), {}};
  if (!opened.menu) return opened;
  for (const QAction* action : opened.menu->actions()) {
    const QString caption = action->text().section('\t', 0, 0);
    opened.items << (action->isSeparator() ? "-" : (action->isEnabled() ? "" : "(off) ") + caption);
  }
  return opened;
}

void Choose(const Opened& opened, const QString& caption) {
  for (QAction* action : opened.menu->actions()) {
    if (action->text().section('\t', 0, 0) == caption) action->trigger();
  }
  opened.menu->close();
}

// A line edit and a text area, each with its text "ONE TWO".
struct Control {
  const char* name;
  std::function<std::unique_ptr<QWidget>()> make;
  std::function<QWidget&(QWidget&)> receiver;
  std::function<QString(QWidget&)> text;
  std::function<void(QWidget&, bool readOnly)> setReadOnly;
  std::function<void(QWidget&)> selectTwo;  // selects the "TWO"
};

std::vector<Control> Controls() {
  return {
      {"line edit",
       [] {
         auto field = std::make_unique<QLineEdit>("ONE TWO");
         UseTextContextMenu(*field);
         return std::unique_ptr<QWidget>(std::move(field));
       },
       [](QWidget& w) -> QWidget& { return w; }, [](QWidget& w) { return static_cast<QLineEdit&>(w).text(); },
       [](QWidget& w, bool readOnly) { static_cast<QLineEdit&>(w).setReadOnly(readOnly); },
       [](QWidget& w) { static_cast<QLineEdit&>(w).setSelection(4, 3); }},
      {"text area",
       [] {
         auto area = std::make_unique<QPlainTextEdit>("ONE TWO");
         UseTextContextMenu(*area);
         return std::unique_ptr<QWidget>(std::move(area));
       },
       [](QWidget& w) -> QWidget& { return *static_cast<QPlainTextEdit&>(w).viewport(); },
       [](QWidget& w) { return static_cast<QPlainTextEdit&>(w).toPlainText(); },
       [](QWidget& w, bool readOnly) { static_cast<QPlainTextEdit&>(w).setReadOnly(readOnly); },
       [](QWidget& w) {
         auto& area = static_cast<QPlainTextEdit&>(w);
         QTextCursor cursor = area.textCursor();
         cursor.setPosition(4);
         cursor.setPosition(7, QTextCursor::KeepAnchor);
         area.setTextCursor(cursor);
       }},
  };
}

TEST(TextContextMenuTest, OffersTheToolkitsItemsAndPasteWhateverTheClipboardHolds) {
  QtTestApp();
  for (const Control& c : Controls()) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<QWidget> control = c.make();
    control->show();
    c.selectTwo(*control);
    QGuiApplication::clipboard()->clear();
    Opened opened = OpenMenu(c.receiver(*control));
    ASSERT_NE(opened.menu, nullptr);
    EXPECT_EQ(opened.items, (QStringList{"(off) &Undo", "(off) &Redo", "-", "Cu&t", "&Copy", "&Paste", "Delete", "-",
                                         "Select All"}));
    Choose(opened, "&Paste");  // an empty clipboard: nothing changes
    EXPECT_EQ(c.text(*control), "ONE TWO");

    QGuiApplication::clipboard()->setText("THREE");
    Choose(OpenMenu(c.receiver(*control)), "&Paste");
    EXPECT_EQ(c.text(*control), "ONE THREE");
    opened = OpenMenu(c.receiver(*control));
    EXPECT_EQ(opened.items, (QStringList{"&Undo", "(off) &Redo", "-", "(off) Cu&t", "(off) &Copy", "&Paste",
                                         "(off) Delete", "-", "Select All"}));
    Choose(opened, "&Undo");
    EXPECT_EQ(c.text(*control), "ONE TWO");

    c.setReadOnly(*control, true);
    c.selectTwo(*control);
    opened = OpenMenu(c.receiver(*control));
    EXPECT_EQ(opened.items, (QStringList{"&Copy", "-", "Select All"}));
    Choose(opened, "&Copy");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "TWO");
    QApplication::processEvents();
  }
}

}  // namespace
