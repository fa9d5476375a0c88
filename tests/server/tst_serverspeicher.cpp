// The store on either engine: the same lookup tables run against a language
// file and against a database on a private PostgreSQL cluster; then what only
// a server has: four processes learning at once, and a server that stops and
// starts again during lookups.
//
// The program starts copies of itself ("--lerne <target> <prefix> <count>")
// that open the store (a file, or a server when <target> is a connection
// string), report "bereit", wait for a line on standard input and learn
// <count> texts of their own plus every fifth step one that all of them learn.

#include "lexaro/store/felder.h"
#include "lexaro/store/schema.h"
#include "lexaro/store/sprachdatei.h"
#include "platform/datenbank/server.h"
#include "platform/dialoge/meldungsdienst.h"
#include "pgcluster.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QEventLoop>
#include <cstdio>

using namespace Lexaro;

namespace {

using Werte = QList<std::pair<QString, QVariant>>;
const QString Gruppe = QStringLiteral("Wettlauf");

// A target that begins with "host=" is taken as a server connection string, anything else as a
// file path. For example, "host=/tmp dbname=s" goes to the server and ".../Sprache1.mdb" goes to
// the file.
bool aufServer(const QString &ziel)
{
    return ziel.startsWith(QLatin1String("host="));
}

// Returns a fresh connection of its own that the caller owns. The tests use it to read and write
// beside the store's connection rather than through it.
std::unique_ptr<Datenbank::Datei> verbinde(const QString &ziel)
{
    return aufServer(ziel) ? Datenbank::Server::Verbinde(ziel) : Datenbank::Datei::Oeffne(ziel);
}

// With lernen false the store opens for reading only; tipsRegelnBefehle then expects
// SprachdateiLernbar() to be false.
bool oeffneStore(const QString &ziel, bool lernen = true)
{
    return aufServer(ziel) ? OeffneServer(ziel, QString(), lernen) : OeffneSprachdatei(ziel, QString(), QString(), lernen);
}

// Appends one row through a recordset: AddNew, set each listed field, then Update. Fields not
// listed keep whatever the table gives them.
void zeile(Datenbank::Datei &db, const QString &tabelle, const Werte &werte)
{
    auto rs = db.OpenRecordset(tabelle);
    rs->AddNew();
    for (const auto &[feld, wert] : werte)
        rs->Fields(feld).SetzeWert(wert);
    rs->Update();
}

// Runs one query on its own connection and returns each row's values in the order of FeldNamen().
// The snapshot is declared after the connection, so it is destroyed first when the function
// returns.
QList<QVariantList> abfrage(const QString &ziel, const QString &sql, const QVariantList &parameter = {})
{
    auto db = verbinde(ziel);
    auto s = db->OpenSnapshot(sql, parameter);
    QList<QVariantList> zeilen;
    const QStringList namen = s->FeldNamen();
    for (; !s->Eof(); s->MoveNext()) {
        QVariantList z;
        for (const QString &n : namen)
            z << s->Fields(n).Wert();
        zeilen << z;
    }
    return zeilen;
}

// Answers every box with OK and counts them.
class Melder final : public Dialoge::MeldungsDienst
{
public:
    // Records the text and answers OK, so no box blocks a run. Any recorded text is a failure:
    // cleanup checks it after each test, and lerne returns 3.
    int zeigeMeldung(const Dialoge::MeldungsAnfrage &anfrage) override
    {
        texte << anfrage.text;
        return Dialoge::Ok;
    }
    // Declines every input request, and these are not counted.
    std::optional<QString> zeigeEingabe(const Dialoge::EingabeAnfrage &) override { return std::nullopt; }
    QStringList texte;
};

// Entry of a child process. Its exit codes tell the parent what went wrong: 4 for too few
// arguments, 2 if the store did not open, 5 if standard input closed before the start line, 1 for
// an exception, 6 if kept lookups remained, 3 if a box was shown, and 0 otherwise.
int lerne(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 5)
        return 4;
    Melder melder;
    Dialoge::setzeMeldungsDienst(&melder);
    const QString ziel = QString::fromLocal8Bit(argv[2]);
    const QString praefix = QString::fromLocal8Bit(argv[3]);
    // A count that is not a number gives 0, and then nothing is learned.
    const int anzahl = QByteArray(argv[4]).toInt();
    if (!oeffneStore(ziel)) {
        std::fprintf(stderr, "Der Speicher ist nicht geöffnet.\n");
        return 2;
    }
    // Flushed at once because standard output is a pipe to the parent, whose naechsteZeile waits
    // for this line.
    std::printf("bereit\n");
    std::fflush(stdout);
    // The content of the line is ignored; it only starts all children together. End of input gives
    // a null result and exit 5.
    char zeile[16];
    if (!std::fgets(zeile, sizeof zeile, stdin))
        return 5;
    try {
        for (int i = 0; i < anzahl; ++i) {
            QString text = QStringLiteral("%1 Text %2").arg(praefix).arg(i);
            SucheText(1, true, Gruppe, QStringLiteral("%1-%2").arg(praefix).arg(i), text);
            // With a count of 300 this holds for i = 0, 5, …, 295, which gives 60 keys gemeinsam-0
            // to gemeinsam-59. Every child learns these same keys, and they are the ones the
            // processes race for.
            if (i % 5 == 0) {
                QString gemeinsam = QStringLiteral("Gemeinsam %1").arg(i / 5);
                SucheText(1, true, Gruppe, QStringLiteral("gemeinsam-%1").arg(i / 5), gemeinsam);
            }
        }
    } catch (const std::exception &fehler) {
        std::fprintf(stderr, "%s\n", fehler.what());
        return 1;
    }
    // Lookups the store kept but did not store would be lost when the child exits, so they fail
    // the run.
    if (AnzahlAusstehende() != 0) {
        std::fprintf(stderr, "%lld lookups were kept unlearned\n", qlonglong(AnzahlAusstehende()));
        return 6;
    }
    // The store is closed before the message service is removed, so any box shown while closing is
    // still counted.
    SchliesseSprachdatei();
    Dialoge::setzeMeldungsDienst(nullptr);
    return melder.texte.isEmpty() ? 0 : 3;
}

