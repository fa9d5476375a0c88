#pragma once
// Notes of database files that the open-time integrity check found sound, so
// that opening an unchanged file does not read it whole again.
//
// A file's state is named by the device, inode, size and the modification and
// status-change times (in nanoseconds) of the file, and of its "-wal" file
// when that holds frames. Any write to either changes the name (a status
// change time cannot be set back by a user), and so does another file put in
// its place. The notes are kept for the process and in a small file of the
// user's cache folder (at most Pruefvermerke names, the newest last), written
// whole and renamed over the old one. A note file that is missing, unreadable
// or malformed only means that files are checked again.

#include <QByteArray>
#include <QString>

namespace Datenbank::Pruefvermerk {

inline constexpr int Pruefvermerke = 256;

// The name of the file's present state; empty when the file cannot be examined.
QByteArray stand(const QString &pfad);

// True when a file in state `stand` was found sound before.
bool geprueft(const QByteArray &stand);

// Notes that a file in state `stand` was found sound. Never throws.
void merke(const QByteArray &stand);

// The note file in use (for tests: an empty path keeps notes in the process only).
void setzeVermerkDatei(const QString &pfad);

} // namespace Datenbank::Pruefvermerk
