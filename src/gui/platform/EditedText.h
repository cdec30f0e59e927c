#pragma once
// What an editing field starts from, and what the user's edit in it stores. A field edits
// the stored text itself, neither cut nor marked as shown texts are: an edit stores exactly
// what the user made of it, and a field left as it was stores the text unchanged. The field
// shows a line break as a blank, and a direction control turns text only inside the field;
// neither changes the text. Two things a field cannot hold as they are stay aside, each
// kept unless the edit reaches it:
// - a byte that is not part of a UTF-8 character shows as U+FFFD and keeps its byte;
// - past kEditableBytes the field holds the text's first part and "…" for the rest: the
//   toolkit lays out a field's whole text on every key, seconds for a text of megabytes.
//   Typing after the "…" adds to the end of the whole text; deleting it drops the rest.

#include <QString>
#include <cstddef>
#include <string>
#include <string_view>

namespace skein {

// Bytes a field holds whole: a key then costs some tens of milliseconds for ordinary text,
// and well under a second for one cluster of thousands of combining marks.
inline constexpr size_t kEditableBytes = size_t{64} << 10;

// The field's text for a stored text.
QString EditableText(std::string_view stored);

// The stored text after the edit that turned EditableText(stored) into `field`: the
// characters the edit left before and after the stretch it changed keep their stored bytes.
std::string EditedText(std::string_view stored, const QString& field);

}  // namespace skein
