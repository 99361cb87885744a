// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The line printer: a device that takes bytes, and the column rules the report
// prints by. LinePrinter turns "print a line", "print without line end", "tab
// to column n" and "form feed" into bytes for an 80-column printer and sends
// them, code page 850 as they are, to a PrinterDevice. A failure reaches the
// caller as a PrinterError with the classic code; nothing here shows, retries,
// sleeps or exits.
#include <chrono>
#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace qx {

// The codes a failed print operation reports.
enum PrinterErrorCode : int {
    kPrinterTimeout = 24,      // the printer does not become ready
    kPrinterDeviceFault = 25,  // write fault, printer off line
    kPrinterOutOfPaper = 27,
    kPrinterIoError = 57,      // any other error of the device
    kPrinterUnavailable = 68,  // no printer, or it cannot be opened
};

// How long a printer, a device or a CUPS destination, may go without taking a
// byte (or answering) before the step fails with kPrinterTimeout.
inline constexpr std::chrono::milliseconds kPrinterWaitLimit{30000};

class PrinterError : public std::exception {
public:
    // `reason` is the operating system's account, for notes and logs; the
    // operator is told by the code. `written` is how many bytes of the failing
    // Write reached the device before it failed.
    PrinterError(int code, std::string reason, std::size_t written = 0);

    int Code() const { return code_; }
    const std::string& Reason() const { return reason_; }
    std::size_t Written() const { return written_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    int code_;
    std::string reason_;
    std::size_t written_;
    std::string what_;
};

// A wait for a printer was given up because the program is ending (a
// terminating signal, the terminal lost). Not a printer failure: nothing is
// retried and no alert is shown.
class PrinterWaitAbandoned : public std::exception {
public:
    const char* what() const noexcept override { return "printer wait abandoned"; }
};

// Asked again and again while a device waits for the printer: true means stop
// waiting now.
using PrinterGiveUpCheck = std::function<bool()>;

// Where the bytes go. Open is called before the first Write. A character
// device, once open, stays open until it is destroyed. A device that prints
// documents (print jobs) opens a job with the first Write after BeginDocument
// and prints it at EndDocument; a failure that cuts a job off leaves the next
// Open to begin a new job, which takes again all that the document has taken.
class PrinterDevice {
public:
    virtual ~PrinterDevice() = default;
    // While a Write waits for the printer, a device asks `check` at least
    // every 100 ms and after every signal, and throws PrinterWaitAbandoned
    // once it says yes.
    void SetGiveUpCheck(PrinterGiveUpCheck check) { giveUp_ = std::move(check); }
    // Throws PrinterError (68 when there is no device or it cannot be opened).
    virtual void Open() = 0;
    virtual bool IsOpen() const = 0;
    // Sends all of `bytes` or throws PrinterError, whose Written() says how
    // many of them were sent. Needs an open device.
    virtual void Write(std::string_view bytes) = 0;
    // Sends what Write has kept back (see PagedDevice); a device that keeps
    // nothing back has nothing to send. Throws PrinterError as Write does;
    // calling it again sends from the first byte the printer did not take.
    virtual void Flush() {}
    // A new document called `title` (UTF-8, as a print job's name is) begins
    // with the next Write. Sends nothing.
    virtual void BeginDocument(std::string_view /*title*/) {}
    // Prints the document; nothing when it has taken no byte. Throws
    // PrinterError when it cannot: calling it again tries again.
    virtual void EndDocument() {}
    // The document stops here: what an open job holds is printed, nothing is
    // sent again, and the document is forgotten. Never throws.
    virtual void AbandonDocument() {}
    // On the way out of the program: the document is abandoned and every job
    // the device still holds back (cut off, never to be completed) is
    // cancelled. Bounded like every wait, and never throws.
    virtual void Settle() noexcept { AbandonDocument(); }

protected:
    // For the devices' wait loops: throws PrinterWaitAbandoned when the check says so.
    void GiveUpIfAsked() const {
        if (GiveUpAsked()) throw PrinterWaitAbandoned();
    }
    // The check's answer, for a wait that cannot throw where it asks.
    bool GiveUpAsked() const { return giveUp_ && giveUp_(); }

private:
    PrinterGiveUpCheck giveUp_;
};

// The printer's column rules over a device it does not own (the device must
// outlive it). The column counts printable bytes (32 and above) from 1; control
// bytes take no column. A line holds 80 columns: right after the 80th printable
// byte a line end (13 10) is inserted, and a text that does not fit in the rest
// of a line already begun starts on a new line.
//
// Every operation opens the device first while it is not open, so until an
// opening succeeds each one fails with the device's code (68). Every operation
// sends its bytes with one Write: when it fails, what the device took stays
// sent, the column is that after those bytes, and repeating the operation
// sends its text again from the start.
class LinePrinter {
public:
    static constexpr int kWidth = 80;

    explicit LinePrinter(PrinterDevice& device) : device_(device) {}
    LinePrinter(const LinePrinter&) = delete;
    LinePrinter& operator=(const LinePrinter&) = delete;

    // The text, then the line end.
    void PrintLine(std::string_view text = {});
    // The text without a line end.
    void Print(std::string_view text);
    // Spaces up to `column`. At that column nothing is sent; past it the line
    // ends first and column - 1 spaces follow. A column below 1 is taken as 1,
    // one beyond 80 as (column - 1) mod 80 + 1.
    void Tab(int column);
    // Byte 12 on a line of its own, as PrintLine("\f"): 12 13 10 at column 1.
    void FormFeed();

    // What the device has kept back goes out (PrinterDevice::Flush). The
    // report calls it as a page begins, so that a device that keeps the bytes
    // back sends the report a page at a time.
    void Flush() { device_.Flush(); }

    // The device's documents (PrinterDevice::BeginDocument and so on).
    void BeginDocument(std::string_view title) { device_.BeginDocument(title); }
    void EndDocument() { device_.EndDocument(); }
    void AbandonDocument() { device_.AbandonDocument(); }

    // The column the next printable byte takes, 1 to 80; 81 when a failure
    // came between a full line and its inserted line end (the next text then
    // begins a new line).
    int Column() const { return column_; }

private:
    PrinterDevice& device_;
    int column_ = 1;
};

// One document on a line printer: begun with the scope and abandoned when
// the scope ends (a report that stopped half-way prints what its job holds);
// once EndDocument has printed it, there is nothing left to abandon.
class PrinterDocument {
public:
    PrinterDocument(LinePrinter& printer, std::string_view title) : printer_(printer) {
        printer_.BeginDocument(title);
    }
    ~PrinterDocument() { printer_.AbandonDocument(); }
    PrinterDocument(const PrinterDocument&) = delete;
    PrinterDocument& operator=(const PrinterDocument&) = delete;

private:
    LinePrinter& printer_;
};

}  // namespace qx
