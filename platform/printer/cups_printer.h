// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printer reached through the print scheduler (CUPS): a destination named
// when the program is built, or the default one (as `lpoptions -d` sets it).
// Each document is one job, titled as the document and sent raw, so that the
// scheduler hands the bytes to the printer untouched. The job is held until
// the document ends, then released to print.
//
// Nothing here blocks for long: connecting, every request to the scheduler
// and every Write are bounded by the time-out, and while one waits the
// give-up check is asked ten times a second; when it says yes the wait ends
// with PrinterWaitAbandoned (within a second: libcups waits that long for a
// scheduler's first answer).
//
// Codes: no scheduler, no such destination, or one that does not accept jobs
// 68; the destination's state when a job begins or a write fails: out of paper
// (media-empty, media-needed) 27, off line or stopped 25; no answer within the
// time-out 24; any other failure 57. Reason() names the destination and gives
// the scheduler's account. A scheduler that goes away fails a Write with its
// code, provided the process ignores SIGPIPE (the program's main does; so do
// the tests).
//
// A failure inside a job cuts it off: held, it never prints; it is cancelled
// at the next Open, or by Settle on the way out, and the new job begins with
// every byte the document had taken, so the paper gets the document once,
// whole. The document's bytes are kept in memory until it is printed or
// abandoned. Our jobs are the held ones of this user on the destination: an
// earlier run's that nothing settled are found there again.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/printer/printer.h"

namespace qx {

class CupsPrinter final : public PrinterDevice {
public:
    // `destination` empty: the default destination. Connects to nothing yet.
    explicit CupsPrinter(std::string destination,
                         std::chrono::milliseconds timeout = kPrinterWaitLimit);
    // Abandons the document.
    ~CupsPrinter() override;
    CupsPrinter(const CupsPrinter&) = delete;
    CupsPrinter& operator=(const CupsPrinter&) = delete;

    void BeginDocument(std::string_view title) override;
    // Connects to the scheduler, finds the destination, checks that it takes
    // jobs and is ready, cancels a job cut off before, creates the job, begins
    // its raw document and sends it what the document has taken so far.
    void Open() override;
    bool IsOpen() const override { return job_ != nullptr; }
    // The time-out counts from the start of each Write.
    void Write(std::string_view bytes) override;
    // Finishes the job, after a cut-off in a new one: the scheduler prints it.
    void EndDocument() override;
    // Finishes an open job; one cut off stays unprinted.
    void AbandonDocument() override;
    // On the way out: abandons the document, then cancels every job of this
    // user still held on the destination, whether this run cut it off or an
    // earlier run ended (a kill -9, a crash) before its document was whole.
    // Each wait is bounded by kSettleTimeout; once the give-up check says
    // yes, a scheduler that does not answer within kSettleGrace is left be.
    void Settle() noexcept override;

    static constexpr std::chrono::milliseconds kSettleTimeout{2000};
    static constexpr std::chrono::milliseconds kSettleGrace{150};

    // Empty for the default destination.
    const std::string& Destination() const { return destination_; }
    // The time-out of the jobs opened from now on.
    void SetTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }

private:
    class Connection;
    class Job;

    // Runs `step` on the open job; a failure, or a wait given up, cuts the
    // job off: it is forgotten, to be cancelled at the next Open.
    template <class Step>
    void InJob(Step&& step);

    std::string destination_;
    std::chrono::milliseconds timeout_;
    std::string title_;
    // Every byte the document has taken, in whichever job.
    std::string document_;
    std::unique_ptr<Job> job_;
    int cutOffJob_ = 0;
};

// The code a destination's state stands for, when it keeps jobs from
// printing: `stateReasons` as the scheduler lists them (comma-separated,
// each keyword perhaps with -report, -warning or -error after it) and
// `stopped` for a stopped destination.
std::optional<int> DestinationStateCode(std::string_view stateReasons, bool stopped);

}  // namespace qx
