#include "gui/platform/UserClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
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
  if (!held) held = new ApplicationsClipboard(QCoreApplication::instance());
  return held->clipboard;
}

bool UserClipboard::CopiedSinceInput() const {
  const std::optional<ServerTime> asked = input_.Latest();
  return asked && notices_.CopiedAfter(*asked);
}

bool UserClipboard::SetText(const QString& text) {
  if (CopiedSinceInput()) return false;
  QGuiApplication::clipboard()->setText(text);
  return true;
}

}  // namespace skein
