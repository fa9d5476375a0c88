// KalenderModell without any window: start, actions, month sheet, week
// numbers, year strip, header texts, time panel and result.

#include "calendar/kalendermodell.h"
#include "spr.h"

#include <QTest>

using namespace Lexaro;

namespace {

// Tests KalenderModell as a plain object, with a clock that always answers 10 June 2015 and German
// name tables, so every date and text can be checked exactly. Each test builds a model with
// neuesModell, calls Starte with a KalenderStart from startMit, and only then drives actions.
// These actions are either direct calls or strings run through fuehreAus, which also checks each
// call's true or false result. The test then compares the model's state: chosen date, bounds, the
// 42-cell month sheet, the year strip, header text and colour, the time panel and the result. The
// free functions Kalenderwoche, ZeitTextZuMinuten and MinutenZuZeitText are checked directly, and
// Spr::sKalender is checked on a host with no window system.
const QDate Heute(2015, 6, 10);

// Three lists: twelve full month names, twelve short month names and seven weekday names starting
// with Monday; the tips and header texts checked below are built from these words.
KalenderNamen deutscheNamen()
{
    return {{"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober",
             "November", "Dezember"},
            {"Jan", "Feb", "März", "Apr", "Mai", "Juni", "Juli", "Aug", "Sep", "Okt", "Nov", "Dez"},
            {"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"}};
}

// The empty text source leaves the model's own standard texts in place, and the clock lambda makes
// "today" 10 June 2015 in every test that calls Heute or starts without a date.
KalenderModell neuesModell()
{
    return KalenderModell(deutscheNamen(), {}, [] { return Heute; });
}

// Fills only the date and the two bounds; every other KalenderStart field keeps its default, and
// an empty QVariant means "not given".
KalenderStart startMit(const QVariant &datum, const QVariant &minDatum = QVariant(),
                       const QVariant &maxDatum = QVariant())
{
    KalenderStart s;
    s.datum = datum;
    s.minDatum = minDatum;
    s.maxDatum = maxDatum;
    return s;
}

// Runs a list of actions such as "monat:2", "jahr:9", "tag:40", "weiter",
// "zurueck", "schiebe:10", "heute", "grenze", "start", "stunde:2",
// "minuten:3", "plus5"; each must do what the row says (true/false after "=").
void fuehreAus(KalenderModell &m, const QStringList &aktionen)
{
    // Each row is checked on its own and in order, so later actions see the state left by earlier
    // ones.
    for (const QString &zeile : aktionen) {
        QString aktion = zeile;
        bool erwartet = true;
        // A trailing "=false" (six characters) is chopped off before parsing, so "tag:42=false"
        // becomes action "tag" with number 42, expected to be refused.
        if (aktion.endsWith(QStringLiteral("=false"))) {
            erwartet = false;
            aktion.chop(6);
        }
        // Rows without a colon yield an empty second section, which toInt turns into 0;
        // "schiebe:-1" gives -1.
        const QString name = aktion.section(u':', 0, 0);
        const int n = aktion.section(u':', 1, 1).toInt();
        bool ok = false;
        if (name == u"monat")
            ok = m.WaehleMonat(n);
        else if (name == u"jahr")
            ok = m.WaehleJahr(n);
        else if (name == u"tag")
            ok = m.WaehleTag(n);
        else if (name == u"weiter")
            ok = m.Weiter();
        else if (name == u"zurueck")
            ok = m.Zurueck();
        else if (name == u"schiebe")
            ok = m.SchiebeJahresleiste(n);
        else if (name == u"heute")
            ok = m.Heute();
        else if (name == u"grenze")
            ok = m.SpringeZurGrenze();
        else if (name == u"start")
            ok = m.ZurueckZumStart();
        else if (name == u"stunde")
            ok = m.WaehleStunde(n);
        else if (name == u"minuten")
            ok = m.WaehleMinuten(n);
        else if (name == u"plus5")
            ok = m.PlusFuenf();
        else
            QFAIL(qPrintable(QStringLiteral("unknown action ") + zeile));
        // A failing QTest check returns from this helper only, but the failure is still recorded
        // against the running test slot.
        QVERIFY2(ok == erwartet, qPrintable(zeile));
    }
}

} // namespace

// QTest runs the private slots in declaration order, and feeds each slot the rows that its
// matching _data slot adds.
class TestKalenderModell : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void start_data();
    void start();
    void ersatzUnlesbar();
    void monatsblatt_data();
    void monatsblatt();
    void blattFarbenUndTipps();
    void kalenderwoche_data();
    void kalenderwoche();
    void aktionen_data();
    void aktionen();
    void jahresleiste_data();
    void jahresleiste();
    void kopf_data();
    void kopf();
    void grenze();
    void ausserhalbDesWertebereichs_data();
    void ausserhalbDesWertebereichs();
    void zeit_data();
    void zeit();
    void zeitPanel();
    void zeitTextZuMinuten_data();
    void zeitTextZuMinuten();
    void minutenZuZeitText_data();
    void minutenZuZeitText();
    void ergebnis_data();
    void ergebnis();
    void ohneFenstersystem();
};

