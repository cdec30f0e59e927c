// A network too large to draw or lay out on the window's thread, in the real window
// offscreen: its picture is drawn beside the window and is the one the paint would draw,
// and goes with its project or when a small network is chosen; Copy Image draws it beside
// the window too; "Auto Arrange" runs its steps beside the window, shows them, and stops
// when unticked or when its worker fails.
// The tests wait for the drawing and the steps by running the event loop until they are
// there (they time nothing).

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "core/diagram/DiagramCopyBox.h"
#include "core/diagram/DiagramDrawing.h"
#include "core/diagram/DiagramLayout.h"
#include "core/maintenance/NetworkMenu.h"
#include "core/model/ProjectFile.h"
#include "core/shell/ScriptedDialogs.h"
#include "core/state/BackgroundLayout.h"
#include "core/state/DiagramMapping.h"
#include "core/state/LayoutWorker.h"
#include "core/window/WindowLayout.h"
#include "gui/platform/CanvasView.h"
#include "gui/platform/Command.h"
#include "gui/platform/ControlViews.h"
#include "gui/platform/PainterSurface.h"
#include "gui/platform/QtTestApp.h"
#include "gui/shell/MenuBar.h"
#include "gui/window/DiagramCanvas.h"
#include "gui/window/DiagramImageCopier.h"
#include "gui/window/ContextMenu.h"
#include "gui/window/DiagramRenderer.h"
#include "gui/window/LargeNetwork.h"
#include "gui/window/Window1.h"

using namespace skein;
using skein::test::EventsUntil;

