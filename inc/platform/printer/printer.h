#pragma once
// The line printer: a device that takes bytes, and the column rules the report
// prints by. LinePrinter turns "print a line", "print without line end", "tab
// to column n" and "form feed" into bytes for an 80-column printer and sends
// them, code page 850 as they are, to a PrinterDevice. A failure reaches the
// caller as a PrinterError with the classic code; nothing here shows, retries,
// sleeps or exits.
#include <cstddef>
#include <exception>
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

// Where the bytes go. Open is called before the first Write; a device, once
// open, stays open until it is destroyed.
class PrinterDevice {
public:
    virtual ~PrinterDevice() = default;
    // Throws PrinterError (68 when there is no device or it cannot be opened).
    virtual void Open() = 0;
    virtual bool IsOpen() const = 0;
    // Sends all of `bytes` or throws PrinterError, whose Written() says how
    // many of them were sent. Needs an open device.
    virtual void Write(std::string_view bytes) = 0;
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

    // The column the next printable byte takes, 1 to 80; 81 when a failure
    // came between a full line and its inserted line end (the next text then
    // begins a new line).
    int Column() const { return column_; }

private:
    PrinterDevice& device_;
    int column_ = 1;
};

}  // namespace qx
