// The one-line fields on Qt's X platform, where X's selection is what a middle click pastes
// and any program may hold the clipboard: text leaving a field by X's selection or X's keys
// is the stored text that a "…" stands for, a paste that brings no text (an empty
// selection, a program that never answers) changes nothing, and a middle click takes a long
// text whole, or refuses one past the fields' bound with a word to the user. Another
// program that holds the clipboard is played by a client of the test's own, which offers
// only a picture, answers with no bytes, refuses, or never answers.

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include "gui/dialogs/DialogControls.h"
#include "gui/dialogs/WindowChangeAllMessagesOfCallsign.h"
#include "gui/platform/Command.h"
#include "gui/platform/EditedText.h"
#include "gui/platform/QtTestApp.h"
#include "gui/platform/SameBytes.h"
#include "gui/platform/StoredFieldEdits.h"
#include "gui/platform/XServerForTests.h"
#include "gui/window/QtOnTestX.h"
#include "gui/shell/MenuBar.h"
#include "gui/window/CallSignEditWindow.h"
#include "gui/window/LargeNetwork.h"
#include "gui/window/Window1.h"

using namespace skein;
using skein::test::EventsUntil;

namespace {

constexpr size_t kLong = 100'000;

// Another program that holds the clipboard and X's selection, and answers every request for
// them at once, as told, from a thread of its own: the window waits on it while it asks.
class AnsweringOwner {
 public:
  enum class Answer { OnlyAnImage, ZeroBytes, Refusal };

  AnsweringOwner(const std::string& display, Answer answer) : c_(xcb_connect(display.c_str(), nullptr)), answer_(answer) {
    if (xcb_connection_has_error(c_.get())) return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_.get())).data;
    window_ = xcb_generate_id(c_.get());
    xcb_create_window(c_.get(), XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    targets_ = Atom("TARGETS");
    png_ = Atom("image/png");
    utf8_ = Atom("UTF8_STRING");
    for (xcb_atom_t selection : {Atom("CLIPBOARD"), xcb_atom_t{XCB_ATOM_PRIMARY}})
      xcb_set_selection_owner(c_.get(), window_, selection, XCB_CURRENT_TIME);
    const test::XOwned<xcb_get_input_focus_reply_t> sync(
        xcb_get_input_focus_reply(c_.get(), xcb_get_input_focus(c_.get()), nullptr));
    serving_ = std::thread([this] { Serve(); });
  }
  ~AnsweringOwner() {
    stop_ = true;
    if (serving_.joinable()) serving_.join();
  }
  bool Serving() const { return serving_.joinable(); }

 private:
  xcb_atom_t Atom(const char* name) {
    const test::XOwned<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        c_.get(), xcb_intern_atom(c_.get(), 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  }

  void Serve() {
    while (!stop_) {
      const test::XOwned<xcb_generic_event_t> event(xcb_poll_for_event(c_.get()));
      if (!event) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        continue;
      }
      if ((event->response_type & 0x7f) == XCB_SELECTION_REQUEST)
        Reply(*reinterpret_cast<const xcb_selection_request_event_t*>(event.get()));
    }
  }

  // Offers only a picture, or text of no bytes; or refuses every request.
  void Reply(const xcb_selection_request_event_t& request) {
    xcb_atom_t property = request.property;
    const xcb_atom_t offered = answer_ == Answer::OnlyAnImage ? png_ : utf8_;
    if (answer_ == Answer::Refusal) {
      property = XCB_ATOM_NONE;
    } else if (request.target == targets_) {
      const xcb_atom_t targets[] = {targets_, offered};
      xcb_change_property(c_.get(), XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM, 32, 2, targets);
    } else if (request.target == offered) {
      const char png[] = "\x89PNG";
      const bool picture = answer_ == Answer::OnlyAnImage;
      xcb_change_property(c_.get(), XCB_PROP_MODE_REPLACE, request.requestor, property, offered, 8,
                          picture ? 4 : 0, png);
    } else {
      property = XCB_ATOM_NONE;
    }
    test::AnswerSelectionRequest(c_.get(), request, property);
  }

  test::XOwned<xcb_connection_t> c_;
  const Answer answer_;
  xcb_window_t window_ = XCB_NONE;
  xcb_atom_t targets_ = XCB_ATOM_NONE;
  xcb_atom_t png_ = XCB_ATOM_NONE;
  xcb_atom_t utf8_ = XCB_ATOM_NONE;
  std::atomic<bool> stop_ = false;
  std::thread serving_;
};

class FieldsUnderXTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    display_ = test::StartQtOnTestX(why);
    if (display_.empty()) GTEST_SKIP() << why;
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    window_ = std::make_unique<Window1>(app_);
    window_->SetScreens({{0, 0, 1920, 1080}});
    window_->Event_Open();
    window_->show();
    QApplication::processEvents();
    SetFailureReporter([this](const std::string& message) { shown_.push_back(message); });
  }

  void TearDown() override {
    SetFailureReporter(nullptr);
    if (!window_) return;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w != window_.get() && w->isWindow() && w->isVisible()) w->close();
    }
    window_->State().theDataSet->dirty = false;
    window_.reset();
    QApplication::processEvents();
  }

  // The Edit callsign window's field over `callsign`, and Change All Messages With
  // Callsign's new callsign, `callsign` pasted into it.
  std::vector<QLineEdit*> FieldsHolding(const std::string& callsign) {
    QLineEdit* edit = CallSignEditWindow::Open(callsign, window_.get())->TextField1();
    window_->MenuBar().Dispatch("EditChangeAllMessagesWithCallsign");
    QLineEdit* plain = WindowChangeAllMessagesOfCallsign::Current()->TextFieldCallSignNew();
    EXPECT_TRUE(Focus(*plain));
    QTest::keyClick(plain, Qt::Key_A, Qt::ControlModifier);
    test::Paste(*plain, QString::fromStdString(callsign));
    return {edit, plain};
  }

  static bool Focus(QLineEdit& field) {
    field.window()->activateWindow();
    field.setFocus();
    return EventsUntil([&] { return QApplication::focusWidget() == &field; });
  }

  // X's selection as this program holds it; empty when another program does.
  static std::string Primary() {
    QClipboard& clipboard = *QGuiApplication::clipboard();
    return clipboard.ownsSelection() ? clipboard.text(QClipboard::Selection).toStdString() : std::string();
  }

  AppState app_;
  std::unique_ptr<Window1> window_;
  std::string display_;
  std::vector<std::string> shown_;  // the messages the user was shown
};

// Whatever selects text in the field, X's selection holds what the selection stands for:
// the whole text after Ctrl+A, the rest after the "…" alone, and a mouse's selection up to
// the end. X's keys that cut to the end of the line cut the whole text too.
TEST_F(FieldsUnderXTest, TextLeavingAFieldIsTheStoredTextThatTheMarkStandsFor) {
  const std::string callsign(kLong, 'L');
  const std::string rest(kLong - kEditableBytes, 'L');
  const struct {
    const char* selection;
    std::function<void(QLineEdit&)> select;
    std::function<std::string(QLineEdit&)> primary;
  } selections[] = {
      {"Ctrl+A", [](QLineEdit& f) { QTest::keyClick(&f, Qt::Key_A, Qt::ControlModifier); },
       [&](QLineEdit&) { return callsign; }},
      {"Shift+Left at the end",
       [](QLineEdit& f) {
         QTest::keyClick(&f, Qt::Key_End);
         QTest::keyClick(&f, Qt::Key_Left, Qt::ShiftModifier);
       },
       [&](QLineEdit&) { return rest; }},
      {"a Shift+click from the end",
       [](QLineEdit& f) {
         QTest::keyClick(&f, Qt::Key_End);
         const QPoint at(5, f.height() / 2);
         QTest::mousePress(&f, Qt::LeftButton, Qt::ShiftModifier, at);
         QTest::mouseRelease(&f, Qt::LeftButton, Qt::ShiftModifier, at);
       },
       [&](QLineEdit& f) { return std::string(kLong - static_cast<size_t>(f.selectionStart()), 'L'); }},
  };
  for (QLineEdit* field : FieldsHolding(callsign)) {
    ASSERT_TRUE(Focus(*field));
    for (const auto& s : selections) {
      SCOPED_TRACE(field->objectName().toStdString() + ", " + s.selection);
      QGuiApplication::clipboard()->clear(QClipboard::Selection);
      s.select(*field);
      ASSERT_TRUE(field->hasSelectedText());
      EXPECT_TRUE(test::SameBytes(Primary(), s.primary(*field)));
    }
  }
  if (QKeySequence::keyBindings(QKeySequence::DeleteEndOfLine).isEmpty()) return;
  for (QLineEdit* field : FieldsHolding(callsign)) {
    SCOPED_TRACE(field->objectName().toStdString() + ", the key that cuts to the end of the line");
    ASSERT_TRUE(Focus(*field));
    QTest::keyClick(field, Qt::Key_Home);
    const QKeySequence key = QKeySequence::keyBindings(QKeySequence::DeleteEndOfLine).front();
    QTest::keyClick(field, static_cast<Qt::Key>(key[0].key()), key[0].keyboardModifiers());
    EXPECT_TRUE(test::SameBytes(QGuiApplication::clipboard()->text().toStdString(), callsign));
    EXPECT_TRUE(test::SameBytes(FieldText(*field), ""));
  }
}

