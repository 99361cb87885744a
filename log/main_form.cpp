// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/main_form.h"

namespace qx {

// Looks up each control by its name once and binds it to a reference, which cannot be bound to
// another control later. C++ runs the initialisers in the order the header declares the members,
// so both lists are kept in the same order. A new control needs an entry in both, since a
// reference member left unbound does not compile.
MainForm::MainForm(Window& w)
    : window(w),
      List1(w.Get<ListBox>("List1")),
      Label1(w.Get<Label>("Label1")),
      Text1(w.Get<TextBox>("Text1")),
      Text2(w.Get<TextBox>("Text2")),
      Text3(w.Get<TextBox>("Text3")),
      Cmdrec(w.Get<CommandButton>("Cmdrec")),
      Label2(w.Get<Label>("Label2")),
      Text4(w.Get<TextBox>("Text4")),
      Text5(w.Get<TextBox>("Text5")),
      Cmdfind(w.Get<CommandButton>("Cmdfind")),
      cmddelentry(w.Get<CommandButton>("cmddelentry")),
      File1(w.Get<FileListBox>("File1")),
      txtlptr(w.Get<TextBox>("txtlptr")),
      List2(w.Get<ListBox>("List2")),
      Label3(w.Get<Label>("Label3")),
      txtpage(w.Get<TextBox>("txtpage")),
      Text6(w.Get<TextBox>("Text6")),
      ctlsearch(w.Get<MenuItem>("ctlsearch")),
      ctllog(w.Get<MenuItem>("ctllog")),
      ctlreports(w.Get<MenuItem>("ctlreports")),
      ctlabout(w.Get<MenuItem>("ctlabout")),
      ctlexit(w.Get<MenuItem>("ctlexit")),
      Notice(w.Get<qx::Notice>("Notice")) {}

}  // namespace qx
