#include "app/form_controls.h"
#include "app/quorvex_form.h"

namespace qx {

WindowDef QxaboutWindow() {
    WindowDef w;
    w.name = "Qxabout";
    w.caption = "About Quorvex...";
    w.top = 3, w.left = 13, w.height = 16, w.width = 53;
    w.borderStyle = 1;
    w.background = 3, w.foreground = 3;
    // The postal block is laid out in rows of 34 with runs of blanks.
    const std::string postal =
        std::string("The Quorvex project               ") + "Problems and wishes go to the     " +
        "project's issue tracker.          " + "Contacts are kept in quorvex.log, " +
        "in the directory of each start.";
    w.controls = {
        Label(1, "Label1", 1, 4, 1, 44, 0, true, "Tevrin's Quorvex System - a Field Day logger"),
        Label(2, "Label2", 3, 1, 5, 49, 1, true,
              "Quorvex logs the contacts of an amateur-radio Field Day station: call sign, "
              "exchange, time, "
              "band and mode, in a plain text log file. It is written and looked after by the "
              "Quorvex "
              "project."),
        Label(3, "Label3", 8, 1, 6, 34, 2, true, postal),
        Button(4, "Command1", 9, 39, 3, 10, 3, "&Exit"),
    };
    return w;
}

}  // namespace qx
