// The score request as games send it, and how the server reads it.
//
// Query: "~sig=" signature "&" parameters, where the parameters are
// "~game=" game "&" entry "&" entry ... and each entry is name "=" score "@"
// time (fourteen digits). In names the game has replaced @ # $ % & ? by "."
// and each space by "%20"; bytes that may not stand in an address (control
// characters, non-ASCII, a few marks), and & # % ? in the game, arrive
// percent-encoded. The signature is the MD5 digest of head + parameters +
// tail, the parameters exactly as they arrive, in lower-case hexadecimal as
// the game writes it; it is checked before anything
// is decoded, and each field is decoded after.
//
// The fields are positional: "~sig" first, "~game" second, entries after,
// so nothing inside a name can add or replace a parameter. The words are
// those of scores/ScoreWire.h, as the game spells them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/scoreserver/ScoreStore.h"

struct SignKeys {
    std::string head;
    std::string tail;
};

struct RequestLimits {
    size_t maxEntries = 10;     // a game sends at most ten
    size_t maxNameBytes = 100;  // after decoding
    size_t maxGameBytes = 100;
};

struct ScoreSubmission {
    std::string game;
    std::vector<ScoreEntry> entries;  // in the order sent
};

// Reads and verifies the raw query (without the leading "?"). On success
// returns an empty text and fills `out`; otherwise returns the short reason
// the server answers with ("malformed request", "bad signature", ...).
std::string ParseScoreRequest(std::string_view query, const SignKeys& keys, const RequestLimits& limits,
                              ScoreSubmission& out);

// True for fourteen digits YYYYMMDDhhmmss that name a real moment (month
// 1-12, a day that month has, hour below 24, minute and second below 60).
bool IsCalendarTime(std::string_view time);

// True when `a` and `b` are the same bytes, compared in a time that does not
// depend on where they differ (signatures, the admin token).
bool SameSecret(std::string_view a, std::string_view b);

// Lower-case hexadecimal MD5 digest of `bytes`.
std::string Md5Hex(std::string_view bytes);
