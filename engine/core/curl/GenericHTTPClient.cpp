// The HTTP client on libcurl.
#include "engine/core/GenericHTTPClient.h"

#include <curl/curl.h>

#include <cstring>
#include <mutex>

#include "engine/core/HttpRequestText.h"
#include "engine/core/ZnThread.h"

namespace {

// How long one wait for network activity lasts before the stop signal is
// looked at again.
constexpr int kPollMs = 20;

// libcurl's global set-up has to come before other use of it. Constructors racing on several
// threads wait here until the first has finished it.
void GlobalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Owns what one request needs from libcurl. The header list is freed here and not earlier, because
// libcurl keeps a pointer to it rather than a copy.
struct Easy {
    CURL* handle = curl_easy_init();
    curl_slist* headers = nullptr;
    ~Easy()
    {
        curl_slist_free_all(headers);
        curl_easy_cleanup(handle);
    }
};

}  // namespace

// The state that Perform and the write callback share. Perform gives libcurl the address of this
// object and of its error buffer, so it must stay in place until the transfer is over.
struct GenericHTTPClient::Transfer {
    Easy easy;
    std::string body;
    size_t limit = 0;
    bool tooLarge = false;
    char error[CURL_ERROR_SIZE] = {};

    // Called by libcurl for each piece of the body. Returning fewer bytes than offered makes
    // libcurl fail the transfer, and tooLarge lets Perform tell that from other write errors. With
    // a limit of 1000 and 900 bytes held, 100 more are accepted and 101 end the transfer.
    static size_t Write(char* data, size_t size, size_t count, void* user)
    {
        auto* t = static_cast<Transfer*>(user);
        const size_t length = size * count;
        if (t->body.size() + length > t->limit) {
            t->tooLarge = true;
            return 0;  // ends the transfer
        }
        t->body.append(data, length);
        return length;
    }
};

GenericHTTPClient::GenericHTTPClient()
{
    GlobalInit();
}

GenericHTTPClient::~GenericHTTPClient() = default;


// Runs the transfer on a multi handle, so that the stop signal is looked at
// every few milliseconds however the network behaves.
bool GenericHTTPClient::Perform(Transfer& t)
{
    CURL* easy = t.easy.handle;
    // Keeps libcurl from using signals for its timeouts, which does not go well with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is not followed: Request sees its 3xx status and reports it as an error.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(m_connectTimeoutMs));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(m_timeoutMs));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!m_caFile.empty()) {
        curl_easy_setopt(easy, CURLOPT_CAINFO, m_caFile.c_str());
        curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);  // that file alone
    }
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.error);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    t.limit = m_maxResponse;

    // A stop already signalled ends the call before any connection is tried.
    if (m_stop && m_stop->Wait(0)) {
        m_error = "stopped";
        return false;
    }
    CURLM* multi = curl_multi_init();
    if (!multi || curl_multi_add_handle(multi, easy) != CURLM_OK) {
        curl_multi_cleanup(multi);
        m_error = "out of memory";
        return false;
    }
    CURLcode result = CURLE_OK;
    bool stopped = false;
    for (;;) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        // Nothing is running any more, so the outcome waits in the message queue.
        // CURLE_GOT_NOTHING stands if no finished message is found there, so a missing outcome
        // counts as a failure.
        if (running == 0) {
            int left = 0;
            result = CURLE_GOT_NOTHING;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left))
                if (msg->msg == CURLMSG_DONE)
                    result = msg->data.result;
            break;
        }
        if (m_stop && m_stop->Wait(0)) {
            stopped = true;
            break;
        }
        // Returns early on network activity, otherwise after kPollMs, which bounds how long a stop
        // signal goes unnoticed here.
        curl_multi_poll(multi, nullptr, 0, kPollMs, nullptr);
    }
    // The easy handle is detached before the multi handle goes. It lives on in the Transfer, and
    // Request still reads the status from it.
    curl_multi_remove_handle(multi, easy);
    curl_multi_cleanup(multi);

    // The most specific cause comes first: an oversized answer would otherwise show as a mere
    // write error. libcurl's detailed text is preferred to the general one for the code.
    if (stopped)
        m_error = "stopped";
    else if (t.tooLarge)
        m_error = "answer too large";
    else if (result == CURLE_OPERATION_TIMEDOUT)
        m_error = "timed out";
    else if (result != CURLE_OK)
        m_error = t.error[0] ? t.error : curl_easy_strerror(result);
    return !stopped && result == CURLE_OK;
}

BOOL GenericHTTPClient::InternetCheckConnectionA(const char* url, DWORD, DWORD)
{
    m_error = "";
    m_lastChecked = url ? url : "";
    if (m_lastChecked.empty()) {
        m_error = "no address";
        return FALSE;
    }
    Transfer t;
    if (!t.easy.handle) {
        m_error = "out of memory";
        return FALSE;
    }
    curl_easy_setopt(t.easy.handle, CURLOPT_URL, m_lastChecked.c_str());
    // Perform then ends once the connection is made, without sending a request.
    curl_easy_setopt(t.easy.handle, CURLOPT_CONNECT_ONLY, 1L);
    // The check takes no longer than connecting may (0: no limit).
    const DWORD total = m_timeoutMs;
    // Perform reads its limits from the members, so the total is lowered for this call and put
    // back afterwards. A connect limit of 5000 with a total of 30000 or 0 gives 5000; a connect
    // limit of 0 leaves the total as it is.
    if (m_connectTimeoutMs != 0 && (total == 0 || m_connectTimeoutMs < total))
        m_timeoutMs = m_connectTimeoutMs;
    const bool connected = Perform(t);
    m_timeoutMs = total;
    return connected ? TRUE : FALSE;
}


bool GenericHTTPClient::Request(const char* url, int method, const char* text, const char* headers,
                                const char* contentType)
{
    m_response.clear();
    m_status = 0;
    m_error = "";
    if (!url || !*url || (method != RequestGetMethod && method != RequestPostMethod)) {
        m_error = "bad request";
        return false;
    }
    Transfer t;
    CURL* easy = t.easy.handle;
    if (!easy) {
        m_error = "out of memory";
        return false;
    }
    curl_easy_setopt(easy, CURLOPT_URL, url);
    // `text` has two roles: the user agent for a GET, the body for a POST.
    const std::string agent = method == RequestGetMethod && text && *text ? PrintableHeaderText(text) : "ZnGame";
    curl_easy_setopt(easy, CURLOPT_USERAGENT, agent.c_str());
    if (method == RequestPostMethod) {
        // The size must be set before COPYPOSTFIELDS, which copies that many bytes at once.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(text ? std::strlen(text) : 0));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, text ? text : "");
        const std::string type =
            "Content-Type: " + PrintableHeaderText(contentType ? contentType : "application/x-www-form-urlencoded");
        t.easy.headers = curl_slist_append(t.easy.headers, type.c_str());
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    // Extra header lines, one header each.
    for (const std::string& line : HeaderLines(headers))
        t.easy.headers = curl_slist_append(t.easy.headers, line.c_str());
    if (t.easy.headers)
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.easy.headers);

    const bool transferred = Perform(t);
    long status = 0;
    // Read even after a failed transfer, so m_status can hold 200 when the body was too large; it
    // is 0 when no answer came.
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    m_status = status;
    if (!transferred)
        return false;
    if (status < 200 || status > 299) {
        m_error.Format("status %ld", status);
        return false;
    }
    // Reached only on a 2xx status; after a failure m_response stays empty, as cleared at the
    // start.
    m_response = std::move(t.body);
    return true;
}

