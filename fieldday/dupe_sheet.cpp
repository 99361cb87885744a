// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <tuple>

#include "core/contact_line.h"
#include "fieldday/parallel_parts.h"
#include "fieldday/writers.h"
#include "platform/text/collate.h"
#include "platform/text/cp850.h"
#include "platform/text/text.h"

namespace qx::fd {
namespace {

constexpr std::size_t kPageWidth = 80;
constexpr std::size_t kCellWidth = 13;
constexpr std::size_t kCellsPerRow = kPageWidth / kCellWidth;
constexpr FieldDayMode kModes[] = {FieldDayMode::cw, FieldDayMode::digital, FieldDayMode::phone};

struct Section {
    std::string title{};  // "20m CW"
    std::vector<std::string> rows{};
};

// A call as the sheet shows it (at most the logger's 11 bytes, held in
// place: there is one for each contact, and they are sorted), and its contact.
struct Worked {
    Worked(std::string_view shown, const Contact* of) : contact(of) {
        length = static_cast<std::uint8_t>(std::min(shown.size(), bytes.size()));
        std::copy_n(shown.begin(), length, bytes.begin());
    }
    std::string_view Call() const { return {bytes.data(), length}; }

    std::array<char, kCallSignWidth> bytes{};
    std::uint8_t length = 0;
    const Contact* contact;
};

// The cell of `worked` appended to `row`.
void AddCell(std::string& row, const Worked& worked) {
    const std::size_t end = row.size() + kCellWidth;
    row += worked.Call();
    if (worked.contact->standing == Standing::dupe) row += '*';
    row.resize(end, ' ');
}

// The sections of the contacts of the GOTA station (`gota`) or of the others.
std::vector<Section> Sections(const FieldDayEntry& entry, const FieldDayRules& rules, bool gota) {
    // One pass puts each contact under its band and mode, in time order.
    constexpr std::size_t kModeCount = std::size(kModes);
    std::vector<std::vector<Worked>> buckets(rules.bands.size() * kModeCount);
    std::string callKey;
    for (const Contact& contact : entry.contacts)
        if (contact.band != Contact::kNoBand && contact.standing != Standing::invalid &&
            contact.gota == gota)
            buckets[std::size_t{contact.band} * kModeCount + static_cast<std::size_t>(contact.mode)]
                .emplace_back(CallKeyInto(callKey, contact.logged.Call()), &contact);
    // Each band and mode is sorted and laid out on a thread of its own.
    std::vector<std::optional<Section>> laidOut(buckets.size());
    ForEachPart(buckets.size(), [&](std::size_t bucket) {
        const std::size_t b = bucket / kModeCount;
        const FieldDayMode mode = kModes[bucket % kModeCount];
        {
            std::vector<Worked>& worked = buckets[bucket];
            if (worked.empty()) return;
            // Contacts are in time order already: a stable sort by call keeps
            // the one that counts before its dupes.
            std::stable_sort(worked.begin(), worked.end(), [](const Worked& x, const Worked& y) {
                return Collate(x.Call(), y.Call()) < 0;
            });
            const auto dupes = std::count_if(worked.begin(), worked.end(), [](const Worked& w) {
                return w.contact->standing == Standing::dupe;
            });
            Section section{.title = std::string(rules.bands[b].logName) + " " +
                                     std::string(ModeName(mode)) + ": " +
                                     std::to_string(worked.size() - dupes) + " worked, " +
                                     std::to_string(dupes) + (dupes == 1 ? " dupe" : " dupes")};
            for (std::size_t i = 0; i < worked.size(); i += kCellsPerRow) {
                std::string row;
                for (std::size_t j = i; j < std::min(worked.size(), i + kCellsPerRow); ++j)
                    AddCell(row, worked[j]);
                while (!row.empty() && row.back() == ' ') row.pop_back();
                section.rows.push_back(std::move(row));
            }
            laidOut[bucket] = std::move(section);
        }
    });
    std::vector<Section> sections;
    for (std::optional<Section>& section : laidOut)
        if (section) sections.push_back(std::move(*section));
    return sections;
}

class PageWriter {
public:
    static constexpr std::size_t kHeadingLines = 2;

    explicit PageWriter(std::string heading) : heading_(std::move(heading)) {}

    std::size_t LinesLeft() const {
        return kDupeSheetPageLines - (started_ ? used_ : kHeadingLines);
    }
    void Line(const std::string& line) {
        if (!started_ || used_ == static_cast<std::size_t>(kDupeSheetPageLines)) NewPage();
        text_ += line;
        text_ += '\n';
        ++used_;
    }
    void NewPage() {
        if (started_) text_ += "\f\n";
        started_ = true;
        ++page_;
        std::string top = heading_;
        const std::string number = "Page " + std::to_string(page_);
        top.resize(kPageWidth - number.size(), ' ');
        text_ += top + number + "\n\n";
        used_ = kHeadingLines;
    }
    std::string Take() { return std::move(text_); }

private:
    std::string heading_;
    std::string text_;
    bool started_ = false;
    int page_ = 0;
    std::size_t used_ = 0;
};

}  // namespace

namespace {

// One sheet: pages under `heading`, numbered from 1.
std::string Sheet(const std::string& heading, const std::vector<Section>& sections) {
    PageWriter pages(heading);
    if (sections.empty()) pages.Line("No contacts.");
    for (const Section& section : sections) {
        // A heading, its rule and at least one row of calls stay together.
        if (pages.LinesLeft() < 4) pages.NewPage();
        pages.Line(section.title);
        pages.Line(std::string(section.title.size(), '-'));
        for (const std::string& row : section.rows) {
            if (pages.LinesLeft() == 0) {
                pages.NewPage();
                pages.Line(section.title + " (continued)");
            }
            pages.Line(row);
        }
        if (pages.LinesLeft() > 0) pages.Line("");
    }
    pages.Line("* dupe: worked before on this band and mode; it scores no points.");
    return pages.Take();
}

}  // namespace

std::string DupeSheet(const FieldDayEntry& entry, const Station* station) {
    const FieldDayRules& rules = *entry.rules;
    const std::string title =
        "ARRL Field Day " + std::to_string(FieldDayYear(entry)) + " dupe sheet";
    const std::string entryText =
        station ? " " + station->fieldDayClass + " " + station->section : std::string();
    std::string sheets = Sheet(station ? title + ": " + station->call + entryText : title,
                               Sections(entry, rules, false));
    // The GOTA station's contacts are a dupe set of their own, on a sheet of
    // their own under its call.
    if (const std::vector<std::string> gotaCalls = GotaCalls(entry); !gotaCalls.empty()) {
        sheets +=
            "\f\n" + Sheet(title + ": " + Joined(gotaCalls) + " (GOTA station" +
                               (station ? " of " + station->call : std::string()) + ")" + entryText,
                           Sections(entry, rules, true));
    }
    return sheets;
}

}  // namespace qx::fd
