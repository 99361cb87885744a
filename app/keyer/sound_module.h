// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The boundary between the logger and the module that plays sound through
// ALSA (quorvex-sound.so). The module is loaded at the first voice message,
// so that a start without one does not load ALSA's library.
//
// The module exports one C function, kSoundModuleEntry, that returns its
// table. No exception crosses the boundary: a call that fails says so in its
// result and its fault. The calls of one output come from one thread.
#include "platform/module/module_fault.h"

// The release and the table's own number, raised whenever the table changes.
#define QUORVEX_SOUND_MODULE_BUILD QUORVEX_VERSION "/1"

namespace qx {

inline constexpr char kSoundModuleEntry[] = "quorvex_sound_module";

struct SoundOutput;  // an open playback stream, opaque to the program

struct SoundModule {
    const char* build;  // QUORVEX_SOUND_MODULE_BUILD of the module's build
    // Opens `device` for interleaved PCM of 8 (unsigned) or 16 (signed,
    // little-endian) bits; null, with the fault, when it cannot.
    SoundOutput* (*open)(const char* device, int channels, int rate, int bits,
                         ModuleFault* fault) noexcept;
    // Writes up to `frames` frames, waiting as the device does; the frames
    // written, or -1 with the fault.
    long (*write)(SoundOutput* output, const void* samples, unsigned long frames,
                  ModuleFault* fault) noexcept;
    // Plays what is written to its end (`drain`) or drops it, and closes.
    void (*close)(SoundOutput* output, bool drain) noexcept;
};

}  // namespace qx
