#include "engine/core/ZnInifile.h"

#include <algorithm>
#include <mutex>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/FileSystem.h"
#include "engine/core/ZnFiles.h"
#include "engine/core/ZnInifileLines.h"

namespace {

constexpr std::size_t kMaxFileBytes = 4u << 20;
const char kBom[] = "\xEF\xBB\xBF";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

std::string Folded(std::string_view s)
{
    std::string out(s);
    for (char& ch : out)
        ch = Lower(ch);
    return out;
}

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

const char kNoEnd[] = "";
const char kLf[] = "\n";
const char kCrLf[] = "\r\n";

// One line of the file as read, with what it means. Kept small: a garbage
// file may hold millions of (empty) lines.
struct Line {
    std::string raw;           // the bytes of the line, without its line end
    const char* eol = kNoEnd;  // kLf, kCrLf or kNoEnd (last line without end)
    ZnInifileLine parts;       // what the line is, and where its name and value are

    bool is(ZnInifileLine::Kind kind) const { return parts.kind == kind; }
    std::string_view name() const { return std::string_view(raw).substr(parts.nameStart, parts.nameLength); }
    std::string_view value() const { return std::string_view(raw).substr(parts.valueStart, parts.valueLength); }
};

Line ParseLine(std::string raw, const char* eol)
{
    Line line;
    line.raw = std::move(raw);
    line.eol = eol;
    line.parts = ZnIniScanLine(line.raw);
    return line;
}

bool HasBreakOrNul(std::string_view s)
{
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool HasBlankEnds(std::string_view s)
{
    return !s.empty() && (IsBlank(s.front()) || IsBlank(s.back()));
}

bool IsStorableName(std::string_view s)
{
    return !s.empty() && !HasBreakOrNul(s) && !HasBlankEnds(s);
}

}  // namespace

struct ZnInifile::Content {
    std::mutex mutex;
    std::string path;  // as given
    std::string disk;  // resolved when opened
    bool mustExist = false;
    bool writable = true;

    bool valid = false;
    bool bom = false;
    const char* eol = kCrLf;  // for new lines: the file's first line end, CRLF in new files
    std::vector<Line> lines;
    FileStamp stamp;
    bool loaded = false;

    // Where the sections are, so that a lookup does not walk the whole file
    // (a file may hold thousands of sections behind millions of lines). Made
    // on the first lookup after the lines changed.
    // The keys of a section are indexed too, on its first lookup: a section
    // may hold hundreds of thousands of keys.
    struct SectionIndex {
        bool built = false;
        std::unordered_map<std::string, size_t> first;  // folded name -> header line
        std::vector<size_t> headers;                    // every header line, in order
        // header line -> (folded key -> its first entry line in the section)
        std::unordered_map<size_t, std::unordered_map<std::string, size_t>> keys;
    };
    mutable SectionIndex index;

    // Lines added or removed: every line number may have moved. (A changed
    // value keeps its line and its name.)
    void LinesChanged() { index.built = false; }

    const SectionIndex& Index() const
    {
        if (!index.built) {
            index.first.clear();
            index.headers.clear();
            index.keys.clear();
            for (size_t i = 0; i < lines.size(); ++i)
                if (lines[i].is(ZnInifileLine::Section)) {
                    index.headers.push_back(i);
                    index.first.emplace(Folded(lines[i].name()), i);
                }
            index.built = true;
        }
        return index;
    }

    // Reads the file again when it changed on disk since we last saw it.
    void Refresh()
    {
        const FileStamp now = StampOf(disk);
        if (loaded && now == stamp)
            return;
        Load(now);
    }

    // Runs `change` on the current lines and writes them, holding the file's
    // lock from the read to the rename, so that no other writer (another
    // object, another process) changes the file in between. The file is read
    // again under the lock whatever its stamp says: a stamp can look the same
    // after a replacement (inode reused, same size, same clock tick).
    // `change` returns false when there is nothing to write.
    template <class Change>
    bool Modify(Change change)
    {
        if (!writable) {
            Refresh();
            return false;
        }
        ZnFileLock lock(disk.c_str());
        Load(StampOf(disk));
        if (!valid)
            return false;
        std::vector<Line> before = lines;
        if (!change())
            return true;
        return Save(before);
    }

    void Load(const FileStamp& now)
    {
        loaded = true;
        stamp = now;
        lines.clear();
        LinesChanged();
        bom = false;
        eol = kCrLf;
        if (!now.present) {
            valid = !mustExist;
            return;
        }
        std::string bytes;
        if (!ReadWholeFile(disk.c_str(), bytes, kMaxFileBytes)) {
            valid = false;
            return;
        }
        valid = true;
        ZnInifileScanner scanner(bytes);
        bom = scanner.HasBom();
        bool eolSeen = false;
        while (scanner.Next()) {
            const char* lineEnd = scanner.End() == ZnInifileScanner::CrLf ? kCrLf
                                  : scanner.End() == ZnInifileScanner::Lf ? kLf
                                                                          : kNoEnd;
            if (!eolSeen && lineEnd != kNoEnd) {
                eol = lineEnd;
                eolSeen = true;
            }
            Line line;
            line.raw.assign(scanner.Text());
            line.eol = lineEnd;
            line.parts = scanner.Line();
            lines.push_back(std::move(line));
        }
    }

