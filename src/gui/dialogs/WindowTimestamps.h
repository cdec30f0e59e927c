#pragma once
// The read-only windows that list every time stamp of one sounding (WindowSoundings) or
// lone TO (WindowLoneTos), oldest first, under a title naming the callsign, frequency,
// mode and number of rows. Each double-click opens a new one; it holds a copy and no
// link to the record. File > Close (Ctrl+W) closes it.

#include <QMainWindow>
#include <memory>

#include "core/model/Records.h"
#include "core/platform/Controls.h"

namespace skein {

class ListBoxView;
class MainMenuBar;

class WindowTimestamps : public QMainWindow {
  Q_OBJECT
 public:
  ~WindowTimestamps() override;

  const ListBox& List() const { return *list_; }
  ListBoxView* View() const { return view_; }
  MainMenuBar& MenuBar() { return *menuBar_; }

  // File > Close: closes this window; handled.
  bool _FileClose_Action();

 protected:
  // Shown at once, titled "Untitled", with an empty list named `listName`.
  WindowTimestamps(const char* windowName, const char* listName, QWidget* owner);
  void Fill(const std::string& title, const std::vector<std::string>& rows);

 private:
  void AddMenuHandlers();

  std::unique_ptr<ListBox> list_;
  ListBoxView* view_ = nullptr;
  MainMenuBar* menuBar_ = nullptr;
};

class WindowSoundings : public WindowTimestamps {
  Q_OBJECT
 public:
  explicit WindowSoundings(QWidget* owner = nullptr);
  void init(const SoundingClass& record);
};

class WindowLoneTos : public WindowTimestamps {
  Q_OBJECT
 public:
  explicit WindowLoneTos(QWidget* owner = nullptr);
  void init(const LoneToClass& record);
};

}  // namespace skein
