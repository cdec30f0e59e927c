// The main road through the real window, offscreen: logs of all seven formats added
// with File > Add Data, the tables, networks and changes window that follow; save, New,
// Open Last; Update Networks; pruning through its window; deleting a callsign from the
// members table; the save prompt on quitting; and callsigns shown cut and with their
// controls marked. Dialogs are answered by a script.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/model/ProjectFile.h"
#include "core/platform/Files.h"
#include "core/platform/Text.h"
#include "core/shell/PreferencesFile.h"
#include "core/shell/ScriptedDialogs.h"
#include "gui/app/App.h"
#include "gui/dialogs/WindowPruneNetworks.h"
#include "gui/platform/Command.h"
#include "gui/platform/DisplayText.h"
#include "gui/platform/EditedText.h"
#include "gui/platform/ListBoxView.h"
#include "gui/shell/ChangesWindow.h"
#include "gui/shell/MenuBar.h"
#include "gui/window/AppWindowFixture.h"
#include "gui/window/Window1.h"

using namespace skein;

namespace {

// The exact question text handed to ExpectPrompt in the quit and close tests, so each scripted
// answer is tied to this prompt.
constexpr char kSavePrompt[] = "Do you want to save changes to this document before closing?";
// A one-character QString of U+2026, the mark the long-callsign test looks for right after the cut
// text in the changes window.
const QString kEllipsisText = QString(QChar(0x2026));

// The seven fixture logs, in the order they are queued for the open dialog; kFormatLines and the
// indexes 5 and 6 used later for the KiwiSDR and plain-text logs both depend on this order.
const char* const kLogs[] = {"ale-space.txt", "ale-tab1.txt", "ale-tab2.txt", "ale-tab3.txt",
                             "gmdss.csv",     "kiwisdr.txt",  "plain.txt"};

// The opening of every Add Data report: one line per log in kLogs order, each followed by a blank
// line. Tests match it as a prefix, or as the whole report plus one newline when nothing new was
// added.
const char* const kFormatLines =
    "Adding log file of format: Tarnwick ALE Space Delimited\n\n"
    "Adding log file of format: Tarnwick ALE Tab (1) Delimited\n\n"
    "Adding log file of format: Tarnwick ALE Tab (2) Delimited\n\n"
    "Adding log file of format: Tarnwick ALE Tab (3) Delimited\n\n"
    "Adding log file of format: Tarnwick GMDSS CSV\n\n"
    "Adding log file of format: KiwiSDR\n\n"
    "Adding log file of format: Plain Text\n\n";

// Full paths under the fixtures folder's endtoend directory, in kLogs order, ready for
// ExpectOpenFiles.
std::vector<std::string> LogFiles() {
  std::vector<std::string> files;
  for (const char* name : kLogs) files.push_back(std::string(SKEINMAP_FIXTURES) + "/endtoend/" + name);
  return files;
}

// Drives the real window through menu commands while dialogs_ supplies scripted answers; the
// helpers turn the project back into plain strings so a test can compare every network in one
// assertion.
class EndToEndTest : public test::AppWindowFixture {
 protected:
  EndToEndTest() : AppWindowFixture("end-to-end-test") {}

  // Files a test creates (saved projects, a generated log, device nodes) go inside the fixture's
  // own folder_.
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

  // The checkbox must be set before the command runs, because it decides whether Add Data groups
  // by connectivity or by frequency; the file list must be queued before Choose opens the dialog.
  void AddLogs(bool byFrequency) {
    State().CheckBoxAddFrequencyNets.SetValue(byFrequency);
    dialogs_->ExpectOpenFiles(LogFiles());
    Choose("FileAddData");
  }

  // Each network as "name: members in order".
  std::vector<std::string> Networks() {
    // Keeps the project's network order and each network's member order, so comparing two results
    // checks both orders.
    std::vector<std::string> texts;
    for (const auto& n : Project().networks) {
      std::string t = n->name + ":";
      for (const auto& m : n->members) t += " " + m;
      texts.push_back(t);
    }
    return texts;
  }

