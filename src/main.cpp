#include <QApplication>

#include "app/AppState.h"
#include "ui/mainwindow/Window1.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  skein::AppState app;
  skein::Window1 window(app);
  window.show();
  return application.exec();
}
