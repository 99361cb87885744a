// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program as one station of a club (--club DIR), or checking its own log
// for dupes alone (--dupes): the station claimed before the terminal is taken,
// the other stations' logs read, then, once the main window is up, the dupe
// notice on the notice line, the club folder watched and the station mark
// written anew every minute with the clock comparison.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/syncthing_status.h"
#include "log/club/club.h"
#include "log/club/station_keeper.h"
#include "log/contact_store.h"
#include "log/dupe_notices.h"
#include "log/logbook.h"
#include "log/on_air_notices.h"
#include "log/own_contacts_index.h"
#include "platform/forms/toolkit.h"
#include "platform/forms/window.h"

namespace qx {

struct ClubChoice {
    std::string club;    // the club folder, or empty
    bool dupes = false;  // the dupe notice without a club folder
    bool takeOver = false;
    std::string laptop;  // empty: this laptop's own name
    // Whether the club has been in touch, asked before a leftover mark of
    // this laptop is taken back: this laptop's Syncthing.
    std::function<ClubContact(const std::string& club)> askClub = AskSyncthing;
    bool fillExchange = false;  // Enter from Call fills an empty Exchange box
};

// The box before a leftover mark of this laptop is taken back while its
// Syncthing cannot tell that the club folder is up to date: another laptop
// may have taken the station over meanwhile.
std::string LeftoverMarkQuestion(const std::string& station, const StationMark& mark,
                                 const std::string& why);

// Why this laptop no longer writes the log, for its boxes and notices:
// "station b is held by tent-d since 14:05 UTC".
std::string StationHeldElsewhere(const std::string& station, const StationMark& holder);

// The station's name: the name of the folder the program runs in.
std::string ThisFolderName();

class ClubSession {
public:
    // Claims the station and reads the club; the refusal or the fault, for
    // standard error and exit code 1, or nothing. Call before the terminal.
    static Result<std::unique_ptr<ClubSession>, std::string> Open(const ClubChoice& choice,
                                                                  FileOps& ops = DefaultFileOps());

    // Puts the notice line, the watch and the timer to work on the loaded window.
    // Writing the log stops when another laptop holds the station.
    // `operatorCall` tells who is at the key, for the station's mark.
    void Attach(Toolkit& kit, MainForm& main, Logbook& book, NoticeLine& line,
                std::function<std::string()> operatorCall = {});
    // The check-partial file's calls (after Attach), listed with the club's.
    void CheckPartial(PartialCalls calls) { notices_->CheckPartial(std::move(calls)); }
    // The own contact being corrected (after Attach): no dupe of itself.
    void LeaveOutWhileCorrected(DupeNotices::CorrectedLine corrected) {
        notices_->LeaveOutWhileCorrected(club_.OwnStation(), std::move(corrected));
    }

    // Syncthing's conflict copies of the own log, for the message at start.
    const std::vector<std::string>& Conflicts() const { return club_.Conflicts(); }
    // Why the program ended without taking the station (the operator said No
    // to the leftover question, or a mark came in meanwhile); empty otherwise.
    const std::string& NotTaken() const { return notTaken_; }
    // The club folder's watch as the event loop has it; -1 when none.
    int WatchFd() const { return watchFd_; }
    // The stations skipped at start, with the reasons, for the same.
    std::vector<SkippedStation> Skipped() const { return club_.Skipped(); }
    // Whether the station file names this station the GOTA station (read now).
    bool AtGotaStation() const;

private:
    ClubSession(const ClubChoice& choice, std::string station, FileOps& ops);
    void Tick();
    void Watched();
    void SayMessages();
    void StopWhenHeldElsewhere();
    void MergeConflictCopies();
    void AskBeforeTakingTheLeftoverBack();
    void Keep();

    FileOps* ops_;
    std::string clubFolder_;
    std::string station_;
    Club club_;
    std::optional<StationKeeper> keeper_;
    // A leftover mark of this laptop waiting for the operator's word.
    std::optional<StationKeeper::ClaimPlan> pending_;
    std::string question_;
    bool takeOver_ = false;
    bool fillExchange_ = false;
    int questionTimer_ = -1;
    std::string notTaken_;
    std::optional<FoundMark> ownMark_;
    std::unique_ptr<OwnContactsIndex> own_;
    Toolkit* kit_ = nullptr;
    int watchFd_ = -1;
    NoticeLine* line_ = nullptr;
    Logbook* book_ = nullptr;
    std::vector<std::string> mergeFailed_;
    std::unique_ptr<DupeNotices> notices_;
    std::unique_ptr<OnAirNotices> onAir_;
    std::vector<ClubNews> said_;
};

}  // namespace qx
