// A second copy of a host follows a change of the language file: its open
// forms show the new text within a second of the commit, without a user
// action, and the texts it shows are never learned as German.
//
// The test program starts a copy of itself ("--folge <ini>") that shows a
// form in French with learning on, reports "bereit <label>" and then, for
// every texteGeaendert, "neu <label>". A line on its standard input ends it.

#include "../server/pgcluster.h"
#include "spr.h"
#include "lexaro/store/schema.h"
#include "lexaro/store/sprachdatei.h"
#include "lexaro/uebersetzermodus/zeilenmodell_p.h"
#include "platform/datenbank/datenbank.h"
#include "platform/datenbank/server.h"
#include "platform/dialoge/meldungsdienst.h"
#include "tools/sprachdatei/sprachdateibauer.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <tuple>
#include <unistd.h>

namespace {

int folge(int argc, char **argv)
{
    QApplication app(argc, argv);
    QDialog form;
    form.setObjectName("frmTest");
    form.setWindowTitle("Test");
    auto *label = new QLabel("Name", &form);
    label->setObjectName("Label1");
    Spr spr;
    if (spr.sInit(2, nullptr, QString::fromLocal8Bit(argv[2])) != 2)
        return 2;
    spr.sForm(&form);
    form.show();
    std::printf("bereit %s\n", qPrintable(label->text()));
    std::fflush(stdout);
    QObject::connect(&spr, &Spr::texteGeaendert, [&] {
        std::printf("neu %s\n", qPrintable(label->text()));
        std::fflush(stdout);
    });
    QSocketNotifier eingabe(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&eingabe, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    return app.exec();
}

// "--wandere <ini> <count>": walks its form again and again with learning on,
// a new label each time, while the test saves translations in another process.
int wandere(int argc, char **argv)
{
    QApplication app(argc, argv);
    QDialog form;
    form.setObjectName("frmTest");
    form.setWindowTitle("Test");
    auto *label = new QLabel("Name", &form);
    label->setObjectName("Label1");
    Spr spr;
    if (spr.sInit(2, nullptr, QString::fromLocal8Bit(argv[2])) != 2)
        return 2;
    std::printf("bereit\n");
    std::fflush(stdout);
    char zeile[16];
    if (!std::fgets(zeile, sizeof zeile, stdin))
        return 5;
    const int anzahl = QByteArray(argv[3]).toInt();
    for (int i = 0; i < anzahl; ++i) {
        auto *neu = new QLabel(QString("Neu %1").arg(i), &form);
        neu->setObjectName(QString("Neu%1").arg(i));
        spr.sForm(&form);
        QCoreApplication::processEvents();
    }
    std::printf("fertig\n");
    std::fflush(stdout);
    return 0;
}

// The next line of the process's output within `ms`; empty when none came.
QByteArray naechsteZeile(QProcess &p, int ms)
{
    QElapsedTimer uhr;
    uhr.start();
    while (!p.canReadLine()) {
        const int rest = ms - int(uhr.elapsed());
        if (rest <= 0 || p.state() == QProcess::NotRunning || !p.waitForReadyRead(rest))
            return p.canReadLine() ? p.readLine().trimmed() : QByteArray();
    }
    return p.readLine().trimmed();
}

QVariant feld(const QString &pfad, const QString &sql)
{
    auto db = Datenbank::Datei::Oeffne(pfad, Datenbank::Datei::Zugriff::NurLesen);
    auto s = db->OpenSnapshot(sql);
    return s->Eof() ? QVariant() : s->Fields(s->FeldNamen().first()).Wert();
}

} // namespace

// Sets the French caption of LABEL1 on the file or server `db`.
void aendere(Datenbank::Datei &db, const QString &text)
{
    auto rs = db.OpenRecordset("Bildschirm");
    rs->Index("GruppeID");
    rs->Seek("=", {"frmTest", "LABEL1"});
    if (rs->NoMatch())
        qFatal("no row");
    rs->Edit();
    rs->Fields("Caption_2").SetzeWert(text);
    rs->Update();
}

class TestNachfuehren : public QObject
{
    Q_OBJECT

