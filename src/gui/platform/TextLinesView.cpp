/*
 * Keeps the whole log as TextBlocks and, once per SetText, indexes where every line and every
 * block begins; Line uses both indexes to find a line's bytes inside its block and cut them for
 * display. Nothing is laid out ahead of time: each paint, hit test and scroll-range update lays
 * out only the lines it needs through LayOut and Visible. The vertical scroll bar's value is the
 * index of the top line. The selection is the pair anchor_/cursor_ of shown positions, which
 * painting, SelectedText and Copy all read.
 */
#include "gui/platform/TextLinesView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "gui/platform/DisplayText.h"
#include "gui/platform/UserClipboard.h"

namespace skein {

namespace {

// The space around the text, as a plain text editor's document leaves it.
constexpr int kMargin = 4;

}  // namespace

TextLinesView::TextLinesView(QWidget* parent) : QAbstractScrollArea(parent) {
  UserClipboard::OfApplication();  // sees the other programs' copies from now on
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setBackgroundRole(QPalette::Base);
  // The scroll value counts lines, so one arrow or wheel step moves one line.
  verticalScrollBar()->setSingleStep(1);
  // With no blocks, starts_ gets its single 0, so LineCount is 1 and Line(0) shows an empty line.
  SetText(TextBlocks());
}

TextLinesView::~TextLinesView() = default;

void TextLinesView::SetText(TextBlocks&& text) {
  const std::vector<std::string>& blocks = text.Blocks();
  size_t lineEnds = 0;
  // The line ends are counted first so that starts_ is reserved exactly. For the blocks "a\nb\n"
  // and "c" there are 2 ends, and the loop below gives starts 0, 2, 4 and block starts 0, 4.
  for (const std::string& block : blocks) lineEnds += static_cast<size_t>(std::count(block.begin(), block.end(), '\n'));
  std::vector<size_t> blockStarts;
  blockStarts.reserve(blocks.size());
  std::vector<size_t> starts;
  starts.reserve(lineEnds + 1);
  starts.push_back(0);
  size_t base = 0;
  for (const std::string& block : blocks) {
    blockStarts.push_back(base);
    for (size_t at = block.find('\n'); at != std::string::npos; at = block.find('\n', at + 1))
      starts.push_back(base + at + 1);
    base += block.size();
  }
  // Every allocation is done by now; the move and the swaps below do not throw, so a failure above
  // leaves the caller's text and this view's old state as they were.
  text_ = std::move(text);
  blockStarts_.swap(blockStarts);
  starts_.swap(starts);
  // The old selection could name lines the new text does not have.
  anchor_ = cursor_ = {};
  UpdateScrollRange();
  viewport()->update();
}

void TextLinesView::SetText(std::string&& text) {
  TextBlocks blocks(std::move(text));
  try {
    SetText(std::move(blocks));
  } catch (...) {
    // The text is given back to the caller's string before the exception goes on.
    text = std::move(blocks).Release();
    throw;
  }
}

QString TextLinesView::Line(int line) const {
  const auto at = static_cast<size_t>(line);
  const size_t from = starts_[at];
  const size_t end = at + 1 < starts_.size() ? starts_[at + 1] - 1 : text_.Size();
  if (blockStarts_.empty()) return DisplayText({});
  // No line spans two blocks: the line lies in the last block that begins at or before it.
  const size_t block = static_cast<size_t>(std::upper_bound(blockStarts_.begin(), blockStarts_.end(), from) -
                                           blockStarts_.begin()) - 1;
  return DisplayText(std::string_view(text_.Blocks()[block]).substr(from - blockStarts_[block], end - from));
}

// Each block but the last ends with "\n", so the blocks shown one after the other are the
// whole text shown.
QString TextLinesView::Text() const {
  // Empty text is shown as the display form of one empty line.
  if (text_.Blocks().empty()) return DisplayLines({});
  QString shown;
  for (const std::string& block : text_.Blocks()) shown += DisplayLines(block);
  return shown;
}

QString TextLinesView::SelectedText() const {
  // Position compares line first and then column, so a selection made upward or downward gives the
  // same range.
  const Position from = std::min(anchor_, cursor_);
  const Position to = std::max(anchor_, cursor_);
  QString out;
  for (int line = from.line; line <= to.line; ++line) {
    const QString shown = Line(line);
    const int start = line == from.line ? from.column : 0;
    // A middle line is taken whole, and the "\n" added below joins it to the next one.
    const int end = line == to.line ? to.column : static_cast<int>(shown.size());
    out += shown.mid(start, end - start);
    if (line != to.line) out += '\n';
  }
  return out;
}

void TextLinesView::SelectAll() {
  anchor_ = {};
  const int last = LineCount() - 1;
  cursor_ = {last, static_cast<int>(Line(last).size())};
  viewport()->update();
}

// As every copy the user asks for: not over another program's copy made since.
void TextLinesView::Copy() const {
  if (HasSelection()) UserClipboard::OfApplication().SetText(SelectedText());
}

// At least 1, so that a viewport narrower than its margins still gives a positive wrap width.
int TextLinesView::TextWidth() const { return std::max(viewport()->width() - 2 * kMargin, 1); }

std::unique_ptr<QTextLayout> TextLinesView::LayOut(int line) const {
  auto layout = std::make_unique<QTextLayout>(Line(line), font());
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  // The log is the program's own left-to-right text: a right-to-left callsign at the start
  // of a line must not turn the whole line around.
  option.setTextDirection(layoutDirection());
  layout->setTextOption(option);
  layout->setCacheEnabled(true);
  qreal height = 0;
  layout->beginLayout();
  // Each wrapped row gets the full width and sits under the last, so boundingRect spans every row
  // of the line.
  for (QTextLine row = layout->createLine(); row.isValid(); row = layout->createLine()) {
    row.setLineWidth(TextWidth());
    row.setPosition(QPointF(0, height));
    height += row.height();
  }
  layout->endLayout();
  return layout;
}

std::vector<TextLinesView::Laid> TextLinesView::Visible() const {
  std::vector<Laid> laid;
  int top = kMargin;
  // Starts at the scroll value and stops once a line's top passes the bottom, so the last line may
  // be partly hidden.
  for (int line = verticalScrollBar()->value(); line < LineCount() && top < viewport()->height(); ++line) {
    auto layout = LayOut(line);
    // Rounded up so that lines with fractional heights never overlap.
    const int height = static_cast<int>(std::ceil(layout->boundingRect().height()));
    laid.push_back({line, top, std::move(layout)});
    top += height;
  }
  return laid;
}

void TextLinesView::UpdateScrollRange() {
  // The last top line is the one from which the remaining lines just fit, so the end of
  // the text sits at the bottom as in a text editor; only lines near the end are laid out.
  const int room = viewport()->height() - kMargin;
  int top = LineCount();
  int filled = 0;
  while (top > 0) {
    const int height = static_cast<int>(std::ceil(LayOut(top - 1)->boundingRect().height()));
    // The last line is always counted, even when taller than the room. Room 100 with last lines of
    // 40 each: top goes to N-1 (40), then N-2 (80); the next would make 120, so the maximum is
    // N-2.
    if (filled + height > room && top < LineCount()) break;
    filled += height;
    --top;
  }
  QScrollBar* bar = verticalScrollBar();
  // The page step is a line count estimated from the font's spacing, never below 1.
  bar->setPageStep(std::max(1, room / std::max(1, fontMetrics().lineSpacing())));
  bar->setRange(0, top);
}

bool TextLinesView::event(QEvent* event) {
  // The area's own copy and select-all keys come before any menu shortcut.
  if (event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Accepting the override keeps a menu action that shares the key from taking it, so
    // keyPressEvent receives it.
    if (key == QKeySequence::Copy || key == QKeySequence::SelectAll) {
      event->accept();
      return true;
    }
  }
  return QAbstractScrollArea::event(event);
}

void TextLinesView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  const Position from = std::min(anchor_, cursor_);
  const Position to = std::max(anchor_, cursor_);
  const bool showSelection = HasSelection() && hasFocus();
  QTextCharFormat selected;
  selected.setBackground(palette().brush(QPalette::Highlight));
  selected.setForeground(palette().brush(QPalette::HighlightedText));
  painter.setPen(palette().color(QPalette::Text));
  for (const Laid& laid : Visible()) {
    QList<QTextLayout::FormatRange> ranges;
    if (showSelection && laid.line >= from.line && laid.line <= to.line) {
      const int start = laid.line == from.line ? from.column : 0;
      // The last line of the range ends at the cursor column and every other line at the end of
      // its shown text; an empty range adds no format.
      const int end = laid.line == to.line ? to.column : static_cast<int>(laid.layout->text().size());
      if (end > start) ranges.push_back({start, end - start, selected});
    }
    laid.layout->draw(&painter, QPointF(kMargin, laid.top), ranges);
  }
}

