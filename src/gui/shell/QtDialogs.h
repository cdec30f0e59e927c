#pragma once
// The real dialogs: Qt message boxes and file dialogs, changes windows and tooltips.
// Every text is shown as plain text.

#include <memory>
#include <vector>

#include "core/shell/Dialogs.h"
#include "gui/shell/ChangesWindow.h"

namespace skein {

class QtDialogs : public Dialogs {
 public:
  QtDialogs();
  ~QtDialogs() override;

  void ShowMessage(const std::string& text) override;
  PromptButton Ask(const Prompt& prompt) override;
  std::vector<std::string> ChooseFilesToOpen(const std::string& title, const std::vector<FileType>& types,
                                             bool multiple) override;
  std::string ChooseFileToSave(const std::string& title, const std::string& suggestedName,
                               const FileType& type) override;
  void ShowChanges(TextBlocks&& text) override;
  void ShowToolTip(const std::string& text) override;
  void HideToolTip() override;
  void OpenWebPage(const std::string& address) override;

  // The changes windows now open, oldest first.
  std::vector<ChangesWindow*> OpenChangesWindows() const;

 private:
  void Forget(ChangesWindow* window);
  std::vector<std::unique_ptr<ChangesWindow>> changesWindows_;
  std::string lastFolder_;
  // Lets a queued clean-up find out that these dialogs are gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace skein