    PgCluster m_cluster;
    QTemporaryDir m_ordner;
    QString m_pfad;
    QString m_ini;

private slots:
    void init()
    {
        m_pfad = m_ordner.filePath("TestSpr.MDB");
        QFile::remove(m_pfad);
        QFile::remove(m_pfad + "-wal");
        QFile::remove(m_pfad + "-shm");
        Tervani::SprachdateiBauer bauer(m_pfad);
        bauer.bildschirm("frmTest", "LABEL1", {"Name", "Nom"});
        bauer.bildschirm("frmTest", "FormName", {"Test", "Essai"});
        bauer.speichern();
        m_ini = m_ordner.filePath("Test.ini");
        QFile f(m_ini);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QString("[Sprache]\nPfad=%1\nName=Test\nAktualisieren=1\n").arg(m_ordner.path()).toUtf8());
    }

    // Another process writes the French caption through the engine layer
    // (as the translator's editor does), or through a plain SQLite
    // connection; the copy shows it within a second and learns nothing.
    void zweiterProzessFolgt_data()
    {
        QTest::addColumn<bool>("roh");
        QTest::newRow("Tabellencursor") << false;
        QTest::newRow("SQLite direkt") << true;
    }
    void zweiterProzessFolgt()
    {
        QFETCH(bool, roh);
        QProcess kopie;
        kopie.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        kopie.start(QCoreApplication::applicationFilePath(), {"--folge", m_ini});
        QCOMPARE(naechsteZeile(kopie, 60000), QByteArray("bereit Nom"));
        const qint64 zeilen = feld(m_pfad, "SELECT COUNT(*) FROM Bildschirm").toLongLong();

        QElapsedTimer uhr;
        uhr.start();
        if (roh) {
            auto db = Datenbank::Datei::Oeffne(m_pfad);
            db->Execute("UPDATE Bildschirm SET Caption_2 = ?1 WHERE Gruppe = ?2 AND ID = ?3",
                        {"Nom de famille", "frmTest", "LABEL1"});
        } else {
            auto db = Datenbank::Datei::Oeffne(m_pfad);
            aendere(*db, "Nom de famille");
        }
        const QByteArray zeile = naechsteZeile(kopie, 1000);
        const qint64 dauer = uhr.elapsed();
        QCOMPARE(zeile, QByteArray("neu Nom de famille"));
        qInfo("the copy showed the change %lld ms after the commit", dauer);

        // Nothing changes: the copy stays quiet.
        QCOMPARE(naechsteZeile(kopie, 400), QByteArray());

        kopie.write("ende\n");
        QVERIFY(kopie.waitForFinished(30000));
        QCOMPARE(kopie.exitCode(), 0);
        QCOMPARE(feld(m_pfad, "SELECT Caption_1 FROM Bildschirm WHERE ID = 'LABEL1'").toString(), QString("Name"));
        QCOMPARE(feld(m_pfad, "SELECT Caption_1 FROM Bildschirm WHERE ID = 'FormName'").toString(), QString("Test"));
        QCOMPARE(feld(m_pfad, "SELECT COUNT(*) FROM Bildschirm").toLongLong(), zeilen);
    }

    // Saves of the translator's editor racing the walks of a copy that
    // learns: every row the copy learned is there, every save is there, and
    // no translated text was learned as German.
    void speichernGegenWanderung()
    {
        constexpr int Wanderungen = 40;
        constexpr int Speicherungen = 15;
        QProcess kopie;
        kopie.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        kopie.start(QCoreApplication::applicationFilePath(), {"--wandere", m_ini, QString::number(Wanderungen)});
        QCOMPARE(naechsteZeile(kopie, 60000), QByteArray("bereit"));
        QVERIFY(Lexaro::OeffneSprachdatei(m_pfad, QString(), QString()));
        kopie.write("los\n");
        for (int i = 0; i < Speicherungen; ++i) {
            Lexaro::ZeilenModell modell({"Bildschirm", "frmTest", "LABEL1", "Caption"});
            QVERIFY(modell.gefunden());
            QVERIFY(modell.setzeText(0, 2, QString("Nom %1").arg(i)));
            QString fehler;
            QVERIFY2(modell.speichere(&fehler), qPrintable(fehler));
        }
        QCOMPARE(naechsteZeile(kopie, 120000), QByteArray("fertig"));
        QVERIFY(kopie.waitForFinished(30000));
        QCOMPARE(kopie.exitCode(), 0);
        Lexaro::SchliesseSprachdatei();
        QCOMPARE(feld(m_pfad, "SELECT COUNT(*) FROM Bildschirm WHERE ID LIKE 'NEU%'").toInt(), Wanderungen);
        QCOMPARE(feld(m_pfad, "SELECT Caption_2 FROM Bildschirm WHERE ID = 'LABEL1'").toString(),
                 QString("Nom %1").arg(Speicherungen - 1));
        QCOMPARE(feld(m_pfad, "SELECT Caption_1 FROM Bildschirm WHERE ID = 'LABEL1'").toString(), QString("Name"));
        QCOMPARE(feld(m_pfad, "SELECT COUNT(*) FROM Bildschirm WHERE Caption_1 LIKE 'Nom%' OR Caption_1 = 'Essai'")
                     .toInt(), 0);
    }

