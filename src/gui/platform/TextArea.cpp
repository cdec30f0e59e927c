#include "gui/platform/TextArea.h"

#include <QMimeData>
#include <QTextBlock>
#include <string_view>

#include "core/platform/PasteBounds.h"
#include "gui/platform/TextContextMenu.h"
#include "gui/platform/UserClipboard.h"

namespace skein {

namespace {

bool HoldsAnything(const QMimeData* source) { return source && !source->formats().isEmpty(); }

std::u16string_view View(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())};
}

}  // namespace

TextArea::TextArea(QWidget* parent) : QPlainTextEdit(parent) {
  UseTextContextMenu(*this);
  UserClipboard::OfApplication();  // sees the other programs' copies from now on
}

bool TextArea::canInsertFromMimeData(const QMimeData* source) const {
  return HoldsAnything(source) && QPlainTextEdit::canInsertFromMimeData(source);
}

void TextArea::insertFromMimeData(const QMimeData* source) {
  if (!HoldsAnything(source)) return;
  const QString text = source->text();
  if (text.isEmpty()) return;
  const PasteCut cut = BoundPaste(View(text), Place());
  // Straight into the document as one edit, which one undo takes back. The toolkit's own
  // paste builds a document of the text first and copies it over, twice the work.
  if (cut.kept > 0) insertPlainText(text.left(static_cast<qsizetype>(cut.kept)));
  ensureCursorVisible();
  if (cut.limit != PasteCut::Limit::None) emit PasteLimited(QString::fromStdString(PasteCutMessage(View(text), cut)));
}

PastePlace TextArea::Place() const {
  const QTextCursor cursor = textCursor();
  const int start = cursor.selectionStart();
  const int end = cursor.selectionEnd();
  // Less the paragraph end that every document holds.
  const size_t held = static_cast<size_t>(document()->characterCount() - 1 - (end - start));
  return {held < kAreaMostChars ? kAreaMostChars - held : 0, RunBefore(start), RunAfter(end)};
}

size_t TextArea::RunBefore(int position) const {
  const QTextBlock block = document()->findBlock(position);
  const QString text = block.text();
  size_t run = 0;
  for (int i = position - block.position(); i > 0 && run <= kLongestRun && !IsPasteBlank(text[i - 1].unicode()); --i) {
    ++run;
  }
  return run;
}

size_t TextArea::RunAfter(int position) const {
  const QTextBlock block = document()->findBlock(position);
  const QString text = block.text();
  size_t run = 0;
  for (int i = position - block.position(); i < text.size() && run <= kLongestRun && !IsPasteBlank(text[i].unicode());
       ++i) {
    ++run;
  }
  return run;
}

}  // namespace skein
