// Several processes learning into one language file: at the same time, and
// one of them killed while it learns.
//
// The test program starts copies of itself ("--lerne <file> <prefix> <count>")
// that open the file, report "bereit", wait for a line on standard input and
// then learn <count> texts of their own (key "<prefix>-<i>", text
// "<prefix> Text <i>") plus every fifth step a text that all of them learn
// ("gemeinsam-<k>", "Gemeinsam <k>"), in units of learning of ten texts of
// their own, printing the number learned after each unit has ended.

#include "lexaro/store/bildschirm.h"
#include "lexaro/store/felder.h"
#include "lexaro/store/lerneinheit.h"
#include "lexaro/store/sprachdatei.h"
#include "platform/dialoge/meldungsdienst.h"
#include "vorlage.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <sqlite3.h>

namespace {

const QString Gruppe = QStringLiteral("Wettlauf");
constexpr int Einheit = 10;     // own texts per unit of learning

class Melder final : public Dialoge::MeldungsDienst
{
public:
    int zeigeMeldung(const Dialoge::MeldungsAnfrage &anfrage) override
    {
        std::fprintf(stderr, "Meldung: %s\n", qPrintable(anfrage.text));
        ++anzahl;
        return Dialoge::Ok;
    }
    std::optional<QString> zeigeEingabe(const Dialoge::EingabeAnfrage &) override { return std::nullopt; }
    int anzahl = 0;
};

int lerne(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 5)
        return 4;
    Melder melder;
    Dialoge::setzeMeldungsDienst(&melder);
    const QString pfad = QString::fromLocal8Bit(argv[2]);
    const QString praefix = QString::fromLocal8Bit(argv[3]);
    const int anzahl = QByteArray(argv[4]).toInt();
    if (!Lexaro::OeffneSprachdatei(pfad, QString(), QString())) {
        std::fprintf(stderr, "Die Sprachdatei ist nicht geöffnet.\n");
        return 2;
    }
    std::printf("bereit\n");
    std::fflush(stdout);
    char zeile[16];
    if (!std::fgets(zeile, sizeof zeile, stdin))
        return 5;
    try {
        for (int anfang = 0; anfang < anzahl; anfang += Einheit) {
            const int ende = qMin(anfang + Einheit, anzahl);
            {
                const Lexaro::LernEinheit einheit;
                for (int i = anfang; i < ende; ++i) {
                    QString text = QStringLiteral("%1 Text %2").arg(praefix).arg(i);
                    Lexaro::SucheText(1, true, Gruppe, QStringLiteral("%1-%2").arg(praefix).arg(i), text);
                    if (i % 5 == 0) {
                        QString gemeinsam = QStringLiteral("Gemeinsam %1").arg(i / 5);
                        Lexaro::SucheText(1, true, Gruppe, QStringLiteral("gemeinsam-%1").arg(i / 5), gemeinsam);
                    }
                }
            }
            std::printf("%d\n", ende);
            std::fflush(stdout);
        }
    } catch (const std::exception &fehler) {
        std::fprintf(stderr, "%s\n", fehler.what());
        return 1;
    }
    Lexaro::SchliesseSprachdatei();
    Dialoge::setzeMeldungsDienst(nullptr);
    return melder.anzahl == 0 ? 0 : 3;
}

// "--aendere <file> <sql>": runs the statements on a raw connection of its own.
int aendere(int argc, char **argv)
{
    if (argc < 4)
        return 4;
    sqlite3 *db = nullptr;
    int rc = sqlite3_open_v2(argv[2], &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, 10000);
        rc = sqlite3_exec(db, argv[3], nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK)
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
    sqlite3_close(db);
    return rc == SQLITE_OK ? 0 : 1;
}

