/*
 * Converts UTF-8 text to QString for display. Each line longer than kDisplayLineBytes is cut at a
 * character boundary and marked with an ellipsis, and the kept bytes go through AppendNeutral.
 */
#include "platform/qt/DisplayText.h"

#include <algorithm>
#include <string>

#include "platform/Text.h"

namespace skein {

namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // U+2026

void AppendShown(std::string& out, std::string_view line) {
  const std::string_view kept = CutAtCharBoundary(line, kDisplayLineBytes);
  AppendNeutral(out, kept);
  // The ellipsis is added only when bytes were dropped.
  if (kept.size() < line.size()) out.append(kEllipsis);
}

}  // namespace

QString DisplayText(std::string_view text) {
  // Every painted cell comes here: a short text with nothing to mark is only converted.
  if (text.size() <= kDisplayLineBytes && FindUnsafeChar(text) == std::string_view::npos)
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  std::string shown;
  AppendShown(shown, text);
  return QString::fromStdString(shown);
}

// Doubling "[*]" keeps a title that contains it from being read as the window-modified
// placeholder.
QString DisplayTitle(std::string_view text) { return DisplayText(text).replace("[*]", "[*][*]"); }

QString DisplayLines(std::string_view text) {
  std::string shown;
  // The reserve is capped at 1 MiB however long the text is.
  shown.reserve(std::min(text.size(), size_t{1} << 20));
  size_t from = 0;
  // The bound is <= so "a\n" yields "a", a newline and an empty last line, and an empty text
  // yields one empty line.
  while (from <= text.size()) {
    size_t end = text.find('\n', from);
    if (end == std::string_view::npos) end = text.size();
    AppendShown(shown, text.substr(from, end - from));
    if (end == text.size()) break;
    shown.push_back('\n');
    from = end + 1;
  }
  return QString::fromStdString(shown);
}

}  // namespace skein
