/*
 * Copies a record table's current cell on the copy key. The key is claimed first. The cell's
 * waiting edit, if the model offers one, is copied; otherwise its stored bytes are, through the
 * user clipboard.
 */
#include "gui/platform/CellCopy.h"

#include <QAbstractItemView>
#include <QByteArray>
#include <QKeyEvent>
#include <string>
#include <string_view>

#include "gui/platform/EditedText.h"
#include "gui/platform/ListBoxModel.h"
#include "gui/platform/UserClipboard.h"

namespace skein {

bool TakeCellCopyKey(const QAbstractItemView& view, QKeyEvent& key) {
  if (!key.matches(QKeySequence::Copy)) return false;
  key.accept();
  const QModelIndex cell = view.currentIndex();
  // No current cell: the key is still taken, so the toolkit copies nothing either.
  if (!cell.isValid()) return true;
  const auto* model = qobject_cast<const ListBoxModel*>(view.model());
  // Only a ListBoxModel with a waitingText hook can offer a waiting edit.
  const std::string* waiting = model && model->waitingText ? model->waitingText(cell.row(), cell.column()) : nullptr;
  const QByteArray stored = cell.data(kStoredTextRole).toByteArray();
  const std::string_view bytes = waiting ? std::string_view(*waiting) : std::string_view(stored.data(), static_cast<size_t>(stored.size()));
  // A stray byte goes as the U+FFFD that the cell shows for it.
  UserClipboard::OfApplication().SetText(TextOfBytes(bytes));
  return true;
}

}  // namespace skein
