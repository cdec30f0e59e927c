// Every one-line field of the program through its real window, offscreen: the Edit callsign
// window's, a table's cell editor, the Associated page's, and those of Change Callsigns,
// Change All Messages With Callsign and Prune Small Networks. Each way in (Ctrl+V,
// Shift+Insert, Edit > Paste, the field's menu, a drop) leaves the text as it was when it
// brings no text, takes a long text whole, and refuses one past the fields' one bound with
// a word to the user, keeping what was typed.

#include <gtest/gtest.h>

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDropEvent>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QUrl>
#include <QWindow>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/window/ControlRegistry.h"
#include "gui/dialogs/DialogControls.h"
#include "gui/dialogs/WindowChangeAllMessagesOfCallsign.h"
#include "gui/dialogs/WindowChangeManyCallsigns.h"
#include "gui/dialogs/WindowPruneNetworks.h"
#include "gui/platform/EditedText.h"
#include "gui/platform/ListBoxView.h"
#include "gui/platform/MovesSeen.h"
#include "gui/platform/SameBytes.h"
#include "gui/platform/StoredFieldEdits.h"
#include "gui/window/AppWindowFixture.h"
#include "gui/shell/QtDialogs.h"
#include "gui/window/CallSignEditWindow.h"
#include "gui/window/FileDialogShown.h"
#include "gui/window/LargeNetwork.h"

using namespace skein;

namespace {

constexpr int kAssociatedPage = 4;

// A one-line field of a window, and what the window takes from it.
struct Field {
  const char* field;
  std::function<QLineEdit*()> open;  // opens its window; null when none opened
  std::function<std::string(QLineEdit&)> taken;
};

// A way of pasting into a field whatever the clipboard holds.
struct Way {
  const char* way;
  std::function<void(QLineEdit&)> paste;
};

// What a clipboard that gives no text may hold.
struct NoText {
  const char* holds;
  std::function<void(QClipboard&)> set;
};

// An event of another program's drag of `data` at the point `at` of `widget`, sent to the
// widget's window as the platform sends it there: the window hands it to the widget under it
// that takes drops, and the toolkit on to the drag's target. Returns whether it was taken.
bool AtWindow(QEvent::Type type, QWidget& widget, QPoint at, const QMimeData& data) {
  QWindow* window = widget.window()->windowHandle();
  const QPoint there = widget.mapTo(widget.window(), at);
  const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
  if (type == QEvent::DragLeave) {
    QDragLeaveEvent leave;
    QApplication::sendEvent(window, &leave);
    return false;
  }
  QDragEnterEvent enter(there, offered, &data, Qt::LeftButton, Qt::NoModifier);
  QDragMoveEvent move(there, offered, &data, Qt::LeftButton, Qt::NoModifier);
  QDropEvent drop(there, offered, &data, Qt::LeftButton, Qt::NoModifier);
  QDropEvent& event = type == QEvent::DragEnter ? enter : type == QEvent::DragMove ? move : drop;
  QApplication::sendEvent(window, &event);
  return event.isAccepted();
}

class OneLineFieldsTest : public test::AppWindowFixture {
 protected:
  OneLineFieldsTest() : AppWindowFixture("one-line-fields-test") {}

