// SPDX-License-Identifier: GPL-3.0-or-later
// The poller against a real rigctld with Hamlib's dummy radio, through the
// radio module beside this binary.
#include "app/rig_poller.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>

#include <chrono>
#include <functional>

#include "app/rig_module_loader.h"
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
        << last.problem;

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
    EXPECT_FALSE(last.problem.empty());

    daemon.Start();
    ASSERT_EQ(daemon.StartStatus(), 0) << daemon.StartOutput();
    EXPECT_TRUE(AwaitReading(
        poller, [](const RigReading& r) { return r.answering; }, last))
        << last.problem;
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
    EXPECT_EQ(last.problem, "No answer from");
    daemon.Signal(SIGCONT);
    EXPECT_TRUE(AwaitReading(
        poller, [](const RigReading& r) { return r.answering; }, last))
        << last.problem;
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
    EXPECT_EQ(last.problem, "Cannot reach");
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

TEST(RigPoller, AModelHamlibDoesNotKnowIsNamed) {
    RigPoller poller({.model = 999999, .port = "/dev/null"});
    RigReading last;
    ASSERT_TRUE(AwaitReading(
        poller, [](const RigReading&) { return true; }, last));
    EXPECT_FALSE(last.answering);
    EXPECT_EQ(last.problem, "Hamlib knows no model of");
}

// The module beside this binary is the one the build puts beside the
// program; Hamlib's models through it (1 is its dummy radio).
TEST(RigModule, IsLoadedFromBesideTheProgramAndKnowsHamlibsModels) {
    EXPECT_EQ(ModuleBeside(QUORVEX_PROGRAM, "../lib"), ModuleBeside(RunningProgram(), "../lib"));
    EXPECT_TRUE(HamlibKnowsModel(1));
    EXPECT_TRUE(HamlibKnowsModel(kRigctldModel));
    EXPECT_FALSE(HamlibKnowsModel(999999));
    EXPECT_STREQ(TheRigModule().build, QUORVEX_VERSION "/2");
}

}  // namespace
}  // namespace qx
