// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/club_session.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <set>

#include "core/log_file.h"
#include "core/station_file.h"
#include "log/club/club_clock.h"
#include "log/club/station_mark.h"

namespace qx {
namespace {

// The station's name: the name of the folder the program runs in.
std::string ThisFolderName() {
    char* real = ::realpath(".", nullptr);
    if (!real) return "this station";
    std::string path(real);
    std::free(real);
    const std::string name = SplitPath(path).name;
    return name.empty() ? path : name;
}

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

// The station folders station.toml names as GOTA stations: each a dupe set of
// its own, as quorvex-fd scores them.
std::set<std::string> GotaStationsOf(const std::string& club, FileOps& ops) {
    std::set<std::string> gota;
    if (auto stationFile = fd::ReadClubStationFile(club, ops))
        for (const auto& [name, settings] : stationFile->stations)
            if (settings.gota) gota.insert(name);
    return gota;
}

}  // namespace

bool ClubSession::AtGotaStation() const {
    return GotaStationsOf(clubFolder_, *ops_).count(station_) > 0;
}

ClubSession::ClubSession(const ClubChoice& choice, std::string station, FileOps& ops)
    : ops_(&ops),
      clubFolder_(choice.club),
      station_(station),
      club_(choice.club, ".", std::move(station), ops) {}

Result<std::unique_ptr<ClubSession>, std::string> ClubSession::Open(const ClubChoice& choice,
                                                                    FileOps& ops) {
    std::unique_ptr<ClubSession> session(new ClubSession(choice, ThisFolderName(), ops));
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
        if (auto refusal = session->keeper_->Claim(choice.takeOver, WallClockSeconds()))
            return *refusal;
        session->ownMark_ = session->keeper_->Last();
    }
    if (!choice.club.empty())
        session->club_.Index().SetGotaStations(GotaStationsOf(choice.club, ops), session->station_);
    session->club_.Start();
    return session;
}

void ClubSession::Attach(Toolkit& kit, MainForm& main, ContactStore& contacts, NoticeLine& line) {
    line_ = &line;
    notices_ = std::make_unique<DupeNotices>(main, club_.Index(), line, kNoticeWidth);
    own_ = std::make_unique<OwnContactsIndex>(contacts, club_.Index(), club_.OwnStation(),
                                              [this] { notices_->Refresh(); });
    notices_->Bind();
    if (keeper_ && keeper_->TookOverFrom())
        said_.push_back({ClubNews::Kind::tookOver, station_, keeper_->TookOverFrom()->laptop});
    SayMessages();
    kit_ = &kit;
    watchFd_ = club_.WatchFd();
    if (watchFd_ >= 0) kit.AddSource(watchFd_, [this] { Watched(); });
    if (keeper_) {
        kit.AddTimer(std::chrono::seconds(kMarkRefreshSeconds), [this] { Tick(); });
        Tick();
    }
}

void ClubSession::Watched() {
    if (club_.OnWatchReadable()) notices_->Refresh();
    SayMessages();
    if (club_.Index().SetGotaStations(GotaStationsOf(clubFolder_, *ops_), station_))
        notices_->Refresh();
    if (ownMark_) {
        // A mark that just arrived is compared at once.
        std::optional<ClubZone> zone;
        if (auto name = StationFileTimeZone(clubFolder_, *ops_))
            if (auto offset = ZoneOffsetMinutes(*name, ownMark_->mark.clock))
                zone = ClubZone{*name, *offset};
        // Given again at each check while it holds, withdrawn when it no longer does.
        const std::vector<std::string> clock = ClockNotices(*ownMark_, club_.Clocks(), zone);
        line_->Set(NoticeSlot::clock, clock.empty() ? std::string() : clock.front(), true);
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

}  // namespace qx
