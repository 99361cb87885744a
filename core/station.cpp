// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/station.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>

#include "core/sections.h"
#include "core/time_zone.h"
#include "platform/text/cp850.h"
#include "platform/text/text.h"

namespace qx::fd {
namespace {

// Turns the text of a station file into a Station and checks that Station against the rules of a
// year. ParseStation limits size and nesting, parses the TOML, refuses unknown keys and then walks
// KeyRules(), whose entries read their values through a StationReader and fill in the Station one
// after another. Later entries may use what earlier ones stored, so the order of that table
// matters. CheckStationAgainstRules is a separate step for the caller, because parsing knows just
// the newest rules. Refusals are thrown as StationError with the file's name, mostly with a line
// too.
constexpr std::string_view kPowerSources[] = {"commercial", "generator", "battery", "solar",
                                              "other"};

// Reads values of the file's top-level table and words the refusals. It holds a reference to the
// table, which must outlive it. Texts, Choice and Time dereference Find(key) unchecked, so the
// caller must know that the key is there.
class StationReader {
public:
    StationReader(const toml::table& table, std::string file)
        : table_(table), file_(std::move(file)) {}

    // Does not return, so the code after a failed check may rely on the checked condition, for
    // example when it dereferences an optional value.
    [[noreturn]] void Fail(const toml::source_region& where, const std::string& message) const {
        throw StationError(file_ + ":" + std::to_string(where.begin.line) + ": " + message);
    }
    // The key must be in the top-level table, as its node is dereferenced for the line. Values
    // inside nested tables are reported through Fail with their own source instead.
    [[noreturn]] void FailAtKey(std::string_view key, const std::string& message) const {
        Fail(table_.get(key)->source(), message);
    }

    const toml::node* Find(std::string_view key) const { return table_.get(key); }

    // `what` completes the sentence "<key> must be ...", so callers pass a noun phrase such as "a
    // call sign".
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
        if (HasControlCharacter(utf8))
            Fail(node.source(), std::string(key) +
                                    " holds a control character (a line break, a tab); each text "
                                    "is one line");
        // One refused character fails the whole text: a text is taken complete or not at all.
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
        // A single text takes the same conversion as a list item, so both spellings of a value
        // give the same strings.
        if (oneAllowed && node.is_string())
            return {InCodePage850(key, node, *node.value<std::string>())};
        const std::string what = std::string(key) + " must be " +
                                 (oneAllowed ? "a text or a list of texts" : "a list of texts") +
                                 ", like " + std::string(example);
        const toml::array* array = node.as_array();
        if (!array) FailAtKey(key, what);
        std::vector<std::string> texts;
        // A wrong item is reported at its own line, which in a list over several lines is not the
        // key's line. An empty list passes and gives an empty vector; a caller that needs an entry
        // must check for it, as power_source does.
        for (const toml::node& item : *array) {
            if (!item.is_string()) Fail(item.source(), what);
            texts.push_back(InCodePage850(key, item, *item.value<std::string>()));
        }
        return texts;
    }

    // `allowed` may be an array or a vector, hence std::begin and std::end. The comparison is
    // exact, letter case included: "ssb" is not "SSB".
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
        // An unquoted TOML date and time. It must carry an offset of zero: one without an offset
        // names no fixed moment, and one like +01:00 is refused rather than converted. Fractions
        // of a second are dropped.
        if (auto stamp = node.value<toml::date_time>(); stamp && node.is_date_time()) {
            if (!stamp->offset || stamp->offset->minutes != 0) FailAtKey(key, what);
            return date::sys_days{date::year{stamp->date.year} / stamp->date.month /
                                  stamp->date.day} +
                   std::chrono::hours{stamp->time.hour} + std::chrono::minutes{stamp->time.minute} +
                   std::chrono::seconds{stamp->time.second};
        }
        // Anything else must be a quoted text. Text refuses the other types, a TOML date without a
        // time among them, before ParseUtcTime sees the value.
        auto time = ParseUtcTime(Text(key, node, "a UTC time like \"2026-06-27T18:00:00Z\""));
        if (!time) FailAtKey(key, what);
        return *time;
    }

private:
    const toml::table& table_;
    std::string file_;
};

