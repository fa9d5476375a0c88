// The CSV reader and writer of the language-file tool: RFC 4180 quoting, the
// line ends and byte order marks that spreadsheets write, and the errors that
// name their line.

#include "tools/sprachdatei/csv_p.h"

#include <QTest>

using namespace Tervani;

class TestCsv : public QObject
{
    Q_OBJECT

private slots:
    void lesen_data();
    void lesen();
    void trenner_data();
    void trenner();
    void schreiben_data();
    void schreiben();
    void rundreise_data();
    void rundreise();
};

using Saetze = QList<QStringList>;
using Zeilen = QList<int>;

void TestCsv::lesen_data()
{
    QTest::addColumn<QByteArray>("daten");
    QTest::addColumn<QChar>("trenner");
    QTest::addColumn<Saetze>("saetze");
    QTest::addColumn<Zeilen>("zeilen");  // line on which each record begins
    QTest::addColumn<int>("fehlerZeile"); // 0: no error

    const QChar k = QLatin1Char(',');
    QTest::newRow("einfach CRLF") << QByteArray("a,b,c\r\nd,e,f\r\n") << k << Saetze{{"a", "b", "c"}, {"d", "e", "f"}} << Zeilen{1, 2} << 0;
    QTest::newRow("LF") << QByteArray("a,b\nc,d\n") << k << Saetze{{"a", "b"}, {"c", "d"}} << Zeilen{1, 2} << 0;
    QTest::newRow("nur CR") << QByteArray("a\rb\r") << k << Saetze{{"a"}, {"b"}} << Zeilen{1, 2} << 0;
    QTest::newRow("ohne Zeilenende am Schluss") << QByteArray("a,b") << k << Saetze{{"a", "b"}} << Zeilen{1} << 0;
    QTest::newRow("Komma im Feld") << QByteArray("\"a,b\",c\r\n") << k << Saetze{{"a,b", "c"}} << Zeilen{1} << 0;
    QTest::newRow("verdoppelte Anführungszeichen") << QByteArray("\"er sagte \"\"ja\"\"\",\"\"\"\"\r\n") << k
                                                   << Saetze{{"er sagte \"ja\"", "\""}} << Zeilen{1} << 0;
    QTest::newRow("CRLF im Feld") << QByteArray("\"eins\r\nzwei\",x\r\ny,z\r\n") << k
                                  << Saetze{{"eins\r\nzwei", "x"}, {"y", "z"}} << Zeilen{1, 3} << 0;
    QTest::newRow("LF im Feld bleibt LF") << QByteArray("\"eins\nzwei\ndrei\",x\ny\n") << k
                                          << Saetze{{"eins\nzwei\ndrei", "x"}, {"y"}} << Zeilen{1, 4} << 0;
    QTest::newRow("BOM") << QByteArray("\xEF\xBB\xBF" "a,b\r\n") << k << Saetze{{"a", "b"}} << Zeilen{1} << 0;
    QTest::newRow("leere Felder") << QByteArray("a,,\"\"\r\n,x,\r\n") << k << Saetze{{"a", "", ""}, {"", "x", ""}} << Zeilen{1, 2} << 0;
    QTest::newRow("Trenner am Dateiende") << QByteArray("a,") << k << Saetze{{"a", ""}} << Zeilen{1} << 0;
    QTest::newRow("Leerzeilen übersprungen") << QByteArray("a\r\n\r\n,,\r\nb\r\n\r\n") << k << Saetze{{"a"}, {"b"}} << Zeilen{1, 4} << 0;
    QTest::newRow("Leerzeichen gehören zum Feld") << QByteArray(" a , b ") << k << Saetze{{" a ", " b "}} << Zeilen{1} << 0;
    QTest::newRow("Semikolon") << QByteArray("a;\"b;c\";d,e\r\n") << QChar(QLatin1Char(';')) << Saetze{{"a", "b;c", "d,e"}} << Zeilen{1} << 0;
    QTest::newRow("Umlaute") << QByteArray("Größe,€,ß\r\n") << k << Saetze{{"Größe", "€", "ß"}} << Zeilen{1} << 0;
    QTest::newRow("leere Datei") << QByteArray() << k << Saetze{} << Zeilen{} << 0;

    QTest::newRow("Anführungszeichen nicht geschlossen") << QByteArray("a,b\r\n\"offen,c\r\nd\r\n") << k << Saetze{} << Zeilen{} << 2;
    QTest::newRow("Anführungszeichen mitten im Feld") << QByteArray("a\r\nb,c\"d\r\n") << k << Saetze{} << Zeilen{} << 2;
    QTest::newRow("Text nach Anführungszeichen") << QByteArray("\"a\"b,c") << k << Saetze{} << Zeilen{} << 1;
    QTest::newRow("Text nach mehrzeiligem Feld") << QByteArray("\"a\nb\"c") << k << Saetze{} << Zeilen{} << 2;
    QTest::newRow("Latin-1 statt UTF-8") << QByteArray("a,b\r\nc,Gr\xF6\xDF" "e\r\n") << k << Saetze{} << Zeilen{} << 2;
    QTest::newRow("Latin-1 nach CR-Zeilenenden") << QByteArray("a\rb\r\nc\nGr\xF6\xDF" "e\r") << k << Saetze{} << Zeilen{} << 4;
    QTest::newRow("überlanges UTF-8") << QByteArray("a\n\xC0\xAF\n") << k << Saetze{} << Zeilen{} << 2;
    QTest::newRow("abgeschnittenes UTF-8") << QByteArray("a,\xE2\x82") << k << Saetze{} << Zeilen{} << 1;
    QTest::newRow("UTF-16") << QByteArray("\xFF\xFE" "a\0,\0b\0", 8) << k << Saetze{} << Zeilen{} << 1;
}