  // Each network's members, sorted, the networks sorted: what connectivity must find
  // whatever order it visits the callsigns in.
  std::vector<std::string> Groups() {
    std::vector<std::string> groups;
    for (const auto& n : Project().networks) {
      // Copied into std::string so members sort as plain text.
      std::vector<std::string> members(n->members.begin(), n->members.end());
      std::sort(members.begin(), members.end());
      std::string t;
      // Joined with single blanks and no leading blank: members {K2, K1, K3} become "K1 K2 K3".
      for (const auto& m : members) t += (t.empty() ? "" : " ") + m;
      groups.push_back(t);
    }
    // Sorting the joined strings drops network order as well, so "ABC DEF GHI XYZ" comes before
    // "C1 C2 C3" whichever network was numbered first.
    std::sort(groups.begin(), groups.end());
    return groups;
  }

  // Empty when no changes window has been shown yet, so callers never index an empty changesShown.
  std::string LastChanges() const { return dialogs_->changesShown.empty() ? "" : dialogs_->changesShown.back(); }

  // The page is set and the views synced before grabbing, so the image shows that page;
  // processEvents lets the queued paints finish first.
  void Screenshot(int page, const std::string& name) {
    State().tabPanelValue = page;
    Window().SyncViews();
    QApplication::processEvents();
    EXPECT_TRUE(test::SaveScreenshot(Window(), name));
  }
};

}  // namespace

TEST_F(EndToEndTest, AddDataByConnectivityFillsTablesNetworksAndTheChangesWindow) {
  // By connectivity: callsigns linked by messages end up in one network, numbered in the order the
  // report creates them.
  AddLogs(false);
  // One Add Data run opens the changes window once, holding the whole report.
  ASSERT_EQ(dialogs_->changesShown.size(), 1u);
  EXPECT_EQ(LastChanges(), std::string(kFormatLines) +
                               "Created new network Network 1 with member ABC\n"
                               "XYZ added to network Network 1\n"
                               "DEF added to network Network 1\n"
                               "GHI added to network Network 1\n"
                               "Created new network Network 2 with member K1\n"
                               "K2 added to network Network 2\n"
                               "K3 added to network Network 2\n"
                               "Created new network Network 3 with member C1\n"
                               "C2 added to network Network 3\n"
                               "C3 added to network Network 3\n"
                               "Created new network Network 4 with member D1\n"
                               "D2 added to network Network 4\n"
                               "Created new network Network 5 with member 211000001\n"
                               "244000002 added to network Network 5\n"
                               "211000003 added to network Network 5\n"
                               "Created new network Network 6 with member STN2\n"
                               "STN1 added to network Network 6\n"
                               "STN3 added to network Network 6\n"
                               "STN6 added to network Network 6\n"
                               "\n");
  // Membership is checked with Groups, independent of visiting order; the report above already
  // fixes the order of creation.
  EXPECT_EQ(Groups(), (std::vector<std::string>{"211000001 211000003 244000002", "ABC DEF GHI XYZ", "C1 C2 C3", "D1 D2",
                                                "K1 K2 K3", "STN1 STN2 STN3 STN6"}));
  // The pending changes are emptied once shown, so the second Add Data below reports only its own
  // lines.
  EXPECT_TRUE(appState_.changes.Empty());
  EXPECT_TRUE(Project().dirty);
  // Nothing has been saved yet, so the title holds no file name; after a save the file name
  // follows it.
  EXPECT_EQ(Window().windowTitle(), "Tarnwick Skeinmap");

  // The tables, as the window shows them.
  const std::pair<const char*, int> rows[] = {{"ListboxInput", 13},   {"ListboxSoundings", 5}, {"ListboxLoneTo", 3},
                                              {"ListboxNetworks", 6}, {"ListboxNetworkInfo", 4}};
  // The list name goes into the failure message, so a mismatch shows which list; 13 input rows
  // matches the 13 messages counted below.
  for (const auto& [name, count] : rows) EXPECT_EQ(Window().ListView(name)->model()->rowCount(), count) << name;
  // After a fill, the popup selects the first network.
  EXPECT_EQ(State().PopupMenuNetworks.Text(), "Network 1");

  Screenshot(0, "end-to-end-data.png");
  Screenshot(1, "end-to-end-lists.png");
  Screenshot(6, "end-to-end-statistics.png");
  // The first network, centred by the refill and drawn with its four members and their edges.
  Screenshot(2, "end-to-end-diagram.png");
  // The refill sets this flag on the first network it centres.
  EXPECT_TRUE(Project().networks[0]->didAutoCenter);
  EXPECT_FALSE(State().lineCoordinates.edges.empty());
  // The drawn lines belong to the current data set and the first network, not to an earlier
  // drawing.
  EXPECT_TRUE(State().lineCoordinates.DrawnFor(State().theDataSet, Project().networks[0]));

  // The same logs again add nothing, and the network shown stays shown.
  RunCommand([&] { State().PopupMenuNetworks.SelectRowWithValue("Network 3"); });
  // Network strings, order included, taken before the second run to show it changes nothing.
  const std::vector<std::string> networks = Networks();
  AddLogs(false);
  // Still 13 messages: records already in the project are not added again.
  EXPECT_EQ(Project().messages.size(), 13u);
  EXPECT_EQ(Networks(), networks);
  // The selection made before Add Data survives the refill.
  EXPECT_EQ(State().PopupMenuNetworks.Text(), "Network 3");
  // Only the format lines and one blank line: no network lines, since no network changed.
  EXPECT_EQ(LastChanges(), std::string(kFormatLines) + "\n");
}

