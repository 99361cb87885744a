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
// test), HELP (one line: what it does). A NAME that is a word of C++ ends in
// an underscore, which the option and the file's key leave out.
//
// A flag is given as --NAME (and turned off again with --no-NAME) or as
// `NAME = true`; a text in double quotes in the file; a number as digits.
#include "app/settings_allowed.h"

// clang-format off
#define QUORVEX_SETTING_KEYS(KEY) \
    KEY(printer, Text, "", "DEST", kPrinterChoice, \
        "where the report prints: cups:, cups:QUEUE or a device path (default: the printer the program was built for)") \
    KEY(rig, Text, "", "HOST[:PORT]", kRigAddress, \
        "the radio behind a rigctld at HOST (port 4532 unless given): the band/mode follows it") \
    KEY(rig_model, Number, 0LL, "N", kRigModel, \
        "the Hamlib model number of a radio on a serial or USB port, or 4 for flrig (with --rig-port)") \
    KEY(rig_port, Text, "", "DEVICE", kRigPort, \
        "the port of the --rig-model radio: a device such as /dev/ttyUSB0, or HOST:PORT for flrig") \
    KEY(rig_speed, Number, 0LL, "BAUD", kRigSpeed, \
        "the serial speed of the --rig-model radio (default: the model's own)") \
    KEY(wsjtx, Text, "", "[ADDR:]PORT", kWsjtxAddress, \
        "log the contacts WSJT-X sends to this UDP address (default address 127.0.0.1, port 2237)") \
    KEY(club, Text, "", "DIR", kAnyText, \
        "the club folder Syncthing shares: every station's log there is checked for dupes (usually ..)") \
    KEY(dupes, Flag, false, "", kTrueOrFalse, \
        "the DUPE notice for the own log alone, without a club folder") \
    KEY(fill_exchange, Flag, false, "", kTrueOrFalse, \
        "Enter from the Call box fills an empty Exchange box with what the call sent before, selected") \
    KEY(check_partial, Text, "", "FILE", kAnyText, \
        "a check-partial file in the station folder (one call a line, as MASTER.SCP): its calls are listed with the club's") \
    KEY(take_over, Flag, false, "", kTrueOrFalse, \
        "continue this station's log though another laptop's mark claims it (that laptop died)") \
    KEY(laptop, Text, "", "NAME", kAnyText, \
        "the name this laptop goes by in its station mark (default: host name and machine id; "  \
        "each laptop cloned from one disk image needs its own)") \
    KEY(keyer, Text, "", "rig|cwdaemon[:HOST:PORT]", kKeyerChoice, \
        "send the CW messages of F1-F8 through the radio (Hamlib) or a cwdaemon") \
    KEY(keyer_speed, Number, 0LL, "WPM", kKeyerSpeed, \
        "the CW speed at start (default: the one PgUp/PgDn left, else 25)") \
    KEY(enter_sends, Flag, false, "", kTrueOrFalse, \
        "in CW, Enter in the Call box sends F6, in the Exchange box F3") \
    KEY(sound_device, Text, "default", "DEVICE", kSoundDevice, \
        "the ALSA device the voice messages play on (aplay -L lists them)") \
    KEY(operator_, Text, "", "CALL", kOperatorCall, \
        "sign CALL on as the operator at the key (Alt+O in the window signs another on)")
// clang-format on
