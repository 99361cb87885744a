// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/terminal/terminal_backend.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/key_decoder.h"
#include "platform/terminal/frame_encoder.h"
#include "platform/terminal/glyph_set.h"
#include "platform/text/cp850.h"

// The one file that sees curses; its macros (erase, refresh, timeout...) stay here.
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

namespace qx {

namespace {

constexpr int kInput = STDIN_FILENO;
constexpr int kOutput = STDOUT_FILENO;
constexpr int kEscapeDelayMs = 50;
// After a lost terminal has been reported, each further wait pauses this long
// before reporting it again, so a caller that keeps waiting does not spin.
constexpr int kLostRepeatMs = 100;
constexpr int kMinRows = 24;
// How long a terminal that takes no output is waited for once the program is
// to end: a busy one drains by then, a frozen link does not.
constexpr std::chrono::milliseconds kStalledGrace{250};
// How often QuitRequested looks at the terminal for a Ctrl-C or a hang-up.
constexpr std::chrono::milliseconds kQuitLookInterval{4};

// The kernel's clock as of its last tick (a few milliseconds fine): a read of
// a word, where the precise clock reads the processor's counter. QuitRequested
// is asked millions of times by one report.
std::chrono::nanoseconds CoarseNow() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

constexpr char kMouseOn[] = "\x1b[?1000h\x1b[?1006h";
constexpr char kMouseOff[] = "\x1b[?1006l\x1b[?1000l";
// What a crash leaves behind must not stay: mouse off, cursor on, normal screen, plain colours.
constexpr char kCrashReset[] = "\x1b[?1006l\x1b[?1000l\x1b[?25h\x1b[?1049l\x1b[0m\r\n";

constexpr int kQuitSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE};

// Shared with the signal handlers, which touch nothing else.
volatile std::sig_atomic_t gQuitRequested = 0;
volatile std::sig_atomic_t gResized = 0;
volatile std::sig_atomic_t gSuspendRequested = 0;
volatile std::sig_atomic_t gTerminalTaken = 0;
// Set by the first terminating signal and never cleared: the program is on
// its way out, and a terminal that takes no more output is not waited for.
volatile std::sig_atomic_t gTerminating = 0;
int gWakeWrite = -1;
termios gSavedTty{};
// The file status flags of standard input and output as found (O_NONBLOCK
// left behind by an earlier program among them), put back when handing back.
int gSavedInputFlags = -1;
int gSavedOutputFlags = -1;

void PutBackFileFlags() {
    if (gSavedInputFlags != -1) ::fcntl(kInput, F_SETFL, gSavedInputFlags);
    if (gSavedOutputFlags != -1) ::fcntl(kOutput, F_SETFL, gSavedOutputFlags);
}

// The terminal's own writes (ncurses') wait for it: without O_NONBLOCK, which
// a program before us may have left on the terminal.
void TakeFileFlags() {
    gSavedInputFlags = ::fcntl(kInput, F_GETFL);
    gSavedOutputFlags = ::fcntl(kOutput, F_GETFL);
    if (gSavedInputFlags != -1) ::fcntl(kInput, F_SETFL, gSavedInputFlags & ~O_NONBLOCK);
    if (gSavedOutputFlags != -1) ::fcntl(kOutput, F_SETFL, gSavedOutputFlags & ~O_NONBLOCK);
}

void WriteAll(int fd, const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes += n, size -= static_cast<std::size_t>(n);
    }
}

void Wake() {
    const int saved = errno;
    const char byte = 0;
    [[maybe_unused]] const ssize_t ignored = ::write(gWakeWrite, &byte, 1);
    errno = saved;
}

void OnQuitSignal(int) {
    gQuitRequested = 1;
    gTerminating = 1;
    Wake();
}

void OnResize(int) {
    gResized = 1;
    Wake();
}

void OnSuspend(int) {
    gSuspendRequested = 1;
    Wake();
}

