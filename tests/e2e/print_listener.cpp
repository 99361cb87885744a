// SPDX-License-Identifier: GPL-3.0-or-later
// print_listener PORT_FILE OUT_FILE SECONDS: a network printer for the
// end-to-end tests. Listens on 127.0.0.1, writes its port to PORT_FILE, and
// once the first job has ended writes that job's bytes to OUT_FILE (whole, by
// renaming) and exits 0; exits 1 when no job has ended within SECONDS.
#include "tests/support/print_listener.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

bool WriteWhole(const std::string& path, const std::string& bytes) {
    const std::string partial = path + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << bytes;
        if (!out.flush()) return false;
    }
    return std::rename(partial.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s PORT_FILE OUT_FILE SECONDS\n", argv[0]);
        return 2;
    }
    qx::testing::PrintListener listener;
    if (!WriteWhole(argv[1], std::to_string(listener.Port()) + "\n")) return 1;
    const auto jobs = listener.WaitForJobs(1, std::chrono::seconds(std::atoi(argv[3])));
    if (jobs.empty()) return 1;
    return WriteWhole(argv[2], jobs.front()) ? 0 : 1;
}
