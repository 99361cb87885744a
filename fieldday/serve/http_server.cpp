// SPDX-License-Identifier: GPL-3.0-or-later
// The HTTP module: the scoreboard's server on cpp-httplib, as ScoreboardServer
// promises it (server.h), and the table through which quorvex-fd drives it
// (http_module.h). Each call from the program ends in the table, where
// whatever it throws becomes the call's error.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <list>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "fieldday/serve/http_module.h"
#include "fieldday/serve/page.h"
#include "fieldday/serve/request_head.h"

namespace qx::fd {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

bool ReadyBefore(int sock, short events, Clock::time_point deadline);
void SendNow(int sock, std::string_view response);

constexpr std::string_view kTooLarge =
    "HTTP/1.1 431 Request Header Fields Too Large\r\nConnection: close\r\n"
    "Content-Length: 0\r\n\r\n";
constexpr std::string_view kBusy =
    "HTTP/1.1 503 Service Unavailable\r\nConnection: close\r\nRetry-After: 5\r\n"
    "Content-Length: 0\r\n\r\n";

// Who a connection comes from: its peer's address without the port.
std::string ClientOf(int sock) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getpeername(sock, reinterpret_cast<sockaddr*>(&address), &length) != 0) return {};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        return std::string(reinterpret_cast<const char*>(&v4.sin_addr), sizeof v4.sin_addr);
    }
    if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        return std::string(reinterpret_cast<const char*>(&v6.sin6_addr), sizeof v6.sin6_addr);
    }
    return {};
}

// A connection whose request head is whole, handed to a worker.
struct Admitted {
    int sock;
    std::string received;        // the head, and whatever followed it in the same reads
    Clock::time_point deadline;  // by when the whole request must have arrived
};

// Where the accepted connections go, in place of the library's thread pool.
// One thread reads every request head as it trickles in, with poll(2): a
// head must arrive whole within the read time-out, each client keeps at most
// `pendingPerClient` heads waiting (a newer connection closes its oldest),
// and all clients together `pendingHeads`. Only a whole head reaches the
// worker threads, so no client can hold a thread by sending slowly, and a
// request that arrives whole is answered while thousands trickle.
class Admission final : public httplib::TaskQueue {
public:
    using Serve = std::function<void(Admitted)>;

    Admission(const ServerLimits& limits, Serve serve)
        : limits_(limits), serve_(std::move(serve)), wake_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
        if (wake_ < 0) throw ServeError(std::string("eventfd: ") + std::strerror(errno));
        const std::size_t threads = limits.liveClients + limits.requestThreads;
        for (std::size_t i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
        reader_ = std::thread([this] { ReadHeads(); });
    }
    ~Admission() override { close(wake_); }

    // The library hands each accepted connection over as a job that calls
    // process_and_close_socket, which calls Admit while tAdmitting is set.
    void enqueue(std::function<void()> job) override {
        tAdmitting = this;
        job();
        tAdmitting = nullptr;
    }

    static Admission* Admitting() { return tAdmitting; }

    void Admit(int sock) {
        {
            std::lock_guard lock(mutex_);
            arrived_.push_back(sock);
        }
        Wake();
    }

    void shutdown() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        Wake();
        ready_.notify_all();
        reader_.join();
        for (std::thread& worker : workers_) worker.join();
    }

