#pragma once
// The host control interface over Qt widgets and actions (see
// qtzuordnung.cpp for which Qt class becomes which control type and which Qt
// property carries which property of the walk).
//
// Texts written through Caption, ToolTipText, TabCaption, the help numbers and
// the column header texts are remembered on the object: the value before the
// first write (the design value) and the value written last. Reading such a
// property gives the design value while the object still shows what was
// written last, and the shown value once the host has put another one there.
// So a form walked again after a change of language is read in the language it
// was designed in, never in the one it was last translated into. A caption
// designed as a run-time placeholder ("$", not "$$"; see
// beschriftungsmarke.h) keeps reading as that placeholder, whatever the host
// fills in later, and a write over the host's content leaves that content
// (the walk empties the design placeholder once; what the host puts there
// afterwards is the host's). Tool tips carry no markers.
//
// A write whose Qt signals reach a host slot that destroys the object
// throws Fehlt once the slot returns; nothing more is done to the object.

#include "platform/steuerelement/steuerelement.h"

class QObject;

namespace Steuerelement {

// The control for a widget or action; nullptr for no object. The control
// holds the object weakly: once the object is destroyed, every call throws Fehlt.
Zeiger FuerQObject(QObject *objekt);

// The object behind a control made by FuerQObject, or nullptr.
QObject *QObjectVon(const Steuerelement &steuerelement);

} // namespace Steuerelement
