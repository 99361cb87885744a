// SPDX-License-Identifier: GPL-3.0-or-later
// The dupe index and the notice it gives while a call is typed: letter case
// and spaces, VOICE and SSB as one mode, a band/mode chosen anew, a station's
// log replaced by a shorter one, Delete.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/contact_line.h"
#include "log/club/check_partial_file.h"
#include "log/club/dupe_index.h"
#include "log/club/dupe_notice.h"

namespace qx {
namespace {

std::string Line(const char* call, const char* bandMode,
                 const char* stamp = "14:05:07 06-27-2026") {
    return ContactLine(call, "3A CT", stamp, bandMode, "Y");
}

std::vector<std::string_view> Views(const std::vector<std::string>& lines) {
    return {lines.begin(), lines.end()};
}

constexpr std::size_t kWide = 200;

TEST(DupeIndex, FindsACallWhateverItsCaseAndSpacesAtEveryStation) {
    DupeIndex index;
    const StationId a = index.Station("a");
    const StationId b = index.Station("b");
    const std::vector<std::string> atA = {Line("W1AW", "20m CW"), Line("K9XYZ", "40m SSB")};
    const std::vector<std::string> atB = {Line("w1aw", "15m DATA")};
    index.Replace(a, Views(atA));
    index.Replace(b, Views(atB));
    for (const char* typed : {"W1AW", "w1aw", "  W1aw ", "W1AW  "}) {
        const auto hits = index.Lookup(typed);
        ASSERT_EQ(hits.size(), 2u) << typed;
        EXPECT_EQ(index.StationName(hits[0].station), "a");
        EXPECT_EQ(index.StationName(hits[1].station), "b");
    }
    EXPECT_TRUE(index.Lookup("W1A").empty());
    EXPECT_TRUE(index.Lookup("W1AWX").empty());
    EXPECT_TRUE(index.Lookup("   ").empty());
    EXPECT_EQ(index.Station("b"), b);
}

TEST(DupeIndex, AStationsLogReplacedByAShorterOneLeavesOnlyItsContacts) {
    DupeIndex index;
    const StationId a = index.Station("a");
    const std::vector<std::string> longer = {Line("W1AW", "20m CW"), Line("K9XYZ", "40m SSB"),
                                             Line("N0CALL", "2m VOICE")};
    const std::vector<std::string> shorter = {Line("K9XYZ", "40m SSB")};
    index.Replace(a, Views(longer));
    index.Replace(a, Views(shorter));
    EXPECT_EQ(index.Contacts(a), 1u);
    EXPECT_TRUE(index.Lookup("W1AW").empty());
    EXPECT_TRUE(index.Lookup("N0CALL").empty());
    EXPECT_EQ(index.Lookup("K9XYZ").size(), 1u);
}

TEST(DupeIndex, AddAndRemoveOneContactAtATime) {
    DupeIndex index;
    const StationId own = index.Station("own");
    index.Add(own, Line("W1AW", "20m CW", "14:05:07 06-27-2026"));
    index.Add(own, Line("W1AW", "20m CW", "15:00:00 06-27-2026"));
    index.Remove(own, Line("W1AW", "20m CW", "15:00:00 06-27-2026"));
    const auto hits = index.Lookup("W1AW");
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].stamp, "14:05:07 06-27-2026");
    index.Remove(own, Line("W1AW", "40m CW", "14:05:07 06-27-2026"));  // no such contact
    EXPECT_EQ(index.Contacts(own), 1u);
}

TEST(DupeIndex, ALineWithAnotherStampLengthStillHasItsBandMode) {
    DupeIndex index;
    const StationId a = index.Station("a");
    index.Add(a, Line("W1AW", "20m CW", "14:05 06-27"));
    const auto hits = index.Lookup("W1AW");
    ASSERT_EQ(hits.size(), 1u);
    ASSERT_TRUE(hits[0].bandMode.has_value());
    EXPECT_EQ(ComposeDupeNotice(index, "W1AW", "20m CW", kWide).kind, DupeNotice::Kind::dupe);
}

struct NoticeCase {
    const char* current;  // the band/mode box
    DupeNotice::Kind kind;
    const char* text;
};

