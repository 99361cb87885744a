// SPDX-License-Identifier: GPL-3.0-or-later
// Where quorvex-fd finds its HTTP module, and the modules it refuses: each
// refusal names the file and why, and loads nothing of it.
#include "fieldday/serve/http_module_loader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace qx::fd {
namespace {

TEST(HttpModuleLoader, FindsTheModuleWhereTheBuildPutsItAndInThePackagesOwnFolder) {
    EXPECT_EQ(HttpModuleBeside(QUORVEX_FD_PROGRAM), QUORVEX_FD_HTTP_MODULE);
    const std::string installed = HttpModuleBeside("/usr/bin/quorvex-fd");
    EXPECT_EQ(installed.rfind("/usr/lib/", 0), 0u) << installed;
    EXPECT_TRUE(installed.ends_with("/quorvex/quorvex-fd-http.so")) << installed;
}

TEST(HttpModuleLoader, RefusesWhatIsNoModuleOfThisBuildAndSaysWhy) {
    const std::string text = testing::TempDir() + "not-a-module.so";
    std::ofstream(text) << "#!/bin/sh\necho this is no shared object\n";
    const struct {
        std::string path;
        std::string why;
    } cases[] = {
        {"/nonexistent/lib/quorvex/quorvex-fd-http.so", "cannot open shared object file"},
        {text, "file too short"},
        {QUORVEX_MODULE_WITHOUT_ENTRY, "it has no quorvex_fd_http_module"},
        {QUORVEX_MODULE_OF_OTHER_BUILD,
         "it is from another build (0.9.0/1, this program is " QUORVEX_VERSION "/2)"},
    };
    for (const auto& c : cases) {
        try {
            (void)OpenHttpModule(c.path);
            ADD_FAILURE() << c.path << " was loaded";
        } catch (const ServeError& e) {
            const std::string message = e.what();
            EXPECT_EQ(message.rfind("cannot load the scoreboard's HTTP module " + c.path + ": ", 0),
                      0u)
                << message;
            EXPECT_NE(message.find(c.why), std::string::npos) << message;
        }
    }
    std::remove(text.c_str());
}

}  // namespace
}  // namespace qx::fd
