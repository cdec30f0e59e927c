#include "gui/platform/EditedText.h"

#include <QStringView>
#include <algorithm>
#include <utility>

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

// The part of a stored text that its field holds character for character.
std::string_view HeldPart(std::string_view stored) { return CutAtCharBoundary(stored, kEditableBytes); }

// Gives each unit of the field's text for a stored text, with the stored bytes it stands for.
template <class Unit>
void ForEachUnit(std::string_view stored, Unit unit) {
  const std::string_view held = HeldPart(stored);
  for (size_t i = 0; i < held.size();) {
    const Decoded c = DecodeAt(held, i);
    if (c.code > 0xFFFF) {
      unit(QChar(QChar::highSurrogate(c.code)), i, i + c.bytes);
      unit(QChar(QChar::lowSurrogate(c.code)), i + c.bytes, i + c.bytes);
    } else {
      unit(QChar(static_cast<char16_t>(c.code)), i, i + c.bytes);
    }
    i += c.bytes;
  }
  if (held.size() < stored.size()) unit(QChar(kRestMark), held.size(), stored.size());
}

bool SameText(const QString& a, qsizetype aFrom, const QString& b, qsizetype bFrom, qsizetype length) {
  return QStringView(a).sliced(aFrom, length) == QStringView(b).sliced(bFrom, length);
}

}  // namespace

QString EditableText(std::string_view stored) {
  QString text;
  text.reserve(static_cast<qsizetype>(HeldPart(stored).size()) + 1);
  ForEachUnit(stored, [&](QChar c, size_t, size_t) { text.append(c); });
  return text;
}

FieldChange ReadFieldChange(const QString& before, const FieldCursor& was, const QString& after,
                            qsizetype cursorAfter) {
  const qsizetype grown = after.size() - before.size();
  // Whether the edit replaced [at, at + removed) and left the cursor after what it put there.
  const auto made = [&](qsizetype at, qsizetype removed) {
    if (at < 0 || removed < 0 || at + removed > before.size()) return false;
    const qsizetype inserted = removed + grown;
    const qsizetype kept = before.size() - at - removed;
    return inserted >= 0 && cursorAfter == at + inserted && SameText(before, 0, after, 0, at) &&
           SameText(before, at + removed, after, at + inserted, kept);
  };
  const auto change = [&](qsizetype at, qsizetype removed) {
    return FieldChange{at, removed, after.mid(at, removed + grown)};
  };
  if (was.selectionLength > 0 && made(was.selectionStart, was.selectionLength)) {
    return change(was.selectionStart, was.selectionLength);
  }
  if (grown >= 0 && made(was.position, 0)) return change(was.position, 0);
  if (grown < 0 && made(was.position + grown, -grown)) return change(was.position + grown, -grown);  // backward
  if (grown < 0 && made(was.position, -grown)) return change(was.position, -grown);  // forward
  // The text was set: what follows the new cursor stays, and so does what both start with.
  const qsizetype kept = after.size() - cursorAfter;
  if (cursorAfter < 0 || kept < 0 || kept > before.size() ||
      !SameText(before, before.size() - kept, after, cursorAfter, kept)) {
    return FieldChange{0, before.size(), after};
  }
  const qsizetype end = before.size() - kept;
  qsizetype at = 0;
  while (at < std::min(end, cursorAfter) && before[at] == after[at]) ++at;
  if (at > 0 && before[at - 1].isHighSurrogate()) --at;
  return FieldChange{at, end - at, after.mid(at, cursorAfter - at)};
}

EditedText::EditedText(std::string stored) : stored_(std::move(stored)) {
  const auto units = static_cast<qsizetype>(HeldPart(stored_).size()) + 1;
  field_.reserve(units);
  spans_.reserve(static_cast<size_t>(units));
  ForEachUnit(stored_, [&](QChar c, size_t begin, size_t end) {
    field_.append(c);
    spans_.push_back({begin, end});
  });
}

void EditedText::Replace(qsizetype at, qsizetype length, const QString& text, const std::vector<Span>& spans,
                         QString& removed, std::vector<Span>& removedSpans) {
  const auto first = spans_.begin() + at;
  removed = field_.mid(at, length);
  removedSpans.assign(first, first + length);
  field_.replace(at, length, text);
  spans_.insert(spans_.erase(first, first + length), spans.begin(), spans.end());
}

bool EditedText::FollowsOn(const Step& last, const FieldChange& change) const {
  if (separated_) return false;
  if (change.removed == 0) return !last.inserted.isEmpty() && change.at == last.at + last.inserted.size();  // typing on
  if (!change.inserted.isEmpty() || !last.inserted.isEmpty()) return false;
  return change.at + change.removed == last.at || change.at == last.at;  // deleting on, backward or forward
}

void EditedText::Change(const FieldChange& change) {
  const qsizetype at = std::clamp<qsizetype>(change.at, 0, field_.size());
  const qsizetype removed = std::clamp<qsizetype>(change.removed, 0, field_.size() - at);
  Step step{at, {}, {}, change.inserted};
  Replace(at, removed, change.inserted, std::vector<Span>(static_cast<size_t>(change.inserted.size())), step.removed,
          step.removedSpans);
  redo_.clear();
  const FieldChange made{at, removed, change.inserted};
  if (undo_.empty() || !FollowsOn(undo_.back(), made)) {
    undo_.push_back(std::move(step));
  } else if (Step& last = undo_.back(); removed == 0) {
    last.inserted += step.inserted;
  } else if (at + removed == last.at) {
    last.at = at;
    last.removed.prepend(step.removed);
    last.removedSpans.insert(last.removedSpans.begin(), step.removedSpans.begin(), step.removedSpans.end());
  } else {
    last.removed += step.removed;
    last.removedSpans.insert(last.removedSpans.end(), step.removedSpans.begin(), step.removedSpans.end());
  }
  separated_ = false;
}

std::optional<FieldChange> EditedText::Undo() { return Move(undo_, redo_, true); }

std::optional<FieldChange> EditedText::Redo() { return Move(redo_, undo_, false); }

std::optional<FieldChange> EditedText::Move(std::vector<Step>& from, std::vector<Step>& to, bool undo) {
  if (from.empty()) return std::nullopt;
  Step step = std::move(from.back());
  from.pop_back();
  // Undone, what the step typed gives way to the units it removed; redone, the other way.
  const QString& out = undo ? step.inserted : step.removed;
  const QString& in = undo ? step.removed : step.inserted;
  const std::vector<Span> typed(undo ? 0 : static_cast<size_t>(in.size()));
  QString gone;
  std::vector<Span> goneSpans;
  Replace(step.at, out.size(), in, undo ? step.removedSpans : typed, gone, goneSpans);
  FieldChange change{step.at, out.size(), in};
  to.push_back(std::move(step));
  separated_ = true;
  return change;
}

std::string EditedText::Stored() const {
  std::string stored;
  qsizetype typedFrom = -1;  // the start of a run of typed units
  const auto endTyped = [&](qsizetype i) {
    if (typedFrom < 0) return;
    stored += QStringView(field_).sliced(typedFrom, i - typedFrom).toUtf8().toStdString();
    typedFrom = -1;
  };
  for (qsizetype i = 0; i < field_.size(); ++i) {
    const Span& span = spans_[static_cast<size_t>(i)];
    if (span.Typed()) {
      if (typedFrom < 0) typedFrom = i;
      continue;
    }
    endTyped(i);
    stored.append(stored_, span.begin, span.end - span.begin);
  }
  endTyped(field_.size());
  return stored;
}

}  // namespace skein
