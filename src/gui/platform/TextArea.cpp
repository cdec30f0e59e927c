#include "gui/platform/TextArea.h"

#include <QMimeData>

#include "gui/platform/TextContextMenu.h"

namespace skein {

namespace {

bool HoldsAnything(const QMimeData* source) { return source && !source->formats().isEmpty(); }

}  // namespace

TextArea::TextArea(QWidget* parent) : QPlainTextEdit(parent) { UseTextContextMenu(*this); }

bool TextArea::canInsertFromMimeData(const QMimeData* source) const {
  return HoldsAnything(source) && QPlainTextEdit::canInsertFromMimeData(source);
}

void TextArea::insertFromMimeData(const QMimeData* source) {
  if (HoldsAnything(source)) QPlainTextEdit::insertFromMimeData(source);
}

}  // namespace skein
