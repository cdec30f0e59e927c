#pragma once
// The real window on Qt's X platform, under an X server of the tests' own, beside another X
// client that reads the server's state and sends the marks that the tests wait on, never on
// time: once the window has a mark, it has handled every notice that the server sent it
// before. And Edit > "Copy Image" of a large network while another X client (or this
// program) takes or empties the clipboard as the picture is drawn.

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QLibraryInfo>
#include <QTimer>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/maintenance/NetworkMenu.h"
#include "core/window/WindowLayout.h"
#include "gui/platform/Command.h"
#include "gui/platform/QtTestApp.h"
#include "gui/platform/XServerForTests.h"
#include "gui/window/QtOnTestX.h"
#include "gui/shell/MenuBar.h"
#include "gui/window/DiagramImageCopier.h"
#include "gui/window/DiagramRenderer.h"
#include "gui/window/LargeNetwork.h"
#include "gui/window/Window1.h"

namespace skein::test {

// Large enough that its picture takes a while to draw, so the change comes while it is.
constexpr int kNodes = static_cast<int>(kBackgroundDrawingNodes) * 8;

// Counts the marks that reached the window. Only new values count: a window that goes
// takes its properties with it, and that is told too.
class Marks : public QAbstractNativeEventFilter {
 public:
  Marks(xcb_window_t window, xcb_atom_t property) : window_(window), property_(property) {
    QCoreApplication::instance()->installNativeEventFilter(this);
  }
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
    if ((notify->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && notify->window == window_ &&
        notify->atom == property_ && notify->state == XCB_PROPERTY_NEW_VALUE)
      ++seen;
    return false;
  }
  uint32_t seen = 0;

 private:
  const xcb_window_t window_;
  const xcb_atom_t property_;
};

// What the clipboard holds once the drawing is over.
enum class Holds { ThePicture, TheOtherProgramsCopy, Nothing, ThisProgramsText };

class CopyImageUnderXTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    display_ = test::StartQtOnTestX(why);
    if (display_.empty()) GTEST_SKIP() << why;
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    observer_ = std::make_unique<test::XClient>(display_);
    ASSERT_TRUE(observer_->Connected());
    markProperty_ = observer_->Atom("SKEINMAP_TEST_MARK");

    window_ = std::make_unique<Window1>(app_);
    window_->SetScreens({{0, 0, 1920, 1080}});
    window_->Event_Open();
    window_->show();
    QApplication::processEvents();
    marks_ = std::make_unique<Marks>(static_cast<xcb_window_t>(window_->winId()), markProperty_);
    // Connected after the copier: sees each change once the copier has.
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, window_.get(),
                     [this] { drawingAtChange_.push_back(Copier().Copying()); });
    // Free, as the window is when a test begins: the other programs' copies of the tests
    // before are behind it.
    WaitForEvents();
  }

  void TearDown() override {
    if (!window_) return;
    window_->State().theDataSet->dirty = false;
    window_.reset();
    QApplication::processEvents();
  }

  DiagramImageCopier& Copier() { return *window_->findChild<DiagramImageCopier*>(); }

  // The project's only network, shown on the diagram page.
  std::shared_ptr<NetworkClass> ShowNetwork(int nodes) {
    WindowState& state = window_->State();
    state.theDataSet->networks = {test::LargeNetwork(nodes, 3, "Shown")};
    RunCommand([&] { SetNetworkPopupMenu(state); });
    window_->TabPanel1()->setCurrentIndex(kDiagramPage);
    QApplication::processEvents();
    return state.theDataSet->networks.front();
  }

  // The window's event loop waits for events a moment, as it does whenever it is free. (The
  // tests' own loops never wait: the window is busy in them.)
  static void WaitForEvents() {
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
  }

  // True once the window has handled every event that the server sent it so far.
  bool Settle() {
    const uint32_t mark = ++marksSent_;
    observer_->Mark(static_cast<xcb_window_t>(window_->winId()), markProperty_, mark);
    return EventsUntil([&] { return marks_->seen >= mark; });
  }

  // True once the server has done what `client` asked, or has let it go with what it owned.
  bool Done(test::XClient& client) {
    if (client.Connected()) {
      client.Sync();
      return true;
    }
    return EventsUntil([&] { return observer_->ClipboardOwner() != client.Window(); });
  }

  struct Change {
    const char* change;
    std::function<void(test::XClient& other)> before;  // before Copy Image is chosen
    std::function<void(test::XClient& other)> make;  // while the picture is drawn
    Holds holds;
  };

  // Copy Image, and the change while the picture is drawn. False when the drawing was over
  // before the window was told of the change, which then proves nothing.
  bool CopyImageDuring(const Change& c) {
    QClipboard& clipboard = *QGuiApplication::clipboard();
    test::XClient other(display_);
    EXPECT_TRUE(other.Connected());
    clipboard.clear();
    if (c.before) c.before(other);
    EXPECT_TRUE(Done(other) && Settle());
    Choose("EditCopyImage");
    EXPECT_TRUE(Copier().Copying());
    drawingAtChange_.clear();
    c.make(other);
    EXPECT_TRUE(Done(other) && Settle());
    EXPECT_TRUE(EventsUntil([&] { return !Copier().Copying(); }));
    EXPECT_FALSE(drawingAtChange_.empty());  // the window was told
    if (drawingAtChange_.empty() || !drawingAtChange_.front()) {
      other.Quit();
      Done(other);
      return false;
    }

    switch (c.holds) {
      case Holds::ThePicture:
        // Read only from this program: asking another one is what the window must not do.
        EXPECT_TRUE(clipboard.ownsClipboard());
        if (clipboard.ownsClipboard()) {
          EXPECT_EQ(clipboard.image(), picture_);
        }
        break;
      case Holds::TheOtherProgramsCopy:
        EXPECT_EQ(observer_->ClipboardOwner(), other.Window());
        break;
      case Holds::Nothing:
        EXPECT_EQ(observer_->ClipboardOwner(), static_cast<xcb_window_t>(XCB_NONE));
        break;
      case Holds::ThisProgramsText:
        EXPECT_TRUE(clipboard.ownsClipboard());
        EXPECT_EQ(clipboard.text(), "copied here");
        EXPECT_TRUE(clipboard.image().isNull());
        break;
    }
    EXPECT_FALSE(other.WasAsked());  // not even for its formats
    other.Quit();
    EXPECT_TRUE(Done(other));
    return true;
  }

  // A drawing over before the window was told of the change is tried again.
  void ForEachChangeWhileDrawing(std::initializer_list<Change> changes) {
    for (const Change& c : changes) {
      SCOPED_TRACE(c.change);
      for (int tries = 1; !CopyImageDuring(c) && !HasFailure(); ++tries)
        ASSERT_LT(tries, 5) << "the drawing was over first each time";
    }
  }

  void Choose(const std::string& item) { window_->MenuBar().Dispatch(item); }

  AppState app_;
  std::unique_ptr<Window1> window_;
  std::string display_;
  std::unique_ptr<test::XClient> observer_;  // reads the server's state, and sends the marks
  xcb_atom_t markProperty_ = XCB_ATOM_NONE;
  std::unique_ptr<Marks> marks_;
  uint32_t marksSent_ = 0;
  std::vector<bool> drawingAtChange_;  // whether the picture was being drawn at each change told
  QImage picture_;  // what an undisturbed Copy Image puts on the clipboard
};

}  // namespace skein::test