// "--sperre <file>": takes the write lock of the file (a row of its own
// written, not committed), reports "gesperrt", and commits at the next line
// on standard input.
int sperre(int argc, char **argv)
{
    if (argc < 3)
        return 4;
    sqlite3 *db = nullptr;
    int rc = sqlite3_open_v2(argv[2], &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, 10000);
        rc = sqlite3_exec(db, "BEGIN IMMEDIATE; INSERT INTO \"Texte\" (\"Gruppe\", \"ID\", \"Text_1\") "
                              "VALUES ('Sperre', '1', 'gesperrt')",
                          nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        sqlite3_close(db);
        return 1;
    }
    std::printf("gesperrt\n");
    std::fflush(stdout);
    char zeile[16];
    const bool weiter = std::fgets(zeile, sizeof zeile, stdin) != nullptr;
    rc = sqlite3_exec(db, weiter ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return rc == SQLITE_OK ? 0 : 1;
}

// Waits for the next line of the process's output; empty when it ended.
QByteArray naechsteZeile(QProcess &p)
{
    while (!p.canReadLine()) {
        if (p.state() == QProcess::NotRunning || !p.waitForReadyRead(120000))
            return p.canReadLine() ? p.readLine().trimmed() : QByteArray();
    }
    return p.readLine().trimmed();
}

void starte(QProcess &p, const QString &pfad, const QString &praefix, int anzahl)
{
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--lerne"), pfad, praefix, QString::number(anzahl)});
}

} // namespace

class TestMehrprozess : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_ordner;

