#pragma once
// A read-only, many-line text area that lays out only the lines on screen, so a log of
// millions of lines opens and scrolls as fast as a short one. Each line is cut for display
// as DisplayText cuts it and wraps at the area's width; the vertical scroll bar counts
// lines. The user can scroll, select with the mouse (a double click selects a word), and
// copy or select all from the keyboard, the context menu or the Edit menu. The selection
// is shown only while the area has the focus.

#include <QAbstractScrollArea>
#include <QString>
#include <compare>
#include <memory>
#include <string>
#include <vector>

#include "core/platform/TextBlocks.h"

class QTextLayout;

namespace skein {

class TextLinesView : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit TextLinesView(QWidget* parent = nullptr);
  ~TextLinesView() override;

  // The whole content, UTF-8 lines ended by "\n" (the text after the last "\n" is one
  // more line, empty when the text ends with "\n"), read where it lies in its blocks.
  // Clears the selection. The text is taken only once its lines are found: on a failure
  // it stays with the caller.
  void SetText(TextBlocks&& text);
  void SetText(std::string&& text);
  // The content as shown: every line cut for display, joined by "\n".
  QString Text() const;
  bool Empty() const { return text_.Empty(); }
  int LineCount() const { return static_cast<int>(starts_.size()); }
  // The line as shown.
  QString Line(int line) const;

  bool HasSelection() const { return anchor_ != cursor_; }
  QString SelectedText() const;
  void SelectAll();
  // Puts the selected text on the clipboard; nothing without a selection.
  void Copy() const;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // A place in the shown text: a line and a character offset in its shown form.
  struct Position {
    int line = 0;
    int column = 0;
    auto operator<=>(const Position&) const = default;
  };
  struct Laid {
    int line;
    int top;  // in viewport pixels
    std::unique_ptr<QTextLayout> layout;
  };

  std::unique_ptr<QTextLayout> LayOut(int line) const;
  // The lines from the top line down to the bottom of the viewport, laid out.
  std::vector<Laid> Visible() const;
  Position PositionAt(QPoint point) const;
  void UpdateScrollRange();
  int TextWidth() const;

  TextBlocks text_;
  std::vector<size_t> blockStarts_;  // where each block begins in the whole text
  std::vector<size_t> starts_;       // where each line begins in the whole text
  Position anchor_;
  Position cursor_;
};

}  // namespace skein
