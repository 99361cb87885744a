// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the logger finds its sound module: one of the program's own modules
// (platform/module), in the package's own folder beside the program.
#include "app/keyer/sound_module.h"

namespace qx {

// The module beside the running program, opened at the first call;
// ModuleError naming the file and why when it cannot be loaded.
const SoundModule& TheSoundModule();

}  // namespace qx
