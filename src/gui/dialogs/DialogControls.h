#pragma once
// The controls the small fixed-layout windows are built from, each named and placed.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <limits>

#include "gui/platform/TextContextMenu.h"

namespace skein {

// A caption shown as written, never as markup; it takes no focus.
inline QLabel* MakePlainLabel(QWidget* parent, const char* name, const char* text, QRect bounds) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  label->setFocusPolicy(Qt::NoFocus);
  label->setGeometry(bounds);
  return label;
}

// Takes a text of any length: Qt's default limit would cut a long one without a word. Its
// context menu asks no other program what the clipboard holds.
inline QLineEdit* MakeTextField(QWidget* parent, const char* name, QRect bounds) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(name);
  field->setMaxLength(std::numeric_limits<int>::max());
  field->setGeometry(bounds);
  UseTextContextMenu(*field);
  return field;
}

inline QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, QRect bounds) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(name);
  button->setGeometry(bounds);
  return button;
}

// A button that neither Return nor Escape presses, unless its window makes it the default.
inline QPushButton* MakeButtonOffReturn(QWidget* parent, const char* name, const char* caption, QRect bounds) {
  QPushButton* button = MakeButton(parent, name, caption, bounds);
  button->setAutoDefault(false);
  button->setDefault(false);
  return button;
}

}  // namespace skein