void TextLinesView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollRange();
}

TextLinesView::Position TextLinesView::PositionAt(QPoint point) const {
  const std::vector<Laid> laid = Visible();
  if (laid.empty()) return {};
  // A point above the first laid line goes to its start, and a point below every line goes to the
  // end of the last one laid.
  if (point.y() < laid.front().top) return {laid.front().line, 0};
  for (const Laid& l : laid) {
    const QTextLayout& layout = *l.layout;
    const qreal y = point.y() - l.top;
    if (y >= layout.boundingRect().height()) continue;
    for (int i = 0; i < layout.lineCount(); ++i) {
      const QTextLine row = layout.lineAt(i);
      // A point in the last row's line, even past its bottom edge, lands on that row.
      if (y < row.y() + row.height() || i + 1 == layout.lineCount()) {
        // The margin is taken off so the column is measured in the line's own layout.
        return {l.line, row.xToCursor(point.x() - kMargin)};
      }
    }
  }
  return {laid.back().line, static_cast<int>(laid.back().layout->text().size())};
}

void TextLinesView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
  cursor_ = PositionAt(event->position().toPoint());
  // With Shift the anchor stays, so the press extends the selection.
  if (!(event->modifiers() & Qt::ShiftModifier)) anchor_ = cursor_;
  viewport()->update();
}

