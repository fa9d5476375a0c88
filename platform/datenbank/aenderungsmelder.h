#pragma once
// "The store changed": one signal per open store, raised when another
// connection (of this process or another) has committed a change to it.
//
// On a file the melder watches the file and its write-ahead log with the
// operating system's file notifications and confirms each notification with
// the engine's data version of the file (PRAGMA data_version, which changes
// with every commit of another connection and never with one's own). So
// nothing runs while nothing changes, and the signal comes once per burst of
// commits, within about MelderFrist milliseconds of the commit. A
// notification that arrives before the committing process has published its
// commit is confirmed once more after MelderNachfrist milliseconds. Writes
// through the watched connection itself are not announced: the writer knows.
//
// On a database server the melder listens on the server's change channel
// (see server.h): the connection's socket is watched, and a notification of
// another connection raises the signal. After the server was lost, the
// reconnect raises it once, as notifications may have been missed meanwhile.
//
// The melder reads nothing while a lookup runs, and a lookup never waits for
// it. It belongs to the thread of its file. It never keeps the file or its
// connection alive: once the file is closed or destroyed, a notification
// still pending is dropped and the melder stays silent; it may be destroyed
// before or after its file.

#include <QObject>
#include <memory>

namespace Datenbank {

class Datei;

// How long a burst of notifications is gathered before the state is read, and
// when an unconfirmed notification is confirmed once more, in milliseconds.
inline constexpr int MelderFrist = 20;
inline constexpr int MelderNachfrist = 150;

class Aenderungsmelder : public QObject
{
    Q_OBJECT
public:
    // The melder for an open file; nullptr for a closed one, a database on a
    // server (see Server::Aenderungsmelder) and a file whose folder cannot be
    // watched. Never throws.
    static std::unique_ptr<Aenderungsmelder> Fuer(Datei &datei);
    ~Aenderungsmelder() override;

Q_SIGNALS:
    // Another connection committed a change to the store.
    void geaendert();

protected:
    Aenderungsmelder() = default;
};

namespace Server {
// The melder of a database on a server (see the header comment); nullptr for
// any other database and a closed one. Realised by the server engine
// (Tervani::DatenbankServer). Never throws.
std::unique_ptr<Aenderungsmelder> Aenderungsmelder(Datei &datei);
} // namespace Server

} // namespace Datenbank
