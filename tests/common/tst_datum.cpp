// Date texts: TextZuDatum and FormatiereDatum.

#include "common/datum.h"
#include "common/library.h"

#include <QDateTime>
#include <QTest>

using namespace Library;

// Each test slot is paired with a _data slot that fills a table; QtTest then runs the slot once
// per row and reads that row's columns with QFETCH.
class TestDatum : public QObject
{
    Q_OBJECT

private slots:
    void textZuDatum_data();
    void textZuDatum();
    void formatiereDatum_data();
    void formatiereDatum();
};

void TestDatum::textZuDatum_data()
{
    QTest::addColumn<QVariant>("wert");
    QTest::addColumn<QDate>("erwartet");   // invalid: today

    const QDate silvester(1999, 12, 31);

    // An empty QVariant and a null pointer both count as having no value and give today's date. A
    // text that cannot be read gives the default instead.
    QTest::newRow("kein Wert") << QVariant() << QDate();
    QTest::newRow("Null") << QVariant::fromValue(nullptr) << QDate();
    // The text is read with the day first, and dots or slashes separate the parts. The rows below
    // also accept missing leading zeros, surrounding blanks, ISO form and a trailing time.
    QTest::newRow("Punkte, Tag zuerst") << QVariant(QStringLiteral("31.12.1999")) << silvester;
    QTest::newRow("Schraegstriche") << QVariant(QStringLiteral("31/12/1999")) << silvester;
    QTest::newRow("ohne fuehrende Nullen") << QVariant(QStringLiteral("1.2.2003")) << QDate(2003, 2, 1);
    QTest::newRow("Blanks") << QVariant(QStringLiteral("  01.02.2003 ")) << QDate(2003, 2, 1);
    QTest::newRow("ISO") << QVariant(QStringLiteral("1999-12-31")) << silvester;
    QTest::newRow("ISO mit Zeit") << QVariant(QStringLiteral("1999-12-31T23:59:59")) << silvester;
    QTest::newRow("mit Uhrzeit") << QVariant(QStringLiteral("31.12.1999 12:30")) << silvester;
    // Two-digit years are split between centuries: 99 gives 1999 and 29 gives 2029. Only these two
    // points are fixed here.
    QTest::newRow("zweistelliges Jahr, 19xx") << QVariant(QStringLiteral("31.12.99")) << silvester;
    QTest::newRow("zweistelliges Jahr, 20xx") << QVariant(QStringLiteral("1.1.29")) << QDate(2029, 1, 1);
    // 1 January 1900 comes back as an ordinary date and is not turned into the empty or default
    // case.
    QTest::newRow("leeres Datum") << QVariant(QStringLiteral("01/01/1900")) << QDate(1900, 1, 1);
    QTest::newRow("QDate") << QVariant(QDate(2020, 5, 6)) << QDate(2020, 5, 6);
    // Only the date part of a QDateTime is kept, so 23:00 on 6 May still gives 6 May.
    QTest::newRow("QDateTime") << QVariant(QDateTime(QDate(2020, 5, 6), QTime(23, 0))) << QDate(2020, 5, 6);

    // Failures give the default's date.
    const QDate anders(2001, 9, 8);
    QTest::newRow("kein Datum") << QVariant(QStringLiteral("kein Datum")) << anders;
    QTest::newRow("leerer Text") << QVariant(QString()) << anders;
    // A day that the month does not have is rejected rather than rolled over into March.
    QTest::newRow("31. Februar") << QVariant(QStringLiteral("31.2.2000")) << anders;
    // With the day read first, "12/31" would mean month 31, so it is rejected.
    QTest::newRow("Monat zuerst") << QVariant(QStringLiteral("12/31/1999")) << anders;
    QTest::newRow("falsche Uhrzeit") << QVariant(QStringLiteral("31.12.1999 25:00")) << anders;
    QTest::newRow("Text danach") << QVariant(QStringLiteral("31.12.1999 abc")) << anders;
    // A plain number is not read as a count of days and falls back to the default.
    QTest::newRow("Zahl") << QVariant(36525) << anders;
    // An invalid QDate gives the default, unlike an empty QVariant, which gives today.
    QTest::newRow("ungueltiges QDate") << QVariant(QDate()) << anders;
}

void TestDatum::textZuDatum()
{
    QFETCH(QVariant, wert);
    QFETCH(QDate, erwartet);
    // This must equal the date the failure rows expect ("anders" in the data slot). Change both
    // together.
    const QDate standard(2001, 9, 8);

    // The date is taken before the call so the check can accept either side of a midnight crossed
    // during the call.
    const QDate heuteVorher = QDate::currentDate();
    const QDate ergebnis = TextZuDatum(wert, standard);
    // An invalid expected date in the table marks the rows that should give today.
    if (erwartet.isValid()) {
        QCOMPARE(ergebnis, erwartet);
    } else {
        // Today, also when the call ran across midnight.
        QVERIFY2(ergebnis == heuteVorher || ergebnis == QDate::currentDate(), qPrintable(ergebnis.toString()));
    }
}