void TextLinesView::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return QAbstractScrollArea::mouseMoveEvent(event);
  // Dragging past an edge scrolls a line at a time.
  const QPoint at = event->position().toPoint();
  // Scrolling happens only as move events arrive, one line for each while the pointer is outside.
  if (at.y() < 0) verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
  if (at.y() > viewport()->height()) verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  cursor_ = PositionAt(at);
  viewport()->update();
}

void TextLinesView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mouseDoubleClickEvent(event);
  // The word under the pointer, or the one character there when it is no part of a word.
  const Position at = PositionAt(event->position().toPoint());
  const QString shown = Line(at.line);
  auto inWord = [&](int i) { return i >= 0 && i < shown.size() && (shown[i].isLetterOrNumber() || shown[i] == '_'); };
  int start = at.column;
  int end = at.column;
  // A pointer just after a word still selects it: in "ab cd" at column 2, start becomes 1 and the
  // word 0 to 2, "ab", is selected.
  if (!inWord(start) && inWord(start - 1)) --start;
  if (inWord(start)) {
    while (inWord(start - 1)) --start;
    end = start;
    while (inWord(end)) ++end;
  } else if (start < shown.size()) {
    // A character that is no part of a word is selected alone; at the end of the line nothing is.
    end = start + 1;
  }
  anchor_ = {at.line, start};
  cursor_ = {at.line, end};
  viewport()->update();
}

void TextLinesView::keyPressEvent(QKeyEvent* event) {
  QScrollBar* bar = verticalScrollBar();
  if (event == QKeySequence::Copy) {
    Copy();
  } else if (event == QKeySequence::SelectAll) {
    SelectAll();
  } else if (event == QKeySequence::MoveToStartOfDocument) {
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
  } else if (event == QKeySequence::MoveToEndOfDocument) {
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
  } else {
    // Lines and pages by the scroll bar; Tab moves the focus on.
    return QAbstractScrollArea::keyPressEvent(event);
  }
  // Only the keys handled above are accepted here.
  event->accept();
}

void TextLinesView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  QAction* copy = menu.addAction(tr("&Copy"));
  // The shortcut shows its key beside the item in the menu.
  copy->setShortcut(QKeySequence::Copy);
  copy->setEnabled(HasSelection());
  connect(copy, &QAction::triggered, this, &TextLinesView::Copy);
  QAction* all = menu.addAction(tr("Select All"));
  all->setShortcut(QKeySequence::SelectAll);
  // Select All is offered only when there is text.
  all->setEnabled(!text_.Empty());
  connect(all, &QAction::triggered, this, &TextLinesView::SelectAll);
  // Runs the menu until it closes; the menu on the stack then goes with this call.
  menu.exec(event->globalPos());
}

void TextLinesView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  // The selection is drawn only with the focus, so gaining or losing it repaints.
  viewport()->update();
}

void TextLinesView::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
}

void TextLinesView::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  // A new font or style changes line heights, and with them the last top line.
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) UpdateScrollRange();
}

}  // namespace skein