void OnCrash(int sig) {
    if (gTerminalTaken) {
        ::tcsetattr(kInput, TCSANOW, &gSavedTty);
        WriteAll(kOutput, kCrashReset, sizeof kCrashReset - 1);
        PutBackFileFlags();
    }
    // SA_RESETHAND has put back the default action; it runs once the handler returns.
    std::raise(sig);
}

// The character shown for each byte, for ncurses to draw: one the terminal's
// locale would not show in one cell is its ASCII stand-in.
std::array<wchar_t, 256> MakeGlyphs() {
    std::array<wchar_t, 256> glyphs{};
    for (int b = 0; b < 256; ++b) {
        char32_t u = ScreenCharacter(static_cast<std::uint8_t>(b));
        char buffer[MB_LEN_MAX];
        std::mbstate_t state{};
        if (::wcwidth(static_cast<wchar_t>(u)) != 1 ||
            std::wcrtomb(buffer, static_cast<wchar_t>(u), &state) == static_cast<std::size_t>(-1))
            u = static_cast<char32_t>(AsciiStandIn(u));
        glyphs[b] = static_cast<wchar_t>(u);
    }
    return glyphs;
}

// PC colour numbers (blue 1, green 2, cyan 3, red 4...) to curses' (red 1, green 2, yellow 3,
// blue 4...).
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

short CursesColour(int pc) { return static_cast<short>(kCursesColour[pc & 7] + (pc & 8)); }

// Colour pair numbers are the attributes (background * colours + foreground),
// except that light grey on black (7), the usual text, swaps with black on
// black (0) to get the fixed pair 0.
short PairOf(int index) { return static_cast<short>(index == 7 ? 0 : index == 0 ? 7 : index); }

enum class Palette { Sixteen, Eight, Mono };

struct Style {
    attr_t attrs = A_NORMAL;
    short pair = 0;
};

// Text over as many rows as it takes, broken at spaces where it can be.
void ShowWrapped(std::string_view text, int rows, int cols) {
    const auto width = static_cast<std::size_t>(std::max(cols, 1));
    for (int row = 0; row < rows && !text.empty(); ++row) {
        std::size_t take = std::min(text.size(), width);
        if (take < text.size()) {
            const std::size_t space = text.rfind(' ', take);
            if (space != std::string_view::npos && space > 0) take = space;
        }
        mvaddnstr(row, 0, text.data(), static_cast<int>(take));
        text.remove_prefix(take);
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    }
}

// A capability of the terminal's description, its padding worked out, or
// nothing when the terminal lacks it.
std::string* gExpanding = nullptr;
int AppendExpanded(int c) {
    *gExpanding += static_cast<char>(c);
    return c;
}
std::string Capability(const char* name) {
    const char* raw = tigetstr(name);
    if (raw == nullptr || raw == reinterpret_cast<const char*>(-1)) return {};
    return std::string(raw);
}
std::string Expanded(const std::string& capability) {
    std::string out;
    if (capability.empty()) return out;
    gExpanding = &out;
    tputs(capability.c_str(), 1, AppendExpanded);
    gExpanding = nullptr;
    return out;
}

// The bytes of a character in the locale the backend runs in, when it has it
// and shows it in one cell.
std::optional<std::string> EncodeInLocale(char32_t c) {
    const auto wide = static_cast<wchar_t>(c);
    if (::wcwidth(wide) != 1) return std::nullopt;
    char buffer[MB_LEN_MAX];
    std::mbstate_t state{};
    const std::size_t n = std::wcrtomb(buffer, wide, &state);
    if (n == static_cast<std::size_t>(-1)) return std::nullopt;
    return std::string(buffer, n);
}

// Only the character type follows the environment: number formatting and
// collation elsewhere in the program must not change with the user's locale.
// True when it is UTF-8.
bool UseTerminalLocale() {
    std::setlocale(LC_CTYPE, "");
    return std::strcmp(::nl_langinfo(CODESET), "UTF-8") == 0;
}

}  // namespace