private slots:
    void initTestCase() { QVERIFY(m_ordner.isValid()); }

    void gleichzeitigLernen()
    {
        const QString pfad = m_ordner.filePath(QStringLiteral("Wettlauf.mdb"));
        Vorlage::legeAn(pfad);
        // This process keeps the file open and has looked for two of the texts
        // (twice, so that it remembers finding none) before the others learn them.
        QVERIFY(Lexaro::OeffneSprachdatei(pfad, QString(), QString()));
        const auto suche = [](const QString &id) {
            QString text = QStringLiteral("nicht gelernt");
            Lexaro::SucheText(2, false, Gruppe, id, text);
            return text;
        };
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(suche(QStringLiteral("A-7")), QStringLiteral("nicht gelernt"));
            QCOMPARE(suche(QStringLiteral("gemeinsam-3")), QStringLiteral("nicht gelernt"));
        }
        QProcess a, b;
        starte(a, pfad, QStringLiteral("A"), 500);
        starte(b, pfad, QStringLiteral("B"), 500);
        QCOMPARE(naechsteZeile(a), QByteArray("bereit"));
        QCOMPARE(naechsteZeile(b), QByteArray("bereit"));
        a.write("los\n");
        b.write("los\n");
        for (QProcess *p : {&a, &b}) {
            QVERIFY(p->waitForFinished(600000));
            QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0,
                     p->readAllStandardError().constData());
        }

        const auto zeilen = Vorlage::abfrage(pfad, QStringLiteral(
            "SELECT \"ID\", \"Text_1\", \"Update\" FROM \"Texte\" WHERE \"Gruppe\" = ?1"), {Gruppe});
        QCOMPARE(zeilen.size(), 1000 + 100);
        QSet<QString> schluessel;
        static const QRegularExpression eigen(QStringLiteral("^([AB])-(\\d+)$"));
        static const QRegularExpression gemeinsam(QStringLiteral("^gemeinsam-(\\d+)$"));
        for (const QVariantList &z : zeilen) {
            const QString id = z.at(0).toString();
            schluessel.insert(id);
            QCOMPARE(z.at(2), QVariant(1));
            if (const auto m = eigen.match(id); m.hasMatch())
                QCOMPARE(z.at(1).toString(), QStringLiteral("%1 Text %2").arg(m.captured(1), m.captured(2)));
            else if (const auto g = gemeinsam.match(id); g.hasMatch())
                QCOMPARE(z.at(1).toString(), QStringLiteral("Gemeinsam %1").arg(g.captured(1)));
            else
                QFAIL(qPrintable(id));
        }
        QCOMPARE(schluessel.size(), 1100);
        // Without a translation the German text of the rows they learned is answered.
        QCOMPARE(suche(QStringLiteral("A-7")), QStringLiteral("A Text 7"));
        QCOMPARE(suche(QStringLiteral("gemeinsam-3")), QStringLiteral("Gemeinsam 3"));
        Lexaro::SchliesseSprachdatei();
    }

    // A row another process commits between two lookups is seen by the
    // second one, whichever way the store learns of the change: from the WAL
    // index of a file in WAL mode, or by reading the data version of a file
    // in another journal mode (opened read-only, it keeps its mode).
    void aenderungAnderesProzesses_data()
    {
        QTest::addColumn<bool>("wal");
        QTest::newRow("WAL, opened for learning") << true;
        QTest::newRow("rollback journal, opened read-only") << false;
    }
    void aenderungAnderesProzesses()
    {
        QFETCH(bool, wal);
        const QString pfad = m_ordner.filePath(QStringLiteral("Anderer%1.mdb").arg(wal ? 1 : 2));
        Vorlage::legeAn(pfad);
        Vorlage::zeile(pfad, QStringLiteral("Texte"),
                       {{"Gruppe", Gruppe}, {"ID", "1"}, {"Text_1", "alt"}, {"Text_2", "ancien"}});
        const auto anderer = [&](const char *sql) {
            QProcess p;
            p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--aendere"), pfad, QString::fromUtf8(sql)});
            QVERIFY(p.waitForFinished(60000));
            QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, p.readAllStandardError().constData());
        };
        if (!wal)
            anderer("PRAGMA journal_mode = DELETE");
        QVERIFY(Lexaro::OeffneSprachdatei(pfad, QString(), QString(), wal));
        QCOMPARE(Lexaro::SprachdateiLernbar(), wal);
        const auto suche = [](const QString &id) {
            QString text = QStringLiteral("vom Aufrufer");
            Lexaro::SucheText(2, false, Gruppe, id, text);
            return text;
        };
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(suche(QStringLiteral("1")), QStringLiteral("ancien"));
            QCOMPARE(suche(QStringLiteral("2")), QStringLiteral("vom Aufrufer"));
        }
        anderer("UPDATE \"Texte\" SET \"Text_2\" = 'nouveau' WHERE \"ID\" = '1'");
        QCOMPARE(suche(QStringLiteral("1")), QStringLiteral("nouveau"));
        anderer("INSERT INTO \"Texte\" (\"Gruppe\", \"ID\", \"Text_1\", \"Text_2\") "
                "VALUES ('Wettlauf', '2', 'zwei', 'deux')");
        QCOMPARE(suche(QStringLiteral("2")), QStringLiteral("deux"));
        QCOMPARE(suche(QStringLiteral("1")), QStringLiteral("nouveau"));
        anderer("DELETE FROM \"Texte\" WHERE \"ID\" = '1'");
        QCOMPARE(suche(QStringLiteral("1")), QStringLiteral("vom Aufrufer"));
        QCOMPARE(suche(QStringLiteral("2")), QStringLiteral("deux"));
        Lexaro::SchliesseSprachdatei();
        // The journal mode stayed as it was (bytes 18 and 19 of the header: 1 rollback, 2 WAL).
        QFile f(pfad);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.read(20).mid(18), wal ? QByteArray("\x02\x02", 2) : QByteArray("\x01\x01", 2));
    }

    // Learning on, a file in a rollback journal, and another process writing
    // at the open: the file opens at once and translates; what is learned
    // meanwhile is kept and stored, with the switch to WAL, once the lock is gone.
    void besetztBeimOeffnen()
    {
        const QString pfad = m_ordner.filePath(QStringLiteral("Besetzt.mdb"));
        Vorlage::legeAn(pfad);
        Vorlage::zeile(pfad, QStringLiteral("Texte"),
                       {{"Gruppe", Gruppe}, {"ID", "1"}, {"Text_1", "alt"}, {"Text_2", "ancien"}});
        QCOMPARE(Vorlage::andereVerbindung(pfad, "PRAGMA journal_mode = DELETE"), QByteArray());
        QProcess sperrer;
        sperrer.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--sperre"), pfad});
        QCOMPARE(naechsteZeile(sperrer), QByteArray("gesperrt"));
        const auto ende = qScopeGuard([&] {
            sperrer.write("los\n");
            sperrer.waitForFinished(60000);
            Lexaro::SchliesseSprachdatei();
        });

        QVERIFY(Lexaro::OeffneSprachdatei(pfad, QString(), QString(), true));
        QVERIFY(Lexaro::SprachdateiLernbar());
        QString text = QStringLiteral("alt");
        Lexaro::SucheText(2, false, Gruppe, QStringLiteral("1"), text);
        QCOMPARE(text, QStringLiteral("ancien"));
        text = QStringLiteral("Neu");
        Lexaro::SucheText(2, true, Gruppe, QStringLiteral("neu"), text);
        QCOMPARE(text, QStringLiteral("Neu"));
        QCOMPARE(Lexaro::AnzahlAusstehende(), qsizetype(1));

        sperrer.write("los\n");
        QVERIFY(sperrer.waitForFinished(60000));
        QCOMPARE(sperrer.exitCode(), 0);
        text = QStringLiteral("Zwei");
        Lexaro::SucheText(2, true, Gruppe, QStringLiteral("zwei"), text);
        QCOMPARE(Lexaro::AnzahlAusstehende(), qsizetype(0));
        Lexaro::SchliesseSprachdatei();
        QCOMPARE(Vorlage::feld(pfad, QStringLiteral("Texte"), Gruppe, "neu", "Text_1").toString(), QStringLiteral("Neu"));
        QCOMPARE(Vorlage::feld(pfad, QStringLiteral("Texte"), Gruppe, "zwei", "Text_1").toString(), QStringLiteral("Zwei"));
        QCOMPARE(Vorlage::feld(pfad, QStringLiteral("Texte"), "Sperre", "1", "Text_1").toString(), QStringLiteral("gesperrt"));
        // Switched to WAL once the lock was gone (bytes 18 and 19 of the header).
        QFile f(pfad);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.read(20).mid(18), QByteArray("\x02\x02", 2));
    }

    // Walks made while another process holds the write lock keep what they
    // learn; it is stored when the lock is gone, by the next walk or at the close.
    void walkUnterSperre_data()
    {
        QTest::addColumn<bool>("naechsterLauf");
        QTest::newRow("stored by the next walk") << true;
        QTest::newRow("stored at the close") << false;
    }
    void walkUnterSperre()
    {
        QFETCH(bool, naechsterLauf);
        const QString pfad = m_ordner.filePath(QStringLiteral("Lauf%1.mdb").arg(naechsterLauf));
        Vorlage::legeAn(pfad);
        QVERIFY(Lexaro::OeffneSprachdatei(pfad, QString(), QString(), true));
        const auto ende = qScopeGuard([] { Lexaro::SchliesseSprachdatei(); });
        QProcess sperrer;
        sperrer.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--sperre"), pfad});
        QCOMPARE(naechsteZeile(sperrer), QByteArray("gesperrt"));
        const auto lauf = [](int nummer, int anzahl) {
            const Lexaro::LernEinheit einheit;
            for (int i = 0; i < anzahl; ++i) {
                QString caption = QStringLiteral("Text %1 %2").arg(nummer).arg(i), tip = QStringLiteral("Tipp");
                qint32 hilfe = 0;
                Lexaro::SucheBildschirmText(2, true, true, QStringLiteral("frmLauf"),
                                            QStringLiteral("LABEL%1_%2").arg(nummer).arg(i), caption, tip, hilfe);
                QCOMPARE(caption, QStringLiteral("Text %1 %2").arg(nummer).arg(i));
            }
        };
        for (int nummer = 0; nummer < 3; ++nummer)
            lauf(nummer, 50);
        // The same walk again replaces its kept lookups.
        lauf(2, 50);
        QCOMPARE(Lexaro::AnzahlAusstehendeBildschirmTexte(), qsizetype(150));
        QCOMPARE(Vorlage::anzahlAnderer(pfad, "SELECT count(*) FROM \"Bildschirm\""), 0);
        sperrer.write("los\n");
        QVERIFY(sperrer.waitForFinished(60000));
        QCOMPARE(sperrer.exitCode(), 0);
        if (naechsterLauf) {
            lauf(3, 1);
            QCOMPARE(Lexaro::AnzahlAusstehendeBildschirmTexte(), qsizetype(0));
            QCOMPARE(Vorlage::anzahlAnderer(pfad, "SELECT count(*) FROM \"Bildschirm\""), 151);
        }
        Lexaro::SchliesseSprachdatei();
        QCOMPARE(Vorlage::anzahl(pfad, QStringLiteral("Bildschirm")), naechsterLauf ? 151 : 150);
        QCOMPARE(Vorlage::feld(pfad, QStringLiteral("Bildschirm"), "frmLauf", "LABEL1_7", "Caption_1").toString(),
                 QStringLiteral("Text 1 7"));
    }

    void abgebrochenesLernen()
    {
        const QString pfad = m_ordner.filePath(QStringLiteral("Abbruch.mdb"));
        Vorlage::legeAn(pfad);
        Vorlage::zeile(pfad, QStringLiteral("Texte"), {{"Gruppe", "Vorher"}, {"ID", "1"}, {"Text_1", "Schon da"}});
        QProcess k;
        starte(k, pfad, QStringLiteral("K"), 1000000);
        QCOMPARE(naechsteZeile(k), QByteArray("bereit"));
        k.write("los\n");
        int gelernt = 0;
        while (gelernt < 300) {
            const QByteArray zeile = naechsteZeile(k);
            QVERIFY2(!zeile.isEmpty(), k.readAllStandardError().constData());
            gelernt = zeile.toInt();
        }
        k.kill();
        QVERIFY(k.waitForFinished(60000));
        QCOMPARE(k.exitStatus(), QProcess::CrashExit);

        // The file is whole and every row it holds is complete.
        {
            sqlite3 *db = nullptr;
            QCOMPARE(sqlite3_open_v2(QFile::encodeName(pfad).constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
                     SQLITE_OK);
            sqlite3_stmt *pruefung = nullptr;
            QCOMPARE(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &pruefung, nullptr), SQLITE_OK);
            QCOMPARE(sqlite3_step(pruefung), SQLITE_ROW);
            const QByteArray befund(reinterpret_cast<const char *>(sqlite3_column_text(pruefung, 0)));
            sqlite3_finalize(pruefung);
            sqlite3_close(db);
            QCOMPARE(befund, QByteArray("ok"));
        }
        const auto zeilen = Vorlage::abfrage(pfad, QStringLiteral(
            "SELECT \"ID\", \"Text_1\", \"Update\" FROM \"Texte\" WHERE \"Gruppe\" = ?1"), {Gruppe});
        QVERIFY(zeilen.size() >= 300);
        int groesstes = -1, eigene = 0;
        for (const QVariantList &z : zeilen) {
            const QString id = z.at(0).toString();
            QCOMPARE(z.at(2), QVariant(1));
            if (id.startsWith(QLatin1String("K-"))) {
                const int i = id.mid(2).toInt();
                QCOMPARE(z.at(1).toString(), QStringLiteral("K Text %1").arg(i));
                groesstes = qMax(groesstes, i);
                ++eigene;
            } else {
                QCOMPARE(z.at(1).toString(), QStringLiteral("Gemeinsam %1").arg(id.section(QLatin1Char('-'), 1)));
            }
        }
        // What the kill lost is exactly the unit in progress: every unit the
        // process had reported as ended is there, the one it was inside is
        // missing whole (no part of a unit is stored), and nothing before it.
        QCOMPARE(eigene, groesstes + 1);
        QVERIFY2(eigene % Einheit == 0, qPrintable(QString::number(eigene)));
        QVERIFY2(eigene >= gelernt, qPrintable(QStringLiteral("%1 < %2").arg(eigene).arg(gelernt)));
        QCOMPARE(zeilen.size() - eigene, eigene / 5);
        QCOMPARE(Vorlage::feld(pfad, QStringLiteral("Texte"), "Vorher", "1", "Text_1").toString(),
                 QStringLiteral("Schon da"));

        // It opens and learns again.
        QVERIFY(Lexaro::OeffneSprachdatei(pfad, QString(), QString()));
        QString text = QStringLiteral("Danach");
        Lexaro::SucheText(1, true, Gruppe, QStringLiteral("danach"), text);
        text = QStringLiteral("K Text 0");
        Lexaro::SucheText(1, true, Gruppe, QStringLiteral("K-0"), text);
        Lexaro::SchliesseSprachdatei();
        QCOMPARE(Vorlage::anzahl(pfad, QStringLiteral("Texte")), zeilen.size() + 2);
    }
};

int main(int argc, char **argv)
{
    if (argc >= 2 && qstrcmp(argv[1], "--lerne") == 0)
        return lerne(argc, argv);
    if (argc >= 2 && qstrcmp(argv[1], "--aendere") == 0)
        return aendere(argc, argv);
    if (argc >= 2 && qstrcmp(argv[1], "--sperre") == 0)
        return sperre(argc, argv);
    QCoreApplication app(argc, argv);
    TestMehrprozess test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mehrprozess.moc"