void TestKalenderModell::start_data()
{
    QTest::addColumn<QVariant>("datum");
    QTest::addColumn<QVariant>("minDatum");
    QTest::addColumn<QVariant>("maxDatum");
    QTest::addColumn<QVariant>("standard");
    QTest::addColumn<QDate>("gewaehlt");
    QTest::addColumn<QDate>("min");
    QTest::addColumn<QDate>("max");

    // ohne is an empty QVariant, leer (1.1.1900) is the fallback lower bound and also stands for
    // "no date", and ende (31.12.9999) is the fallback upper bound.
    const QVariant ohne;
    const QDate leer(1900, 1, 1);
    const QDate ende(9999, 12, 31);
    // With neither a date nor a default, the model opens on the clock's today, 10.6.2015.
    QTest::newRow("no date, no default: today") << ohne << ohne << ohne << ohne << Heute << leer << ende;
    QTest::newRow("empty text: default")
        << QVariant(QString()) << ohne << ohne << QVariant(QDate(2005, 5, 5)) << QDate(2005, 5, 5) << leer << ende;
    // A plain integer given as the date is not read as a date, so the default wins.
    QTest::newRow("number is no date") << QVariant(38000) << ohne << ohne << QVariant(QDate(2005, 5, 5))
                                       << QDate(2005, 5, 5) << leer << ende;
    // The date 1.1.1900 is treated like "no date", but here it still opens on today rather than on
    // the given default.
    QTest::newRow("1.1.1900 opens on today, not the default")
        << QVariant(leer) << ohne << ohne << QVariant(QDate(2005, 5, 5)) << Heute << leer << ende;
    QTest::newRow("date with time loses the time")
        << QVariant(QDateTime(QDate(2005, 12, 15), QTime(13, 45))) << ohne << ohne << ohne << QDate(2005, 12, 15)
        << leer << ende;
    QTest::newRow("date text") << QVariant(QStringLiteral("15.12.2005")) << ohne << ohne << ohne
                               << QDate(2005, 12, 15) << leer << ende;
    QTest::newRow("text that is no date: today") << QVariant(QStringLiteral("morgen")) << ohne << ohne << ohne
                                                 << Heute << leer << ende;
    QTest::newRow("month text: its first day") << QVariant(QStringLiteral("12.2005")) << ohne << ohne << ohne
                                               << QDate(2005, 12, 1) << leer << ende;
    QTest::newRow("default as date text") << ohne << ohne << ohne << QVariant(QStringLiteral("1.2.2003"))
                                          << QDate(2003, 2, 1) << leer << ende;
    // Used as a default, a number counts days from 30.12.1899: 38701 days gives 15.12.2005, and
    // the .75 fraction (18:00) is dropped.
    QTest::newRow("default as days since 30.12.1899") << ohne << ohne << ohne << QVariant(38701.75)
                                                      << QDate(2005, 12, 15) << leer << ende;
    // When min lies after max, only min falls back to 1.1.1900; max stays at 1.2.2005 and the date
    // 15.1.2005 lies within the range.
    QTest::newRow("bounds swapped: min falls back to 1900")
        << QVariant(QDate(2005, 1, 15)) << QVariant(QDate(2005, 3, 1)) << QVariant(QDate(2005, 2, 1)) << ohne
        << QDate(2005, 1, 15) << leer << QDate(2005, 2, 1);
    QTest::newRow("max 1.1.1900 means today")
        << QVariant(QDate(2014, 1, 1)) << ohne << QVariant(leer) << ohne << QDate(2014, 1, 1) << leer << Heute;
    // Both bounds fall back here, and the date 1.1.1890 is pulled up to the new lower bound
    // 1.1.1900.
    QTest::newRow("bounds both before 1900: max falls back too")
        << QVariant(QDate(1890, 1, 1)) << QVariant(QDate(1895, 1, 1)) << QVariant(QDate(1850, 1, 1)) << ohne
        << leer << leer << ende;
    // A date outside the bounds is moved onto the nearer bound, so Grenzstatus is still 0 after
    // Starte.
    QTest::newRow("date after max opens on max")
        << QVariant(QDate(2006, 1, 1)) << ohne << QVariant(QDate(2005, 2, 1)) << ohne << QDate(2005, 2, 1) << leer
        << QDate(2005, 2, 1);
    QTest::newRow("date before min opens on min")
        << QVariant(QDate(2004, 1, 1)) << QVariant(QDate(2005, 2, 1)) << ohne << ohne << QDate(2005, 2, 1)
        << QDate(2005, 2, 1) << ende;
    // Years below 100 count as no date, so the model opens on today.
    QTest::newRow("date before 100 is no date") << QVariant(QDate(99, 12, 31)) << ohne << ohne << ohne << Heute
                                                << leer << ende;
}

void TestKalenderModell::start()
{
    QFETCH(QVariant, datum);
    QFETCH(QVariant, minDatum);
    QFETCH(QVariant, maxDatum);
    QFETCH(QVariant, standard);
    KalenderModell m = neuesModell();
    KalenderStart s = startMit(datum, minDatum, maxDatum);
    s.defaultDatum = standard;
    // Every row starts successfully, including those whose inputs fall back.
    QVERIFY(m.Starte(s));
    QTEST(m.GewaehltesDatum(), "gewaehlt");
    QTEST(m.MinDatum(), "min");
    QTEST(m.MaxDatum(), "max");
    QCOMPARE(m.StartDatum(), m.GewaehltesDatum());
    // Every row ends inside its bounds, because Starte clamps the date.
    QCOMPARE(m.Grenzstatus(), 0);
    QVERIFY(!m.Uebernommen());
    // F5 returns to the start, also after steps.
    QVERIFY(m.Zurueck());
    // Zurueck succeeds even where the date equals the lower bound, because steps may leave the
    // bounds; ZurueckZumStart then restores the clamped start date.
    QVERIFY(m.ZurueckZumStart());
    QCOMPARE(m.GewaehltesDatum(), m.StartDatum());
}