TEST(DupeNotice, FollowsTheBandModeWithVoiceAndSsbBothPhone) {
    DupeIndex index;
    const StationId a = index.Station("a");
    const StationId b = index.Station("b");
    const std::vector<std::string> atA = {Line("W1AW", "20m SSB", "14:05:07 06-27-2026")};
    const std::vector<std::string> atB = {Line("W1AW", "20m VOICE", "13:59:00 06-27-2026"),
                                          Line("W1AW", "40m CW", "15:10:00 06-27-2026")};
    index.Replace(a, Views(atA));
    index.Replace(b, Views(atB));
    const NoticeCase cases[] = {
        {"20m VOICE", DupeNotice::Kind::dupe, "DUPE W1AW 20m VOICE: b 13:59 06-27 +1"},
        {"20m SSB", DupeNotice::Kind::dupe, "DUPE W1AW 20m VOICE: b 13:59 06-27 +1"},
        {"40m CW", DupeNotice::Kind::dupe, "DUPE W1AW 40m CW: b 15:10 06-27"},
        {"40m SSB", DupeNotice::Kind::otherBandModes,
         "W1AW worked 40m CW (b), 20m VOICE (b), 20m SSB (a)"},
        {"20m CW", DupeNotice::Kind::otherBandModes,
         "W1AW worked 40m CW (b), 20m VOICE (b), 20m SSB (a)"},
        {"", DupeNotice::Kind::otherBandModes,
         "W1AW worked 40m CW (b), 20m VOICE (b), 20m SSB (a)"},
    };
    for (const NoticeCase& c : cases) {
        const DupeNotice notice = ComposeDupeNotice(index, "w1aw ", c.current, kWide);
        EXPECT_EQ(notice.kind, c.kind) << c.current;
        EXPECT_EQ(notice.text, c.text) << c.current;
    }
    EXPECT_EQ(ComposeDupeNotice(index, "K9XYZ", "20m SSB", kWide).kind, DupeNotice::Kind::none);
    EXPECT_EQ(ComposeDupeNotice(index, "", "20m SSB", kWide).kind, DupeNotice::Kind::none);
    // Too narrow for the whole notice: cut with the mark, never silently.
    EXPECT_EQ(ComposeDupeNotice(index, "W1AW", "20m SSB", 10).text, "DUPE W1AW~");
}

TEST(DupeNotice, EarliestAcrossDatesNamesTheFirstContact) {
    DupeIndex index;
    const StationId a = index.Station("a");
    index.Add(a, Line("W1AW", "20m CW", "01:00:00 06-28-2026"));
    index.Add(a, Line("W1AW", "20m CW", "23:00:00 06-27-2026"));
    EXPECT_EQ(ComposeDupeNotice(index, "W1AW", "20m CW", kWide).text,
              "DUPE W1AW 20m CW: a 23:00 06-27 +1");
}

// The GOTA station's contacts are a dupe set of their own: at the GOTA
// station a call only the main stations worked is no dupe, at a main station
// one only the GOTA station worked is none either, and a main station's
// contact is a dupe at another main station. The quieter line names them all.
TEST(DupeNotice, TheGotaStationIsADupeSetOfItsOwn) {
    struct Case {
        const char* own;
        const char* call;
        DupeNotice::Kind kind;
        const char* text;
    };
    const Case cases[] = {
        {"a", "K1ABC", DupeNotice::Kind::dupe, "DUPE K1ABC 20m CW: b 14:05 06-27"},
        {"a", "W9GTA", DupeNotice::Kind::otherBandModes, "W9GTA worked 20m CW (gota)"},
        {"a", "N2XYZ", DupeNotice::Kind::dupe, "DUPE N2XYZ 20m CW: b 14:05 06-27"},
        {"gota", "K1ABC", DupeNotice::Kind::otherBandModes, "K1ABC worked 20m CW (b)"},
        {"gota", "W9GTA", DupeNotice::Kind::dupe, "DUPE W9GTA 20m CW: gota 14:05 06-27"},
        {"gota", "N2XYZ", DupeNotice::Kind::dupe, "DUPE N2XYZ 20m CW: gota 14:05 06-27"},
    };
    for (const Case& c : cases) {
        DupeIndex index;
        index.Station("a");
        const StationId b = index.Station("b");
        const StationId gota = index.Station("gota");
        index.Add(b, Line("K1ABC", "20m CW"));
        index.Add(b, Line("N2XYZ", "20m CW"));
        index.Add(gota, Line("W9GTA", "20m CW"));
        index.Add(gota, Line("N2XYZ", "20m CW"));
        index.SetGotaStations({"gota"}, c.own);
        const DupeNotice notice = ComposeDupeNotice(index, c.call, "20m CW", kWide);
        EXPECT_EQ(notice.kind, c.kind) << c.own << " " << c.call;
        EXPECT_EQ(notice.text, c.text) << c.own << " " << c.call;
    }
}

