#pragma once
// Dialogs for tests: each expected call is scripted in order with its answer. Anything
// else (a call out of order, an unexpected text, a call nothing expected) is recorded
// as a failure and answered with Cancel or nothing, so the test's Verify() names it.

#include <deque>
#include <string>
#include <vector>

#include "core/shell/Dialogs.h"

namespace skein {

class ScriptedDialogs : public Dialogs {
 public:
  // A message box whose text equals `text`.
  void ExpectMessage(std::string text);
  // A prompt whose message equals `message`, answered with `answer`.
  void ExpectPrompt(std::string message, PromptButton answer);
  // An open dialog, answered with these paths (empty: cancelled).
  void ExpectOpenFiles(std::vector<std::string> answer);
  // A save dialog, answered with this path (empty: cancelled).
  void ExpectSaveFile(std::string answer);

  // Empty when every expected call came, in order, and nothing else did; otherwise
  // one line per problem.
  std::string Verify() const;

  // Recorded without being scripted: the changes windows opened, the tooltips shown,
  // the web pages opened, and every prompt as asked.
  std::vector<std::string> changesShown;
  std::vector<std::string> toolTipsShown;
  std::vector<std::string> webPagesOpened;
  std::vector<Prompt> promptsAsked;
  std::vector<std::string> messagesShown;

  void ShowMessage(const std::string& text) override;
  PromptButton Ask(const Prompt& prompt) override;
  std::vector<std::string> ChooseFilesToOpen(const std::string& title, const std::vector<FileType>& types,
                                             bool multiple) override;
  std::string ChooseFileToSave(const std::string& title, const std::string& suggestedName,
                               const FileType& type) override;
  void ShowChanges(TextBlocks&& text) override;
  void ShowToolTip(const std::string& text) override;
  void HideToolTip() override {}
  void OpenWebPage(const std::string& address) override;

 private:
  enum class Kind { Message, Prompt, OpenFiles, SaveFile };
  struct Expected {
    Kind kind;
    std::string text;
    PromptButton button = PromptButton::Cancel;
    std::vector<std::string> paths;
  };
  // The next expectation if it is of this kind; records a failure otherwise.
  bool Take(Kind kind, const std::string& what, Expected& out);

  std::deque<Expected> expected_;
  std::vector<std::string> failures_;
};

}  // namespace skein
