// SPDX-License-Identifier: GPL-3.0-or-later
// The HTTP module: the scoreboard's server on cpp-httplib, as ScoreboardServer
// promises it (server.h), and the table through which quorvex-fd drives it
// (http_module.h). Each call from the program ends in the table, where
// whatever it throws becomes the call's error.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "fieldday/serve/http_module.h"
#include "fieldday/serve/page.h"
#include "fieldday/serve/request_head.h"

namespace qx::fd {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Set while the accepting thread handles a connection itself because every
// worker is busy and the queue is full: the connection gets a 503 at once.
thread_local bool tRefuseNow = false;

// The HTTP library's worker threads, with a bounded queue of connections
// waiting for one.
class BoundedPool final : public httplib::TaskQueue {
public:
    BoundedPool(std::size_t threads, std::size_t queued) : queued_(queued) {
        for (std::size_t i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
    }

    void enqueue(std::function<void()> job) override {
        {
            std::lock_guard lock(mutex_);
            if (!stopping_ && jobs_.size() < queued_) {
                jobs_.push_back(std::move(job));
                ready_.notify_one();
                return;
            }
        }
        tRefuseNow = true;
        job();
        tRefuseNow = false;
    }

    void shutdown() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        ready_.notify_all();
        for (std::thread& worker : workers_) worker.join();
    }

private:
    void Work() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                ready_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
                if (jobs_.empty()) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            job();
        }
    }

    const std::size_t queued_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> workers_;
    bool stopping_ = false;
};

bool ReadyBefore(int sock, short events, Clock::time_point deadline) {
    for (;;) {
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
        pollfd fd{.fd = sock, .events = events, .revents = 0};
        const int ready = poll(&fd, 1, static_cast<int>(std::max<long long>(left, 0)));
        if (ready > 0) return (fd.revents & (events | POLLHUP | POLLERR)) != 0;
        if (ready == 0 || errno != EINTR) return false;
    }
}