private:
    struct Pending {
        int sock;
        std::string client;
        std::string received;
        Clock::time_point deadline;
    };

    void Wake() {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(wake_, &one, sizeof one);
    }

    static void Drop(const Pending& pending) {
        ::shutdown(pending.sock, SHUT_RDWR);
        close(pending.sock);
    }

    // Most clients send the head with the connection: it is read at once,
    // and a waiting head is closed for a newer one only when its bytes are
    // still not there.
    void Take(int sock) {
        Pending pending{.sock = sock,
                        .client = ClientOf(sock),
                        .received = {},
                        .deadline = Clock::now() + limits_.readTimeout};
        if (ReadMore(pending)) return;
        const auto ofClient = [&] {
            const auto count = perClient_.find(pending.client);
            return count == perClient_.end() ? 0 : count->second;
        };
        while (ofClient() >= limits_.pendingPerClient) {
            const auto oldest =
                std::find_if(pending_.begin(), pending_.end(),
                             [&](const Pending& p) { return p.client == pending.client; });
            if (oldest == pending_.end()) break;
            MakeRoom(oldest);
        }
        while (!pending_.empty() && pending_.size() >= limits_.pendingHeads)
            MakeRoom(pending_.begin());
        ++perClient_[pending.client];
        pending_.push_back(std::move(pending));
    }

    // Frees the place of a waiting head: by its end, if it has come, else
    // by closing it.
    void MakeRoom(std::list<Pending>::iterator at) {
        const bool done = ReadMore(*at);
        Forget(at, !done);
    }

    std::list<Pending>::iterator Forget(std::list<Pending>::iterator at, bool close = true) {
        if (close) Drop(*at);
        const auto count = perClient_.find(at->client);
        if (--count->second == 0) perClient_.erase(count);
        return pending_.erase(at);
    }

    // Reads what has arrived; true when the connection is done with here.
    bool ReadMore(Pending& pending) {
        char buffer[4096];
        for (;;) {
            const std::size_t room =
                std::min(sizeof buffer, kRequestHeadLimit + 1 - pending.received.size());
            const ssize_t got = recv(pending.sock, buffer, room, MSG_DONTWAIT);
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
                Drop(pending);
                return true;
            }
            if (got < 0 && errno == EAGAIN) return false;
            if (got < 0) continue;
            pending.received.append(buffer, static_cast<std::size_t>(got));
            const HeadScan scan = ScanRequestHead(pending.received);
            if (scan.state == HeadScan::State::tooLarge) {
                SendNow(pending.sock, kTooLarge);
                Drop(pending);
                return true;
            }
            if (scan.state == HeadScan::State::complete) {
                Hand(Admitted{.sock = pending.sock,
                              .received = std::move(pending.received),
                              .deadline = pending.deadline});
                return true;
            }
        }
    }

    void Hand(Admitted admitted) {
        {
            std::lock_guard lock(mutex_);
            if (jobs_.size() < limits_.queuedConnections) {
                jobs_.push_back(std::move(admitted));
                ready_.notify_one();
                return;
            }
        }
        SendNow(admitted.sock, kBusy);
        ::shutdown(admitted.sock, SHUT_RDWR);
        close(admitted.sock);
    }

    void ReadHeads() {
        std::vector<pollfd> fds;
        for (;;) {
            std::vector<int> arrived;
            {
                std::lock_guard lock(mutex_);
                if (stopping_) break;
                arrived.swap(arrived_);
            }
            for (const int sock : arrived) Take(sock);
            const auto now = Clock::now();
            for (auto at = pending_.begin(); at != pending_.end() && at->deadline <= now;)
                at = Forget(at);
            fds.assign(1, pollfd{.fd = wake_, .events = POLLIN, .revents = 0});
            for (const Pending& pending : pending_)
                fds.push_back(pollfd{.fd = pending.sock, .events = POLLIN, .revents = 0});
            // The oldest head is the first to run out of time.
            const int timeout = pending_.empty() ? -1
                                                 : static_cast<int>(std::max<long long>(
                                                       1 + std::chrono::duration_cast<milliseconds>(
                                                               pending_.front().deadline - now)
                                                               .count(),
                                                       0));
            // A poll that fails (no memory) is tried again; the heads wait.
            if (poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR)
                std::this_thread::sleep_for(milliseconds(10));
            if (fds[0].revents & POLLIN) {
                std::uint64_t count = 0;
                [[maybe_unused]] const ssize_t got = read(wake_, &count, sizeof count);
            }
            std::size_t index = 1;
            for (auto at = pending_.begin(); at != pending_.end(); ++index) {
                if ((fds[index].revents & (POLLIN | POLLHUP | POLLERR)) && ReadMore(*at))
                    at = Forget(at, false);
                else
                    ++at;
            }
        }
        while (!pending_.empty()) Forget(pending_.begin());
        std::lock_guard lock(mutex_);
        for (const int sock : arrived_) close(sock);
        arrived_.clear();
    }

    void Work() {
        for (;;) {
            Admitted admitted;
            {
                std::unique_lock lock(mutex_);
                ready_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
                if (jobs_.empty()) return;
                admitted = std::move(jobs_.front());
                jobs_.pop_front();
            }
            serve_(std::move(admitted));
        }
    }

    static thread_local Admission* tAdmitting;

    const ServerLimits& limits_;
    const Serve serve_;
    const int wake_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::vector<int> arrived_;
    std::deque<Admitted> jobs_;
    bool stopping_ = false;
    // The reading thread's own.
    std::list<Pending> pending_;
    std::unordered_map<std::string, std::size_t> perClient_;
    std::thread reader_;
    std::vector<std::thread> workers_;
};

