/*
 * Answers score submissions, leaderboard pages, a health check and metrics over HTTP with
 * libmicrohttpd. OnUri creates an Exchange for a request, OnRequest is called for its headers, its
 * body and its end, and OnCompleted logs and deletes it. A submission waits with its connection
 * suspended until the committer's callback resumes it, and OnRequest then runs again to send the
 * answer. Bind starts the serving threads, Run waits for Stop, and Shutdown ends the committer
 * before the daemon.
 */
#include "tools/scoreserver/ScoreServer.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "scores/ScoreKeys.h"
#include "tools/scoreserver/ConnectionWatch.h"
#include "tools/scoreserver/GroupCommitter.h"
#include "tools/scoreserver/LeaderboardPage.h"
#include "tools/scoreserver/PageCache.h"
#include "tools/scoreserver/ServerLog.h"
#include "tools/scoreserver/ServerMetrics.h"

using Clock = std::chrono::steady_clock;

namespace {

const char kScorePath[] = "/scoredb/ss1.php";
const char kBoardPath[] = "/scoredb/highscores";
const char kTextType[] = "text/plain; charset=utf-8";

std::string ClientAddress(MHD_Connection* connection) {
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    // "-" remains when the address is unknown or of another family. The IPv6 size is also large
    // enough for IPv4.
    char text[INET6_ADDRSTRLEN] = "-";
    if (info && info->client_addr) {
        const sockaddr* address = info->client_addr;
        if (address->sa_family == AF_INET)
            inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text);
        else if (address->sa_family == AF_INET6)
            inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text, sizeof text);
    }
    return text;
}

// The socket context is the entry OnConnection stored when the connection opened, shared by the
// requests that follow each other on it. Callers must allow for null.
ConnectionWatch::Entry* WatchEntry(MHD_Connection* connection) {
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    return info ? static_cast<ConnectionWatch::Entry*>(info->socket_context) : nullptr;
}

}  // namespace

// The state of one request, kept as the library's request context between calls. A kept-alive
// connection gets a new one for each request.
struct ScoreServer::Exchange {
    std::string target;  // the request target exactly as received
    std::string client;
    std::string method;
    // Set when OnUri creates the object, so the logged time includes waiting for the headers and
    // the body.
    Clock::time_point start = Clock::now();
    bool headersSeen = false;
    size_t bodyBytes = 0;
    // Set by the writer thread before it resumes the connection.
    GroupCommitter::Outcome outcome = GroupCommitter::Outcome::Stopped;
    // Publishes `outcome` to the serving thread: written last with release, read first with
    // acquire.
    std::atomic<bool> committed{false};
    std::string game;  // for the access log
    size_t entries = 0;
    int status = 0;  // the answer queued, 0 before
};

// The library's callbacks, with access to the server's parts.
struct ServerCallbacks {
    using Exchange = ScoreServer::Exchange;

