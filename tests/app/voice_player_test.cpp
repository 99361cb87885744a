// SPDX-License-Identifier: GPL-3.0-or-later
// The voice player on ALSA's null device, through the sound module beside
// this binary: the PTT keyed for the message's length and released after it,
// released when the message is stopped or the player ends in its middle, and
// never keyed for a file that is no WAV.
#include "app/keyer/voice_player.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "tests/platform/temp_dir.h"

namespace qx {
namespace {

using Clock = std::chrono::steady_clock;

// `seconds` of silence: 8 kHz, mono, 8 bits.
std::string SilentWav(int seconds) {
    const auto le = [](std::uint32_t v, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
        return out;
    };
    const std::uint32_t bytes = 8000u * static_cast<std::uint32_t>(seconds);
    return "RIFF" + le(36 + bytes, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(8000, 4) +
           le(8000, 4) + le(1, 2) + le(8, 2) + "data" + le(bytes, 4) + std::string(bytes, '\x80');
}

class VoicePlayerTest : public ::testing::Test {
protected:
    // What the player did to the PTT, in order, and when.
    struct Keying {
        bool keyed;
        Clock::time_point at;
    };
    std::vector<Keying> Keyings() {
        std::lock_guard lock(mutex);
        return keyings;
    }
    bool AwaitEnd(VoicePlayer& player, std::optional<std::string>& how) {
        pollfd ready{.fd = player.ReadyFd(), .events = POLLIN, .revents = 0};
        if (::poll(&ready, 1, 10000) != 1) return false;
        how = player.Take();
        return true;
    }

    testing::TempDir dir;
    std::mutex mutex;
    std::vector<Keying> keyings;
    VoicePlayer player{"null", [this](bool keyed) {
                           std::lock_guard lock(mutex);
                           keyings.push_back({keyed, Clock::now()});
                       }};
};

TEST_F(VoicePlayerTest, KeysThePttForTheMessagesLengthAndReleasesItAfter) {
    testing::WriteFile(dir.File("cq.wav"), SilentWav(1));
    const auto start = Clock::now();
    player.Play(dir.File("cq.wav"));
    EXPECT_TRUE(player.Playing());
    std::optional<std::string> how;
    ASSERT_TRUE(AwaitEnd(player, how));
    EXPECT_FALSE(how) << *how;
    EXPECT_FALSE(player.Playing());
    const auto seen = Keyings();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].keyed);
    EXPECT_FALSE(seen[1].keyed);
    // A device that takes samples at any rate still plays the whole second.
    EXPECT_GE(seen[1].at - seen[0].at, std::chrono::milliseconds(1000));
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(1000));
}

TEST_F(VoicePlayerTest, StopAndTheEndOfThePlayerReleaseThePttInTheMiddle) {
    testing::WriteFile(dir.File("cq.wav"), SilentWav(30));
    player.Play(dir.File("cq.wav"));
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Keyings().empty() && Clock::now() < deadline) ::poll(nullptr, 0, 10);
    player.Stop();
    auto seen = Keyings();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FALSE(seen[1].keyed);
    EXPECT_LT(seen[1].at - seen[0].at, std::chrono::seconds(5));
    // The player's end stops the message it plays.
    {
        VoicePlayer ending("null", [this](bool keyed) {
            std::lock_guard lock(mutex);
            keyings.push_back({keyed, Clock::now()});
        });
        ending.Play(dir.File("cq.wav"));
        while (Keyings().size() < 3 && Clock::now() < deadline) ::poll(nullptr, 0, 10);
    }
    seen = Keyings();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_TRUE(seen[2].keyed);
    EXPECT_FALSE(seen[3].keyed);
}

TEST_F(VoicePlayerTest, AFileThatCannotBePlayedNeverKeysThePtt) {
    testing::WriteFile(dir.File("bad.wav"), "not a sound\n");
    struct Case {
        std::string path;
        std::string device;
        std::string how;
    };
    for (const Case& c : {Case{dir.File("bad.wav"), "null", "not a WAV file (no RIFF WAVE header)"},
                          Case{dir.File("missing.wav"), "null", "No such file or directory"},
                          Case{dir.path(), "null", "not a regular file"}}) {
        player.Play(c.path);
        std::optional<std::string> how;
        ASSERT_TRUE(AwaitEnd(player, how)) << c.path;
        ASSERT_TRUE(how) << c.path;
        EXPECT_EQ(*how, c.how);
    }
    testing::WriteFile(dir.File("cq.wav"), SilentWav(1));
    VoicePlayer nowhere("no-such-alsa-device", [this](bool keyed) {
        std::lock_guard lock(mutex);
        keyings.push_back({keyed, Clock::now()});
    });
    nowhere.Play(dir.File("cq.wav"));
    std::optional<std::string> how;
    ASSERT_TRUE(AwaitEnd(nowhere, how));
    ASSERT_TRUE(how);
    EXPECT_EQ(how->rfind("sound device no-such-alsa-device: ", 0), 0u) << *how;
    EXPECT_TRUE(Keyings().empty());
}

}  // namespace
}  // namespace qx
