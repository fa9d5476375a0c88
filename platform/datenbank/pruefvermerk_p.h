#pragma once
// Notes of database files that the open-time integrity check found sound, so
// that opening an unchanged file does not read it whole again.
//
// A file's state is named by the device, inode, size and the modification and
// status-change times (in nanoseconds) of the file, and of its "-wal" file
// when that holds frames. Any write to either changes the name (a status
// change time cannot be set back by a user), and so does another file put in
// its place. The notes are kept for the process and in a small file of the
// user's cache folder (at most Pruefvermerke names, the newest last, one per
// file: a new state of a file replaces its older ones), written whole to a
// new file renamed over the old one. The note file is not synced to the disk:
// a note that a crash loses, or a note file that is missing, unreadable or
// malformed, only means that files are checked again (bench_suchetext, row
// "start after ... changed the file": the sync cost the host's start some
// milliseconds).
//
// A file this library changed itself needs no new check: its commits on a
// state found sound are noted with the state after them (see Verbindung), so
// that a host that learns texts does not read its whole file again at the
// next start. Only changes of others lead to the check.

#include <QByteArray>
#include <QString>

namespace Datenbank::Pruefvermerk {

inline constexpr int Pruefvermerke = 256;

// The name of the file's present state; empty when the file cannot be examined.
QByteArray stand(const QString &pfad);

// True when a file in state `stand` was found sound before.
bool geprueft(const QByteArray &stand);

// Notes that a file in state `stand` was found sound, and writes the note
// file at once (`sofort`) or at the next sichere(). Never throws.
void merke(const QByteArray &stand, bool sofort = true);

// Writes the notes that merke(..., false) left for later. Never throws.
void sichere();

// The note file in use (for tests: an empty path keeps notes in the process only).
void setzeVermerkDatei(const QString &pfad);

} // namespace Datenbank::Pruefvermerk