// Reads one trimmed line and waits up to 120 s for each chunk. On timeout or process end it
// returns an empty array, unless a last line arrived with the end.
QByteArray naechsteZeile(QProcess &p)
{
    while (!p.canReadLine()) {
        if (p.state() == QProcess::NotRunning || !p.waitForReadyRead(120000))
            return p.canReadLine() ? p.readLine().trimmed() : QByteArray();
    }
    return p.readLine().trimmed();
}

} // namespace

class TstServerSpeicher : public QObject
{
    Q_OBJECT

    PgCluster m_cluster;
    // Holds the file stores; each test row gets a new file in it.
    QTemporaryDir m_ordner;
    Melder m_melder;
    // Numbers the file names: the first store is Sprache1.mdb, the next Sprache2.mdb, and so on.
    int m_dateien = 0;

    // A new empty store of the engine ("datei" or "server") with the rows given; its target.
    QString neuerSpeicher(const QString &art, const QList<std::pair<QString, Werte>> &zeilen = {})
    {
        // A server store is a new database in the shared cluster, and a file store is a new file.
        // Failure in either case, or in creating the schema, aborts the whole run through qFatal.
        QString ziel;
        std::unique_ptr<Datenbank::Datei> db;
        if (art == QLatin1String("server")) {
            ziel = m_cluster.neueDatenbank();
            if (ziel.isEmpty())
                qFatal("%s", qPrintable(m_cluster.fehler()));
            db = Datenbank::Server::Verbinde(ziel);
        } else {
            ziel = m_ordner.filePath(QStringLiteral("Sprache%1.mdb").arg(++m_dateien));
            db = Datenbank::Datei::Anlegen(ziel);
        }
        QString grund;
        // The tables must exist before the given rows can be added.
        if (!Schema::legeAn(*db, &grund))
            qFatal("schema: %s", qPrintable(grund));
        for (const auto &[tabelle, werte] : zeilen)
            zeile(*db, tabelle, werte);
        return ziel;
    }

