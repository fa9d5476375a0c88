// The tables of a language file on a database server.

#include "lexaro/store/schema.h"

namespace Lexaro::Schema {
namespace {

// These quoted literals are the arguments of translate(). They map only the 26 ASCII letters to
// lower case, so keys fold as SQLite's NOCASE does, whatever the server's locale.
const QString Gross = QStringLiteral("'ABCDEFGHIJKLMNOPQRSTUVWXYZ'");
const QString Klein = QStringLiteral("'abcdefghijklmnopqrstuvwxyz'");

QString spalten(const QString &tabelle)
{
    QStringList teile;
    for (const Familie &f : familien()) {
        if (f.tabelle != tabelle)
            continue;
        // This uses the same families and widths as the file schema, in the server's lower-case
        // type names: Meldung's Titel gives "Titel_1" varchar(128) through "Titel_5".
        const QString typ = f.breite > 0 ? QStringLiteral("varchar(%1)").arg(f.breite) : QStringLiteral("integer");
        for (int code = 1; code <= 5; ++code)
            teile << QStringLiteral("\"%1_%2\" %3").arg(f.basis).arg(code).arg(typ);
    }
    return teile.join(QStringLiteral(", "));
}

// The row's identity, which the engine layer keeps out of the fields.
QString zeilennummer()
{
    return QStringLiteral("rowid bigint GENERATED ALWAYS AS IDENTITY UNIQUE");
}

QString schluessel()
{
    // Both keys get the width BreiteSchluessel with no collation; folding letter case is left to
    // the index expression in schluesselIndex.
    return QStringLiteral("\"Gruppe\" varchar(%1) NOT NULL, \"ID\" varchar(%1) NOT NULL").arg(BreiteSchluessel);
}

// The unique key index: both columns compared through their ASCII lower-case
// form, so that umlauts and other letters keep their case whatever the
// server's locale.
QString schluesselIndex(const QString &tabelle)
{
    // Since both columns are folded before the uniqueness check, group "msg" and group "MSG" with
    // the same ID count as a duplicate key in that table.
    return QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS \"%1_GruppeID\" ON \"%1\" "
                          "(translate(\"Gruppe\", %2, %3), translate(\"ID\", %2, %3))")
        .arg(tabelle, Gross, Klein);
}

// Every change of the table, by any client, is announced on the channel the
// engine layer listens on, so that remembered rows are dropped.
QString meldeAenderung(const QString &tabelle)
{
    // FOR EACH STATEMENT sends one notification per statement, not per row. OR REPLACE lets the
    // list run again on a database that already has the trigger.
    return QStringLiteral("CREATE OR REPLACE TRIGGER \"%1_geaendert\" AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE "
                          "ON \"%1\" FOR EACH STATEMENT EXECUTE FUNCTION lexaro_geaendert()")
        .arg(tabelle);
}

} // namespace

QStringList anlegeAnweisungenServer()
{
    // The function comes after the tables but before the triggers appended below, which call it.
    // Its notification carries the changed table's name as payload.
    QStringList a{
        QStringLiteral("CREATE TABLE IF NOT EXISTS \"Bildschirm\" (%1, %2, %3, \"ListView\" integer, \"Update\" smallint)")
            .arg(zeilennummer(), schluessel(), spalten(QStringLiteral("Bildschirm"))),
        schluesselIndex(QStringLiteral("Bildschirm")),
        QStringLiteral("CREATE TABLE IF NOT EXISTS \"Meldung\" (%1, %2, %3, \"Update\" smallint)")
            .arg(zeilennummer(), schluessel(), spalten(QStringLiteral("Meldung"))),
        schluesselIndex(QStringLiteral("Meldung")),
        QStringLiteral("CREATE TABLE IF NOT EXISTS \"Texte\" (%1, %2, %3, \"Update\" smallint)")
            .arg(zeilennummer(), schluessel(), spalten(QStringLiteral("Texte"))),
        schluesselIndex(QStringLiteral("Texte")),
        QStringLiteral("CREATE TABLE IF NOT EXISTS \"TipGruppe\" (%1, \"Zähler\" integer PRIMARY KEY, "
                       "\"Sprache\" smallint, \"Bezeichnung\" varchar(255), \"Reihenfolge\" integer)")
            .arg(zeilennummer()),
        QStringLiteral("CREATE TABLE IF NOT EXISTS \"Tip\" (%1, \"Zähler\" integer PRIMARY KEY, "
                       "\"FK_TipGruppe\" integer, \"Bezeichnung\" varchar(255), "
                       "\"Reihenfolge\" integer, \"Text\" text, \"Option\" varchar(255))")
            .arg(zeilennummer()),
        QStringLiteral("CREATE TABLE IF NOT EXISTS \"Ersetzen\" (%1, \"ID\" smallint, \"Reihenfolge\" integer, %2)")
            .arg(zeilennummer(), spalten(QStringLiteral("Ersetzen"))),
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"Ersetzen_ID\" ON \"Ersetzen\" (\"ID\", \"Reihenfolge\")"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"Bildschirm_Caption1\" ON \"Bildschirm\" (\"Caption_1\")"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"Bildschirm_Tooltip1\" ON \"Bildschirm\" (\"Tooltip_1\")"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"Meldung_Text1\" ON \"Meldung\" (\"Text_1\")"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"Texte_Text1\" ON \"Texte\" (\"Text_1\")"),
        QStringLiteral("CREATE OR REPLACE FUNCTION lexaro_geaendert() RETURNS trigger LANGUAGE plpgsql "
                       "AS $f$ BEGIN PERFORM pg_notify('lexaro_aenderung', TG_TABLE_NAME); RETURN NULL; END $f$"),
    };
    // A trigger is added for each of the six tables, including TipGruppe and Tip, which have no
    // unique key index.
    for (const QString &tabelle : tabellen())
        a << meldeAenderung(tabelle);
    return a;
}

} // namespace Lexaro::Schema
