// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A network printer as far as the scheduler can tell: it listens on a free
// port of 127.0.0.1 and keeps every byte that any connection sends it
// (AppSocket, as the socket:// device speaks it), on a thread of its own.
// The scheduler connects once per job and closes when the job is done.
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace qx::testing {

class PrintListener {
public:
    PrintListener() : listen_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(listen_, 4) != 0 ||
            ::getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("print listener: cannot listen on 127.0.0.1");
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~PrintListener() {
        const std::uint64_t one = 1;
        // An eventfd takes 8 bytes at once or fails only when full: the
        // thread then has its stop already.
        if (::write(stop_, &one, sizeof one) != sizeof one) {
        }
        thread_.join();
        ::close(listen_);
        ::close(stop_);
    }
    PrintListener(const PrintListener&) = delete;
    PrintListener& operator=(const PrintListener&) = delete;

    int Port() const { return port_; }

    // The bytes of each connection that has ended (one a job), once `count`
    // have, or once `limit` has passed.
    std::vector<std::string> WaitForJobs(std::size_t count, std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        ended_.wait_for(lock, limit, [&] { return jobs_.size() >= count; });
        return jobs_;
    }
    // Every byte received so far, of ended connections and of a current one.
    std::string Received() {
        const std::lock_guard lock(mutex_);
        std::string bytes;
        for (const std::string& job : jobs_) bytes += job;
        return bytes + current_;
    }

private:
    // False once asked to stop.
    bool WaitReadable(int fd) const {
        pollfd fds[2] = {{fd, POLLIN, 0}, {stop_, POLLIN, 0}};
        while (::poll(fds, 2, -1) < 0) {
        }
        return !(fds[1].revents & POLLIN);
    }

    void Serve() {
        while (WaitReadable(listen_)) {
            const int connection = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0) continue;
            char buffer[4096];
            ssize_t n = 0;
            bool stopping = false;
            while (!(stopping = !WaitReadable(connection)) &&
                   (n = ::read(connection, buffer, sizeof buffer)) > 0) {
                const std::lock_guard lock(mutex_);
                current_.append(buffer, static_cast<std::size_t>(n));
            }
            ::close(connection);
            const std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(current_));
            current_.clear();
            ended_.notify_all();
            if (stopping) return;
        }
    }

    int listen_;
    int stop_ = ::eventfd(0, EFD_CLOEXEC);
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable ended_;
    std::vector<std::string> jobs_;
    std::string current_;
    std::thread thread_;
};

}  // namespace qx::testing
