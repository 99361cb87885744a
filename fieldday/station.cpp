// SPDX-License-Identifier: GPL-3.0-or-later
#include "fieldday/station.h"

#include <toml++/toml.h>

#include <algorithm>
#include <functional>
#include <map>

#include "fieldday/sections.h"
#include "fieldday/time_zone.h"
#include "platform/text/cp850.h"

namespace qx::fd {
namespace {

constexpr std::string_view kPowerSources[] = {"commercial", "generator", "battery", "solar",
                                              "other"};

std::string Joined(const auto& names, std::string_view separator = ", ") {
    std::string text;
    for (const auto& name : names) {
        if (!text.empty()) text += separator;
        text += name;
    }
    return text;
}

class StationReader {
public:
    StationReader(const toml::table& table, std::string file)
        : table_(table), file_(std::move(file)) {}

    [[noreturn]] void Fail(const toml::source_region& where, const std::string& message) const {
        throw StationError(file_ + ":" + std::to_string(where.begin.line) + ": " + message);
    }
    [[noreturn]] void FailAtKey(std::string_view key, const std::string& message) const {
        Fail(table_.get(key)->source(), message);
    }

    const toml::node* Find(std::string_view key) const { return table_.get(key); }

    std::string Text(std::string_view key, const toml::node& node, std::string_view what) const {
        auto value = node.value<std::string>();
        if (!node.is_string() || !value)
            FailAtKey(key, std::string(key) + " must be " + std::string(what));
        return InCodePage850(key, node, *value);
    }

