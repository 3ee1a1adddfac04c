// ZnInifile: an INI file ("[Section]" lines and "key=value" entries), read and
// written in place.
//
// Reading follows the usual INI rules: section and key names are matched
// without regard to (ASCII) letter case; spaces and tabs around names, around
// "=" and at the ends of a value are not part of them; when a section or a
// key appears twice, the first one counts (a duplicate section is never
// looked into). Lines starting with ";" are comments. Lines that are neither
// a section, an entry nor a comment, and entries before the first section,
// are ignored. Values are taken literally (quotes, ";" and "\" are part of
// them), but for the quoted form below. Line ends may be LF or CRLF, a UTF-8
// byte order mark is skipped, the last line needs no line end. Any bytes are
// accepted; a file larger than 4 MiB, or anything but a regular file (a
// folder, a FIFO, a device), is not read (the object is then not valid, and
// reads give nothing at once). ZnInifileLines.h gives the lines of a file
// as this reads them, with their numbers, to readers of their own.
//
// Every value can be stored and reads back exactly. Most are written as they
// are. A value that the plain form cannot hold is written between double
// quotes: one with spaces or tabs at either end, with a line break or a NUL
// byte, or one that itself begins and ends with a double quote. Inside those
// quotes a backslash is written \\, a line feed \n, a carriage return \r and
// a NUL byte \0. For example (the value between bars, then its line):
//     | 3|            Level=" 3"
//     |"a"|           Title=""a""
//     |one<LF>two|    Note="one\ntwo"
//     |C:\Games|      Path=C:\Games        (plain)
//     |say "hi"|      Say=say "hi"         (plain)
//     ||              Empty=
// On reading, a value between double quotes loses them only when it is
// exactly such a form (what is inside needs the quotes, and holds only the
// escapes above); any other value reads literally, as it always did:
// Title="a" reads with its quotes, Path="C:\Games" with quotes and backslash.
//
// Writing keeps the file as it was around the change: comments, unknown
// lines, order, spelling, line ends and the byte order mark stay. Every
// change reaches the disk before the call returns, by writing the whole file
// to a temporary file beside it and renaming that over the old file, so that
// a crash leaves the old or the new file and never a mix. When the disk write
// fails, the change is undone in memory too and the call returns false.
//
// Names the format cannot hold are refused (false, nothing written): a key
// that is empty, contains "=" or starts with "[" or ";"; a section name that
// is empty or contains "]"; names with line breaks, NUL bytes or spaces or
// tabs at their ends. IsStorable(section, key) tells beforehand.
//
// Copies share one content: a change through any copy is seen by all. Each
// change holds the file's lock (ZnFileLock) from reading the file to renaming
// the new one into place, and reads the file again under it, so that objects
// on the same file, in this process or in others, never undo each other's
// changes. Before each read, the content is read again when the file changed
// on disk. Objects may be used from several threads.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/CoreExport.h"
#include "engine/core/LIST.h"
#include "engine/core/ZnString.h"

class ZNCORE_API ZnInifile {
public:
    // No file: reads give nothing, changes are refused.
    ZnInifile();
    // Opens the INI file at `path` (resolved as every path of the core
    // library: "\" separators and any letter case are accepted).
    //   mustExist: when true and the file does not exist, the object is not
    //              valid. When false, a missing file reads as empty and is
    //              created by the first change.
    //   writable:  when false, changes are refused (a read-only view).
    // Player files are opened with (path, false, true), game data files with
    // the defaults. An existing file that cannot be read makes the object not
    // valid, so that it is never overwritten with less than it held.
    explicit ZnInifile(const char* path, bool mustExist = false, bool writable = true);

    // True when the file was read (or, when it need not exist, is missing).
    bool IsValid() const;
    // The path as given to the constructor (for LoadAllInifiles: the folder as
    // given, then the file's name as it is on disk).
    ZnString Path() const;

    // The value, or empty text when the section or key is missing.
    ZnString GetValue(const CString& section, const CString& key) const;
    // The value into `value`; false (and `value` empty) when missing.
    bool GetValue(const CString& section, const CString& key, ZnString& value) const;
    // Sets the value (adding the section or entry when missing) and writes the
    // file. False when a name is refused (see above), when the object is not
    // valid or read-only, when the file would grow beyond 4 MiB, or when it
    // cannot be written (a file made read-only is left as it is); the file and
    // the object then keep what they held.
    bool PutValue(const CString& section, const CString& key, const CString& value);

    bool SectionExists(const CString& section) const;
    // Removes every section of that name with all its lines (comments
    // included) and writes the file. True when the file has no such section
    // afterwards.
    bool DeleteSection(const CString& section);

    // The sections in file order, each name once (as first spelt).
    std::vector<ZnString> GetSections() const;
    // The keys of the section in file order, each once (as first spelt).
    std::vector<ZnString> GetKeys(const CString& section) const;

    // True when PutValue accepts the section and key names (see above).
    static bool IsStorable(const CString& section, const CString& key);
    // The same, and `value` is a single line without spaces or tabs at its
    // ends: what a name typed by a person should be. PutValue stores other
    // values too.
    static bool IsStorable(const CString& section, const CString& key, const CString& value);

    // Every readable file in `folder` whose name matches `pattern` without
    // regard to case ("*.plr"), opened with (path, false, true), sorted by
    // file name without regard to case. With `recursive`, files in
    // sub-folders follow their folder. Files that cannot be read are left out.
    static LIST<ZnInifile> LoadAllInifiles(const char* folder, const char* pattern, bool recursive = false);

    // One section of a file (below).
    class SECTION;

    bool operator==(const ZnInifile& other) const { return m_content == other.m_content; }

private:
    struct Content;
    std::shared_ptr<Content> m_content;
};

// One section of a file: a copy of the file (sharing its content) and
// the section's name.
class ZNCORE_API ZnInifile::SECTION {
public:
    SECTION(const ZnInifile& file, const CString& name);

    // The value, empty text when missing.
    ZnString Get(const CString& key) const;
    // The value, or `def` when the key is missing (an empty value is
    // returned as it is).
    ZnString GetString(const CString& key, const char* def) const;
    bool Put(const CString& key, const CString& value);

    bool Exists() const { return m_file.SectionExists(m_name); }
    const ZnInifile& File() const { return m_file; }
    const ZnString& Name() const { return m_name; }

private:
    ZnInifile m_file;
    ZnString m_name;
};
