#pragma once
// The translator's exchange of a language file, one target language (2 to 5)
// at a time: Qt Linguist (.ts) and gettext (.po) files, the per-language
// translation state, the checks of a translation, and the rows every new
// language file starts with.
//
// Messages. Every non-empty German text of the three text tables is one
// message, tool tips and titles included:
//
//     Bildschirm  Caption (255), Tooltip (255)
//     Meldung     Text (255), Titel (128)
//     Texte       Text (255)
//
// A message's key names its row and column family: "Tabelle|Gruppe|ID|Feld",
// with "\" and "|" inside a part written as "\\" and "\|". In a .ts file the
// key is the message's id, the context is "Tabelle/Gruppe" and the comment
// (Linguist's disambiguation) "ID (Feld)"; in a .po file
// the key is the msgctxt. A .po file that Qt's lconvert made from our .ts
// file (msgctxt "Tabelle/Gruppe|ID (Feld)", the key in a "#. ts-id" comment) is read
// as well. Comments for the translator carry the key and the help number.
// Line ends: the files carry LF; an import gives a translation the line ends
// of its German text (CR LF when the German has them).
//
// Translation state. A table of its own in the language file,
// "Uebersetzungsstand" (created when first needed; programs that do not know
// it ignore it), keeps per row, column family and language the German text
// a translation was made from and whether the translator called it finished.
// A translation is finished when that German text is still the current one;
// it needs review ("fuzzy" in .po, "unfinished" with a text in .ts) when the
// German changed since, or the translator left it unfinished; it is open
// ("untranslated") when its column is empty. A translation without a state
// of its own counts as finished unless the row's Update mark is 2 (German
// changed by learning). Before anything clears Update marks, every
// translation without a state gets one from the mark (sichereStand), so
// clearing the mark for one language hides nothing from the others.
//
// Import. The whole file is read and checked against the language file under
// the write lock first; any error (unknown key, a German text that changed
// since the export, a translation wider than its column, a lost "$$$$$"
// placeholder, a caption marker in a translation, a file for another
// language) throws Tervani::Fehler (number AustauschUngueltig) naming every
// bad message, and nothing is written. Otherwise only the language's own
// column of existing rows is written, with its state, in one transaction; an
// empty translation in the file changes nothing. Keys, column 1, Update and
// the other languages' columns are never changed.
//
// All functions throw Tervani::Fehler for a missing, damaged or unwritable
// file; the texts are in the user's language (German or English).

#include "platform/datenbank/datenbank.h"

#include <QList>
#include <QString>
#include <QStringList>

class QTextStream;

namespace Tervani::Austausch {

// Error number of an exchange file that cannot be imported.
inline constexpr int AustauschUngueltig = 4002;

// Name of the state table.
inline constexpr char StandTabelle[] = "Uebersetzungsstand";

enum class Stand {
    Fertig,   // translated from the current German and called finished
    Pruefen,  // translated, but the German changed since, or left unfinished
    Offen,    // not translated
};

// A column family of a text table and the width of its columns.
struct Familie {
    QString tabelle;
    QString feld;
    int breite;
};
const QList<Familie> &familien();

// One message of a language file for one target language.
struct Eintrag {
    QString tabelle, gruppe, id, feld;
    int breite = 0;
    QString deutsch;       // column 1
    QString uebersetzung;  // column of the target language, empty when none
    int gespeicherteLaenge = 0; // characters the file holds in that column (a read cuts to `breite`)
    qint32 hilfe = 0;      // HelpID_1 of Bildschirm and Meldung rows, else 0
    int update = 0;        // the row's Update mark
    Stand stand = Stand::Offen;
    QString vorher;        // the German a translation needing review was made from, when known

