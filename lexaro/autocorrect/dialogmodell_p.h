#pragma once
// The editor of an auto-correction file without widgets: the three options,
// the list of entries, the two fields and the new-entry mode.

#include "autocorrect/listendatei_p.h"

#include <QList>
#include <QString>

namespace Lexaro::AutoKorrektur {

class DialogModell
{
public:
    explicit DialogModell(const QString &pfad = QString());

    // Reads the file (found also under another letter case): the entries of
    // its replacement section and the three options. A missing or unreadable
    // file gives an empty list and cleared options.
    void leseListe();
    // Writes the entries and the options into the file, as one new file
    // renamed over the old one (written in place where the folder is not
    // writable but the file is); a missing file is created. False when
    // nothing could be written (also for an empty path); the old file is then
    // unchanged. Options that the file's encoding cannot hold are left as they were.
    bool speichereListe();

    // New-entry mode (after Übernehmen first, when already in it): both fields
    // emptied, no entry selected; the caller puts the focus into the word field.
    void hinzufuegen();
    // The fields become a new entry at the end (new-entry mode) or replace
    // entry aktuellerEintrag; nothing when the word field is empty or the
    // number names no entry.
    void uebernehmen();
    // Removes the selected entry, empties both fields and selects the first
    // entry when any remain; nothing without a selected entry.
    void entfernen();
    // The entry with number `nummer` (from 1) was clicked: it is selected and
    // fills the fields.
    void auswahl(int nummer);

    QString pfad;
    QList<Eintrag> eintraege;
    int ausgewaehlt = 0;        // number of the selected entry, 0 for none
    bool neuerEintrag = false;
    int aktuellerEintrag = 0;   // number of the entry last clicked or added, 0 for none
    QString textErsetzen;
    QString textDurch;
    bool zweiGross = false;
    bool gross = false;
    bool capsLock = false;
    bool gespeichert = false;

private:
    bool m_entfernt = false;
};

// The file to read and write for a path: the path itself when it exists, else
// a file whose name differs only in letter case, else the path.
QString DateiFuer(const QString &pfad);

// The bytes of a file, or an empty array when it cannot be read or is larger
// than MaxListenGroesse (which is logged); *gelesen tells which.
QByteArray LeseDatei(const QString &pfad, bool *gelesen);

// Replaces the file's bytes by Library::ErsetzendeDatei: atomically where the
// new file keeps the old one's owner, group and mode, else in place.
bool SchreibeDatei(const QString &pfad, const QByteArray &inhalt);

} // namespace Lexaro::AutoKorrektur
