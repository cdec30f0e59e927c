#pragma once
// The one door through which texts from logs, files and the user reach a Qt widget. The
// toolkit lays out a text whole, so a damaged log line a megabyte long would freeze every
// repaint that shows it; each shown line is cut to a bounded length with an ellipsis.
// A shown text can neither break a line nor turn the text around it: its line breaks,
// control characters and direction controls show as visible marks (see AppendNeutral).
// The full text stays in the project, in its file and on the clipboard.

#include <QString>
#include <string_view>

#include "core/platform/Text.h"  // kDisplayLineBytes and the cut, shared with the diagram's drawing

namespace skein {

// The text for a cell, label, menu item or title, cut at the last whole character within
// kDisplayLineBytes and ended with "…" when it was longer, its controls marked.
QString DisplayText(std::string_view text);

// A window title: as DisplayText, and Qt's changed-document mark "[*]" shown as written.
QString DisplayTitle(std::string_view text);

// A text of several lines ("\n"), for the changes window and message boxes: each line cut
// and marked as DisplayText does it; the "\n" between them still end lines.
QString DisplayLines(std::string_view text);

}  // namespace skein
