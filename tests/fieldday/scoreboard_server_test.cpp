// SPDX-License-Identifier: GPL-3.0-or-later
// The scoreboard's HTTP server alone, on a free loopback port, spoken to
// over raw sockets: its routes, the requests it refuses, ranges, 600
// connections that send their heads slowly, 200 live pages at once, a page
// that stops reading and pages that drop their connection.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <iostream>
#include <thread>
#include <vector>

#include "fieldday/serve/live_feed.h"
#include "fieldday/serve/server.h"

namespace qx::fd {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr milliseconds kPatience(10000);  // for what must happen, on a loaded machine

class Connection {
public:
    // `from`, where given, is the loopback address the connection comes from
    // (any of 127/8 is this machine): another client of the server.
    explicit Connection(int port, int receiveBuffer = 0, std::uint32_t from = INADDR_ANY)
        : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
        if (receiveBuffer)
            setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        if (from != INADDR_ANY) {
            sockaddr_in source{};
            source.sin_family = AF_INET;
            source.sin_addr.s_addr = htonl(from);
            if (bind(fd_, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0) return;
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~Connection() { Close(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool Connected() const { return connected_; }
    // Sends what it can; false once the server stops taking bytes.
    bool Send(std::string_view bytes, milliseconds timeout = kPatience) {
        const auto deadline = Clock::now() + timeout;
        while (!bytes.empty()) {
            pollfd fd{.fd = fd_, .events = POLLOUT, .revents = 0};
            const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
            if (left.count() <= 0 || poll(&fd, 1, static_cast<int>(left.count())) <= 0)
                return false;
            const ssize_t sent = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent < 0 && errno != EAGAIN) return false;
            if (sent > 0) bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
        return true;
    }
    // Reads until `until` has been received, the server closes, or the time is up.
    std::string& Read(std::string_view until = {}, milliseconds timeout = kPatience) {
        const auto deadline = Clock::now() + timeout;
        std::size_t from = 0;  // where `until` may start in what comes next
        const auto found = [&] {
            const bool there = received_.find(until, from) != std::string::npos;
            from = received_.size() > until.size() ? received_.size() - until.size() : 0;
            return there;
        };
        while (!closed_ && (until.empty() || !found())) {
            pollfd fd{.fd = fd_, .events = POLLIN, .revents = 0};
            const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
            if (left.count() <= 0 || poll(&fd, 1, static_cast<int>(left.count())) <= 0) break;
            char buffer[16384];
            const ssize_t got = recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
            if (got < 0 && errno == EAGAIN) continue;
            if (got <= 0)
                closed_ = true;
            else
                received_.append(buffer, static_cast<std::size_t>(got));
        }
        return received_;
    }
    const std::string& Received() const { return received_; }
    // Whether the server has closed the connection by now, without waiting.
    bool ClosedNow() const {
        char byte;
        const ssize_t got = recv(fd_, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        return got == 0 || (got < 0 && errno != EAGAIN);
    }
    bool ClosedByServer() const { return closed_; }
    void Reset() {  // drops the connection the rude way, with a TCP reset
        const linger abort{.l_onoff = 1, .l_linger = 0};
        setsockopt(fd_, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        Close();
    }
    void Close() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
    bool connected_ = false;
    bool closed_ = false;
    std::string received_;
};

int Status(const std::string& response) {
    return response.rfind("HTTP/1.1 ", 0) == 0 ? std::stoi(response.substr(9, 3)) : 0;
}

std::string Board(int version, std::size_t size = 0) {
    return "{\"version\": " + std::to_string(version) + ", \"pad\": \"" + std::string(size, 'x') +
           "\"}";
}

class ScoreboardServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        feed_.Publish(Board(1), "{\"claimed_score\": 422}\n");
        server_ = std::make_unique<ScoreboardServer>(feed_,
                                                     ServerLimits{.liveClients = 200,
                                                                  .requestThreads = 8,
                                                                  .readTimeout = milliseconds(500),
                                                                  .writeTimeout = milliseconds(500),
                                                                  .keepAlive = milliseconds(200)});
        port_ = server_->Bind("127.0.0.1", 0);
        running_ = std::thread([this] { server_->Run(); });
    }
    void TearDown() override {
        feed_.Close();
        server_->Stop();
        running_.join();
    }

    std::string Get(const std::string& request) {
        Connection connection(port_);
        EXPECT_TRUE(connection.Send(request));
        return connection.Read();
    }
    std::string Get(const std::string& method, const std::string& path) {
        return Get(method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    }
    void ExpectStillServing() {
        const std::string response = Get("GET", "/score.json");
        EXPECT_EQ(Status(response), 200) << response;
        EXPECT_NE(response.find("{\"claimed_score\": 422}"), std::string::npos);
    }

    LiveFeed feed_;
    std::unique_ptr<ScoreboardServer> server_;
    int port_ = 0;
    std::thread running_;
};

TEST_F(ScoreboardServerTest, ServesItsFixedRoutesAndNothingElse) {
    struct Case {
        const char* method;
        std::string path;
        int status;
        const char* has;
    };
    const Case cases[] = {
        {"GET", "/", 200, "Content-Type: text/html"},
        {"GET", "/scoreboard.js", 200, "Content-Type: text/javascript"},
        {"GET", "/scoreboard.css", 200, "Content-Type: text/css"},
        {"GET", "/icon.svg", 200, "Content-Type: image/svg+xml"},
        {"GET", "/score.json", 200, "\r\n\r\n{\"claimed_score\": 422}\n"},
        {"GET", "/board.json", 200, "{\"version\": 1"},
        {"GET", "/score.json?x=1", 200, "claimed_score"},
        {"HEAD", "/", 200, "Content-Security-Policy: default-src 'none'"},
        {"GET", "/index.html", 404, ""},
        {"GET", "/../../../../etc/passwd", 404, ""},
        {"GET", "/%2e%2e/%2e%2e/etc/passwd", 404, ""},
        {"GET", "/score.json/../../etc/passwd", 404, ""},
        {"GET", "//etc/passwd", 404, ""},
        {"GET", "/scoreboard.js%00.txt", 404, ""},
        {"GET", "/" + std::string(6000, 'a'), 404, ""},
        {"POST", "/", 405, "Allow: GET, HEAD"},
        {"PUT", "/score.json", 405, ""},
        {"DELETE", "/", 405, ""},
        {"PATCH", "/", 405, ""},
        {"OPTIONS", "*", 405, ""},
        {"TRACE", "/", 400, ""},
        {"CONNECT", "127.0.0.1:22", 400, ""},
        {"BREW", "/", 400, ""},
    };
    for (const Case& c : cases) {
        const std::string response = Get(std::string(c.method) + " " + c.path +
                                         " HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n");
        EXPECT_EQ(Status(response), c.status) << c.method << " " << c.path.substr(0, 60) << "\n"
                                              << response;
        EXPECT_NE(response.find(c.has), std::string::npos) << c.method << " " << c.path << "\n"
                                                           << response;
        EXPECT_EQ(response.find("root:"), std::string::npos);
    }
}

TEST_F(ScoreboardServerTest, AnswersEveryRangeRequestWithTheWholeBody) {
    const std::string whole = Get("GET", "/");
    ASSERT_EQ(Status(whole), 200);
    const std::string body = whole.substr(whole.find("\r\n\r\n") + 4);
    std::string overlapping = "bytes=0-";
    for (int i = 0; i < 600; ++i) overlapping += ",0-";
    for (const std::string& field : std::vector<std::string>{
             "Range: " + overlapping, "range: bytes=0-9,20-29", "Range: bytes=5-9",
             "Range: bytes=-1", "Range: bytes=999999-", "If-Range: x\r\nRange: bytes=0-1"}) {
        const std::string response = Get("GET / HTTP/1.1\r\nHost: x\r\n" + field + "\r\n\r\n");
        EXPECT_EQ(Status(response), 200) << field.substr(0, 40) << "\n" << response.substr(0, 200);
        EXPECT_EQ(response.substr(response.find("\r\n\r\n") + 4), body) << field.substr(0, 40);
        EXPECT_EQ(response.find("multipart/byteranges"), std::string::npos);
    }
}

TEST_F(ScoreboardServerTest, RefusesHugeAndEndlessHeadsWithoutHoldingThem) {
    const std::string line = "X-Filler: " + std::string(90, 'y') + "\r\n";
    std::string manyFields = "GET / HTTP/1.1\r\n";
    while (manyFields.size() < 200 * 1024) manyFields += line;
    const std::string requests[] = {
        "GET / HTTP/1.1\r\nX-Big: " + std::string(64 * 1024, 'z') + "\r\n\r\n",
        manyFields + "\r\n",
        "GET /" + std::string(100 * 1024, 'p') + " HTTP/1.1\r\n\r\n",
    };
    for (const std::string& request : requests) {
        Connection connection(port_);
        connection.Send(request, milliseconds(3000));
        const std::string& response = connection.Read();
        EXPECT_TRUE(response.empty() || Status(response) == 431) << response.substr(0, 80);
        EXPECT_TRUE(connection.ClosedByServer());
    }
    // A head that never ends: the server stops reading long before 64 MiB are in.
    Connection endless(port_);
    const std::string chunk(1 << 20, 'e');
    endless.Send("GET / HTTP/1.1\r\nX-Endless: ");
    int sent = 0;
    while (sent < 64 && endless.Send(chunk, milliseconds(2000))) ++sent;
    EXPECT_LT(sent, 64) << "the server kept reading an endless header";
    ExpectStillServing();
}

TEST_F(ScoreboardServerTest, ClosesAConnectionWhoseHeadDoesNotArriveAndServesOthersMeanwhile) {
    Connection silent(port_);
    Connection halfway(port_);
    ASSERT_TRUE(halfway.Send("GET / HTTP/1.1\r\nHost: x\r\n"));
    ExpectStillServing();
    silent.Read({}, kPatience);
    halfway.Read({}, kPatience);
    EXPECT_TRUE(silent.ClosedByServer());
    EXPECT_TRUE(halfway.ClosedByServer());
    EXPECT_EQ(halfway.Read(), "") << "nothing is answered to half a request";
}

TEST_F(ScoreboardServerTest, LeavesItsPortToNoSecondServer) {
    ScoreboardServer second(feed_);
    EXPECT_THROW(second.Bind("127.0.0.1", port_), ServeError);
    ExpectStillServing();
}

// A server on a free loopback port with `limits`, stopped at the end.
class RunningServer {
public:
    explicit RunningServer(ServerLimits limits) : server_(feed_, limits) {
        feed_.Publish(Board(1), "{\"claimed_score\": 422}\n");
        port_ = server_.Bind("127.0.0.1", 0);
        running_ = std::thread([this] { server_.Run(); });
    }
    ~RunningServer() {
        feed_.Close();
        server_.Stop();
        running_.join();
    }
    int Port() const { return port_; }

private:
    LiveFeed feed_;
    ScoreboardServer server_;
    int port_ = 0;
    std::thread running_;
};

// Room for this process's end of many connections.
void RaiseDescriptorLimit() {
    rlimit files{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &files), 0);
    files.rlim_cur = files.rlim_max;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &files), 0);
}

// Six hundred connections that send their heads a byte at a time, from the
// probe's own address, and one worker thread: the probe's requests are
// answered while they all go on trickling, as no thread waits for a head.
TEST(ScoreboardServerBounds, AnswersWhileSixHundredConnectionsTrickleTheirHeads) {
    RaiseDescriptorLimit();
    RunningServer server(ServerLimits{.liveClients = 0,
                                      .requestThreads = 1,
                                      .pendingPerClient = 1000,
                                      .readTimeout = milliseconds(60000)});
    std::vector<std::unique_ptr<Connection>> slow;
    for (int i = 0; i < 600; ++i) {
        slow.push_back(std::make_unique<Connection>(server.Port()));
        ASSERT_TRUE(slow.back()->Connected()) << i;
        ASSERT_TRUE(slow.back()->Send("GET / HTTP/1.1\r\n"));
    }
    std::atomic<bool> probing{true};
    std::thread trickling([&] {
        while (probing)
            for (auto& connection : slow) {
                connection->Send("X", milliseconds(100));
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
    });
    for (const char* path : {"/score.json", "/", "/board.json"}) {
        Connection probe(server.Port());
        const auto asked = Clock::now();
        ASSERT_TRUE(probe.Send(std::string("GET ") + path + " HTTP/1.1\r\nHost: x\r\n\r\n"));
        const std::string& response = probe.Read();
        EXPECT_EQ(Status(response), 200) << path << "\n" << response.substr(0, 200);
        std::cout << "[ figures  ] " << path << " answered in "
                  << std::chrono::duration_cast<milliseconds>(Clock::now() - asked).count()
                  << " ms beside 600 slow connections\n";
    }
    probing = false;
    trickling.join();
    for (auto& connection : slow)
        EXPECT_FALSE(connection->ClosedNow()) << "a slow head was dropped before its time";
}

// One address keeps a few connections waiting for their heads; a newer one
// closes its oldest, so a client cannot fill the server with them; a head
// that has come is never closed for that, however many come at once.
TEST(ScoreboardServerBounds, KeepsAFewWaitingHeadsOfAClientAndClosesItsOldest) {
    RunningServer server(ServerLimits{.pendingPerClient = 4, .readTimeout = milliseconds(60000)});
    std::vector<std::unique_ptr<Connection>> burst;
    for (int i = 0; i < 12; ++i) {
        burst.push_back(std::make_unique<Connection>(server.Port()));
        ASSERT_TRUE(burst.back()->Send("GET /score.json HTTP/1.1\r\nHost: x\r\n\r\n"));
    }
    for (auto& connection : burst) EXPECT_EQ(Status(connection->Read()), 200);

    std::vector<std::unique_ptr<Connection>> waiting;
    for (int i = 0; i < 10; ++i) {
        waiting.push_back(std::make_unique<Connection>(server.Port()));
        ASSERT_TRUE(waiting.back()->Send("GET / HTTP/1.1\r\n"));
    }
    // The probe comes from another address: were it one more of this
    // client's, it could itself be waiting for its head when it is taken,
    // and close the seventh. It is taken after all ten, so when it is
    // answered the six oldest have been closed.
    Connection probe(server.Port(), 0, INADDR_LOOPBACK + 1);
    ASSERT_TRUE(probe.Connected());
    ASSERT_TRUE(probe.Send("GET /score.json HTTP/1.1\r\nHost: x\r\n\r\n"));
    EXPECT_EQ(Status(probe.Read()), 200);
    for (int i = 0; i < 6; ++i) {
        waiting[i]->Read({}, kPatience);
        EXPECT_TRUE(waiting[i]->ClosedByServer()) << i;
    }
    for (int i = 6; i < 10; ++i) {
        waiting[i]->Read({}, milliseconds(50));
        EXPECT_FALSE(waiting[i]->ClosedByServer()) << i;
    }
}

// A body that trickles holds its worker only until the request's time is up.
TEST(ScoreboardServerBounds, LetsTheThreadOfATricklingBodyGo) {
    RunningServer server(
        ServerLimits{.liveClients = 0, .requestThreads = 1, .readTimeout = milliseconds(500)});
    Connection trickler(server.Port());
    ASSERT_TRUE(trickler.Send("POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 4000\r\n\r\n"));
    std::atomic<bool> probing{true};
    std::thread trickling([&] {
        while (probing && trickler.Send("b", milliseconds(100)))
            std::this_thread::sleep_for(milliseconds(50));
    });
    Connection probe(server.Port());
    ASSERT_TRUE(probe.Send("GET /score.json HTTP/1.1\r\nHost: x\r\n\r\n"));
    EXPECT_EQ(Status(probe.Read()), 200);
    probing = false;
    trickling.join();
}

std::vector<std::unique_ptr<Connection>> OpenLivePages(int port, std::size_t count) {
    std::vector<std::unique_ptr<Connection>> pages;
    for (std::size_t i = 0; i < count; ++i) {
        pages.push_back(std::make_unique<Connection>(port));
        pages.back()->Send("GET /events HTTP/1.1\r\nHost: x\r\nAccept-Encoding: gzip, br\r\n\r\n");
    }
    return pages;
}

TEST_F(ScoreboardServerTest, PushesEachChangeToTwoHundredLivePagesAndStillServesThePage) {
    auto pages = OpenLivePages(port_, 200);
    for (auto& page : pages) {
        const std::string& received = page->Read("{\"version\": 1");
        ASSERT_EQ(Status(received), 200) << received;
        ASSERT_NE(received.find("Content-Type: text/event-stream"), std::string::npos) << received;
        ASSERT_NE(received.find("event: board\ndata: {\"version\": 1"), std::string::npos)
            << received;
    }
    // One page more than the limit is told to come back; the page itself is served.
    Connection extra(port_);
    extra.Send("GET /events HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(Status(extra.Read()), 503) << extra.Read();
    EXPECT_EQ(Status(Get("GET", "/")), 200);

    feed_.Publish(Board(2), "{\"claimed_score\": 422}\n");
    for (auto& page : pages)
        EXPECT_NE(page->Read("{\"version\": 2").find("data: {\"version\": 2"), std::string::npos);

    // Half of them drop the connection mid-stream, half of those rudely; the
    // server notices and takes as many new ones.
    for (std::size_t i = 0; i < pages.size(); i += 2) {
        if (i % 4)
            pages[i]->Reset();
        else
            pages[i]->Close();
    }
    feed_.Publish(Board(3), "{\"claimed_score\": 422}\n");
    std::vector<std::unique_ptr<Connection>> newcomers;
    const auto deadline = Clock::now() + kPatience;
    while (newcomers.size() < 100 && Clock::now() < deadline) {
        auto page = std::make_unique<Connection>(port_);
        page->Send("GET /events HTTP/1.1\r\nHost: x\r\n\r\n");
        if (Status(page->Read("{\"version\": 3")) == 200)
            newcomers.push_back(std::move(page));
        else
            std::this_thread::sleep_for(milliseconds(50));
    }
    EXPECT_EQ(newcomers.size(), 100u) << "the dropped pages' places were not freed";
    for (std::size_t i = 1; i < pages.size(); i += 2)
        EXPECT_NE(pages[i]->Read("{\"version\": 3").find("data: {\"version\": 3"),
                  std::string::npos);
    ExpectStillServing();
}

TEST_F(ScoreboardServerTest, LetsAPageThatStopsReadingGoAndServesTheOthers) {
    Connection stuck(port_, 4096);
    ASSERT_TRUE(stuck.Send("GET /events HTTP/1.1\r\nHost: x\r\n\r\n"));
    Connection reader(port_);
    ASSERT_TRUE(reader.Send("GET /events HTTP/1.1\r\nHost: x\r\n\r\n"));
    reader.Read("{\"version\": 1");
    std::thread reading([&] { reader.Read("{\"version\": 40", milliseconds(30000)); });
    // Large figures, often: the stuck page's buffers fill at once.
    for (int version = 2; version <= 40; ++version) {
        feed_.Publish(Board(version, 256 * 1024), "{\"claimed_score\": 422}\n");
        std::this_thread::sleep_for(milliseconds(25));
        if (version % 10 == 0) ExpectStillServing();
    }
    reading.join();
    EXPECT_NE(reader.Received().find("{\"version\": 40"), std::string::npos)
        << "the page that reads gets the latest figures";
    // The stuck page was let go: what was in the buffers, then the end.
    const std::string& left = stuck.Read({}, kPatience);
    EXPECT_TRUE(stuck.ClosedByServer());
    EXPECT_LT(left.size(), 4u * 1024 * 1024) << "its figures were queued for it";
    ExpectStillServing();
}

}  // namespace
}  // namespace qx::fd
