// The lines of an INI file as ZnInifile reads them, for the readers that must
// see a file exactly as the game does and also need to know where each thing
// stands (the effect-file checker reports line numbers).
//
// The rules are ZnInifile's (see ZnInifile.h): a UTF-8 byte order mark at the
// start is skipped; a line ends at LF, a CR before the LF is part of the line
// end; the last line needs no end. Spaces and tabs around names, around "="
// and at the ends of a value are not part of them. A line whose first
// non-blank character is ";" is a comment. "[" name "]" is a section (what
// follows the "]" is ignored); name "=" value an entry. A value between double
// quotes is read back in ZnIniDecodeValue's way.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/CoreExport.h"

struct ZnInifileLine {
    enum Kind : unsigned char {
        Blank,     // nothing but spaces and tabs
        Comment,   // starts with ";" (after blanks)
        Section,   // "[" name "]"
        Entry,     // key "=" value
        Unclosed,  // starts with "[" and has no "]": ignored
        NoKey,     // "=" with no key before it: ignored
        Other,     // none of the above: ignored
    };
    Kind kind = Blank;
    // Within the line's text: the section name or the key, and an entry's
    // value as it is written (before ZnIniDecodeValue), without blanks at
    // their ends. For a section, `value` is what follows its "]", as it is.
    std::uint32_t nameStart = 0, nameLength = 0;
    std::uint32_t valueStart = 0, valueLength = 0;
};

// What one line (its text without the line end) is.
ZNCORE_API ZnInifileLine ZnIniScanLine(std::string_view text);

// How ZnInifile writes a value: as it is, or, when a plain line cannot hold
// it, between double quotes with \\, \n, \r and \0 for backslashes, line
// breaks and NUL bytes.
ZNCORE_API std::string ZnIniEncodeValue(std::string_view value);

// The value an entry's written value stands for: the text itself, except for
// the quoted form ZnInifile writes for values a plain line cannot hold
// (spaces at an end, line breaks, NUL bytes, surrounding quotes).
ZNCORE_API std::string ZnIniDecodeValue(std::string_view written);

// The lines of a whole file, one after another, with their numbers.
class ZNCORE_API ZnInifileScanner {
public:
    enum LineEnd : unsigned char { NoEnd, Lf, CrLf };

    // `bytes` must outlive the scanner and the views it gives.
    explicit ZnInifileScanner(std::string_view bytes);

    // True when the file starts with a UTF-8 byte order mark.
    bool HasBom() const { return m_bom; }

    // The next line: false after the last one. `text` is the line without
    // its end, `number` counts from 1.
    bool Next();
    std::string_view Text() const { return m_text; }
    LineEnd End() const { return m_end; }
    int Number() const { return m_number; }
    const ZnInifileLine& Line() const { return m_line; }

    // Parts of the current line.
    std::string_view Name() const { return m_text.substr(m_line.nameStart, m_line.nameLength); }
    std::string_view WrittenValue() const { return m_text.substr(m_line.valueStart, m_line.valueLength); }
    std::string Value() const { return ZnIniDecodeValue(WrittenValue()); }

private:
    std::string_view m_bytes;
    std::size_t m_at = 0;
    bool m_bom = false;
    std::string_view m_text;
    LineEnd m_end = NoEnd;
    int m_number = 0;
    ZnInifileLine m_line;
};
