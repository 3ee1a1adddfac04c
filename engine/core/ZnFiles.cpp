/*
 * Maps the paths games use to paths on disk, and builds searching, reading, replacing and removing
 * files on that. ResolvePath comes first in each operation that touches the disk; the calls from
 * FileSystem.h then work on its result. FindFiles walks folders with CollectFiles and filters
 * names through Match. Writing and removing end with KeepSavedFiles, and only after they
 * succeeded.
 */
#include "engine/core/ZnFiles.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <strings.h>

#include "engine/core/AppFolders.h"
#include "engine/core/FileSystem.h"
#include "engine/core/SavedFiles.h"

// No function here enters this lock; callers hold it around IsValid together with the use that
// follows.
CSECTION ZnFile::g_cs;

namespace {

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

// Text without the NUL bytes a ZnString may carry past its C string.
std::string Text(const char* s)
{
    // A null pointer becomes empty text, so the path functions below need no null check of their
    // own.
    return s ? std::string(s) : std::string();
}

// Case-insensitive order, byte order among names that differ only in case.
bool NameLess(const std::string& a, const std::string& b)
{
    // The tie-break matters: without it "A.txt" and "a.txt" would count as equal, and std::sort
    // could leave them in either order.
    const int c = ::strcasecmp(a.c_str(), b.c_str());
    return c != 0 ? c < 0 : a < b;
}

// The entry of `folder` that equals `name` without regard to case, first in
// byte order; empty when there is none.
std::string FindEntryNoCase(const std::string& folder, const std::string& name)
{
    std::vector<FolderEntry> entries;
    ListFolder(folder, entries);
    std::string best;
    // Every entry is looked at, so the choice does not depend on listing order: of "boom.wav" and
    // "BOOM.wav" the second wins, as capitals have smaller byte values.
    for (const FolderEntry& e : entries)
        if (::strcasecmp(e.name.c_str(), name.c_str()) == 0 && (best.empty() || e.name < best))
            best = e.name;
    return best;
}

bool Exists(const std::string& path)
{
    return PathExistsNoFollow(path);
}

unsigned char Folded(char c)
{
    // std::tolower is undefined for negative values other than EOF, hence the inner cast. The
    // unsigned result also lets MatchSet compare range ends as byte values.
    return static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c)));
}

// The end of the set "[...]" that starts at `p`, and whether `c` is in it;
// null when the set is not closed (then "[" is an ordinary character).
const char* MatchSet(const char* p, unsigned char c, bool& in)
{
    // `c` must already be folded, as the members are folded here before comparing. `in` is set
    // only when the set is closed.
    const char* q = p + 1;
    const bool negated = *q == '!' || *q == '^';
    if (negated)
        ++q;
    bool found = false;
    bool first = true;
    // A "]" right after "[" or "[!" is a member, not the end: "[]a]" holds "]" and "a".
    while (*q && (*q != ']' || first)) {
        first = false;
        unsigned char lo = Folded(*q == '\\' && q[1] ? *++q : *q);
        unsigned char hi = lo;
        // For "[a-c]" this moves from "a" to "c" and takes both as bounds. In "[a-]" the "-" comes
        // right before the "]", so it is an ordinary member.
        if (q[1] == '-' && q[2] && q[2] != ']') {
            q += 2;
            hi = Folded(*q == '\\' && q[1] ? *++q : *q);
        }
        if (lo <= c && c <= hi)
            found = true;
        ++q;
    }
    if (*q != ']')
        return nullptr;
    in = found != negated;
    return q + 1;
}

