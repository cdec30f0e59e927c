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
//   A long text pasted or dropped into the field is held the same way: its first part,
//   then a "…" for its rest, with the cursor after it.
// One character in the field may so stand for different bytes (a U+FFFD, a "…"), so what
// is stored is read from each change the field made, never guessed from its text: every
// character of the field knows the bytes it stands for, or that the user typed it.

#include <QString>
#include <QStringView>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skein {

// Bytes a field holds whole: a key then costs some tens of milliseconds for ordinary text,
// and well under a second for one cluster of thousands of combining marks. An inserted
// text is held whole while the field then holds at most as many units, and one more.
inline constexpr size_t kEditableBytes = size_t{64} << 10;
// An inserted text this short is held whole even in a full field: a word typed or pasted
// never turns into a "…".
inline constexpr qsizetype kHeldInsertUnits = 1024;
// The most a one-line field stores, in bytes: far beyond any callsign or number, and
// still copied, searched and saved in well under a second. A paste or drop that would
// take the field past it is refused whole, with a word to the user; typing is never.
inline constexpr size_t kFieldTextBytes = size_t{4} << 20;

// The field's text for a stored text.
QString EditableText(std::string_view stored);

// Stored bytes as text, each byte that is not part of a UTF-8 character a U+FFFD, as a
// field shows it.
QString TextOfBytes(std::string_view bytes);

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

// What an input method's event does to a field's text, in order, when it changes the text:
// the selection goes, then the stretch it replaces, `replacementLength` units from
// `replacementStart` units after the cursor, gives way to what it commits. Where it puts
// the cursor changes no text.
std::vector<FieldChange> InputMethodChanges(const FieldCursor& was, const QString& commit, qsizetype replacementStart,
                                            qsizetype replacementLength);

// The field's text once `changes` are made to `text` in order; none when one does not fit.
std::optional<QString> AfterChanges(QString text, const std::vector<FieldChange>& changes);

// A stored text as a field edits it, with the field's undo and redo.
class EditedText {
 public:
  explicit EditedText(std::string stored = {});

  // The field's text now.
  const QString& Field() const { return field_; }

  // The user's change of the field: what it inserted was typed or pasted. Changes that
  // follow on from the one before (typing on, deleting on) are undone together, unless
  // Separate came between them. Gives the change as made here: an inserted text too long
  // for the field is held as its first part and a "…", which the field is to show.
  FieldChange Change(const FieldChange& change);
  // Changes that one event made, in order; undone together, apart from any other.
  FieldChange Change(const std::vector<FieldChange>& changes);
  void Separate() { separated_ = true; }

  // Each gives the change to make to the field, having made it here; none when there is
  // nothing to undo or redo. An undone change brings back the bytes that it removed.
  std::optional<FieldChange> Undo();
  std::optional<FieldChange> Redo();
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }

  // The stored text as the field's changes made it.
  std::string Stored() const { return Stored(0, field_.size()); }
  // The stored bytes that the field's units [at, at + length) stand for: a "…" stands for
  // the rest of its text.
  std::string Stored(qsizetype at, qsizetype length) const;
  // The stored text's bytes once the field's units [at, at + removed) give way to `inserted`.
  size_t StoredSizeAfter(qsizetype at, qsizetype removed, QStringView inserted) const;

 private:
  // The bytes [begin, end) of bytes_ that a unit of the field stands for; a typed unit
  // stands for itself. The second unit of a stored surrogate pair stands for no bytes.
  struct Span {
    size_t begin = kTyped;
    size_t end = kTyped;
    static constexpr size_t kTyped = static_cast<size_t>(-1);
    bool Typed() const { return begin == kTyped; }
  };
  // A stretch of the field: its units, and what each stands for.
  struct Units {
    QString text;
    std::vector<Span> spans;
    void Append(const Units& more);
    void Prepend(const Units& more);
  };
  struct Step {
    qsizetype at = 0;
    Units removed;
    Units inserted;
  };

  // Replaces the stretch by `units`; gives back the stretch's own.
  Units Replace(qsizetype at, qsizetype length, const Units& units);
  // Applies the change, its inserted text typed and held as the field can hold it; gives
  // the step made.
  Step Apply(const FieldChange& change);
  // A typed text as the field holds it beside `others` units.
  Units Held(const QString& typed, qsizetype others);
  bool FollowsOn(const Step& last, const Step& step) const;
  // Undoes (or redoes) the last step of `from`, which goes to `to`.
  std::optional<FieldChange> Move(std::vector<Step>& from, std::vector<Step>& to, bool undo);

  // The stored text, then the rests of long inserted texts.
  std::string bytes_;
  QString field_;
  std::vector<Span> spans_;  // one a unit of field_
  std::vector<Step> undo_;
  std::vector<Step> redo_;
  bool separated_ = true;
};

}  // namespace skein
