#pragma once
// The demo's use of the internet library: it loads libvindrel at run time,
// hands it the demo's Spr object and downloads from a small server that it
// runs itself on 127.0.0.1: a file with the dialog shown, the same file
// invisibly, a text into a buffer, and a missing file (the retry layout).

#include <QString>
#include <functional>

class QObject;
class QWidget;

namespace DemoInternet {

// Saves a window under a name (the screenshot run's camera).
using Foto = std::function<void(QWidget *fenster, const QString &name)>;

// Runs the downloads in the current language of spr, driving the dialog by
// itself, and saves its layouts as internet-<code>-bereit, -laden, -fertig
// and -fehler. Prints what the invisible download and the buffer got.
// False when the library cannot be loaded.
bool vorfuehren(QObject *spr, const QString &vindrelPfad, int code, const Foto &foto);

} // namespace DemoInternet
