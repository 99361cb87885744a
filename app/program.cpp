// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/program.h"

#include "app/quorvex_form.h"
#include "core/band_modes.h"
#include "log/contact_list.h"
#include "log/log_messages.h"
#include "log/log_procedures.h"

namespace qx {

Program::Program(Backend& backend, Clock& clock, LinePrinter& printer, Logbook& book)
    : book_(book), kit_(backend, kProgramName), clock_(clock), printer_(printer) {
    kit_.SetFileSystem(book.File().Ops(), book.File().Directory());
}

void Program::Start() {
    main_ = &kit_.Create(QuorvexWindow());
    kit_.SetMainWindow(*main_);
    form_ = std::make_unique<MainForm>(*main_);
    Bind();
    Quorvex_Load();
    kit_.Show(*main_);
}

void Program::FollowRig(const RigConnection& rig) {
    rigFollower_ = std::make_unique<RigFollower>(*form_, *notice_, RigName(rig));
    rigFollower_->Bind();
    rigPoller_ = std::make_unique<RigPoller>(rig);
    kit_.AddSource(rigPoller_->ReadyFd(), [this] {
        const RigReading reading = rigPoller_->Take();
        if (keyer_) keyer_->RadioSaid(reading);
        rigFollower_->Take(reading);
    });
    kit_.SetAfterEvent([this] { rigFollower_->FocusMayHaveMoved(); });
}

void Program::StartKeyer(KeyerSetup setup) {
    keyer_ = std::make_unique<KeyerBinding>(kit_, *form_, *notice_, std::move(setup),
                                            rigPoller_.get(), book_.File().Ops());
}

void Program::Run() {
    kit_.Run();
    if (wsjtx_) wsjtx_->TakeWaiting();
}

void Program::Bind() {
    MainForm& f = *form_;
    ShowContacts(f.List1, book_.Contacts());
    entry_ = std::make_unique<ContactEntry>(f, clock_, book_);
    entry_->Bind();
    findDelete_ = std::make_unique<FindDelete>(f, book_);
    findDelete_->Bind();
    reportContacts_ = ContactLines(book_.Contacts());
    report_ = std::make_unique<FieldDayReport>(
        ReportControls{*main_, f.List1, f.List2, f.Text6, f.txtpage}, *reportContacts_, printer_,
        clock_);
    notice_ = std::make_unique<NoticeLine>(f.Notice, f.List2);
    entryChecks_ = std::make_unique<EntryChecks>(f, *notice_);
    entryChecks_->Bind();
    // Record says on the notice line that it read the log again.
    SetTell([this](const std::string& text) { notice_->Set(NoticeSlot::event, text); });

    // The program lives as long as its windows: its procedures listen for good.
    f.ctlsearch.Click.ListenForLife([this] { ctlsearch_Click(); });
    f.ctllog.Click.ListenForLife([this] { ctllog_Click(); });
    f.ctlabout.Click.ListenForLife([this] { ctlabout_Click(); });
    f.ctlexit.Click.ListenForLife([this] { ctlexit_Click(); });
    keys_.push_back(main_->Keys().Bind(KeyChord::AltLetter('c'), "correct the contact found",
                                       [this] { Correct_Press(); }));
    entry_->CorrectionEnded = [this](int index) {
        escape_ = {};
        ctlsearch_Click();
        if (index >= 0) form_->List1.SetListIndex(index);
    };
    f.ctlreports.Click.ListenForLife([this] {
        // The report goes through the store by index, and its boxes run the
        // event loop: contacts that come in meanwhile wait for its end.
        const ContactStore::Hold hold(book_.Contacts());
        report_->ctlreports_Click();
    });
}

void Program::ListenToWsjtx(const wsjtx::ListenAddress& address) {
    auto opened = wsjtx::UdpListener::Open(address);
    if (!opened.ok()) return notice_->Set(NoticeSlot::wsjtxProblem, opened.error().Notice(), true);
    wsjtx_ = std::make_unique<WsjtxFeed>(
        std::move(opened.value()), book_,
        [this](std::string_view text, bool loud) { notice_->Set(NoticeSlot::event, text, loud); });
    kit_.AddSource(wsjtx_->Fd(), [this] { wsjtx_->OnReadable(); });
}

void Program::SetTell(const std::function<void(const std::string&)>& tell) { entry_->Tell = tell; }

void Program::Quorvex_Load() {
    MainForm& f = *form_;
    f.List1.SetVisible(0);
    f.Label1.SetVisible(0);
    f.Cmdfind.SetVisible(0);
    f.cmddelentry.SetVisible(0);
    f.Label1.SetCaption(f.Label2.Caption());
    for (const auto& name : BandModeTable()) f.List2.AddItem(name);
    book_.Load();
}

void Program::ctlsearch_Click() {
    MainForm& f = *form_;
    entry_->CancelCorrection();
    for (TextBox* box : {&f.Text2, &f.Text3, &f.Text4, &f.Text5}) box->SetVisible(0);
    f.Cmdrec.SetVisible(0);
    f.Cmdfind.SetVisible(-1);
    f.cmddelentry.SetVisible(-1);
    f.Label2.SetWidth(8);
    f.Label2.SetCaption("Contact Call");
    f.List1.SetVisible(-1);
    f.Label1.SetVisible(-1);
    notice_->ShowInLogEntryMode(false);
    f.Text1.SetFocus();
}

void Program::ctllog_Click() {
    MainForm& f = *form_;
    entry_->CancelCorrection();
    for (TextBox* box : {&f.Text2, &f.Text3, &f.Text4, &f.Text5}) box->SetVisible(-1);
    f.Cmdrec.SetVisible(-1);
    f.Cmdfind.SetVisible(0);
    f.cmddelentry.SetVisible(0);
    f.Label2.SetWidth(69);
    f.Label2.SetCaption(f.Label1.Caption());
    f.List1.SetVisible(0);
    f.Label1.SetVisible(0);
    notice_->ShowInLogEntryMode(true);
    f.Text1.SetFocus();
}

void Program::Correct_Press() {
    MainForm& f = *form_;
    // Log-entry mode hides the list: there is no contact found to correct.
    if (!f.List1.Shown()) return;
    if (f.List1.ListIndex() == -1) {
        kit_.MessageBox("YOU MUST FIRST FIND AN ENTRY\r\nBEFORE YOU CAN CORRECT IT.", Buttons::OK,
                        kCorrectionTitle);
        f.Text1.SetFocus();
        return;
    }
    const std::string line(f.List1.Text());
    if (!SplitContactLine(line)) {
        kit_.MessageBox(
            "THIS ENTRY CANNOT BE CORRECTED HERE:\r\nits time stamp is not "
            "HH:MM:SS MM-DD-YYYY.",
            Buttons::OK, kCorrectionTitle);
        f.Text1.SetFocus();
        return;
    }
    ctllog_Click();
    entry_->BeginCorrection(line);
    // Esc is the correction's only while it lasts.
    escape_ = main_->Keys().Bind({Key::Escape}, "leave the contact being corrected as it was",
                                 [this] { entry_->CancelCorrection(); });
}

void Program::ctlexit_Click() { kit_.EndProgram(); }

void Program::ctlabout_Click() {
    if (!about_) {
        about_ = &kit_.Create(QxaboutWindow());
        about_->Get<CommandButton>("Command1").Click.ListenForLife([this] { Command1_Click(); });
    }
    kit_.Show(*about_);
    about_->Get<CommandButton>("Command1").SetFocus();
}

void Program::Command1_Click() {
    kit_.Hide(*about_);
    form_->Text1.SetFocus();
}

const std::string* Program::LineBeingCorrected() const { return entry_->CorrectedLine(); }

}  // namespace qx