namespace {

constexpr int kNodes = static_cast<int>(kBackgroundDrawingNodes) + 200;

class LargeDiagramWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QtTestApp();
    window_ = std::make_unique<Window1>(app_);
    window_->SetScreens({{0, 0, 1920, 1080}});
    window_->Event_Open();
    window_->show();
    QApplication::processEvents();
  }

  WindowState& State() { return window_->State(); }
  CanvasView& Canvas() { return *window_->Canvas("Canvas1"); }
  DiagramRenderer& Renderer() { return *Canvas().findChild<DiagramRenderer*>(); }
  ScriptedDialogs& Dialogs() { return static_cast<ScriptedDialogs&>(*app_.dialogs); }
  void Choose(const std::string& item) { window_->MenuBar().Dispatch(item); }

  // A file of this test's own folder under the build folder, holding `bytes`.
  std::string File(const std::string& name, const std::string& bytes) {
    const auto folder = std::filesystem::path(SKEINMAP_BUILD_DIR) / "large-diagram-window-test" /
                        ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(folder);
    const std::string path = (folder / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // A network of three members, one of them alone, small enough to be drawn in the paint.
  std::shared_ptr<NetworkClass> AddSmallNetwork() {
    auto n = std::make_shared<NetworkClass>();
    n->name = "Small";
    n->members = {"AB1", "CD2", "EF3"};
    for (int i = 0; i < 3; ++i) {
      auto node = std::make_shared<NetworkDiagramNodeClass>();
      node->x = 1700 + 200 * i;
      node->y = 1500;
      n->nodes.push_back(node);
    }
    n->toFromArray.assign(3, std::vector<int64_t>(3, 0));
    n->toFromArray[0][1] = 2;
    State().theDataSet->networks.push_back(n);
    RunCommand([&] { SetNetworkPopupMenu(State()); });
    return n;
  }

  // A large network (see LargeNetwork), shown on the diagram page.
  std::shared_ptr<NetworkClass> AddLargeNetwork(uint64_t seed = 3) {
    auto n = test::LargeNetwork(kNodes, seed, "Network " + std::to_string(seed));
    State().theDataSet->networks.push_back(n);
    RunCommand([&] { SetNetworkPopupMenu(State()); });
    window_->TabPanel1()->setCurrentIndex(kDiagramPage);
    QApplication::processEvents();
    return n;
  }

  // What the canvas's paint puts on a transparent picture of the canvas's size.
  QImage Painted(const std::function<void(QPainter&)>& paint) {
    QImage image(Canvas().size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(Canvas().font());
    paint(painter);
    return image;
  }
  QImage CanvasPaint() {
    return Painted([&](QPainter& p) { Canvas().onPaint(p, Canvas().rect()); });
  }
  QImage PaintedInThePaint() {
    return Painted([&](QPainter& p) { PaintDiagram(State(), p, QRectF(Canvas().rect())); });
  }
  // The canvas's paint once it starts no more drawing (null if that never comes).
  QImage SettledPaint() {
    for (int i = 0; i < 100; ++i) {
      if (!EventsUntil([&] { return !Renderer().Drawing(); })) break;
      QImage image = CanvasPaint();
      if (!Renderer().Drawing()) return image;
    }
    return {};
  }

  // The picture that Copy Image put on the clipboard when the command drew it: the selected
  // network's copy box, drawn at once on this thread.
  QImage CopiedInTheCommand() {
    const NetworkClass& network = *SelectedNetwork(State());
    const double width = static_cast<double>(State().theDataSet->width);
    const double height = static_cast<double>(State().theDataSet->height);
    const DiagramCopyBox box = ComputeDiagramCopyBox(network, State().theDataSet->width, State().theDataSet->height);
    QImage image(static_cast<int>(box.width), static_cast<int>(box.height), QImage::Format_RGB32);
    image.fill(QColor(220, 220, 220));
    QPainter painter(&image);
    painter.translate(-box.left, -box.top);
    painter.setClipRect(QRectF(0, 0, width, height), Qt::IntersectClip);
    PainterSurface g(painter, width, height);
    g.SetVisibleArea(QRectF(box.left, box.top, static_cast<double>(box.width), static_cast<double>(box.height)));
    DrawNetwork(network, g);
    return image;
  }
  DiagramImageCopier& Copier() { return *window_->findChild<DiagramImageCopier*>(); }
  // Counts the clipboard's changes from now on.
  const int& ClipboardChanges() {
    clipboardChanges_ = 0;
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, window_.get(),
                     [this] { ++clipboardChanges_; });
    return clipboardChanges_;
  }

  AppState app_;
  std::unique_ptr<Window1> window_;
  int clipboardChanges_ = 0;
};

TEST_F(LargeDiagramWindowTest, TheLargeNetworksPictureIsDrawnBesideAndIsTheOneThePaintWouldDraw) {
  auto n = AddLargeNetwork();
  ASSERT_TRUE(DiagramRenderer::DrawsInBackground(*n));
  EXPECT_EQ(SettledPaint(), PaintedInThePaint());
  // The read-out's records come with the picture.
  EXPECT_TRUE(State().lineCoordinates.DrawnFor(State().theDataSet, n));
  EXPECT_EQ(State().lineCoordinates.edges.size(), static_cast<size_t>(kNodes - 1));

  // A node moved, then the view scrolled: each comes in a picture of its own.
  RunCommand([&] {
    n->nodes[7]->x = 2100;
    n->nodes[7]->y = 1500;
    State().Canvas1.Refresh();
  });
  EXPECT_EQ(SettledPaint(), PaintedInThePaint());
  EXPECT_EQ(State().lineCoordinates.edges[6].receiver, (PointD{2100, 1500}));  // to node 7 from node 6
  RunCommand([&] { State().ScrollBarHorizontal.SetValue(State().ScrollBarHorizontal.Value() + 40); });
  EXPECT_EQ(SettledPaint(), PaintedInThePaint());
  EXPECT_FALSE(State().theDataSet->dirty);
}

// A drawing that fails (out of memory) is let go of: the renderer does not wait for it for
// good, and the next change is drawn.
TEST_F(LargeDiagramWindowTest, AFailedDrawingIsLetGoOfAndTheNextChangeIsDrawn) {
  DiagramRenderer::FailDrawingsForTests(1);
  auto n = AddLargeNetwork();
  CanvasPaint();
  ASSERT_TRUE(EventsUntil([&] { return !Renderer().Drawing(); }));
  RunCommand([&] { n->nodes[0]->x += 40; });
  EXPECT_EQ(SettledPaint(), PaintedInThePaint());
  EXPECT_TRUE(State().lineCoordinates.DrawnFor(State().theDataSet, n));
}

TEST_F(LargeDiagramWindowTest, ADrawingOfANetworkNoLongerShownIsCalledOff) {
  AddLargeNetwork(3);
  AddLargeNetwork(4);
  RunCommand([&] { State().PopupMenuNetworks.SetListIndex(0); });
  Canvas().repaint();  // the first network's drawing starts
  ASSERT_TRUE(Renderer().Drawing());
  RunCommand([&] { State().PopupMenuNetworks.SetListIndex(1); });
  Canvas().repaint();  // calls it off
  RunCommand([&] { State().PopupMenuNetworks.SetListIndex(0); });
  Canvas().repaint();
  EXPECT_EQ(SettledPaint(), PaintedInThePaint());
  RunCommand([&] { State().PopupMenuNetworks.SetListIndex(1); });
  EXPECT_EQ(SettledPaint(), PaintedInThePaint());
  EXPECT_TRUE(State().lineCoordinates.DrawnFor(State().theDataSet, State().theDataSet->networks[1]));
}

// What the diagram drew of a project goes with it, once its picture is shown or while it is
// still being drawn: the renderer holds no node of it, and the read-out has no records.
TEST_F(LargeDiagramWindowTest, AnotherProjectLetsGoOfTheLargeNetworkDrawnOfTheOldOne) {
  const std::string file = File("empty.prj", WriteProjectBytes(*MakeNewDataSet()));
  for (const std::string command : {"FileNewProject", "FileOpenProject", "FileOpenLastProject"}) {
    for (const bool underWay : {false, true}) {
      SCOPED_TRACE(command + (underWay ? " while drawing" : ""));
      std::weak_ptr<NetworkDiagramNodeClass> node;
      {
        auto n = AddLargeNetwork();
        ASSERT_FALSE(SettledPaint().isNull());
        ASSERT_FALSE(State().lineCoordinates.edges.empty());
        node = n->nodes[0];
        if (underWay) {
          RunCommand([&] { n->nodes[0]->x += 10; });
          Canvas().repaint();
          ASSERT_TRUE(Renderer().Drawing());
        }
      }
      if (command == "FileOpenProject") Dialogs().ExpectOpenFiles({file});
      app_.prefs.prefsLastUsedFilePath = file;
      Choose(command);
      ASSERT_TRUE(EventsUntil([&] { return !Renderer().Drawing(); }));
      EXPECT_TRUE(node.expired());
      EXPECT_TRUE(State().lineCoordinates.edges.empty());
      EXPECT_EQ(Dialogs().Verify(), "");
    }
  }
}

// A project file that cannot be read leaves the open project's picture in place, shown at
// once without drawing it again, and its records.
TEST_F(LargeDiagramWindowTest, ARefusedOpenKeepsThePictureOfTheOpenProject) {
  auto n = AddLargeNetwork();
  const QImage shown = SettledPaint();
  ASSERT_FALSE(shown.isNull());
  Dialogs().ExpectOpenFiles({File("damaged.prj", "damaged")});
  Dialogs().ExpectMessage("The project file \"damaged.prj\" is damaged and could not be read.");
  Choose("FileOpenProject");
  EXPECT_EQ(Dialogs().Verify(), "");
  EXPECT_EQ(CanvasPaint(), shown);
  EXPECT_FALSE(Renderer().Drawing());
  EXPECT_TRUE(State().lineCoordinates.DrawnFor(State().theDataSet, n));
}

// A small network is drawn in the paint: the large one's copies and picture go when it is
// chosen, and the large one is drawn afresh when it comes back.
TEST_F(LargeDiagramWindowTest, ChoosingASmallNetworkLetsGoOfTheLargeOnesDrawing) {
  auto large = AddLargeNetwork();
  AddSmallNetwork();
  for (const bool underWay : {false, true}) {
    SCOPED_TRACE(underWay ? "while drawing" : "shown");
    RunCommand([&] { State().PopupMenuNetworks.SetListIndex(0); });
    ASSERT_FALSE(SettledPaint().isNull());
    if (underWay) {
      RunCommand([&] { large->nodes[0]->x += 10; });
      Canvas().repaint();
      ASSERT_TRUE(Renderer().Drawing());
    }
    RunCommand([&] { State().PopupMenuNetworks.SetListIndex(1); });
    ASSERT_TRUE(EventsUntil([&] { return !Renderer().Drawing(); }));
    EXPECT_EQ(large->nodes[0].use_count(), 1);  // the network's own
  }
  RunCommand([&] { State().PopupMenuNetworks.SetListIndex(0); });
  EXPECT_EQ(SettledPaint(), PaintedInThePaint());
}

// Copy Image of a large network returns at once to the event loop; the picture, drawn
// beside the window, is the one the command drew before, and arrives once the loop runs.
TEST_F(LargeDiagramWindowTest, CopyImageOfALargeNetworkIsDrawnBesideAndIsThePictureOfBefore) {
  auto n = AddLargeNetwork();
  const QImage asked = CopiedInTheCommand();
  ASSERT_GT(asked.width(), 1000);
  QClipboard& clipboard = *QGuiApplication::clipboard();
  clipboard.clear();
  const int& changes = ClipboardChanges();
  Choose("EditCopyImage");
  EXPECT_TRUE(clipboard.image().isNull());
  EXPECT_TRUE(Copier().Copying());
  ASSERT_TRUE(EventsUntil([&] { return !Copier().Copying(); }));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(clipboard.image(), asked);
  EXPECT_FALSE(State().theDataSet->dirty);
}

// Asked again while a picture is drawn: only the latest comes. Asked for a small network
// meanwhile: that one, drawn in the command, stays.
TEST_F(LargeDiagramWindowTest, CopyImageAskedAgainWhileDrawingCopiesTheLatest) {
  auto n = AddLargeNetwork();
  QClipboard& clipboard = *QGuiApplication::clipboard();
  const int& changes = ClipboardChanges();
  Choose("EditCopyImage");
  RunCommand([&] { n->nodes[5]->x = 2900; });  // widens the box
  Choose("EditCopyImage");
  const QImage latest = CopiedInTheCommand();
  RunCommand([&] { n->nodes[6]->x = 3000; });
  ASSERT_TRUE(EventsUntil([&] { return !Copier().Copying(); }));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(clipboard.image(), latest);

  AddSmallNetwork();
  Choose("EditCopyImage");
  RunCommand([&] { State().PopupMenuNetworks.SetListIndex(1); });
  Choose("EditCopyImage");
  const QImage small = clipboard.image();
  EXPECT_EQ(small.size(), QSize(400, 80));  // AB1 and CD2, 200 apart, with the margins
  ASSERT_TRUE(EventsUntil([&] { return !Copier().Copying(); }));
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(clipboard.image(), small);
}

// The picture asked for comes even when another project was installed meanwhile; it
// touches none of the new project's records.
TEST_F(LargeDiagramWindowTest, CopyImageOfTheOldProjectStillComesAfterNew) {
  AddLargeNetwork();
  const QImage asked = CopiedInTheCommand();
  Choose("EditCopyImage");
  Choose("FileNewProject");
  ASSERT_TRUE(EventsUntil([&] { return !Copier().Copying(); }));
  EXPECT_EQ(QGuiApplication::clipboard()->image(), asked);
  EXPECT_TRUE(State().lineCoordinates.edges.empty());
  EXPECT_EQ(Dialogs().Verify(), "");
}

// A drawing that fails is reported as a failed command would be; the clipboard keeps what
// it held.
TEST_F(LargeDiagramWindowTest, AFailedCopyImageIsReported) {
  AddLargeNetwork();
  QGuiApplication::clipboard()->setText("before");
  std::vector<std::string> reported;
  SetFailureReporter([&](const std::string& message) { reported.push_back(message); });
  DiagramImageCopier copier(window_.get(), [](const DiagramImageCopier::Request&, const std::atomic<bool>&) -> QImage {
    throw std::runtime_error("there is no memory for the picture.");
  });
  copier.Copy(State());
  const bool done = EventsUntil([&] { return !copier.Copying(); });
  SetFailureReporter(nullptr);
  ASSERT_TRUE(done);
  EXPECT_EQ(reported,
            std::vector<std::string>{"The operation could not be completed: there is no memory for the picture."});
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
}

// The clipboard holds the user's last copy: a picture still being drawn, or waiting for its
// turn, is dropped once anything else is copied, here or in another program (which the
// clipboard tells as a change of owner). A Copy Image asked after that copy still comes.
TEST_F(LargeDiagramWindowTest, ACopyMadeWhileThePictureIsDrawnStaysOnTheClipboard) {
  auto n = AddLargeNetwork();
  RunCommand([&] {
    const PointD at = DiagramMapping::Of(*n).ToDiagram(100, 100);
    n->nodes[0]->x = at.x;
    n->nodes[0]->y = at.y;
  });
  QClipboard& clipboard = *QGuiApplication::clipboard();
  const struct {
    const char* copy;
    std::function<void()> make;
    QString copied;
  } copies[] = {
      {"text in another program", [&] { clipboard.setText("from elsewhere"); }, "from elsewhere"},
      {"Copy Callsign of a node",
       [&] { ASSERT_TRUE(test::ChooseFromContextMenu(Canvas(), {100, 100}, {"Copy Callsign"})); }, "K0"},
  };
  for (const bool twice : {false, true}) {
    for (const auto& c : copies) {
      SCOPED_TRACE(std::string(c.copy) + (twice ? ", a second Copy Image waiting" : ""));
      clipboard.clear();
      Choose("EditCopyImage");
      if (twice) Choose("EditCopyImage");
      ASSERT_TRUE(Copier().Copying());
      c.make();
      ASSERT_TRUE(EventsUntil([&] { return !Copier().Copying(); }));
      EXPECT_EQ(clipboard.text(), c.copied);
      EXPECT_TRUE(clipboard.image().isNull());
    }
  }

  const QImage asked = CopiedInTheCommand();
  Choose("EditCopyImage");
  clipboard.setText("from elsewhere");
  Choose("EditCopyImage");  // waits for the dropped one's thread
  ASSERT_TRUE(EventsUntil([&] { return !Copier().Copying(); }));
  EXPECT_EQ(clipboard.image(), asked);
}

// A clipboard emptied while the picture is drawn, by its owner going away or clearing it,
// holds no newer copy: the picture lands.
TEST_F(LargeDiagramWindowTest, ACopyImageLandsOnAClipboardEmptiedMeanwhile) {
  AddLargeNetwork();
  const QImage asked = CopiedInTheCommand();
  QClipboard& clipboard = *QGuiApplication::clipboard();
  const struct {
    const char* emptying;
    std::function<void()> empty;
  } emptyings[] = {
      {"set to none", [&] { clipboard.clear(); }},
      {"its owner gone, leaving no formats", [&] { clipboard.setMimeData(new QMimeData); }},
  };
  for (const bool twice : {false, true}) {
    for (const auto& e : emptyings) {
      SCOPED_TRACE(std::string(e.emptying) + (twice ? ", a second Copy Image waiting" : ""));
      clipboard.setText("copied before");
      Choose("EditCopyImage");
      if (twice) Choose("EditCopyImage");
      ASSERT_TRUE(Copier().Copying());
      e.empty();
      ASSERT_TRUE(EventsUntil([&] { return !Copier().Copying(); }));
      EXPECT_EQ(clipboard.image(), asked);
    }
  }
}

// A Copy Image that cannot start its drawing (no thread, no memory), or whose picture gets
// no memory, fails as a command does: reported, the clipboard as it was, and the next one
// comes. A drawing waiting for its turn starts outside the menu's command.
TEST_F(LargeDiagramWindowTest, ACopyImageThatCannotBeMadeIsReported) {
  auto large = AddLargeNetwork();
  AddSmallNetwork();
  const QImage largeImage = CopiedInTheCommand();
  const DiagramCopyBox box = ComputeDiagramCopyBox(*large, State().theDataSet->width, State().theDataSet->height);
  const std::string noMemory = "there is not enough memory for a picture of " + std::to_string(box.width) + " by " +
                               std::to_string(box.height) + " pixels.";
  const std::string noThread = std::make_error_code(std::errc::resource_unavailable_try_again).message();
  const struct {
    const char* failure;
    std::function<void()> fail;
    int network;
    int copies;  // Copy Image asked this many times in a row
    std::string reason;
  } cases[] = {
      {"no thread for the drawing", [] { DiagramImageCopier::FailStartsForTests(1); }, 0, 1, noThread},
      {"no thread for the one waiting", [] { DiagramImageCopier::FailStartsForTests(1); }, 0, 2, noThread},
      {"no memory for the picture", [] { FailCopyImagesForTests(1); }, 0, 1, noMemory},
      {"no memory for a small one", [] { FailCopyImagesForTests(1); }, 1, 1,
       "there is not enough memory for a picture of 400 by 80 pixels."},
  };
  std::vector<std::string> reported;
  SetFailureReporter([&](const std::string& message) { reported.push_back(message); });
  struct Restore {
    ~Restore() { SetFailureReporter(nullptr); }
  } restore;
  QClipboard& clipboard = *QGuiApplication::clipboard();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failure);
    reported.clear();
    RunCommand([&] { State().PopupMenuNetworks.SetListIndex(c.network); });
    clipboard.setText("before");
    if (c.copies == 1) c.fail();
    Choose("EditCopyImage");
    if (c.copies == 2) {
      c.fail();
      Choose("EditCopyImage");  // waits; its start is the one that fails
    }
    ASSERT_TRUE(EventsUntil([&] { return !Copier().Copying(); }));
    EXPECT_EQ(reported, std::vector<std::string>{kCommandFailedPrefix + c.reason});
    EXPECT_EQ(clipboard.text(), "before");
    EXPECT_TRUE(clipboard.image().isNull());
  }
  reported.clear();
  RunCommand([&] { State().PopupMenuNetworks.SetListIndex(0); });
  Choose("EditCopyImage");
  ASSERT_TRUE(EventsUntil([&] { return !Copier().Copying(); }));
  EXPECT_EQ(clipboard.image(), largeImage);
  EXPECT_TRUE(reported.empty());
}

