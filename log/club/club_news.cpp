// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/club/club_news.h"

#include <algorithm>

#include "platform/text/fit_text.h"

namespace qx {
namespace {

// A station's name on the notice line: long folder names keep their head and
// their end.
constexpr std::size_t kStationColumns = 16;

std::string ConflictCopyName(const std::string& name) {
    constexpr std::string_view kPrefix = "quorvex.sync-conflict-";
    // The name's case varies with the log's (QUORVEX.sync-conflict-...).
    return name.substr(std::min(name.size(), kPrefix.size()));
}

// `onLine`: in the notice line's shorter words, the long names cut.
std::string Worded(const ClubNews& news, bool onLine) {
    using Kind = ClubNews::Kind;
    const std::string station = onLine ? FitMiddle(news.station, kStationColumns) : news.station;
    switch (news.kind) {
        case Kind::stationSkipped: return "station " + station + " skipped: " + news.detail;
        case Kind::stationReadAgain: return "station " + station + " is read again";
        case Kind::stationNotWatched:
            // The system's error is always the same limit: the line names the cure.
            if (onLine)
                return "station " + station + " unwatched: raise fs.inotify.max_user_watches";
            return "station " + station + " not watched: " + news.detail +
                   ", raise fs.inotify.max_user_watches";
        case Kind::folderNotWatched: return "club folder not watched: " + news.detail;
        case Kind::folderWatchedAgain: return "club folder watched again";
        case Kind::folderUnreadable:
            return "club folder unreadable: " + news.detail + "; its stations as last read";
        case Kind::folderReadAgain: return "club folder read again";
        case Kind::conflictCopy: return "CONFLICT COPY " + ConflictCopyName(news.detail);
        case Kind::tookOver:
            return "took " + station + " over from " +
                   (onLine ? FitMiddle(news.detail, kStationColumns) : news.detail);
        case Kind::said: return news.detail;
    }
    return news.detail;
}

}  // namespace

std::string WholeText(const ClubNews& news) { return Worded(news, false); }

std::string NoticeText(const std::vector<ClubNews>& news, std::size_t width) {
    std::vector<std::string> skipped;
    std::vector<std::string> others;
    for (const ClubNews& piece : news) {
        if (news.size() > 1 && piece.kind == ClubNews::Kind::stationSkipped)
            skipped.push_back(FitMiddle(piece.station, kStationColumns));
        else
            others.push_back(Worded(piece, true));
    }
    std::string text;
    for (const std::string& other : others) text += (text.empty() ? "" : "; ") + other;
    if (skipped.empty()) return FitEnd(text, width);
    const std::string lead = (text.empty() ? "" : "; ") + std::string("skipped: ");
    // The skipped stations are the news most worth a glance: they keep their
    // room, the other words give way to them.
    const std::size_t forOthers = text.empty() ? 0 : std::min(text.size(), width / 2);
    const std::string names = JoinWithin(skipped, width - forOthers - lead.size());
    return FitEnd(text, width - lead.size() - names.size()) + lead + names;
}

}  // namespace qx
