/*
 * Sets up the main window's tables and menus once after creation: headings, editable columns, the
 * statistics grid, the association table's widths and the minimum-callsign menu's stored choice.
 * RunControlOpenHandlers hands each control to a small helper in turn, and each helper writes only
 * to the control it is given.
 */
#include "core/window/ControlOpen.h"

#include <cstdio>
#include <initializer_list>

#include "core/platform/Text.h"

namespace skein {

namespace {

void SetHeadings(ListBox& list, std::initializer_list<const char*> headings) {
  int column = 0;
  // Headings go to columns 0, 1, 2 and so on, in the order listed.
  for (const char* h : headings) list.SetHeading(column++, h);
}

void SetEditable(ListBox& list, std::initializer_list<int> columns) {
  for (int c : columns) {
    // The flags grow only when a column lies past their end; {2, 3} on an empty list makes them 4
    // long with 2 and 3 set.
    if (static_cast<size_t>(c) >= list.editableColumns.size()) list.editableColumns.resize(static_cast<size_t>(c) + 1);
    list.editableColumns[static_cast<size_t>(c)] = true;
  }
}

void OpenStatisticsTable(ListBox& list) {
  // Rows run from 29 MHz at the top down to 0 MHz, 30 rows in all.
  for (int band = 29; band >= 0; --band) list.AddRow({IntText(band) + " MHz"});
  for (int c = 1; c <= 24; ++c) {
    char hour[8];
    // Column c shows hour c - 1, so columns 1 to 24 read 00 to 23; the 8-byte buffer holds the two
    // digits and the terminator.
    std::snprintf(hour, sizeof hour, "%02d", c - 1);
    list.SetHeading(c, hour);
  }
  list.SetHeading(0, "Frequency / UTC:");
}

void OpenAssociatedCallsigns(ListBox& list) {
  // One 120-wide column, then 100 columns of 90 with blank headings: 101 widths in all.
  std::string widths = "120";
  for (int c = 1; c <= 100; ++c) {
    widths += ",90";
    list.SetHeading(c, " ");
  }
  list.SetColumnWidths(widths);
}

// The stored minimum selects the row that carries it; otherwise the first row stays.
void OpenMinToDisplayCallsign(PopupMenu& menu, int64_t storedMinimum) {
  for (int64_t row = 0; row < menu.RowCount(); ++row) {
    // Compares the number each row's text reads as; a row "5" matches a stored minimum of 5, and
    // the first match wins.
    if (SaturatingToInt64(ToNumber(menu.RowText(row))) == storedMinimum) {
      menu.SetListIndex(row);
      return;
    }
  }
}

}  // namespace

void RunControlOpenHandlers(WindowState& s) {
  SetHeadings(s.ListboxInput, {"Frequency", "TimeStamp", "To", "From", "Network"});
  // Only To and From may be edited in the input list.
  SetEditable(s.ListboxInput, {2, 3});
  SetHeadings(s.ListboxSoundings, {"Frequency", "Callsign", "Count", "Network"});
  SetEditable(s.ListboxSoundings, {1});
  SetHeadings(s.ListboxLoneTo, {"Frequency", "Callsign", "Count", "Network"});
  SetEditable(s.ListboxLoneTo, {1});
  SetHeadings(s.ListboxCallsignPairsToMerge, {"Callsign 1", "Callsign 2"});
  SetEditable(s.ListboxCallsignPairsToMerge, {0, 1});

  SetHeadings(s.ListboxNetworkInfo, {"Callsign", "To", "From"});
  SetHeadings(s.ListboxToCallsigns, {"To Callsign", "Count"});
  SetHeadings(s.ListboxFrequenciesForNetwork, {"Frequency", "Count"});
  SetHeadings(s.ListboxFromCallsigns, {"From Callsign", "Count"});
  SetHeadings(s.ListboxNetworks, {"Network", "Count"});
  SetEditable(s.ListboxNetworks, {0});
  SetHeadings(s.ListboxCallsigns, {"Callsign", "To", "From"});
  SetHeadings(s.ListboxCallsignsNetworks, {"Callsign", "Network"});

  OpenAssociatedCallsigns(s.ListboxAssociatedCallsigns);
  OpenMinToDisplayCallsign(s.PopupMenuMinToDisplayCallsign, s.app.prefs.prefsWaterFallMinDecodesToDisplayCallsign);
  OpenStatisticsTable(s.ListboxTimeFrequencyStatistics);
}

}  // namespace skein
