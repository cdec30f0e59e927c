#pragma once
// Keys as a touch typist types them: each sent at once to whatever has the focus then,
// with no events run in between, as keys queue up while the window is busy.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <vector>

namespace skein::test {

// A key as the user presses it: a character, or a key with its modifiers.
struct Key {
  Key(char c) : text(c) {}
  Key(Qt::Key k, Qt::KeyboardModifiers m = {}) : key(k), modifiers(m) {}
  char text = 0;
  Qt::Key key = Qt::Key_unknown;
  Qt::KeyboardModifiers modifiers;
};

inline void TypeAtOnce(const std::vector<Key>& keys) {
  for (const Key& k : keys) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    if (k.text) {
      QTest::keyClick(focus, k.text);
    } else {
      QTest::keyClick(focus, k.key, k.modifiers);
    }
  }
}

}  // namespace skein::test