TEST_F(EndToEndTest, TheStatisticsPageIsAHeatMap) {
  AddLogs(false);
  // Page 6 is the statistics page, as the screenshot names in the first test show.
  State().tabPanelValue = 6;
  Window().SyncViews();
  QApplication::processEvents();
  ListBoxView* view = Window().ListView("ListboxTimeFrequencyStatistics");
  ASSERT_NE(view, nullptr);
  // Pixels from the painted viewport, so colours are checked as drawn rather than as the model
  // reports them.
  const QImage image = view->viewport()->grab().toImage();
  // A corner of a cell is background only: the text keeps clear of it.
  const auto backgroundOf = [&](int row, int column) {
    const QRect cell = view->visualRect(view->model()->index(row, column));
    // One pixel in from the cell's top-left corner, which the comment above keeps free of text.
    const QColor c = image.pixelColor(cell.left() + 1, cell.top() + 1);
    return Rgb8{static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue())};
  };
  const ListBox& table = State().ListboxTimeFrequencyStatistics;
  // The largest count picks the cells that must get the last colour in the table.
  const int64_t largest = Project().waterfallEntries->maxCountsForTimeFreqStatPlot;
  ASSERT_GE(largest, 1);
  int checked = 0;
  // Only the first 20 rows are checked, matching the comment that these are the rows in sight; a
  // row outside the viewport has no pixels in the grab.
  for (int row = 0; row < 20; ++row) {  // the rows in sight
    // Column 0 is the label column, painted black.
    EXPECT_EQ(backgroundOf(row, 0), (Rgb8{0, 0, 0})) << row;
    for (int column = 1; column <= 24; ++column) {
      const std::string_view count = table.Cell(row, column);
      // Only the two ends of the scale are checked: "0" maps to colorTable[0], the largest count
      // to colorTable[1023]; other counts are skipped, so the test rests on no mapping in between.
      if (count != "0" && count != IntText(largest)) continue;
      const size_t index = count == "0" ? 0 : 1023;
      EXPECT_EQ(backgroundOf(row, column), State().colorTable[index]) << row << " " << column;
      ++checked;
    }
  }
  // More than 20 cells checked, so the loop cannot pass by matching no cell.
  EXPECT_GT(checked, 20);
  // Every text in white, over the black of the label column.
  const QRect label = view->visualRect(view->model()->index(0, 0));
  bool white = false;
  // The first white pixel anywhere in the label cell is enough; both loops stop as soon as one is
  // found.
  for (int x = label.left(); x < label.right() && !white; ++x) {
    for (int y = label.top(); y < label.bottom() && !white; ++y) white = image.pixelColor(x, y) == QColor(Qt::white);
  }
  EXPECT_TRUE(white);
}

