// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/printer/paged_device.h"

#include <stdexcept>
#include <utility>

namespace qx {

PagedDevice::PagedDevice(std::unique_ptr<PrinterDevice> device) : device_(std::move(device)) {
    device_->SetGiveUpCheck([this] { return GiveUpAsked(); });
}

PagedDevice::~PagedDevice() = default;

void PagedDevice::Write(std::string_view bytes) {
    if (!device_->IsOpen()) throw std::logic_error("printer: Write before Open");
    if (!kept_.empty() && kept_.size() + bytes.size() > kMostKept) {
        try {
            Flush();
        } catch (const PrinterError& error) {
            // None of this Write's bytes went out.
            throw PrinterError(error.Code(), error.Reason());
        }
    }
    kept_.append(bytes);
}

void PagedDevice::Flush() {
    if (kept_.empty()) return;
    lastFlushFailed_ = true;
    try {
        if (!device_->IsOpen()) device_->Open();
        device_->Write(kept_);
    } catch (const PrinterError& error) {
        kept_.erase(0, error.Written());
        throw;
    }
    kept_.clear();
    lastFlushFailed_ = false;
}

void PagedDevice::BeginDocument(std::string_view title) {
    kept_.clear();
    lastFlushFailed_ = false;
    device_->BeginDocument(title);
}

void PagedDevice::EndDocument() {
    Flush();
    device_->EndDocument();
}

void PagedDevice::AbandonDocument() {
    if (!lastFlushFailed_) {
        try {
            Flush();
        } catch (const PrinterError&) {
        } catch (const PrinterWaitAbandoned&) {
        }
    }
    kept_.clear();
    lastFlushFailed_ = false;
    device_->AbandonDocument();
}

void PagedDevice::Settle() noexcept {
    AbandonDocument();
    device_->Settle();
}

}  // namespace qx