    static MHD_Result Answer(ScoreServer& server, MHD_Connection* connection, Exchange& exchange, int status,
                             const std::string& body, const char* type = kTextType) {
        // The body is copied because it may be a temporary, as in Text, or a cached page that is
        // let go before sending ends.
        MHD_Response* response =
            MHD_create_response_from_buffer(body.size(), const_cast<char*>(body.data()), MHD_RESPMEM_MUST_COPY);
        // MHD_NO makes the library close the connection without an answer.
        if (!response) return MHD_NO;
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, type);
        MHD_add_response_header(response, "X-Content-Type-Options", "nosniff");
        // Browsers load nothing but inline styles under this policy, so a script, image or style
        // sheet added to a page stays blocked until the policy changes.
        MHD_add_response_header(response, "Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'");
        MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned>(status), response);
        // Queueing takes its own reference. Ours is dropped here whether or not it succeeded, or
        // the response would leak.
        MHD_destroy_response(response);
        if (queued == MHD_YES) {
            // Set only once the answer is queued, so a status of 0 in the log means that none was.
            exchange.status = status;
            // The answer's sending and the next request share one deadline.
            if (ConnectionWatch::Entry* entry = WatchEntry(connection)) server.m_watch->Answered(entry);
        }
        return queued;
    }

    static MHD_Result Text(ScoreServer& server, MHD_Connection* connection, Exchange& exchange, int status,
                           const std::string& text) {
        return Answer(server, connection, exchange, status, text + "\n");
    }

    static void StoreFailed(ScoreServer& server, const char* what, const std::string& error) {
        // Counted even when there is no log, since m_log may be null.
        server.m_metrics->StoreError();
        if (server.m_log) server.m_log->Error(std::string(what) + ": " + error);
    }

    // Runs twice for an accepted submission: first to parse it and hand it over, then, with
    // `committed` set, to send the result.
    static MHD_Result Submit(ScoreServer& server, MHD_Connection* connection, Exchange& exchange) {
        if (exchange.committed.load(std::memory_order_acquire)) {
            if (exchange.outcome == GroupCommitter::Outcome::Stored) return Text(server, connection, exchange, 200, "OK");
            // Failed and Stopped get the same answer, so the client learns that the entry was not
            // confirmed.
            return Text(server, connection, exchange, 503, "storage failed");
        }
        size_t mark = exchange.target.find('?');
        std::string_view query;
        // Taken from the raw target and not from the library's decoded arguments, because the
        // signature covers the bytes as sent. Without a "?" the query stays empty and is refused
        // as malformed.
        if (mark != std::string::npos) query = std::string_view(exchange.target).substr(mark + 1);
        ScoreSubmission submission;
        std::string reason = ParseScoreRequest(query, server.m_settings.keys, server.m_settings.limits, submission);
        if (!reason.empty()) return Text(server, connection, exchange, reason == "bad signature" ? 403 : 400, reason);
        // Copied for the access log before `submission` is moved from below.
        exchange.game = submission.game;
        exchange.entries = submission.entries.size();
        // Wait for the commit without holding the serving thread; the
        // writer resumes the connection, and this runs again.
        MHD_suspend_connection(connection);
        ScoreServer* owner = &server;
        Exchange* waiting = &exchange;
        // The callback may run on another thread before this call returns, so the connection had
        // to be suspended first. The raw pointers stay valid because the library does not complete
        // a request while its connection is suspended.
        server.m_committer->Submit(
            {std::move(submission.game), std::move(submission.entries)},
            [owner, waiting, connection](GroupCommitter::Outcome outcome, const std::string& error) {
                if (outcome == GroupCommitter::Outcome::Failed) StoreFailed(*owner, "storing a submission", error);
                // Before the answer: whoever heard "OK" sees the entry on the board.
                if (outcome == GroupCommitter::Outcome::Stored) owner->m_pages->Invalidate();
                // The order matters: the outcome, then the flag, then the resume. Once resumed,
                // the serving thread may answer and OnCompleted may delete the Exchange, so
                // nothing may touch `waiting` afterwards.
                waiting->outcome = outcome;
                waiting->committed.store(true, std::memory_order_release);
                MHD_resume_connection(connection);
            });
        // No answer is queued yet; MHD_YES keeps the request open.
        return MHD_YES;
    }

    static MHD_Result Board(ScoreServer& server, MHD_Connection* connection, Exchange& exchange) {
        const char* game = MHD_lookup_connection_value(connection, MHD_GET_ARGUMENT_KIND, "game");
        // Without a "game" argument the list of games is shown; an empty value still asks for a
        // leaderboard, of the game "".
        std::string id = game ? game : "";
        exchange.game = id;
        if (id.size() > server.m_settings.limits.maxGameBytes)
            return Text(server, connection, exchange, 400, "no leaderboard");
        // The prefix keeps a game called "games" (key "game:games") apart from the list of games
        // (key "games").
        const std::string key = game ? "game:" + id : "games";
        PageCache::Page page = server.m_pages->Find(key);
        // No lock is held while a page is made, so visitors who miss at the same moment each read
        // the store.
        if (!page) {
            // Must be read before the store. If it is 7 here and a submission is stored during the
            // read, it becomes 8 and Put ignores the page, which may lack the new entry. This
            // visitor still gets that page, but later ones do not.
            std::uint64_t generation = server.m_pages->Generation();
            std::string error;
            if (game) {
                std::vector<ScoreEntry> entries;
                // A failed read returns before Put, so an error is never cached and the next
                // visitor tries again.
                if (!server.m_store.Top(id, server.m_settings.leaderboardSize, entries, error)) {
                    StoreFailed(server, "reading a leaderboard", error);
                    return Text(server, connection, exchange, 503, "no leaderboard");
                }
                page = std::make_shared<const std::string>(LeaderboardPage(id, entries));
            } else {
                std::vector<std::string> games;
                if (!server.m_store.Games(games, error)) {
                    StoreFailed(server, "reading the list of games", error);
                    return Text(server, connection, exchange, 503, "no leaderboard");
                }
                page = std::make_shared<const std::string>(GameListPage(games, kBoardPath));
            }
            server.m_pages->Put(key, page, generation);
        }
        // `page` shares ownership, so it stays valid here even if the cache drops it meanwhile.
        return Answer(server, connection, exchange, 200, *page, "text/html; charset=utf-8");
    }

    static MHD_Result OnRequest(void* cls, MHD_Connection* connection, const char* url, const char* method,
                                const char*, const char*, size_t* uploadSize, void** context) {
        auto& server = *static_cast<ScoreServer*>(cls);
        auto* exchange = static_cast<Exchange*>(*context);
        if (!exchange) return MHD_NO;  // every request gets one from OnUri
        const ScoreServerSettings& settings = server.m_settings;
        // The first call brings the headers alone. An answer queued now refuses the request before
        // its body is read.
        if (!exchange->headersSeen) {
            exchange->headersSeen = true;
            exchange->method = method;
            // A chunked body has no Content-Length and passes this test, which is why the bytes
            // are also counted as they arrive.
            const char* length = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
            if (length && std::strtoull(length, nullptr, 10) > settings.maxBodyBytes)
                return Text(server, connection, *exchange, 413, "request too large");
            return MHD_YES;  // the body, if any, comes next
        }
        if (*uploadSize != 0) {
            // A body is counted, never kept: no request needs one.
            exchange->bodyBytes += *uploadSize;
            *uploadSize = 0;
            if (exchange->bodyBytes > settings.maxBodyBytes)
                return Text(server, connection, *exchange, 413, "request too large");
            return MHD_YES;
        }
        // Reached once the request is in completely, and again when a suspended submission
        // resumes. The checks below then see the same values and lead back to Submit.
        if (ConnectionWatch::Entry* entry = WatchEntry(connection)) server.m_watch->RequestIn(entry);

        std::string_view path = url, verb = method;
        // HEAD takes the same path as GET; the library leaves the body out when it sends the
        // answer.
        bool get = verb == "GET" || verb == "HEAD";
        if (exchange->target.size() > settings.maxTargetBytes)
            return Text(server, connection, *exchange, 414, "request too large");
        if (path == kScorePath) {
            // POST is accepted too, but the parameters are still read from the address and not
            // from the body.
            if (!get && verb != "POST") return Text(server, connection, *exchange, 405, "method not allowed");
            return Submit(server, connection, *exchange);
        }
        // Unknown paths are sorted out first, so they get 404 for any method and 405 is kept for
        // known ones.
        if (path != kBoardPath && path != "/healthz" && path != "/metrics")
            return Text(server, connection, *exchange, 404, "not found");
        if (!get) return Text(server, connection, *exchange, 405, "method not allowed");
        if (path == kBoardPath) return Board(server, connection, *exchange);
        if (path == "/metrics")
            return Answer(server, connection, *exchange, 200, server.m_metrics->Text(),
                          "text/plain; version=0.0.4; charset=utf-8");
        std::string error;
        // Each health check writes to the store, so it also reports one that can be read but not
        // written.
        if (!server.m_store.CheckWritable(error)) {
            StoreFailed(server, "health check", error);
            return Text(server, connection, *exchange, 503, "store not writable");
        }
        return Text(server, connection, *exchange, 200, "OK");
    }

    // Called with the request line's target before anything is decoded.
    static void* OnUri(void*, const char* uri, MHD_Connection* connection) {
        auto* exchange = new Exchange;
        // Copied, since the text is needed after this call returns. The Exchange becomes the
        // request's context and is deleted in OnCompleted.
        exchange->target = uri;
        exchange->client = ClientAddress(connection);
        return exchange;
    }

    static void OnCompleted(void* cls, MHD_Connection*, void** context, MHD_RequestTerminationCode) {
        auto& server = *static_cast<ScoreServer*>(cls);
        auto* exchange = static_cast<Exchange*>(*context);
        if (!exchange) return;
        *context = nullptr;
        auto micros = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - exchange->start).count();
        // Metrics take seconds: 2500 microseconds are passed as 0.0025.
        server.m_metrics->Request(exchange->status, static_cast<double>(micros) / 1e6);
        if (server.m_log) {
            // The path alone is logged: the query, with its signature and player names, is cut off
            // at the "?". Without one, find gives npos and the whole target stays.
            std::string_view target = exchange->target;
            server.m_log->Access(exchange->client, exchange->method.empty() ? "-" : exchange->method,
                                 target.substr(0, target.find('?')), exchange->game, exchange->entries,
                                 exchange->status, micros);
        }
        delete exchange;
    }

    static void OnConnection(void* cls, MHD_Connection* connection, void** socketContext,
                             MHD_ConnectionNotificationCode code) {
        auto& server = *static_cast<ScoreServer*>(cls);
        if (code == MHD_CONNECTION_NOTIFY_STARTED) {
            const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
            // With -1 the setsockopt below simply fails; its result is not needed, as the option
            // affects speed and not correctness.
            int fd = info ? info->connect_fd : -1;
            // Answers go out at once: a kept-alive client's next request
            // must not wait for the delayed acknowledgement.
            int one = 1;
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            *socketContext = server.m_watch->Opened(fd);
            server.m_metrics->ConnectionOpened();
        } else if (*socketContext) {
            // Ends the entry's use: the context is cleared right after, so WatchEntry can no
            // longer hand it out.
            server.m_watch->Closed(static_cast<ConnectionWatch::Entry*>(*socketContext));
            *socketContext = nullptr;
            server.m_metrics->ConnectionClosed();
        }
    }
};