TEST_F(EndToEndTest, AMegabyteLongCallsignIsShownCutAndKeptWhole) {
  // One damaged decoder line: a callsign of a million bytes with no blank in it.
  const std::string callsign = "LONG" + std::string(1 << 20, 'X');
  std::filesystem::create_directories(folder_);
  const std::string log = Path("long-line.txt");
  // A single record with From and To fields and no trailing newline.
  std::ofstream(log, std::ios::binary) << "[2024-03-01 14:05:09 7850.0] [From: " << callsign << "] [To: STN2]";
  State().CheckBoxAddFrequencyNets.SetValue(false);
  dialogs_->ExpectOpenFiles({log});
  Choose("FileAddData");

  // Kept whole in the project.
  ASSERT_EQ(Project().messages.size(), 1u);
  // The project stores every byte of the callsign.
  EXPECT_EQ(Project().messages[0]->fromCallsign, callsign);

  // The table shows it cut; its editor holds its first part and "…" for the rest, and
  // gives it back whole; and the table paints.
  ListBoxView* input = Window().ListView("ListboxInput");
  // Column 3 holds the From callsign, as the next test also uses.
  const QModelIndex cell = input->model()->index(0, 3);
  input->setCurrentIndex(cell);
  input->edit(cell);
  auto* editor = qobject_cast<QLineEdit*>(input->indexWidget(cell));
  ASSERT_NE(editor, nullptr);
  // The editor holds kEditableBytes characters plus one more for the trailing mark.
  EXPECT_EQ(editor->text().size(), static_cast<qsizetype>(kEditableBytes) + 1);
  // Return commits the editor; since its text was not changed, the stored callsign must stay whole
  // rather than be replaced by the cut text.
  QTest::keyClick(editor, Qt::Key_Return);
  // Several event rounds so the closed editor is removed from the cell.
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  EXPECT_EQ(input->indexWidget(cell), nullptr);
  EXPECT_EQ(Project().messages[0]->fromCallsign, callsign);
  const QString shown = input->model()->data(cell, Qt::DisplayRole).toString();
  // The cell text is at most kDisplayLineBytes characters plus the ellipsis.
  EXPECT_LE(shown.size(), static_cast<qsizetype>(kDisplayLineBytes) + 1);
  EXPECT_TRUE(shown.startsWith("LONGXXX"));
  EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
  Screenshot(0, "end-to-end-long-line.png");

  // The changes window gets every line of the log, each cut.
  ASSERT_EQ(dialogs_->changesShown.size(), 1u);
  const std::string& changes = dialogs_->changesShown[0];
  // The report string holds the full callsign; only the window cuts it.
  ASSERT_NE(changes.find(callsign), std::string::npos);
  ChangesWindow window;
  window.SetText(std::string(changes));
  const QStringList lines = window.Text().split('\n');
  // The window shows as many lines as the report has newlines plus one, so cutting never merges or
  // splits lines.
  EXPECT_EQ(lines.size(), QString::fromStdString(changes).count('\n') + 1);
  for (const QString& line : lines) EXPECT_LE(line.size(), static_cast<qsizetype>(kDisplayLineBytes) + 1);
  EXPECT_TRUE(window.Text().contains("LONGXXXX"));
  // The cut lands inside the run of X's, with the ellipsis right after them.
  EXPECT_TRUE(window.Text().contains("XXXX" + kEllipsisText));
  // Shown and painted, so the cut text also goes through real rendering.
  window.show();
  QApplication::processEvents();
}

TEST_F(EndToEndTest, DirectionControlsAndLineBreaksInCallsignsActOnNothingAroundThem) {
  // As a project file or a dialog can bring them: a right-to-left override that would turn
  // the rest of its line around, and a line break that would forge a line of its own.
  const std::string turned = "K1\xE2\x80\xAE" "0.0007 krowten morf devomer";
  // The To callsign holds a line break followed by text shaped like a report line.
  const std::string broken = "W2\nXYZ added to network Network 9";
  // The message is built directly, not from a log; Update Networks then makes networks from the
  // messages alone.
  auto m = std::make_shared<MessageClass>();
  m->toCallsign = broken;
  m->fromCallsign = turned;
  m->frequency = 7000;
  m->mode = "USB";
  Project().messages.push_back(m);
  Choose("EditUpdateNetworks");

  // U+FFFD stands in the shown text where the direction control was.
  const QString mark(QChar(0xFFFD));
  const QString turnedShown = "K1" + mark + "0.0007 krowten morf devomer";
  // U+240A is shown in place of the line break, so the cell stays on one line.
  const QString brokenShown = "W2" + QString(QChar(0x240A)) + "XYZ added to network Network 9";
  // Stored as they came.
  EXPECT_EQ(Project().messages[0]->fromCallsign, turned);
  // Members are stored raw; the To callsign comes first because the network was created with it.
  EXPECT_EQ(Project().networks[0]->members, (std::vector<InternedText>{broken, turned}));

  // A table cell shows the marks; its editor gets the callsign as stored.
  ListBoxView* input = Window().ListView("ListboxInput");
  const QModelIndex to = input->model()->index(0, 2);
  const QModelIndex from = input->model()->index(0, 3);
  EXPECT_EQ(input->model()->data(from, Qt::DisplayRole).toString(), turnedShown);
  EXPECT_EQ(input->model()->data(to, Qt::DisplayRole).toString(), brokenShown);
  // The edit role returns the stored bytes, so an edit starts from the callsign without the marks.
  EXPECT_EQ(input->model()->data(from, Qt::EditRole).toString().toStdString(), turned);

  // In the changes window each callsign stays inside its own line.
  ASSERT_EQ(dialogs_->changesShown.size(), 1u);
  ChangesWindow window;
  window.SetText(std::string(dialogs_->changesShown[0]));
  // Two report lines plus two empty strings from the report's trailing newlines; the forged text
  // stays inside the first line.
  EXPECT_EQ(window.Text().split('\n'), (QStringList{"Created new network Network 1 with member " + brokenShown,
                                                     turnedShown + " added to network Network 1", "", ""}));
}