// Wildcards as the shell's: "*" any run, "?" one character, "[...]" a set
// ("!" or "^" first negates, "a-z" a range), "\\" takes the next character
// as it is; letters compared without regard to case.
bool Match(const char* p, const char* n)
{
    // On a mismatch only the last "*" is retried, taking one more character each time; earlier
    // ones need no second try. With "*.plr" and "a.b.plr" the first "." fits but "p" fails on "b",
    // so matching resumes behind the star until the second "." fits.
    const char* star = nullptr;  // after the last "*"
    const char* resume = nullptr;
    while (*n) {
        bool advanced = false;
        if (*p == '*') {
            star = ++p;
            resume = n;
            // The star first stands for an empty run, so `n` must not move here.
            continue;
        }
        if (*p == '?') {
            ++p;
            advanced = true;
        } else if (*p == '[') {
            bool in = false;
            if (const char* end = MatchSet(p, Folded(*n), in)) {
                if (in) {
                    p = end;
                    advanced = true;
                }
            } else if (*n == '[') {
                // An unclosed set: "[" matches only itself.
                ++p;
                advanced = true;
            }
        } else if (*p) {
            const char c = *p == '\\' && p[1] ? p[1] : *p;
            if (Folded(c) == Folded(*n)) {
                p += *p == '\\' && p[1] ? 2 : 1;
                advanced = true;
            }
        }
        if (advanced) {
            ++n;
        } else if (star) {
            p = star;
            n = ++resume;
        } else {
            return false;
        }
    }
    // The name is used up; stars left in the pattern match nothing, anything else means no match.
    while (*p == '*')
        ++p;
    return *p == '\0';
}

}  // namespace

ZnString ResolvePath(const char* path)
{
    std::string p = Text(path);
    std::replace(p.begin(), p.end(), '\\', '/');
    // A path that exists as spelt is returned without listing any folder.
    if (p.empty() || Exists(p))
        return ZnString(p);

    const bool absolute = p[0] == '/';
    // `done` stays empty or ends in "/" while components remain, so `done + part` is always the
    // path to test. With "/g/sounds/boom.wav" on disk, "/g/Sounds/Boom.WAV" keeps "g" and has the
    // next two parts replaced from their folders' entries.
    std::string done = absolute ? "/" : "";
    size_t at = absolute ? 1 : 0;
    bool searching = true;
    while (at < p.size()) {
        size_t slash = p.find('/', at);
        if (slash == std::string::npos)
            slash = p.size();
        std::string part = p.substr(at, slash - at);
        const bool more = slash < p.size();
        at = slash + 1;
        if (part.empty()) {  // "//": one separator is enough
            continue;
        }
        // "." and ".." are copied without a lookup, as they are no names to match.
        if (searching && part != "." && part != ".." && !Exists(done + part)) {
            const std::string match = FindEntryNoCase(done, part);
            if (match.empty())
                searching = false;  // nothing below a missing folder exists
            else
                part = match;
        }
        done += part;
        if (more)
            done += '/';
    }
    return ZnString(done);
}

bool exists(const char* path)
{
    return PathExists(ResolvePath(path).str());
}

bool IsRelativePath(const char* path)
{
    if (!path || !*path)
        return true;
    if (IsSeparator(path[0]))
        return false;
    const unsigned char c = static_cast<unsigned char>(path[0]);
    // `| 0x20` turns ASCII capitals into small letters ('C' 0x43 becomes 0x63). path[1] may be
    // read because path[0] is not NUL.
    return !(((c | 0x20) >= 'a' && (c | 0x20) <= 'z') && path[1] == ':');
}

ZnString ExtractDirectory(const char* path)
{
    const std::string p = Text(path);
    const size_t last = p.find_last_of("/\\");
    // The separator stays with the folder: "a/b.txt" splits into "a/" and "b.txt", which join to
    // the original.
    return last == std::string::npos ? ZnString() : ZnString(p.substr(0, last + 1));
}

ZnString ExtractFileNameAndExt(const char* path)
{
    const std::string p = Text(path);
    const size_t last = p.find_last_of("/\\");
    return ZnString(last == std::string::npos ? p : p.substr(last + 1));
}

bool MatchesPattern(const char* name, const char* pattern)
{
    return Match(pattern ? pattern : "", name ? name : "");
}

