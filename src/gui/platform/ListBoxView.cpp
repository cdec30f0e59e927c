#include "gui/platform/ListBoxView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <algorithm>
#include <set>
#include <utility>

#include "gui/platform/CellCopy.h"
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

 protected:
  // The toolkit stores a Return's edit in a queued call, which keys typed ahead would
  // overtake; here every key that ends an edit stores it before the next key is read.
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const auto hint = EndingHint(static_cast<const QKeyEvent&>(*event));
      if (hint && view_.EndEditByKey(qobject_cast<QWidget*>(object), *hint)) return true;
    }
    return QStyledItemDelegate::eventFilter(object, event);
  }

 private:
  static std::optional<EndEditHint> EndingHint(const QKeyEvent& key) {
    switch (key.key()) {
      case Qt::Key_Tab:
        return EditNextItem;
      case Qt::Key_Backtab:
        return EditPreviousItem;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        return SubmitModelCache;
      default:
        return std::nullopt;
    }
  }

  ListBoxView& view_;
};

// How long the user's input pauses before a finished edit is stored, and how soon after
// rows moved a click is still aimed at the rows before: about a person's reaction time.
constexpr int kQuietMs = 400;
constexpr int kReactionMs = 300;

// When the user last pressed a key or a button anywhere in the program.
class UserInputClock : public QObject {
 public:
  // The application's own: one made anew with a new application object.
  static UserInputClock& Get() {
    static QPointer<UserInputClock> clock;
    if (!clock) {
      clock = new UserInputClock(qApp);
      qApp->installEventFilter(clock);
    }
    return *clock;
  }
  qint64 QuietMs() const { return since_.isValid() ? since_.elapsed() : kQuietMs; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::Wheel:
        since_.start();
        break;
      default:
        break;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  using QObject::QObject;
  QElapsedTimer since_;
};

// Every view, so that each notes its rows before any of them stores: a store rebuilds
// other tables too.
std::set<ListBoxView*>& Views() {
  static std::set<ListBoxView*> views;
  return views;
}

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
  connect(this, &QAbstractItemView::doubleClicked, this, &ListBoxView::DoubleClicked);
  // An edit that a click elsewhere ended is stored once the user's input pauses: the store
  // may move rows, and clicks and keys already made are read against the rows the user saw.
  // Whatever reads the table before then stores it first. The edit keeps the record its
  // editor opened on and goes to wherever that record then stands.
  model_.onEdited = [this](int64_t row, int column, const std::string& text) {
    ListBox::CellEdit edit = EditOf(row, column);
    edit.text = text;
    pendingEdits_.push_back(std::move(edit));
    quiet_.start(static_cast<int>(std::max<qint64>(kQuietMs - UserInputClock::Get().QuietMs(), 0)));
  };
  model_.waitingText = [this](int row, int column) -> const std::string* {
    for (const ListBox::CellEdit& edit : pendingEdits_) {
      if (edit.row != row || edit.column != column) continue;
      const bool same = edit.record ? list_.RowTagAt(row) == edit.record : edit.revision == list_.Revision();
      if (same) return &edit.text;
    }
    return nullptr;
  };
  quiet_.setSingleShot(true);
  connect(&quiet_, &QTimer::timeout, this, [this] { StoreWhenQuiet(); });
  UserInputClock::Get();
  Views().insert(this);
  editEnder_ = AddEditEnder([this] { return EndEdit(); });
  ApplyColumnWidths();
  SyncSelection(true);
}

ListBoxView::~ListBoxView() {
  Views().erase(this);
  RemoveEditEnder(editEnder_);
}

bool ListBoxView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  QModelIndex cell = index;
  if (!pendingEdits_.empty() && OpensEditor(index, trigger)) {
    // An editor starts from the cell as the waiting edits leave it, on its record's row.
    const ListBox::CellEdit record = list_.CaptureEdit(index.row(), index.column(), {});
    StorePendingEdits();
    const int64_t row = list_.RowOfEdit(record);
    if (row < 0 || row >= model_.rowCount()) return false;
    cell = model_.index(static_cast<int>(row), index.column());
  }
  if (!QTableView::edit(cell, trigger, event)) return false;
  if (QWidget* editor = indexWidget(cell)) {
    open_ = OpenEditor{list_.CaptureEdit(cell.row(), cell.column(), {}), editor};
  }
  return true;
}

// Whether `trigger` opens an editor on `index` now, rather than only passing an event on.
bool ListBoxView::OpensEditor(const QModelIndex& index, EditTrigger trigger) const {
  if (!index.isValid() || !(model_.flags(index) & Qt::ItemIsEditable) || state() == EditingState) return false;
  // A click on a selected cell opens its editor later, through AllEditTriggers.
  return trigger == AllEditTriggers || ((trigger & editTriggers()) && trigger != SelectedClicked);
}