ScoreServerSettings DefaultScoreServerSettings() {
    ScoreServerSettings settings;
    settings.keys = {zn_score_keys::kSignHead, zn_score_keys::kSignTail};
    return settings;
}

// The parts are built from m_settings because `settings` has been moved from. A negative cache
// time becomes 0, which keeps no pages, and the request deadline is at least one second. `log` may
// be null.
ScoreServer::ScoreServer(ScoreStore& store, ScoreServerSettings settings, ServerLog* log)
    : m_store(store),
      m_settings(std::move(settings)),
      m_log(log),
      m_metrics(std::make_unique<ServerMetrics>()),
      m_committer(std::make_unique<GroupCommitter>(store, store.Writers())),
      m_pages(std::make_unique<PageCache>(std::chrono::milliseconds(std::max(0, m_settings.leaderboardCacheMillis)))),
      m_watch(std::make_unique<ConnectionWatch>(std::chrono::seconds(std::max(1, m_settings.requestSeconds)),
                                                [this] { m_metrics->RequestCutOff(); })) {}

// Stop wakes a waiting Run. Shutdown is called here as well for a server that was bound but never
// run; after an earlier Shutdown it returns at once.
ScoreServer::~ScoreServer() {
    Stop();
    Shutdown();
}

bool ScoreServer::Bind(std::string& error) {
    addrinfo hints{};
    // Only numeric addresses are accepted, so starting never waits for a name lookup.
    hints.ai_flags = AI_NUMERICHOST | AI_PASSIVE;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* address = nullptr;
    std::string where = m_settings.bind + ":" + std::to_string(m_settings.port);
    if (getaddrinfo(m_settings.bind.c_str(), std::to_string(m_settings.port).c_str(), &hints, &address) != 0 ||
        !address) {
        error = "cannot listen on " + where + ": not a numeric address";
        return false;
    }
    // Without a setting, one thread per core, held between 2 and 8: 16 cores give 8, and an
    // unknown count, reported as 0, gives 2.
    int threads = m_settings.threads > 0
                      ? m_settings.threads
                      : std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 2, 8);
    // Submit depends on suspend and resume, which the library allows only with this flag.
    unsigned flags = MHD_USE_AUTO_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME;
    if (address->ai_family == AF_INET6) flags |= MHD_USE_IPv6;
    // The options are variadic, so each value must have exactly the type the library reads; hence
    // the casts. The address already contains the port, and a limit of 0 per client means no
    // limit.
    m_daemon = MHD_start_daemon(
        flags, static_cast<uint16_t>(m_settings.port), nullptr, nullptr, &ServerCallbacks::OnRequest, this,
        MHD_OPTION_SOCK_ADDR, address->ai_addr,
        MHD_OPTION_THREAD_POOL_SIZE, static_cast<unsigned>(threads),
        MHD_OPTION_CONNECTION_LIMIT, static_cast<unsigned>(std::max(1, m_settings.maxConnections)),
        MHD_OPTION_PER_IP_CONNECTION_LIMIT, static_cast<unsigned>(std::max(0, m_settings.maxConnectionsPerClient)),
        MHD_OPTION_CONNECTION_TIMEOUT, static_cast<unsigned>(std::max(1, m_settings.idleSeconds)),
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, m_settings.maxHeaderBytes,
        MHD_OPTION_LISTEN_BACKLOG_SIZE, 1024u,
        MHD_OPTION_URI_LOG_CALLBACK, &ServerCallbacks::OnUri, this,
        MHD_OPTION_NOTIFY_COMPLETED, &ServerCallbacks::OnCompleted, this,
        MHD_OPTION_NOTIFY_CONNECTION, &ServerCallbacks::OnConnection, this,
        MHD_OPTION_END);
    freeaddrinfo(address);
    if (!m_daemon) {
        error = "cannot listen on " + where;
        return false;
    }
    // With port 0 the system picks a free one, so the real port is asked for after binding.
    const MHD_DaemonInfo* info = MHD_get_daemon_info(m_daemon, MHD_DAEMON_INFO_BIND_PORT);
    m_port = info ? info->port : m_settings.port;
    return true;
}

