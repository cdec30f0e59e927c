#pragma once
// The real main window, offscreen, with the one network that Update Networks builds from
// AddJoiningMessages(n) shown on its "Diagram" page. For the benchmarks of large diagrams.

#include <QApplication>
#include <QTabWidget>
#include <memory>
#include <string>

#include "core/maintenance/RecomputeChains.h"
#include "core/shell/AppState.h"
#include "core/shell/ScriptedDialogs.h"
#include "core/window/WindowLayout.h"
#include "gui/app/App.h"
#include "gui/platform/Command.h"
#include "gui/window/Window1.h"
#include "support/JoinedNetwork.h"

namespace skein::bench {

struct JoinedNetworkWindow {
  JoinedNetworkWindow(const std::string& dataFolder, int n) : app(std::make_unique<App>(appState, dataFolder)) {
    app->Event_Open();
    appState.dialogs = std::make_shared<ScriptedDialogs>();
    WindowState& state = Window().State();
    state.CheckBoxAddFrequencyNets.SetValue(false);
    AddJoiningMessages(state.Project(), n);
    RunCommand([&] { DoUpdateNetworks(state); });
    Window().TabPanel1()->setCurrentIndex(kDiagramPage);
    QApplication::processEvents();
  }

  Window1& Window() { return *app->MainWindow(); }

  AppState appState;
  std::unique_ptr<App> app;
};

}  // namespace skein::bench
