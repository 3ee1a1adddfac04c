// server_load: the score server under load on loopback, beside servers that
// only answer "OK", in one run, so that every ratio compares figures of the
// same moment on the same machine. See bench/README.md.
//
//   server_load [--seconds S] [--clients 1,16,64] [--only TEXT]
//               [--soak S [--soak-entries N]] [--crowd S] [--shared S]
//
// --soak: a store of N entries (3 000 000) over 1 000 games, submissions
// flowing, 8 clients asking for the list of games in a loop and one reading
// a small board, for S seconds; the largest size of the write-ahead log.
// --crowd: 2 400 connections trickling from 40 loopback addresses against
// max_connections = 2 000, and one player submitting, for S seconds.
// --shared: 64, 256 and 512 players on one address, a connection a request,
// against the default bound per address, S seconds each.
//
// PostgreSQL cases run when ZN_PG_TEST_DSN names a server (./dev bench-server
// starts a throwaway one).
#include <fcntl.h>
#include <httplib.h>
#include <microhttpd.h>
#include <unistd.h>

#include <atomic>
#include <chrono>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include "bench/server/LoadClient.h"
#include "tools/scoreserver/ScoreServer.h"

namespace {

const SignKeys kKeys{"BenchHead1", "BenchTail1"};

std::string SignedTarget(int client, long long n) {
    std::string params = "~game=Bench1.0&c" + std::to_string(client) + "n" + std::to_string(n) + "=" +
                         std::to_string(n % 1000) + "@20070620194712";
    return "/scoredb/ss1.php?~sig=" + Md5Hex(kKeys.head + params + kKeys.tail) + "&" + params;
}

std::string BoardTarget(int, long long) { return "/scoredb/highscores?game=Board1.0"; }
std::string OkTarget(int, long long) { return "/ok"; }

// A server that answers "OK" and does nothing else, on cpp-httplib.
class BareHttplib {
public:
    BareHttplib() {
        m_server.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("OK\n", "text/plain"); });
        // Without these every answer would wait for a delayed acknowledgement,
        // and every fifth request would cost a new connection.
        m_server.set_tcp_nodelay(true);
        m_server.set_keep_alive_max_count(1 << 30);
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) std::this_thread::yield();
    }
    ~BareHttplib() {
        m_server.stop();
        m_thread.join();
    }
    int Port() const { return m_port; }

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
};

// The same on libmicrohttpd, with the score server's threading; or, with
// `bytes`, a fixed page of that size (a leaderboard page is about 10 KB).
class BareMhd {
public:
    explicit BareMhd(size_t bytes = 0) : m_body(bytes ? std::string(bytes, 'x') : std::string("OK\n")) {
        unsigned threads = static_cast<unsigned>(std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 2, 8));
        m_daemon = MHD_start_daemon(MHD_USE_AUTO_INTERNAL_THREAD, 0, nullptr, nullptr, &Answer, this,
                                    MHD_OPTION_THREAD_POOL_SIZE, threads, MHD_OPTION_CONNECTION_LIMIT, 1000u,
                                    MHD_OPTION_END);
        m_port = MHD_get_daemon_info(m_daemon, MHD_DAEMON_INFO_BIND_PORT)->port;
    }
    ~BareMhd() { MHD_stop_daemon(m_daemon); }
    int Port() const { return m_port; }

private:
    static MHD_Result Answer(void* cls, MHD_Connection* connection, const char*, const char*, const char*, const char*,
                             size_t*, void** context) {
        // Answering on the first call, before the library knows there is no
        // body, would cost the connection.
        static int started;
        if (!*context) {
            *context = &started;
            return MHD_YES;
        }
        std::string& body = static_cast<BareMhd*>(cls)->m_body;
        MHD_Response* response = MHD_create_response_from_buffer(body.size(), body.data(), MHD_RESPMEM_PERSISTENT);
        MHD_Result queued = MHD_queue_response(connection, 200, response);
        MHD_destroy_response(response);
        return queued;
    }
    std::string m_body;
    MHD_Daemon* m_daemon = nullptr;
    int m_port = 0;
};

