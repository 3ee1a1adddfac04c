// Handing pages, documents and mails to the desktop: xdg-open and xdg-email
// (ShellExecuteW on Windows), started directly with an argument vector (never
// through a shell). The calls wait until the launcher has handed the address
// over or said that nothing takes it (a few seconds at most). When nothing
// does (no browser, no mail program), they return false and print one line
// on standard error saying so; the launcher's own lines are not shown.
//
// When the environment variable ZN_OPEN_RECORDER names a file, nothing is
// started: each call appends one line to that file instead (tests use it),
// and counts as handed over unless ZN_OPEN_REFUSE is set too.
// A line is fields separated by tabs, each field escaped so that any text
// comes back exactly (ParseRecordedCall):
//   open <TAB> address as given <TAB> argument xdg-open would get ("" when refused)
//   mail <TAB> to <TAB> subject <TAB> body <TAB> argument xdg-email would get
#pragma once

#include <string>
#include <vector>

#include "engine/core/CoreExport.h"

// Opens a web address ("scheme:...") or a local file or folder (resolved as
// every path of the core library) with the user's preferred program. A path
// starting with "-" is passed as an absolute path, so that it is never taken
// as an option; an address starting with "-" that is no existing file is
// refused. True when a program took it (or the call was recorded and not
// refused).
ZNCORE_API bool OpenWithDesktop(const char* addressOrPath);

// Hands a new mail to the user's mail program, for the user to finish and
// send. `to` may be empty. The texts travel as one "mailto:" address with
// every field percent-encoded (line breaks in the body as CRLF), so no text
// can become an option or a further header. True when the mail program took
// it (or the call was recorded).
ZNCORE_API bool SendMail(const char* to, const char* subject, const char* body);

// The "mailto:" argument SendMail passes to xdg-email.
ZNCORE_API std::string MailtoAddress(const char* to, const char* subject, const char* body);

// The fields of one recorder line (without its line end), unescaped.
ZNCORE_API std::vector<std::string> ParseRecordedCall(const std::string& line);
// Every call recorded in the file at `path`, in order; empty when there is none.
ZNCORE_API std::vector<std::vector<std::string>> ReadRecordedCalls(const char* path);
