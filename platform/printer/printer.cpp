// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/printer/printer.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace qx {

namespace {

const char* ConditionName(int code) {
    switch (code) {
        case kPrinterTimeout: return "Device timeout";
        case kPrinterDeviceFault: return "Device fault";
        case kPrinterOutOfPaper: return "Out of paper";
        case kPrinterIoError: return "Device I/O error";
        case kPrinterUnavailable: return "Device unavailable";
        default: return "Printer error";
    }
}

bool TakesColumn(char byte) { return static_cast<unsigned char>(byte) >= 32; }

int PrintableWidth(std::string_view text) {
    return static_cast<int>(std::count_if(text.begin(), text.end(), TakesColumn));
}

// The bytes of one operation, with the column after each of them, so that the
// column after a partly sent operation is known.
class Layout {
public:
    explicit Layout(int column) : start_(column), column_(column) {}

    void Text(std::string_view text) {
        if (column_ > 1 && column_ - 1 + PrintableWidth(text) > LinePrinter::kWidth) {
            LineEnd();
        }
        for (char byte : text) {
            if (!TakesColumn(byte)) {
                Put(byte, column_);
                continue;
            }
            Put(byte, column_ + 1);
            if (column_ > LinePrinter::kWidth) LineEnd();
        }
    }

    void LineEnd() {
        Put('\r', 1);
        Put('\n', 1);
    }

    int Column() const { return column_; }
    const std::string& Bytes() const { return bytes_; }
    int ColumnAfter(std::size_t sent) const {
        return sent == 0 ? start_ : columnAfter_[std::min(sent, columnAfter_.size()) - 1];
    }

private:
    void Put(char byte, int columnAfter) {
        bytes_.push_back(byte);
        columnAfter_.push_back(columnAfter);
        column_ = columnAfter;
    }

    int start_;
    int column_;
    std::string bytes_;
    std::vector<int> columnAfter_;
};

void Send(PrinterDevice& device, int& column, const Layout& layout) {
    if (!device.IsOpen()) device.Open();
    if (layout.Bytes().empty()) return;
    try {
        device.Write(layout.Bytes());
    } catch (const PrinterError& error) {
        column = layout.ColumnAfter(error.Written());
        throw;
    }
    column = layout.Column();
}

}  // namespace

PrinterError::PrinterError(int code, std::string reason, std::size_t written)
    : code_(code), reason_(std::move(reason)), written_(written) {
    what_ = std::string(ConditionName(code)) + " (" + std::to_string(code) + ")";
    if (!reason_.empty()) what_ += ": " + reason_;
}

void LinePrinter::PrintLine(std::string_view text) {
    Layout layout(column_);
    layout.Text(text);
    layout.LineEnd();
    Send(device_, column_, layout);
}

void LinePrinter::Print(std::string_view text) {
    Layout layout(column_);
    layout.Text(text);
    Send(device_, column_, layout);
}

void LinePrinter::Tab(int column) {
    const int target = column < 1 ? 1 : (column - 1) % kWidth + 1;
    Layout layout(column_);
    if (column_ > target) layout.LineEnd();
    layout.Text(std::string(target - layout.Column(), ' '));
    Send(device_, column_, layout);
}

void LinePrinter::FormFeed() { PrintLine("\f"); }

}  // namespace qx