// An unreadable default makes Starte fail even when the date itself is readable; the model keeps
// the state of the last successful start.
void TestKalenderModell::ersatzUnlesbar()
{
    KalenderModell m = neuesModell();
    KalenderStart s = startMit(QDate(2005, 1, 1));
    QVERIFY(m.Starte(s));
    s.datum = QDate(2007, 7, 7);
    s.defaultDatum = QStringLiteral("kein Datum");
    QVERIFY(!m.Starte(s));
    QCOMPARE(m.GewaehltesDatum(), QDate(2005, 1, 1));
    s.defaultDatum = QString();
    // An empty text as default is also refused, although an empty date with a readable default is
    // accepted.
    QVERIFY(!m.Starte(s));
}

// The sheet has 42 cells (six rows of seven, Monday first); vorher counts the days shown from the
// previous month and nachher those from the next, e.g. December 2005: 1st is a Thursday, so 3 + 31
// + 8 = 42.
void TestKalenderModell::monatsblatt_data()
{
    QTest::addColumn<QDate>("datum");
    QTest::addColumn<QDate>("ersteZelle");
    QTest::addColumn<int>("vorher");
    QTest::addColumn<int>("nachher");
    QTest::addColumn<QList<int>>("wochen");

    QTest::newRow("December 2005, 1st a Thursday")
        << QDate(2005, 12, 15) << QDate(2005, 11, 28) << 3 << 8 << QList<int>{48, 49, 50, 51, 52, 1};
    QTest::newRow("February 2010, 1st a Monday")
        << QDate(2010, 2, 10) << QDate(2010, 2, 1) << 0 << 14 << QList<int>{5, 6, 7, 8, 9, 10};
    QTest::newRow("February 2004, leap year, 1st a Sunday")
        << QDate(2004, 2, 29) << QDate(2004, 1, 26) << 6 << 7 << QList<int>{4, 5, 6, 7, 8, 9};
    QTest::newRow("February 2005, common year")
        << QDate(2005, 2, 1) << QDate(2005, 1, 31) << 1 << 13 << QList<int>{5, 6, 7, 8, 9, 10};
    // The first Monday of 2008 is 7 January, so the row starting 31.12.2007 still belongs to
    // 2007's week 53.
    QTest::newRow("January 2008, the week before the first Monday is 53")
        << QDate(2008, 1, 20) << QDate(2007, 12, 31) << 1 << 10 << QList<int>{53, 1, 2, 3, 4, 5};
}

void TestKalenderModell::monatsblatt()
{
    QFETCH(QDate, datum);
    QFETCH(QDate, ersteZelle);
    QFETCH(int, vorher);
    QFETCH(int, nachher);
    QFETCH(QList<int>, wochen);

    KalenderModell m = neuesModell();
    QVERIFY(m.Starte(startMit(datum)));
    const Monatsblatt &b = m.Blatt();
    const int tage = datum.daysInMonth();
    // Guards the data rows themselves: the three counts must fill exactly 42 cells.
    QCOMPARE(vorher + tage + nachher, 42);
    for (int i = 0; i < 42; ++i) {
        const Tageszelle &z = b.zellen[i];
        QCOMPARE(z.datum, ersteZelle.addDays(i));
        QCOMPARE(z.beschriftung, QString::number(z.datum.day()));
        // lage is -1 for cells of the previous month, 0 for the shown month and 1 for the next
        // month.
        const int lage = i < vorher ? -1 : (i < vorher + tage ? 0 : 1);
        QCOMPARE(z.lage, lage);
        QCOMPARE(z.markiert, z.datum == datum);
        // A marked cell gets highlight text; otherwise only days of the shown month get button
        // text, and the rest get grey.
        QCOMPARE(z.text, z.markiert ? Farbe::HervorhebungText : (lage == 0 ? Farbe::SchaltflaechenText : Farbe::GrauText));
    }
    QCOMPARE(b.zellen[vorher].datum.day(), 1);
    QCOMPARE(QList<int>(b.wochen.begin(), b.wochen.end()), wochen);
}

