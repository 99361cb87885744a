// SPDX-License-Identifier: GPL-3.0-or-later
// The poller against a real rigctld with Hamlib's dummy radio, through the
// radio module beside this binary.
#include "app/rig/rig_poller.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <functional>
#include <iostream>
#include <thread>

#include "app/rig/rig_module_loader.h"
#include "platform/module/module_loader.h"
#include "tests/support/private_rigctld.h"

// Hamlib 4.5 keeps some 750 bytes of every connection it opened and closed
// again; a reconnected radio costs that much, which LeakSanitizer is told.
extern "C" const char* __lsan_default_suppressions() { return "leak:libhamlib.so\n"; }

namespace qx {
namespace {

using testing::PrivateRigctld;

// The readings as they come, until one satisfies `wanted` (true) or 10 s pass.
bool AwaitReading(RigPoller& poller, const std::function<bool(const RigReading&)>& wanted,
                  RigReading& last) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd ready{.fd = poller.ReadyFd(), .events = POLLIN, .revents = 0};
        if (::poll(&ready, 1, 100) == 1) {
            last = poller.Take();
            if (wanted(last)) return true;
        }
    }
    return false;
}

#define SKIP_WITHOUT_RIGCTLD(daemon)                              \
    if ((daemon).StartStatus() == PrivateRigctld::kCannotRunHere) \
        GTEST_SKIP() << (daemon).StartOutput();                   \
    ASSERT_EQ((daemon).StartStatus(), 0) << (daemon).StartOutput()

TEST(RigPoller, ReadsTheFrequencyAndModeAsTheyChange) {
    PrivateRigctld daemon;
    SKIP_WITHOUT_RIGCTLD(daemon);
    RigPoller poller({.model = kRigctldModel, .port = daemon.Address()});
    RigReading last;
    ASSERT_TRUE(AwaitReading(
        poller, [](const RigReading& r) { return r.answering; }, last))
        << "problem " << static_cast<int>(last.problem);

    struct Case {
        const char* set;
        std::int64_t hz;
        const char* mode;
    };
    for (const Case& c :
         {Case{"F 7030000 M CW 0", 7'030'000, "CW"}, Case{"F 14250000 M USB 0", 14'250'000, "USB"},
          Case{"F 14074000 M PKTUSB 0", 14'074'000, "PKTUSB"}}) {
        ASSERT_TRUE(daemon.Set(c.set)) << c.set;
        EXPECT_TRUE(AwaitReading(
            poller,
            [&](const RigReading& r) { return r.answering && r.hz == c.hz && r.mode == c.mode; },
            last))
            << c.set << ": last " << last.hz << " " << last.mode;
    }
    // Nothing changes: nothing is reported.
    pollfd ready{.fd = poller.ReadyFd(), .events = POLLIN, .revents = 0};
    EXPECT_EQ(::poll(&ready, 1, 600), 0);
}

// A daemon started with --vfo hangs on a command that names no VFO.
TEST(RigPoller, ReadsADaemonThatWantsTheVfoNamed) {
    ::setenv("QX_RIGCTLD_VFO_MODE", "1", 1);
    PrivateRigctld daemon;
    ::unsetenv("QX_RIGCTLD_VFO_MODE");
    SKIP_WITHOUT_RIGCTLD(daemon);
    RigPoller poller({.model = kRigctldModel, .port = daemon.Address()});
    RigReading last;
    EXPECT_TRUE(AwaitReading(
        poller, [](const RigReading& r) { return r.answering && r.hz > 0 && !r.mode.empty(); },
        last))
        << "problem " << static_cast<int>(last.problem);
}

TEST(RigPoller, NamesADaemonThatWentAwayAndFindsItAgain) {
    PrivateRigctld daemon;
    SKIP_WITHOUT_RIGCTLD(daemon);
    RigPoller poller({.model = kRigctldModel, .port = daemon.Address()});
    RigReading last;
    ASSERT_TRUE(daemon.Set("F 7030000 M CW 0"));
    ASSERT_TRUE(AwaitReading(
        poller, [](const RigReading& r) { return r.hz == 7'030'000; }, last));

    daemon.Stop();
    ASSERT_TRUE(AwaitReading(
        poller, [](const RigReading& r) { return !r.answering; }, last));
    EXPECT_NE(last.problem, RigProblem::none);

    daemon.Start();
    ASSERT_EQ(daemon.StartStatus(), 0) << daemon.StartOutput();
    EXPECT_TRUE(AwaitReading(
        poller, [](const RigReading& r) { return r.answering; }, last))
        << "problem " << static_cast<int>(last.problem);
}

