// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/settings.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstdio>

#include "app/keyer/cwdaemon_client.h"
#include "core/operators_file.h"
#include "log/wsjtx/wsjtx_listener.h"
#include "platform/files/text_file.h"
#include "platform/text/text.h"

namespace qx {

// Checks setting values and gathers the settings at start-up. SettingKeys builds the table that
// ties each key's name, type and check to a member of Settings, and SetFromText writes a value
// through it only once the checks pass. ReadSettings tries the command line on a scratch copy,
// reads the file, then applies the command line again on top, so that options win. From
// SetFromText and ReadSettingsFileIn an empty optional means success, and a text is the reason for
// the failure.
bool AnyText(std::string_view) { return true; }

bool IsWsjtxAddress(std::string_view text) { return wsjtx::ParseListenAddress(text).ok(); }

bool IsKeyerChoice(std::string_view text) {
    return text == "rig" || ParseCwdaemonChoice(text).has_value();
}

bool IsKeyerSpeed(std::string_view digits) {
    int wpm = 0;
    // An empty text, a leading plus, trailing characters and an overflow fail here, before the
    // range, which includes both its ends.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), wpm);
    return error == std::errc() && end == digits.data() + digits.size() && wpm >= kSlowestWpm &&
           wpm <= kFastestWpm;
}

bool IsSoundDevice(std::string_view text) { return !text.empty() && !HasControlCharacter(text); }

bool IsPrinterChoice(std::string_view text) {
    if (text.empty() || HasControlCharacter(text)) return false;
    constexpr std::string_view kCups = "cups:";
    // Without the prefix the text passes as it is; the characters below are refused only in a
    // queue name.
    if (!text.starts_with(kCups)) return true;
    // A queue name as CUPS takes one.
    return text.substr(kCups.size()).find_first_of(" \t/\\#") == std::string_view::npos;
}

bool IsSharedPrinterChoice(std::string_view text) {
    if (text.starts_with("cups:")) return true;
    // A ".." counts only as a whole part of the path: "/dev/../etc" is refused, "/dev/a..b"
    // passes. The prefix also keeps text[at - 1] in range, as there are characters before any ".."
    // found.
    if (!text.starts_with("/dev/")) return false;
    // A device path that cannot climb out of /dev.
    for (std::size_t at = 0; (at = text.find("..", at)) != std::string_view::npos; at += 2)
        if (text[at - 1] == '/' && (at + 2 == text.size() || text[at + 2] == '/')) return false;
    return true;
}

namespace {

// A keyword such as "operator" cannot name a C++ member, so one trailing underscore is dropped to
// get the key: "operator_" gives "operator".
constexpr std::string_view KeyName(std::string_view member) {
    return member.ends_with('_') ? member.substr(0, member.size() - 1) : member;
}

}  // namespace

bool IsOperatorCallText(std::string_view text) { return fd::IsOperatorCall(text); }

std::string SettingKey::Option() const {
    std::string option = "--" + std::string(name);
    for (char& c : option)
        if (c == '_') c = '-';
    return option;
}

const std::vector<SettingKey>& SettingKeys() {
#define QUORVEX_SETTING_ROW(name, type, fallback, value, allowed, help) \
    SettingKey{KeyName(#name), SettingType::type, value, allowed, help, &Settings::name},
    // Built once, at first use. The names are views of string literals, so they stay valid. A
    // row's type must agree with its member's real type, or std::get in SetFromText throws.
    static const std::vector<SettingKey> keys = {QUORVEX_SETTING_KEYS(QUORVEX_SETTING_ROW)};
#undef QUORVEX_SETTING_ROW
    return keys;
}

bool CommandLineOnly(std::string_view name) {
    return name == "take_over" || name == "laptop" || name == "operator";
}

const Allowed* InTheFileOnly(std::string_view name) {
    return name == "printer" ? &kSharedPrinterChoice : nullptr;
}

std::string EscapedControls(std::string_view text) {
    std::string escaped;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned code = static_cast<unsigned char>(text[i]);
        const bool c1 = code == 0xC2 && i + 1 < text.size() &&
                        static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if (c1) code = static_cast<unsigned char>(text[++i]);
        if (code < 0x20 || code == 0x7F || c1) {
            char written[8];
            std::snprintf(written, sizeof written, "\\u%04X", code);
            escaped += written;
        } else {
            escaped += text[i];
        }
    }
    return escaped;
}

std::string QuotedValue(std::string_view text) { return "\"" + EscapedControls(text) + "\""; }

// A refused value leaves `settings` as it was, since each case assigns only after its checks.
std::optional<std::string> SetFromText(const SettingKey& key, std::string_view text,
                                       Settings& settings) {
    const auto refused = [&](std::string_view what) {
        return std::string(what) + "; " + std::string(key.value.empty() ? "it" : key.value) +
               " is " + std::string(key.allowed.words);
    };
    switch (key.type) {
        case SettingType::Text:
            if (!key.allowed.takes(text)) return refused("not allowed");
            settings.*std::get<std::string Settings::*>(key.member) = std::string(text);
            return std::nullopt;
        case SettingType::Flag:
            if (text != "true" && text != "false") return refused("not a flag");
            settings.*std::get<bool Settings::*>(key.member) = text == "true";
            return std::nullopt;
        case SettingType::Number: {
            long long number = 0;
            const auto [end, error] =
                std::from_chars(text.data(), text.data() + text.size(), number);
            // from_chars stops at the first character that is no digit without calling it an
            // error, so the end check is what refuses "12x"; an overflow is an error of its own.
            // The range is left to the key's own check.
            if (error != std::errc() || end != text.data() + text.size())
                return refused("not a whole number");
            if (!key.allowed.takes(text)) return refused("not allowed");
            settings.*std::get<long long Settings::*>(key.member) = number;
            return std::nullopt;
        }
    }
    return refused("not allowed");
}

namespace {

// A radio named on the command line, behind a rigctld (--rig) or by its model
// (--rig-model), replaces the other kind of radio the file names, as an option
// wins over the file; --rig-port or --rig-speed alone change the file's radio.
void RadioOfTheCommandLineWins(const Settings& commandLine, Settings& settings) {
    // Must run after the file is read and before the command line is applied again: it clears what
    // the file set, and that second pass then writes the options' own values. Run later, it would
    // wipe a --rig-port given beside --rig.
    if (!commandLine.rig.empty()) {
        settings.rig_model = 0;
        settings.rig_port.clear();
        settings.rig_speed = 0;
    }
    if (commandLine.rig_model != 0) settings.rig.clear();
}

}  // namespace

StartUpSettings ReadSettings(int argc, const char* const* argv, FileOps& ops,
                             const std::string& directory) {
    StartUpSettings result;
    // --help, --version and a usage error answer before the file is looked at.
    Settings commandLine;
    if (auto answer = ApplyCommandLine(argc, argv, commandLine)) {
        result.answer = std::move(answer);
        return result;
    }
    if (auto fault = ReadSettingsFileIn(ops, directory, result.settings)) {
        result.answer = CommandLineAnswer{"quorvex: " + *fault + "\n", 2, true};
        return result;
    }
    // The scratch copy shows which radio options were given, which the settings from the file
    // could not tell apart.
    RadioOfTheCommandLineWins(commandLine, result.settings);
    result.answer = ApplyCommandLine(argc, argv, result.settings);
    return result;
}

std::optional<std::string> ReadSettingsFileIn(FileOps& ops, const std::string& directory,
                                              Settings& settings) {
    const std::string name(kSettingsFileName);
    const std::string path = JoinPath(directory, name);
    const std::string tooLarge = name + ":1: error: larger than " +
                                 std::to_string(kSettingsFileLimit / 1024) +
                                 " KiB, so not a settings file";
    struct stat info {};
    // Only ENOENT can mean that there is no file, which is no fault and leaves the settings
    // untouched. After another failure the reading below is still tried, and its error gives the
    // reason.
    if (ops.Stat(path.c_str(), &info) != 0 && errno == ENOENT) {
        // A symbolic link to nothing (a folder not there yet) is a settings
        // file meant, not an absent one: running without it would be silent.
        if (ops.Lstat(path.c_str(), &info) == 0)
            return "cannot read the settings file " + name +
                   ": it is a symbolic link to a file that is not there";
        return std::nullopt;
    }
    // A huge file is not read at all; anything but a regular file is refused
    // by the reading, which never waits on it.
    if (S_ISREG(info.st_mode) && static_cast<std::size_t>(info.st_size) > kSettingsFileLimit)
        return tooLarge;
    auto text = ReadAllBytes(ops, path);
    if (!text) return "cannot read the settings file " + name + ": " + text.error().Reason();
    // Checked again on the bytes read, since the file may have grown after Stat.
    if (text.value().size() > kSettingsFileLimit) return tooLarge;
    return ReadSettingsFile(text.value(), name, settings);
}

}  // namespace qx
