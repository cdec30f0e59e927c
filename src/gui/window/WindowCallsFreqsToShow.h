#pragma once
// "Callsigns And Frequencies To Display": a modeless window that edits the waterfall's
// callsign and frequency lists as blank-separated text. A new one opens for every use;
// it reaches the main window when it opens and when OK is pressed.

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace skein {

class WindowCallsFreqsToShow : public QDialog {
  Q_OBJECT
 public:
  // A new dialog over `owner`, filled from the main window's lists and shown.
  static WindowCallsFreqsToShow* Open(QWidget* owner);

  QPlainTextEdit* TextArea1() const { return textArea1_; }
  QPlainTextEdit* TextArea2() const { return textArea2_; }
  QPushButton* PushButtonOK() const { return pushButtonOK_; }
  QPushButton* PushButtonCancel() const { return pushButtonCancel_; }

  void Event_Open();
  // Both lists from the two boxes, a redraw of the waterfall, and the dialog closes.
  void PushButtonOK_Action();
  void PushButtonCancel_Action();

 private:
  explicit WindowCallsFreqsToShow(QWidget* owner);

  QPlainTextEdit* textArea1_ = nullptr;
  QPlainTextEdit* textArea2_ = nullptr;
  QPushButton* pushButtonCancel_ = nullptr;
  QPushButton* pushButtonOK_ = nullptr;
};

}  // namespace skein
