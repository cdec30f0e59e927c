#include "gui/platform/DragOver.h"

#include <QCursor>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>
#include <utility>

namespace skein {

const QString& DragOver::Text(const QDropEvent& event) {
  // A drop with no format at all may still come; the toolkit's text controls crash on it.
  const QMimeData* data = event.mimeData();
  if (!text_ || event.type() == QEvent::DragEnter)
    text_ = data && !data->formats().isEmpty() ? data->text() : QString();
  return *text_;
}

void DragOver::Refuse(QDropEvent& event, std::string why) {
  event.setDropAction(Qt::IgnoreAction);
  event.ignore();
  refused_ = std::move(why);
}

std::string DragOver::Leave(const QWidget& control) {
  std::string why = std::exchange(refused_, {});
  text_.reset();
  // Asked of the display server only when there is a word to tell.
  if (why.empty() || !control.isVisible() || !control.rect().contains(control.mapFromGlobal(QCursor::pos()))) return {};
  return why;
}

void DragOver::Dropped() {
  refused_.clear();
  text_.reset();
}

}  // namespace skein