TEST(RigPoller, ADaemonThatStopsAnsweringTimesOutAndComesBack) {
    PrivateRigctld daemon;
    SKIP_WITHOUT_RIGCTLD(daemon);
    RigPoller poller({.model = kRigctldModel, .port = daemon.Address()});
    RigReading last;
    ASSERT_TRUE(AwaitReading(
        poller, [](const RigReading& r) { return r.answering; }, last));

    daemon.Signal(SIGSTOP);
    EXPECT_TRUE(AwaitReading(
        poller, [](const RigReading& r) { return !r.answering; }, last));
    EXPECT_EQ(last.problem, RigProblem::noAnswer);
    daemon.Signal(SIGCONT);
    EXPECT_TRUE(AwaitReading(
        poller, [](const RigReading& r) { return r.answering; }, last))
        << "problem " << static_cast<int>(last.problem);
}

TEST(RigPoller, NoDaemonIsNamedAndStoppingDoesNotWaitForIt) {
    PrivateRigctld daemon;
    SKIP_WITHOUT_RIGCTLD(daemon);
    daemon.Stop();
    RigReading last;
    {
        RigPoller poller({.model = kRigctldModel, .port = daemon.Address()});
        ASSERT_TRUE(AwaitReading(
            poller, [](const RigReading&) { return true; }, last));
    }
    EXPECT_FALSE(last.answering);
    EXPECT_EQ(last.problem, RigProblem::cannotReach);
    EXPECT_EQ(RigName({.model = kRigctldModel, .port = daemon.Address()}),
              "rigctld " + daemon.Address());
}

// Waits up to 10 s for the radio's answer to `command` to be `wanted`.
bool AwaitAnswer(const PrivateRigctld& daemon, const std::string& command,
                 const std::string& wanted, std::string& last) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        if ((last = daemon.Ask(command)) == wanted) return true;
        ::poll(nullptr, 0, 50);
    }
    return false;
}

TEST(RigPoller, CarriesOutTheKeyersCommandsAndReleasesThePttAsItStops) {
    ::setenv("QX_RIGCTLD_LOG", "1", 1);
    PrivateRigctld daemon;
    ::unsetenv("QX_RIGCTLD_LOG");
    SKIP_WITHOUT_RIGCTLD(daemon);
    RigReading last;
    std::string ptt;
    {
        RigPoller poller({.model = kRigctldModel, .port = daemon.Address()});
        ASSERT_TRUE(AwaitReading(
            poller, [](const RigReading& r) { return r.answering; }, last));
        poller.Command({.kind = RigCommand::Kind::keyerSpeed, .value = 31});
        poller.Command({.kind = RigCommand::Kind::sendMorse, .text = "CQ FD W1AW"});
        EXPECT_TRUE(AwaitAnswer(daemon, "l KEYSPD", "31", ptt)) << ptt;
        poller.Command({.kind = RigCommand::Kind::ptt, .value = 1});
        ASSERT_TRUE(AwaitAnswer(daemon, "t", "1", ptt)) << ptt;
        // Ended with the PTT keyed (a signal, an exit in the middle of a
        // voice message): the thread releases it on its way out.
    }
    EXPECT_TRUE(AwaitAnswer(daemon, "t", "0", ptt)) << ptt;
    EXPECT_NE(daemon.Log().find("CQ FD W1AW"), std::string::npos);
}

