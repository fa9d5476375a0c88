#pragma once
// The translator's mode in the demo: the editor opened over a tab of the main
// window in each language, a French caption changed and saved, and a second
// copy of the demo that follows the save on its own.

#include <QString>
#include <functional>

class DemoFenster;
class QObject;
class QWidget;

namespace DemoUebersetzermodus {

using Foto = std::function<void(QWidget *, const QString &)>;

// The unattended showcase: pictures "editor-<code>-<ending>" of the editor in
// the five languages, "editor-speichern" before the save, "fenster-nach-
// speichern" after it; the second copy saves "folge-vorher" and
// "folge-nachher" into `ordner`. The saved text is undone at the end, so the
// demo's language file is as before.
void vorfuehren(QObject *spr, DemoFenster &fenster, const Foto &foto, const QString &ordner);

// The second copy (tervani-demo --folgen FOLDER): shows its window in French,
// prints "bereit", and once the language file changed saves its picture and
// quits; gives up after 20 seconds. Returns the exit code.
int folgen(QObject *spr, DemoFenster &fenster, const Foto &foto);

} // namespace DemoUebersetzermodus
