// SPDX-License-Identifier: GPL-3.0-or-later
// The program's side of the server: each call goes through the HTTP module's
// table, and a failure that the module reports becomes a ServeError here.
#include "fieldday/serve/server.h"

#include "fieldday/serve/http_module.h"
#include "fieldday/serve/http_module_loader.h"

namespace qx::fd {

struct ScoreboardServer::Impl {
    const HttpModule& module;
    HttpServerHandle* server;
};

ScoreboardServer::ScoreboardServer(const LiveFeed& feed, ServerLimits limits) {
    const HttpModule& module = TheHttpModule();
    ModuleFault error;
    HttpServerHandle* server = module.create(&feed, &limits, &error);
    if (!server) throw ServeError(std::string("cannot start the HTTP server: ") + error.text);
    impl_ = std::make_unique<Impl>(Impl{.module = module, .server = server});
}

ScoreboardServer::~ScoreboardServer() { impl_->module.destroy(impl_->server); }

int ScoreboardServer::Bind(const std::string& host, int port) {
    ModuleFault error;
    const int bound = impl_->module.bind(impl_->server, host.c_str(), port, &error);
    if (bound <= 0) throw ServeError(error.text);
    return bound;
}

void ScoreboardServer::Run() {
    ModuleFault error;
    if (!impl_->module.run(impl_->server, &error))
        throw ServeError(std::string("the HTTP server stopped: ") + error.text);
}

void ScoreboardServer::Stop() { impl_->module.stop(impl_->server); }

}  // namespace qx::fd
