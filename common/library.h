#pragma once
// Small free routines shared by both libraries: profile (INI) files, paths,
// file tests, deletion and copies, date texts. None keeps state; each
// absorbs the errors of the calls it makes and reports only through its result.
//
// Paths use "/" as separator: "PfadBackslash" adds and removes a trailing "/".

#include <QDate>
#include <QString>
#include <QVariant>

class QWidget;

namespace Library {

// Value of [section] key= in the profile file, or the default when the file,
// section or key is missing or the value is empty. Sections and keys match
// without regard to letter case, the first match counts; the value is the
// text after the first "=", trimmed, at most 1023 characters.
QString LeseIni(const QString &sektion, const QString &schluessel, const QString &datei,
                const QString &standard);

// Writes key=value (value trimmed) into [section] of the file, creating the
// file or the section when missing; other lines stay byte for byte, the file
// keeps its encoding and is replaced atomically. Non-zero on success, 0 on failure.
qint32 SchreibeIni(const QString &wert, const QString &sektion, const QString &schluessel,
                   const QString &datei);

// True when the file exists. The file name matches without regard to letter
// case; wildcards, folders and hidden files (names beginning with ".") never match.
bool DateiVorhanden(const QString &pfad);

// The path of the file that DateiVorhanden found (its real spelling), or an
// empty text when it found none. Routines that open such a file open this name.
QString GefundenerPfad(const QString &pfad);

// entfernen false: adds a trailing "/" to a non-empty path without one;
// entfernen true: removes one trailing "/". Anything else is returned unchanged.
QString PfadBackslash(const QString &pfad, bool entfernen);

// The system folder ("/etc/"), with a trailing "/".
QString GibWindowsPfad();

// The user's folder for temporary files, with a trailing "/".
QString GibTempPfad();

// Gives the widget the input focus; false for a missing, disabled or hidden widget.
bool SetzeFokus(QWidget *steuerelement);

// Attribute 0 makes an existing file writable for its owner; other bits:
// 1 read-only (write bits removed). A missing file is left alone.
void SetzeDateiAttribut(const QString &pfad, qint16 attribute);

// The date part of a date text ("31.12.1999", "1999-12-31", "12/31/1999"
// day-first); today for a missing value; the default's date when the text is no date.
QDate TextZuDatum(const QVariant &datumText, const QDate &standard);

// Upper-cases and trims the file name and splits off its extension at the
// last "." after the first character; returns the extension, leaves the rest.
QString TrenneEndung(QString &dateiName);

// Deletes the file (to the desktop trash when papierkorb is true, after a
// question when fragen is true). True when the file is gone afterwards.
bool LoescheDatei(const QString &pfad, bool papierkorb, bool fragen);

// Copies quelle to ziel, replacing ziel. True when the copy exists. With
// melden the failure is shown in a message box ("*** Datei kopieren: ...").
bool KopiereDatei(const QString &quelle, const QString &ziel, bool melden, bool ueberShell,
                  bool fortschrittZeigen);

} // namespace Library
