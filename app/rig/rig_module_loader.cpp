// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/rig/rig_module_loader.h"

#include "platform/module/module_loader.h"

namespace qx {

// Loads the radio module on the first call and hands out the same table from then on; if loading
// throws, the static stays unset and the next call tries again.
const RigModule& TheRigModule() {
    static const RigModule* const module =
        &OpenModuleBesideProgram<RigModule>({.name = "the radio module",
                                             .fromBin = QUORVEX_RIG_MODULE_FROM_BIN,
                                             .entry = kRigModuleEntry,
                                             .build = QUORVEX_RIG_MODULE_BUILD});
    return *module;
}

}  // namespace qx