TEST(RigPoller, APttKeyedWhenTheRadioWasLostIsReleasedWhenItIsFoundAgain) {
    PrivateRigctld daemon;
    SKIP_WITHOUT_RIGCTLD(daemon);
    RigPoller poller({.model = kRigctldModel, .port = daemon.Address()});
    RigReading last;
    std::string ptt;
    ASSERT_TRUE(AwaitReading(
        poller, [](const RigReading& r) { return r.answering; }, last));
    poller.Command({.kind = RigCommand::Kind::ptt, .value = 1});
    ASSERT_TRUE(AwaitAnswer(daemon, "t", "1", ptt)) << ptt;
    // The daemon stops answering: the poller times out and opens it again.
    daemon.Signal(SIGSTOP);
    ASSERT_TRUE(AwaitReading(
        poller, [](const RigReading& r) { return !r.answering; }, last));
    daemon.Signal(SIGCONT);
    ASSERT_TRUE(AwaitReading(
        poller, [](const RigReading& r) { return r.answering; }, last));
    EXPECT_TRUE(AwaitAnswer(daemon, "t", "0", ptt)) << ptt;
}

// A rigctld of its own in front of the private one: it passes each command
// on and its answer back, but answers "f" with words (garbled) or, after
// its answer to "m", goes on sending lines for ever (endless). It counts
// the connections it took and the bytes the poller let it send.
class FakeRigctld {
public:
    enum class Fault { garbled, endless };