    // The same on a server: LISTEN/NOTIFY carries the change; a copy that
    // lost its server catches up with what changed meanwhile once it is back.
    void serverKopieFolgt()
    {
        if (PgCluster::programmOrdner().isEmpty())
            QSKIP("PostgreSQL is not installed");
        QVERIFY2(m_cluster.start(), qPrintable(m_cluster.fehler()));
        const QString verbindung = m_cluster.neueDatenbank();
        QVERIFY(!verbindung.isEmpty());
        {
            auto db = Datenbank::Server::Verbinde(verbindung);
            QVERIFY(Lexaro::Schema::legeAn(*db));
            auto rs = db->OpenRecordset("Bildschirm");
            for (const auto &[id, de, fr] : {std::tuple<QString, QString, QString>{"LABEL1", "Name", "Nom"},
                                             {"FormName", "Test", "Essai"}}) {
                rs->AddNew();
                rs->Fields("Gruppe").SetzeWert("frmTest");
                rs->Fields("ID").SetzeWert(id);
                rs->Fields("Caption_1").SetzeWert(de);
                rs->Fields("Caption_2").SetzeWert(fr);
                rs->Fields("Update").SetzeWert(0);
                rs->Update();
            }
        }
        QFile f(m_ini);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QString("[Sprache]\nPfad=%1\nName=Test\nAktualisieren=1\n[Daten]\nServer=%2\n")
                    .arg(m_ordner.path(), verbindung)
                    .toUtf8());
        f.close();

        QProcess kopie;
        kopie.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        kopie.start(QCoreApplication::applicationFilePath(), {"--folge", m_ini});
        QCOMPARE(naechsteZeile(kopie, 60000), QByteArray("bereit Nom"));

        QElapsedTimer uhr;
        uhr.start();
        {
            auto db = Datenbank::Server::Verbinde(verbindung);
            aendere(*db, "Nom de famille");
        }
        QCOMPARE(naechsteZeile(kopie, 1000), QByteArray("neu Nom de famille"));
        qInfo("the copy showed the change %lld ms after the commit", qint64(uhr.elapsed()));
        QCOMPARE(naechsteZeile(kopie, 400), QByteArray());

        // The server goes away and comes back; the change made before the
        // copy reconnected reached no listener of it.
        QVERIFY(m_cluster.stoppe());
        QVERIFY2(m_cluster.start(), qPrintable(m_cluster.fehler()));
        {
            auto db = Datenbank::Server::Verbinde(verbindung);
            aendere(*db, "Nom complet");
        }
        QByteArray zeile;
        for (int i = 0; i < 4 && zeile != "neu Nom complet"; ++i)
            zeile = naechsteZeile(kopie, Datenbank::Server::WiederholFrist + 3000);
        QCOMPARE(zeile, QByteArray("neu Nom complet"));

        kopie.write("ende\n");
        QVERIFY(kopie.waitForFinished(30000));
        QCOMPARE(kopie.exitCode(), 0);
        auto db = Datenbank::Server::Verbinde(verbindung);
        auto s = db->OpenSnapshot("SELECT \"Caption_1\" FROM \"Bildschirm\" WHERE \"ID\" = 'LABEL1'");
        QCOMPARE(s->Fields("Caption_1").Wert().toString(), QString("Name"));
        auto n = db->OpenSnapshot("SELECT COUNT(*) AS n FROM \"Bildschirm\"");
        QCOMPARE(n->Fields("n").Wert().toInt(), 2);
        m_cluster.stoppe();
    }
};

int main(int argc, char **argv)
{
    if (argc >= 3 && QByteArray(argv[1]) == "--folge")
        return folge(argc, argv);
    if (argc >= 4 && QByteArray(argv[1]) == "--wandere")
        return wandere(argc, argv);
    QApplication app(argc, argv);
    TestNachfuehren test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_nachfuehren.moc"
