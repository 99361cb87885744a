// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers for the tests that drive the log procedures on a window: the
// message boxes the program shows, the name of the focused control, and a
// small tmpfs mounted over a test's directory that can be filled up or made
// read-only.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/contact_line.h"
#include "platform/forms/modal_box.h"
#include "platform/forms/toolkit.h"
#include "platform/forms/window.h"
#include "platform/testing/headless_backend.h"
#include "tests/support/test_mount.h"

namespace qx::testing {

struct ShownBox {
    std::string title;
    std::vector<std::string> lines;
    bool operator==(const ShownBox&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const ShownBox& box) {
    out << '[' << box.title << ']';
    for (const std::string& line : box.lines) out << " \"" << line << '"';
    return out;
}

// Answers every message box when the script runs dry inside it and keeps its
// title and lines. Yes (the default button, or OK) is Enter; No moves to the
// second button first, which on an OK box comes back to OK.
class BoxRecorder {
public:
    enum Choice { Yes, No };

    BoxRecorder(HeadlessBackend& backend, Toolkit& kit) {
        backend.SetFallback([this, &backend, &kit]() -> std::optional<Event> {
            const auto* box = dynamic_cast<const MessageBoxView*>(kit.TopModal());
            if (!box) return std::nullopt;
            boxes_.push_back({box->Title(), box->Lines()});
            if (choice_ == Yes) return Event::Of(Key::Enter);
            backend.Press(Key::Enter);
            return Event::Of(Key::Right);
        });
    }
    void Answer(Choice choice) { choice_ = choice; }
    const std::vector<ShownBox>& Boxes() const { return boxes_; }
    void Clear() { boxes_.clear(); }

private:
    Choice choice_ = Yes;
    std::vector<ShownBox> boxes_;
};

inline std::string FocusName(const Window& w) {
    return w.Focused() ? w.Focused()->Name() : "(none)";
}

// A tmpfs of `kTmpfsBytes` over a directory for the lifetime of the object.
// tmpfs hands out whole 4 KiB pages, so a file whose size ends on a page
// boundary needs a new page for its next byte.
using TmpfsMount = TestMount;

// 64 contact lines of 60 characters: as log entries they fill exactly one
// tmpfs page (4096 bytes).
inline std::vector<std::string> OnePageOfLines() {
    std::vector<std::string> lines;
    for (int i = 0; i < 64; ++i) {
        std::string line =
            ContactLine("K" + std::to_string(i), "2A", "10:00:00 06-27-2026", "20m CW", "Y");
        line.resize(60, ' ');
        lines.push_back(line);
    }
    return lines;
}

}  // namespace qx::testing
