// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The boundary between the logger and the module that asks the radio through
// Hamlib (quorvex-rig.so). The module is loaded only when a radio is set, so
// that the logger starts without Hamlib and the libraries it brings.
//
// The module exports one C function, kRigModuleEntry, that returns its table
// of functions. No exception crosses the boundary: a call that fails says so
// in its result. The program and the module come from the same build and
// pass the same C++ types (the connection, the reading); the table names its
// build, and the program uses nothing else of a module from another one.
#include "app/rig/rig_poller.h"
#include "platform/module/module_fault.h"

// The release and the table's own number, raised whenever the table or a
// type it passes changes.
#define QUORVEX_RIG_MODULE_BUILD QUORVEX_VERSION "/3"

namespace qx {

inline constexpr char kRigModuleEntry[] = "quorvex_rig_module";

struct RigPollerHandle;  // the module's poller, opaque to the program

struct RigModule {
    const char* build;  // QUORVEX_RIG_MODULE_BUILD of the module's build
    // Whether Hamlib has a backend for the model number.
    bool (*knows_model)(int model) noexcept;
    // Whether the model talks through a port (Hamlib's dummy radio does not).
    bool (*needs_port)(int model) noexcept;
    // A poller that starts asking `rig` at once; null when it cannot start.
    RigPollerHandle* (*start)(const RigConnection* rig, ModuleFault* error) noexcept;
    int (*ready_fd)(const RigPollerHandle* poller) noexcept;
    // The latest reading into `reading`; false when there is no memory to copy it.
    bool (*take)(RigPollerHandle* poller, RigReading* reading) noexcept;
    // Stops the poller and frees it, without waiting long for a radio that
    // does not answer.
    void (*stop)(RigPollerHandle* poller) noexcept;
};

using RigModuleEntry = const RigModule* (*)() noexcept;

}  // namespace qx
