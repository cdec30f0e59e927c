/*
 * Keeps a text field's UTF-16 units tied to the UTF-8 bytes they were read from, so that edits in
 * the field turn back into stored bytes without losing what the field cannot show. Each unit of
 * field_ has a Span in spans_. Units read from bytes_ point at their bytes, while typed units get
 * default spans and are re-encoded by Stored. ReadFieldChange and InputMethodChanges turn what the
 * widget did into FieldChanges. Change applies them through Apply, which bounds long insertions
 * with Held, and records Steps that Undo and Redo replay on the same field_.
 */
#include "gui/platform/EditedText.h"

#include <QStringView>
#include <algorithm>
#include <utility>

#include "core/platform/Text.h"

namespace skein {

namespace {

// Stands for the stored bytes past the held part, or past what Held keeps of a long insertion; its
// span covers all of them.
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
    // E0 needs a second byte of A0 or more, and F0 one of 90 or more, else the form is overlong;
    // ED stops at 9F to keep out surrogates, and F4 at 8F to stay within U+10FFFF.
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
  // A sequence cut short by the end gives U+FFFD for its lead, and the bytes after it are read
  // again, each on its own.
  if (len > s.size() - i) return {0xFFFD, 1};
  for (size_t k = 1; k < len; ++k) {
    const unsigned char c = byte(k);
    if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF)) return {0xFFFD, 1};
    // For E2 82 AC, code starts at 2, then becomes (2 << 6) | 2 = 0x82, then (0x82 << 6) | 0x2C =
    // 0x20AC.
    code = (code << 6) | (c & 0x3F);
  }
  return {code, len};
}

// Gives the field's units for one decoded character.
template <class Unit>
void ForEachUnitOf(char32_t code, Unit unit) {
  if (code > 0xFFFF) {
    unit(QChar(QChar::highSurrogate(code)), true);
    unit(QChar(QChar::lowSurrogate(code)), false);
  } else {
    unit(QChar(static_cast<char16_t>(code)), true);
  }
}

// The part of a stored text that its field holds character for character.
std::string_view HeldPart(std::string_view stored) { return CutAtCharBoundary(stored, kEditableBytes); }

// Gives each unit of the field's text for a stored text, with the stored bytes it stands for.
template <class Unit>
void ForEachUnit(std::string_view stored, Unit unit) {
  const std::string_view held = HeldPart(stored);
  for (size_t i = 0; i < held.size();) {
    const Decoded c = DecodeAt(held, i);
    // The first unit stands for the character's bytes, the second of a pair for none.
    ForEachUnitOf(c.code, [&](QChar u, bool first) { unit(u, first ? i : i + c.bytes, i + c.bytes); });
    i += c.bytes;
  }
  // The mark's span holds every byte past the held part, so Stored gives them back though the
  // field never shows them.
  if (held.size() < stored.size()) unit(QChar(kRestMark), held.size(), stored.size());
}

bool SameText(const QString& a, qsizetype aFrom, const QString& b, qsizetype bFrom, qsizetype length) {
  return QStringView(a).sliced(aFrom, length) == QStringView(b).sliced(bFrom, length);
}

}  // namespace

QString EditableText(std::string_view stored) {
  QString text;
  // A UTF-8 character never has fewer bytes than its UTF-16 units, so this is one unit per held
  // byte, plus one for the mark.
  text.reserve(static_cast<qsizetype>(HeldPart(stored).size()) + 1);
  ForEachUnit(stored, [&](QChar c, size_t, size_t) { text.append(c); });
  return text;
}

QString TextOfBytes(std::string_view bytes) {
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  for (size_t i = 0; i < bytes.size();) {
    const Decoded c = DecodeAt(bytes, i);
    ForEachUnitOf(c.code, [&](QChar u, bool) { text.append(u); });
    i += c.bytes;
  }
  return text;
}

