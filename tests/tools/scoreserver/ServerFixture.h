// An in-process score server on an SQLite store of its own, on a free
// loopback port, with an access log, and a client for it.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "tools/scoreserver/LeaderboardPage.h"
#include "tools/scoreserver/ScoreServer.h"
#include "tools/scoreserver/ServerLog.h"

class ServerFixture : public testing::Test {
protected:
    void SetUp() override {
        signal(SIGPIPE, SIG_IGN);  // a refused upload may end in a reset
        m_dir = std::filesystem::temp_directory_path() / ("zn_server_" + std::to_string(getpid()));
        std::filesystem::create_directories(m_dir);
        std::string error;
        m_store = OpenScoreStore((m_dir / "scores.db").string(), error);
        ASSERT_TRUE(m_store) << error;
        m_store = Wrap(std::move(m_store));
        ScoreServerSettings settings = DefaultScoreServerSettings();
        settings.port = 0;
        settings.keys = m_keys;
        Adjust(settings);
        std::string logError;
        ASSERT_TRUE(m_log.Open((m_dir / "access.log").string(), logError)) << logError;
        m_server = std::make_unique<ScoreServer>(*m_store, settings, &m_log);
        ASSERT_TRUE(m_server->Bind(error)) << error;
        m_thread = std::thread([this] { m_server->Run(); });
        while (!m_server->IsRunning()) std::this_thread::yield();
        m_client = std::make_unique<httplib::Client>("127.0.0.1", m_server->Port());
    }
    void TearDown() override {
        if (m_server) m_server->Stop();
        if (m_thread.joinable()) m_thread.join();
        m_server.reset();
        m_store.reset();
        std::filesystem::remove_all(m_dir);
    }
    // A fixture of other limits changes them here.
    virtual void Adjust(ScoreServerSettings&) {}
    // A fixture that puts something between server and store does it here.
    virtual std::unique_ptr<ScoreStore> Wrap(std::unique_ptr<ScoreStore> store) { return store; }
    // The body of GET `path` once `wanted` holds for it, polled until
    // `seconds` have passed; the last body seen when it never did.
    template <typename Wanted>
    std::string PollUntil(const std::string& path, Wanted wanted, int* status = nullptr, double seconds = 20) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        std::string body;
        for (;;) {
            auto res = m_client->Get(path);
            int got = res ? res->status : 0;
            body = res ? res->body : "";
            if (status) *status = got;
            if (wanted(got, body) || std::chrono::steady_clock::now() > deadline) return body;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // The request target of `params` as a game sends it: the bytes an
    // address cannot carry percent-encoded, the signature over what travels.
    std::string Target(const std::string& params) const {
        std::string wire;
        for (char c : params) {
            if (std::isalnum(static_cast<unsigned char>(c)) || std::string_view("~=&@.%-_()").find(c) != std::string_view::npos) {
                wire += c;
            } else {
                char hex[4];
                std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
                wire += hex;
            }
        }
        return "/scoredb/ss1.php?~sig=" + Md5Hex(m_keys.head + wire + m_keys.tail) + "&" + wire;
    }
    // Sends `params` as a game does and returns the answer's body.
    std::string Submit(const std::string& params, int expectedStatus = 200) {
        auto res = m_client->Get(Target(params));
        if (!res) return "no answer";
        EXPECT_EQ(res->status, expectedStatus);
        return res->body;
    }
    std::string Page(const std::string& game) {
        auto res = m_client->Get("/scoredb/highscores?game=" + UrlEncode(game));
        return res && res->status == 200 ? res->body : "no page";
    }

    SignKeys m_keys{"ServerHead42", "ServerTail42"};
    std::filesystem::path m_dir;
    ServerLog m_log;
    std::unique_ptr<ScoreStore> m_store;
    std::unique_ptr<ScoreServer> m_server;
    std::thread m_thread;
    std::unique_ptr<httplib::Client> m_client;
};

