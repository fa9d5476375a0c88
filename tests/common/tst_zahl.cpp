// Numbers read from any value: which kinds count, how texts read, truth values.

#include "common/zahl.h"

#include <QDate>
#include <QLocale>
#include <QTest>

#include <limits>

using namespace Library;

// Data-driven checks of LiesAlsZahl, IstZahlTyp and LiesZiffernText. Each _data slot fills the
// rows that its namesake then reads back through QFETCH.
class TestZahl : public QObject
{
    Q_OBJECT

private slots:
    void liesAlsZahl_data();
    void liesAlsZahl();
    void liesZiffernText_data();
    void liesZiffernText();
    void ziffernTextWieGebietsschema();
};

namespace {
// The slow reading LiesZiffernText stands in for: trimmed, in the C locale.
bool imGebietsschema(const QString &text, double *zahl)
{
    // The C locale reads '.' as the decimal point whatever the system locale is. Rejecting group
    // separators makes "1,000" fail here instead of reading as one thousand.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    *zahl = c.toDouble(text.trimmed(), &ok);
    // Rejects infinite and NaN results, so a text that reads to either counts as no number. The
    // inf and nan rows expect the same of LiesAlsZahl.
    return ok && std::isfinite(*zahl);
}
} // namespace

void TestZahl::liesAlsZahl_data()
{
    QTest::addColumn<QVariant>("wert");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("zahl");

    QTest::newRow("int") << QVariant(42) << true << 42.0;
    QTest::newRow("negative long long") << QVariant(qint64(-7)) << true << -7.0;
    QTest::newRow("unsigned") << QVariant(4000000000u) << true << 4000000000.0;
    QTest::newRow("short") << QVariant::fromValue<short>(-3) << true << -3.0;
    QTest::newRow("byte") << QVariant::fromValue<uchar>(200) << true << 200.0;
    QTest::newRow("signed char") << QVariant::fromValue<signed char>(-5) << true << -5.0;
    QTest::newRow("float") << QVariant(2.5f) << true << 2.5;
    QTest::newRow("double") << QVariant(12.7) << true << 12.7;
    // The system's truth: true is -1.
    QTest::newRow("true") << QVariant(true) << true << -1.0;
    QTest::newRow("false") << QVariant(false) << true << 0.0;
    QTest::newRow("text with blanks") << QVariant(QStringLiteral("  12.5 ")) << true << 12.5;
    QTest::newRow("text with exponent") << QVariant(QStringLiteral("1e3")) << true << 1000.0;
    QTest::newRow("byte text") << QVariant(QByteArray("-4")) << true << -4.0;
    // There is no decimal comma and no group separator, so both comma rows fail rather than read
    // as 12.5 or 1000.
    QTest::newRow("decimal comma") << QVariant(QStringLiteral("12,5")) << false << 0.0;
    QTest::newRow("thousands") << QVariant(QStringLiteral("1,000")) << false << 0.0;
    QTest::newRow("word") << QVariant(QStringLiteral("zwölf")) << false << 0.0;
    // Empty and blank texts fail: a text that trims to nothing never reads as 0.
    QTest::newRow("empty text") << QVariant(QString()) << false << 0.0;
    QTest::newRow("blanks") << QVariant(QStringLiteral("   ")) << false << 0.0;
    QTest::newRow("infinite text") << QVariant(QStringLiteral("inf")) << false << 0.0;
    QTest::newRow("nan text") << QVariant(QStringLiteral("nan")) << false << 0.0;
    QTest::newRow("infinite double") << QVariant(std::numeric_limits<double>::infinity()) << false << 0.0;
    // An invalid variant, a date and a string list all fail, even where QVariant could convert
    // them to some double.
    QTest::newRow("no value") << QVariant() << false << 0.0;
    QTest::newRow("date") << QVariant(QDate(2020, 1, 1)) << false << 0.0;
    QTest::newRow("list") << QVariant(QStringList{QStringLiteral("1")}) << false << 0.0;
}

void TestZahl::liesAlsZahl()
{
    QFETCH(QVariant, wert);
    QFETCH(bool, ok);
    QFETCH(double, zahl);
    // Seeded with 99 so that the next comparison can tell a failed read left the output untouched.
    double gelesen = 99;
    QCOMPARE(LiesAlsZahl(wert, &gelesen), ok);
    QCOMPARE(gelesen, ok ? zahl : 99.0);
    // The overload without an output pointer must give the same yes or no.
    QCOMPARE(LiesAlsZahl(wert), ok);
    // The numeric kinds are exactly those that read without being texts.
    const bool text = wert.metaType().id() == QMetaType::QString || wert.metaType().id() == QMetaType::QByteArray;
    // Texts, the invalid variant and the infinite double are left out, because for them ok depends
    // on more than the kind. The date and list rows still pass this test, so they pin IstZahlTyp
    // to false.
    if (!text && wert.isValid() && std::isfinite(wert.toDouble()))
        QCOMPARE(IstZahlTyp(wert), ok);
}

