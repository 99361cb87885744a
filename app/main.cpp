// Start-up: the arguments, the lock on the log's directory, the main window
// loaded before the terminal is taken over, then the event loop. Untrapped
// run-time errors end here: the terminal is handed back, the message printed,
// and the exit code is 1.
#include <cstdio>
#include <memory>

#include "app/backend_slot.h"
#include "app/command_line.h"
#include "app/printer_device.h"
#include "app/program.h"
#include "log/log_procedures.h"
#include "platform/forms/runtime_error.h"
#include "platform/printer/device_printer.h"
#include "platform/terminal/terminal_backend.h"
#include "platform/text/clock.h"

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "quorvex: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace qx;
    if (auto answer = AnswerCommandLine(argc, argv)) {
        std::fputs(answer->text.c_str(), answer->toStderr ? stderr : stdout);
        return answer->exitCode;
    }
    IgnoreBrokenPipeSignal();

    LogFile log(".");
    if (auto error = log.Lock()) {
        if (error->heldByAnotherCopy)
            return Fail(
                "another copy of Quorvex is already running in this directory; "
                "use that one (the log file " +
                log.Name() + " was not touched).");
        return Fail("cannot lock this directory for the log file " + log.Name() + ": " +
                    error->error.Reason());
    }
    log.RemoveStaleTemporaries();

    SystemClock clock;
    DevicePrinter device(PrinterDevicePath());
    LinePrinter printer(device);
    BackendSlot slot;
    Program program(slot, clock, printer, log);
    try {
        program.Start();
    } catch (const LogUnreadable& e) {
        return Fail(
            "cannot read the log file " + log.Name() + ": " + e.Error().Reason() +
            ". Nothing was changed; fix the file's permissions or the disk, then start again.");
    } catch (const std::exception& e) {
        return Fail(e.what());
    }

    std::unique_ptr<TerminalBackend> terminal;
    try {
        terminal = std::make_unique<TerminalBackend>(kProgramName);
    } catch (const TerminalUnavailable& e) {
        return Fail(e.what());
    }
    slot.Attach(*terminal);
    try {
        program.Run();
    } catch (const RuntimeError& e) {
        terminal->Restore();
        return Fail(e.what());
    } catch (const std::exception& e) {
        terminal->Restore();
        return Fail(e.what());
    }
    terminal->Restore();
    return 0;
}
