/*
 * Builds the Qt application, the shared state and the App object, runs start-up, then the event
 * loop until a quit ends it.
 */
#include <QApplication>

#include "core/shell/AppState.h"
#include "gui/app/App.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  skein::AppState state;
  skein::App app(state);
  app.Event_Open();
  return application.exec();
}
