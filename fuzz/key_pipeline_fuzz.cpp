// SPDX-License-Identifier: GPL-3.0-or-later
// The key pipeline on any bytes: terminal bytes through the key decoder into
// a headless program in an empty directory, the modal boxes left open at the
// end dismissed with Esc. Nothing may escape the program, and afterwards the
// log file holds exactly the items of the contact list. The decoder must also
// give the same events however the bytes are split into reads.
//
// The first byte sets the scene: bits 0-3 the size of the reads (1 to 16
// bytes), bit 4 a printer that never opens, bit 5 a printer that fails the
// write numbered by the second byte.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/program.h"
#include "core/log_file.h"
#include "core/log_reader.h"
#include "platform/forms/key_decoder.h"
#include "platform/forms/list_box.h"
#include "platform/printer/printer.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/fake_printer.h"
#include "platform/testing/headless_backend.h"

namespace {

using namespace qx;

std::string* workDirectory = nullptr;

void RemoveWorkDirectory() {
    if (!workDirectory) return;
    std::error_code ec;
    std::filesystem::current_path("/", ec);
    std::filesystem::remove_all(*workDirectory, ec);
}

[[noreturn]] void Broken(const std::string& what) {
    std::fprintf(stderr, "key pipeline: %s\n", what.c_str());
    RemoveWorkDirectory();
    std::abort();
}

// One empty working directory for the whole run; the log is removed before
// every input, so each starts as a first start. Kept on the heap so that the
// clean-up at exit still finds it; a failure removes it too.
const std::string& WorkDirectory() {
    if (!workDirectory) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quorvex-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) Broken("cannot make a temporary directory");
        std::filesystem::current_path(pattern);
        workDirectory = new std::string(pattern);
        std::atexit(RemoveWorkDirectory);
    }
    return *workDirectory;
}

std::vector<Event> Decode(std::string_view bytes, std::size_t readSize) {
    KeyDecoder decoder;
    std::vector<Event> events;
    for (std::size_t at = 0; at < bytes.size(); at += readSize) {
        decoder.Feed(bytes.substr(at, readSize));
        while (auto e = decoder.Next()) events.push_back(*e);
    }
    decoder.Timeout();
    while (auto e = decoder.Next()) events.push_back(*e);
    return events;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string& dir = WorkDirectory();
    const std::uint8_t scene = data[0];
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    const std::vector<Event> events = Decode(bytes, (scene & 0x0F) + 1u);
    if (events != Decode(bytes, bytes.size() + 1))
        Broken("the events depend on how the bytes were split");

    std::filesystem::remove(dir + "/quorvex.log");
    HeadlessBackend backend;
    FakeClock clock;
    FakePrinterDevice device;
    if (scene & 0x10) device.FailEveryOpen(68);
    if ((scene & 0x20) && !bytes.empty())
        device.FailAtWrite(static_cast<std::uint8_t>(bytes[0]) + 1, 27);
    LinePrinter printer(device);
    Logbook book(dir);
    Program program(backend, clock, printer, book);
    program.Start();
    for (const Event& e : events) backend.Push(e);
    int dismissals = 0;
    backend.SetFallback([&]() -> std::optional<Event> {
        if (!program.Kit().ModalOpen()) return std::nullopt;
        if (++dismissals > 1000) Broken("a modal box does not close with Esc");
        return Event::Of(Key::Escape);
    });
    try {
        program.Run();
    } catch (const std::exception& e) {
        Broken(std::string("escaped the program: ") + e.what());
    }

    std::vector<std::string> items = program.Main().Get<ListBox>("List1").Items();
    std::vector<std::string> entries = ReadLogEntries(ReadAll(book.File().Path()));
    std::sort(items.begin(), items.end());
    std::sort(entries.begin(), entries.end());
    if (items != entries)
        Broken("the log holds " + std::to_string(entries.size()) + " entries, the contact list " +
               std::to_string(items.size()) + " items");
    return 0;
}