TEST_F(EndToEndTest, AddDataByFrequencyMakesOneNetworkPerFrequency) {
  // By frequency: one network per frequency and mode.
  AddLogs(true);
  // A name is frequency and mode; an empty mode leaves a blank before the colon, as in "Network
  // 8414.5 : ...". STN3 is in two networks because grouping here ignores connectivity, and
  // callsigns such as STN4, STN7 and QRS, absent from the connectivity groups, appear.
  EXPECT_EQ(Networks(), (std::vector<std::string>{
                            "Network 14109.0 ALE: XYZ ABC DEF GHI",
                            "Network 10000.0 ALE: K2 K1 K3",
                            "Network 5000.0 ALE: C2 C1 C3",
                            "Network 6000.0 ALE: D2 D1",
                            "Network 8414.5 : 244000002 211000001 211000003",
                            "Network 7850.0 : STN1 STN2 STN3 STN4 STN5",
                            "Network 7850.0 USB: STN3 STN6 STN7",
                            "Network 7.5 USB: QRS",
                        }));
  const std::string changes = LastChanges();
  // rfind with position 0 equal to 0 means the report starts with the format lines.
  EXPECT_EQ(changes.rfind(kFormatLines, 0), 0u);
  EXPECT_NE(changes.find("Created new network Network 7850.0 USB\n"), std::string::npos);
  EXPECT_NE(changes.find("STN7 added to network Network 7850.0 USB\n"), std::string::npos);
  // One popup row per network: eight.
  EXPECT_EQ(State().PopupMenuNetworks.RowCount(), 8);
  EXPECT_EQ(Window().ListView("ListboxNetworkInfo")->model()->rowCount(), 4);
}

TEST_F(EndToEndTest, SavedNetworksComeBackWithOpenLastAndSurviveUpdateNetworks) {
  AddLogs(false);
  const std::string path = Path("road.prj");
  // The save dialog's answer must be queued before the command asks for it.
  dialogs_->ExpectSaveFile(path);
  Choose("FileSaveProject");
  // A save clears dirty, puts the file name in the title and records the path in the preferences.
  EXPECT_FALSE(Project().dirty);
  EXPECT_EQ(Window().windowTitle(), "Tarnwick Skeinmap road.prj");
  EXPECT_EQ(appState_.prefs.prefsLastUsedFilePath, path);
  const std::vector<std::string> networks = Networks();
  std::vector<double> positions;
  for (const auto& n : Project().networks) {
    // Node positions flattened into x, y pairs for an exact comparison after reopening.
    for (const auto& node : n->nodes) positions.insert(positions.end(), {node->x, node->y});
  }

  Choose("FileNewProject");  // saved: no question
  EXPECT_TRUE(Project().networks.empty());
  // New empties every list, the two derived tables included.
  for (const char* list : {"ListboxInput", "ListboxSoundings", "ListboxLoneTo", "ListboxNetworks", "ListboxNetworkInfo",
                           "ListboxCallsigns", "ListboxNetworkMatrix"}) {
    EXPECT_EQ(Window().ListView(list)->model()->rowCount(), 0) << list;
  }
  EXPECT_EQ(State().LabelStatus.Text(), "");
  EXPECT_EQ(Window().windowTitle(), "Tarnwick Skeinmap");

  // Reports counted before Open Last, so the later Update Networks can be shown to add none.
  const size_t shown = dialogs_->changesShown.size();
  Choose("FileOpenLastProject");
  EXPECT_EQ(Networks(), networks);
  std::vector<double> reread;
  for (const auto& n : Project().networks) {
    for (const auto& node : n->nodes) reread.insert(reread.end(), {node->x, node->y});
  }
  // Compared with ==, so the saved file must give back each coordinate exactly.
  EXPECT_EQ(reread, positions);
  EXPECT_EQ(Window().ListView("ListboxInput")->model()->rowCount(), 13);
  EXPECT_EQ(State().PopupMenuNetworks.Text(), "Network 1");
  EXPECT_EQ(Window().windowTitle(), "Tarnwick Skeinmap road.prj");
  // A project just opened from disk starts unchanged.
  EXPECT_FALSE(Project().dirty);

  RunCommand([&] { State().PopupMenuNetworks.SelectRowWithValue("Network 5"); });
  // Update Networks rebuilds from the reopened messages and reaches the same networks.
  Choose("EditUpdateNetworks");
  EXPECT_EQ(Networks(), networks);
  EXPECT_EQ(dialogs_->changesShown.size(), shown);  // nothing to report
  EXPECT_EQ(State().PopupMenuNetworks.Text(), "Network 5");
  // Update Networks marks the project changed even though nothing differs.
  EXPECT_TRUE(Project().dirty);
}

