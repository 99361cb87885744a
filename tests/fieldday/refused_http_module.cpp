// SPDX-License-Identifier: GPL-3.0-or-later
// Modules that quorvex-fd must refuse to use: built without a definition, one
// that lacks the entry; with QUORVEX_REFUSED_MODULE_BUILD, one whose table is
// from another build (nothing else of it may be called).
#include "fieldday/serve/http_module.h"

#ifdef QUORVEX_REFUSED_MODULE_BUILD
namespace {
constexpr qx::fd::HttpModule kOtherBuild{.build = QUORVEX_REFUSED_MODULE_BUILD,
                                         .create = nullptr,
                                         .bind = nullptr,
                                         .run = nullptr,
                                         .stop = nullptr,
                                         .destroy = nullptr};
}  // namespace

extern "C" __attribute__((visibility("default"))) const qx::fd::HttpModule*
quorvex_fd_http_module() noexcept {
    return &kOtherBuild;
}
#endif
