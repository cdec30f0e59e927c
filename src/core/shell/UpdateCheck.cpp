/*
 * Builds the update-check request from the running version and the platform, then decides what a
 * server reply leads to. MakeVersionQuery feeds VersionRequestTarget; HandleVersionReply runs the
 * reply through OfferedVersion, which uses ReplyWord and LooksLikeVersion, asks the user through
 * app.dialogs, and either opens the fixed download page or stores the skipped version's number,
 * from VersionNumberOf, in app.prefs, where the next MakeVersionQuery reads it.
 */
#include "core/shell/UpdateCheck.h"

#include <algorithm>

#include "core/platform/Text.h"
#include "core/shell/AppServices.h"

namespace skein {

namespace {

// The pattern "00": at least two digits.
std::string TwoDigits(int64_t value) {
  // A negative value is clamped to 0 before padding, so 7 gives "07" and -3 gives "00"; longer
  // texts are left whole here and cut later by Left.
  std::string text = IntText(std::max<int64_t>(value, 0));
  if (text.size() < 2) text.insert(0, 2 - text.size(), '0');
  return text;
}

std::string FourDigits(int64_t value) {
  std::string text = IntText(std::max<int64_t>(value, 0));
  if (text.size() < 4) text.insert(0, 4 - text.size(), '0');
  return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

VersionQuery MakeVersionQuery(int64_t productNumber, int64_t osMajor, int64_t osMinor,
                              int64_t lastUpdateCheckVersion) {
  VersionQuery q;
  q.OS = kPlatformLetter;
  q.osVersion = TwoDigits(osMajor) + TwoDigits(osMinor);
  // With major 0, minor 1 and bug 9 this is "019", which ToNumber reads as 19 for the comparison
  // with the skipped version.
  q.version = IntText(kVersionMajor) + IntText(kVersionMinor) + IntText(kVersionBug);
  // A skipped version newer than this one is named instead, so it is not offered again.
  if (lastUpdateCheckVersion > SaturatingToInt64(ToNumber(q.version))) q.version = IntText(lastUpdateCheckVersion);
  q.programNumber = FourDigits(productNumber);
  // The cuts keep each piece at its width, so Value() is at most 12 characters; a product number
  // above 9999 keeps only its first four digits.
  q.programNumber = Left(q.programNumber, 4);
  q.version = Left(q.version, 3);
  q.OS = Left(q.OS, 1);
  q.osVersion = Left(q.osVersion, 4);
  return q;
}

std::string VersionRequestTarget(const VersionQuery& query) {
  return std::string(kVersionPath) + "?" + kVersionQueryKey + "=" + query.Value();
}

std::string ReplyWord(std::string_view body) {
  // When the body has no blank, find gives npos and substr takes the whole body; only line ends at
  // the word's end are stripped, so "0.2.0\r\n" gives "0.2.0".
  std::string_view word = body.substr(0, body.find(' '));
  while (!word.empty() && (word.back() == '\n' || word.back() == '\r')) word.remove_suffix(1);
  return std::string(word);
}

bool LooksLikeVersion(std::string_view word) {
  constexpr size_t kLongestVersion = 32;
  size_t i = 0;
  // Tracing "0.2.0b1": the loop stops at 'b' with i at 5, the letter is consumed, "1" remains and
  // is all digits, so it passes; "0.2.0b" fails because nothing follows the letter.
  if (word.empty() || word.size() > kLongestVersion || !IsDigit(word[0])) return false;
  while (i < word.size() && (IsDigit(word[i]) || word[i] == '.')) ++i;
  if (i == word.size()) return true;
  if (!IsLetter(word[i++]) || i == word.size()) return false;
  for (; i < word.size(); ++i) {
    if (!IsDigit(word[i])) return false;
  }
  return true;
}

std::optional<std::string> OfferedVersion(int64_t status, std::string_view body) {
  if (status != 200) return std::nullopt;
  std::string word = ReplyWord(body);
  if (SameText(word, "LATEST") || !LooksLikeVersion(word)) return std::nullopt;
  return word;
}

int64_t VersionNumberOf(std::string_view word) { return SaturatingToInt64(ToNumber(ReplaceAll(word, ".", ""))); }

Prompt NewVersionPrompt(const std::string& word) {
  Prompt p;
  p.message = "A new version of this program, " + word +
              ", is now available. Would you like your web browser to open the download page so you can get a copy?";
  p.actionCaption = "Yes";
  p.cancelCaption = "Not Now";
  p.alternateCaption = "Skip This Version";
  return p;
}

void HandleVersionReply(AppState& app, int64_t status, std::string_view body) {
  const std::optional<std::string> word = OfferedVersion(status, body);
  if (!word) return;
  // Only Alternate changes the preferences; Cancel leaves everything as it was, so the same
  // version is offered again on the next check.
  switch (app.dialogs->Ask(NewVersionPrompt(*word))) {
    case PromptButton::Action:
      app.dialogs->OpenWebPage(kDownloadPage);
      break;
    case PromptButton::Alternate:
      app.prefs.lastUpdateCheckVersion = VersionNumberOf(*word);
      break;
    case PromptButton::Cancel:
      break;
  }
}

}  // namespace skein