  void SetUp() override {
    AppWindowFixture::SetUp();
    SetFailureReporter([this](const std::string& message) { shown_.push_back(message); });
  }
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w != &Window() && w->isWindow() && w->isVisible()) w->close();
    }
    QApplication::processEvents();
    AppWindowFixture::TearDown();
    SetFailureReporter(nullptr);
  }

  static std::string Stored(QLineEdit& field) { return StoredTextField::Of(&field)->Stored(); }

  std::vector<Field> Fields() {
    const auto dialogField = [](QLineEdit& f) { return FieldText(f); };
    return {
        {"the Edit callsign window's", [&] { return CallSignEditWindow::Open("K1", &Window())->TextField1(); },
         Stored},
        {"a table's cell editor", [&] { return OpenCellEditor(); }, Stored},
        {"the Associated page's",
         [&] {
           State().tabPanelValue = kAssociatedPage;
           Window().SyncViews();
           return qobject_cast<QLineEdit*>(Window().Control("TextField1"));
         },
         [&](QLineEdit&) { return *FindTextField(State(), "TextField1"); }},
        {"Change Callsigns'",
         [&] {
           auto* dialog = new WindowChangeManyCallsigns(State(), &Window());
           dialog->show();
           return dialog->TextField1();
         },
         dialogField},
        {"Change All Messages With Callsign's old callsign",
         [&] {
           Choose("EditChangeAllMessagesWithCallsign");
           return WindowChangeAllMessagesOfCallsign::Current()->TextFieldCallsignOld();
         },
         dialogField},
        {"Change All Messages With Callsign's new callsign",
         [&] {
           Choose("EditChangeAllMessagesWithCallsign");
           return WindowChangeAllMessagesOfCallsign::Current()->TextFieldCallSignNew();
         },
         dialogField},
        {"Prune Small Networks'",
         [&] {
           Choose("EditPruneSmallNetworks");
           return WindowPruneNetworks::Current()->TextField1();
         },
         dialogField},
    };
  }

  std::vector<Way> Ways() {
    return {
        {"Ctrl+V", [](QLineEdit& f) { QTest::keyClick(&f, Qt::Key_V, Qt::ControlModifier); }},
        {"Shift+Insert", [](QLineEdit& f) { QTest::keyClick(&f, Qt::Key_Insert, Qt::ShiftModifier); }},
        {"Edit > Paste", [&](QLineEdit&) { Choose("EditPaste"); }},
        {"the field's menu > Paste", [](QLineEdit& f) { test::ChooseFromFieldMenu(f, "edit-paste"); }},
        {"a drop of what the clipboard holds", [](QLineEdit& f) { Drop(f); }},
    };
  }

  // The first message's To cell, its editor opened.
  QLineEdit* OpenCellEditor() {
    if (Project().messages.empty()) {
      State().CheckBoxAddFrequencyNets.SetValue(false);
      dialogs_->ExpectOpenFiles({std::string(SKEINMAP_FIXTURES) + "/endtoend/ale-space.txt"});
      Choose("FileAddData");
    }
    ListBoxView* input = Window().ListView("ListboxInput");
    const QModelIndex cell = input->model()->index(0, 2);
    input->setCurrentIndex(cell);
    input->edit(cell);
    return qobject_cast<QLineEdit*>(input->indexWidget(cell));
  }

  // Dragged onto the field where its cursor stands, and dropped there if it is taken.
  static void Drop(QLineEdit& field) {
    QMimeData data;
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    for (const QString& format : clip ? clip->formats() : QStringList()) data.setData(format, clip->data(format));
    const QPoint at = field.inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&field, &enter);
    if (!enter.isAccepted()) return;
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&field, &drop);
  }

  // The answer that a drag of `data` gets where the field's cursor stands: the answer to its
  // move, which follows its entry at once, and which its source takes for what became of its
  // text. Then the drag ends there, without a drop, as a refused drag does.
  static Qt::DropAction HoverAnswer(QLineEdit& field, const QMimeData& data, Qt::DropActions offered,
                                    Qt::KeyboardModifiers keys) {
    const QPoint at = field.inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, keys);
    QApplication::sendEvent(&field, &enter);
    QDragMoveEvent move(at, offered, &data, Qt::LeftButton, keys);
    QApplication::sendEvent(&field, &move);
    QCursor::setPos(field.mapToGlobal(at));
    QDragLeaveEvent leave;
    QApplication::sendEvent(&field, &leave);
    return move.isAccepted() ? move.dropAction() : Qt::IgnoreAction;
  }

  // The field focused in its active window, holding "KEEP12" with "12" selected.
  static bool Keep12(QLineEdit& field) {
    field.window()->activateWindow();
    field.setFocus();
    if (!test::EventsUntil([&] { return QApplication::focusWidget() == &field; })) return false;
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&field, "KEEP12");
    QTest::keyClick(&field, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(&field, Qt::Key_Left, Qt::ShiftModifier);
    return field.selectedText() == "12";
  }

  std::vector<std::string> shown_;  // the messages the user was shown
};

