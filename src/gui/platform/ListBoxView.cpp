#include "gui/platform/ListBoxView.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "gui/platform/ColumnWidths.h"
#include "gui/platform/Command.h"
#include "gui/platform/DisplayText.h"
#include "gui/platform/StoredTextField.h"

namespace skein {

namespace {

// Hands cell painting to the view's hooks before the standard drawing.
class CellDelegate : public QStyledItemDelegate {
 public:
  explicit CellDelegate(ListBoxView& view) : QStyledItemDelegate(&view), view_(view) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem opt = option;
    bool backgroundDone = false;
    if (view_.cellBackgroundPaint) {
      RunPaint([&] {
        painter->save();
        backgroundDone = view_.cellBackgroundPaint(*painter, option.rect, index.row(), index.column());
        painter->restore();
      });
    }
    if (view_.cellTextPaint) {
      QColor text = opt.palette.color(QPalette::Text);
      bool textDone = false;
      RunPaint([&] {
        painter->save();
        textDone = view_.cellTextPaint(*painter, option.rect, index.row(), index.column(), text);
        painter->restore();
      });
      if (textDone) return;
      opt.palette.setColor(QPalette::Text, text);
      opt.palette.setColor(QPalette::HighlightedText, text);
    }
    if (backgroundDone) opt.backgroundBrush = Qt::NoBrush;
    QStyledItemDelegate::paint(painter, opt, index);
  }

  // The editor edits the cell's stored bytes, and gives them back as its edits made them.
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line) return QStyledItemDelegate::setEditorData(editor, index);
    StoredTextField::Edit(*line, index.data(kStoredTextRole).toByteArray().toStdString());
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    const StoredTextField* field = StoredTextField::Of(editor);
    if (!field) return QStyledItemDelegate::setModelData(editor, model, index);
    model->setData(index, QByteArray::fromStdString(field->Stored()), Qt::EditRole);
  }

 private:
  ListBoxView& view_;
};

}  // namespace

ListBoxView::ListBoxView(ListBox& list, QWidget* parent) : QTableView(parent), list_(list), model_(list, this) {
  setObjectName(QString::fromStdString(list.Name()));
  setModel(&model_);
  setItemDelegate(new CellDelegate(*this));
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(list.MultipleSelection() ? QAbstractItemView::ExtendedSelection
                                            : QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
  setShowGrid(false);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Fixed row heights keep a million rows cheap: the header never measures contents.
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setSectionsMovable(false);
  horizontalHeader()->setSectionsClickable(true);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  horizontalHeader()->setStretchLastSection(false);
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &ListBoxView::HeadingClicked);
  connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex&) {
    RunCommand([this] {
      if (list_.onDoubleClick) list_.onDoubleClick();
    });
  });
  // The edit is applied once the editor has closed: the command resets the model, which
  // must not happen under the editor that is closing. A heading click may sort the rows
  // first, so the edit keeps the record its editor opened on and goes to wherever that
  // record then stands.
  model_.onEdited = [this](int64_t row, int column, const std::string& text) {
    ListBox::CellEdit edit = EditOf(row, column);
    edit.text = text;
    pendingEdits_.push_back(std::move(edit));
    QTimer::singleShot(0, this, [this] { StorePendingEdits(); });
  };
  editEnder_ = AddEditEnder([this] { return EndEdit(); });
  ApplyColumnWidths();
  SyncSelection(true);
}

ListBoxView::~ListBoxView() { RemoveEditEnder(editEnder_); }

bool ListBoxView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  if (!QTableView::edit(index, trigger, event)) return false;
  if (QWidget* editor = indexWidget(index)) {
    open_ = OpenEditor{list_.CaptureEdit(index.row(), index.column(), {}), editor};
  }
  return true;
}

void ListBoxView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  if (open_ && open_->widget == editor) open_.reset();
  QTableView::closeEditor(editor, hint);  // Tab opens the next cell's editor here
}

QWidget* ListBoxView::OpenEditorWidget() const {
  if (state() != EditingState || !open_ || !open_->widget) return nullptr;
  return open_->widget;
}

ListBox::CellEdit ListBoxView::EditOf(int64_t row, int column) const {
  if (OpenEditorWidget() && open_->cell.row == row && open_->cell.column == column) return open_->cell;
  return list_.CaptureEdit(row, column, {});
}

