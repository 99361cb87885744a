// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/printer/cups_printer.h"

#include <cups/cups.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <new>
#include <stdexcept>
#include <utility>

namespace qx {

namespace {

using SteadyClock = std::chrono::steady_clock;

// How often a wait inside libcups looks at the time-out and the give-up check.
constexpr double kWaitSliceSeconds = 0.1;
constexpr std::chrono::milliseconds kConnectSlice{100};

struct StateKeyword {
    std::string_view keyword;
    int code;
};

constexpr std::array kStateKeywords{
    StateKeyword{.keyword = "media-empty", .code = kPrinterOutOfPaper},
    StateKeyword{.keyword = "media-needed", .code = kPrinterOutOfPaper},
    StateKeyword{.keyword = "offline", .code = kPrinterDeviceFault},
};

bool Succeeded(ipp_status_t status) { return status <= IPP_STATUS_OK_EVENTS_COMPLETE; }

bool NamesKeyword(std::string_view reason, std::string_view keyword) {
    if (reason.substr(0, keyword.size()) != keyword) return false;
    const std::string_view rest = reason.substr(keyword.size());
    return rest.empty() || rest == "-report" || rest == "-warning" || rest == "-error";
}

struct DestFree {
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
struct DestInfoFree {
    void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};
using DestPtr = std::unique_ptr<cups_dest_t, DestFree>;
using DestInfoPtr = std::unique_ptr<cups_dinfo_t, DestInfoFree>;

std::string DestOption(const cups_dest_t& dest, const char* name) {
    const char* value = cupsGetOption(name, dest.num_options, dest.options);
    return value ? value : "";
}

std::string LastError() { return cupsLastErrorString() ? cupsLastErrorString() : "unknown error"; }

}  // namespace

std::optional<int> DestinationStateCode(std::string_view stateReasons, bool stopped) {
    for (std::size_t start = 0; start <= stateReasons.size();) {
        std::size_t end = stateReasons.find(',', start);
        if (end == std::string_view::npos) end = stateReasons.size();
        const std::string_view reason = stateReasons.substr(start, end - start);
        for (const StateKeyword& entry : kStateKeywords)
            if (NamesKeyword(reason, entry.keyword)) return entry.code;
        start = end + 1;
    }
    if (stopped) return kPrinterDeviceFault;
    return std::nullopt;
}

// One connection to the scheduler. Every wait on it is bounded: Begin starts
// the clock for one request or write, and libcups asks KeepWaiting every
// slice whether to wait on.
class CupsPrinter::Connection {
public:
    Connection(const CupsPrinter& printer) : printer_(printer), timeout_(printer.timeout_) {
        const std::string server = cupsServer();
        const auto deadline = SteadyClock::now() + timeout_;
        int cancel = 0;
        // The first try always goes out: a scheduler that answers at once
        // settles the jobs on the way out also after a terminating signal.
        for (bool first = true;; first = false) {
            if (!first && printer_.GiveUpAsked()) throw PrinterWaitAbandoned();
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now());
            const int slice = static_cast<int>(
                std::clamp(left, std::chrono::milliseconds(1), kConnectSlice).count());
            errno = 0;
            http_ = httpConnect2(server.c_str(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                 slice, &cancel);
            if (http_) break;
            // Only a slice that ran out is tried again; a refusal is final.
            const bool sliceRanOut = errno == ETIMEDOUT || errno == EINPROGRESS;
            if (!sliceRanOut || left <= kConnectSlice)
                throw PrinterError(kPrinterUnavailable,
                                   "no print scheduler at " + server + ": " + LastError());
        }
        httpSetTimeout(http_, kWaitSliceSeconds, &Connection::KeepWaiting, this);
    }
    ~Connection() { httpClose(http_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    http_t* Http() { return http_; }

    void Begin() {
        deadline_ = SteadyClock::now() + timeout_;
        timedOut_ = false;
        gaveUp_ = false;
    }

    // The failure of what followed Begin, for `what` (a destination), with
    // `account` (the scheduler's) when the clock did not end it; throws
    // PrinterWaitAbandoned when the give-up check did.
    PrinterError Failure(int code, const std::string& what, const std::string& account) const {
        if (gaveUp_) throw PrinterWaitAbandoned();
        if (timedOut_)
            return PrinterError(kPrinterTimeout, what + ": no answer within " +
                                                     std::to_string(timeout_.count()) + " ms");
        return PrinterError(code, what + ": " + account);
    }
    bool Interrupted() const { return gaveUp_ || timedOut_; }

    // Whether the scheduler answers a small request within `wait`. Asked
    // past libcups's request calls, which wait a second for a first answer
    // whatever the give-up check says.
    bool Answers(std::chrono::milliseconds wait) {
        ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_DEFAULT);
        httpClearFields(http_);
        httpSetField(http_, HTTP_FIELD_CONTENT_TYPE, "application/ipp");
        httpSetLength(http_, ippLength(request));
        bool sent = httpPost(http_, "/") == 0;
        for (ipp_state_t state = IPP_STATE_IDLE; sent && state != IPP_STATE_DATA;) {
            state = ippWrite(http_, request);
            sent = state != IPP_STATE_ERROR;
        }
        ippDelete(request);
        if (!sent || httpFlushWrite(http_) < 0 || !httpWait(http_, static_cast<int>(wait.count())))
            return false;
        Begin();
        ippDelete(cupsGetResponse(http_, "/"));
        return !Interrupted();
    }

private:
    static int KeepWaiting(http_t*, void* self) {
        auto& connection = *static_cast<Connection*>(self);
        if (connection.printer_.GiveUpAsked()) {
            connection.gaveUp_ = true;
            return 0;
        }
        if (SteadyClock::now() >= connection.deadline_) {
            connection.timedOut_ = true;
            return 0;
        }
        return 1;
    }

    const CupsPrinter& printer_;
    std::chrono::milliseconds timeout_;
    http_t* http_ = nullptr;
    SteadyClock::time_point deadline_ = SteadyClock::now();
    bool timedOut_ = false;
    bool gaveUp_ = false;
};

// An open job: its connection, destination and raw document under way.
class CupsPrinter::Job {
public:
    // Cancels `cutOff` (when not 0) before it creates the new job.
    Job(const CupsPrinter& printer, int cutOff) : printer_(printer), connection_(printer) {
        dest_ = FindDestination(connection_, printer.destination_);
        name_ = "CUPS destination " + std::string(dest_->name);
        if (cutOff != 0) {
            connection_.Begin();
            (void)cupsCancelDestJob(connection_.Http(), dest_.get(), cutOff);
            if (connection_.Interrupted())
                throw connection_.Failure(kPrinterIoError, name_, LastError());
        }
        if (DestOption(*dest_, "printer-is-accepting-jobs") == "false")
            throw PrinterError(kPrinterUnavailable, name_ + ": not accepting jobs");
        if (auto refusal = StateRefusal(*dest_, name_)) throw *refusal;

        connection_.Begin();
        info_.reset(cupsCopyDestInfo(connection_.Http(), dest_.get()));
        if (!info_) throw connection_.Failure(kPrinterIoError, name_, LastError());

        // Held until its document is whole: a job cut off half-way, which
        // the scheduler would print as far as it got, never prints.
        const std::string& title = printer.title_;
        cups_option_t* options = nullptr;
        const int optionCount = cupsAddOption("job-hold-until", "indefinite", 0, &options);
        connection_.Begin();
        const ipp_status_t created = cupsCreateDestJob(connection_.Http(), dest_.get(), info_.get(),
                                                       &id_, title.c_str(), optionCount, options);
        cupsFreeOptions(optionCount, options);
        if (!Succeeded(created)) {
            const bool refused = created == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS ||
                                 created == IPP_STATUS_ERROR_NOT_FOUND;
            throw connection_.Failure(refused ? kPrinterUnavailable : kPrinterIoError, name_,
                                      LastError());
        }
        connection_.Begin();
        if (cupsStartDestDocument(connection_.Http(), dest_.get(), info_.get(), id_, title.c_str(),
                                  CUPS_FORMAT_RAW, 0, nullptr, 1) != HTTP_STATUS_CONTINUE) {
            const PrinterError error = connection_.Failure(kPrinterIoError, name_, LastError());
            if (!connection_.Interrupted()) {
                connection_.Begin();
                (void)cupsCancelDestJob(connection_.Http(), dest_.get(), id_);
            }
            throw error;
        }
    }

