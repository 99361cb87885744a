// SPDX-License-Identifier: GPL-3.0-or-later
#include "fieldday/parallel_parts.h"

#include <sched.h>

namespace qx::fd {
namespace {

thread_local bool takingParts = false;

std::exception_ptr RunHere(std::size_t parts, PartThreads::Work work, const void* context) {
    for (std::size_t part = 0; part < parts; ++part) {
        try {
            work(context, part);
        } catch (...) {
            return std::current_exception();
        }
    }
    return nullptr;
}

}  // namespace

std::size_t Cores() {
    static const std::size_t cores = [] {
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0)
            return static_cast<std::size_t>(CPU_COUNT(&allowed));
        return static_cast<std::size_t>(std::max(1u, std::thread::hardware_concurrency()));
    }();
    return cores;
}

PartThreads& PartThreads::Shared() {
    // Never destroyed: its threads wait until the process ends.
    static PartThreads* const threads = new PartThreads();
    return *threads;
}

PartThreads::PartThreads() {
    for (std::size_t t = 1; t < Cores(); ++t) std::thread([this] { Serve(); }).detach();
}

std::exception_ptr PartThreads::Run(std::size_t parts, Work work, const void* context) {
    if (parts <= 1 || Cores() == 1 || takingParts) return RunHere(parts, work, context);
    PartThreads& shared = Shared();
    std::unique_lock<std::mutex> running(shared.runLock_, std::try_to_lock);
    if (!running) return RunHere(parts, work, context);
    {
        const std::lock_guard<std::mutex> hold(shared.lock_);
        shared.work_ = work;
        shared.context_ = context;
        shared.parts_ = parts;
        shared.next_ = 0;
        shared.failure_ = nullptr;
        ++shared.generation_;
    }
    shared.wake_.notify_all();
    std::exception_ptr failure = shared.Take(work, context, parts);
    std::unique_lock<std::mutex> hold(shared.lock_);
    shared.work_ = nullptr;  // a thread waking only now has nothing left to take
    shared.finished_.wait(hold, [&] { return shared.busy_ == 0; });
    return failure ? failure : shared.failure_;
}

std::exception_ptr PartThreads::Take(Work work, const void* context, std::size_t parts) {
    takingParts = true;
    std::exception_ptr failure;
    for (std::size_t part = next_++; part < parts; part = next_++) {
        try {
            work(context, part);
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    takingParts = false;
    return failure;
}

void PartThreads::Serve() {
    std::uint64_t seen = 0;
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        wake_.wait(hold, [&] { return generation_ != seen; });
        seen = generation_;
        if (!work_) continue;
        ++busy_;
        const Work work = work_;
        const void* const context = context_;
        const std::size_t parts = parts_;
        hold.unlock();
        std::exception_ptr failure = Take(work, context, parts);
        hold.lock();
        if (failure && !failure_) failure_ = failure;
        if (--busy_ == 0) finished_.notify_all();
    }
}

}  // namespace qx::fd
