// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/program.h"

#include "app/quorvex_form.h"
#include "log/band_modes.h"
#include "log/contact_list.h"
#include "log/log_procedures.h"
#include "platform/forms/command_button.h"
#include "platform/forms/label.h"

namespace qx {

Program::Program(Backend& backend, Clock& clock, LinePrinter& printer, LogFile& log)
    : kit_(backend, kProgramName), clock_(clock), printer_(printer), log_(log) {
    kit_.SetFileSystem(log.Ops(), log.Directory());
}

void Program::Start() {
    main_ = &kit_.Create(QuorvexWindow());
    kit_.SetMainWindow(*main_);
    Bind();
    Quorvex_Load();
    kit_.Show(*main_);
}

void Program::FollowRig(const RigConnection& rig) {
    rigFollower_ = std::make_unique<RigFollower>(*main_, *notice_, RigName(rig));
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
    keyer_ = std::make_unique<KeyerBinding>(kit_, *main_, *notice_, std::move(setup),
                                            rigPoller_.get(), log_.Ops());
}

void Program::Run() {
    kit_.Run();
    if (wsjtx_) wsjtx_->TakeWaiting();
}

void Program::Bind() {
    ShowContacts(Get<ListBox>("List1"), contacts_);
    entry_ = std::make_unique<ContactEntry>(*main_, clock_, log_, contacts_);
    entry_->Bind();
    findDelete_ = std::make_unique<FindDelete>(*main_, contacts_, log_);
    findDelete_->Bind();
    report_ = std::make_unique<FieldDayReport>(*main_, printer_, clock_);
    notice_ = std::make_unique<NoticeLine>(*main_);
    // Record says on the notice line that it read the log again.
    SetTell([this](const std::string& text) { notice_->Set(NoticeSlot::event, text); });

    struct MenuBinding {
        const char* item;
        void (Program::*procedure)();
    };
    static constexpr MenuBinding kMenu[] = {
        {"ctlsearch", &Program::ctlsearch_Click},
        {"ctllog", &Program::ctllog_Click},
        {"ctlabout", &Program::ctlabout_Click},
        {"ctlexit", &Program::ctlexit_Click},
    };
    for (const auto& b : kMenu)
        Get<MenuItem>(b.item).Click = [this, p = b.procedure] { (this->*p)(); };
    Get<MenuItem>("ctlreports").Click = [this] {
        // The report goes through List1 by index, and its boxes run the
        // event loop: contacts that come in meanwhile wait for its end.
        const ContactStore::Hold hold(contacts_);
        report_->ctlreports_Click();
    };
}

void Program::ListenToWsjtx(const wsjtx::ListenAddress& address) {
    auto opened = wsjtx::UdpListener::Open(address);
    if (!opened.ok()) return notice_->Set(NoticeSlot::wsjtxProblem, opened.error().Notice(), true);
    wsjtx_ = std::make_unique<WsjtxFeed>(
        std::move(opened.value()), log_, contacts_,
        [this](std::string_view text, bool loud) { notice_->Set(NoticeSlot::event, text, loud); });
    kit_.AddSource(wsjtx_->Fd(), [this] { wsjtx_->OnReadable(); });
}

void Program::SetTell(const std::function<void(const std::string&)>& tell) { entry_->Tell = tell; }

void Program::Quorvex_Load() {
    Get<ListBox>("List1").SetVisible(0);
    Get<Label>("Label1").SetVisible(0);
    Get<CommandButton>("Cmdfind").SetVisible(0);
    Get<CommandButton>("cmddelentry").SetVisible(0);
    Get<Label>("Label1").SetCaption(Get<Label>("Label2").Caption());
    ListBox& List2 = Get<ListBox>("List2");
    for (const auto& name : BandModeTable()) List2.AddItem(name);
    LoadLog(contacts_, log_);
}

void Program::ctlsearch_Click() {
    for (const char* name : {"Text2", "Text3", "Text4", "Text5"}) Get<TextBox>(name).SetVisible(0);
    Get<CommandButton>("Cmdrec").SetVisible(0);
    Get<CommandButton>("Cmdfind").SetVisible(-1);
    Get<CommandButton>("cmddelentry").SetVisible(-1);
    Label& Label2 = Get<Label>("Label2");
    Label2.SetWidth(8);
    Label2.SetCaption("Contact Call");
    Get<ListBox>("List1").SetVisible(-1);
    Get<Label>("Label1").SetVisible(-1);
    notice_->ShowInLogEntryMode(false);
    Get<TextBox>("Text1").SetFocus();
}

void Program::ctllog_Click() {
    for (const char* name : {"Text2", "Text3", "Text4", "Text5"}) Get<TextBox>(name).SetVisible(-1);
    Get<CommandButton>("Cmdrec").SetVisible(-1);
    Get<CommandButton>("Cmdfind").SetVisible(0);
    Get<CommandButton>("cmddelentry").SetVisible(0);
    Label& Label2 = Get<Label>("Label2");
    Label2.SetWidth(69);
    Label2.SetCaption(Get<Label>("Label1").Caption());
    Get<ListBox>("List1").SetVisible(0);
    Get<Label>("Label1").SetVisible(0);
    notice_->ShowInLogEntryMode(true);
    Get<TextBox>("Text1").SetFocus();
}

void Program::ctlexit_Click() { kit_.EndProgram(); }

void Program::ctlabout_Click() {
    if (!about_) {
        about_ = &kit_.Create(QxaboutWindow());
        about_->Get<CommandButton>("Command1").Click = [this] { Command1_Click(); };
    }
    kit_.Show(*about_);
    about_->Get<CommandButton>("Command1").SetFocus();
}

void Program::Command1_Click() {
    kit_.Hide(*about_);
    Get<TextBox>("Text1").SetFocus();
}

}  // namespace qx
