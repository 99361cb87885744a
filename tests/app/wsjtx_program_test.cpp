// SPDX-License-Identifier: GPL-3.0-or-later
// The program with WSJT-X: datagrams sent to its real socket on the loopback
// and taken on its event loop (headless) while the operator types. The log's
// bytes, the store's order, the list's selection, the boxes and the notice;
// the notice line shared with the DUPE notice and the radio.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <vector>

#include "app/program.h"
#include "app/rig/rig_follower.h"
#include "core/contact_line.h"
#include "log/dupe_notices.h"
#include "log/own_contacts_index.h"
#include "platform/forms/list_box.h"
#include "platform/forms/text_box.h"
#include "platform/printer/printer.h"
#include "platform/testing/faulty_file_ops.h"
#include "tests/log/log_fixtures.h"
#include "tests/support/fixed_time_zone.h"
#include "tests/support/program_fixture.h"
#include "tests/support/wsjtx_encoder.h"

namespace qx {
namespace {

using testing::QsoFields;
using testing::QsoLoggedDatagram;

std::string Line(const char* call, const char* exchange, const char* stamp, const char* bandMode,
                 const char* qsl = "") {
    return ContactLine(call, exchange, stamp, bandMode, qsl);
}

class WsjtxProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        out_ = socket(AF_INET, SOCK_DGRAM, 0);
        app_.Dir().Write("quorvex.log",
                         testing::Entries({
                             Line("AA1A", "1A CT", "10:00:00 06-27-2026", "20m CW", "Y"),
                             Line("M1M", "2A ME", "10:01:00 06-27-2026", "20m CW", "Y"),
                             Line("ZZ9Z", "3A VT", "10:02:00 06-27-2026", "20m CW", "Y"),
                         }));
    }
    void TearDown() override { close(out_); }
    void Start(FileOps& ops = DefaultFileOps()) {
        app_.Start(ops);
        app_.Prog().ListenToWsjtx(wsjtx::ParseListenAddress("127.0.0.1:0").value());
        ASSERT_NE(app_.Prog().Wsjtx(), nullptr) << app_.Prog().Notice().Text();
    }
    void Send(const std::string& bytes) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(app_.Prog().Wsjtx()->Listener().BoundPort());
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(sendto(out_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to),
                         sizeof to),
                  static_cast<ssize_t>(bytes.size()));
    }
    int Fd() { return app_.Prog().Wsjtx()->Fd(); }

    testing::FixedTimeZone eastern_;
    testing::ProgramFixture app_;

private:
    int out_ = -1;
};

TEST_F(WsjtxProgramTest, ContactsAreLoggedWhileTheOperatorTypes) {
    Start();
    ListBox& List1 = app_.Get<ListBox>("List1");
    List1.SetListIndex(1);  // M1M
    QsoFields second;
    second.dxCall = "W9XYZ";
    second.exchangeReceived = "1D WI";
    second.julianDay = testing::JulianDay(2026, 6, 28);
    second.milliseconds = (3 * 3600 + 59 * 60 + 59) * 1000;
    second.txFrequencyHz = 7'074'600;
    Send(QsoLoggedDatagram(QsoFields{}));
    Send(QsoLoggedDatagram(second));
    app_.Backend().Type("VE3").Fire(Fd()).Type("X");
    app_.Run();

    const std::string k1abc = Line("K1ABC", "3A EMA", "14:05:07 06-27-2026", "20m DATA");
    const std::string w9xyz = Line("W9XYZ", "1D WI", "23:59:59 06-27-2026", "40m DATA");
    const std::string log = app_.Dir().Read("quorvex.log");
    EXPECT_TRUE(log.ends_with(LogEntry(k1abc) + LogEntry(w9xyz))) << log;
    const auto lines = app_.Prog().Contacts().Lines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1], k1abc);
    EXPECT_EQ(lines[3], w9xyz);
    // The selection stays on its contact; the box, its caret and the focus
    // are the operator's.
    EXPECT_EQ(List1.Text(), Line("M1M", "2A ME", "10:01:00 06-27-2026", "20m CW", "Y"));
    const TextBox& Text1 = app_.Get<TextBox>("Text1");
    EXPECT_EQ(Text1.Text(), "VE3X");
    EXPECT_EQ(Text1.SelStart(), 4u);
    ASSERT_NE(app_.Main().Focused(), nullptr);
    EXPECT_EQ(app_.Main().Focused()->Name(), "Text1");
    EXPECT_EQ(app_.Prog().Notice().Text(), "WSJT-X: logged W9XYZ, 40m DATA");
    EXPECT_FALSE(app_.Prog().Notice().Loud());

    // Sent again, it is not logged again.
    Send(QsoLoggedDatagram(QsoFields{}));
    app_.Backend().Fire(Fd());
    app_.Run();
    EXPECT_EQ(app_.Prog().Contacts().Count(), 5);
    EXPECT_EQ(app_.Dir().Read("quorvex.log"), log);
    EXPECT_EQ(app_.Prog().Notice().Text(), "WSJT-X: K1ABC sent again, logged once");
}

