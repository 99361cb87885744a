// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keyer on the main window's keys in log-entry mode, all bound here as
// rows of the window's key table and listeners of its boxes:
// F1-F8 send their message (on a CW band/mode the CW text through the keyer,
// on a phone one the WAV file with the radio's PTT keyed around it; on a data
// mode nothing), Esc stops what is being sent, PgUp and PgDn change the CW speed
// by 2 WPM outside the lists (the speed is kept for the next start), and with
// "Enter sends" Enter in the Call box sends F6 and in the Exchange box F3
// before going on as ever.
//
// Nothing here waits for the sending: a CW text goes to the keyer as one
// request, a voice message plays from the player's thread. The notice line
// shows what is being sent and the speed, and names once a keyer or radio
// that cannot be reached; the program works on without it.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/keyer/keyer.h"
#include "app/keyer/messages.h"
#include "app/keyer/voice_player.h"
#include "app/rig/rig_poller.h"
#include "log/main_form.h"
#include "log/notice_line.h"
#include "platform/files/file_io.h"
#include "platform/forms/listeners.h"
#include "platform/forms/toolkit.h"

namespace qx {

struct KeyerSetup {
    std::string keyer;  // "", "rig", "cwdaemon[:HOST:PORT]"
    int speed = 0;      // 0: the kept speed, else kStartWpm
    bool enterSends = false;
    std::string soundDevice = "default";
    KeyerMessages messages;
    // The fields that stay the same all day.
    MessageFields station;
    std::string folder = ".";  // the station folder: the voice files, the kept speed
    // Who is at the key when a message goes out ({OPERATOR}); none: nobody.
    std::function<std::string()> operatorCall{};
};

class KeyerBinding {
public:
    // `rig` is the radio's poller when a radio is set (for --keyer rig and
    // the PTT); it outlives the binding.
    KeyerBinding(Toolkit& kit, MainForm& form, NoticeLine& notice, KeyerSetup setup, RigPoller* rig,
                 FileOps& ops = DefaultFileOps());
    // Stops what is being sent; the PTT is released before it returns.
    ~KeyerBinding();
    KeyerBinding(const KeyerBinding&) = delete;
    KeyerBinding& operator=(const KeyerBinding&) = delete;

    // A reading of the radio: a lost radio ends a voice message at once.
    void RadioSaid(const RigReading& reading);

    // Function key `index` (0 for F1); for the tests too.
    void Press(int index);
    void Stop();
    int Speed() const { return speed_; }
    bool Sending() const;

private:
    void Bind();
    // Log-entry mode: search mode hides the band/mode and the notice line.
    bool InLogEntryMode() const { return form_.Text4.Shown(); }
    void SendCw(int index);
    void PlayVoice(int index);
    void ChangeSpeed(int by);
    // The keyer's notice, emptied again after `lasting`.
    void ShowFor(const std::string& text, std::chrono::milliseconds lasting);
    void Problem(const std::optional<std::string>& fault);
    void VoiceEnded();
    std::string Mode() const;

    Toolkit& kit_;
    MainForm& form_;
    NoticeLine& notice_;
    KeyerSetup setup_;
    RigPoller* rig_;
    FileOps& ops_;
    std::unique_ptr<Keyer> keyer_;
    std::unique_ptr<VoicePlayer> voice_;
    std::string playing_;  // the voice message's file, as the settings name it
    int speed_ = kStartWpm;
    int timer_ = -1;
    std::chrono::steady_clock::time_point sendingUntil_{};
    bool radioAnswering_ = true;
    std::string radioKeyerSaid_;  // the radio's last keyer problem, once shown
    std::vector<Listening> bound_;
};

}  // namespace qx
