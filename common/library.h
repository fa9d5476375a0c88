#pragma once
// Small free routines shared by both libraries: profile (INI) files, paths,
// file tests, deletion and copies, date texts. None keeps state; each
// absorbs the errors of the calls it makes and reports only through its result.
// Only KopiereDatei (with melden or a progress display) and LoescheDatei
// (with fragen) show a box, always through the service of
// common/dateidialoge.h. The routines need Qt Core only.
//
// Paths use "/" as separator: "PfadBackslash" adds and removes a trailing "/".
// A file is "hidden" when its name begins with ".".

#include <QDate>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

class QObject;

namespace Library {
namespace Profil {
class Eintraege;
}

// Value of [section] key= in the profile file, or the default when the file,
// section or key is missing, the value is empty or the file cannot be read.
// Sections and keys match without regard to letter case, the first match
// counts; the value is the text after the first "=", trimmed, at most 1023
// characters. The file is read as UTF-8 when its bytes are valid UTF-8, else
// as Windows-1252. When the path does not exist, a file whose name differs
// only in letter case is read instead (see GefundenerPfad). Only plain files
// are read (a folder, device or pipe counts as unreadable, and none of them
// makes the call wait), and files larger than MaxProfilGroesse count as
// unreadable. The rules of lines, sections and entries are those of
// common/profil_p.h.
QString LeseIni(const QString &sektion, const QString &schluessel, const QString &datei,
                const QString &standard);

// The largest profile file read or rewritten: 4 MiB. A language INI file is a
// few hundred bytes and an auto-correction list some ten thousand entries;
// anything larger is a wrong path, not a profile.
inline constexpr qint64 MaxProfilGroesse = 4 * 1024 * 1024;

// A profile file read once, for callers that read many keys of it: lies()
// answers exactly as LeseIni(sektion, schluessel, datei, standard) would at the
// moment of reading, without touching the file again. The bytes are parsed
// once, not per key: split into lines and sections when read, each section's
// entries read into a map at its first lookup (see Profil::Eintraege).
class IniAbbild
{
public:
    IniAbbild() = default;              // no file: every key gives its default
    explicit IniAbbild(const QString &datei);
    QString lies(const QString &sektion, const QString &schluessel, const QString &standard) const;

private:
    std::shared_ptr<const Profil::Eintraege> m_eintraege;   // null: the file could not be read
};

// Writes key=value (value trimmed) into [section] of the file, creating the
// file (UTF-8) or the section when missing, replacing the value of an existing
// entry or adding the entry at the end of its section. Other lines stay byte
// for byte, the file keeps its encoding, line breaks and byte order mark, its
// owner, group and mode. It is replaced atomically (a failure leaves the old
// file whole) where the folder allows that with owner, group and mode kept;
// otherwise, in a folder the user may not write to or for a file of another
// owner or group, it is rewritten in place (see common/dateischreiben.h). When the
// path does not exist, a file whose name differs only in letter case is
// rewritten instead.
// Returns 1 on success, 0 when nothing was written: the file exists but
// cannot be read or replaced (or is larger than MaxProfilGroesse), its folder is
// missing, section or key is empty, a text holds a line break, the key holds
// "=" or begins with ";" or "[", or the file's encoding cannot hold the texts
// (Windows-1252 files take only the characters of their code page).
qint32 SchreibeIni(const QString &wert, const QString &sektion, const QString &schluessel,
                   const QString &datei);

// True when the path names an existing plain file (a symbolic link to one
// counts). The folder part is taken as given; the file name matches without
// regard to letter case ("daten/kolvispr.mdb" finds "daten/KolviSpr.MDB").
// Never true for an empty path, a path holding "*" or "?", a folder, a
// device or pipe (nor a symbolic link to one), or a hidden file.
bool DateiVorhanden(const QString &pfad);

// The path of the file that DateiVorhanden finds, in its real spelling (the
// folder part as given, the name as stored), or an empty text when it finds
// none. The exact spelling wins when it exists; among several names that
// differ only in letter case the first in code point order is taken.
// Routines that open such a file open this name.
QString GefundenerPfad(const QString &pfad);

// entfernen false: adds a trailing "/" to a non-empty path without one;
// entfernen true: removes one trailing "/". Anything else is returned unchanged.
QString PfadBackslash(const QString &pfad, bool entfernen);

// The system folder with a trailing "/". The folder of the system-wide
// settings, "/etc/", stands for it; an empty text when it does not exist.
QString GibWindowsPfad();

// The user's folder for temporary files (QDir::tempPath(): TMPDIR, else
// "/tmp") with a trailing "/"; GibWindowsPfad() when none is known.
QString GibTempPfad();

// Gives the control (a widget) the input focus. False for a null, disabled or
// hidden control, for one that takes no focus (focus policy NoFocus) and for
// an object without the properties "enabled", "visible" and "focusPolicy" and
// the slot setFocus(); true when the request was made (the window system
// decides when the focus arrives).
bool SetzeFokus(QObject *steuerelement);

// Sets the file's attributes when DateiVorhanden(pfad) is true; does nothing
// otherwise and ignores every failure. Of the attribute bits only 1
// (read-only) has a counterpart: with it the write permissions of owner, group
// and others are removed, without it the owner may read and write the file
// (attribute 0: a plain file). The bits 2 (hidden), 4 (system) and 32
// (archive) have no counterpart and change nothing.
void SetzeDateiAttribut(const QString &pfad, qint16 attribute);

// The date part of a date value:
// - no value (an invalid or null QVariant): today;
// - a QDate or QDateTime: its date (an invalid one counts as no date);
// - anything else as text, each "." read as "/": day first "D/M/YYYY" or
//   "D/M/YY" (00-29 -> 20xx, 30-99 -> 19xx), or ISO "YYYY-M-D"; either may be
//   followed by a blank and a time of day, which is ignored.
// A text that is no valid date (also "31/2/2000" or "12/31/1999") gives the
// default. "31.12.1999" -> 31 December 1999.
QDate TextZuDatum(const QVariant &datumText, const QDate &standard);

// Upper-cases and trims the file name and splits off its extension at the
// last "." after the first character; returns the extension (empty without
// such a dot) and leaves the rest in dateiName. The search does not stop at
// a folder separator: " archiv.tar.gz " -> "GZ" leaving "ARCHIV.TAR";
// ".profile" -> "" leaving ".PROFILE"; "/a.b/datei" -> "B/DATEI" leaving "/A".
QString TrenneEndung(QString &dateiName);

// Deletes the file; true when it is gone afterwards.
// - papierkorb and fragen false: removes the path directly (a file whose name
//   differs only in letter case when the path itself is missing); false when
//   there was nothing to remove or removing failed.
// - otherwise false when DateiVorhanden(pfad) is false. With fragen the user
//   is asked first (DateiDialoge::frage: Yes/No with question icon); any
//   answer but Yes keeps the file. With papierkorb
//   the file goes to the desktop trash (freedesktop.org trash, QFile::moveToTrash)
//   and is kept when that fails; without, it is removed. The result is
//   DateiVorhanden(pfad) being false afterwards.
bool LoescheDatei(const QString &pfad, bool papierkorb, bool fragen);

// Copies quelle (found as DateiVorhanden finds it) to ziel, replacing ziel
// (or, when ziel does not exist, a file whose name differs from it only in
// letter case). The copy is written to a temporary file beside ziel and renamed over it only
// when it is complete, so a failed copy never leaves half a file; where that
// cannot keep an existing ziel's owner and group (a shared folder, a folder the
// user may not write to), ziel is rewritten in place instead. ziel gets the
// permissions of quelle (where the user may set them).
// - ueberShell false: true when the copy succeeded.
// - ueberShell true: the shell's way; true when DateiVorhanden(ziel) holds
//   afterwards (an old ziel counts when the copy failed or was cancelled). With
//   fortschrittZeigen a copy of a file of at least 1 MiB shows its progress
//   (DateiDialoge::beginneKopie); when the user cancels, the copy stops and
//   ziel stays as it was.
// With melden a failure is shown (DateiDialoge::meldeFehler: critical icon,
// OK, the application's name as title): "*** Datei kopieren: " when the
// source is missing or the shell's way left no ziel, "*** Datei kopieren
// Fehler: " and the reason when the copy itself failed.
bool KopiereDatei(const QString &quelle, const QString &ziel, bool melden, bool ueberShell,
                  bool fortschrittZeigen);

} // namespace Library
