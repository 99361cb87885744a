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
    return names;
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
