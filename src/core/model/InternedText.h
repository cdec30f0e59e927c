#pragma once
// A text held once for the whole process: a million records that name a few thousand
// callsigns and a handful of modes keep an 8-byte handle each instead of a string.
//
// Interning a text finds or adds its one copy in a pool (under a lock: imports and edits run
// on workers too). The pool only grows and never moves a text, so reading a handle needs no
// lock and two handles are equal exactly when they point at the same copy. It never frees
// either: every text ever interned (callsigns read or typed in a session) stays until exit.
//
// Reads as a `const std::string&` or a `std::string_view`; compares, orders and hashes by its
// bytes exactly as std::string does.
//
// Each text also has a small number, given when it first reaches the pool (0 for the empty
// text, then 1, 2, ...), so a long run can find its own data for a text through a plain
// vector instead of hashing the text again.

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

  operator const std::string&() const noexcept { return text_->text; }
  operator std::string_view() const noexcept { return text_->text; }
  const std::string& str() const noexcept { return text_->text; }
  std::string_view view() const noexcept { return text_->text; }
  bool empty() const noexcept { return text_->text.empty(); }
  size_t size() const noexcept { return text_->text.size(); }
  size_t length() const noexcept { return text_->text.size(); }
  const char* data() const noexcept { return text_->text.data(); }
  const char* c_str() const noexcept { return text_->text.c_str(); }
  // Below the number of texts interned so far; equal exactly when the texts are.
  uint32_t Number() const noexcept { return text_->number; }

  friend bool operator==(InternedText a, InternedText b) noexcept { return a.text_ == b.text_; }
  friend bool operator==(InternedText a, std::string_view b) noexcept { return a.view() == b; }
  friend bool operator==(InternedText a, const std::string& b) noexcept { return a.view() == b; }
  friend bool operator==(InternedText a, const char* b) noexcept { return a.view() == b; }
  friend std::strong_ordering operator<=>(InternedText a, InternedText b) noexcept {
    return a.text_ == b.text_ ? std::strong_ordering::equal : a.view() <=> b.view();
  }
  friend std::strong_ordering operator<=>(InternedText a, std::string_view b) noexcept { return a.view() <=> b; }
  friend std::strong_ordering operator<=>(InternedText a, const std::string& b) noexcept {
    return a.view() <=> std::string_view(b);
  }
  friend std::strong_ordering operator<=>(InternedText a, const char* b) noexcept {
    return a.view() <=> std::string_view(b);
  }
  friend std::string operator+(InternedText a, InternedText b) { return a.str() + b.str(); }
  template <class Text>
    requires InternedTextOperand<Text>
  friend std::string operator+(InternedText a, const Text& b) {
    return std::string(a.view()).append(std::string_view(b));
  }
  template <class Text>
    requires InternedTextOperand<Text>
  friend std::string operator+(const Text& a, InternedText b) {
    return std::string(std::string_view(a)).append(b.view());
  }

 private:
  struct Entry {
    std::string text;
    uint32_t number = 0;
  };
  class Pool;
  static const Entry kEmpty;
  static Pool& ThePool();
  static const Entry* Intern(std::string_view text);

  const Entry* text_;
};
static_assert(sizeof(InternedText) == sizeof(void*));

std::ostream& operator<<(std::ostream& out, InternedText text);

}  // namespace skein

template <>
struct std::hash<skein::InternedText> {
  size_t operator()(skein::InternedText text) const noexcept { return std::hash<std::string_view>{}(text.view()); }
};