void TestKalenderModell::blattFarbenUndTipps()
{
    KalenderModell m = neuesModell();
    // The bounds 29.11 to 20.12.2005 cut through the sheet, which runs from 28.11.2005 to
    // 8.1.2006.
    QVERIFY(m.Starte(startMit(QDate(2005, 12, 15), QDate(2005, 11, 29), QDate(2005, 12, 20))));
    // z refers to the model's own sheet, so reading it after the steps below shows the updated
    // cells.
    const auto &z = m.Blatt().zellen;
    // 28 November lies before the bounds, 29 November within.
    QCOMPARE(z[0].tipp, QStringLiteral("Montag, 28. November 2005"));
    QCOMPARE(z[0].hintergrund, Farbe::Rot);
    QCOMPARE(z[0].text, Farbe::GrauText);
    QCOMPARE(z[1].hintergrund, Farbe::Schaltflaeche);
    // 15 December is marked, 21 December is red text and never marked.
    QCOMPARE(z[17].datum, QDate(2005, 12, 15));
    QVERIFY(z[17].markiert);
    QCOMPARE(z[17].hintergrund, Farbe::Hervorhebung);
    // 21 December is a day of the shown month but after max: red text on the normal background,
    // unlike days of other months, which get a red background.
    QCOMPARE(z[23].datum, QDate(2005, 12, 21));
    QCOMPARE(z[23].hintergrund, Farbe::Schaltflaeche);
    QCOMPARE(z[23].text, Farbe::Rot);
    // Days of January lie outside: red background, grey text.
    QCOMPARE(z[41].tipp, QStringLiteral("Sonntag, 8. Januar 2006"));
    QCOMPARE(z[41].hintergrund, Farbe::Rot);
    // Stepping beyond the bounds marks no day of the sheet.
    for (int i = 0; i < 6; ++i)
        QVERIFY(m.Weiter());
    QCOMPARE(m.GewaehltesDatum(), QDate(2005, 12, 21));
    for (const Tageszelle &zelle : z)
        QVERIFY(!zelle.markiert);
    // The month strip still marks December although no day cell is marked.
    QVERIFY(m.Monate()[11].markiert);
}

void TestKalenderModell::kalenderwoche_data()
{
    // Week 1 starts on the year's first Monday; days before it belong to the previous year's last
    // week. Thus Sunday 2.1.2005 comes before Monday 3.1.2005 and is week 52 of 2004.
    QTest::addColumn<QDate>("datum");
    QTest::addColumn<int>("woche");
    QTest::newRow("Monday 31.12.2007") << QDate(2007, 12, 31) << 53;
    QTest::newRow("Sunday 6.1.2008") << QDate(2008, 1, 6) << 53;
    QTest::newRow("Monday 7.1.2008, first Monday") << QDate(2008, 1, 7) << 1;
    QTest::newRow("Monday 1.1.2007 is its own first Monday") << QDate(2007, 1, 1) << 1;
    QTest::newRow("Sunday 2.1.2005 belongs to 2004") << QDate(2005, 1, 2) << 52;
    // 2008's first Monday is 7 January, and 29.12.2008 is 357 days later, so 357 / 7 + 1 = 52.
    QTest::newRow("29.12.2008, ISO would say 1") << QDate(2008, 12, 29) << 52;
    QTest::newRow("Thursday 1.1.2004, ISO would say 1") << QDate(2004, 1, 1) << 52;
}

void TestKalenderModell::kalenderwoche()
{
    QFETCH(QDate, datum);
    QTEST(Kalenderwoche(datum), "woche");
}

void TestKalenderModell::aktionen_data()
{
    QTest::addColumn<QDate>("datum");
    QTest::addColumn<bool>("nurMonat");
    QTest::addColumn<QStringList>("aktionen");
    QTest::addColumn<QDate>("ergebnis");

    // The day is clamped to the target month's length: 31 January becomes 28 February, or 29
    // February in a leap year.
    QTest::newRow("31 January, February of a common year")
        << QDate(2005, 1, 31) << false << QStringList{"monat:2"} << QDate(2005, 2, 28);
    QTest::newRow("31 January, February of a leap year")
        << QDate(2004, 1, 31) << false << QStringList{"monat:2"} << QDate(2004, 2, 29);
    // For 2004 the year strip runs from 1997 to 2006, so label 9 is 2005 and label 4 is 2000.
    QTest::newRow("29 February 2004, year 2005 (label 9)")
        << QDate(2004, 2, 29) << false << QStringList{"jahr:9"} << QDate(2005, 2, 28);
    QTest::newRow("29 February 2004, year 2000 (label 4)")
        << QDate(2004, 2, 29) << false << QStringList{"jahr:4"} << QDate(2000, 2, 29);
    QTest::newRow("step forward over the year's end")
        << QDate(2005, 12, 31) << false << QStringList{"weiter"} << QDate(2006, 1, 1);
    QTest::newRow("month-only steps are months")
        << QDate(2005, 1, 31) << true << QStringList{"weiter"} << QDate(2005, 2, 28);
    // The clamped day is not restored: 31 March goes back to 28 February and then to 28 January.
    QTest::newRow("month-only step back")
        << QDate(2005, 3, 31) << true << QStringList{"zurueck", "zurueck"} << QDate(2005, 1, 28);
    // Cell 40 of the December 2005 sheet is 7.1.2006, so the sheet moves to January 2006. Its cell
    // 0 is 26.12.2005, because 1.1.2006 is a Sunday.
    QTest::newRow("a day of the next month moves the sheet")
        << QDate(2005, 12, 15) << false << QStringList{"tag:40", "tag:0"} << QDate(2005, 12, 26);
    QTest::newRow("a day of the previous month")
        << QDate(2005, 12, 15) << false << QStringList{"tag:1"} << QDate(2005, 11, 29);
    // In month-only mode there is no day sheet, so any day cell is refused and the date stays.
    QTest::newRow("month-only has no day sheet")
        << QDate(2005, 12, 15) << true << QStringList{"tag:5=false"} << QDate(2005, 12, 15);
    // For 2005 the strip runs from 1998 to 2007; shifting it by ten gives 2008 to 2017, so label 1
    // is 2008 and the day and month are kept.
    QTest::newRow("strip and choose a year after it")
        << QDate(2005, 6, 15) << false << QStringList{"schiebe:10", "jahr:1"} << QDate(2008, 6, 15);
    // SpringeZurGrenze returns false when the date lies within the bounds.
    QTest::newRow("the header within the bounds does nothing")
        << QDate(2005, 6, 15) << false << QStringList{"grenze=false"} << QDate(2005, 6, 15);
    QTest::newRow("today, then back to the start")
        << QDate(2005, 6, 15) << false << QStringList{"heute", "start"} << QDate(2005, 6, 15);
    // Accepted ranges are 1 to 12 for months, 1 to 10 for year labels and 0 to 41 for day cells;
    // every refused call leaves the date unchanged.
    QTest::newRow("numbers out of range are refused")
        << QDate(2005, 6, 15) << false << QStringList{"monat:0=false", "monat:13=false", "jahr:0=false",
                                                       "jahr:11=false", "tag:42=false", "tag:-1=false"}
        << QDate(2005, 6, 15);
}