    std::string Render() const
    {
        std::string out;
        if (bom)
            out += kBom;
        for (const Line& line : lines) {
            out += line.raw;
            out += line.eol;
        }
        return out;
    }

    // Writes the lines; on failure puts `before` back. A file the reader
    // would refuse is not written: it would read as nothing.
    bool Save(std::vector<Line>& before)
    {
        const std::string bytes = Render();
        if (bytes.size() <= kMaxFileBytes && WriteFileAtomically(disk.c_str(), bytes)) {
            stamp = StampOf(disk);
            return true;
        }
        lines.swap(before);
        LinesChanged();
        return false;
    }

    // The line index of the first section called `name`; -1 when none.
    long FindSection(const std::string& name) const
    {
        const SectionIndex& at = Index();
        auto found = at.first.find(Folded(name));
        return found == at.first.end() ? -1 : static_cast<long>(found->second);
    }

    // One past the last line of the section starting at `header`.
    size_t SectionEnd(size_t header) const
    {
        const std::vector<size_t>& headers = Index().headers;
        auto next = std::upper_bound(headers.begin(), headers.end(), header);
        return next == headers.end() ? lines.size() : *next;
    }

    // The first entry of `key` in the first section called `section`.
    const Line* FindEntry(const std::string& section, const std::string& key) const
    {
        const long header = FindSection(section);
        if (header < 0)
            return nullptr;
        auto known = index.keys.find(static_cast<size_t>(header));
        if (known == index.keys.end()) {
            std::unordered_map<std::string, size_t> keys;
            const size_t end = SectionEnd(static_cast<size_t>(header));
            for (size_t i = static_cast<size_t>(header) + 1; i < end; ++i)
                if (lines[i].is(ZnInifileLine::Entry))
                    keys.emplace(Folded(lines[i].name()), i);  // a later duplicate leaves the first
            known = index.keys.emplace(static_cast<size_t>(header), std::move(keys)).first;
        }
        auto found = known->second.find(Folded(key));
        return found == known->second.end() ? nullptr : &lines[found->second];
    }

