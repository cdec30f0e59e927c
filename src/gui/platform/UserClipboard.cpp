/*
 * Keeps one UserClipboard for the application, owned by a child of the application object. It
 * answers whether another program copied after the user's latest input: by the server's time when
 * the input has one, else by any copy noticed while the window was busy. SetText declines a copy
 * then, and ChooseFromMenu makes the choosing input the latest again once the menu returns.
 */
#include "gui/platform/UserClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <optional>

namespace skein {

namespace {

// The application object's child, so gone with it: after its platform, whose events the
// filters no longer see then.
class ApplicationsClipboard : public QObject {
 public:
  explicit ApplicationsClipboard(QObject* application) : QObject(application) {}
  UserClipboard clipboard;
};

}  // namespace

UserClipboard& UserClipboard::OfApplication() {
  static QPointer<ApplicationsClipboard> held;
  // The QPointer is null again once the application object and its child are gone, so a new one is
  // made.
  if (!held) held = new ApplicationsClipboard(QCoreApplication::instance());
  return held->clipboard;
}

UserClipboard::UserClipboard() : toolkit_(*this) {}

bool UserClipboard::CopiedSinceInput(QClipboard::Mode mode) const {
  const UserInputTime::Input asked = input_.Latest();
  if (asked.time) return notices_.CopiedAfter(*asked.time, mode);
  return asked.untimed && notices_.CopiedWhileBusy(mode);
}

QAction* UserClipboard::ChooseFromMenu(QMenu& menu, const QPoint& at) {
  UserInputTime::Input chosenBy;
  const QMetaObject::Connection choosing =
      QObject::connect(&menu, &QMenu::triggered, &menu, [this, &chosenBy] { chosenBy = input_.Latest(); });
  QAction* chosen = menu.exec(at);
  QObject::disconnect(choosing);
  // Only when an item was chosen; with none, the inputs that the menu's loop took stay the latest.
  if (chosen) input_.PutBack(chosenBy);
  return chosen;
}

bool UserClipboard::SetText(const QString& text) {
  if (CopiedSinceInput()) return false;
  QGuiApplication::clipboard()->setText(text);
  return true;
}

}  // namespace skein
