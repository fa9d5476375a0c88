// The text lookup without learning: where the caller's own text stands as
// the answer it comes back cleaned of lone surrogates, as the store would
// have stored it; a stored answer comes back as stored.

#include "lexaro/store/felder.h"
#include "lexaro/store/sprachdatei.h"
#include "vorlage.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace Lexaro;

class TestSucheText : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_ordner;
    int m_nummer = 0;

private slots:
    void cleanup() { SchliesseSprachdatei(); }

    void antwortOhneLernen_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("gruppe");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("offen");
        QTest::addColumn<QString>("erwartet");
        const QString eigener = QStringLiteral("Datei\uFFFDen");
        QTest::newRow("no row: the caller's text") << 2 << "G" << "fehlt" << true << eigener;
        QTest::newRow("language 1 reads no row") << 1 << "G" << "1" << true << eigener;
        QTest::newRow("translation stored") << 2 << "G" << "1" << true << "Fichier";
        QTest::newRow("translation empty: column 1") << 3 << "G" << "1" << true << "Datei";
        QTest::newRow("key with blanks at its ends") << 2 << " G " << "1 " << true << "Fichier";
        QTest::newRow("key in other letter case") << 2 << "g" << "1" << true << "Fichier";
        QTest::newRow("empty key") << 2 << "" << "1" << true << eigener;
        QTest::newRow("no file open") << 2 << "G" << "1" << false << eigener;
    }
    void antwortOhneLernen()
    {
        QFETCH(int, code);
        QFETCH(QString, gruppe);
        QFETCH(QString, id);
        QFETCH(bool, offen);
        QFETCH(QString, erwartet);
        const QString ordner = m_ordner.filePath(QString::number(++m_nummer));
        QDir().mkpath(ordner);
        const QString pfad = ordner + QStringLiteral("/KolviSpr.MDB");
        Vorlage::legeAn(pfad);
        Vorlage::zeile(pfad, QStringLiteral("Texte"),
                       {{QStringLiteral("Gruppe"), QStringLiteral("G")}, {QStringLiteral("ID"), QStringLiteral("1")},
                        {QStringLiteral("Text_1"), QStringLiteral("Datei")},
                        {QStringLiteral("Text_2"), QStringLiteral("Fichier")}});
        if (offen)
            QVERIFY(OeffneSprachdatei(pfad, QString(), QString()));
        // The caller's text with a lone high surrogate; asked twice, so that
        // a second seek of the same key (remembered) answers the same.
        for (int runde = 0; runde < 2; ++runde) {
            QString text = QStringLiteral("Datei") + QChar(0xD83D) + QStringLiteral("en");
            SucheText(code, false, gruppe, id, text);
            QCOMPARE(text, erwartet);
        }
    }
};

QTEST_GUILESS_MAIN(TestSucheText)

#include "tst_suchetext.moc"
