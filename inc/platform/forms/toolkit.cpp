#include "platform/forms/toolkit.h"

#include <algorithm>

#include "platform/forms/text_box.h"

namespace qx {

Toolkit::Toolkit(Backend& backend) : backend_(backend) {}
Toolkit::~Toolkit() = default;

Window& Toolkit::Create(const WindowDef& def) {
    windows_.push_back(std::make_unique<Window>(*this, def));
    return *windows_.back();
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

    if (!modal_.empty()) {
        if (auto* input = dynamic_cast<const InputBoxView*>(modal_.back()))
            screen_.SetCursor(input->CaretRow(), input->CaretCol());
    } else if (active && menuIndex_ < 0) {
        int r = 0, c = 0;
        Control* focus = active->Focused();
        if (focus && focus->Shown() && focus->Caret(r, c))
            screen_.SetCursor(active->ClientRow() + focus->Top() + r,
                              active->ClientCol() + focus->Left() + c);
    }
    return screen_;
}

void Toolkit::Run() {
    while (!ended_) {
        if (!backend_.EventPending()) Present();
        const Event e = backend_.WaitEvent();
        if (e.key == Key::Idle) return;
        Dispatch(e);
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
            if (!backend_.EventPending()) Present();
            const Event e = backend_.WaitEvent();
            if (e.key == Key::Idle) throw ScriptRanDry();
            if (e.key == Key::Quit) {
                EndProgram();
                box.Cancel();
            } else if (e.key == Key::Refused) {
                Beep();
            } else if (e.key != Key::Resize) {
                box.HandleEvent(e, insertMode_);
                if (e.key == Key::Insert) insertMode_ = !insertMode_;
            }
        }
    } catch (...) {
        modal_.pop_back();
        throw;
    }
    modal_.pop_back();
}

Answer Toolkit::MessageBox(const std::string& text, Buttons buttons, const std::string& title) {
    MessageBoxView box(title, text, buttons);
    RunModal(box);
    return box.Result();
}

std::string Toolkit::InputBox(const std::string& prompt, const std::string& title) {
    InputBoxView box(title, prompt);
    RunModal(box);
    return box.Result();
}

void Toolkit::Dispatch(const Event& e) {
    if (e.key == Key::Quit) return EndProgram();
    if (e.key == Key::Resize || e.key == Key::None || e.key == Key::Idle) return;
    if (e.key == Key::Refused) return Beep();
    if (!modal_.empty()) {
        modal_.back()->HandleEvent(e, insertMode_);
        return;
    }
    if (e.key == Key::Click) return HandleClick(e);
    Window* w = ActiveWindow();
    if (!w) return;
    if (menuIndex_ >= 0) return HandleMenuKey(*w, e);
    DispatchToWindow(*w, e);
}

void Toolkit::DispatchToWindow(Window& w, const Event& e) {
    switch (e.key) {
        case Key::Alt: {
            const char letter = static_cast<char>(e.ch);
            if (w.PressAccessKey(letter)) return;
            if (MenuItem* item = w.MenuItemForKey(letter)) item->Choose();
            return;
        }
        case Key::F10:
            if (w.HasMenu()) menuIndex_ = 0;
            return;
        case Key::F4:
            if (e.alt) Close(w);
            return;
        case Key::Tab: return w.FocusNext(false);
        case Key::BackTab: return w.FocusNext(true);
        case Key::Insert: insertMode_ = !insertMode_; return;
        case Key::Enter: return DeliverCode(w, 13, 0);
        case Key::Backspace: return DeliverCode(w, 8, 0);
        case Key::Char: return DeliverCode(w, e.ch, e.ch);
        default:
            if (Control* focus = w.Focused()) focus->HandleKey(e);
            return;
    }
}

void Toolkit::DeliverCode(Window& w, std::int16_t code, std::uint8_t ch) {
    Control* target = w.Focused();
    if (!target) return;
    if (ch != 0) {
        if (auto* box = dynamic_cast<TextBox*>(target); box && box->Refuses(ch)) return Beep();
    }
    if (target->KeyPress) target->KeyPress(code);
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
            if (item->Shown() && item->Enabled()) item->Choose();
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
    if (MenuItem* item = w->MenuItemAt(e.row, e.col)) {
        if (item->Enabled()) item->Choose();
        return;
    }
    Control* c = w->ControlAt(e.row, e.col);
    if (!c || !c->Enabled()) return;
    if (c->CanTakeFocus()) w->SetFocusedControl(c);
    c->HandleClick(e.row - w->ClientRow() - c->Top(), e.col - w->ClientCol() - c->Left());
}

}  // namespace qx
