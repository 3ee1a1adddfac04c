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
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

#include "scores/ScoreKeys.h"
#include "scores/ScoreWire.h"
#include "tools/scoreserver/ConnectionWatch.h"
#include "tools/scoreserver/GroupCommitter.h"
#include "tools/scoreserver/LeaderboardPage.h"
#include "tools/scoreserver/PageCache.h"
#include "tools/scoreserver/ServerLog.h"
#include "tools/scoreserver/ServerMetrics.h"
#include "tools/scoreserver/StoreHealth.h"

using Clock = std::chrono::steady_clock;

namespace {

const std::string kScorePath = std::string("/") + zn_score_wire::kScorePath;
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

struct ScoreServer::Exchange {
    std::string target;  // the request target exactly as received
    std::string client;
    std::string method;
    Clock::time_point start = Clock::now();
    bool headersSeen = false;
    size_t bodyBytes = 0;
    // Set by the writer thread before it resumes the connection.
    GroupCommitter::Outcome outcome = GroupCommitter::Outcome::Stopped;
    std::atomic<bool> committed{false};
    std::string game;  // for the access log
    size_t entries = 0;
    int status = 0;  // the answer queued, 0 before
    bool counted = false;  // among its client's requests in progress
};

// The library's callbacks, with access to the server's parts.
struct ServerCallbacks {
    using Exchange = ScoreServer::Exchange;

