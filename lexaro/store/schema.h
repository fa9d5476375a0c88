#pragma once
// The tables of a language file, as SQLite statements.
//
// Keys ("Gruppe", "ID") compare without regard to letter case (COLLATE NOCASE,
// ASCII letters): the form walk upper-cases control names while hosts pass
// group names as they wrote them. Text widths are declared as VARCHAR(n) and
// read back as the field's width; "Update" is a keyword and is always quoted.

#include <QList>
#include <QString>
#include <QStringList>

namespace Datenbank {
class Datei;
}

namespace Lexaro::Schema {

inline constexpr int BreiteSchluessel = 50;   // Gruppe, ID
inline constexpr int BreiteText = 255;        // Caption_n, Tooltip_n, Text_n, Ersetze_n, Durch_n
inline constexpr int BreiteTitel = 128;       // Meldung.Titel_n

// A family of per-language columns, <basis>_1 to <basis>_5 of one table.
struct Familie {
    QString tabelle;
    QString basis;
    int breite;     // characters of each column; 0 for a column of 32-bit integers
};

// Every family of the file, each table's in the order of its columns. The
// schema, the lookups, the tool's commands and its builder take the columns
// and their widths from here.
const QList<Familie> &familien();

// The width of the text family `basis` of `tabelle` (letter case ignored); 0
// when the table has no such text family.
int breite(const QString &tabelle, const QString &basis);

// The names of the six tables, in creation order.
QStringList tabellen();

// The CREATE TABLE and CREATE INDEX statements of the whole file.
QStringList anlegeAnweisungen();

// The same tables on a database server (platform/datenbank/server.h): the
// same columns and widths, each table with the server's row identity "rowid",
// the keys' unique index over their ASCII lower-case forms, and a trigger per
// table that announces every change to the clients.
QStringList anlegeAnweisungenServer();

// Creates every missing table and index in the open database (a file or a
// server), in one
// transaction. Returns false (and leaves the file as it was) on failure,
// with the engine's message in *fehler when given.
bool legeAn(Datenbank::Datei &db, QString *fehler = nullptr);

// A table of its own that a tool keeps beside the six (other programs ignore
// it), made with the engine's own types.
struct Zusatzspalte {
    QString name;
    QString typ;            // "varchar(n)", "smallint" or "integer"
    bool pflicht = false;   // NOT NULL
    bool schluessel = false; // part of the unique index "<tabelle>_Schluessel", in order
    bool ohneGross = false; // compared without regard to ASCII letter case (NOCASE)
};
// The statements that create the table and its unique index when missing: on
// the file with COLLATE NOCASE columns; on a server with the row identity
// "rowid", the index over the ASCII lower-case forms of the `ohneGross`
// columns and the trigger that announces changes (as the six tables have).
QStringList zusatzAnweisungen(const QString &tabelle, const QList<Zusatzspalte> &spalten, bool server);
// Runs them in the open database, inside the caller's transaction when one is
// open; does nothing when the table exists. Throws Datenbank::Fehler on failure.
void legeZusatzAn(Datenbank::Datei &db, const QString &tabelle, const QList<Zusatzspalte> &spalten);

// The translation state ("Uebersetzungsstand": per row, column family and
// language the German text a translation was made from and whether it is
// finished), made as legeZusatzAn makes a table: the exchange of the tool
// and the translator's editor both record into it.
void legeUebersetzungsstandAn(Datenbank::Datei &db);

} // namespace Lexaro::Schema
