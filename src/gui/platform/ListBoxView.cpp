#include "gui/platform/ListBoxView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QInputMethodEvent>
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

namespace {
// Keys that act on no row: one that only modifies another, and Esc.
bool OnlyModifies(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Escape:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
      return true;
    default:
      return false;
  }
}

// Keys that act on the current cell alone: to edit it, open its menu, or act on it.
bool ActsOnCurrent(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_F2:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Menu:
      return true;
    default:
      return false;
  }
}

}  // namespace

// The toolkit's move of the current cell that a key asks for, if any.
std::optional<QAbstractItemView::CursorAction> ListBoxView::CursorMoveOf(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Up:
      return MoveUp;
    case Qt::Key_Down:
      return MoveDown;
    case Qt::Key_Left:
      return MoveLeft;
    case Qt::Key_Right:
      return MoveRight;
    case Qt::Key_Home:
      return MoveHome;
    case Qt::Key_End:
      return MoveEnd;
    case Qt::Key_PageUp:
      return MovePageUp;
    case Qt::Key_PageDown:
      return MovePageDown;
    case Qt::Key_Tab:
      return MoveNext;
    case Qt::Key_Backtab:
      return MovePrevious;
    default:
      return std::nullopt;
  }
}

// What a key reads of the table on screen. A move of the current cell reads the rows and the
// current cell, and a page on where the rows stood and how many showed; typing's search and
// Select All read the rows and the current cell, and Space and Ctrl+Space the selection too.
// Not the scroll: a search typed on after the search before it scrolled finds on. Any other
// key is taken to read everything.
ShownRows::Reads ListBoxView::ReadsOf(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return ShownRows::kRows | ShownRows::kCurrent;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      return ShownRows::kRows | ShownRows::kScroll | ShownRows::kPage | ShownRows::kCurrent;
    case Qt::Key_Space:
    case Qt::Key_Select:
      return ShownRows::kRows | ShownRows::kCurrent | ShownRows::kSelection;
    default:
      break;
  }
  const bool modified = event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  if (event.matches(QKeySequence::SelectAll) || (!event.text().isEmpty() && !modified))
    return ShownRows::kRows | ShownRows::kCurrent;
  return ShownRows::kEverything;
}

// Every key is read against the table on screen when the user pressed it. One that acts on
// the current cell acts on the cell current there, wherever its record now stands; one that
// moves it moves among the rows shown; any other acts only where what it reads stands as
// shown. Where that cannot be told, the key does nothing.
void ListBoxView::keyPressEvent(QKeyEvent* event) {
  event->accept();
  if (OnlyModifies(*event)) return QTableView::keyPressEvent(event);
  const ShownRows::Reads reads = ReadsOf(*event);
  // Read before the waiting edits are stored: the user saw the table without them.
  const bool asShown = shown_.StandsFor(*event, reads);
  if (!OnCurrentAsShown(*event)) return;
  // The copy key copies as every copy the user asks for does.
  if (TakeCellCopyKey(*this, *event)) return;
  // A key moves from, or edits, the table as the waiting edits leave it.
  if (!pendingEdits_.empty()) StoreByKey();
  if (const auto action = CursorMoveOf(*event)) return MoveByKey(*event, *action, reads);
  if (!ActsOnCurrent(*event) && !asShown) return;
  QTableView::keyPressEvent(event);
}

// An input method's text is typing: the toolkit searches with it, and it reads what typing's
// search does, against the table on screen when the keys that made it were handled.
void ListBoxView::inputMethodEvent(QInputMethodEvent* event) {
  if (!event->commitString().isEmpty()) {
    if (!shown_.StandsFor(ShownClock::OfApplication().MadeWithLatest(), ShownRows::kRows | ShownRows::kCurrent)) {
      event->accept();
      return;
    }
    if (!pendingEdits_.empty()) StoreByKey();
  }
  QTableView::inputMethodEvent(event);
}

// The toolkit's search starts the next range where it lands, as its own start does.
void ListBoxView::keyboardSearch(const QString& search) {
  const QModelIndex before = currentIndex();
  QTableView::keyboardSearch(search);
  if (currentIndex() != before && !(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier))
    shown_.NoteAnchor(currentIndex().row());
}

// The toolkit hands Tab and Shift+Tab on as a key of its own, with no time: here they are
// read as the user pressed them.
bool ListBoxView::event(QEvent* event) {
  if (event->type() == QEvent::KeyPress && tabKeyNavigation()) {
    auto& key = static_cast<QKeyEvent&>(*event);
    const bool tab = key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab;
    if (tab && !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      keyPressEvent(&key);
      // A key the table does not take passes the focus on, as the toolkit's does.
      if (!key.isAccepted())
        QWidget::focusNextPrevChild(key.key() == Qt::Key_Tab && !(key.modifiers() & Qt::ShiftModifier));
      return true;
    }
  }
  return QTableView::event(event);
}

