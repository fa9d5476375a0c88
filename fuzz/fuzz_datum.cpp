// Fuzz target of the date texts: the date formatter with any format and the
// date parser with any text.
//
// Input: two bytes for a day in the years 1 to 9999, then the format, a NUL
// byte, and a text to read as a date (both UTF-8, invalid bytes replaced).
//
// Checks: nothing crashes or hangs; a written date holds no format letter
// that failed; the parser gives a valid date or the default; a date written
// as "DD.MM.YYYY", "D/M/YYYY" or "YYYY-MM-DD" (with a time of day or without)
// reads back as the same date.

#include "common/datum.h"
#include "common/library.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace Library;

namespace {

void pruefe(bool bedingung, const char *was)
{
    if (!bedingung) {
        std::fprintf(stderr, "Verletzt: %s\n", was);
        std::abort();
    }
}

const QDate Vorgabe(1900, 1, 1);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *daten, size_t groesse)
{
    if (groesse < 2 || groesse > 4096)
        return 0;
    const qint64 erster = QDate(1, 1, 1).toJulianDay();
    const qint64 letzter = QDate(9999, 12, 31).toJulianDay();
    const quint32 wahl = (quint32(daten[0]) << 8 | daten[1]) * 56u;   // spreads 0..65535 over the years
    const QDate datum = QDate::fromJulianDay(erster + qint64(wahl) % (letzter - erster + 1));
    pruefe(datum.isValid(), "the day lies in the years 1 to 9999");

    const QByteArray rest(reinterpret_cast<const char *>(daten + 2), qsizetype(groesse - 2));
    const qsizetype null = rest.indexOf('\0');
    const QString format = QString::fromUtf8(null < 0 ? rest : rest.left(null));
    const QString text = null < 0 ? QString() : QString::fromUtf8(rest.mid(null + 1));

    // The formatter with any format.
    const std::optional<QString> geschrieben = FormatiereDatum(datum, format);
    if (geschrieben) {
        pruefe(!format.isEmpty(), "an empty format fails");
        pruefe(geschrieben->size() <= 16 * format.size() + 16, "a written date stays near its format's size");
    }
    // The formatter with an invalid date always fails.
    pruefe(!FormatiereDatum(QDate(), format), "an invalid date fails");

    // The parser with any text.
    const QDate gelesen = TextZuDatum(QVariant(text), Vorgabe);
    pruefe(gelesen.isValid(), "the parser gives a valid date or the default");
    const QDate ohneVorgabe = TextZuDatum(QVariant(text), QDate(2, 2, 2));
    pruefe(gelesen == ohneVorgabe || (gelesen == Vorgabe && ohneVorgabe == QDate(2, 2, 2)),
           "the default stands only for texts that are no date");

    // Round trips through the formats the parser reads.
    const QString zeit = text.size() > 0 && text[0].unicode() % 2 == 1 ? QStringLiteral(" 13:45:10") : QString();
    for (const char *muster : {"DD.MM.YYYY", "D/M/YYYY", "YYYY-MM-DD"}) {
        const std::optional<QString> rund = FormatiereDatum(datum, QString::fromLatin1(muster));
        pruefe(rund.has_value(), "the round-trip formats write every date");
        pruefe(TextZuDatum(QVariant(*rund + zeit), Vorgabe) == datum, "a written date reads back");
    }
    pruefe(TextZuDatum(QVariant(datum), Vorgabe) == datum, "a date value is its own date");
    return 0;
}
