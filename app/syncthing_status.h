// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What this laptop's own Syncthing knows of the club folder: whether it is in
// touch with another laptop now and has nothing left to fetch, so that a
// mark read in the folder is the club's latest. Asked through Syncthing's
// REST interface on this laptop alone (127.0.0.1, the address and key from
// its own config.xml, plain HTTP), with a short time limit; anything else
// (no Syncthing, no such folder, a GUI on TLS or another host, no answer)
// means it cannot tell. Nothing here speaks to another laptop.
#include <optional>
#include <string>
#include <string_view>

namespace qx {

struct SyncthingAccess {
    std::string host;  // "127.0.0.1"
    int port = 0;
    std::string apiKey;
    std::string folderId;
};

// From the text of Syncthing's config.xml: how to ask about the folder whose
// path is `clubPath` (a real path; "~" in the config is `home`). Why not
// when it cannot be asked.
struct AccessOrWhy {
    std::optional<SyncthingAccess> access;
    std::string why;
};
AccessOrWhy SyncthingAccessFrom(std::string_view configXml, const std::string& clubPath,
                                const std::string& home);

// Whether the folder is up to date with a laptop in touch now, from the
// bodies of /rest/db/status?folder=ID and /rest/system/connections.
bool InTouchAndUpToDate(std::string_view folderStatus, std::string_view connections);

// Asks this laptop's Syncthing about `clubFolder`: true when it is in touch
// with another laptop and the folder is up to date; otherwise why it cannot
// tell, or what it said, for the operator.
struct ClubContact {
    bool upToDate = false;
    std::string why;
};
ClubContact AskSyncthing(const std::string& clubFolder);

}  // namespace qx
