#include "gui/platform/ListBoxView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScopeGuard>
#include <QStyledItemDelegate>
#include <QTimer>
#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "gui/platform/CellCopy.h"
#include "gui/platform/ColumnWidths.h"
#include "gui/platform/Command.h"
#include "gui/platform/DisplayText.h"
#include "gui/platform/ShownClock.h"
#include "gui/platform/StoredTextField.h"
#include "gui/platform/UserClipboard.h"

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

// How long the user's input pauses before a finished edit is stored.
constexpr int kQuietMs = 400;

// Every view: a store rebuilds other tables too, whose rows then come unasked as well.
std::set<ListBoxView*>& Views() {
  static std::set<ListBoxView*> views;
  return views;
}

}  // namespace

ListBoxView::ListBoxView(ListBox& list, QWidget* parent)
    : QTableView(parent), list_(list), model_(list, this), shown_(*this, list), headings_(*horizontalHeader()) {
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
  horizontalHeader()->viewport()->installEventFilter(this);
  connect(this, &QAbstractItemView::doubleClicked, this, &ListBoxView::DoubleClicked);
  // An edit that a click elsewhere ended is stored once the user's input pauses: the store
  // may move rows, and clicks and keys already made are read against the rows the user saw.
  // Whatever reads the table before then stores it first. The edit keeps the record its
  // editor opened on and goes to wherever that record then stands.
  model_.onEdited = [this](int64_t row, int column, const std::string& text) {
    ListBox::CellEdit edit = EditOf(row, column);
    edit.text = text;
    pendingEdits_.push_back(std::move(edit));
    quiet_.start(static_cast<int>(std::max<qint64>(kQuietMs - ShownClock::OfApplication().QuietMs(kQuietMs), 0)));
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
  StoreByKey();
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
  if (!placing_) shown_.Chose(current.isValid() ? current.row() : -1, current.column());
}

void ListBoxView::keyPressEvent(QKeyEvent* event) {
  if (!OnCurrentAsShown(*event)) {
    event->accept();
    return;
  }
  // The copy key copies as every copy the user asks for does.
  if (TakeCellCopyKey(*this, *event)) return;
  // A key moves from, or edits, the table as the waiting edits leave it.
  if (!pendingEdits_.empty()) StoreByKey();
  if (StepAsShown(*event)) return;
  QTableView::keyPressEvent(event);
}

// The user's own key stores the edits: the current cell, wherever the store put it (on its
// record, or the one that record was folded into), is the user's at once.
void ListBoxView::StoreByKey() {
  StorePendingEdits();
  const QModelIndex current = currentIndex();
  if (current.isValid()) shown_.Chose(current.row(), current.column());
}

namespace {
// Keys that go somewhere of their own, whatever the current cell: to an end of the table,
// a page on, out of the table; and a key that only modifies another.
bool LeavesCurrentAlone(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
      return true;
    default:
      return event.matches(QKeySequence::SelectAll);
  }
}
}  // namespace

// A key that acts on the current cell (to edit, copy, open its menu, step from it) acts on
// the cell that was current on screen when the user pressed it, wherever a rebuild since has
// put its record; false where that record has gone, and the key does nothing.
bool ListBoxView::OnCurrentAsShown(const QKeyEvent& event) {
  if (LeavesCurrentAlone(event)) return true;
  const std::optional<std::pair<int, int>> place = shown_.CurrentWhenMade(event);
  if (!place) return true;
  if (place->first < 0) return false;
  const QModelIndex index = model_.index(place->first, place->second);
  if (index.isValid() && index != currentIndex()) MoveCurrent(index, true);
  return true;
}

// The current cell to `index`, the selection and where the user scrolled as they are: by the
// user, or by the view keeping the user's place.
void ListBoxView::MoveCurrent(const QModelIndex& index, bool byUser) {
  const bool scrolls = hasAutoScroll();
  setAutoScroll(false);
  placing_ = !byUser;
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
  placing_ = false;
  setAutoScroll(scrolls);
}

