/*
 * Builds the score server's two HTML pages as strings: one game's ranked table, and the list of
 * games with links to their tables. Both start from the same head and pass their texts through
 * HtmlEscape; links go through UrlEncode first.
 */
#include "tools/scoreserver/LeaderboardPage.h"

#include <cctype>

namespace {

// Ends inside the open head element, so that each page can add its own title before closing it.
const char kHead[] =
    "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
    "<meta name=\"viewport\" content=\"width=device-width\">"
    "<style>body{font-family:sans-serif;margin:2em}table{border-collapse:collapse}"
    "td,th{padding:.2em .8em;text-align:left}td.n{text-align:right}</style>";

// "20070620194712" as "2007-06-20 19:47:12".
std::string ReadableTime(const std::string& time) {
    // Only the length is checked, not that these are digits, so the caller still escapes the
    // result.
    if (time.size() != 14) return time;
    return time.substr(0, 4) + "-" + time.substr(4, 2) + "-" + time.substr(6, 2) + " " + time.substr(8, 2) + ":" +
           time.substr(10, 2) + ":" + time.substr(12, 2);
}

}  // namespace

std::string HtmlEscape(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default:
            // The cast keeps UTF-8 bytes from 0x80 up from counting as negative and so as control
            // characters. Line breaks are replaced too; only the tab passes.
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F)
                out += "\xEF\xBF\xBD";
            else
                out += c;
        }
    }
    return out;
}

std::string UrlEncode(std::string_view text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        unsigned char b = static_cast<unsigned char>(c);
        // isalnum() depends on the locale, so the second test holds it to ASCII. Other bytes are
        // written one by one: "é", the bytes C3 A9, becomes "%C3%A9".
        if (std::isalnum(b) && b < 0x80) {
            out += c;
        } else if (c == '-' || c == '_' || c == '.' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 0xF];
        }
    }
    return out;
}

std::string LeaderboardPage(const std::string& game, const std::vector<ScoreEntry>& entries) {
    std::string title = HtmlEscape(game);
    std::string page = kHead;
    page += "<title>Highscores: " + title + "</title></head><body>\n<h1>Highscores: " + title + "</h1>\n";
    if (entries.empty()) {
        page += "<p>No scores yet.</p>\n";
    } else {
        page += "<table>\n<tr><th>Rank</th><th>Name</th><th>Score</th><th>Date (UTC)</th></tr>\n";
        int rank = 0;
        for (const ScoreEntry& entry : entries) {
            // The rank is the position in `entries`, so equal scores get different ranks and the
            // caller must have sorted them.
            page += "<tr><td class=\"n\">" + std::to_string(++rank) + "</td><td>" + HtmlEscape(entry.name) +
                    "</td><td class=\"n\">" + std::to_string(entry.score) + "</td><td>" +
                    HtmlEscape(ReadableTime(entry.time)) + "</td></tr>\n";
        }
        page += "</table>\n";
    }
    page += "</body></html>\n";
    return page;
}

std::string GameListPage(const std::vector<std::string>& games, const std::string& boardPath,
                         const std::string& next) {
    std::string page = kHead;
    page += "<title>Highscores</title></head><body>\n<h1>Highscores</h1>\n";
    if (games.empty()) {
        page += "<p>No scores yet.</p>\n";
    } else {
        page += "<ul>\n";
        // Two encodings, in this order: the game "A&B" is "A%26B" in the link's query and
        // "A&amp;B" as its visible text.
        for (const std::string& game : games)
            page += "<li><a href=\"" + HtmlEscape(boardPath + "?game=" + UrlEncode(game)) + "\">" + HtmlEscape(game) +
                    "</a></li>\n";
        page += "</ul>\n";
    }
    if (!next.empty())
        page += "<p><a href=\"" + HtmlEscape(boardPath + "?after=" + UrlEncode(next)) + "\">More games</a></p>\n";
    page += "</body></html>\n";
    return page;
}
