// The state a table cursor tells of its file: the same while nothing
// changed, another after a commit of another connection (at the next ask, or
// after a hold), after every change made through the file at once, and
// unknown where nothing may be kept.

#include "platform/datenbank/datenbank.h"

#include <QFile>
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

class TestDateiStand : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_ordner;
    QString m_pfad;
    std::unique_ptr<Datei> m_db;
    std::unique_ptr<TabellenCursor> m_rs;

    // A file of one table t (k primary key, v), in WAL mode or with a rollback
    // journal, opened for writing or read-only, with a cursor on t.
    void oeffne(bool wal, bool nurLesen)
    {
        m_pfad = m_ordner.filePath(QStringLiteral("stand_%1_%2.db").arg(wal).arg(nurLesen));
        QFile::remove(m_pfad);
        {
            auto db = Datei::Anlegen(m_pfad);
            db->Execute(QStringLiteral("CREATE TABLE t (k TEXT PRIMARY KEY, v TEXT)"));
            db->Execute(QStringLiteral("INSERT INTO t VALUES ('a', 'eins')"));
        }
        andere(m_pfad, wal ? "PRAGMA journal_mode=WAL" : "PRAGMA journal_mode=DELETE");
        m_db = Datei::Oeffne(m_pfad, nurLesen ? Datei::Zugriff::NurLesen : Datei::Zugriff::Schreiben);
        m_rs = m_db->OpenRecordset(QStringLiteral("t"));
        m_rs->Index(QStringLiteral("PrimaryKey"));
    }

    static void arten()
    {
        QTest::addColumn<bool>("wal");
        QTest::addColumn<bool>("nurLesen");
        QTest::newRow("WAL") << true << false;
        QTest::newRow("WAL, nur lesen") << true << true;
        QTest::newRow("Journal, nur lesen") << false << true;
    }

private slots:
    void cleanup()
    {
        m_rs.reset();
        m_db.reset();
    }

    // Unchanged while nothing changes; another after a commit of another connection.
    void andereVerbindung_data() { arten(); }
    void andereVerbindung()
    {
        QFETCH(bool, wal);
        QFETCH(bool, nurLesen);
        oeffne(wal, nurLesen);
        const DateiStand erster = m_rs->Stand();
        QVERIFY(erster.bekannt());
        m_rs->Seek(QStringLiteral("="), {QStringLiteral("a")});
        QCOMPARE(m_rs->Stand(), erster);
        andere(m_pfad, "UPDATE t SET v = 'zwei'");
        const DateiStand zweiter = m_rs->Stand();
        QVERIFY(zweiter.bekannt());
        QVERIFY(!(zweiter == erster));
        QCOMPARE(m_rs->Stand(), zweiter);
    }

    // A hold keeps the state it checked first until this file changes a row
    // or the hold ends.
    void halten_data() { arten(); }
    void halten()
    {
        QFETCH(bool, wal);
        QFETCH(bool, nurLesen);
        oeffne(wal, nurLesen);
        m_db->HalteStand();
        const DateiStand gehalten = m_rs->Stand();
        andere(m_pfad, "UPDATE t SET v = 'zwei'");
        QCOMPARE(m_rs->Stand(), gehalten);
        m_db->GibStandFrei();
        const DateiStand danach = m_rs->Stand();
        QVERIFY(danach.bekannt());
        QVERIFY(!(danach == gehalten));
    }

    // Every change through the file counts at once, also under a hold and
    // through another cursor; inside a transaction the state is unknown.
    void eigeneAenderung_data()
    {
        QTest::addColumn<QString>("weg");
        QTest::addColumn<bool>("halten");
        for (bool halten : {false, true})
            for (const char *weg : {"Execute", "Update", "anderer Cursor"})
                QTest::addRow("%s%s", weg, halten ? ", gehalten" : "") << QString::fromLatin1(weg) << halten;
    }
    void eigeneAenderung()
    {
        QFETCH(QString, weg);
        QFETCH(bool, halten);
        oeffne(true, false);
        if (halten)
            m_db->HalteStand();
        const DateiStand vorher = m_rs->Stand();
        QVERIFY(vorher.bekannt());
        if (weg == QLatin1String("Execute")) {
            m_db->Execute(QStringLiteral("UPDATE t SET v = 'zwei'"));
        } else {
            std::unique_ptr<TabellenCursor> zweiter;
            TabellenCursor *rs = m_rs.get();
            if (weg == QLatin1String("anderer Cursor")) {
                zweiter = m_db->OpenRecordset(QStringLiteral("t"));
                zweiter->Index(QStringLiteral("PrimaryKey"));
                rs = zweiter.get();
            }
            rs->Seek(QStringLiteral("="), {QStringLiteral("a")});
            rs->Edit();
            rs->Fields(QStringLiteral("v")).SetzeWert(QStringLiteral("zwei"));
            rs->Update();
        }
        const DateiStand nachher = m_rs->Stand();
        QVERIFY(nachher.bekannt());
        QVERIFY(!(nachher == vorher));
        if (halten)
            m_db->GibStandFrei();
    }

    void unbekannt()
    {
        oeffne(true, false);
        QVERIFY(m_rs->Stand().bekannt());
        m_db->BeginTrans();
        QVERIFY(!m_rs->Stand().bekannt());
        m_db->Rollback();
        QVERIFY(m_rs->Stand().bekannt());
        m_rs->Close();
        QVERIFY(!m_rs->Stand().bekannt());
    }

    // Two connections never tell the same state, even of the same file.
    void verbindungen()
    {
        oeffne(true, true);
        auto zweite = Datei::Oeffne(m_pfad, Datei::Zugriff::NurLesen);
        auto rs = zweite->OpenRecordset(QStringLiteral("t"));
        QVERIFY(!(rs->Stand() == m_rs->Stand()));
        QVERIFY(rs->Stand().bekannt());
    }
};

QTEST_GUILESS_MAIN(TestDateiStand)
#include "tst_dateistand.moc"
