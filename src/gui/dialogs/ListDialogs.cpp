#include "gui/dialogs/ListDialogs.h"

#include "gui/dialogs/WindowChangeManyCallsigns.h"
#include "gui/dialogs/WindowTimestamps.h"

namespace skein {

ListWindowOpeners MakeListWindowOpeners(WindowState& state, QWidget* owner) {
  ListWindowOpeners open;
  // Each window belongs to the main window and deletes itself when closed.
  open.changeManyCallsigns = [&state, owner](const RenameRequest& rows) {
    (new WindowChangeManyCallsigns(state, owner))->InitRows(rows);
  };
  open.soundingTimestamps = [owner](const SoundingClass& record) { (new WindowSoundings(owner))->init(record); };
  open.loneToTimestamps = [owner](const LoneToClass& record) { (new WindowLoneTos(owner))->init(record); };
  return open;
}

}  // namespace skein
