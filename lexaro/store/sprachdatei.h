#pragma once
// The language file store: one connection per process, shared by every Spr
// object, with the lookups (and learning) of messages, texts and tips.
//
// Keys: a group or ID is stored cut to 50 characters (the first 50, blanks at
// both ends removed) and sought in that same form, so a long key is found
// again. Keys compare without regard to the letter case of ASCII letters
// ("msg" finds "MSG"); umlauts and all other texts compare exactly.
//
// Learning: the rows lookups add or change are stored in units of learning
// (lerneinheit.h): one write transaction per form walk, per turn of the
// host's event loop, or, without a running loop, per row. A process killed at
// any moment leaves a whole file that holds every committed row; it loses
// only the rows of its unit in progress. Several processes may
// learn into one file at once: a writer waits for another's transaction, and a
// row that another process added meanwhile under the same key is taken up
// instead of failing. Texts reach SQL only as bound parameters.
//
// A busy file: when another process holds the write lock longer than
// Wartezeit, a lookup does not wait for it and does not fail. It answers from
// the row it read (or with the caller's text, and translations borrowed from
// rows of the same wording, for a new row) and keeps what it had to learn;
// the next lookup that learns, and the close, store what was kept first (at
// most AusstehendGrenze lookups are kept; the oldest give way). Learning is
// skipped altogether on a file opened read-only.
//
// Invalid UTF-16: a lone surrogate in a key or a text is replaced by U+FFFD
// (Datenbank::Gereinigt) before it is sought, compared or stored, so such a
// text is stored once and found again as stored.
//
// All functions run on the host's user-interface thread.

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace Lexaro {

// One row of the general command table: [0] the upper-cased ID, [1]..[5] the
// texts of languages 1 to 5. Row 0 of the table is always empty.
using BefehlsZeile = std::array<QString, 6>;
using AllgemeineBefehlsTabelle = QList<BefehlsZeile>;

// One replacement rule: per language 1..5 (index 0..4) the text to find and its replacement.
struct ErsetzenRegel {
    std::array<QString, 5> ersetze;
    std::array<QString, 5> durch;
};
using ErsetzenRegelTabelle = QList<ErsetzenRegel>;

// The tip list: four fields (group name, group number, tip number, tip name),
// each a column of r rows; numbers carry a leading blank (" 12").
using TipListe = std::array<QStringList, 4>;

// Opens the language file (closing an open one first): the file that
// Library::GefundenerPfad finds for `pfad` (letter case ignored). With a
// security file `systemDB` the user must be listed in it (see
// platform/datenbank/datenbank.h). With `lernen` the file is opened for
// writing, and a read-only file that this process owns gains write
// permission once it has proved to be a language file (the full rule is
// stated at the definition); a file that cannot be written, and every file
// when `lernen` is false, opens read-only: it translates, and nothing is
// learned into it. Never throws: false when the file or security file is
// missing, the user is not admitted, or the file is not a regular file, not
// a database, damaged, or has none of the tables or computed columns in them.
// A table missing from the file leaves its cursor absent.
bool OeffneSprachdatei(const QString &pfad, const QString &systemDB, const QString &userName,
                       bool lernen = true);

// Keeps the open language file read-only until it is closed: a lookup that
// learns even with learning off (a column header) does not reopen it for
// writing. For a caller that promises to only read the file (a check of a
// form's layout).
void BleibeNurLesend();

// Opens the language file on a database server instead (closing an open
// store first): `verbindung` is a libpq connection string, for the user
// `userName` unless it names one. A password in the string is ignored (and a
// log line says so, without it): libpq takes it from ~/.pgpass or PGPASSWORD.
// With `lernen` false the connection only reads. A server that goes away
// later counts as a busy file (see above), and the store reconnects when it
// is back (platform/datenbank/server.h). Never throws: false when the string
// is malformed, the server cannot be reached or refuses, or its database
// holds none of the tables.
bool OeffneServer(const QString &verbindung, const QString &userName, bool lernen = true);

// How long a lookup waits for another process's write lock, in milliseconds.
inline constexpr int Wartezeit = 200;

// True while a language file is open for writing, so lookups may learn.
bool SprachdateiLernbar();

// The most learning lookups kept while the file is busy.
inline constexpr int AusstehendGrenze = 4096;

// Closes the connection (first storing what learning kept while the file was busy, if it can); never throws.
void SchliesseSprachdatei();

// True while a language file is open.
bool SprachdateiOffen();

// The rows of group "CommandAllgemein" of table Texte; row 0 only without
// such rows or without an open file. Throws Tervani::Fehler when the table is unreadable.
AllgemeineBefehlsTabelle LadeAllgemeineBefehle();

// Message lookup with learning. text, titel and helpID carry the caller's
// language-1 wording in and the wording of language `code` out.
// Throws Tervani::Fehler when seeking or storing a row fails.
void SucheMeldung(int code, bool lernen, const QString &gruppe, const QString &id,
                  QString &text, QString &titel, qint32 &helpID);

// Plain text lookup with learning; as SucheMeldung for a text alone.
void SucheText(int code, bool lernen, const QString &gruppe, const QString &id, QString &text);

// The text of tip `zaehler`, or an empty text. Throws when the seek fails.
QString GibTipText(qint32 zaehler);

// The tips of language `code` whose Option holds `option` (all for an empty
// one). Throws when the query cannot be opened; unreadable cells stay empty.
TipListe GibTipListe(int code, const QString &option);

// The most rules of one set that are loaded: every sErsetzen (so every
// translated text) tries each rule once.
inline constexpr int ErsetzenRegelGrenze = 1000;

// The replacement rules of rule set `id` in their order; empty for id <= 0.
// Of a set with more than ErsetzenRegelGrenze rules only the first
// ErsetzenRegelGrenze (by Reihenfolge) are loaded, and one log line (category
// lexaro.speicher.ersetzen) tells so at each load; the rest are ignored.
// Never throws: an unreadable set gives an empty or partly filled table.
ErsetzenRegelTabelle LadeErsetzenRegeln(int id);

} // namespace Lexaro
