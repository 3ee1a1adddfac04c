// Three server processes over one PostgreSQL database, as a maker runs them
// behind a load balancer: submissions spread over all three, one is killed
// with SIGKILL under load, and every submission answered "OK" is stored
// exactly once. Runs when ZN_PG_TEST_DSN names a server.
#include <gtest/gtest.h>
#include <httplib.h>
#include <libpq-fe.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "tools/scoreserver/ScoreRequest.h"

namespace {

// The servers get these through the configuration file and Target signs with them; the two must
// agree or each request is refused.
const SignKeys kKeys{"InstanceHead1", "InstanceTail1"};

// One server process, started by the constructor and killed at the latest by the destructor.
class Instance {
public:
    // Port 0 lets the system choose, and the server's first line of output tells which port it
    // got. The constructor blocks until that line comes or the output ends. After any failure the
    // port stays 0, which the test checks.
    Instance(const std::string& config, const std::string& store) {
        int out[2];
        if (pipe(out) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(out[1], 1);
            close(out[0]);
            execl(ZN_SCORESERVER_EXE, ZN_SCORESERVER_EXE, "--config", config.c_str(), "--store", store.c_str(),
                  "--port", "0", nullptr);
            _exit(127);
        }
        // The parent must give up its copy of the write end, or fgets would wait forever for a
        // server that died without a word.
        close(out[1]);
        FILE* lines = fdopen(out[0], "r");
        char line[256] = {};
        if (fgets(line, sizeof line, lines)) {
            std::string text = line;
            size_t colon = text.rfind(':');
            if (colon != std::string::npos) m_port = std::atoi(text.c_str() + colon + 1);
        }
        fclose(lines);
    }
    ~Instance() { Kill(); }
    void Kill() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        // Makes a second call harmless: the instance killed in the test is killed again by its
        // destructor, when its process number may belong to another process.
        m_pid = -1;
    }
    int Port() const { return m_port; }

private:
    pid_t m_pid = -1;
    int m_port = 0;
};

// Builds a signed request with one entry. The name goes in unescaped, so it must be plain letters
// and digits; score and time are the same in each request, and the name alone tells them apart.
std::string Target(const std::string& name) {
    std::string params = "~game=Shared1.0&" + name + "=7@20070620194712";
    return "/scoredb/ss1.php?~sig=" + Md5Hex(kKeys.head + params + kKeys.tail) + "&" + params;
}

TEST(Instances, ThreeOverOnePostgresLoseNothingWhenOneIsKilled) {
    const char* dsn = std::getenv("ZN_PG_TEST_DSN");
    if (!dsn || !*dsn) GTEST_SKIP() << "no PostgreSQL test server: set ZN_PG_TEST_DSN";
    PGconn* admin = PQconnectdb(dsn);
    ASSERT_EQ(PQstatus(admin), CONNECTION_OK) << PQerrorMessage(admin);
    // Dropping the schema with CASCADE sends notices, which would otherwise clutter the test's
    // output.
    PQsetNoticeProcessor(admin, [](void*, const char*) {}, nullptr);
    std::string schema = "zn_instances_" + std::to_string(getpid());
    PQclear(PQexec(admin, ("CREATE SCHEMA " + schema).c_str()));
    // The search path sends the servers' unqualified table names into this run's own schema. The
    // option is appended as text, so ZN_PG_TEST_DSN must be in keyword/value form, not a URI.
    std::string store = std::string("pg:") + dsn + " options='-csearch_path=" + schema + "'";

    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("zn_instances_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string config = (dir / "server.conf").string();
    std::ofstream(config) << "sign_head = " << kKeys.head << "\nsign_tail = " << kKeys.tail << "\n";
    // The file holds the signing keys, so only its owner may read it.
    chmod(config.c_str(), 0600);

    std::vector<std::unique_ptr<Instance>> instances;
    for (int i = 0; i < 3; ++i) {
        instances.push_back(std::make_unique<Instance>(config, store));
        ASSERT_GT(instances.back()->Port(), 0);
    }

    std::mutex mutex;
    std::set<std::string> answeredOk;
    std::atomic<int> oks{0};
    std::atomic<bool> stop{false};
    // One limit for the whole run, shared by the clients and by waitFor, so that a hang ends in a
    // failed check.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    std::vector<std::thread> clients;
    for (int c = 0; c < 9; ++c) {
        // The client's number is captured by value because the loop changes it while the threads
        // run.
        clients.emplace_back([&, c] {
            // Each client keeps a connection to each instance, and goes round them.
            std::vector<std::unique_ptr<httplib::Client>> to;
            for (auto& instance : instances) {
                to.push_back(std::make_unique<httplib::Client>("127.0.0.1", instance->Port()));
                to.back()->set_keep_alive(true);
                to.back()->set_read_timeout(10, 0);
            }
            for (int n = 0; !stop && std::chrono::steady_clock::now() < deadline; ++n) {
                std::string name = "c" + std::to_string(c) + "n" + std::to_string(n);
                // Adding c spreads the clients: client 4 starts with instance 1, client 5 with
                // instance 2. A request to the killed instance fails and its name is not sent
                // again, so a name stored twice is the servers' doing.
                auto res = to[static_cast<size_t>(n + c) % to.size()]->Get(Target(name));
                if (res && res->status == 200 && res->body == "OK\n") {
                    std::lock_guard lock(mutex);
                    answeredOk.insert(name);
                    ++oks;
                }
            }
        });
    }
    // Returns at the deadline too; the assertion after the clients have ended tells whether the
    // count was reached.
    auto waitFor = [&](int count) {
        while (oks < count && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    waitFor(600);
    instances[1]->Kill();  // under load, mid-commit as like as not
    int atKill = oks;
    // With nine clients at most nine requests are under way at the kill, so 600 more answers must
    // come from the two survivors.
    waitFor(atKill + 600);
    stop = true;
    // Joined before the assertion: leaving the test with running threads would end the program.
    // From here on answeredOk needs no lock.
    for (std::thread& client : clients) client.join();
    ASSERT_GE(oks, atKill + 600) << "the two remaining instances stopped answering";

    // One row for each name, with the number of times it was stored.
    PGresult* rows = PQexec(admin, ("SELECT name, count(*) FROM " + schema + ".scores GROUP BY name").c_str());
    ASSERT_EQ(PQresultStatus(rows), PGRES_TUPLES_OK) << PQerrorMessage(admin);
    std::set<std::string> stored;
    for (int row = 0; row < PQntuples(rows); ++row) {
        EXPECT_STREQ(PQgetvalue(rows, row, 1), "1") << PQgetvalue(rows, row, 0);
        stored.insert(PQgetvalue(rows, row, 0));
    }
    PQclear(rows);
    std::vector<std::string> lost;
    for (const std::string& name : answeredOk)
        if (!stored.count(name)) lost.push_back(name);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(lost.empty()) << lost.size() << " answered OK but not stored, e.g. " << lost.front();
    // At most the submissions in flight at the kill are stored unanswered.
    EXPECT_GE(stored.size(), answeredOk.size());

    // The servers end first, so none still uses the tables when the schema is dropped.
    instances.clear();
    PQclear(PQexec(admin, ("DROP SCHEMA " + schema + " CASCADE").c_str()));
    PQfinish(admin);
    std::filesystem::remove_all(dir);
}

}  // namespace
