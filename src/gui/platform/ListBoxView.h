#pragma once
// Shows a headless ListBox: headings, column widths as the list writes them, single or
// multiple selection, editable columns, sorting by a click on a heading (through the
// list's SortByHeading, with its arrow while the list says so), a context menu and cell
// painting hooks. Every user action enters through RunCommand; Sync() brings the view up
// to date afterwards.

#include <QColor>
#include <QPointer>
#include <QTimer>
#include <QTableView>
#include <functional>
#include <optional>
#include <vector>

#include "core/platform/Controls.h"
#include "gui/platform/ListBoxModel.h"
#include "gui/platform/ShownHeadings.h"
#include "gui/platform/ShownRows.h"
#include "gui/platform/StoredTextField.h"

class QPainter;

namespace skein {

class ListBoxView : public QTableView {
  Q_OBJECT
 public:
  explicit ListBoxView(ListBox& list, QWidget* parent = nullptr);
  ~ListBoxView() override;

  ListBox& List() { return list_; }
  ListBoxModel& Model() { return model_; }

  // Re-reads rows, headings, widths and the selection when the list changed. The current
  // cell and an open cell editor stay on their record's row, the editor as the user left it.
  void Sync();

  void SetSortable(bool sortable) { sortable_ = sortable; }
  void SetGridLines(bool shown) { setShowGrid(shown); }

  // Cell painting: the background hook returns true when it filled the cell itself;
  // the text hook may change the text colour and returns true when it drew the text.
  std::function<bool(QPainter& painter, const QRect& cell, int64_t row, int column)> cellBackgroundPaint;
  std::function<bool(QPainter& painter, const QRect& cell, int64_t row, int column, QColor& textColor)>
      cellTextPaint;

  // Sets the column widths from the list's widths text and the visible width.
  void ApplyColumnWidths();

  // Ends an open cell editor as a click elsewhere does, then stores its edit, and any
  // other edit still waiting, at once. False when one was refused or failed (shown).
  bool EndEdit();

  // A key that ends the edit in `editor` (Return, Tab, Shift+Tab, as `hint` says): the edit
  // is stored at once, before the next key is read, and Tab moves on to edit the next cell
  // of the table as the store left it. False when `editor` is not this view's open editor.
  bool EndEditByKey(QWidget* editor, QAbstractItemDelegate::EndEditHint hint);

  // Whether finished edits still wait for the user's input to pause before they are stored.
  bool EditsWaiting() const { return !pendingEdits_.empty(); }

  using QTableView::edit;

  void keyboardSearch(const QString& search) override;

 protected:
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
  void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
  QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
  bool event(QEvent* event) override;

 private:
  void HeadingClicked(int column);
  void DoubleClicked(const QModelIndex& index);
  void ShowSortIndicator();
  void SyncSelection(bool force);
  ListBox::RowRanges ViewSelection() const;
  void ShowContextMenu(const QPoint& inViewport, const ShownRows::Aim& aim);
  bool StorePendingEdits();
  void StoreByKey();
  void StoreWhenQuiet();
  void MoveByKey(QKeyEvent& event, CursorAction action, ShownRows::Reads reads);
  static std::optional<CursorAction> CursorMoveOf(const QKeyEvent& event);
  static ShownRows::Reads ReadsOf(const QKeyEvent& event);
  void Select(const ListBox::RowRanges& rows, QItemSelectionModel::SelectionFlags command);
  bool OnCurrentAsShown(const QKeyEvent& event);
  void MoveCurrent(const QModelIndex& index, bool byUser);
  // Where a point on a row out of view goes: the view scrolls to it, none is given, or it
  // lies beyond the viewport's edge.
  enum class OffView { kScroll, kNone, kBeyond };
  std::optional<QPoint> PointOnRow(const QPoint& inViewport, int row, OffView offView);
  void DragTo(int row, const QMouseEvent& event);
  void HandOn(QMouseEvent& event, ShownRows::Aim aim, bool scroll, const std::function<void(QMouseEvent*)>& handler);
  void EndToolkitGesture();
  bool OpensEditor(const QModelIndex& index, EditTrigger trigger) const;
  ListBox::CellEdit EditOf(int64_t row, int column) const;
  void RestoreCurrent();

  // The open cell editor and the record it edits, known from when it opened: when the view
  // hears of a rebuild, the list's rows have already changed.
  struct OpenEditor {
    ListBox::CellEdit cell;
    QPointer<QWidget> widget;
  };
  struct HeldEditor {
    ListBox::CellEdit cell;
    StoredTextField::Held field;
    bool focused = false;
  };
  QWidget* OpenEditorWidget() const;
  std::optional<HeldEditor> HoldOpenEditor();
  void Reopen(HeldEditor held);

  ListBox& list_;
  ListBoxModel model_;
  bool sortable_ = true;
  bool syncing_ = false;
  uint64_t seenSelection_ = 0;
  int appliedWidthFor_ = -1;
  std::vector<ListBox::CellEdit> pendingEdits_;  // finished in an editor, not yet stored
  int editEnder_ = 0;
  std::optional<OpenEditor> open_;
  // The current cell's record and column, known from when it moved there.
  std::optional<ListBox::CellEdit> current_;
  bool placing_ = false;  // the view, not the user, moves the current cell
  // Finished edits wait for the user's input to pause, so that a store never overtakes a
  // click already made against the rows it moves.
  QTimer quiet_;
  // What the view had on screen: every pointer event and key is read against it, and every
  // click on a heading.
  ShownRows shown_;
  ShownHeadings headings_;
  // The pointer event or key being handed to the toolkit, and whether it is a press.
  const ShownRows::Aim* handing_ = nullptr;
  bool handingPress_ = false;
  // Where the key being handed to the toolkit moves the current cell, read against the rows
  // shown when it was pressed.
  std::optional<QModelIndex> keyTarget_;
};

}  // namespace skein
