// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/contact_entry.h"

#include "core/contact.h"
#include "log/log_messages.h"
#include "platform/forms/toolkit.h"
#include "platform/text/text.h"

namespace qx {

ContactEntry::ContactEntry(MainForm& form, Clock& clock, Logbook& book)
    : form_(form.window),
      clock_(clock),
      book_(book),
      Text1(form.Text1),
      Text2(form.Text2),
      Text3(form.Text3),
      Text4(form.Text4),
      Text5(form.Text5),
      List1(form.List1),
      List2(form.List2),
      Label3(form.Label3),
      Cmdrec(form.Cmdrec) {}

void ContactEntry::Bind() {
    bound_.push_back(Text1.KeyPress.Listen([this](std::int16_t& code) { Text1_KeyPress(code); }));
    bound_.push_back(Text2.KeyPress.Listen([this](std::int16_t& code) { Text2_KeyPress(code); }));
    bound_.push_back(Text4.KeyPress.Listen([this](std::int16_t& code) { Text4_KeyPress(code); }));
    bound_.push_back(List2.KeyPress.Listen([this](std::int16_t& code) { List2_KeyPress(code); }));
    bound_.push_back(Text5.KeyPress.Listen([this](std::int16_t& code) { Text5_KeyPress(code); }));
    bound_.push_back(Cmdrec.Click.Listen([this] { Cmdrec_Click(); }));
}

std::string ContactEntry::TimeStamp() {
    // The time is read first, then the date.
    const std::string time = TimeText(clock_.Time());
    return time + " " + DateText(clock_.Date());
}

void ContactEntry::ShowPickList(bool show) {
    List2.SetVisible(show);
    Label3.SetVisible(show);
}

void ContactEntry::Text1_KeyPress(std::int16_t& code) {
    if (code == 13 && Text2.Shown()) Text2.SetFocus();
}

void ContactEntry::Text2_KeyPress(std::int16_t& code) {
    if (code != 13) return;
    // A contact being corrected keeps its time.
    if (!correction_) Text3.SetText(TimeStamp());
    ShowPickList(true);
    Text4.SetFocus();
}

void ContactEntry::Text4_KeyPress(std::int16_t& code) {
    // With no band/mode to keep (the first contact of a run, no radio),
    // Enter opens the pick list as any other key does, and changes nothing.
    const bool nothingToKeep = TrimTrailingSpaces(Text4.Text()).empty();
    if (code == 13 && nothingToKeep) {
        ShowPickList(true);
        List2.SetFocus();
        return;
    }
    if (code == 13) {
        ShowPickList(false);
        Text5.SetFocus();
        return;
    }
    // Drop the first character; the key itself is then typed at the start of
    // the box by the box's own handling.
    const std::string& text = Text4.Text();
    Text4.SetText(text.empty() ? std::string(" ") : text.substr(1));
    ShowPickList(true);
    List2.SetFocus();
}

void ContactEntry::List2_KeyPress(std::int16_t& code) {
    if (code != 13) return;
    Text4.SetText(std::string(List2.Text()));
    ShowPickList(false);
    // In search mode the QSL box is hidden: the call sign box takes the focus.
    if (Text5.CanTakeFocus())
        Text5.SetFocus();
    else
        Text1.SetFocus();
}

void ContactEntry::Text5_KeyPress(std::int16_t& code) {
    if (code != 'Y' && code != 'y' && code != 'N' && code != 'n') return;
    // The answer of a contact being corrected is typed over, not after.
    if (correction_) Text5.SetText("");
    Cmdrec.SetFocus();
}

void ContactEntry::Cmdrec_Click() {
    if (!book_.File().Stopped().empty()) {
        form_.Kit().MessageBox(
            WritingStoppedMessage("THE CONTACT WAS NOT RECORDED.", book_.File().Stopped()),
            Buttons::OK, kStoppedTitle);
        if (Cmdrec.CanTakeFocus()) Cmdrec.SetFocus();
        return;
    }
    if (correction_) return RecordCorrection();
    const std::string line = ComposeContactLine({Text1, Text2, Text3, Text4, Text5});
    auto recorded = book_.Record(line);
    if (!recorded) {
        form_.Kit().MessageBox(ContactNotRecordedMessage(book_.File().Name(), recorded.error()),
                               Buttons::OK, kLogErrorTitle);
        if (Cmdrec.CanTakeFocus()) Cmdrec.SetFocus();
        return;
    }
    Text1.SetText("");
    Text2.SetText("");
    Text3.SetText("");
    Text5.SetText("");
    Text1.SetFocus();
    if (recorded.value() && Tell) Tell(kLogReadAgain);
}

}  // namespace qx

namespace qx {

bool ContactEntry::BeginCorrection(std::string_view line) {
    auto texts = SplitContactLine(line);
    if (!texts) return false;
    correction_ = Correction{std::string(line), Text4.Text()};
    Text1.SetText(texts->callSign);
    Text2.SetText(texts->exchange);
    Text3.SetText(texts->stamp);
    Text4.SetText(texts->bandMode);
    Text5.SetText(texts->qsl);
    ShowPickList(false);
    Text1.SetFocus();
    return true;
}

void ContactEntry::CancelCorrection() {
    if (correction_) EndCorrection(-1);
}

void ContactEntry::EndCorrection(int index) {
    const std::string bandMode = correction_->bandModeKept;
    correction_.reset();
    Text1.SetText("");
    Text2.SetText("");
    Text3.SetText("");
    Text4.SetText(bandMode);
    Text5.SetText("");
    ShowPickList(false);
    if (CorrectionEnded) CorrectionEnded(index);
}

void ContactEntry::RecordCorrection() {
    Toolkit& kit = form_.Kit();
    if (!fd::ParseStamp(Text3.Text())) {
        kit.MessageBox(kStampFormatMessage, Buttons::OK, kCorrectionTitle);
        Text3.SetFocus();
        return;
    }
    const std::string line = ComposeContactLine({Text1, Text2, Text3, Text4, Text5});
    // The correction acts on the log as it is on disk now: another program's
    // entries stay, and a contact no longer there is not brought back.
    auto readAgain = book_.ReadAgainIfChanged();
    if (!readAgain) {
        kit.MessageBox(ContactNotCorrectedMessage(book_.File().Name(), readAgain.error()),
                       Buttons::OK, kLogErrorTitle);
        if (Cmdrec.CanTakeFocus()) Cmdrec.SetFocus();
        return;
    }
    // List1 keeps its selection on the line loaded, wherever contacts that
    // came in since have moved it; after a reading the line is looked for.
    const int selected = List1.ListIndex();
    const int target =
        !readAgain.value() && selected >= 0 && book_.Contacts().Line(selected) == correction_->line
            ? selected
            : book_.IndexOf(correction_->line);
    if (target < 0) {
        kit.MessageBox(CorrectedContactGoneMessage(book_.File().Name()), Buttons::OK,
                       kLogErrorTitle);
        return EndCorrection(-1);
    }
    auto replaced = book_.Replace(target, line);
    if (!replaced) {
        kit.MessageBox(ContactNotCorrectedMessage(book_.File().Name(), replaced.error()),
                       Buttons::OK, kLogErrorTitle);
        if (Cmdrec.CanTakeFocus()) Cmdrec.SetFocus();
        return;
    }
    if (readAgain.value() && Tell) Tell(kLogReadAgain);
    EndCorrection(replaced.value());
}

}  // namespace qx
