// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/rig/rig_rigctld.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>

namespace qx {
namespace {

using Clock = std::chrono::steady_clock;
using State = RigctldResult::State;

// Speaks a line-based text protocol over a non-blocking TCP socket, with the parsing kept apart
// from the input and output. Open connects and leaves the socket in fd_, which Ask needs. Ask
// sends one command, then adds each received piece to a buffer and has ReadRigctldAnswer judge the
// whole buffer again until the answer is complete, refused or garbled. One deadline per call
// bounds its socket waits through ReadyBefore. The caller states how many lines it expects, and
// RigctldFrequency and RigctldMode check single lines of an answer.
constexpr int kReceiveBuffer = 4096;

bool Printable(char c) { return c >= ' ' && c <= '~'; }

bool AllOf(std::string_view text, bool (*allowed)(char)) {
    return std::all_of(text.begin(), text.end(), allowed);
}

// The RPRT line's code; false when it is not a number.
bool ReportCode(std::string_view line, int& code) {
    // from_chars takes a minus sign but no plus or leading space, and the end check refuses
    // leftovers: "-11" gives -11, while "-1x" and an overflowing number fail.
    const std::string_view number = line.substr(5);
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), code);
    return error == std::errc() && end == number.data() + number.size() && !number.empty();
}

// Waits until the socket is ready for `events` or the deadline passes.
bool ReadyBefore(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        // Worked out anew in each round, so that a poll broken off by a signal does not restart
        // the full wait. The cast drops fractions: less than 1 ms left counts as passed.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd ready{.fd = fd, .events = events, .revents = 0};
        const int got = ::poll(&ready, 1, static_cast<int>(left));
        if (got > 0) return true;
        if (got == 0 || errno != EINTR) return false;
    }
}

// "HOST:PORT" or "[v6]:PORT" into its parts; false when it is neither.
bool SplitAddress(const std::string& address, std::string& host, std::string& port) {
    // The last colon splits, so the colons inside a v6 address stay in the host: "[::1]:4532"
    // gives "[::1]" and "4532", and the brackets come off below.
    const std::size_t colon = address.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == address.size()) return false;
    host = address.substr(0, colon);
    port = address.substr(colon + 1);
    if (host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    return !host.empty();
}

}  // namespace

RigctldAnswer ReadRigctldAnswer(std::string_view received, std::size_t lines) {
    RigctldAnswer answer;
    std::string_view rest = received.substr(0, std::min(received.size(), kRigctldAnswerLimit));
    // A command that sets (`lines` 0) is answered by one line: its report.
    while (answer.lines.size() < std::max<std::size_t>(lines, 1)) {
        const std::size_t end = rest.find('\n');
        // An unfinished line is worth waiting for only while there is room and its bytes are
        // printable. Lines already found are dropped, as the next call starts from the first byte
        // again: "USB\n24" for two lines is incomplete, with no lines.
        if (end == std::string_view::npos) {
            if (received.size() >= kRigctldAnswerLimit || !AllOf(rest, Printable))
                answer.state = RigctldAnswer::State::garbled;
            answer.lines.clear();
            return answer;
        }
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end + 1);
        if (!AllOf(line, Printable)) return {.state = RigctldAnswer::State::garbled};
        if (line.starts_with("RPRT ")) {
            RigctldAnswer refused{.state = RigctldAnswer::State::refused};
            // With one line asked, "RPRT -11" is refused with code -11, but "RPRT 0" is garbled,
            // since it reports success without the value asked for. A positive code or bytes after
            // the report are garbled too.
            if (!ReportCode(line, refused.code) || refused.code > 0 ||
                (refused.code == 0 && lines != 0) ||
                received.size() != static_cast<std::size_t>(rest.data() - received.data()))
                return {.state = RigctldAnswer::State::garbled};
            if (refused.code == 0) return {.state = RigctldAnswer::State::complete};
            return refused;
        }
        if (lines == 0) return {.state = RigctldAnswer::State::garbled};
        answer.lines.emplace_back(line);
    }
    // Anything after the answer was never asked for.
    if (received.size() != static_cast<std::size_t>(rest.data() - received.data()))
        return {.state = RigctldAnswer::State::garbled};
    answer.state = RigctldAnswer::State::complete;
    return answer;
}

