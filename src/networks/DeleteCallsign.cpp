/*
 * Removes every message sent to or from the callsign, plus its soundings and lone TO records,
 * comparing callsigns with SameText.
 */
#include "networks/DeleteCallsign.h"

#include <vector>

#include "model/Records.h"
#include "platform/Text.h"

namespace skein {

void DeleteCallsignRecords(DataSetClass& project, const std::string& callsign) {
  std::erase_if(project.messages, [&](const auto& message) {
    return SameText(message->toCallsign, callsign) || SameText(message->fromCallsign, callsign);
  });
  std::erase_if(project.soundings, [&](const auto& sounding) { return SameText(sounding->fromCallsign, callsign); });
  std::erase_if(project.loneTos, [&](const auto& loneTo) { return SameText(loneTo->toCallsign, callsign); });
}

}  // namespace skein
