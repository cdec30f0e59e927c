#pragma once
// The update check without the network: the query that names the running version and
// the platform, and what a reply may make of it. Only a reply with status 200 whose
// first word looks like a version number is offered to the user; anything else is
// ignored. The address opened for the user is a fixed one: nothing in a reply ever
// goes into an address.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/shell/AppState.h"

namespace skein {

inline constexpr int64_t kProductNumber = 1520;
inline constexpr char kPlatformLetter[] = "M";
inline constexpr char kVersionPath[] = "/version/versionb.html";
inline constexpr char kVersionQueryKey[] = "p";
// The product's download page, opened by "Yes".
inline constexpr char kDownloadPage[] = "https://skeinmap.tarnwick.example/download.html";

// The four pieces of the query value, each cut to its width.
struct VersionQuery {
  std::string programNumber;  // four digits
  std::string version;        // major, minor and bug digits, or the skipped version; at most 3
  std::string OS;             // the platform letter
  std::string osVersion;      // major and minor of the operating system, two digits each; at most 4
  std::string Value() const { return programNumber + version + OS + osVersion; }
};

// The query for the running version, or for the skipped version when that is newer. A
// negative (unknown) operating-system number counts as 0.
VersionQuery MakeVersionQuery(int64_t productNumber, int64_t osMajor, int64_t osMinor,
                              int64_t lastUpdateCheckVersion);

// "/version/versionb.html?p=<value>".
std::string VersionRequestTarget(const VersionQuery& query);

// The reply's word: the body up to its first blank, without line ends after it.
std::string ReplyWord(std::string_view body);

// Digits and dots starting with a digit, optionally ending in one letter and digits
// ("0.1.9", "0.2.0b1"); at most 32 characters.
bool LooksLikeVersion(std::string_view word);

// The version to offer: the word of a reply with status 200 that looks like a version
// number; nothing for "LATEST" and for everything else.
std::optional<std::string> OfferedVersion(int64_t status, std::string_view body);

// The word without its dots, read as a number: "0.1.9" gives 19, "0.2.0b1" 20.
int64_t VersionNumberOf(std::string_view word);

// The question that offers `word`: "Yes", "Not Now", "Skip This Version".
Prompt NewVersionPrompt(const std::string& word);

// Acts on a reply: asks about an offered version; "Yes" opens the download page and
// "Skip This Version" keeps the version's number in the preferences.
void HandleVersionReply(AppState& app, int64_t status, std::string_view body);

}  // namespace skein
