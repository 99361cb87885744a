// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <list>
#include <string_view>

#include "app/settings.h"
#include "platform/text/version.h"

namespace qx {
namespace {

constexpr std::size_t kHelpColumn = 22;
constexpr std::size_t kHelpWidth = 79;

CommandLineAnswer UsageError(const std::string& what) {
    return {"Usage: quorvex [OPTIONS]: " + what + " (quorvex --help lists the options)\n", 2, true};
}

CommandLineAnswer ValueError(const std::string& message) {
    return {"quorvex: " + message + "\n", 2, true};
}

// CLI11's messages end with a full stop or a line end of their own.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n') c = ' ';
    while (!text.empty() && (text.back() == ' ' || text.back() == '.')) text.pop_back();
    return text;
}

}  // namespace

std::string HelpText() {
    std::string text =
        "Usage: quorvex [OPTIONS]\n"
        "A Field Day contact logger for the text terminal. Start it in the station's\n"
        "folder, the directory that holds (or will hold) the log file quorvex.log; the\n"
        "options can also be set in the file quorvex.toml there (NAME = value, the\n"
        "option's name with _ for -), and an option given here wins.\n";
    // The option, then its help from column 22, broken at spaces.
    const auto line = [&](std::string head, std::string_view help) {
        head = "  " + head;
        if (head.size() + 2 > kHelpColumn) {
            text += head + "\n";
            head.clear();
        }
        while (!help.empty()) {
            head.resize(kHelpColumn, ' ');
            std::size_t take = help.size();
            if (kHelpColumn + take > kHelpWidth) {
                take = help.rfind(' ', kHelpWidth - kHelpColumn);
                if (take == std::string_view::npos || take == 0) take = kHelpWidth - kHelpColumn;
            }
            text += head + std::string(help.substr(0, take)) + "\n";
            help.remove_prefix(take);
            while (help.starts_with(' ')) help.remove_prefix(1);
            head.clear();
        }
    };
    for (const SettingKey& key : SettingKeys()) {
        std::string head = key.Option();
        if (key.type == SettingType::Flag) head += ", --no-" + key.Option().substr(2);
        if (!key.value.empty()) head += " " + std::string(key.value);
        line(head, key.help);
    }
    line("--help", "show this help and exit");
    line("--version", "show the version and exit");
    text += "See the manual page quorvex(1) for the keys, the settings and the files.\n";
    return text;
}

std::optional<CommandLineAnswer> ApplyCommandLine(int argc, const char* const* argv,
                                                  Settings& settings) {
    CLI::App app("quorvex");
    app.set_help_flag();
    // CLI11 names the arguments it did not expect last to first; they are
    // named here, as given.
    app.allow_extras(true);
    bool help = false, version = false;
    app.add_flag("--help", help);
    app.add_flag("--version", version);
    // What each option was given, as text; a flag as true or false.
    std::list<std::string> given;
    struct Option {
        const SettingKey* key;
        CLI::Option* option;
        std::string* text;
        bool flag = false;
    };
    std::vector<Option> options;
    options.reserve(SettingKeys().size());  // the flags' callbacks hold on to their entries
    for (const SettingKey& key : SettingKeys()) {
        std::string& text = given.emplace_back();
        Option o{&key, nullptr, &text};
        if (key.type == SettingType::Flag) {
            options.push_back(o);
            Option& added = options.back();
            added.option =
                app.add_flag_function(key.Option() + ",!--no-" + key.Option().substr(2),
                                      [&added](std::int64_t count) { added.flag = count > 0; });
        } else {
            o.option = app.add_option(key.Option(), text)->type_name(std::string(key.value));
            options.push_back(o);
        }
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return UsageError(OneLine(e.what()));
    } catch (const std::exception& e) {
        // A flag given a value that is no number or truth value.
        return UsageError("a value that cannot be read (" + OneLine(e.what()) + ")");
    }
    if (const std::vector<std::string> extra = app.remaining(); !extra.empty()) {
        std::string named;
        for (const std::string& argument : extra) named += (named.empty() ? "" : " ") + argument;
        return UsageError("The following argument" +
                          std::string(extra.size() > 1 ? "s were" : " was") +
                          " not expected: " + named);
    }
    std::size_t count = 0;
    for (const Option& o : options) count += o.option->count() > 0 ? 1 : 0;
    if (help || version) {
        if (help && version) return UsageError("--help and --version go alone");
        if (count > 0)
            return UsageError(std::string(help ? "--help" : "--version") + " goes alone");
        return CommandLineAnswer{help ? HelpText() : VersionText("quorvex") + "\n"};
    }
    for (const Option& o : options) {
        if (o.option->count() == 0) continue;
        if (o.key->type == SettingType::Flag) {
            settings.*std::get<bool Settings::*>(o.key->member) = o.flag;
            continue;
        }
        if (auto fault = SetFromText(*o.key, *o.text, settings))
            return ValueError(o.key->Option() + " " + QuotedValue(*o.text) + ": " + *fault);
    }
    return std::nullopt;
}

std::optional<CommandLineAnswer> AnswerCommandLine(int argc, const char* const* argv) {
    Settings scratch;
    return ApplyCommandLine(argc, argv, scratch);
}

}  // namespace qx