// A laptop in another zone stamps its own local time: the notice shows each
// contact in this laptop's local time, date included, and finds the earliest
// by it.
TEST(DupeNotice, AnotherZonesTimesAreShownInThisLaptopsLocalTime) {
    DupeIndex index;
    const StationId b = index.Station("b");
    const StationId c = index.Station("c");
    index.SetZoneShift(b, 5 * 60);  // b keeps UTC, this laptop UTC+05:00
    index.Add(b, Line("W1AW", "20m CW", "21:46:00 06-27-2026"));
    index.Add(c, Line("W1AW", "20m CW", "02:50:00 06-28-2026"));
    EXPECT_EQ(ComposeDupeNotice(index, "W1AW", "20m CW", kWide).text,
              "DUPE W1AW 20m CW: b 02:46 06-28 +1");
    index.SetZoneShift(b, -60);
    EXPECT_EQ(ComposeDupeNotice(index, "W1AW", "20m CW", kWide).text,
              "DUPE W1AW 20m CW: b 20:46 06-27 +1");
}

// The call's history names the newest contact's exchange in local time, at
// any station (GOTA's too), skips contacts without one, and cuts the station.
TEST(CallHistory, TheNewestExchangeAtAnyStation) {
    DupeIndex index;
    const StationId b = index.Station("b");
    const StationId c = index.Station("station-with-a-long-name");
    index.SetGotaStations({"station-with-a-long-name"}, "a");
    index.SetZoneShift(b, 5 * 60);
    index.Add(b, ContactLine("K1ABC", "2A CT", "21:46:00 06-27-2026", "20m CW", "Y"));
    index.Add(c, ContactLine("K1ABC", "1D CT", "02:40:00 06-28-2026", "40m CW", "Y"));
    index.Add(c, ContactLine("K1ABC", "", "03:40:00 06-28-2026", "80m CW", "Y"));
    // b's 21:46 UTC is 02:46 here: after c's 02:40.
    EXPECT_EQ(ComposeCallHistory(index, " k1abc", kWide).text, "K1ABC sent 2A CT (b)");
    EXPECT_EQ(ComposeCallHistory(index, "K1ABC", kWide).exchange, "2A CT");
    index.SetZoneShift(b, 0);
    const CallHistory atC = ComposeCallHistory(index, "K1ABC", 30);
    EXPECT_EQ(atC.exchange, "1D CT");
    EXPECT_LE(atC.text.size(), 30u);
    EXPECT_EQ(atC.text.substr(0, 18), "K1ABC sent 1D CT (");
    EXPECT_EQ(atC.text.back(), ')');
    EXPECT_EQ(ComposeCallHistory(index, "W1AW", kWide).text, "");
    index.Add(b, ContactLine("N0EXCH", "", "21:46:00 06-27-2026", "20m CW", "Y"));
    EXPECT_EQ(ComposeCallHistory(index, "N0EXCH", kWide).text, "");
}

