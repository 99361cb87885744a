// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The boundary between quorvex-fd and the module that holds the scoreboard's
// HTTP server (quorvex-fd-http.so). The module is loaded by `serve` alone, so
// that every other command starts without the HTTP library and the TLS and
// compression libraries it brings.
//
// The module exports one C function, kHttpModuleEntry, that returns its table
// of functions. No exception crosses the boundary: a call that fails says so
// in its result and leaves the reason in a ModuleFault. The program and
// the module come from the same build and pass the same C++ types (the feed,
// the limits); the table names its build, and the program uses nothing else
// of a module from another one.
#include <cstddef>

#include "fieldday/serve/live_feed.h"
#include "fieldday/serve/server.h"
#include "platform/module/module_fault.h"

// The release and the table's own number, raised whenever the table or a
// type it passes changes.
#define QUORVEX_HTTP_MODULE_BUILD QUORVEX_VERSION "/2"

namespace qx::fd {

inline constexpr char kHttpModuleEntry[] = "quorvex_fd_http_module";

struct HttpServerHandle;  // the module's server, opaque to the program

struct HttpModule {
    const char* build;  // QUORVEX_HTTP_MODULE_BUILD of the module's build
    // A server of `feed`, which outlives it; null when it cannot be made.
    HttpServerHandle* (*create)(const LiveFeed* feed, const ServerLimits* limits,
                                ModuleFault* error) noexcept;
    // The port bound, or 0 when the address cannot be listened on.
    int (*bind)(HttpServerHandle* server, const char* host, int port, ModuleFault* error) noexcept;
    // Serves until stop; false when serving failed.
    bool (*run)(HttpServerHandle* server, ModuleFault* error) noexcept;
    void (*stop)(HttpServerHandle* server) noexcept;
    void (*destroy)(HttpServerHandle* server) noexcept;
};

using HttpModuleEntry = const HttpModule* (*)() noexcept;

}  // namespace qx::fd
