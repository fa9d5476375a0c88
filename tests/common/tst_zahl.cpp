// Numbers read from any value: which kinds count, how texts read, truth values.

#include "common/zahl.h"

#include <QDate>
#include <QTest>

#include <limits>

using namespace Library;

class TestZahl : public QObject
{
    Q_OBJECT

private slots:
    void liesAlsZahl_data();
    void liesAlsZahl();
};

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
    QTest::newRow("decimal comma") << QVariant(QStringLiteral("12,5")) << false << 0.0;
    QTest::newRow("thousands") << QVariant(QStringLiteral("1,000")) << false << 0.0;
    QTest::newRow("word") << QVariant(QStringLiteral("zwölf")) << false << 0.0;
    QTest::newRow("empty text") << QVariant(QString()) << false << 0.0;
    QTest::newRow("blanks") << QVariant(QStringLiteral("   ")) << false << 0.0;
    QTest::newRow("infinite text") << QVariant(QStringLiteral("inf")) << false << 0.0;
    QTest::newRow("nan text") << QVariant(QStringLiteral("nan")) << false << 0.0;
    QTest::newRow("infinite double") << QVariant(std::numeric_limits<double>::infinity()) << false << 0.0;
    QTest::newRow("no value") << QVariant() << false << 0.0;
    QTest::newRow("date") << QVariant(QDate(2020, 1, 1)) << false << 0.0;
    QTest::newRow("list") << QVariant(QStringList{QStringLiteral("1")}) << false << 0.0;
}

void TestZahl::liesAlsZahl()
{
    QFETCH(QVariant, wert);
    QFETCH(bool, ok);
    QFETCH(double, zahl);
    double gelesen = 99;
    QCOMPARE(LiesAlsZahl(wert, &gelesen), ok);
    QCOMPARE(gelesen, ok ? zahl : 99.0);
    QCOMPARE(LiesAlsZahl(wert), ok);
    // The numeric kinds are exactly those that read without being texts.
    const bool text = wert.metaType().id() == QMetaType::QString || wert.metaType().id() == QMetaType::QByteArray;
    if (!text && wert.isValid() && std::isfinite(wert.toDouble()))
        QCOMPARE(IstZahlTyp(wert), ok);
}

QTEST_APPLESS_MAIN(TestZahl)
#include "tst_zahl.moc"
