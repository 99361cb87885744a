// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/syncthing_status.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace qx {
namespace {

// Finds out from the Syncthing on this laptop whether the club folder is up to date and another
// device is connected. AskSyncthing reads the configuration, SyncthingAccessFrom takes the port,
// API key and folder id out of it, Get fetches two answers over loopback, and InTouchAndUpToDate
// judges them. A step that fails ends the question with a reason to show. XML and JSON are
// searched as text, not parsed, so the helpers depend on how Syncthing writes them. The caller is
// blocked while the answers come in.
constexpr std::size_t kConfigLimit = 4 << 20;
constexpr std::size_t kAnswerLimit = 1 << 20;
// Holds for each wait in Get, not for the whole exchange: the connection and each wait for more
// data have 2 seconds of their own.
constexpr int kTimeLimitMs = 2000;

// The value of attribute `name` in the tag that starts at `tag`.
std::string Attribute(std::string_view text, std::size_t tag, std::string_view name) {
    // Keeps the search inside this one tag, so a missing attribute is not taken from a later tag.
    // Without a closing bracket the view is empty and so is the result.
    const std::size_t end = text.find('>', tag);
    const std::string_view inside = text.substr(tag, end == std::string_view::npos ? 0 : end - tag);
    // The leading space keeps "id" from matching the end of a longer attribute name.
    const std::string key = " " + std::string(name) + "=\"";
    const std::size_t at = inside.find(key);
    if (at == std::string_view::npos) return "";
    const std::size_t from = at + key.size();
    const std::size_t close = inside.find('"', from);
    if (close == std::string_view::npos) return "";
    return std::string(inside.substr(from, close - from));
}

// The text of the first <name>...</name> inside `text`.
std::string Element(std::string_view text, std::string_view name) {
    // Only an opening tag without attributes matches. A missing element and an empty one both give
    // an empty text.
    const std::string open = "<" + std::string(name) + ">", close = "</" + std::string(name) + ">";
    const std::size_t at = text.find(open);
    if (at == std::string_view::npos) return "";
    const std::size_t end = text.find(close, at);
    if (end == std::string_view::npos) return "";
    return std::string(text.substr(at + open.size(), end - at - open.size()));
}

std::string RealPath(const std::string& path) {
    // realpath resolves links and "..", but only for a path that exists; any other is returned as
    // given. It allocates its result, which has to be freed after the copy.
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return path;
    std::string out(real);
    std::free(real);
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

// A JSON text without its white space, for finding "key":value in it.
std::string Compact(std::string_view json) {
    std::string out;
    out.reserve(json.size());
    bool quoted = false;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (c == '"' && (i == 0 || json[i - 1] != '\\')) quoted = !quoted;
        // White space inside quotes is part of a value and stays; outside them it goes, so "state"
        // : "idle" becomes "state":"idle".
        if (!quoted && (c == ' ' || c == '\n' || c == '\r' || c == '\t')) continue;
        out += c;
    }
    return out;
}

// Looks at every depth of the JSON, so one connected device among several is enough for
// "connected":true. The pair must be written without white space, as Compact leaves the text.
bool Holds(const std::string& compact, std::string_view pair) {
    for (std::size_t at = compact.find(pair); at != std::string::npos;
         at = compact.find(pair, at + 1)) {
        // The value has to end right after the match, or "needTotalItems":0 would also be found in
        // a value of 0.5. After such a false match the search goes on.
        const std::size_t next = at + pair.size();
        if (next == compact.size() || compact[next] == ',' || compact[next] == '}') return true;
    }
    return false;
}

std::string Encoded(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        if (plain) {
            out += c;
            continue;
        }
        char hex[4];
        // Without the cast a byte above 127 could be widened as a negative number and print as
        // FFFFFFC3. The buffer has room for just the percent sign, two digits and the closing
        // zero: a space gives %20.
        std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
        out += hex;
    }
    return out;
}

std::optional<std::string> ReadConfig() {
    std::vector<std::string> candidates;
    const char* home = std::getenv("HOME");
    // The order of the candidates decides, as the first file that opens is used and later ones are
    // not looked at. An empty variable counts as unset, or its path would start at the root
    // directory.
    if (const char* dir = std::getenv("STHOMEDIR"); dir && *dir)
        candidates.push_back(std::string(dir) + "/config.xml");
    if (const char* dir = std::getenv("XDG_STATE_HOME"); dir && *dir)
        candidates.push_back(std::string(dir) + "/syncthing/config.xml");
    if (home) candidates.push_back(std::string(home) + "/.local/state/syncthing/config.xml");
    if (const char* dir = std::getenv("XDG_CONFIG_HOME"); dir && *dir)
        candidates.push_back(std::string(dir) + "/syncthing/config.xml");
    if (home) candidates.push_back(std::string(home) + "/.config/syncthing/config.xml");
    for (const std::string& path : candidates) {
        std::ifstream file(path, std::ios::binary);
        if (!file) continue;
        std::string text(kConfigLimit, '\0');
        file.read(text.data(), static_cast<std::streamsize>(text.size()));
        // Cut to what was really read, so that no zero bytes are left after the text.
        text.resize(static_cast<std::size_t>(file.gcount()));
        return text;
    }
    return std::nullopt;
}

