// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plays one voice message at a time through ALSA (a PipeWire or PulseAudio
// server through ALSA's plugin for it, where the laptop has one), by the
// sound module (sound_module.h), loaded at the first message, from a thread
// of its own: the file is read, the PTT keyed, the sound played, and
// the PTT released again, whatever ended the playing (its end, Stop, an error
// reading the file or the sound device). ReadyFd turns readable when a
// message has ended; Take says how.
//
// The thread writes the sound no faster than it plays, also into a device
// that takes samples at any rate (ALSA's "null"), so that a message always
// lasts its length.
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace qx {

struct SoundModule;

class VoicePlayer {
public:
    // `ptt` keys (true) and releases (false) the transmitter; it is called
    // from the player's thread.
    VoicePlayer(std::string device, std::function<void(bool)> ptt);
    // Stops what is playing and waits for the PTT to be released.
    ~VoicePlayer();
    VoicePlayer(const VoicePlayer&) = delete;
    VoicePlayer& operator=(const VoicePlayer&) = delete;

    // Starts playing the file, after stopping what was playing.
    void Play(const std::string& path);
    // Stops the message; the PTT is released before it returns.
    void Stop();
    bool Playing() const { return playing_; }

    int ReadyFd() const { return fd_; }
    // How the last message ended: nothing when it was played whole or
    // stopped, else what went wrong (the file unreadable, no WAV file, the
    // sound device refusing it).
    std::optional<std::string> Take();

private:
    void PlayFile(const std::string& path);
    // Keeps how the message ended and makes ReadyFd readable.
    void Ended(const std::optional<std::string>& fault);

    const SoundModule* sound_ = nullptr;
    std::string device_;
    std::function<void(bool)> ptt_;
    int fd_ = -1;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> playing_{false};
    std::mutex mutex_;
    std::optional<std::string> ended_;
};

}  // namespace qx
