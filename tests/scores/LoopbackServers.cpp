#include "tests/scores/LoopbackServers.h"

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>

namespace {

// Process id and counter make the name unique among running processes and among calls, such as
// zn_scores_4711_0. A directory left by an earlier process with the same id is removed first, so a
// store starts empty.
std::filesystem::path FreshDir(const char* prefix) {
    static std::atomic<int> counter{0};
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                (std::string(prefix) + std::to_string(getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace

RealScoreServer::RealScoreServer(SignKeys keys) : m_dir(FreshDir("zn_scores_")) {
    std::string error;
    m_store = OpenScoreStore((m_dir / "scores.db").string(), error);
    if (!m_store) throw std::runtime_error(error);
    ScoreServerSettings settings = DefaultScoreServerSettings();
    // Port 0 lets the system choose a free port, so the real number is known only after Bind.
    settings.port = 0;
    // Only the head decides: with an empty head the default keys stay, whatever the tail holds.
    if (!keys.head.empty()) settings.keys = keys;
    m_server = std::make_unique<ScoreServer>(*m_store, settings);
    if (!m_server->Bind(error)) throw std::runtime_error(error);
    // The wait below keeps a short test from reaching Stop() in the destructor before Run() has
    // begun.
    m_thread = std::thread([this] { m_server->Run(); });
    while (!m_server->IsRunning()) std::this_thread::yield();
}

// The order matters: Stop() lets Run() return so that the join can end, the server goes before the
// store it works on, and the store goes before the directory with its database file.
RealScoreServer::~RealScoreServer() {
    m_server->Stop();
    m_thread.join();
    m_server.reset();
    m_store.reset();
    std::filesystem::remove_all(m_dir);
}

std::string RealScoreServer::Site() const { return "http://127.0.0.1:" + std::to_string(Port()) + "/"; }

std::string RealScoreServer::Page(const std::string& game) const {
    httplib::Client client("127.0.0.1", Port());
    httplib::Params params{{"game", game}};
    auto res = client.Get("/scoredb/highscores", params, httplib::Headers());
    return res && res->status == 200 ? res->body : std::string();
}

AnswerServer::AnswerServer(Mode mode, std::string text, size_t hugeBytes)
    : m_mode(mode), m_text(std::move(text)), m_hugeBytes(hugeBytes), m_http(std::make_unique<httplib::Server>()) {
    // Runs on the HTTP library's threads, for GET and POST alike. The target is recorded before
    // any answer, so WaitForRequest() returns while a slow request is still held.
    auto answer = [this](const httplib::Request& req, httplib::Response& res) {
        {
            // This lock must end before the switch: the Slow case locks the same mutex again in
            // the same thread, which would deadlock.
            std::lock_guard lock(m_mutex);
            m_targets.push_back(req.target);
        }
        m_changed.notify_all();
        switch (m_mode) {
        case Mode::Text:
            res.set_content(m_text, "text/plain");
            break;
        case Mode::Slow: {
            std::unique_lock lock(m_mutex);
            // The flag remembers the release, so a Release() that came before this wait is not
            // missed.
            m_changed.wait(lock, [this] { return m_released; });
            res.set_content(m_text, "text/plain");
            break;
        }
        case Mode::Endless:
            res.set_chunked_content_provider("text/plain", [this](size_t offset, httplib::DataSink& sink) {
                if (offset == 0) return sink.write(m_text.data(), m_text.size());
                std::unique_lock lock(m_mutex);
                // The wait also sets the pace: at most 16 KB every 10 ms, instead of flooding the
                // client.
                if (m_changed.wait_for(lock, std::chrono::milliseconds(10), [this] { return m_released; })) {
                    sink.done();
                    return true;
                }
                // Writing can block on a client that reads slowly; with the lock held, Release()
                // and Targets() would block too.
                lock.unlock();
                static const std::string blanks(16 * 1024, ' ');
                return sink.write(blanks.data(), blanks.size());
            });
            break;
        case Mode::Huge:
            // The announced length counts the "OK" as well: 8388608 bytes of filler make 8388610.
            // The library calls the provider again with a new offset until all is sent, here 128
            // pieces of 64 KB after the "OK".
            res.set_content_provider(
                m_hugeBytes + 2, "text/plain", [this](size_t offset, size_t length, httplib::DataSink& sink) {
                    static const std::string filler(64 * 1024, 'x');
                    if (offset == 0) return sink.write("OK", 2);
                    {
                        std::lock_guard lock(m_mutex);
                        // Returning false breaks off the answer, so the destructor need not wait
                        // for the rest of the filler.
                        if (m_released) return false;
                    }
                    return sink.write(filler.data(), std::min(length, filler.size()));
                });
            break;
        case Mode::CutOff:
            // The text has to be shorter than the 100 bytes promised, or the client would not
            // notice the cut.
            res.set_content_provider(100, "text/plain", [this](size_t, size_t, httplib::DataSink& sink) {
                sink.write(m_text.data(), m_text.size());
                return false;  // hang up
            });
            break;
        }
    };
    m_http->Get("/scoredb/ss1.php", answer);
    m_http->Post("/scoredb/ss1.php", answer);
    // The site root answers the connection check (HEAD goes to the GET handler).
    m_http->Get("/", [](const httplib::Request&, httplib::Response& res) { res.set_content("site", "text/plain"); });
    // Binding comes before the thread starts, so the port is known and set before anyone can ask
    // for Site().
    m_port = m_http->bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_http->listen_after_bind(); });
    while (!m_http->is_running()) std::this_thread::yield();
}

// Held handlers are released first; one still waiting would keep the server from stopping and the
// join from ending.
AnswerServer::~AnswerServer() {
    Release();
    m_http->stop();
    m_thread.join();
}

std::string AnswerServer::Site() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }

// The release is for good: later slow requests are answered at once.
void AnswerServer::Release() {
    {
        std::lock_guard lock(m_mutex);
        m_released = true;
    }
    m_changed.notify_all();
}

std::vector<std::string> AnswerServer::Targets() {
    std::lock_guard lock(m_mutex);
    return m_targets;
}

// True at once when a request has come at any time before, since the list is never emptied.
bool AnswerServer::WaitForRequest(double seconds) {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return !m_targets.empty(); });
}

int UnusedLoopbackPort() {
    // Bind a port, then close it: nothing listens there afterwards.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, so the system picks one at bind; getsockname then reads it back.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t size = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size);
    close(fd);
    return ntohs(addr.sin_port);
}

StalledListener::StalledListener() {
    m_listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(m_listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    // With a backlog of 0 Linux still queues a connection, so four attempts are made to be sure
    // the queue is full.
    listen(m_listener, 0);
    socklen_t size = sizeof addr;
    getsockname(m_listener, reinterpret_cast<sockaddr*>(&addr), &size);
    m_port = ntohs(addr.sin_port);
    // Fill the accept queue; later handshakes get no answer.
    for (int i = 0; i < 4; ++i) {
        int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        // The sockets do not block, since an attempt beyond the queue would otherwise hang this
        // constructor. They stay open until the destructor, or their places would become free.
        connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        m_fillers.push_back(fd);
    }
    // Time for the handshakes that still fit to complete before a test connects.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

StalledListener::~StalledListener() {
    for (int fd : m_fillers) close(fd);
    close(m_listener);
}

std::string StalledListener::Site() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }
