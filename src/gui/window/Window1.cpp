#include "gui/window/Window1.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalBlocker>
#include <QTabWidget>
#include <algorithm>
#include <memory>
#include <stdexcept>

#include "core/shell/AppServices.h"
#include "core/state/DiagramScroll.h"
#include "core/window/ColorTable.h"
#include "core/window/ControlHandlers.h"
#include "core/window/ControlOpen.h"
#include "core/window/ControlRegistry.h"
#include "gui/dialogs/ListDialogs.h"
#include "gui/platform/CanvasView.h"
#include "gui/platform/Command.h"
#include "gui/platform/ControlViews.h"
#include "gui/platform/DisplayText.h"
#include "gui/platform/DragsIn.h"
#include "gui/platform/UserClipboard.h"
#include "gui/platform/ListBoxView.h"
#include "gui/shell/MenuBar.h"
#include "gui/window/DiagramCanvas.h"
#include "gui/window/DiagramInteraction.h"
#include "gui/window/StatisticsPaint.h"
#include "gui/window/WaterfallCanvasBinding.h"

namespace skein {

namespace {

Window1* theWindow = nullptr;

// The window's content area: every control is placed in its coordinates, which are
// the window coordinates of the layout table, also for controls shown on a page.
class ContentAreaWidget : public QWidget {
 public:
  ContentAreaWidget(QWidget* parent, std::function<void(const QSize&)> onResize)
      : QWidget(parent), onResize_(std::move(onResize)) {
    setObjectName("ContentArea");
  }
  QSize sizeHint() const override { return {kDesignWidth, kDesignHeight}; }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    onResize_(size());
  }

 private:
  std::function<void(const QSize&)> onResize_;
};

template <class Control>
Control& Need(Control* control, const std::string& name) {
  if (!control) throw std::logic_error("The main window has no control named " + name + ".");
  return *control;
}

int ToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, -kWindowMaximumSize, kWindowMaximumSize)); }

// A stored row index selects a row of the menu, brought into its rows.
void SelectClamped(PopupMenu& menu, int64_t row) {
  if (menu.RowCount() == 0) return;
  menu.SetListIndex(std::clamp<int64_t>(row, 0, menu.RowCount() - 1));
}

}  // namespace

Window1::Window1(AppState& app, QWidget* parent) : QMainWindow(parent), state_(app) {
  theWindow = this;
  setObjectName("Window1");
  Layout();
  UserClipboard::OfApplication();  // sees the other programs' copies from now on
  DragsIn::Watch();  // and every drag over the windows, and what takes it
  CreateControls();
  WindowEffects effects;
  effects.applyMemberMenuEffect = [this](const MemberMenuEffect& effect) {
    if (effect.clipboardText) UserClipboard::OfApplication().SetText(QString::fromStdString(*effect.clipboardText));
    if (auto* canvas = qobject_cast<QWidget*>(Control("Canvas1")); canvas && effect.redrawDiagram) canvas->update();
  };
  effects.lists = MakeListWindowOpeners(state_, this);
  effects.lists.redrawDiagram = [this] {
    if (auto* canvas = qobject_cast<QWidget*>(Control("Canvas1"))) canvas->update();
  };
  BindControlHandlers(state_, effects);
  AddMenuHandlers();
  syncs_.push_back(BindWaterfallCanvas(*this));
  BindDiagramInteraction(*this);
  syncHook_ = AddSyncHook([this] { SyncViews(); });
  SyncViews();
}

Window1::~Window1() {
  RemoveSyncHook(syncHook_);
  // The views show controls of state_, which goes before the window's own children do;
  // so the views go first, and the menu bar stops asking this window.
  menuBar_->onEnableMenuItems = nullptr;
  std::unique_ptr<QWidget>(takeCentralWidget()).reset();
  if (theWindow == this) theWindow = nullptr;
}

Window1* Window1::Instance() { return theWindow; }

// ---- building ----

void Window1::Layout() {
  menuBar_ = BuildMainMenuBar(*this);
  menuBar_->onEnableMenuItems = [this](MainMenuBar& bar) { Event_EnableMenuItems(bar); };
  content_ = new ContentAreaWidget(this, [this](const QSize& size) { PlaceControls(size); });
  setCentralWidget(content_);
  setWindowTitle(DisplayTitle(state_.title));
  setMinimumSize(kWindowMinimumSize, kWindowMinimumSize);
  setMaximumSize(kWindowMaximumSize, kWindowMaximumSize);
  resize(kDesignWidth, kDesignHeight + MenuBarHeight());
}

int Window1::MenuBarHeight() const { return menuBar()->isNativeMenuBar() ? 0 : menuBar()->sizeHint().height(); }

void Window1::CreateControls() {
  for (const ControlDescription& desc : MainWindowControls()) CreateControl(desc);
  // The waterfall's minimum menu names itself when the pointer rests on it.
  if (auto* minimum = qobject_cast<PopupMenuView*>(Control("PopupMenuMinToDisplayCallsign"))) {
    minimum->onMouseEnter = [this] { MyShowToolTip(state_.app, "Minimum"); };
    minimum->onMouseExit = [this] { state_.app.dialogs->HideToolTip(); };
  }
  RunControlOpenHandlers(state_);
  PlaceControls({kDesignWidth, kDesignHeight});
  ShowPage(static_cast<int>(state_.tabPanelValue));
}

