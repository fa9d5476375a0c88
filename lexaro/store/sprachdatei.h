#pragma once
// The language file store: one connection per process, shared by every Spr
// object, with the lookups (and learning) of messages, texts and tips.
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

// Opens the language file (closing an open one first). Never throws: false
// when the file or security file is missing, damaged, locked or not a
// database. A table missing from the file leaves its cursor absent.
bool OeffneSprachdatei(const QString &pfad, const QString &systemDB, const QString &userName);

// Closes the connection; never throws.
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

// The replacement rules of rule set `id` in their order; empty for id <= 0.
// Never throws: an unreadable set gives an empty or partly filled table.
ErsetzenRegelTabelle LadeErsetzenRegeln(int id);

} // namespace Lexaro
