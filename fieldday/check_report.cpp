// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <tuple>
#include <vector>

#include "fieldday/exchange_history.h"
#include "fieldday/writers.h"

namespace qx::fd {
namespace {

std::string Counted(std::size_t count, const std::string& one, const std::string& many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

bool HasErrors(const FieldDayEntry& entry) {
    return std::any_of(entry.problems.begin(), entry.problems.end(),
                       [](const Problem& p) { return p.severity == Severity::error; });
}

std::string CheckReport(const FieldDayEntry& entry) {
    std::string report;
    for (std::size_t log = 0; log < entry.logNames.size(); ++log)
        report += entry.logNames[log] + ": station " + entry.stationNames[log] + ", read with " +
                  entry.settings[log].Describe() + "\n";
    for (const std::string& warning : entry.warnings) report += warning + "\n";
    // A call's two exchanges join the problems in their places, by log and entry.
    const std::vector<Problem> exchanges = TwoExchangeWarnings(entry);
    std::vector<const Problem*> problems;
    problems.reserve(entry.problems.size() + exchanges.size());
    for (const Problem& problem : entry.problems) problems.push_back(&problem);
    for (const Problem& problem : exchanges) problems.push_back(&problem);
    std::stable_sort(problems.begin(), problems.end(), [](const Problem* a, const Problem* b) {
        return std::tie(a->log, a->entry) < std::tie(b->log, b->entry);
    });
    std::size_t errors = 0;
    for (const Problem* each : problems) {
        const Problem& problem = *each;
        const bool error = problem.severity == Severity::error;
        errors += error;
        report += entry.logNames[problem.log] + ":" + std::to_string(problem.entry) +
                  (error ? ": error: " : ": warning: ") + problem.message + "\n";
    }
    report += Counted(entry.logNames.size(), "log", "logs") + ", " +
              Counted(entry.entryCount, "entry", "entries") + ", " +
              Counted(entry.contacts.size(), "contact", "contacts") + ": " +
              Counted(errors, "error", "errors") + ", " +
              Counted(problems.size() - errors, "warning", "warnings") + "\n";
    return report;
}

}  // namespace qx::fd