void TestKalenderModell::aktionen()
{
    QFETCH(QDate, datum);
    QFETCH(bool, nurMonat);
    QFETCH(QStringList, aktionen);
    KalenderModell m = neuesModell();
    KalenderStart s = startMit(datum);
    s.nurMonat = nurMonat;
    QVERIFY(m.Starte(s));
    fuehreAus(m, aktionen);
    QTEST(m.GewaehltesDatum(), "ergebnis");
}

void TestKalenderModell::jahresleiste_data()
{
    QTest::addColumn<QStringList>("aktionen");
    QTest::addColumn<int>("erstesJahr");
    // The chosen year's label, where 0 means the year lies outside the strip.
    QTest::addColumn<int>("markiert"); // label 1..10, 0 none

    // On start the strip places the year on label 8, so 2005 gives a first year of 1998.
    QTest::newRow("start: the year is the eighth label") << QStringList{} << 1998 << 8;
    QTest::newRow("ten forward: year outside the strip") << QStringList{"schiebe:10"} << 2008 << 0;
    // After the shift the strip runs from 1997 to 2006; December and one day step give 16.12.2005,
    // which is label 9, and the strip stays put.
    QTest::newRow("steps leave the strip where it is")
        << QStringList{"schiebe:-1", "monat:12", "weiter"} << 1997 << 9;
    QTest::newRow("today inside the strip keeps it") << QStringList{"schiebe:10", "heute"} << 2008 << 8;
    // Today (2015) lies outside 1988 to 1997, so the strip is moved to put 2015 on label 8, which
    // gives 2008.
    QTest::newRow("today outside the strip moves it") << QStringList{"schiebe:-10", "heute"} << 2008 << 8;
    // Today lies after max 31.12.2007, so the jump goes to the bound, and the strip puts 2007 on
    // label 8, starting at 2000.
    QTest::newRow("jump to the bound moves it")
        << QStringList{"heute", "schiebe:-20", "grenze"} << 2000 << 8;
}

void TestKalenderModell::jahresleiste()
{
    QFETCH(QStringList, aktionen);
    QFETCH(int, markiert);
    KalenderModell m = neuesModell();
    // max is 31.12.2007 for every row; today (2015) therefore lies beyond it.
    QVERIFY(m.Starte(startMit(QDate(2005, 6, 15), QVariant(), QDate(2007, 12, 31))));
    fuehreAus(m, aktionen);
    QTEST(m.ErstesJahr(), "erstesJahr");
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(m.Jahre()[i].beschriftung, QString::number(m.ErstesJahr() + i));
        QCOMPARE(m.Jahre()[i].tipp, m.Jahre()[i].beschriftung);
        QCOMPARE(m.Jahre()[i].markiert, i + 1 == markiert);
    }
}

void TestKalenderModell::kopf_data()
{
    QTest::addColumn<bool>("nurMonat");
    QTest::addColumn<QStringList>("aktionen");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("status");

    // The day is always preceded by a space, even with two digits, as in " 31. März".
    QTest::newRow("day") << false << QStringList{} << " 15. Dezember 2005" << 0;
    QTest::newRow("month only") << true << QStringList{} << "Dezember 2005" << 0;
    // Label 9 is 2006 (strip 1998 to 2007), so 15.12.2006 lies after max 31.3.2006, and the header
    // shows max with status 1.
    QTest::newRow("after max") << false << QStringList{"jahr:9"} << "Max.Datum= 31. März 2006" << 1;
    QTest::newRow("after max, month only") << true << QStringList{"jahr:9"} << "Max.Datum=März 2006" << 1;
    // January of the same year, 15.1.2005, lies before min; the min text uses the short month
    // name, as "Dez" shows.
    QTest::newRow("before min") << false << QStringList{"monat:1"}
                                << "Min.Datum= 1. Dez 2005" << -1;
}

