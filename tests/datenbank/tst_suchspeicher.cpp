// The memory of a table cursor's seeks: what it answers after finds of rows
// and of no row, after a row's values or key change, and at its bounds.

#include "platform/datenbank/suchspeicher_p.h"

#include <QTest>

using namespace Datenbank;

namespace {

QByteArray schluessel(int i)
{
    return QByteArray("k") + QByteArray::number(i);
}

Fund zeile(qint64 rowid, const QString &text)
{
    return Fund{rowid, {text}, true, 0};
}

} // namespace

class TestSuchspeicher : public QObject
{
    Q_OBJECT

private slots:
    // Each row: the steps done on a memory holding row 1 under k1 and k2
    // (two keys of one row) and no row under k3, then what k1, k2 and k3 answer:
    // "-" not remembered, "leer" remembered as no row, else the remembered text.
    void schritte_data()
    {
        QTest::addColumn<QString>("schritt");
        QTest::addColumn<QStringList>("antworten");
        QTest::newRow("nothing done") << "" << QStringList{"eins", "eins", "leer"};
        QTest::newRow("finds of no row dropped") << "vergissFehlende" << QStringList{"eins", "eins", "-"};
        QTest::newRow("row changed") << "erneuere" << QStringList{"neu", "neu", "leer"};
        QTest::newRow("row gone") << "vergissZeile" << QStringList{"-", "-", "leer"};
        QTest::newRow("emptied") << "leere" << QStringList{"-", "-", "-"};
        QTest::newRow("key found again as another row") << "k1 neu" << QStringList{"zwei", "eins", "leer"};
    }
    void schritte()
    {
        QFETCH(QString, schritt);
        QFETCH(QStringList, antworten);
        Suchspeicher sp;
        sp.merke(schluessel(1), zeile(1, QStringLiteral("eins")));
        sp.merke(schluessel(2), zeile(1, QStringLiteral("eins")));
        sp.merke(schluessel(3), Fund{});
        if (schritt == QLatin1String("vergissFehlende"))
            sp.vergissFehlende();
        else if (schritt == QLatin1String("erneuere"))
            sp.erneuereZeile(1, {QStringLiteral("neu")});
        else if (schritt == QLatin1String("vergissZeile"))
            sp.vergissZeile(1);
        else if (schritt == QLatin1String("leere"))
            sp.leere();
        else if (schritt == QLatin1String("k1 neu"))
            sp.merke(schluessel(1), zeile(2, QStringLiteral("zwei")));
        for (int i = 0; i < antworten.size(); ++i) {
            const Fund *fund = sp.finde(schluessel(i + 1));
            const QString antwort = !fund ? QStringLiteral("-")
                                          : !fund->gefunden ? QStringLiteral("leer")
                                                            : fund->werte.value(0).toString();
            QCOMPARE(antwort, antworten.at(i));
        }
        // A later change of row 1 reaches only the keys that still belong to it.
        sp.erneuereZeile(1, {QStringLiteral("spaeter")});
        if (schritt == QLatin1String("k1 neu"))
            QCOMPARE(sp.finde(schluessel(1))->werte.value(0).toString(), QStringLiteral("zwei"));
    }

    // At rest it notes at most SuchspeicherZeilen keys: seeks that go round
    // more keys than that never wake it, a working set of an eighth does.
    void ruheUnterVielenSchluesseln_data()
    {
        QTest::addColumn<int>("anzahl");
        QTest::addColumn<bool>("wach");
        QTest::newRow("three times the keys it notes, three rounds") << 3 * SuchspeicherZeilen << false;
        QTest::newRow("an eighth of them, two rounds") << SuchspeicherZeilen / 8 << true;
    }
    void ruheUnterVielenSchluesseln()
    {
        QFETCH(int, anzahl);
        QFETCH(bool, wach);
        Suchspeicher sp;
        for (int i = 0; i <= SuchspeicherZeilen; ++i)
            sp.merke(schluessel(-1 - i), Fund{});
        QVERIFY(sp.leer());
        bool aufgewacht = false;
        for (int runde = 0; runde < 3 && !aufgewacht; ++runde)
            for (int i = 0; i < anzahl && !aufgewacht; ++i)
                aufgewacht = sp.nimmtAuf(schluessel(i));
        QCOMPARE(aufgewacht, wach);
    }

    void grenzeUndRuhe()
    {
        // Filled up without a single answer it empties and rests: nothing is
        // taken in until an eighth of the keys it noted come back.
        Suchspeicher sp;
        for (int i = 0; i < SuchspeicherZeilen; ++i)
            sp.merke(schluessel(i), Fund{});
        QVERIFY(!sp.leer());
        sp.merke(schluessel(SuchspeicherZeilen), Fund{});
        QVERIFY(sp.leer());
        QVERIFY(!sp.nimmtAuf(schluessel(0)));
        for (int i = 1; i < SuchspeicherZeilen / 8; ++i)
            QVERIFY(!sp.nimmtAuf(schluessel(i)));
        for (int i = 0; i < SuchspeicherZeilen / 8 - 1; ++i)
            QVERIFY(!sp.nimmtAuf(schluessel(i)));
        QVERIFY(sp.nimmtAuf(schluessel(SuchspeicherZeilen / 8 - 1)));
        QVERIFY(sp.nimmtAuf(schluessel(12345)));

        // Filled up having answered often, it empties but keeps taking finds in.
        Suchspeicher fleissig;
        for (int i = 0; i < SuchspeicherZeilen; ++i) {
            fleissig.merke(schluessel(i), Fund{});
            fleissig.getroffen();
        }
        fleissig.merke(schluessel(-1), zeile(7, QStringLiteral("x")));
        QVERIFY(fleissig.nimmtAuf(schluessel(0)));
        QVERIFY(fleissig.finde(schluessel(-1)));
        QVERIFY(!fleissig.finde(schluessel(0)));

        // A single find larger than the byte bound empties the memory before it is taken in.
        Suchspeicher gross;
        gross.merke(schluessel(1), zeile(1, QStringLiteral("a")));
        gross.getroffen();
        gross.merke(schluessel(2), zeile(2, QString(SuchspeicherBytes / 2 + 1, u'x')));
        QVERIFY(gross.finde(schluessel(2)));
        QVERIFY(!gross.finde(schluessel(1)));
    }
};

QTEST_GUILESS_MAIN(TestSuchspeicher)
#include "tst_suchspeicher.moc"
