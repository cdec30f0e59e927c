#include "gui/platform/DragOver.h"

#include <QCursor>
#include <QDropEvent>
#include <QWidget>
#include <utility>

#include "gui/platform/DragsIn.h"

namespace skein {

DragOver::DragOver() {
  DragsIn::Current();  // counts the drags from now on
  data_.setText(QString());  // data with no format at all crashes the toolkit's text controls
}

const QString& DragOver::Text(const QDropEvent& event) {
  const uint64_t drag = DragsIn::Current();
  if (event.type() == QEvent::Drop) {
    if (drag != drag_) Forget();
  } else if (!text_ || drag != drag_ || event.type() == QEvent::DragEnter) {
    // A drop with no format at all may still come; the toolkit's text controls crash on it.
    // The toolkit would give a URL list as text, which the controls take no drop of.
    const QMimeData* data = event.mimeData();
    const bool text = data && (data->hasFormat(QStringLiteral("text/plain")) ||
                               data->hasFormat(QStringLiteral("text/plain;charset=utf-8")));
    text_ = text ? data->text() : QString();
    drag_ = drag;
    data_.setText(*text_);
  }
  static const QString none;
  return text_ ? *text_ : none;
}

void DragOver::Refuse(QDropEvent& event, std::string why) {
  event.setDropAction(Qt::IgnoreAction);
  event.ignore();
  refused_ = std::move(why);
}

std::string DragOver::Leave(const QWidget& control) {
  std::string why = std::exchange(refused_, {});
  Forget();
  // Asked of the display server only when there is a word to tell.
  if (why.empty() || !control.isVisible() || !control.rect().contains(control.mapFromGlobal(QCursor::pos()))) return {};
  return why;
}

void DragOver::Dropped() {
  refused_.clear();
  Forget();
}

void DragOver::Forget() {
  text_.reset();
  data_.setText(QString());
}

}  // namespace skein
