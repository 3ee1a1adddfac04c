#include "engine/core/ZnInifileLines.h"

#include <utility>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The part of s[from, to) without blanks at its ends, as (start, length).
std::pair<std::size_t, std::size_t> Trim(std::string_view s, std::size_t from, std::size_t to)
{
    while (from < to && IsBlank(s[from]))
        ++from;
    while (to > from && IsBlank(s[to - 1]))
        --to;
    return {from, to - from};
}

bool HasBreakOrNul(std::string_view s)
{
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool HasBlankEnds(std::string_view s)
{
    return !s.empty() && (IsBlank(s.front()) || IsBlank(s.back()));
}

// Values: most are stored as they are. The few that a plain "key=value" line
// cannot hold go between double quotes, with "\\", "\n", "\r" and "\0"
// for backslashes, line breaks and NUL bytes inside. A quoted form is read
// back only when it is exactly what ZnIniEncodeValue makes, so every other
// value (quotes and backslashes included) reads literally, as it always did.

bool IsQuoted(std::string_view s)
{
    return s.size() >= 2 && s.front() == '"' && s.back() == '"';
}

bool NeedsQuotes(std::string_view v)
{
    return HasBlankEnds(v) || IsQuoted(v) || HasBreakOrNul(v);
}

std::string Escaped(std::string_view v)
{
    std::string out;
    out.reserve(v.size() + 2);
    for (char c : v) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\0': out += "\\0"; break;
        default: out += c;
        }
    }
    return out;
}

// The text `escaped` stands for; false when it holds a "\" that Escaped
// would not have written.
bool Unescape(std::string_view escaped, std::string& out)
{
    out.clear();
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] != '\\') {
            out += escaped[i];
            continue;
        }
        if (++i == escaped.size())
            return false;
        switch (escaped[i]) {
        case '\\': out += '\\'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case '0': out += '\0'; break;
        default: return false;
        }
    }
    return true;
}

}  // namespace

ZnInifileLine ZnIniScanLine(std::string_view s)
{
    ZnInifileLine line;
    auto setName = [&](std::pair<std::size_t, std::size_t> part) {
        line.nameStart = static_cast<std::uint32_t>(part.first);
        line.nameLength = static_cast<std::uint32_t>(part.second);
    };
    auto setValue = [&](std::pair<std::size_t, std::size_t> part) {
        line.valueStart = static_cast<std::uint32_t>(part.first);
        line.valueLength = static_cast<std::uint32_t>(part.second);
    };
    std::size_t first = 0;
    while (first < s.size() && IsBlank(s[first]))
        ++first;
    if (first == s.size())
        return line;
    if (s[first] == ';') {
        line.kind = ZnInifileLine::Comment;
        return line;
    }
    if (s[first] == '[') {
        const std::size_t close = s.find(']', first + 1);
        if (close == std::string_view::npos) {
            line.kind = ZnInifileLine::Unclosed;
            return line;
        }
        line.kind = ZnInifileLine::Section;
        setName(Trim(s, first + 1, close));
        setValue(Trim(s, close + 1, s.size()));
        return line;
    }
    const std::size_t eq = s.find('=', first);
    if (eq == std::string_view::npos) {
        line.kind = ZnInifileLine::Other;
        return line;
    }
    const auto name = Trim(s, first, eq);
    if (name.second == 0) {
        line.kind = ZnInifileLine::NoKey;
        return line;
    }
    line.kind = ZnInifileLine::Entry;
    setName(name);
    setValue(Trim(s, eq + 1, s.size()));
    return line;
}

std::string ZnIniEncodeValue(std::string_view v)
{
    return NeedsQuotes(v) ? "\"" + Escaped(v) + "\"" : std::string(v);
}

std::string ZnIniDecodeValue(std::string_view stored)
{
    if (IsQuoted(stored)) {
        const std::string_view inner = stored.substr(1, stored.size() - 2);
        std::string value;
        if (Unescape(inner, value) && NeedsQuotes(value) && Escaped(value) == inner)
            return value;
    }
    return std::string(stored);
}

ZnInifileScanner::ZnInifileScanner(std::string_view bytes) : m_bytes(bytes)
{
    if (m_bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        m_bom = true;
        m_at = 3;
    }
}

bool ZnInifileScanner::Next()
{
    if (m_at >= m_bytes.size())
        return false;
    const std::size_t nl = m_bytes.find('\n', m_at);
    if (nl == std::string_view::npos) {
        m_text = m_bytes.substr(m_at);
        m_end = NoEnd;
        m_at = m_bytes.size();
    } else {
        std::size_t end = nl;
        m_end = Lf;
        if (end > m_at && m_bytes[end - 1] == '\r') {
            --end;
            m_end = CrLf;
        }
        m_text = m_bytes.substr(m_at, end - m_at);
        m_at = nl + 1;
    }
    ++m_number;
    m_line = ZnIniScanLine(m_text);
    return true;
}
