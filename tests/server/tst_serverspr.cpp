// Spr on a language file on a database server, chosen by Server= in section
// [Daten] of the language INI file.

#include "../lexaro/umgebung.h"

#include "lexaro/store/schema.h"
#include "platform/datenbank/server.h"
#include "pgcluster.h"
#include "spr.h"

#include <QRegularExpression>
#include <QtTest>

// One database cluster is started once in initTestCase and serves both tests. Each run of server()
// gets its own fresh database from neueDatenbank, so rows written by one data row never reach the
// next.
class TstServerSpr : public QObject
{
    Q_OBJECT

    PgCluster m_cluster;

private slots:
    void initTestCase()
    {
        // Sets the default locale to C, so number and text formatting do not depend on the machine
        // running the test.
        QLocale::setDefault(QLocale::c());
        // If the cluster cannot start, the whole test case stops, and the failure message is the
        // cluster's own error text.
        QVERIFY2(m_cluster.start(), qPrintable(m_cluster.fehler()));
    }
    void cleanupTestCase() { m_cluster.stoppe(); }

    // The server is used instead of the file; the user comes from DBUserName
    // unless the string names one; a password in the string is not used.
    void server_data()
    {
        QTest::addColumn<QString>("zusatz");     // appended to the connection string
        // Whether the run must print a warning that the password in the connection string was
        // ignored.
        QTest::addColumn<bool>("warnung");
        QTest::newRow("plain") << "" << false;
        QTest::newRow("with a password") << " password=geheim" << true;
    }
    void server()
    {
        QFETCH(QString, zusatz);
        QFETCH(bool, warnung);
        // The connection string of a new, empty database; an empty string means it could not be
        // created.
        const QString verbindung = m_cluster.neueDatenbank();
        QVERIFY(!verbindung.isEmpty());
        {
            // The inner block closes this first connection before Spr opens its own. The schema is
            // created, then one Texte row is added: group "Eigene", ID "1", "eigen" in language 1
            // and "propre" in language 2.
            auto db = Datenbank::Server::Verbinde(verbindung);
            QVERIFY(Lexaro::Schema::legeAn(*db));
            auto rs = db->OpenRecordset(QStringLiteral("Texte"));
            rs->AddNew();
            rs->Fields(QStringLiteral("Gruppe")).SetzeWert(QStringLiteral("Eigene"));
            rs->Fields(QStringLiteral("ID")).SetzeWert(QStringLiteral("1"));
            rs->Fields(QStringLiteral("Text_1")).SetzeWert(QStringLiteral("eigen"));
            rs->Fields(QStringLiteral("Text_2")).SetzeWert(QStringLiteral("propre"));
            rs->Update();
        }
        Ordner o;
        MeldungsDouble melder;
        // Server= gets the connection string followed by the data row's extra text, for example
        // "...dbname=... password=geheim".
        const QString ini = o.ini(QStringLiteral("Aktualisieren=1\nMeldung=1"),
                                  QStringLiteral("[Daten]\nServer=%1%2").arg(verbindung, zusatz));
        if (warnung)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^(?!.*geheim).*password.*ignored")));
        Spr spr;
        // Language 2 is requested, and 2 is expected back.
        QCOMPARE(spr.sInit(2, nullptr, ini, QStringLiteral("Titel"), QString(), QStringLiteral("Anna")), 2);
        // The group is given as "eigene" while the row was stored as "Eigene", yet language 2's
        // "propre" comes back. The group lookup therefore ignores letter case.
        QCOMPARE(spr.sText(1, QStringLiteral("eigen"), QStringLiteral("eigene")), QStringLiteral("propre"));
        // Learning goes to the server too.
        QCOMPARE(spr.sText(2, QStringLiteral("Neu"), QStringLiteral("Eigene")), QStringLiteral("Neu"));
        // A fresh connection reads the row with ID "2" straight from the server, so the learned
        // text must have been written there.
        auto db = Datenbank::Server::Verbinde(verbindung);
        auto zeilen = db->OpenSnapshot(QStringLiteral("SELECT \"Text_1\" FROM \"Texte\" WHERE \"ID\" = '2'"));
        QCOMPARE(zeilen->RecordCount(), 1);
        // No message shown to the user may contain the password.
        for (const QString &text : melder.texte())
            QVERIFY2(!text.contains(QLatin1String("geheim")), qPrintable(text));
        // "kann nicht" is the start of the cannot-open message, so the server must have opened
        // without any error.
        QVERIFY2(!melder.texte().join(QString()).contains(QLatin1String("kann nicht")),
                 qPrintable(melder.texte().join(QLatin1Char('\n'))));
    }

    // A server that cannot be reached: message 10006 names it without its
    // password, and texts are the caller's.
    void keinServer()
    {
        Ordner o;
        MeldungsDouble melder;
        // The host is a folder path with "/fehlt" appended, which does not exist, so the
        // connection must fail.
        const QString ini = o.ini(QStringLiteral("Meldung=1"),
                                  QStringLiteral("[Daten]\nServer=host=%1/fehlt dbname=x password=geheim")
                                      .arg(o.pfad()));
        // Two warnings are expected: the dropped password and the database that could not be
        // opened.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("password.*ignored")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot be opened")));
        Spr spr;
        spr.sInit(2, nullptr, ini);
        const QString alle = melder.texte().join(QLatin1Char('\n'));
        QVERIFY2(alle.contains(QStringLiteral("kann nicht geöffnet werden")), qPrintable(alle));
        // The message names the server by its rebuilt form, in which the value is quoted as
        // dbname='x' and the password is left out.
        QVERIFY2(alle.contains(QLatin1String("dbname='x'")), qPrintable(alle));
        QVERIFY2(!alle.contains(QLatin1String("geheim")), qPrintable(alle));
        // With no server, sText returns the caller's default text unchanged.
        QCOMPARE(spr.sText(1, QStringLiteral("Vorgabe"), QStringLiteral("Eigene")), QStringLiteral("Vorgabe"));
    }
};

QTEST_MAIN(TstServerSpr)
#include "tst_serverspr.moc"