void ListBoxView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  if (open_ && open_->widget == editor) open_.reset();
  QTableView::closeEditor(editor, hint);
}

QWidget* ListBoxView::OpenEditorWidget() const {
  if (state() != EditingState || !open_ || !open_->widget) return nullptr;
  return open_->widget;
}

ListBox::CellEdit ListBoxView::EditOf(int64_t row, int column) const {
  if (OpenEditorWidget() && open_->cell.row == row && open_->cell.column == column) return open_->cell;
  return list_.CaptureEdit(row, column, {});
}

bool ListBoxView::EndEditByKey(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  if (!editor || !open_ || open_->widget != editor) return false;
  emit itemDelegate()->commitData(editor);
  closeEditor(editor, QAbstractItemDelegate::NoHint);
  StorePendingEdits();
  if (hint != QAbstractItemDelegate::EditNextItem && hint != QAbstractItemDelegate::EditPreviousItem) return true;
  // As the toolkit moves on, from the current cell, which the store kept on its record.
  const QModelIndex next = moveCursor(hint == QAbstractItemDelegate::EditNextItem ? MoveNext : MovePrevious, {});
  if (!next.isValid()) return true;
  selectionModel()->setCurrentIndex(next, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  if (next.flags() & Qt::ItemIsEditable) edit(next);
  return true;
}

void ListBoxView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  // A rebuild moves the current cell itself; rows the view was not yet told of name no record.
  if (syncing_ || model_.Stale()) return;
  current_.reset();
  if (current.isValid()) current_ = list_.CaptureEdit(current.row(), current.column(), {});
}

void ListBoxView::keyPressEvent(QKeyEvent* event) {
  // The copy key copies as every copy the user asks for does.
  if (TakeCellCopyKey(*this, *event)) return;
  // A key moves from, or edits, the table as the waiting edits leave it.
  if (!pendingEdits_.empty()) StorePendingEdits();
  QTableView::keyPressEvent(event);
}

bool ListBoxView::EndEdit() {
  if (QWidget* editor = OpenEditorWidget()) {
    // What the delegate does when its editor loses the focus.
    emit itemDelegate()->commitData(editor);
    emit itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
  return StorePendingEdits();
}

// A store while the user is still clicking or typing could move rows under input already
// made; it waits for a pause, and for no button held.
void ListBoxView::StoreWhenQuiet() {
  if (pendingEdits_.empty()) return;
  const qint64 quiet = UserInputClock::Get().QuietMs();
  if (quiet < kQuietMs || QApplication::mouseButtons() != Qt::NoButton) {
    quiet_.start(static_cast<int>(std::max<qint64>(kQuietMs - quiet, 50)));
    return;
  }
  for (ListBoxView* view : Views()) view->NoteShownRows();
  StorePendingEdits();
  for (ListBoxView* view : Views()) view->shownAfter_ = view->list_.Revision();
}

void ListBoxView::NoteShownRows() {
  shownBefore_.clear();
  shownBeforeAge_.start();
  if (model_.Stale()) return;  // rows the view was not yet told of were never shown
  const int first = rowAt(0);
  if (first < 0) return;
  const int height = viewport()->height();
  for (int row = first; row < model_.rowCount(); ++row) {
    const int top = rowViewportPosition(row);
    if (top >= height) break;
    shownBefore_.push_back({top, top + rowHeight(row), list_.CaptureEdit(row, 0, {})});
  }
}

// The row that shows the record the user saw at this point: the rows before a store they
// could not yet have seen move, else the rows shown. -1: no record (below the rows, or gone).
int ListBoxView::RowMeantAt(const QPoint& inViewport) const {
  // Only while the rows are still those the store left: anything since, the user saw.
  const bool recent = !shownBefore_.empty() && shownBeforeAge_.elapsed() < kReactionMs &&
                      list_.Revision() == shownAfter_;
  if (!recent) return rowAt(inViewport.y());
  for (const ShownRow& shown : shownBefore_) {
    if (inViewport.y() >= shown.top && inViewport.y() < shown.bottom) {
      const int64_t row = list_.RowOfEdit(shown.record);
      return row >= 0 && row < model_.rowCount() ? static_cast<int>(row) : -1;
    }
  }
  return -1;
}

// A point of `row` at the pressed point's column, the row scrolled into view; none when
// the row is not in the table.
std::optional<QPoint> ListBoxView::PointOnRow(const QPoint& inViewport, int row) {
  if (row < 0 || row >= model_.rowCount()) return std::nullopt;
  if (rowAt(inViewport.y()) == row) return inViewport;
  const int column = std::max(columnAt(inViewport.x()), 0);
  const QModelIndex index = model_.index(row, column);
  scrollTo(index);
  return QPoint(inViewport.x(), visualRect(index).center().y());
}

// Hands a press to the toolkit at `row`, where the record the user pressed on now stands;
// nothing when that record is gone.
void ListBoxView::PassOnPress(QMouseEvent& event, int row, const std::function<void(QMouseEvent*)>& handler) {
  const QPoint at = event.position().toPoint();
  if (row == rowAt(at.y())) return handler(&event);
  const std::optional<QPoint> moved = PointOnRow(at, row);
  if (!moved) return event.accept();
  QMouseEvent onRow(event.type(), QPointF(*moved), event.scenePosition(), event.globalPosition(), event.button(),
                    event.buttons(), event.modifiers(), event.pointingDevice());
  onRow.setTimestamp(event.timestamp());
  handler(&onRow);
  event.setAccepted(onRow.isAccepted());
}

void ListBoxView::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  const int row = RowMeantAt(at);
  // Below the rows, or where no row stood: as the toolkit does with a press there.
  if (row < 0 && rowAt(at.y()) < 0) return QTableView::mousePressEvent(event);
  PassOnPress(*event, row, [this](QMouseEvent* e) { QTableView::mousePressEvent(e); });
}

