// The store on a database server instead of the local file.

#include "lexaro/store/sprachdatei.h"

#include "common/fehler.h"
#include "lexaro/store/beobachtung.h"
#include "lexaro/store/schema.h"
#include "lexaro/store/sprachdatei_p.h"
#include "platform/datenbank/server.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcServer, "lexaro.speicher.server")

namespace Lexaro {

bool OeffneServer(const QString &verbindung, const QString &userName, bool lernen)
{
    // Any open file or server connection is closed first, so only one connection exists at a time.
    SchliesseSprachdatei();
    bool mitPasswort = false;
    // The connection string comes back without its password, and mitPasswort tells whether one was
    // there; an empty result means the string could not be read.
    const QString ohnePasswort = Datenbank::Server::OhnePasswort(verbindung, &mitPasswort);
    if (ohnePasswort.isEmpty()) {
        qCWarning(lcServer, "The setting Server= of section [Daten] is no valid connection string.");
        return false;
    }
    if (mitPasswort)
        qCWarning(lcServer, "The password in the setting Server= of section [Daten] is ignored: it belongs "
                            "in ~/.pgpass or PGPASSWORD.");
    SprachdateiZustand &z = sprachdateiZustand();
    try {
        // The connection is opened for writing only when learning is on.
        auto db = Datenbank::Server::Verbinde(ohnePasswort, userName,
                                              lernen ? Datenbank::Datei::Zugriff::Schreiben
                                                     : Datenbank::Datei::Zugriff::NurLesen);
        bool eineTabelle = false;
        // As with the file, the database counts as a language file when at least one of the six
        // tables exists in the current schema; nothing is created here.
        for (const QString &tabelle : Schema::tabellen()) {
            auto zeilen = db->OpenSnapshot(QStringLiteral("SELECT 1 FROM pg_tables WHERE schemaname = current_schema() "
                                                          "AND tablename = ?1"),
                                           {tabelle});
            eineTabelle = eineTabelle || !zeilen->Eof();
        }
        if (!eineTabelle) {
            qCWarning(lcServer, "The server's database holds no language file.");
            return false;
        }
        // z.dbSprache is set only after the check passes, so a failed open leaves no connection
        // behind.
        z.dbSprache = std::move(db);
    } catch (const Tervani::Fehler &fehler) {
        qCWarning(lcServer, "The language file on the server cannot be opened: %s", qPrintable(fehler.beschreibung()));
        z.dbSprache.reset();
        return false;
    }
    try {
        // When the wait cannot be set, the open still succeeds.
        z.dbSprache->SetzeWartezeit(Wartezeit);
    } catch (const Tervani::Fehler &) {
    }
    // Cursors and the change watch start only once the connection is stored.
    OeffneCursoren(z);
    BeobachteSprachdatei();
    return true;
}

} // namespace Lexaro
