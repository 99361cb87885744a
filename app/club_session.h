// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program as one station of a club (--club DIR), or checking its own log
// for dupes alone (--dupes): the station claimed before the terminal is taken,
// the other stations' logs read, then, once the main window is up, the dupe
// notice on the notice line, the club folder watched and the station mark
// written anew every minute with the clock comparison.
#include <memory>
#include <optional>
#include <string>

#include "log/club/club.h"
#include "log/club/station_keeper.h"
#include "log/contact_store.h"
#include "log/dupe_notices.h"
#include "log/own_contacts_index.h"
#include "platform/forms/toolkit.h"
#include "platform/forms/window.h"

namespace qx {

struct ClubChoice {
    std::string club;    // the club folder, or empty
    bool dupes = false;  // the dupe notice without a club folder
    bool takeOver = false;
    std::string laptop;  // empty: this laptop's own name
};

class ClubSession {
public:
    // Claims the station and reads the club; the refusal or the fault, for
    // standard error and exit code 1, or nothing. Call before the terminal.
    static Result<std::unique_ptr<ClubSession>, std::string> Open(const ClubChoice& choice,
                                                                  FileOps& ops = DefaultFileOps());

    // Puts the notice line, the watch and the timer to work on the loaded window.
    void Attach(Toolkit& kit, MainForm& main, ContactStore& contacts, NoticeLine& line);

    // Syncthing's conflict copies of the own log, for the message at start.
    const std::vector<std::string>& Conflicts() const { return club_.Conflicts(); }
    // The stations skipped at start, with the reasons, for the same.
    std::vector<SkippedStation> Skipped() const { return club_.Skipped(); }
    // Whether the station file names this station the GOTA station (read now).
    bool AtGotaStation() const;

private:
    ClubSession(const ClubChoice& choice, std::string station, FileOps& ops);
    void Tick();
    void Watched();
    void SayMessages();

    FileOps* ops_;
    std::string clubFolder_;
    std::string station_;
    Club club_;
    std::optional<StationKeeper> keeper_;
    std::optional<FoundMark> ownMark_;
    std::unique_ptr<OwnContactsIndex> own_;
    Toolkit* kit_ = nullptr;
    int watchFd_ = -1;
    NoticeLine* line_ = nullptr;
    std::unique_ptr<DupeNotices> notices_;
    std::vector<ClubNews> said_;
};

}  // namespace qx
