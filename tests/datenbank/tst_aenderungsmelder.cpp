// The change signal of a file: raised by another connection's commit, and
// silent, without touching the file, once the file was closed or destroyed
// while a notification was still on its way.

#include "platform/datenbank/aenderungsmelder.h"
#include "platform/datenbank/datenbank.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

using namespace Datenbank;

namespace {

// A statement on a raw connection of its own, as another process would run it.
void andere(const QString &pfad, const char *sql)
{
    sqlite3 *db = nullptr;
    QVERIFY(sqlite3_open_v2(QFile::encodeName(pfad).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK);
    sqlite3_busy_timeout(db, 10000);
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    QCOMPARE(rc, SQLITE_OK);
}

} // namespace

class TestAenderungsmelder : public QObject
{
    Q_OBJECT

    QTemporaryDir m_ordner;
    QString m_pfad;

private slots:
    void init()
    {
        m_pfad = m_ordner.filePath(QStringLiteral("melder.db"));
        for (const char *endung : {"", "-wal", "-shm"})
            QFile::remove(m_pfad + QLatin1String(endung));
        auto db = Datei::Anlegen(m_pfad);
        db->Execute(QStringLiteral("CREATE TABLE t (k TEXT PRIMARY KEY, v TEXT)"));
        db->Execute(QStringLiteral("PRAGMA journal_mode=WAL"));
    }

    void andereVerbindungMeldet_data()
    {
        QTest::addColumn<bool>("nurLesen");
        QTest::newRow("schreibend") << false;
        QTest::newRow("nur lesen") << true;
    }
    void andereVerbindungMeldet()
    {
        QFETCH(bool, nurLesen);
        auto db = Datei::Oeffne(m_pfad, nurLesen ? Datei::Zugriff::NurLesen : Datei::Zugriff::Schreiben);
        auto melder = Aenderungsmelder::Fuer(*db);
        QVERIFY(melder);
        QSignalSpy spy(melder.get(), &Aenderungsmelder::geaendert);
        andere(m_pfad, "INSERT INTO t VALUES ('a', 'eins')");
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 5000);
    }

    // The file is closed, or closed and destroyed, right after another
    // connection's commit, while the notification of that commit is still on
    // its way; more commits follow through a new connection of the same
    // file (as when the store is opened again for writing). The melder of
    // the old file stays silent and never reads through it; it may be
    // destroyed after its file.
    void dateiWegBeiAusstehenderMeldung_data()
    {
        QTest::addColumn<bool>("zerstoert");
        QTest::addColumn<bool>("nurLesen");
        QTest::newRow("geschlossen") << false << false;
        QTest::newRow("geschlossen, nur lesen") << false << true;
        QTest::newRow("zerstört") << true << false;
        QTest::newRow("zerstört, nur lesen") << true << true;
    }
    void dateiWegBeiAusstehenderMeldung()
    {
        QFETCH(bool, zerstoert);
        QFETCH(bool, nurLesen);
        auto db = Datei::Oeffne(m_pfad, nurLesen ? Datei::Zugriff::NurLesen : Datei::Zugriff::Schreiben);
        auto melder = Aenderungsmelder::Fuer(*db);
        QVERIFY(melder);
        QSignalSpy spy(melder.get(), &Aenderungsmelder::geaendert);
        andere(m_pfad, "INSERT INTO t VALUES ('a', 'eins')");
        db->Close();
        if (zerstoert)
            db.reset();
        auto neu = Datei::Oeffne(m_pfad, Datei::Zugriff::Schreiben);
        neu->Execute(QStringLiteral("INSERT INTO t VALUES ('b', 'zwei')"));
        andere(m_pfad, "INSERT INTO t VALUES ('c', 'drei')");
        QTest::qWait(MelderFrist + MelderNachfrist + 300);
        QCOMPARE(spy.count(), 0);
        // A melder of the new connection still hears the next commit.
        auto melderNeu = Aenderungsmelder::Fuer(*neu);
        QVERIFY(melderNeu);
        QSignalSpy spyNeu(melderNeu.get(), &Aenderungsmelder::geaendert);
        andere(m_pfad, "INSERT INTO t VALUES ('d', 'vier')");
        QTRY_COMPARE_WITH_TIMEOUT(spyNeu.count(), 1, 5000);
        QCOMPARE(spy.count(), 0);
        neu.reset();
        melder.reset();
    }
};

QTEST_GUILESS_MAIN(TestAenderungsmelder)
#include "tst_aenderungsmelder.moc"