void Window1::CreateControl(const ControlDescription& desc) {
  const std::string& name = desc.name;
  QWidget* widget = nullptr;
  switch (desc.kind) {
    case ControlKind::Timer: {
      auto* timer = new TimerView(Need(FindTimer(state_, name), name), this);
      syncs_.push_back([timer] { timer->Sync(); });
      created_.push_back(timer);
      return;
    }
    case ControlKind::TabPanel: {
      tabs_ = new QTabWidget(content_);
      tabs_->setObjectName(QString::fromStdString(name));
      for (const std::string& caption : TabPanelCaptions()) {
        auto* page = new QWidget(tabs_);
        page->setObjectName(QString::fromStdString(name + " " + caption));
        tabs_->addTab(page, QString::fromStdString(caption));
      }
      // Choosing a tab only changes which controls show; no handler runs.
      connect(tabs_, &QTabWidget::currentChanged, this, [this](int page) {
        RunCommand([this, page] { state_.tabPanelValue = page; });
      });
      widget = tabs_;
      break;
    }
    case ControlKind::Label: {
      auto* label = new LabelView(Need(FindLabel(state_, name), name), content_);
      syncs_.push_back([label] { label->Sync(); });
      widget = label;
      break;
    }
    case ControlKind::ListBox:
      widget = CreateListBox(desc);
      break;
    case ControlKind::PopupMenu: {
      auto* menu = new PopupMenuView(Need(FindPopupMenu(state_, name), name), content_);
      syncs_.push_back([menu] { menu->Sync(); });
      widget = menu;
      break;
    }
    case ControlKind::CheckBox: {
      auto* box = new CheckBoxView(Need(FindCheckBox(state_, name), name), content_);
      syncs_.push_back([box] { box->Sync(); });
      widget = box;
      break;
    }
    case ControlKind::Slider: {
      auto* slider = new SliderView(Need(FindRangeControl(state_, name), name), content_);
      syncs_.push_back([slider] { slider->Sync(); });
      widget = slider;
      break;
    }
    case ControlKind::ScrollBar: {
      const bool vertical = desc.bounds.height > desc.bounds.width;
      auto* bar = new ScrollBarView(Need(FindRangeControl(state_, name), name), vertical, content_);
      syncs_.push_back([bar] { bar->Sync(); });
      widget = bar;
      break;
    }
    case ControlKind::Canvas: {
      auto* canvas = new CanvasView(name, content_);
      if (name == state_.Canvas1.Name()) ConnectDiagramCanvas(state_, *canvas);
      widget = canvas;
      break;
    }
    case ControlKind::PushButton:
      widget = new PushButtonView(Need(FindPushButton(state_, name), name), content_);
      break;
    case ControlKind::TextField: {
      auto* field = new TextFieldView(Need(FindTextField(state_, name), name), name, content_);
      syncs_.push_back([field] { field->Sync(); });
      widget = field;
      break;
    }
  }
  widget->setProperty("page", desc.page);
  placed_.push_back({&desc, widget});
  created_.push_back(widget);
}

QWidget* Window1::CreateListBox(const ControlDescription& desc) {
  auto* view = new ListBoxView(Need(FindListBox(state_, desc.name), desc.name), content_);
  if (desc.horizontalScrollBar) view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  view->SetGridLines(desc.gridLines);
  // The statistics rows stand for fixed bands; a click on a heading leaves them in place.
  if (desc.name == "ListboxTimeFrequencyStatistics") {
    view->SetSortable(false);
    BindStatisticsPaint(*view, state_);
  }
  syncs_.push_back([view] { view->Sync(); });
  return view;
}

// ---- placing and pages ----

void Window1::PlaceControls(const QSize& content) {
  const int dw = content.width() - kDesignWidth;
  const int dh = content.height() - kDesignHeight;
  for (const Placed& p : placed_) {
    const LayoutRect r = PlaceLocked(p.desc->bounds, p.desc->locks, dw, dh);
    p.widget->setGeometry(r.x, r.y, r.width, r.height);
    if (p.desc->name == state_.Canvas1.Name()) state_.Canvas1.SetSize(r.width, r.height);
  }
}

void Window1::ShowPage(int page) {
  shownPage_ = page;
  for (const Placed& p : placed_) {
    if (p.desc->page >= 0) p.widget->setVisible(p.desc->page == page);
  }
  menuBar_->UpdateEnabling();
}

// ---- syncing ----

void Window1::SyncViews() {
  for (const auto& sync : syncs_) sync();
  const QString title = DisplayTitle(state_.title);
  if (windowTitle() != title) setWindowTitle(title);
  const int page = static_cast<int>(std::clamp<int64_t>(state_.tabPanelValue, 0, tabs_->count() - 1));
  if (tabs_->currentIndex() != page) {
    const QSignalBlocker block(tabs_);
    tabs_->setCurrentIndex(page);
  }
  if (page != shownPage_) ShowPage(page);
}

