#pragma once
// The store's handles and its field routines, for the lookups of the library
// that read and learn per-language columns (Caption_1 ... Caption_5 and the like).
//
// Column 1 of a family holds the German source text, columns 2 to 5 the
// translations. Texts the store writes are cut to their field's width:
// the first `breite` characters, without blanks at either end. Keys (Gruppe,
// ID) are sought in the same cut form in which they are stored, and compare
// without regard to the letter case of ASCII letters.
//
// All routines run on the host's user-interface thread.

#include "platform/datenbank/datenbank.h"

#include <QString>
#include <QVariant>

namespace Lexaro {

// The open handles of the store, or nullptr when absent (no file open, or
// the file lacks that table).
Datenbank::Datei *DbSprache();
Datenbank::TabellenCursor *RsBildschirm();   // index "GruppeID"
Datenbank::TabellenCursor *RsMeldung();      // index "GruppeID"
Datenbank::TabellenCursor *RsTexte();        // index "GruppeID"
Datenbank::TabellenCursor *RsTip();          // index "PrimaryKey"

// Seeks the key pair (Gruppe, ID), in its stored form, on the cursor with
// "=". The values of the seek are kept between calls and filled in place, so
// that a seek makes no list of its own; the caller's texts are let go when
// it returns. Throws as Seek does.
void SeekeSchluessel(Datenbank::TabellenCursor *rs, const QString &gruppe, const QString &id);

// The name of column `code` of the family `basis` ("Caption" and 2 give
// "Caption_2"). The names of codes 1 to 5 are made once per family.
QString FeldName(const QString &basis, int code);

// The text without blanks (spaces) at either end.
QString OhneRandLeerzeichen(const QString &text);

// The text cut to a width: padded with blanks to `breite` characters, the
// first `breite` taken, the blanks at both ends removed. A character pair
// that the cut would split is dropped whole.
QString SchneideAufBreite(const QString &text, int breite);

// The field's value; when it holds none, the empty value of its type: false
// for a truth value, 0 for numbers and raw bytes, 1 January 1900 for a date,
// an empty text for the rest. When reading fails (no current row), a message
// box "Achtung Fehler:<error text>" is shown and the result is an invalid QVariant.
QVariant FeldWert(const Datenbank::Feld &feld);

// The text of column `basis`_`code`, trimmed. For language 1 the row is read
// only when `auchDeutsch` is true; for the others an empty translation falls
// back to column 1. An empty result, or no cursor, gives `standard`.
// Throws when the cursor lacks the field.
QString GibFeldText(const Datenbank::Datensatzgruppe *cursor, int code, const QString &standard,
                    const QString &basis, bool auchDeutsch);

// The number of column `basis`_`code`, else of column 1 when that is 0, else
// `standard` (also without a cursor). Throws when the cursor lacks the field
// or its value is no number (Tervani::TypUnvertraeglich) or exceeds 32 bits.
qint32 GibFeldZahl(const Datenbank::Datensatzgruppe *cursor, int code, qint32 standard,
                   const QString &basis);

// Writes a changed source value into column `basis`_1 of the cursor's row
// (cut to the field's width for a bounded text) and 2 into "Update", opening
// an edit of the row first unless `inBearbeitung`. Returns true when it wrote,
// else `inBearbeitung` unchanged: a value equal to the stored one, as given or
// in its cut form, changes nothing. The caller stores the row (Update) when the
// result is true. Throws when the cursor is absent or a field cannot be written.
bool MerkeFeldWert(Datenbank::TabellenCursor *cursor, const QVariant &wert, const QString &basis,
                   bool inBearbeitung);

// Stores the row that AddNew or Edit opened on the cursor, in the unit of
// learning at hand (see lerneinheit.h): in its write transaction, begun here
// when none is open, or in a transaction of its own without one. Throws when
// storing fails, also when the lock does not come free (Datenbank::Fehler::besetzt).
void SpeichereZeile(Datenbank::TabellenCursor *cursor);

// Called around every row the store writes (SpeichereZeile does): begins the
// unit's write transaction when a unit or the event loop calls for one
// (throws when the lock does not come free), and commits a turn's
// transaction that has been open longer than LernFrist.
void VorLernSchreiben();
void NachLernSchreiben() noexcept;

// Stores the row that AddNew opened on the cursor (as SpeichereZeile). False when another process
// stored a row with the same key in the meantime: the new row is then dropped
// and the caller seeks again. Other failures throw.
bool SpeichereNeueZeile(Datenbank::TabellenCursor *cursor);

// Fill the row being added to RsMeldung (RsTexte): Text_1 (and Titel_1) from
// the arguments, then the translations of languages 2 to 4 from the first
// older row of the same table whose Text_1 equals `text`. The borrowing part
// never fails: a failing query or copy leaves the new row with its language-1
// values. Throw when the language-1 values cannot be written.
void FuelleMeldung(const QString &text, const QString &titel);
void FuelleText(const QString &text);

// Does again the learning lookups that found the file busy (see
// sprachdatei.h), oldest first, until one finds it busy again; that one and
// the rest stay kept. Never throws.
void LerneAusstehende();

// Opens the file anew for writing when OeffneSprachdatei opened it read-only
// only because learning was off, and this process may write it as it is (its
// permissions are never changed): for lookups that learn whatever the
// learning switch says (the column headers of a form walk). Tried once per
// open; true when the file is open for writing now. The cursors are opened
// anew (pointers to the old ones are invalid afterwards); on failure the file
// stays open read-only. Never throws.
bool OeffneZumLernen();

// The number of learning lookups kept while the file was busy.
qsizetype AnzahlAusstehende();

// Drops them (when the file they belong to is closed and they could not be stored).
void VergissAusstehende();

} // namespace Lexaro