struct TerminalBackend::State {
    std::string programName;
    SCREEN* term = nullptr;
    bool active = false;
    bool lost = false;
    bool lostReported = false;
    // The terminal stopped taking output (a frozen link) when a terminating
    // signal came: nothing more is written to it, not even to hand it back.
    bool stalled = false;
    // Where the frames go: the terminal opened again, non-blocking, so that a
    // write waits in poll(), where a signal is seen, and no other program's
    // view of the terminal changes; standard output where it cannot be opened.
    int output = kOutput;
    std::chrono::nanoseconds lastQuitLook{};  // on CoarseNow's clock
    Palette palette = Palette::Mono;
    int wakeRead = -1;
    KeyDecoder decoder;
    Screen last;
    // Draws the frames when the terminal can address the cursor and clear;
    // otherwise ncurses does.
    std::unique_ptr<FrameEncoder> frames;
    // The terminal's bell, rung past ncurses while the frames are ours: its
    // beep() also writes a colour change the frames would not know of.
    std::string ringBell;
    std::array<wchar_t, 256> glyphs{};
    bool utf8 = true;
    std::array<struct sigaction, std::size(kQuitSignals)> oldQuit{};
    std::array<struct sigaction, std::size(kCrashSignals)> oldCrash{};
    struct sigaction oldResize {};
    struct sigaction oldSuspend {};

    void InstallSignals();
    void HandBack();
    void Suspend();
    void RestoreSignals();
    void SetUpColours();
    Style StyleOf(std::uint8_t attr) const;
    std::string StyleBytes(std::uint8_t attr) const;
    void SetUpFrames();
    void Write(std::string_view bytes);
    bool WaitWritable();
    void Draw();
    void DrawThroughCurses(int shown);
    bool Pump(int timeoutMs);
    void ReadInput();
    void DrainWake();
    Event Resize();
    Event LostQuit();
    bool TooSmall() const;
    std::optional<Event> NextShown();

    // An event taken from the decoder while looking past hidden ones.
    std::optional<Event> held;

    // The outside sources watched, those found readable and not yet
    // reported, and when the waits end (Key::Tick) if they do.
    std::vector<int> watched;
    std::deque<int> ready;
    std::optional<std::chrono::steady_clock::time_point> deadline;
    // How long a wait for `wanted` ms (-1: without end) may take before the deadline.
    int WaitWithin(int wanted) const;
    bool PastDeadline() const { return deadline && std::chrono::steady_clock::now() >= *deadline; }
};

namespace {
bool gBackendExists = false;
}

