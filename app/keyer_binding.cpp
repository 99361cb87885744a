// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/keyer_binding.h"

#include "app/keyer/cwdaemon_client.h"
#include "app/keyer/morse.h"
#include "app/keyer/speed_file.h"
#include "platform/forms/key_table.h"
#include "platform/text/cp850.h"
#include "platform/text/fit_text.h"

namespace qx {
namespace {

using std::chrono::milliseconds;

// How long a word of the keyer's (the new speed, "Stopped") stands over the
// radio's frequency on the notice line.
constexpr milliseconds kShownAWhile{2000};

// The radio's own keyer, through the radio's thread.
class RigKeyer : public Keyer {
public:
    // Turns key presses in the log entry form into CW or voice messages and tells on the notice
    // line what became of them. Press takes the mode from the form: CW text is filled and handed
    // to the keyer, a phone mode starts the voice player. A keyer does not report when it is done,
    // so the end of a CW message is reckoned from its length; the player signals its end through a
    // descriptor the toolkit watches. RadioSaid brings in the radio's state, which decides whether
    // a message may start and ends a voice message when the radio falls silent.
    explicit RigKeyer(RigPoller& rig) : rig_(rig) {}
    std::optional<std::string> Send(const std::string& text) override {
        return Give({.kind = RigCommand::Kind::sendMorse, .text = text});
    }
    std::optional<std::string> Abort() override {
        return Give({.kind = RigCommand::Kind::stopMorse});
    }
    std::optional<std::string> SetSpeed(int wpm) override {
        return Give({.kind = RigCommand::Kind::keyerSpeed, .value = wpm});
    }

private:
    // Always returns nothing, as the command is only passed on here; what the radio could not do
    // arrives later through RadioSaid.
    std::optional<std::string> Give(const RigCommand& command) {
        rig_.Command(command);
        return std::nullopt;
    }
    RigPoller& rig_;
};

bool IsPhone(std::string_view mode) { return mode == "SSB" || mode == "VOICE"; }

// `head`, then `name` (a voice file, as the settings name it) cut in its
// middle so that `tail` still fits the row: the file's end tells it apart.
std::string NamingFile(const std::string& head, const std::string& name, const std::string& tail) {
    // The min keeps the unsigned subtraction from wrapping and leaves the name at least 8 columns,
    // however long the tail is.
    const std::size_t room = kNoticeWidth - std::min(kNoticeWidth - 8, head.size() + tail.size());
    return head + FitMiddle(Utf8ToCp850(name), room) + tail;
}

}  // namespace

KeyerBinding::KeyerBinding(Toolkit& kit, MainForm& form, NoticeLine& notice, KeyerSetup setup,
                           RigPoller* rig, FileOps& ops)
    : kit_(kit), form_(form), notice_(notice), setup_(std::move(setup)), rig_(rig), ops_(ops) {
    // A choice that gives no keyer leaves keyer_ null: CW keys then only show a notice, while
    // voice messages still work.
    if (setup_.keyer == "rig" && rig_) {
        keyer_ = std::make_unique<RigKeyer>(*rig_);
    } else if (auto address = ParseCwdaemonChoice(setup_.keyer)) {
        keyer_ = std::make_unique<CwdaemonClient>(*address);
    }
    // A speed of 0 in the setup means none was given; then the kept speed counts, and after it the
    // starting one.
    speed_ = setup_.speed ? setup_.speed : ReadKeptSpeed(ops_, setup_.folder).value_or(kStartWpm);
    if (keyer_) Problem(keyer_->SetSpeed(speed_));

    // The player calls this from its own thread, so it captures only the pointer to the radio,
    // which must outlive the player.
    voice_ = std::make_unique<VoicePlayer>(setup_.soundDevice, [rig](bool keyed) {
        if (rig) rig->Command({.kind = RigCommand::Kind::ptt, .value = keyed ? 1 : 0});
    });
    kit_.AddSource(voice_->ReadyFd(), [this] { VoiceEnded(); });
    Bind();
}

// The order matters: the source is removed while its descriptor is still open, and the timer
// because its callback uses this object. Resetting the player comes last and waits for its thread,
// which may still release the PTT through the radio.
KeyerBinding::~KeyerBinding() {
    kit_.RemoveSource(voice_->ReadyFd());
    if (timer_ >= 0) kit_.RemoveTimer(timer_);
    voice_.reset();
}

void KeyerBinding::Bind() {
    KeyTable& keys = form_.window.Keys();
    for (int index = 0; index < kMessageKeys; ++index) {
        const FunctionKey& key = kFunctionKeys[index];
        bound_.push_back(
            keys.Bind({key.key}, std::string("the message of ") + key.name, [this, index] {
                if (InLogEntryMode()) Press(index);
            }));
    }
    // Does nothing while no message is being sent or played.
    bound_.push_back(keys.Bind({Key::Escape}, "stop the message", [this] {
        if (InLogEntryMode() && Sending()) Stop();
    }));
    // The lists page with PgUp and PgDn themselves.
    struct SpeedKey {
        Key key;
        int by;
        const char* what;
    };
    for (const SpeedKey& speed :
         {SpeedKey{Key::PageUp, 2, "CW faster"}, SpeedKey{Key::PageDown, -2, "CW slower"}}) {
        // The step is copied into the handler, since the list of speed keys is gone after the
        // loop.
        bound_.push_back(keys.Bind({speed.key}, speed.what, [this, by = speed.by] {
            if (InLogEntryMode() && keyer_) ChangeSpeed(by);
        }));
    }

    if (!setup_.enterSends) return;
    // Enter in the Call box sends F6, in the Exchange box F3 (TU).
    struct EnterSends {
        TextBox& box;
        int index;
    };
    for (const EnterSends& enter : {EnterSends{form_.Text1, 5}, EnterSends{form_.Text2, 2}}) {
        // The box is captured by reference to the form's own control, not to the loop's entry; the
        // index is copied.
        bound_.push_back(enter.box.KeyPress.Listen(
            [this, &box = enter.box, index = enter.index](std::int16_t& code) {
                if (code == 13 && !box.Text().empty() && Mode() == "CW") Press(index);
            }));
    }
}

// The mode is the last word of the band and mode box: for "20M CW " the end is 5 and the space 3,
// which gives "CW".
std::string KeyerBinding::Mode() const {
    const std::string& bandMode = form_.Text4.Text();
    const std::size_t end = bandMode.find_last_not_of(' ');
    if (end == std::string::npos) return "";
    const std::size_t space = bandMode.find_last_of(' ', end);
    // Without a space the unsigned end - npos wraps to end + 1, just the length of the single
    // word.
    return bandMode.substr(space == std::string::npos ? 0 : space + 1, end - space);
}

// For CW this is an estimate by the clock, for voice the player's own state.
bool KeyerBinding::Sending() const {
    return voice_->Playing() || std::chrono::steady_clock::now() < sendingUntil_;
}

void KeyerBinding::Press(int index) {
    const std::string mode = Mode();
    const std::string key = "F" + std::to_string(index + 1);
    if (mode == "CW") return SendCw(index);
    if (IsPhone(mode)) return PlayVoice(index);
    notice_.Set(NoticeSlot::keyer,
                key + ": no message on " + (mode.empty() ? std::string("no band/mode") : mode));
}

void KeyerBinding::SendCw(int index) {
    const std::string key = "F" + std::to_string(index + 1);
    if (!keyer_) {
        notice_.Set(NoticeSlot::keyer, key + ": no keyer (--keyer rig or cwdaemon)");
        return;
    }
    // The radio's keyer accepts every command without a fault, so a silent radio has to be caught
    // here or the message would be shown as sent.
    if (setup_.keyer == "rig" && !radioAnswering_) {
        notice_.Set(NoticeSlot::keyer, key + " NOT sent: the radio does not answer", true);
        return;
    }
    // A copy, so that the call and the operator are taken afresh at each press and the setup stays
    // as it was.
    MessageFields fields = setup_.station;
    fields.call = form_.Text1.Text();
    if (setup_.operatorCall) fields.operatorCall = setup_.operatorCall();
    const std::string text =
        FilledMessage(setup_.messages.cw[static_cast<std::size_t>(index)], fields);
    if (text.empty()) return notice_.Set(NoticeSlot::keyer, key + ": nothing to send");
    // After a refusal sendingUntil_ stays as it was, and the notice of an earlier message is
    // cleared so that it does not seem to be this one's.
    if (const auto fault = keyer_->Send(text)) {
        Problem(fault);
        notice_.Clear(NoticeSlot::keyer);
        return;
    }
    Problem(std::nullopt);
    // A dit lasts 1.2 s / WPM.
    const milliseconds lasting(MorseUnits(text) * 1200 / speed_);
    // "PARIS" has 43 units, at 25 WPM 43 * 1200 / 25 = 2064 ms. Escape counts as a stop for that
    // long, and the notice stands as long.
    sendingUntil_ = std::chrono::steady_clock::now() + lasting;
    // A long message shows its start: the rest is being sent.
    const std::string head = "CW " + std::to_string(speed_) + " WPM: ";
    ShowFor(head + FitEnd(text, kNoticeWidth - head.size()), lasting);
}

void KeyerBinding::PlayVoice(int index) {
    const std::string key = "F" + std::to_string(index + 1);
    const std::string& file = setup_.messages.voice[static_cast<std::size_t>(index)];
    if (file.empty()) {
        notice_.Set(NoticeSlot::keyer, key + ": no voice message ([voice] " + key + ")");
        return;
    }
    // Asked only where a radio is set up; without one the sound is played and no PTT is keyed.
    if (rig_ && !radioAnswering_) {
        notice_.Set(NoticeSlot::keyer, key + " NOT played: the radio does not answer", true);
        return;
    }
    // Play may report a failed module at once, but only by making the descriptor readable;
    // VoiceEnded runs later and finds the file's name set.
    voice_->Play(JoinPath(setup_.folder, file));
    playing_ = file;
    notice_.Set(NoticeSlot::keyer, NamingFile("Voice: ", file, rig_ ? "" : " (no PTT: no radio)"));
}

void KeyerBinding::Stop() {
    if (voice_->Playing()) voice_->Stop();
    // The keyer is told to abort only while a CW message should still be running.
    if (keyer_ && std::chrono::steady_clock::now() < sendingUntil_) Problem(keyer_->Abort());
    sendingUntil_ = {};
    ShowFor("Stopped", kShownAWhile);
}

// Needs a keyer, which the key's handler checks. At the ends the step is cut: 59 and 2 more gives
// 60, 5 and 2 less gives 4.
void KeyerBinding::ChangeSpeed(int by) {
    speed_ = std::clamp(speed_ + by, kSlowestWpm, kFastestWpm);
    Problem(keyer_->SetSpeed(speed_));
    // The kept speed counts at the next start only if the setup gives none.
    const bool kept = KeepSpeed(ops_, setup_.folder, speed_);
    notice_.Set(
        NoticeSlot::keyer,
        "CW " + std::to_string(speed_) + " WPM" +
            (kept ? "" : std::string(" (NOT kept: ") + kSpeedFileName + " cannot be written)"));
}

void KeyerBinding::ShowFor(const std::string& text, milliseconds lasting) {
    notice_.Set(NoticeSlot::keyer, text);
    // The timer of an earlier text would otherwise clear this one too soon.
    if (timer_ >= 0) kit_.RemoveTimer(timer_);
    // A text of spaces alone lasts 0 units, so the timer gets at least 1 ms.
    timer_ = kit_.AddTimer(std::max(lasting, milliseconds(1)), [this] {
        // The timer fires once: it removes itself and sets timer_ back, so that neither the next
        // text nor the destructor removes it again.
        kit_.RemoveTimer(timer_);
        timer_ = -1;
        notice_.Clear(NoticeSlot::keyer);
    });
}

// Faults have a slot of their own, so that the texts of the messages do not overwrite them; the
// next request that succeeds clears it.
void KeyerBinding::Problem(const std::optional<std::string>& fault) {
    if (!fault) return notice_.Clear(NoticeSlot::keyerProblem);
    notice_.Set(NoticeSlot::keyerProblem, Utf8ToCp850(*fault), true);
}

void KeyerBinding::VoiceEnded() {
    // Take also empties the descriptor, which would otherwise stay readable and call this again
    // and again.
    if (const auto fault = voice_->Take()) {
        notice_.Set(NoticeSlot::keyer,
                    NamingFile("", playing_, Utf8ToCp850(" NOT played: " + *fault)), true);
        return;
    }
    // When one message replaces another, the end of the first arrives while the second is playing,
    // whose notice must stay.
    if (!voice_->Playing()) notice_.Clear(NoticeSlot::keyer);
}

void KeyerBinding::RadioSaid(const RigReading& reading) {
    radioAnswering_ = reading.answering;
    // What the radio's keyer could not do is said once, where the keyer speaks.
    if (setup_.keyer == "rig" && reading.keyerProblem != radioKeyerSaid_) {
        radioKeyerSaid_ = reading.keyerProblem;
        if (!radioKeyerSaid_.empty())
            notice_.Set(NoticeSlot::keyer, Utf8ToCp850(radioKeyerSaid_), true);
    }
    // Stop waits for the player's thread, so the release of the PTT has been handed on before the
    // notice is set.
    if (!reading.answering && voice_->Playing()) {
        voice_->Stop();
        notice_.Set(NoticeSlot::keyer, "Voice stopped: the radio does not answer", true);
    }
}

}  // namespace qx
