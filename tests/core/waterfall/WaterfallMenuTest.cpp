/*
 * Checks the waterfall canvas's contextual menu. WaterfallCanvas_ConstructContextualMenu decides
 * which items a selected entry gets, and WaterfallCanvas_ContextualMenuAction decides what a
 * chosen item does to the entries, the filters, the highlights and the project's dirty flag. The
 * fixture rebuilds four entries of different kinds around one small network. Every choice goes
 * through a freshly built menu, so each item carries the tags of the selection at that moment. The
 * last two tests cover the filter dialog's text lists and its OK handler.
 */
#include <gtest/gtest.h>

#include "core/networks/NetworkBuildFixture.h"
#include "core/state/WaterfallEntries.h"
#include "core/waterfall/EntryTexts.h"
#include "core/waterfall/WaterfallFilterLists.h"
#include "core/waterfall/WaterfallMenu.h"

namespace skein::test {
namespace {

using Texts = std::vector<std::string>;

class WaterfallMenuTest : public NetworkBuildFixture {
 protected:
  // The network fixture records the data first, and UpdateEntries turns it into the four entries
  // numbered in the comments below.
  WaterfallMenuTest() {
    Network(3, "Network 3", {"NETFROM", "NETTO"});
    Message("NETFROM", "LONE", 7100, "USB", 100);  // entry 0
    Sounding("SOLO", 7100, "USB", {200});          // entry 1
    LoneTo("NETTO", 7100, "USB", {300});           // entry 2
    Message("NONET", "NETTO", 7100, "USB", 400);   // entry 3
    project().waterfallEntries = std::make_shared<WaterfallEntriesClass>();
    UpdateEntries(state, E(), project());
  }
  WaterfallEntriesClass& E() { return *project().waterfallEntries; }

  std::vector<WaterfallMenuItem> Menu(int64_t selected) {
    E().selectedEntry = selected;
    std::vector<WaterfallMenuItem> menu;
    EXPECT_TRUE(WaterfallCanvas_ConstructContextualMenu(state, menu));
    return menu;
  }
  static Texts Captions(const std::vector<WaterfallMenuItem>& menu) {
    Texts t;
    for (const auto& item : menu) t.push_back(item.caption);
    return t;
  }
  // Throws instead of returning a default item, so a caption missing from the menu fails the test
  // instead of running an empty action.
  static const WaterfallMenuItem& Find(const std::vector<WaterfallMenuItem>& menu, const std::string& caption) {
    for (const auto& item : menu) {
      if (item.caption == caption) return item;
    }
    throw std::runtime_error("no item " + caption);
  }
  // The menu is rebuilt for each choice because selectedEntry decides both which items exist and
  // which callsign or network each item is tagged with.
  WaterfallMenuEffect Choose(int64_t selected, const std::string& caption) {
    return WaterfallCanvas_ContextualMenuAction(state, Find(Menu(selected), caption));
  }
  WaterfallMenuEffect ChooseColor(int64_t selected, const std::string& menuCaption, const std::string& color) {
    return WaterfallCanvas_ContextualMenuAction(state, Find(Find(Menu(selected), menuCaption).submenu, color));
  }