    static MHD_Result Answer(ScoreServer& server, MHD_Connection* connection, Exchange& exchange, int status,
                             const std::string& body, const char* type = kTextType) {
        MHD_Response* response =
            MHD_create_response_from_buffer(body.size(), const_cast<char*>(body.data()), MHD_RESPMEM_MUST_COPY);
        if (!response) return MHD_NO;
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, type);
        MHD_add_response_header(response, "X-Content-Type-Options", "nosniff");
        MHD_add_response_header(response, "Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'");
        // After a malformed or refused request the rest of what the client
        // sent cannot be trusted to start a new one.
        if (status == 400 || status == 413 || status == 414 || status == 429 || status == 431)
            MHD_add_response_header(response, MHD_HTTP_HEADER_CONNECTION, "close");
        MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned>(status), response);
        MHD_destroy_response(response);
        if (queued == MHD_YES) {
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

    // With a window, entries played longer ago than its days (or more than a
    // day ahead: the game's clock may be another zone's) are not stored; the
    // rest of the table is, and the game hears OK as for entries known.
    static void KeepWithinWindow(int days, std::vector<ScoreEntry>& entries) {
        if (days <= 0) return;
        auto text = [](std::chrono::system_clock::time_point at) {
            std::time_t t = std::chrono::system_clock::to_time_t(at);
            std::tm utc{};
            gmtime_r(&t, &utc);
            char out[16];
            std::strftime(out, sizeof out, "%Y%m%d%H%M%S", &utc);
            return std::string(out);
        };
        auto now = std::chrono::system_clock::now();
        std::string from = text(now - std::chrono::hours(24) * days), to = text(now + std::chrono::hours(24));
        std::erase_if(entries, [&](const ScoreEntry& entry) { return entry.time < from || entry.time > to; });
    }

    static MHD_Result Submit(ScoreServer& server, MHD_Connection* connection, Exchange& exchange) {
        if (exchange.committed.load(std::memory_order_acquire)) {
            if (exchange.outcome == GroupCommitter::Outcome::Stored) return Text(server, connection, exchange, 200, zn_score_wire::kAcceptedAnswer);
            if (exchange.outcome == GroupCommitter::Outcome::TimedOut)
                return Text(server, connection, exchange, 503, "storage slow");
            return Text(server, connection, exchange, 503, "storage failed");
        }
        size_t mark = exchange.target.find('?');
        std::string_view query;
        if (mark != std::string::npos) query = std::string_view(exchange.target).substr(mark + 1);
        ScoreSubmission submission;
        std::string reason = ParseScoreRequest(query, server.m_settings.keys, server.m_settings.limits, submission);
        if (!reason.empty()) return Text(server, connection, exchange, reason == "bad signature" ? 403 : 400, reason);
        exchange.game = submission.game;
        exchange.entries = submission.entries.size();
        KeepWithinWindow(server.m_settings.submissionWindowDays, submission.entries);
        if (submission.entries.empty()) return Text(server, connection, exchange, 200, zn_score_wire::kAcceptedAnswer);
        // Wait for the commit without holding the serving thread; the
        // writer resumes the connection, and this runs again.
        MHD_suspend_connection(connection);
        ScoreServer* owner = &server;
        Exchange* waiting = &exchange;
        server.m_committer->Submit(
            {std::move(submission.game), std::move(submission.entries)},
            [owner, waiting, connection](GroupCommitter::Outcome outcome, const std::string& error,
                                         const PendingAdd& stored) {
                if (outcome == GroupCommitter::Outcome::Failed || outcome == GroupCommitter::Outcome::TimedOut)
                    StoreFailed(*owner, "storing a submission", error);
                // Before the answer: whoever heard "OK" sees the entry on the board.
                if (outcome == GroupCommitter::Outcome::Stored) {
                    owner->m_pages->Invalidate();
                    if (stored.newGame) owner->m_gamePages->Invalidate();
                }
                waiting->outcome = outcome;
                waiting->committed.store(true, std::memory_order_release);
                MHD_resume_connection(connection);
            });
        return MHD_YES;
    }

    static MHD_Result Board(ScoreServer& server, MHD_Connection* connection, Exchange& exchange) {
        const char* game = MHD_lookup_connection_value(connection, MHD_GET_ARGUMENT_KIND, "game");
        std::string id = game ? game : "";
        exchange.game = id;
        if (id.size() > server.m_settings.limits.maxGameBytes)
            return Text(server, connection, exchange, 400, "no leaderboard");
        if (!game) return GameList(server, connection, exchange);
        const std::string key = "game:" + id;
        PageCache::Page page = server.m_pages->Find(key);
        if (!page) {
            std::uint64_t generation = server.m_pages->Generation();
            std::string error;
            std::vector<ScoreEntry> entries;
            if (!server.m_store.Top(id, server.m_settings.leaderboardSize, entries, error)) {
                StoreFailed(server, "reading a leaderboard", error);
                return Text(server, connection, exchange, 503, "no leaderboard");
            }
            page = std::make_shared<const std::string>(LeaderboardPage(id, entries));
            server.m_pages->Put(key, page, generation);
        }
        return Answer(server, connection, exchange, 200, *page, "text/html; charset=utf-8");
    }

    // A page of the list of games: read from the games' own table, one
    // page at a time, and kept until a new game comes.
    static MHD_Result GameList(ScoreServer& server, MHD_Connection* connection, Exchange& exchange) {
        const char* after = MHD_lookup_connection_value(connection, MHD_GET_ARGUMENT_KIND, "after");
        std::string from = after ? after : "";
        if (from.size() > server.m_settings.limits.maxGameBytes)
            return Text(server, connection, exchange, 400, "no leaderboard");
        const std::string key = "after:" + from;
        PageCache::Page page = server.m_gamePages->Find(key);
        if (!page) {
            std::uint64_t generation = server.m_gamePages->Generation();
            std::string error;
            std::vector<std::string> games;
            int size = std::max(1, server.m_settings.gamesPageSize);
            if (!server.m_store.Games(from, size + 1, games, error)) {
                StoreFailed(server, "reading the list of games", error);
                return Text(server, connection, exchange, 503, "no leaderboard");
            }
            std::string next;
            if (games.size() > static_cast<size_t>(size)) {
                games.resize(static_cast<size_t>(size));
                next = games.back();
            }
            page = std::make_shared<const std::string>(GameListPage(games, kBoardPath, next));
            server.m_gamePages->Put(key, page, generation);
        }
        return Answer(server, connection, exchange, 200, *page, "text/html; charset=utf-8");
    }

    // GET /healthz: from what is known; ?deep=1 (the admin's token) probes now.
    static MHD_Result Health(ScoreServer& server, MHD_Connection* connection, Exchange& exchange) {
        std::string problem;
        if (MHD_lookup_connection_value(connection, MHD_GET_ARGUMENT_KIND, "deep")) {
            const char* auth = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_AUTHORIZATION);
            const std::string& token = server.m_settings.adminToken;
            if (token.empty() || !auth || !SameSecret(auth, "Bearer " + token))
                return Text(server, connection, exchange, 403, "forbidden");
            problem = server.m_health->ProbeNow();
        } else {
            problem = server.m_health->Problem();
        }
        if (!problem.empty()) return Text(server, connection, exchange, 503, problem);
        return Text(server, connection, exchange, 200, "OK");
    }

