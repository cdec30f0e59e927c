#pragma once
// "Delete callsign": every message, sounding and lone TO of one station leaves the
// project, then the networks are recomputed.

#include <string>

namespace skein {

struct DataSetClass;
struct WindowState;

// Deletes the messages whose TO or FROM is the callsign, the soundings from it and the
// lone TOs to it; the others keep their order. Callsign pairs stay.
void DeleteCallsignRecords(DataSetClass& project, const std::string& callsign);

// "Delete callsign": marks the project changed, clears the tables, deletes the
// callsign's records, recomputes, shows the same network again and then the changes log.
// Asks nothing; a callsign without records still recomputes.
void DeleteCallsign(WindowState& state, const std::string& callsign);

}  // namespace skein
