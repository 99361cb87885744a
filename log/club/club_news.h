// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the club tells the operator, as conditions rather than text: the club
// folder and the station logs hand these up, and the notice line words them
// in its width here, in one place. A new kind of news is a new Kind, its
// whole words in WholeText and, where it has a station to name, nothing more.
#include <cstddef>
#include <string>
#include <vector>

namespace qx {

struct ClubNews {
    enum class Kind {
        stationSkipped,     // `station` is not read: `detail` says why
        stationReadAgain,   // `station` was skipped and is read again
        stationNotWatched,  // `station` past the system's watches: `detail` the error
        folderNotWatched,   // the club folder is not watched: `detail` why
        folderWatchedAgain,
        folderUnreadable,  // `detail` why
        folderReadAgain,
        conflictCopy,  // `detail` the copy's file name
        tookOver,      // this laptop took `station` over from the laptop `detail`
        said,          // words of their own in `detail`
    };
    Kind kind = Kind::said;
    std::string station{};
    std::string detail{};
    bool operator==(const ClubNews&) const = default;
};

// The news whole, as standard error and the tests read it:
// "station b skipped: a FIFO (named pipe)".
std::string WholeText(const ClubNews& news);

// The news of one moment on the notice line, within `width` columns: each
// piece in its words with its station name cut on purpose (the mark) where
// the names are long; several stations skipped at once as
// "skipped: a, b +2 more"; the rest joined by "; ".
std::string NoticeText(const std::vector<ClubNews>& news, std::size_t width);

}  // namespace qx