    // What the request line and headers must be before anything is served;
    // 0 when they are well-formed, else the status to refuse with.
    static int Malformed(MHD_Connection* connection, const Exchange& exchange, const char* url, const char* version) {
        for (char c : exchange.target)
            if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return 400;
        // The library keeps the request line in one buffer and hands the
        // target on as text, which ends at a NUL: the target's bytes end
        // one space before the version, so a shorter text held a NUL (or
        // more than one space followed it).
        if (url && version && version > url && static_cast<size_t>(version - url) != exchange.target.size() + 1 &&
            version - url < 1 << 20)
            return 400;
        // HTTP/1.1 names its host; a body has one length, never two ways to tell it.
        if (version && std::string_view(version) == MHD_HTTP_VERSION_1_1 &&
            !MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_HOST))
            return 400;
        if (MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH) &&
            MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_TRANSFER_ENCODING))
            return 400;
        return 0;
    }

    static MHD_Result OnRequest(void* cls, MHD_Connection* connection, const char* url, const char* method,
                                const char* version, const char*, size_t* uploadSize, void** context) {
        auto& server = *static_cast<ScoreServer*>(cls);
        auto* exchange = static_cast<Exchange*>(*context);
        if (!exchange) return MHD_NO;  // every request gets one from OnUri
        const ScoreServerSettings& settings = server.m_settings;
        if (!exchange->headersSeen) {
            exchange->headersSeen = true;
            exchange->method = method;
            if (int status = Malformed(connection, *exchange, url, version))
                return Text(server, connection, *exchange, status, "malformed request");
            if (!exchange->counted)
                return Text(server, connection, *exchange, 429, "too many requests from your address");
            const char* length = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
            if (length && std::strtoull(length, nullptr, 10) > settings.maxBodyBytes)
                return Text(server, connection, *exchange, 413, "request too large");
            return MHD_YES;  // the body, if any, comes next
        }
        if (*uploadSize != 0) {
            // A body is counted, never kept: no request needs one. Past the
            // limit the rest is still read (and dropped) for a while, so
            // that the 413 reaches a client that is still sending: closing
            // on bytes unread would reset the connection and lose it.
            exchange->bodyBytes += *uploadSize;
            *uploadSize = 0;
            if (exchange->bodyBytes > 4 * settings.maxBodyBytes + 65536)
                return Text(server, connection, *exchange, 413, "request too large");
            return MHD_YES;
        }
        if (exchange->bodyBytes > settings.maxBodyBytes)
            return Text(server, connection, *exchange, 413, "request too large");
        if (ConnectionWatch::Entry* entry = WatchEntry(connection)) server.m_watch->RequestIn(entry);

        std::string_view path = url, verb = method;
        bool get = verb == "GET" || verb == "HEAD";
        if (exchange->target.size() > settings.maxTargetBytes)
            return Text(server, connection, *exchange, 414, "request too large");
        if (path == kScorePath) {
            // HEAD asks what GET would answer without doing it: a submission
            // cannot be answered without being stored.
            if (verb != "GET" && verb != "POST") return Text(server, connection, *exchange, 405, "method not allowed");
            return Submit(server, connection, *exchange);
        }
        if (path != kBoardPath && path != "/healthz" && path != "/metrics")
            return Text(server, connection, *exchange, 404, "not found");
        if (!get) return Text(server, connection, *exchange, 405, "method not allowed");
        if (path == kBoardPath) return Board(server, connection, *exchange);
        if (path == "/metrics") {
            GroupCommitter::Backlog backlog = server.m_committer->Waiting();
            ServerMetrics::StoreState state{backlog.waiting, std::chrono::duration<double>(backlog.oldest).count(),
                                            server.m_health->Problem().empty(), server.m_store.LogBytes()};
            state.inProgress = server.RequestsInProgress();
            return Answer(server, connection, *exchange, 200, server.m_metrics->Text(state),
                          "text/plain; version=0.0.4; charset=utf-8");
        }
        return Health(server, connection, *exchange);
    }

    // Called with the request line's target before anything is decoded.
    static void* OnUri(void* cls, const char* uri, MHD_Connection* connection) {
        auto& server = *static_cast<ScoreServer*>(cls);
        auto* exchange = new Exchange;
        exchange->target = uri;
        exchange->client = ClientAddress(connection);
        exchange->counted = server.RequestStarted(exchange->client);
        return exchange;
    }

    static void OnCompleted(void* cls, MHD_Connection* connection, void** context, MHD_RequestTerminationCode) {
        auto& server = *static_cast<ScoreServer*>(cls);
        auto* exchange = static_cast<Exchange*>(*context);
        if (!exchange) return;
        *context = nullptr;
        if (exchange->counted) server.RequestEnded(exchange->client);
        bool libraryAnswer = false;
        if (exchange->status == 0) {
            // An answer the library made itself (headers too large, ...):
            // counted where the library tells of it (OnLibraryMessage).
            const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_HTTP_STATUS);
            if (info) exchange->status = static_cast<int>(info->http_status);
            libraryAnswer = info != nullptr;
        }
        auto micros = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - exchange->start).count();
        if (!libraryAnswer) server.m_metrics->Request(exchange->status, static_cast<double>(micros) / 1e6);
        if (server.m_log) {
            std::string_view target = exchange->target;
            server.m_log->Access(exchange->client, exchange->method.empty() ? "-" : exchange->method,
                                 target.substr(0, target.find('?')), exchange->game, exchange->entries,
                                 exchange->status, micros);
        }
        delete exchange;
    }

    // The library's messages: each error answer it makes itself (also to a
    // request line it could not read, before any callback of ours) is told
    // here with its status, and counted; nothing else is kept.
    static void OnLibraryMessage(void* cls, const char* format, va_list args) {
        static const char kErrorAnswer[] = "Error processing request (HTTP response code is %u ('%s')). Closing connection.\n";
        if (std::strcmp(format, kErrorAnswer) != 0) return;
        auto& server = *static_cast<ScoreServer*>(cls);
        server.m_metrics->Request(static_cast<int>(va_arg(args, unsigned)), 0);
    }

    // Before a new connection is taken: past the limit, the connection that
    // has waited longest for its request makes room, so that a player never
    // queues behind clients that hold connections open.
    static MHD_Result OnAccept(void* cls, const sockaddr*, socklen_t) {
        auto& server = *static_cast<ScoreServer*>(cls);
        if (!server.m_accepting) return MHD_NO;
        switch (server.m_watch->MakeRoom(static_cast<size_t>(std::max(1, server.m_settings.maxConnections)))) {
        case ConnectionWatch::Room::Free: return MHD_YES;
        case ConnectionWatch::Room::Made: server.m_metrics->ConnectionDropped(); return MHD_YES;
        case ConnectionWatch::Room::Full: break;
        }
        server.m_metrics->ConnectionRefused();
        return MHD_NO;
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

ScoreServer::ScoreServer(ScoreStore& store, ScoreServerSettings settings, ServerLog* log)
    : m_store(store),
      m_settings(std::move(settings)),
      m_log(log),
      m_metrics(std::make_unique<ServerMetrics>()),
      m_committer(std::make_unique<GroupCommitter>(store, store.Writers(), 256,
                                                   std::chrono::milliseconds(std::max(1, m_settings.commitLimitMillis)))),
      m_health(std::make_unique<StoreHealth>(
          store, *m_committer, std::chrono::milliseconds(std::max(1, m_settings.healthProbeMillis)),
          std::chrono::milliseconds(std::max(1, m_settings.commitLimitMillis)),
          [this](const std::string& error) { ServerCallbacks::StoreFailed(*this, "health probe", error); })),
      m_pages(std::make_unique<PageCache>(std::chrono::milliseconds(std::max(0, m_settings.leaderboardCacheMillis)))),
      m_gamePages(
          std::make_unique<PageCache>(std::chrono::milliseconds(std::max(0, m_settings.leaderboardCacheMillis)))),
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
    hints.ai_flags = AI_NUMERICHOST | AI_PASSIVE;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* address = nullptr;
    std::string where = m_settings.bind + ":" + std::to_string(m_settings.port);
    if (getaddrinfo(m_settings.bind.c_str(), std::to_string(m_settings.port).c_str(), &hints, &address) != 0 ||
        !address) {
        error = "cannot listen on " + where + ": not a numeric address";
        return false;
    }
    int threads = m_settings.threads > 0
                      ? m_settings.threads
                      : std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 2, 8);
    unsigned flags = MHD_USE_AUTO_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ERROR_LOG;
    if (address->ai_family == AF_INET6) flags |= MHD_USE_IPv6;
    // The library's own limit (split among its threads, and reached, it
    // stops taking connections: they queue) stays well above ours, which
    // OnAccept keeps; requests per address are counted in OnUri.
    unsigned hardLimit = static_cast<unsigned>(std::max(1, m_settings.maxConnections)) * 2u + 64u * static_cast<unsigned>(threads);
    m_daemon = MHD_start_daemon(
        flags, static_cast<uint16_t>(m_settings.port), &ServerCallbacks::OnAccept, this, &ServerCallbacks::OnRequest,
        this,
        MHD_OPTION_SOCK_ADDR, address->ai_addr,
        MHD_OPTION_THREAD_POOL_SIZE, static_cast<unsigned>(threads),
        MHD_OPTION_CONNECTION_LIMIT, hardLimit,
        MHD_OPTION_CONNECTION_TIMEOUT, static_cast<unsigned>(std::max(1, m_settings.idleSeconds)),
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, m_settings.maxHeaderBytes,
        MHD_OPTION_LISTEN_BACKLOG_SIZE, 1024u,
        MHD_OPTION_URI_LOG_CALLBACK, &ServerCallbacks::OnUri, this,
        MHD_OPTION_EXTERNAL_LOGGER, &ServerCallbacks::OnLibraryMessage, this,
        MHD_OPTION_NOTIFY_COMPLETED, &ServerCallbacks::OnCompleted, this,
        MHD_OPTION_NOTIFY_CONNECTION, &ServerCallbacks::OnConnection, this,
        MHD_OPTION_END);
    freeaddrinfo(address);
    if (!m_daemon) {
        error = "cannot listen on " + where;
        return false;
    }
    const MHD_DaemonInfo* info = MHD_get_daemon_info(m_daemon, MHD_DAEMON_INFO_BIND_PORT);
    m_port = info ? info->port : m_settings.port;
    return true;
}

bool ScoreServer::RequestStarted(const std::string& client) {
    if (m_settings.maxConnectionsPerClient <= 0) return true;
    std::lock_guard lock(m_clientsMutex);
    int& count = m_inProgress[client];
    if (count >= m_settings.maxConnectionsPerClient) {
        if (count == 0) m_inProgress.erase(client);
        return false;
    }
    ++count;
    return true;
}

long long ScoreServer::RequestsInProgress() {
    if (m_settings.maxConnectionsPerClient <= 0) return -1;
    std::lock_guard lock(m_clientsMutex);
    long long total = 0;
    for (const auto& [client, count] : m_inProgress) total += count;
    return total;
}

void ScoreServer::RequestEnded(const std::string& client) {
    std::lock_guard lock(m_clientsMutex);
    auto found = m_inProgress.find(client);
    if (found != m_inProgress.end() && --found->second <= 0) m_inProgress.erase(found);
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
    if (!m_daemon) return;
    // No new connections (OnAccept closes them; the library's own quiesce
    // races with its threads), then every waiting submission answered.
    m_accepting = false;
    m_committer->Stop();
    MHD_stop_daemon(m_daemon);
    m_daemon = nullptr;
}