// Reads the free-form bonuses, each a table with exactly the keys name and points, in either
// order. The upper limit on points comes from CurrentRules(), whatever year the log is from.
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
        // Flags record that a key was seen, because the values can't tell: points = 0 is a valid
        // entry and equals a value never given.
        bool named = false, pointed = false;
        for (auto&& [key, value] : *table) {
            if (key.str() == "name" && value.is_string()) {
                bonus.name = reader.InCodePage850("name", value, *value.value<std::string>());
                // The range is tested on the 64-bit value, before the cast to int. A points value
                // of the wrong type or outside the range falls through to the next branch, which
                // has the message for it.
                named = true;
            } else if (key.str() == "points" && value.is_integer() &&
                       *value.value<std::int64_t>() >= 0 &&
                       *value.value<std::int64_t>() <= CurrentRules().largestBonus) {
                bonus.points = static_cast<int>(*value.value<std::int64_t>());
                pointed = true;
            } else if (key.str() == "points") {
                reader.Fail(value.source(), "points must be a whole number from 0 to " +
                                                std::to_string(CurrentRules().largestBonus) +
                                                " (the largest bonus of the rules)");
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

// The line is stored as a number so that CheckStationAgainstRules can still name it after the TOML
// table is gone.
int LineOf(const toml::node& node) { return static_cast<int>(node.source().begin.line); }

// Reads the [bonuses] table into claims. Keys are looked up in the newest rules, so a bonus that
// an earlier year lacks passes here and is refused later by CheckStationAgainstRules. `station`
// must already hold its class, which TransmittersOf reads for a bonus counted per transmitter.
std::vector<LedgerClaim> ReadLedger(const StationReader& reader, const toml::node& node,
                                    const Station& station) {
    const FieldDayRules& rules = CurrentRules();
    std::vector<std::string_view> keys;
    for (const BonusRule& bonus : rules.bonuses) keys.push_back(bonus.key);
    const toml::table* table = node.as_table();
    if (!table)
        reader.Fail(node.source(),
                    "bonuses must be a table: [bonuses] with lines like media_publicity = true");
    std::vector<LedgerClaim> claims;
    for (auto&& [key, value] : *table) {
        const BonusRule* bonus = FindBonusRule(rules, key.str());
        if (!bonus)
            reader.Fail(key.source(), "unknown bonus \"" + std::string(key.str()) +
                                          "\" in [bonuses]; allowed: " + Joined(keys) +
                                          " ([[bonus]] takes any other)");
        LedgerClaim claim{.key = std::string(key.str()), .count = 0, .line = LineOf(value)};
        if (value.is_boolean()) {
            // false means the same as leaving the line out: no claim is made, and the class and
            // power checks later skip the bonus.
            if (!*value.value<bool>()) continue;
            // Emergency power counts transmitters: true claims the class's.
            claim.count = bonus->perTransmitter ? TransmittersOf(station) : 1;
        } else if (bonus->counted && value.is_integer() && *value.value<std::int64_t>() >= 0 &&
                   *value.value<std::int64_t>() <= 100000) {
            claim.count = static_cast<int>(*value.value<std::int64_t>());
        } else {
            reader.Fail(value.source(), std::string(key.str()) + " must be " +
                                            (bonus->counted ? "true or a count, like " +
                                                                  std::string(key.str()) + " = 3"
                                                            : std::string("true or false")));
        }
        // A count of 0 is dropped like false, so each claim in the ledger has a count of at least
        // 1. For class "3A", true on a bonus per transmitter gives a count of 3.
        if (claim.count > 0) claims.push_back(std::move(claim));
    }
    return claims;
}

// Reads the settings of the single logging stations, keyed by the name after "stations.". A key
// left out keeps the default of StationSettings.
std::map<std::string, StationSettings> ReadStations(const StationReader& reader,
                                                    const toml::node& node) {
    const toml::table* table = node.as_table();
    if (!table)
        reader.Fail(node.source(),
                    "stations must be tables like [stations.a] with time_zone = "
                    "\"UTC\"");
    std::map<std::string, StationSettings> stations;
    for (auto&& [name, value] : *table) {
        const toml::table* settingsTable = value.as_table();
        if (!settingsTable)
            reader.Fail(value.source(), "stations." + std::string(name.str()) +
                                            " must be a table: [stations." +
                                            std::string(name.str()) + "]");
        StationSettings settings;
        const std::string where = "[stations." + std::string(name.str()) + "]";
        for (auto&& [key, item] : *settingsTable) {
            const std::string k(key.str());
            if (k == "time_zone" && item.is_string()) {
                const std::string zone = *item.value<std::string>();
                try {
                    // Called for its exception alone: the zone found is discarded and the name is
                    // stored, to be looked up again when it is needed.
                    LocalZone::Named(zone);
                } catch (const UnknownTimeZone&) {
                    reader.Fail(item.source(), "time_zone \"" + zone +
                                                   "\" is not a known zone; allowed: \"UTC\" or "
                                                   "an IANA zone name like \"America/New_York\"");
                }
                settings.timeZone = zone;
            } else if (k == "clock_offset" && item.is_string()) {
                auto offset = ParseClockOffset(*item.value<std::string>());
                if (!offset)
                    reader.Fail(item.source(),
                                "clock_offset must be how far the laptop's clock was off, like "
                                "\"-1h02m\" (behind) or \"+176d\" (d, h, m, s)");
                settings.clockOffset = *offset;
            } else if (k == "gota" && item.is_boolean()) {
                settings.gota = *item.value<bool>();
            } else if (k == "call" && item.is_string()) {
                settings.call = *item.value<std::string>();
                // A call that passes consists of ASCII letters, digits and slashes, so it needs no
                // conversion to code page 850.
                if (!IsCallSign(settings.call))
                    reader.Fail(item.source(), "call in " + where +
                                                   " must be one call sign, like \"W1AW\" "
                                                   "(letters, digits and /)");
            } else if (k == "time_zone" || k == "clock_offset" || k == "gota" || k == "call") {
                reader.Fail(item.source(), k + " in " + where + " must be " +
                                               (k == "gota" ? "true or false" : "a text"));
            } else {
                reader.Fail(key.source(), "unknown key \"" + k + "\" in " + where +
                                              "; allowed: time_zone, clock_offset, gota, call");
            }
        }
        // gota and call depend on each other and may stand in either order, so they are compared
        // after the whole table is read. Either both are given or neither.
        if (settings.gota && settings.call.empty())
            reader.Fail(value.source(), where +
                                            " has gota = true and needs the GOTA station's "
                                            "own call = \"...\"");
        if (!settings.gota && !settings.call.empty())
            reader.Fail(value.source(), where + ": call is for the GOTA station (gota = true)");
        // A TOML table can't hold a key twice, so emplace meets no existing name.
        stations.emplace(std::string(name.str()), std::move(settings));
    }
    return stations;
}

// toml++ parses nested tables, arrays and dotted keys by recursion: a file
// nested deeper than any station file is refused before it reaches it.
void CheckNesting(std::string_view text, const std::string& file) {
    // Scans the raw text without building anything and without recursion. It knows just enough
    // TOML to leave out comments and strings, whose dots and brackets nest nothing. Dots in
    // numbers are counted with those in keys, which the limit leaves room for.
    constexpr int kMaxDots = 64, kMaxBrackets = 32;
    int line = 1, dots = 0, brackets = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        auto tooDeep = [&] {
            throw StationError(file + ":" + std::to_string(line) +
                               ": nested too deeply (more than " + std::to_string(kMaxDots) +
                               " dots in a line or " + std::to_string(kMaxBrackets) +
                               " brackets inside each other); a station file needs few");
        };
        // Dots start again with each line, as a dotted key can't go on to the next one. Brackets
        // are carried over, since an array may span lines.
        if (c == '\n') {
            ++line;
            dots = 0;
        } else if (c == '#') {
            while (i + 1 < text.size() && text[i + 1] != '\n') ++i;
        } else if (c == '"' || c == '\'') {
            // Three quotes open a string that may span lines. An empty string "" is not taken for
            // one, because its third character is something else; it closes at once below.
            const bool multi = text.substr(i, 3) == std::string(3, c);
            const std::string close = multi ? std::string(3, c) : std::string(1, c);
            std::size_t j = i + close.size();
            while (j < text.size() && text.substr(j, close.size()) != close) {
                // In double quotes a backslash escapes the next character, so in "a\"b" the inner
                // quote does not end the string. Single-quoted TOML strings have no escapes, and
                // there a backslash is plain text.
                if (c == '"' && text[j] == '\\') ++j;
                if (j < text.size() && text[j] == '\n') {
                    if (!multi) break;
                    ++line;
                }
                ++j;
            }
            // Leaves i on the last character of the closing quotes, and the loop's own step moves
            // past it. With "ab" starting at 4, j stops at 7 and i becomes 7. The minimum keeps i
            // inside a text that ends before the string does.
            i = std::min(text.size(), j + close.size()) - 1;
        } else if (c == '.') {
            // 64 dots in a line pass and the 65th throws; for brackets, 32 open at once pass and
            // the 33rd throws.
            if (++dots > kMaxDots) tooDeep();
        } else if (c == '[' || c == '{') {
            if (++brackets > kMaxBrackets) tooDeep();
        } else if (c == ']' || c == '}') {
            // Never below zero: otherwise stray closing brackets would build up credit for deeper
            // nesting after them. Whether brackets match is left to the parser.
            brackets = std::max(0, brackets - 1);
        }
    }
}

// Looks for values left as the example file has them and adds a single warning that names their
// keys. The station is still accepted.
void WarnOfExamples(Station& station) {
    struct Example {
        std::string_view key;
        std::string_view value;
        // A reference, so the Station and firstAddress must both live until the loop below is
        // done.
        const std::string& held;
    };
    // The address is optional, and front() on an empty vector is undefined.
    const std::string firstAddress = station.address.empty() ? "" : station.address.front();
    const Example examples[] = {
        {"call", "W1AW", station.call},
        {"club", "Example Radio Club", station.club},
        {"name", "A. Operator", station.name},
        {"address", "1 Main St", firstAddress},
        {"email", "w1aw@example.org", station.email},
    };
    std::vector<std::string> left;
    for (const Example& example : examples)
        if (example.held == example.value) left.push_back(std::string(example.key));
    if (!left.empty())
        station.warnings.push_back(station.file + ": warning: " + Joined(left) +
                                   (left.size() == 1 ? " still holds" : " still hold") +
                                   " the example of quorvex-fd init; put in the station's own");
}

// How one top-level key is read. ParseStation calls `read` when the key is in the file and not
// otherwise, which is why the readers below dereference Find of their own key without a check.
struct KeyRule {
    std::string_view key;
    bool required = false;
    std::function<void(const StationReader&, Station&)> read;
};

// The table is both the list of allowed keys and the order of reading; the order of keys in the
// file plays no part. "class" must stay ahead of "bonuses", whose reader takes the number of
// transmitters from it. A new key needs an entry here, or ParseStation refuses it as unknown.
const std::vector<KeyRule>& KeyRules() {
    static const std::vector<KeyRule> rules = {
        {.key = "call",
         .required = true,
         .read =
             [](const StationReader& r, Station& s) {
                 s.call = r.Text("call", *r.Find("call"), "a call sign");
                 if (!IsCallSign(s.call))
                     r.FailAtKey("call",
                                 "call must be one call sign, like \"W1AW\" (letters, "
                                 "digits and /)");
             }},
        {.key = "class",
         .required = true,
         .read =
             [](const StationReader& r, Station& s) {
                 s.fieldDayClass =
                     r.Text("class", *r.Find("class"), "a Field Day class like \"3A\"");
                 // Letter case counts here, unlike in a logged exchange: "3a" is refused.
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
                 // "DX" is refused too: it is no entry of Sections(), and stands for a section in
                 // received exchanges alone.
                 if (!IsSection(s.section))
                     r.FailAtKey("section", "section \"" + s.section +
                                                "\" is not an ARRL/RAC section; allowed: " +
                                                Joined(Sections(), " "));
             }},
        {.key = "operators",
         .read =
             [](const StationReader& r, Station& s) {
                 // A list is required even for one operator, and each entry must be a call sign by
                 // itself, so "W1AW K1ABC" in one text is refused.
                 s.operators = r.Texts("operators", false, R"(["W1AW", "K1ABC"])");
                 for (const std::string& op : s.operators)
                     if (!IsCallSign(op))
                         r.FailAtKey("operators",
                                     "operators must be call signs, like [\"W1AW\", "
                                     "\"K1ABC\"] (letters, digits and /); \"" +
                                         op + "\" is not one");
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
                 // value<double> also converts whole numbers, so 100 and 100.0 are both taken. The
                 // range is written as a negated "inside", because a comparison with nan is false
                 // and would slip through a test for "outside".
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
                 // One text goes through Choice, which refuses an unknown name itself. A list
                 // comes back from Texts unchecked, so the loop below looks up every name, for
                 // both forms.
                 const std::vector<std::string> sources =
                     r.Find("power_source")->is_array()
                         ? r.Texts("power_source", false, R"(["generator", "solar"])")
                         : std::vector{r.Choice("power_source", kPowerSources)};
                 for (const std::string& source : sources) {
                     const auto at =
                         std::find(std::begin(kPowerSources), std::end(kPowerSources), source);
                     if (at == std::end(kPowerSources))
                         r.FailAtKey("power_source",
                                     "power_source \"" + source +
                                         "\" is not allowed; allowed: " + Joined(kPowerSources));
                     // The position in kPowerSources becomes the enum value, and PowerSourceName
                     // goes the other way. The array and the enumerators of PowerSource must keep
                     // the same order.
                     s.powerSources.push_back(
                         static_cast<PowerSource>(at - std::begin(kPowerSources)));
                 }
                 // An empty list reaches this point without an error, and it must be stopped
                 // before front() below.
                 if (s.powerSources.empty())
                     r.FailAtKey("power_source", "power_source must name a power source");
                 // The multiplier goes by mains or a generator when any is used.
                 s.powerSource = s.powerSources.front();
                 // ["solar", "generator"] gives generator, while ["battery", "solar"] keeps
                 // battery, the first. With both mains and a generator the later one wins: the
                 // multiplier is the same for the two, but a check for mains must look through
                 // powerSources, as Uses does.
                 for (PowerSource source : s.powerSources)
                     if (source == PowerSource::commercial || source == PowerSource::generator)
                         s.powerSource = source;
             }},
        {.key = "time_zone",
         .read =
             [](const StationReader& r, Station& s) {
                 s.timeZone = r.Text("time_zone", *r.Find("time_zone"),
                                     "\"UTC\" or an IANA zone name like \"America/New_York\"");
                 // Checks that the zone exists, so that a wrong name is reported here with its
                 // line.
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
                 // Each of the two period keys demands the other. Both entries are needed for
                 // that, since the reader of a missing key is not run.
                 if (!r.Find("period_end"))
                     r.FailAtKey("period_start", "period_start needs period_end too");
                 s.period = Period{.first = r.Time("period_start"), .last = r.Time("period_end")};
                 // Equal times pass: first and last may be the same second.
                 if (s.period->last < s.period->first)
                     r.FailAtKey("period_end", "period_end must not be before period_start");
             }},
        {.key = "period_end",
         .read =
             [](const StationReader& r, Station&) {
                 // Checks the pair and stores nothing; the entry for period_start has read both
                 // times by now.
                 if (!r.Find("period_start"))
                     r.FailAtKey("period_end", "period_end needs period_start too");
             }},
        {.key = "setup_before_start",
         .read =
             [](const StationReader& r, Station& s) {
                 const toml::node& node = *r.Find("setup_before_start");
                 if (!node.is_boolean())
                     r.FailAtKey("setup_before_start", "setup_before_start must be true or false");
                 s.setupBeforeStart = *node.value<bool>();
             }},
        {.key = "participants",
         .read =
             [](const StationReader& r, Station& s) {
                 const toml::node& node = *r.Find("participants");
                 auto count = node.value<std::int64_t>();
                 // The bounds are checked on the 64-bit value before it is narrowed to int.
                 if (!node.is_integer() || !count || *count < 1 || *count > 100000)
                     r.FailAtKey("participants",
                                 "participants must be a whole number of people, 1 and up");
                 s.participants = static_cast<int>(*count);
             }},
        {.key = "bonus",
         .read =
             [](const StationReader& r, Station& s) {
                 s.bonuses = ReadBonuses(r, *r.Find("bonus"));
                 // Uses s.file, which ParseStation must set before it runs the readers.
                 for (const Bonus& bonus : s.bonuses)
                     s.warnings.push_back(
                         s.file + ": warning: [[bonus]] \"" + bonus.name + "\": its " +
                         std::to_string(bonus.points) +
                         " points are not checked against the rules; the [bonuses] ledger "
                         "checks the bonuses the rules name");
             }},
        {.key = "bonuses",
         .read = [](const StationReader& r,
                    Station& s) { s.ledger = ReadLedger(r, *r.Find("bonuses"), s); }},
        {.key = "stations",
         .read = [](const StationReader& r,
                    Station& s) { s.stations = ReadStations(r, *r.Find("stations")); }},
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

// The size and nesting checks must come before toml::parse, which recurses into nested input and
// could run out of stack on it. The result has no problem that these readers look for, but limits
// that depend on the year are not yet checked.
Station ParseStation(std::string_view text, const std::string& file) {
    if (text.size() > kMaxStationFileBytes)
        throw StationError(file + ":1: at " + std::to_string(text.size()) +
                           " bytes it is larger than a station file can be (" +
                           std::to_string(kMaxStationFileBytes) + " bytes)");
    CheckNesting(text, file);
    // Declared outside the try block because the reader refers to it until the end of the
    // function.
    toml::table table;
    try {
        table = toml::parse(text, file);
    } catch (const toml::parse_error& error) {
        throw StationError(file + ":" + std::to_string(error.source().begin.line) + ": " +
                           std::string(error.description()));
    }
    StationReader reader(table, file);
    // Unknown keys are refused before any value is read, so a misspelled "clas" is reported as
    // unknown at its own line and not as a missing "class".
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
    // Needs the filled-in Station, so it comes after the readers.
    WarnOfExamples(station);
    return station;
}

// Accepts either letter case, wants at least one letter and one digit, and lets single slashes
// stand between other characters: "W1AW/7" passes, while "W1AW//7", "/W1AW" and "1234" do not.
bool IsCallSign(std::string_view text) {
    if (text.empty() || text.size() > 20 || text.front() == '/' || text.back() == '/') return false;
    bool letter = false, digit = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            letter = true;
        else if (c >= '0' && c <= '9')
            digit = true;
        else if (c != '/' || text[i - 1] == '/')
            return false;
    }
    return letter && digit;
}

// Reads numbers with unit letters, from days down to seconds, each unit at most once; units may be
// left out. "-1h02m" gives 3600 + 2 * 60 = 3720 and returns -3720 seconds. Without a sign the
// offset is positive.
std::optional<std::chrono::seconds> ParseClockOffset(std::string_view text) {
    if (text.empty()) return std::nullopt;
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    constexpr std::pair<char, long long> kUnits[] = {
        {'d', 86400}, {'h', 3600}, {'m', 60}, {'s', 1}};
    long long seconds = 0;
    std::size_t unit = 0;
    bool any = false;
    while (!text.empty()) {
        std::size_t digits = 0;
        long long value = 0;
        // At most 6 digits are taken, so the products can't overflow. A seventh digit is then
        // looked up as the unit letter, matches none and refuses the text.
        while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9' && digits < 6)
            value = value * 10 + (text[digits++] - '0');
        // Refuses a unit without a number, and a number at the end without a unit: "1h30" is not
        // guessed to mean minutes.
        if (digits == 0 || digits == text.size()) return std::nullopt;
        while (unit < std::size(kUnits) && kUnits[unit].first != text[digits]) ++unit;
        if (unit == std::size(kUnits)) return std::nullopt;
        // Steps past the unit just used. The search goes on from there, so "2m1h" and "1h2h" find
        // no match and are refused.
        seconds += value * kUnits[unit++].second;
        text.remove_prefix(digits + 1);
        any = true;
    }
    // A sign alone leaves `any` false. Exactly 400 days still pass, and the limit holds for both
    // directions as the sign is applied afterwards.
    if (!any || seconds > 400LL * 86400) return std::nullopt;
    return std::chrono::seconds{negative ? -seconds : seconds};
}

// Writes an offset in the form ParseClockOffset reads, always with a sign and with units of zero
// left out: -3720 becomes "-1h02m" and 3605 becomes "+1h05s".
std::string ClockOffsetText(std::chrono::seconds offset) {
    long long seconds = offset.count();
    std::string text = seconds < 0 ? "-" : "+";
    seconds = seconds < 0 ? -seconds : seconds;
    constexpr std::pair<char, long long> kUnits[] = {
        {'d', 86400}, {'h', 3600}, {'m', 60}, {'s', 1}};
    // Takes the largest unit first and carries the remainder on. The second condition holds for
    // seconds when nothing but the sign is written yet, so that zero gives "+0s" and not a bare
    // "+".
    for (const auto& [letter, size] : kUnits)
        if (seconds >= size || (size == 1 && text.size() == 1)) {
            char part[32];
            // The first part is written plain and the later ones with two digits, told apart by
            // whether the text is longer than its sign.
            std::snprintf(part, sizeof part, text.size() > 1 ? "%02lld%c" : "%lld%c",
                          seconds / size, letter);
            text += part;
            seconds %= size;
        }
    return text;
}

// Needs a class that IsFieldDayClass accepts: its last character is the letter, and back() on an
// empty string is undefined.
char CategoryOf(const Station& station) { return station.fieldDayClass.back(); }

// atoi stops at the category letter, so "12F" gives 12.
int TransmittersOf(const Station& station) { return std::atoi(station.fieldDayClass.c_str()); }

namespace {

// Asks both the list and the single powerSource, so a Station whose list is empty is still judged
// by its one source.
bool Uses(const Station& station, PowerSource source) {
    return std::find(station.powerSources.begin(), station.powerSources.end(), source) !=
               station.powerSources.end() ||
           station.powerSource == source;
}

// The power_source value as the station file gives it: "generator", or
// ["generator", "solar"].
std::string PowerSourcesText(const Station& station) {
    if (station.powerSources.size() <= 1)
        return "\"" + std::string(PowerSourceName(station.powerSource)) + "\"";
    std::string text;
    for (PowerSource source : station.powerSources)
        text += (text.empty() ? "[\"" : ", \"") + std::string(PowerSourceName(source)) + "\"";
    return text + "]";
}

// What in the station's power sources rules out a bonus that needs `need`,
// or "" when nothing does.
std::string PowerRulesOut(const Station& station, PowerNeed need) {
    // The returned text finishes the sentence "bonus ... needs ..." in CheckStationAgainstRules.
    // Mains anywhere among the sources rules out offMains, whereas one battery, solar or other
    // source is enough for alternate, even beside a generator.
    switch (need) {
        case PowerNeed::any: return "";
        case PowerNeed::offMains:
            return Uses(station, PowerSource::commercial)
                       ? "every transmitter off the commercial mains"
                       : "";
        case PowerNeed::alternate:
            for (PowerSource source :
                 {PowerSource::battery, PowerSource::solar, PowerSource::other})
                if (Uses(station, source)) return "";
            return "a power source that is neither the commercial mains nor a generator "
                   "(battery, solar, other)";
    }
    return "";
}

}  // namespace

// Checks the power limit, the mains rule, the claimed bonuses and the GOTA stations against one
// year's rules, and throws at the first that fails. The station must hold a valid class, since
// category and transmitters are taken from it. Returning normally means that none of these checks
// failed.
void CheckStationAgainstRules(const Station& station, const FieldDayRules& rules) {
    const char category = CategoryOf(station);
    const std::string cls = "class " + station.fieldDayClass;
    auto fail = [&](const std::string& message) {
        throw StationError(station.file + ": " + message);
    };
    const PowerLimit& limit = PowerLimitOf(rules, category);
    // Exactly the limit is allowed.
    if (station.powerWatts > limit.watts) {
        char watts[64];
        std::snprintf(watts, sizeof watts, "%g W is above the %g W", station.powerWatts,
                      limit.watts);
        fail("power_watts " + std::string(watts) + " PEP that the ARRL Field Day rules of " +
             std::to_string(rules.year) + " allow " + cls + " (rule " + std::string(limit.rule) +
             ")");
    }
    // Looks at all sources and not just powerSource, which can say generator although mains is in
    // the list as well.
    const bool mains = Uses(station, PowerSource::commercial);
    if (mains && rules.offTheGridClasses.find(category) != std::string_view::npos)
        fail("power_source \"commercial\" is not allowed for " + cls + " (rule " +
             std::string(rules.offTheGridRule) + "); allowed: generator, battery, solar, other");
    for (const LedgerClaim& claim : station.ledger) {
        const std::string at =
            station.file + ":" + std::to_string(claim.line) + ": bonus " + claim.key;
        const BonusRule* bonus = FindBonusRule(rules, claim.key);
        if (!bonus) {
            // The ledger was read by the newest rules, so a bonus unknown to this year is normally
            // found there; the message can then say from which year's text it comes. The plain
            // message is for a key in neither table.
            const BonusRule* later = FindBonusRule(CurrentRules(), claim.key);
            throw StationError(at + " is not in the ARRL Field Day rules of " +
                               std::to_string(rules.year) +
                               (later ? " (rule " + std::string(later->rule) + " from " +
                                            std::to_string(later->textYear) + ")"
                                      : std::string()));
        }
        if (bonus->classes.find(category) == std::string_view::npos)
            throw StationError(at + " is not open to " + cls + " (rule " +
                               std::string(bonus->rule) + ": classes " +
                               std::string(bonus->classes) + ")");
        const std::string needs = PowerRulesOut(station, bonus->power);
        if (!needs.empty())
            throw StationError(at + " needs " + needs + " (rule " + std::string(bonus->rule) +
                               "), but power_source is " + PowerSourcesText(station));
    }
    for (const auto& [name, settings] : station.stations) {
        if (!settings.gota) continue;
        // Both conditions must hold, the letter and the size: with a minimum of 2 transmitters,
        // "1A" may not have a GOTA station even if A is an open class.
        if (rules.gotaClasses.find(category) == std::string_view::npos ||
            TransmittersOf(station) < rules.gotaMinTransmitters)
            fail("[stations." + name + "] is a GOTA station, which " + cls +
                 " may not have (rule " + std::string(rules.gotaStationRule) + ": classes " +
                 std::string(rules.gotaClasses) + " of " +
                 std::to_string(rules.gotaMinTransmitters) + " or more transmitters)");
    }
}

// powerSource alone is enough here, because reading the file sets it to mains or a generator
// whenever either is among the sources. A generator beside solar panels therefore counts as a
// generator.
int PowerMultiplier(const FieldDayRules& rules, const Station& station) {
    const bool offTheGrid = station.powerSource != PowerSource::commercial &&
                            station.powerSource != PowerSource::generator;
    switch (PowerTierOf(rules, station.powerWatts)) {
        // Low power on mains or a generator does not reach the QRP multiplier and gets the one for
        // low power.
        case PowerTier::qrp: return offTheGrid ? rules.qrpMultiplier : rules.lowMultiplier;
        case PowerTier::low: return rules.lowMultiplier;
        case PowerTier::high: return rules.highMultiplier;
    }
    return rules.highMultiplier;
}

std::string_view PowerSourceName(PowerSource source) {
    // The enum value is used as an index, so an enumerator added to PowerSource needs its name at
    // the same place in kPowerSources.
    return kPowerSources[static_cast<int>(source)];
}

}  // namespace qx::fd
