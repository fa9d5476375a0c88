// The translator's round with the store: the library learns new and changed
// texts into a language file, the tool exports the marked rows, a translator
// fills them, the tool imports them, and the library answers with them.

#include "tools/sprachdatei/csv_p.h"
#include "tools/sprachdatei/sprachdateibauer.h"
#include "tools/sprachdatei/sprachdateibefehle.h"

#include "common/fehler.h"
#include "lexaro/store/sprachdatei.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Tervani;
namespace Befehle = Tervani::SprachdateiBefehle;

class TestArbeitsablauf : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { Lexaro::SchliesseSprachdatei(); }
    void gelernteTexteUebersetzen();
};

void TestArbeitsablauf::gelernteTexteUebersetzen()
{
    QTemporaryDir ordner;
    const QString datei = ordner.filePath(QStringLiteral("KolviSpr.MDB"));
    const QString csv = ordner.filePath(QStringLiteral("neu.csv"));
    SprachdateiBauer(datei)
        .text(QStringLiteral("Sprache"), QStringLiteral("2"), {"französisch", "français"})
        .text(QStringLiteral("Texte"), QStringLiteral("fertig"), {"Fertig", "Terminé"})
        .speichern();

    // The library learns one new text and one changed German text.
    QVERIFY(Lexaro::OeffneSprachdatei(datei, QString(), QString()));
    QString neu = QStringLiteral("Neuer Text, mit \"Zitat\"");
    Lexaro::SucheText(1, true, QStringLiteral("Texte"), QStringLiteral("neu"), neu);
    QString geaendert = QStringLiteral("Französisch");
    Lexaro::SucheText(1, true, QStringLiteral("Sprache"), QStringLiteral("2"), geaendert);

    // Exported while the library still has the file open.
    QCOMPARE(Befehle::exportiere(datei, csv, true), 2);
    Lexaro::SchliesseSprachdatei();

    QFile f(csv);
    QVERIFY(f.open(QIODevice::ReadOnly));
    Csv::Gelesen g = Csv::lese(f.readAll(), QLatin1Char(','));
    f.close();
    QVERIFY2(g.ok(), qPrintable(g.fehler));
    QCOMPARE(g.saetze.size(), 3);
    QCOMPARE(g.saetze[1].felder, (QStringList{"Texte", "Sprache", "2", "Text", "Französisch", "français", "", "", "", "2"}));
    QCOMPARE(g.saetze[2].felder, (QStringList{"Texte", "Texte", "neu", "Text", "Neuer Text, mit \"Zitat\"", "", "", "", "", "1"}));

    // The translator fills column 2 of the new row and leaves the changed one as it is.
    g.saetze[2].felder[5] = QStringLiteral("Nouveau texte, avec « citation »");
    QByteArray daten(Csv::Bom);
    for (const Csv::Satz &s : g.saetze)
        daten += Csv::zeile(s.felder, QLatin1Char(',')).toUtf8();
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(daten);
    f.close();

    const Befehle::ImportErgebnis e = Befehle::importiere(datei, csv, true);
    QCOMPARE(e.saetze, 2);
    QCOMPARE(e.zellen, 1);
    QCOMPARE(e.zeilen, 2); // one translated, both marks cleared

    QVERIFY(Lexaro::OeffneSprachdatei(datei, QString(), QString()));
    QString text = QStringLiteral("Neuer Text, mit \"Zitat\"");
    Lexaro::SucheText(2, false, QStringLiteral("Texte"), QStringLiteral("neu"), text);
    QCOMPARE(text, QStringLiteral("Nouveau texte, avec « citation »"));
    text = QStringLiteral("Fertig");
    Lexaro::SucheText(2, false, QStringLiteral("texte"), QStringLiteral("FERTIG"), text);
    QCOMPARE(text, QStringLiteral("Terminé"));
    Lexaro::SchliesseSprachdatei();

    // Nothing is marked any more.
    QCOMPARE(Befehle::exportiere(datei, csv, true), 0);
}

QTEST_MAIN(TestArbeitsablauf)
#include "tst_arbeitsablauf.moc"