thread_local Admission* Admission::tAdmitting = nullptr;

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

// The connection as the HTTP library reads it: first the bytes the gate
// received, then the socket until the request's deadline; every write
// finishes within the write time-out or fails, so a client that stops
// reading lets its thread go.
class GateStream final : public httplib::Stream {
public:
    GateStream(Admitted admitted, const ServerLimits& limits)
        : sock_(admitted.sock),
          received_(std::move(admitted.received)),
          deadline_(admitted.deadline),
          limits_(limits) {}

    bool is_readable() const override {
        return at_ < received_.size() || ReadyBefore(sock_, POLLIN, deadline_);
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
        if (!ReadyBefore(sock_, POLLIN, deadline_)) return -1;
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
    Clock::time_point deadline_;
    const ServerLimits& limits_;
};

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

// One request per connection: the Admission reads its head, a worker
// serves it here.
class GatedServer final : public httplib::Server {
public:
    explicit GatedServer(const ServerLimits& limits) : limits_(limits) {}

    // The library listens with a backlog of 5: two hundred pages coming back
    // at once after a restart would wait for the kernel's retries.
    void Backlog(int connections) { ::listen(svr_sock_.load(), connections); }

    void Serve(Admitted admitted) {
        const int sock = admitted.sock;
        // Range is ignored, as a server may: the routes' bodies are small, and
        // ranges asked many times over would multiply them.
        const std::size_t headLength = ScanRequestHead(admitted.received).length;
        admitted.received =
            WithoutRangeFields(std::string_view(admitted.received).substr(0, headLength)) +
            admitted.received.substr(headLength);
        GateStream stream(std::move(admitted), limits_);
        bool closed = false;
        process_request(stream, true, closed, nullptr);
        shutdown(sock, SHUT_RDWR);
        close(sock);
    }

private:
    bool process_and_close_socket(int sock) override {
        setsockopt(sock, SOL_SOCKET, SO_SNDBUF, &limits_.socketBuffer, sizeof limits_.socketBuffer);
        if (Admission* admission = Admission::Admitting()) {
            admission->Admit(sock);
            return true;
        }
        shutdown(sock, SHUT_RDWR);
        close(sock);
        return false;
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

// Every connection the limits allow is a descriptor; the usual soft limit
// of 1024 would refuse them long before.
void RoomForConnections(const ServerLimits& limits) {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0) return;
    const rlim_t wanted = limits.pendingHeads + limits.liveClients + limits.requestThreads +
                          limits.queuedConnections + 256;
    if (files.rlim_cur >= wanted) return;
    files.rlim_cur = std::min(wanted, files.rlim_max);
    setrlimit(RLIMIT_NOFILE, &files);
}

HttpServerHandle::HttpServerHandle(const LiveFeed& feed, ServerLimits limits)
    : feed(feed), limits(limits), http(this->limits) {
    RoomForConnections(this->limits);
    http.new_task_queue = [this] {
        return new Admission(this->limits,
                             [this](Admitted admitted) { http.Serve(std::move(admitted)); });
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
