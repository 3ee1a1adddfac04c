/*
 * Checks how the query of a score submission is read: its signature, game, entries and times.
 * Signed() puts a valid signature in front of a parameter text; ParseScoreRequest then gets that
 * text with the same keys, fills a ScoreSubmission and returns a reason, empty when the request is
 * accepted. Two tables run through it, one of names and games that must come out decoded, one of
 * queries that must be refused for a stated reason. A row has to be written as it travels before
 * it is signed, because the digest covers the undecoded text.
 */
#include "tools/scoreserver/ScoreRequest.h"

#include <gtest/gtest.h>

#include <cctype>

namespace {

const SignKeys kKeys{"HeadText0123456789", "TailText9876543210"};

// The query as a game sends it: the signature over the parameters exactly as
// they travel.
std::string Signed(const std::string& params) {
    // The digest covers head, parameters and tail joined without separators, and leaves out
    // "~sig=" and the "&" after it. A byte added behind the result, even a lone "%", therefore
    // breaks the signature.
    return "~sig=" + Md5Hex(kKeys.head + params + kKeys.tail) + "&" + params;
}

TEST(ScoreRequest, Md5HexIsTheKnownDigest) {
    EXPECT_EQ(Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(ScoreRequest, ReadsTheGameAndEveryEntryInOrder) {
    ScoreSubmission got;
    ASSERT_EQ(ParseScoreRequest(Signed("~game=CrystalMaze1.2&Bob=900@20070621101500&Ann%20Lee=1200@20070620194712"),
                                kKeys, {}, got),
              "");
    EXPECT_EQ(got.game, "CrystalMaze1.2");
    ASSERT_EQ(got.entries.size(), 2u);
    EXPECT_EQ(got.entries[0], (ScoreEntry{"Bob", 900, "20070621101500"}));
    EXPECT_EQ(got.entries[1], (ScoreEntry{"Ann Lee", 1200, "20070620194712"}));
}

// Only the digest text the game makes is its signature: every byte, in
// lower case, nothing more.
TEST(ScoreRequest, SignatureIsTheExactDigestText) {
    std::string params = "~game=G&A=1@20070620194712";
    const std::string digest = Md5Hex(kKeys.head + params + kKeys.tail);
    std::string upper = digest, lastChanged = digest, firstChanged = digest;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Swaps one hex digit for another, so the text stays 32 lower-case digits and differs in just
    // one place: a final "e" becomes "0", a final "0" becomes "1". Changes at both ends show that
    // neither a matching start nor a matching end is enough.
    lastChanged.back() = lastChanged.back() == '0' ? '1' : '0';
    firstChanged.front() = firstChanged.front() == '0' ? '1' : '0';
    const struct {
        std::string signature;
        const char* reason;
    } cases[] = {
        {digest, ""},
        {upper, "bad signature"},
        {digest.substr(0, 31), "bad signature"},
        {digest.substr(0, 16), "bad signature"},
        {digest + "0", "bad signature"},
        {lastChanged, "bad signature"},
        {firstChanged, "bad signature"},
        {"", "bad signature"},
    };
    for (const auto& c : cases) {
        ScoreSubmission got;
        EXPECT_EQ(ParseScoreRequest("~sig=" + c.signature + "&" + params, kKeys, {}, got), c.reason) << c.signature;
    }
}

TEST(ScoreRequest, SameSecretComparesEveryByte) {
    EXPECT_TRUE(SameSecret("", ""));
    EXPECT_TRUE(SameSecret("Token123", "Token123"));
    EXPECT_FALSE(SameSecret("Token123", "token123"));
    EXPECT_FALSE(SameSecret("Token123", "Token12"));
    EXPECT_FALSE(SameSecret("Token12", "Token123"));
    EXPECT_FALSE(SameSecret("Token123", ""));
    // The explicit length of 3 keeps the zero byte inside the string. A comparison that stopped
    // there would see "a" on both sides and call the two equal.
    EXPECT_FALSE(SameSecret(std::string("a\0b", 3), std::string("a\0c", 3)));
}

// Names and games as they travel, and what the server keeps of them.
struct NameCase {
    const char* wireGame;  // in the address
    const char* wireName;
    const char* game;      // what the server keeps (UTF-8)
    const char* name;
};

class ScoreRequestNames : public testing::TestWithParam<NameCase> {};

TEST_P(ScoreRequestNames, DecodeAfterTheSignatureOverTheWireText) {
    const NameCase& c = GetParam();
    std::string params = std::string("~game=") + c.wireGame + "&" + c.wireName + "=5@20070620194712";
    ScoreSubmission got;
    ASSERT_EQ(ParseScoreRequest(Signed(params), kKeys, {}, got), "") << params;
    EXPECT_EQ(got.game, c.game);
    ASSERT_EQ(got.entries.size(), 1u);
    EXPECT_EQ(got.entries[0].name, c.name);
}

// The text is split before it is decoded: "%26" in a game becomes "&" without starting a new
// parameter, and in "a=b=5@..." the last "=" ends the name. A lone %E9 is not valid UTF-8 and is
// read as Windows-1252, giving C3 A9, while %C3%A9 is valid and kept. "\xBC" "1.0" is written in
// two pieces because the 1 would otherwise be taken as a further digit of the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Table, ScoreRequestNames,
    testing::Values(NameCase{"G", "R.D%20.1", "G", "R.D .1"},                // R&D #1 as the game sends it
                    NameCase{"G", "a=b", "G", "a=b"},                        // "=" stays in the name
                    NameCase{"G", "~game", "G", "~game"},                    // no second game parameter
                    NameCase{"G", "Ren%E9", "G", "Ren\xC3\xA9"},              // single-byte text becomes UTF-8
                    NameCase{"G", "Ren%C3%A9", "G", "Ren\xC3\xA9"},           // UTF-8 stays
                    NameCase{"G", "%80uro%20%9F", "G", "\xE2\x82\xAC" "uro \xC5\xB8"},  // Windows-1252's own letters
                    NameCase{"G", "%CE%A9mega%20%E6%97%A5%E6%9C%AC%20%F0%9F%8E%AE", "G",
                             "\xCE\xA9mega \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\xAE"},
                    NameCase{"G", "tab%09bell%07", "G", "tab\tbell\a"},
                    NameCase{"G", "%3Cb%3Ex%3C/b%3E", "G", "<b>x</b>"},
                    NameCase{"G", "%7BBob%7D", "G", "{Bob}"},
                    NameCase{"Mahjong%26Friends1.0", "A", "Mahjong&Friends1.0", "A"},
                    NameCase{"Gem%231.0", "A", "Gem#1.0", "A"},
                    NameCase{"100%25Fun1.0", "A", "100%Fun1.0", "A"},
                    NameCase{"Spiel%C3%BC1.0", "A", "Spiel\xC3\xBC" "1.0", "A"}));

// A signature over the decoded text is not one over what arrived.
TEST(ScoreRequest, SignatureOverDecodedTextIsRefused) {
    std::string decoded = "~game=G&Ren\xC3\xA9=5@20070620194712";
    // The address carries %C3%A9 while the digest was made over the two raw bytes, so the parser
    // has to hash the query before it decodes anything.
    std::string query = "~sig=" + Md5Hex(kKeys.head + decoded + kKeys.tail) + "&~game=G&Ren%C3%A9=5@20070620194712";
    ScoreSubmission got;
    EXPECT_EQ(ParseScoreRequest(query, kKeys, {}, got), "bad signature");
}

struct RefusedCase {
    std::string query;
    const char* reason;
};

class ScoreRequestRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(ScoreRequestRefused, AnswersWithTheReason) {
    ScoreSubmission got;
    EXPECT_EQ(ParseScoreRequest(GetParam().query, kKeys, {}, got), GetParam().reason) << GetParam().query;
}

// Makes eleven entries, P0=1 to P10=11, each well formed by itself, so that their number is the
// one thing left to refuse.
std::string TenEntries() {
    std::string params = "~game=G";
    for (int i = 0; i < 11; ++i) params += "&P" + std::to_string(i) + "=" + std::to_string(i + 1) + "@20070620194712";
    return params;
}

// The reasons show the order of the checks. A "%" added after signing gives "bad signature", but
// the same broken escape inside a signed game gives "malformed request", so the digest is judged
// before decoding. In a name a broken escape is a "bad entry". The time rows leave the calendar or
// the clock: month 13, 31 June, 29 February in 2007, hour 24, minute 60, second 60, year 0, month
// and day 0. The score 2147483648 is one more than a signed 32-bit number holds.
INSTANTIATE_TEST_SUITE_P(
    Table, ScoreRequestRefused,
    testing::Values(
        RefusedCase{"", "malformed request"},
        RefusedCase{"~game=G&A=1@20070620194712", "malformed request"},
        RefusedCase{"~sig=00&~game=G&A=1@20070620194712", "bad signature"},
        // Signed with other keys: the texts are the server's setting.
        RefusedCase{"~sig=" + Md5Hex("x~game=G&A=1@20070620194712y") + "&~game=G&A=1@20070620194712", "bad signature"},
        // An entry added after signing.
        RefusedCase{Signed("~game=G&A=1@20070620194712") + "&B=999@20070620194712", "bad signature"},
        RefusedCase{Signed("~game=G&A=1@20070620194712").replace(0, 5, "~sag="), "malformed request"},
        RefusedCase{Signed("~game=G&A=1@20070620194712") + "%", "bad signature"},
        RefusedCase{Signed("~game=G%&A=1@20070620194712"), "malformed request"},
        RefusedCase{Signed("~game=G%zz&A=1@20070620194712"), "malformed request"},
        RefusedCase{Signed("~game=G&A%zz=1@20070620194712"), "bad entry"},
        RefusedCase{Signed("~gam=G&A=1@20070620194712"), "malformed request"},
        RefusedCase{Signed("~game=&A=1@20070620194712"), "bad game"},
        RefusedCase{Signed("~game=G"), "no entries"},
        RefusedCase{Signed("~game=G&A=1@2007062019471"), "bad entry"},
        RefusedCase{Signed("~game=G&A=1@2007062019471x"), "bad entry"},
        // Fourteen digits that name no moment.
        RefusedCase{Signed("~game=G&A=1@20071320194712"), "bad entry"},
        RefusedCase{Signed("~game=G&A=1@20070631194712"), "bad entry"},
        RefusedCase{Signed("~game=G&A=1@20070229000000"), "bad entry"},
        RefusedCase{Signed("~game=G&A=1@20070620246000"), "bad entry"},
        RefusedCase{Signed("~game=G&A=1@20070620196000"), "bad entry"},
        RefusedCase{Signed("~game=G&A=1@20070620195960"), "bad entry"},
        RefusedCase{Signed("~game=G&A=1@00000101000000"), "bad entry"},
        RefusedCase{Signed("~game=G&A=1@20070000000000"), "bad entry"},
        RefusedCase{Signed("~game=G&A=x@20070620194712"), "bad entry"},
        RefusedCase{Signed("~game=G&A=+1@20070620194712"), "bad entry"},
        RefusedCase{Signed("~game=G&A=2147483648@20070620194712"), "bad entry"},
        RefusedCase{Signed("~game=G&A1@20070620194712"), "bad entry"},
        RefusedCase{Signed("~game=G&A=120070620194712"), "bad entry"},
        RefusedCase{Signed("~game=G&A%00=1@20070620194712"), "bad entry"},
        RefusedCase{Signed("~game=G%00&A=1@20070620194712"), "bad game"},
        RefusedCase{Signed("~game=G&" + std::string(101, 'n') + "=1@20070620194712"), "bad entry"},
        RefusedCase{Signed(TenEntries()), "too many entries"}));

TEST(ScoreRequest, CalendarTimesAtTheirEdgesAreTaken) {
    // 2000 is divisible by 400 and so has a 29 February, as 2008 has; 1900 is divisible by 100 but
    // not by 400 and has none. The refused texts below also cover 13 digits, 15 digits, and 14
    // digits with a letter behind them or in their place.
    for (const char* time : {"20080229235959", "20000229000000", "19991231235959", "20070101000000", "99991231235959"})
        EXPECT_TRUE(IsCalendarTime(time)) << time;
    for (const char* time : {"19000229000000", "2007010100000", "200701010000000", "2007010100000a"})
        EXPECT_FALSE(IsCalendarTime(time)) << time;
}

TEST(ScoreRequest, NegativeAndExtremeScoresAreKept) {
    ScoreSubmission got;
    ASSERT_EQ(ParseScoreRequest(Signed("~game=G&A=-5@20070620194712&B=2147483647@20070620194712&C=-2147483648@"
                                       "20070620194712"),
                                kKeys, {}, got),
              "");
    ASSERT_EQ(got.entries.size(), 3u);
    EXPECT_EQ(got.entries[0].score, -5);
    EXPECT_EQ(got.entries[1].score, 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so a minus sign in front of
    // it would not give an int constant.
    EXPECT_EQ(got.entries[2].score, -2147483647 - 1);
}

}  // namespace
