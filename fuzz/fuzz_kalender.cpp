// Fuzz target of the calendar model: arbitrary texts as the caller's date,
// bounds, default date and time of day, then arbitrary clicks. Whatever comes
// in, the bounds are ordered, the start lies within them, the selected date
// stays a date value, the time stays within the day, and the shown texts
// can be computed.
//
// Input: five lines (date, min, max, default, time; UTF-8), then one byte per
// action: its low nibble picks the action, the high nibble its argument.

#include "lexaro/calendar/kalendermodell.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace Lexaro;

namespace {

void pruefe(bool bedingung, const char *was)
{
    if (!bedingung) {
        std::fprintf(stderr, "Verletzt: %s\n", was);
        std::abort();
    }
}

// An empty line is an omitted value.
QVariant wert(const QByteArray &zeile)
{
    return zeile.isEmpty() ? QVariant() : QVariant(QString::fromUtf8(zeile));
}

KalenderNamen namen()
{
    KalenderNamen n;
    for (int i = 1; i <= 12; ++i) {
        n.monateLang << QStringLiteral("M%1").arg(i);
        n.monateKurz << QStringLiteral("K%1").arg(i);
    }
    for (int i = 1; i <= 7; ++i)
        n.wochentageLang << QStringLiteral("T%1").arg(i);
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *daten, size_t groesse)
{
    const QByteArray eingabe(reinterpret_cast<const char *>(daten), qsizetype(groesse));
    QList<QByteArray> zeilen = eingabe.split('\n');
    while (zeilen.size() < 6)
        zeilen << QByteArray();
    const QByteArray aktionen = eingabe.mid(qsizetype(zeilen[0].size() + zeilen[1].size() + zeilen[2].size()
                                                      + zeilen[3].size() + zeilen[4].size() + 5));

    KalenderModell m(namen(), {}, [] { return QDate(2015, 6, 10); });
    KalenderStart s;
    s.datum = wert(zeilen[0]);
    s.minDatum = wert(zeilen[1]);
    s.maxDatum = wert(zeilen[2]);
    s.defaultDatum = wert(zeilen[3]);
    s.zeit = QString::fromUtf8(zeilen[4]);
    s.mitZeit = true;
    pruefe(ZeitTextZuMinuten(s.zeit) >= 0 && ZeitTextZuMinuten(s.zeit) < 1440, "time within the day");
    if (!m.Starte(s))
        return 0;
    pruefe(m.MinDatum() <= m.MaxDatum(), "bounds ordered");
    pruefe(m.MinDatum() <= m.StartDatum() && m.StartDatum() <= m.MaxDatum(), "start within the bounds");

    for (const char byte : aktionen) {
        const int n = (uint8_t(byte) >> 4) & 0x0f;
        switch (uint8_t(byte) & 0x0f) {
        case 0: m.Weiter(); break;
        case 1: m.Zurueck(); break;
        case 2: m.WaehleTag(n * 3); break;
        case 3: m.WaehleMonat(n); break;
        case 4: m.WaehleJahr(n); break;
        case 5: m.Heute(); break;
        case 6: m.SpringeZurGrenze(); break;
        case 7: m.ZurueckZumStart(); break;
        case 8: m.SchiebeJahresleiste((n - 8) * 1000); break;
        case 9: m.WaehleStunde(n); break;
        case 10: m.WaehleMinuten(n); break;
        case 11: m.PlusFuenf(); break;
        case 12:
            pruefe(m.Uebernehme() == (m.Grenzstatus() == 0), "accepted exactly within the bounds");
            break;
        default: break;
        }
        pruefe(m.GewaehltesDatum() >= KleinstesDatum() && m.GewaehltesDatum() <= GroesstesDatum(),
               "selected date is a date value");
        pruefe(m.ZeitMinuten() >= 0 && m.ZeitMinuten() < 1440, "time within the day");
        pruefe(!m.KopfText().isEmpty(), "a header");
    }
    if (m.Uebernommen())
        pruefe(m.Ergebnis(s.datum).toDate() == m.GewaehltesDatum(), "the accepted date comes back");
    else
        pruefe(m.Ergebnis(s.datum) == s.datum, "a cancel gives the value back");
    return 0;
}