// The score server on its own store, with a leaderboard of 2 000 entries,
// half of them tied.
class Instance {
public:
    explicit Instance(const std::string& location, int cacheMillis = 1000, bool fullSync = true,
                      int maxConnections = 1000, int perClient = 0) {
        std::string error;
        StoreOptions options;
        options.sqliteFullSync = fullSync;
        m_store = OpenScoreStore(location, error, options);
        if (!m_store) {
            std::fprintf(stderr, "server_load: %s\n", error.c_str());
            std::exit(1);
        }
        ScoreServerSettings settings = DefaultScoreServerSettings();
        settings.port = 0;
        settings.keys = kKeys;
        settings.maxConnectionsPerClient = perClient;  // 0 by default: every client comes from loopback
        settings.leaderboardCacheMillis = cacheMillis;
        settings.maxConnections = maxConnections;
        m_server = std::make_unique<ScoreServer>(*m_store, settings);
        if (!m_server->Bind(error)) {
            std::fprintf(stderr, "server_load: %s\n", error.c_str());
            std::exit(1);
        }
        m_thread = std::thread([this] { m_server->Run(); });
    }
    ~Instance() {
        m_server->Stop();
        m_thread.join();
    }
    void Fill() {
        std::string error;
        for (int i = 0; i < 200; ++i) {
            std::vector<ScoreEntry> entries;
            for (int k = 0; k < 10; ++k)
            {
                std::string name = "p";
                name += std::to_string(i * 10 + k);  // (a concatenation here trips GCC 12's -Wrestrict)
                entries.push_back({name, k < 5 ? 5000 : i * 10 + k, "20070620194712"});
            }
            m_store->Add("Board1.0", entries, error);
        }
    }
    int Port() const { return m_server->Port(); }

private:
    std::unique_ptr<ScoreStore> m_store;
    std::unique_ptr<ScoreServer> m_server;
    std::thread m_thread;
};

// What the SQLite store commits on its own, without HTTP: groups of `group`
// one-entry submissions, one AddGroup a group, durable: the entries clients
// 0 to group - 1 send as their n-th, as if every client had one submission in
// each group. No server can answer more submissions than this on the disk.
double StoreAloneRate(const std::string& path, size_t group, double seconds) {
    std::string error;
    std::unique_ptr<ScoreStore> store = OpenScoreStore(path, error);
    if (!store) return 0;
    std::vector<PendingAdd> items(group);
    std::vector<PendingAdd*> pointers;
    for (PendingAdd& item : items) pointers.push_back(&item);
    long long groups = 0;
    auto start = std::chrono::steady_clock::now();
    auto end = start + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        for (size_t c = 0; c < group; ++c) {
            std::string name = "c";
            name += std::to_string(c);  // (a concatenation here trips GCC 12's -Wrestrict)
            name += 'n';
            name += std::to_string(groups);
            items[c] = {"Bench1.0", {{name, static_cast<int>(groups % 1000), "20070620194712"}}};
        }
        if (!store->AddGroup(pointers, error)) return 0;
        ++groups;
    }
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return static_cast<double>(groups) * static_cast<double>(group) / elapsed;
}

// How often a second this disk writes one 4 KiB page and flushes it
// (fdatasync): what every durable commit waits for at least once.
double FlushRate(const std::filesystem::path& dir, double seconds) {
    std::string path = (dir / "flush.dat").string();
    int fd = open(path.c_str(), O_RDWR | O_CREAT, 0600);
    if (fd < 0) return 0;
    char page[4096] = {1};
    long long n = 0;
    bool written = pwrite(fd, page, sizeof page, 0) == static_cast<ssize_t>(sizeof page) && fsync(fd) == 0;
    auto start = std::chrono::steady_clock::now();
    auto end = start + std::chrono::duration<double>(seconds);
    while (written && std::chrono::steady_clock::now() < end) {
        written = pwrite(fd, page, sizeof page, 0) == static_cast<ssize_t>(sizeof page) && fdatasync(fd) == 0;
        ++n;
    }
    close(fd);
    std::filesystem::remove(path);
    return written ? static_cast<double>(n) / std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() : 0;
}

std::string GameListTarget(int, long long) { return "/scoredb/highscores"; }

void SoakRow(const char* what, const LoadResult& result) {
    std::printf("| %s | %.0f | %.2f | %.2f | %lld |\n", what, result.Rate(), result.Millis(0.5), result.Millis(0.99),
                result.failed);
}

