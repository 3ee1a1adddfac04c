// Runs the window probe (or another program) as a child process with a
// changed environment, its output in files, and waits for it with a deadline.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

class ProbeProcess {
public:
    // `env`: "NAME=value" to set, "NAME" alone to remove.
    ProbeProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                 const std::filesystem::path& folder)
        : m_out(folder / "stdout.txt"), m_err(folder / "stderr.txt")
    {
        std::filesystem::create_directories(folder);
        m_pid = ::fork();
        if (m_pid == 0) {
            for (const std::string& e : env) {
                if (e.find('=') == std::string::npos)
                    ::unsetenv(e.c_str());
                else
                    ::putenv(const_cast<char*>(e.c_str()));
            }
            ::dup2(::open(m_out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
            ::dup2(::open(m_err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
            std::vector<char*> args;
            for (const std::string& a : argv)
                args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            ::execvp(args[0], args.data());
            ::_exit(127);
        }
    }
    ~ProbeProcess()
    {
        if (m_pid > 0 && !m_done) {
            ::kill(m_pid, SIGKILL);
            Wait(std::chrono::seconds(5));
        }
    }
    ProbeProcess(const ProbeProcess&) = delete;
    ProbeProcess& operator=(const ProbeProcess&) = delete;

    // True once the child has ended within `limit`; then Status() is its wait status.
    bool Wait(std::chrono::milliseconds limit)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!m_done) {
            int status = 0;
            const pid_t r = ::waitpid(m_pid, &status, WNOHANG);
            if (r == m_pid) {
                m_done = true;
                m_status = status;
                break;
            }
            if (std::chrono::steady_clock::now() >= end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }
    // Polls until standard output holds `text`, within `limit`.
    bool WaitForOutput(const std::string& text, std::chrono::milliseconds limit)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (Output().find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() >= end || Wait(std::chrono::milliseconds(0)))
                return Output().find(text) != std::string::npos;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }
    // The exit code, or -1 when the child did not exit normally.
    int ExitCode() const { return m_done && WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1; }
    pid_t Pid() const { return m_pid; }
    std::string Output() const { return Read(m_out); }
    std::string Errors() const { return Read(m_err); }

private:
    static std::string Read(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path m_out, m_err;
    pid_t m_pid = -1;
    bool m_done = false;
    int m_status = 0;
};