FieldChange ReadFieldChange(const QString& before, const FieldCursor& was, const QString& after,
                            qsizetype cursorAfter) {
  const qsizetype grown = after.size() - before.size();
  // Whether the edit replaced [at, at + removed) and left the cursor after what it put there.
  const auto made = [&](qsizetype at, qsizetype removed) {
    if (at < 0 || removed < 0 || at + removed > before.size()) return false;
    // With before "abc", cursor 3, and after "abcd", cursor 4: grown is 1, so made(3, 0) gives
    // inserted 1 and kept 0, and the change is {3, 0, "d"}.
    const qsizetype inserted = removed + grown;
    const qsizetype kept = before.size() - at - removed;
    return inserted >= 0 && cursorAfter == at + inserted && SameText(before, 0, after, 0, at) &&
           SameText(before, at + removed, after, at + inserted, kept);
  };
  const auto change = [&](qsizetype at, qsizetype removed) {
    return FieldChange{at, removed, after.mid(at, removed + grown)};
  };
  // Tried in turn: typing over the selection, typing at the cursor, then a deletion of -grown
  // units before the cursor, then one after it.
  if (was.selectionLength > 0 && made(was.selectionStart, was.selectionLength)) {
    return change(was.selectionStart, was.selectionLength);
  }
  if (grown >= 0 && made(was.position, 0)) return change(was.position, 0);
  if (grown < 0 && made(was.position + grown, -grown)) return change(was.position + grown, -grown);  // backward
  if (grown < 0 && made(was.position, -grown)) return change(was.position, -grown);  // forward
  // The text was set: what follows the new cursor stays, and so does what both start with.
  const qsizetype kept = after.size() - cursorAfter;
  // Unless the tail after the new cursor also ends `before`, the whole text counts as replaced.
  if (cursorAfter < 0 || kept < 0 || kept > before.size() ||
      !SameText(before, before.size() - kept, after, cursorAfter, kept)) {
    return FieldChange{0, before.size(), after};
  }
  const qsizetype end = before.size() - kept;
  qsizetype at = 0;
  while (at < std::min(end, cursorAfter) && before[at] == after[at]) ++at;
  // Stepping back off a high surrogate keeps a pair whole on one side of the change.
  if (at > 0 && before[at - 1].isHighSurrogate()) --at;
  return FieldChange{at, end - at, after.mid(at, cursorAfter - at)};
}

std::vector<FieldChange> InputMethodChanges(const FieldCursor& was, const QString& commit, qsizetype replacementStart,
                                            qsizetype replacementLength) {
  std::vector<FieldChange> changes;
  qsizetype cursor = was.position;
  if (was.selectionLength > 0) {
    // With a selection, the commit first removes it, and the replacement range then counts from
    // the selection's start.
    changes.push_back({was.selectionStart, was.selectionLength, {}});
    cursor = was.selectionStart;
  }
  const qsizetype removed = std::max<qsizetype>(replacementLength, 0);
  if (removed > 0 || !commit.isEmpty()) {
    changes.push_back({std::max<qsizetype>(cursor + replacementStart, 0), removed, commit});
  }
  return changes;
}

std::optional<QString> AfterChanges(QString text, const std::vector<FieldChange>& changes) {
  for (const FieldChange& c : changes) {
    if (c.at < 0 || c.removed < 0 || c.at > text.size() - c.removed) return std::nullopt;
    text.replace(c.at, c.removed, c.inserted);
  }
  return text;
}

void EditedText::Units::Append(const Units& more) {
  text += more.text;
  spans.insert(spans.end(), more.spans.begin(), more.spans.end());
}

void EditedText::Units::Prepend(const Units& more) {
  text.prepend(more.text);
  spans.insert(spans.begin(), more.spans.begin(), more.spans.end());
}

