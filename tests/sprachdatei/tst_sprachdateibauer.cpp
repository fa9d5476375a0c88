// SprachdateiBauer: what it writes is what the file holds (NULL apart from
// the empty text), and the target is either untouched or complete.

#include "tools/sprachdatei/sprachdateibauer.h"

#include "common/fehler.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

using Tervani::Fehler;
using Tervani::SprachdateiBauer;

namespace {

// The value of the first column of the first row of `sql`, or "<NULL>" / "<keine Zeile>".
QString einWert(const QString &datei, const QString &sql)
{
    // Each call opens its own read-only connection, so it reads only what is on disk at that
    // moment and can never change the file under test.
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(datei).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    QString ergebnis;
    // A failed prepare comes back as text starting with "<Fehler:" instead of stopping the test,
    // so the caller's QCOMPARE shows the SQLite message next to the expected value.
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        ergebnis = QStringLiteral("<Fehler: %1>").arg(QString::fromUtf8(sqlite3_errmsg(db)));
    else if (sqlite3_step(st) != SQLITE_ROW)
        ergebnis = QStringLiteral("<keine Zeile>");
    else if (sqlite3_column_type(st, 0) == SQLITE_NULL)
        ergebnis = QStringLiteral("<NULL>");
    else
        ergebnis = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    // The statement is finalized before the connection is closed, because SQLite will not close a
    // connection while one of its statements is still open.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ergebnis;
}

// Returns an empty array when the file cannot be opened, so here a missing file and an empty file
// compare equal.
QByteArray inhalt(const QString &datei)
{
    QFile f(datei);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestSprachdateiBauer : public QObject
{
    Q_OBJECT

private slots:
    void rundreise_data();
    void rundreise();
    void vorhandenesZiel();
    void ohneSpeichernBleibtNichts();
    void doppelterSchluesselWirdAbgewiesen();
    void ohneTabelle();
    void fehler();

private:
    // Shared by all slots of one test object; the rows of rundreise also share the single file
    // built inside it.
    QTemporaryDir m_ordner;
    // Stays empty until the first row of rundreise builds the file; the later rows of that slot
    // see it set and only query.
    QString m_datei;
};

// Each row pairs a query with the text einWert returns, so "<NULL>" expects an SQL NULL. The texts
// call passes {"Größe äöü ß €", ""} for ID 'leer', so Text_2 must be a text of length 0 and Text_3
// a NULL.
void TestSprachdateiBauer::rundreise_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("erwartet");

    QTest::newRow("Texte Sprache 1") << "SELECT Text_1 FROM Texte WHERE Gruppe='Sprache' AND ID='2'" << "französisch";
    QTest::newRow("Texte leer ist nicht NULL") << "SELECT typeof(Text_2) FROM Texte WHERE ID='leer'" << "text";
    QTest::newRow("Texte leer") << "SELECT length(Text_2) FROM Texte WHERE ID='leer'" << "0";
    QTest::newRow("Texte ausgelassen ist NULL") << "SELECT Text_3 FROM Texte WHERE ID='leer'" << "<NULL>";
    // Only four values were given for ID '2', so Text_5 receives none and stays NULL.
    QTest::newRow("Texte jenseits der gegebenen") << "SELECT Text_5 FROM Texte WHERE ID='2'" << "<NULL>";
    // The call for ID '2' passes no Update value, so the column is NULL. The call for 'leer' ends
    // in 1, and that value lands in Update.
    QTest::newRow("Texte Update ausgelassen") << "SELECT \"Update\" FROM Texte WHERE ID='2'" << "<NULL>";
    QTest::newRow("Texte Update") << "SELECT \"Update\" FROM Texte WHERE ID='leer'" << "1";
    // The query asks for 'SPRACHE' while the row was stored as 'Sprache', so the file has to
    // compare Gruppe without regard to letter case.
    QTest::newRow("Schlüssel ohne Rücksicht auf Groß/klein") << "SELECT Text_4 FROM Texte WHERE Gruppe='SPRACHE' AND ID='2'" << "francese";
    QTest::newRow("Meldung Titel 1") << "SELECT Titel_1 FROM Meldung WHERE Gruppe='MSG' AND ID='10004'" << "Achtung";
    // meldung received {500} as its help IDs, so HelpID_1 is 500 and HelpID_2, which was not
    // given, is NULL.
    QTest::newRow("Meldung HelpID 1") << "SELECT HelpID_1 FROM Meldung WHERE ID='10004'" << "500";
    QTest::newRow("Meldung HelpID 2 NULL") << "SELECT HelpID_2 FROM Meldung WHERE ID='10004'" << "<NULL>";
    QTest::newRow("Meldung Update") << "SELECT \"Update\" FROM Meldung WHERE ID='10004'" << "2";
    QTest::newRow("Meldung Zeilenumbruch") << "SELECT Text_2 FROM Meldung WHERE ID='10004'" << "Fichier\r\nmanquant";
    QTest::newRow("Bildschirm Caption") << "SELECT Caption_1 FROM Bildschirm WHERE ID='COMMAND_OK'" << "OK";
    QTest::newRow("Bildschirm Tooltip 1 NULL") << "SELECT Tooltip_1 FROM Bildschirm WHERE ID='COMMAND_OK'" << "<NULL>";
    QTest::newRow("Bildschirm Tooltip 2") << "SELECT Tooltip_2 FROM Bildschirm WHERE ID='COMMAND_OK'" << "Confirmer";
    // bildschirm received {0, 0, 7} as its help IDs, so the third one is 7, and the trailing 3 is
    // the ListView value.
    QTest::newRow("Bildschirm HelpID 3") << "SELECT HelpID_3 FROM Bildschirm WHERE ID='COMMAND_OK'" << "7";
    QTest::newRow("Bildschirm ListView") << "SELECT ListView FROM Bildschirm WHERE ID='COMMAND_OK'" << "3";
    // The three columns are joined into one value so that a single row checks tipGruppe(4, 2,
    // "Astuces", 1) as counter 4, Sprache 2, Reihenfolge 1.
    QTest::newRow("TipGruppe") << "SELECT Bezeichnung || '/' || Sprache || '/' || Reihenfolge FROM TipGruppe WHERE Zähler=4" << "Astuces/2/1";
    QTest::newRow("Tip Option") << "SELECT Option FROM Tip WHERE Zähler=40" << "ab";
    QTest::newRow("Tip Text NULL") << "SELECT Text FROM Tip WHERE Zähler=41" << "<NULL>";
    QTest::newRow("Tip Gruppe") << "SELECT FK_TipGruppe FROM Tip WHERE Zähler=41" << "4";
    QTest::newRow("Ersetzen") << "SELECT Ersetze_1 || '>' || Durch_1 FROM Ersetzen WHERE ID=1 AND Reihenfolge=2" << "sie>Sie";
    QTest::newRow("Ersetzen NULL") << "SELECT Durch_5 FROM Ersetzen WHERE ID=1" << "<NULL>";
    QTest::newRow("Umlaute") << "SELECT Text_1 FROM Texte WHERE ID='leer'" << "Größe äöü ß €";
}

void TestSprachdateiBauer::rundreise()
{
    // QtTest runs the data rows in order on the same object, so only the first row builds and
    // saves the file.
    if (m_datei.isEmpty()) {
        QVERIFY(m_ordner.isValid());
        m_datei = m_ordner.filePath(QStringLiteral("KolviSpr.MDB"));
        SprachdateiBauer bauer(m_datei);
        // The builder calls return the builder, so one chain fills every table. std::nullopt
        // leaves a cell NULL, and a trailing number is the Update value.
        bauer.text(QStringLiteral("Sprache"), QStringLiteral("2"), {"französisch", "français", std::nullopt, "francese"})
            .text(QStringLiteral("Sprache"), QStringLiteral("leer"), {"Größe äöü ß €", ""}, 1)
            .meldung(QStringLiteral("MSG"), QStringLiteral("10004"), {"Datei fehlt", "Fichier\r\nmanquant"},
                     {"Achtung"}, {500}, 2)
            .bildschirm(QStringLiteral("frmHaupt"), QStringLiteral("COMMAND_OK"), {"OK"},
                        {std::nullopt, "Confirmer"}, {0, 0, 7}, 3)
            .tipGruppe(4, 2, QStringLiteral("Astuces"), 1)
            .tip(40, 4, QStringLiteral("Premier"), 1, QStringLiteral("Texte"), QStringLiteral("ab"))
            .tip(41, 4, QStringLiteral("Second"), 2, std::nullopt, std::nullopt)
            .ersetzen(1, 2, {"sie"}, {"Sie"});
        bauer.speichern();
        // Exactly one file is left after saving, so speichern() leaves no temporary or journal
        // file beside the target.
        QCOMPARE(QDir(m_ordner.path()).entryList(QDir::Files), QStringList{QStringLiteral("KolviSpr.MDB")});
    }
    QFETCH(QString, sql);
    QFETCH(QString, erwartet);
    QCOMPARE(einWert(m_datei, sql), erwartet);
}

void TestSprachdateiBauer::vorhandenesZiel()
{
    // A folder of its own, so this slot does not depend on the file that rundreise builds.
    QTemporaryDir ordner;
    const QString ziel = ordner.filePath(QStringLiteral("Spr.MDB"));
    {
        QFile f(ziel);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("alt");
    }
    // By default the builder refuses a target that already exists, and it does so at construction;
    // the old bytes stay as they were.
    QVERIFY_THROWS_EXCEPTION(Fehler, SprachdateiBauer{ziel});
    QCOMPARE(inhalt(ziel), QByteArray("alt"));

    {
        // With Vorhanden::Ersetzen the constructor accepts the existing target, but the old bytes
        // remain until speichern() writes.
        SprachdateiBauer bauer(ziel, SprachdateiBauer::Vorhanden::Ersetzen);
        bauer.text(QStringLiteral("G"), QStringLiteral("1"), {"neu"});
        QCOMPARE(inhalt(ziel), QByteArray("alt")); // untouched until speichern()
        bauer.speichern();
        // After speichern() the builder is spent: any further row or a second save throws.
        QVERIFY_THROWS_EXCEPTION(Fehler, bauer.text(QStringLiteral("G"), QStringLiteral("2"), {"zu spät"}));
        QVERIFY_THROWS_EXCEPTION(Fehler, bauer.speichern());
    }
    // The query has no WHERE clause, so this check also relies on "neu" being the only row in
    // Texte: the old content was replaced completely.
    QCOMPARE(einWert(ziel, QStringLiteral("SELECT Text_1 FROM Texte")), QStringLiteral("neu"));
    QCOMPARE(QDir(ordner.path()).entryList(QDir::Files), QStringList{QStringLiteral("Spr.MDB")});
}

void TestSprachdateiBauer::ohneSpeichernBleibtNichts()
{
    QTemporaryDir ordner;
    {
        // The builder is destroyed at the end of this block without speichern().
        SprachdateiBauer bauer(ordner.filePath(QStringLiteral("Spr.MDB")));
        bauer.text(QStringLiteral("G"), QStringLiteral("1"), {"a"});
    }
    // QDir::Hidden is added so that hidden temporary or journal files would also be found.
    QVERIFY(QDir(ordner.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

void TestSprachdateiBauer::doppelterSchluesselWirdAbgewiesen()
{
    QTemporaryDir ordner;
    const QString ziel = ordner.filePath(QStringLiteral("Spr.MDB"));
    SprachdateiBauer bauer(ziel);
    bauer.text(QStringLiteral("Gruppe"), QStringLiteral("id1"), {"erste"});
    try {
        // The second key differs from the first only in letter case. The builder must reject it
        // with Datenbankfehler and name the key as it was passed in the call.
        bauer.text(QStringLiteral("GRUPPE"), QStringLiteral("ID1"), {"zweite"});
        QFAIL("a second row with the same key (other letter case) was accepted");
    } catch (const Fehler &f) {
        QCOMPARE(f.nummer(), int(Tervani::Datenbankfehler));
        QVERIFY2(f.beschreibung().contains(QLatin1String("GRUPPE/ID1")), qPrintable(f.beschreibung()));
    }
    // The builder stays usable after a rejected row, and the rejected row is not stored.
    bauer.text(QStringLiteral("Gruppe"), QStringLiteral("id2"), {"dritte"});
    bauer.speichern();
    // Rows are ordered by rowid, so "erste,dritte" shows both the insertion order and that
    // "zweite" never got in.
    QCOMPARE(einWert(ziel, QStringLiteral("SELECT group_concat(Text_1, ',') FROM (SELECT Text_1 FROM Texte ORDER BY rowid)")), QStringLiteral("erste,dritte"));
}

void TestSprachdateiBauer::ohneTabelle()
{
    QTemporaryDir ordner;
    const QString ziel = ordner.filePath(QStringLiteral("Spr.MDB"));
    SprachdateiBauer bauer(ziel);
    // The table name is given in lower case and still drops Texte. The text call before it also
    // ran without error.
    bauer.text(QStringLiteral("G"), QStringLiteral("1"), {"a"}).ohneTabelle(QStringLiteral("texte"));
    QVERIFY_THROWS_EXCEPTION(Fehler, bauer.text(QStringLiteral("G"), QStringLiteral("2"), {"b"}));
    // The SQLite schema table cannot be dropped through ohneTabelle.
    QVERIFY_THROWS_EXCEPTION(Fehler, bauer.ohneTabelle(QStringLiteral("sqlite_schema")));
    bauer.speichern();
    QCOMPARE(einWert(ziel, QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE type='table' AND name='Texte'")),
             QStringLiteral("0"));
    // Only Texte is gone, and five other tables remain.
    QCOMPARE(einWert(ziel, QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE type='table'")),
             QStringLiteral("5"));
}

void TestSprachdateiBauer::fehler()
{
    QTemporaryDir ordner;
    try {
        // A missing parent folder is reported as DateiNichtGefunden at construction, before any
        // row is added.
        SprachdateiBauer bauer(ordner.filePath(QStringLiteral("fehlt/Spr.MDB")));
        QFAIL("a file in a missing folder was accepted");
    } catch (const Fehler &f) {
        QCOMPARE(f.nummer(), int(Tervani::DateiNichtGefunden));
    }
    // A path that names an existing folder is refused as a target.
    QVERIFY_THROWS_EXCEPTION(Fehler, SprachdateiBauer{ordner.path()});
}

QTEST_GUILESS_MAIN(TestSprachdateiBauer)
#include "tst_sprachdateibauer.moc"
