/*
 * Gives the main window a newly made data set, its title and a 1264 by 722 starting size.
 */
#include "ui/mainwindow/Window1.h"

namespace skein {

Window1::Window1(AppState& app, QWidget* parent) : QMainWindow(parent), state_(app) {
  state_.theDataSet = MakeNewDataSet();
  state_.title = "Tarnwick Skeinmap";
  setWindowTitle(QString::fromStdString(state_.title));
  resize(1264, 722);
}

}  // namespace skein