// A clipboard that gives no text changes nothing, however the paste comes; one that gives
// text puts it in place of the selection, or where the drop lands.
TEST_F(OneLineFieldsTest, APasteThatBringsNoTextLeavesTheTextAsItWas) {
  QClipboard& clipboard = *QGuiApplication::clipboard();
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(Qt::red);
  const NoText noText[] = {
      {"nothing", [](QClipboard& c) { c.clear(); }},
      {"only an image", [&](QClipboard& c) { c.setImage(image); }},
  };
  for (const Field& f : Fields()) {
    QPointer<QLineEdit> field = f.open();
    ASSERT_NE(field, nullptr) << f.field;
    for (const Way& w : Ways()) {
      for (const NoText& n : noText) {
        SCOPED_TRACE(std::string(f.field) + " field, " + w.way + ", the clipboard holding " + n.holds);
        ASSERT_TRUE(Keep12(*field));
        n.set(clipboard);
        w.paste(*field);
        QApplication::processEvents();
        ASSERT_FALSE(field.isNull());
        EXPECT_EQ(field->text(), "KEEP12");
        EXPECT_EQ(f.taken(*field), "KEEP12");
      }
      SCOPED_TRACE(std::string(f.field) + " field, " + w.way + ", the clipboard holding text");
      clipboard.setText("34");
      w.paste(*field);
      QApplication::processEvents();
      EXPECT_TRUE(field->text().contains("KEEP34")) << field->text().toStdString();
      EXPECT_EQ(f.taken(*field), field->text().toStdString());
    }
  }
  EXPECT_TRUE(shown_.empty());
}