TEST_F(WsjtxProgramTest, AContactArrivingWhileDeleteAsksLeavesTheContactAskedAbout) {
    Start();
    const std::string zz9z = Line("ZZ9Z", "3A VT", "10:02:00 06-27-2026", "20m CW", "Y");
    // K1ABC sorts between AA1A and M1M, so it comes in above the line found.
    Send(QsoLoggedDatagram(QsoFields{}));
    app_.Backend().Alt('s').Type("ZZ9Z").Alt('f').Alt('d').Fire(Fd()).Type("Y");
    app_.Run();

    const auto lines = app_.Prog().Contacts().Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].substr(0, 4), "AA1A");
    EXPECT_EQ(lines[1].substr(0, 5), "K1ABC");
    EXPECT_EQ(lines[2].substr(0, 3), "M1M");
    const std::string log = app_.Dir().Read("quorvex.log");
    EXPECT_EQ(log.find(zz9z), std::string::npos) << log;
    EXPECT_NE(log.find("M1M"), std::string::npos) << log;
}

TEST_F(WsjtxProgramTest, AContactArrivingWhileAPrinterAlertIsOpenLeavesTheReportRight) {
    Start();
    // The printer is off line at the first line; K1ABC comes in while the
    // alert asks, above two of the 20m CW contacts.
    app_.PrinterDevice().FailOpen(kPrinterDeviceFault);
    Send(QsoLoggedDatagram(QsoFields{}));
    app_.Backend().Alt('p').Type("W1AW\ry").Fire(Fd()).Type("y");
    app_.Run();
    ASSERT_EQ(app_.Prog().Contacts().Count(), 4);

    const std::string& printed = app_.PrinterDevice().Bytes();
    const auto count = [&](std::string_view what) {
        std::size_t n = 0;
        for (auto at = printed.find(what); at != std::string::npos; at = printed.find(what, at + 1))
            ++n;
        return n;
    };
    for (const char* call : {"AA1A ", "M1M ", "ZZ9Z "}) EXPECT_EQ(count(call), 1u) << call;
    // K1ABC stood in no line when the report began; if it is printed, it is
    // printed once and under 20m DATA, never in place of a 20m CW contact.
    const auto k1abc = printed.find("K1ABC");
    EXPECT_LE(count("K1ABC"), 1u);
    if (k1abc != std::string::npos) {
        EXPECT_GT(k1abc, printed.find("20m DATA")) << printed;
    }
}

TEST_F(WsjtxProgramTest, ContactsWaitingInTheSocketAreLoggedWhenTheProgramEnds) {
    Start();
    // A terminating signal (or Exit) comes before the loop has read what
    // WSJT-X sent: a terminal that takes no output holds the loop in its
    // write, and the hangup that ends the link ends the program.
    QsoFields second;
    second.dxCall = "W9XYZ";
    Send(QsoLoggedDatagram(QsoFields{}));
    Send(QsoLoggedDatagram(second));
    app_.Backend().Push(Event::Of(Key::Quit));
    app_.Prog().Run();
    const std::string log = app_.Dir().Read("quorvex.log");
    EXPECT_NE(log.find("\"K1ABC "), std::string::npos) << log;
    EXPECT_NE(log.find("\"W9XYZ "), std::string::npos) << log;
    EXPECT_EQ(app_.Prog().Contacts().Count(), 5);
}

TEST_F(WsjtxProgramTest, AContactTheLogCannotTakeIsSaidLoudAndTakenWhenSentAgain) {
    FaultyFileOps ops;
    Start(ops);
    const std::string before = app_.Dir().Read("quorvex.log");
    ops.FailEvery(FileOp::Write, ENOSPC);
    Send(QsoLoggedDatagram(QsoFields{}));
    app_.Backend().Fire(Fd());
    app_.Run();
    EXPECT_EQ(app_.Prog().Notice().Text(), "NOT logged K1ABC: No space left on device");
    EXPECT_TRUE(app_.Prog().Notice().Loud());
    EXPECT_EQ(app_.Prog().Contacts().Count(), 3);
    EXPECT_EQ(app_.Dir().Read("quorvex.log"), before);

    ops.Disarm();
    Send(QsoLoggedDatagram(QsoFields{}));
    app_.Backend().Fire(Fd());
    app_.Run();
    EXPECT_EQ(app_.Prog().Contacts().Count(), 4);
    EXPECT_EQ(app_.Prog().Notice().Text(), "WSJT-X: logged K1ABC, 20m DATA");
}

