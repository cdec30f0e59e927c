#pragma once
// One QApplication for a GUI test binary, made on first use (the tests run offscreen)
// and destroyed when the test run ends, before the process's own exit handlers.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

namespace skein {

class QtTestEnvironment : public ::testing::Environment {
 public:
  void TearDown() override { app.reset(); }
  std::unique_ptr<QApplication> app;
};

inline QApplication& QtTestApp() {
  static int argc = 1;
  static char name[] = "skeinmap_gui_test";
  static char* argv[] = {name, nullptr};
  // GoogleTest owns the environments it is given.
  static QtTestEnvironment* environment = [] {
    auto* e = new QtTestEnvironment;
    ::testing::AddGlobalTestEnvironment(e);
    return e;
  }();
  if (!environment->app) environment->app = std::make_unique<QApplication>(argc, argv);
  return *environment->app;
}

}  // namespace skein
