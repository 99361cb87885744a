// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/log_messages.h"

#include "core/log_file.h"

namespace qx {
namespace {

// The file named is the one that failed: the log, or the side file that keeps
// the bytes after a Ctrl-Z, which a write saves first.
std::string Message(const char* what, const std::string& advice, const std::string& logName,
                    const FileError& error) {
    const std::string sideFile = AfterEndOfDataName();
    const std::string file =
        SplitPath(error.path).name == sideFile ? "The file " + sideFile : "The log file " + logName;
    return std::string(what) + "\r\n" + file + " could not be written:\r\n" + error.Reason() +
           ".\r\n" + advice;
}

std::string GoneMessage(const char* what, const std::string& logName) {
    return std::string(what) + "\r\nThe log file " + logName +
           " was changed on disk by another\r\nprogram and no longer holds it; it was read "
           "again.";
}

}  // namespace

std::string LogReadAgainMessage(const std::string& logName) {
    return "The log file " + logName +
           " was changed on disk\r\nby another program: it was read "
           "again.\r\nThe contact is deleted from the log as it is now.";
}

std::string ContactGoneMessage(const std::string& logName) {
    return GoneMessage("THE CONTACT WAS NOT DELETED.", logName);
}

std::string CorrectedContactGoneMessage(const std::string& logName) {
    return GoneMessage("THE CONTACT WAS NOT CORRECTED.", logName);
}

std::string ContactNotRecordedMessage(const std::string& logName, const FileError& error) {
    if (error.mayBeWritten) {
        return Message("THE CONTACT MAY OR MAY NOT BE IN THE LOG.",
                       ("The write could not be undone: the log may end with this contact.\r\n"
                        "Its last line shows whether it is there (tail " +
                        logName +
                        ").\r\n"
                        "Fix the problem, then press Record again: it is not recorded twice."),
                       logName, error);
    }
    return Message("THE CONTACT WAS NOT RECORDED.", "Fix the problem, then press Record again.",
                   logName, error);
}

std::string ContactNotDeletedMessage(const std::string& logName, const FileError& error) {
    return Message("THE CONTACT WAS NOT DELETED.", "Fix the problem, then press Delete again.",
                   logName, error);
}

std::string WritingStoppedMessage(const char* what, const std::string& why) {
    return std::string(what) + "\r\n" + why +
           ":\r\nthis laptop no longer writes the log.\r\n"
           "To take the station back, end the program\r\n"
           "on that laptop, then start it here again\r\n"
           "with --take-over.";
}

std::string ContactNotCorrectedMessage(const std::string& logName, const FileError& error) {
    return Message("THE CONTACT WAS NOT CORRECTED.", "Fix the problem, then press Record again.",
                   logName, error);
}

}  // namespace qx