// GET `path` on 127.0.0.1 with the key; the body, or nothing.
std::optional<std::string> Get(const SyncthingAccess& access, const std::string& path) {
    // Non-blocking, so that the waiting is done in poll, where the time limit applies.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return std::nullopt;
    // Closes the socket on every return below, early or late.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(access.port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 &&
        errno != EINPROGRESS)
        return std::nullopt;
    pollfd wait{fd, POLLOUT, 0};
    if (::poll(&wait, 1, kTimeLimitMs) != 1) return std::nullopt;
    int error = 0;
    socklen_t length = sizeof error;
    // A writable socket only means that the attempt to connect is over; SO_ERROR tells whether it
    // worked. A refused connection can show up here.
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
        return std::nullopt;
    // HTTP/1.0 with Connection: close has the server end its answer by closing, which the loop
    // below takes as the end, and keeps chunk sizes out of the body.
    const std::string request = "GET " + path +
                                " HTTP/1.0\r\nHost: 127.0.0.1\r\nX-API-Key: " + access.apiKey +
                                "\r\nConnection: close\r\n\r\n";
    // MSG_NOSIGNAL makes a closed connection an error here instead of a SIGPIPE, which by default
    // ends the program. A request taken only in part counts as a failure.
    if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(request.size()))
        return std::nullopt;
    std::string answer;
    char buffer[8192];
    for (;;) {
        pollfd readable{fd, POLLIN, 0};
        if (::poll(&readable, 1, kTimeLimitMs) != 1) return std::nullopt;
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        answer.append(buffer, static_cast<std::size_t>(got));
        if (answer.size() > kAnswerLimit) return std::nullopt;
    }
    // In "HTTP/1.0 200" the code stands at characters 9 to 11, so 12 is the least length. The
    // length is tested first because substr throws when it starts past the end.
    if (!answer.starts_with("HTTP/1.") || answer.size() < 12 || answer.substr(9, 3) != "200")
        return std::nullopt;
    const std::size_t body = answer.find("\r\n\r\n");
    if (body == std::string::npos) return std::nullopt;
    return answer.substr(body + 4);
}

}  // namespace

AccessOrWhy SyncthingAccessFrom(std::string_view configXml, const std::string& clubPath,
                                const std::string& home) {
    AccessOrWhy out;
    const std::size_t gui = configXml.find("<gui ");
    if (gui == std::string_view::npos) return {std::nullopt, "Syncthing has no GUI set up"};
    const std::size_t guiEnd = configXml.find("</gui>", gui);
    const std::string_view guiPart =
        configXml.substr(gui, guiEnd == std::string_view::npos ? 0 : guiEnd - gui);
    // Get speaks plain HTTP, so a GUI that wants TLS could not be asked.
    if (Attribute(configXml, gui, "tls") == "true")
        return {std::nullopt, "Syncthing's GUI is on HTTPS"};
    const std::string address = Element(guiPart, "address");
    const std::size_t colon = address.rfind(':');
    const std::string host = colon == std::string::npos ? "" : address.substr(0, colon);
    if (host != "127.0.0.1" && host != "localhost" && host != "0.0.0.0")
        return {std::nullopt, "Syncthing's GUI is not on 127.0.0.1"};
    SyncthingAccess access;
    access.host = "127.0.0.1";
    access.port = std::atoi(address.c_str() + colon + 1);
    access.apiKey = Element(guiPart, "apikey");
    // atoi gives 0 where no digits follow, which is refused here. The upper bound keeps the port
    // whole when Get casts it to 16 bits.
    if (access.port <= 0 || access.port > 65535 || access.apiKey.empty())
        return {std::nullopt, "Syncthing's GUI has no address or API key"};
    // Both sides of the comparison go through RealPath, so a link or ".." in either path does not
    // hide a match.
    const std::string club = RealPath(clubPath);
    for (std::size_t at = configXml.find("<folder "); at != std::string_view::npos;
         at = configXml.find("<folder ", at + 1)) {
        std::string path = Attribute(configXml, at, "path");
        // With the home directory /home/op, ~/club becomes /home/op/club; realpath does not expand
        // the ~ itself.
        if (path.starts_with("~")) path = home + path.substr(1);
        if (RealPath(path) == club) {
            access.folderId = Attribute(configXml, at, "id");
            break;
        }
    }
    if (access.folderId.empty()) return {std::nullopt, "Syncthing shares no folder " + club};
    out.access = std::move(access);
    return out;
}

bool InTouchAndUpToDate(std::string_view folderStatus, std::string_view connections) {
    const std::string status = Compact(folderStatus);
    // All three are needed: a folder can be idle with nothing left to fetch just because no other
    // device is there to tell of newer files.
    return Holds(status, "\"state\":\"idle\"") && Holds(status, "\"needTotalItems\":0") &&
           Holds(Compact(connections), "\"connected\":true");
}

ClubContact AskSyncthing(const std::string& clubFolder) {
    auto config = ReadConfig();
    if (!config) return {false, "no Syncthing configuration found on this laptop"};
    const char* home = std::getenv("HOME");
    const AccessOrWhy found = SyncthingAccessFrom(*config, clubFolder, home ? home : "");
    if (!found.access) return {false, found.why};
    const SyncthingAccess& access = *found.access;
    auto status = Get(access, "/rest/db/status?folder=" + Encoded(access.folderId));
    auto connections = Get(access, "/rest/system/connections");
    if (!status || !connections) return {false, "Syncthing on this laptop does not answer"};
    if (InTouchAndUpToDate(*status, *connections)) return {true, ""};
    // With a device connected it must have been the folder's state or its needed items that
    // failed, so the two reasons do not overlap.
    return {false, Holds(Compact(*connections), "\"connected\":true")
                       ? "the club folder is not up to date yet"
                       : "Syncthing is in touch with no other laptop"};
}

}  // namespace qx
