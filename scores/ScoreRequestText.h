// The score request a game sends to the score server, built from a loaded
// high-score table. Nothing here touches the network.
//
// Address: site + "scoredb/ss1.php?~sig=" signature "&" parameters, with the
// parameters "~game=" identity "&" entries, each entry "%s=%d@%s" of the
// encoded name, the score and the time text, lowest rank first, joined by
// "&". The parameters are built in the form they travel in (bytes an address
// cannot carry percent-encoded), and the signature is the MD5 digest of
// exactly those bytes between the two configured signing texts, so a server
// can check it over the query as it arrives. The path, field names, marks
// and the accepted answer are those of scores/ScoreWire.h, which the score
// server reads with.
#pragma once

#include "scores/HighScoreText.h"

// The game's identity for the server: its name without spaces, the first two
// fields of its version ("1.2.0.5" gives "1.2"), then "Quillmar" when asked.
ZnString ScoreGameIdentity(const ZnString& name, const ZnString& version, bool quillmar);

// The name as it travels, in UTF-8 (bytes that are no UTF-8 taken as
// Windows-1252): @ # $ % & ? become ".", a space "%20", and the other bytes
// an address cannot carry (control characters, non-ASCII, " < > \ ^ ` { | })
// are percent-encoded: "Zoë" is "Zo%C3%AB".
ZnString ScoreEncodedName(const CString& name);

// "~game=" identity "&" and the entry list of every entry in use among the
// first `count` (at most ten are sent), lowest rank first, as it travels: the
// identity is percent-encoded where an address cannot carry it and where it
// holds & # % ?, so that the server reads it back as it was.
ZnString ScoreParameterText(const ZnString& identity, const HIGHSCORE* entries, unsigned count);

// The full address of the request: the parameters as given, signed.
ZnString ScoreRequestAddress(const ZnString& site, const ZnString& parameterText);

// True when the answer, after leading white space, begins with "OK".
bool ScoreAnswerIsOK(const char* bytes, unsigned long length);
