// SPDX-License-Identifier: GPL-3.0-or-later
// The program's side of the poller: each call goes through the radio
// module's table.
#include "app/rig/rig_poller.h"

#include <new>
#include <stdexcept>

#include "app/rig/rig_module.h"
#include "app/rig/rig_module_loader.h"

namespace qx {

// Turns results of the module's table into C++ exceptions where a call cannot go on: a null handle
// from start or a failed take becomes a throw. The model questions ask for the table at each call,
// while a poller keeps the reference its constructor got and the handle that its destructor gives
// back.
bool HamlibKnowsModel(int model) { return TheRigModule().knows_model(model); }

bool HamlibModelNeedsPort(int model) { return TheRigModule().needs_port(model); }

std::string RigName(const RigConnection& rig) {
    return (rig.model == kRigctldModel ? "rigctld " : "radio on ") + rig.port;
}

RigPoller::RigPoller(RigConnection rig) : module_(TheRigModule()) {
    ModuleFault error;
    poller_ = module_.start(&rig, &error);
    // A throw here means the destructor does not run, so stop is not called with the null handle.
    if (!poller_) throw std::runtime_error(std::string("cannot follow the radio: ") + error.text);
}

RigPoller::~RigPoller() { module_.stop(poller_); }

int RigPoller::ReadyFd() const { return module_.ready_fd(poller_); }

RigReading RigPoller::Take() {
    RigReading reading;
    if (!module_.take(poller_, &reading)) throw std::bad_alloc();
    return reading;
}

void RigPoller::Command(const RigCommand& command) {
    if (!module_.command(poller_, &command)) throw std::bad_alloc();
}

}  // namespace qx
