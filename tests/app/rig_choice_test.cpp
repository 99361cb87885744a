// SPDX-License-Identifier: GPL-3.0-or-later
// The radio settings: the values each key takes, and the radio they choose
// together, from the command line and quorvex.toml.
#include "app/rig/rig_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/settings_allowed.h"
#include "tests/platform/temp_dir.h"

namespace qx {
namespace {

StartUpSettings Read(const testing::TempDir& dir, std::vector<const char*> args) {
    args.insert(args.begin(), "quorvex");
    return ReadSettings(static_cast<int>(args.size()), args.data(), DefaultFileOps(), dir.path());
}

TEST(RigChoice, TheValuesEachKeyTakes) {
    struct Case {
        bool (*takes)(std::string_view);
        const char* text;
        bool taken;
    };
    const Case cases[] = {
        {IsRigAddress, "127.0.0.1", true},
        {IsRigAddress, "127.0.0.1:4532", true},
        {IsRigAddress, "shack-pi.local", true},
        {IsRigAddress, "[::1]", true},
        {IsRigAddress, "[::1]:4533", true},
        {IsRigAddress, "", false},
        {IsRigAddress, "host:", false},
        {IsRigAddress, ":4532", false},
        {IsRigAddress, "host:0", false},
        {IsRigAddress, "host:65536", false},
        {IsRigAddress, "host:45x", false},
        {IsRigAddress, "::1", false},
        {IsRigAddress, "a b", false},
        {IsRigAddress, "host\n:4532", false},
        {IsRigAddress, "/dev/ttyUSB0", false},
        {IsRigModel, "1", true},
        {IsRigModel, "2", true},
        {IsRigModel, "4", true},
        {IsRigModel, "3073", true},
        {IsRigModel, "0", false},
        {IsRigModel, "-1", false},
        {IsRigModel, "999999", false},
        {IsRigPort, "/dev/ttyUSB0", true},
        {IsRigPort, "127.0.0.1:12345", true},
        {IsRigPort, "", false},
        {IsRigPort, "/dev/tty\x1b[2J", false},
        {IsRigSpeed, "19200", true},
        {IsRigSpeed, "0", false},
        {IsRigSpeed, "4000001", false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.takes(c.text), c.taken) << '"' << c.text << '"';
}

TEST(RigChoice, TheRadioTheSettingsChoose) {
    struct Case {
        std::string file;
        std::vector<const char*> args;
        int model;  // 0: no radio
        std::string port;
        int speed;
        std::string fault;
    };
    const Case cases[] = {
        {"", {}, 0, "", 0, ""},
        {"", {"--rig", "127.0.0.1"}, kRigctldModel, "127.0.0.1:4532", 0, ""},
        {"rig = \"shack:4533\"\n", {}, kRigctldModel, "shack:4533", 0, ""},
        {"", {"--rig", "[::1]"}, kRigctldModel, "[::1]:4532", 0, ""},
        {"",
         {"--rig-model", "3073", "--rig-port", "/dev/ttyUSB0", "--rig-speed", "19200"},
         3073,
         "/dev/ttyUSB0",
         19200,
         ""},
        {"rig_model = 4\nrig_port = \"127.0.0.1:12345\"\n", {}, 4, "127.0.0.1:12345", 0, ""},
        // The command line's radio wins over the file's, as any option does.
        {"rig = \"127.0.0.1\"\n", {"--rig-model", "1", "--rig-port", "x"}, 1, "x", 0, ""},
        {"rig_model = 3073\nrig_port = \"/dev/ttyUSB0\"\nrig_speed = 19200\n",
         {"--rig", "127.0.0.1"},
         kRigctldModel,
         "127.0.0.1:4532",
         0,
         ""},
        {"rig_model = 3073\nrig_port = \"/dev/ttyUSB0\"\n",
         {"--rig-speed", "9600"},
         3073,
         "/dev/ttyUSB0",
         9600,
         ""},
        {"",
         {"--rig", "127.0.0.1", "--rig-model", "1", "--rig-port", "x"},
         0,
         "",
         0,
         "--rig and --rig-model name two radios; give only one of them"},
        {"rig = \"127.0.0.1\"\nrig_model = 1\nrig_port = \"x\"\n",
         {},
         0,
         "",
         0,
         "--rig and --rig-model name two radios; give only one of them"},
        // Hamlib's dummy radio talks through no port; a real radio does.
        {"", {"--rig-model", "1"}, 1, "", 0, ""},
        {"", {"--rig-model", "3073"}, 0, "", 0, "--rig-model needs --rig-port DEVICE as well"},
        {"",
         {"--rig-speed", "9600"},
         0,
         "",
         0,
         "--rig-port and --rig-speed go with --rig-model N, which is not given"},
    };
    for (const Case& c : cases) {
        testing::TempDir dir;
        if (!c.file.empty()) testing::WriteFile(dir.File("quorvex.toml"), c.file);
        const StartUpSettings read = Read(dir, c.args);
        ASSERT_FALSE(read.answer.has_value()) << c.file << read.answer->text;
        const RigChoice choice = ChooseRig(read.settings);
        EXPECT_EQ(choice.fault, c.fault) << c.file;
        ASSERT_EQ(choice.rig.has_value(), c.model != 0) << c.file;
        if (!choice.rig) continue;
        EXPECT_EQ(choice.rig->model, c.model);
        EXPECT_EQ(choice.rig->port, c.port);
        EXPECT_EQ(choice.rig->speed, c.speed);
    }
}

TEST(RigChoice, AModelHamlibDoesNotKnowIsRefusedWithWhatIsAllowed) {
    testing::TempDir dir;
    const StartUpSettings read = Read(dir, {"--rig-model", "999999"});
    ASSERT_TRUE(read.answer.has_value());
    EXPECT_EQ(read.answer->exitCode, 2);
    EXPECT_EQ(read.answer->text,
              "quorvex: --rig-model \"999999\": not allowed; N is a radio model Hamlib knows "
              "(rigctl --list lists them)\n");
}

}  // namespace
}  // namespace qx