// A middle click over an empty selection, or over one that a program that never answers
// holds, changes nothing, and so does Ctrl+V from such a program; a middle click of a long
// text takes it whole, and one past the bound is refused with a word to the user.
TEST_F(FieldsUnderXTest, AMiddleClickTakesWhatTheSelectionHoldsAndNothingFromNoText) {
  QClipboard& clipboard = *QGuiApplication::clipboard();
  const auto middleClick = [](QLineEdit& f) { QTest::mouseClick(&f, Qt::MiddleButton, {}, QPoint(5, f.height() / 2)); };
  const auto keep12 = [](QLineEdit& f) {
    QTest::keyClick(&f, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&f, "KEEP12");
    QTest::keyClick(&f, Qt::Key_End);
  };
  for (QLineEdit* field : FieldsHolding("K1")) {
    SCOPED_TRACE(field->objectName().toStdString());
    ASSERT_TRUE(Focus(*field));
    keep12(*field);
    clipboard.clear(QClipboard::Selection);
    middleClick(*field);
    EXPECT_EQ(FieldText(*field), "KEEP12");

    const std::string longText(200'000, 'P');
    keep12(*field);
    clipboard.setText(QString::fromStdString(longText), QClipboard::Selection);
    middleClick(*field);
    EXPECT_TRUE(test::HeldWithinBound(*field));
    EXPECT_TRUE(test::SameBytes(FieldText(*field), longText + "KEEP12"));

    keep12(*field);
    shown_.clear();
    clipboard.setText(QString(static_cast<qsizetype>(kFieldTextBytes), QChar('T')), QClipboard::Selection);
    middleClick(*field);
    QApplication::processEvents();
    EXPECT_EQ(FieldText(*field), "KEEP12");
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_NE(shown_[0].find(std::to_string(kFieldTextBytes)), std::string::npos) << shown_[0];
  }

  // The toolkit asks the program that never answers and gives up after seconds. A
  // selection made here would take X's selection back from it, so the middle click comes
  // first.
  QLineEdit* field = FieldsHolding("K1").front();
  ASSERT_TRUE(Focus(*field));
  keep12(*field);
  test::XClient other(display_);
  ASSERT_TRUE(other.Connected());
  other.TakeClipboard();
  other.TakeSelection();
  other.Sync();
  ASSERT_TRUE(EventsUntil([&] { return !clipboard.ownsSelection() && !clipboard.ownsClipboard(); }));
  middleClick(*field);
  EXPECT_EQ(FieldText(*field), "KEEP12");
  QTest::keyClick(field, Qt::Key_Left, Qt::ShiftModifier);
  QTest::keyClick(field, Qt::Key_Left, Qt::ShiftModifier);
  QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(FieldText(*field), "KEEP12");
  EXPECT_TRUE(other.WasAsked());
}

// A clipboard or a selection whose owner offers only a picture, answers with no bytes, or
// refuses: no way of pasting it changes the text, in a field over a stored callsign or in a
// dialog's field.
TEST_F(FieldsUnderXTest, APasteFromAnOwnerThatGivesNoTextLeavesTheTextAsItWas) {
  const struct {
    const char* way;
    std::function<void(QLineEdit&)> paste;
  } ways[] = {
      {"Ctrl+V", [](QLineEdit& f) { QTest::keyClick(&f, Qt::Key_V, Qt::ControlModifier); }},
      {"Shift+Insert", [](QLineEdit& f) { QTest::keyClick(&f, Qt::Key_Insert, Qt::ShiftModifier); }},
      {"Edit > Paste", [&](QLineEdit&) { window_->MenuBar().Dispatch("EditPaste"); }},
      {"the field's menu > Paste", [](QLineEdit& f) { test::ChooseFromFieldMenu(f, "edit-paste"); }},
      {"a middle click", [](QLineEdit& f) { QTest::mouseClick(&f, Qt::MiddleButton, {}, QPoint(5, f.height() / 2)); }},
  };
  const struct {
    const char* owner;
    AnsweringOwner::Answer answer;
  } owners[] = {
      {"offers only a picture", AnsweringOwner::Answer::OnlyAnImage},
      {"answers with no bytes", AnsweringOwner::Answer::ZeroBytes},
      {"refuses", AnsweringOwner::Answer::Refusal},
  };
  QClipboard& clipboard = *QGuiApplication::clipboard();
  for (QLineEdit* field : FieldsHolding("K1")) {
    ASSERT_TRUE(Focus(*field));
    for (const auto& o : owners) {
      for (const auto& w : ways) {
        SCOPED_TRACE(field->objectName().toStdString() + ", " + w.way + ", its owner " + o.owner);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, "KEEP12");
        field->setSelection(4, 2);  // selected without a key or a click, which take X's selection
        AnsweringOwner other(display_, o.answer);
        ASSERT_TRUE(other.Serving());
        ASSERT_TRUE(EventsUntil([&] { return !clipboard.ownsSelection() && !clipboard.ownsClipboard(); }));
        w.paste(*field);
        QApplication::processEvents();
        EXPECT_EQ(FieldText(*field), "KEEP12");
        EXPECT_EQ(field->text(), "KEEP12");
      }
    }
  }
}

}  // namespace
