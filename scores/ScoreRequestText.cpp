/*
 * Turns a loaded high-score table into one signed request address and judges the reply to it. The
 * identity is made before the dialog opens; the worker thread later joins it with the entries in
 * ScoreParameterText and hands that text unchanged to ScoreRequestAddress. Marks in a player name
 * are lost to dots, while those in the identity are percent-encoded and can be read back. No
 * function keeps state between calls.
 */
#include "scores/ScoreRequestText.h"

#include <cstring>

#include "engine/core/CMD5Checksum.h"
#include "engine/core/Utf8Text.h"
#include "scores/ScoreKeys.h"
#include "scores/ScoreWire.h"

namespace {

namespace wire = zn_score_wire;

// Percent-encodes what an address cannot carry, and the bytes of `marks`.
void AppendForAddress(ZnString& out, const char* text, int length, const char* marks)
{
    static const char kUnsafe[] = "\"<>\\^`{|}";
    for (int i = 0; i < length; ++i) {
        // Unsigned, so that a byte such as 0xC3 prints as %C3 and not sign-extended as %FFFFFFC3.
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c <= 0x20 || c >= 0x7F || std::strchr(kUnsafe, c) || std::strchr(marks, c))
            out.appendf("%%%02X", c);
        else
            out += static_cast<char>(c);
    }
}

}  // namespace

ZnString ScoreGameIdentity(const ZnString& name, const ZnString& version, bool quillmar)
{
    ZnString identity = name - " ";
    ZnString fields = version;
    ZnString major = fields.strtok(".", 1);
    ZnString minor = fields.strtok(".", 1);
    identity += major + "." + minor;
    if (quillmar)
        identity += "Quillmar";
    return identity;
}

ZnString ScoreEncodedName(const CString& name)
{
    // The server reads names as UTF-8, percent-encoded byte by byte.
    const std::string text = Utf8FromAnyText(name.str());
    ZnString encoded;
    for (char c : text) {
        switch (c) {
        // "=" is not replaced: "A=B" with 50 points travels as "A=B=50@...", and the reader splits
        // at the last "=".
        case '@': case '#': case '$': case '%': case '&': case '?': encoded += '.'; break;
        case ' ': encoded += "%20"; break;
        default: AppendForAddress(encoded, &c, 1, "");
        }
    }
    return encoded;
}

ZnString ScoreParameterText(const ZnString& identity, const HIGHSCORE* entries, unsigned count)
{
    if (count > 10)
        count = 10;
    ZnString list;
    // Counts down without wrapping: a count of 3 visits 2, 1, 0. Null entries leave the list
    // empty.
    for (unsigned i = count; entries && i-- > 0;) {
        // Skips rather than stops, because going upwards the unused entries come first.
        if (entries[i].score == 0)
            continue;
        list.appendf("%s%c%d%c%s%c", ScoreEncodedName(entries[i].name).c_str(), wire::kScoreMark,
                     entries[i].score, wire::kTimeMark, HighScoreTimeText(entries[i].time).c_str(),
                     wire::kFieldSeparator);
    }
    const char separator[] = {wire::kFieldSeparator, '\0'};
    list.trimback(separator);
    ZnString text = wire::kGameField;
    const std::string game = Utf8FromAnyText(identity.str());  // UTF-8, as the names
    AppendForAddress(text, game.data(), static_cast<int>(game.size()), "&#%?");
    return text + separator + list;
}

ZnString ScoreRequestAddress(const ZnString& site, const ZnString& parameterText)
{
    // Signs the already encoded text; encoding it again afterwards would break the match.
    ZnString signedText = ZnString(zn_score_keys::kSignHead) + parameterText + zn_score_keys::kSignTail;
    const char separator[] = {wire::kFieldSeparator, '\0'};
    return site + wire::kScorePath + "?" + wire::kSignatureField +
           CMD5Checksum::GetMD5(reinterpret_cast<const BYTE*>(signedText.c_str()),
                                static_cast<UINT>(signedText.GetLength())) +
           separator + parameterText;
}

bool ScoreAnswerIsOK(const char* bytes, unsigned long length)
{
    if (!bytes)
        return false;
    // The cap keeps the length from turning negative as an int.
    ZnString text(bytes, static_cast<int>(length > 0x7FFFFFFF ? 0x7FFFFFFF : length));
    const char* p = text.c_str();  // the text ends at a NUL byte
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == '\v' || *p == '\f')
        ++p;
    // Only the first two characters count: "OK 3" passes, "ok" does not.
    return std::strncmp(p, wire::kAcceptedAnswer, sizeof wire::kAcceptedAnswer - 1) == 0;
}