EditedText::EditedText(std::string stored) : bytes_(std::move(stored)) {
  const auto units = static_cast<qsizetype>(HeldPart(bytes_).size()) + 1;
  field_.reserve(units);
  spans_.reserve(static_cast<size_t>(units));
  ForEachUnit(bytes_, [&](QChar c, size_t begin, size_t end) {
    field_.append(c);
    spans_.push_back({begin, end});
  });
}

EditedText::Units EditedText::Replace(qsizetype at, qsizetype length, const Units& units) {
  const auto first = spans_.begin() + at;
  // The removed units keep their spans, so undoing them brings back the very bytes they stood for.
  // at and length must already lie within field_.
  Units removed{field_.mid(at, length), std::vector<Span>(first, first + length)};
  field_.replace(at, length, units.text);
  spans_.insert(spans_.erase(first, first + length), units.spans.begin(), units.spans.end());
  return removed;
}

EditedText::Units EditedText::Held(const QString& typed, qsizetype others) {
  // Past `room`, the insertion keeps room - 1 units and one mark, so the field holds
  // kEditableBytes + 1 units after the change, or others + kHeldInsertUnits where that is more.
  const qsizetype room = std::max(static_cast<qsizetype>(kEditableBytes) + 1 - others, kHeldInsertUnits);
  if (typed.size() <= room) return {typed, std::vector<Span>(static_cast<size_t>(typed.size()))};
  qsizetype kept = room - 1;
  if (typed[kept - 1].isHighSurrogate()) --kept;  // a character stays whole on one side
  const size_t begin = bytes_.size();
  // The rest goes onto the end of bytes_. Nothing here removes bytes from it, so earlier spans,
  // and those of steps on the stacks, still point at their bytes.
  const QByteArray rest = QStringView(typed).sliced(kept).toUtf8();
  bytes_.append(rest.constData(), static_cast<size_t>(rest.size()));
  Units held{typed.left(kept) + QChar(kRestMark), std::vector<Span>(static_cast<size_t>(kept))};
  held.spans.push_back({begin, bytes_.size()});
  return held;
}

EditedText::Step EditedText::Apply(const FieldChange& change) {
  const qsizetype at = std::clamp<qsizetype>(change.at, 0, field_.size());
  const qsizetype removed = std::clamp<qsizetype>(change.removed, 0, field_.size() - at);
  // Held is given the count of units that stay, so its bound covers the whole field after the
  // change. It runs before Replace.
  Step step{at, {}, Held(change.inserted, field_.size() - removed)};
  step.removed = Replace(at, removed, step.inserted);
  return step;
}

bool EditedText::FollowsOn(const Step& last, const Step& step) const {
  if (separated_) return false;
  const qsizetype removed = step.removed.text.size();
  // Typing on after a replaced selection merges too, since that step inserted text and the next
  // key lands right after it.
  if (removed == 0) {
    return !last.inserted.text.isEmpty() && step.at == last.at + last.inserted.text.size();  // typing on
  }
  // A replacement never follows on, and neither does a deletion after an insertion. Backspace
  // steps end where the last one began, and delete steps start where it did.
  if (!step.inserted.text.isEmpty() || !last.inserted.text.isEmpty()) return false;
  return step.at + removed == last.at || step.at == last.at;  // deleting on, backward or forward
}

FieldChange EditedText::Change(const FieldChange& change) {
  Step step = Apply(change);
  const FieldChange made{step.at, step.removed.text.size(), step.inserted.text};
  redo_.clear();
  if (undo_.empty() || !FollowsOn(undo_.back(), step)) {
    undo_.push_back(std::move(step));
  } else if (Step& last = undo_.back(); made.removed == 0) {
    last.inserted.Append(step.inserted);
  } else if (made.at + made.removed == last.at) {
    last.at = made.at;
    last.removed.Prepend(step.removed);
  } else {
    last.removed.Append(step.removed);
  }
  separated_ = false;
  return made;
}

