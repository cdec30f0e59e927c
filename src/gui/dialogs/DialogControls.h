#pragma once
// The controls the small fixed-layout windows are built from, each named and placed.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <string>

#include "gui/platform/StoredTextField.h"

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

// A field over a stored text (see StoredTextField): it takes a text of any length up to
// the fields' one bound, shown cut with a "…", gives out the text that the mark stands for,
// a paste of no text changes nothing, and its context menu asks no other program what the
// clipboard holds. Read it with FieldText.
inline QLineEdit* MakeTextField(QWidget* parent, const char* name, QRect bounds) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(name);
  field->setGeometry(bounds);
  StoredTextField::Edit(*field, {});
  return field;
}

// What the user made of a field that MakeTextField made.
inline std::string FieldText(const QLineEdit& field) {
  const StoredTextField* stored = StoredTextField::Of(&field);
  return stored ? stored->Stored() : field.text().toStdString();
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
