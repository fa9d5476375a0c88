#pragma once
// Checking a layout before translating: the demo's Qt Designer form
// (formulare/frmAdresse.ui) is read into a copy of the language file with the
// tool (ui-einlesen), the copy is pseudo-translated (pseudo), and the tool
// shows the form offscreen in every language and lists the texts that do not
// fit (zu-lang --ui --bilder). The window shows the form in pseudo-translation,
// its cut texts framed in red, and the list.

class QString;
class QWidget;

namespace DemoLayout {

// Runs the steps against a copy of `sprachdatei` and shows the window (owned by
// `eltern`, deleted on close). Returns it, or nullptr when a step failed
// (the tool's message then goes to standard error).
QWidget *vorfuehren(QWidget *eltern, const QString &sprachdatei);

} // namespace DemoLayout
