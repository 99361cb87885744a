// SPDX-License-Identifier: GPL-3.0-or-later
// The radio module (quorvex-rig.so): the poller's thread and the only code
// that sees Hamlib, behind the table of app/rig/rig_module.h. A rigctld is
// spoken to by rig_rigctld.cpp, in the same module.
#include <hamlib/rig.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdarg>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "app/rig/rig_module.h"
#include "app/rig/rig_rigctld.h"

namespace qx {
namespace {

using std::chrono::milliseconds;

constexpr milliseconds kPollInterval{200};
// After a failure the radio is asked again after a second, and after each
// further failure in a row twice as long, up to kLongestReopen: a daemon
// that answers badly costs a few short tries, never a loop. A connection on
// which the radio answered starts the pauses afresh, unless it ended in a
// garbled reply: a daemon that answers once and then garbles is not asked
// every second.
constexpr milliseconds kReopenInterval{1000};
constexpr milliseconds kLongestReopen{8000};
// How long Stop waits for the thread to see that it must stop.
constexpr milliseconds kStopWait{300};
// How long a rigctld may take over one answer.
constexpr milliseconds kNetworkTimeout{1500};

// Hamlib's rigerror() gathers its debug messages into the text; these are its
// codes in words for the operator, each followed by the radio's name.
RigReading NotAnswering(int code) {
    const int error = code < 0 ? -code : code;
    const auto problem = [error] {
        switch (error) {
            case RIG_ETIMEOUT: return RigProblem::noAnswer;
            case RIG_EIO: return RigProblem::cannotReach;
            case RIG_EPROTO: return RigProblem::garbledReply;
            case RIG_ERJCTED: return RigProblem::refused;
            case RIG_ECONF:
            case RIG_EINVAL: return RigProblem::badSettings;
            case RIG_ENIMPL:
            case RIG_ENAVAIL: return RigProblem::noReading;
            case RIG_EPOWER: return RigProblem::switchedOff;
            default: return RigProblem::hamlibError;
        }
    }();
    return {.answering = false,
            .problem = problem,
            .hamlibError = problem == RigProblem::hamlibError ? error : 0};
}

int Silent(enum rig_debug_level_e, rig_ptr_t, const char*, va_list) { return 0; }

void SilenceHamlib() {
    static std::once_flag once;
    std::call_once(once, [] {
        rig_set_debug(RIG_DEBUG_NONE);
        rig_set_debug_callback(Silent, nullptr);
    });
}

// A daemon on the network may answer anything: a frequency no radio has
// reads as 0 Hz, on no band.
std::int64_t WholeHz(freq_t hz) {
    constexpr freq_t kHighest = 1e12;
    return std::isfinite(hz) && hz >= 0 && hz <= kHighest ? std::llround(hz) : 0;
}

void SetConf(RIG* rig, const char* name, const std::string& value) {
    const token_t token = rig_token_lookup(rig, name);
    if (token != RIG_CONF_END) (void)rig_set_conf(rig, token, value.c_str());
}

struct Shared {
    explicit Shared(RigConnection r) : rig(std::move(r)) {}
    ~Shared() {
        if (fd >= 0) ::close(fd);
    }

    const RigConnection rig;
    int fd = -1;
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    bool finished = false;
    bool published = false;
    RigReading latest;
    std::deque<RigCommand> commands;
    // The thread keyed the PTT and has not released it since.
    bool keyed = false;
    std::string keyerProblem;

    // Waits out `interval` unless told to stop or given a command; true when
    // it must stop.
    bool Pause(milliseconds interval) {
        std::unique_lock lock(mutex);
        wake.wait_for(lock, interval, [this] { return stop || !commands.empty(); });
        return stop;
    }

    void Publish(RigReading reading) {
        {
            std::lock_guard lock(mutex);
            reading.keyerProblem = keyerProblem;
            if (published && reading == latest) return;
            latest = std::move(reading);
            published = true;
        }
        const std::uint64_t one = 1;
        while (::write(fd, &one, sizeof one) < 0 && errno == EINTR) {
        }
    }

    // What the keyer said of the last CW text goes out with the readings;
    // at once while the radio answers.
    void KeyerSaid(const std::string& problem) {
        RigReading reading;
        {
            std::lock_guard lock(mutex);
            keyerProblem = problem;
            if (!published || !latest.answering) return;
            reading = latest;
        }
        Publish(std::move(reading));
    }

