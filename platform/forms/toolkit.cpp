// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/toolkit.h"

#include <algorithm>

namespace qx {

Toolkit::Toolkit(Backend& backend, std::string programName)
    : backend_(backend), programName_(std::move(programName)), now_([] {
          return std::chrono::duration_cast<std::chrono::milliseconds>(
              std::chrono::steady_clock::now().time_since_epoch());
      }) {}
Toolkit::~Toolkit() = default;

Window& Toolkit::Create(const WindowDef& def) {
    windows_.push_back(std::make_unique<Window>(*this, def));
    Window& w = *windows_.back();
    KeyTable& keys = w.Keys();
    if (w.HasMenu()) {
        // F10 opens the menu bar whatever the modifier.
        for (const bool alt : {false, true})
            keys.BindForLife({Key::F10, alt}, "the menu bar", [this] { menuIndex_ = 0; });
    }
    keys.BindForLife({Key::F4, true}, "close the window", [this, &w] { Close(w); });
    for (MenuItem* item : w.MenuItems()) {
        if (item->AccessKey() == 0) continue;
        keys.BindForLife(KeyChord::AltLetter(item->AccessKey()), "the menu's " + item->Name(),
                         [item] {
                             if (item->Shown()) item->Choose();
                         });
    }
    return w;
}

Window* Toolkit::ActiveWindow() const { return zorder_.empty() ? nullptr : zorder_.back(); }

void Toolkit::Show(Window& window) {
    window.shown_ = true;
    Activate(window);
}

void Toolkit::Activate(Window& window) {
    menuIndex_ = -1;
    auto it = std::find(zorder_.begin(), zorder_.end(), &window);
    if (it != zorder_.end()) zorder_.erase(it);
    zorder_.push_back(&window);
    Control* focus = window.Focused();
    if (!focus || !focus->CanTakeFocus()) window.SetFocusedControl(window.FirstInTabOrder());
}

void Toolkit::Hide(Window& window) {
    window.shown_ = false;
    auto it = std::find(zorder_.begin(), zorder_.end(), &window);
    if (it != zorder_.end()) zorder_.erase(it);
    menuIndex_ = -1;
}

void Toolkit::Close(Window& window) {
    if (&window == main_)
        EndProgram();
    else
        Hide(window);
}

void Toolkit::Present() { backend_.Present(Render()); }

const Screen& Toolkit::Render() {
    screen_.Clear(Attr(0, 7));
    Window* active = ActiveWindow();
    for (Window* w : zorder_)
        w->Draw(screen_, w == active && modal_.empty(), w == active ? menuIndex_ : -1);
    for (const ModalBox* box : modal_) box->Draw(screen_);

    int r = 0, c = 0;
    if (!modal_.empty()) {
        if (modal_.back()->Caret(r, c)) screen_.SetCursor(r, c);
    } else if (active && menuIndex_ < 0) {
        Control* focus = active->Focused();
        if (focus && focus->Shown() && focus->Caret(r, c))
            screen_.SetCursor(active->ClientRow() + focus->Top() + r,
                              active->ClientCol() + focus->Left() + c);
    }
    return screen_;
}

void Toolkit::AddSource(int fd, std::function<void()> onReadable) {
    sources_[fd] = std::move(onReadable);
    backend_.Watch(fd);
}

void Toolkit::RemoveSource(int fd) {
    if (sources_.erase(fd) != 0) backend_.Unwatch(fd);
}

int Toolkit::AddTimer(std::chrono::milliseconds period, std::function<void()> onTick) {
    period = std::max(period, std::chrono::milliseconds(1));
    const int id = nextTimer_++;
    timers_[id] = Timer{period, now_() + period, std::move(onTick)};
    return id;
}

void Toolkit::RemoveTimer(int id) {
    timers_.erase(id);
    if (timers_.empty()) backend_.SetWaitLimit(-1);
}

void Toolkit::RunDueTimers() {
    if (timers_.empty()) return;
    // A procedure may add or remove timers: each due one is looked up afresh.
    std::vector<int> due;
    const std::chrono::milliseconds now = now_();
    for (const auto& [id, timer] : timers_)
        if (timer.due <= now) due.push_back(id);
    for (const int id : due) {
        auto it = timers_.find(id);
        if (it == timers_.end()) continue;
        it->second.due = now + it->second.period;
        const std::function<void()> onTick = it->second.onTick;
        onTick();
    }
    if (timers_.empty()) return backend_.SetWaitLimit(-1);
    std::chrono::milliseconds next = timers_.begin()->second.due;
    for (const auto& [id, timer] : timers_) next = std::min(next, timer.due);
    backend_.SetWaitLimit(static_cast<int>(std::max<long long>(0, (next - now_()).count())));
}

Event Toolkit::NextEvent() {
    RunDueTimers();
    if (!backend_.EventPending()) Present();
    return backend_.WaitEvent();
}

void Toolkit::Run() {
    while (!ended_) {
        const Event e = NextEvent();
        if (e.key == Key::Idle) return;
        Dispatch(e);
        if (afterEvent_) afterEvent_();
    }
}

void Toolkit::RunModal(ModalBox& box) {
    if (ended_) {
        box.Cancel();
        return;
    }
    modal_.push_back(&box);
    menuIndex_ = -1;
    try {
        while (!box.Done()) {
            const Event e = NextEvent();
            if (e.key == Key::Idle) throw ScriptRanDry();
            Dispatch(e);
            if (afterEvent_) afterEvent_();
        }
    } catch (...) {
        modal_.pop_back();
        throw;
    }
    modal_.pop_back();
}

Answer Toolkit::MessageBox(const std::string& text, Buttons buttons, const std::string& title) {
    MessageBoxView box(title.empty() ? programName_ : title, text, buttons);
    RunModal(box);
    return box.Result();
}

std::string Toolkit::InputBox(const std::string& prompt, const std::string& title) {
    InputBoxView box(title.empty() ? programName_ : title, prompt);
    RunModal(box);
    return box.Result();
}

void Toolkit::Dispatch(const Event& e) {
    switch (e.key) {
        case Key::Quit:
            EndProgram();
            if (!modal_.empty()) modal_.back()->Cancel();
            return;
        case Key::Refused: return Beep();
        case Key::Readable: {
            const auto it = sources_.find(e.row);
            if (it == sources_.end()) return;
            const std::function<void()> onReadable = it->second;
            return onReadable();
        }
        case Key::Tick: return RunDueTimers();
        case Key::Resize:
        case Key::None:
        case Key::Idle: return;
        case Key::Insert:
            // The menu bar, while it has the keyboard, ignores Insert; no modal
            // box is open then.
            if (menuIndex_ < 0) insertMode_ = !insertMode_;
            return;
        default: break;
    }
    if (!modal_.empty()) return modal_.back()->HandleEvent(e, insertMode_);
    if (e.key == Key::Click) return HandleClick(e);
    Window* w = ActiveWindow();
    if (!w) return;
    if (menuIndex_ >= 0) return HandleMenuKey(*w, e);
    DispatchToWindow(*w, e);
}

void Toolkit::DispatchToWindow(Window& w, const Event& e) {
    switch (e.key) {
        case Key::Alt:
            if (w.PressAccessKey(static_cast<char>(e.ch))) return;
            w.Keys().Press(KeyChord::Of(e));
            return;
        case Key::Tab: return w.FocusNext(false);
        case Key::BackTab: return w.FocusNext(true);
        case Key::Enter: return DeliverCode(w, 13, 0);
        case Key::Backspace: return DeliverCode(w, 8, 0);
        case Key::Char: return DeliverCode(w, e.ch, e.ch);
        default:
            if (IsFunctionKey(e.key)) {
                w.Keys().Press(KeyChord::Of(e));
                return;
            }
            // Esc is the window's when a row has it, the focused control's otherwise.
            if (e.key == Key::Escape && w.Keys().Press(KeyChord::Of(e))) return;
            if (Control* focus = w.Focused()) focus->HandleKey(e);
            return;
    }
}

void Toolkit::DeliverCode(Window& w, std::int16_t code, std::uint8_t ch) {
    Control* target = w.Focused();
    if (!target) return;
    if (ch != 0 && target->Refuses(ch)) return Beep();
    target->KeyPress(code);
    if (code == 0) return;
    target->ProcessCode(code);
}

void Toolkit::HandleMenuKey(Window& w, const Event& e) {
    const auto& items = w.MenuItems();
    const int n = static_cast<int>(items.size());
    switch (e.key) {
        case Key::Left: menuIndex_ = (menuIndex_ + n - 1) % n; return;
        case Key::Right: menuIndex_ = (menuIndex_ + 1) % n; return;
        case Key::Escape:
        case Key::F10: menuIndex_ = -1; return;
        case Key::Enter: {
            MenuItem* item = items[menuIndex_];
            menuIndex_ = -1;
            if (item->Shown()) item->Choose();
            return;
        }
        case Key::Char:
        case Key::Alt: {
            const char letter = static_cast<char>(e.ch >= 'A' && e.ch <= 'Z' ? e.ch + 32 : e.ch);
            if (MenuItem* item = w.MenuItemForKey(letter)) {
                menuIndex_ = -1;
                item->Choose();
            }
            return;
        }
        default: return;
    }
}

Window* Toolkit::WindowAt(int row, int col) const {
    for (auto it = zorder_.rbegin(); it != zorder_.rend(); ++it)
        if ((*it)->ContainsCell(row, col)) return *it;
    return nullptr;
}

void Toolkit::HandleClick(const Event& e) {
    menuIndex_ = -1;
    Window* w = WindowAt(e.row, e.col);
    if (!w) return;
    if (w != ActiveWindow()) Activate(*w);
    if (w->OnControlBox(e.row, e.col)) return Close(*w);
    if (MenuItem* item = w->MenuItemAt(e.row, e.col)) return item->Choose();
    Control* c = w->ControlAt(e.row, e.col);
    if (!c) return;
    if (c->CanTakeFocus()) w->SetFocusedControl(c);
    c->HandleClick(e.row - w->ClientRow() - c->Top(), e.col - w->ClientCol() - c->Left());
}

}  // namespace qx