TEST_F(EndToEndTest, PruningAndDeletingACallsignRecomputeTheNetworks) {
  AddLogs(false);
  // Network 6 is selected so the checks below can show the selection survives pruning and
  // deletion.
  RunCommand([&] { State().PopupMenuNetworks.SelectRowWithValue("Network 6"); });

  Choose("EditPruneSmallNetworks");
  // Current returns the open prune window, or null when none is open.
  WindowPruneNetworks* prune = WindowPruneNetworks::Current();
  ASSERT_NE(prune, nullptr);
  EXPECT_EQ(prune->windowTitle(), "Untitled");
  prune->TextField1()->setText("3");
  // Choosing the command again brings back the same window with the typed count.
  Choose("EditPruneSmallNetworks");  // the same window, with what was typed
  EXPECT_EQ(WindowPruneNetworks::Current(), prune);
  EXPECT_EQ(prune->TextField1()->text(), "3");
  // PushButton2 prunes and closes the window, after which Current is null.
  prune->PushButton2()->click();
  QApplication::processEvents();
  EXPECT_EQ(WindowPruneNetworks::Current(), nullptr);

  // With 3, only the two-member D1 D2 network goes; networks of three or more stay.
  EXPECT_EQ(Groups(), (std::vector<std::string>{"211000001 211000003 244000002", "ABC DEF GHI XYZ", "C1 C2 C3", "K1 K2 K3",
                                                "STN1 STN2 STN3 STN6"}));
  // 13 messages become 12; soundings stay at 5 and lone To entries at 3.
  EXPECT_EQ(Project().messages.size(), 12u);
  EXPECT_EQ(Project().soundings.size(), 5u);
  EXPECT_EQ(Project().loneTos.size(), 3u);
  // Each removed callsign is listed with its network, and the report ends in four newlines.
  EXPECT_EQ(LastChanges(),
            "The following callsigns were removed from networks as they are not found in messages: \n"
            "D2 in network Network 4\nD1 in network Network 4\n\n\n\n");
  EXPECT_EQ(State().PopupMenuNetworks.Text(), "Network 6");

  // "Delete callsign" on STN1 in the members table: STN2 loses its only partner too.
  ListBox& members = State().ListboxNetworkInfo;
  int64_t row = -1;
  // The last row whose column 0 reads STN1 is kept.
  for (int64_t r = 0; r < members.RowCount(); ++r) {
    if (members.Cell(r, 0) == "STN1") row = r;
  }
  ASSERT_GE(row, 0);
  std::vector<ContextMenuItem> menu;
  // The menu is built for that row; true means a menu is offered.
  ASSERT_TRUE(members.onConstructContextualMenu(menu, row, 0, 0));
  const auto del = std::find_if(menu.begin(), menu.end(), [](const auto& i) { return i.text == "Delete callsign"; });
  ASSERT_NE(del, menu.end());
  // RunCommand runs the action the way a menu command runs.
  RunCommand([&] { members.onContextualMenuAction(*del); });
  QApplication::processEvents();

  // Deleting STN1 removes its messages; STN2 then appears in no message and is dropped too,
  // leaving STN3 and STN6.
  EXPECT_EQ(Groups(), (std::vector<std::string>{"211000001 211000003 244000002", "ABC DEF GHI XYZ", "C1 C2 C3", "K1 K2 K3",
                                                "STN3 STN6"}));
  // 12 messages become 10: the two that named STN1 go.
  EXPECT_EQ(Project().messages.size(), 10u);
  EXPECT_EQ(LastChanges(),
            "The following callsigns were removed from networks as they are not found in messages: \n"
            "STN1 in network Network 6\nSTN2 in network Network 6\n\n\n\n");
  EXPECT_EQ(State().PopupMenuNetworks.Text(), "Network 6");
  // The shown network keeps two members.
  EXPECT_EQ(Window().ListView("ListboxNetworkInfo")->model()->rowCount(), 2);
  EXPECT_TRUE(Project().dirty);
}