FieldChange EditedText::Change(const std::vector<FieldChange>& changes) {
  if (changes.size() == 1) return Change(changes.front());
  if (changes.empty()) return {};
  // The step is the stretch between what the changes left at the start and at the end.
  const QString before = field_;
  const std::vector<Span> beforeSpans = spans_;
  qsizetype start = field_.size();
  qsizetype end = field_.size();  // counted from the end
  for (const FieldChange& change : changes) {
    const qsizetype size = field_.size();
    const Step made = Apply(change);
    start = std::min(start, made.at);
    // From "abcdef", {1, 1, ""} then {3, 0, "X"} leave start 1 and end 2, so the step turns "bcd"
    // into "cdX" at 1.
    end = std::min(end, size - made.at - made.removed.text.size());
  }
  const auto stretch = [&](const QString& text, const std::vector<Span>& spans) {
    const qsizetype length = text.size() - end - start;
    const auto first = spans.begin() + start;
    return Units{text.mid(start, length), std::vector<Span>(first, first + length)};
  };
  Step step{start, stretch(before, beforeSpans), stretch(field_, spans_)};
  const FieldChange made{start, step.removed.text.size(), step.inserted.text};
  redo_.clear();
  undo_.push_back(std::move(step));
  separated_ = true;
  return made;
}

std::optional<FieldChange> EditedText::Undo() { return Move(undo_, redo_, true); }

std::optional<FieldChange> EditedText::Redo() { return Move(redo_, undo_, false); }

std::optional<FieldChange> EditedText::Move(std::vector<Step>& from, std::vector<Step>& to, bool undo) {
  if (from.empty()) return std::nullopt;
  Step step = std::move(from.back());
  from.pop_back();
  // Undone, what the step put in gives way to the units it removed; redone, the other way.
  const Units& out = undo ? step.inserted : step.removed;
  const Units& in = undo ? step.removed : step.inserted;
  // This needs field_ to be as the step left it: steps replay in stack order, and any new change
  // clears redo_.
  Replace(step.at, out.text.size(), in);
  FieldChange change{step.at, out.text.size(), in.text};
  to.push_back(std::move(step));
  separated_ = true;
  return change;
}

std::string EditedText::Stored(qsizetype at, qsizetype length) const {
  at = std::clamp<qsizetype>(at, 0, field_.size());
  const qsizetype end = at + std::clamp<qsizetype>(length, 0, field_.size() - at);
  std::string stored;
  qsizetype typedFrom = -1;  // the start of a run of typed units
  // Typed units are encoded a run at a time, so a surrogate pair typed as two units comes out as
  // one four-byte character.
  const auto endTyped = [&](qsizetype i) {
    if (typedFrom < 0) return;
    stored += QStringView(field_).sliced(typedFrom, i - typedFrom).toUtf8().toStdString();
    typedFrom = -1;
  };
  for (qsizetype i = at; i < end; ++i) {
    const Span& span = spans_[static_cast<size_t>(i)];
    if (span.Typed()) {
      if (typedFrom < 0) typedFrom = i;
      continue;
    }
    endTyped(i);
    stored.append(bytes_, span.begin, span.end - span.begin);
  }
  endTyped(end);
  return stored;
}

size_t EditedText::StoredSizeAfter(qsizetype at, qsizetype removed, QStringView inserted) const {
  // Counted as UTF-8 counts it; a unit of a surrogate pair is two of its four bytes.
  size_t added = 0;
  // A surrogate counts 2, so a pair makes UTF-8's 4. For example, "é" (U+00E9) counts 2 and "€"
  // (U+20AC) counts 3.
  for (const QChar c : inserted) added += c.unicode() < 0x80 ? 1 : c.unicode() < 0x800 || c.isSurrogate() ? 2 : 3;
  // Removed units give back their stored bytes, including a tail behind a mark, so removing a mark
  // takes all of its bytes off the size.
  return Stored().size() - Stored(at, removed).size() + added;
}

}  // namespace skein
