#include "scores/HighScoreText.h"

#include <algorithm>

#include "engine/core/CMD5Checksum.h"
#include "engine/core/Utf8Text.h"
#include "scores/ScoreKeys.h"

namespace {

bool IsAscii(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

ZnString HighScoreTimeText(const SYSTEMTIME& time)
{
    // The year is not padded: year 0 gives eleven digits, which the reader refuses.
    ZnString text;
    text.appendf("%d%02d%02d%02d%02d%02d", time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute,
                 time.wSecond);
    return text;
}

ZnString HighScoreTableText(const HIGHSCORE* entries, unsigned count)
{
    ZnString text;
    for (unsigned i = 0; entries && i < count && entries[i].score != 0; ++i) {
        // UTF-8 whatever the game passed: the check value covers exactly the
        // bytes the settings store gives back on every platform.
        ZnString name(Utf8FromAnyText(entries[i].name.str()));
        name.replace("?", " ");
        text += name;
        text.appendf("?%d?", entries[i].score);
        text += HighScoreTimeText(entries[i].time);
        text += "?";
    }
    text.trimback("?");
    return text;
}

void ReadHighScoreTableText(ZnString text, HIGHSCORE* entries, unsigned count)
{
    // Fields end at "?" or at the end of the text; an empty field is a field.
    for (unsigned i = 0; entries && i < count; ++i) {
        HIGHSCORE& entry = entries[i];
        entry.name = ZnString(Utf8FromAnyText(text.strtok("?", 1).str()));
        entry.score = static_cast<int>(text.strtok("?", 1).atol());
        if (entry.score == 0)
            return;
        ZnString time = text.strtok("?", 1);
        if (time.GetLength() != 14 || !time.contains_only("1234567890"))
            return;
        entry.time.wYear = static_cast<WORD>(ZnString(time.Mid(0, 4)).atol());
        entry.time.wMonth = static_cast<WORD>(ZnString(time.Mid(4, 2)).atol());
        entry.time.wDay = static_cast<WORD>(ZnString(time.Mid(6, 2)).atol());
        entry.time.wHour = static_cast<WORD>(ZnString(time.Mid(8, 2)).atol());
        entry.time.wMinute = static_cast<WORD>(ZnString(time.Mid(10, 2)).atol());
        entry.time.wSecond = static_cast<WORD>(ZnString(time.Mid(12, 2)).atol());
    }
}

ZnString HighScoreCheckValue(const ZnString& tableText)
{
    ZnString bytes = ZnString(zn_score_keys::kCheckHead) + tableText + zn_score_keys::kCheckTail;
    return CMD5Checksum::GetMD5(reinterpret_cast<const BYTE*>(bytes.c_str()), static_cast<UINT>(bytes.GetLength()));
}

bool HighScoreCheckMatches(const ZnString& tableText, const ZnString& stored)
{
    if (stored.Compare(HighScoreCheckValue(tableText)) == 0)
        return true;
    // A table written through the single-byte functions: its check value
    // covers the Windows-1252 bytes of the text the store now gives as UTF-8.
    std::string singleByte;
    return !IsAscii(tableText.str()) && Windows1252FromUtf8(tableText.str(), singleByte) &&
           stored.Compare(HighScoreCheckValue(ZnString(singleByte))) == 0;
}
