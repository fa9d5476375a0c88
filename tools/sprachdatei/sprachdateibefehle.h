#pragma once
// The commands of the `sprachdatei` tool, callable without the program.
//
// Texts exchange file (CSV, see csv_p.h for the syntax): a header line
//
//     Tabelle,Gruppe,ID,Feld,Sprache1,Sprache2,Sprache3,Sprache4,Sprache5,Update
//
// and one record per table, group, key and text family:
//
//     Bildschirm  Feld "Caption" and "Tooltip"   (255 characters each)
//     Meldung     Feld "Text" (255) and "Titel" (128)
//     Texte       Feld "Text" (255)
//
// SpracheN is the column <Feld>_N, Update the row's mark (1 added by learning,
// 2 source text changed, empty when none). A NULL and an empty text both
// export as an empty cell. A cell that a spreadsheet would take for a formula
// (beginning with = + - @, a tab or a CR, after any apostrophes) is written
// with an apostrophe in front, which import removes again (Csv::inZelle). Help numbers, tips and replacement rules are not
// part of the exchange: they are no translations of column 1 (a tip group is
// written in one language, a replacement list belongs to its language) and
// are managed with `liste` and the program that owns them.
//
// Import changes only translation cells: for every record it finds the row by
// table, group and key (letter case ignored, as everywhere in the file) and
// writes each of Sprache2..Sprache5 that differs from the stored text (line
// ends CR LF and LF count as equal); an emptied cell stores NULL. Key, column 1
// and the rows themselves are never changed, added or removed. With
// `markierungLoeschen` the Update mark of every row the file names is set to 0.
// The whole file is checked before anything is written and the changes go in
// one transaction: any bad record leaves the language file as it was. The
// first check reads the language file only, so a bad CSV file or one that
// changes nothing leaves it untouched byte for byte; the check is repeated
// under the write lock before the changes are written.
//
// Every command reaches the language file through the engine layer
// (platform/datenbank): its triggers never run, and every value is read cut
// to its column's width, as the library reads it.

#include <QString>
#include <functional>
#include <optional>

class QTextStream;

namespace Datenbank {
class Datei;
}

namespace Tervani::SprachdateiBefehle {

// Error number of a CSV file that cannot be imported (Tervani::Fehler).
inline constexpr int CsvUngueltig = 4001;

// The largest outside file (CSV, .ts, .po) that the tool reads, in bytes.
inline constexpr qint64 EingabeGrenze = 64 * 1024 * 1024;
// The largest CSV file that import reads, in bytes.
inline constexpr qint64 CsvGrenze = EingabeGrenze;

// The bytes of an outside file the tool takes (a CSV, .ts or .po file): only
// a regular file (a link is followed) of at most `grenze` bytes, opened so
// that a FIFO never blocks and a device is never read, and read once (later
// steps work on these bytes, never on the path again). Throws
// Tervani::Fehler (DateiNichtGefunden) when it is missing, not regular,
// unreadable or too large.
QByteArray liesEingabe(const QString &pfad, qint64 grenze = EingabeGrenze);

// True when the text holds a control character other than tab, CR and LF
// (C0, DEL or C1). Every import refuses such a text, and the check of a
// language file reports it as an error.
bool hatSteuerzeichen(const QString &text);

// Creates an empty language file with every table. Throws Tervani::Fehler
// when it exists and `ersetzen` is false, or when it cannot be written.
void anlegen(const QString &datei, bool ersetzen);

// Writes the rows of `tabelle` (one of the six, letter case ignored) to
// `aus`: a header line of column names, then one line per row, fields
// separated by tabs; a NULL is an empty field, and backslash, tab, CR and LF
// inside a value are written as \\, \t, \r and \n. `gruppe` limits the rows
// to one group: Gruppe of Bildschirm, Meldung and Texte, FK_TipGruppe of Tip,
// Zähler of TipGruppe, ID of Ersetzen. Returns the number of rows.
// Throws Tervani::Fehler for a missing or damaged file or an unknown or missing table.
int liste(const QString &datei, const QString &tabelle, const std::optional<QString> &gruppe,
          QTextStream &aus);

// Writes the texts of the file to `csv` (replaced atomically). With
// `nurMarkierte` only rows whose Update mark is 1 or 2. Returns the number of
// records. Throws Tervani::Fehler for a missing or damaged file, a missing
// text table, or a CSV file that cannot be written.
int exportiere(const QString &datei, const QString &csv, bool nurMarkierte);

struct ImportErgebnis {
    int saetze = 0;    // records read
    int zellen = 0;    // translation cells written
    int zeilen = 0;    // rows of the language file changed (cells or mark)
};

// Loads the translations of `csv` into the file as described above. Only a
// regular file of at most CsvGrenze bytes is read. Throws
// Tervani::Fehler (number CsvUngueltig) naming every bad line — wrong column
// count, unknown table or field, a key the file lacks, a column 1 that no
// longer matches the file, a text wider than its column, a record twice,
// bytes that are not UTF-8, a cell with a control character other than tab,
// CR and LF — and then writes nothing; other failures throw
// Datenbankfehler or DateiNichtGefunden, also without writing. The CSV file
// is read and checked whole before the language file is opened for writing:
// a refusal leaves it byte for byte as it was.
//
// `schritte` are the caller's own steps in the import's one write
// transaction, each given the open language file: `vorher` before the first
// change, `nachher` after the last. They run only when the import writes; a
// step that throws rolls every change back.
struct ImportSchritte {
    std::function<void(Datenbank::Datei &)> vorher;
    std::function<void(Datenbank::Datei &)> nachher;
};
ImportErgebnis importiere(const QString &datei, const QString &csv, bool markierungLoeschen,
                          const ImportSchritte &schritte = {});

} // namespace Tervani::SprachdateiBefehle
