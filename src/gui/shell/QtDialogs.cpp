/*
 * Shows the program's dialogs with Qt: message boxes and prompts over the active window, open and
 * save file dialogs that share one remembered folder, changes windows owned by this object, and
 * tooltips beside the mouse. Every text passes through DisplayLines and is shown as plain text.
 * Each changes window stays in changesWindows_ until its closed signal queues its removal, and
 * alive_ lets that queued removal find out whether this object still exists.
 */
#include "gui/shell/QtDialogs.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <algorithm>

#include "gui/platform/DisplayText.h"

namespace skein {

namespace {

QString ToQt(const std::string& s) { return QString::fromStdString(s); }

// Caution and Stop map to Qt's warning and critical icons; Note, and any value the switch does not
// name, fall through to the information icon.
QMessageBox::Icon IconOf(Prompt::Icon icon) {
  switch (icon) {
    case Prompt::Icon::Caution:
      return QMessageBox::Warning;
    case Prompt::Icon::Stop:
      return QMessageBox::Critical;
    case Prompt::Icon::Note:
      break;
  }
  return QMessageBox::Information;
}

// "Text File (*.txt);;CSV File (*.csv)", led by one filter that takes every type.
QString FilterOf(const std::vector<FileType>& types) {
  QStringList filters, names, patterns;
  for (const auto& t : types) {
    filters << ToQt(t.name);
    names << ToQt(t.name).section(" (", 0, 0);
    patterns << "*." + ToQt(t.extension);
  }
  if (types.size() > 1) filters.prepend(names.join(", ") + " (" + patterns.join(' ') + ")");
  return filters.join(";;");
}

}  // namespace

QtDialogs::QtDialogs() = default;

QtDialogs::~QtDialogs() = default;

void QtDialogs::ShowMessage(const std::string& text) {
  QMessageBox box(QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);
  box.setText(DisplayLines(text));
  box.setStandardButtons(QMessageBox::Ok);
  box.exec();
}

PromptButton QtDialogs::Ask(const Prompt& prompt) {
  QMessageBox box(QApplication::activeWindow());
  box.setIcon(IconOf(prompt.icon));
  // The explanation joins the message: Qt would guess rich text for a separate one.
  box.setTextFormat(Qt::PlainText);
  box.setText(DisplayLines(prompt.explanation.empty() ? prompt.message
                                                      : prompt.message + "\n\n" + prompt.explanation));
  QPushButton* action = box.addButton(ToQt(prompt.actionCaption), QMessageBox::AcceptRole);
  QPushButton* cancel = prompt.cancelCaption.empty() ? nullptr
                                                     : box.addButton(ToQt(prompt.cancelCaption), QMessageBox::RejectRole);
  QPushButton* alternate =
      prompt.alternateCaption.empty() ? nullptr : box.addButton(ToQt(prompt.alternateCaption), QMessageBox::ActionRole);
  box.setDefaultButton(action);
  // Escape is Cancel where there is one; otherwise it takes the default button.
  box.setEscapeButton(cancel ? cancel : action);
  box.exec();
  const auto* clicked = box.clickedButton();
  if (clicked == action) return PromptButton::Action;
  // Both halves matter: when the box closes with no clicked button and there is no alternate, both
  // pointers are null and would compare equal; such a close counts as Cancel.
  if (alternate && clicked == alternate) return PromptButton::Alternate;
  return PromptButton::Cancel;
}

std::vector<std::string> QtDialogs::ChooseFilesToOpen(const std::string& title, const std::vector<FileType>& types,
                                                      bool multiple) {
  QStringList chosen;
  if (multiple) {
    chosen = QFileDialog::getOpenFileNames(QApplication::activeWindow(), ToQt(title), ToQt(lastFolder_), FilterOf(types));
  } else {
    const QString one =
        QFileDialog::getOpenFileName(QApplication::activeWindow(), ToQt(title), ToQt(lastFolder_), FilterOf(types));
    if (!one.isEmpty()) chosen << one;
  }
  std::vector<std::string> paths;
  for (const QString& p : chosen) paths.push_back(p.toStdString());
  // Only a non-empty choice moves the remembered folder, to the first file's directory. A
  // cancelled dialog returns an empty list and keeps the old folder.
  if (!chosen.isEmpty()) lastFolder_ = QFileInfo(chosen.front()).absolutePath().toStdString();
  return paths;
}

std::string QtDialogs::ChooseFileToSave(const std::string& title, const std::string& suggestedName,
                                        const FileType& type) {
  // Until a folder is remembered, the dialog starts from the bare suggested name. After that it
  // starts from that name in the last folder used by either dialog.
  const QString start = lastFolder_.empty() ? ToQt(suggestedName) : ToQt(lastFolder_) + "/" + ToQt(suggestedName);
  QString path = QFileDialog::getSaveFileName(QApplication::activeWindow(), ToQt(title), start, FilterOf({type}));
  // Cancel returns an empty string and leaves the folder alone. Otherwise a typed "notes" with
  // extension txt comes back as "notes.txt", while "notes.log" keeps its own suffix.
  if (path.isEmpty()) return {};
  // The filter names the extension; a name typed without it gets it, as on other systems.
  if (!type.extension.empty() && QFileInfo(path).suffix().isEmpty()) path += "." + ToQt(type.extension);
  lastFolder_ = QFileInfo(path).absolutePath().toStdString();
  return path.toStdString();
}

void QtDialogs::ShowChanges(TextBlocks&& text) {
  auto window = std::make_unique<ChangesWindow>();
  // Capacity is reserved before the window is connected. The push_back below then only moves the
  // pointer and does not allocate.
  changesWindows_.reserve(changesWindows_.size() + 1);
  window->SetText(std::move(text));
  ChangesWindow* shown = window.get();
  std::weak_ptr<bool> alive = alive_;
  // Removal waits for the event loop instead of happening in this slot, which would destroy the
  // window while it is still emitting closed. The timer has no context object, so the copied weak
  // pointer tells it whether these dialogs, and so this pointer, still exist.
  QObject::connect(shown, &ChangesWindow::closed, shown, [this, shown, alive] {
    // Deleted once its close event has finished.
    QTimer::singleShot(0, [this, shown, alive] {
      if (alive.lock()) Forget(shown);
    });
  });
  changesWindows_.push_back(std::move(window));
  shown->show();
}

void QtDialogs::Forget(ChangesWindow* window) {
  changesWindows_.erase(std::remove_if(changesWindows_.begin(), changesWindows_.end(),
                                       [window](const auto& w) { return w.get() == window; }),
                        changesWindows_.end());
}

std::vector<ChangesWindow*> QtDialogs::OpenChangesWindows() const {
  std::vector<ChangesWindow*> open;
  for (const auto& w : changesWindows_) open.push_back(w.get());
  return open;
}

void QtDialogs::ShowToolTip(const std::string& text) {
  // Escaped inside a paragraph: the tooltip shows the text exactly, never as markup.
  const QString shown = "<p style='white-space:pre'>" + DisplayLines(text).toHtmlEscaped() + "</p>";
  // The tip appears 20 units below the mouse, and white-space:pre keeps the text's spaces and line
  // breaks as they are.
  QToolTip::showText(QCursor::pos() + QPoint(0, 20), shown);
}

void QtDialogs::HideToolTip() { QToolTip::hideText(); }

void QtDialogs::OpenWebPage(const std::string& address) {
  if (address.empty()) return;
  QDesktopServices::openUrl(QUrl(ToQt(address)));
}

}  // namespace skein
