// Request texts as both HTTP clients (curl/ and winhttp/GenericHTTPClient.cpp)
// send them, and the words they fail with. Internal to the core library.
#pragma once

#include <string>
#include <vector>

// Header text as a server may take it: printable characters only, so that no
// text can end a header line and start another.
std::string PrintableHeaderText(const char* text);
// The header lines of `headers` ("Name: value" separated by "\r\n" or "\n"),
// each made printable; empty lines are dropped.
std::vector<std::string> HeaderLines(const char* headers);

// Why a transfer ended without an answer, in the same words on every
// platform: "stopped", "timed out" or "answer too large" (in that order
// when more than one holds); null when none does (the platform's own error).
const char* TransferFailure(bool stopped, bool timedOut, bool tooLarge);
