// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A printer device in front of another that keeps what is written and sends it
// at Flush, so that a report reaches the printer a page at a time: one write
// of some kilobytes where there would be one a printed line.
//
// Write only keeps the bytes (past kMostKept it sends what it kept first);
// Flush sends all that is kept in one Write of the device behind. When that
// fails, what the printer took is gone from the kept bytes and the error is
// the device's: calling Flush again sends from the first byte the printer did
// not take (a print job cut off takes none of them: the device behind begins
// its new job with what the document had taken before). EndDocument flushes
// first. AbandonDocument sends what is kept unless the last Flush failed (the
// operator said No to it, or the program is ending): the lines the report had
// printed stay printed and nothing is sent again. A failure of the bytes kept
// from earlier Writes reaches a later Write as the device's error with none of
// that Write's bytes sent.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/printer/printer.h"

namespace qx {

class PagedDevice final : public PrinterDevice {
public:
    // The most bytes kept before a Write sends them by itself; a page of the
    // report is under 5 KB.
    static constexpr std::size_t kMostKept = 64 * 1024;

    // `device` is asked this device's give-up check.
    explicit PagedDevice(std::unique_ptr<PrinterDevice> device);
    ~PagedDevice() override;
    PagedDevice(const PagedDevice&) = delete;
    PagedDevice& operator=(const PagedDevice&) = delete;

    void Open() override { device_->Open(); }
    bool IsOpen() const override { return device_->IsOpen(); }
    void Write(std::string_view bytes) override;
    void Flush() override;
    void BeginDocument(std::string_view title) override;
    void EndDocument() override;
    void AbandonDocument() override;
    void Settle() noexcept override;

    // The bytes kept, not yet sent.
    std::size_t Kept() const { return kept_.size(); }

private:
    std::unique_ptr<PrinterDevice> device_;
    std::string kept_;
    bool lastFlushFailed_ = false;
};

}  // namespace qx
