// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A whole program on the headless backend, with its log in a fresh
// temporary directory (the file list box lists that directory too).
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/program.h"
#include "log/logbook.h"
#include "platform/printer/printer.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/fake_printer.h"
#include "platform/testing/headless_backend.h"
#include "tests/platform/temp_dir.h"

namespace qx::testing {

// The test's directory, with the file helpers the program tests use.
class TempDirectory : public TempDir {
public:
    const std::string& Path() const { return path(); }
    void Write(const std::string& name, const std::string& bytes) const {
        WriteFile(File(name), bytes);
    }
    std::string Read(const std::string& name) const { return ReadFile(File(name)); }
};

class ProgramFixture {
public:
    // Prepare files in Dir() first, then call Start().
    ProgramFixture() = default;

    void Start(FileOps& ops = DefaultFileOps()) {
        book_ = std::make_unique<Logbook>(dir_.Path(), ops);
        program_ = std::make_unique<Program>(backend_, clock_, printer_, *book_);
        program_->Start();
    }
    void Run() { program_->Kit().Run(); }

    const TempDirectory& Dir() const { return dir_; }
    HeadlessBackend& Backend() { return backend_; }
    FakeClock& Clock() { return clock_; }
    FakePrinterDevice& PrinterDevice() { return device_; }
    Program& Prog() { return *program_; }
    Toolkit& Kit() { return program_->Kit(); }
    Window& Main() { return program_->Main(); }
    MainForm& Form() { return program_->Form(); }
    template <class T>
    T& Get(const char* name) {
        return program_->Main().Get<T>(name);
    }
    const qx::Screen& Screen() { return program_->Kit().Render(); }

private:
    TempDirectory dir_;
    HeadlessBackend backend_;
    FakeClock clock_;
    FakePrinterDevice device_;
    LinePrinter printer_{device_};
    std::unique_ptr<Logbook> book_;
    std::unique_ptr<Program> program_;
};

}  // namespace qx::testing