TEST_F(EndToEndTest, QuittingAsksToSaveAndThePreferencesKeepTheSavedFile) {
  AddLogs(false);
  // Cancel keeps everything open; the preferences are written all the same.
  dialogs_->ExpectPrompt(kSavePrompt, PromptButton::Cancel);
  app_->RequestQuit();
  EXPECT_TRUE(Window().isVisible());
  // The preferences file is written even though the quit was cancelled.
  EXPECT_TRUE(FileExists(PreferencesFilePath(folder_.string())));

  const std::string path = Path("at-quit.prj");
  // Action answers save; the save dialog then receives the queued path.
  dialogs_->ExpectPrompt(kSavePrompt, PromptButton::Action);
  dialogs_->ExpectSaveFile(path);
  app_->RequestQuit();
  // Read back from disk to confirm all 13 messages were written.
  EXPECT_EQ(LoadProject(path)->messages.size(), 13u);
  // The preferences on disk record the file saved at quit.
  EXPECT_EQ(DecodePreferences(ReadWholeFile(PreferencesFilePath(folder_.string()))).prefsLastUsedFilePath, path);
}

TEST_F(EndToEndTest, AFailedSaveKeepsTheWindowOpenAndTheProjectChanged) {
  AddLogs(false);
  std::filesystem::create_directories(folder_);
  // A plain file used below as a folder, so the save fails with "Not a directory".
  FILE* f = std::fopen(Path("a-file").c_str(), "w");
  std::fclose(f);
  const std::string path = Path("a-file") + "/road.prj";
  dialogs_->ExpectPrompt(kSavePrompt, PromptButton::Action);
  dialogs_->ExpectSaveFile(path);
  // The error must name the full path and the system's reason.
  dialogs_->ExpectMessage("The file \"" + path + "\" could not be written: Not a directory.");
  // close returns false after the failed save; the window, the changed flag and the messages all
  // stay.
  EXPECT_FALSE(Window().close());
  EXPECT_TRUE(Window().isVisible());
  EXPECT_TRUE(Project().dirty);
  EXPECT_EQ(Project().messages.size(), 13u);
}

// The project's file replaced by a link to something that is not a file, then Ctrl+S: a
// character device is written into and stays a device; a pipe is refused, with the
// project still changed. The device is a copy of /dev/null made here, never the real one.
TEST_F(EndToEndTest, SavingOverALinkToADeviceWritesIntoItAndOverALinkToAPipeIsRefused) {
  // mknod of a device needs the superuser, so other users skip this test.
  if (::geteuid() != 0) GTEST_SKIP() << "only the superuser makes device nodes";
  AddLogs(false);
  const std::string path = Path("road.prj");
  dialogs_->ExpectSaveFile(path);
  Choose("FileSaveProject");
  ASSERT_FALSE(Project().dirty);
  // Mode 0666 so the device can be written; the comment above says what it copies.
  ASSERT_EQ(::mknod(Path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  // A named pipe as the second target.
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
  // Ctrl+S goes to the window as a key press, which needs the window active first.
  const auto pressCtrlS = [&] {
    QTest::keyClick(&Window(), Qt::Key_S, Qt::ControlModifier);
    QApplication::processEvents();
  };
  Window().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));

  std::filesystem::remove(path);
  // A relative target, resolved in the folder that holds the link.
  std::filesystem::create_symlink("null", path);
  // Marked changed so the save has something to do.
  Project().dirty = true;
  pressCtrlS();
  // Writing through the link into the device succeeds and clears the changed flag.
  EXPECT_FALSE(Project().dirty);
  struct stat node {};
  ASSERT_EQ(::stat(path.c_str(), &node), 0);
  // The link and the device are both left in place, not replaced by a regular file.
  EXPECT_TRUE(S_ISCHR(node.st_mode) && node.st_rdev == makedev(1, 3));
  EXPECT_TRUE(std::filesystem::is_symlink(path));

  std::filesystem::remove(path);
  std::filesystem::create_symlink("pipe", path);
  Project().dirty = true;
  // The pipe target is refused with this exact message.
  dialogs_->ExpectMessage("The file \"" + path + "\" could not be written: Not a regular file.");
  pressCtrlS();
  EXPECT_TRUE(Project().dirty);
  EXPECT_EQ(Window().windowTitle(), "Tarnwick Skeinmap road.prj");
  EXPECT_EQ(std::filesystem::status(path).type(), std::filesystem::file_type::fifo);
  // No ".tmp-save" file is left behind in the folder after the refused save.
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp-save"), std::string::npos) << entry.path();
  }
}

