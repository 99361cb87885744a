// SPDX-License-Identifier: GPL-3.0-or-later
// The sound module (quorvex-sound.so): the only code that sees ALSA, behind
// the table of app/keyer/sound_module.h.
#include <alsa/asoundlib.h>

#include <cstdio>
#include <mutex>
#include <new>

#include "app/keyer/sound_module.h"

namespace qx {

struct SoundOutput {
    snd_pcm_t* pcm = nullptr;
};

namespace {

// ALSA would print its complaints on the operator's screen.
void Silent(const char*, int, const char*, int, const char*, ...) {}

void Say(ModuleFault* fault, const char* device, int code) {
    std::snprintf(fault->text, sizeof fault->text, "sound device %s: %s", device,
                  snd_strerror(code));
}

SoundOutput* Open(const char* device, int channels, int rate, int bits,
                  ModuleFault* fault) noexcept {
    static std::once_flag silenced;
    std::call_once(silenced, [] { snd_lib_error_set_handler(Silent); });
    snd_pcm_t* pcm = nullptr;
    if (const int opened = snd_pcm_open(&pcm, device, SND_PCM_STREAM_PLAYBACK, 0); opened < 0) {
        Say(fault, device, opened);
        return nullptr;
    }
    // Resampled by ALSA where the device lacks the rate; 100 ms of latency.
    const int set = snd_pcm_set_params(
        pcm, bits == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED,
        static_cast<unsigned>(channels), static_cast<unsigned>(rate), 1, 100000);
    if (set < 0) {
        Say(fault, device, set);
        snd_pcm_close(pcm);
        return nullptr;
    }
    return new (std::nothrow) SoundOutput{pcm};
}

long Write(SoundOutput* output, const void* samples, unsigned long frames,
           ModuleFault* fault) noexcept {
    for (;;) {
        const snd_pcm_sframes_t wrote = snd_pcm_writei(output->pcm, samples, frames);
        if (wrote >= 0) return static_cast<long>(wrote);
        // An underrun (the thread was late) or a suspended device: go on.
        if (snd_pcm_recover(output->pcm, static_cast<int>(wrote), 1) < 0) {
            std::snprintf(fault->text, sizeof fault->text, "sound device: %s",
                          snd_strerror(static_cast<int>(wrote)));
            return -1;
        }
    }
}

void Close(SoundOutput* output, bool drain) noexcept {
    if (drain) {
        snd_pcm_drain(output->pcm);
    } else {
        snd_pcm_drop(output->pcm);
    }
    snd_pcm_close(output->pcm);
    delete output;
}

constexpr SoundModule kModule{
    .build = QUORVEX_SOUND_MODULE_BUILD, .open = Open, .write = Write, .close = Close};

}  // namespace
}  // namespace qx

extern "C" __attribute__((visibility("default"))) const qx::SoundModule*
quorvex_sound_module() noexcept {
    return &qx::kModule;
}
