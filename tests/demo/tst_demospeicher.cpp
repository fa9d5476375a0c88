// The demo's status bar names the store from the language INI: the file's
// path, or the database and host on a server, and never any secret of the
// connection string (a password in it is ignored by the library, but a line
// on screen would show it to everybody looking).

#include "demo_speicher.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TstDemoSpeicher : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_ordner;

    QString schreibeIni(const QByteArray &inhalt)
    {
        const QString pfad = m_ordner.filePath(QStringLiteral("Demo.ini"));
        QFile f(pfad);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        f.write(inhalt);
        return pfad;
    }

private Q_SLOTS:
    void datei()
    {
        const QString ini = schreibeIni("; a comment\n[Sprache]\nPfad=/srv/sprachen\nName=Lohn\n");
        const DemoSpeicher s = DemoSpeicher::aus(ini);
        QVERIFY(!s.server);
        QCOMPARE(s.datei, QDir::toNativeSeparators(QStringLiteral("/srv/sprachen/LohnSpr.MDB")));
    }

    void server_data()
    {
        QTest::addColumn<QByteArray>("wert");
        QTest::addColumn<QString>("ort");
        QTest::addColumn<QString>("datenbank");
        QTest::newRow("socket folder") << QByteArray("host=/tmp/tmp.X1 user=postgres dbname=demo")
                                       << "/tmp/tmp.X1" << "demo";
        QTest::newRow("password before") << QByteArray("password=geheim host=db.local dbname=lohn")
                                         << "db.local" << "lohn";
        QTest::newRow("quoted with blanks and escapes")
            << QByteArray("host = 'db 1' dbname='it\\'s' password='ge heim'") << "db 1" << "it's";
        QTest::newRow("no host") << QByteArray("dbname=demo password=geheim") << "localhost" << "demo";
        QTest::newRow("unterminated quote") << QByteArray("host=db dbname='demo password=geheim")
                                            << "db" << "";
        QTest::newRow("uri") << QByteArray("postgresql://kolvi:geheim@db.local:5433/lohn?sslmode=require")
                             << "db.local" << "lohn";
        QTest::newRow("uri with socket")
            << QByteArray("postgresql://kolvi:geheim@/lohn?host=%2Ftmp%2Fsock") << "/tmp/sock" << "lohn";
        QTest::newRow("comma in value") << QByteArray("host=a,b dbname=demo password=geheim") << "a,b" << "demo";
    }

    void server()
    {
        QFETCH(QByteArray, wert);
        QFETCH(QString, ort);
        QFETCH(QString, datenbank);
        QVERIFY(m_ordner.isValid());
        const DemoSpeicher s = DemoSpeicher::aus(schreibeIni("[Sprache]\nPfad=/srv\nName=Demo\n[Daten]\nServer=" + wert + "\n"));
        QVERIFY(s.server);
        QCOMPARE(s.ort, ort);
        QCOMPARE(s.datenbank, datenbank);
        QVERIFY(!s.ort.contains(QLatin1String("geheim")));
        QVERIFY(!s.datenbank.contains(QLatin1String("geheim")));
    }

    void schreibweiseUndErsterTreffer()
    {
        const DemoSpeicher s = DemoSpeicher::aus(
            schreibeIni("[SPRACHE]\r\nNAME=Demo\r\n[ daten ]\r\nSERVER = host=erster dbname=a\r\nServer=host=zweiter\r\n"));
        QVERIFY(s.server);
        QCOMPARE(s.ort, QStringLiteral("erster"));
        QCOMPARE(s.datenbank, QStringLiteral("a"));
        QCOMPARE(s.datei, QDir::toNativeSeparators(m_ordner.filePath(QStringLiteral("DemoSpr.MDB"))));
    }

    void leererServer()
    {
        const DemoSpeicher s = DemoSpeicher::aus(schreibeIni("[Sprache]\nPfad=/srv\nName=Demo\n[Daten]\nServer=  \n"));
        QVERIFY(!s.server);
    }
};

QTEST_GUILESS_MAIN(TstDemoSpeicher)
#include "tst_demospeicher.moc"
