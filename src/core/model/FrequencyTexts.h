#pragma once
// A frequency (kHz) and a mode joined into one text, in the forms the tables show,
// count and compare, and the two ways such a text is split again.
//
// Numbers are written with one decimal, correctly rounded (an exact half to even),
// without the locale: "#####.0" drops leading zeros (0.5 -> ".5", 0 -> ".0"),
// "00000.0" pads the integer part to five digits. A negative value gets "-" before
// its digits; a value that rounds to zero is written without a sign.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace skein {

std::string FormatFrequencyHash(double f);  // "#####.0"
std::string FormatFrequencyZero(double f);  // "00000.0"

// The full form, whatever the frequency: "7040.5 USB".
std::string FrequencyString(double f, std::string_view mode);
// The table form: the full form when f > 0, else the mode alone.
std::string FrequencyCellText(double f, std::string_view mode);
// The counted and compared form: "07040.5 USB".
std::string FrequencyKey(double f, std::string_view mode);

// FrequencyCellText of each distinct (frequency, mode) pair, made once: a million records
// share a few thousand channels. The modes are kept as views, so each must outlive the cache.
class FrequencyCellTexts {
 public:
  const std::string& Get(double frequency, std::string_view mode);

 private:
  struct Key {
    uint64_t bits;
    std::string_view mode;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  std::unordered_map<Key, std::string, KeyHash> texts_;
};

// Splits a frequency string at its blanks. With exactly two parts: the mode is the
// second part and the result the number at the start of the first. Otherwise the mode
// is empty and the result 0. `mode` is overwritten on every call.
double FreqAndModeFromString(std::string_view text, std::string& mode);

// Splits a frequency key at its blanks, however many parts there are: the result is
// the number at the start of the first part, the mode is the second part (empty when
// there is none). A mode holding a blank comes back cut at that blank.
double SplitFrequencyKey(std::string_view key, std::string& mode);

// Orders a network's frequency strings by frequency, stably; at equal frequency "LSB"
// comes before every other mode and "USB" after. Texts that do not split into
// frequency and mode count as frequency 0.
void SortFrequencyStrings(std::vector<std::string>& frequencyStrings);

}  // namespace skein
