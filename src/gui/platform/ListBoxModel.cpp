/*
 * Serves a ListBox's cells to a table view without copying them, using row and column counts taken
 * at construction and at Refresh. Refresh resets the model only when the list's revision has
 * moved. Shown cells prefer a waiting edit's text, editors get the stored text, and a finished
 * edit goes to onEdited.
 */
#include "gui/platform/ListBoxModel.h"

#include <algorithm>
#include <climits>

#include "gui/platform/DisplayText.h"
#include "gui/platform/EditedText.h"

namespace skein {

namespace {
// Clamps a 64-bit count to the view's int range: -3 gives 0, and 3,000,000,000 gives INT_MAX.
int Count(int64_t n) { return static_cast<int>(std::clamp<int64_t>(n, 0, INT_MAX)); }
}  // namespace

ListBoxModel::ListBoxModel(ListBox& list, QObject* parent)
    : QAbstractTableModel(parent),
      list_(list),
      seenRevision_(list.Revision()),
      rows_(Count(list.RowCount())),
      columns_(Count(list.ColumnCount())) {}

int ListBoxModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int ListBoxModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_; }

QVariant ListBoxModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  // An editor gets the stored text to edit, never the shown one (see EditableText).
  switch (role) {
    case Qt::DisplayRole:
      // A cell whose edit waits to be stored shows that edit's text instead of the list's.
      if (const std::string* waiting = waitingText ? waitingText(index.row(), index.column()) : nullptr) {
        return DisplayText(*waiting);
      }
      return DisplayText(list_.Cell(index.row(), index.column()));
    case Qt::EditRole:
      return EditableText(list_.Cell(index.row(), index.column()));
    case kStoredTextRole: {
      const std::string_view cell = list_.Cell(index.row(), index.column());
      return QByteArray(cell.data(), static_cast<qsizetype>(cell.size()));
    }
    default:
      return {};
  }
}

QVariant ListBoxModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section;
  return DisplayText(list_.Heading(section));
}

Qt::ItemFlags ListBoxModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (index.isValid() && list_.ColumnEditable(index.column())) f |= Qt::ItemIsEditable;
  return f;
}

bool ListBoxModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole || !list_.ColumnEditable(index.column())) return false;
  // Without onEdited the edit still reports as taken, though nothing stores it.
  if (!onEdited) return true;
  // The cell's editor gives the stored bytes as its edits made them; a text is as typed.
  const bool bytes = value.typeId() == QMetaType::QByteArray;
  onEdited(index.row(), index.column(), bytes ? value.toByteArray().toStdString() : value.toString().toStdString());
  return true;
}

bool ListBoxModel::Refresh() {
  if (!Stale()) return false;
  // The counts change only inside the reset, so the view is never left with counts it was not told
  // about.
  beginResetModel();
  seenRevision_ = list_.Revision();
  rows_ = Count(list_.RowCount());
  columns_ = Count(list_.ColumnCount());
  endResetModel();
  return true;
}

}  // namespace skein