    // Only the column is declared; each _data function adds the "datei" and "server" rows itself.
    static void beideEngines()
    {
        QTest::addColumn<QString>("art");
    }

private slots:
    // One cluster serves every test. The message service is installed first, so every box shown in
    // any test is captured.
    void initTestCase()
    {
        QVERIFY(m_ordner.isValid());
        QVERIFY2(m_cluster.start(), qPrintable(m_cluster.fehler()));
        Dialoge::setzeMeldungsDienst(&m_melder);
    }
    // Runs after each test function. Closing the store and forgetting kept lookups means the next
    // one starts without state; any box shown fails the test and lists its text.
    void cleanup()
    {
        SchliesseSprachdatei();
        VergissAusstehende();
        QVERIFY2(m_melder.texte.isEmpty(), qPrintable(m_melder.texte.join(QLatin1Char('\n'))));
    }
    void cleanupTestCase()
    {
        Dialoge::setzeMeldungsDienst(nullptr);
        m_cluster.stoppe();
    }

    // Lookups of texts and messages with and without learning; each row on both engines.
    void nachschlagen_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<bool>("meldung");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("lernen");
        QTest::addColumn<QString>("gruppe");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("erwartet");
        QTest::addColumn<int>("zeilen");        // rows of the table afterwards
        QTest::addColumn<QVariant>("update");   // "Update" of the row afterwards
        // A key of 60 letters, used as both group and ID to exercise SchneideAufBreite.
        const QString lang(60, QLatin1Char('k'));
        // Each case runs on both engines; the row names get a "datei: " or "server: " prefix.
        for (const QString &art : {QStringLiteral("datei"), QStringLiteral("server")}) {
            // Adds a named row and fills its first column with the engine.
            auto zeileNeu = [&](const char *name) -> QTestData & { return QTest::addRow("%s: %s", qPrintable(art), name) << art; };
            // The expected answers show code picking the Text_<code> column: code 3 gives Text_3,
            // "Ciao".
            zeileNeu("translation") << false << 3 << true << "Texte" << "Hallo" << "Hallo" << "Ciao" << 2 << QVariant(1);
            // Group and ID differ from the stored row only in ASCII case. The row is still found,
            // so no row is added.
            zeileNeu("key in other ASCII case") << false << 3 << false << "TEXTE" << "hallo" << "Hallo" << "Ciao" << 2
                                                << QVariant(1);
            // "ÄNDERN" is not matched to the stored "ändern", because only ASCII letters are
            // compared without case. The caller's text comes back, and falte finds no row, so
            // "Update" is invalid.
            zeileNeu("umlaut key in other case") << false << 3 << false << "Texte" << "ÄNDERN" << "Ändern"
                                                 << "Ändern" << 2 << QVariant();
            zeileNeu("umlaut key as stored") << false << 3 << false << "Texte" << "ändern" << "Ändern"
                                             << "Cambiare" << 2 << QVariant(1);
            // The row has no Text_2, so the caller's text is the answer.
            zeileNeu("no translation: German column") << false << 2 << true << "Texte" << "Hallo" << "Hallo"
                                                      << "Hallo" << 2 << QVariant(1);
            zeileNeu("unknown, not learning") << false << 2 << false << "Texte" << "Neu" << "Neu" << "Neu" << 2
                                              << QVariant();
            // The same miss with learning adds a third row, whose Update is 1.
            zeileNeu("unknown, learned") << false << 2 << true << "Texte" << "Neu" << "Neu" << "Neu" << 3
                                         << QVariant(1);
            // Code 1 with a changed German text updates the existing row: the count stays 2 and
            // Update goes from 1 to 2.
            zeileNeu("new German source") << false << 1 << true << "Texte" << "Hallo" << "Hallo Welt"
                                          << "Hallo Welt" << 2 << QVariant(2);
            zeileNeu("long key learned under its cut form") << false << 1 << true << lang << lang << "Lang"
                                                            << "Lang" << 3 << QVariant(1);
            // No Meldung row has this group and ID. The answer comes from the row whose Text_1 is
            // "Datei fehlt", and a second row is learned.
            zeileNeu("message borrows translations") << true << 3 << true << "MSG" << "10004" << "Datei fehlt"
                                                     << "File mancante" << 2 << QVariant(1);
            // "andere" matches the stored "Andere" without case, so the table keeps its one row.
            zeileNeu("message found") << true << 2 << true << "andere" << "7" << "Datei fehlt"
                                      << "Fichier manquant" << 1 << QVariant(1);
        }
    }
    void nachschlagen()
    {
        QFETCH(QString, art);
        QFETCH(bool, meldung);
        QFETCH(int, code);
        QFETCH(bool, lernen);
        QFETCH(QString, gruppe);
        QFETCH(QString, id);
        QFETCH(QString, text);
        QFETCH(QString, erwartet);
        QFETCH(int, zeilen);
        QFETCH(QVariant, update);
        // Every case starts from the same three rows: two texts and one message with titles.
        const QString ziel = neuerSpeicher(
            art, {{QStringLiteral("Texte"), {{"Gruppe", "Texte"}, {"ID", "Hallo"}, {"Text_1", "Hallo"},
                                             {"Text_3", "Ciao"}, {"Update", 1}}},
                  {QStringLiteral("Texte"), {{"Gruppe", "Texte"}, {"ID", "ändern"}, {"Text_1", "Ändern"},
                                             {"Text_3", "Cambiare"}, {"Update", 1}}},
                  {QStringLiteral("Meldung"), {{"Gruppe", "Andere"}, {"ID", "7"}, {"Text_1", "Datei fehlt"},
                                               {"Text_2", "Fichier manquant"}, {"Text_3", "File mancante"},
                                               {"Titel_1", "Fehler"}, {"Titel_3", "Errore"}, {"Update", 1}}}});
        QVERIFY(oeffneStore(ziel));
        QString titel;
        // Twice: the second answer comes from what the cursor remembers.
        for (int i = 0; i < 2; ++i) {
            QString t = text;
            // Reset on each pass, so the check after the loop sees what the second lookup wrote.
            titel = QStringLiteral("Fehler");
            qint32 hilfe = 0;
            if (meldung)
                SucheMeldung(code, lernen, gruppe, id, t, titel, hilfe);
            else
                SucheText(code, lernen, gruppe, id, t);
            QCOMPARE(t, erwartet);
        }
        if (meldung && code == 3)
            QCOMPARE(titel, QStringLiteral("Errore"));
        // Closed before counting, so the store's connection has let go and abfrage reads through
        // its own.
        SchliesseSprachdatei();
        const QString tabelle = meldung ? QStringLiteral("Meldung") : QStringLiteral("Texte");
        QCOMPARE(abfrage(ziel, QStringLiteral("SELECT count(*) FROM \"%1\"").arg(tabelle)).first().first().toInt(), zeilen);
        // The row of the key, its ASCII letters compared without case.
        auto falte = [](QString t) {
            for (QChar &c : t)
                if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                    c = QChar(c.unicode() + 32);
            return t;
        };
        QVariant gefunden;
        for (const QVariantList &z : abfrage(ziel, QStringLiteral("SELECT \"Gruppe\", \"ID\", \"Update\" FROM \"%1\"").arg(tabelle))) {
            // Keys are compared in the shortened form SchneideAufBreite gives, so a long key is
            // found under its cut form. If several rows match, the last one wins.
            if (falte(z.at(0).toString()) == falte(SchneideAufBreite(gruppe, Schema::BreiteSchluessel))
                && falte(z.at(1).toString()) == falte(SchneideAufBreite(id, Schema::BreiteSchluessel)))
                gefunden = z.at(2);
        }
        QCOMPARE(gefunden, update);
    }

    // Tips (a join ordered without regard to case), replacement rules and the general commands.
    void tipsRegelnBefehle_data()
    {
        beideEngines();
        QTest::newRow("datei") << "datei";
        QTest::newRow("server") << "server";
    }
    void tipsRegelnBefehle()
    {
        QFETCH(QString, art);
        // Two tip groups in language 2, with one tip in each. The group with Zähler 1 is inserted
        // first.
        const QString ziel = neuerSpeicher(
            art, {{QStringLiteral("TipGruppe"), {{"Zähler", 1}, {"Sprache", 2}, {"Bezeichnung", "b-Gruppe"}, {"Reihenfolge", 1}}},
                  {QStringLiteral("TipGruppe"), {{"Zähler", 2}, {"Sprache", 2}, {"Bezeichnung", "A-Gruppe"}, {"Reihenfolge", 1}}},
                  {QStringLiteral("Tip"), {{"Zähler", 10}, {"FK_TipGruppe", 1}, {"Bezeichnung", "zweiter"}, {"Reihenfolge", 1},
                                           {"Text", "Text zehn"}, {"Option", ""}}},
                  {QStringLiteral("Tip"), {{"Zähler", 11}, {"FK_TipGruppe", 2}, {"Bezeichnung", "erster"}, {"Reihenfolge", 1},
                                           {"Text", "Text elf"}, {"Option", ""}}},
                  {QStringLiteral("Ersetzen"), {{"ID", 3}, {"Reihenfolge", 2}, {"Ersetze_2", "zwei"}, {"Durch_2", "deux"}}},
                  {QStringLiteral("Ersetzen"), {{"ID", 3}, {"Reihenfolge", 1}, {"Ersetze_2", "eins"}, {"Durch_2", "un"}}},
                  {QStringLiteral("Texte"), {{"Gruppe", "CommandAllgemein"}, {"ID", "ok"}, {"Text_1", "OK"},
                                             {"Text_2", "D'accord"}}}});
        QVERIFY(oeffneStore(ziel, false));
        // Language 2 is the only language the fixture uses.
        const TipListe tips = GibTipListe(2, QString());
        // Sorted by name rather than by Zähler, so group 2 ("A-Gruppe") comes before group 1.
        QCOMPARE(tips[0], (QStringList{"A-Gruppe", "b-Gruppe"}));
        // The tips follow their groups' order: tip 11 of group 2 comes first, and each Zähler is
        // written with a leading space.
        QCOMPARE(tips[2], (QStringList{" 11", " 10"}));
        QCOMPARE(GibTipText(10), QStringLiteral("Text zehn"));
        // An unknown Zähler gives an empty text.
        QCOMPARE(GibTipText(99), QString());
        // Both rules of ID 3 are loaded.
        const ErsetzenRegelTabelle regeln = LadeErsetzenRegeln(3);
        QCOMPARE(regeln.size(), 2);
        // Ordered by Reihenfolge, so the rule inserted second comes first. Index 1 holds the
        // values of the _2 columns.
        QCOMPARE(regeln.at(0).ersetze[1], QStringLiteral("eins"));
        QCOMPARE(regeln.at(1).durch[1], QStringLiteral("deux"));
        // The one inserted row sits at index 1. Its Text_1 is at [0], its Text_2 at [2], and [3]
        // is empty.
        const AllgemeineBefehlsTabelle befehle = LadeAllgemeineBefehle();
        QCOMPARE(befehle.size(), 2);
        QCOMPARE(befehle.at(1)[0], QStringLiteral("OK"));
        QCOMPARE(befehle.at(1)[2], QStringLiteral("D'accord"));
        QCOMPARE(befehle.at(1)[3], QString());
        // Opened for reading only, nothing is learned.
        QVERIFY(!SprachdateiLernbar());
    }

    // Rows learned during one turn of the event loop are stored together at
    // its end, and another connection then sees every one of them.
    void lernenInEinerRunde_data()
    {
        beideEngines();
        QTest::newRow("datei") << "datei";
        QTest::newRow("server") << "server";
    }
    void lernenInEinerRunde()
    {
        QFETCH(QString, art);
        // The store starts with one row, G/da.
        const QString ziel = neuerSpeicher(art, {{QStringLiteral("Texte"), {{"Gruppe", "G"}, {"ID", "da"}, {"Text_1", "Da"}}}});
        QVERIFY(oeffneStore(ziel));
        // Another client adds one of the keys; the lookup takes its row up. On
        // the server it does so while the turn's transaction is open (on the
        // file it would wait for that transaction's lock).
        auto fremd = [&] {
            zeile(*verbinde(ziel), QStringLiteral("Texte"), {{"Gruppe", "g"}, {"ID", "K3"}, {"Text_1", "Fremd"}});
        };
        // On the file the row is added before the turn starts.
        if (art == QLatin1String("datei"))
            fremd();
        QEventLoop schleife;
        QString fehler, antwort;
        // A zero timer runs the lookups inside one turn of the event loop.
        QTimer::singleShot(0, &schleife, [&] {
            try {
                for (int i = 0; i < 3; ++i) {
                    QString text = QStringLiteral("Text %1").arg(i);
                    SucheText(1, true, QStringLiteral("G"), QStringLiteral("k%1").arg(i), text);
                }
                if (art == QLatin1String("server"))
                    fremd();
                antwort = QStringLiteral("Text 3");
                // Code 2 finds the other client's row. That row has no Text_2, so the caller's
                // text stays and no sixth row is learned.
                SucheText(2, true, QStringLiteral("G"), QStringLiteral("k3"), antwort);
            } catch (const std::exception &f) {
                fehler = QString::fromLocal8Bit(f.what());
            }
            schleife.quit();
        });
        schleife.exec();
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
        // Found, and its German source follows the caller's.
        QCOMPARE(antwort, QStringLiteral("Text 3"));
        auto anzahl = [&] {
            return abfrage(ziel, QStringLiteral("SELECT count(*) FROM \"Texte\"")).first().first().toInt();
        };
        // Polls for up to 5 s because the rows are stored only at the end of the turn. The five
        // rows are da, k0, k1, k2 and K3.
        QTRY_COMPARE_WITH_TIMEOUT(anzahl(), 5, 5000);
        QCOMPARE(AnzahlAusstehende(), 0);
    }

    // A server that is missing, refuses, or holds no language file does not open.
    void serverOeffnen_data()
    {
        QTest::addColumn<QString>("verbindung");
        QTest::newRow("no server") << "host=/nonexistent dbname=x";
        QTest::newRow("malformed") << "host=";
        // An empty value stands for a new database in the cluster that has no tables.
        QTest::newRow("database without the tables") << "";
    }
    void serverOeffnen()
    {
        QFETCH(QString, verbindung);
        if (verbindung.isEmpty())
            verbindung = m_cluster.neueDatenbank();
        // The row value "host=" is replaced by a connection string with an unclosed quote.
        if (verbindung == QLatin1String("host="))
            verbindung = QStringLiteral("host='unclosed");
        // Any warning the failed open logs is accepted, because "." matches every message.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".")));
        QVERIFY(!OeffneServer(verbindung, QStringLiteral("KolviUser")));
        QVERIFY(!SprachdateiOffen());
        // With no store open, a lookup leaves the caller's text unchanged.
        QString text = QStringLiteral("Deutsch");
        SucheText(2, true, QStringLiteral("G"), QStringLiteral("1"), text);
        QCOMPARE(text, QStringLiteral("Deutsch"));
    }

    // A password in the setting is not used, and the log line does not show it.
    void passwortImText()
    {
        const QString ziel = neuerSpeicher(QStringLiteral("server"));
        // Expects a warning that mentions the password as ignored. The lookahead at the start
        // rejects any line that contains "geheim".
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^(?!.*geheim).*password.*ignored")));
        // The open still succeeds with the password appended.
        QVERIFY(OeffneServer(ziel + QStringLiteral(" password=geheim"), QString()));
        QVERIFY(!DbSprache()->Pfad().contains(QLatin1String("geheim")));
    }

    // Four processes learn into one server database at once, each its own
    // texts and a share of common ones: no row is lost, none doubled, no error.
    void vierProzesse()
    {
        const QString ziel = neuerSpeicher(QStringLiteral("server"));
        // This process has looked for two of the texts before the others learn them.
        QVERIFY(oeffneStore(ziel, false));
        auto suche = [](const QString &id) {
            QString text = QStringLiteral("nicht gelernt");
            SucheText(2, false, Gruppe, id, text);
            return text;
        };
        QCOMPARE(suche(QStringLiteral("A-7")), QStringLiteral("nicht gelernt"));
        QCOMPARE(suche(QStringLiteral("gemeinsam-3")), QStringLiteral("nicht gelernt"));
        // With 300 each, 4 × 300 own rows plus 300 / 5 = 60 common rows are expected, 1260 in all.
        const int anzahl = 300;
        QList<QProcess *> prozesse;
        for (const char *praefix : {"A", "B", "C", "D"}) {
            // Parented to the test, so processes left behind by an early failed check are deleted
            // with it.
            auto *p = new QProcess(this);
            // Starts this same program, which main sends into lerne because of "--lerne".
            p->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--lerne"), ziel, QString::fromLatin1(praefix), QString::number(anzahl)});
            prozesse << p;
        }
        // Every child must report ready before any gets the start line, so all four learn at once.
        for (QProcess *p : prozesse)
            QCOMPARE(naechsteZeile(*p), QByteArray("bereit"));
        for (QProcess *p : prozesse)
            p->write("los\n");
        for (QProcess *p : prozesse) {
            QVERIFY(p->waitForFinished(600000));
            // A child's standard error becomes the failure message.
            QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0, p->readAllStandardError().constData());
            delete p;
        }
        const auto zeilen = abfrage(ziel, QStringLiteral("SELECT \"ID\", \"Text_1\", \"Update\" FROM \"Texte\" "
                                                         "WHERE \"Gruppe\" = ?1"),
                                    {Gruppe});
        QCOMPARE(zeilen.size(), 4 * anzahl + anzahl / 5);
        QSet<QString> schluessel;
        static const QRegularExpression eigen(QStringLiteral("^([A-D])-(\\d+)$"));
        static const QRegularExpression gemeinsam(QStringLiteral("^gemeinsam-(\\d+)$"));
        for (const QVariantList &z : zeilen) {
            const QString id = z.at(0).toString();
            // Lowercased, so a set as large as the row list means that no two rows differ only in
            // case.
            schluessel.insert(id.toLower());
            // Update 1 on every row means each was written once and never updated by a second
            // learner.
            QCOMPARE(z.at(2), QVariant(1));
            if (const auto m = eigen.match(id); m.hasMatch())
                QCOMPARE(z.at(1).toString(), QStringLiteral("%1 Text %2").arg(m.captured(1), m.captured(2)));
            else if (const auto g = gemeinsam.match(id); g.hasMatch())
                QCOMPARE(z.at(1).toString(), QStringLiteral("Gemeinsam %1").arg(g.captured(1)));
            else
                QFAIL(qPrintable(id));
        }
        QCOMPARE(schluessel.size(), zeilen.size());
        // What this process remembered not finding is found now.
        QTRY_COMPARE_WITH_TIMEOUT(suche(QStringLiteral("A-7")), QStringLiteral("A Text 7"), 5000);
        QCOMPARE(suche(QStringLiteral("gemeinsam-3")), QStringLiteral("Gemeinsam 3"));
    }

    // The server stops during lookups: they answer the caller's German text
    // and keep what they would learn; when it is back the store reconnects,
    // translates again and stores what it kept.
    void serverStopptUndKommtWieder()
    {
        // A cluster of its own, so stopping it leaves the shared one running for the other tests.
        PgCluster eigener;
        QVERIFY2(eigener.start(), qPrintable(eigener.fehler()));
        QVERIFY(eigener.psql(QStringLiteral("CREATE DATABASE s")));
        const QString ziel = eigener.verbindung(QStringLiteral("s"));
        {
            auto db = Datenbank::Server::Verbinde(ziel);
            QVERIFY(Schema::legeAn(*db));
            zeile(*db, QStringLiteral("Texte"), {{"Gruppe", "G"}, {"ID", "1"}, {"Text_1", "Eins"}, {"Text_2", "Un"}});
        }
        // The short retry period applies only while the store opens; the default is restored right
        // after.
        Datenbank::Server::SetzeWiederholFrist(200);
        QVERIFY(OeffneServer(ziel, QString()));
        Datenbank::Server::SetzeWiederholFrist(Datenbank::Server::WiederholFrist);
        auto suche = [](const QString &id, const QString &deutsch) {
            QString text = deutsch;
            SucheText(2, true, QStringLiteral("G"), id, text);
            return text;
        };
        // Code 2 reads Text_2, so the answer is "Un".
        QCOMPARE(suche(QStringLiteral("1"), QStringLiteral("Eins")), QStringLiteral("Un"));

        QVERIFY(eigener.stoppe());
        // While the server is down, each learning lookup returns the caller's text, and the store
        // keeps all five.
        for (int i = 0; i < 5; ++i) {
            const QString id = QStringLiteral("neu-%1").arg(i);
            QCOMPARE(suche(id, QStringLiteral("Neu %1").arg(i)), QStringLiteral("Neu %1").arg(i));
        }
        QCOMPARE(AnzahlAusstehende(), 5);

        QVERIFY2(eigener.start(), qPrintable(eigener.fehler()));
        // Polls for up to 10 s while the store reconnects after the restart.
        QTRY_COMPARE_WITH_TIMEOUT(suche(QStringLiteral("1"), QStringLiteral("Eins")), QStringLiteral("Un"), 10000);
        // The next learning lookup stores what was kept first.
        QCOMPARE(suche(QStringLiteral("neu-5"), QStringLiteral("Neu 5")), QStringLiteral("Neu 5"));
        QCOMPARE(AnzahlAusstehende(), 0);
        SchliesseSprachdatei();
        const auto zeilen = abfrage(ziel, QStringLiteral("SELECT \"ID\", \"Text_1\" FROM \"Texte\" WHERE \"ID\" LIKE 'neu-%' "
                                                         "ORDER BY \"ID\""));
        QCOMPARE(zeilen.size(), 6);
        // Ordered by ID, so neu-0 comes first.
        QCOMPARE(zeilen.first(), (QVariantList{"neu-0", "Neu 0"}));
    }
};

int main(int argc, char **argv)
{
    // A child started with "--lerne" runs the learning path instead of the tests.
    if (argc >= 2 && qstrcmp(argv[1], "--lerne") == 0)
        return lerne(argc, argv);
    QCoreApplication app(argc, argv);
    TstServerSpeicher test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_serverspeicher.moc"
