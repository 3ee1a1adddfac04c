// Files and paths as games name them. Games write "\" as separator and use
// any letter case ("Sounds\Boom.WAV" and "sounds/boom.wav" are one file).
// Every path the core library opens goes through ResolvePath first: "\"
// becomes "/", and each component that does not exist as spelt is matched
// without regard to (ASCII) letter case against the folder's entries. Pattern
// searches ("*.plr") match without regard to case too.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/CSECTION.h"
#include "engine/core/CoreExport.h"
#include "engine/core/ZnString.h"

// The path on disk that `path` names. Components that exist are taken as
// spelt; a missing one is replaced by the first entry of its folder (in byte
// order) that equals it without regard to case. From the first component
// that matches nothing, the rest stays as spelt (so a new file is created
// under the name given). "." and ".." are kept; a relative path stays relative.
ZNCORE_API ZnString ResolvePath(const char* path);

// True when `path` (resolved) names an existing file or folder.
ZNCORE_API bool exists(const char* path);

// False for absolute names: starting with "/" or "\", or with a drive letter
// and ":" ("C:\..."); true otherwise (also for an empty name).
ZNCORE_API bool IsRelativePath(const char* path);

// The folder part of `path`: everything up to and including the last "/" or
// "\"; empty when there is none. ExtractDirectory(p) + ExtractFileNameAndExt(p)
// is always p.
ZNCORE_API ZnString ExtractDirectory(const char* path);
// The part after the last "/" or "\" (the whole text when there is none).
ZNCORE_API ZnString ExtractFileNameAndExt(const char* path);

// True when `name` matches the wildcard `pattern` ("*" any run, "?" one
// character, "[...]" a set) without regard to case.
ZNCORE_API bool MatchesPattern(const char* name, const char* pattern);

// The regular files in `folder` (resolved) whose names match `pattern`,
// as `folder` + "/"-joined name (folder text kept as given, a "/" added when
// it does not end with a separator), sorted by name without regard to case.
// With `recursive`, files in sub-folders follow their folder (symbolic links
// to folders are not followed). Empty when the folder cannot be read.
ZNCORE_API std::vector<ZnString> FindFiles(const char* folder, const char* pattern, bool recursive = false);

// Reads the whole file at `path` (resolved) into `bytes`. False when it cannot
// be read, is not a regular file (a folder, a FIFO, a device: refused at once,
// never waited on) or is larger than `maxBytes` (then `bytes` is empty).
ZNCORE_API bool ReadWholeFile(const char* path, std::string& bytes, std::size_t maxBytes);

// Replaces the file at `path` (resolved; a symbolic link is followed) with
// `bytes` so that a crash at any moment leaves either the old or the new file:
// the bytes go to a temporary file beside it (".NAME.<process id>.<n>.tmp"),
// are flushed to the disk, and the temporary file is renamed over the old one.
// Temporary files of that name left by writers that are no longer running
// (killed mid-write) are removed first. An existing file keeps its
// permissions; a new one gets 0666 less the umask. False (and the old file
// untouched) when any step fails.
ZNCORE_API bool WriteFileAtomically(const char* path, const std::string& bytes);

// Removes the file at `path` (resolved; UTF-8 on every platform); true when
// it is gone, also when it never was.
ZNCORE_API bool RemoveFile(const char* path);

// True while the process with that id exists (on this machine).
ZNCORE_API bool ProcessIsRunning(long pid);

// An exclusive advisory lock for a read-modify-replace of the file at `path`
// (resolved), held from construction to destruction. Holders on the same
// file wait for each other, in one process (several threads) and across
// processes; a killed holder's lock is released by the system. Whoever holds
// it and reads the file then sees the last complete write, and a
// WriteFileAtomically under it loses no other holder's change. The lock is
// on the file itself, or on its folder while the file does not exist yet, so
// it leaves nothing on the disk. Only cooperating writers are held off:
// readers never wait. Where the file system offers no locks, IsLocked is
// false and the caller goes ahead as before.
class ZNCORE_API ZnFileLock {
public:
    explicit ZnFileLock(const char* path);
    ~ZnFileLock();
    ZnFileLock(const ZnFileLock&) = delete;
    ZnFileLock& operator=(const ZnFileLock&) = delete;

    bool IsLocked() const { return m_handle != -1; }

private:
    long long m_handle = -1;  // the platform's handle of what is locked
};

// A file named by a game, as ZnWinApp::GetFile hands it out. The handle keeps
// the resolved path; IsValid tells whether the file can be used as asked for.
// Files may be replaced or removed by other threads (or programs) at any
// time: ask IsValid, and act on the answer, while holding ZnFile::g_cs.
class ZNCORE_API ZnFile {
public:
    ZnFile(const char* path, bool forWriting);

    // True when the path names a regular file that can be read (and written,
    // when the handle was asked for writing).
    bool IsValid() const;
    // The resolved path.
    const ZnString& Path() const { return m_path; }
    bool ForWriting() const { return m_forWriting; }

    // Serialises the checks and uses of files among threads.
    static CSECTION g_cs;

private:
    ZnString m_path;
    bool m_forWriting;
};