// An arrow goes to the record that stood above or below the current one when the user
// pressed it, wherever a rebuild since has put it; nowhere where that record has gone.
bool ListBoxView::StepAsShown(QKeyEvent& event) {
  const int step = event.key() == Qt::Key_Down ? 1 : event.key() == Qt::Key_Up ? -1 : 0;
  if (step == 0 || (event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || !current_) return false;
  const std::optional<int> row = shown_.Stepped(event, step);
  if (!row) return false;
  event.accept();
  if (*row < 0) return true;
  const QModelIndex index = model_.index(*row, current_->column);
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  scrollTo(index);
  return true;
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
  const qint64 quiet = ShownClock::OfApplication().QuietMs(kQuietMs);
  if (quiet < kQuietMs || QApplication::mouseButtons() != Qt::NoButton) {
    quiet_.start(static_cast<int>(std::max<qint64>(kQuietMs - quiet, 50)));
    return;
  }
  std::map<const ListBoxView*, uint64_t> before;
  for (const ListBoxView* view : Views()) before[view] = view->list_.Revision();
  StorePendingEdits();
  for (ListBoxView* view : Views()) {
    const auto was = before.find(view);
    if (was != before.end() && was->second != view->list_.Revision()) view->shown_.CameUnasked(view->list_.Revision());
  }
}

// A point of `row` at the pointed point's column; none when the row is not in the table, or
// not in view and not to be scrolled there.
std::optional<QPoint> ListBoxView::PointOnRow(const QPoint& inViewport, int row, bool scroll) {
  if (row < 0 || row >= model_.rowCount()) return std::nullopt;
  if (rowAt(inViewport.y()) == row) return inViewport;
  const int column = std::max(columnAt(inViewport.x()), 0);
  const QModelIndex index = model_.index(row, column);
  if (scroll) {
    scrollTo(index);
  } else if (!viewport()->rect().intersects(visualRect(index))) {
    return std::nullopt;
  }
  return QPoint(inViewport.x(), visualRect(index).center().y());
}

void ListBoxView::paintEvent(QPaintEvent* event) {
  QTableView::paintEvent(event);
  shown_.Painted();
}

// Hands a pointer event to the toolkit where the record that the user pointed at now
// stands. Nothing where that record has gone; a press below the rows the user saw, where
// rows stand now, clears the selection as a press below the rows does.
void ListBoxView::HandOn(QMouseEvent& event, ShownRows::Aim aim, bool scroll,
                         const std::function<void(QMouseEvent*)>& handler) {
  event.accept();
  handing_ = &aim;
  handingPress_ = event.type() == QEvent::MouseButtonPress || event.type() == QEvent::MouseButtonDblClick;
  const auto handed = qScopeGuard([this] { handing_ = nullptr; });
  switch (aim.kind) {
    case ShownRows::Aim::Kind::kAsShown:
      // A press starts a drag from its record; a Shift+press, from the toolkit's anchor.
      if (handingPress_) shown_.NoteAnchor(rowAt(event.position().toPoint().y()));
      return handler(&event);
    case ShownRows::Aim::Kind::kGone:
      return;
    case ShownRows::Aim::Kind::kNoRow:
      if (event.type() == QEvent::MouseButtonPress && event.button() == Qt::LeftButton &&
          !(event.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)))
        clearSelection();
      return;
    case ShownRows::Aim::Kind::kRow:
      break;
  }
  const std::optional<QPoint> moved = PointOnRow(event.position().toPoint(), aim.row, scroll);
  if (!moved) return;
  if (handingPress_) shown_.NoteAnchor(aim.row);
  QMouseEvent onRow(event.type(), QPointF(*moved), event.scenePosition(), event.globalPosition(), event.button(),
                    event.buttons(), event.modifiers(), event.pointingDevice());
  onRow.setTimestamp(event.timestamp());
  handler(&onRow);
  event.setAccepted(onRow.isAccepted());
}

void ListBoxView::mousePressEvent(QMouseEvent* event) {
  HandOn(*event, shown_.Press(*event), true, [this](QMouseEvent* e) { QTableView::mousePressEvent(e); });
}

void ListBoxView::mouseDoubleClickEvent(QMouseEvent* event) {
  HandOn(*event, shown_.Press(*event), true, [this](QMouseEvent* e) { QTableView::mouseDoubleClickEvent(e); });
}

void ListBoxView::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() == Qt::NoButton) shown_.EndGesture();
  if (!shown_.GestureOn()) return QTableView::mouseMoveEvent(event);
  HandOn(*event, shown_.InGesture(*event), false, [this](QMouseEvent* e) { QTableView::mouseMoveEvent(e); });
}

void ListBoxView::mouseReleaseEvent(QMouseEvent* event) {
  const ShownRows::Aim aim = shown_.GestureOn() ? shown_.InGesture(*event) : ShownRows::Aim{};
  if (event->buttons() == Qt::NoButton) shown_.EndGesture();
  HandOn(*event, aim, false, [this](QMouseEvent* e) { QTableView::mouseReleaseEvent(e); });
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
  MoveCurrent(index, false);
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
  MoveCurrent(index, false);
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

// The header's paints and presses, so that a click on a heading is read against the headings
// on screen when the user made it.
bool ListBoxView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == horizontalHeader()->viewport()) {
    if (event->type() == QEvent::Paint) headings_.Painted();
    if (event->type() == QEvent::MouseButtonPress) headings_.Pressed(static_cast<const QMouseEvent&>(*event));
  }
  return QTableView::eventFilter(watched, event);
}

