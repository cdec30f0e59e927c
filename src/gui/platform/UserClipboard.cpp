#include "gui/platform/UserClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <optional>

namespace skein {

bool UserClipboard::CopiedSinceInput() const {
  const std::optional<ServerTime> asked = input_.Latest();
  return asked && notices_.CopiedAfter(*asked);
}

void UserClipboard::SetText(const QString& text) {
  if (!CopiedSinceInput()) QGuiApplication::clipboard()->setText(text);
}

}  // namespace skein
