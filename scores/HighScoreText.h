// The text form of a high-score table as it is kept in the registry, and the
// check value that guards it. Used by the table operations and by score
// submission; nothing here touches the registry.
//
// Table text: per entry in use, name ("?" turned into spaces) "?" score "?"
// time "?", with the trailing "?" removed: Ann?1200?20070620194712.
#pragma once

#include "app/ZnGameApp.h"

using HIGHSCORE = ZnGameApp::HIGHSCORE;

// The fourteen digits of `time`: year, month, day, hour, minute, second.
ZnString HighScoreTimeText(const SYSTEMTIME& time);

// The table text of entries 0, 1, ... below `count`, up to the first whose
// score is 0.
ZnString HighScoreTableText(const HIGHSCORE* entries, unsigned count);

// Names are stored as UTF-8: a name in other bytes (Windows-1252 from an
// earlier build, or no text at all) is converted as engine/core/Utf8Text.h
// reads it, before the check value is computed, so that no name can make a
// table read as empty.
//
// Reads `text` into at most `count` entries (names as UTF-8). Reading ends after an entry whose
// score reads as 0 (the end of the text gives one) or at a time that is not
// fourteen digits (that entry keeps its time); later entries are untouched.
void ReadHighScoreTableText(ZnString text, HIGHSCORE* entries, unsigned count);

// The check value stored beside a table text.
ZnString HighScoreCheckValue(const ZnString& tableText);

// True when `stored` is the check value of `tableText`, or of its
// Windows-1252 form (tables written through the single-byte functions).
bool HighScoreCheckMatches(const ZnString& tableText, const ZnString& stored);