TEST_F(LargeDiagramWindowTest, AutoArrangeShowsTheStepsOfTheWorkerAndStopsWhenUnticked) {
  auto n = AddLargeNetwork();
  const double before = n->nodes[0]->x;
  auto* box = qobject_cast<QCheckBox*>(window_->Control("CheckBoxAutoArrange"));
  ASSERT_NE(box, nullptr);
  box->click();
  EXPECT_TRUE(State().TimerComputeForces.Running());

  // The timer hands over the worker's steps; the window answers between them.
  ASSERT_TRUE(EventsUntil([&] { return BackgroundLayoutOf(State()).StepsShown() >= kLayoutStepsPerTick; }));
  EXPECT_NE(n->nodes[0]->x, before);
  EXPECT_EQ(State().Label2.Text().rfind("L: 50   K_r: 22500   K_s: ", 0), 0u);
  ASSERT_TRUE(EventsUntil([&] { return !Renderer().Drawing(); }));

  box->click();
  EXPECT_FALSE(BackgroundLayoutOf(State()).Running());
  EXPECT_FALSE(qobject_cast<TimerView*>(window_->Control("TimerComputeForces"))->Active());
  const double stopped = n->nodes[0]->x;
  for (int i = 0; i < 20; ++i) QApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_EQ(n->nodes[0]->x, stopped);
  EXPECT_TRUE(State().theDataSet->dirty);  // ticking and unticking mark the project
}