TerminalBackend::TerminalBackend(std::string programName) : state_(std::make_unique<State>()) {
    state_->programName = std::move(programName);
    if (gBackendExists)
        throw TerminalUnavailable("the terminal is already taken by another backend");
    if (!::isatty(kInput) || !::isatty(kOutput))
        throw TerminalUnavailable("standard input and output are not a terminal");
    if (::tcgetattr(kInput, &gSavedTty) != 0)
        throw TerminalUnavailable(std::string("cannot read the terminal settings: ") +
                                  std::strerror(errno));
    state_->utf8 = UseTerminalLocale();
    state_->glyphs = MakeGlyphs();

    int wake[2];
    if (::pipe2(wake, O_NONBLOCK | O_CLOEXEC) != 0)
        throw TerminalUnavailable(std::string("cannot make the wake-up pipe: ") +
                                  std::strerror(errno));
    state_->wakeRead = wake[0];
    gWakeWrite = wake[1];
    gQuitRequested = 0;
    gResized = 0;
    gSuspendRequested = 0;
    // Installed before ncurses starts, so it leaves these signals to us.
    state_->InstallSignals();

    state_->term = newterm(nullptr, stdout, stdin);
    if (state_->term == nullptr) {
        state_->RestoreSignals();
        ::close(state_->wakeRead), ::close(gWakeWrite), gWakeWrite = -1;
        const char* type = std::getenv("TERM");
        if (type == nullptr || *type == '\0')
            throw TerminalUnavailable("the terminal type is not set (TERM)");
        throw TerminalUnavailable(std::string("unknown terminal type \"") + type + "\"");
    }
    // Without cursor addressing the whole screen would come out on one line.
    const char* moveCursor = tigetstr("cup");
    if (moveCursor == nullptr || moveCursor == reinterpret_cast<char*>(-1)) {
        endwin();
        delscreen(state_->term);
        state_->term = nullptr;
        state_->RestoreSignals();
        ::close(state_->wakeRead), ::close(gWakeWrite), gWakeWrite = -1;
        const char* type = std::getenv("TERM");
        throw TerminalUnavailable(
            std::string("the terminal type \"") + (type ? type : "") +
            "\" cannot place the cursor, so the screen cannot be drawn; run the program in a "
            "full-screen terminal (TERM=xterm, linux, vt100 or the like)");
    }
    gBackendExists = true;
    state_->active = true;
    gTerminalTaken = 1;
    gTerminating = 0;
    TakeFileFlags();
    if (const char* name = ::ttyname(kOutput)) {
        const int fd = ::open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) state_->output = fd;
    }
    set_term(state_->term);
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, FALSE);
    typeahead(-1);
    curs_set(0);
    state_->SetUpColours();
    state_->SetUpFrames();
    ::fflush(stdout);
    state_->Write(kMouseOn);
}

TerminalBackend::~TerminalBackend() { Restore(); }

void TerminalBackend::Restore() {
    State& s = *state_;
    if (!s.active) return;
    s.active = false;
    s.HandBack();
    // ncurses may still write to a terminal it has not been taken out of.
    if (!s.stalled) delscreen(s.term);
    s.term = nullptr;
    if (s.output != kOutput) ::close(s.output);
    s.output = kOutput;
    s.RestoreSignals();
    ::close(s.wakeRead), ::close(gWakeWrite);
    s.wakeRead = gWakeWrite = -1;
    gBackendExists = false;
}

// The terminal as it was found: normal style, cursor shown, ncurses out of
// program mode, mouse reports off, the tty settings and file flags of the
// start. A stalled terminal gets only the settings and flags, which need no
// output: ncurses would wait for it for ever.
void TerminalBackend::State::HandBack() {
    if (frames && !lost) Write(frames->Finish());
    if (!stalled) endwin();
    if (!lost) Write(kMouseOff);
    ::tcsetattr(kInput, TCSANOW, &gSavedTty);
    PutBackFileFlags();
    gTerminalTaken = 0;
}

// Asked to stop (SIGTSTP): the terminal is handed back, the process stops
// until it is continued, then takes the terminal again; the caller redraws it
// whole.
void TerminalBackend::State::Suspend() {
    HandBack();
    struct sigaction stop {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    struct sigaction ours {};
    ::sigaction(SIGTSTP, &stop, &ours);
    std::raise(SIGTSTP);
    ::sigaction(SIGTSTP, &ours, nullptr);
    gTerminalTaken = 1;
    TakeFileFlags();
    // ncurses goes back into program mode (raw, no echo) on its next refresh.
    refresh();
    if (!lost) Write(kMouseOn);
}

void TerminalBackend::State::InstallSignals() {
    struct sigaction quit {};
    quit.sa_handler = OnQuitSignal;
    sigemptyset(&quit.sa_mask);
    for (std::size_t i = 0; i < std::size(kQuitSignals); ++i)
        ::sigaction(kQuitSignals[i], &quit, &oldQuit[i]);

    struct sigaction resize = quit;
    resize.sa_handler = OnResize;
    ::sigaction(SIGWINCH, &resize, &oldResize);

    struct sigaction suspend = quit;
    suspend.sa_handler = OnSuspend;
    ::sigaction(SIGTSTP, &suspend, &oldSuspend);

    struct sigaction crash {};
    crash.sa_handler = OnCrash;
    crash.sa_flags = SA_RESETHAND;
    sigemptyset(&crash.sa_mask);
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i)
        ::sigaction(kCrashSignals[i], &crash, &oldCrash[i]);
}