    // The file is UTF-8; texts inside are code page 850 like the log's, and
    // one line each: every one goes into a line of the Cabrillo log or a
    // heading.
    std::string InCodePage850(std::string_view key, const toml::node& node,
                              const std::string& utf8) const {
        if (std::any_of(utf8.begin(), utf8.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
            Fail(node.source(), std::string(key) +
                                    " holds a control character (a line break, a tab); each text "
                                    "is one line");
        int refused = 0;
        std::string text = Utf8ToCp850(utf8, &refused);
        if (refused)
            Fail(node.source(), std::string(key) + " \"" + utf8 +
                                    "\" has a character that code page 850, the log's character "
                                    "set, has no byte for");
        return text;
    }

    // A list of texts; with `oneAllowed`, one text is a list of one. `example`
    // is a list as the message shows it.
    std::vector<std::string> Texts(std::string_view key, bool oneAllowed,
                                   std::string_view example) const {
        const toml::node& node = *Find(key);
        if (oneAllowed && node.is_string())
            return {InCodePage850(key, node, *node.value<std::string>())};
        const std::string what = std::string(key) + " must be " +
                                 (oneAllowed ? "a text or a list of texts" : "a list of texts") +
                                 ", like " + std::string(example);
        const toml::array* array = node.as_array();
        if (!array) FailAtKey(key, what);
        std::vector<std::string> texts;
        for (const toml::node& item : *array) {
            if (!item.is_string()) Fail(item.source(), what);
            texts.push_back(InCodePage850(key, item, *item.value<std::string>()));
        }
        return texts;
    }

    std::string Choice(std::string_view key, const auto& allowed) const {
        const std::string value = Text(key, *Find(key), "one of: " + Joined(allowed));
        if (std::find(std::begin(allowed), std::end(allowed), value) == std::end(allowed))
            FailAtKey(key, std::string(key) + " \"" + value +
                               "\" is not allowed; allowed: " + Joined(allowed));
        return value;
    }

    date::sys_seconds Time(std::string_view key) const {
        const toml::node& node = *Find(key);
        const std::string what =
            std::string(key) + " must be a UTC time like \"2026-06-27T18:00:00Z\"";
        if (auto stamp = node.value<toml::date_time>(); stamp && node.is_date_time()) {
            if (!stamp->offset || stamp->offset->minutes != 0) FailAtKey(key, what);
            return date::sys_days{date::year{stamp->date.year} / stamp->date.month /
                                  stamp->date.day} +
                   std::chrono::hours{stamp->time.hour} + std::chrono::minutes{stamp->time.minute} +
                   std::chrono::seconds{stamp->time.second};
        }
        auto time = ParseUtcTime(Text(key, node, "a UTC time like \"2026-06-27T18:00:00Z\""));
        if (!time) FailAtKey(key, what);
        return *time;
    }

private:
    const toml::table& table_;
    std::string file_;
};

std::vector<Bonus> ReadBonuses(const StationReader& reader, const toml::node& node) {
    const std::string what =
        "bonus must be tables like [[bonus]] with name = \"...\" and points = 100";
    const toml::array* array = node.as_array();
    if (!array) reader.Fail(node.source(), what);
    std::vector<Bonus> bonuses;
    for (const toml::node& item : *array) {
        const toml::table* table = item.as_table();
        if (!table) reader.Fail(item.source(), what);
        Bonus bonus;
        bool named = false, pointed = false;
        for (auto&& [key, value] : *table) {
            if (key.str() == "name" && value.is_string()) {
                bonus.name = reader.InCodePage850("name", value, *value.value<std::string>());
                named = true;
            } else if (key.str() == "points" && value.is_integer() &&
                       *value.value<std::int64_t>() >= 0 &&
                       *value.value<std::int64_t>() <= 100000) {
                bonus.points = static_cast<int>(*value.value<std::int64_t>());
                pointed = true;
            } else if (key.str() == "points") {
                reader.Fail(value.source(), "points must be a whole number from 0 to 100000");
            } else {
                reader.Fail(key.source(), "unknown key \"" + std::string(key.str()) +
                                              "\" in [[bonus]]; allowed: name, points");
            }
        }
        if (!named || !pointed)
            reader.Fail(item.source(), std::string("[[bonus]] needs ") +
                                           (named ? "points" : "a name") + "; " + what);
        bonuses.push_back(std::move(bonus));
    }
    return bonuses;
}

struct KeyRule {
    std::string_view key;
    bool required = false;
    std::function<void(const StationReader&, Station&)> read;
};

const std::vector<KeyRule>& KeyRules() {
    static const std::vector<KeyRule> rules = {
        {.key = "call",
         .required = true,
         .read =
             [](const StationReader& r, Station& s) {
                 s.call = r.Text("call", *r.Find("call"), "a call sign");
                 if (s.call.empty() || s.call.find(' ') != std::string::npos)
                     r.FailAtKey("call", "call must be one call sign, like \"W1AW\"");
             }},
        {.key = "class",
         .required = true,
         .read =
             [](const StationReader& r, Station& s) {
                 s.fieldDayClass =
                     r.Text("class", *r.Find("class"), "a Field Day class like \"3A\"");
                 if (!IsFieldDayClass(s.fieldDayClass))
                     r.FailAtKey("class", "class \"" + s.fieldDayClass +
                                              "\" is not a Field Day class: transmitters (1 and "
                                              "up) and a category letter A-F, like \"3A\"");
             }},
        {.key = "section",
         .required = true,
         .read =
             [](const StationReader& r, Station& s) {
                 s.section = r.Text("section", *r.Find("section"), "an ARRL/RAC section");
                 if (!IsSection(s.section))
                     r.FailAtKey("section", "section \"" + s.section +
                                                "\" is not an ARRL/RAC section; allowed: " +
                                                Joined(Sections(), " "));
             }},
        {.key = "operators",
         .read =
             [](const StationReader& r, Station& s) {
                 s.operators = r.Texts("operators", false, R"(["W1AW", "K1ABC"])");
             }},
        {.key = "club",
         .read = [](const StationReader& r,
                    Station& s) { s.club = r.Text("club", *r.Find("club"), "a text"); }},
        {.key = "name",
         .read = [](const StationReader& r,
                    Station& s) { s.name = r.Text("name", *r.Find("name"), "a text"); }},
        {.key = "address",
         .read =
             [](const StationReader& r, Station& s) {
                 s.address = r.Texts("address", true, R"(["1 Main St", "Newington, CT 06111"])");
             }},
        {.key = "email",
         .read = [](const StationReader& r,
                    Station& s) { s.email = r.Text("email", *r.Find("email"), "a text"); }},
        {.key = "power_watts",
         .required = true,
         .read =
             [](const StationReader& r, Station& s) {
                 const toml::node& node = *r.Find("power_watts");
                 auto watts = node.value<double>();
                 if (!(node.is_integer() || node.is_floating_point()) || !watts ||
                     !(*watts > 0 && *watts <= 1500))  // nan is neither
                     r.FailAtKey("power_watts",
                                 "power_watts must be a number of watts above 0 and at most 1500");
                 s.powerWatts = *watts;
             }},
        {.key = "power_source",
         .required = true,
         .read =
             [](const StationReader& r, Station& s) {
                 const std::string source = r.Choice("power_source", kPowerSources);
                 s.powerSource = static_cast<PowerSource>(
                     std::find(std::begin(kPowerSources), std::end(kPowerSources), source) -
                     std::begin(kPowerSources));
             }},
        {.key = "time_zone",
         .read =
             [](const StationReader& r, Station& s) {
                 s.timeZone = r.Text("time_zone", *r.Find("time_zone"),
                                     "\"UTC\" or an IANA zone name like \"America/New_York\"");
                 try {
                     LocalZone::Named(*s.timeZone);
                 } catch (const UnknownTimeZone&) {
                     r.FailAtKey("time_zone",
                                 "time_zone \"" + *s.timeZone +
                                     "\" is not a known zone; allowed: \"UTC\" or an IANA zone "
                                     "name like \"America/New_York\" (is tzdata installed?)");
                 }
             }},
        {.key = "phone_mode",
         .read = [](const StationReader& r,
                    Station& s) { s.phoneMode = r.Choice("phone_mode", AdifPhoneModes()); }},
        {.key = "data_mode",
         .read = [](const StationReader& r,
                    Station& s) { s.dataMode = r.Choice("data_mode", AdifDataModes()); }},
        {.key = "period_start",
         .read =
             [](const StationReader& r, Station& s) {
                 if (!r.Find("period_end"))
                     r.FailAtKey("period_start", "period_start needs period_end too");
                 s.period = Period{.first = r.Time("period_start"), .last = r.Time("period_end")};
                 if (s.period->last < s.period->first)
                     r.FailAtKey("period_end", "period_end must not be before period_start");
             }},
        {.key = "period_end",
         .read =
             [](const StationReader& r, Station&) {
                 if (!r.Find("period_start"))
                     r.FailAtKey("period_end", "period_end needs period_start too");
             }},
        {.key = "bonus",
         .read = [](const StationReader& r,
                    Station& s) { s.bonuses = ReadBonuses(r, *r.Find("bonus")); }},
        {.key = "soapbox",
         .read =
             [](const StationReader& r, Station& s) {
                 s.soapbox = r.Texts("soapbox", true, R"(["Three laptops.", "One generator."])");
             }},
    };
    return rules;
}

std::string AllowedKeys() {
    std::vector<std::string_view> keys;
    for (const KeyRule& rule : KeyRules()) keys.push_back(rule.key);
    return Joined(keys);
}

}  // namespace

const std::vector<std::string_view>& AdifPhoneModes() {
    static const std::vector<std::string_view> modes = {"SSB", "AM", "FM", "DIGITALVOICE"};
    return modes;
}

const std::vector<std::string_view>& AdifDataModes() {
    static const std::vector<std::string_view> modes = {
        "FT8",  "MFSK", "RTTY", "PSK",      "OLIVIA", "JT65",  "JT9",     "MSK144", "PKT",
        "HELL", "MT63", "THOR", "CONTESTI", "DOMINO", "ARDOP", "DYNAMIC", "PAC"};
    return modes;
}

Station ParseStation(std::string_view text, const std::string& file) {
    toml::table table;
    try {
        table = toml::parse(text, file);
    } catch (const toml::parse_error& error) {
        throw StationError(file + ":" + std::to_string(error.source().begin.line) + ": " +
                           std::string(error.description()));
    }
    StationReader reader(table, file);
    for (auto&& [key, value] : table) {
        const auto& rules = KeyRules();
        const std::string_view name = key.str();
        if (std::none_of(rules.begin(), rules.end(),
                         [&](const KeyRule& rule) { return rule.key == name; }))
            reader.Fail(key.source(), "unknown key \"" + std::string(key.str()) +
                                          "\"; allowed: " + AllowedKeys());
    }
    Station station;
    station.file = file;
    for (const KeyRule& rule : KeyRules()) {
        if (reader.Find(rule.key)) {
            rule.read(reader, station);
        } else if (rule.required) {
            throw StationError(file + ":1: missing key \"" + std::string(rule.key) +
                               "\"; required: call, class, section, power_watts, power_source "
                               "(quorvex-fd init writes a commented example)");
        }
    }
    return station;
}

int PowerMultiplier(const FieldDayRules& rules, const Station& station) {
    const bool offTheGrid = station.powerSource != PowerSource::commercial &&
                            station.powerSource != PowerSource::generator;
    if (station.powerWatts <= rules.qrpWatts && offTheGrid) return rules.qrpMultiplier;
    if (station.powerWatts <= rules.lowWatts) return rules.lowMultiplier;
    return rules.highMultiplier;
}

std::string_view PowerSourceName(PowerSource source) {
    return kPowerSources[static_cast<int>(source)];
}

}  // namespace qx::fd
