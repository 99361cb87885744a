// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/keyer/voice_player.h"

#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdarg>
#include <cstring>
#include <system_error>
#include <variant>

#include "app/keyer/sound_module_loader.h"
#include "app/keyer/wav_file.h"
#include "platform/files/text_file.h"
#include "platform/module/module_loader.h"

namespace qx {
namespace {

using Clock = std::chrono::steady_clock;

// How far the writing may run ahead of the playing: enough that a real
// device never runs dry, little enough that Stop is heard at once.
constexpr std::chrono::milliseconds kAhead{200};
// The transmitter's relays need a moment after the PTT before the voice.
constexpr std::chrono::milliseconds kPttLead{100};
constexpr int kChunkFrames = 480;

// Sleeps until `when`, in short steps, or until told to stop.
void WaitUntil(Clock::time_point when, const std::atomic<bool>& stop) {
    while (!stop && Clock::now() < when)
        std::this_thread::sleep_for(
            std::min<Clock::duration>(when - Clock::now(), std::chrono::milliseconds(10)));
}

}  // namespace

VoicePlayer::VoicePlayer(std::string device, std::function<void(bool)> ptt)
    : device_(std::move(device)), ptt_(std::move(ptt)) {
    fd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (fd_ < 0) throw std::system_error(errno, std::generic_category(), "eventfd");
}

VoicePlayer::~VoicePlayer() {
    Stop();
    ::close(fd_);
}

void VoicePlayer::Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    stop_ = false;
}

void VoicePlayer::Play(const std::string& path) {
    Stop();
    try {
        sound_ = &TheSoundModule();
    } catch (const ModuleError& e) {
        return Ended(e.what());
    }
    playing_ = true;
    // The thread takes no signal: the event loop's wait must see them all.
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &old);
    try {
        thread_ = std::thread([this, path] { PlayFile(path); });
    } catch (...) {
        pthread_sigmask(SIG_SETMASK, &old, nullptr);
        playing_ = false;
        throw;
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

std::optional<std::string> VoicePlayer::Take() {
    std::uint64_t count = 0;
    while (::read(fd_, &count, sizeof count) < 0 && errno == EINTR) {
    }
    std::lock_guard lock(mutex_);
    return std::exchange(ended_, std::nullopt);
}

void VoicePlayer::PlayFile(const std::string& path) {
    std::optional<std::string> fault;
    bool keyed = false;
    SoundOutput* output = nullptr;
    [&] {
        FileOps& ops = DefaultFileOps();
        struct stat info {};
        if (ops.Stat(path.c_str(), &info) != 0) return void(fault = std::strerror(errno));
        if (!S_ISREG(info.st_mode)) return void(fault = "not a regular file");
        if (static_cast<std::size_t>(info.st_size) > kWavFileLimit)
            return void(fault = "larger than 32 MiB");
        auto bytes = ReadAllBytes(ops, path);
        if (!bytes) return void(fault = bytes.error().Reason());
        auto parsed = ParseWav(bytes.value());
        if (auto* why = std::get_if<std::string>(&parsed)) return void(fault = *why);
        const WavSound& sound = std::get<WavSound>(parsed);
        ModuleFault error;
        output =
            sound_->open(device_.c_str(), sound.channels, sound.rate, sound.bitsPerSample, &error);
        if (!output) return void(fault = error.text);
        if (stop_) return;
        ptt_(true);
        keyed = true;
        WaitUntil(Clock::now() + kPttLead, stop_);
        const std::size_t frameBytes =
            static_cast<std::size_t>(sound.channels * sound.bitsPerSample / 8);
        const auto playedBy = [&](std::size_t frames) {
            return std::chrono::microseconds(static_cast<long long>(frames) * 1'000'000 /
                                             sound.rate);
        };
        const auto start = Clock::now();
        std::size_t done = 0;
        while (done < sound.Frames() && !stop_) {
            const std::size_t frames = std::min<std::size_t>(kChunkFrames, sound.Frames() - done);
            const long wrote =
                sound_->write(output, sound.samples.data() + done * frameBytes, frames, &error);
            if (wrote < 0) return void(fault = error.text);
            done += static_cast<std::size_t>(wrote);
            WaitUntil(start + playedBy(done) - kAhead, stop_);
        }
        // A device that takes the samples faster than it plays them (ALSA's
        // null) is waited out: the PTT stays keyed for the message's length.
        WaitUntil(start + playedBy(sound.Frames()), stop_);
    }();
    if (output) sound_->close(output, !stop_ && !fault);
    if (keyed) ptt_(false);
    Ended(fault);
}

void VoicePlayer::Ended(const std::optional<std::string>& fault) {
    {
        std::lock_guard lock(mutex_);
        ended_ = fault;
    }
    playing_ = false;
    const std::uint64_t one = 1;
    while (::write(fd_, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

}  // namespace qx
