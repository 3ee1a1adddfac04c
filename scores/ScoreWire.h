// The words of a score request as it travels, spelt once for both ends: the
// game that sends it (scores/ScoreRequestText.cpp) and the score server that
// reads it (tools/scoreserver).
//
// A request is one address below the maker's site:
//     kScorePath "?" kSignatureField signature kFieldSeparator parameters
// with the parameters
//     kGameField game (kFieldSeparator name kScoreMark score kTimeMark time)...
// and the server's answer to a request it took begins with kAcceptedAnswer.
#pragma once

namespace zn_score_wire {

// Where requests go, below the site (whose address ends with "/").
inline constexpr char kScorePath[] = "scoredb/ss1.php";
// The first field: the signature of everything after the first separator.
inline constexpr char kSignatureField[] = "~sig=";
// The first parameter: the game's identity.
inline constexpr char kGameField[] = "~game=";
// Between fields, and between entries.
inline constexpr char kFieldSeparator = '&';
// Within an entry: name kScoreMark score kTimeMark time. A name may hold
// kScoreMark (the last one counts); score and time never do.
inline constexpr char kScoreMark = '=';
inline constexpr char kTimeMark = '@';
// The answer to a request that was taken (its entries stored).
inline constexpr char kAcceptedAnswer[] = "OK";

}  // namespace zn_score_wire