void TerminalBackend::State::RestoreSignals() {
    for (std::size_t i = 0; i < std::size(kQuitSignals); ++i)
        ::sigaction(kQuitSignals[i], &oldQuit[i], nullptr);
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i)
        ::sigaction(kCrashSignals[i], &oldCrash[i], nullptr);
    ::sigaction(SIGWINCH, &oldResize, nullptr);
    ::sigaction(SIGTSTP, &oldSuspend, nullptr);
}

void TerminalBackend::State::SetUpColours() {
    palette = Palette::Mono;
    if (!has_colors() || start_color() != OK) return;
    int colours = 0;
    if (COLORS >= 16 && COLOR_PAIRS >= 256) {
        palette = Palette::Sixteen, colours = 16;
    } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
        palette = Palette::Eight, colours = 8;
    } else {
        return;
    }
    // Pair 0 cannot be set like the others: it becomes light grey on black.
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    for (int bg = 0; bg < colours; ++bg)
        for (int fg = 0; fg < colours; ++fg) {
            const short pair = PairOf(bg * colours + fg);
            if (pair != 0) init_pair(pair, CursesColour(fg), CursesColour(bg));
        }
}

Style TerminalBackend::State::StyleOf(std::uint8_t attr) const {
    const int fg = attr & 15, bg = attr >> 4;
    switch (palette) {
        case Palette::Sixteen: return {A_NORMAL, PairOf(attr)};
        case Palette::Eight:
            // Bright backgrounds fall back to their base colour; bright text is bold.
            return {(fg & 8) ? A_BOLD : A_NORMAL, PairOf((bg & 7) * 8 + (fg & 7))};
        case Palette::Mono: break;
    }
    attr_t attrs = (fg & 8) ? A_BOLD : A_NORMAL;
    if ((bg & 7) != 0) attrs |= A_REVERSE;
    return {attrs, 0};
}

std::string TerminalBackend::State::StyleBytes(std::uint8_t attr) const {
    const int fg = attr & 15, bg = attr >> 4;
    const auto colour = [](const std::string& capability, int pc) {
        return capability.empty() ? std::string()
                                  : Expanded(tiparm(capability.c_str(), CursesColour(pc)));
    };
    const std::string setForeground = Capability("setaf"), setBackground = Capability("setab");
    std::string bytes = Expanded(Capability("sgr0"));
    switch (palette) {
        case Palette::Sixteen: return bytes + colour(setForeground, fg) + colour(setBackground, bg);
        case Palette::Eight:
            if (fg & 8) bytes += Expanded(Capability("bold"));
            return bytes + colour(setForeground, fg & 7) + colour(setBackground, bg & 7);
        case Palette::Mono: break;
    }
    if (fg & 8) bytes += Expanded(Capability("bold"));
    if ((bg & 7) != 0) bytes += Expanded(Capability("rev"));
    return bytes;
}

