// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/club/station_mark.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>

#include "core/club_folder.h"
#include "core/peer_file.h"
#include "core/station_file.h"
#include "platform/files/text_file.h"
#include "platform/text/text.h"

namespace qx {
namespace {

constexpr std::size_t kMarkLimit = 4096;

// The value of `key = value` lines: a quoted text without its quotes, or the bare word.
std::optional<std::string> ValueOf(std::string_view text, std::string_view key) {
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = TrimLeadingSpaces(line);
        if (!line.starts_with(key)) continue;
        line = TrimLeadingSpaces(line.substr(key.size()));
        if (!line.starts_with('=')) continue;
        line = TrimLeadingSpaces(line.substr(1));
        if (line.starts_with('"')) {
            const std::size_t close = line.find('"', 1);
            if (close == std::string_view::npos) return std::nullopt;
            return std::string(line.substr(1, close - 1));
        }
        return std::string(TrimTrailingSpaces(line.substr(0, line.find('#'))));
    }
    return std::nullopt;
}

// The whole number of `key`, when it lies within -limit..limit.
std::optional<long> NumberOf(std::string_view text, std::string_view key, long limit) {
    auto value = ValueOf(text, key);
    if (!value || value->empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(value->c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || number < -limit || number > limit) return std::nullopt;
    return number;
}

// A name as a TOML basic string may hold it: no quote, backslash or control,
// at most 200 bytes, so that a mark stays well inside what is read of one.
std::string CleanName(std::string_view text) {
    std::string out;
    for (char c : text.substr(0, 200))
        if (c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20) out += c;
    return out;
}

std::string Quoted(std::string_view text) { return "\"" + CleanName(text) + "\""; }

// The keys of where the station is on the air, those known.
std::string OnAirLines(const StationMark& mark) {
    std::string lines;
    if (!mark.bandMode.empty())
        lines += "band_mode = " + Quoted(mark.bandMode) + "\nband_mode_since = \"" +
                 UtcText(mark.bandModeSince) + "\"\n";
    if (!mark.operatorCall.empty()) lines += "operator = " + Quoted(mark.operatorCall) + "\n";
    if (mark.lastContact > 0) lines += "last_contact = \"" + UtcText(mark.lastContact) + "\"\n";
    return lines;
}

}  // namespace

std::string DurationText(std::int64_t seconds) {
    if (seconds < 0) seconds = -seconds;
    if (seconds < 120) return std::to_string(seconds) + " s";
    const std::int64_t minutes = (seconds + 30) / 60;
    if (minutes < 120) return std::to_string(minutes) + " min";
    return std::to_string(minutes / 60) + " h " + std::to_string(minutes % 60) + " min";
}

std::string UtcText(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return text;
}

std::optional<std::int64_t> ParseUtcText(std::string_view text) {
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':' || text[19] != 'Z')
        return std::nullopt;
    auto number = [&](std::size_t from, std::size_t count) -> int {
        int n = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return -1;
            n = n * 10 + (text[i] - '0');
        }
        return n;
    };
    std::tm tm{};
    tm.tm_year = number(0, 4) - 1900;
    tm.tm_mon = number(5, 2) - 1;
    tm.tm_mday = number(8, 2);
    tm.tm_hour = number(11, 2);
    tm.tm_min = number(14, 2);
    tm.tm_sec = number(17, 2);
    if (tm.tm_year < 0 || tm.tm_mon < 0 || tm.tm_mon > 11 || tm.tm_mday < 1 || tm.tm_mday > 31 ||
        tm.tm_hour < 0 || tm.tm_hour > 23 || tm.tm_min < 0 || tm.tm_min > 59 || tm.tm_sec < 0 ||
        tm.tm_sec > 60)
        return std::nullopt;
    return static_cast<std::int64_t>(timegm(&tm));
}

std::string FormatStationMark(const StationMark& mark) {
    return "# The laptop that writes this station's log (quorvex). It is removed when the\n"
           "# program ends; a laptop that died leaves it behind (see quorvex --take-over).\n"
           "laptop = " +
           Quoted(mark.laptop) + "\nsince = \"" + UtcText(mark.since) + "\"\nclock = \"" +
           UtcText(mark.clock) + "\"\ntime_zone = " + Quoted(mark.timeZone) +
           "\nutc_offset = " + std::to_string(mark.utcOffsetMinutes) +
           "\nrun = " + Quoted(mark.run) + "\nboot = " + Quoted(mark.boot) +
           "\npid = " + std::to_string(mark.pid) + "\nclaim = " + std::to_string(mark.claim) +
           "\n" + OnAirLines(mark);
}