void SendNow(int sock, std::string_view response) {
    [[maybe_unused]] const ssize_t sent =
        send(sock, response.data(), response.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
}

enum class HeadRead { complete, tooLarge, gone };

// Reads until the request head is whole, within the limit and the deadline.
HeadRead ReadHead(int sock, std::string& received, milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    char buffer[4096];
    for (;;) {
        const HeadScan scan = ScanRequestHead(received);
        if (scan.state == HeadScan::State::complete) return HeadRead::complete;
        if (scan.state == HeadScan::State::tooLarge) return HeadRead::tooLarge;
        if (!ReadyBefore(sock, POLLIN, deadline)) return HeadRead::gone;
        const std::size_t room = std::min(sizeof buffer, kRequestHeadLimit + 1 - received.size());
        const ssize_t got = recv(sock, buffer, room, MSG_DONTWAIT);
        if (got == 0) return HeadRead::gone;
        if (got < 0) {
            if (errno == EAGAIN || errno == EINTR) continue;
            return HeadRead::gone;
        }
        received.append(buffer, static_cast<std::size_t>(got));
    }
}

void Address(int sock, bool peer, std::string& ip, int& port) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    const int got = peer ? getpeername(sock, reinterpret_cast<sockaddr*>(&address), &length)
                         : getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length);
    char text[INET6_ADDRSTRLEN] = "";
    port = 0;
    if (got == 0 && address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (got == 0 && address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    ip = text;
}

// The connection as the HTTP library reads it: first the head already
// received, then the socket; every write finishes within the write time-out
// or fails, so a client that stops reading lets its thread go.
class GateStream final : public httplib::Stream {
public:
    GateStream(int sock, std::string received, const ServerLimits& limits)
        : sock_(sock), received_(std::move(received)), limits_(limits) {}

    bool is_readable() const override {
        return at_ < received_.size() ||
               ReadyBefore(sock_, POLLIN, Clock::now() + limits_.readTimeout);
    }
    bool is_writable() const override {
        return ReadyBefore(sock_, POLLOUT, Clock::now() + limits_.writeTimeout);
    }

    ssize_t read(char* ptr, std::size_t size) override {
        if (at_ < received_.size()) {
            const std::size_t n = std::min(size, received_.size() - at_);
            std::memcpy(ptr, received_.data() + at_, n);
            at_ += n;
            return static_cast<ssize_t>(n);
        }
        if (!ReadyBefore(sock_, POLLIN, Clock::now() + limits_.readTimeout)) return -1;
        return recv(sock_, ptr, size, MSG_DONTWAIT);
    }

    ssize_t write(const char* ptr, std::size_t size) override {
        const auto deadline = Clock::now() + limits_.writeTimeout;
        std::size_t sent = 0;
        while (sent < size) {
            if (!ReadyBefore(sock_, POLLOUT, deadline)) return -1;
            const ssize_t n = send(sock_, ptr + sent, size - sent, MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n < 0 && errno != EAGAIN && errno != EINTR) return -1;
            if (n > 0) sent += static_cast<std::size_t>(n);
        }
        return static_cast<ssize_t>(sent);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        Address(sock_, true, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        Address(sock_, false, ip, port);
    }
    int socket() const override { return sock_; }

private:
    int sock_;
    std::string received_;
    std::size_t at_ = 0;
    const ServerLimits& limits_;
};

constexpr std::string_view kTooLarge =
    "HTTP/1.1 431 Request Header Fields Too Large\r\nConnection: close\r\n"
    "Content-Length: 0\r\n\r\n";
constexpr std::string_view kBusy =
    "HTTP/1.1 503 Service Unavailable\r\nConnection: close\r\nRetry-After: 5\r\n"
    "Content-Length: 0\r\n\r\n";

std::string StatusText(int status) {
    static const std::pair<int, const char*> kTexts[] = {
        {400, "Bad Request"},       {404, "Not Found"},    {405, "Method Not Allowed"},
        {413, "Payload Too Large"}, {414, "URI Too Long"}, {500, "Internal Server Error"},
    };
    std::string text = std::to_string(status);
    for (const auto& [code, name] : kTexts)
        if (code == status) text += std::string(" ") + name;
    return text + "\n";
}

constexpr int kListenBacklog = 512;

// One request per connection, its head read by ReadHead before the library
// parses it.
class GatedServer final : public httplib::Server {
public:
    explicit GatedServer(const ServerLimits& limits) : limits_(limits) {}

    // The library listens with a backlog of 5: two hundred pages coming back
    // at once after a restart would wait for the kernel's retries.
    void Backlog(int connections) { ::listen(svr_sock_.load(), connections); }

private:
    bool process_and_close_socket(int sock) override {
        setsockopt(sock, SOL_SOCKET, SO_SNDBUF, &limits_.socketBuffer, sizeof limits_.socketBuffer);
        bool served = false;
        if (tRefuseNow) {
            SendNow(sock, kBusy);
        } else {
            std::string received;
            const HeadRead head = ReadHead(sock, received, limits_.readTimeout);
            if (head == HeadRead::tooLarge) SendNow(sock, kTooLarge);
            if (head == HeadRead::complete) {
                GateStream stream(sock, std::move(received), limits_);
                bool closed = false;
                served = process_request(stream, true, closed, nullptr);
            }
        }
        shutdown(sock, SHUT_RDWR);
        close(sock);
        return served;
    }

    const ServerLimits& limits_;
};

}  // namespace

struct HttpServerHandle {
    HttpServerHandle(const LiveFeed& feed, ServerLimits limits);

    // ServeError when the address cannot be listened on.
    int Bind(const std::string& host, int port);
    void Run();
    void Stop();

    void Routes();
    void Events(httplib::Response& response);

    const LiveFeed& feed;
    const ServerLimits limits;
    GatedServer http;
    std::atomic<std::size_t> live{0};
    // The library's stop() does nothing before its loop runs: Stop() repeats
    // it until Run() has returned.
    std::mutex runMutex;
    std::condition_variable runEnded;
    bool running = false;
    bool stopRequested = false;
};

void HttpServerHandle::Events(httplib::Response& response) {
    if (live.fetch_add(1) >= limits.liveClients) {
        --live;
        response.status = 503;
        response.set_header("Retry-After", "5");
        response.set_content("Too many live pages; this one tries again.\n", "text/plain");
        return;
    }
    response.set_chunked_content_provider(
        "text/event-stream",
        [this, seen = std::uint64_t{0}, first = true](std::size_t,
                                                      httplib::DataSink& sink) mutable {
            std::shared_ptr<const Figures> figures =
                first ? feed.Latest() : feed.WaitNewer(seen, limits.keepAlive);
            if (feed.Closed()) return false;
            std::string chunk = first ? "retry: 2000\n\n" : "";
            first = false;
            // The page ticks the time left by this clock, not by its own.
            const auto now = std::chrono::system_clock::now().time_since_epoch();
            chunk += "event: clock\ndata: " +
                     std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now).count()) +
                     "\n\n";
            if (figures && figures->version > seen) {
                seen = figures->version;
                chunk += "event: board\ndata: " + figures->board + "\n\n";
            }
            return sink.write(chunk.data(), chunk.size());
        },
        [this](bool) { --live; });
}

