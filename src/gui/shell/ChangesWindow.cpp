/*
 * Builds the changes window: the shared menu bar, with File Close registered for this window, over
 * a TextLinesView holding the log. closed is emitted only for an accepted close.
 */
#include "gui/shell/ChangesWindow.h"

#include <QCloseEvent>

#include "gui/platform/TextLinesView.h"
#include "gui/shell/MenuBar.h"

namespace skein {

ChangesWindow::ChangesWindow(QWidget* parent) : QMainWindow(parent) {
  setObjectName("ChangesWindow");
  setWindowTitle("The following changes were made");
  menuBar_ = BuildMainMenuBar(*this);
  // Lays out only the lines on screen: the log of a busy band runs to millions of lines.
  textArea_ = new TextLinesView(this);
  textArea_->setObjectName("TextArea1");
  setCentralWidget(textArea_);
  setMinimumSize(64, 64);
  setMaximumSize(32000, 32000);
  // The menu bar's height is added only when the bar sits inside the window, so the text area is
  // about 600 by 400 either way.
  resize(600, 400 + (menuBar()->isNativeMenuBar() ? 0 : menuBar()->sizeHint().height()));
  menuBar_->Handlers().Register("FileClose", [this] {
    close();
    return true;
  });
  // Run after Close is registered, so the item's enabling counts that handler.
  menuBar_->UpdateEnabling();
}

void ChangesWindow::SetText(TextBlocks&& text) { textArea_->SetText(std::move(text)); }

void ChangesWindow::SetText(std::string&& text) { textArea_->SetText(std::move(text)); }

QString ChangesWindow::Text() const { return textArea_->Text(); }

void ChangesWindow::closeEvent(QCloseEvent* event) {
  QMainWindow::closeEvent(event);
  // The base class may have ignored the close; nothing is emitted then.
  if (event->isAccepted()) emit closed();
}

}  // namespace skein
