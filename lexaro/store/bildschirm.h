#pragma once
// Screen texts of host forms: the lookup (with learning) of a control's
// caption, tool tip and help number in table Bildschirm.
//
// Caption markers: a caption beginning with "$$" is shown without the two
// characters (blanks at both ends removed) and never looked up; one beginning
// with a single "$" becomes empty (the host fills it); one beginning with "£"
// is looked up without the character. Only a caption that is looked up is
// learned.
//
// Row key: the control's name key, then "--<column>--" for a list-view
// column (0 or more), then "--<button key>--" for a tool bar button. Keys are
// stored and sought cut to 50 characters. A row under a key that had to be
// cut belongs to the first whole key of the process that reached it, which
// is looked up and learned like any other key (tool tip, help number, changed
// German). Another whole key cut to the same is a collision: reported once as
// a warning (category "lexaro.speicher.bildschirm"), it shows its own texts
// and learns nothing. So two such keys never overwrite each other's row.
//
// Answers kept. A lookup that learns nothing (learning off, or a file opened
// read-only) keeps its answer under all of its inputs for the state of the
// file it was read in (Datenbank::TabellenCursor::Stand), and the same
// inputs are answered from it, without a seek, while the state is the same:
// a commit of another connection or process is seen by the next lookup, or
// within a unit of work that holds the file's state (a form walk) as that
// unit's seeks see it; a change made through this process's connection is
// seen at once. Nothing is kept while the state cannot be told (inside a
// transaction, on a server). At most AntwortenZeilen answers of about
// AntwortenBytes bytes in all are kept; the answer that would pass either
// bound empties them, and one that alone passes the byte bound is not kept.
//
// All functions run on the host's user-interface thread.

#include "platform/datenbank/datenbank.h"

#include <QString>

namespace Lexaro {

// Bounds of the answers kept (see above).
inline constexpr qsizetype AntwortenZeilen = Datenbank::SuchspeicherZeilen;
inline constexpr qsizetype AntwortenBytes = 16 * 1024 * 1024;

// The row key of a control (see above).
QString BildschirmZeilenSchluessel(const QString &name, qint32 spalte, const QString &schluessel);

// Looks up the texts of the control in language `code` and returns them in
// caption, toolTipText and helpID:
// - a row found: the column of the code, else column 1, else the control's
//   own value (for code 1 the texts are read from the row only with
//   `auchDeutsch`; the help number always);
// - no row, no table, an empty group or name: the control's own values.
// Without `mitTooltip` the control's own tool tip never stands in: the tool
// tip is then empty unless the row gives one.
// With `lernen`, a file that OeffneSprachdatei opened read-only only because
// learning was off is opened anew for writing first (OeffneZumLernen: the
// walk learns column headers whatever the learning switch says); a file
// that cannot be written stays untouched. Then a missing row is added (Update 1) with the control's texts,
// borrowing the translations of a row with the same German caption (or tool
// tip), and a found row takes the control's changed source texts (Update 2).
// Throws Tervani::Fehler when seeking, adding or storing a row fails.
void SucheBildschirmText(int code, bool lernen, bool mitTooltip, const QString &gruppe, const QString &name,
                         QString &caption, QString &toolTipText, qint32 &helpID, qint32 spalte = -1,
                         const QString &schluessel = QString(), bool auchDeutsch = false);

// Fills the source columns of the row being added to Bildschirm and copies
// the translations of languages 2 to 4 from the first older row whose
// Caption_1 (when `quelleCaption` is given, else whose Tooltip_1) is the same
// text: caption and tool tip translations for a caption, tool tip
// translations for a tool tip. The texts reach SQL as bound parameters.
// Borrowing never fails; throws only when the source columns cannot be written.
void UebernehmeUebersetzungen(const QString &quelleCaption, const QString &quelleTooltip);

// Drops the answers kept (at the close of the language file). Never throws.
void VergissBildschirmAntworten() noexcept;

// A busy file. A learning lookup that finds the write lock held by another
// process (longer than Wartezeit) answers from what it read, as stated
// above, and is kept with its inputs, as sText's are (sprachdatei.h): at
// most AusstehendGrenze, one per group and row key (the newest wins), the
// oldest giving way. The next learning lookup of a screen text and the close
// of the file do the kept lookups again first, all in one unit of learning
// (so in one write transaction: within a form walk, the walk's own), oldest
// first, until one finds the file busy again; that one and the rest stay
// kept. Never throws.
void LerneAusstehendeBildschirmTexte();
qsizetype AnzahlAusstehendeBildschirmTexte();
void VergissAusstehendeBildschirmTexte() noexcept;

} // namespace Lexaro
