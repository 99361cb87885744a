// SPDX-License-Identifier: GPL-3.0-or-later
// The whole Field Day report over 100,000 contacts spread over the 44
// band/modes, printed to a character device that takes every byte.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/program.h"
#include "app/quorvex_form.h"
#include "core/band_modes.h"
#include "core/contact_line.h"
#include "platform/forms/list_box.h"
#include "platform/forms/toolkit.h"
#include "platform/printer/device_printer.h"
#include "platform/printer/printer.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/headless_backend.h"
#include "report/field_day_report.h"

namespace qx {
namespace {

constexpr int kContacts = 100000;

void BM_FieldDayReport(benchmark::State& state) {
    HeadlessBackend backend;
    Toolkit kit(backend, "Quorvex");
    Window& form = kit.Create(QuorvexWindow());
    const std::vector<std::string>& table = BandModeTable();
    for (const std::string& name : table) form.Get<ListBox>("List2").AddItem(name);
    std::vector<std::string> lines;
    lines.reserve(kContacts);
    for (int i = 0; i < kContacts; ++i) {
        const int n = (i * 7919) % kContacts;
        lines.push_back(ContactLine("K" + std::to_string(n) + "AB", std::to_string(n % 40) + "A",
                                    "14:05:09 06-27-2026", table[n % table.size()], "Y"));
    }
    form.Get<ListBox>("List1").AddItems(std::move(lines));
    DevicePrinter device("/dev/null");
    LinePrinter printer(device);
    FakeClock clock;
    ListBox& List1 = form.Get<ListBox>("List1");
    FieldDayReport report({form, List1, form.Get<ListBox>("List2"), form.Get<TextBox>("Text6"),
                           form.Get<TextBox>("txtpage")},
                          List1.Source(), printer, clock);
    for (auto _ : state) {
        backend.Type("W1AW\ry");
        report.ctlreports_Click();
    }
    state.counters["contacts"] = kContacts;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kContacts);
}
BENCHMARK(BM_FieldDayReport)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qx
