// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The logger's settings, one row a key: the command-line option --NAME (an
// underscore in NAME becomes a hyphen) and the key NAME of quorvex.toml. The
// parser, `quorvex --help`, the typed member Settings::NAME and the manual
// page's OPTIONS section (checked by a test) all come from these rows, so a
// key is added here and nowhere else.
//
// Columns: NAME, TYPE (Text, Flag or Number), DEFAULT (a C++ value of the
// type), VALUE (the value's name in the help; "" for a flag), ALLOWED (an
// `Allowed` from settings_allowed.h: which values are taken, in words and as a
// test), HELP (one line: what it does).
//
// A flag is given as --NAME (and turned off again with --no-NAME) or as
// `NAME = true`; a text in double quotes in the file; a number as digits.
#include "app/settings_allowed.h"

// clang-format off
#define QUORVEX_SETTING_KEYS(KEY) \
    KEY(printer, Text, "", "DEST", kPrinterChoice, \
        "where the report prints: cups:, cups:QUEUE or a device path (default: the printer the program was built for)")
// clang-format on
