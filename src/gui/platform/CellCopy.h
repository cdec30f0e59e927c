#pragma once
// A record table's copy key. The toolkit's own copies the current cell's shown text, which
// may be cut and end with a "…", straight to the clipboard, whatever another program copied
// after the key. Here the cell's whole stored text goes (or the text of an edit that waits
// to be stored, which the cell shows meanwhile), through the clipboard for the user's
// copies (UserClipboard).

class QAbstractItemView;
class QKeyEvent;

namespace skein {

// Takes `key` when it is the copy key: true then, whether anything was copied or not.
bool TakeCellCopyKey(const QAbstractItemView& view, QKeyEvent& key);

}  // namespace skein
