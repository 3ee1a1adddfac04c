/*
 * Counts finished requests by status and duration and renders them as Prometheus text. Request
 * files a request in one status slot and one duration bucket and adds its time to a running sum;
 * Text walks the same arrays, then appends the connection counters and the store figures its
 * caller passes in. The counters are read one after another, so a scrape during traffic does not
 * show a single instant.
 */
#include "tools/scoreserver/ServerMetrics.h"

#include <cstdio>

void ServerMetrics::Request(int status, double seconds) {
    // A status outside kStatuses keeps this start value: 418 matches nothing, stays at slot 13 and
    // is shown as "other".
    size_t slot = kStatuses.size();
    for (size_t i = 0; i < kStatuses.size(); ++i)
        if (kStatuses[i] == status) slot = i;
    ++m_byStatus[slot];
    // The first bound not below the time wins: 0.003 s passes 0.0025 and stops at 0.005, index 3,
    // while 3 s fits none and lands in the +Inf slot, 12.
    size_t bucket = kBuckets.size();
    for (size_t i = 0; i < kBuckets.size() && bucket == kBuckets.size(); ++i)
        if (seconds <= kBuckets[i]) bucket = i;
    ++m_buckets[bucket];
    m_micros += static_cast<long long>(seconds * 1e6);
}

std::string ServerMetrics::Text(const StoreState& store) const {
    std::string out =
        "# HELP znscoreserver_requests_total Requests answered, by status (none: closed without an answer).\n"
        "# TYPE znscoreserver_requests_total counter\n";
    // Must hold the longest piece formatted below, the three lines of the oldest wait; snprintf
    // would cut a longer one short and lose its newline.
    char line[320];
    long long total = 0;
    for (size_t i = 0; i <= kStatuses.size(); ++i) {
        long long count = m_byStatus[i];
        total += count;
        std::string code = i == kStatuses.size() ? "other" : kStatuses[i] == 0 ? "none" : std::to_string(kStatuses[i]);
        std::snprintf(line, sizeof line, "znscoreserver_requests_total{code=\"%s\"} %lld\n", code.c_str(), count);
        out += line;
    }
    out += "# HELP znscoreserver_request_seconds Time from the request line to the end of the answer.\n"
           "# TYPE znscoreserver_request_seconds histogram\n";
    // Prometheus expects a bucket to include all smaller ones, so stored counts of 2, 1 and 4 come
    // out as 2, 3 and 7.
    long long cumulative = 0;
    for (size_t i = 0; i <= kBuckets.size(); ++i) {
        cumulative += m_buckets[i];
        if (i < kBuckets.size())
            std::snprintf(line, sizeof line, "znscoreserver_request_seconds_bucket{le=\"%g\"} %lld\n", kBuckets[i],
                          cumulative);
        else
            std::snprintf(line, sizeof line, "znscoreserver_request_seconds_bucket{le=\"+Inf\"} %lld\n", cumulative);
        out += line;
    }
    std::snprintf(line, sizeof line, "znscoreserver_request_seconds_sum %.6f\nznscoreserver_request_seconds_count %lld\n",
                  static_cast<double>(m_micros.load()) / 1e6, total);
    out += line;
    auto single = [&out](const char* name, const char* type, const char* help, long long value) {
        out += std::string("# HELP ") + name + " " + help + "\n# TYPE " + name + " " + type + "\n" + name + " " +
               std::to_string(value) + "\n";
    };
    single("znscoreserver_store_errors_total", "counter", "Storage operations that failed.", m_storeErrors);
    single("znscoreserver_open_connections", "gauge", "Client connections open now.", m_connections);
    single("znscoreserver_requests_cut_off_total", "counter",
           "Connections closed for taking too long to send a request.", m_cutOff);
    single("znscoreserver_connections_dropped_total", "counter",
           "Connections waiting for their request closed to make room for a new one.", m_dropped);
    single("znscoreserver_connections_refused_total", "counter",
           "New connections closed at once: every open one was being answered.", m_refused);
    single("znscoreserver_submissions_waiting", "gauge", "Submissions waiting for their commit now.",
           static_cast<long long>(store.waiting));
    std::snprintf(line, sizeof line,
                  "# HELP znscoreserver_oldest_wait_seconds How long the oldest waiting submission has waited.\n"
                  "# TYPE znscoreserver_oldest_wait_seconds gauge\nznscoreserver_oldest_wait_seconds %.3f\n",
                  store.oldestSeconds);
    out += line;
    single("znscoreserver_store_healthy", "gauge", "1 when /healthz answers OK.", store.healthy ? 1 : 0);
    // A negative value means there is no such figure, and the metric is left out; 0 is still
    // printed.
    if (store.logBytes >= 0)
        single("znscoreserver_store_log_bytes", "gauge", "The size of the store's write-ahead log.", store.logBytes);
    if (store.inProgress >= 0)
        single("znscoreserver_requests_in_progress", "gauge",
               "Requests read and not yet answered, as the per-address bound counts them.", store.inProgress);
    return out;
}
