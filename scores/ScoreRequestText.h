// The score request a game sends to the score server, built from a loaded
// high-score table. Nothing here touches the network.
//
// Address: site + "scoredb/ss1.php?~sig=" signature "&" parameters, with the
// parameters "~game=" identity "&" entries, each entry "%s=%d@%s" of the
// encoded name, the score and the time text, lowest rank first, joined by
// "&". The signature is the MD5 digest of the parameters between the two
// configured signing texts.
#pragma once

#include "scores/HighScoreText.h"

// The game's identity for the server: its name without spaces, the first two
// fields of its version ("1.2.0.5" gives "1.2"), then "Quillmar" when asked.
ZnString ScoreGameIdentity(const ZnString& name, const ZnString& version, bool quillmar);

// The name as the server receives it: @ # $ % & ? become ".", a space "%20".
ZnString ScoreEncodedName(const CString& name);

// "~game=" identity "&" and the entry list of every entry in use among the
// first `count` (at most ten are sent), lowest rank first.
ZnString ScoreParameterText(const ZnString& identity, const HIGHSCORE* entries, unsigned count);

// The full address of the request. Bytes that may not stand in an address
// (control characters, non-ASCII, a few marks) travel percent-encoded; the
// server undoes that before it checks the signature.
ZnString ScoreRequestAddress(const ZnString& site, const ZnString& parameterText);

// True when the answer, after leading white space, begins with "OK".
bool ScoreAnswerIsOK(const char* bytes, unsigned long length);