// The worker's first hand-over fails, as when memory runs out in it.
TEST_F(LargeDiagramWindowTest, AFailedLayoutIsShownOnceUnticksAutoArrangeAndTickingAgainMovesTheNodes) {
  auto n = AddLargeNetwork();
  auto* box = qobject_cast<QCheckBox*>(window_->Control("CheckBoxAutoArrange"));
  auto* timer = qobject_cast<TimerView*>(window_->Control("TimerComputeForces"));
  struct Shown {
    std::string message;
    bool ticked, timerActive;
  };
  std::vector<Shown> shown;
  SetFailureReporter([&](const std::string& m) { shown.push_back({m, box->isChecked(), timer->Active()}); });
  struct Restore {
    ~Restore() { SetFailureReporter(nullptr); }
  } restore;
  const double before = n->nodes[0]->x;
  LayoutWorker::FailHandOversForTests(1);
  box->click();
  ASSERT_TRUE(EventsUntil([&] { return !shown.empty(); }));
  // Many periods of the timer later: still the one message, and nothing moves.
  for (int i = 0; i < 30; ++i) QApplication::processEvents(QEventLoop::AllEvents, 10);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].message, std::string(kCommandFailedPrefix) + std::bad_alloc().what());
  EXPECT_FALSE(shown[0].ticked);  // the window behind the message shows it stopped
  EXPECT_FALSE(shown[0].timerActive);
  ASSERT_FALSE(box->isChecked());
  EXPECT_FALSE(timer->Active());
  EXPECT_FALSE(BackgroundLayoutOf(State()).Running());
  EXPECT_EQ(n->nodes[0]->x, before);

  box->click();
  ASSERT_TRUE(EventsUntil([&] { return BackgroundLayoutOf(State()).StepsShown() >= kLayoutStepsPerTick; }));
  EXPECT_NE(n->nodes[0]->x, before);
  EXPECT_EQ(shown.size(), 1u);
  box->click();
}

TEST_F(LargeDiagramWindowTest, ClosingTheWindowWhileTheWorkersRunWaitsForThem) {
  auto n = AddLargeNetwork();
  qobject_cast<QCheckBox*>(window_->Control("CheckBoxAutoArrange"))->click();
  ASSERT_TRUE(EventsUntil([&] { return BackgroundLayoutOf(State()).Running() && !Renderer().Drawing(); }));
  n->nodes[0]->x += 50;
  Canvas().repaint();  // starts a drawing, whose notice no event loop has taken yet
  ASSERT_TRUE(Renderer().Drawing());
  Choose("EditCopyImage");
  ASSERT_TRUE(Copier().Copying());
  State().theDataSet->dirty = false;
  window_.reset();
  QApplication::processEvents();
}

}  // namespace