void TerminalBackend::State::SetUpFrames() {
    const std::string moveTo = Capability("cup");
    TerminalStrings strings;
    strings.clear = Expanded(Capability("clear"));
    if (moveTo.empty() || strings.clear.empty()) return;
    strings.moveTo = [moveTo](int row, int col) {
        return Expanded(tiparm(moveTo.c_str(), row, col));
    };
    for (int attr = 0; attr < 256; ++attr)
        strings.styles[attr] = StyleBytes(static_cast<std::uint8_t>(attr));
    strings.plain = Expanded(Capability("sgr0"));
    strings.showCursor = Expanded(Capability("cnorm"));
    strings.hideCursor = Expanded(Capability("civis"));
    strings.cornerScrolls = tigetflag("am") == 1 && tigetflag("xenl") != 1;
    strings.marginsOff = Expanded(Capability("rmam"));
    strings.marginsOn = Expanded(Capability("smam"));
    if (const std::string start = Capability("smir"), end = Capability("rmir");
        !start.empty() && !end.empty()) {
        strings.insertStart = Expanded(start), strings.insertEnd = Expanded(end);
    } else if (const std::string many = Capability("ich"); !many.empty()) {
        strings.insertStart = Expanded(tiparm(many.c_str(), 1));
    } else {
        strings.insertStart = Expanded(Capability("ich1"));
    }
    ringBell = Expanded(Capability("bel"));
    // (Not `lines`: curses has a macro of that name.)
    LineDrawingSet lineSet;
    if (!utf8) {
        lineSet = {Expanded(Capability("smacs")), Expanded(Capability("rmacs")),
                   Capability("acsc")};
        // Some terminals use the set only once it is enabled; a frame that
        // clears the screen enables it again.
        strings.clear = Expanded(Capability("enacs")) + strings.clear;
    }
    frames = std::make_unique<FrameEncoder>(std::move(strings),
                                            GlyphBytes(utf8, EncodeInLocale, lineSet));
}

void TerminalBackend::State::Draw() {
    int rows = 0, cols = 0;
    getmaxyx(stdscr, rows, cols);
    if (rows < kMinRows || cols < kScreenCols) {
        if (frames) {
            // ncurses draws the notice over a terminal it does not know.
            Write(frames->Release());
            clearok(curscr, TRUE);
        }
        erase();
        const std::string notice = programName +
                                   " needs a terminal of at least 80x24; this one is " +
                                   std::to_string(cols) + "x" + std::to_string(rows) + ".";
        ShowWrapped(notice, rows, cols);
        curs_set(0);
        refresh();
        return;
    }
    const int shown = std::min(rows, kScreenRows);
    if (!frames) {
        DrawThroughCurses(shown);
        return;
    }
    Write(frames->Encode(last, shown, rows, cols));
}

// All of `bytes` to the terminal, waiting while it takes nothing: no byte of a
// frame is dropped. A write that fails otherwise (the terminal has gone) ends
// it; reading the terminal reports the loss.
void TerminalBackend::State::Write(std::string_view bytes) {
    while (!bytes.empty() && !stalled) {
        const ssize_t n = ::write(output, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN && WaitWritable()) {
            continue;
        } else {
            return;
        }
    }
}

// Waits until the terminal takes output again. False when it takes nothing
// for kStalledGrace once a terminating signal has come: the terminal is
// stalled and the program ends without it.
bool TerminalBackend::State::WaitWritable() {
    pollfd fds[2] = {{output, POLLOUT, 0}, {wakeRead, POLLIN, 0}};
    std::optional<std::chrono::steady_clock::time_point> giveUpAt;
    for (;;) {
        int timeoutMs = -1;
        if (gTerminating) {
            const auto now = std::chrono::steady_clock::now();
            if (!giveUpAt) giveUpAt = now + kStalledGrace;
            if (now >= *giveUpAt) {
                stalled = lost = true;
                return false;
            }
            timeoutMs = static_cast<int>(
                std::chrono::ceil<std::chrono::milliseconds>(*giveUpAt - now).count());
        }
        const int n = ::poll(fds, 2, timeoutMs);
        if (n < 0 && errno != EINTR) return false;
        if (n > 0 && fds[0].revents != 0) return true;
        // A signal: its flag stays set for the event loop.
        if (n > 0 && fds[1].revents != 0) DrainWake();
    }
}

