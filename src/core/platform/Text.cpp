#include "core/platform/Text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace skein {

namespace {

// Length in bytes of the character that starts with `lead`, when the bytes that
// follow continue it; otherwise 1 (a stray byte counts as one character).
size_t CharBytesAt(std::string_view s, size_t i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  size_t len = 1;
  if (lead >= 0xC2 && lead <= 0xDF) len = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) len = 3;
  else if (lead >= 0xF0 && lead <= 0xF4) len = 4;
  if (len == 1 || i + len > s.size()) return 1;
  for (size_t k = 1; k < len; ++k) {
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
  }
  return len;
}

bool IsAsciiOnly(std::string_view s) {
  for (char c : s) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// Byte offset of the 0-based character index `chars` (clamped to the end).
size_t ByteOffsetOfChar(std::string_view s, int64_t chars) {
  size_t i = 0;
  for (int64_t n = 0; n < chars && i < s.size(); ++n) i += CharBytesAt(s, i);
  return i;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int CompareText(std::string_view a, std::string_view b) {
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

namespace {

// The number's digits, point and exponent as one exact decimal text for strtod, which reads
// it the same in every locale (no decimal point). Kept for results std::from_chars reports as
// out of range, so that those stay exactly as strtod gives them.
double ReadThroughStrtod(std::string_view t) {
  std::string digits;
  int64_t exponent = 0;
  size_t i = 0;
  while (i < t.size() && IsDigit(t[i])) digits.push_back(t[i++]);
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && IsDigit(t[i])) {
      digits.push_back(t[i++]);
      --exponent;
    }
  }
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    size_t j = i + 1;
    bool expNegative = false;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) {
      expNegative = t[j] == '-';
      ++j;
    }
    int64_t e = 0;
    while (j < t.size() && IsDigit(t[j])) {
      if (e < 100000) e = e * 10 + (t[j] - '0');
      ++j;
    }
    exponent += expNegative ? -e : e;
  }
  std::string text = digits.empty() ? std::string("0") : digits;
  text += 'e';
  text += std::to_string(exponent);
  char* end = nullptr;
  return std::strtod(text.c_str(), &end);
}

}  // namespace

double ToNumber(std::string_view t) {
  size_t i = 0;
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
    negative = t[i] == '-';
    ++i;
  }
  // The extent of the number: digits, an optional point and digits, and an exponent only
  // when digits follow its letter and sign.
  const size_t start = i;
  bool anyDigit = false;
  while (i < t.size() && IsDigit(t[i])) {
    ++i;
    anyDigit = true;
  }
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && IsDigit(t[i])) {
      ++i;
      anyDigit = true;
    }
  }
  if (!anyDigit) return 0.0;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    size_t j = i + 1;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
    if (j < t.size() && IsDigit(t[j])) {
      while (j < t.size() && IsDigit(t[j])) ++j;
      i = j;
    }
  }
  const std::string_view number = t.substr(start, i - start);
  // Most numbers in logs are short plain decimals ("7040.5", "3"): with at most 15 digits
  // the digits form an integer below 2^53 and the divisor a power of ten up to 1e15, both
  // exact, so the one correctly rounded division is the correctly rounded value as well.
  static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  if (number.size() <= 16) {
    uint64_t digits = 0;
    size_t count = 0, fractionDigits = 0;
    bool inFraction = false, plain = true;
    for (const char c : number) {
      if (c == '.') {
        inFraction = true;
        continue;
      }
      if (!IsDigit(c)) {
        plain = false;  // an exponent
        break;
      }
      digits = digits * 10 + static_cast<uint64_t>(c - '0');
      ++count;
      fractionDigits += inFraction;
    }
    if (plain && count <= 15) {
      const double value = static_cast<double>(digits) / kPowersOfTen[fractionDigits];
      return negative ? -value : value;
    }
  }
  // Correctly rounded and locale-free, read in place; both readers round exactly, so
  // they agree wherever from_chars answers.
  double value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error != std::errc() || end != number.data() + number.size()) value = ReadThroughStrtod(number);
  if (std::isinf(value) || std::isnan(value)) return 0.0;
  return negative ? -value : value;
}

std::string Trim(std::string_view t) {
  auto isSpace = [](char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
  };
  size_t b = 0, e = t.size();
  while (b < e && isSpace(t[b])) ++b;
  while (e > b && isSpace(t[e - 1])) --e;
  return std::string(t.substr(b, e - b));
}

int64_t CharLength(std::string_view s) {
  if (IsAsciiOnly(s)) return static_cast<int64_t>(s.size());
  int64_t n = 0;
  for (size_t i = 0; i < s.size(); i += CharBytesAt(s, i)) ++n;
  return n;
}

std::string Mid(std::string_view s, int64_t start, int64_t count) {
  if (start < 1) start = 1;
  if (count == 0) return {};
  if (IsAsciiOnly(s)) {
    const auto from = static_cast<size_t>(start - 1);
    if (from >= s.size()) return {};
    return std::string(s.substr(from, count < 0 ? std::string_view::npos : static_cast<size_t>(count)));
  }
  const size_t from = ByteOffsetOfChar(s, start - 1);
  if (from >= s.size()) return {};
  const std::string_view rest = s.substr(from);
  const size_t to = count < 0 ? rest.size() : ByteOffsetOfChar(rest, count);
  return std::string(rest.substr(0, to));
}

