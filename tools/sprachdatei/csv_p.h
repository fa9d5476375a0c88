#pragma once
// CSV as RFC 4180 writes it: fields separated by a comma (or, as German
// spreadsheets save it, a semicolon), records ended by CR LF, a field holding
// the separator, a quote or a line break put in double quotes with quotes
// doubled. Files are UTF-8; the writer puts a byte order mark in front so that
// spreadsheets read umlauts, the reader accepts the file with or without it.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace Tervani::Csv {

// One record and the line of the file on which it begins (from 1).
struct Satz {
    int zeile = 0;
    QStringList felder;
};

// The result of reading: the records, or the first error with its line.
struct Gelesen {
    QList<Satz> saetze;
    QString fehler; // empty when the whole file was read
    int fehlerZeile = 0;
    bool ok() const { return fehler.isEmpty(); }
};

// The separator of a file: ';' when its first line holds a semicolon and no
// comma outside quotes, else ','.
QChar erkenneTrenner(const QByteArray &daten);

// Reads the whole file. Line ends may be CR LF, LF or CR (inside quotes they
// are kept as they are). A record whose fields are all empty and unquoted (a
// blank line, or a spreadsheet's ",,,," line) is skipped. Errors: bytes that
// are not UTF-8 (a UTF-16 file included), a quote inside an unquoted field,
// text after a closing quote, a quote left open at the end.
Gelesen lese(const QByteArray &daten, QChar trenner);

// One field, quoted when it has to be.
QString feld(const QString &wert, QChar trenner);

// One record with its CR LF; it reads back as the same record. A record whose
// fields are all empty gets its first field written as "" so that it is not
// taken for a blank line. No fields at all give a blank line, which reads as
// no record.
QString zeile(const QStringList &felder, QChar trenner);

// A text as a cell that spreadsheets show as text: a text beginning with
// = + - @, a tab or a CR, after any number of apostrophes, would be taken for
// a formula, so one apostrophe is put in front. ausZelle reverses it exactly:
// it removes one apostrophe in front of such a text and leaves every other
// text as it is, so ausZelle(inZelle(t)) == t for every t.
QString inZelle(const QString &text);
QString ausZelle(const QString &zelle);

// True when the text holds a control character other than tab, CR and LF
// (NUL, the other C0 characters, DEL and the C1 characters).
bool hatSteuerzeichen(const QString &text);

// The byte order mark of UTF-8.
inline constexpr char Bom[] = "\xEF\xBB\xBF";

} // namespace Tervani::Csv
