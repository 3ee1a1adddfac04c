// The deployment samples in tools/scoreserver/deploy/: the systemd unit
// passes systemd's own check, and the nginx sample carries HTTPS to the
// server with every signed request intact (a certificate made here, on
// loopback).
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>

#include "tests/scores/LoopbackServers.h"
#include "tests/tools/scoreserver/ServerFixture.h"

namespace {

// A file that cannot be opened gives an empty string, not an error.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Asks the shell to find the program along PATH; only the exit status counts. The name goes into
// the command unquoted, so it has to be a plain word.
bool HaveProgram(const char* name) {
    return std::system(("command -v " + std::string(name) + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs `command` through the shell; its exit status, its output in `out`.
int RunShell(const std::string& command, std::string& out) {
    // Error output is merged into the pipe, so a failing command's messages reach the test's
    // report.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return -1;
    char chunk[512];
    size_t got;
    out.clear();
    while ((got = fread(chunk, 1, sizeof chunk, pipe)) > 0) out.append(chunk, got);
    // pclose waits for the command and returns a wait status, not the exit code: exit code 1
    // arrives as 256. A command ended by a signal gives -1, the same as a pipe that could not be
    // opened.
    int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const std::filesystem::path kDeploy = std::filesystem::path(ZN_SOURCE_DIR) / "tools/scoreserver/deploy";

TEST(Deploy, SystemdUnitPassesSystemdsCheck) {
    if (!HaveProgram("systemd-analyze")) GTEST_SKIP() << "systemd-analyze is not installed (Debian package systemd)";
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("zn_unit_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // The unit as installed, with the program where this build put it.
    std::string unit = std::regex_replace(ReadAll(kDeploy / "znscoreserver.service"),
                                          std::regex("/usr/local/bin/znscoreserver"), ZN_SCORESERVER_EXE);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the check reads it.
    std::ofstream(dir / "znscoreserver.service") << unit;
    std::string out;
    EXPECT_EQ(RunShell("systemd-analyze verify " + (dir / "znscoreserver.service").string(), out), 0) << out;
    // A warning may leave the exit status at 0, so the output has to be empty as well.
    EXPECT_EQ(out, "");
    std::filesystem::remove_all(dir);
}

// Runs nginx as a child process in front of the fixture's server. The test body starts it and
// TearDown ends it, also when an assertion leaves the test early.
class NginxInFront : public ServerFixture {
protected:
    // Every connection from nginx reaches the server from the loopback address, so a count per
    // client would put all players together.
    void Adjust(ScoreServerSettings& settings) override { settings.maxConnectionsPerClient = 0; }
    void TearDown() override {
        // The guard matters: kill with -1 would signal every process this user may signal. nginx
        // is stopped and reaped before the server behind it goes away.
        if (m_nginx > 0) {
            kill(m_nginx, SIGTERM);
            waitpid(m_nginx, nullptr, 0);
        }
        ServerFixture::TearDown();
    }
    pid_t m_nginx = -1;
};

TEST_F(NginxInFront, CarriesSignedRequestsOverHttps) {
    const char* nginx = "/usr/sbin/nginx";
    if (access(nginx, X_OK) != 0) GTEST_SKIP() << "nginx is not installed (Debian package nginx)";
    std::filesystem::path cert = m_dir / "cert.pem", key = m_dir / "key.pem";
    std::string out;
    // The certificate signs itself, so it can also serve as the client's CA file. The key has no
    // passphrase, which nginx would otherwise ask for, and the alternative name is the host the
    // client checks.
    ASSERT_EQ(RunShell("openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost -addext "
                  "subjectAltName=DNS:localhost -keyout " + key.string() + " -out " + cert.string(), out), 0)
        << out;
    int port = UnusedLoopbackPort();
    // The sample as shipped, with this test's addresses and files.
    std::string site = ReadAll(kDeploy / "nginx-znscoreserver.conf");
    // Each replacement looks for the sample's exact text and silently changes nothing when it is
    // not found, so an edit to those lines of the sample needs the same edit here. The IPv6
    // listener is dropped.
    site = std::regex_replace(site, std::regex("listen 443 ssl;"), "listen 127.0.0.1:" + std::to_string(port) + " ssl;");
    site = std::regex_replace(site, std::regex("listen \\[::\\]:443 ssl;\n"), "");
    site = std::regex_replace(site, std::regex("127\\.0\\.0\\.1:8080"), "127.0.0.1:" + std::to_string(m_server->Port()));
    site = std::regex_replace(site, std::regex("/etc/ssl/certs/scores\\.example\\.pem"), cert.string());
    site = std::regex_replace(site, std::regex("/etc/ssl/private/scores\\.example\\.key"), key.string());
    std::string dir = m_dir.string();
    // The sample is only a part of the http block, so a small main configuration goes round it.
    // With "daemon off" nginx stays in the forked process, and m_nginx is the process to signal.
    // Its pid, log and temporary files stay in the test's folder.
    std::ofstream(m_dir / "nginx.conf") << "daemon off;\nworker_processes 1;\npid " << dir << "/nginx.pid;\n"
                                        << "error_log " << dir << "/nginx-error.log;\n"
                                        << "events { worker_connections 64; }\nhttp {\n"
                                        << "  access_log off;\n  client_body_temp_path " << dir << ";\n"
                                        << "  proxy_temp_path " << dir << ";\n" << site << "}\n";
    // Workers of an nginx started by root run as another user, who must be able to enter this
    // folder.
    chmod(m_dir.c_str(), 0755);
    m_nginx = fork();
    ASSERT_GE(m_nginx, 0);
    if (m_nginx == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        execl(nginx, nginx, "-p", dir.c_str(), "-c", (m_dir / "nginx.conf").c_str(), nullptr);
        // Reached only when nginx could not be started; _exit leaves without running the test
        // program's own exit handlers in the child.
        _exit(127);
    }
    httplib::SSLClient client("localhost", port);
    client.set_ca_cert_path(cert.string());
    client.enable_server_certificate_verification(true);
    client.set_connection_timeout(5, 0);
    // nginx takes a moment to listen: ask until it answers.
    for (int i = 0; i < 300 && !client.Get("/healthz"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The loop above gives up after 300 waits of 50 ms, 15 seconds besides the requests
    // themselves. This request then decides.
    auto health = client.Get("/healthz");
    ASSERT_TRUE(health) << "nginx did not answer: " << ReadAll(m_dir / "nginx-error.log");
    EXPECT_EQ(health->status, 200);
    // Escapes in the game and a name survive the proxy as sent: the
    // signature over them still holds.
    auto res = client.Get(Target("~game=R%26D%20Maze&Ren\xC3\xA9%20{x}=5@20070620194712"));
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, "OK\n");
    std::vector<ScoreEntry> entries;
    std::string error;
    // Looks in the store itself: R%26D%20Maze must have become "R&D Maze", and the name must have
    // kept its raw UTF-8 bytes and braces.
    ASSERT_TRUE(m_store->Top("R&D Maze", 10, entries, error)) << error;
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "Ren\xC3\xA9 {x}");
}

}  // namespace