void TestZahl::liesZiffernText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("zahl");
    QTest::addColumn<bool>("kanonisch");
    QTest::newRow("digits") << QStringLiteral("10004") << true << qint64(10004) << true;
    QTest::newRow("zero") << QStringLiteral("0") << true << qint64(0) << true;
    QTest::newRow("leading zero") << QStringLiteral("012") << true << qint64(12) << false;
    // Fifteen digits is the longest text that reads: 999999999999999 is accepted, and the
    // sixteen-digit 1000000000000000 is refused.
    QTest::newRow("fifteen digits") << QStringLiteral("999999999999999") << true << qint64(999999999999999) << true;
    QTest::newRow("sixteen digits") << QStringLiteral("1000000000000000") << false << qint64(0) << false;
    QTest::newRow("empty") << QString() << false << qint64(0) << false;
    // Unlike LiesAlsZahl, this reading does not trim, so a leading blank fails.
    QTest::newRow("blank") << QStringLiteral(" 1") << false << qint64(0) << false;
    QTest::newRow("sign") << QStringLiteral("-1") << false << qint64(0) << false;
    QTest::newRow("point") << QStringLiteral("1.0") << false << qint64(0) << false;
    QTest::newRow("exponent") << QStringLiteral("1e3") << false << qint64(0) << false;
    // Only the ASCII digits 0 to 9 count, not digits of other scripts.
    QTest::newRow("arabic-indic digit") << QStringLiteral("\u0661") << false << qint64(0) << false;
    QTest::newRow("full-width digit") << QStringLiteral("\uFF11") << false << qint64(0) << false;
    // ':' follows '9' and '/' precedes '0' in ASCII, so these two rows probe both ends of the
    // digit range.
    QTest::newRow("after nine") << QStringLiteral("1:") << false << qint64(0) << false;
    QTest::newRow("before zero") << QStringLiteral("/1") << false << qint64(0) << false;
}

void TestZahl::liesZiffernText()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qint64, zahl);
    QFETCH(bool, kanonisch);
    // Both outputs are seeded with values the call must replace on success: -99 for the number,
    // and the opposite of the expected flag for k.
    qint64 gelesen = -99;
    bool k = !kanonisch;
    QCOMPARE(LiesZiffernText(text, &gelesen, &k), ok);
    QCOMPARE(gelesen, ok ? zahl : qint64(-99));
    if (ok)
        QCOMPARE(k, kanonisch);
    // Whatever it reads, LiesAlsZahl reads the same.
    double langsam = 0;
    if (ok) {
        QVERIFY(imGebietsschema(text, &langsam));
        QCOMPARE(langsam, double(zahl));
        // Canonical means the text is exactly what QString::number prints for the value. "012"
        // reads as 12 but prints as "12", so it is not canonical.
        QCOMPARE(QString::number(zahl) == text, kanonisch);
    }
}

// Every text of up to four characters of digits, signs, points, blanks and
// letters: where the quick reading says yes, the reading in the C locale
// gives the same number, and LiesAlsZahl the same answer as that reading.
void TestZahl::ziffernTextWieGebietsschema()
{
    // Ten characters give 10 + 100 + 1000 + 10000 texts of lengths 1 to 4. With the empty text
    // that is 11111, which is what the size check below relies on.
    const QString zeichen = QStringLiteral("019-+.e ,x");
    QStringList texte{QString()};
    for (int laenge = 1; laenge <= 4; ++laenge) {
        QStringList laenger;
        for (const QString &t : std::as_const(texte)) {
            // Only the texts of the previous length are extended, so each length is built exactly
            // once.
            if (t.size() == laenge - 1) {
                for (QChar z : zeichen)
                    laenger.append(t + z);
            }
        }
        texte += laenger;
    }
    QVERIFY(texte.size() > 10000);
    for (const QString &text : std::as_const(texte)) {
        qint64 schnell = 0;
        double langsam = 0;
        const bool gebiet = imGebietsschema(text, &langsam);
        if (LiesZiffernText(text, &schnell)) {
            // The quick reading may refuse texts the C locale accepts, such as "1.0", but whatever
            // it accepts must read to the same number there.
            QVERIFY2(gebiet && langsam == double(schnell), qPrintable(text));
        }
        double ueberall = 0;
        // For every generated text, LiesAlsZahl must say yes exactly where the C-locale reading
        // does.
        QVERIFY2(LiesAlsZahl(QVariant(text), &ueberall) == gebiet, qPrintable(text));
        if (gebiet)
            QVERIFY2(ueberall == langsam, qPrintable(text));
    }
}

QTEST_APPLESS_MAIN(TestZahl)
#include "tst_zahl.moc"