void TestKalenderModell::kopf()
{
    QFETCH(bool, nurMonat);
    QFETCH(QStringList, aktionen);
    QFETCH(int, status);
    KalenderModell m = neuesModell();
    KalenderStart s = startMit(QDate(2005, 12, 15), QDate(2005, 12, 1), QDate(2006, 3, 31));
    s.nurMonat = nurMonat;
    QVERIFY(m.Starte(s));
    fuehreAus(m, aktionen);
    QTEST(m.KopfText(), "text");
    QCOMPARE(m.Grenzstatus(), status);
    QCOMPARE(m.KopfFarbe(), status == 0 ? Farbe::SchaltflaechenText : Farbe::Rot);
    // The month strip's tips carry the year of the chosen date, not the start year.
    QCOMPARE(m.Monate()[0].tipp, QStringLiteral("Januar ") + QString::number(m.GewaehltesDatum().year()));
}

void TestKalenderModell::grenze()
{
    KalenderModell m = neuesModell();
    // The date equals max, so one step forward leaves the bounds.
    QVERIFY(m.Starte(startMit(QDate(2005, 2, 1), QVariant(), QDate(2005, 2, 1))));
    QVERIFY(m.Weiter());
    QCOMPARE(m.Grenzstatus(), 1);
    QVERIFY(m.KopfText().startsWith(QStringLiteral("Max.Datum=")));
    // Accepting is refused while the date lies outside the bounds, and Uebernommen stays false.
    QVERIFY(!m.Uebernehme());
    QVERIFY(!m.Uebernommen());
    QVERIFY(m.SpringeZurGrenze());
    QCOMPARE(m.GewaehltesDatum(), QDate(2005, 2, 1));
    QCOMPARE(m.KopfText(), QStringLiteral(" 1. Februar 2005"));
    QVERIFY(m.Uebernehme());
    // Once accepted, Ergebnis returns the chosen date whatever original value is passed in.
    QCOMPARE(m.Ergebnis(QStringLiteral("x")), QVariant(QDate(2005, 2, 1)));
}

void TestKalenderModell::ausserhalbDesWertebereichs_data()
{
    QTest::addColumn<QDate>("datum");
    QTest::addColumn<bool>("nurMonat");
    QTest::addColumn<QStringList>("aktionen");
    QTest::addColumn<int>("erstesJahr");

    // 9999 sits on label 8 of a strip starting at 9992; stepping past 31.12.9999 is refused.
    QTest::newRow("a day after 31.12.9999") << QDate(9999, 12, 31) << false << QStringList{"weiter=false"} << 9992;
    QTest::newRow("a month after December 9999") << QDate(9999, 12, 1) << true << QStringList{"weiter=false"} << 9992;
    QTest::newRow("a day before 1.1.100") << QDate(100, 1, 1) << false << QStringList{"zurueck=false"} << 93;
    // Cell 41 of the December 9999 sheet lies in the year 10000, so it is refused.
    QTest::newRow("a day of the next month after 9999")
        << QDate(9999, 12, 31) << false << QStringList{"tag:41=false"} << 9992;
    QTest::newRow("year 10000 in the strip") << QDate(9999, 12, 31) << false
                                             << QStringList{"schiebe:3", "jahr:10=false"} << 9995;
    // For year 100 the strip runs from 93 to 102: label 7 (year 99) is refused, and label 8 (year
    // 100) keeps the date.
    QTest::newRow("year 99 in the strip") << QDate(100, 3, 1) << false << QStringList{"jahr:7=false", "jahr:8"}
                                          << 93;
    // Strip years must stay within 16 bits: 1998 + 31000 = 32998 exceeds 32767, and 1998 - 40000 =
    // -38002 is below -32768.
    QTest::newRow("the strip keeps to 16-bit years")
        << QDate(2005, 6, 15) << false << QStringList{"schiebe:31000=false", "schiebe:-40000=false"} << 1998;
}

void TestKalenderModell::ausserhalbDesWertebereichs()
{
    QFETCH(QDate, datum);
    QFETCH(bool, nurMonat);
    QFETCH(QStringList, aktionen);
    KalenderModell m = neuesModell();
    // min is set to 1.1.100, so the lowest rows lie within the bounds and only the range limits
    // refuse.
    KalenderStart s = startMit(datum, QDate(100, 1, 1));
    s.nurMonat = nurMonat;
    QVERIFY(m.Starte(s));
    const QString kopf = m.KopfText();
    fuehreAus(m, aktionen);
    // Refused actions must change neither the date nor the header text.
    QCOMPARE(m.GewaehltesDatum(), datum);
    QCOMPARE(m.KopfText(), kopf);
    QTEST(m.ErstesJahr(), "erstesJahr");
}

