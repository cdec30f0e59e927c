/*
 * A read-only text window that shows the list of changes under the main menu bar. File Close in
 * that menu closes it. It emits closed only when a close is accepted, so listeners learn when the
 * window really went away.
 */
#include "app/ChangesWindow.h"

#include <QCloseEvent>
#include <QPlainTextEdit>

#include "app/MenuBar.h"
#include "platform/qt/DisplayText.h"

namespace skein {

ChangesWindow::ChangesWindow(QWidget* parent) : QMainWindow(parent) {
  setObjectName("ChangesWindow");
  setWindowTitle("The following changes were made");
  menuBar_ = BuildMainMenuBar(*this);
  textArea_ = new QPlainTextEdit(this);
  textArea_->setObjectName("TextArea1");
  textArea_->setReadOnly(true);
  textArea_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  textArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  textArea_->setTabChangesFocus(true);
  setCentralWidget(textArea_);
  setMinimumSize(64, 64);
  setMaximumSize(32000, 32000);
  // The menu bar's height is added only when the bar is drawn inside the window, so the text area
  // gets about 400 pixels either way.
  resize(600, 400 + (menuBar()->isNativeMenuBar() ? 0 : menuBar()->sizeHint().height()));
  menuBar_->Handlers().Register("FileClose", [this] {
    close();
    return true;
  });
  menuBar_->UpdateEnabling();
}

void ChangesWindow::SetText(const std::string& text) { textArea_->setPlainText(DisplayLines(text)); }

QString ChangesWindow::Text() const { return textArea_->toPlainText(); }

void ChangesWindow::closeEvent(QCloseEvent* event) {
  // The base handler runs first; after it, the event's accepted flag tells whether the window is
  // really closing.
  QMainWindow::closeEvent(event);
  if (event->isAccepted()) emit closed();
}

}  // namespace skein
