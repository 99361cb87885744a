// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The logger's settings: the defaults of settings_keys.h, then the settings
// file quorvex.toml of the station's folder (the directory the program starts
// in) when there is one, then the command line, which wins. Read before
// anything else is done, so a bad setting ends the program with nothing
// touched.
//
// Typed access: `settings.printer` and so on, one member per key.
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/command_line.h"
#include "app/keyer/messages.h"
#include "app/settings_keys.h"
#include "platform/files/file_io.h"

namespace qx {

enum class SettingType { Text, Flag, Number };

template <SettingType>
struct SettingValue;
template <>
struct SettingValue<SettingType::Text> {
    using Type = std::string;
};
template <>
struct SettingValue<SettingType::Flag> {
    using Type = bool;
};
template <>
struct SettingValue<SettingType::Number> {
    using Type = long long;
};

struct Settings {
#define QUORVEX_SETTING_MEMBER(name, type, fallback, value, allowed, help) \
    SettingValue<SettingType::type>::Type name = fallback;
    QUORVEX_SETTING_KEYS(QUORVEX_SETTING_MEMBER)
#undef QUORVEX_SETTING_MEMBER
    // The settings file's tables [messages] and [voice] over the defaults.
    KeyerMessages messages;
};

// One row of the table, for the readers and the help.
struct SettingKey {
    std::string_view name;
    SettingType type;
    std::string_view value;
    Allowed allowed;
    std::string_view help;
    std::variant<std::string Settings::*, bool Settings::*, long long Settings::*> member;

    // "--take-over" for take_over.
    std::string Option() const;
};

const std::vector<SettingKey>& SettingKeys();

// Keys the settings file refuses: they name this laptop or its operator, or let it take a
// station over, and a station folder's quorvex.toml reaches every laptop of
// a club with the folder.
bool CommandLineOnly(std::string_view name);
// What the settings file may give a key where it is less than the command
// line may (the file reaches every laptop of a club); nothing where it is
// the same.
const Allowed* InTheFileOnly(std::string_view name);

inline constexpr std::string_view kSettingsFileName = "quorvex.toml";
// A larger file is refused: no settings file is anywhere near it.
inline constexpr std::size_t kSettingsFileLimit = 64 * 1024;

// The settings, or what to print and the exit code instead of starting:
// --help and --version (0), a usage error, a bad settings file or value (2).
struct StartUpSettings {
    Settings settings;
    std::optional<CommandLineAnswer> answer;
};
StartUpSettings ReadSettings(int argc, const char* const* argv, FileOps& ops,
                             const std::string& directory);

// Reads quorvex.toml of `directory` over `settings` when there is one; the
// first fault, or nothing.
std::optional<std::string> ReadSettingsFileIn(FileOps& ops, const std::string& directory,
                                              Settings& settings);
// Reads the text of a settings file named `file` over `settings`: its keys,
// and the tables [messages] (F1-F8 = a CW text) and [voice] (F1-F8 = a WAV
// file); the first fault as "FILE:LINE: error: what, what is allowed", or nothing.
std::optional<std::string> ReadSettingsFile(std::string_view text, const std::string& file,
                                            Settings& settings);

// Sets the key from the value as written (a number as its digits, a flag as
// true or false); what is wrong with the value and what the key takes, or
// nothing.
std::optional<std::string> SetFromText(const SettingKey& key, std::string_view text,
                                       Settings& settings);
// The text with each control character (C0, DEL, C1 in UTF-8) as \\uXXXX, as
// TOML writes it, so that what a message names never reaches the terminal raw.
std::string EscapedControls(std::string_view text);
// The value in double quotes, its control characters escaped, as the messages show it.
std::string QuotedValue(std::string_view text);

// The manual page's OPTIONS entries for the keys, in roff, as the page must
// hold them.
std::string ManualPageOptions();

}  // namespace qx
