#pragma once
// The one door to the user for modal questions, file choosers and the windows that
// the analysis opens. The real one is made of Qt dialogs; tests hand in a scripted one
// that answers what they expect and records anything else as a failure.

#include <string>
#include <vector>

#include "core/platform/TextBlocks.h"

namespace skein {

// A kind of file offered by the open and save dialogs: "Text File (*.txt)" and its
// extension "txt". The Mac type code is kept for completeness; nothing reads it.
struct FileType {
  std::string name;
  std::string macType;
  std::string extension;
  bool operator==(const FileType&) const = default;
};

enum class PromptButton { Action, Cancel, Alternate };

// A message dialog with up to three buttons. An empty caption hides that button; the
// action button is the default one.
struct Prompt {
  enum class Icon { Note, Caution, Stop };
  std::string message;
  std::string explanation;
  std::string actionCaption = "OK";
  std::string cancelCaption;
  std::string alternateCaption;
  Icon icon = Icon::Note;
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // A message box with one "OK" button.
  virtual void ShowMessage(const std::string& text) = 0;
  // A modal prompt; the button the user chose (Cancel when the dialog was dismissed).
  virtual PromptButton Ask(const Prompt& prompt) = 0;
  // Native paths of the chosen files; empty when the user cancelled.
  virtual std::vector<std::string> ChooseFilesToOpen(const std::string& title, const std::vector<FileType>& types,
                                                     bool multiple) = 0;
  // The chosen native path; empty when the user cancelled.
  virtual std::string ChooseFileToSave(const std::string& title, const std::string& suggestedName,
                                       const FileType& type) = 0;
  // Opens a new changes window showing the text. The window takes the text (a busy band's
  // log runs to tens of megabytes) only once nothing more can fail: on a failure the text
  // stays with the caller.
  virtual void ShowChanges(TextBlocks&& text) = 0;
  // A tooltip at the mouse pointer that hides by itself, and hiding it early.
  virtual void ShowToolTip(const std::string& text) = 0;
  virtual void HideToolTip() = 0;
  // Opens an address in the user's web browser; failures are not reported.
  virtual void OpenWebPage(const std::string& address) = 0;
};

}  // namespace skein
