// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the operator is told when the log file cannot be written: the file
// that failed (the log, or the side file of the bytes after a Ctrl-Z) and why.
#include <string>

#include "platform/files/file_io.h"

namespace qx {

inline constexpr const char* kLogErrorTitle = "Log Error:";
inline constexpr const char* kCorrectionTitle = "Correction Advisory:";

// For the notice line: the log was changed on disk by another program and read again.
inline constexpr const char* kLogReadAgain = "log changed on disk: read again";
// The same in a message box, before a delete goes on.
std::string LogReadAgainMessage(const std::string& logName);
// The contact to delete is no longer in the log as it is on disk now.
std::string ContactGoneMessage(const std::string& logName);
// The contact being corrected is no longer in the log as it is on disk now.
std::string CorrectedContactGoneMessage(const std::string& logName);
// A corrected time stamp that is no time of the stamp's format.
inline constexpr const char* kStampFormatMessage =
    "THE TIME STAMP MUST READ\r\nHH:MM:SS MM-DD-YYYY,\r\na time that can be.";

// When the failed write could not be undone, the box says that the log may
// hold the contact, how to look, and that Record again does not add it twice.
std::string ContactNotRecordedMessage(const std::string& logName, const FileError& error);
std::string ContactNotDeletedMessage(const std::string& logName, const FileError& error);
std::string ContactNotCorrectedMessage(const std::string& logName, const FileError& error);

// The box when this laptop no longer writes the log (`why`, LogFile::Stopped):
// another laptop holds the station. `what` is "THE CONTACT WAS NOT RECORDED.".
inline constexpr const char* kStoppedTitle = "STOP:";
std::string WritingStoppedMessage(const char* what, const std::string& why);

}  // namespace qx
