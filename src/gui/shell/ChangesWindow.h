#pragma once
// A window showing one changes log, read-only, with the shared menu bar; File > Close
// closes it. Each showing of the log opens a new one.

#include <QMainWindow>
#include <string>

#include "core/platform/TextBlocks.h"

namespace skein {

class MainMenuBar;
class TextLinesView;

class ChangesWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit ChangesWindow(QWidget* parent = nullptr);

  // The whole content of the text area, as UTF-8 text, and as shown (each line cut).
  // Takes the text only when it is shown; on a failure it stays with the caller.
  void SetText(TextBlocks&& text);
  void SetText(std::string&& text);
  QString Text() const;

  MainMenuBar& MenuBar() { return *menuBar_; }
  TextLinesView& TextArea() { return *textArea_; }

 signals:
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  MainMenuBar* menuBar_;
  TextLinesView* textArea_;
};

}  // namespace skein
