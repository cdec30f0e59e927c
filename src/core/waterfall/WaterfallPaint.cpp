#include "core/waterfall/WaterfallPaint.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/networks/NetworkLookups.h"
#include "core/platform/Text.h"
#include "core/shell/Timestamp.h"
#include "core/state/WaterfallTexts.h"
#include "core/waterfall/WaterfallScale.h"

namespace skein {

namespace {

constexpr Rgb8 kBlack{0, 0, 0};
// A label is shown cut to this many bytes (at a whole character), so a callsign of any
// length read from a damaged log costs no more to measure and draw than a long one.
constexpr size_t kMaxLabelBytes = 256;

// Whether an entry passes the minimum count, the network, the callsign and the two
// dialog filters. The callsign-to-network answers come from one index per paint, made
// only when a network filter is set and an entry asks. A paint that tests more entries
// than there are texts looks each text's count up once.
class EntryFilter {
 public:
  EntryFilter(const WindowState& state, const DataSetClass& project, const WaterfallEntriesClass& entries,
              size_t entriesToTest)
      : state_(state), project_(project), entries_(entries) {
    minimum_ = state.app.prefs.prefsWaterFallMinDecodesToDisplayCallsign;
    if (project.decodesPerCallsign) decodes_ = &*project.decodesPerCallsign;
    if (decodes_ && entriesToTest > entries.texts.Size()) knownDecodes_.resize(entries.texts.Size());
  }

  bool Shows(size_t i) {
    const std::string_view from = entries_.FromCallsign(i);
    const std::string_view to = entries_.ToCallsign(i);
    bool show;
    if (entries_.networkToShow >= 0) {
      // The network test takes the place of the minimum count.
      if (!networks_) networks_.emplace(project_);
      show = networks_->NetworkOf(from) == entries_.networkToShow || networks_->NetworkOf(to) == entries_.networkToShow;
    } else {
      const auto& names = entries_.names[i];
      show = std::max(Decodes(names.from), Decodes(names.to)) >= minimum_;
    }
    if (!show) return false;
    if (!entries_.callsignToShow.empty() && from != entries_.callsignToShow && to != entries_.callsignToShow) {
      return false;
    }
    const auto& calls = state_.waterfallCallsignsToShow;
    if (!calls.empty() && std::find(calls.begin(), calls.end(), from) == calls.end() &&
        std::find(calls.begin(), calls.end(), to) == calls.end()) {
      return false;
    }
    const auto& freqs = state_.waterfallFrequenciesToShow;
    return freqs.empty() || std::find(freqs.begin(), freqs.end(), entries_.frequencies[i]) != freqs.end();
  }

 private:
  int64_t Decodes(uint32_t id) {
    if (!decodes_) return 0;
    if (knownDecodes_.empty()) return Lookup(id);
    auto& known = knownDecodes_[id];
    if (!known) known = Lookup(id);
    return *known;
  }

  int64_t Lookup(uint32_t id) const {
    const auto it = decodes_->find(entries_.texts.Text(id));
    return it == decodes_->end() ? 0 : it->second;
  }

