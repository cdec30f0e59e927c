#include "gui/platform/ControlViews.h"

#include <QSignalBlocker>
#include <QWheelEvent>
#include <algorithm>
#include <climits>

#include "gui/platform/Command.h"
#include "gui/platform/DisplayText.h"
#include "gui/platform/StoredTextField.h"

namespace skein {

namespace {
int ToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }
QString ToQt(const std::string& s) { return QString::fromStdString(s); }

// Range, steps and value of a slider or scroll bar from its control.
void ApplyRange(QAbstractSlider& view, const RangeControl& control) {
  const QSignalBlocker block(&view);
  view.setRange(ToInt(control.Minimum()), ToInt(control.Maximum()));
  view.setSingleStep(ToInt(control.LineStep()));
  view.setPageStep(ToInt(control.PageStep()));
  view.setValue(ToInt(control.Value()));
}
}  // namespace

// ---- PopupMenuView ----

PopupMenuView::PopupMenuView(PopupMenu& menu, QWidget* parent) : QComboBox(parent), menu_(menu) {
  setObjectName(ToQt(menu.Name()));
  connect(this, &QComboBox::activated, this, &PopupMenuView::Chosen);
  Sync();
}

// The menu is a command like any other: the waiting edits are stored before the user
// chooses from it, so that no store later undoes the choice.
void PopupMenuView::showPopup() {
  if (EndOpenEdits()) QComboBox::showPopup();
}

// A choice made without the list (a key, the wheel) stores the waiting edits first too, and
// then takes the row that the user chose wherever the store put it.
void PopupMenuView::Chosen(int index) {
  const uint64_t shownRevision = seenRevision_;
  const RowTag tag = index >= 0 && index < menu_.RowCount() ? menu_.RowTagAt(index) : RowTag();
  const std::string text = index >= 0 && static_cast<size_t>(index) < shown_.size() ? shown_[static_cast<size_t>(index)] : "";
  int64_t row = EndOpenEdits() ? index : -1;
  if (row >= 0 && menu_.Revision() != shownRevision) {
    row = -1;
    for (int64_t i = 0; i < menu_.RowCount() && row < 0; ++i) {
      if (tag ? menu_.RowTagAt(i) == tag : menu_.RowText(i) == text) row = i;
    }
  }
  if (row >= 0) {
    RunCommand([this, row] { menu_.SetListIndex(row); });
    return;
  }
  // A refused store, or a row that the store took away: the menu shows its own choice again.
  seenRevision_ = ~uint64_t{0};
  Sync();
}

void PopupMenuView::Sync() {
  if (menu_.Revision() == seenRevision_) return;
  seenRevision_ = menu_.Revision();
  const QSignalBlocker block(this);
  bool same = static_cast<int64_t>(shown_.size()) == menu_.RowCount();
  for (int64_t i = 0; same && i < menu_.RowCount(); ++i) same = shown_[static_cast<size_t>(i)] == menu_.RowText(i);
  if (!same) {
    clear();
    shown_.clear();
    for (int64_t i = 0; i < menu_.RowCount(); ++i) {
      shown_.push_back(menu_.RowText(i));
      addItem(DisplayText(shown_.back()));
    }
  }
  setCurrentIndex(ToInt(menu_.ListIndex()));
}

void PopupMenuView::enterEvent(QEnterEvent* event) {
  QComboBox::enterEvent(event);
  if (onMouseEnter) RunCommand(onMouseEnter);
}

void PopupMenuView::leaveEvent(QEvent* event) {
  QComboBox::leaveEvent(event);
  if (onMouseExit) RunCommand(onMouseExit);
}

// ---- LabelView ----

LabelView::LabelView(Label& label, QWidget* parent) : QLabel(parent), label_(label) {
  setObjectName(ToQt(label.Name()));
  setTextFormat(Qt::PlainText);
  setTextInteractionFlags(Qt::NoTextInteraction);
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setWordWrap(false);
  Sync();
}

void LabelView::Sync() {
  if (label_.Revision() == seenRevision_) return;
  seenRevision_ = label_.Revision();
  setText(DisplayText(label_.Text()));
}

// ---- CheckBoxView ----

