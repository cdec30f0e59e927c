/*
 * Answers dialogs from a queue of expected ones, set up in order by the Expect methods, and
 * records every dialog it is shown. Take matches each dialog against the front of the queue. A
 * mismatch becomes a failure line, and the dialog then gets the answer of a dismissed one. Verify
 * reports the failures plus every expectation left unmatched.
 */
#include "core/shell/ScriptedDialogs.h"

#include <cstdio>

namespace skein {

namespace {
const char* KindName(int kind) {
  static const char* const names[] = {"message box", "prompt", "open dialog", "save dialog"};
  // The list is indexed by the kind's integer value, so it follows the order of Kind's
  // enumerators.
  return names[kind];
}
}  // namespace

void ScriptedDialogs::ExpectMessage(std::string text) { expected_.push_back({Kind::Message, std::move(text), PromptButton::Cancel, {}}); }

void ScriptedDialogs::ExpectPrompt(std::string message, PromptButton answer) {
  expected_.push_back({Kind::Prompt, std::move(message), answer, {}});
}

void ScriptedDialogs::ExpectOpenFiles(std::vector<std::string> answer) {
  expected_.push_back({Kind::OpenFiles, {}, PromptButton::Cancel, std::move(answer)});
}

void ScriptedDialogs::ExpectSaveFile(std::string answer) {
  // The save answer is kept as the single element of paths, where ChooseFileToSave looks for it.
  expected_.push_back({Kind::SaveFile, {}, PromptButton::Cancel, {std::move(answer)}});
}

// A wrong kind leaves the front expectation queued for a later dialog, while a wrong text on a
// message or prompt drops it. Open and save dialogs are matched by kind alone, and their titles
// are not compared.
bool ScriptedDialogs::Take(Kind kind, const std::string& what, Expected& out) {
  const std::string shown = std::string(KindName(static_cast<int>(kind))) + " \"" + what + "\"";
  if (expected_.empty()) {
    failures_.push_back("unexpected " + shown);
  } else if (expected_.front().kind != kind) {
    // For example, expecting a prompt but being shown message "Done" logs: expected a prompt, got
    // message box "Done".
    failures_.push_back("expected a " + std::string(KindName(static_cast<int>(expected_.front().kind))) +
                        ", got " + shown);
  } else if ((kind == Kind::Message || kind == Kind::Prompt) && expected_.front().text != what) {
    failures_.push_back("expected " + std::string(KindName(static_cast<int>(kind))) + " \"" +
                        expected_.front().text + "\", got \"" + what + "\"");
    expected_.pop_front();
  } else {
    out = std::move(expected_.front());
    expected_.pop_front();
    return true;
  }
  std::fprintf(stderr, "ScriptedDialogs: %s\n", failures_.back().c_str());
  return false;
}

std::string ScriptedDialogs::Verify() const {
  std::string report;
  for (const auto& f : failures_) report += f + "\n";
  for (const auto& e : expected_) {
    report += "never shown: " + std::string(KindName(static_cast<int>(e.kind)));
    if (!e.text.empty()) report += " \"" + e.text + "\"";
    report += "\n";
  }
  // An empty report means every dialog matched and no expectation was left over.
  return report;
}

void ScriptedDialogs::ShowMessage(const std::string& text) {
  messagesShown.push_back(text);
  Expected e;
  Take(Kind::Message, text, e);
}

PromptButton ScriptedDialogs::Ask(const Prompt& prompt) {
  promptsAsked.push_back(prompt);
  Expected e;
  return Take(Kind::Prompt, prompt.message, e) ? e.button : PromptButton::Cancel;
}

std::vector<std::string> ScriptedDialogs::ChooseFilesToOpen(const std::string& title, const std::vector<FileType>&,
                                                            bool) {
  Expected e;
  return Take(Kind::OpenFiles, title, e) ? e.paths : std::vector<std::string>{};
}

std::string ScriptedDialogs::ChooseFileToSave(const std::string& title, const std::string&, const FileType&) {
  Expected e;
  return Take(Kind::SaveFile, title, e) && !e.paths.empty() ? e.paths.front() : std::string{};
}

void ScriptedDialogs::ShowChanges(TextBlocks&& text) {
  changesShown.push_back(std::move(text).Release());
}

void ScriptedDialogs::ShowToolTip(const std::string& text) { toolTipsShown.push_back(text); }

void ScriptedDialogs::OpenWebPage(const std::string& address) { webPagesOpened.push_back(address); }

}  // namespace skein
