// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/operators_file.h"

#include <algorithm>
#include <cstdio>
#include <variant>

#include "core/contact.h"
#include "core/contact_line.h"
#include "core/station.h"
#include "platform/text/cp850.h"

namespace qx::fd {
namespace {

// Turns sign-on lines into records and records back into lines, and finds the record in force at a
// given time. The parser cuts the text into lines, strips each line's end and hands it to the line
// parser, whose result goes either to the sign-ons or, with its line number, to the errors. The
// time stamp is read by position, the rest of the line by words. A lookup is a binary search, so
// the sign-ons have to be sorted by time before it. Nothing is kept between calls.
std::string StampText(date::local_seconds local) {
    const auto day = date::floor<date::days>(local);
    const date::year_month_day ymd{day};
    const date::hh_mm_ss hms{local - day};
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d %02u-%02u-%04d",
                  static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                  static_cast<int>(hms.seconds().count()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()), static_cast<int>(ymd.year()));
    return text;
}

// Runs of spaces and tabs count as one gap, so no word is empty and blank text gives no words. The
// views point into `text` and must not outlive it.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == ' ' || text[at] == '\t') {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
        words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

// The call of `word` upper case, or a message saying why it is none.
std::optional<std::string> CallOf(std::string_view word) {
    if (!IsOperatorCall(word)) return std::nullopt;
    return UpperCase850(std::string(word));
}

// The sign-on of one line, or why it is none.
std::variant<SignOn, std::string> ParseLine(std::string_view line) {
    // The length is tested first because `substr(kStampLength)` below throws when the line is
    // shorter than that.
    if (line.size() < kStampLength) return std::string("no time stamp (HH:MM:SS MM-DD-YYYY)");
    const auto stamp = ParseStamp(line.substr(0, kStampLength));
    if (!stamp) return "bad time stamp \"" + std::string(line.substr(0, kStampLength)) + "\"";
    const std::vector<std::string_view> words = Words(line.substr(kStampLength));
    if (words.empty()) return std::string("no operator after the time (a call, or - for nobody)");
    SignOn signOn{.local = *stamp};
    // A "-" leaves `call` empty, which stands for nobody in the record, in the line written and in
    // the lookup.
    if (words[0] != "-") {
        auto call = CallOf(words[0]);
        if (!call) return "bad operator call \"" + std::string(words[0]) + "\"";
        signOn.call = std::move(*call);
    }
    // The fields may come in any order; a repeated one overwrites the value before it.
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string_view word = words[i];
        if (word == "youth") {
            signOn.youth = true;
            continue;
        }
        const bool logger = word.starts_with("logger=");
        if (logger || word.starts_with("coach=")) {
            // In "logger=K1ABC" the "=" is at 6, so the call is what starts at 7.
            auto call = CallOf(word.substr(word.find('=') + 1));
            if (!call) return "bad call in \"" + std::string(word) + "\"";
            (logger ? signOn.logger : signOn.coach) = std::move(*call);
            continue;
        }
        return "unknown field \"" + std::string(word) +
               "\"; allowed: logger=CALL, youth, coach=CALL";
    }
    // This waits until all words are read, because only then is it known which fields were set. "-
    // youth" is refused as a whole line.
    if (signOn.call.empty() && (signOn.youth || !signOn.logger.empty() || !signOn.coach.empty()))
        return std::string("nobody signed on (-) takes no other field");
    return signOn;
}

}  // namespace

bool IsOperatorCall(std::string_view text) {
    return text.size() <= kCallSignCut && IsCallSign(text);
}

std::string OperatorsLine(const SignOn& signOn) {
    std::string line = StampText(signOn.local) + " " + (signOn.call.empty() ? "-" : signOn.call);
    if (!signOn.logger.empty()) line += " logger=" + signOn.logger;
    if (signOn.youth) line += " youth";
    if (!signOn.coach.empty()) line += " coach=" + signOn.coach;
    return line + "\n";
}

OperatorsFile ParseOperatorsFile(std::string_view text) {
    OperatorsFile file;
    // Blank and comment lines are counted too, so the number in an error matches the line an
    // editor shows.
    std::size_t number = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        // A last line without "\n" runs to the end of the text; `at` then lies past the end and
        // the loop stops.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++number;
        // The CR goes before the blanks, since it stands after them in a CR LF file. If it stayed,
        // the check below would refuse the line as holding a control character.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        // Without the cast, bytes from 0x80 up would be negative where `char` is signed and would
        // count as control characters.
        if (std::any_of(line.begin(), line.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t'; })) {
            file.errors.push_back({.line = number, .message = "a control character in the line"});
            continue;
        }
        auto parsed = ParseLine(line);
        if (auto* signOn = std::get_if<SignOn>(&parsed))
            file.signOns.push_back(std::move(*signOn));
        else
            file.errors.push_back({.line = number, .message = std::get<std::string>(parsed)});
    }
    return file;
}

std::vector<SignOn> SortedByTime(std::vector<SignOn> signOns) {
    // The sort is stable so that of two sign-ons with the same second the later line stays last,
    // and that is the one `SignOnAt` picks.
    std::stable_sort(signOns.begin(), signOns.end(),
                     [](const SignOn& a, const SignOn& b) { return a.local < b.local; });
    return signOns;
}

const SignOn* SignOnAt(const std::vector<SignOn>& byTime, date::local_seconds local) {
    // This finds the first sign-on after `local`, so the one before it is the last at or before.
    // With sign-ons at 18:02:11 and 18:40:00, a lookup at 18:40:00 gives the second and one at
    // 18:39:59 the first.
    auto after =
        std::upper_bound(byTime.begin(), byTime.end(), local,
                         [](date::local_seconds t, const SignOn& s) { return t < s.local; });
    if (after == byTime.begin()) return nullptr;
    const SignOn& signOn = *(after - 1);
    // A "-" entry ends the sign-on before it and is not skipped in favour of an older operator.
    // The pointer leads into `byTime` and is valid only while that vector is unchanged.
    return signOn.call.empty() ? nullptr : &signOn;
}

}  // namespace qx::fd
