#pragma once
// The program's editable text area. Its context menu is TextContextMenu's, which asks no
// other program what the clipboard holds. And it takes in no clipboard or dropped contents
// that hold no format at all: the toolkit's text area crashes on them, and they are what an
// emptied X clipboard, or an owner that never answers, gives a paste or a middle click.

#include <QPlainTextEdit>

class QMimeData;

namespace skein {

class TextArea : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit TextArea(QWidget* parent = nullptr);

 protected:
  // Every paste, middle click and drop comes in through these.
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
};

}  // namespace skein
