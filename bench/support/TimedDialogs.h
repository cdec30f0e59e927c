#pragma once
// The real dialogs of a window driven by a benchmark, with the time spent opening changes
// windows and the lines they show, so that share can be told apart from the core's.

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/shell/Dialogs.h"
#include "support/TempFolder.h"  // Seconds

namespace skein::bench {

class TimedDialogs : public Dialogs {
 public:
  explicit TimedDialogs(std::shared_ptr<Dialogs> real) : real_(std::move(real)) {}
  void ShowMessage(const std::string& text) override { real_->ShowMessage(text); }
  PromptButton Ask(const Prompt& prompt) override { return real_->Ask(prompt); }
  std::vector<std::string> ChooseFilesToOpen(const std::string& title, const std::vector<FileType>& types,
                                             bool multiple) override {
    return real_->ChooseFilesToOpen(title, types, multiple);
  }
  std::string ChooseFileToSave(const std::string& title, const std::string& suggestedName,
                               const FileType& type) override {
    return real_->ChooseFileToSave(title, suggestedName, type);
  }
  void ShowChanges(TextBlocks&& text) override {
    const auto counting = std::chrono::steady_clock::now();
    for (const std::string& block : text.Blocks()) lines += static_cast<double>(std::count(block.begin(), block.end(), '\n'));
    countingSeconds += Seconds(counting);
    const auto start = std::chrono::steady_clock::now();
    real_->ShowChanges(std::move(text));
    seconds += Seconds(start);
  }
  void ShowToolTip(const std::string& text) override { real_->ShowToolTip(text); }
  void HideToolTip() override { real_->HideToolTip(); }
  void OpenWebPage(const std::string& address) override { real_->OpenWebPage(address); }

  double seconds = 0;
  double lines = 0;
  double countingSeconds = 0;  // the benchmark's own, taken out of the core's time

 private:
  std::shared_ptr<Dialogs> real_;
};

}  // namespace skein::bench
