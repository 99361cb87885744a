// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program under a random operator: thousands of sessions of keys,
// Alt keys, clicks and answers to the boxes, with a clock that moves and a
// printer that fails now and then. After every event the program is still
// running (unless the operator chose Exit or closed the main window), no
// run-time error has escaped, and the log file read back holds exactly the
// items of the contact list.
//
// A failing session prints its seed; add it to kRegressionSeeds. A seed
// replays its session only with the generator as it stands, so a change to
// RandomOperator or Session should keep the draws it makes in their order
// (add new ones after them) or find the regression seeds anew. The base
// seed and the number of sessions can be changed for a longer hunt with
// QUORVEX_PROPERTY_SEED and QUORVEX_PROPERTY_SEQUENCES.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/band_modes.h"
#include "core/contact_line.h"
#include "core/log_reader.h"
#include "platform/forms/list_box.h"
#include "platform/forms/menu_item.h"
#include "platform/forms/runtime_error.h"
#include "platform/text/collate.h"
#include "tests/property/random_operator.h"
#include "tests/support/program_fixture.h"

namespace qx {
namespace {

using testing::ProgramFixture;
using testing::RandomOperator;

// Sessions that once failed, kept as they are.
const std::vector<std::uint64_t> kRegressionSeeds = {
    3403539377137590311u,  // a hand-edited log ending in LF and comma: the append made an empty
                           // entry
};

constexpr std::uint64_t kBaseSeed = 20260627;
constexpr int kSequences = 3000;
constexpr int kHistoryShown = 40;

std::uint64_t SplitMix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

std::uint64_t EnvNumber(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 10) : fallback;
}

struct PropertyViolated {
    std::string what;
};

// What the sessions got up to, to show that they reach the deep states.
struct Reach {
    int ended = 0;
    int recorded = 0;
    int deleted = 0;
    int printerAlerts = 0;
    int formFeeds = 0;

    void Add(const Reach& r) {
        ended += r.ended, recorded += r.recorded, deleted += r.deleted;
        printerAlerts += r.printerAlerts, formFeeds += r.formFeeds;
    }
};

struct SessionOutcome {
    int events = 0;
    std::string failure;  // empty when the session held
    Reach reach;
};

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Quoted(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c < 32 || c >= 127) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// One session: a log to start from, then random events until the program
// ends or the session's length is reached.
class Session {
public:
    explicit Session(std::uint64_t seed) : op_(seed) {}

    SessionOutcome Run() {
        PrepareLog();
        PlanPrinter();
        length_ = op_.Between(20, 140);
        try {
            f_.Start();
            listCount_ = f_.Get<ListBox>("List1").ListCount();
            WatchExit();
            f_.Backend().SetFallback([this] { return NextEvent(); });
            f_.Run();
            CheckEnd();
            Check();
            Notice(f_.Kit());
            reach_.ended = f_.Kit().Ended();
            reach_.formFeeds = static_cast<int>(std::count(f_.PrinterDevice().Bytes().begin(),
                                                           f_.PrinterDevice().Bytes().end(), '\f'));
        } catch (const PropertyViolated& v) {
            return Fail(v.what);
        } catch (const RuntimeError& e) {
            return Fail("run-time error " + std::to_string(e.Code()) + " escaped: " + e.what());
        } catch (const std::exception& e) {
            return Fail(std::string("exception escaped: ") + e.what());
        }
        return {events_, "", reach_};
    }

private:
    std::string LogPath() const { return f_.Dir().File("quorvex.log"); }

    std::string RandomCall() {
        static constexpr const char* kPrefixes[] = {"K", "W", "N", "AA", "KB", "VE", "WA", "KD"};
        std::string call = kPrefixes[op_.Between(0, 7)];
        call += static_cast<char>('0' + op_.Between(0, 9));
        for (int i = op_.Between(1, 3); i > 0; --i)
            call += static_cast<char>('A' + op_.Between(0, 25));
        return call;
    }

    std::string RandomEntry() {
        const std::string stamp = "14:0" + std::to_string(op_.Between(0, 9)) + ":00 06-27-2026";
        const std::string band = BandModeTable()[op_.Between(0, 43)];
        return LogEntry(ContactLine(RandomCall(), std::to_string(op_.Between(1, 20)) + "A EMA",
                                    stamp, band, op_.Chance(0.8) ? "Y" : "N"));
    }