// The contact being corrected is looked past: exactly that one contact, of
// that station; its twin, another station's copy and the other contacts stay.
TEST(DupeNotice, TheContactBeingCorrectedIsNoDupeOfItself) {
    DupeIndex index;
    const StationId own = index.Station("a");
    const StationId b = index.Station("b");
    const std::string corrected = Line("K1ABC", "40m SSB", "14:06:10 06-27-2026");
    const std::string later = Line("K1ABC", "40m SSB", "15:00:00 06-27-2026");
    struct Case {
        const char* name;
        std::vector<std::pair<StationId, std::string>> contacts;
        std::optional<LeftOut> leftOut;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"alone", {{own, corrected}}, LeftOut{own, corrected}, ""},
        {"not correcting", {{own, corrected}}, std::nullopt, "DUPE K1ABC 40m SSB: a 14:06 06-27"},
        {"a twin stays",
         {{own, corrected}, {own, corrected}},
         LeftOut{own, corrected},
         "DUPE K1ABC 40m SSB: a 14:06 06-27"},
        {"another contact stays",
         {{own, corrected}, {own, later}},
         LeftOut{own, corrected},
         "DUPE K1ABC 40m SSB: a 15:00 06-27"},
        {"another station's copy stays",
         {{b, corrected}},
         LeftOut{own, corrected},
         "DUPE K1ABC 40m SSB: b 14:06 06-27"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        index.Replace(own, {});
        index.Replace(b, {});
        for (const auto& [station, line] : c.contacts) index.Add(station, line);
        EXPECT_EQ(ComposeDupeNotice(index, "K1ABC", "40m SSB", kWide, c.leftOut).text, c.shown);
    }
    // Its own exchange is no history either.
    index.Replace(b, {});
    index.Replace(own, {});
    index.Add(own, corrected);
    EXPECT_EQ(ComposeCallHistory(index, "K1ABC", kWide, LeftOut{own, corrected}).text, "");
}

// The partial call's list: from the third character, the calls that begin
// with the text first, then those holding it, each group in order, once each,
// as many as fit; a call whose contacts all went is not listed.
TEST(PartialList, BestMatchesFirstAsManyAsFit) {
    DupeIndex index;
    const StationId a = index.Station("a");
    const StationId b = index.Station("b");
    for (const char* call : {"WK1AB", "K1ABD", "K1ABC", "AAK1A", "N0XYZ", "K1AAAA"})
        index.Add(a, Line(call, "20m CW"));
    index.Add(b, Line("K1ABC", "40m CW"));  // at two stations: listed once
    struct Case {
        const char* typed;
        std::size_t width;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"k1", kWide, ""},
        {"k1a", kWide, "K1A: K1AAAA K1ABC K1ABD AAK1A WK1AB"},
        {" k1 ab", kWide, "K1AB: K1ABC K1ABD WK1AB"},
        {"1AB", kWide, "1AB: K1ABC K1ABD WK1AB"},
        {"K1A", 22, "K1A: K1AAAA K1ABC"},
        {"AAA", kWide, "AAA: K1AAAA"},
        {"QQQ", kWide, ""},
        {"K1ABE", kWide, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComposePartialList(index, c.typed, c.width), c.shown) << c.typed;
    index.Replace(a, {});
    EXPECT_EQ(ComposePartialList(index, "K1A", kWide), "K1A: K1ABC");
}

// The check-partial file: comments, blank lines, CR LF and spaces around
// left out; a line that is no call refused and counted; its calls listed with
// the club's, best first, each once.
TEST(CheckPartial, ReadsOneCallALineAndListsThemWithTheClubs) {
    const CheckPartialCalls read = ParseCheckPartial(
        "# MASTER.SCP\r\nK1ABC\r\n  w1k1a \n\n#K1AZZ\nK1\nK1ABCDEFGHIJ\nK1-AB\nK1ABC\nK1ABQ");
    EXPECT_EQ(read.calls.Size(), 3u);  // K1ABC once, W1K1A, K1ABQ
    EXPECT_EQ(read.refused, 3u);       // too short, too long, a character no call has
    EXPECT_FALSE(read.cut);
    DupeIndex index;
    index.Add(index.Station("a"), Line("K1ABD", "20m CW"));
    index.Add(index.Station("a"), Line("K1ABC", "20m CW"));
    EXPECT_EQ(ComposePartialList(index, "K1A", kWide, &read.calls), "K1A: K1ABC K1ABD K1ABQ W1K1A");
    EXPECT_EQ(ComposePartialList(index, "K1AZ", kWide, &read.calls), "");

    std::string many;
    for (std::size_t i = 0; i <= kMaxCheckPartialCalls; ++i)
        many += "K" + std::to_string(i + 100) + "\n";
    const CheckPartialCalls cut = ParseCheckPartial(many);
    EXPECT_TRUE(cut.cut);
    EXPECT_EQ(cut.calls.Size(), kMaxCheckPartialCalls);
}

}  // namespace
}  // namespace qx