  // The six items shown for every selection, including none (-1), always come first and in this
  // order. Index 3 is the FROM toggle whose caption flips.
  const Texts general = {"Clear Highlights", "Show All Callsigns", "Hide Messages",
                         "Hide Froms",       "Hide Tos",           "Set Callsigns And Freqencies To Display"};
};

TEST_F(WaterfallMenuTest, ItemsPerSelectedEntry) {
  EXPECT_EQ(Captions(Menu(-1)), general);
  const auto plus = [&](Texts more) {
    Texts t = general;
    t.insert(t.end(), more.begin(), more.end());
    return t;
  };
  // A message whose FROM is in a network.
  auto menu = Menu(0);
  EXPECT_EQ(Captions(menu), plus({"Show Just This From Callsign", "Show Just This To Callsign",
                                  "Show Just This Network", "Set From Highlight Color", "Set To Highlight Color"}));
  EXPECT_EQ(Find(menu, "Show Just This From Callsign").tagText, "NETFROM");
  EXPECT_EQ(Find(menu, "Show Just This To Callsign").tagText, "LONE");
  EXPECT_EQ(Find(menu, "Show Just This Network").tagNumber, 3);
  const auto& colors = Find(menu, "Set To Highlight Color").submenu;
  EXPECT_EQ(Captions(colors), (Texts{"None", "White", "Blue", "Green", "Orange", "Red", "Violet", "Yellow"}));
  // A colour item's index is a base plus its row: the TO menu's Yellow, row 7, is 27, and the FROM
  // menu's None, row 0, is 10.
  EXPECT_EQ(colors[7].index, 27);
  EXPECT_EQ(colors[7].tagText, "LONE");
  EXPECT_EQ(Find(menu, "Set From Highlight Color").submenu[0].index, 10);
  // A sounding of a callsign in no network; a lone TO whose callsign is in one; a message
  // whose FROM is in none but whose TO is.
  EXPECT_EQ(Captions(Menu(1)), plus({"Show Just This From Callsign", "Set From Highlight Color"}));
  // Here the network item follows the FROM callsign only. Entries 2 and 3 have NETTO, a member of
  // network 3, as their TO, yet neither gets a network item.
  EXPECT_EQ(Captions(Menu(2)), plus({"Show Just This To Callsign", "Set To Highlight Color"}));
  EXPECT_EQ(Captions(Menu(3)), plus({"Show Just This From Callsign", "Show Just This To Callsign",
                                     "Set From Highlight Color", "Set To Highlight Color"}));
  // No entries: no menu.
  project().waterfallEntries.reset();
  std::vector<WaterfallMenuItem> none;
  EXPECT_FALSE(WaterfallCanvas_ConstructContextualMenu(state, none));
  EXPECT_TRUE(none.empty());
}

TEST_F(WaterfallMenuTest, HideCommandsRebuildFlipTheirCaptionAndEndTheFilters) {
  // A dialog list, a highlight and a callsign filter are set first, to show which of them hiding
  // keeps and which it clears.
  state.waterfallCallsignsToShow = {"SOLO"};
  (*E().highlightDict)["SOLO"] = 2;
  E().callsignToShow = "NETFROM";
  const auto effect = Choose(-1, "Hide Froms");
  EXPECT_TRUE(effect.repaintNow);
  EXPECT_TRUE(state.waterfallHideFroms);
  // The rebuild drops the sounding SOLO, which has only a FROM. The two messages remain, and so
  // does the lone TO, whose FROM is empty.
  EXPECT_EQ(Froms(E()), (Texts{"NETFROM", "", "NONET"}));
  EXPECT_EQ(E().callsignToShow, "");
  EXPECT_EQ(E().selectedEntry, -1);
  EXPECT_EQ((*E().highlightDict)["SOLO"], 2);
  EXPECT_EQ(state.waterfallCallsignsToShow, (Texts{"SOLO"}));
  EXPECT_EQ(Captions(Menu(-1))[3], "Show Froms");
  Choose(-1, "Hide Messages");
  Choose(-1, "Hide Tos");
  EXPECT_TRUE(E().timestamps.empty());
  EXPECT_EQ(Captions(Menu(-1)), (Texts{"Clear Highlights", "Show All Callsigns", "Show Messages", "Show Froms",
                                       "Show Tos", "Set Callsigns And Freqencies To Display"}));
  Choose(-1, "Show Froms");
  EXPECT_EQ(Froms(E()), (Texts{"SOLO"}));
  EXPECT_FALSE(project().dirty);
}

TEST_F(WaterfallMenuTest, FilterCommandsNeverLeaveBothFiltersAndDoNotMarkTheProject) {
  // Choosing a network clears the callsign filter, and choosing a callsign below resets the
  // network to -1, so at most one of the two is set at a time.
  Choose(0, "Show Just This Network");
  EXPECT_EQ(E().networkToShow, 3);
  EXPECT_EQ(E().callsignToShow, "");
  Choose(0, "Show Just This To Callsign");
  EXPECT_EQ(E().networkToShow, -1);
  EXPECT_EQ(E().callsignToShow, "LONE");
  Choose(0, "Show Just This Network");
  EXPECT_EQ(E().callsignToShow, "");
  Choose(3, "Show Just This From Callsign");
  EXPECT_EQ(E().callsignToShow, "NONET");
  const auto effect = Choose(-1, "Show All Callsigns");
  EXPECT_TRUE(effect.repaintNow);
  EXPECT_EQ(E().callsignToShow, "");
  EXPECT_EQ(E().networkToShow, -1);
  // The dialog item only asks the caller to open the dialog. Nothing changes yet, so no repaint is
  // requested.
  const auto dialog = Choose(-1, "Set Callsigns And Freqencies To Display");
  EXPECT_TRUE(dialog.openFilterDialog);
  EXPECT_FALSE(dialog.repaintNow);
  EXPECT_FALSE(project().dirty);
}

TEST_F(WaterfallMenuTest, HighlightCommandsSetOneKeyOrClearAllAndMarkTheProject) {
  // Red is row 5, so the TO item's index 25 stores 5 under LONE.
  EXPECT_TRUE(ChooseColor(0, "Set To Highlight Color", "Red").repaintNow);
  EXPECT_EQ(*E().highlightDict, (std::map<std::string, int64_t>{{"LONE", 5}}));
  EXPECT_TRUE(project().dirty);
  project().dirty = false;
  // None stores an explicit 0 under the callsign instead of removing the key.
  ChooseColor(0, "Set From Highlight Color", "None");
  EXPECT_EQ(*E().highlightDict, (std::map<std::string, int64_t>{{"LONE", 5}, {"NETFROM", 0}}));
  EXPECT_TRUE(project().dirty);
  project().dirty = false;
  Choose(-1, "Clear Highlights");
  EXPECT_TRUE(E().highlightDict->empty());
  EXPECT_TRUE(project().dirty);

  // An empty tag, or a number outside the table, does nothing.
  project().dirty = false;
  // All three are ignored without a repaint: index 12 with an empty tag, 30 above the TO range,
  // and 0 below the FROM range.
  for (const WaterfallMenuItem& item : {WaterfallMenuItem{"x", 12, "", 0, {}}, WaterfallMenuItem{"x", 30, "A", 0, {}},
                                        WaterfallMenuItem{"x", 0, "A", 0, {}}}) {
    EXPECT_FALSE(WaterfallCanvas_ContextualMenuAction(state, item).repaintNow);
  }
  EXPECT_TRUE(E().highlightDict->empty());
  EXPECT_FALSE(project().dirty);
  // The whole ranges are accepted: 19 stores 9.
  WaterfallCanvas_ContextualMenuAction(state, {"x", 19, "A", 0, {}});
  EXPECT_EQ((*E().highlightDict)["A"], 9);
}

// Callsigns are upper-cased and split on runs of blanks, tabs and line ends, and frequencies are
// read as numbers. Joining uses single blanks. A non-ASCII letter such as é keeps its case.
TEST(WaterfallFilterListsTest, SplitsOnAnyWhiteSpaceAndJoinsWithOneBlank) {
  EXPECT_EQ(SplitCallsignsToShow("ab12 cd34"), (Texts{"AB12", "CD34"}));
  EXPECT_EQ(SplitCallsignsToShow("  ab12\t\tcd34\n\r\n K/é "), (Texts{"AB12", "CD34", "K/é"}));
  EXPECT_TRUE(SplitCallsignsToShow(" \n ").empty());
  EXPECT_EQ(JoinCallsignsToShow({"AB12", "CD34"}), "AB12 CD34");
  EXPECT_EQ(SplitFrequenciesToShow("518.5 490"), (std::vector<double>{518.5, 490}));
  // Pieces that are no plain number go through the number reader: never inf or NaN.
  EXPECT_EQ(SplitFrequenciesToShow("abc 7e 1e999 inf nan 12kHz"), (std::vector<double>{0, 7, 0, 0, 0, 12}));
  EXPECT_EQ(JoinFrequenciesToShow({518.5, 490}), "518.5 490");
  EXPECT_EQ(JoinFrequenciesToShow({}), "");
}

TEST_F(WaterfallMenuTest, TheDialogsOkReplacesBothListsAndAsksForARedraw) {
  state.waterfallFrequenciesToShow = {1};
  const uint64_t redraws = state.waterfallRedrawRequests;
  WindowCallsFreqsToShow_OK(state, "ab12 cd34", "");
  EXPECT_EQ(state.waterfallCallsignsToShow, (Texts{"AB12", "CD34"}));
  EXPECT_TRUE(state.waterfallFrequenciesToShow.empty());
  EXPECT_GT(state.waterfallRedrawRequests, redraws);
  EXPECT_FALSE(project().dirty);
}

}  // namespace
}  // namespace skein::test
