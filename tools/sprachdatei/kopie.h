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
// empty. The source is only read. The target is written whole or not at all:
// a file is built beside its final name and renamed over it; a server's
// database gets the tables it lacks and takes the rows in one transaction. A
// target that holds rows (an existing file, a server database with rows) is
// replaced only with `ersetzen`.

#include <QList>
#include <QString>
#include <utility>

class QTextStream;

namespace Tervani::SprachdateiKopie {

// True when `ort` names a database server rather than a file.
bool istServer(const QString &ort);

// Copies as stated above. Returns the rows copied per table, in the schema's
// order. Throws Tervani::Fehler when the source cannot be read, the target is
// not empty and `ersetzen` is false, or a row cannot be stored.
QList<std::pair<QString, int>> kopiere(const QString &quelle, const QString &ziel, bool ersetzen);

// Runs the command with its arguments and options; the exit code (0 done,
// 1 failed, 2 wrong command line). Messages go to `fehler`.
int befehl(const QStringList &argumente, const QStringList &optionen, QTextStream &fehler);

// Its help lines.
QString hilfeText();

} // namespace Tervani::SprachdateiKopie
