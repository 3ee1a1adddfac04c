// The score server's HTML pages. Every text from a request or the store is
// escaped; control characters show as U+FFFD.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/scoreserver/ScoreStore.h"

// `text` (UTF-8) made safe inside HTML text and quoted attribute values.
std::string HtmlEscape(std::string_view text);
// `text` made safe as the value of a query parameter.
std::string UrlEncode(std::string_view text);

// The leaderboard of one game, best first.
std::string LeaderboardPage(const std::string& game, const std::vector<ScoreEntry>& entries);
// A page of the list of games, each linked to its leaderboard at
// `boardPath`; with a link to the next page (the games after `next`) when
// `next` is not empty.
std::string GameListPage(const std::vector<std::string>& games, const std::string& boardPath,
                         const std::string& next = {});
