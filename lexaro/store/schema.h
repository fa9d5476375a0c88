#pragma once
// The tables of a language file, as SQLite statements.
//
// Keys ("Gruppe", "ID") compare without regard to letter case (COLLATE NOCASE,
// ASCII letters): the form walk upper-cases control names while hosts pass
// group names as they wrote them. Text widths are declared as VARCHAR(n) and
// read back as the field's width; "Update" is a keyword and is always quoted.

#include <QString>
#include <QStringList>

struct sqlite3;

namespace Lexaro::Schema {

inline constexpr int BreiteSchluessel = 50;   // Gruppe, ID
inline constexpr int BreiteText = 255;        // Caption_n, Tooltip_n, Text_n, Ersetze_n, Durch_n
inline constexpr int BreiteTitel = 128;       // Meldung.Titel_n

// The names of the six tables, in creation order.
QStringList tabellen();

// The CREATE TABLE and CREATE INDEX statements of the whole file.
QStringList anlegeAnweisungen();

// Creates every missing table and index in the open database, in one
// transaction. Returns false (and leaves the file as it was) on failure,
// with the engine's message in *fehler when given.
bool legeAn(sqlite3 *db, QString *fehler = nullptr);

} // namespace Lexaro::Schema