    FakeRigctld(int behind, Fault fault) : behind_(behind), fault_(fault) {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = Loopback(0);
        socklen_t length = sizeof address;
        if (::bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(listen_, 4) == 0 &&
            ::getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port_ = ntohs(address.sin_port);
        serving_ = std::thread([this] { Serve(); });
    }
    ~FakeRigctld() {
        stop_ = true;
        serving_.join();
        ::close(listen_);
    }
    int Port() const { return port_; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
    int Connections() const { return connections_; }
    std::uint64_t BytesSent() const { return sent_; }

private:
    static sockaddr_in Loopback(int port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }
    bool Readable(int fd, int ms) const {
        pollfd ready{.fd = fd, .events = POLLIN, .revents = 0};
        return ::poll(&ready, 1, ms) == 1;
    }
    void Serve() {
        while (!stop_) {
            if (!Readable(listen_, 50)) continue;
            const int client = ::accept(listen_, nullptr, nullptr);
            if (client < 0) continue;
            ++connections_;
            const int small = 4096;
            ::setsockopt(client, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
            const int radio = ::socket(AF_INET, SOCK_STREAM, 0);
            const sockaddr_in address = Loopback(behind_);
            if (::connect(radio, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
                Relay(client, radio);
            ::close(radio);
            ::close(client);
        }
    }
    // Sends all of `bytes`; false once the poller hung up or the fake stops.
    bool SendAll(int fd, std::string_view bytes) {
        while (!bytes.empty() && !stop_) {
            pollfd ready{.fd = fd, .events = POLLOUT, .revents = 0};
            if (::poll(&ready, 1, 50) != 1) continue;
            const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && errno != EAGAIN) return false;
            if (n > 0) {
                sent_ += static_cast<std::uint64_t>(n);
                bytes.remove_prefix(static_cast<std::size_t>(n));
            }
        }
        return !stop_;
    }
    void Relay(int client, int radio) {
        std::string pending;
        while (!stop_) {
            if (!Readable(client, 50)) continue;
            char buffer[512];
            const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0) return;
            pending.append(buffer, static_cast<std::size_t>(got));
            for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
                const std::string command = pending.substr(0, end + 1);
                pending.erase(0, end + 1);
                if (fault_ == Fault::garbled && command == "f\n") {
                    if (!SendAll(client, "fourteen MHz\n")) return;
                    continue;
                }
                std::string answer;
                if (::send(radio, command.data(), command.size(), MSG_NOSIGNAL) < 0) return;
                while (Readable(radio, answer.empty() ? 2000 : 100)) {
                    const ssize_t n = ::recv(radio, buffer, sizeof buffer, 0);
                    if (n <= 0) break;
                    answer.append(buffer, static_cast<std::size_t>(n));
                }
                if (!SendAll(client, answer)) return;
                if (fault_ == Fault::endless && command == "m\n") {
                    const std::string lines = [] {
                        std::string more;
                        while (more.size() < 4096) more += "15000\n";
                        return more;
                    }();
                    while (SendAll(client, lines)) {
                    }
                    return;
                }
            }
        }
    }

    const int behind_;
    const Fault fault_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::atomic<std::uint64_t> sent_{0};
    std::thread serving_;
};

// A reply in words is named whole, with the daemon's five-digit port.
TEST(RigPoller, NamesAGarbledReplyWithTheDaemonsWholeAddress) {
    PrivateRigctld daemon;
    SKIP_WITHOUT_RIGCTLD(daemon);
    FakeRigctld fake(daemon.Port(), FakeRigctld::Fault::garbled);
    ASSERT_GE(fake.Port(), 10000) << "the kernel gave no five-digit port";
    const RigConnection rig{.model = kRigctldModel, .port = fake.Address()};
    RigPoller poller(rig);
    RigReading last;
    ASSERT_TRUE(AwaitReading(
        poller, [](const RigReading& r) { return !r.answering; }, last));
    EXPECT_EQ(last.problem, RigProblem::garbledReply);
    EXPECT_EQ(RigName(rig), "rigctld 127.0.0.1:" + std::to_string(fake.Port()));
}

// A daemon whose answer never ends: the poller reads a few hundred bytes of
// it, names it, and asks again only after a pause that grows, so what it
// costs is bounded by bytes and tries, not by how long the daemon goes on.
TEST(RigPoller, ReadsAnEndlessAnswerBoundedAndBacksOffBeforeAskingAgain) {
    PrivateRigctld daemon;
    SKIP_WITHOUT_RIGCTLD(daemon);
    FakeRigctld fake(daemon.Port(), FakeRigctld::Fault::endless);
    RigPoller poller({.model = kRigctldModel, .port = fake.Address()});
    RigReading last;
    ASSERT_TRUE(AwaitReading(
        poller, [](const RigReading& r) { return !r.answering && r.problem != RigProblem::none; },
        last));
    EXPECT_EQ(last.problem, RigProblem::garbledReply);
    // Six seconds more of the daemon: with pauses of 1, 2 and 4 s it is asked
    // at most three times again (fewer on a slow machine).
    const std::clock_t cpuBefore = std::clock();
    std::this_thread::sleep_for(std::chrono::seconds(6));
    const double cpu = static_cast<double>(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
    const int connections = fake.Connections();
    const std::uint64_t sent = fake.BytesSent();
    std::cout << "[ figures  ] endless daemon: " << connections << " connections, " << sent
              << " bytes taken in about 6 s, " << cpu << " s of CPU in this process\n";
    EXPECT_LE(connections, 4);
    // What one try lets in: an answer, and the two sockets' small buffers.
    EXPECT_LE(sent, static_cast<std::uint64_t>(connections) * 128 * 1024);
}

TEST(RigPoller, AsksHamlibsDummyRadioWithNoPort) {
    RigPoller poller({.model = 1, .port = ""});
    RigReading last;
    EXPECT_TRUE(AwaitReading(
        poller, [](const RigReading& r) { return r.answering && r.hz > 0; }, last))
        << "problem " << static_cast<int>(last.problem);
}

TEST(RigPoller, AModelHamlibDoesNotKnowIsNamed) {
    RigPoller poller({.model = 999999, .port = "/dev/null"});
    RigReading last;
    ASSERT_TRUE(AwaitReading(
        poller, [](const RigReading&) { return true; }, last));
    EXPECT_FALSE(last.answering);
    EXPECT_EQ(last.problem, RigProblem::unknownModel);
}

// The module beside this binary is the one the build puts beside the
// program; Hamlib's models through it (1 is its dummy radio).
TEST(RigModule, IsLoadedFromBesideTheProgramAndKnowsHamlibsModels) {
    EXPECT_EQ(ModuleBeside(QUORVEX_PROGRAM, "../lib"), ModuleBeside(RunningProgram(), "../lib"));
    EXPECT_TRUE(HamlibKnowsModel(1));
    EXPECT_TRUE(HamlibKnowsModel(kRigctldModel));
    EXPECT_FALSE(HamlibKnowsModel(999999));
    EXPECT_FALSE(HamlibModelNeedsPort(1));
    EXPECT_TRUE(HamlibModelNeedsPort(kRigctldModel));
    EXPECT_TRUE(HamlibModelNeedsPort(3073));
    EXPECT_STREQ(TheRigModule().build, QUORVEX_VERSION "/3");
}

}  // namespace
}  // namespace qx