void ScoreServer::Run() {
    {
        std::unique_lock lock(m_mutex);
        m_running = true;
        // The condition is tested before waiting, so a Stop that came before Run is not missed.
        m_stopped.wait(lock, [this] { return m_stopRequested; });
    }
    // Shutdown locks m_mutex itself, so the block above has to release it first.
    Shutdown();
    m_running = false;
}

void ScoreServer::Stop() {
    {
        std::lock_guard lock(m_mutex);
        m_stopRequested = true;
    }
    m_stopped.notify_all();
}

void ScoreServer::Shutdown() {
    std::lock_guard lock(m_mutex);
    // A null daemon means Bind did not succeed or an earlier call has finished the work, so
    // repeated calls do no harm.
    if (!m_daemon) return;
    MHD_socket listener = MHD_quiesce_daemon(m_daemon);  // no new connections; the socket is ours now
    // Must come before MHD_stop_daemon, which may not be called while connections are suspended.
    m_committer->Stop();                                  // every waiting submission answered
    // Waits for the serving threads with m_mutex held; the callbacks above never take that mutex,
    // so they can finish.
    MHD_stop_daemon(m_daemon);
    m_daemon = nullptr;
    // After quiescing, the daemon no longer closes the listening socket, so it would stay open
    // without this.
    if (listener != MHD_INVALID_SOCKET) close(listener);
}
