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
// was designed in, never in the one it was last translated into. A text
// designed as a run-time placeholder ("$", not "$$") keeps reading as that
// placeholder, whatever the host fills in later.

#include "platform/steuerelement/steuerelement.h"

class QObject;

namespace Steuerelement {

// The control for a widget or action; nullptr for no object. The control
// holds the object weakly: once the object is destroyed, every call throws Fehlt.
Zeiger FuerQObject(QObject *objekt);

// The object behind a control made by FuerQObject, or nullptr.
QObject *QObjectVon(const Steuerelement &steuerelement);

} // namespace Steuerelement
