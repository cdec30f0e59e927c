/*
 * Turns stored UTF-8 into the QStrings that widgets show: a short text in which FindUnsafeChar
 * finds nothing is converted as it is, and any other text goes through ShownLine.
 */
#include "gui/platform/DisplayText.h"

#include <algorithm>
#include <string>

#include "core/platform/Text.h"

namespace skein {

QString DisplayText(std::string_view text) {
  // Every painted cell comes here: a short text with nothing to mark is only converted.
  if (text.size() <= kDisplayLineBytes && FindUnsafeChar(text) == std::string_view::npos)
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  return QString::fromStdString(ShownLine(text));
}

QString DisplayTitle(std::string_view text) { return DisplayText(text).replace("[*]", "[*][*]"); }

QString DisplayLines(std::string_view text) {
  std::string shown;
  shown.reserve(std::min(text.size(), size_t{1} << 20));
  size_t from = 0;
  while (from <= text.size()) {
    size_t end = text.find('\n', from);
    if (end == std::string_view::npos) end = text.size();
    AppendShownLine(shown, text.substr(from, end - from));
    // The loop runs once for an empty text, and "a\n" gives "a", "\n" and an empty last line, so a
    // final break is kept.
    if (end == text.size()) break;
    shown.push_back('\n');
    from = end + 1;
  }
  return QString::fromStdString(shown);
}

}  // namespace skein
