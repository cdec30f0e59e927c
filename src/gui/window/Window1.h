#pragma once
// The main window: shows the headless WindowState through Qt views of its 58 controls,
// routes the user's commands to it, opens with the preferences and keeps its bounds in
// them. There is one for the whole run, reached through Instance().

#include <QMainWindow>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/shell/AppState.h"
#include "core/shell/MenuHandlers.h"
#include "core/state/WindowState.h"
#include "core/window/WindowBounds.h"
#include "core/window/WindowLayout.h"

class QTabWidget;

namespace skein {

class CanvasView;
class ListBoxView;
class MainMenuBar;

class Window1 : public QMainWindow {
  Q_OBJECT
 public:
  explicit Window1(AppState& app, QWidget* parent = nullptr);
  ~Window1() override;

  // The main window while it exists; null otherwise.
  static Window1* Instance();

  WindowState& State() { return state_; }

  // The opening: colour scale, sliders and bounds from the preferences, an empty
  // project, the random generator, the waterfall scales.
  void Event_Open();
  // Whether closing must be cancelled (a changed project the user wants to keep open).
  bool Event_CancelClose();
  void SetOurPositionFromSaved();

  // Menu handlers of this window, by item name; they run before the application's.
  void RegisterHandler(const std::string& itemName, MenuHandlers::Handler handler);
  MenuHandlers& Handlers();
  MainMenuBar& MenuBar() { return *menuBar_; }

  // Brings every view up to date with its headless control (also done after each command).
  void SyncViews();

  // The controls by name, as made from the layout table.
  QObject* Control(const std::string& name) const;
  ListBoxView* ListView(const std::string& name) const;
  CanvasView* Canvas(const std::string& name) const;
  QTabWidget* TabPanel1() const { return tabs_; }
  std::vector<std::string> ControlNames() const;
  // A control's bounds in window coordinates (the content area's).
  QRect ControlBounds(const std::string& name) const;
  QWidget* ContentArea() const { return content_; }

  // The screens the saved bounds are tested against; the real screens unless set.
  void SetScreens(std::vector<ScreenRect> screens) { screens_ = std::move(screens); }

  // Set by the project commands: true cancels closing (offer to save first).
  std::function<bool()> cancelClose;
  // Set by the application: closing the main window is a quit request.
  std::function<void()> onCloseRequest;
  // The quit was approved: the window closes without asking again.
  void AllowClose() { closeAllowed_ = true; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  struct Placed {
    const ControlDescription* desc;
    QWidget* widget;
  };

  void Layout();
  void CreateControls();
  void CreateControl(const ControlDescription& desc);
  QWidget* CreateListBox(const ControlDescription& desc);
  void AddMenuHandlers();
  void PlaceControls(const QSize& content);
  void ShowPage(int page);
  void Event_Resized();
  void Event_Moved();
  void StoreBounds();
  void Event_EnableMenuItems(MainMenuBar& bar);
  std::vector<ScreenRect> Screens() const;
  int MenuBarHeight() const;

  WindowState state_;
  MainMenuBar* menuBar_ = nullptr;
  QWidget* content_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  std::vector<Placed> placed_;
  std::vector<QObject*> created_;  // every control in creation order, the timer included
  std::vector<std::function<void()>> syncs_;
  int syncHook_ = 0;
  int shownPage_ = -1;
  bool closeAllowed_ = false;
  std::optional<std::vector<ScreenRect>> screens_;
};

}  // namespace skein
