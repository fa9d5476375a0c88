/*
 * Builds the SQLite schema of a language file from a single list of column families, and creates
 * it in one transaction. familien() is the shared source: spalten() expands each family of a table
 * into five per-language columns, and anlegeAnweisungen() places those beside the case-insensitive
 * Gruppe/ID key in CREATE TABLE statements, each followed by its indexes. legeAn() chooses between
 * these and the server statements by the connection, runs them between BeginTrans and CommitTrans,
 * and rolls back at the first failure. legeUebersetzungsstandAn() adds the translation-state table
 * through legeZusatzAn.
 */
#include "lexaro/store/schema.h"

#include "common/fehler.h"
#include "platform/datenbank/datenbank.h"
#include "platform/datenbank/server.h"

namespace Lexaro::Schema {
namespace {

// The columns of every family of the table, in order.
QString spalten(const QString &tabelle)
{
    QStringList teile;
    // Families are taken in list order, so the column order inside a table follows familien(); a
    // table with no family yields an empty string.
    for (const Familie &f : familien()) {
        if (f.tabelle != tabelle)
            continue;
        // A width of 0 marks an integer family: Bildschirm's HelpID yields "HelpID_1" INTEGER
        // through "HelpID_5" INTEGER, while Caption yields "Caption_1" VARCHAR(255) and so on.
        const QString typ = f.breite > 0 ? QStringLiteral("VARCHAR(%1)").arg(f.breite) : QStringLiteral("INTEGER");
        for (int code = 1; code <= 5; ++code)
            teile << QStringLiteral("\"%1_%2\" %3").arg(f.basis).arg(code).arg(typ);
    }
    return teile.join(QStringLiteral(", "));
}

QString schluessel()
{
    // NOCASE on both key columns lets the unique index and the Seek lookups match a group or ID
    // whatever its letter case.
    return QStringLiteral("\"Gruppe\" VARCHAR(50) NOT NULL COLLATE NOCASE, "
                          "\"ID\" VARCHAR(50) NOT NULL COLLATE NOCASE");
}

} // namespace

const QList<Familie> &familien()
{
    // A function-local static is built once, on the first call, and the returned reference stays
    // valid for the rest of the process.
    static const QList<Familie> liste{
        {QStringLiteral("Bildschirm"), QStringLiteral("Caption"), BreiteText},
        {QStringLiteral("Bildschirm"), QStringLiteral("Tooltip"), BreiteText},
        {QStringLiteral("Bildschirm"), QStringLiteral("HelpID"), 0},
        {QStringLiteral("Meldung"), QStringLiteral("Text"), BreiteText},
        {QStringLiteral("Meldung"), QStringLiteral("Titel"), BreiteTitel},
        {QStringLiteral("Meldung"), QStringLiteral("HelpID"), 0},
        {QStringLiteral("Texte"), QStringLiteral("Text"), BreiteText},
        {QStringLiteral("Ersetzen"), QStringLiteral("Ersetze"), BreiteText},
        {QStringLiteral("Ersetzen"), QStringLiteral("Durch"), BreiteText},
    };
    return liste;
}

int breite(const QString &tabelle, const QString &basis)
{
    // Table and family are both compared ignoring case, and the first match wins:
    // breite("meldung", "titel") returns 128. An integer family also returns 0, the same as a name
    // that is not found.
    for (const Familie &f : familien())
        if (f.tabelle.compare(tabelle, Qt::CaseInsensitive) == 0 && f.basis.compare(basis, Qt::CaseInsensitive) == 0)
            return f.breite;
    return 0;
}

QStringList tabellen()
{
    // The order matches the order of the CREATE TABLE statements in anlegeAnweisungen, so
    // TipGruppe comes before Tip.
    return {QStringLiteral("Bildschirm"), QStringLiteral("Meldung"), QStringLiteral("Texte"),
            QStringLiteral("TipGruppe"), QStringLiteral("Tip"), QStringLiteral("Ersetzen")};
}

QStringList anlegeAnweisungen()
{
    // Each keyed table is followed directly by its unique index. Because every statement uses IF
    // NOT EXISTS, the list can run against a file that already has some of the tables, and it
    // creates only what is missing.
    return {
        QStringLiteral("CREATE TABLE IF NOT EXISTS \"Bildschirm\" (%1, %2, \"ListView\" INTEGER, \"Update\" SMALLINT)")
            .arg(schluessel(), spalten(QStringLiteral("Bildschirm"))),
        QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS \"Bildschirm_GruppeID\" "
                       "ON \"Bildschirm\" (\"Gruppe\", \"ID\")"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS \"Meldung\" (%1, %2, \"Update\" SMALLINT)")
            .arg(schluessel(), spalten(QStringLiteral("Meldung"))),
        QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS \"Meldung_GruppeID\" "
                       "ON \"Meldung\" (\"Gruppe\", \"ID\")"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS \"Texte\" (%1, %2, \"Update\" SMALLINT)")
            .arg(schluessel(), spalten(QStringLiteral("Texte"))),
        QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS \"Texte_GruppeID\" "
                       "ON \"Texte\" (\"Gruppe\", \"ID\")"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS \"TipGruppe\" (\"Zähler\" INTEGER PRIMARY KEY, "
                       "\"Sprache\" SMALLINT, \"Bezeichnung\" VARCHAR(255), \"Reihenfolge\" INTEGER)"),
        // "Option" filters single tips, so it belongs to the tip.
        QStringLiteral("CREATE TABLE IF NOT EXISTS \"Tip\" (\"Zähler\" INTEGER PRIMARY KEY, "
                       "\"FK_TipGruppe\" INTEGER, \"Bezeichnung\" VARCHAR(255), "
                       "\"Reihenfolge\" INTEGER, \"Text\" TEXT, \"Option\" VARCHAR(255))"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS \"Ersetzen\" (\"ID\" SMALLINT, \"Reihenfolge\" INTEGER, %1)")
            .arg(spalten(QStringLiteral("Ersetzen"))),
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"Ersetzen_ID\" ON \"Ersetzen\" (\"ID\", \"Reihenfolge\")"),
        // Learning borrows translations from rows of the same German wording.
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"Bildschirm_Caption1\" ON \"Bildschirm\" (\"Caption_1\")"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"Bildschirm_Tooltip1\" ON \"Bildschirm\" (\"Tooltip_1\")"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"Meldung_Text1\" ON \"Meldung\" (\"Text_1\")"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"Texte_Text1\" ON \"Texte\" (\"Text_1\")"),
    };
}

