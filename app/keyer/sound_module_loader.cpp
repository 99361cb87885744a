// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/keyer/sound_module_loader.h"

#include "platform/module/module_loader.h"

namespace qx {

// Opens the sound module once and hands out the same table from then on; when the opening throws,
// the static stays unset and the next call tries again.
const SoundModule& TheSoundModule() {
    static const SoundModule* const module =
        &OpenModuleBesideProgram<SoundModule>({.name = "the sound module",
                                               .fromBin = QUORVEX_SOUND_MODULE_FROM_BIN,
                                               .entry = kSoundModuleEntry,
                                               .build = QUORVEX_SOUND_MODULE_BUILD});
    return *module;
}

}  // namespace qx
