// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A print scheduler of the test's own (private_cupsd.sh), in a temporary
// directory of its own, with the raw queue `queue` that prints to a
// PrintListener and is the default destination. This process's libcups is
// pointed at it (CUPS_SERVER and cupsSetServer); nothing from the user's own
// printer settings reaches it (HOME, LPDEST and PRINTER are set aside). It
// stops with the fixture, or soon after this process ends.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/platform/temp_dir.h"

namespace qx::testing {

class PrivateScheduler {
public:
    static constexpr int kCannotRunHere = 77;

    PrivateScheduler(const std::string& queue, int port) : queue_(queue) {
        ::setenv("HOME", dir_.path().c_str(), 1);
        ::unsetenv("LPDEST");
        ::unsetenv("PRINTER");
        ::setenv("CUPS_SERVER", Socket().c_str(), 1);
        cupsSetServer(Socket().c_str());
        const int status = std::system((Script() + " start " + dir_.path() + " " + queue + " " +
                                        std::to_string(port) + " " + std::to_string(::getpid()) +
                                        " >" + dir_.File("start.out") + " 2>&1")
                                           .c_str());
        startStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        startOutput_ = ReadFile(dir_.File("start.out"));
    }
    ~PrivateScheduler() {
        Stop();
        cupsSetServer(nullptr);
    }
    PrivateScheduler(const PrivateScheduler&) = delete;
    PrivateScheduler& operator=(const PrivateScheduler&) = delete;

    // 0 when it runs; kCannotRunHere when this machine cannot run it.
    int StartStatus() const { return startStatus_; }
    // What starting it said (the reason it could not).
    const std::string& StartOutput() const { return startOutput_; }
    std::string Socket() const { return dir_.File("cups.sock"); }
    const std::string& Queue() const { return queue_; }

    // Runs an administration command such as "cupsdisable QUEUE" on it;
    // true when the command succeeds.
    bool Run(const std::string& command) const {
        const std::string line = "CUPS_SERVER=" + Socket() + " PATH=\"$PATH:/usr/sbin\" " +
                                 command + " >>" + dir_.File("commands.out") + " 2>&1";
        return std::system(line.c_str()) == 0;
    }

    // Ends it; clients then find no scheduler.
    void Stop() {
        // Stopping waits for the scheduler's end; there is nothing to do if it fails.
        if (!stopped_ && std::system((Script() + " stop " + dir_.path()).c_str()) != 0) {
        }
        stopped_ = true;
    }

    // Sends `signal` to the scheduler (SIGSTOP: it stops answering, SIGCONT:
    // it goes on).
    void Signal(int signal) const {
        const int pid = std::atoi(ReadFile(dir_.File("cupsd.pid")).c_str());
        if (pid > 0) ::kill(pid, signal);
    }

    std::string ErrorLog() const { return ReadFile(dir_.File("log/error_log")); }

private:
    static std::string Script() { return "bash " QUORVEX_PRIVATE_CUPSD; }

    TempDir dir_;
    std::string queue_;
    int startStatus_ = -1;
    std::string startOutput_;
    bool stopped_ = false;
};

}  // namespace qx::testing
