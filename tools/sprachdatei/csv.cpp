/*
 * Reads and writes the CSV that csv_p.h describes. erkenneTrenner picks the separator that is then
 * given to lese. lese decodes the bytes line by line as UTF-8 so that a bad byte can be tied to
 * its line, then splits the decoded text into records in one character loop that tracks the
 * current line. On writing, feld quotes a single value and zeile joins a record and adds CR LF;
 * inZelle and ausZelle add and remove the apostrophe that stops spreadsheets from reading a
 * formula.
 */
#include "csv_p.h"

#include "uebersetzt_p.h"

#include <QStringDecoder>

namespace Tervani::Csv {

using SprachdateiIntern::uebersetzt;

namespace {

QByteArrayView ohneBom(QByteArrayView daten)
{
    // Strips one leading UTF-8 byte order mark, three bytes, when present.
    return daten.startsWith(QByteArrayView(Bom)) ? daten.sliced(3) : daten;
}

// True when the text, after its leading apostrophes, begins with a character
// that makes a spreadsheet read a formula; `apostrophe` is how many lead it.
bool formelAnfang(const QString &text, qsizetype *apostrophe)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char('\''))
        ++i;
    *apostrophe = i;
    // An empty text or a text of only apostrophes is no formula, so "''" stays as it is.
    if (i >= text.size())
        return false;
    const QChar c = text.at(i);
    return c == QLatin1Char('=') || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('@')
           || c == QLatin1Char('\t') || c == QLatin1Char('\r');
}

} // namespace

// "=SUM" gives "'=SUM", "'=x" gives "''=x", and "Hallo" is left unchanged.
QString inZelle(const QString &text)
{
    qsizetype apostrophe = 0;
    return formelAnfang(text, &apostrophe) ? QLatin1Char('\'') + text : text;
}

QString ausZelle(const QString &zelle)
{
    qsizetype apostrophe = 0;
    // Strips only when apostrophes lead to a formula character: "''=x" gives "'=x", while "'Hallo"
    // stays as it is because inZelle never adds an apostrophe in front of 'H'.
    return formelAnfang(zelle, &apostrophe) && apostrophe > 0 ? zelle.mid(1) : zelle;
}

bool hatSteuerzeichen(const QString &text)
{
    for (const QChar c : text) {
        const char16_t z = c.unicode();
        // C0 codes other than tab, CR and LF, and 0x7F to 0x9F (DEL and C1).
        if ((z < 0x20 && z != u'\t' && z != u'\r' && z != u'\n') || (z >= 0x7f && z <= 0x9f))
            return true;
    }
    return false;
}

QChar erkenneTrenner(const QByteArray &daten)
{
    // Scans only the first line, with quotes toggling, so separators and line breaks inside a
    // quoted field are ignored. The first comma outside quotes wins at once: "a;b,c" gives ',',
    // "a;b" gives ';', and "\"x,y\";z" gives ';'.
    bool inAnfuehrung = false;
    bool semikolon = false;
    for (const char c : ohneBom(daten)) {
        if (c == '"')
            inAnfuehrung = !inAnfuehrung;
        else if (!inAnfuehrung && (c == '\n' || c == '\r'))
            break;
        else if (!inAnfuehrung && c == ',')
            return QLatin1Char(',');
        else if (!inAnfuehrung && c == ';')
            semikolon = true;
    }
    return semikolon ? QLatin1Char(';') : QLatin1Char(',');
}