void TerminalBackend::State::DrawThroughCurses(int shown) {
    erase();
    for (int r = 0; r < shown; ++r) {
        for (int c = 0; c < kScreenCols; ++c) {
            const Cell& cell = last.At(r, c);
            const Style style = StyleOf(cell.attr);
            const wchar_t text[2] = {glyphs[cell.ch], L'\0'};
            cchar_t cc;
            setcchar(&cc, text, style.attrs, style.pair, nullptr);
            // The bottom-right cell is written but reports an error, as the cursor cannot move past
            // it.
            mvadd_wch(r, c, &cc);
        }
    }
    if (last.CursorVisible() && last.CursorRow() >= 0 && last.CursorRow() < shown &&
        last.CursorCol() >= 0 && last.CursorCol() < kScreenCols) {
        move(last.CursorRow(), last.CursorCol());
        curs_set(1);
    } else {
        curs_set(0);
    }
    refresh();
}

void TerminalBackend::Present(const Screen& screen) {
    State& s = *state_;
    s.last = screen;
    if (s.active && !s.lost) s.Draw();
}

void TerminalBackend::State::DrainWake() {
    char bytes[64];
    while (::read(wakeRead, bytes, sizeof bytes) > 0) {
    }
}

void TerminalBackend::State::ReadInput() {
    char bytes[512];
    const ssize_t n = ::read(kInput, bytes, sizeof bytes);
    if (n > 0) {
        decoder.Feed(std::string_view(bytes, static_cast<std::size_t>(n)));
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        lost = true;
    }
}

// Waits up to timeoutMs (-1: without end) for input, a signal or an outside
// source and takes in what came. False when the time ran out with nothing.
bool TerminalBackend::State::Pump(int timeoutMs) {
    std::vector<pollfd> fds = {{wakeRead, POLLIN, 0}, {lost ? -1 : kInput, POLLIN, 0}};
    for (const int fd : watched) fds.push_back({fd, POLLIN, 0});
    const int n = ::poll(fds.data(), fds.size(), timeoutMs);
    if (n < 0) {
        if (errno != EINTR) lost = true;
        return true;
    }
    if (n == 0) return false;
    if (fds[0].revents != 0) DrainWake();
    if (!lost && fds[1].revents != 0) ReadInput();
    for (std::size_t i = 2; i < fds.size(); ++i) {
        if (fds[i].revents == 0) continue;
        // A descriptor closed while watched is reported once more, then no longer watched.
        if (fds[i].revents & POLLNVAL)
            watched.erase(std::remove(watched.begin(), watched.end(), fds[i].fd), watched.end());
        if (std::find(ready.begin(), ready.end(), fds[i].fd) == ready.end())
            ready.push_back(fds[i].fd);
    }
    return true;
}

int TerminalBackend::State::WaitWithin(int wanted) const {
    if (!deadline) return wanted;
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
    const int limit = static_cast<int>(std::max<long long>(0, left.count()));
    return wanted < 0 ? limit : std::min(wanted, limit);
}

