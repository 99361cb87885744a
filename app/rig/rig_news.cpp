// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/rig/rig_news.h"

#include <algorithm>

#include "core/rig_band_mode.h"
#include "log/notice_line.h"
#include "platform/text/fit_text.h"

namespace qx {
namespace {

// Hamlib's mode names are short; one from elsewhere is cut on purpose.
constexpr std::size_t kRigModeColumns = 12;

// Why the radio does not answer, in words its name follows.
std::string ProblemWords(RigProblem problem, int hamlibError) {
    switch (problem) {
        case RigProblem::none: break;
        case RigProblem::noAnswer: return "No answer from";
        case RigProblem::cannotReach: return "Cannot reach";
        case RigProblem::garbledReply: return "Garbled reply from";
        case RigProblem::refused: return "Refused by";
        case RigProblem::badSettings: return "Bad model, port or speed:";
        case RigProblem::noReading: return "No reading from";
        case RigProblem::switchedOff: return "Switched off:";
        case RigProblem::unknownModel: return "Hamlib knows no model of";
        case RigProblem::hamlibError: break;
    }
    return "Hamlib error " + std::to_string(hamlibError) + " from";
}

// `words` and the radio's name: the name gives way to the words; a long one
// keeps its end (the port) and its head.
std::string Naming(std::string_view words, std::string_view rigName) {
    const std::size_t room = kNoticeWidth - std::min(kNoticeWidth / 2, words.size() + 1);
    return std::string(words) + " " + FitMiddle(rigName, room);
}

std::string Heard(const RigNews& news) { return "Radio " + FrequencyText(news.hz); }

}  // namespace

RigNews RigNews::Of(const RigReading& reading) {
    if (!reading.answering)
        return {.kind = Kind::notAnswering,
                .problem = reading.problem,
                .hamlibError = reading.hamlibError};
    return {.kind = Kind::heard, .hz = reading.hz, .mode = reading.mode};
}

std::string NoticeText(const RigNews& news, std::string_view rigName) {
    switch (news.kind) {
        case RigNews::Kind::lookingFor: return Naming("Looking for", rigName);
        case RigNews::Kind::notAnswering:
            return Naming(ProblemWords(news.problem, news.hamlibError), rigName);
        case RigNews::Kind::heard: return Heard(news) + " " + FitEnd(news.mode, kRigModeColumns);
        case RigNews::Kind::offTheBands: return Heard(news) + ": no band of the list";
        case RigNews::Kind::noLogMode:
            return Heard(news) + " " + FitEnd(news.mode, kRigModeColumns) + ": no log mode";
    }
    return {};
}

}  // namespace qx
