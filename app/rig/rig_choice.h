// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The radio the settings name: --rig HOST[:PORT] (a rigctld, port 4532 unless
// given) or --rig-model N --rig-port DEVICE [--rig-speed BAUD]; or none. A
// radio is chosen only once the radio module has loaded; else the fault names
// the module's file and why.
#include <optional>
#include <string>

#include "app/rig/rig_poller.h"
#include "app/settings.h"

namespace qx {

struct RigChoice {
    std::optional<RigConnection> rig;  // none: no radio set
    std::string fault;                 // settings that do not fit together: what to do
};

RigChoice ChooseRig(const Settings& settings);

}  // namespace qx