void HttpServerHandle::Routes() {
    const auto asset = [this](const std::string& route, std::string_view body, const char* type) {
        http.Get(route, [body, type](const httplib::Request&, httplib::Response& response) {
            response.set_content(body.data(), body.size(), type);
        });
    };
    for (const PageAsset& page : PageAssets()) asset(page.route, page.body, page.type);
    http.Get("/score.json", [this](const httplib::Request&, httplib::Response& response) {
        response.set_content(feed.Latest()->score, "application/json");
    });
    http.Get("/board.json", [this](const httplib::Request&, httplib::Response& response) {
        response.set_content(feed.Latest()->board + "\n", "application/json");
    });
    http.Get("/events",
             [this](const httplib::Request&, httplib::Response& response) { Events(response); });
    const httplib::Server::Handler notAllowed = [](const httplib::Request&,
                                                   httplib::Response& response) {
        response.status = 405;
        response.set_header("Allow", "GET, HEAD");
        response.set_content("Only GET and HEAD are served here.\n", "text/plain");
    };
    http.Post(".*", notAllowed);
    http.Put(".*", notAllowed);
    http.Patch(".*", notAllowed);
    http.Delete(".*", notAllowed);
    http.Options(".*", notAllowed);
    http.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (response.body.empty()) response.set_content(StatusText(response.status), "text/plain");
    });
}

HttpServerHandle::HttpServerHandle(const LiveFeed& feed, ServerLimits limits)
    : feed(feed), limits(limits), http(this->limits) {
    http.new_task_queue = [limits] {
        return new BoundedPool(limits.liveClients + limits.requestThreads,
                               limits.queuedConnections);
    };
    // The library's own options add SO_REUSEPORT, with which a second copy
    // would share the port and take half of the pages unnoticed.
    http.set_socket_options([](int sock) {
        const int on = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    });
    http.set_read_timeout(limits.readTimeout);
    http.set_write_timeout(limits.writeTimeout);
    http.set_keep_alive_max_count(1);
    http.set_payload_max_length(kRequestHeadLimit);
    http.set_default_headers({
        {"Cache-Control", "no-store"},
        {"X-Content-Type-Options", "nosniff"},
        {"Referrer-Policy", "no-referrer"},
        {"Content-Security-Policy",
         "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; "
         "connect-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'"},
    });
    Routes();
}

int HttpServerHandle::Bind(const std::string& host, int port) {
    const int bound =
        port == 0 ? http.bind_to_any_port(host) : (http.bind_to_port(host, port) ? port : -1);
    if (bound <= 0)
        throw ServeError("cannot listen on " + host + ":" + std::to_string(port) + ": " +
                         std::strerror(errno));
    http.Backlog(kListenBacklog);
    return bound;
}

void HttpServerHandle::Run() {
    {
        std::lock_guard lock(runMutex);
        if (stopRequested) return;
        running = true;
    }
    http.listen_after_bind();
    {
        std::lock_guard lock(runMutex);
        running = false;
    }
    runEnded.notify_all();
}

void HttpServerHandle::Stop() {
    std::unique_lock lock(runMutex);
    stopRequested = true;
    while (running) {
        http.stop();
        runEnded.wait_for(lock, milliseconds(50));
    }
}

namespace {

constexpr HttpModule kModule{
    .build = QUORVEX_HTTP_MODULE_BUILD,
    .create =
        [](const LiveFeed* feed, const ServerLimits* limits, ModuleFault* error) noexcept {
            return Guarded(error, static_cast<HttpServerHandle*>(nullptr),
                           [&] { return new HttpServerHandle(*feed, *limits); });
        },
    .bind =
        [](HttpServerHandle* server, const char* host, int port, ModuleFault* error) noexcept {
            return Guarded(error, 0, [&] { return server->Bind(host, port); });
        },
    .run =
        [](HttpServerHandle* server, ModuleFault* error) noexcept {
            return Guarded(error, false, [&] {
                server->Run();
                return true;
            });
        },
    .stop = [](HttpServerHandle* server) noexcept { server->Stop(); },
    .destroy = [](HttpServerHandle* server) noexcept { delete server; },
};

}  // namespace
}  // namespace qx::fd

// The module's one exported symbol (kHttpModuleEntry); all else is hidden.
extern "C" __attribute__((visibility("default"))) const qx::fd::HttpModule*
quorvex_fd_http_module() noexcept {
    return &qx::fd::kModule;
}