Gelesen lese(const QByteArray &rohdaten, QChar trenner)
{
    Gelesen ergebnis;
    // Clears the records so that a result holds either records or an error, never both; it returns
    // a copy for the caller to return.
    auto fehler = [&](int zeile, const QString &text) {
        ergebnis.saetze.clear();
        ergebnis.fehler = text;
        ergebnis.fehlerZeile = zeile;
        return ergebnis;
    };

    if (rohdaten.startsWith("\xFF\xFE") || rohdaten.startsWith("\xFE\xFF"))
        return fehler(1, uebersetzt("Die Datei ist UTF-16; bitte als „CSV UTF-8“ speichern",
                                    "The file is UTF-16; please save it as \"CSV UTF-8\""));

    // CR and LF never occur inside a UTF-8 sequence, so decoding line by line, with the
    // line ends counted as below (CR LF, LF or CR), names the bad line.
    const QByteArrayView daten = ohneBom(rohdaten);
    QString text;
    text.reserve(daten.size());
    int zeile = 1;
    qsizetype anfang = 0;
    for (;;) {
        qsizetype ende = anfang;
        while (ende < daten.size() && daten[ende] != '\n' && daten[ende] != '\r')
            ++ende;
        // A fresh stateless decoder for each line keeps an error inside its own line;
        // ConvertInitialBom keeps a U+FEFF at a line start as a character instead of dropping it.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        const QString stueck = decoder(daten.sliced(anfang, ende - anfang));
        if (decoder.hasError())
            return fehler(zeile, uebersetzt("kein gültiges UTF-8 (die Datei muss als UTF-8 gespeichert sein)",
                                            "not valid UTF-8 (the file must be saved as UTF-8)"));
        text += stueck;
        if (ende >= daten.size())
            break;
        qsizetype weiter = ende + 1;
        if (daten[ende] == '\r' && weiter < daten.size() && daten[weiter] == '\n')
            ++weiter;
        // The line-end bytes are copied unchanged, with CR LF kept together, so the second pass
        // counts the same lines.
        text += QLatin1String(daten.data() + ende, weiter - ende);
        anfang = weiter;
        ++zeile;
    }

    // The second pass counts lines again from the decoded text.
    zeile = 1;
    Satz satz{1, {}};
    bool satzHatInhalt = false; // a quoted or non-empty field
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto zeilenende = [&](qsizetype &pos) {
        // Consumes CR LF, LF or CR at pos; true when one was there.
        if (text[pos] == QLatin1Char('\r')) {
            ++pos;
            if (pos < n && text[pos] == QLatin1Char('\n'))
                ++pos;
            return true;
        }
        if (text[pos] == QLatin1Char('\n')) {
            ++pos;
            return true;
        }
        return false;
    };
    // Adds the record only when it has content, then starts the next one at the current line,
    // which the caller has already advanced.
    auto satzAbschliessen = [&]() {
        if (satzHatInhalt)
            ergebnis.saetze.append(satz);
        satz = Satz{zeile, {}};
        satzHatInhalt = false;
    };

    while (i < n) {
        QString wert;
        if (text[i] == QLatin1Char('"')) {
            const int anfangsZeile = zeile;
            satzHatInhalt = true;
            ++i;
            for (;;) {
                if (i >= n)
                    return fehler(anfangsZeile, uebersetzt("Anführungszeichen nicht geschlossen",
                                                           "quote not closed"));
                const QChar c = text[i];
                if (c == QLatin1Char('"')) {
                    // A doubled quote inside quotes stands for one quote character.
                    if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                        wert += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                // Counts line breaks inside quotes: LF counts, and CR counts only when no LF
                // follows, so CR LF counts once.
                if (c == QLatin1Char('\n') || (c == QLatin1Char('\r') && !(i + 1 < n && text[i + 1] == QLatin1Char('\n'))))
                    ++zeile;
                wert += c;
                ++i;
            }
            // After the closing quote only the separator, a line end or the end of the text may
            // follow; "\"a\"b" is an error.
            if (i < n && text[i] != trenner && text[i] != QLatin1Char('\r') && text[i] != QLatin1Char('\n'))
                return fehler(zeile, uebersetzt("Text nach dem schließenden Anführungszeichen",
                                                "text after the closing quote"));
        } else {
            while (i < n && text[i] != trenner && text[i] != QLatin1Char('\r') && text[i] != QLatin1Char('\n')) {
                if (text[i] == QLatin1Char('"'))
                    return fehler(zeile, uebersetzt("Anführungszeichen mitten in einem Feld ohne Anführungszeichen",
                                                    "quote inside a field that is not quoted"));
                wert += text[i];
                ++i;
            }
            // An empty unquoted field gives no content, so a ",,," line is skipped.
            if (!wert.isEmpty())
                satzHatInhalt = true;
        }
        satz.felder.append(wert);
        if (i >= n)
            break;
        // "a," gives the fields "a" and "".
        if (text[i] == trenner) {
            ++i;
            if (i >= n)
                satz.felder.append(QString()); // a separator at the very end opens one more, empty field
            continue;
        }
        // The field loop stopped at CR or LF here, so a line end is consumed; the line count goes
        // up before the record is closed so that the next record gets the new line.
        zeilenende(i);
        ++zeile;
        satzAbschliessen();
    }
    // Closes a last record that has no line end; after a trailing line end the record is empty and
    // is skipped.
    satzAbschliessen();
    return ergebnis;
}

QString feld(const QString &wert, QChar trenner)
{
    // Leading or trailing spaces do not cause quoting. With ';', the value a"b gives "a""b".
    const bool quoten = wert.contains(trenner) || wert.contains(QLatin1Char('"'))
                        || wert.contains(QLatin1Char('\n')) || wert.contains(QLatin1Char('\r'));
    if (!quoten)
        return wert;
    QString ergebnis = wert;
    ergebnis.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + ergebnis + QLatin1Char('"');
}

QString zeile(const QStringList &felder, QChar trenner)
{
    QStringList teile;
    teile.reserve(felder.size());
    bool alleLeer = true;
    for (const QString &f : felder) {
        teile << feld(f, trenner);
        alleLeer = alleLeer && f.isEmpty();
    }
    // A line of empty, unquoted fields is skipped on reading; one quoted field keeps the record.
    if (alleLeer && !teile.isEmpty())
        teile.first() = QStringLiteral("\"\"");
    return teile.join(trenner) + QLatin1String("\r\n");
}

} // namespace Tervani::Csv
