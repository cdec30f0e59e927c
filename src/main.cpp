/*
 * Creates the Qt application and app state, opens the app, runs events.
 */
#include <QApplication>

#include "app/App.h"
#include "app/AppState.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  skein::AppState state;
  skein::App app(state);
  app.Event_Open();
  return application.exec();
}