    // The log the session starts from: none, empty, written by the program,
    // or ending in what hand edits leave behind.
    void PrepareLog() {
        using namespace std::string_literals;
        static const std::string kEndings[] = {
            "",                               // as the program writes it
            "\"K9TORN     3A"s,               // a torn last entry
            "  W1AW  , \tK2XX  ,N3ZZ\r\n"s,   // unquoted, split at commas
            "\x1A"s + "after the end",        // a Ctrl-Z near the end
            "\x1A"s + std::string(300, 'x'),  // a Ctrl-Z far from it
            "\"N0END      1A\""s,             // no line end
            "K7LF\n,"s,                       // a comma after a line feed
        };
        const int variant = op_.Between(-2, static_cast<int>(std::size(kEndings)) - 1);
        if (variant == -2) return;
        std::string bytes;
        for (int n = variant == -1 ? 0 : op_.Between(1, 25); n > 0; --n) bytes += RandomEntry();
        if (variant >= 0) bytes += kEndings[variant];
        f_.Dir().Write("quorvex.log", bytes);
    }

    void PlanPrinter() {
        FakePrinterDevice& device = f_.PrinterDevice();
        if (op_.Chance(0.15)) device.FailOpen(68, op_.Between(1, 3));
        if (op_.Chance(0.05)) device.FailEveryOpen(68);
        if (op_.Chance(0.3)) PlanWriteFailure();
    }

    void PlanWriteFailure() {
        static constexpr int kCodes[] = {24, 25, 27, 57};
        FakePrinterDevice& device = f_.PrinterDevice();
        const int code = kCodes[op_.Between(0, 3)];
        if (op_.Chance(0.7))
            device.FailAtWrite(op_.Between(1, 80), code,
                               static_cast<std::size_t>(op_.Between(0, 12)));
        else
            device.FailNextWrites(op_.Between(1, 4), code);
    }

    void WatchExit() {
        MenuItem& exit = f_.Main().Get<MenuItem>("ctlexit");
        // Heard in the same click as the program's own procedure, before the loop ends.
        exit.Click.ListenForLife([this] { exitChosen_ = true; });
    }

    std::optional<Event> NextEvent() {
        Check();
        Toolkit& kit = f_.Kit();
        Notice(kit);
        if (events_ >= length_) {
            if (!kit.ModalOpen()) return std::nullopt;
            if (++dismissals_ > 500) throw PropertyViolated{"a modal box does not close with Esc"};
            return RandomOperator::Dismiss();
        }
        if (op_.Chance(0.01)) PlanWriteFailure();
        if (op_.Chance(0.01)) f_.PrinterDevice().ClearFailures();
        if (op_.Chance(0.3)) MoveClock();
        const Event e = op_.Next(kit, f_.Main());
        closesMain_ = !kit.ModalOpen() && kit.ActiveWindow() == &f_.Main() &&
                      ((e.key == Key::F4 && e.alt) ||
                       (e.key == Key::Click && f_.Main().OnControlBox(e.row, e.col)));
        history_.push_back(e);
        if (history_.size() > kHistoryShown) history_.pop_front();
        ++events_;
        return e;
    }

    void Notice(const Toolkit& kit) {
        const int count = f_.Get<ListBox>("List1").ListCount();
        if (count > listCount_) reach_.recorded += count - listCount_;
        if (count < listCount_) reach_.deleted += listCount_ - count;
        listCount_ = count;
        const ModalBox* box = kit.TopModal();
        if (box && box != lastBox_)
            if (const auto* message = dynamic_cast<const MessageBoxView*>(box);
                message && message->Title() == "Printer Alert:")
                ++reach_.printerAlerts;
        lastBox_ = box;
    }

    void MoveClock() {
        TimeOfDay t = f_.Clock().Time();
        int seconds = t.hour * 3600 + t.minute * 60 + t.second + op_.Between(0, 600);
        if (seconds >= 24 * 3600) seconds %= 24 * 3600;
        t = {seconds / 3600, seconds / 60 % 60, seconds % 60, op_.Between(0, 99)};
        f_.Clock().SetTime(t);
    }

