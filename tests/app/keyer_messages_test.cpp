// SPDX-License-Identifier: GPL-3.0-or-later
// The function keys' messages: the fields filled at sending time, the
// refusals of the settings file with its line and what is allowed, the
// Morse timing, and the voice messages' WAV files.
#include <gtest/gtest.h>

#include <string>

#include "app/keyer/messages.h"
#include "app/keyer/morse.h"
#include "app/keyer/wav_file.h"
#include "app/settings.h"

namespace qx {
namespace {

// Checks the path a function key's message takes, from the settings text to what is sent.
// FilledMessage is tried on tables of fields, and ReadSettingsFile on small file texts that it
// either takes into a Settings or answers with a fault. The defaults in KeyerMessages are then
// compared with a file that changes two keys. The last two tests stand apart: MorseUnits is held
// to hand-counted lengths, and ParseWav is fed WAV images built in memory by Le and Wav, so no
// sound file is needed. Most tests are tables, where a new case is one more row.
TEST(KeyerMessages, FieldsAreFilledAtSendingTimeInCapitals) {
    // The call is in small letters and the operator is empty, so the same fields show both the
    // change to capitals and an empty field.
    const MessageFields w1aw{.myCall = "W1AW",
                             .call = "k1abc",
                             .stationClass = "3A",
                             .section = "CT",
                             .operatorCall = ""};
    struct Case {
        const char* message;
        MessageFields fields;
        const char* sent;
    };
    MessageFields gota = w1aw;
    gota.myCall = "W1AW/GOTA";
    MessageFields hostile = w1aw;
    // The literal is split because a hex escape takes every hex digit that follows: "\x1b4AB"
    // would be read as one number too big for a char. Filled in, the escape byte, the space and
    // the 0xE9 byte drop out and the rest closes up: "K1" + "4AB" + "C" gives K14ABC.
    hostile.call =
        "K1\x1b"
        "4AB C\xe9";  // cwdaemon's abort, a space and a code page 850 letter
    const Case cases[] = {
        {"CQ FD {MYCALL} {MYCALL} FD", w1aw, "CQ FD W1AW W1AW FD"},
        {"CQ FD {MYCALL}", gota, "CQ FD W1AW/GOTA"},
        {"{CALL} {CLASS} {SECTION}", w1aw, "K1ABC 3A CT"},
        {"tu {MYCALL} fd", w1aw, "TU W1AW FD"},
        // No operator known yet: the field is empty.
        {"{OPERATOR} TU", w1aw, " TU"},
        // What the Call box holds cannot put a keyer command into the message.
        {"{CALL} 5NN", hostile, "K14ABC 5NN"},
        {"{CALL}?", MessageFields{}, "?"},
    };
    for (const Case& c : cases) EXPECT_EQ(FilledMessage(c.message, c.fields), c.sent) << c.message;
}

// An expected fault is the start of the real one, so a row may stop where the list of what is
// allowed begins. An empty fault means the file must be taken.
TEST(KeyerMessages, TheSettingsFileRefusesWhatCannotBeSentWithItsLine) {
    struct Case {
        const char* file;
        const char* fault;  // "" when the file is taken
    };
    // The two faults about fields are expected only up to their "; ", so this list is looked for
    // separately, anywhere in the fault.
    const std::string fields = "the fields are {MYCALL}, {CALL}, {CLASS}, {SECTION}, {OPERATOR}";
    const Case cases[] = {
        {"[messages]\nF1 = \"CQ {MYCALL}\"\nF8 = \"QRL?\"\n", ""},
        {"[voice]\nF1 = \"cq.wav\"\nF2 = \"voice/exchange.wav\"\n", ""},
        {"printer = \"cups:\"\n[messages]\nF2 = \"{CLASS} {SECTON}\"\n",
         "quorvex.toml:3: error: messages.F2: \"{CLASS} {SECTON}\": unknown field {SECTON}; "},
        {"[messages]\nF1 = \"CQ {MYCALL\"\n",
         "quorvex.toml:2: error: messages.F1: \"CQ {MYCALL\": a field's { is not closed; "},
        {"[messages]\nF3 = \"TU 73 \\u00e9\"\n",
         "quorvex.toml:2: error: messages.F3: \"TU 73 \u00e9\": Morse has no sign for 0xC3 "
         "(character 7); a message holds letters, digits, space and . , ? ' / ( ) : ; = + - \" @ "
         "and the fields "},
        {"[messages]\nF3 = \"TU\\u001b4\"\n",
         "quorvex.toml:2: error: messages.F3: \"TU\\u001B4\": Morse has no sign for 0x1B "},
        {"[messages]\nF9 = \"QRZ\"\n",
         "quorvex.toml:2: error: messages: unknown key \"F9\"; the keys are F1 to F8"},
        {"[messages]\nF1 = 5\n",
         "quorvex.toml:2: error: messages.F1: takes a text in double quotes: the CW message"},
        {"messages = \"CQ\"\n", "quorvex.toml:1: error: messages: a table, [messages] with F1 = "},
        {"[voice]\nF1 = \"/etc/passwd\"\n",
         "quorvex.toml:2: error: voice.F1: \"/etc/passwd\": an absolute path; a voice message is a "
         "WAV file's name below the station folder"},
        {"[voice]\nF1 = \"../b/cq.wav\"\n",
         "quorvex.toml:2: error: voice.F1: \"../b/cq.wav\": a \"..\" that leaves the folder; "},
        {"keyer = \"cwdaemon\"\nkeyer_speed = 28\n", ""},
        {"keyer = \"cwdaemon:10.0.0.5:6789\"\n", ""},
        {"keyer = \"cwdaemon:10.0.0.5\"\n",
         "quorvex.toml:1: error: keyer: \"cwdaemon:10.0.0.5\" not allowed; "
         "rig|cwdaemon[:HOST:PORT] "
         "is rig (the radio of --rig or --rig-model, through Hamlib), cwdaemon (at 127.0.0.1:6789) "
         "or cwdaemon:HOST:PORT"},
        {"keyer = \"winkeyer\"\n", "quorvex.toml:1: error: keyer: \"winkeyer\" not allowed; "},
        {"keyer_speed = 70\n",
         "quorvex.toml:1: error: keyer_speed: \"70\" not allowed; WPM is a speed from 4 to 60 WPM"},
    };
    for (const Case& c : cases) {
        // New settings for every row, so that nothing a former file set can carry over.
        Settings settings;
        const auto fault = ReadSettingsFile(c.file, "quorvex.toml", settings);
        if (std::string(c.fault).empty()) {
            // The fault is dereferenced only when the expectation fails, which is when there is
            // one.
            EXPECT_FALSE(fault) << c.file << *fault;
            continue;
        }
        // An ASSERT, because the next line dereferences the fault.
        ASSERT_TRUE(fault) << c.file;
        EXPECT_EQ(fault->substr(0, std::string(c.fault).size()), c.fault) << c.file;
        if (std::string(c.fault).find("unknown field") != std::string::npos ||
            std::string(c.fault).find("not closed") != std::string::npos) {
            EXPECT_NE(fault->find(fields), std::string::npos) << *fault;
        }
    }
}

// Keys are counted from 0 in the arrays and from 1 in the file, so F5 is cw[4] and F1 is voice[0].
TEST(KeyerMessages, AFreshStationSendsTheFieldDayMessagesAndTheFileReplacesThemKeyByKey) {
    Settings settings;
    ASSERT_FALSE(ReadSettingsFile("[messages]\nF5 = \"AGN AGN\"\n[voice]\nF1 = \"cq.wav\"\n",
                                  "quorvex.toml", settings));
    const KeyerMessages fresh;
    for (int key = 0; key < kMessageKeys; ++key) {
        // The built-in messages must pass the check themselves: a default with an unknown field or
        // a sign Morse lacks fails here.
        EXPECT_FALSE(MessageFault(fresh.cw[key])) << fresh.cw[key];
        if (key != 4) {
            EXPECT_EQ(settings.messages.cw[key], fresh.cw[key]);
        }
    }
    EXPECT_EQ(settings.messages.cw[4], "AGN AGN");
    EXPECT_EQ(settings.messages.voice[0], "cq.wav");
    EXPECT_EQ(settings.messages.voice[1], "");
}

// In dits, PARIS is P 11, A 5, R 7, I 3 and S 5, together 31, plus four gaps of 3 between the
// letters: 43. The word gap of 7 that makes it 50 is not counted after the last word.
TEST(Morse, ATextLastsItsDitsDahsAndGaps) {
    // PARIS is the standard word: 50 dits with the gap after it.
    EXPECT_EQ(MorseUnits("PARIS"), 43);
    // The gap of 7 comes in only between two words.
    EXPECT_EQ(MorseUnits("PARIS PARIS"), 43 + 7 + 43);
    EXPECT_EQ(MorseUnits("paris"), 43);
    EXPECT_EQ(MorseUnits(""), 0);
    EXPECT_EQ(MorseUnits("E"), 1);
    EXPECT_EQ(MorseUnits("T"), 3);
}

// Writes the lowest byte first, as RIFF numbers are stored, on a host of any byte order: Le(16, 4)
// gives 10 00 00 00 in hex.
std::string Le(std::uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

// The data's length is a parameter of its own, so that a row can declare a length the data does
// not have.
std::string Wav(int format, int channels, int rate, int bits, const std::string& data,
                std::uint32_t dataLength) {
    // The 16 is the size of the six fields after it: 2 + 2 + 4 + 4 + 2 + 2. For 8000 Hz, one
    // channel and 16 bits, the derived ones are 16000 bytes a second and 2 bytes a frame.
    const std::string fmt = "fmt " + Le(16, 4) + Le(format, 2) + Le(channels, 2) + Le(rate, 4) +
                            Le(rate * channels * bits / 8, 4) + Le(channels * bits / 8, 2) +
                            Le(bits, 2);
    const std::string body = "WAVE" + fmt + "data" + Le(dataLength, 4) + data;
    return "RIFF" + Le(static_cast<std::uint32_t>(body.size()), 4) + body;
}

TEST(WavFile, TakesPcmAndSaysWhyItRefusesTheRest) {
    const std::string four(4, '\0');
    struct Case {
        std::string bytes;
        std::string refusal;  // "" when taken
        std::size_t frames;
    };
    // Frames are whole ones: 4 bytes make 2 frames of 16-bit mono or of 8-bit stereo, and of 5
    // bytes the odd one is left out. The bare RIFF header needs its length of 12 given, or the
    // string would end at its first zero byte. Cut to 30 bytes, the file ends inside the format
    // chunk, whose 16 bytes start at 20 and should reach 36.
    const Case cases[] = {
        {Wav(1, 1, 8000, 16, four, 4), "", 2},
        {Wav(1, 2, 48000, 8, four, 4), "", 2},
        // A recorder that never wrote the data's length: the frames that are there.
        {Wav(1, 1, 8000, 16, four, 0xFFFFFFFF), "", 2},
        {Wav(1, 1, 8000, 16, std::string(5, '\0'), 5), "", 2},
        {Wav(3, 1, 8000, 32, four, 4), "not PCM (format 3)", 0},
        {Wav(1, 6, 8000, 16, four, 4), "6 channels (1 or 2 are played)", 0},
        {Wav(1, 1, 96000, 16, four, 4), "96000 Hz (8000 to 48000 are played)", 0},
        {Wav(1, 1, 8000, 24, four, 4), "24 bits a sample (8 or 16 are played)", 0},
        {std::string("RIFF\x04\0\0\0WAVE", 12), "no format chunk", 0},
        {"ID3\x03", "not a WAV file (no RIFF WAVE header)", 0},
        {Wav(1, 1, 8000, 16, four, 4).substr(0, 30), "a chunk runs past the file's end", 0},
    };
    for (const Case& c : cases) {
        // The result holds either the sound or the words of the refusal. The ASSERTs below settle
        // which, before std::get takes it out; the wrong one would throw.
        const auto parsed = ParseWav(c.bytes);
        if (c.refusal.empty()) {
            ASSERT_TRUE(std::holds_alternative<WavSound>(parsed)) << std::get<std::string>(parsed);
            EXPECT_EQ(std::get<WavSound>(parsed).Frames(), c.frames);
        } else {
            ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.refusal;
            EXPECT_EQ(std::get<std::string>(parsed), c.refusal);
        }
    }
}

}  // namespace
}  // namespace qx
