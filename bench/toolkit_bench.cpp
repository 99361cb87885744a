// SPDX-License-Identifier: GPL-3.0-or-later
// One key press and the redraw of the whole main window, with a contact list
// of 100,000 lines shown in search mode.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/quorvex_form.h"
#include "platform/forms/list_box.h"
#include "platform/forms/text_box.h"
#include "platform/forms/toolkit.h"
#include "platform/testing/headless_backend.h"

namespace qx {
namespace {

void BM_KeyPressAndRedraw(benchmark::State& state) {
    HeadlessBackend backend;
    Toolkit kit(backend, "Quorvex");
    Window& form = kit.Create(QuorvexWindow());
    kit.Show(form);
    ListBox& list = form.Get<ListBox>("List1");
    std::vector<std::string> lines;
    for (int i = 0; i < state.range(0); ++i)
        lines.push_back("K" + std::to_string(100000 + i) +
                        "    3A CT     10:00:00 06-27-2026  20m CW                Y");
    list.AddItems(std::move(lines));
    list.SetListIndex(list.ListCount() / 2);
    TextBox& text1 = form.Get<TextBox>("Text1");
    text1.SetFocus();
    for (auto _ : state) {
        kit.Dispatch(Event::Char('a'));
        kit.Dispatch(Event::Of(Key::Backspace));
        benchmark::DoNotOptimize(kit.Render());
    }
    state.SetLabel("2 keys + 1 full redraw per iteration");
}
BENCHMARK(BM_KeyPressAndRedraw)->Arg(10)->Arg(100000);

}  // namespace
}  // namespace qx
