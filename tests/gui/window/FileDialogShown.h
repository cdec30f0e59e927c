#pragma once
// The file dialog that File > Open shows when the window's dialogs are the program's own
// (QtDialogs), not a script's: the toolkit's own dialog, opened with the user's Ctrl+O and
// handled while it shows, from within its own event loop.

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>

namespace skein::test {

// The field where the user types the file's name.
inline QLineEdit* FileNameField(QFileDialog& dialog) { return dialog.findChild<QLineEdit*>("fileNameEdit"); }

// Presses Ctrl+O in `window` and runs `whileShown` on the file dialog once its name field
// shows; returns once the dialog has gone, closed by `whileShown` or else given up. False
// when no such dialog showed, or it did not go.
inline bool WhileFileDialogShows(QWidget& window, const std::function<void(QFileDialog&)>& whileShown) {
  QPointer<QFileDialog> shown;
  bool ran = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    QLineEdit* name = dialog ? FileNameField(*dialog) : nullptr;
    if (ran || !name || !name->isVisible()) return;
    ran = true;
    poll.stop();
    shown = dialog;
    whileShown(*dialog);
    if (shown && shown->isVisible()) shown->reject();
  });
  poll.start(5);
  window.activateWindow();
  if (!QTest::qWaitForWindowActive(&window)) return false;
  QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
  return ran && shown.isNull();
}

}  // namespace skein::test