void TestDatum::formatiereDatum_data()
{
    QTest::addColumn<QDate>("datum");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("gelingt");
    QTest::addColumn<QString>("text");

    const QDate d(2026, 3, 5);   // a Thursday

    // Format tokens ignore letter case: "dD.Mm.yYyY" gives the same text as "DD.MM.YYYY" (see the
    // mixed-case row).
    QTest::newRow("DD.MM.YYYY") << d << "DD.MM.YYYY" << true << "05.03.2026";
    QTest::newRow("MM.YYYY") << d << "MM.YYYY" << true << "03.2026";
    // MMMM gives the full German month name, and D gives the day without a leading zero.
    QTest::newRow("D. MMMM YYYY") << d << "D. MMMM YYYY" << true << "5. März 2026";
    QTest::newRow("kurz") << d << "d.m.yy" << true << "5.3.26";
    // DDD gives the two-letter German weekday. MMM for March gives the full "März", and the same
    // holds for June and May below.
    QTest::newRow("Wochentage und Monatskuerzel") << d << "DDD, DD. MMM YYYY" << true << "Do, 05. März 2026";
    QTest::newRow("Wochentag") << d << "DDDD" << true << "Donnerstag";
    QTest::newRow("gemischte Gross/Klein") << d << "dD.Mm.yYyY" << true << "05.03.2026";
    QTest::newRow("ISO") << d << "YYYY-MM-DD" << true << "2026-03-05";
    QTest::newRow("Schraegstriche") << d << "DD/MM/YYYY" << true << "05/03/2026";
    // Text in double quotes is copied literally, so "(MM)" stays as it is instead of becoming the
    // month.
    QTest::newRow("Text in Anfuehrungszeichen") << d << "\"Tag\" D \"(MM)\"" << true << "Tag 5 (MM)";
    // A pair of empty quotes adds nothing, so the two tokens meet directly: "0503".
    QTest::newRow("leere Anfuehrungszeichen") << d << "DD\"\"MM" << true << "0503";
    // Characters outside ASCII that are not format letters are copied unchanged.
    QTest::newRow("Zeichen ausserhalb ASCII") << d << "D – MM ü" << true << "5 – 03 ü";
    QTest::newRow("Dezember") << QDate(2026, 12, 24) << "DDDD, D. MMMM" << true << "Donnerstag, 24. Dezember";
    QTest::newRow("Mai, Juni, kurz") << QDate(2026, 6, 1) << "DDD MMM" << true << "Mo Juni";
    QTest::newRow("Sonntag") << QDate(2026, 5, 3) << "DDD DDDD MMM MMMM" << true << "So Sonntag Mai Mai";
    // YY gives the last two digits with a leading zero, and YYYY pads year 800 to "0800".
    QTest::newRow("Jahr 2005, YY") << QDate(2005, 1, 9) << "YY" << true << "05";
    QTest::newRow("Jahr 800") << QDate(800, 1, 9) << "YYYY" << true << "0800";

    // Each failing row returns no value. These include an empty format, five D or M, a Y count
    // other than 2 or 4, time letters, any other letter, an unclosed quote, an invalid date and
    // years 0 and 10000.
    QTest::newRow("leer") << d << "" << false << "";
    QTest::newRow("DDDDD") << d << "DDDDD" << false << "";
    QTest::newRow("MMMMM") << d << "MMMMM" << false << "";
    QTest::newRow("Y") << d << "Y.MM" << false << "";
    QTest::newRow("YYY") << d << "YYY" << false << "";
    QTest::newRow("YYYYY") << d << "YYYYY" << false << "";
    QTest::newRow("Uhrzeit") << d << "DD.MM.YYYY hh:nn" << false << "";
    QTest::newRow("anderer Buchstabe") << d << "DD.MM.YYYY a" << false << "";
    QTest::newRow("offene Anfuehrungszeichen") << d << "DD \"offen" << false << "";
    QTest::newRow("ungueltiges Datum") << QDate() << "DD.MM.YYYY" << false << "";
    QTest::newRow("Jahr 0") << QDate(0, 1, 1) << "DD.MM.YYYY" << false << "";
    QTest::newRow("Jahr 10000") << QDate(10000, 1, 1) << "DD.MM.YYYY" << false << "";
}

void TestDatum::formatiereDatum()
{
    QFETCH(QDate, datum);
    QFETCH(QString, format);
    QFETCH(bool, gelingt);
    QFETCH(QString, text);

    // An empty optional means failure. The expected text is compared only on success, so it is
    // unused in the failing rows.
    const std::optional<QString> ergebnis = FormatiereDatum(datum, format);
    QCOMPARE(ergebnis.has_value(), gelingt);
    if (gelingt)
        QCOMPARE(*ergebnis, text);
}

QTEST_GUILESS_MAIN(TestDatum)
#include "tst_datum.moc"
