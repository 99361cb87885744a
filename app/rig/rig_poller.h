// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The radio, asked through Hamlib from a thread of its own: every 200 ms its
// frequency and mode, with Hamlib's own time-outs, so a radio that stops
// answering holds up nothing but this thread. It opens the radio again by
// itself, once a second, until it answers. Whenever what it read changes
// (frequency, mode, answering or not, and why not), it keeps the new reading
// and makes ReadyFd readable; the event loop then takes it with Take.
//
// Knows nothing of bands, modes of the log or contacts: a reading is Hamlib's
// frequency in Hz and Hamlib's name of the mode. Hamlib prints nothing: its
// debug output is silenced for the whole process.
#include <cstdint>
#include <string>

namespace qx {

// Hamlib's network model: a rigctld, at HOST:PORT.
inline constexpr int kRigctldModel = 2;
inline constexpr int kRigctldPort = 4532;

struct RigConnection {
    int model = kRigctldModel;  // Hamlib's rig model number
    std::string port;           // HOST:PORT for the network models, else a device path
    int speed = 0;              // serial speed in baud; 0 keeps the model's own
};

// Whether Hamlib has a backend for the model number. This and RigPoller load
// the radio module (app/rig/rig_module.h) at their first use, and throw
// ModuleError (platform/module/module_loader.h) naming the file and why when
// it cannot be loaded; nothing else here needs it.
bool HamlibKnowsModel(int model);
// Whether a model Hamlib knows needs a port to talk through: a device or an
// address (its dummy radio needs none).
bool HamlibModelNeedsPort(int model);

// "rigctld HOST:PORT" for the network model, "radio on PORT" else: how the
// notices name the radio.
std::string RigName(const RigConnection& rig);

// Why the radio does not answer, as Hamlib or the daemon said it; the notice
// line words it (app/rig/rig_news.h).
enum class RigProblem {
    none,
    noAnswer,      // it timed out
    cannotReach,   // no connection, an I/O error
    garbledReply,  // an answer that is no answer
    refused,       // the command was refused
    badSettings,   // the model, port or speed do not fit
    noReading,     // the model cannot read the frequency or mode
    switchedOff,
    unknownModel,  // Hamlib has no backend for the model number
    hamlibError,   // another error of Hamlib's, by its number
};

struct RigReading {
    bool answering = false;
    std::int64_t hz = 0;
    std::string mode = "";  // as Hamlib names it: "CW", "USB", "PKTUSB" ("FM-D"), ...
    // While not answering, why; for RigProblem::hamlibError, Hamlib's number
    // of the error.
    RigProblem problem = RigProblem::none;
    int hamlibError = 0;
    // Why the radio's keyer did not send the last CW text (Hamlib has no
    // send_morse for it), or empty.
    std::string keyerProblem = "";
    bool operator==(const RigReading&) const = default;
};

// What the program asks of the radio beside its readings: its keyer sends a
// text in Morse, stops sending, takes a speed; its PTT is keyed or released.
// The poller's thread carries them out between two readings, in order. A
// command given while the radio is not answering is dropped, and a PTT keyed
// by the poller is released whenever the thread opens the radio again and as
// it ends, so that no way out leaves the transmitter keyed.
struct RigCommand {
    enum class Kind { sendMorse, stopMorse, keyerSpeed, ptt };
    Kind kind = Kind::stopMorse;
    std::string text = "";  // sendMorse: the text
    int value = 0;          // keyerSpeed: WPM; ptt: 1 keyed, 0 released
};

struct RigModule;
struct RigPollerHandle;

class RigPoller {
public:
    // Starts asking at once. The first reading comes when the radio has
    // answered or the first attempt failed.
    explicit RigPoller(RigConnection rig);
    // Stops the thread; one caught inside a Hamlib call that has not timed
    // out yet is left to end by itself, so the destructor never waits long.
    ~RigPoller();
    RigPoller(const RigPoller&) = delete;
    RigPoller& operator=(const RigPoller&) = delete;

    // Readable while a reading is waiting to be taken.
    int ReadyFd() const;
    // The latest reading; the fd is no longer readable until the next change.
    RigReading Take();
    // Hands the command to the thread; never waits for the radio.
    void Command(const RigCommand& command);

private:
    const RigModule& module_;
    RigPollerHandle* poller_;
};

}  // namespace qx