// A long text comes in whole, shown as its first part and a "…", and what the window takes
// is all of it; one that would take the field past the bound is refused whole, with a
// message that names the bound, and the text typed stays.
TEST_F(OneLineFieldsTest, ALongTextComesInWholeAndOnePastTheBoundIsRefusedWithAWord) {
  QClipboard& clipboard = *QGuiApplication::clipboard();
  const std::string longText(200'000, 'L');
  // With "KEEP", one byte more than a field takes.
  const QString tooLong(static_cast<qsizetype>(kFieldTextBytes) - 3, QChar('T'));
  const std::vector<Way> ways = Ways();
  // A paste takes the selection's place; a drop goes where it lands, the cursor here.
  const struct {
    const Way& way;
    std::string after;
  } takes[] = {{ways[0], ""}, {ways[4], "12"}};
  for (const Field& f : Fields()) {
    QPointer<QLineEdit> field = f.open();
    ASSERT_NE(field, nullptr) << f.field;
    for (const auto& [w, after] : takes) {
      SCOPED_TRACE(std::string(f.field) + " field, " + w.way);
      ASSERT_TRUE(Keep12(*field));
      clipboard.setText(QString::fromStdString(longText));
      w.paste(*field);
      QApplication::processEvents();
      EXPECT_TRUE(test::HeldWithinBound(*field));
      EXPECT_TRUE(test::SameBytes(f.taken(*field), "KEEP" + longText + after));

      ASSERT_TRUE(Keep12(*field));
      shown_.clear();
      clipboard.setText(tooLong);
      w.paste(*field);
      QApplication::processEvents();
      EXPECT_TRUE(field->text() == "KEEP12");
      EXPECT_TRUE(test::SameBytes(f.taken(*field), "KEEP12"));
      ASSERT_EQ(shown_.size(), 1u);
      EXPECT_NE(shown_[0].find(std::to_string(kFieldTextBytes)), std::string::npos) << shown_[0];
    }
  }
}

// While a drag hovers over a field it is answered as its drop would be taken: a text that
// fits as the drag asks, one past the bound, an empty one or none at all not at all, from
// any source. A drag that ends over the field where a long text is refused is told why;
// the text stays as it was.
TEST_F(OneLineFieldsTest, WhileADragHoversItIsAnsweredAsItsDropWouldBeTaken) {
  const struct {
    const char* source;
    Qt::DropActions offered;
    Qt::KeyboardModifiers keys;  // Shift asks for a move
    Qt::DropAction asked;
  } sources[] = {
      {"copy or move, moving", Qt::CopyAction | Qt::MoveAction, Qt::ShiftModifier, Qt::MoveAction},
      {"copy or move, copying", Qt::CopyAction | Qt::MoveAction, Qt::NoModifier, Qt::CopyAction},
      {"only move", Qt::MoveAction, Qt::NoModifier, Qt::MoveAction},
  };
  const auto text = [](qsizetype length) {
    return [length](QMimeData& d) { d.setText(QString(length, QChar('T'))); };
  };
  const qsizetype room = static_cast<qsizetype>(kFieldTextBytes) - 6;  // beside "KEEP12"
  const struct {
    const char* dragged;
    std::function<void(QMimeData&)> set;
    bool taken;
    bool told;
  } cases[] = {
      {"a text that fills the field to its bound", text(room), true, false},
      {"one byte more", text(room + 1), false, true},
      {"an empty text", text(0), false, false},
      {"a URL list alone", [](QMimeData& d) { d.setUrls({QUrl("file:///tmp/K1")}); }, false, false},
  };
  for (const Field& f : Fields()) {
    QPointer<QLineEdit> field = f.open();
    ASSERT_NE(field, nullptr) << f.field;
    ASSERT_TRUE(Keep12(*field));
    for (const auto& c : cases) {
      QMimeData data;
      c.set(data);
      for (const auto& source : sources) {
        SCOPED_TRACE(std::string(f.field) + " field, " + c.dragged + ", " + source.source);
        shown_.clear();
        EXPECT_EQ(HoverAnswer(*field, data, source.offered, source.keys), c.taken ? source.asked : Qt::IgnoreAction);
        QApplication::processEvents();
        ASSERT_FALSE(field.isNull());
        ASSERT_EQ(shown_.size(), c.told ? 1u : 0u);
        if (c.told) {
          EXPECT_NE(shown_[0].find(std::to_string(kFieldTextBytes)), std::string::npos) << shown_[0];
        }
        EXPECT_EQ(field->text(), "KEEP12");
        EXPECT_EQ(f.taken(*field), "KEEP12");
      }
    }
  }
}

// The toolkit holds the widget that took a drag's entry until a leave or a drop reaches it
// through its window. A cell's editor closed under the drag (or replaced as its table is
// rebuilt) got neither, and the next drag that no widget took (a drag of no text onto a
// field) was delivered through the closed editor's pointer: to whatever took its place in
// memory, another editor here, or to freed memory, and the program crashed. Now it goes to
// none.
TEST_F(OneLineFieldsTest, AnEditorClosedUnderADragLeavesTheToolkitNothingToDeliverTheNextOneTo) {
  Choose("EditPruneSmallNetworks");
  QPointer<QLineEdit> prune = WindowPruneNetworks::Current()->TextField1();
  ASSERT_TRUE(Keep12(*prune));
  QPointer<QLineEdit> editor = OpenCellEditor();
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(Keep12(*editor));
  const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
  QMimeData fits;
  fits.setText("ZZ9");
  QDragEnterEvent enter(editor->rect().center(), offered, &fits, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(editor, &enter);
  ASSERT_TRUE(enter.isAccepted());
  QTest::keyClick(editor, Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(editor.isNull());
  // Made at once, as a rebuilt table makes one, it takes the closed editor's place in memory.
  ListBoxView& input = *Window().ListView("ListboxInput");
  const QModelIndex cell = input.model()->index(0, 2);
  const std::unique_ptr<QWidget> next(input.itemDelegate()->createEditor(input.viewport(), {}, cell));
  test::MovesSeen seen;
  next->installEventFilter(&seen);

  QMimeData empty;
  empty.setText(QString());
  const QPoint at = prune->rect().center();
  QDragEnterEvent noText(at, offered, &empty, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(prune, &noText);
  EXPECT_FALSE(noText.isAccepted());
  QDragMoveEvent move(at, offered, &empty, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(prune, &move);
  EXPECT_FALSE(move.isAccepted());
  EXPECT_EQ(seen.moves, 0);
  EXPECT_EQ(prune->text(), "KEEP12");
  EXPECT_TRUE(shown_.empty());
}

// The toolkit's file dialog, which File > Open shows, closed (Escape, or its window's close)
// while another program's drag of text that its name field took is over it. The next drag,
// of files alone, onto the next dialog's name field or onto the Associated page's field was
// delivered through the closed name field, which the toolkit still held as its target: the
// program crashed, or handed the drag's moves to whatever had taken the field's place in
// memory. Now the toolkit holds no target once the field has gone, and the drag is refused.
TEST_F(OneLineFieldsTest, AFileDialogClosedUnderADragLeavesTheToolkitNoTargetForTheNextDrag) {
  const struct {
    const char* name;
    bool escape;      // else its window's close
    bool associated;  // the next drag onto the Associated page's field, else the next dialog's
  } cases[] = {
      {"Escape, then the next dialog", true, false},
      {"its window's close, then the next dialog", false, false},
      {"Escape, then the Associated page", true, true},
  };
  appState_.dialogs = std::make_shared<QtDialogs>();
  QMimeData text;
  text.setText("QRS");
  QMimeData files;
  files.setUrls({QUrl::fromLocalFile(QString::fromStdString((folder_ / "K1.prj").string()))});
  // Offered files alone, a field takes no drop: no widget takes the drag or its moves.
  const auto filesOnto = [&](QLineEdit& field) {
    const QString before = field.text();
    const QPoint at = field.rect().center();
    test::MovesToWidgets seen;
    EXPECT_FALSE(AtWindow(QEvent::DragEnter, field, at, files));
    EXPECT_FALSE(AtWindow(QEvent::DragMove, field, at, files));
    EXPECT_FALSE(AtWindow(QEvent::DragMove, field, at, files));
    AtWindow(QEvent::DragLeave, field, at, files);
    EXPECT_EQ(seen.moves, 0);
    EXPECT_EQ(field.text(), before);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(test::WhileFileDialogShows(Window(), [&](QFileDialog& dialog) {
      QLineEdit& name = *test::FileNameField(dialog);
      const QPoint at = name.rect().center();
      EXPECT_TRUE(AtWindow(QEvent::DragEnter, name, at, text));
      EXPECT_TRUE(AtWindow(QEvent::DragMove, name, at, text));
      if (c.escape) {
        QTest::keyClick(&name, Qt::Key_Escape);
      } else {
        dialog.windowHandle()->close();
      }
      EXPECT_FALSE(dialog.isVisible());
    }));
    if (c.associated) {
      State().tabPanelValue = kAssociatedPage;
      Window().SyncViews();
      auto* field = qobject_cast<QLineEdit*>(Window().Control("TextField1"));
      ASSERT_NE(field, nullptr);
      ASSERT_TRUE(Keep12(*field));
      filesOnto(*field);
    } else {
      ASSERT_TRUE(test::WhileFileDialogShows(Window(), [&](QFileDialog& dialog) {
        filesOnto(*test::FileNameField(dialog));
        QTest::keyClick(test::FileNameField(dialog), Qt::Key_Escape);
      }));
    }
  }
  appState_.dialogs = dialogs_;
  EXPECT_TRUE(shown_.empty());
}

// The other side: a widget that no longer holds a drag's entry goes while the drag is over
// another window's field, which took it. A cell's editor took the drag's entry; the drag
// left its window for the Prune window's field, and the editor is closed. The drag's moves
// and its drop still reach the field, which takes the text. (A guard: it held before too.)
TEST_F(OneLineFieldsTest, AWidgetThatNoLongerHoldsTheDragGoesAndTheDragDropsWhereItIs) {
  Choose("EditPruneSmallNetworks");
  QPointer<QLineEdit> prune = WindowPruneNetworks::Current()->TextField1();
  ASSERT_TRUE(Keep12(*prune));
  QTest::keyClick(prune, Qt::Key_End);
  QPointer<QLineEdit> editor = OpenCellEditor();
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(Keep12(*editor));
  QMimeData data;
  data.setText("ZZ9");
  EXPECT_TRUE(AtWindow(QEvent::DragEnter, *editor, editor->rect().center(), data));
  EXPECT_TRUE(AtWindow(QEvent::DragMove, *editor, editor->rect().center(), data));
  AtWindow(QEvent::DragLeave, *editor, editor->rect().center(), data);
  const QPoint at = prune->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
  EXPECT_TRUE(AtWindow(QEvent::DragEnter, *prune, at, data));
  EXPECT_TRUE(AtWindow(QEvent::DragMove, *prune, at, data));
  QTest::keyClick(editor, Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(editor.isNull());
  test::MovesSeen seen;
  prune->installEventFilter(&seen);
  EXPECT_TRUE(AtWindow(QEvent::DragMove, *prune, at, data));
  EXPECT_EQ(seen.moves, 1);
  EXPECT_TRUE(AtWindow(QEvent::Drop, *prune, at, data));
  EXPECT_EQ(prune->text(), "KEEP12ZZ9");
  EXPECT_EQ(FieldText(*prune), "KEEP12ZZ9");
  EXPECT_TRUE(shown_.empty());
}

}  // namespace