bool legeAn(Datenbank::Datei &db, QString *fehler)
{
    try {
        // A failure here is reported without a Rollback, since no transaction was opened.
        db.BeginTrans();
    } catch (const Tervani::Fehler &f) {
        if (fehler)
            *fehler = f.beschreibung();
        return false;
    }
    try {
        // Only the choice of statement set depends on the engine; both sets run through the same
        // Execute loop inside the same transaction.
        const bool server = Datenbank::Server::AufServer(db);
        for (const QString &anweisung : server ? anlegeAnweisungenServer() : anlegeAnweisungen())
            db.Execute(anweisung);
        db.CommitTrans();
        return true;
    } catch (const Tervani::Fehler &f) {
        if (fehler)
            *fehler = f.beschreibung();
        // The rollback undoes the tables and indexes this call already created, so a failing
        // statement leaves the file as it was.
        db.Rollback();
        return false;
    }
}

void legeUebersetzungsstandAn(Datenbank::Datei &db)
{
    // Tabelle, Gruppe, ID, Feld and Sprache form the unique index, in that order; only Gruppe and
    // ID ignore ASCII case. Quelle is the only column that may be null. legeZusatzAn does nothing
    // when the table already exists.
    legeZusatzAn(db, QStringLiteral("Uebersetzungsstand"),
                 {
                     Zusatzspalte{QStringLiteral("Tabelle"), QStringLiteral("varchar(20)"), true, true, false},
                     Zusatzspalte{QStringLiteral("Gruppe"), QStringLiteral("varchar(50)"), true, true, true},
                     Zusatzspalte{QStringLiteral("ID"), QStringLiteral("varchar(50)"), true, true, true},
                     Zusatzspalte{QStringLiteral("Feld"), QStringLiteral("varchar(20)"), true, true, false},
                     Zusatzspalte{QStringLiteral("Sprache"), QStringLiteral("smallint"), true, true, false},
                     Zusatzspalte{QStringLiteral("Quelle"), QStringLiteral("varchar(255)"), false, false, false},
                     Zusatzspalte{QStringLiteral("Fertig"), QStringLiteral("smallint"), true, false, false},
                 });
}

} // namespace Lexaro::Schema