TEST_F(EndToEndTest, AnUnreadableLogIsNamedAndSkippedAndTheTablesShowTheRest) {
  const std::string missing = Path("missing.txt");
  State().CheckBoxAddFrequencyNets.SetValue(false);
  // kiwisdr.txt and plain.txt with a missing file queued between them.
  dialogs_->ExpectOpenFiles({LogFiles()[5], missing, LogFiles()[6]});
  // The message names the full path of the missing file.
  dialogs_->ExpectMessage("The file \"" + missing + "\" could not be opened.");
  Choose("FileAddData");
  // Three messages, all from the two readable logs.
  EXPECT_EQ(Project().messages.size(), 3u);
  EXPECT_EQ(Window().ListView("ListboxInput")->model()->rowCount(), 3);
  EXPECT_GE(Window().ListView("ListboxNetworks")->model()->rowCount(), 1);
  EXPECT_TRUE(Project().dirty);
  // The report names the missing file by its name alone, in dialog order between the other two
  // logs.
  EXPECT_EQ(LastChanges().rfind("Adding log file of format: KiwiSDR\n\nCould not read log file: missing.txt\n\n"
                                "Adding log file of format: Plain Text\n\n",
                                0),
            0u);
  EXPECT_TRUE(appState_.changes.Empty());
}

TEST_F(EndToEndTest, ThePruneWindowTakesACountAndPrunesNothingBelowOne) {
  AddLogs(false);
  // Cleared so any change made by pruning would show.
  Project().dirty = false;
  const std::vector<std::string> networks = Networks();
  // None of these is a whole number of at least one.
  for (const char* count : {"0", "-3", "0.5", "", "many", "1e30"}) {
    Choose("EditPruneSmallNetworks");
    WindowPruneNetworks* prune = WindowPruneNetworks::Current();
    ASSERT_NE(prune, nullptr);
    // Each command opens a fresh window with an empty field.
    EXPECT_EQ(prune->TextField1()->text(), "");  // a new window each time
    prune->TextField1()->setText(count);
    prune->PushButton2()->click();
    QApplication::processEvents();
    // The window closes even though nothing was pruned.
    EXPECT_EQ(WindowPruneNetworks::Current(), nullptr) << count;
  }
  EXPECT_EQ(Networks(), networks);
  EXPECT_FALSE(Project().dirty);

  Choose("EditPruneSmallNetworks");
  WindowPruneNetworks* prune = WindowPruneNetworks::Current();
  // The window size and both button rectangles are fixed values.
  EXPECT_EQ(prune->size(), QSize(494, 136));
  EXPECT_EQ(prune->PushButton1()->text(), "Cancel");
  EXPECT_EQ(prune->PushButton1()->geometry(), QRect(76, 96, 80, 20));
  EXPECT_EQ(prune->PushButton2()->geometry(), QRect(333, 96, 80, 20));
  EXPECT_FALSE(prune->PushButton2()->isDefault() || prune->PushButton2()->autoDefault());
  prune->TextField1()->setText("4");
  // Cancel with a valid count typed prunes nothing and leaves the project unchanged.
  prune->PushButton1()->click();  // Cancel
  QApplication::processEvents();
  EXPECT_EQ(WindowPruneNetworks::Current(), nullptr);
  EXPECT_EQ(Networks(), networks);
  EXPECT_FALSE(Project().dirty);
}
