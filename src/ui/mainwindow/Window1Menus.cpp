#include "app/MenuBar.h"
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
void Window1::AddMenuHandlers() {}

}  // namespace skein
