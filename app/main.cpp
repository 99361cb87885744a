// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: the settings (command line and quorvex.toml), the process-wide
// signal policy, the lock on the log's directory, the main window loaded before the terminal is
// taken over, then the event loop. Every failure ends here, in one catch per kind: the terminal has
// been handed back by then (the backend's scope has ended), the message goes to standard error, and
// the exit code is 1.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "app/backend_slot.h"
#include "app/club_session.h"
#include "app/command_line.h"
#include "app/keyer_station.h"
#include "app/printer_choice.h"
#include "app/printer_device.h"
#include "app/program.h"
#include "app/rig/rig_choice.h"
#include "app/settings.h"
#include "app/sign_on.h"
#include "log/club/check_partial_file.h"
#include "log/log_procedures.h"
#include "platform/printer/device_printer.h"
#include "platform/printer/paged_device.h"
#include "platform/terminal/terminal_backend.h"
#include "platform/text/clock.h"

namespace {

using namespace qx;

// A line on standard error. What it names may come from the club folder
// (a settings value, another station's folder, a conflict copy): its control
// characters go out escaped, never raw to the operator's terminal.
void Say(const std::string& message) {
    std::fprintf(stderr, "quorvex: %s\n", EscapedControls(message).c_str());
}

int Fail(const std::string& message) {
    Say(message);
    return 1;
}

// The log's own directory is ".": a lock held anywhere else is the one on
// the directory a symbolic link in the log's place points into.
std::string LockFailure(const LockError& error, const std::string& logName) {
    const std::string untouched = "; use that one (the log file " + logName + " was not touched).";
    if (error.heldByAnotherCopy && error.error.path != ".")
        return std::string("another copy of ") + kProgramName +
               " is already running on the log that " + logName + " links to, in " +
               error.error.path + untouched;
    if (error.heldByAnotherCopy)
        return std::string("another copy of ") + kProgramName +
               " is already running in this directory" + untouched;
    return "cannot lock this directory for the log file " + logName + ": " + error.error.Reason();
}

// The keyer's messages, speed and the station's fields for them: the call,
// class and section of the club's station file (or the station folder's own
// without a club), the GOTA call at the GOTA station. {OPERATOR} is the
// operator signed on at sending time, set where the operators are known.
KeyerSetup KeyerOfTheSettings(const Settings& settings) {
    return {.keyer = settings.keyer,
            .speed = static_cast<int>(settings.keyer_speed),
            .enterSends = settings.enter_sends,
            .soundDevice = settings.sound_device,
            .messages = settings.messages,
            .station =
                StationMessageFields(settings.club.empty() ? "." : settings.club, ThisFolderName()),
            .folder = "."};
}

// Settles the printer's jobs when the event loop is left, however it is left.
struct SettleOnExit {
    SettleOnExit(PrinterDevice& device, BackendSlot& slot) : device(device), slot(slot) {}
    SettleOnExit(const SettleOnExit&) = delete;
    SettleOnExit& operator=(const SettleOnExit&) = delete;
    ~SettleOnExit() {
        device.Settle();
        slot.Detach();
    }
    PrinterDevice& device;
    BackendSlot& slot;
};

// The program from the lock to the end of the event loop. The terminal is
// taken over only once the log has loaded, and handed back when `terminal`
// goes out of scope, whether the loop ended or something was thrown.
// `farewell` is said once the terminal is handed back (the station was not taken back).
int RunLogger(const Settings& settings, const std::optional<RigConnection>& rig,
              std::string& farewell) {
    Logbook book(".");
    if (auto error = book.Lock()) return Fail(LockFailure(*error, book.File().Name()));
    // Best effort: a temporary that stays is removed at a later start.
    (void)book.RemoveStaleTemporaries();

    SystemClock clock;
    BackendSlot slot;
    // The report reaches the printer a page at a time.
    const std::unique_ptr<PrinterDevice> device = std::make_unique<PagedDevice>(MakePrinterDevice(
        settings.printer.empty() ? std::string(PrinterDeviceSetting()) : settings.printer));
    LinePrinter printer(*device);
    // A report waiting on a printer that takes no bytes gives up as soon as
    // the program is asked to end.
    device->SetGiveUpCheck([&slot] { return slot.QuitRequested(); });
    // The station claimed and the other stations read before the terminal is taken.
    std::unique_ptr<ClubSession> club;
    if (!settings.club.empty() || settings.dupes) {
        auto opened = ClubSession::Open({.club = settings.club,
                                         .dupes = settings.dupes,
                                         .takeOver = settings.take_over,
                                         .laptop = settings.laptop,
                                         .fillExchange = settings.fill_exchange});
        if (!opened) return Fail(opened.error());
        club = std::move(opened.value());
        for (const std::string& copy : club->Conflicts())
            Say("Syncthing conflict copy of this station's log: " + copy);
        for (const SkippedStation& skipped : club->Skipped())
            Say("station " + skipped.name + " skipped: " + skipped.reason);
    }
    Program program(slot, clock, printer, book);
    // The session listens to the program's contacts: it ends before them.
    struct EndsFirst {
        std::unique_ptr<ClubSession>& session;
        ~EndsFirst() { session.reset(); }
    } endsFirst{club};
    try {
        program.Start();
    } catch (const LogUnreadable& e) {
        return Fail("cannot read the log file " + book.File().Name() + ": " + e.Error().Reason() +
                    ". Nothing was changed; " + e.Advice() + ", then start again.");
    }
    OperatorsLog operators(".");
    if (FileStatus loaded = operators.Load(); !loaded.ok())
        return Fail("cannot read the operators' file: " + loaded.Describe());
    if (club) {
        club->Attach(program.Kit(), program.Form(), program.Book(), program.Notice(),
                     [&operators] { return operators.CurrentCall(); });
        club->LeaveOutWhileCorrected([&program] { return program.LineBeingCorrected(); });
        if (!settings.check_partial.empty()) {
            auto read = ReadCheckPartialFile(settings.check_partial);
            if (read.ok())
                club->CheckPartial(std::move(read.value().calls));
            else
                program.Notice().Set(
                    NoticeSlot::event,
                    "check-partial file " + settings.check_partial + " not read: " + read.error());
        }
    }
    OperatorSignOn signOn(program.Kit(), program.Form(), operators, clock,
                          [&club] { return club && club->AtGotaStation(); });
    if (!settings.operator_.empty())
        if (auto fault = signOn.SignOnAtStart(settings.operator_)) return Fail(*fault);

    if (rig) program.FollowRig(*rig);
    if (!settings.keyer.empty() ||
        std::ranges::any_of(settings.messages.voice, [](const auto& f) { return !f.empty(); })) {
        KeyerSetup keyer = KeyerOfTheSettings(settings);
        keyer.operatorCall = [&operators] { return operators.CurrentCall(); };
        program.StartKeyer(std::move(keyer));
    }
    if (!settings.wsjtx.empty())
        program.ListenToWsjtx(wsjtx::ParseListenAddress(settings.wsjtx).value());

    TerminalBackend terminal(kProgramName);
    slot.Attach(terminal);
    // On the way out, also when the loop throws: the printer's jobs are
    // settled while the terminal can still tell that the program is asked to
    // end (a wait then gives up at once), and the slot lets go of the terminal
    // before it is handed back.
    const SettleOnExit settle{*device, slot};
    program.Run();
    if (club) farewell = club->NotTaken();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    StartUpSettings start;
    try {
        start = ReadSettings(argc, argv, DefaultFileOps(), ".");
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    if (const auto& answer = start.answer) {
        std::FILE* out = answer->toStderr ? stderr : stdout;
        // A help text that did not arrive (a full disk, a closed pipe) is a failure.
        if (std::fputs(answer->text.c_str(), out) < 0 || std::fflush(out) != 0)
            return Fail(std::string("cannot write to standard ") +
                        (out == stdout ? "output: " : "error: ") + std::strerror(errno));
        return answer->exitCode;
    }
    // A write to a printer FIFO or socket whose reader has gone fails with
    // EPIPE, which the report's recovery offers to repeat, instead of ending
    // the program.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        const RigChoice rig = ChooseRig(start.settings);
        if (!rig.fault.empty()) {
            Say(rig.fault);
            return 2;
        }
        if (start.settings.keyer == "rig" && !rig.rig) {
            Say("--keyer rig sends through the radio: give the radio as well (--rig HOST, or "
                "--rig-model N --rig-port DEVICE)");
            return 2;
        }
        std::string farewell;
        const int status = RunLogger(start.settings, rig.rig, farewell);
        if (!farewell.empty()) Say(farewell);
        return status;
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}