bool RigctldFrequency(std::string_view line, double& hz) {
    const std::size_t point = line.find('.');
    const std::string_view whole = line.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : line.substr(point + 1);
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // Digits alone pass, so the signs, exponents, hex, "inf" and "nan" that strtod would take do
    // not reach it. "14074000" and "14074000." pass, ".5" does not.
    if (whole.empty() || line.size() > 24 || !std::all_of(whole.begin(), whole.end(), digit) ||
        !std::all_of(fraction.begin(), fraction.end(), digit))
        return false;
    hz = std::strtod(std::string(line).c_str(), nullptr);
    return true;
}

bool RigctldMode(std::string_view line) {
    return !line.empty() && line.size() <= 15 && std::all_of(line.begin(), line.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    });
}

RigctldLink::~RigctldLink() {
    if (fd_ >= 0) ::close(fd_);
}

RigctldResult RigctldLink::Open(const std::string& address) {
    std::string host, port;
    if (!SplitAddress(address, host, port)) return {.state = State::unreachable};
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0 || found == nullptr)
        return {.state = State::unreachable};
    const auto deadline = Clock::now() + timeout_;
    RigctldResult result{.state = State::unreachable};
    // Tries the addresses in the resolver's order until one connects; they share one deadline, so
    // a slow address leaves less time for the next.
    for (const addrinfo* at = found; at != nullptr && fd_ < 0; at = at->ai_next) {
        const int fd = ::socket(at->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) continue;
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &kReceiveBuffer, sizeof kReceiveBuffer);
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        int error = 0;
        if (::connect(fd, at->ai_addr, at->ai_addrlen) != 0) {
            error = errno;
            if (error == EINPROGRESS) {
                // A connect in progress makes the socket writable when it ends, well or badly, and
                // SO_ERROR tells which: 0 is connected. On a timeout `error` stays EINPROGRESS, so
                // the socket is closed below.
                if (ReadyBefore(fd, POLLOUT, deadline)) {
                    socklen_t length = sizeof error;
                    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
                } else {
                    result.state = State::silent;
                }
            }
        }
        if (error == 0)
            fd_ = fd;
        else
            ::close(fd);
    }
    ::freeaddrinfo(found);
    return fd_ >= 0 ? RigctldResult{} : result;
}

RigctldResult RigctldLink::Ask(std::string_view command, std::size_t lines,
                               std::vector<std::string>& answer) {
    if (fd_ < 0) return {.state = State::unreachable};
    char byte;
    // Peeks without waiting: 0 means the daemon hung up, a byte means it spoke unasked, perhaps a
    // late answer to an earlier Ask that ran out of time, which would be taken for this one's. A
    // negative result, normally nothing waiting, goes on to the send.
    const ssize_t unasked = ::recv(fd_, &byte, 1, MSG_DONTWAIT | MSG_PEEK);
    if (unasked == 0) return {.state = State::unreachable};
    if (unasked > 0) return {.state = State::garbled};
    const auto deadline = Clock::now() + timeout_;
    while (!command.empty()) {
        if (!ReadyBefore(fd_, POLLOUT, deadline)) return {.state = State::silent};
        // MSG_NOSIGNAL turns a broken connection into an error instead of a SIGPIPE, which by
        // default ends the process.
        const ssize_t sent = ::send(fd_, command.data(), command.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno != EAGAIN && errno != EINTR) return {.state = State::unreachable};
        if (sent > 0) command.remove_prefix(static_cast<std::size_t>(sent));
    }
    std::string received;
    for (;;) {
        const RigctldAnswer read = ReadRigctldAnswer(received, lines);
        switch (read.state) {
            case RigctldAnswer::State::complete: answer = read.lines; return {};
            case RigctldAnswer::State::refused: return {.state = State::refused, .code = read.code};
            case RigctldAnswer::State::garbled: return {.state = State::garbled};
            case RigctldAnswer::State::incomplete: break;
        }
        if (!ReadyBefore(fd_, POLLIN, deadline)) return {.state = State::silent};
        char buffer[kRigctldAnswerLimit];
        // The room is never 0 here, because ReadRigctldAnswer does not call 256 received bytes
        // incomplete. Asking for 0 bytes would return 0 and pass for a hang-up.
        const ssize_t got = ::recv(fd_, buffer, kRigctldAnswerLimit - received.size(), 0);
        if (got == 0) return {.state = State::unreachable};
        if (got < 0 && errno != EAGAIN && errno != EINTR) return {.state = State::unreachable};
        if (got > 0) received.append(buffer, static_cast<std::size_t>(got));
    }
}

}  // namespace qx
