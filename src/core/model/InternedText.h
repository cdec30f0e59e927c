#pragma once
// A text held once for the whole process: a million records that name a few thousand
// callsigns and a handful of modes keep an 8-byte handle each instead of a string.
//
// Interning a text finds or adds its one copy in a pool (under a lock: imports and edits run
// on workers too). Handles count their copy's holders, and the last one to let go gives the
// copy back, so the pool holds what the open project (and whatever else keeps handles) names,
// not everything a session ever read. A copy never moves and its bytes never change while it
// is held, so reading a handle needs no lock and two handles are equal exactly when they
// point at the same copy. Moving a handle costs nothing; copying one is an atomic add.
//
// Reads as a `const std::string&` or a `std::string_view`; compares, orders and hashes by its
// bytes exactly as std::string does.
//
// Each held text also has a small number (0 for the empty text, then from 1), so a long run
// can find its own data for a text through a plain vector instead of hashing the text again.
// A number stays the text's while any handle holds it; a text given back frees its number for
// a later one, lowest first, so the numbers in use stay about as many as the texts held.

#include <atomic>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <type_traits>

namespace skein {

class InternedText;

// A text of another type that concatenates with an interned one.
template <class Text>
concept InternedTextOperand =
    std::is_convertible_v<const Text&, std::string_view> && !std::is_same_v<Text, InternedText>;

class InternedText {
 public:
  // The empty text.
  InternedText() noexcept : text_(&kEmpty) {}
  InternedText(std::string_view text) : text_(Intern(text)) {}
  InternedText(const std::string& text) : InternedText(std::string_view(text)) {}
  InternedText(const char* text) : InternedText(std::string_view(text)) {}
  InternedText(const InternedText& other) noexcept : text_(other.text_) { Retain(text_); }
  // The moved-from handle holds the empty text.
  InternedText(InternedText&& other) noexcept : text_(other.text_) { other.text_ = &kEmpty; }
  InternedText& operator=(const InternedText& other) noexcept {
    Retain(other.text_);  // first: `other` may be this handle's only holder of its text
    Release(text_);
    text_ = other.text_;
    return *this;
  }
  InternedText& operator=(InternedText&& other) noexcept {
    const Entry* const taken = other.text_;
    other.text_ = &kEmpty;
    Release(text_);
    text_ = taken;
    return *this;
  }
  ~InternedText() { Release(text_); }

  operator const std::string&() const noexcept { return text_->text; }
  operator std::string_view() const noexcept { return text_->text; }
  const std::string& str() const noexcept { return text_->text; }
  std::string_view view() const noexcept { return text_->text; }
  bool empty() const noexcept { return text_->text.empty(); }
  size_t size() const noexcept { return text_->text.size(); }
  size_t length() const noexcept { return text_->text.size(); }
  const char* data() const noexcept { return text_->text.data(); }
  const char* c_str() const noexcept { return text_->text.c_str(); }
  // Equal exactly when the texts are, among texts held at the same time.
  uint32_t Number() const noexcept { return text_->number; }

  // The distinct texts held now, and one above the highest number in use (for tests and
  // benchmarks: what the pool holds follows the handles).
  static size_t HeldTexts();
  static uint32_t NumberBound();

  friend bool operator==(const InternedText& a, const InternedText& b) noexcept { return a.text_ == b.text_; }
  friend bool operator==(const InternedText& a, std::string_view b) noexcept { return a.view() == b; }
  friend bool operator==(const InternedText& a, const std::string& b) noexcept { return a.view() == b; }
  friend bool operator==(const InternedText& a, const char* b) noexcept { return a.view() == b; }
  friend std::strong_ordering operator<=>(const InternedText& a, const InternedText& b) noexcept {
    return a.text_ == b.text_ ? std::strong_ordering::equal : a.view() <=> b.view();
  }
  friend std::strong_ordering operator<=>(const InternedText& a, std::string_view b) noexcept { return a.view() <=> b; }
  friend std::strong_ordering operator<=>(const InternedText& a, const std::string& b) noexcept {
    return a.view() <=> std::string_view(b);
  }
  friend std::strong_ordering operator<=>(const InternedText& a, const char* b) noexcept {
    return a.view() <=> std::string_view(b);
  }
  friend std::string operator+(const InternedText& a, const InternedText& b) { return a.str() + b.str(); }
  template <class Text>
    requires InternedTextOperand<Text>
  friend std::string operator+(const InternedText& a, const Text& b) {
    return std::string(a.view()).append(std::string_view(b));
  }
  template <class Text>
    requires InternedTextOperand<Text>
  friend std::string operator+(const Text& a, const InternedText& b) {
    return std::string(std::string_view(a)).append(b.view());
  }

 private:
  struct Entry {
    std::string text;
    uint32_t number = 0;
    uint32_t hash = 0;
    // The handles holding this copy. It drops to 0 only under the pool's lock, and only
    // the pool raises it from there, so a copy is never found and given back at once.
    mutable std::atomic<uint32_t> holders{0};
  };
  class Pool;
  static const Entry kEmpty;  // never counted, never given back
  static Pool& ThePool();
  // The copy of `text`, with one more holder.
  static const Entry* Intern(std::string_view text);
  static void Retain(const Entry* entry) noexcept {
    if (entry != &kEmpty) entry->holders.fetch_add(1, std::memory_order_relaxed);
  }
  static void Release(const Entry* entry) noexcept {
    if (entry == &kEmpty) return;
    // Above one, another holder stays and no lock is needed; the last one goes to the pool.
    uint32_t holders = entry->holders.load(std::memory_order_relaxed);
    while (holders > 1) {
      if (entry->holders.compare_exchange_weak(holders, holders - 1, std::memory_order_release,
                                               std::memory_order_relaxed)) {
        return;
      }
    }
    ReleaseLast(entry);
  }
  static void ReleaseLast(const Entry* entry) noexcept;

  const Entry* text_;
};
static_assert(sizeof(InternedText) == sizeof(void*));

std::ostream& operator<<(std::ostream& out, const InternedText& text);

}  // namespace skein

template <>
struct std::hash<skein::InternedText> {
  size_t operator()(const skein::InternedText& text) const noexcept { return std::hash<std::string_view>{}(text.view()); }
};