  const WindowState& state_;
  const DataSetClass& project_;
  const WaterfallEntriesClass& entries_;
  int64_t minimum_ = 0;
  const DecodeCounts* decodes_ = nullptr;
  std::vector<std::optional<int64_t>> knownDecodes_;
  std::optional<CallsignNetworkIndex> networks_;
};

int64_t Highlight(const WaterfallEntriesClass& e, std::string_view from, std::string_view to) {
  if (!e.highlightDict || e.highlightDict->empty()) return 0;
  int64_t h = 0;
  if (const auto it = e.highlightDict->find(std::string(to)); it != e.highlightDict->end()) h = it->second;
  if (const auto it = e.highlightDict->find(std::string(from)); it != e.highlightDict->end()) h = it->second;
  return h;
}

int64_t PositiveRemainder(int64_t value, int64_t divisor) {
  const int64_t r = value % divisor;
  return r < 0 ? r + divisor : r;
}

// Every 60th row carries its time: the rows whose time is a whole multiple of 60 x S.
void DrawTimeScale(WaterfallPicture& pic, const WaterfallScale& s, const WaterfallMargins& m,
                   const TextMetrics& metrics) {
  if (!s.hasTime) return;
  const int64_t q = s.t0 / s.secondsPerRow;  // T0 is a whole multiple of S
  for (int64_t j = (60 - PositiveRemainder(q, 60)) % 60; static_cast<double>(j) <= pic.height; j += 60) {
    std::string label = StringFromTimestamp(static_cast<double>(s.t0 + s.secondsPerRow * j));
    const double row = m.CanvasY(static_cast<double>(j));
    const double w = metrics.Width(label, false);
    pic.ticks.push_back({w + 10, row, w + 20, row});
    const double y = metrics.Height(label, false) / 4 + row;
    pic.scaleTexts.push_back({std::move(label), 0, y, kBlack, false});
  }
}

// Every 100th column carries its frequency: the columns at whole multiples of 100 x P Hz.
void DrawFrequencyScale(WaterfallPicture& pic, const WaterfallScale& s, const WaterfallMargins& m,
                        const TextMetrics& metrics) {
  const int64_t q = SaturatingToInt64(s.f0 / static_cast<double>(s.hzPerColumn));
  for (int64_t k = (100 - PositiveRemainder(q, 100)) % 100; static_cast<double>(k) <= pic.width; k += 100) {
    const double f = static_cast<double>(s.hzPerColumn) * static_cast<double>(k) + s.f0;
    std::string label = WholeNumberText(f / 1000);
    const double column = m.CanvasX(static_cast<double>(k));
    const double x = column - metrics.Width(label, false) / 2;
    pic.scaleTexts.push_back({std::move(label), x, 10, kBlack, false});
    pic.ticks.push_back({column, 10, column, 18});
  }
}

void DrawEntries(WaterfallPicture& pic, WindowState& state, WaterfallEntriesClass& e, const WaterfallScale& s,
                 const WaterfallMargins& m, const TextMetrics& metrics) {
  e.drawnEntries.clear();
  e.drawnX.clear();
  e.drawnY.clear();
  if (!s.hasTime) return;
  // The entries are in time order: the window is one run of them. A time stamp that is
  // not a number sorts last and compares neither below nor above any bound, so the
  // searches keep to the entries before the first of those: such an entry has no row.
  const auto& times = e.timestamps;
  const auto timed = std::partition_point(times.begin(), times.end(), [](double t) { return !std::isnan(t); });
  const auto first = std::lower_bound(times.begin(), timed, static_cast<double>(s.t0));
  const auto last = std::upper_bound(first, timed, static_cast<double>(s.t1));
  EntryFilter filter(state, *state.theDataSet, e, static_cast<size_t>(last - first));
  Rgb8 color = kBlack;
  for (auto it = first; it != last; ++it) {
    const size_t i = static_cast<size_t>(it - times.begin());
    const int64_t x = s.Column(e.frequencies[i]);
    const int64_t y = s.Row(*it);
    if (!filter.Shows(i)) continue;
    if (x <= 0 || static_cast<double>(x) >= pic.width) continue;
    const std::string_view from = e.FromCallsign(i);
    const std::string_view to = e.ToCallsign(i);
    e.drawnEntries.push_back(static_cast<int64_t>(i));
    e.drawnX.push_back(x);
    e.drawnY.push_back(y);
    const int64_t h = Highlight(e, from, to);
    WaterfallHighlightColor(h, color);  // a number outside 0..7 keeps the colour in force
    const bool bold = h > 0;
    std::string text = WaterfallLabelText(from, to);
    if (text.size() > kMaxLabelBytes) text = std::string(CutAtCharBoundary(text, kMaxLabelBytes));
    const double baseline = metrics.Height(text, bold) / 4 + m.CanvasY(static_cast<double>(y));
    const double lineHeight = metrics.Height(text, bold);
    if (baseline - lineHeight >= pic.height) continue;
    const double w = metrics.Width(text, bold);
    const double left = m.CanvasX(static_cast<double>(x)) - w / 2;
    if (left >= pic.width || left + w <= 0) continue;
    pic.labels.push_back({std::move(text), left, baseline, color, bold});
  }
}

}  // namespace

bool WaterfallHighlightColor(int64_t highlight, Rgb8& color) {
  static constexpr Rgb8 kColors[] = {{0, 0, 0},     {255, 255, 255}, {100, 100, 255}, {0, 255, 0},
                                     {255, 165, 0}, {255, 0, 0},     {255, 0, 255},   {255, 255, 0}};
  if (highlight < 0 || highlight > 7) return false;
  color = kColors[highlight];
  return true;
}

std::string WaterfallLabelText(std::string_view from, std::string_view to) {
  static constexpr std::string_view kArrow = "\xE2\x86\x92";  // U+2192
  std::string text;
  if (to.empty()) return std::string(from);
  text.reserve(from.size() + kArrow.size() + to.size());
  text += from;
  text += kArrow;
  text += to;
  return text;
}

WaterfallPicture WaterfallCanvas_Paint(WindowState& state, const TextMetrics& metrics, double width, double height) {
  WaterfallPicture pic;
  pic.width = width;
  pic.height = height;
  if (!state.theDataSet || !state.theDataSet->waterfallEntries) return pic;
  WaterfallEntriesClass& e = *state.theDataSet->waterfallEntries;
  const auto scale = ComputeWaterfallScale(
      state.PopupMenuWaterfallSecondsPerLine.Text(), state.PopupMenuWaterfallkHzPerPixel.Text(), e.minTimestamp,
      state.WaterfallScrollBarVertical.Value(), state.WaterfallScrollBarHorizontal.Value(), height);
  if (!scale) return pic;
  const WaterfallMargins margins{state.waterfallXOffset, state.waterfallYOffset};
  DrawTimeScale(pic, *scale, margins, metrics);
  DrawFrequencyScale(pic, *scale, margins, metrics);
  DrawEntries(pic, state, e, *scale, margins, metrics);
  return pic;
}

}  // namespace skein