// The list of games asked for in a loop beside submissions, on a large
// store: what it costs the others, and how large the log grows.
void RunSoak(const std::filesystem::path& dir, double seconds, long long entries) {
    std::string path = (dir / "soak.db").string(), error;
    auto fillStart = std::chrono::steady_clock::now();
    {
        StoreOptions fast;
        fast.sqliteFullSync = false;
        std::unique_ptr<ScoreStore> store = OpenScoreStore(path, error, fast);
        if (!store) return;
        std::vector<PendingAdd> items(256);
        std::vector<PendingAdd*> pointers;
        for (PendingAdd& item : items) pointers.push_back(&item);
        for (long long n = 0; n < entries;) {
            for (PendingAdd& item : items) {
                item.game = "Soak" + std::to_string(n % 1000) + ".0";
                item.entries.clear();
                for (int k = 0; k < 10; ++k, ++n) {
                    std::string name = "p";
                    name += std::to_string(n);
                    item.entries.push_back({name, static_cast<int>(n % 100000), "20070620194712"});
                }
            }
            if (!store->AddGroup(pointers, error)) {
                std::fprintf(stderr, "server_load: %s\n", error.c_str());
                return;
            }
        }
    }
    double filled = std::chrono::duration<double>(std::chrono::steady_clock::now() - fillStart).count();
    Instance server(path);
    server.Fill();
    std::atomic<bool> done{false};
    std::atomic<long long> largestWal{0};
    std::thread watch([&] {
        while (!done) {
            std::error_code ec;
            auto size = static_cast<long long>(std::filesystem::file_size(path + "-wal", ec));
            if (!ec && size > largestWal) largestWal = size;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    // The baseline of the same run: the same submissions and board without
    // anyone asking for the list.
    double baseSeconds = std::min(seconds / 5, 30.0);
    LoadResult baseSubmissions, baseBoard;
    {
        std::thread b([&] { baseSubmissions = RunLoad({server.Port()}, 4, baseSeconds, SignedTarget); });
        baseBoard = RunLoad({server.Port()}, 1, baseSeconds, BoardTarget);
        b.join();
    }
    LoadResult lists, submissions, board;
    std::thread a([&] { lists = RunLoad({server.Port()}, 8, seconds, GameListTarget); });
    std::thread b([&] { submissions = RunLoad({server.Port()}, 4, seconds, SignedTarget); });
    std::thread c([&] { board = RunLoad({server.Port()}, 1, seconds, BoardTarget); });
    a.join();
    b.join();
    c.join();
    done = true;
    watch.join();
    std::printf("\nSoak: %lld entries over 1 000 games (filled in %.0f s), %.0f s of load:\n\n", entries, filled, seconds);
    std::printf("| load | rate | p50 | p99 | failed |\n|---|---:|---:|---:|---:|\n");
    SoakRow("list of games, 8 clients in a loop", lists);
    SoakRow("submissions, 4 clients", submissions);
    SoakRow("small board (2 000 entries), 1 client", board);
    std::printf("| baseline (%.0f s before, no list asked): submissions, 4 clients | %.0f | %.2f | %.2f | %lld |\n",
                baseSeconds, baseSubmissions.Rate(), baseSubmissions.Millis(0.5), baseSubmissions.Millis(0.99),
                baseSubmissions.failed);
    std::printf("| baseline: small board, 1 client | %.0f | %.2f | %.2f | %lld |\n", baseBoard.Rate(),
                baseBoard.Millis(0.5), baseBoard.Millis(0.99), baseBoard.failed);
    std::printf("\nLargest write-ahead log: %.1f MB\n", static_cast<double>(largestWal) / 1e6);
}

// Many connections trickling from many addresses, past max_connections: a
// player must not wait behind them.
void RunCrowd(const std::filesystem::path& dir, double seconds) {
    Instance server((dir / "crowd.db").string(), 1000, true, 2000);
    LoadResult alone = RunLoad({server.Port()}, 1, seconds, SignedTarget);
    Trickler crowd(server.Port(), 2400, 1000, 40);
    // Entries of their own: the same ones again would cost no commit.
    LoadResult among = RunLoad({server.Port()}, 1, seconds, [](int c, long long n) { return SignedTarget(c + 1, n); });
    std::printf("\nA player submitting, alone: p50 %.2f ms, p99 %.2f ms; with 2 400 connections trickling from 40 "
                "addresses (max_connections 2 000; %d open at the end, %lld closed by the server and made again): "
                "p50 %.2f ms, p99 %.2f ms, slowest %.2f ms, failed %lld of %lld\n",
                alone.Millis(0.5), alone.Millis(0.99), crowd.Open(), crowd.Reconnects(), among.Millis(0.5),
                among.Millis(0.99), among.Millis(1.0), among.failed, among.answered + among.failed);
}

// Players behind one address, each with a connection a request, against the
// default bound of requests in progress per address.
void RunShared(const std::filesystem::path& dir, double seconds) {
    int bound = DefaultScoreServerSettings().maxConnectionsPerClient;
    Instance server((dir / "shared.db").string(), 1000, true, 1000, bound);
    std::printf("\nPlayers on one address, a new connection a request, max_connections_per_client = %d:\n\n", bound);
    std::printf("| players | submissions / s | p50 | p99 | failed (429 or no answer) |\n|---:|---:|---:|---:|---:|\n");
    for (int players : {64, 256, 512}) {
        LoadResult result = RunLoad({server.Port()}, players, seconds,
                                    [players](int c, long long n) { return SignedTarget(c + 100 * players, n); },
                                    200, true);
        std::printf("| %d | %.0f | %.2f | %.2f | %lld of %lld |\n", players, result.Rate(), result.Millis(0.5),
                    result.Millis(0.99), result.failed, result.failed + result.answered);
        std::fflush(stdout);
    }
}

struct Baseline {
    double httplib = 0, mhd = 0;
};

std::string g_only;  // --only TEXT: the cases whose name holds TEXT (and the baselines)

bool Wanted(const char* what) { return g_only.empty() || std::string(what).find(g_only) != std::string::npos; }

void Row(const char* what, int clients, const LoadResult& result, const Baseline& base) {
    std::printf("| %s | %d | %.0f | %.2f | %.2f | %s | %s | %lld |\n", what, clients, result.Rate(), result.Millis(0.5),
                result.Millis(0.99), base.httplib > 0 ? std::to_string(result.Rate() / base.httplib).substr(0, 4).c_str() : "-",
                base.mhd > 0 ? std::to_string(result.Rate() / base.mhd).substr(0, 4).c_str() : "-", result.failed);
    std::fflush(stdout);
}

std::vector<int> ReadList(const char* text) {
    std::vector<int> out;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) out.push_back(std::atoi(item.c_str()));
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 3, soakSeconds = 0, crowdSeconds = 0, sharedSeconds = 0;
    long long soakEntries = 3000000;
    std::vector<int> clientCounts{1, 16, 64};
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string arg = argv[i];
        if (arg == "--seconds") seconds = std::atof(argv[i + 1]);
        else if (arg == "--clients") clientCounts = ReadList(argv[i + 1]);
        else if (arg == "--only") g_only = argv[i + 1];
        else if (arg == "--soak") soakSeconds = std::atof(argv[i + 1]);
        else if (arg == "--soak-entries") soakEntries = std::atoll(argv[i + 1]);
        else if (arg == "--crowd") crowdSeconds = std::atof(argv[i + 1]);
        else if (arg == "--shared") sharedSeconds = std::atof(argv[i + 1]);
    }
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("zn_server_load_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    if (soakSeconds > 0 || crowdSeconds > 0 || sharedSeconds > 0) {
        if (soakSeconds > 0) RunSoak(dir, soakSeconds, soakEntries);
        if (crowdSeconds > 0) RunCrowd(dir, crowdSeconds);
        if (sharedSeconds > 0) RunShared(dir, sharedSeconds);
        std::filesystem::remove_all(dir);
        return 0;
    }
    const char* dsn = std::getenv("ZN_PG_TEST_DSN");
    std::string pgLocation;
    if (dsn && *dsn) {
        // A schema of its own, made by the first store's connection string.
        std::string schema = "zn_bench_" + std::to_string(getpid());
        std::string create = std::string("psql \"") + dsn + "\" -qc 'CREATE SCHEMA " + schema + "' >/dev/null 2>&1";
        if (std::system(create.c_str()) == 0) pgLocation = std::string("pg:") + dsn + " options='-csearch_path=" + schema + "'";
    }

    std::printf("%u cores; %.1f s a case; rates per second, latencies in ms.\n\n", std::thread::hardware_concurrency(),
                seconds);
    std::printf("| case | clients | rate | p50 | p99 | / bare httplib | / bare MHD | failed |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|---:|\n");
    BareHttplib bareHttplib;
    BareMhd bareMhd;
    BareMhd barePage(10000);
    Instance sqlite((dir / "scores.db").string());
    sqlite.Fill();
    Instance uncached((dir / "scores.db").string(), 0);  // the same file, every page made afresh
    Instance normalSync((dir / "normal.db").string(), 1000, false);
    std::unique_ptr<Instance> pg;
    std::vector<std::unique_ptr<Instance>> pgThree;
    if (!pgLocation.empty()) {
        pg = std::make_unique<Instance>(pgLocation);
        pg->Fill();
        for (int i = 0; i < 3; ++i) pgThree.push_back(std::make_unique<Instance>(pgLocation));
    }
    Baseline widest;  // the bare servers at the most clients asked for
    for (int clients : clientCounts) {
        Baseline base;
        LoadResult httplibOk = RunLoad({bareHttplib.Port()}, clients, seconds, OkTarget);
        Row("bare \"OK\", cpp-httplib", clients, httplibOk, base);
        LoadResult mhdOk = RunLoad({bareMhd.Port()}, clients, seconds, OkTarget);
        Row("bare \"OK\", libmicrohttpd", clients, mhdOk, base);
        if (Wanted("leaderboard")) Row("bare 10 KB page, libmicrohttpd", clients, RunLoad({barePage.Port()}, clients, seconds, OkTarget), base);
        base = {httplibOk.Rate(), mhdOk.Rate()};
        widest = base;
        std::vector<int> three;
        for (auto& instance : pgThree) three.push_back(instance->Port());
        const struct {
            const char* what;
            std::vector<int> ports;
            std::string (*target)(int, long long);
        } cases[] = {
            {"submission, SQLite", {sqlite.Port()}, SignedTarget},
            {"submission, SQLite, sqlite_sync = normal", {normalSync.Port()}, SignedTarget},
            {"leaderboard, SQLite", {sqlite.Port()}, BoardTarget},
            {"leaderboard, SQLite, no page cache", {uncached.Port()}, BoardTarget},
            {"submission, PostgreSQL, 1 instance", {pg ? pg->Port() : 0}, SignedTarget},
            {"leaderboard, PostgreSQL, 1 instance", {pg ? pg->Port() : 0}, BoardTarget},
            {"submission, PostgreSQL, 3 instances", three, SignedTarget},
        };
        for (const auto& one : cases)
            if (!one.ports.empty() && one.ports[0] != 0 && Wanted(one.what))
                Row(one.what, clients, RunLoad(one.ports, clients, seconds, one.target), base);
    }
    // The bounds below the server: the store and the disk on their own.
    if (Wanted("submission, SQLite") && widest.httplib > 0) {
        std::printf("\nWithout HTTP, in the same run (ratios to bare cpp-httplib at %d clients):\n",
                    clientCounts.empty() ? 0 : clientCounts.back());
        for (size_t group : {size_t{32}, size_t{64}}) {
            double rate = StoreAloneRate((dir / ("alone" + std::to_string(group) + ".db")).string(), group, seconds);
            std::printf("- the SQLite store alone, groups of %zu: %.0f entries/s (%.2f)\n", group, rate,
                        rate / widest.httplib);
        }
        double flushes = FlushRate(dir, seconds);
        std::printf("- one 4 KiB page written and flushed (fdatasync): %.0f/s, %.0f us each\n", flushes,
                    flushes > 0 ? 1e6 / flushes : 0);
    }
    // 200 connections trickling a byte a second, and one client submitting.
    {
        Trickler slow(sqlite.Port(), 200, 1000);
        LoadResult result = RunLoad({sqlite.Port()}, 1, seconds, SignedTarget);
        std::printf("\nWith 200 connections trickling a byte a second (%d still open): submissions %.0f/s, p50 %.2f ms, "
                    "p99 %.2f ms, slowest %.2f ms, failed %lld\n",
                    slow.Open(), result.Rate(), result.Millis(0.5), result.Millis(0.99), result.Millis(1.0),
                    result.failed);
    }
    std::filesystem::remove_all(dir);
    return 0;
}