void ListBoxView::HeadingClicked(int column) {
  if (!sortable_) return;
  const ShownHeadings::Sort sort = headings_.Clicked(column, list_.SortIndicatorColumn(), list_.SortAscending());
  if (sort.column >= 0) RunUserCommand([this, sort] { list_.SortByHeading(sort.column, sort.ascending); });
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

// The toolkit selects from its anchor (rect's first corner) to the point (its second). A drag
// keeps to the record it was pressed on, wherever a rebuild puts it; and a range read against
// rows rebuilt since holds the records that stood between its ends, not those there now.
void ListBoxView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
  const int end = rowAt(rect.bottom());
  const bool range = command.testFlag(QItemSelectionModel::Current);
  int anchor = range ? rowAt(rect.top()) : end;
  if (range && handing_ && !handingPress_ && shown_.GestureOn()) anchor = shown_.AnchorRow();
  if (range && handing_ && handingPress_) shown_.NoteAnchor(anchor);
  if (end < 0 || anchor < 0) return;  // as the toolkit does off the rows
  QItemSelection selection;
  const int lastColumn = std::max(model_.columnCount() - 1, 0);
  const auto select = [&](int first, int last) {
    selection.select(model_.index(first, 0), model_.index(last, lastColumn));
  };
  // One row is the one the user pointed at, wherever it stands.
  std::optional<std::vector<int>> shown =
      handing_ && anchor != end ? shown_.Range(*handing_, anchor, end) : std::nullopt;
  if (!shown) {
    select(std::min(anchor, end), std::max(anchor, end));
  } else {
    std::vector<int>& rows = *shown;
    if (rows.empty()) return;
    std::sort(rows.begin(), rows.end());
    for (size_t i = 0, j = 0; i < rows.size(); i = ++j) {
      while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1) ++j;
      select(rows[i], rows[j]);
    }
  }
  selectionModel()->select(selection, command);
}

void ListBoxView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
  QTableView::selectionChanged(selected, deselected);
  if (syncing_) return;
  const auto ranges = ViewSelection();
  RunCommand([this, ranges] { list_.SetSelectedRanges(ranges); });
}

// The scroll area hands the viewport's context event on in viewport coordinates. The
// keyboard's menu is at the current cell, which keeps to its record.
void ListBoxView::contextMenuEvent(QContextMenuEvent* event) {
  event->accept();
  ShownRows::Aim aim;
  QPoint at = event->pos();
  if (event->reason() == QContextMenuEvent::Mouse) {
    aim = shown_.At(*event, at);
  } else if (const auto place = shown_.CurrentWhenMade(*event)) {
    // X hands the key's menu on before the key: it is for the cell current on screen when
    // the key was pressed, wherever its record now stands, and none where it has gone.
    if (place->first < 0) return;
    aim = {ShownRows::Aim::Kind::kRow, place->first, std::nullopt, -1};
    const QRect cell = visualRect(model_.index(place->first, std::max(place->second, 0)));
    if (viewport()->rect().intersects(cell)) at = cell.center();
  }
  ShowContextMenu(at, aim);
}

void ListBoxView::ShowContextMenu(const QPoint& inViewport, const ShownRows::Aim& aim) {
  if (!list_.onConstructContextualMenu || aim.kind == ShownRows::Aim::Kind::kGone) return;
  // The menu is for the record the user clicked, wherever storing the finished edits moves it.
  const int clicked = aim.kind == ShownRows::Aim::Kind::kRow     ? aim.row
                      : aim.kind == ShownRows::Aim::Kind::kNoRow ? -1
                                                                 : rowAt(inViewport.y());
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
  shown_.EndGesture();  // the menu takes the rest of it
  // An item's copy answers the input that chose it, not keys the menu took after it.
  QAction* chosen = UserClipboard::OfApplication().ChooseFromMenu(menu, viewport()->mapToGlobal(inViewport));
  if (!chosen || !list_.onContextualMenuAction) return;
  const ContextMenuItem item = items[chosen->data().toULongLong()];
  RunCommand([this, item] { list_.onContextualMenuAction(item); });
}

}  // namespace skein
