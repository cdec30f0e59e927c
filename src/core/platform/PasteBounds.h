#pragma once
// How much of a paste or a drop a text area takes. The toolkit lays a paragraph
// out again on every change, and a run of characters with no blank to break it
// at costs it time that grows with the square of the run's length: a megabyte
// on one line holds the window for a minute, and so does every key after it.
// Each line costs a few microseconds too, so a text area holds at most
// kAreaMostChars. A paste that would break either bound is cut at its last
// blank that keeps both, so that no entry is split; the caller tells the user.
// Lengths are in UTF-16 code units, as the toolkit's document counts them.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace skein {

inline constexpr size_t kAreaMostChars = 2'000'000;
// Far longer than any callsign or frequency, and cheap to lay out.
inline constexpr size_t kLongestRun = 1'000;

// Where the paste goes: how many units the area has room for once the selection
// is replaced, and the runs of non-blank characters that the paste joins on
// either side.
struct PastePlace {
  size_t room = kAreaMostChars;
  size_t runBefore = 0;
  size_t runAfter = 0;
};

struct PasteCut {
  enum class Limit { None, AreaFull, LongRun };
  size_t kept = 0;  // units of the pasted text taken, from its start
  Limit limit = Limit::None;
  bool operator==(const PasteCut&) const = default;
};

// The blanks a paste is cut after; the toolkit breaks lines at each of them.
inline bool IsPasteBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

PasteCut BoundPaste(std::u16string_view text, const PastePlace& place);

// What the user is told of a cut paste of `text`; empty when nothing was cut.
std::string PasteCutMessage(std::u16string_view text, const PasteCut& cut);

// A drop of dragged text, bounded as a paste is. Its drag moves the text or copies it; a
// move that the area cannot take whole is never half done: the dragged text stays where
// it was, and what fits is copied, or nothing is taken. The same answer is given while the
// drag hovers, where the drag's source learns it: a source in another program takes the
// last such answer for what became of its text.
struct DropCut {
  enum class Take { AsDragged, Copy, Nothing };
  Take take = Take::AsDragged;
  // What is taken, and the bound that a copy or a refusal keeps. Refused with units kept:
  // they would fit, but the source lets its text only be moved, and never in part.
  PasteCut cut;
  bool operator==(const DropCut&) const = default;
};

// `here` is the place of the drop as the area holds its text. A move within the area
// removes the dragged text first; `afterRemoval` is then the place once it is gone.
// `copyAllowed`: the source lets its text be copied (a file manager's drag may only move).
DropCut BoundDrop(std::u16string_view text, const PastePlace& here, bool move,
                  const std::optional<PastePlace>& afterRemoval = std::nullopt, bool copyAllowed = true);

// What the user is told of a bounded drop of `text`; empty when it was taken as dragged.
std::string DropCutMessage(std::u16string_view text, const DropCut& drop, bool move);

}  // namespace skein