// The user's own key stores the edits: the current cell, wherever the store put it (on its
// record, or the one that record was folded into), is the user's at once.
void ListBoxView::StoreByKey() {
  StorePendingEdits();
  const QModelIndex current = currentIndex();
  if (current.isValid()) shown_.Chose(current.row(), current.column());
}

// A key that acts on the current cell (to edit, copy, open its menu, step from it) acts on
// the cell that was current on screen when the user pressed it, wherever a rebuild since has
// put its record; false where that record has gone, and the key does nothing.
bool ListBoxView::OnCurrentAsShown(const QKeyEvent& event) {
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

// A key's move of the current cell, from the cell current on screen (placed there already),
// among the rows shown when it was pressed: the toolkit's own move where the rows keep their
// numbers; one row at most where they were reordered, and otherwise nothing, with nothing
// current for the keys that follow until the table is painted again.
void ListBoxView::MoveByKey(QKeyEvent& event, CursorAction action, ShownRows::Reads reads) {
  const ShownRows::KeyMove move = shown_.MoveByKey(event, reads);
  // A move without Shift starts the next range where it lands, as the toolkit's does.
  const bool range = (event.modifiers() & Qt::ShiftModifier) && event.key() != Qt::Key_Backtab;
  const QPersistentModelIndex before = currentIndex();
  const auto handed = qScopeGuard([this, range, before] {
    handing_ = nullptr;
    keyTarget_.reset();
    if (!range && currentIndex() != before) shown_.NoteAnchor(currentIndex().row());
  });
  switch (move.kind) {
    case ShownRows::KeyMove::Kind::kAsItStands:
      return QTableView::keyPressEvent(&event);
    case ShownRows::KeyMove::Kind::kNowhere:
      return shown_.Lose();
    case ShownRows::KeyMove::Kind::kNumbered:
      handing_ = &move.aim;
      return QTableView::keyPressEvent(&event);
    case ShownRows::KeyMove::Kind::kAmongShown:
      break;
  }
  // The toolkit's move from where the current cell stands tells the column, and whether a
  // Tab wrapped to the next row; the rows shown tell which record is one row on.
  const QModelIndex from = currentIndex();
  const QModelIndex to = QTableView::moveCursor(action, event.modifiers());
  int steps = 0;
  switch (action) {
    case MoveUp:
      steps = -1;
      break;
    case MoveDown:
      steps = 1;
      break;
    case MoveNext:
      steps = to.isValid() && to.column() <= from.column() ? 1 : 0;
      break;
    case MovePrevious:
      steps = to.isValid() && to.column() >= from.column() ? -1 : 0;
      break;
    case MoveLeft:
    case MoveRight:
    case MoveHome:
    case MoveEnd:
      if (!to.isValid() || to.row() != from.row()) return shown_.Lose();  // to an end of the table
      break;
    default:
      return shown_.Lose();  // a page on: rows that were not on screen
  }
  const int row = shown_.Neighbour(event, steps);
  if (row < 0 || !to.isValid()) return shown_.Lose();
  keyTarget_ = model_.index(row, to.column());
  handing_ = &move.aim;
  QTableView::keyPressEvent(&event);
}

QModelIndex ListBoxView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
  if (keyTarget_) return *keyTarget_;
  return QTableView::moveCursor(cursorAction, modifiers);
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
// out of view and `offView` gives none.
std::optional<QPoint> ListBoxView::PointOnRow(const QPoint& inViewport, int row, OffView offView) {
  if (row < 0 || row >= model_.rowCount()) return std::nullopt;
  if (rowAt(inViewport.y()) == row) return inViewport;
  const int column = std::max(columnAt(inViewport.x()), 0);
  const QModelIndex index = model_.index(row, column);
  if (offView == OffView::kScroll) {
    scrollTo(index);
  } else if (offView == OffView::kNone && !viewport()->rect().intersects(visualRect(index))) {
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
// rows stand now, clears the selection as a press below the rows does. A release always ends
// the toolkit's gesture: one left selecting would go on scrolling, and selecting, after it.
void ListBoxView::HandOn(QMouseEvent& event, ShownRows::Aim aim, bool scroll,
                         const std::function<void(QMouseEvent*)>& handler) {
  event.accept();
  handing_ = &aim;
  handingPress_ = event.type() == QEvent::MouseButtonPress || event.type() == QEvent::MouseButtonDblClick;
  const bool release = event.type() == QEvent::MouseButtonRelease;
  bool handed = false;
  const auto done = qScopeGuard([&] {
    handing_ = nullptr;
    if (release && !handed) EndToolkitGesture();
  });
  // Ctrl adds to or takes from the selection: only the selection the user saw.
  const bool toggles = (event.modifiers() & Qt::ControlModifier) && selectionMode() == ExtendedSelection;
  if (toggles && aim.kind != ShownRows::Aim::Kind::kGone && !shown_.StandsFor(event, ShownRows::kSelection)) {
    if (handingPress_) shown_.DropGesture();
    return;
  }
  // A press without Shift starts the next range and the drag: the toolkit's own starts, on
  // their record.
  const bool starts = handingPress_ && !(event.modifiers() & Qt::ShiftModifier);
  switch (aim.kind) {
    case ShownRows::Aim::Kind::kAsShown:
      if (starts) shown_.NoteStart(rowAt(event.position().toPoint().y()));
      handed = true;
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
  // A release on a record that the rows now put off the view is the toolkit's there all the
  // same: it ends the click or the drag on that record.
  const OffView offView = scroll ? OffView::kScroll : release ? OffView::kBeyond : OffView::kNone;
  const std::optional<QPoint> moved = PointOnRow(event.position().toPoint(), aim.row, offView);
  if (!moved) {
    if (event.type() == QEvent::MouseMove) DragTo(aim.row, event);
    return;
  }
  if (starts) shown_.NoteStart(aim.row);
  QMouseEvent onRow(event.type(), QPointF(*moved), event.scenePosition(), event.globalPosition(), event.button(),
                    event.buttons(), event.modifiers(), event.pointingDevice());
  onRow.setTimestamp(event.timestamp());
  handed = true;
  handler(&onRow);
  event.setAccepted(onRow.isAccepted());
}

// What the toolkit's release does to end a gesture, for one it was not handed.
void ListBoxView::EndToolkitGesture() {
  stopAutoScroll();
  if (state() == DragSelectingState) setState(NoState);
}

// A drag's move onto a record that the rows now put off the view (a wheel's scroll not yet
// painted, a rebuild): the selection runs to it there, the scroll left as the user turned it.
void ListBoxView::DragTo(int row, const QMouseEvent& event) {
  if (!(event.buttons() & Qt::LeftButton) || selectionMode() == SingleSelection) return;
  const QModelIndex index = model_.index(row, std::max(columnAt(event.position().toPoint().x()), 0));
  setState(DragSelectingState);
  QItemSelectionModel::SelectionFlags command = selectionCommand(index, &event);
  if (command.testFlag(QItemSelectionModel::Toggle)) {
    // As the toolkit's Ctrl+drag: every row it passes goes the way its press took its own.
    const int pressed = shown_.PressedRow();
    command &= ~QItemSelectionModel::Toggle;
    command |= pressed >= 0 && list_.Selected(pressed) ? QItemSelectionModel::Select : QItemSelectionModel::Deselect;
  }
  const QPoint at = visualRect(index).center();
  setSelection(QRect(at, at), command);
  MoveCurrent(index, true);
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
  return ListBox::Merged(std::move(ranges));
}

void ListBoxView::SyncSelection(bool force) {
  if (!force && list_.SelectionRevision() == seenSelection_) return;
  seenSelection_ = list_.SelectionRevision();
  const auto wanted = list_.SelectedRanges();
  if (wanted == ViewSelection()) return;
  syncing_ = true;
  Select(wanted, QItemSelectionModel::ClearAndSelect);
  syncing_ = false;
}

// The toolkit selects from its anchor (rect's first corner) to the point (its second). A drag
// keeps to the record it was pressed on, wherever a rebuild puts it; and a range read against
// rows rebuilt since holds the records that stood between its ends, from the start the user
// saw, not those there now.
void ListBoxView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
  const int end = rowAt(rect.bottom());
  const bool range = command.testFlag(QItemSelectionModel::Current);
  const bool dragged = handing_ && !handingPress_ && shown_.GestureOn();
  if (range && handing_ && handing_->shown) {
    if (const std::optional<ListBox::RowRanges> rows = shown_.Range(*handing_, end, dragged)) {
      if (!rows->empty()) Select(*rows, command);
      return;
    }
  }
  int anchor = range ? rowAt(rect.top()) : end;
  if (range && dragged) anchor = shown_.PressedRow();
  if (range && handing_ && handingPress_) shown_.NoteAnchor(anchor);
  if (end < 0 || anchor < 0) return;  // as the toolkit does off the rows
  Select({{std::min(anchor, end), std::max(anchor, end)}}, command);
}

// Whole rows, those past the model's end left out.
void ListBoxView::Select(const ListBox::RowRanges& rows, QItemSelectionModel::SelectionFlags command) {
  QItemSelection selection;
  const int lastColumn = std::max(model_.columnCount() - 1, 0);
  for (const auto& [first, last] : rows) {
    if (first >= model_.rowCount()) break;
    const int to = static_cast<int>(std::min<int64_t>(last, model_.rowCount() - 1));
    selection.select(model_.index(static_cast<int>(first), 0), model_.index(to, lastColumn));
  }
  selectionModel()->select(selection, command);
}

void ListBoxView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
  QTableView::selectionChanged(selected, deselected);
  if (syncing_) return;
  const auto ranges = ViewSelection();
  RunCommand([this, ranges] { list_.SetSelectedRanges(ranges); });
  shown_.UserSelected();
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
    aim = {ShownRows::Aim::Kind::kRow, place->first, std::nullopt};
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
