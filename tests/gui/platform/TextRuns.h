#pragma once
// A text area's long texts, told shortly in a failure's message.

#include <QString>
#include <string>

namespace skein::test {

// The text with each run of one character written once with its count: "A*600 B*600".
inline std::string Runs(const QString& text) {
  std::string runs;
  for (qsizetype i = 0, n = 0; i < text.size(); i += n) {
    for (n = 1; i + n < text.size() && text[i + n] == text[i];) ++n;
    runs += QString(text[i]).toStdString() + (n > 1 ? "*" + std::to_string(n) : "");
  }
  return runs;
}

}  // namespace skein::test
