#include "gui/window/WindowCallsFreqsToShow.h"

#include <QLabel>
#include <QPushButton>

#include "core/waterfall/WaterfallFilterLists.h"
#include "gui/dialogs/DialogControls.h"
#include "gui/platform/Command.h"
#include "gui/platform/TextArea.h"
#include "gui/window/Window1.h"

namespace skein {

namespace {

// A paste that the area cut is told once it is done: a modal box inside a drop would keep
// the program that the text came from waiting.
void TellOfCutPaste(const QString& message) {
  RunCommand([&] {
    if (Window1* window = Window1::Instance()) window->State().app.dialogs->ShowMessage(message.toStdString());
  });
}

QPlainTextEdit* MakeTextArea(QWidget* parent, const char* name, QRect bounds) {
  auto* area = new TextArea(parent);
  area->setObjectName(name);
  area->setGeometry(bounds);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QObject::connect(area, &TextArea::PasteLimited, area, TellOfCutPaste, Qt::QueuedConnection);
  return area;
}

}  // namespace

WindowCallsFreqsToShow* WindowCallsFreqsToShow::Open(QWidget* owner) {
  auto* dialog = new WindowCallsFreqsToShow(owner);
  dialog->Event_Open();
  dialog->show();
  dialog->raise();
  dialog->activateWindow();
  return dialog;
}

WindowCallsFreqsToShow::WindowCallsFreqsToShow(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName("WindowCallsFreqsToShow");
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setWindowTitle("Callsigns And Frequencies To Display");
  setFixedSize(600, 400);

  MakePlainLabel(this, "Label1", "Callsigns:", {20, 12, 100, 20});
  textArea1_ = MakeTextArea(this, "TextArea1", {20, 44, 560, 100});
  MakePlainLabel(this, "Label2", "Frequencies:", {20, 176, 100, 20});
  textArea2_ = MakeTextArea(this, "TextArea2", {20, 208, 560, 100});
  MakePlainLabel(this, "Label3", "Space delimited entries, clear to show all", {20, 329, 549, 20});
  pushButtonCancel_ = MakeButton(this, "PushButtonCancel", "Cancel", {132, 360, 80, 20});
  pushButtonOK_ = MakeButton(this, "PushButtonOK", "OK", {392, 360, 80, 20});
  pushButtonOK_->setDefault(true);
  setTabOrder(textArea1_, textArea2_);
  setTabOrder(textArea2_, pushButtonCancel_);
  setTabOrder(pushButtonCancel_, pushButtonOK_);

  connect(pushButtonOK_, &QPushButton::clicked, this, [this] { PushButtonOK_Action(); });
  connect(pushButtonCancel_, &QPushButton::clicked, this, [this] { PushButtonCancel_Action(); });
  // Escape, the cancel key, closes as Cancel does.
  connect(this, &QDialog::rejected, this, [this] { close(); });
}

void WindowCallsFreqsToShow::Event_Open() {
  Window1* window = Window1::Instance();
  if (!window) return;
  const WindowState& state = window->State();
  textArea1_->setPlainText(QString::fromStdString(JoinCallsignsToShow(state.waterfallCallsignsToShow)));
  textArea2_->setPlainText(QString::fromStdString(JoinFrequenciesToShow(state.waterfallFrequenciesToShow)));
}

void WindowCallsFreqsToShow::PushButtonOK_Action() {
  const std::string callsigns = textArea1_->toPlainText().toStdString();
  const std::string frequencies = textArea2_->toPlainText().toStdString();
  RunCommand([&] {
    if (Window1* window = Window1::Instance()) WindowCallsFreqsToShow_OK(window->State(), callsigns, frequencies);
  });
  close();
}

void WindowCallsFreqsToShow::PushButtonCancel_Action() { close(); }

}  // namespace skein