// ---- lookups ----

QObject* Window1::Control(const std::string& name) const {
  for (QObject* o : created_) {
    if (o->objectName().toStdString() == name) return o;
  }
  return nullptr;
}

ListBoxView* Window1::ListView(const std::string& name) const { return qobject_cast<ListBoxView*>(Control(name)); }

CanvasView* Window1::Canvas(const std::string& name) const { return qobject_cast<CanvasView*>(Control(name)); }

std::vector<std::string> Window1::ControlNames() const {
  std::vector<std::string> names;
  for (QObject* o : created_) names.push_back(o->objectName().toStdString());
  return names;
}

QRect Window1::ControlBounds(const std::string& name) const {
  auto* widget = qobject_cast<QWidget*>(Control(name));
  return widget ? widget->geometry() : QRect();
}

// ---- menus ----

MenuHandlers& Window1::Handlers() { return menuBar_->Handlers(); }

void Window1::RegisterHandler(const std::string& itemName, MenuHandlers::Handler handler) {
  Handlers().Register(itemName, std::move(handler));
  menuBar_->UpdateEnabling();
}

void Window1::Event_EnableMenuItems(MainMenuBar& bar) {
  if (QAction* replot = bar.Action("EditReplotCallsigns")) {
    replot->setEnabled(Handlers().Has("EditReplotCallsigns") && state_.tabPanelValue == kDiagramPage);
  }
}

// ---- opening ----

void Window1::Event_Open() {
  MakeColorTable(state_);
  state_.removeUnusedNodesDict =
      std::make_shared<std::unordered_map<std::string, std::shared_ptr<NetworkDiagramNodeClass>>>();
  // Set before the bounds are restored, so the sliders' handlers store nothing yet.
  const Preferences& prefs = state_.app.prefs;
  state_.SliderL.SetValue(prefs.prefsSpringLength);
  state_.SliderSpring.SetValue(prefs.prefsSpringConstant);
  state_.SliderRepulsive.SetValue(prefs.prefsRepulsion);
  SetOurPositionFromSaved();
  state_.theDataSet = MakeNewDataSet();
  state_.title = "Tarnwick Skeinmap";
  state_.clickedNode.reset();
  state_.rand = std::make_shared<RandomSource>(ClockSeed());
  SetScrollBars(state_);
  SelectClamped(state_.PopupMenuWaterfallSecondsPerLine, state_.app.prefs.prefsWaterfallSecsPerLineIndex);
  SelectClamped(state_.PopupMenuWaterfallkHzPerPixel, state_.app.prefs.prefsWaterfallkHzPerPixelIndex);
  state_.waterfallXOffset = 170;
  state_.waterfallYOffset = 30;
  SyncViews();
}

bool Window1::Event_CancelClose() { return cancelClose ? cancelClose() : false; }

// ---- bounds ----

std::vector<ScreenRect> Window1::Screens() const {
  if (screens_) return *screens_;
  std::vector<ScreenRect> screens;
  for (const QScreen* s : QGuiApplication::screens()) {
    const QRect g = s->geometry();
    screens.push_back({g.x(), g.y(), g.width(), g.height()});
  }
  return screens;
}

void Window1::SetOurPositionFromSaved() {
  Preferences& p = state_.app.prefs;
  if (p.savedWidth == 0 || p.savedHeight == 0) {
    StoreBounds();
    state_.didSetOurPositionFromSaved = true;
    return;
  }
  const RestoredBounds r = BoundsFromSaved(p.savedXPos, p.savedYPos, p.savedWidth, p.savedHeight, Screens());
  // Moves and resizes made here store nothing: the flag is set afterwards.
  if (r.left || r.top) move(r.left ? ToInt(*r.left) : x(), r.top ? ToInt(*r.top) : y());
  if (r.width || r.height) resize(r.width ? ToInt(*r.width) : width(), r.height ? ToInt(*r.height) : height());
  state_.didSetOurPositionFromSaved = true;
}

void Window1::StoreBounds() {
  Preferences& p = state_.app.prefs;
  p.savedWidth = width();
  p.savedHeight = height();
  p.savedXPos = x();
  p.savedYPos = y();
}

void Window1::Event_Resized() {
  SetScrollBars(state_);
  if (state_.didSetOurPositionFromSaved) StoreBounds();
}

void Window1::Event_Moved() {
  if (state_.didSetOurPositionFromSaved) StoreBounds();
}

void Window1::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // As a command, so the views show the new scroll ranges now, not at the next event.
  RunCommand([this] { Event_Resized(); });
}

void Window1::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  Event_Moved();
}

void Window1::closeEvent(QCloseEvent* event) {
  if (closeAllowed_) {
    event->accept();
    return;
  }
  // Closing asks about a changed project, which must count an edit still open in a cell.
  if (!EndOpenEdits()) {
    event->ignore();
    return;
  }
  if (onCloseRequest) {
    // Closing the main window is a quit request; the application decides.
    event->ignore();
    RunCommand(onCloseRequest);
    return;
  }
  if (Event_CancelClose()) {
    event->ignore();
  } else {
    event->accept();
  }
}

}  // namespace skein
