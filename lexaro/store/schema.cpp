#include "lexaro/store/schema.h"

#include <sqlite3.h>

namespace Lexaro::Schema {
namespace {

QString spalten(const QString &basis, const QString &typ)
{
    QStringList teile;
    for (int code = 1; code <= 5; ++code)
        teile << QStringLiteral("\"%1_%2\" %3").arg(basis).arg(code).arg(typ);
    return teile.join(QStringLiteral(", "));
}

QString text(int breite)
{
    return QStringLiteral("VARCHAR(%1)").arg(breite);
}

QString schluessel()
{
    return QStringLiteral("\"Gruppe\" VARCHAR(50) NOT NULL COLLATE NOCASE, "
                          "\"ID\" VARCHAR(50) NOT NULL COLLATE NOCASE");
}

} // namespace

QStringList tabellen()
{
    return {QStringLiteral("Bildschirm"), QStringLiteral("Meldung"), QStringLiteral("Texte"),
            QStringLiteral("TipGruppe"), QStringLiteral("Tip"), QStringLiteral("Ersetzen")};
}

QStringList anlegeAnweisungen()
{
    return {
        QStringLiteral("CREATE TABLE IF NOT EXISTS \"Bildschirm\" (%1, %2, %3, %4, "
                       "\"ListView\" INTEGER, \"Update\" SMALLINT)")
            .arg(schluessel(), spalten(QStringLiteral("Caption"), text(BreiteText)),
                 spalten(QStringLiteral("Tooltip"), text(BreiteText)),
                 spalten(QStringLiteral("HelpID"), QStringLiteral("INTEGER"))),
        QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS \"Bildschirm_GruppeID\" "
                       "ON \"Bildschirm\" (\"Gruppe\", \"ID\")"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS \"Meldung\" (%1, %2, %3, %4, \"Update\" SMALLINT)")
            .arg(schluessel(), spalten(QStringLiteral("Text"), text(BreiteText)),
                 spalten(QStringLiteral("Titel"), text(BreiteTitel)),
                 spalten(QStringLiteral("HelpID"), QStringLiteral("INTEGER"))),
        QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS \"Meldung_GruppeID\" "
                       "ON \"Meldung\" (\"Gruppe\", \"ID\")"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS \"Texte\" (%1, %2, \"Update\" SMALLINT)")
            .arg(schluessel(), spalten(QStringLiteral("Text"), text(BreiteText))),
        QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS \"Texte_GruppeID\" "
                       "ON \"Texte\" (\"Gruppe\", \"ID\")"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS \"TipGruppe\" (\"Zähler\" INTEGER PRIMARY KEY, "
                       "\"Sprache\" SMALLINT, \"Bezeichnung\" VARCHAR(255), \"Reihenfolge\" INTEGER)"),
        // "Option" filters single tips, so it belongs to the tip.
        QStringLiteral("CREATE TABLE IF NOT EXISTS \"Tip\" (\"Zähler\" INTEGER PRIMARY KEY, "
                       "\"FK_TipGruppe\" INTEGER, \"Bezeichnung\" VARCHAR(255), "
                       "\"Reihenfolge\" INTEGER, \"Text\" TEXT, \"Option\" VARCHAR(255))"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS \"Ersetzen\" (\"ID\" SMALLINT, \"Reihenfolge\" INTEGER, "
                       "%1, %2)")
            .arg(spalten(QStringLiteral("Ersetze"), text(BreiteText)),
                 spalten(QStringLiteral("Durch"), text(BreiteText))),
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"Ersetzen_ID\" ON \"Ersetzen\" (\"ID\", \"Reihenfolge\")"),
        // Learning borrows translations from rows of the same German wording.
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"Bildschirm_Caption1\" ON \"Bildschirm\" (\"Caption_1\")"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"Bildschirm_Tooltip1\" ON \"Bildschirm\" (\"Tooltip_1\")"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"Meldung_Text1\" ON \"Meldung\" (\"Text_1\")"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"Texte_Text1\" ON \"Texte\" (\"Text_1\")"),
    };
}

bool legeAn(sqlite3 *db, QString *fehler)
{
    auto ausfuehren = [&](const QString &sql) {
        char *meldung = nullptr;
        const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &meldung);
        if (rc != SQLITE_OK && fehler)
            *fehler = QString::fromUtf8(meldung ? meldung : sqlite3_errstr(rc));
        sqlite3_free(meldung);
        return rc == SQLITE_OK;
    };
    if (!ausfuehren(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    for (const QString &anweisung : anlegeAnweisungen()) {
        if (!ausfuehren(anweisung)) {
            ausfuehren(QStringLiteral("ROLLBACK"));
            return false;
        }
    }
    return ausfuehren(QStringLiteral("COMMIT"));
}

} // namespace Lexaro::Schema
