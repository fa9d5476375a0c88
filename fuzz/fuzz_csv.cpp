// Fuzz target of the CSV exchange file reader and writer: arbitrary bytes as
// a file that `sprachdatei import` reads, with the separator it detects and
// with the other one. On every input:
//  - the reader never crashes and either reads or names one error line;
//  - an error line lies within the file and is the line the error is on
//    (bytes that are not UTF-8 on it, or a quote for a quoting error);
//  - records begin on increasing lines within the file, each on a line of
//    its own;
//  - the records written with the writer (byte order mark in front, as the
//    export writes them) read back as the same records, on the lines the
//    written line ends put them, and a written comma file is detected as one;
//  - the input as one text, escaped for spreadsheets, begins no formula and
//    reads back as the same text.

#include "tools/sprachdatei/csv_p.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringDecoder>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace Tervani;

namespace {

void pruefe(bool bedingung, const char *was)
{
    if (!bedingung) {
        std::fprintf(stderr, "Verletzt: %s\n", was);
        std::abort();
    }
}

QByteArrayView ohneBom(QByteArrayView daten)
{
    return daten.startsWith(QByteArrayView(Csv::Bom)) ? daten.sliced(3) : daten;
}

// A line of the file: its bytes from `anfang`, `laenge` long, without the line end.
struct Zeile {
    qsizetype anfang;
    qsizetype laenge;
};

// The lines of `daten`, ended by CR LF, LF or CR. A line end at the very end
// opens no further line; empty data has no line.
QList<Zeile> zeilenVon(QByteArrayView daten)
{
    QList<Zeile> zeilen;
    qsizetype anfang = 0;
    qsizetype i = 0;
    while (i < daten.size()) {
        const char c = daten[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        zeilen.append({anfang, i - anfang});
        i += (c == '\r' && i + 1 < daten.size() && daten[i + 1] == '\n') ? 2 : 1;
        anfang = i;
    }
    if (anfang < daten.size())
        zeilen.append({anfang, daten.size() - anfang});
    return zeilen;
}

qsizetype zeilenenden(const QString &text)
{
    qsizetype anzahl = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n' || (text[i] == u'\r' && !(i + 1 < text.size() && text[i + 1] == u'\n')))
            ++anzahl;
    }
    return anzahl;
}

bool gueltigesUtf8(QByteArrayView daten)
{
    QStringDecoder dekoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString text = dekoder.decode(daten);
    return !dekoder.hasError();
}

void pruefeLesen(const QByteArray &datei, QChar trenner)
{
    const Csv::Gelesen gelesen = Csv::lese(datei, trenner);
    const QByteArrayView daten = ohneBom(datei);
    const QList<Zeile> zeilen = zeilenVon(daten);

    if (!gelesen.ok()) {
        pruefe(gelesen.saetze.isEmpty(), "nach einem Fehler keine Saetze");
        pruefe(gelesen.fehlerZeile >= 1 && gelesen.fehlerZeile <= zeilen.size(), "Fehlerzeile in der Datei");
        const Zeile &z = zeilen[gelesen.fehlerZeile - 1];
        if (datei.startsWith("\xFF\xFE") || datei.startsWith("\xFE\xFF")) {
            pruefe(gelesen.fehlerZeile == 1, "UTF-16 in Zeile 1");
        } else if (!gueltigesUtf8(daten)) {
            // Everything before the named line is UTF-8, the named line is not.
            pruefe(gueltigesUtf8(daten.first(z.anfang)), "vor der Fehlerzeile gueltiges UTF-8");
            pruefe(!gueltigesUtf8(daten.first(z.anfang + z.laenge)), "Fehlerzeile ist kein UTF-8");
        } else {
            pruefe(daten.sliced(z.anfang, z.laenge).contains('"'), "Anfuehrungsfehler auf einer Zeile mit Anfuehrungszeichen");
        }
        return;
    }

    pruefe(gueltigesUtf8(daten) && !datei.startsWith("\xFF\xFE") && !datei.startsWith("\xFE\xFF"),
           "nur UTF-8 wird gelesen");
    int vorige = 0;
    for (const Csv::Satz &satz : gelesen.saetze) {
        pruefe(satz.zeile > vorige && satz.zeile <= zeilen.size(), "Satzzeilen steigen und liegen in der Datei");
        pruefe(!satz.felder.isEmpty(), "ein Satz hat Felder");
        vorige = satz.zeile;
    }

    // Written as the export writes, the records read back unchanged.
    QString text;
    QList<int> erwarteteZeilen;
    for (const Csv::Satz &satz : gelesen.saetze) {
        erwarteteZeilen.append(1 + int(zeilenenden(text)));
        text += Csv::zeile(satz.felder, trenner);
    }
    const QByteArray geschrieben = QByteArray(Csv::Bom) + text.toUtf8();
    const Csv::Gelesen wieder = Csv::lese(geschrieben, trenner);
    pruefe(wieder.ok(), "Geschriebenes wird gelesen");
    pruefe(wieder.saetze.size() == gelesen.saetze.size(), "gleich viele Saetze");
    for (qsizetype i = 0; i < wieder.saetze.size(); ++i) {
        pruefe(wieder.saetze[i].felder == gelesen.saetze[i].felder, "gleiche Felder");
        pruefe(wieder.saetze[i].zeile == erwarteteZeilen[i], "Satz beginnt auf der geschriebenen Zeile");
    }
    if (trenner == u',' && !gelesen.saetze.isEmpty() && gelesen.saetze.first().felder.size() > 1)
        pruefe(Csv::erkenneTrenner(geschrieben) == u',', "geschriebene Kommadatei als solche erkannt");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t groesse)
{
    const QByteArray datei(reinterpret_cast<const char *>(bytes), qsizetype(groesse));
    const QChar erkannt = Csv::erkenneTrenner(datei);
    pruefe(erkannt == u',' || erkannt == u';', "Trenner ist Komma oder Semikolon");
    pruefeLesen(datei, erkannt);
    pruefeLesen(datei, erkannt == u',' ? QChar(u';') : QChar(u','));
    // The spreadsheet escape of the export: no written cell begins a formula,
    // and the import's reverse gives the text back exactly.
    const QString text = QString::fromUtf8(datei);
    const QString zelle = Csv::inZelle(text);
    pruefe(zelle.isEmpty() || !QStringLiteral("=+-@\t\r").contains(zelle.at(0)), "Zelle beginnt keine Formel");
    pruefe(Csv::ausZelle(zelle) == text, "ausZelle(inZelle(t)) == t");
    return 0;
}
