// Tables a tool keeps beside the six, on either engine.

#include "lexaro/store/schema.h"

#include "platform/datenbank/datenbank.h"
#include "platform/datenbank/server.h"

namespace Lexaro::Schema {

QStringList zusatzAnweisungen(const QString &tabelle, const QList<Zusatzspalte> &spalten, bool server)
{
    QStringList definitionen;
    QStringList index;
    // On the server every table begins with the rowid identity column, matching the six tables.
    if (server)
        definitionen << QStringLiteral("rowid bigint GENERATED ALWAYS AS IDENTITY UNIQUE");
    for (const Zusatzspalte &s : spalten) {
        QString d = QStringLiteral("\"%1\" %2").arg(s.name, s.typ);
        if (s.pflicht)
            d += QStringLiteral(" NOT NULL");
        // Case folding goes into the column's collation on the file, but into the index expression
        // on the server, where columns carry no collation.
        if (s.ohneGross && !server)
            d += QStringLiteral(" COLLATE NOCASE");
        definitionen << d;
        if (!s.schluessel)
            continue;
        // Index columns follow the order of `spalten` among those marked schluessel.
        if (s.ohneGross && server)
            index << QStringLiteral("translate(\"%1\", 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')")
                         .arg(s.name);
        else
            index << QStringLiteral("\"%1\"").arg(s.name);
    }
    QStringList a{QStringLiteral("CREATE TABLE IF NOT EXISTS \"%1\" (%2)").arg(tabelle, definitionen.join(QStringLiteral(", ")))};
    // With no key column, no unique index is made.
    if (!index.isEmpty())
        a << QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS \"%1_Schluessel\" ON \"%1\" (%2)")
                 .arg(tabelle, index.join(QStringLiteral(", ")));
    // The function is recreated with the channel from Datenbank::Server::Kanal, then this table's
    // trigger is attached.
    if (server)
        a << QStringLiteral("CREATE OR REPLACE FUNCTION lexaro_geaendert() RETURNS trigger LANGUAGE plpgsql "
                            "AS $f$ BEGIN PERFORM pg_notify('%1', TG_TABLE_NAME); RETURN NULL; END $f$")
                 .arg(QLatin1String(Datenbank::Server::Kanal))
          << QStringLiteral("CREATE OR REPLACE TRIGGER \"%1_geaendert\" AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE "
                            "ON \"%1\" FOR EACH STATEMENT EXECUTE FUNCTION lexaro_geaendert()")
                 .arg(tabelle);
    return a;
}

void legeZusatzAn(Datenbank::Datei &db, const QString &tabelle, const QList<Zusatzspalte> &spalten)
{
    // The existence check ignores case. An existing table is left untouched even when its columns
    // differ from `spalten`.
    if (db.Tabellen().contains(tabelle, Qt::CaseInsensitive))
        return;
    for (const QString &anweisung : zusatzAnweisungen(tabelle, spalten, Datenbank::Server::AufServer(db)))
        db.Execute(anweisung);
}

} // namespace Lexaro::Schema
