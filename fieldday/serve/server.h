// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The scoreboard's HTTP server: GET (and HEAD) on fixed routes only, the page
// and its script and style built into the program, the figures of a
// LiveFeed as JSON, and the same figures pushed as Server-Sent Events. No
// route reads a file; nothing of a request but the route is used.
//
// The bounds that keep it standing on a LAN: a request head over
// kRequestHeadLimit is refused (431) before it is held, a request must
// arrive whole within the read time-out, a write that a client does not take
// within the write time-out ends that client, at most `liveClients` event
// streams are open at once (503 beyond), and the worker threads are that
// many plus `requestThreads` for everything else, so the streams never
// starve the page. Request heads are read by one thread of their own, for
// all connections at once: a worker thread only ever sees a request whose
// head has arrived whole, so clients that send slowly hold no thread, and
// each client address keeps at most `pendingPerClient` connections waiting
// for their heads (a newer one closes its oldest). A Range field is
// ignored: every answer is whole.
//
// The server itself is in quorvex-fd's HTTP module (http_module.h), which
// the first ScoreboardServer loads; the constructor throws ServeError naming
// the module's file when it cannot be loaded.
#include <chrono>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>

#include "fieldday/serve/live_feed.h"

namespace qx::fd {

class ServeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ServerLimits {
    std::size_t liveClients = 256;
    std::size_t requestThreads = 16;
    std::size_t queuedConnections = 512;  // waiting for a thread; beyond, 503 at once
    std::size_t pendingPerClient = 32;    // one address's connections waiting for their heads
    std::size_t pendingHeads = 4096;      // everyone's; beyond, the oldest is closed
    std::chrono::milliseconds readTimeout{2000};
    std::chrono::milliseconds writeTimeout{5000};
    std::chrono::milliseconds keepAlive{15000};  // a comment on an idle event stream
    int socketBuffer = 64 * 1024;                // each connection's send buffer
};

class ScoreboardServer {
public:
    explicit ScoreboardServer(const LiveFeed& feed, ServerLimits limits = {});
    ~ScoreboardServer();

    // Binds to `host` (an address, not a name) and `port` (0: any free one);
    // returns the port. ServeError when it cannot.
    int Bind(const std::string& host, int port);
    // Serves until Stop(); the event streams end when the feed is closed.
    void Run();
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qx::fd