std::string Left(std::string_view s, int64_t count) { return count <= 0 ? std::string() : Mid(s, 1, count); }

std::string Right(std::string_view s, int64_t count) {
  if (count <= 0) return {};
  const int64_t len = CharLength(s);
  if (count >= len) return std::string(s);
  return Mid(s, len - count + 1);
}

std::vector<std::string> Split(std::string_view text, std::string_view delimiter) {
  std::vector<std::string> fields;
  if (delimiter.empty()) {
    fields.emplace_back(text);
    return fields;
  }
  size_t from = 0;
  while (true) {
    const size_t at = text.find(delimiter, from);
    if (at == std::string_view::npos) {
      fields.emplace_back(text.substr(from));
      return fields;
    }
    fields.emplace_back(text.substr(from, at - from));
    from = at + delimiter.size();
  }
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (true) {
    const size_t at = text.find(from, pos);
    if (at == std::string_view::npos) break;
    out.append(text.substr(pos, at - pos));
    out.append(to);
    pos = at + from.size();
  }
  out.append(text.substr(pos));
  return out;
}

int64_t SaturatingToInt64(double v) {
  if (std::isnan(v)) return 0;
  // 2^63 is exactly representable; anything at or beyond it saturates.
  constexpr double kLimit = 9223372036854775808.0;
  if (v >= kLimit) return std::numeric_limits<int64_t>::max();
  if (v < -kLimit) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(v);
}

int32_t SaturatingToInt32(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

std::string_view CutAtCharBoundary(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  size_t i = 0;
  while (i < text.size()) {
    const size_t len = CharBytesAt(text, i);
    if (i + len > maxBytes) break;
    i += len;
  }
  return text.substr(0, i);
}

void AppendShownLine(std::string& out, std::string_view line) {
  static constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // U+2026
  const std::string_view kept = CutAtCharBoundary(line, kDisplayLineBytes);
  AppendNeutral(out, kept);
  if (kept.size() < line.size()) out.append(kEllipsis);
}

std::string ShownLine(std::string_view line) {
  std::string shown;
  AppendShownLine(shown, line);
  return shown;
}

namespace {

constexpr std::string_view kUnknownMark = "\xEF\xBF\xBD";  // U+FFFD

// Bytes that can begin a character AppendNeutral changes. None of them continues a UTF-8
// character, so a decoder starts a character at each of them whatever came before.
constexpr std::array<bool, 256> kMayBeUnsafe = [] {
  std::array<bool, 256> may{};
  for (int b = 0; b < 0x20; ++b) may[static_cast<size_t>(b)] = b != '\t';
  for (const int b : {0x7F, 0xC2, 0xD8, 0xE2}) may[static_cast<size_t>(b)] = true;
  return may;
}();

// Bytes of the control at `i`: a C0 control or DEL; a C1 control (NEL among them); the
// Arabic letter mark; LRM and RLM; the line and paragraph separators; the embeddings and
// overrides U+202A..U+202E; the isolates and the deprecated format controls
// U+2066..U+206F. 0 when the character at `i` is none of them.
size_t UnsafeBytesAt(std::string_view s, size_t i) {
  const auto at = [&](size_t k) { return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0; };
  const unsigned char lead = at(0);
  if (lead < 0x20) return lead == '\t' ? 0 : 1;
  if (lead == 0x7F) return 1;
  if (lead == 0xC2) return at(1) >= 0x80 && at(1) <= 0x9F ? 2 : 0;
  if (lead == 0xD8) return at(1) == 0x9C ? 2 : 0;
  if (lead != 0xE2) return 0;
  const unsigned char third = at(2);
  if (at(1) == 0x80) return third == 0x8E || third == 0x8F || (third >= 0xA8 && third <= 0xAE) ? 3 : 0;
  if (at(1) == 0x81) return third >= 0xA6 && third <= 0xAF ? 3 : 0;
  return 0;
}

void AppendMark(std::string& out, std::string_view control) {
  const auto lead = static_cast<unsigned char>(control[0]);
  if (control.size() > 1) {
    out.append(kUnknownMark);
    return;
  }
  // U+2400 + the control; DEL has its picture at U+2421.
  out.append("\xE2\x90");
  out.push_back(static_cast<char>(lead == 0x7F ? 0xA1 : 0x80 + lead));
}

}  // namespace

size_t FindUnsafeChar(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (kMayBeUnsafe[static_cast<unsigned char>(text[i])] && UnsafeBytesAt(text, i) > 0) return i;
  }
  return std::string_view::npos;
}

void AppendNeutral(std::string& out, std::string_view text) {
  for (size_t i = FindUnsafeChar(text); i != std::string_view::npos; i = FindUnsafeChar(text)) {
    const size_t len = UnsafeBytesAt(text, i);
    out.append(text.substr(0, i));
    AppendMark(out, text.substr(i, len));
    text.remove_prefix(i + len);
  }
  out.append(text);
}

std::string NeutralText(std::string_view text) {
  std::string out;
  AppendNeutral(out, text);
  return out;
}

std::string IntText(int64_t value) { return std::to_string(value); }

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

}  // namespace skein
