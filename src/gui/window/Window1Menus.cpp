#include "core/diagram/DiagramLayout.h"
#include "core/diagram/NodeMenu.h"
#include "core/maintenance/NetworkMenu.h"
#include "core/maintenance/RecomputeChains.h"
#include "core/networkview/NetworkList.h"
#include "core/state/DiagramScroll.h"
#include "core/window/ProjectCommands.h"
#include "gui/dialogs/WindowChangeAllMessagesOfCallsign.h"
#include "gui/dialogs/WindowPruneNetworks.h"
#include "gui/platform/CanvasView.h"
#include "gui/shell/MenuBar.h"
#include "gui/window/DiagramImageCopier.h"
#include "gui/window/Window1.h"

namespace skein {

// The main window's menu commands, one registration per item, added as each command's
// handler is built; an item stays disabled until its handler is registered here:
//   RegisterHandler("FileAddData", [this] { return _FileAddData_Action(state_); });
// Items for this window: EditPreviousNetwork, EditNextNetwork, FileAddData,
// FileNewProject, FileOpenProject, FileSaveProject, EditUpdateNetworks,
// FileOpenLastProject, EditPruneSmallNetworks, EditCopyImage,
// EditHideAllCallsignsInNetwork, EditShowAllCallsignsInNetwork, EditAutoCenterNetwork,
// EditAutoCenterAllNetworks, EditChangeAllMessagesWithCallsign, EditReplotCallsigns,
// EditSortNetworks.
void Window1::AddMenuHandlers() {
  RegisterHandler("EditPreviousNetwork", [this] { return EditPreviousNetwork(state_); });
  RegisterHandler("EditNextNetwork", [this] { return EditNextNetwork(state_); });
  RegisterHandler("EditSortNetworks", [this] { return EditSortNetworks(state_); });
  RegisterHandler("FileAddData", [this] { return _FileAddData_Action(state_); });
  RegisterHandler("FileNewProject", [this] {
    const bool handled = _FileNewProject_Action(state_);
    if (CanvasView* canvas = Canvas("Canvas1")) canvas->update();
    return handled;
  });
  RegisterHandler("FileOpenProject", [this] { return _FileOpenProject_Action(state_); });
  RegisterHandler("FileOpenLastProject", [this] { return _FileOpenLastProject_Action(state_); });
  RegisterHandler("FileSaveProject", [this] { return _FileSaveProject_Action(state_); });
  RegisterHandler("EditUpdateNetworks", [this] { return EditUpdateNetworks(state_); });
  RegisterHandler("EditPruneSmallNetworks", [this] {
    WindowPruneNetworks::ShowFor(state_, this);
    return true;
  });
  RegisterHandler("EditReplotCallsigns", [this] { return _EditReplotCallsigns_Action(state_); });
  auto* copier = new DiagramImageCopier(this);  // a child: goes with the window, waiting for its drawing
  RegisterHandler("EditCopyImage", [this, copier] { return _EditCopyImage_Action(state_, *copier); });
  RegisterHandler("EditAutoCenterNetwork", [this] { return _EditAutoCenterNetwork_Action(state_); });
  RegisterHandler("EditAutoCenterAllNetworks", [this] { return _EditAutoCenterAllNetworks_Action(state_); });
  RegisterHandler("EditHideAllCallsignsInNetwork", [this] {
    SetNetworkVisibility(state_, true);
    return true;
  });
  RegisterHandler("EditShowAllCallsignsInNetwork", [this] {
    SetNetworkVisibility(state_, false);
    return true;
  });
  RegisterHandler("EditChangeAllMessagesWithCallsign", [this] {
    WindowChangeAllMessagesOfCallsign::ShowFor(state_, this);
    return true;
  });
  // Closing the main window offers to save a changed project first.
  cancelClose = [this] { return skein::Event_CancelClose(state_); };
}

}  // namespace skein
