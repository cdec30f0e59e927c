#pragma once
// What an editing field starts from, and what the user's edits in it store. A field edits
// the stored text itself, neither cut nor marked as shown texts are: an edit stores exactly
// what the user made of it, and a field left as it was stores the text unchanged. The field
// shows a line break as a blank, and a direction control turns text only inside the field;
// neither changes the text. Two things a field cannot hold as they are stand for stored
// bytes, each kept while the user leaves it in place:
// - a byte that is not part of a UTF-8 character shows as U+FFFD and keeps its byte;
// - past kEditableBytes the field holds the text's first part and "…" for the rest: the
//   toolkit lays out a field's whole text on every key, seconds for a text of megabytes.
//   Typing after the "…" adds to the end of the whole text; deleting it drops the rest.
// One character in the field may so stand for different bytes (a U+FFFD, a "…"), so what
// is stored is read from each change the field made, never guessed from its text: every
// character of the field knows the stored bytes it stands for, or that the user typed it.

#include <QString>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skein {

// Bytes a field holds whole: a key then costs some tens of milliseconds for ordinary text,
// and well under a second for one cluster of thousands of combining marks.
inline constexpr size_t kEditableBytes = size_t{64} << 10;

// The field's text for a stored text.
QString EditableText(std::string_view stored);

// One change of a field's text: its stretch [at, at + removed) became `inserted`.
struct FieldChange {
  qsizetype at = 0;
  qsizetype removed = 0;
  QString inserted;
  bool operator==(const FieldChange&) const = default;
};

// Where a field's cursor and selection stand.
struct FieldCursor {
  qsizetype position = 0;
  qsizetype selectionStart = 0;
  qsizetype selectionLength = 0;  // 0: nothing selected
  bool operator==(const FieldCursor&) const = default;
};

// The change that turned the field's text `before` into `after`, read from where its cursor
// and selection stood before (`was`) and where its cursor stands after: every edit a field
// makes replaces the selection, or inserts or deletes at the cursor, and leaves the cursor
// after what it inserted. Any other change (the text set by the program) keeps what follows
// the new cursor and what both texts start with.
FieldChange ReadFieldChange(const QString& before, const FieldCursor& was, const QString& after,
                            qsizetype cursorAfter);

// A stored text as a field edits it, with the field's undo and redo.
class EditedText {
 public:
  explicit EditedText(std::string stored = {});

  // The field's text now.
  const QString& Field() const { return field_; }

  // The user's change of the field: what it inserted was typed or pasted. Changes that
  // follow on from the one before (typing on, deleting on) are undone together, unless
  // Separate came between them.
  void Change(const FieldChange& change);
  void Separate() { separated_ = true; }

  // Each gives the change to make to the field, having made it here; none when there is
  // nothing to undo or redo. An undone change brings back the bytes that it removed.
  std::optional<FieldChange> Undo();
  std::optional<FieldChange> Redo();
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }

  // The stored text as the field's changes made it.
  std::string Stored() const;

 private:
  // The stored bytes [begin, end) that a unit of the field stands for; a typed unit stands
  // for itself. The second unit of a stored surrogate pair stands for no bytes.
  struct Span {
    size_t begin = kTyped;
    size_t end = kTyped;
    static constexpr size_t kTyped = static_cast<size_t>(-1);
    bool Typed() const { return begin == kTyped; }
  };
  struct Step {
    qsizetype at = 0;
    QString removed;
    std::vector<Span> removedSpans;
    QString inserted;  // typed
  };

  // Replaces the stretch by `text`, whose units stand for `spans`; the stretch's own text
  // and spans are handed back in `removed` and `removedSpans`.
  void Replace(qsizetype at, qsizetype length, const QString& text, const std::vector<Span>& spans, QString& removed,
               std::vector<Span>& removedSpans);
  bool FollowsOn(const Step& last, const FieldChange& change) const;
  // Undoes (or redoes) the last step of `from`, which goes to `to`.
  std::optional<FieldChange> Move(std::vector<Step>& from, std::vector<Step>& to, bool undo);

  std::string stored_;
  QString field_;
  std::vector<Span> spans_;  // one a unit of field_
  std::vector<Step> undo_;
  std::vector<Step> redo_;
  bool separated_ = true;
};

}  // namespace skein
