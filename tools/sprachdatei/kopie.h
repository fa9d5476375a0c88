#pragma once
// The command `kopieren` of the `sprachdatei` tool: a language file copied
// to a database server and back, or between two files or two servers.
//
// A place is a file path or a server's connection string ("host=... dbname=..."
// or a postgresql:// address, see platform/datenbank/server.h; a password is
// taken from ~/.pgpass or PGPASSWORD, never from the command line). A path
// that names an existing file is always a file.
//
// Every row of the six tables is copied with every column the target table
// also has (by name, letter case ignored); a table the source lacks stays
// empty. So is every row of the additional tables the caller names (such as
// the translation state of the exchange) that the source has; the target gets
// such a table when it lacks it. The source is only read. The target is written whole or not at all:
// a file is built beside its final name and renamed over it; a server's
// database gets the tables it lacks and takes the rows in one transaction. A
// target that holds rows (an existing file, a server database with rows) is
// replaced only with `ersetzen`.

#include <QList>
#include <QString>
#include <functional>
#include <utility>

class QTextStream;

namespace Datenbank {
class Datei;
}

namespace Tervani::SprachdateiKopie {

// A table beyond the six that a copy carries when the source has it: its
// name, and how it is created in a target that lacks it.
struct Zusatztabelle {
    QString name;
    std::function<void(Datenbank::Datei &)> legeAn;
};

// True when `ort` names a database server rather than a file.
bool istServer(const QString &ort);

// Copies as stated above. Returns the rows copied per table, in the schema's
// order, then the additional tables the source has. Throws Tervani::Fehler when
// the source cannot be read, the target is not empty and `ersetzen` is false,
// or a row cannot be stored.
QList<std::pair<QString, int>> kopiere(const QString &quelle, const QString &ziel, bool ersetzen,
                                       const QList<Zusatztabelle> &zusatz = {});

// Runs the command with its arguments and options; the exit code (0 done,
// 1 failed, 2 wrong command line). Messages go to `fehler`.
int befehl(const QStringList &argumente, const QStringList &optionen, QTextStream &fehler,
           const QList<Zusatztabelle> &zusatz = {});

// Its help lines.
QString hilfeText();

} // namespace Tervani::SprachdateiKopie