    // Throws PrinterError; the job is then cut off and may be dropped.
    void Write(std::string_view bytes) {
        connection_.Begin();
        const http_status_t status =
            cupsWriteRequestData(connection_.Http(), bytes.data(), bytes.size());
        // libcups drops a buffer it could not flush and reports success: the
        // connection's error and the clock tell.
        if (status != HTTP_STATUS_CONTINUE || connection_.Interrupted() ||
            httpError(connection_.Http()) != 0)
            throw JobFailure();
    }

    // Ends the document and releases the job to print. A wait given up or
    // timed out on the way is a failure, whatever libcups answers: nothing
    // more goes out on a connection in that state.
    void Finish() {
        connection_.Begin();
        const ipp_status_t finished =
            cupsFinishDestDocument(connection_.Http(), dest_.get(), info_.get());
        if (connection_.Interrupted() || !Succeeded(finished)) throw JobFailure();
        ipp_t* release = ippNewRequest(IPP_OP_RELEASE_JOB);
        ippAddString(release, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                     DestOption(*dest_, "printer-uri-supported").c_str());
        ippAddInteger(release, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", id_);
        ippAddString(release, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                     cupsUser());
        connection_.Begin();
        ippDelete(cupsDoRequest(connection_.Http(), release, "/jobs/"));
        if (connection_.Interrupted() || !Succeeded(cupsLastError())) throw JobFailure();
    }

    int Id() const { return id_; }

    static DestPtr FindDestination(Connection& connection, const std::string& wanted) {
        // cupsGetNamedDest also asks for the default destination, on a
        // connection of libcups's own whose waits nothing here bounds: the
        // same question on this connection first shows that the scheduler
        // answers at all.
        connection.Begin();
        ippDelete(cupsDoRequest(connection.Http(), ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/"));
        if (connection.Interrupted())
            throw connection.Failure(kPrinterIoError, "the print scheduler", "");
        connection.Begin();
        DestPtr dest(cupsGetNamedDest(connection.Http(), wanted.empty() ? nullptr : wanted.c_str(),
                                      nullptr));
        if (dest) return dest;
        const std::string what =
            wanted.empty() ? "default CUPS destination" : "CUPS destination " + wanted;
        throw connection.Failure(
            kPrinterUnavailable, what,
            (wanted.empty() ? "none is set (" : "no such destination (") + LastError() + ")");
    }

private:
    static std::optional<PrinterError> StateRefusal(const cups_dest_t& dest,
                                                    const std::string& name) {
        const std::string reasons = DestOption(dest, "printer-state-reasons");
        const bool stopped =
            DestOption(dest, "printer-state") == std::to_string(IPP_PSTATE_STOPPED);
        const std::optional<int> code = DestinationStateCode(reasons, stopped);
        if (!code) return std::nullopt;
        return PrinterError(*code,
                            name + (stopped ? ": stopped" : ": not ready") + " (" + reasons + ")");
    }

    // The code of a failed write or finish: the destination's state where it
    // tells, looked up on a new connection, else time-out or other failure.
    PrinterError JobFailure() const {
        const std::string account = LastError();
        if (connection_.Interrupted()) return connection_.Failure(kPrinterIoError, name_, account);
        try {
            Connection fresh(printer_);
            const DestPtr dest = FindDestination(fresh, printer_.destination_);
            if (auto refusal = StateRefusal(*dest, name_)) return *refusal;
        } catch (const PrinterError&) {
        }
        return PrinterError(kPrinterIoError, name_ + ": " + account);
    }

    const CupsPrinter& printer_;
    Connection connection_;
    DestPtr dest_;
    DestInfoPtr info_;
    std::string name_;
    int id_ = 0;
};

CupsPrinter::CupsPrinter(std::string destination, std::chrono::milliseconds timeout)
    : destination_(std::move(destination)), timeout_(timeout) {}

CupsPrinter::~CupsPrinter() { AbandonDocument(); }

template <class Step>
void CupsPrinter::InJob(Step&& step) {
    try {
        step();
    } catch (const PrinterError&) {
        cutOffJob_ = job_->Id();
        job_.reset();
        throw;
    } catch (const PrinterWaitAbandoned&) {
        cutOffJob_ = job_->Id();
        job_.reset();
        throw;
    }
}

void CupsPrinter::BeginDocument(std::string_view title) {
    title_ = title;
    document_.clear();
}

void CupsPrinter::Open() {
    if (job_) return;
    job_ = std::make_unique<Job>(*this, cutOffJob_);
    cutOffJob_ = 0;
    if (!document_.empty()) InJob([&] { job_->Write(document_); });
}

void CupsPrinter::Write(std::string_view bytes) {
    if (!job_) throw std::logic_error("printer: Write before Open");
    InJob([&] { job_->Write(bytes); });
    document_.append(bytes);
}

void CupsPrinter::EndDocument() {
    if (!job_ && document_.empty()) return;
    Open();
    InJob([&] { job_->Finish(); });
    job_.reset();
    document_.clear();
}

void CupsPrinter::AbandonDocument() {
    document_.clear();
    if (!job_) return;
    try {
        InJob([&] { job_->Finish(); });
        job_.reset();
    } catch (const PrinterError&) {
    } catch (const PrinterWaitAbandoned&) {
    }
}

void CupsPrinter::Settle() noexcept {
    AbandonDocument();
    const std::chrono::milliseconds timeout = timeout_;
    timeout_ = std::min(timeout_, kSettleTimeout);
    try {
        Connection connection(*this);
        // Once the program is asked to end, a scheduler that does not answer
        // at once is not waited for: the next run settles what stays.
        if (!connection.Answers(GiveUpAsked() ? kSettleGrace : timeout_)) {
            timeout_ = timeout;
            return;
        }
        const DestPtr dest = Job::FindDestination(connection, destination_);
        connection.Begin();
        cups_job_t* jobs = nullptr;
        const int count =
            cupsGetJobs2(connection.Http(), &jobs, dest->name, 1, CUPS_WHICHJOBS_ACTIVE);
        const std::string user = cupsUser();
        for (int i = 0; i < count && !connection.Interrupted(); ++i) {
            // Held is how a job of ours waits for its document to be whole;
            // once released it is the scheduler's, and so is anyone else's.
            if (jobs[i].state != IPP_JSTATE_HELD || jobs[i].user == nullptr || jobs[i].user != user)
                continue;
            connection.Begin();
            (void)cupsCancelJob2(connection.Http(), dest->name, jobs[i].id, 0);
        }
        cupsFreeJobs(count, jobs);
        cutOffJob_ = 0;
    } catch (const PrinterError&) {
    } catch (const PrinterWaitAbandoned&) {
    } catch (const std::bad_alloc&) {
    }
    timeout_ = timeout;
}

}  // namespace qx