    // Adds a line before `at`, giving the line before it a line end first.
    void InsertLine(size_t at, std::string raw)
    {
        if (at > 0 && lines[at - 1].eol == kNoEnd)
            lines[at - 1].eol = eol;
        lines.insert(lines.begin() + static_cast<long>(at), ParseLine(std::move(raw), eol));
        LinesChanged();
    }
};

ZnInifile::ZnInifile() = default;

ZnInifile::ZnInifile(const char* path, bool mustExist, bool writable)
    : m_content(std::make_shared<Content>())
{
    Content& c = *m_content;
    c.path = path ? path : "";
    c.disk = ResolvePath(c.path.c_str()).str();
    c.mustExist = mustExist;
    c.writable = writable;
    if (c.disk.empty()) {
        c.loaded = true;  // no file to read, nothing to write
        c.valid = false;
        return;
    }
    c.Refresh();
}

bool ZnInifile::IsValid() const
{
    if (!m_content)
        return false;
    std::lock_guard<std::mutex> lock(m_content->mutex);
    if (!m_content->disk.empty())
        m_content->Refresh();
    return m_content->valid;
}

ZnString ZnInifile::Path() const
{
    return m_content ? ZnString(m_content->path) : ZnString();
}

bool ZnInifile::GetValue(const CString& section, const CString& key, ZnString& value) const
{
    value.Empty();
    if (!m_content || m_content->disk.empty())
        return false;
    std::lock_guard<std::mutex> lock(m_content->mutex);
    m_content->Refresh();
    const Line* entry = m_content->FindEntry(section.str(), key.str());
    if (!entry)
        return false;
    value = ZnString(ZnIniDecodeValue(entry->value()));
    return true;
}

ZnString ZnInifile::GetValue(const CString& section, const CString& key) const
{
    ZnString value;
    GetValue(section, key, value);
    return value;
}

bool ZnInifile::IsStorable(const CString& section, const CString& key)
{
    const std::string& s = section.str();
    const std::string& k = key.str();
    if (!IsStorableName(s) || s.find(']') != std::string::npos)
        return false;
    return IsStorableName(k) && k.find('=') == std::string::npos && k[0] != '[' && k[0] != ';';
}

bool ZnInifile::IsStorable(const CString& section, const CString& key, const CString& value)
{
    return IsStorable(section, key) && !HasBreakOrNul(value.str()) && !HasBlankEnds(value.str());
}

bool ZnInifile::PutValue(const CString& section, const CString& key, const CString& value)
{
    if (!m_content || m_content->disk.empty() || !IsStorable(section, key))
        return false;
    Content& c = *m_content;
    std::lock_guard<std::mutex> lock(c.mutex);
    const std::string& s = section.str();
    const std::string& k = key.str();
    const std::string& v = value.str();
    const std::string stored = ZnIniEncodeValue(v);
    return c.Modify([&] {
        const long header = c.FindSection(s);
        if (header < 0) {
            c.InsertLine(c.lines.size(), "[" + s + "]");
            c.InsertLine(c.lines.size(), k + "=" + stored);
            return true;
        }
        const size_t end = c.SectionEnd(static_cast<size_t>(header));
        size_t lastEntry = static_cast<size_t>(header);
        for (size_t i = static_cast<size_t>(header) + 1; i < end; ++i) {
            Line& line = c.lines[i];
            if (!line.is(ZnInifileLine::Entry))
                continue;
            if (SameName(line.name(), k)) {
                if (ZnIniDecodeValue(line.value()) == v)
                    return false;  // already so on disk
                line.raw = line.raw.substr(0, line.parts.valueStart) + stored;
                line.parts.valueLength = static_cast<std::uint32_t>(stored.size());
                return true;
            }
            lastEntry = i;
        }
        c.InsertLine(lastEntry + 1, k + "=" + stored);
        return true;
    });
}

bool ZnInifile::SectionExists(const CString& section) const
{
    if (!m_content || m_content->disk.empty())
        return false;
    std::lock_guard<std::mutex> lock(m_content->mutex);
    m_content->Refresh();
    return m_content->FindSection(section.str()) >= 0;
}

bool ZnInifile::DeleteSection(const CString& section)
{
    if (!m_content || m_content->disk.empty())
        return false;
    Content& c = *m_content;
    std::lock_guard<std::mutex> lock(c.mutex);
    c.Refresh();
    if (c.FindSection(section.str()) < 0)
        return true;
    return c.Modify([&] {
        if (c.FindSection(section.str()) < 0)
            return false;  // gone meanwhile
        std::vector<Line> kept;
        kept.reserve(c.lines.size());
        bool inside = false;  // within a section of that name
        for (Line& line : c.lines) {
            if (line.is(ZnInifileLine::Section))
                inside = SameName(line.name(), section.str());
            if (!inside)
                kept.push_back(std::move(line));
        }
        c.lines.swap(kept);
        c.LinesChanged();
        return true;
    });
}

std::vector<ZnString> ZnInifile::GetSections() const
{
    std::vector<ZnString> names;
    if (!m_content || m_content->disk.empty())
        return names;
    std::lock_guard<std::mutex> lock(m_content->mutex);
    m_content->Refresh();
    std::unordered_set<std::string> seen;
    for (const Line& line : m_content->lines)
        if (line.is(ZnInifileLine::Section) && seen.insert(Folded(line.name())).second)
            names.push_back(ZnString(std::string(line.name())));
    return names;
}

std::vector<ZnString> ZnInifile::GetKeys(const CString& section) const
{
    std::vector<ZnString> keys;
    if (!m_content || m_content->disk.empty())
        return keys;
    std::lock_guard<std::mutex> lock(m_content->mutex);
    Content& c = *m_content;
    c.Refresh();
    const long header = c.FindSection(section.str());
    if (header < 0)
        return keys;
    const size_t end = c.SectionEnd(static_cast<size_t>(header));
    std::unordered_set<std::string> seen;
    for (size_t i = static_cast<size_t>(header) + 1; i < end; ++i) {
        const Line& line = c.lines[i];
        if (line.is(ZnInifileLine::Entry) && seen.insert(Folded(line.name())).second)
            keys.push_back(ZnString(std::string(line.name())));
    }
    return keys;
}

LIST<ZnInifile> ZnInifile::LoadAllInifiles(const char* folder, const char* pattern, bool recursive)
{
    LIST<ZnInifile> files;
    for (const ZnString& path : FindFiles(folder, pattern, recursive)) {
        ZnInifile file(path, false, true);
        if (file.IsValid())
            files.AddTail(file);
    }
    return files;
}

ZnInifile::SECTION::SECTION(const ZnInifile& file, const CString& name) : m_file(file), m_name(name) {}

ZnString ZnInifile::SECTION::Get(const CString& key) const
{
    return m_file.GetValue(m_name, key);
}

ZnString ZnInifile::SECTION::GetString(const CString& key, const char* def) const
{
    ZnString value;
    if (!m_file.GetValue(m_name, key, value))
        return ZnString(def);
    return value;
}

bool ZnInifile::SECTION::Put(const CString& key, const CString& value)
{
    return m_file.PutValue(m_name, key, value);
}
