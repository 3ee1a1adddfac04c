// The score request's parameter text as a whole, for known tables, games and
// times: every character of it, not parts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/CMD5Checksum.h"
#include "scores/ScoreKeys.h"
#include "scores/ScoreRequestText.h"

namespace {

// Compares the generated request text with literals written out in full. Rows of Entry become a
// HIGHSCORE table, which ScoreParameterText joins to the identity from ScoreGameIdentity;
// ScoreRequestAddress then puts the page and the signature in front of such a text.
struct Entry {
    const char* name;
    int score;
    SYSTEMTIME time;
};

SYSTEMTIME At(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second)
{
    SYSTEMTIME t;
    t.wYear = year;
    t.wMonth = month;
    t.wDay = day;
    t.wHour = hour;
    t.wMinute = minute;
    t.wSecond = second;
    return t;
}

// Keeps the order of the rows, so the first one is the top rank, which the request text names
// last.
std::vector<HIGHSCORE> Table(const std::vector<Entry>& entries)
{
    std::vector<HIGHSCORE> table;
    for (const Entry& e : entries) {
        HIGHSCORE h;
        h.name = e.name;
        h.score = e.score;
        h.time = e.time;
        table.push_back(h);
    }
    return table;
}

TEST(ScoreRequestText, TheWholeParameterText)
{
    // Single digits in every field after the year show the zero padding: this time must appear as
    // 20010203040506.
    const SYSTEMTIME t = At(2001, 2, 3, 4, 5, 6);
    struct Case {
        const char* what;
        const char* game;
        const char* version;
        // When true, the identity ends in "Quillmar" after the shortened version, as in
        // "Gems%26Co2.0Quillmar".
        bool quillmar;
        std::vector<Entry> entries;
        const char* expected;
    } cases[] = {
        {"two entries, lowest rank first",
         "Crystal Maze", "1.2.0.5", false,
         {{"Ann Lee", 1200, At(2007, 6, 20, 19, 47, 12)}, {"Bob", 900, At(2007, 6, 21, 10, 15, 0)}},
         "~game=CrystalMaze1.2&Bob=900@20070621101500&Ann%20Lee=1200@20070620194712"},
        {"marks in names, an unused entry skipped, ten of eleven sent",
         "Gems & Co", "2.0", true,
         {{"A@B", 1000, At(2024, 12, 31, 23, 59, 59)},
          {"C#D$E", 900, t},
          {"F%G&H?I", 800, t},
          {"Hole", 0, t},
          {"J K", 700, t},
          {"L", -5, t},
          {"N6", 60, t},
          {"N7", 50, t},
          {"N8", 40, t},
          {"N9", 30, At(1999, 1, 1, 0, 0, 0)},
          {"Eleventh", 10, t}},
         "~game=Gems%26Co2.0Quillmar&N9=30@19990101000000&N8=40@20010203040506&N7=50@20010203040506"
         "&N6=60@20010203040506&L=-5@20010203040506&J%20K=700@20010203040506&F.G.H.I=800@20010203040506"
         "&C.D.E=900@20010203040506&A.B=1000@20241231235959"},
        {"one entry; a game name with # % ? and a long version",
         "Gem #1 100% ?", "10.20.30.40", false,
         {{"Solo", 7, At(2010, 10, 10, 10, 10, 10)}},
         "~game=Gem%231100%25%3F10.20&Solo=7@20101010101010"},
    };
    for (const Case& c : cases) {
        const std::vector<HIGHSCORE> table = Table(c.entries);
        const ZnString identity = ScoreGameIdentity(c.game, c.version, c.quillmar);
        EXPECT_EQ(std::string(ScoreParameterText(identity, table.data(), static_cast<unsigned>(table.size()))),
                  c.expected)
            << c.what;
    }
}

// The address: the page, the signature over exactly the parameter text
// between the two signing texts, then the parameter text as it is.
TEST(ScoreRequestText, TheAddressSignsTheParameterText)
{
    const std::string params = "~game=CrystalMaze1.2&Bob=900@20070621101500";
    // The signature covers the leading "~" of the parameters but neither the site nor the page
    // path, so the same parameters give the same signature on any site.
    const std::string signedText = std::string(zn_score_keys::kSignHead) + params + zn_score_keys::kSignTail;
    const ZnString signature =
        CMD5Checksum::GetMD5(reinterpret_cast<const BYTE*>(signedText.data()), static_cast<UINT>(signedText.size()));
    EXPECT_EQ(std::string(ScoreRequestAddress("http://scores.example/", params.c_str())),
              "http://scores.example/scoredb/ss1.php?~sig=" + std::string(signature) + "&" + params);
    // An MD5 digest is 16 bytes, written as two hex digits each.
    EXPECT_EQ(std::string(signature).size(), 32u);
}

// A name with a byte beyond ASCII: how it is encoded may change, so only the
// rest of the text is exact and the name travels in printable ASCII.
TEST(ScoreRequestText, ANonAsciiNameTravelsInPrintableAscii)
{
    // A lone EB byte at the end of a name is not valid UTF-8, so this name cannot pass as UTF-8
    // text.
    const std::vector<HIGHSCORE> table = Table({{"Zo\xEB", 300, At(2007, 1, 1, 0, 0, 0)}});
    const std::string text = ScoreParameterText(ScoreGameIdentity("Crystal Maze", "1.2", false), table.data(), 1).c_str();
    const std::string head = "~game=CrystalMaze1.2&Zo", tail = "=300@20070101000000";
    // Stops the test before the subtraction below could wrap around on a short text. Strictly
    // greater also means that the odd byte must leave at least one character between head and
    // tail.
    ASSERT_GT(text.size(), head.size() + tail.size()) << text;
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    // The bounds admit 0x21 to 0x7E, so a raw space fails as well as a control character or a high
    // byte.
    for (unsigned char byte : text)
        EXPECT_TRUE(byte > 0x20 && byte < 0x7F) << text;
}

}  // namespace