std::optional<StationMark> ParseStationMark(std::string_view text) {
    text = text.substr(0, kMarkLimit);
    StationMark mark;
    auto laptop = ValueOf(text, "laptop");
    if (!laptop) return std::nullopt;
    mark.laptop = CleanName(*laptop);
    if (mark.laptop.empty()) return std::nullopt;
    if (auto since = ValueOf(text, "since")) mark.since = ParseUtcText(*since).value_or(0);
    if (auto clock = ValueOf(text, "clock")) mark.clock = ParseUtcText(*clock).value_or(0);
    mark.timeZone = CleanName(ValueOf(text, "time_zone").value_or(""));
    if (auto minutes = NumberOf(text, "utc_offset", 24 * 60))
        mark.utcOffsetMinutes = static_cast<int>(*minutes);
    mark.run = CleanName(ValueOf(text, "run").value_or(""));
    mark.boot = CleanName(ValueOf(text, "boot").value_or(""));
    if (auto pid = NumberOf(text, "pid", 1L << 30); pid && *pid > 0) mark.pid = *pid;
    if (auto claim = NumberOf(text, "claim", 1L << 30); claim && *claim > 0) mark.claim = *claim;
    // A band/mode is a short text ("20m CW", "1.25m Digital"); anything longer is no band.
    if (std::string bandMode = CleanName(ValueOf(text, "band_mode").value_or(""));
        bandMode.size() <= 24) {
        mark.bandMode = std::move(bandMode);
        if (auto since = ValueOf(text, "band_mode_since"))
            mark.bandModeSince = ParseUtcText(*since).value_or(0);
    }
    if (std::string call = CleanName(ValueOf(text, "operator").value_or("")); call.size() <= 16)
        mark.operatorCall = std::move(call);
    if (auto last = ValueOf(text, "last_contact"))
        mark.lastContact = ParseUtcText(*last).value_or(0);
    return mark;
}

std::optional<std::string> StationFileTimeZone(const std::string& club, FileOps& ops) {
    auto station = fd::ReadClubStationFile(club, ops);
    if (!station) return std::nullopt;
    return station->timeZone;
}

bool SameRun(const StationMark& a, const StationMark& b) {
    return a.laptop == b.laptop && a.run == b.run;
}

bool Outranks(const StationMark& a, const StationMark& b) {
    if (a.claim != b.claim) return a.claim > b.claim;
    if (a.since != b.since) return a.since < b.since;
    if (a.run != b.run) return a.run < b.run;
    return a.laptop < b.laptop;
}

std::vector<std::string> MarkConflictCopies(const std::string& folder, FileOps& ops) {
    std::vector<std::string> copies = SyncConflictCopies(folder, kStationMarkName, ops);
    if (copies.size() > 16) copies.resize(16);
    return copies;
}

std::optional<StationMark> ReadMarkFile(const std::string& path, FileOps& ops) {
    // A conflict copy of a mark is a peer's file like the mark itself.
    const std::string folder = FolderOf(path);
    auto text = ReadPeerFile(ops, path, folder, kMarkLimit);
    if (!text) return std::nullopt;
    return ParseStationMark(text.value());
}

std::optional<FoundMark> ReadStationMark(const std::string& folder, FileOps& ops) {
    const std::string path = JoinPath(folder, kStationMarkName);
    // Another laptop's mark is a peer's file: never a device, never a link out
    // of its station folder, never read past the limit.
    auto text = ReadPeerFile(ops, path, folder, kMarkLimit);
    struct stat info {};
    if (!text || ops.Stat(path.c_str(), &info) != 0) return std::nullopt;
    auto mark = ParseStationMark(text.value());
    if (!mark) return std::nullopt;
    return FoundMark{std::move(*mark), static_cast<std::int64_t>(info.st_ctim.tv_sec)};
}

Result<FoundMark> WriteStationMark(const std::string& folder, const StationMark& mark,
                                   FileOps& ops) {
    const std::string name(kStationMarkName);
    auto written =
        ReplaceAtomically(ops, folder, name, TemporaryNamePrefix(name),
                          [&](ContentWriter& out) { out.Append(FormatStationMark(mark)); });
    if (!written) return written.error();
    struct stat info {};
    const std::string path = JoinPath(folder, name);
    if (ops.Stat(path.c_str(), &info) != 0) return LastError("stat", path);
    return FoundMark{mark, static_cast<std::int64_t>(info.st_ctim.tv_sec)};
}

void RemoveStationMark(const std::string& folder, const std::string& laptop, FileOps& ops) {
    auto found = ReadStationMark(folder, ops);
    if (found && found->mark.laptop == laptop)
        (void)ops.Unlink(JoinPath(folder, kStationMarkName).c_str());
}