namespace {

void CollectFiles(const std::string& shownFolder, const std::string& diskFolder, const char* pattern,
                  bool recursive, std::vector<ZnString>& out)
{
    // The two folder texts advance together: `diskFolder` is what gets listed, `shownFolder` is
    // what the caller sees. A folder that cannot be listed adds nothing, and the search goes on
    // with the others.
    std::vector<FolderEntry> entries;
    if (!ListFolder(diskFolder, entries))
        return;
    std::vector<std::string> files, folders;
    for (const FolderEntry& e : entries) {
        if (e.isFile && MatchesPattern(e.name.c_str(), pattern))
            files.push_back(e.name);
        else if (recursive && e.isFolder && !e.isLink)  // links to folders are not followed
            folders.push_back(e.name);
    }
    std::sort(files.begin(), files.end(), NameLess);
    std::sort(folders.begin(), folders.end(), NameLess);
    for (const std::string& f : files)
        out.push_back(ZnString(shownFolder + f));
    for (const std::string& f : folders)
        CollectFiles(shownFolder + f + "/", diskFolder + f + "/", pattern, true, out);
}

std::string WithSeparator(std::string folder)
{
    // An empty folder stays empty; adding "/" would turn a relative search into one from the root.
    if (!folder.empty() && !IsSeparator(folder.back()))
        folder += '/';
    return folder;
}

}  // namespace

std::vector<ZnString> FindFiles(const char* folder, const char* pattern, bool recursive)
{
    std::vector<ZnString> out;
    const std::string shown = WithSeparator(Text(folder));
    const std::string disk = WithSeparator(ResolvePath(shown.c_str()).str());
    CollectFiles(shown, disk, pattern, recursive, out);
    return out;
}

namespace {

bool AllDigits(std::string_view s)
{
    return !s.empty() && s.size() <= 10 && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// Removes ".NAME.<pid>.<n>.tmp" files in `folder` whose writer is gone.
void RemoveStaleTempFiles(const std::string& folder, const std::string& name)
{
    const std::string prefix = "." + name + ".";
    const std::string_view suffix = ".tmp";
    std::vector<FolderEntry> entries;
    if (!ListFolder(folder, entries))
        return;
    for (const FolderEntry& e : entries) {
        const std::string_view entry = e.name;
        // The length test keeps prefix and suffix from overlapping. For "a.ini", the entry
        // ".a.ini.tmp" has both, but 10 - 7 - 4 would wrap around in the substr below.
        if (entry.size() <= prefix.size() + suffix.size() || !entry.starts_with(prefix) || !entry.ends_with(suffix))
            continue;
        const std::string_view middle = entry.substr(prefix.size(), entry.size() - prefix.size() - suffix.size());
        const size_t dot = middle.find('.');
        // ".a.ini.123.4.tmp" leaves "123.4", so process 123. ".a.ini.bak.12.3.tmp" belongs to
        // "a.ini.bak" and is kept, since "bak" is no number.
        if (dot == std::string_view::npos || !AllDigits(middle.substr(0, dot)) || !AllDigits(middle.substr(dot + 1)))
            continue;
        // A running writer may still be about to rename its file, so that one stays.
        if (!ProcessIsRunning(std::stol(std::string(middle.substr(0, dot)))))
            RemoveFileIfThere(folder + e.name);
    }
}

}  // namespace

bool ReadWholeFile(const char* path, std::string& bytes, std::size_t maxBytes)
{
    return ReadFileBytes(ResolvePath(path).str(), bytes, maxBytes);
}

bool RemoveFile(const char* path)
{
    const std::string target = ResolvePath(path).str();
    if (target.empty() || !RemoveFileIfThere(target))
        return false;
    KeepSavedFiles();
    return true;
}

bool WriteFileAtomically(const char* path, const std::string& bytes)
{
    std::string target = ResolvePath(path).str();
    // Links are followed before anything is written, so that the rename replaces the file a link
    // points to and not the link, and the clean-up looks in that file's folder.
    if (!target.empty())
        target = FollowLinks(target);
    if (target.empty())
        return false;
    RemoveStaleTempFiles(ExtractDirectory(target.c_str()).str(), ExtractFileNameAndExt(target.c_str()).str());
    if (!ReplaceFileAtomically(target, bytes))
        return false;
    KeepSavedFiles();
    return true;
}

ZnFile::ZnFile(const char* path, bool forWriting)
    : m_path(ResolvePath(path)), m_forWriting(forWriting)
{
}

bool ZnFile::IsValid() const
{
    return IsUsableFile(m_path.str(), m_forWriting);
}
