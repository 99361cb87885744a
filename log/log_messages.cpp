// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/log_messages.h"

namespace qx {
namespace {

std::string Message(const char* what, const char* advice, const std::string& logName,
                    const FileError& error) {
    return std::string(what) + "\r\nThe log file " + logName + " could not be written:\r\n" +
           error.Reason() + ".\r\n" + advice;
}

}  // namespace

std::string ContactNotRecordedMessage(const std::string& logName, const FileError& error) {
    return Message("THE CONTACT WAS NOT RECORDED.", "Fix the problem, then press Record again.",
                   logName, error);
}

std::string ContactNotDeletedMessage(const std::string& logName, const FileError& error) {
    return Message("THE CONTACT WAS NOT DELETED.", "Fix the problem, then press Delete again.",
                   logName, error);
}

}  // namespace qx
