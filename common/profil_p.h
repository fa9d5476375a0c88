#pragma once
// The profile (INI) file rules as pure functions over the file's bytes, so the
// profile service can be tested and fuzzed without files.
//
// Reading:
// - The bytes are UTF-8 when they are valid UTF-8 (a leading byte order mark
//   is skipped), Windows-1252 otherwise.
// - Lines end in LF, CRLF or CR; the last line may have no line break.
// - A line whose trimmed text begins with ";" is a comment and never matches.
// - A line whose trimmed text begins with "[" and holds a "]" opens a section;
//   its name is the text between the "[" and the last "]", trimmed. A line that
//   begins with "[" without a "]" is neither a section nor an entry.
// - Any other line with a "=" is an entry: its key is the text before the
//   first "=", its value the text after it, both trimmed. Lines without "="
//   and entries before the first section belong to nothing.
// - Section names and keys match without regard to letter case (Unicode case
//   folding); the first matching section and the first matching key in it count.
//
// Writing keeps every other line byte for byte, line break included; see schreibe().

#include "common/kodierung_p.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace Library::Profil {

// Longest value handed out, in UTF-16 code units (a longer one is cut, never
// inside a surrogate pair).
inline constexpr qsizetype MaxWertLaenge = 1023;

struct Zeile {
    qsizetype anfang = 0;   // offset of the line's first byte
    qsizetype laenge = 0;   // bytes of the line without its line break
    qsizetype umbruch = 0;  // bytes of the line break: 0 (last line without one), 1 (LF, CR), 2 (CRLF)
};

struct Aufteilung {
    Kodierung::Art kodierung = Kodierung::Art::Utf8;
    qsizetype bom = 0;      // 3 when the bytes begin with a UTF-8 byte order mark
    QList<Zeile> zeilen;    // empty for an empty file (or one holding only the mark)
};

// Splits the bytes into lines and recognises the encoding.
Aufteilung teileAuf(const QByteArray &inhalt);

// The value of the first entry "schluessel" in the first section "sektion"
// (both trimmed before matching), trimmed and cut to MaxWertLaenge; it may be
// empty. std::nullopt when there is no such section or entry, or when section
// or key is empty.
std::optional<QString> lies(const QByteArray &inhalt, QStringView sektion, QStringView schluessel);

// The entries of the bytes, for lookups of many keys of one file (sInit reads
// a dozen keys of the language INI): the bytes are split into lines once,
// the sections are found once (only lines holding a "[" are decoded for
// that), and a section's entries are read into a map at the first lookup
// in it; every later lookup in it is a hash lookup. So no line is decoded
// more than twice however many keys are read, and sections never asked for
// are never read. finde() answers exactly as lies() does for the same bytes.
// Belongs to one thread.
class Eintraege
{
public:
    Eintraege() = default;
    explicit Eintraege(QByteArray inhalt);
    std::optional<QString> finde(QStringView sektion, QStringView schluessel) const;

private:
    struct Sektion {
        qsizetype anfang = 0;   // first line after the section line
        qsizetype ende = 0;     // the next section line, or the end
        mutable bool gelesen = false;
        mutable QHash<QString, QString> werte;  // per key (case-folded) the first entry's value, trimmed and cut
    };
    QByteArray m_inhalt;
    Aufteilung m_aufteilung;
    QHash<QString, Sektion> m_sektionen;    // per name (case-folded) its first occurrence
};

// The bytes of the file after writing the entry; std::nullopt when the entry
// cannot be written faithfully (the bytes are then to be left as they are):
// section or key empty after trimming, a line break in section, key or value,
// a key that holds "=" or begins with ";" or "[", a text the file's encoding
// cannot hold, or a Windows-1252 file that the change would turn into valid
// non-ASCII UTF-8 (its other lines would read differently afterwards).
//
// Section, key and value are trimmed. The entry is written as "key=value":
// - an existing entry (first matching key of the first matching section)
//   keeps its key's spelling and gets the new value;
// - a missing entry is added to the section after its last line that is
//   neither blank nor a comment (right after the section line when there is
//   none), so trailing blank lines and comments that lead into the next
//   section stay where they are;
// - a missing section is appended at the end, after a blank line when the
//   file does not already end in one.
// New lines use the line break of the line they follow (the file's first line
// break when that line has none, LF in a file without any). Other lines keep
// their bytes; only a last line without a line break gets one when something
// is added after it. New files are UTF-8 without byte order mark.
std::optional<QByteArray> schreibe(const QByteArray &inhalt, QStringView sektion,
                                   QStringView schluessel, QStringView wert);

} // namespace Library::Profil
