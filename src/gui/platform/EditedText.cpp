#include "gui/platform/EditedText.h"

#include <algorithm>

#include "core/platform/Text.h"

namespace skein {

namespace {

constexpr char16_t kRestMark = u'\u2026';

struct Decoded {
  char32_t code;
  size_t bytes;
};

// The character at byte `i`; a byte that does not begin a well-formed UTF-8 character
// (overlong forms and surrogates included) is one U+FFFD, so that no bytes are lost to
// the field's text and every stored character has a place in it.
Decoded DecodeAt(std::string_view s, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {lead, 1};
  size_t len = 0;
  char32_t code = 0;
  unsigned char low = 0x80;  // the second byte's range; narrower after some leads
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    len = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    len = 3;
    code = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    len = 4;
    code = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {0xFFFD, 1};
  }
  if (len > s.size() - i) return {0xFFFD, 1};
  for (size_t k = 1; k < len; ++k) {
    const unsigned char c = byte(k);
    if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF)) return {0xFFFD, 1};
    code = (code << 6) | (c & 0x3F);
  }
  return {code, len};
}

qsizetype Units(char32_t code) { return code > 0xFFFF ? 2 : 1; }

// The part of a stored text that its field holds character for character.
std::string_view HeldPart(std::string_view stored) { return CutAtCharBoundary(stored, kEditableBytes); }

// The stored byte where the field's position `units` (a character boundary) stands.
size_t StoredOffset(std::string_view stored, qsizetype units) {
  const std::string_view held = HeldPart(stored);
  size_t i = 0;
  qsizetype at = 0;
  while (at < units && i < held.size()) {
    const Decoded c = DecodeAt(held, i);
    at += Units(c.code);
    i += c.bytes;
  }
  // Past the held part there is only the mark, and it stands for the rest.
  return at < units ? stored.size() : i;
}

}  // namespace

QString EditableText(std::string_view stored) {
  const std::string_view held = HeldPart(stored);
  QString text;
  text.reserve(static_cast<qsizetype>(held.size()) + 1);
  for (size_t i = 0; i < held.size();) {
    const Decoded c = DecodeAt(held, i);
    if (c.code > 0xFFFF) {
      text.append(QChar(QChar::highSurrogate(c.code)));
      text.append(QChar(QChar::lowSurrogate(c.code)));
    } else {
      text.append(QChar(static_cast<char16_t>(c.code)));
    }
    i += c.bytes;
  }
  if (held.size() < stored.size()) text.append(QChar(kRestMark));
  return text;
}

std::string EditedText(std::string_view stored, const QString& field) {
  const QString start = EditableText(stored);
  if (field == start) return std::string(stored);
  // The stretch the edit changed lies between the longest common start and end, neither
  // of which may split a surrogate pair.
  const qsizetype most = std::min(start.size(), field.size());
  qsizetype before = 0;
  while (before < most && start[before] == field[before]) ++before;
  if (before > 0 && start[before - 1].isHighSurrogate()) --before;
  qsizetype after = 0;
  while (after < most - before && start[start.size() - 1 - after] == field[field.size() - 1 - after]) ++after;
  if (after > 0 && start[start.size() - after].isLowSurrogate()) --after;

  const size_t keptStart = StoredOffset(stored, before);
  const size_t keptEnd = StoredOffset(stored, start.size() - after);
  std::string edited(stored.substr(0, keptStart));
  edited += field.mid(before, field.size() - before - after).toStdString();
  edited.append(stored.substr(keptEnd));
  return edited;
}

}  // namespace skein