void TestKalenderModell::zeit_data()
{
    QTest::addColumn<QString>("anfang");
    QTest::addColumn<QStringList>("aktionen");
    QTest::addColumn<QList<int>>("minuten");

    // The hour marks start at 07:00, so hour 2 gives 9:00 = 540; ten-minute mark 3 adds 30 (570)
    // and plus five gives 575. Mark 3 again drops the five (570), and mark 3 once more clears the
    // time to 0.
    QTest::newRow("the documented sequence")
        << QString() << QStringList{"stunde:2", "minuten:3", "plus5", "minuten:3", "minuten:3"}
        << QList<int>{540, 570, 575, 570, 0};
    QTest::newRow("the chosen hour again clears, also with a five")
        << QStringLiteral("09:35") << QStringList{"stunde:2"} << QList<int>{0};
    // Another hour keeps the minutes: 18:35 = 1115, then 7:35 = 455.
    QTest::newRow("another hour keeps the minutes")
        << QStringLiteral("09:35") << QStringList{"stunde:11", "stunde:0"} << QList<int>{1115, 455};
    // With no time, the hour base is 07:00, so mark 5 gives 7:50 = 470; plus five alone gives just
    // 5.
    QTest::newRow("ten minutes on no time")
        << QString() << QStringList{"minuten:5", "minuten:5"} << QList<int>{470, 0};
    QTest::newRow("plus five on no time and back")
        << QString() << QStringList{"plus5", "plus5"} << QList<int>{5, 0};
    // At 00:03 plus five is refused and the time stays 3; mark 1 then gives 0:10 = 10 and drops
    // the 3.
    QTest::newRow("plus five does not go below midnight")
        << QStringLiteral("00:03") << QStringList{"plus5=false", "minuten:1"} << QList<int>{3, 10};
    QTest::newRow("plus five does not pass the day's end")
        << QStringLiteral("23:58") << QStringList{"plus5=false", "minuten:5"} << QList<int>{1438, 1430};
    // 20:00 lies past the hour marks, yet the marks still act on it: hour 0 gives 420, then mark 2
    // gives 440, and mark 0 gives 420 rather than clearing.
    QTest::newRow("outside the panel's hours")
        << QStringLiteral("20:00") << QStringList{"stunde:0", "minuten:2", "minuten:0"} << QList<int>{420, 440, 420};
    QTest::newRow("the chosen ten minutes again clear")
        << QStringLiteral("20:00") << QStringList{"minuten:0"} << QList<int>{0};
}

void TestKalenderModell::zeit()
{
    QFETCH(QString, anfang);
    QFETCH(QStringList, aktionen);
    QFETCH(QList<int>, minuten);
    KalenderModell m = neuesModell();
    KalenderStart s = startMit(QDate(2005, 1, 1));
    s.mitZeit = true;
    s.zeit = anfang;
    QVERIFY(m.Starte(s));
    // Each action is checked on its own, so minuten[i] is the time after action i.
    for (int i = 0; i < aktionen.size(); ++i) {
        fuehreAus(m, {aktionen[i]});
        QCOMPARE(m.ZeitMinuten(), minuten[i]);
    }
}

void TestKalenderModell::zeitPanel()
{
    QStringList geholt;
    // The text source returns the word "o'clock" for id 1 and the standard text for every other
    // id, recording each id it is asked for.
    KalenderModell m(deutscheNamen(), [&geholt](int id, const QString &standard) {
        geholt << QString::number(id);
        return id == 1 ? QStringLiteral("o'clock") : standard;
    });
    KalenderStart s = startMit(QDate(2005, 1, 1));
    s.mitZeit = true;
    s.zeit = QStringLiteral("20:00");
    QVERIFY(m.Starte(s));
    QCOMPARE(m.ZeitMinuten(), 1200);
    QCOMPARE(m.ZeitBeschriftung(), QStringLiteral("20:00"));
    QCOMPARE(m.ZeitTipp(), QStringLiteral("20 o'clock 00"));
    // 20:00 lies outside the hour marks, so no hour is marked, but the ten-minute mark 0 is.
    for (const Zeitmarke &z : m.Stunden())
        QVERIFY(!z.markiert);
    QVERIFY(m.Minuten()[0].markiert);
    QCOMPARE(m.Stunden()[0].tipp, QStringLiteral("07 o'clock 00"));
    // Minute tips use the current hour: mark 3 on 20:00 reads 20:30.
    QCOMPARE(m.Minuten()[3].tipp, QStringLiteral("20 o'clock 30"));

    QVERIFY(m.WaehleStunde(2));
    QVERIFY(m.WaehleMinuten(3));
    QVERIFY(m.PlusFuenf());
    QVERIFY(m.Stunden()[2].markiert);
    QVERIFY(m.PlusFuenfMarkiert());
    // 9:35 is no multiple of ten, so no ten-minute mark is marked; instead plus five is.
    for (const Zeitmarke &z : m.Minuten())
        QVERIFY(!z.markiert);
    QCOMPARE(m.Stunden()[5].tipp, QStringLiteral("12 o'clock 35"));

    // No time: the word for "time" and the "no time" tip; the hour tips are the full hours.
    QVERIFY(m.WaehleStunde(2));
    QCOMPARE(m.ZeitMinuten(), 0);
    QCOMPARE(m.ZeitBeschriftung(), QStringLiteral("Zeit"));
    QCOMPARE(m.ZeitTipp(), QStringLiteral("keine Tageszeit ausgewählt"));
    QCOMPARE(m.Stunden()[1].tipp, QStringLiteral("08 o'clock 00"));
    QCOMPARE(m.Minuten()[1].tipp, QStringLiteral("07 o'clock 10"));
    QVERIFY(m.Minuten()[0].markiert);
    QVERIFY(!m.PlusFuenfMarkiert());
    // The label and tip for no time must have been asked for under ids 3 and 4.
    QVERIFY(geholt.contains(QStringLiteral("3")) && geholt.contains(QStringLiteral("4")));
}

