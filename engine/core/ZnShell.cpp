/*
 * Turns a page, file or mail request into one launcher argument, then either starts the launcher
 * or, when a recorder file is set, appends the request to that file. Both public calls follow the
 * same path: build the argument, record or launch, and report a failed hand-over on standard
 * error. ParseRecordedCall undoes what Escape writes, so the two must be changed together.
 */
#include "engine/core/ZnShell.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/DesktopLaunch.h"
#include "engine/core/Utf8Text.h"
#include "engine/core/ZnFiles.h"

namespace {

// Null becomes empty text here, because building a std::string from a null pointer is undefined.
std::string Text(const char* s)
{
    return s ? std::string(s) : std::string();
}

// Tabs and line feeds separate fields and lines in the recorder file, so neither may appear raw
// inside a field; the backslash is doubled to keep the decoding unambiguous.
std::string Escape(const std::string& s)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default:
            // Byte 0x1B is written as \x1B. Since c is unsigned, UTF-8 bytes from 0x80 up fail
            // this test and pass through unchanged.
            if (c < 0x20 || c == 0x7F) {
                out += "\\x";
                out += hex[c >> 4];
                out += hex[c & 15];
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Appends one call to the recorder file; false when it cannot be written.
bool Record(const char* recorder, const std::vector<std::string>& fields)
{
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        // Tabs go only between fields, so an empty field survives as nothing between two tabs.
        if (i)
            line += '\t';
        line += Escape(fields[i]);
    }
    line += '\n';
    return AppendToFile(recorder, line);
}

const char* Recorder()
{
    const char* r = std::getenv("ZN_OPEN_RECORDER");
    // A variable set to empty text counts as not set.
    return r && *r ? r : nullptr;
}

// Tests set ZN_OPEN_REFUSE beside the recorder to play a desktop where no
// program takes pages or mails.
bool Refusing()
{
    const char* r = std::getenv("ZN_OPEN_REFUSE");
    return r && *r;
}

// True for "scheme:..." with a scheme of two or more characters (so that
// "C:\x" stays a path).
bool HasScheme(const std::string& s)
{
    size_t i = 0;
    while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '+' || s[i] == '-' || s[i] == '.'))
        ++i;
    return i >= 2 && i < s.size() && s[i] == ':' && std::isalpha(static_cast<unsigned char>(s[0]));
}

// The argument for xdg-open; empty when the address is refused.
std::string OpenArgument(const std::string& address)
{
    if (address.empty())
        return std::string();
    // A scheme begins with a letter, so this argument can't start with "-" and needs no further
    // check.
    if (HasScheme(address))
        return address;
    std::string path = ResolvePath(address.c_str()).str();
    if (path.empty() || path[0] != '-')
        return path;
    return AbsoluteExistingPath(path);  // empty for an option in disguise, not a file
}

// Appends s to out, leaving letters, digits, "-._~" and the characters in keep (may be null) as
// they are. The tests for a nonzero c matter because strchr also finds the terminating zero:
// without them a zero byte would be copied raw instead of becoming %00.
void PercentEncode(std::string& out, const std::string& s, const char* keep)
{
    static const char hex[] = "0123456789ABCDEF";
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // ASCII letters and digits only: isalnum would follow a game's locale.
        const bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (alnum || (c && std::strchr("-._~", c)) || (keep && c && std::strchr(keep, c))) {
            // "\n" and "\r\n" both give a single %0D%0A; a "\r" on its own falls to the last
            // branch and gives %0D.
            out += static_cast<char>(c);
        } else if (c == '\n' || (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n')) {
            if (c == '\r')
                ++i;
            out += "%0D%0A";
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
}

}  // namespace

std::string MailtoAddress(const char* to, const char* subject, const char* body)
{
    // The mail's text is UTF-8 ("Gr%C3%BC%C3%9Fe"), whatever bytes it came in.
    std::string out = "mailto:";
    // "@" and "," stay literal so that a list of recipients remains readable as one. An "&" or "?"
    // in any of the texts is encoded, so only the separators added here divide the fields.
    PercentEncode(out, Utf8FromAnyText(Text(to)), "@,");
    out += "?subject=";
    PercentEncode(out, Utf8FromAnyText(Text(subject)), nullptr);
    out += "&body=";
    PercentEncode(out, Utf8FromAnyText(Text(body)), nullptr);
    return out;
}

bool OpenWithDesktop(const char* addressOrPath)
{
    const std::string address = Text(addressOrPath);
    const std::string argument = OpenArgument(address);
    std::string why = "no program took it (ZN_OPEN_REFUSE)";
    bool handed = false;
    if (const char* recorder = Recorder()) {
        // Recording comes before the test for an empty argument, so a refused address still leaves
        // a line, with its third field empty.
        if (!Record(recorder, {"open", address, argument}) || argument.empty())
            return false;
        handed = !Refusing();
    } else {
        if (argument.empty())
            return false;
        handed = LaunchOpen(argument, why);
    }
    if (!handed)
        std::fprintf(stderr, "nothing could open %s: %s\n", address.c_str(), why.c_str());
    return handed;
}

bool SendMail(const char* to, const char* subject, const char* body)
{
    // The result starts with "mailto:" whatever the texts are, so there is no empty argument to
    // refuse as in OpenWithDesktop.
    const std::string mailto = MailtoAddress(to, subject, body);
    std::string why = "no program took it (ZN_OPEN_REFUSE)";
    bool handed = false;
    if (const char* recorder = Recorder()) {
        if (!Record(recorder, {"mail", Text(to), Text(subject), Text(body), mailto}))
            return false;
        handed = !Refusing();
    } else {
        handed = LaunchMail(mailto, why);
    }
    if (!handed)
        std::fprintf(stderr, "nothing could take the mail to %s: %s\n", to && *to ? to : "(no recipient)",
                     why.c_str());
    return handed;
}

std::vector<std::string> ParseRecordedCall(const std::string& line)
{
    // Starts with one field, so an empty line yields one empty field rather than none.
    std::vector<std::string> fields(1);
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\t') {
            // Only a raw tab starts a new field; an escaped one is added to the current field
            // below.
            fields.emplace_back();
        } else if (c == '\\' && i + 1 < line.size()) {
            const char e = line[++i];
            if (e == 't')
                fields.back() += '\t';
            else if (e == 'n')
                fields.back() += '\n';
            else if (e == 'r')
                fields.back() += '\r';
            else if (e == 'x' && i + 2 < line.size() && HexDigit(line[i + 1]) >= 0 && HexDigit(line[i + 2]) >= 0) {
                // "\x1B" gives 1 * 16 + 11 = 27. Without two hex digits after it, the "x" is kept
                // as an ordinary character, as is any other unknown escape.
                fields.back() += static_cast<char>(HexDigit(line[i + 1]) * 16 + HexDigit(line[i + 2]));
                i += 2;
            } else
                fields.back() += e;
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

std::vector<std::vector<std::string>> ReadRecordedCalls(const char* path)
{
    std::vector<std::vector<std::string>> calls;
    std::string bytes;
    if (!ReadWholeFile(path, bytes, 64u << 20))
        return calls;
    size_t at = 0;
    while (at < bytes.size()) {
        size_t nl = bytes.find('\n', at);
        // A last line without a line feed still counts, while a final line feed adds no empty call
        // because the loop ends there.
        if (nl == std::string::npos)
            nl = bytes.size();
        calls.push_back(ParseRecordedCall(bytes.substr(at, nl - at)));
        at = nl + 1;
    }
    return calls;
}
