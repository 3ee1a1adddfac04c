// LoadClient: clients on kept-alive loopback connections that send requests
// as fast as they are answered, and what came of it.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct LoadResult {
    double seconds = 0;
    long long answered = 0;  // with the expected status
    long long failed = 0;    // another status, or no answer
    std::vector<double> latencies;  // seconds, one per request

    double Rate() const { return seconds > 0 ? static_cast<double>(answered) / seconds : 0; }
    // The `q` quantile of the latencies, in milliseconds.
    double Millis(double q) const;
};

// `clients` connections for `seconds`, client c to 127.0.0.1:ports[c %
// ports.size()]; client c's n-th request target is `target(c, n)`. With
// `newConnections` each request has a connection of its own.
LoadResult RunLoad(const std::vector<int>& ports, int clients, double seconds,
                   const std::function<std::string(int client, long long n)>& target, int expectedStatus = 200,
                   bool newConnections = false);

// Connections that send part of a request and then a byte at a time, every
// `everyMillis`, until destroyed: slow or hostile clients, each connecting
// again at once when the server closes it. With `addresses`
// > 1 they come from 127.0.0.10, .11, ... (that many loopback addresses).
class Trickler {
public:
    Trickler(int port, int connections, int everyMillis, int addresses = 1);
    ~Trickler();
    Trickler(const Trickler&) = delete;
    Trickler& operator=(const Trickler&) = delete;
    int Open() const;             // connections still open
    long long Reconnects() const;  // connections closed by the server and made again

private:
    struct State;
    State* m_state;
};
