#pragma once
// A thin table model over a headless ListBox. It copies no rows: cells are read from the
// list when the view asks for them, and the view is reset when the list's revision
// moves, so it stays quick at a million rows.

#include <QAbstractTableModel>
#include <functional>
#include <string>

#include "core/platform/Controls.h"

namespace skein {

// A cell's stored bytes (a QByteArray), which an editor edits; setData takes them back.
inline constexpr int kStoredTextRole = Qt::UserRole + 1;

class ListBoxModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit ListBoxModel(ListBox& list, QObject* parent = nullptr);

  ListBox& List() { return list_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  // Whether the list changed since the last look.
  bool Stale() const { return list_.Revision() != seenRevision_; }
  // Re-reads the list when it changed since the last look; true when it did.
  bool Refresh();

  // A finished edit of an editable cell, with its new text.
  std::function<void(int64_t row, int column, const std::string& text)> onEdited;
  // The text of a finished edit that waits to be stored, shown in its cell meanwhile; null
  // for a cell with none.
  std::function<const std::string*(int row, int column)> waitingText;

 private:
  ListBox& list_;
  uint64_t seenRevision_;
  // Counts as of the last refresh, so the view never sees rows it was not told about.
  int rows_;
  int columns_;
};

}  // namespace skein