    void CheckEnd() {
        if (f_.Kit().Ended() && !exitChosen_ && !closesMain_)
            throw PropertyViolated{
                "the program ended without Exit or the main window being closed"};
    }

    // The invariants that hold whenever the program waits for input.
    void Check() {
        const ListBox& list1 = f_.Get<ListBox>("List1");
        std::vector<std::string> items = list1.Items();
        for (std::size_t i = 1; i < items.size(); ++i)
            if (Collate(items[i - 1], items[i]) > 0)
                throw PropertyViolated{"List1 is out of order at item " + std::to_string(i)};

        std::vector<std::string> entries = ReadLogEntries(ReadAll(LogPath()));
        std::vector<std::string> sortedItems = items;
        std::sort(sortedItems.begin(), sortedItems.end());
        std::sort(entries.begin(), entries.end());
        if (entries != sortedItems) {
            std::ostringstream what;
            what << "the log holds " << entries.size() << " entries, List1 " << items.size()
                 << " items";
            std::vector<std::string> onlyLog, onlyList;
            std::set_difference(entries.begin(), entries.end(), sortedItems.begin(),
                                sortedItems.end(), std::back_inserter(onlyLog));
            std::set_difference(sortedItems.begin(), sortedItems.end(), entries.begin(),
                                entries.end(), std::back_inserter(onlyList));
            for (const auto& s : onlyLog) what << "\n  only in the log: " << Quoted(s);
            for (const auto& s : onlyList) what << "\n  only in List1:   " << Quoted(s);
            throw PropertyViolated{what.str()};
        }

        if (const Window* active = f_.Kit().ActiveWindow())
            if (const Control* focus = active->Focused(); focus && !focus->Shown())
                throw PropertyViolated{"the focus is on the hidden control " + focus->Name()};
    }

    SessionOutcome Fail(const std::string& what) {
        std::ostringstream out;
        out << what << "\n  after event " << events_ << "; the last events:";
        for (const Event& e : history_) out << " [" << Describe(e) << "]";
        return {events_, out.str(), reach_};
    }

    RandomOperator op_;
    ProgramFixture f_;
    int length_ = 0;
    int events_ = 0;
    int dismissals_ = 0;
    bool exitChosen_ = false;
    bool closesMain_ = false;
    std::deque<Event> history_;
    int listCount_ = 0;
    const ModalBox* lastBox_ = nullptr;
    Reach reach_;
};

struct Totals {
    int sequences = 0;
    long long events = 0;
    Reach reach;
    std::vector<std::string> failures;
};

void RunSessions(const std::vector<std::uint64_t>& seeds, Totals& totals) {
    for (std::uint64_t seed : seeds) {
        const SessionOutcome outcome = Session(seed).Run();
        ++totals.sequences;
        totals.events += outcome.events;
        totals.reach.Add(outcome.reach);
        if (!outcome.failure.empty()) {
            totals.failures.push_back("seed " + std::to_string(seed) + ": " + outcome.failure);
            if (totals.failures.size() >= 5) return;
        }
    }
}

void Report(const char* what, const Totals& totals) {
    const Reach& r = totals.reach;
    std::printf(
        "property: %s%d sequences, %lld events (%d ended by Exit or closing, %d contacts recorded, "
        "%d deleted, %d printer alerts, %d pages printed)\n",
        what, totals.sequences, totals.events, r.ended, r.recorded, r.deleted, r.printerAlerts,
        r.formFeeds);
    for (const auto& failure : totals.failures) ADD_FAILURE() << failure;
}

TEST(OperatorSession, RandomSessionsKeepTheLogAndTheListTogether) {
    const std::uint64_t base = EnvNumber("QUORVEX_PROPERTY_SEED", kBaseSeed);
    const auto count = static_cast<int>(EnvNumber("QUORVEX_PROPERTY_SEQUENCES", kSequences));
    std::vector<std::uint64_t> seeds;
    for (int i = 0; i < count; ++i) seeds.push_back(SplitMix(base + static_cast<std::uint64_t>(i)));
    Totals totals;
    RunSessions(seeds, totals);
    Report("", totals);
}

TEST(OperatorSession, SessionsThatOnceFailedHold) {
    Totals totals;
    RunSessions(kRegressionSeeds, totals);
    Report("regression seeds: ", totals);
}

}  // namespace
}  // namespace qx
