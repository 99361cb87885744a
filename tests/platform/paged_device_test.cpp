// SPDX-License-Identifier: GPL-3.0-or-later
// The printer device that sends a page at a time: what it keeps, what goes out
// at Flush, and where a failed Flush goes on from.
#include "platform/printer/paged_device.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/testing/fake_printer.h"

namespace qx {
namespace {

class PagedDeviceTest : public ::testing::Test {
protected:
    PagedDeviceTest() {
        auto fake = std::make_unique<FakePrinterDevice>();
        device = fake.get();
        paged = std::make_unique<PagedDevice>(std::move(fake));
        paged->Open();
    }

    FakePrinterDevice* device;
    std::unique_ptr<PagedDevice> paged;
};

TEST_F(PagedDeviceTest, WritesAreKeptAndSentInOneWriteAtFlush) {
    paged->Write("K1ABC\r\n");
    paged->Write("W1AW\r\n");
    EXPECT_EQ(device->WriteAttempts(), 0);
    EXPECT_EQ(paged->Kept(), 13u);
    paged->Flush();
    paged->Flush();  // nothing kept: nothing sent
    EXPECT_EQ(device->WriteAttempts(), 1);
    EXPECT_EQ(device->Bytes(), "K1ABC\r\nW1AW\r\n");
    EXPECT_EQ(paged->Kept(), 0u);
}

TEST_F(PagedDeviceTest, FailedFlushGoesOnFromTheFirstByteThePrinterDidNotTake) {
    const std::string page = "\f\r\nDate: 06-27-2026\r\nK1ABC      3A CT\r\n";
    for (const std::size_t accepted :
         {std::size_t{0}, std::size_t{1}, std::size_t{20}, page.size() - 1}) {
        auto owned = std::make_unique<FakePrinterDevice>();
        FakePrinterDevice* fake = owned.get();
        PagedDevice run(std::move(owned));
        run.Open();
        run.Write(page);
        fake->FailAtWrite(1, kPrinterOutOfPaper, accepted);
        fake->FailAtWrite(2, kPrinterDeviceFault);
        try {
            run.Flush();
            ADD_FAILURE() << "no failure after " << accepted;
        } catch (const PrinterError& error) {
            EXPECT_EQ(error.Code(), kPrinterOutOfPaper);
            EXPECT_EQ(error.Written(), accepted);
        }
        EXPECT_EQ(run.Kept(), page.size() - accepted);
        EXPECT_THROW(run.Flush(), PrinterError);
        run.Flush();
        EXPECT_EQ(fake->Bytes(), page) << "after " << accepted;
        EXPECT_EQ(run.Kept(), 0u);
    }
}

TEST_F(PagedDeviceTest, TooMuchKeptIsSentByTheWriteAndItsFailureSendsNoneOfThatWrite) {
    const std::string kept(PagedDevice::kMostKept - 3, 'a');
    paged->Write(kept);
    device->FailAtWrite(1, kPrinterTimeout, 10);
    try {
        paged->Write("bcdef");
        ADD_FAILURE() << "no failure";
    } catch (const PrinterError& error) {
        EXPECT_EQ(error.Code(), kPrinterTimeout);
        // What LinePrinter counts its column by: none of "bcdef" went out.
        EXPECT_EQ(error.Written(), 0u);
    }
    EXPECT_EQ(paged->Kept(), kept.size() - 10);
    paged->Write("bcdef");  // the step again
    EXPECT_EQ(device->Bytes().size(), 10u);
    paged->Flush();
    EXPECT_TRUE(device->Bytes() == kept + "bcdef");
    EXPECT_EQ(device->WriteAttempts(), 2);
}

TEST_F(PagedDeviceTest, EndAndAbandonSendWhatIsKeptButNotAfterAFailedFlush) {
    paged->Write("whole\r\n");
    paged->EndDocument();
    EXPECT_EQ(device->Bytes(), "whole\r\n");

    // The program ends between two steps: what the report printed stays printed.
    paged->Write("printed\r\n");
    paged->AbandonDocument();
    EXPECT_EQ(device->Bytes(), "whole\r\nprinted\r\n");

    // No to a failed page: nothing more is sent.
    device->ClearBytes();
    paged->Write("cut off\r\n");
    device->FailAtWrite(1, kPrinterOutOfPaper, 3);
    EXPECT_THROW(paged->Flush(), PrinterError);
    paged->AbandonDocument();
    EXPECT_EQ(device->Bytes(), "cut");
    EXPECT_EQ(paged->Kept(), 0u);
    EXPECT_EQ(device->WriteAttempts(), 3);
}

TEST(PagedDevice, TheDeviceBehindAsksTheGiveUpCheck) {
    // A device whose Write waits: it asks the check, as a stalled printer does.
    class Waiting final : public PrinterDevice {
    public:
        void Open() override { open_ = true; }
        bool IsOpen() const override { return open_; }
        void Write(std::string_view) override { GiveUpIfAsked(); }

    private:
        bool open_ = false;
    };
    PagedDevice paged(std::make_unique<Waiting>());
    bool quit = false;
    paged.SetGiveUpCheck([&] { return quit; });
    paged.Open();
    paged.Write("x");
    paged.Flush();
    paged.Write("y");
    quit = true;
    EXPECT_THROW(paged.Flush(), PrinterWaitAbandoned);
    EXPECT_THROW(PagedDevice(std::make_unique<Waiting>()).Write("z"), std::logic_error);
}

}  // namespace
}  // namespace qx