std::optional<std::string> StationInUse(const std::optional<FoundMark>& found,
                                        const std::string& station, const std::string& laptop,
                                        std::int64_t now) {
    if (!found || found->mark.laptop == laptop) return std::nullopt;
    const StationMark& mark = found->mark;
    return "station " + station + " is in use by the laptop \"" + mark.laptop + "\" since " +
           UtcText(mark.since) + " (its clock last read " + UtcText(mark.clock) + ", " +
           DurationText(now - mark.clock) +
           " ago by this laptop's clock). Each station's log has one writer: log on that "
           "laptop, or start this one in a station folder of its own. If that laptop is dead "
           "or gone for good, start here with --take-over to continue station " +
           station + "'s log on this laptop.";
}

const std::string& ThisRunId() {
    static const std::string id = [] {
        unsigned char bytes[8] = {};
        if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
            // Without the kernel's randomness the time and process still tell runs apart.
            struct timespec now {};
            clock_gettime(CLOCK_REALTIME, &now);
            const std::uint64_t mixed = static_cast<std::uint64_t>(now.tv_nsec) ^
                                        (static_cast<std::uint64_t>(now.tv_sec) << 20) ^
                                        (static_cast<std::uint64_t>(getpid()) << 44);
            std::memcpy(bytes, &mixed, sizeof bytes);
        }
        char text[17];
        for (std::size_t i = 0; i < sizeof bytes; ++i)
            std::snprintf(text + 2 * i, 3, "%02x", static_cast<unsigned>(bytes[i]));
        return std::string(text, 16);
    }();
    return id;
}

std::string ThisBootId() {
    static const std::string boot = [] {
        std::ifstream file("/proc/sys/kernel/random/boot_id");
        std::string id;
        std::getline(file, id);
        return CleanName(id);
    }();
    return boot;
}

bool RunEndedHere(const StationMark& mark) {
    if (mark.boot.empty() || mark.pid <= 0 || mark.boot != ThisBootId()) return false;
    if (mark.pid == static_cast<long>(getpid())) return false;
    return ::kill(static_cast<pid_t>(mark.pid), 0) != 0 && errno == ESRCH;
}

bool MarkIsFresh(const StationMark& mark, std::int64_t now) {
    // Two refreshes missed, and half a minute for the replication.
    return now - mark.clock < 2 * 60 + 30 && mark.clock - now < 2 * 60 + 30;
}

std::string AnotherRunOfThisLaptop(const StationMark& mark, const std::string& station,
                                   std::int64_t now) {
    const bool here = mark.boot == ThisBootId();
    return "station " + station + " is in use by another run of the laptop \"" + mark.laptop +
           "\" (" +
           (here ? "process " + std::to_string(mark.pid) + " on this laptop"
                 : "its mark written " + DurationText(now - mark.clock) + " ago") +
           "): two laptops share this name, or the station folder was copied. Give this "
           "laptop a name of its own with --laptop NAME at every start (laptops cloned from "
           "one disk image share host name and machine id)" +
           (here ? std::string(".")
                 : ". If this laptop only restarted, start it again in 3 minutes, or now with "
                   "--take-over.");
}

std::string ThisLaptopName() {
    char host[256] = {};
    std::string name = gethostname(host, sizeof host - 1) == 0 && host[0] ? host : "laptop";
    // Many laptops keep the host name they were installed with ("debian"):
    // the installation's machine id tells them apart.
    std::ifstream file("/etc/machine-id");
    std::string id;
    if (std::getline(file, id) && id.size() >= 8) name += " (" + id.substr(0, 8) + ")";
    return name;
}

std::int64_t WallClockSeconds() {
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::int64_t>(now.tv_sec);
}

std::string ThisTimeZoneName() {
    if (const char* tz = std::getenv("TZ"); tz && *tz) return *tz == ':' ? tz + 1 : tz;
    std::ifstream file("/etc/timezone");
    std::string name;
    if (std::getline(file, name) && !name.empty()) return name;
    char target[512] = {};
    const ssize_t length = ::readlink("/etc/localtime", target, sizeof target - 1);
    if (length > 0) {
        const std::string_view link(target, static_cast<std::size_t>(length));
        const std::size_t at = link.find("zoneinfo/");
        if (at != std::string_view::npos) return std::string(link.substr(at + 9));
    }
    return "";
}

int ThisUtcOffsetMinutes(std::int64_t at) {
    const std::time_t t = static_cast<std::time_t>(at);
    std::tm tm{};
    localtime_r(&t, &tm);
    return static_cast<int>(tm.tm_gmtoff / 60);
}

}  // namespace qx
