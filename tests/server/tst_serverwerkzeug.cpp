// The tool's command `kopieren`: a language file to a server database and
// back, row for row; a target with rows is replaced only when asked.

#include "lexaro/store/schema.h"
#include "platform/datenbank/server.h"
#include "tools/sprachdatei/kopie.h"
#include "pgcluster.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Datenbank;
using Werte = QList<std::pair<QString, QVariant>>;

namespace {

// Every row of every table, in stored order, each as its values by field name.
QList<QVariantList> inhalt(const QString &ort)
{
    // The same reader serves both kinds of target: istServer chooses between a server connection
    // and a file. This lets a file and a database be compared row for row.
    auto db = Tervani::SprachdateiKopie::istServer(ort) ? Server::Verbinde(ort) : Datei::Oeffne(ort);
    QList<QVariantList> alle;
    for (const QString &tabelle : Lexaro::Schema::tabellen()) {
        // Rows are read in rowid order on both kinds of target, so two copies compare in the order
        // their rows were stored.
        auto s = db->OpenSnapshot(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(tabelle));
        QStringList namen = s->FeldNamen();
        // The field names are sorted, so the column order a backend reports does not matter. Each
        // row becomes the table name followed by pairs of name and value, for example [Texte,
        // Gruppe, Sprache, ID, 1, ...].
        namen.sort();
        for (; !s->Eof(); s->MoveNext()) {
            QVariantList z{tabelle};
            for (const QString &n : namen)
                z << n << s->Fields(n).Wert();
            alle << z;
        }
    }
    return alle;
}

// The rows of the translation state table, each as one text, sorted; empty
// when the table is missing.
QStringList staende(const QString &ort)
{
    auto db = Tervani::SprachdateiKopie::istServer(ort) ? Server::Verbinde(ort) : Datei::Oeffne(ort);
    // A file without this table yields the same empty list as a table with no rows.
    if (!db->Tabellen().contains(QStringLiteral("Uebersetzungsstand")))
        return {};
    auto s = db->OpenSnapshot(QStringLiteral("SELECT \"Tabelle\", \"Gruppe\", \"ID\", \"Feld\", \"Sprache\", "
                                             "\"Quelle\", \"Fertig\" FROM \"Uebersetzungsstand\""));
    QStringList zeilen;
    for (; !s->Eof(); s->MoveNext()) {
        QStringList z;
        for (const QString &n : s->FeldNamen()) {
            const QVariant w = s->Fields(n).Wert();
            // Nulls are written as "<null>", so they cannot be mistaken for empty texts.
            z << (w.isValid() ? w.toString() : QStringLiteral("<null>"));
        }
        zeilen << z.join(QLatin1Char('|'));
    }
    // The query has no ORDER BY, so the lines are sorted to make the two sources comparable.
    zeilen.sort();
    return zeilen;
}

// Result of one run of the tool. The code stays -1 when the process did not finish normally.
struct Lauf {
    int code = -1;
    QByteArray ausgabe;
    QByteArray fehler;
};

// Runs the tool built as SPRACHDATEI_PROGRAMM and waits for it at most 60 seconds.
Lauf laufe(const QStringList &argumente)
{
    QProcess p;
    p.start(QStringLiteral(SPRACHDATEI_PROGRAMM), argumente);
    Lauf l;
    // On a timeout or crash, the result keeps code -1 and empty output, and callers check for that
    // value.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return l;
    l.code = p.exitCode();
    l.ausgabe = p.readAllStandardOutput();
    l.fehler = p.readAllStandardError();
    return l;
}

// A file that cannot be opened reads as an empty array.
QByteArray lies(const QString &pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Every test uses the cluster and the temporary folder. beispiel() builds the source file once and
// hands out the same path afterwards.
class TstServerWerkzeug : public QObject
{
    Q_OBJECT

    PgCluster m_cluster;
    // Holds every file the tests write. The folder is removed when the test object is destroyed.
    QTemporaryDir m_ordner;

    // A language file with rows in every table: umlauts, a full-width text, fields without value.
    QString beispiel()
    {
        const QString pfad = m_ordner.filePath(QStringLiteral("Quelle.mdb"));
        // Later calls reuse the file built the first time. Tests only copy it or read it, so every
        // test compares against the same rows.
        if (QFile::exists(pfad))
            return pfad;
        auto db = Datei::Anlegen(pfad);
        if (!Lexaro::Schema::legeAn(*db))
            qFatal("schema");
        // There are seven rows in six tables, with Texte holding two; hinUndZurueck counts on both
        // numbers. The rows cover a 255-character ß text, a 3000-character text, a quote-laden SQL
        // fragment that must be stored literally, and FK_TipGruppe 3, which points at TipGruppe
        // Zähler 3.
        const QList<std::pair<QString, Werte>> zeilen{
            {"Bildschirm", {{"Gruppe", "frmHaupt"}, {"ID", "COMMAND_OK"}, {"Caption_1", "Über"}, {"Caption_2", "À propos"},
                            {"Tooltip_1", QString(255, QChar(u'ß'))}, {"HelpID_1", 500}, {"ListView", 0}, {"Update", 1}}},
            {"Meldung", {{"Gruppe", "MSG"}, {"ID", "10006"}, {"Text_1", "Sprachdatei ($$$$$) fehlt"}, {"Titel_1", "Fehler"},
                         {"HelpID_2", 7}, {"Update", 2}}},
            {"Texte", {{"Gruppe", "Sprache"}, {"ID", "1"}, {"Text_1", "deutsch"}, {"Text_5", "tysk"}}},
            {"Texte", {{"Gruppe", "Texte"}, {"ID", "Zitat"}, {"Text_1", "'; DROP TABLE \"Texte\"; --"}}},
            {"TipGruppe", {{"Zähler", 3}, {"Sprache", 1}, {"Bezeichnung", "Start"}, {"Reihenfolge", 1}}},
            {"Tip", {{"Zähler", 30}, {"FK_TipGruppe", 3}, {"Bezeichnung", "Erster"}, {"Reihenfolge", 1},
                     {"Text", QString(3000, QLatin1Char('x'))}, {"Option", "A"}}},
            {"Ersetzen", {{"ID", 1}, {"Reihenfolge", 1}, {"Ersetze_1", "Strasse"}, {"Durch_1", "Straße"}}},
        };
        // Each row is added through its own recordset, setting only the fields listed, so the
        // other fields stay without a value.
        for (const auto &[tabelle, werte] : zeilen) {
            auto rs = db->OpenRecordset(tabelle);
            rs->AddNew();
            for (const auto &[feld, wert] : werte)
                rs->Fields(feld).SetzeWert(wert);
            rs->Update();
        }
        return pfad;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_ordner.isValid());
        QVERIFY2(m_cluster.start(), qPrintable(m_cluster.fehler()));
    }
    void cleanupTestCase() { m_cluster.stoppe(); }

    void istServer_data()
    {
        QTest::addColumn<QString>("ort");
        QTest::addColumn<bool>("server");
        QTest::newRow("path") << "/daten/KolviSpr.MDB" << false;
        QTest::newRow("relative path") << "KolviSpr.MDB" << false;
        QTest::newRow("key string") << "host=db dbname=sprache" << true;
        QTest::newRow("address") << "postgresql://db/sprache" << true;
    }
    void istServer()
    {
        QFETCH(QString, ort);
        QFETCH(bool, server);
        QCOMPARE(Tervani::SprachdateiKopie::istServer(ort), server);
    }

    // File to server to file: every row and value arrives as it was.
    void hinUndZurueck()
    {
        const QString quelle = beispiel();
        const QString server = m_cluster.neueDatenbank();
        const QString zurueck = m_ordner.filePath(QStringLiteral("Zurueck.mdb"));
        // kopiere returns one (table, row count) pair for each table: six pairs, with Texte third,
        // carrying its two rows.
        const auto hin = Tervani::SprachdateiKopie::kopiere(quelle, server, false);
        QCOMPARE(hin.size(), 6);
        QCOMPARE(hin.at(2), (std::pair<QString, int>{QStringLiteral("Texte"), 2}));
        QCOMPARE(inhalt(server), inhalt(quelle));
        Tervani::SprachdateiKopie::kopiere(server, zurueck, false);
        QCOMPARE(inhalt(zurueck), inhalt(quelle));
        // The equal comparisons above would also pass if both sides were empty, so the row count
        // is checked too.
        QCOMPARE(inhalt(quelle).size(), 7);
    }

    // The translators' states travel with the rows, through the program, to a
    // server and back; a replaced target keeps none the source lacks.
    void uebersetzungsstandKommtMit()
    {
        const QString datei = m_ordner.filePath(QStringLiteral("MitStand.mdb"));
        const QString csv = m_ordner.filePath(QStringLiteral("MitStand.csv"));
        QVERIFY(QFile::copy(beispiel(), datei));
        // An export followed by an import with --markierung-loeschen gives the file rows in
        // Uebersetzungsstand, and the check below requires that.
        for (const QStringList &schritt : {QStringList{"export", datei, csv}, QStringList{"import", datei, csv, "--markierung-loeschen"}}) {
            const Lauf l = laufe(schritt);
            QVERIFY2(l.code == 0, l.fehler.constData());
        }
        const QStringList vorher = staende(datei);
        QVERIFY(!vorher.isEmpty());

        const QString server = m_cluster.neueDatenbank();
        const QString zurueck = m_ordner.filePath(QStringLiteral("MitStandZurueck.mdb"));
        for (const QStringList &schritt : {QStringList{"kopieren", datei, server}, QStringList{"kopieren", server, zurueck}}) {
            const Lauf l = laufe(schritt);
            QVERIFY2(l.code == 0, l.fehler.constData());
            // Each copy must name the state table in its report on standard error.
            QVERIFY2(l.fehler.contains("Uebersetzungsstand"), l.fehler.constData());
        }
        QCOMPARE(staende(server), vorher);
        QCOMPARE(staende(zurueck), vorher);

        // The plain sample has no translation states, so replacing the server's rows from it must
        // leave the server with none.
        const Lauf ersetzt = laufe({"kopieren", beispiel(), server, "--ersetzen"});
        QVERIFY2(ersetzt.code == 0, ersetzt.fehler.constData());
        QCOMPARE(staende(server), QStringList());
        QCOMPARE(inhalt(server), inhalt(beispiel()));
    }

    // A target with rows is refused and stays as it was; --ersetzen replaces it.
    void zielMitZeilen_data()
    {
        QTest::addColumn<bool>("server");
        QTest::newRow("server database") << true;
        QTest::newRow("file") << false;
    }
    void zielMitZeilen()
    {
        QFETCH(bool, server);
        const QString quelle = beispiel();
        // File targets are named after the data row, so each row starts from a file of its own.
        const QString ziel = server ? m_cluster.neueDatenbank()
                                    : m_ordner.filePath(QStringLiteral("Ziel%1.mdb").arg(QTest::currentDataTag()));
        Tervani::SprachdateiKopie::kopiere(quelle, ziel, false);
        {
            auto db = server ? Server::Verbinde(ziel) : Datei::Oeffne(ziel);
            // After this edit the target no longer equals the source. A partial overwrite would
            // then show up in the comparison below.
            db->Execute(QStringLiteral("UPDATE \"Texte\" SET \"Text_2\" = 'eigen'"));
        }
        const auto vorher = inhalt(ziel);
        // Without the replace flag, copying into a target that has rows throws Tervani::Fehler and
        // must leave every row untouched.
        QVERIFY_THROWS_EXCEPTION(Tervani::Fehler, Tervani::SprachdateiKopie::kopiere(quelle, ziel, false));
        QCOMPARE(inhalt(ziel), vorher);
        Tervani::SprachdateiKopie::kopiere(quelle, ziel, true);
        QCOMPARE(inhalt(ziel), inhalt(quelle));
    }

    // The program: exit codes and what it reports.
    void programm_data()
    {
        QTest::addColumn<QStringList>("argumente");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("ausgabe");    // expected in standard output
        // The expected exit codes are 0 for success, 1 when the source cannot be read, and 2 for a
        // wrong call (a missing argument or an unknown option).
        QTest::newRow("to a server") << QStringList{"kopieren", "<quelle>", "<server>"} << 0 << QByteArray();
        QTest::newRow("missing source") << QStringList{"kopieren", "/nonexistent.mdb", "<server>"} << 1 << QByteArray();
        QTest::newRow("one argument") << QStringList{"kopieren", "<quelle>"} << 2 << QByteArray();
        QTest::newRow("unknown option") << QStringList{"kopieren", "<quelle>", "<server>", "--nie"} << 2 << QByteArray();
        // The other commands take a server as they take a file.
        QTest::newRow("list a server's table") << QStringList{"liste", "<kopie>", "Texte"} << 0
                                               << QByteArray("Sprache\t1\tdeutsch");
        // "SPRACHE" still finds the group "Sprache", and the output includes the language 5 text
        // "tysk".
        QTest::newRow("list one group, other letter case") << QStringList{"liste", "<kopie>", "Texte", "SPRACHE"} << 0
                                                           << QByteArray("tysk");
        QTest::newRow("export from a server") << QStringList{"export", "<kopie>", "<csv>"} << 0 << QByteArray();
    }
    void programm()
    {
        QFETCH(QStringList, argumente);
        QFETCH(int, code);
        QFETCH(QByteArray, ausgabe);
        argumente.replaceInStrings(QStringLiteral("<quelle>"), beispiel());
        // A new database is made for every data row, including rows that have no <server>
        // placeholder.
        argumente.replaceInStrings(QStringLiteral("<server>"), m_cluster.neueDatenbank());
        // <kopie> stands for a fresh database already filled from the sample file.
        if (argumente.contains(QStringLiteral("<kopie>"))) {
            const QString kopie = m_cluster.neueDatenbank();
            Tervani::SprachdateiKopie::kopiere(beispiel(), kopie, false);
            argumente.replaceInStrings(QStringLiteral("<kopie>"), kopie);
        }
        const QString csv = m_ordner.filePath(QStringLiteral("export.csv"));
        argumente.replaceInStrings(QStringLiteral("<csv>"), csv);
        QProcess p;
        p.start(QStringLiteral(SPRACHDATEI_PROGRAMM), argumente);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        const QByteArray meldung = p.readAllStandardError();
        const QByteArray stdout_ = p.readAllStandardOutput();
        QVERIFY2(p.exitCode() == code, meldung.constData());
        // A successful copy reports the two Texte rows on standard error.
        if (code == 0 && argumente.first() == QLatin1String("kopieren"))
            QVERIFY2(meldung.contains("Texte: 2"), meldung.constData());
        // An empty expectation is contained in any output, so it always passes.
        QVERIFY2(stdout_.contains(ausgabe), stdout_.constData());
        if (argumente.first() == QLatin1String("export")) {
            QFile f(csv);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray inhalt = f.readAll();
            // Each CSV line holds the table, group, ID and field name, followed by the language 1
            // and 2 values.
            QVERIFY2(inhalt.contains("Bildschirm,frmHaupt,COMMAND_OK,Caption,Über,À propos"), inhalt.constData());
        }
    }

    // Every command of the translators' exchange gives on a server what it
    // gives on a file: the same exit code and messages, the same exchange
    // file, and afterwards the same rows, the translation state included.
    // A step "<bearbeite> FILE FROM TO" edits a file the steps before wrote.
    void befehleWieAufDatei_data()
    {
        // Each data row is a list of tool calls plus <bearbeite> edits, run in order against both
        // the file and the server.
        QTest::addColumn<QList<QStringList>>("schritte");
        QTest::newRow("import") << QList<QStringList>{
            {"export", "<ort>", "<x>.csv"},
            {"<bearbeite>", "<x>.csv", ",À propos,", ",À propos de,"},
            {"import", "<ort>", "<x>.csv", "--markierung-loeschen"}};
        QTest::newRow("export-sprache po") << QList<QStringList>{{"export-sprache", "<ort>", "2", "<x>.po"}};
        QTest::newRow("export-sprache ts, open only") << QList<QStringList>{
            {"export-sprache", "<ort>", "5", "<x>.ts", "--nur-offen"}};
        QTest::newRow("import-sprache") << QList<QStringList>{
            {"export-sprache", "<ort>", "2", "<x>.po"},
            {"<bearbeite>", "<x>.po", "msgid \"deutsch\"\nmsgstr \"\"", "msgid \"deutsch\"\nmsgstr \"allemand\""},
            {"import-sprache", "<ort>", "2", "<x>.po"},
            {"export-sprache", "<ort>", "2", "<x>2.po"}};
        // The translation drops the $$$$$ placeholder, so import-sprache is expected to refuse it,
        // and the rows must stay as they were copied.
        QTest::newRow("import-sprache refused: placeholder lost") << QList<QStringList>{
            {"export-sprache", "<ort>", "3", "<x>.po"},
            {"<bearbeite>", "<x>.po", "msgid \"Sprachdatei ($$$$$) fehlt\"\nmsgstr \"\"",
             "msgid \"Sprachdatei ($$$$$) fehlt\"\nmsgstr \"File di lingua mancante\""},
            {"import-sprache", "<ort>", "3", "<x>.po"}};
        QTest::newRow("pruefen") << QList<QStringList>{{"pruefen", "<ort>"}};
        QTest::newRow("pruefen an exchange file") << QList<QStringList>{
            {"export-sprache", "<ort>", "4", "<x>.ts"}, {"pruefen", "<ort>", "4", "<x>.ts"}};
        QTest::newRow("ergaenzen, then its translations exported") << QList<QStringList>{
            {"ergaenzen", "<ort>"}, {"export-sprache", "<ort>", "2", "<x>.po"}, {"pruefen", "<ort>", "2"}};
    }
    void befehleWieAufDatei()
    {
        QFETCH(QList<QStringList>, schritte);
        const QString server = m_cluster.neueDatenbank();
        QVERIFY(!server.isEmpty());
        Tervani::SprachdateiKopie::kopiere(beispiel(), server, false);
        // The file is named as the database, so that exchange files name both alike.
        const QString name = QRegularExpression(QStringLiteral("dbname='?([A-Za-z0-9_]+)")).match(server).captured(1);
        QVERIFY(!name.isEmpty());
        QVERIFY(QDir(m_ordner.path()).mkpath(name));
        const QString datei = m_ordner.filePath(name + QLatin1Char('/') + name);
        QVERIFY(QFile::copy(beispiel(), datei));

        for (const QStringList &schritt : std::as_const(schritte)) {
            // Index 0 collects the file's results and index 1 the server's, in the order the loop
            // below visits the two targets.
            QList<QByteArray> ergebnisse[2];
            int n = 0;
            for (const QString &ort : {datei, server}) {
                // Each target writes its own exchange files, under name/datei or name/server, so
                // the runs cannot overwrite each other.
                const QString x = m_ordner.filePath(name + (ort == datei ? QStringLiteral("/datei") : QStringLiteral("/server")));
                QStringList argumente = schritt;
                argumente.replaceInStrings(QStringLiteral("<ort>"), ort);
                argumente.replaceInStrings(QStringLiteral("<x>"), x);
                // An edit works on the exchange file that this target's earlier step wrote, and
                // the text it replaces must be present there.
                if (argumente.first() == QLatin1String("<bearbeite>")) {
                    QByteArray inhalt = lies(argumente[1]);
                    const QByteArray alt = argumente[2].toUtf8();
                    QVERIFY2(inhalt.contains(alt), inhalt.constData());
                    inhalt.replace(alt, argumente[3].toUtf8());
                    QFile f(argumente[1]);
                    QVERIFY(f.open(QIODevice::WriteOnly));
                    f.write(inhalt);
                    continue;
                }
                Lauf l = laufe(argumente);
                // Code -1 means the tool timed out or crashed.
                QVERIFY2(l.code >= 0, qPrintable(schritt.join(QLatin1Char(' '))));
                // Only the refused import and the checks may end with an error.
                if (!QByteArray(QTest::currentDataTag()).contains("refused") && argumente.first() != QLatin1String("pruefen"))
                    QVERIFY2(l.code == 0, l.fehler.constData());
                for (QByteArray *text : {&l.fehler, &l.ausgabe})
                    text->replace(x.toUtf8(), "<x>").replace(ort.toUtf8(), "<ort>");
                ergebnisse[n] << QByteArray::number(l.code) << l.ausgabe << l.fehler;
                // A .po file carries the minute of its export, which two runs may straddle.
                static const QRegularExpression revision(QStringLiteral("PO-Revision-Date: [^\\\\\"]*"));
                // Arguments that begin with this target's prefix are the files the step wrote, and
                // their contents join the comparison.
                for (const QString &a : std::as_const(argumente))
                    if (a.startsWith(x))
                        ergebnisse[n] << QString::fromUtf8(lies(a)).replace(revision, QStringLiteral("PO-Revision-Date: <zeit>")).toUtf8();
                ++n;
            }
            // Each step must give the server the same code, output and files that it gave the
            // file.
            QCOMPARE(ergebnisse[1], ergebnisse[0]);
        }
        // After all steps, both targets must hold the same rows and the same translation states.
        QCOMPARE(inhalt(server), inhalt(datei));
        QCOMPARE(staende(server), staende(datei));
        // The edits reached the rows, or were refused on both.
        const QString tag = QString::fromUtf8(QTest::currentDataTag());
        const QList<QVariantList> zeilen = inhalt(server);
        // The edited CSV value must have reached a row on the server.
        if (tag == QLatin1String("import"))
            QVERIFY(std::any_of(zeilen.cbegin(), zeilen.cend(), [](const QVariantList &z) {
                return z.contains(QVariant(QStringLiteral("À propos de")));
            }));
        if (tag == QLatin1String("import-sprache"))
            QVERIFY(lies(m_ordner.filePath(name + QStringLiteral("/server2.po"))).contains("msgstr \"allemand\""));
        if (tag == QLatin1String("import") || tag == QLatin1String("import-sprache"))
            QVERIFY(!staende(server).isEmpty());
        // A refused import must leave no translation state behind, and the rows must stay exactly
        // as copied from the sample.
        if (tag.contains(QLatin1String("refused"))) {
            QVERIFY(staende(server).isEmpty());
            QCOMPARE(zeilen, inhalt(beispiel()));
        }
    }
};

QTEST_GUILESS_MAIN(TstServerWerkzeug)
#include "tst_serverwerkzeug.moc"
