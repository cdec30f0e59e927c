#pragma once

#include <QMainWindow>
#include <memory>

#include "app/AppState.h"
#include "ui/mainwindow/WindowState.h"

namespace skein {

// The main window: shows the headless state and routes the user's commands to it.
class Window1 : public QMainWindow {
  Q_OBJECT
 public:
  explicit Window1(AppState& app, QWidget* parent = nullptr);

  WindowState& State() { return state_; }

 private:
  WindowState state_;
};

}  // namespace skein
