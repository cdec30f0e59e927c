#include "app/MenuBar.h"
#include "networks/NetworkMenu.h"
#include "ui/networkview/NetworkList.h"
#include "ui/mainwindow/Window1.h"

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
}

}  // namespace skein
