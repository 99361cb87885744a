// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file: TOML, one `NAME = value` line per key of the table.
#include <toml++/toml.h>

#include <algorithm>

#include "app/settings.h"

namespace qx {
namespace {

std::string KeyList() {
    std::string names;
    for (const SettingKey& key : SettingKeys())
        names += (names.empty() ? "" : ", ") + std::string(key.name);
    return names + " and the tables [messages], [voice]";
}

std::string At(const std::string& file, const toml::source_region& where) {
    return file + ":" + std::to_string(where.begin.line) + ": error: ";
}

const char* TypeWords(SettingType type) {
    switch (type) {
        case SettingType::Text: return "a text in double quotes";
        case SettingType::Flag: return "true or false";
        case SettingType::Number: return "a whole number";
    }
    return "";
}

// F1 to F8: the index of the key, or nothing.
std::optional<std::size_t> FunctionKey(std::string_view name) {
    if (name.size() != 2 || name[0] != 'F' || name[1] < '1' || name[1] > '0' + kMessageKeys)
        return std::nullopt;
    return static_cast<std::size_t>(name[1] - '1');
}

// [messages] or [voice]: each entry replaces the default of its key.
std::optional<std::string> ReadMessageTable(std::string_view table, const toml::node& node,
                                            const std::string& file, Settings& settings) {
    const bool voice = table == "voice";
    const toml::table* entries = node.as_table();
    if (!entries)
        return At(file, node.source()) + std::string(table) + ": a table, [" + std::string(table) +
               "] with F1 = \"...\" to F" + std::to_string(kMessageKeys);
    for (auto&& [key, value] : *entries) {
        const std::string head =
            At(file, value.source()) + std::string(table) + "." + EscapedControls(key.str()) + ": ";
        const auto index = FunctionKey(key.str());
        if (!index)
            return At(file, key.source()) + std::string(table) + ": unknown key " +
                   QuotedValue(key.str()) + "; the keys are F1 to F" + std::to_string(kMessageKeys);
        const auto text = value.value<std::string>();
        if (!text || !value.is_string())
            return head + "takes a text in double quotes: " +
                   (voice ? "a WAV file below the station folder" : "the CW message");
        const auto fault = voice ? VoiceFileFault(*text) : MessageFault(*text);
        if (fault) return head + QuotedValue(*text) + ": " + *fault;
        (voice ? settings.messages.voice : settings.messages.cw)[*index] = *text;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ReadSettingsFile(std::string_view text, const std::string& file,
                                            Settings& settings) {
    toml::table table;
    try {
        table = toml::parse(text, file);
    } catch (const toml::parse_error& error) {
        return At(file, error.source()) + EscapedControls(error.description());
    }
    for (auto&& [name, node] : table) {
        const auto& keys = SettingKeys();
        const std::string_view given = name.str();
        if (given == "messages" || given == "voice") {
            if (auto fault = ReadMessageTable(given, node, file, settings)) return fault;
            continue;
        }
        const auto key = std::find_if(keys.begin(), keys.end(),
                                      [&](const SettingKey& k) { return k.name == given; });
        if (key == keys.end())
            return At(file, name.source()) + "unknown key " + QuotedValue(name.str()) +
                   "; the keys are " + KeyList();
        if (CommandLineOnly(key->name))
            return At(file, name.source()) + std::string(key->name) +
                   ": only on the command line (" + key->Option() +
                   "): the station folder and this file reach every laptop of the club";
        std::optional<std::string> value;
        switch (key->type) {
            case SettingType::Text:
                if (auto s = node.value<std::string>(); s && node.is_string()) value = *s;
                break;
            case SettingType::Flag:
                if (auto b = node.as_boolean()) value = b->get() ? "true" : "false";
                break;
            case SettingType::Number:
                if (auto n = node.as_integer()) value = std::to_string(n->get());
                break;
        }
        const std::string head = At(file, node.source()) + std::string(key->name) + ": ";
        if (!value) {
            std::string message = head + "takes " + TypeWords(key->type);
            if (key->allowed.words != TypeWords(key->type))
                message += ": " + std::string(key->allowed.words);
            return message;
        }
        if (auto fault = SetFromText(*key, *value, settings))
            return head + QuotedValue(*value) + " " + *fault;
        if (const Allowed* inFile = InTheFileOnly(key->name); inFile && !inFile->takes(*value))
            return head + QuotedValue(*value) + ": " + std::string(inFile->words);
    }
    return std::nullopt;
}

std::string ManualPageOptions() {
    std::string roff;
    const auto escaped = [](std::string_view text) {
        std::string out;
        for (const char c : text) {
            if (c == '-') out += '\\';
            if (c == '\\')
                out += "\\e";
            else
                out += c;
        }
        return out;
    };
    for (const SettingKey& key : SettingKeys()) {
        roff += ".TP\n";
        std::string option = escaped(key.Option());
        if (key.type == SettingType::Flag) {
            roff += ".BR " + option + " \", \" \\-\\-no" + escaped(key.Option().substr(1)) + "\n";
        } else {
            roff += ".BI " + option + " \" " + std::string(key.value) + "\"\n";
        }
        std::string help = escaped(key.help);
        if (!help.empty() && help[0] >= 'a' && help[0] <= 'z')
            help[0] = static_cast<char>(help[0] - 32);
        roff += help + ".\n";
        const std::string value = key.type == SettingType::Text
                                      ? "\\(dq" + std::string(key.value) + "\\(dq"
                                  : key.value.empty() ? std::string("true")
                                                      : std::string(key.value);
        if (CommandLineOnly(key.name)) {
            roff +=
                "Only on the command line: the station folder and its settings file reach every "
                "laptop of a club.\n";
            continue;
        }
        roff += "In the settings file:\n.BR \"" + std::string(key.name) + " = " + value + "\" ;\n";
        roff += "allowed: " + escaped(key.allowed.words) + ".\n";
        if (const Allowed* inFile = InTheFileOnly(key.name))
            roff += "But " + escaped(inFile->words) + ".\n";
    }
    return roff;
}

}  // namespace qx
