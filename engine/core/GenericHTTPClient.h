// GenericHTTPClient: a small HTTP(S) client for one request at a time.
//
// Each call blocks its thread until the answer is in, a time limit passes,
// the answer grows beyond its size limit, or the stop signal given with
// SetStopSignal is set (then it returns within a few hundredths of a second).
// Addresses may be http:// or https:// (certificates are checked); no other
// scheme is fetched and redirections are not followed. One object serves one
// thread at a time.
#pragma once

#include <string>

#include "engine/core/CoreExport.h"
#include "engine/core/ZnString.h"
#include "platform/system/WinTypes.h"

class ZnSignal;

// InternetCheckConnectionA: make a real connection, not just look up the name.
#define FLAG_ICC_FORCE_CONNECTION 0x00000001u
// InternetAttemptConnect: the address could not be reached.
#define ERROR_INTERNET_CANNOT_CONNECT 12029u

class ZNCORE_API GenericHTTPClient {
public:
    enum RequestMethod {
        RequestGetMethod = 1,
        RequestPostMethod = 2,
    };

    GenericHTTPClient();
    ~GenericHTTPClient();
    GenericHTTPClient(const GenericHTTPClient&) = delete;
    GenericHTTPClient& operator=(const GenericHTTPClient&) = delete;

    // Limits of every later call. Defaults: 10 s to connect, 30 s in all,
    // 1 MiB of answer. A time limit of 0 is no limit.
    void SetConnectTimeout(DWORD ms);
    void SetTimeout(DWORD ms);
    void SetMaxResponseSize(DWORD bytes);
    // A signal that ends a call in progress when set (typically the worker
    // thread's stop signal). Not owned; it must outlive its use. Null: none.
    void SetStopSignal(const ZnSignal* stop);
    // Trusts only the certificate authorities in this PEM file for https://
    // addresses (a server with a certificate of its own); null: the system's.
    void SetCertificateAuthorities(const char* pemFile);

    // TRUE when the host of `url` (http:// or https://) can be reached now,
    // along the route requests take: through the system's proxy when one is
    // set. On Linux a connection is made (to the proxy for a proxied address)
    // and no request is sent; on Windows, where the system's settings choose
    // the route, the address's headers are asked for (HEAD) and any answer
    // counts. Flags and reserved are accepted and ignored.
    BOOL InternetCheckConnectionA(const char* url, DWORD flags = FLAG_ICC_FORCE_CONNECTION, DWORD reserved = 0);
    // Tries once more to connect to the address last given to
    // InternetCheckConnectionA: ERROR_SUCCESS (0) when that works, otherwise
    // ERROR_INTERNET_CANNOT_CONNECT (also when no address was checked yet).
    // Note: 0 means success.
    DWORD InternetAttemptConnect(DWORD reserved = 0);

    // Sends one request to `url` and reads the answer. True when the server
    // answered with a success status (2xx); the answer is then available from
    // QueryHTTPResponse. `method` is RequestGetMethod or RequestPostMethod.
    // `text`: for GET, the name the client gives itself (User-Agent; control
    // characters are dropped); for POST, the body, sent as `contentType`
    // (null: application/x-www-form-urlencoded). `headers`: further request
    // header lines, "Name: value" separated by "\r\n", or null.
    bool Request(const char* url, int method = RequestGetMethod, const char* text = nullptr,
                 const char* headers = nullptr, const char* contentType = nullptr);

    // The answer of the last successful Request: its bytes (followed by a NUL
    // that is not counted) and their number. Empty after a failed call.
    const char* QueryHTTPResponse() const;
    DWORD QueryHTTPResponseLength() const;
    // The HTTP status of the last Request's answer; 0 when none came.
    long QueryHTTPStatus() const;
    // Why the last call failed, in a few words ("" after a success): e.g.
    // "timed out", "stopped", "answer too large", or the transfer's own error.
    const ZnString& LastError() const;

private:
    struct Transfer;
    bool Perform(Transfer& transfer);

    DWORD m_connectTimeoutMs = 10000;
    DWORD m_timeoutMs = 30000;
    DWORD m_maxResponse = 1024 * 1024;
    const ZnSignal* m_stop = nullptr;
    std::string m_caFile;
    std::string m_lastChecked;
    std::string m_response;
    long m_status = 0;
    ZnString m_error;
};
