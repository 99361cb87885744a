// SPDX-License-Identifier: GPL-3.0-or-later
// The function keys on the whole program, headless, sending to a UDP socket
// of the test's own where cwdaemon would listen: what each key sends, when
// it sends nothing, the speed kept for the next start, and a daemon that is
// not there named on the notice line.
#include "app/keyer_binding.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <utility>

#include "platform/forms/list_box.h"
#include "platform/forms/text_box.h"
#include "tests/support/program_fixture.h"

namespace qx {
namespace {

using testing::ProgramFixture;

// A UDP socket on a free loopback port: the cwdaemon the keyer talks to.
class FakeCwdaemon {
public:
    FakeCwdaemon() {
        fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            ADD_FAILURE() << "no loopback UDP socket";
        port_ = ntohs(address.sin_port);
    }
    ~FakeCwdaemon() { Close(); }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    std::string Choice() const { return "cwdaemon:127.0.0.1:" + std::to_string(port_); }
    // The next datagram, or "(none)" after `waitMs`.
    std::string Next(int waitMs = 2000) {
        pollfd ready{.fd = fd_, .events = POLLIN, .revents = 0};
        if (::poll(&ready, 1, waitMs) != 1) return "(none)";
        char bytes[512];
        const ssize_t got = ::recv(fd_, bytes, sizeof bytes, 0);
        return got < 0 ? "(error)" : std::string(bytes, static_cast<std::size_t>(got));
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

class KeyerBindingTest : public ::testing::Test {
protected:
    void Start(bool enterSends = false, KeyerMessages messages = {},
               std::function<std::string()> operatorCall = {}) {
        f.Start();
        f.Prog().StartKeyer({.keyer = daemon.Choice(),
                             .speed = 0,
                             .enterSends = enterSends,
                             .soundDevice = "null",
                             .messages = std::move(messages),
                             .station = {.myCall = "W1AW",
                                         .call = "",
                                         .stationClass = "3A",
                                         .section = "CT",
                                         .operatorCall = ""},
                             .folder = f.Dir().Path(),
                             .operatorCall = std::move(operatorCall)});
    }
    void Keys(std::initializer_list<Key> keys) {
        for (const Key key : keys) f.Backend().Press(key);
        f.Run();
    }
    void On(const char* bandMode) { f.Get<TextBox>("Text4").SetText(bandMode); }
    std::string Notice() { return f.Prog().Notice().Text(); }

    FakeCwdaemon daemon;
    ProgramFixture f;
};

TEST_F(KeyerBindingTest, EachKeySendsItsMessageWithTheFieldsOfThatMoment) {
    Start();
    EXPECT_EQ(daemon.Next(),
              "\x1b"
              "225");  // the speed, at start
    On("20m CW");
    Keys({Key::F1});
    EXPECT_EQ(daemon.Next(), "CQ FD W1AW W1AW FD");
    EXPECT_EQ(Notice(), "CW 25 WPM: CQ FD W1AW W1AW FD");
    f.Get<TextBox>("Text1").SetText("K1ABC");
    Keys({Key::F2, Key::F3, Key::F4, Key::F5, Key::F6, Key::F7, Key::F8});
    for (const char* sent : {"3A CT", "TU W1AW FD", "W1AW", "AGN", "K1ABC 3A CT", "?", "QRZ"})
        EXPECT_EQ(daemon.Next(), sent);
    // Esc stops what is being sent; with nothing being sent it is the control's.
    Keys({Key::Escape});
    EXPECT_EQ(daemon.Next(),
              "\x1b"
              "4");
    Keys({Key::Escape});
    EXPECT_EQ(daemon.Next(200), "(none)");
    // Alt+F4 stays the window's: it closes it, sending nothing.
    f.Backend().Push(Event::AltF4());
    f.Run();
    EXPECT_TRUE(f.Kit().Ended());
    EXPECT_EQ(daemon.Next(200), "(none)");
}

// {OPERATOR} is whoever is signed on when the key is pressed.
TEST_F(KeyerBindingTest, TheOperatorFieldIsWhoIsAtTheKeyWhenItIsSent) {
    std::string atTheKey;
    KeyerMessages messages;
    messages.cw[0] = "DE {OPERATOR}";
    Start(false, std::move(messages), [&atTheKey] { return atTheKey; });
    EXPECT_EQ(daemon.Next(),
              "\x1b"
              "225");
    On("20m CW");
    Keys({Key::F1});
    EXPECT_EQ(daemon.Next(), "DE ");  // nobody signed on
    atTheKey = "KD2YTH";
    Keys({Key::F1});
    EXPECT_EQ(daemon.Next(), "DE KD2YTH");
}

TEST_F(KeyerBindingTest, NothingIsSentOffCwAndNoVoiceMessageWithoutItsFile) {
    Start();
    (void)daemon.Next();
    for (const char* bandMode : {"20m DATA", "40m SSB", ""}) {
        On(bandMode);
        Keys({Key::F1});
        EXPECT_EQ(daemon.Next(200), "(none)") << bandMode;
    }
    On("20m DATA");
    Keys({Key::F1});
    EXPECT_EQ(Notice(), "F1: no message on DATA");
    // Search mode hides the band/mode: the keys send nothing there.
    On("20m CW");
    f.Prog().ctlsearch_Click();
    Keys({Key::F1});
    EXPECT_EQ(daemon.Next(200), "(none)");
    f.Prog().ctllog_Click();
    On("40m SSB");
    Keys({Key::F2});
    EXPECT_EQ(Notice(), "F2: no voice message ([voice] F2)");
}

TEST_F(KeyerBindingTest, PgUpAndPgDnChangeTheSpeedOutsideTheListsAndItIsKept) {
    f.Dir().Write("keyer.toml", "speed = 31\n");
    Start();
    EXPECT_EQ(daemon.Next(),
              "\x1b"
              "231");
    Keys({Key::PageUp});
    EXPECT_EQ(daemon.Next(),
              "\x1b"
              "233");
    EXPECT_EQ(Notice(), "CW 33 WPM");
    Keys({Key::PageDown, Key::PageDown});
    EXPECT_EQ(daemon.Next(),
              "\x1b"
              "231");
    EXPECT_EQ(daemon.Next(),
              "\x1b"
              "229");
    EXPECT_EQ(f.Dir().Read("keyer.toml"), "speed = 29\n");
    // The pick list pages with them.
    f.Get<ListBox>("List2").SetVisible(-1);
    f.Get<ListBox>("List2").SetFocus();
    Keys({Key::PageUp});
    EXPECT_EQ(daemon.Next(200), "(none)");
    f.Get<TextBox>("Text1").SetFocus();
    for (int i = 0; i < 40; ++i) f.Backend().Press(Key::PageUp);
    f.Run();
    EXPECT_EQ(f.Prog().Keyer()->Speed(), 60);
}

TEST_F(KeyerBindingTest, EnterSendsTheCallAndExchangeThenTuWhenSetSo) {
    Start(true);
    (void)daemon.Next();
    On("20m CW");
    f.Get<TextBox>("Text1").SetFocus();
    f.Backend().Type("K1ABC\r");
    f.Run();
    EXPECT_EQ(daemon.Next(), "K1ABC 3A CT");
    f.Backend().Type("2A EMA\r");
    f.Run();
    EXPECT_EQ(daemon.Next(), "TU W1AW FD");
    EXPECT_EQ(f.Get<TextBox>("Text2").Text(), "2A EMA");
}

// A long CW message shows its start with the speed, a long voice file its
// end: each says its whole notice in the row.
TEST_F(KeyerBindingTest, ALongMessageOrVoiceFileIsCutOnPurposeInTheRow) {
    KeyerMessages messages;
    std::string longText;
    for (int i = 0; i < 12; ++i) longText += "CQ FD W1AW ";
    messages.cw[0] = longText;
    messages.voice[1] = "voice/" + std::string(120, 'n') + "-exchange.wav";
    Start(false, messages);
    (void)daemon.Next();
    On("20m CW");
    Keys({Key::F1});
    EXPECT_EQ(daemon.Next(), longText);
    EXPECT_EQ(Notice().size(), kNoticeWidth);
    EXPECT_EQ(Notice().rfind("CW 25 WPM: CQ FD W1AW CQ FD", 0), 0u) << Notice();
    EXPECT_EQ(Notice().back(), '~');
    On("40m SSB");
    Keys({Key::F2});
    EXPECT_LE(Notice().size(), kNoticeWidth);
    EXPECT_EQ(Notice().rfind("Voice: voice/nnn", 0), 0u) << Notice();
    EXPECT_NE(Notice().find("~"), std::string::npos) << Notice();
    EXPECT_NE(Notice().find("n-exchange.wav (no PTT: no radio)"), std::string::npos) << Notice();
}

TEST_F(KeyerBindingTest, ADaemonThatIsNotThereIsNamedAndTheProgramWorksOn) {
    daemon.Close();
    Start();
    On("20m CW");
    // The kernel tells of the port nobody listens on at the datagram after.
    Keys({Key::F1});
    Keys({Key::F1});
    EXPECT_EQ(Notice().rfind("Cannot reach cwdaemon 127.0.0.1:", 0), 0u) << "[" << Notice() << "]";
    EXPECT_TRUE(f.Prog().Notice().Loud());
    f.Backend().Type("K1ABC");
    f.Run();
    EXPECT_EQ(f.Get<TextBox>("Text1").Text(), "K1ABC");
}

}  // namespace
}  // namespace qx
