// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A rigctld of the test's own with Hamlib's dummy radio (private_rigctld.sh)
// on a free loopback port. It stops with the fixture, or soon after this
// process ends; Stop and Start again bring it back on the same port.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/platform/temp_dir.h"

namespace qx::testing {

class PrivateRigctld {
public:
    static constexpr int kCannotRunHere = 77;

    PrivateRigctld() { Start(); }
    ~PrivateRigctld() { Stop(); }
    PrivateRigctld(const PrivateRigctld&) = delete;
    PrivateRigctld& operator=(const PrivateRigctld&) = delete;

    // 0 when it runs; kCannotRunHere when this machine cannot run it.
    int StartStatus() const { return startStatus_; }
    const std::string& StartOutput() const { return startOutput_; }
    int Port() const { return port_; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }

    void Start() {
        const int status =
            std::system((Script() + " start " + dir_.path() + " " + std::to_string(port_) + " " +
                         std::to_string(::getpid()) + " >" + dir_.File("start.out") + " 2>&1")
                            .c_str());
        startStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        startOutput_ = ReadFile(dir_.File("start.out"));
        if (startStatus_ == 0) port_ = std::atoi(startOutput_.c_str());
    }
    void Stop() {
        // Stopping waits for the daemon's end; there is nothing to do if it fails.
        if (std::system((Script() + " stop " + dir_.path()).c_str()) != 0) {
        }
    }
    // rigctl's commands to the radio, e.g. "F 7030000 M CW 0"; true when they succeed.
    bool Set(const std::string& commands) const {
        return std::system((Script() + " set " + dir_.path() + " " + commands).c_str()) == 0;
    }
    // What the radio answers to rigctl's command ("t": "1" while the PTT is keyed).
    std::string Ask(const std::string& command) const {
        const std::string out = dir_.File("ask.out");
        if (std::system((Script() + " ask " + dir_.path() + " " + command + " >" + out + " 2>&1")
                            .c_str()) != 0)
            return "(failed)";
        std::string answer = ReadFile(out);
        while (!answer.empty() && (answer.back() == '\n' || answer.back() == ' '))
            answer.pop_back();
        return answer;
    }
    // Everything the daemon logged (with QX_RIGCTLD_LOG=1 at its start).
    std::string Log() const { return ReadFile(dir_.File("rigctld.log")); }
    // SIGSTOP: the daemon stops answering; SIGCONT: it goes on.
    void Signal(int signal) const {
        const int pid = std::atoi(ReadFile(dir_.File("rigctld.pid")).c_str());
        if (pid > 0) ::kill(pid, signal);
    }

private:
    static std::string Script() { return "bash " QUORVEX_PRIVATE_RIGCTLD; }

    TempDir dir_;
    int port_ = 0;
    int startStatus_ = -1;
    std::string startOutput_;
};

}  // namespace qx::testing