    void Lost(int code) {
        {
            // What was asked of a radio that went away is not done later.
            std::lock_guard lock(mutex);
            commands.clear();
        }
        Publish(NotAnswering(code));
    }
};

bool Unsupported(int status) {
    return status == -RIG_ENIMPL || status == -RIG_ENAVAIL || status == RIG_ENIMPL ||
           status == RIG_ENAVAIL;
}

// The commands given since the last reading, each carried out by `carryOut`
// (its Hamlib status); the status of the first that failed.
template <class CarryOut>
int RunCommands(Shared& shared, CarryOut carryOut) {
    for (;;) {
        RigCommand command;
        {
            std::lock_guard lock(shared.mutex);
            if (shared.commands.empty()) return RIG_OK;
            command = std::move(shared.commands.front());
            shared.commands.pop_front();
        }
        const bool keying = command.kind == RigCommand::Kind::ptt && command.value;
        if (keying) shared.keyed = true;
        const int status = carryOut(command);
        switch (command.kind) {
            case RigCommand::Kind::sendMorse:
                shared.KeyerSaid(Unsupported(status) ? "Hamlib cannot send CW through this radio"
                                                     : "");
                break;
            case RigCommand::Kind::stopMorse:
                if (Unsupported(status)) shared.KeyerSaid("Hamlib cannot stop this radio's CW");
                break;
            case RigCommand::Kind::keyerSpeed: break;
            case RigCommand::Kind::ptt:
                if (!keying && status == RIG_OK) shared.keyed = false;
                break;
        }
        // A radio that has no keyer or no level for the speed is no lost radio.
        if (status != RIG_OK && !Unsupported(status)) return status;
    }
}

int CarryOutThroughHamlib(RIG* rig, const RigCommand& command) {
    switch (command.kind) {
        case RigCommand::Kind::sendMorse:
            return rig_send_morse(rig, RIG_VFO_CURR, command.text.c_str());
        case RigCommand::Kind::stopMorse: return rig_stop_morse(rig, RIG_VFO_CURR);
        case RigCommand::Kind::keyerSpeed: {
            value_t wpm{};
            wpm.i = command.value;
            return rig_set_level(rig, RIG_VFO_CURR, RIG_LEVEL_KEYSPD, wpm);
        }
        case RigCommand::Kind::ptt:
            return rig_set_ptt(rig, RIG_VFO_CURR, command.value ? RIG_PTT_ON : RIG_PTT_OFF);
    }
    return RIG_OK;
}

void Release(RIG* rig, Shared& shared) {
    if (shared.keyed && rig_set_ptt(rig, RIG_VFO_CURR, RIG_PTT_OFF) == RIG_OK) shared.keyed = false;
}

int HamlibCode(const RigctldResult& result) {
    switch (result.state) {
        case RigctldResult::State::ok: return RIG_OK;
        case RigctldResult::State::unreachable: return -RIG_EIO;
        case RigctldResult::State::silent: return -RIG_ETIMEOUT;
        case RigctldResult::State::garbled: return -RIG_EPROTO;
        case RigctldResult::State::refused: return result.code;
    }
    return -RIG_EPROTO;
}

// A keyer's command in rigctld's protocol, the VFO named where the daemon
// wants it. The CW text holds Morse characters only: no line end.
std::string RigctldCommand(const RigCommand& command, bool namesVfo) {
    const std::string vfo = namesVfo ? " currVFO" : "";
    switch (command.kind) {
        case RigCommand::Kind::sendMorse: return "b" + vfo + " " + command.text + "\n";
        case RigCommand::Kind::stopMorse: return "\\stop_morse" + vfo + "\n";
        case RigCommand::Kind::keyerSpeed:
            return "L" + vfo + " KEYSPD " + std::to_string(command.value) + "\n";
        case RigCommand::Kind::ptt: return "T" + vfo + (command.value ? " 1\n" : " 0\n");
    }
    return "";
}

int CarryOutThroughDaemon(RigctldLink& link, const RigCommand& command, bool namesVfo) {
    std::vector<std::string> none;
    return HamlibCode(link.Ask(RigctldCommand(command, namesVfo), 0, none));
}

// A rigctld, spoken to in its own protocol (app/rig/rig_rigctld.h) rather than
// through Hamlib's network model, which reads a daemon's answers unbounded:
// one that never ends an answer kept it reading, at a whole core, for ever.
// True when the daemon answered and did not end in a garbled reply.
bool AskDaemonWhileAnswering(Shared& shared) {
    RigctldLink link(kNetworkTimeout);
    RigctldResult result = link.Open(shared.rig.port);
    // A daemon started with --vfo wants the VFO named in each command.
    std::vector<std::string> vfoMode;
    if (result.state == RigctldResult::State::ok) result = link.Ask("\\chk_vfo\n", 1, vfoMode);
    if (result.state == RigctldResult::State::refused) result = {};  // a daemon before VFO mode
    const bool namesVfo = !vfoMode.empty() && vfoMode[0].ends_with('1');
    const auto carryOut = [&link, namesVfo](const RigCommand& command) {
        return CarryOutThroughDaemon(link, command, namesVfo);
    };
    // A PTT keyed before the radio was lost is released first.
    if (result.state == RigctldResult::State::ok && shared.keyed &&
        carryOut({.kind = RigCommand::Kind::ptt, .value = 0}) == RIG_OK)
        shared.keyed = false;
    bool answered = false;
    while (result.state == RigctldResult::State::ok) {
        if (const int failed = RunCommands(shared, carryOut); failed != RIG_OK) {
            result = {.state = failed == -RIG_EPROTO ? RigctldResult::State::garbled
                                                     : RigctldResult::State::refused,
                      .code = failed};
            break;
        }
        std::vector<std::string> frequency, mode;
        double hz = 0;
        result = link.Ask(namesVfo ? "f currVFO\n" : "f\n", 1, frequency);
        if (result.state == RigctldResult::State::ok)
            result = link.Ask(namesVfo ? "m currVFO\n" : "m\n", 2, mode);
        if (result.state != RigctldResult::State::ok) break;
        if (!RigctldFrequency(frequency[0], hz) || !RigctldMode(mode[0])) {
            result.state = RigctldResult::State::garbled;
            break;
        }
        answered = true;
        shared.Publish({.answering = true, .hz = WholeHz(hz), .mode = mode[0]});
        if (shared.Pause(kPollInterval)) {
            (void)RunCommands(shared, carryOut);
            break;
        }
    }
    if (shared.keyed && carryOut({.kind = RigCommand::Kind::ptt, .value = 0}) == RIG_OK)
        shared.keyed = false;
    if (result.state == RigctldResult::State::ok) return answered;  // told to stop
    shared.Lost(HamlibCode(result));
    return answered && result.state != RigctldResult::State::garbled;
}

// One connection, opened and asked until it fails or the poller stops; true
// when the radio answered and the connection did not end in a garbled reply.
bool AskWhileAnswering(Shared& shared) {
    if (shared.rig.model == kRigctldModel) return AskDaemonWhileAnswering(shared);
    RIG* rig = rig_init(shared.rig.model);
    if (rig == nullptr) {
        shared.Publish({.answering = false, .problem = RigProblem::unknownModel});
        return false;
    }
    if (!shared.rig.port.empty()) SetConf(rig, "rig_pathname", shared.rig.port);
    if (shared.rig.speed > 0) SetConf(rig, "serial_speed", std::to_string(shared.rig.speed));
    // Hamlib's cache would answer with a reading up to half a second old.
    SetConf(rig, "cache_timeout", "0");

    if (const int opened = rig_open(rig); opened != RIG_OK) {
        shared.Lost(opened);
        rig_cleanup(rig);
        return false;
    }
    // A PTT keyed before the radio was lost is released first.
    Release(rig, shared);
    const auto carryOut = [rig](const RigCommand& command) {
        return CarryOutThroughHamlib(rig, command);
    };
    bool answered = false;
    for (;;) {
        if (const int failed = RunCommands(shared, carryOut); failed != RIG_OK) {
            shared.Lost(failed);
            break;
        }
        freq_t hz = 0;
        rmode_t mode = RIG_MODE_NONE;
        pbwidth_t width = 0;
        int status = rig_get_freq(rig, RIG_VFO_CURR, &hz);
        if (status == RIG_OK) status = rig_get_mode(rig, RIG_VFO_CURR, &mode, &width);
        if (status != RIG_OK) {
            shared.Lost(status);
            answered = answered && status != -RIG_EPROTO;
            break;
        }
        answered = true;
        shared.Publish({.answering = true, .hz = WholeHz(hz), .mode = rig_strrmode(mode)});
        if (shared.Pause(kPollInterval)) {
            (void)RunCommands(shared, carryOut);
            break;
        }
    }
    Release(rig, shared);
    rig_close(rig);
    rig_cleanup(rig);
    return answered;
}

void Poll(std::shared_ptr<Shared> shared) {
    milliseconds reopen = kReopenInterval;
    while (true) {
        reopen = AskWhileAnswering(*shared) ? kReopenInterval : reopen;
        if (shared->Pause(reopen)) break;
        reopen = std::min(reopen * 2, kLongestReopen);
    }
    std::lock_guard lock(shared->mutex);
    shared->finished = true;
    shared->wake.notify_all();
}

bool KnowsModel(int model) noexcept {
    SilenceHamlib();
    static std::once_flag loaded;
    std::call_once(loaded, [] { (void)rig_load_all_backends(); });
    return rig_get_caps(model) != nullptr;
}

bool NeedsPort(int model) noexcept {
    if (!KnowsModel(model)) return true;
    return rig_get_caps(model)->port_type != RIG_PORT_NONE;
}

}  // namespace

struct RigPollerHandle {
    std::shared_ptr<Shared> shared;
};

namespace {

RigPollerHandle* Start(const RigConnection* rig, ModuleFault* error) noexcept {
    return Guarded(error, static_cast<RigPollerHandle*>(nullptr), [&] {
        SilenceHamlib();
        auto poller = std::make_unique<RigPollerHandle>();
        poller->shared = std::make_shared<Shared>(*rig);
        Shared& shared = *poller->shared;
        shared.fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (shared.fd < 0) throw std::system_error(errno, std::generic_category(), "eventfd");
        // The thread takes no signal: the main thread's waits must see them all,
        // and a write to a daemon that went away must not raise SIGPIPE anywhere.
        sigset_t all, old;
        sigfillset(&all);
        pthread_sigmask(SIG_SETMASK, &all, &old);
        std::thread thread;
        try {
            thread = std::thread(Poll, poller->shared);
        } catch (...) {
            pthread_sigmask(SIG_SETMASK, &old, nullptr);
            throw;
        }
        pthread_sigmask(SIG_SETMASK, &old, nullptr);
        thread.detach();
        return poller.release();
    });
}

int ReadyFd(const RigPollerHandle* poller) noexcept { return poller->shared->fd; }

bool Take(RigPollerHandle* poller, RigReading* reading) noexcept {
    Shared& shared = *poller->shared;
    std::uint64_t count = 0;
    while (::read(shared.fd, &count, sizeof count) < 0 && errno == EINTR) {
    }
    std::lock_guard lock(shared.mutex);
    try {
        *reading = shared.latest;
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool Command(RigPollerHandle* poller, const RigCommand* command) noexcept {
    Shared& shared = *poller->shared;
    std::lock_guard lock(shared.mutex);
    try {
        shared.commands.push_back(*command);
    } catch (const std::bad_alloc&) {
        return false;
    }
    shared.wake.notify_all();
    return true;
}

void Stop(RigPollerHandle* poller) noexcept {
    {
        Shared& shared = *poller->shared;
        std::unique_lock lock(shared.mutex);
        shared.stop = true;
        shared.wake.notify_all();
        // A thread inside a Hamlib call that waits for a silent radio keeps the
        // shared state alive by itself and ends when the call times out.
        shared.wake.wait_for(lock, kStopWait, [&shared] { return shared.finished; });
    }
    delete poller;
}

constexpr RigModule kModule{.build = QUORVEX_RIG_MODULE_BUILD,
                            .knows_model = KnowsModel,
                            .needs_port = NeedsPort,
                            .start = Start,
                            .ready_fd = ReadyFd,
                            .take = Take,
                            .command = Command,
                            .stop = Stop};

}  // namespace
}  // namespace qx

extern "C" __attribute__((visibility("default"))) const qx::RigModule*
quorvex_rig_module() noexcept {
    return &qx::kModule;
}
