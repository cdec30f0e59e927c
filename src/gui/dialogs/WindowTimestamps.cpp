/*
 * Builds the time-stamp list windows and fills them. The base constructor makes a one-column list
 * with a view over it as the central widget, hooks File > Close into the window's own menu bar and
 * shows the window. A subclass's init then turns one record into a title and rows and calls Fill,
 * which loads the list and syncs the view once.
 */
#include "gui/dialogs/WindowTimestamps.h"

#include <QHeaderView>

#include "core/lists/TimestampListing.h"
#include "gui/platform/DisplayText.h"
#include "gui/platform/ListBoxView.h"
#include "gui/shell/MenuBar.h"

namespace skein {

WindowTimestamps::WindowTimestamps(const char* windowName, const char* listName, QWidget* owner)
    : QMainWindow(owner, Qt::Window), list_(std::make_unique<ListBox>(listName, 1)) {
  setObjectName(windowName);
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Untitled");
  menuBar_ = BuildMainMenuBar(*this);
  AddMenuHandlers();
  view_ = new ListBoxView(*list_, this);
  view_->horizontalHeader()->hide();
  view_->SetSortable(false);
  setCentralWidget(view_);
  setMinimumSize(64, 64);
  setMaximumSize(32000, 32000);
  // The 400 by 400 is for the list; a menu bar drawn inside the window adds its height, so a bar
  // of 24 gives 400 by 424.
  resize(400, 400 + (menuBar()->isNativeMenuBar() ? 0 : menuBar()->sizeHint().height()));
  show();
}

// The view reads the list to its end, so it goes before the list does.
WindowTimestamps::~WindowTimestamps() { std::unique_ptr<QWidget>(takeCentralWidget()).reset(); }

void WindowTimestamps::AddMenuHandlers() {
  menuBar_->Handlers().Register("FileClose", [this] { return _FileClose_Action(); });
  menuBar_->UpdateEnabling();
}

bool WindowTimestamps::_FileClose_Action() {
  close();
  return true;
}

void WindowTimestamps::Fill(const std::string& title, const std::vector<std::string>& rows) {
  // Room for all the rows is reserved first, then the rows are added one by one; the view syncs
  // only after the sort, so it reads the finished list.
  list_->Reserve(static_cast<int64_t>(rows.size()));
  for (const std::string& row : rows) list_->AddRow({row});
  list_->SetSortedColumn(0, true);
  view_->Sync();
  setWindowTitle(DisplayTitle(title));
}

WindowSoundings::WindowSoundings(QWidget* owner)
    : WindowTimestamps("WindowSoundings", "ListboxSoundingTimestamps", owner) {}

void WindowSoundings::init(const SoundingClass& record) {
  const TimestampListing listing = ListTimestamps(record);
  Fill(listing.title, listing.rows);
}

WindowLoneTos::WindowLoneTos(QWidget* owner) : WindowTimestamps("WindowLoneTos", "ListboxLoneToTimestamps", owner) {}

void WindowLoneTos::init(const LoneToClass& record) {
  const TimestampListing listing = ListTimestamps(record);
  Fill(listing.title, listing.rows);
}

}  // namespace skein