// When the data is bad, the reader must return no records at all, not the ones it read before the
// error.
void TestCsv::lesen()
{
    QFETCH(QByteArray, daten);
    QFETCH(QChar, trenner);
    QFETCH(Saetze, saetze);
    QFETCH(Zeilen, zeilen);
    QFETCH(int, fehlerZeile);

    const Csv::Gelesen g = Csv::lese(daten, trenner);
    if (fehlerZeile) {
        QVERIFY2(!g.ok(), "the reader accepted bad input");
        QVERIFY(!g.fehler.isEmpty());
        QCOMPARE(g.fehlerZeile, fehlerZeile);
        QVERIFY(g.saetze.isEmpty());
        return;
    }
    QVERIFY2(g.ok(), qPrintable(g.fehler));
    Saetze felder;
    Zeilen anfaenge;
    // Fields and start lines are split into two lists so that QCOMPARE can show which of the two
    // differs.
    for (const Csv::Satz &s : g.saetze) {
        felder << s.felder;
        anfaenge << s.zeile;
    }
    QCOMPARE(felder, saetze);
    QCOMPARE(anfaenge, zeilen);
}

// The expected results mean that only the first record is counted. A separator inside quotes does
// not count, a tie or an empty input gives the comma, and a leading BOM does not get in the way.
void TestCsv::trenner_data()
{
    QTest::addColumn<QByteArray>("daten");
    QTest::addColumn<QChar>("trenner");
    QTest::newRow("Komma") << QByteArray("Tabelle,Gruppe\r\na;b,c") << QChar(QLatin1Char(','));
    QTest::newRow("Semikolon") << QByteArray("\xEF\xBB\xBFTabelle;Gruppe\r\na,b;c") << QChar(QLatin1Char(';'));
    QTest::newRow("Komma nach Semikolon") << QByteArray("a;b,c") << QChar(QLatin1Char(','));
    QTest::newRow("Semikolon in Anführungszeichen") << QByteArray("\"a;b\"\r\nx;y") << QChar(QLatin1Char(','));
    QTest::newRow("leer") << QByteArray() << QChar(QLatin1Char(','));
}

void TestCsv::trenner()
{
    QFETCH(QByteArray, daten);
    QFETCH(QChar, trenner);
    QCOMPARE(Csv::erkenneTrenner(daten), trenner);
}

// Csv::feld quotes a value only when it holds the separator, a quote or a line end. A semicolon
// stays bare when the separator is a comma, and spaces at either end are kept.
void TestCsv::schreiben_data()
{
    QTest::addColumn<QString>("wert");
    QTest::addColumn<QString>("feld");
    QTest::newRow("schlicht") << "Größe" << "Größe";
    QTest::newRow("leer") << "" << "";
    QTest::newRow("Komma") << "a,b" << "\"a,b\"";
    QTest::newRow("Anführungszeichen") << "sagt \"ja\"" << "\"sagt \"\"ja\"\"\"";
    QTest::newRow("LF") << "a\nb" << "\"a\nb\"";
    QTest::newRow("CRLF") << "a\r\nb" << "\"a\r\nb\"";
    QTest::newRow("Semikolon ohne Anführungszeichen") << "a;b" << "a;b";
    QTest::newRow("Leerzeichen") << " a " << " a ";
}

void TestCsv::schreiben()
{
    QFETCH(QString, wert);
    QFETCH(QString, feld);
    QCOMPARE(Csv::feld(wert, QLatin1Char(',')), feld);
}

void TestCsv::rundreise_data()
{
    QTest::addColumn<Saetze>("saetze");
    QTest::newRow("Sonderzeichen")
        << Saetze{{"Texte", "G", "1", "Text", "Zeile 1\r\nZeile 2", "\"zitiert\", mit Komma", "", "€", " ", "1"},
                  {"", "x", ";", "\"", "\n", "\r", "a\"\"b", ",", "ü", ""}};
    // Records of empty fields only must not be written as blank lines, which reading skips.
    QTest::newRow("ein leeres Feld") << Saetze{{"a"}, {""}, {"b"}};
    // The same rule holds when a record of several fields is all empty.
    QTest::newRow("nur leere Felder") << Saetze{{"", "", ""}, {"x", ""}};
}

// Each set is written with a BOM and one Csv::zeile per record, once for each separator. It is
// then read back and must give the same records.
void TestCsv::rundreise()
{
    QFETCH(Saetze, saetze);
    for (const QChar trenner : {QLatin1Char(','), QLatin1Char(';')}) {
        QByteArray daten(Csv::Bom);
        for (const QStringList &s : saetze)
            daten += Csv::zeile(s, trenner).toUtf8();
        // A first record with a single field holds no separator, so detection is checked only when
        // that record has more than one field.
        if (saetze.first().size() > 1)
            QCOMPARE(Csv::erkenneTrenner(daten), trenner);
        const Csv::Gelesen g = Csv::lese(daten, trenner);
        QVERIFY2(g.ok(), qPrintable(g.fehler));
        QCOMPARE(g.saetze.size(), saetze.size());
        for (qsizetype i = 0; i < saetze.size(); ++i)
            QCOMPARE(g.saetze[i].felder, saetze[i]);
    }
}

// Csv needs no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestCsv)
#include "tst_csv.moc"
