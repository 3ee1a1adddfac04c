// A forwarding HTTP proxy on 127.0.0.1 for tests, and the player's proxy
// setting (the Internet settings of the current user) pointed at it.
#pragma once

#include <memory>
#include <string>
#include <vector>

class LoopbackProxy {
public:
    // Listens on a free port of 127.0.0.1 and forwards each request to the
    // loopback host it names, one request per connection.
    LoopbackProxy();
    ~LoopbackProxy();
    LoopbackProxy(const LoopbackProxy&) = delete;
    LoopbackProxy& operator=(const LoopbackProxy&) = delete;

    // "127.0.0.1:PORT".
    std::string Address() const;
    // The request lines forwarded so far ("POST http://... HTTP/1.1").
    std::vector<std::string> Requests() const;
    // Stops listening: connections to the port are refused from now on.
    void Refuse();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// Sets the current user's Internet settings to send everything through
// `proxy` (no bypass list) for its lifetime, and puts back what was there.
class UserProxySetting {
public:
    explicit UserProxySetting(const std::string& proxy);
    ~UserProxySetting();
    UserProxySetting(const UserProxySetting&) = delete;
    UserProxySetting& operator=(const UserProxySetting&) = delete;
    bool Ok() const { return m_ok; }

private:
    bool m_ok = false;
    bool m_had = false;
    std::vector<unsigned char> m_old;
};
