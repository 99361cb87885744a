// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/club_session.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <set>

#include "core/conflict_merge.h"
#include "core/log_file.h"
#include "core/station_file.h"
#include "log/club/club_clock.h"
#include "log/club/station_mark.h"

namespace qx {
namespace {

// The own log as a symbolic link into another station's folder of the club
// would give that station's log a second writer.
std::optional<std::string> LogLinkedIntoAnotherStation(const std::string& club, FileOps& ops) {
    const std::string log = JoinPath(".", FindLogName(".", ops));
    auto target = FollowLinks(ops, log);
    if (!target) return std::nullopt;
    const std::string folder = SplitPath(target.value()).directory;
    if (SameDirectory(ops, folder, ".")) return std::nullopt;
    const PathParts station = SplitPath(folder);
    if (!SameDirectory(ops, station.directory, club)) return std::nullopt;
    return "the log " + log + " is a link to " + target.value() + ", in station " + station.name +
           "'s folder. Each station's log has one writer: remove the link and start "
           "here with a log of this station's own.";
}

// What the band map needs of station.toml: the class, and the station
// folders it names as GOTA stations (each a dupe set of its own, as
// quorvex-fd scores them).
ClubClass ClubClassOf(const std::optional<fd::Station>& stationFile) {
    ClubClass found;
    if (stationFile) {
        found.fieldDayClass = stationFile->fieldDayClass;
        found.transmitters = fd::TransmittersOf(*stationFile);
        for (const auto& [name, settings] : stationFile->stations)
            if (settings.gota) found.gota.insert(name);
    }
    return found;
}

}  // namespace

std::string ThisFolderName() {
    char* real = ::realpath(".", nullptr);
    if (!real) return "this station";
    std::string path(real);
    std::free(real);
    const std::string name = SplitPath(path).name;
    return name.empty() ? path : name;
}

bool ClubSession::AtGotaStation() const {
    return ClubClassOf(fd::ReadClubStationFile(clubFolder_, *ops_)).gota.count(station_) > 0;
}

ClubSession::ClubSession(const ClubChoice& choice, std::string station, FileOps& ops)
    : ops_(&ops),
      clubFolder_(choice.club),
      station_(station),
      club_(choice.club, ".", std::move(station), ops) {}

Result<std::unique_ptr<ClubSession>, std::string> ClubSession::Open(const ClubChoice& choice,
                                                                    FileOps& ops) {
    std::unique_ptr<ClubSession> session(new ClubSession(choice, ThisFolderName(), ops));
    session->fillExchange_ = choice.fillExchange;
    if (!choice.club.empty()) {
        struct stat info {};
        const bool found = ops.Stat(choice.club.c_str(), &info) == 0;
        if (!found || !S_ISDIR(info.st_mode))
            return "the club folder " + choice.club + " cannot be used: " +
                   (found ? std::string("it is ") + std::string(FileKind(info.st_mode))
                          : std::string(std::strerror(errno))) +
                   "; give --club the folder Syncthing shares among the laptops";
        if (auto refusal = LogLinkedIntoAnotherStation(choice.club, ops)) return *refusal;
        session->keeper_.emplace(".", session->station_,
                                 choice.laptop.empty() ? ThisLaptopName() : choice.laptop, ops);
        const std::int64_t now = WallClockSeconds();
        auto plan = session->keeper_->Look(choice.takeOver, now);
        if (!plan) return plan.error();
        session->takeOver_ = choice.takeOver;
        if (plan.value().kind == StationKeeper::ClaimKind::leftover) {
            // A run of this laptop ended here; another laptop may have taken
            // the station over since, out of this laptop's reach.
            const ClubContact contact = choice.askClub(choice.club);
            if (!contact.upToDate) {
                session->question_ =
                    LeftoverMarkQuestion(session->station_, plan.value().found->mark, contact.why);
                session->pending_ = plan.value();
            }
        }
        if (!session->pending_) session->keeper_->Claim(plan.value(), now);
        session->ownMark_ = session->keeper_->Last();
    }
    if (!choice.club.empty())
        session->club_.Index().SetGotaStations(
            ClubClassOf(fd::ReadClubStationFile(choice.club, ops)).gota, session->station_);
    session->club_.Start();
    return session;
}

std::string LeftoverMarkQuestion(const std::string& station, const StationMark& mark,
                                 const std::string& why) {
    const std::string clock = UtcText(mark.clock);  // "2026-06-27T18:05:03Z"
    return "Station " + station + "'s mark is this laptop's own,\r\nleft by a run that ended" +
           (mark.clock > 0 ? " (last " + clock.substr(11, 5) + " UTC)" : std::string()) +
           ".\r\nSyncthing cannot tell that the club has been\r\nin touch since: " + why +
           ".\r\nAnother laptop may have taken the station\r\nover meanwhile. Log here all the "
           "same?";
}

void ClubSession::Attach(Toolkit& kit, MainForm& main, Logbook& book, NoticeLine& line,
                         std::function<std::string()> operatorCall) {
    line_ = &line;
    book_ = &book;
    notices_ = std::make_unique<DupeNotices>(main, club_.Index(), line, kNoticeWidth);
    own_ = std::make_unique<OwnContactsIndex>(book.Contacts(), club_.Index(), club_.OwnStation(),
                                              [this] { notices_->Refresh(); });
    notices_->Bind();
    onAir_ =
        std::make_unique<OnAirNotices>(main, book.Contacts(), line, keeper_ ? &*keeper_ : nullptr,
                                       station_, std::move(operatorCall));
    onAir_->Bind();
    notices_->FillExchange(fillExchange_);
    if (keeper_ && keeper_->TookOverFrom())
        said_.push_back({ClubNews::Kind::tookOver, station_, keeper_->TookOverFrom()->laptop});
    SayMessages();
    kit_ = &kit;
    watchFd_ = club_.WatchFd();
    if (watchFd_ >= 0) kit.AddSource(watchFd_, [this] { Watched(); });
    if (club_.HasClubFolder())
        kit.AddTimer(std::chrono::seconds(1), [this] {
            if (club_.RecheckMissing()) notices_->Refresh();
            // A copy whose merge failed, or whose arrival the watch missed.
            club_.LookForConflicts();
            if (!club_.Conflicts().empty()) MergeConflictCopies();
            SayMessages();
            // Where this station is on the air, at most once a second.
            if (keeper_)
                if (auto mark = keeper_->WriteOnAir(WallClockSeconds())) ownMark_ = mark;
            onAir_->Show();
        });
    if (pending_) {
        // Asked once the screen is up; nothing is written until the answer.
        book.StopWriting("station " + station_ + " is not taken back yet");
        questionTimer_ = kit.AddTimer(std::chrono::milliseconds(1), [this] {
            kit_->RemoveTimer(questionTimer_);
            AskBeforeTakingTheLeftoverBack();
        });
        return;
    }
    Keep();
}

void ClubSession::Keep() {
    if (!keeper_) return;
    kit_->AddTimer(std::chrono::seconds(kMarkRefreshSeconds), [this] { Tick(); });
    Tick();
}

void ClubSession::AskBeforeTakingTheLeftoverBack() {
    const std::string title = "Station " + station_ + ":";
    if (kit_->MessageBox(question_, Buttons::YesNo, title) != Answer::Yes) {
        notTaken_ = "station " + station_ +
                    " was not taken back; nothing was written. Once the laptop is back in touch "
                    "with the club and the folder is up to date, start again.";
        kit_->EndProgram();
        return;
    }
    // Looked at again: a mark may have come in while the box was open.
    const std::int64_t now = WallClockSeconds();
    auto plan = keeper_->Look(takeOver_, now);
    if (!plan) {
        kit_->MessageBox(plan.error(), Buttons::OK, title);
        notTaken_ = plan.error();
        kit_->EndProgram();
        return;
    }
    keeper_->Claim(plan.value(), now);
    ownMark_ = keeper_->Last();
    pending_.reset();
    book_->StopWriting("");
    Keep();
}

void ClubSession::StopWhenHeldElsewhere() {
    if (!keeper_ || !keeper_->Holder() || !book_ || !book_->File().Stopped().empty()) return;
    book_->StopWriting(StationHeldElsewhere(station_, *keeper_->Holder()));
}

// The station's writer takes a conflict copy of its log in as soon as it
// sees it; a laptop that does not hold the station leaves it to the one that does.
void ClubSession::MergeConflictCopies() {
    if (!keeper_ || !keeper_->Last() || !keeper_->LostTo().empty() || !book_ ||
        !book_->File().Stopped().empty())
        return;
    for (ClubNews& news : club_.TakeNews()) said_.push_back(std::move(news));
    for (const std::string& name : club_.Conflicts()) {
        auto merged = book_->MergeConflictCopy(JoinPath(".", name));
        if (!merged) {
            // Tried again at the next look (Syncthing may have replaced the
            // log in between); said once a copy.
            if (std::find(mergeFailed_.begin(), mergeFailed_.end(), name) == mergeFailed_.end()) {
                mergeFailed_.push_back(name);
                said_.push_back({ClubNews::Kind::said, "", merged.error()});
            }
            continue;
        }
        std::erase(said_, ClubNews{ClubNews::Kind::conflictCopy, "", name});
        said_.push_back(
            {ClubNews::Kind::said, "", ConflictMergedNotice(name, merged.value().added)});
    }
    club_.LookForConflicts();
}

void ClubSession::Watched() {
    if (club_.OnWatchReadable()) notices_->Refresh();
    // Another laptop's mark is heard of the moment it arrives, not at the minute's refresh.
    if (keeper_ && keeper_->Check(WallClockSeconds())) {
        said_.push_back({ClubNews::Kind::said, "", keeper_->TakeMessage()});
        StopWhenHeldElsewhere();
    }
    if (!club_.Conflicts().empty()) MergeConflictCopies();
    SayMessages();
    // The club's station file, read once for the dupe sets, the band map and the zone.
    const std::optional<fd::Station> stationFile = fd::ReadClubStationFile(clubFolder_, *ops_);
    ClubClass clubClass = ClubClassOf(stationFile);
    if (club_.Index().SetGotaStations(clubClass.gota, station_)) notices_->Refresh();
    onAir_->SetClub(club_.Clocks(), std::move(clubClass));
    if (ownMark_) {
        // A mark that just arrived is compared at once.
        std::optional<ClubZone> zone;
        if (const auto& name = stationFile ? stationFile->timeZone : std::nullopt)
            if (auto offset = ZoneOffsetMinutes(*name, ownMark_->mark.clock))
                zone = ClubZone{*name, *offset};
        // Given again at each check while it holds, withdrawn when it no longer does.
        const std::vector<StationClock> others = club_.Clocks();
        const std::vector<std::string> clock = ClockNotices(*ownMark_, others, zone);
        if (!clock.empty())
            line_->Set(NoticeSlot::clock, clock.front(), true);
        else if (auto silence =
                     ClubSilence(*ownMark_, others, ThisUtcOffsetMinutes(ownMark_->mark.clock)))
            line_->Set(NoticeSlot::clock, *silence, false);
        else
            line_->Set(NoticeSlot::clock, "", true);
    }
    // Two laptops writing one log lose entries: the operator must see it
    // whatever else happens on the line.
    if (keeper_ && !keeper_->LostTo().empty())
        line_->Set(NoticeSlot::clock, keeper_->LostTo(), true);
}

void ClubSession::Tick() {
    if (auto mark = keeper_->Refresh(WallClockSeconds())) ownMark_ = mark;
    if (std::string message = keeper_->TakeMessage(); !message.empty())
        said_.push_back({ClubNews::Kind::said, "", std::move(message)});
    StopWhenHeldElsewhere();
    if (club_.KeepWatching()) notices_->Refresh();
    if (club_.WatchFd() != watchFd_) {
        // The club folder is back, under a new watch.
        if (watchFd_ >= 0) kit_->RemoveSource(watchFd_);
        watchFd_ = club_.WatchFd();
        if (watchFd_ >= 0) kit_->AddSource(watchFd_, [this] { Watched(); });
    }
    Watched();
}

void ClubSession::SayMessages() {
    for (ClubNews& news : club_.TakeNews()) said_.push_back(std::move(news));
    if (said_.empty()) return;
    line_->Set(NoticeSlot::event, NoticeText(said_, kNoticeWidth));
    said_.clear();
}

std::string StationHeldElsewhere(const std::string& station, const StationMark& holder) {
    std::string since = UtcText(holder.since);  // "2026-06-27T18:00:03Z"
    since = since.size() == 20 ? " since " + since.substr(11, 5) + " UTC" : "";
    return "station " + station + " is held by " + holder.laptop + since;
}

}  // namespace qx