Event TerminalBackend::State::Resize() {
    winsize size{};
    if (::ioctl(kOutput, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        resizeterm(size.ws_row, size.ws_col);
    }
    int rows = 0, cols = 0;
    getmaxyx(stdscr, rows, cols);
    // What the terminal shows after a size change is unknown: repaint it all.
    clearok(curscr, TRUE);
    if (frames) frames->Forget();
    if (!lost) Draw();
    return Event::Resized(rows, cols);
}

Event TerminalBackend::State::LostQuit() {
    if (lostReported) Pump(kLostRepeatMs);
    lostReported = true;
    return Event::Of(Key::Quit);
}

bool TerminalBackend::State::TooSmall() const {
    int rows = 0, cols = 0;
    getmaxyx(stdscr, rows, cols);
    return rows < kMinRows || cols < kScreenCols;
}

// The next decoded event the program may act on. While only the size notice
// is shown, keys and clicks act on a screen nobody sees: they are dropped, a
// key with a beep. Quit (Ctrl-C) still comes through.
std::optional<Event> TerminalBackend::State::NextShown() {
    if (held) return std::exchange(held, std::nullopt);
    while (auto e = decoder.Next()) {
        if (e->key == Key::Quit || !TooSmall()) return e;
        if (e->key != Key::Click && !lost) beep();
    }
    return std::nullopt;
}

bool TerminalBackend::EventPending() {
    State& s = *state_;
    if (!s.active) return false;
    if (!s.held && !s.decoder.HasEvent() && !s.lost && !gQuitRequested && !gResized &&
        !gSuspendRequested)
        s.Pump(0);
    if (!s.held) s.held = s.NextShown();
    return s.held || s.decoder.Holding() || s.lost || gQuitRequested || gResized ||
           gSuspendRequested;
}

Event TerminalBackend::WaitEvent() {
    State& s = *state_;
    if (!s.active) return Event::Of(Key::Quit);
    for (;;) {
        if (gQuitRequested) {
            gQuitRequested = 0;
            return Event::Of(Key::Quit);
        }
        if (gSuspendRequested) {
            gSuspendRequested = 0;
            s.Suspend();
            // The size may have changed meanwhile, and what shows is unknown.
            gResized = 0;
            return s.Resize();
        }
        if (gResized) {
            gResized = 0;
            return s.Resize();
        }
        if (auto e = s.NextShown()) return *e;
        if (s.lost) return s.LostQuit();
        if (!s.ready.empty()) {
            const int fd = s.ready.front();
            s.ready.pop_front();
            return Event::ReadableOn(fd);
        }
        const bool holding = s.decoder.Holding();
        if (!holding && s.PastDeadline()) {
            s.deadline.reset();
            return Event::Of(Key::Tick);
        }
        if (!s.Pump(s.WaitWithin(holding ? kEscapeDelayMs : -1)) && holding) s.decoder.Timeout();
    }
}

void TerminalBackend::Watch(int fd) {
    State& s = *state_;
    if (std::find(s.watched.begin(), s.watched.end(), fd) == s.watched.end())
        s.watched.push_back(fd);
}

void TerminalBackend::Unwatch(int fd) {
    State& s = *state_;
    s.watched.erase(std::remove(s.watched.begin(), s.watched.end(), fd), s.watched.end());
    s.ready.erase(std::remove(s.ready.begin(), s.ready.end(), fd), s.ready.end());
}

void TerminalBackend::SetWaitLimit(int milliseconds) {
    State& s = *state_;
    if (milliseconds < 0)
        s.deadline.reset();
    else
        s.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
}

bool TerminalBackend::QuitRequested() {
    State& s = *state_;
    // Asked from long waits that take no events (a stalled printer): a hang-up
    // of the terminal and a Ctrl-C typed meanwhile must show here. Other keys
    // read stay queued for the event loop. Asked between the report's steps
    // too, millions of times: the terminal is looked at every few
    // milliseconds only, the signals every time.
    const auto now = CoarseNow();
    if (!s.lost && !gQuitRequested && now - s.lastQuitLook >= kQuitLookInterval) {
        s.lastQuitLook = now;
        s.Pump(0);
    }
    const bool ctrlC = (s.held && s.held->key == Key::Quit) || s.decoder.Queued(Key::Quit);
    // A terminating signal whose Quit has been read still asks: the program is
    // on its way out, and a wait on the printer then gives up at once.
    return gQuitRequested || gTerminating || s.lost || ctrlC;
}

void TerminalBackend::Beep() {
    State& s = *state_;
    if (!s.active || s.lost) return;
    if (!s.frames || s.TooSmall()) {
        beep();
    } else if (!s.ringBell.empty()) {
        s.Write(s.ringBell);
    } else {
        // ncurses flashes the screen instead: what it shows is no longer known.
        beep();
        s.frames->Forget();
    }
}

}  // namespace qx
