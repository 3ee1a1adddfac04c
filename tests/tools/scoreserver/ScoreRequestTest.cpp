#include "tools/scoreserver/ScoreRequest.h"

#include <gtest/gtest.h>

namespace {

const SignKeys kKeys{"HeadText0123456789", "TailText9876543210"};

// The query as a game sends it: signature over the parameters as given.
std::string Signed(const std::string& params, const std::string& wire) {
    return "~sig=" + Md5Hex(kKeys.head + params + kKeys.tail) + "&" + wire;
}
std::string Signed(const std::string& params) { return Signed(params, params); }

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

TEST(ScoreRequest, SignatureMayBeUpperCase) {
    std::string params = "~game=G&A=1@20070620194712";
    std::string digest = Md5Hex(kKeys.head + params + kKeys.tail);
    for (char& c : digest) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    ScoreSubmission got;
    EXPECT_EQ(ParseScoreRequest("~sig=" + digest + "&" + params, kKeys, {}, got), "");
}

// Names as the game encodes them, and how they arrive on the wire.
struct NameCase {
    const char* signedName;  // what the game signed
    const char* wireName;    // what travels in the address
    const char* stored;      // what the server keeps (UTF-8)
};

class ScoreRequestNames : public testing::TestWithParam<NameCase> {};

TEST_P(ScoreRequestNames, DecodeToTheStoredName) {
    const NameCase& c = GetParam();
    std::string head = "~game=G&";
    std::string tail = "=5@20070620194712";
    std::string query = "~sig=" + Md5Hex(kKeys.head + head + c.signedName + tail + kKeys.tail) + "&" + head +
                        c.wireName + tail;
    ScoreSubmission got;
    ASSERT_EQ(ParseScoreRequest(query, kKeys, {}, got), "") << c.wireName;
    ASSERT_EQ(got.entries.size(), 1u);
    EXPECT_EQ(got.entries[0].name, c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScoreRequestNames,
    testing::Values(NameCase{"R.D%20.1", "R.D%20.1", "R.D .1"},         // R&D #1 as the game sends it
                    NameCase{"a=b", "a=b", "a=b"},                      // "=" stays in the name
                    NameCase{"~game", "~game", "~game"},                // no second game parameter
                    NameCase{"Ren\xE9", "Ren%E9", "Ren\xC3\xA9"},       // single-byte text becomes UTF-8
                    NameCase{"Ren\xC3\xA9", "Ren%C3%A9", "Ren\xC3\xA9"},  // UTF-8 stays
                    NameCase{"tab\tbell\a", "tab%09bell%07", "tab\tbell\a"},
                    NameCase{"<b>x</b>", "%3Cb%3Ex%3C/b%3E", "<b>x</b>"}));

struct RefusedCase {
    std::string query;
    const char* reason;
};

class ScoreRequestRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(ScoreRequestRefused, AnswersWithTheReason) {
    ScoreSubmission got;
    EXPECT_EQ(ParseScoreRequest(GetParam().query, kKeys, {}, got), GetParam().reason) << GetParam().query;
}

std::string TenEntries() {
    std::string params = "~game=G";
    for (int i = 0; i < 11; ++i) params += "&P" + std::to_string(i) + "=" + std::to_string(i + 1) + "@20070620194712";
    return params;
}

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
        RefusedCase{Signed("~game=G&A=1@20070620194712") + "%", "malformed request"},
        RefusedCase{Signed("~game=G&A=1@20070620194712") + "%zz", "malformed request"},
        RefusedCase{Signed("~gam=G&A=1@20070620194712"), "malformed request"},
        RefusedCase{Signed("~game=&A=1@20070620194712"), "bad game"},
        RefusedCase{Signed("~game=G"), "no entries"},
        RefusedCase{Signed("~game=G&A=1@2007062019471"), "bad entry"},
        RefusedCase{Signed("~game=G&A=1@2007062019471x"), "bad entry"},
        RefusedCase{Signed("~game=G&A=x@20070620194712"), "bad entry"},
        RefusedCase{Signed("~game=G&A=+1@20070620194712"), "bad entry"},
        RefusedCase{Signed("~game=G&A=2147483648@20070620194712"), "bad entry"},
        RefusedCase{Signed("~game=G&A1@20070620194712"), "bad entry"},
        RefusedCase{Signed("~game=G&A=120070620194712"), "bad entry"},
        RefusedCase{Signed("~game=G&A%=1@20070620194712", "~game=G&A%25=1@20070620194712"), "bad entry"},
        RefusedCase{Signed(std::string("~game=G&A") + '\0' + "=1@20070620194712", "~game=G&A%00=1@20070620194712"), "bad entry"},
        RefusedCase{Signed("~game=G&" + std::string(101, 'n') + "=1@20070620194712"), "bad entry"},
        RefusedCase{Signed(TenEntries()), "too many entries"}));

TEST(ScoreRequest, NegativeAndExtremeScoresAreKept) {
    ScoreSubmission got;
    ASSERT_EQ(ParseScoreRequest(Signed("~game=G&A=-5@20070620194712&B=2147483647@20070620194712&C=-2147483648@"
                                       "20070620194712"),
                                kKeys, {}, got),
              "");
    ASSERT_EQ(got.entries.size(), 3u);
    EXPECT_EQ(got.entries[0].score, -5);
    EXPECT_EQ(got.entries[1].score, 2147483647);
    EXPECT_EQ(got.entries[2].score, -2147483647 - 1);
}

}  // namespace