CheckBoxView::CheckBoxView(CheckBox& box, QWidget* parent) : QCheckBox(ToQt(box.Caption()), parent), box_(box) {
  setObjectName(ToQt(box.Name()));
  connect(this, &QCheckBox::clicked, this, [this](bool checked) {
    RunCommand([this, checked] { box_.SetValue(checked); });
  });
  Sync();
}

void CheckBoxView::Sync() {
  if (isChecked() == box_.Value()) return;
  const QSignalBlocker block(this);
  setChecked(box_.Value());
}

// ---- SliderView ----

SliderView::SliderView(Slider& slider, QWidget* parent) : QSlider(Qt::Horizontal, parent), slider_(slider) {
  setObjectName(ToQt(slider.Name()));
  setTickPosition(QSlider::NoTicks);
  setTracking(true);
  connect(this, &QSlider::valueChanged, this, [this](int value) {
    RunCommand([this, value] { slider_.SetValue(value); });
  });
  Sync();
}

void SliderView::Sync() {
  if (slider_.Revision() == seenRevision_ && value() == slider_.Value()) return;
  seenRevision_ = slider_.Revision();
  ApplyRange(*this, slider_);
}

// ---- ScrollBarView ----

ScrollBarView::ScrollBarView(ScrollBar& bar, bool vertical, QWidget* parent)
    : QScrollBar(vertical ? Qt::Vertical : Qt::Horizontal, parent), bar_(bar) {
  setObjectName(ToQt(bar.Name()));
  setTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  connect(this, &QScrollBar::valueChanged, this, [this](int value) {
    RunCommand([this, value] { bar_.SetValue(value); });
  });
  Sync();
}

void ScrollBarView::Sync() {
  if (bar_.Revision() == seenRevision_ && value() == bar_.Value()) return;
  seenRevision_ = bar_.Revision();
  ApplyRange(*this, bar_);
}

void ScrollBarView::wheelEvent(QWheelEvent* event) {
  if (onMouseWheel) {
    // Whole notches of the wheel, positive toward the user (down) and to the right.
    const WheelNotches::Notches notches = wheel_.Add(event->angleDelta().x(), event->angleDelta().y());
    const QPointF at = event->position();
    bool handled = false;
    RunCommand([&] { handled = onMouseWheel(ToInt(at.x()), ToInt(at.y()), ToInt(-notches.x), ToInt(-notches.y)); });
    if (handled) {
      event->accept();
      return;
    }
  }
  QScrollBar::wheelEvent(event);
}

// ---- PushButtonView ----

PushButtonView::PushButtonView(PushButton& button, QWidget* parent)
    : QPushButton(ToQt(button.Caption()), parent), button_(button) {
  setObjectName(ToQt(button.Name()));
  setAutoDefault(false);
  setDefault(false);
  // A command like any other: the waiting edits are stored first, so that none undoes it.
  connect(this, &QPushButton::clicked, this, [this] { RunUserCommand([this] { button_.Press(); }); });
}

// ---- TextFieldView ----

TextFieldView::TextFieldView(std::string& text, const std::string& name, QWidget* parent)
    : QLineEdit(parent), text_(text), synced_(text) {
  setObjectName(ToQt(name));
  // Edited as a stored text: taken whole, shown cut with a "…", with the program's own menu.
  stored_ = &StoredTextField::Edit(*this, synced_);
  connect(stored_, &StoredTextField::Edited, this, [this] {
    synced_ = stored_->Stored();
    RunCommand([this] { text_ = synced_; });
  });
}

void TextFieldView::Sync() {
  if (text_ == synced_) return;
  synced_ = text_;
  StoredTextField::Edit(*this, synced_);
}

// ---- TimerView ----

TimerView::TimerView(Timer& timer, QObject* parent) : QObject(parent), timer_(timer) {
  setObjectName(ToQt(timer.Name()));
  connect(&qtimer_, &QTimer::timeout, this, [this] { RunTick([this] { timer_.Fire(); }); });
  Sync();
}

void TimerView::Sync() {
  const int period = ToInt(std::max<int64_t>(timer_.PeriodMs(), 1));
  if (qtimer_.interval() != period) qtimer_.setInterval(period);
  if (timer_.Running() && !qtimer_.isActive()) qtimer_.start();
  if (!timer_.Running() && qtimer_.isActive()) qtimer_.stop();
}

}  // namespace skein