void ListBoxView::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  const int row = RowMeantAt(at);
  if (row < 0 && rowAt(at.y()) < 0) return QTableView::mouseDoubleClickEvent(event);
  PassOnPress(*event, row, [this](QMouseEvent* e) { QTableView::mouseDoubleClickEvent(e); });
}

// The double-click acts on the record clicked, once the waiting edits are stored; where
// the store took that record away, nothing runs.
void ListBoxView::DoubleClicked(const QModelIndex& index) {
  const ListBox::CellEdit record = list_.CaptureEdit(index.row(), index.column(), {});
  if (!EndOpenEdits()) return;
  const int64_t row = list_.RowOfEdit(record);
  if (row < 0 || row >= model_.rowCount()) return;
  // The first click selected it; a store since may have refilled the table.
  const QModelIndex clicked = model_.index(static_cast<int>(row), index.column());
  if (!selectionModel()->isSelected(clicked)) {
    selectionModel()->setCurrentIndex(clicked, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  RunCommand([this] {
    if (list_.onDoubleClick) list_.onDoubleClick();
  });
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
  if (reset) RestoreCurrent();
  list_.ForgetPlaceNotes();
  if (held) Reopen(std::move(*held));
}

// The current cell stays on its record. A record that left the table leaves it where the
// record went: on the row it was folded into, which took over its selection, else on the
// row that took its place.
void ListBoxView::RestoreCurrent() {
  if (!current_) return;
  int64_t row = list_.RowOfEditOrSurvivor(*current_);
  if (row < 0) row = std::min<int64_t>(current_->row, model_.rowCount() - 1);
  const QModelIndex index = row < 0 ? QModelIndex() : model_.index(static_cast<int>(row), current_->column);
  if (!index.isValid()) {
    current_.reset();
    return;
  }
  // Where the user scrolled stays.
  const bool scrolls = hasAutoScroll();
  setAutoScroll(false);
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
  setAutoScroll(scrolls);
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

void ListBoxView::scrollContentsBy(int dx, int dy) {
  // The user's own scroll after a store moves the rows where the user sends them; one
  // of the store's own leaves the rows the user saw as they were.
  if (list_.Revision() == shownAfter_) shownBefore_.clear();
  QTableView::scrollContentsBy(dx, dy);
}

bool ListBoxView::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::Resize) ApplyColumnWidths();
  return QTableView::viewportEvent(event);
}

void ListBoxView::HeadingClicked(int column) {
  if (!sortable_) return;
  RunUserCommand([this, column] { list_.SortByHeading(column); });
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
  // The menu is for the record the user clicked, wherever storing the finished edits moves it.
  const int clicked = RowMeantAt(inViewport);
  if (clicked < 0 && rowAt(inViewport.y()) >= 0) return;  // that record is gone
  const ListBox::CellEdit record = list_.CaptureEdit(clicked, 0, {});
  if (!EndOpenEdits()) return;
  const int64_t row = clicked < 0 ? -1 : list_.RowOfEdit(record);
  if (clicked >= 0 && row < 0) return;  // the store took it out of the table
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
