#include "platform/qt/DisplayText.h"

#include <algorithm>
#include <string>

#include "platform/Text.h"

namespace skein {

QString DisplayText(std::string_view text) {
  if (text.size() <= kDisplayLineBytes) return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  return QString::fromStdString(ShownLine(text));
}

QString DisplayLines(std::string_view text) {
  std::string shown;
  shown.reserve(std::min(text.size(), size_t{1} << 20));
  size_t from = 0;
  while (from <= text.size()) {
    size_t end = text.find('\n', from);
    if (end == std::string_view::npos) end = text.size();
    AppendShownLine(shown, text.substr(from, end - from));
    if (end == text.size()) break;
    shown.push_back('\n');
    from = end + 1;
  }
  return QString::fromStdString(shown);
}

}  // namespace skein