bool ListBoxView::EndEdit() {
  if (QWidget* editor = OpenEditorWidget()) {
    // What the delegate does when its editor loses the focus.
    emit itemDelegate()->commitData(editor);
    emit itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
  return StorePendingEdits();
}

bool ListBoxView::StorePendingEdits() {
  // Taken out first: a refusal's message runs events, and with them this view's timer.
  const std::vector<ListBox::CellEdit> edits = std::exchange(pendingEdits_, {});
  bool stored = true;
  for (const ListBox::CellEdit& edit : edits) {
    // An edit whose record has left the list is dropped; there is nothing to refuse.
    bool applied = true;
    const bool ran = RunCommand([&] { applied = list_.RowOfEdit(edit) < 0 || list_.ApplyEdit(edit); });
    stored = stored && ran && applied;
  }
  return stored;
}

void ListBoxView::Sync() {
  // A reset destroys an open editor and what the user typed in it, so it is held first.
  std::optional<HeldEditor> held = model_.Stale() ? HoldOpenEditor() : std::nullopt;
  // A reset clears the view's selection; that is not the user's doing.
  syncing_ = true;
  const bool reset = model_.Refresh();
  syncing_ = false;
  if (reset) {
    appliedWidthFor_ = -1;
    ApplyColumnWidths();
    ShowSortIndicator();
  }
  SyncSelection(reset);
  if (held) Reopen(std::move(*held));
}

std::optional<ListBoxView::HeldEditor> ListBoxView::HoldOpenEditor() {
  QWidget* editor = OpenEditorWidget();
  const StoredTextField* field = StoredTextField::Of(editor);
  if (!field) return std::nullopt;
  HeldEditor held{open_->cell, field->Hold(), editor->hasFocus()};
  if (held.focused) {
    // Hidden by the reset while it has the focus, the editor would pass the focus on as a
    // Tab does, moving the current cell. Out of its delegate's watch it gives the focus
    // back to the view instead, without ending the edit.
    editor->removeEventFilter(itemDelegate());
    setFocus(Qt::OtherFocusReason);
  }
  return held;
}

void ListBoxView::Reopen(HeldEditor held) {
  open_.reset();  // its editor went with the reset
  // A record that left the table takes its edit with it, as a finished edit's does.
  const int64_t row = list_.RowOfEdit(held.cell);
  if (row < 0 || row >= model_.rowCount() || !list_.ColumnEditable(held.cell.column)) return;
  const QModelIndex index = model_.index(static_cast<int>(row), held.cell.column);
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
  scrollTo(index);
  if (!edit(index, AllEditTriggers, nullptr)) return;
  if (auto* line = qobject_cast<QLineEdit*>(indexWidget(index))) StoredTextField::Resume(*line, std::move(held.field));
}

// An arrow only over rows that stand in its order, and only for the user's own sort.
void ListBoxView::ShowSortIndicator() {
  const int column = list_.SortIndicatorColumn();
  horizontalHeader()->setSortIndicatorShown(column >= 0);
  if (column >= 0)
    horizontalHeader()->setSortIndicator(column, list_.SortAscending() ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void ListBoxView::ApplyColumnWidths() {
  const int available = viewport()->width();
  if (available == appliedWidthFor_) return;
  appliedWidthFor_ = available;
  const auto widths = ComputeColumnWidths(list_.ColumnWidths(), model_.columnCount(), available);
  for (size_t c = 0; c < widths.size(); ++c) setColumnWidth(static_cast<int>(c), std::max(widths[c], 0));
}

bool ListBoxView::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::Resize) ApplyColumnWidths();
  return QTableView::viewportEvent(event);
}

void ListBoxView::HeadingClicked(int column) {
  if (!sortable_) return;
  RunCommand([this, column] { list_.SortByHeading(column); });
  ShowSortIndicator();
}

ListBox::RowRanges ListBoxView::ViewSelection() const {
  ListBox::RowRanges ranges;
  for (const auto& r : selectionModel()->selection()) ranges.emplace_back(r.top(), r.bottom());
  std::sort(ranges.begin(), ranges.end());
  ListBox::RowRanges merged;
  for (const auto& r : ranges) {
    if (!merged.empty() && r.first <= merged.back().second + 1) {
      merged.back().second = std::max(merged.back().second, r.second);
    } else {
      merged.push_back(r);
    }
  }
  return merged;
}

void ListBoxView::SyncSelection(bool force) {
  if (!force && list_.SelectionRevision() == seenSelection_) return;
  seenSelection_ = list_.SelectionRevision();
  const auto wanted = list_.SelectedRanges();
  if (wanted == ViewSelection()) return;
  QItemSelection selection;
  const int lastColumn = std::max(model_.columnCount() - 1, 0);
  for (const auto& [first, last] : wanted) {
    if (first >= model_.rowCount()) break;
    const int to = static_cast<int>(std::min<int64_t>(last, model_.rowCount() - 1));
    selection.select(model_.index(static_cast<int>(first), 0), model_.index(to, lastColumn));
  }
  syncing_ = true;
  selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  syncing_ = false;
}

void ListBoxView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
  QTableView::selectionChanged(selected, deselected);
  if (syncing_) return;
  const auto ranges = ViewSelection();
  RunCommand([this, ranges] { list_.SetSelectedRanges(ranges); });
}

// The scroll area hands the viewport's context event on in viewport coordinates.
void ListBoxView::contextMenuEvent(QContextMenuEvent* event) {
  ShowContextMenu(event->pos());
  event->accept();
}

void ListBoxView::ShowContextMenu(const QPoint& inViewport) {
  if (!list_.onConstructContextualMenu) return;
  const int row = rowAt(inViewport.y());
  const QPoint inList = viewport()->mapTo(this, inViewport);
  std::vector<ContextMenuItem> items;
  bool show = false;
  RunCommand([&] { show = list_.onConstructContextualMenu(items, row, inList.x(), inList.y()); });
  if (!show || items.empty()) return;
  QMenu menu(this);
  for (size_t i = 0; i < items.size(); ++i) {
    menu.addAction(DisplayText(items[i].text))->setData(static_cast<qulonglong>(i));
  }
  QAction* chosen = menu.exec(viewport()->mapToGlobal(inViewport));
  if (!chosen || !list_.onContextualMenuAction) return;
  const ContextMenuItem item = items[chosen->data().toULongLong()];
  RunCommand([this, item] { list_.onContextualMenuAction(item); });
}

}  // namespace skein
