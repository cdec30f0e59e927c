/*
 * Turns pointer movement over the waterfall into the status read-out and the selection, and wheel
 * movement into scroll-bar changes. The hit test uses the drawnEntries, drawnX and drawnY lists
 * that the last paint left. The selectedEntry it sets, or -1 when nothing is hit, is what the
 * context menu builds on. Scroll arithmetic saturates at the int64 limits instead of overflowing.
 */
#include "core/waterfall/WaterfallPointer.h"

#include <limits>

#include "core/model/FrequencyTexts.h"
#include "core/shell/AppServices.h"
#include "core/shell/Timestamp.h"
#include "core/waterfall/WaterfallScale.h"

namespace skein {

namespace {

int64_t SaturatingAdd(int64_t a, int64_t b) {
  int64_t sum;
  // Overflow can only go in the direction of b's sign, so that sign picks the limit.
  if (__builtin_add_overflow(a, b, &sum))
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  return sum;
}

int64_t SaturatingTimes1000(int64_t v) {
  int64_t product;
  if (__builtin_mul_overflow(v, int64_t{1000}, &product)) {
    return v > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  }
  return product;
}

void MoveBy(ScrollBar& bar, int64_t delta) { bar.SetValue(SaturatingAdd(bar.Value(), delta)); }

// |a - b| without overflow, whatever the pointer's position.
bool Within(int64_t a, int64_t b, int64_t reach) {
  const __int128 d = static_cast<__int128>(a) - b;
  // The test is strict: with reach 20 a hit lies within 19 plot units on either side.
  return d < reach && -d < reach;
}

}  // namespace

// The entry must be a valid index, as it is when taken from the lists of the last paint.
std::string WaterfallReadoutText(const WaterfallEntriesClass& e, int64_t entry) {
  const size_t i = static_cast<size_t>(entry);
  const std::string_view from = e.FromCallsign(i);
  const std::string_view to = e.ToCallsign(i);
  std::string text;
  if (!from.empty() && !to.empty()) {
    // With both callsigns the text uses an ASCII "->", while a TO callsign alone is prefixed with
    // the arrow U+2192.
    text.append(from).append(" -> ").append(to);
  } else if (!from.empty()) {
    text = from;
  } else if (!to.empty()) {
    text.append("\xE2\x86\x92").append(to);
  }
  text += ' ';
  text += FormatFrequencyHash(e.frequencies[i]);  // "####.0" and "#####.0" write the same digits
  text += ' ';
  text += e.Mode(i);
  text += ' ';
  text += StringFromTimestamp(e.timestamps[i]);
  return text;
}

void WaterfallCanvas_MouseMove(WindowState& state, int64_t x, int64_t y) {
  if (!state.theDataSet || !state.theDataSet->waterfallEntries) return;
  WaterfallEntriesClass& e = *state.theDataSet->waterfallEntries;
  const WaterfallMargins margins{state.waterfallXOffset, state.waterfallYOffset};
  const int64_t px = margins.PlotX(x);
  const int64_t py = margins.PlotY(y);
  const size_t count = e.drawnEntries.size();
  // The first recorded label in drawing order that lies within 20 horizontally and 5 vertically of
  // the pointer wins. For example, a label at (300, 40) is hit from plot x 281 to 319 and y 36 to
  // 44.
  for (size_t k = 0; k < count; ++k) {
    if (Within(px, e.drawnX[k], 20) && Within(py, e.drawnY[k], 5)) {
      const int64_t entry = e.drawnEntries[k];
      state.WaterfallStatusLabel.SetText(WaterfallReadoutText(e, entry));
      e.selectedEntry = entry;
      return;
    }
  }
  // A miss clears both the read-out and the selection, so the context menu then offers only its
  // fixed items.
  state.WaterfallStatusLabel.SetText("");
  e.selectedEntry = -1;
}

bool WaterfallCanvas_MouseWheel(WindowState& state, int64_t, int64_t, int64_t deltaX, int64_t deltaY) {
  WriteToDebugWindow("WaterfallCanvas_MouseWheel");
  // Over the canvas, each wheel delta moves its own bar one unit per delta unit.
  MoveBy(state.WaterfallScrollBarHorizontal, deltaX);
  MoveBy(state.WaterfallScrollBarVertical, deltaY);
  return false;
}

bool WaterfallCanvas_MouseDown(WindowState&, int64_t, int64_t) { return false; }

bool WaterfallScrollBarHorizontal_MouseWheel(WindowState& state, int64_t, int64_t, int64_t deltaX, int64_t deltaY) {
  // Over the horizontal bar, both wheel deltas move that bar, each scaled by 1000.
  MoveBy(state.WaterfallScrollBarHorizontal, SaturatingTimes1000(deltaX));
  MoveBy(state.WaterfallScrollBarHorizontal, SaturatingTimes1000(deltaY));
  return false;
}

bool WaterfallScrollBarVertical_MouseWheel(WindowState& state, int64_t, int64_t, int64_t, int64_t deltaY) {
  MoveBy(state.WaterfallScrollBarVertical, deltaY);
  return false;
}

}  // namespace skein