    QString schluessel() const;
};

// The key "Tabelle|Gruppe|ID|Feld" of the parts, and back. zerlegeSchluessel
// returns false for a text that is no key.
QString schluessel(const QString &tabelle, const QString &gruppe, const QString &id, const QString &feld);
bool zerlegeSchluessel(const QString &text, QString *tabelle, QString *gruppe, QString *id, QString *feld);

// The messages of `sprache` (2..5), ordered by table, group and key.
QList<Eintrag> leseEintraege(Datenbank::Datei &db, int sprache);

// The ISO code of a target language (fr, it, en; empty for 5).
QString sprachKuerzel(int sprache);

// Creates the state table when it is missing.
void legeStandAn(Datenbank::Datei &db);

// Gives every translation without a state one from its row's Update mark
// (mark 2: needs review, else finished from the current German). Returns the
// number of states written. Runs in the caller's transaction when one is open.
int sichereStand(Datenbank::Datei &db);

// Records that the translation of (tabelle, gruppe, id, feld) in `sprache`
// was made from `deutsch` (no value: from a German text not known), finished
// or not. Creates the state table's row or changes it; throws on failure.
void merkeStand(Datenbank::Datei &db, const QString &tabelle, const QString &gruppe, const QString &id,
                const QString &feld, int sprache, const QVariant &deutsch, bool fertig);

// ------------------------------------------------------------------ checks

struct Befund {
    bool fehler = false;  // an error stops an import; else a warning
    QString text;
};

// The checks of one translation against its German text: control characters
// other than tab, CR and LF (an error: see SprachdateiBefehle::hatSteuerzeichen), "$$$$$" count,
// width of the column, caption markers (Bildschirm.Caption), "&"
// accelerators (Bildschirm.Caption and the general command texts). An empty
// translation gives no findings.
QList<Befund> pruefeUebersetzung(const Familie &familie, const QString &gruppe, const QString &deutsch,
                                 const QString &uebersetzung);

// A finding of `pruefen`, with the message it belongs to.
struct Meldung {
    QString schluessel;
    int sprache = 0;
    Befund befund;
};

// Checks every stored translation of `sprache` (0: of languages 2 to 5) and
// reports translations that need review. Returns the findings in key order.
QList<Meldung> pruefeSprachdatei(const QString &datei, int sprache);

// Checks an exchange file (.ts, .po) for `sprache` as its import would,
// without writing. Returns the warnings; throws as the import for errors.
QList<Meldung> pruefeAustauschdatei(const QString &datei, int sprache, const QString &austausch);

// ---------------------------------------------------------- export, import

enum class Format { Ts, Po };
// The format by the file's suffix (.ts, .po, letter case ignored); throws for another.
Format formatVon(const QString &pfad);

struct ExportErgebnis {
    int nachrichten = 0;
    int fertig = 0;
    int pruefen = 0;
    int offen = 0;
    QStringList offeneSchluessel;    // keys of the untranslated messages
    QStringList pruefenSchluessel;   // keys of the messages needing review
};

// Writes the messages of `sprache` to `ziel` (.ts or .po by its suffix,
// replaced atomically). With `nurOffen` only those needing review or
// untranslated. Reads only; the language file is not changed.
ExportErgebnis exportiere(const QString &datei, int sprache, const QString &ziel, bool nurOffen);

struct ImportErgebnis {
    int nachrichten = 0;   // messages read
    int geschrieben = 0;   // translation cells changed
    int bestaetigt = 0;    // translations called finished
    QList<Meldung> warnungen;
};

// Imports `quelle` (.ts or .po) into the column of `sprache`, as described above.
ImportErgebnis importiere(const QString &datei, int sprache, const QString &quelle);

// The CSV import of the tool (all four translation columns), with the
// translation state kept: states are secured before marks are cleared, and
// every cell the file changes counts as finished from the current German.
struct CsvErgebnis {
    int saetze = 0;
    int zellen = 0;
    int zeilen = 0;
};
CsvErgebnis importiereCsv(const QString &datei, const QString &csv, bool markierungLoeschen);

// ------------------------------------------------------------------ seeding

struct SaatErgebnis {
    int zeilen = 0;   // rows added
    int zellen = 0;   // empty translation cells filled in existing rows
};

// Adds the rows every language file starts with: month and weekday names
// (translations from the locale data), language names, and every text the
// two libraries show of their own (Lexaro's start messages, the captions of
// its dialogs, the calendar's texts, the general OK and Cancel commands,
// Vindrel's status texts, message and download dialog), with texts in French,
// Italian and English (and, with `fuenfte` a locale name such as "es", month,
// weekday and language names of the fifth language). Existing rows keep
// their texts; only their empty translation cells are filled, and only when
// their German text is the seed's. In one transaction.
SaatErgebnis saeen(const QString &datei, const QString &fuenfte = QString());

} // namespace Tervani::Austausch