void TestKalenderModell::zeitTextZuMinuten_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("minuten");
    // The first two numbers are read as hours and minutes, so seconds are ignored, a leading date
    // is skipped and "08h45" gives 8 × 60 + 45 = 525.
    QTest::newRow("9:30") << "9:30" << 570;
    QTest::newRow("18:05") << "18:05" << 1085;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("20:00") << "20:00" << 1200;
    QTest::newRow("seconds") << "07:15:59" << 435;
    QTest::newRow("date with a time") << "15.12.2005 10:30" << 630;
    QTest::newRow("not a time: leading numbers") << "08h45" << 525;
    QTest::newRow("no numbers") << "Mittag" << 0;
    // Anything that is not a time of day from 0:00 to 23:59 gives 0.
    QTest::newRow("no time of day beyond 23:59") << "99:99" << 0;
    QTest::newRow("negative") << "-5:00" << 0;
}

void TestKalenderModell::zeitTextZuMinuten()
{
    QFETCH(QString, text);
    QTEST(ZeitTextZuMinuten(text), "minuten");
}

void TestKalenderModell::minutenZuZeitText_data()
{
    QTest::addColumn<int>("minuten");
    QTest::addColumn<QString>("wort");
    QTest::addColumn<QString>("text");
    // Hours and minutes are two digits; an empty word gives a colon, otherwise the word stands
    // between spaces.
    QTest::newRow("570") << 570 << "" << "09:30";
    QTest::newRow("570 with a word") << 570 << "Uhr" << "09 Uhr 30";
    QTest::newRow("no time") << 0 << "" << "00:00";
    QTest::newRow("five") << 5 << "" << "00:05";
    QTest::newRow("evening") << 1085 << "h" << "18 h 05";
}

void TestKalenderModell::minutenZuZeitText()
{
    QFETCH(int, minuten);
    QFETCH(QString, wort);
    QTEST(MinutenZuZeitText(minuten, wort), "text");
}

void TestKalenderModell::ergebnis_data()
{
    QTest::addColumn<QVariant>("datum");
    QTest::addColumn<bool>("nurMonat");
    QTest::addColumn<bool>("mitZeit");
    QTest::addColumn<bool>("uebernehmen");
    QTest::addColumn<QVariant>("ergebnis");
    // The expected ErgebnisZeit, where "-" stands for an empty optional.
    QTest::addColumn<QString>("zeit"); // "-" for not written

    const QDate tag(2005, 12, 15);
    QTest::newRow("accepted") << QVariant(tag) << false << false << true << QVariant(tag) << "-";
    // Accepted with the time panel but no time chosen, the time is written as "00:00".
    QTest::newRow("accepted with the time panel, no time")
        << QVariant(tag) << false << true << true << QVariant(tag) << "00:00";
    QTest::newRow("month only keeps the time panel off")
        << QVariant(tag) << true << true << true << QVariant(tag) << "-";
    QTest::newRow("cancelled: a text back as it came")
        << QVariant(QStringLiteral("15.12.2005")) << false << true << false << QVariant(QStringLiteral("15.12.2005"))
        << "-";
    // 42 is no date, so the model starts on the default, but cancelling returns 42 unchanged.
    QTest::newRow("cancelled: a number back as it came") << QVariant(42) << false << false << false << QVariant(42)
                                                         << "-";
    QTest::newRow("cancelled: nothing back as it came") << QVariant() << false << false << false << QVariant() << "-";
}

void TestKalenderModell::ergebnis()
{
    QFETCH(QVariant, datum);
    QFETCH(bool, nurMonat);
    QFETCH(bool, mitZeit);
    QFETCH(bool, uebernehmen);
    QFETCH(QVariant, ergebnis);
    QFETCH(QString, zeit);
    KalenderModell m = neuesModell();
    KalenderStart s = startMit(datum);
    s.defaultDatum = QDate(2005, 12, 15);
    s.nurMonat = nurMonat;
    s.mitZeit = mitZeit;
    QVERIFY(m.Starte(s));
    if (uebernehmen)
        QVERIFY(m.Uebernehme());
    // The value passed in is the original, which a cancelled dialog returns as it came.
    const QVariant e = m.Ergebnis(datum);
    // The type is compared separately, so a text must not come back as a date.
    QCOMPARE(e.typeId(), ergebnis.typeId());
    QCOMPARE(e, ergebnis);
    QCOMPARE(m.ErgebnisZeit().value_or(QStringLiteral("-")), zeit);
}

// A host without a window system gets no value back, and the guard is free again.
void TestKalenderModell::ohneFenstersystem()
{
    Spr spr;
    QString zeit = QStringLiteral("10:00");
    // The time text passed by pointer must stay as it was, since no dialog can be shown.
    QVERIFY(!spr.sKalender(0, QDate(2005, 12, 15), QVariant(), QVariant(), false, true, &zeit).isValid());
    QVERIFY(!spr.sKalender(0, QDate(2005, 12, 15)).isValid());
    QCOMPARE(zeit, QStringLiteral("10:00"));
}

// QTEST_GUILESS_MAIN creates only a QCoreApplication, so no window system is present for
// ohneFenstersystem.
QTEST_GUILESS_MAIN(TestKalenderModell)
#include "tst_kalendermodell.moc"
