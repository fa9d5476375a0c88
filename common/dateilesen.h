#pragma once
// Reading a whole file that comes from outside (a profile file, a list, an
// exchange file) so that a wrong path never hangs or floods the caller.

#include <QByteArray>
#include <QString>

#include <optional>

namespace Library {

// True when the path (through symbolic links) names a regular file: not a
// folder, pipe, socket or device.
bool IstRegulaereDatei(const QString &pfad);

// The whole content of the file, or std::nullopt when it is no regular file,
// cannot be opened or read, or holds more than maxGroesse bytes. The file is
// opened without waiting (a pipe that has no writer does not block) and its
// kind is tested on the opened file, so a path swapped for a pipe or a device
// between a test and the opening is refused as well. A file that grows while
// it is read is refused once it passes maxGroesse; no more than maxGroesse
// bytes (and one read block) are ever held.
std::optional<QByteArray> LiesRegulaereDatei(const QString &pfad, qint64 maxGroesse);

// The same read, telling why a file was refused.
struct Lesung {
    enum Ausgang { Gelesen, Fehlt, KeineGewoehnlicheDatei, ZuGross, Unlesbar };
    Ausgang ausgang = Unlesbar;
    QByteArray inhalt;      // the whole content when Gelesen, else empty
    int fehlernummer = 0;   // errno of a failed open or read (Fehlt, Unlesbar)
};
Lesung LiesEingabedatei(const QString &pfad, qint64 maxGroesse);

} // namespace Library
