#pragma once
// The auto-correction file as the editor reads and rewrites it: the lines of
// its replacement section become a list of entries, every other line is kept.
// Pure functions over the file's bytes.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

namespace Lexaro::AutoKorrektur {

struct Eintrag {
    QString wort;
    QString ersatz;
    bool operator==(const Eintrag &) const = default;
};

// The entries of the replacement section: it begins after the first line that
// holds "[TEXTE]" in any letter case and ends before the next line that begins
// with "["; a line of it whose first "=" is not its first character is an
// entry (the text before that "=" the word, the rest the replacement), other
// lines are passed over. The bytes are UTF-8 when valid, else Windows-1252.
QList<Eintrag> LeseListe(const QByteArray &inhalt);

// The file's bytes with the entries in place of the replacement section's
// lines. Every line outside the section keeps its bytes and gets a CR LF line
// end; the line holding "[TEXTE]" is followed by one line per entry, the word
// trimmed, "=", the replacement. A file without such a line gets a "[TEXTE]"
// section with the entries at its end (when there are entries). The file keeps
// its encoding and byte order mark; a Windows-1252 file that cannot hold an
// entry, or that would read as UTF-8 afterwards, is rewritten as UTF-8 with
// the same text in every line. A line break in a word or replacement becomes
// a blank (it would end the entry); an entry whose word is empty after
// trimming, or begins with "[" (it would end the section and hide the entries
// after it), is left out.
QByteArray SchreibeListe(const QByteArray &inhalt, const QList<Eintrag> &eintraege);

// An option's value read as the engine reads it: on when the text's leading
// number is not 0 (a text that does not begin with a number is 0).
bool OptionAn(const QString &wert);

// The entries of the replacement section as the profile service sees them:
// the first section named "Texte" (letter case ignored), its entries
// key=value with key and value trimmed (a value cut to the profile service's
// longest value), comments and lines without "=" passed over. Keys are case
// folded; of several entries for one word the first counts, also when its
// value is empty.
QHash<QString, QString> LeseErsatzliste(const QByteArray &inhalt);

} // namespace Lexaro::AutoKorrektur