TEST_F(WsjtxProgramTest, APortInUseIsSaidLoudAndTheProgramRunsOn) {
    Start();
    const std::uint16_t taken = app_.Prog().Wsjtx()->Listener().BoundPort();
    testing::ProgramFixture second;
    second.Start();
    second.Prog().ListenToWsjtx(
        wsjtx::ParseListenAddress("127.0.0.1:" + std::to_string(taken)).value());
    EXPECT_EQ(second.Prog().Wsjtx(), nullptr);
    EXPECT_EQ(second.Prog().Notice().Text(),
              "WSJT-X NOT heard: port " + std::to_string(taken) + " in use");
    EXPECT_TRUE(second.Prog().Notice().Loud());
}

// The radio tuned and a contact from WSJT-X while a DUPE notice shows: it
// stays until the call box is emptied; then the newest event, a standing
// condition over it while it holds, and the radio when nothing else is said.
TEST_F(WsjtxProgramTest, NothingHidesTheDupeNoticeWhileTheCallIsTyped) {
    Start();
    DupeIndex index;
    const std::vector<std::string> atB = {Line("W1AW", "3A CT", "14:05:07 06-27-2026", "40m CW")};
    index.Replace(index.Station("b"), std::vector<std::string_view>(atB.begin(), atB.end()));
    DupeNotices notices(app_.Form(), index, app_.Prog().Notice(), kNoticeWidth);
    OwnContactsIndex own(app_.Prog().Contacts(), index, index.Station("own"),
                         [&notices] { notices.Refresh(); });
    notices.Bind();
    RigFollower rig(app_.Form(), app_.Prog().Notice(), "rigctld 127.0.0.1:4532");
    rig.Bind();

    const auto tune = [&rig](std::int64_t hz) {
        return [&rig, hz] { rig.Take({.answering = true, .hz = hz, .mode = "CW"}); };
    };
    const auto lose = [&rig] { rig.Take({.answering = false, .problem = RigProblem::noAnswer}); };
    const auto keys = [this](const char* keys) {
        return [this, keys] { app_.Backend().Type(keys); };
    };
    const auto datagram = [this] {
        Send(QsoLoggedDatagram(QsoFields{}));
        app_.Backend().Fire(Fd());
    };
    const std::string dupe = "DUPE W1AW 40m CW: b 14:05 06-27";
    const std::string logged = "WSJT-X: logged K1ABC, 20m DATA";
    const std::string again = "WSJT-X: K1ABC sent again, logged once";
    const std::string lost = "No answer from rigctld 127.0.0.1:4532";
    struct Step {
        const char* what;
        std::function<void()> act;
        std::string shown;
        bool loud;
    };
    const Step steps[] = {
        {"nothing else: the radio", tune(7'030'000), "Radio 7.030 MHz CW", false},
        {"a dupe typed", keys("w1aw"), dupe, true},
        {"the radio tuned", tune(7'031'500), dupe, true},
        {"a contact from WSJT-X", datagram, dupe, true},
        {"the radio lost", lose, dupe, true},
        {"the call box emptied", keys("\b\b\b\b"), lost, true},
        {"the radio back", tune(7'031'500), logged, false},
        {"a new event", datagram, again, false},
        {"the contact from WSJT-X typed", keys("k1abc"),
         "K1ABC sent 3A EMA (own), worked 20m DATA (own)", false},
        {"emptied again", keys("\b\b\b\b\b"), again, false},
    };
    for (const Step& step : steps) {
        step.act();
        app_.Run();
        EXPECT_EQ(app_.Prog().Notice().Text(), step.shown) << step.what;
        EXPECT_EQ(app_.Prog().Notice().Loud(), step.loud) << step.what;
        EXPECT_EQ(app_.Screen().RowText(11, 4, static_cast<int>(step.shown.size())), step.shown)
            << step.what;
    }
    EXPECT_EQ(app_.Prog().Contacts().Count(), 4);
}

}  // namespace
}  // namespace qx
