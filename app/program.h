// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program: the main window and its procedures, start-up, the two modes,
// the About window and the end. The state lives in the controls; this class
// only wires the windows to their procedures. The contacts live in the
// logbook's contact store, which the contact list shows; the program and its
// features record and delete through the logbook.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/keyer_binding.h"
#include "app/rig/rig_follower.h"
#include "app/rig/rig_poller.h"
#include "log/contact_entry.h"
#include "log/contact_store.h"
#include "log/entry_checks.h"
#include "log/find_delete.h"
#include "log/logbook.h"
#include "log/main_form.h"
#include "log/notice_line.h"
#include "log/wsjtx/wsjtx_feed.h"
#include "platform/forms/toolkit.h"
#include "platform/printer/printer.h"
#include "platform/text/clock.h"
#include "report/field_day_report.h"

namespace qx {

// The name the program shows for itself: the boxes' default title, the
// terminal's size notice, the messages at start-up.
inline constexpr const char* kProgramName = "Quorvex";

class Program {
public:
    // `book` is made before the program and ended after it: the contact
    // list shows its store to the end.
    Program(Backend& backend, Clock& clock, LinePrinter& printer, Logbook& book);

    // Creates the main window, runs Quorvex_Load and shows the window in
    // log-entry mode with the focus in Text1. Throws LogUnreadable when the log
    // exists but cannot be read.
    void Start();
    // After Start: the band/mode box follows the radio, asked from a thread
    // of its own; the notice line speaks for it.
    void FollowRig(const RigConnection& rig);
    // After FollowRig, when a radio is set: the messages on F1-F8 (the
    // radio keys the CW of --keyer rig and the PTT of the voice messages).
    void StartKeyer(KeyerSetup setup);
    KeyerBinding* Keyer() { return keyer_.get(); }
    // The event loop, until Exit, the main window is closed or a signal;
    // then the contacts WSJT-X sent that the loop had not read yet are logged.
    void Run();

    Toolkit& Kit() { return kit_; }
    // The contacts: a line inserted here is in the contact list at the next
    // frame (it is not written to the log).
    ContactStore& Contacts() { return book_.Contacts(); }
    const LogFile& Log() const { return book_.File(); }
    Logbook& Book() { return book_; }
    // The notice line of log-entry mode, where the DUPE notice, the radio,
    // WSJT-X and the club each speak in a slot of their own.
    NoticeLine& Notice() { return *notice_; }
    // The log's line of the contact being corrected in the boxes; null when none is.
    const std::string* LineBeingCorrected() const;
    // Where Record tells the operator that it read the log again (another
    // program had changed it): at first the notice line. (Delete, in search
    // mode, says it in a box.)
    void SetTell(const std::function<void(const std::string&)>& tell);
    Window& Main() { return *main_; }
    // The main window's controls, by type; after Start.
    MainForm& Form() { return *form_; }
    Window* About() { return about_; }

    // Logs the contacts WSJT-X sends to `address` ("[ADDR:]PORT", already
    // checked), from the event loop on. When it cannot be listened on, the
    // notice line says so (loud) and the program runs on without it.
    void ListenToWsjtx(const wsjtx::ListenAddress& address);
    // The feed, once listening; for tests.
    const WsjtxFeed* Wsjtx() const { return wsjtx_.get(); }

    void Quorvex_Load();
    void ctlsearch_Click();
    void ctllog_Click();
    // Alt+C in search mode: the contact Find selected, loaded into the
    // log-entry boxes to be corrected in place; Esc leaves it as it was.
    void Correct_Press();
    void ctlexit_Click();
    void ctlabout_Click();
    void Command1_Click();

private:
    void Bind();

    Logbook& book_;
    Toolkit kit_;
    Clock& clock_;
    LinePrinter& printer_;
    Window* main_ = nullptr;
    Window* about_ = nullptr;
    std::unique_ptr<MainForm> form_;
    // The store's lines as the report reads them.
    std::unique_ptr<ItemSource> reportContacts_;
    std::unique_ptr<ContactEntry> entry_;
    std::unique_ptr<FindDelete> findDelete_;
    std::unique_ptr<FieldDayReport> report_;
    std::unique_ptr<NoticeLine> notice_;
    std::unique_ptr<EntryChecks> entryChecks_;
    std::vector<Listening> keys_;
    Listening escape_;  // while a contact is being corrected
    std::unique_ptr<RigFollower> rigFollower_;
    // Ended first: its descriptor leaves the event loop before it closes.
    std::unique_ptr<RigPoller> rigPoller_;
    std::unique_ptr<WsjtxFeed> wsjtx_;
    // Ended before the radio's poller: its last act releases the PTT
    // through the poller, which then carries that out as it stops.
    std::unique_ptr<KeyerBinding> keyer_;
};

}  // namespace qx
