// The engine layer on SQLite: fields, cursors, snapshots, workspaces, failures.

#include "platform/datenbank/datenbank.h"
#include "platform/datenbank/naht.h"
#include "platform/datenbank/pruefvermerk_p.h"

#include <algorithm>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace Datenbank;

namespace {

// The seam counts prepares and fails the first step of a statement whose SQL
// begins with `scheitertBei`.
struct Stoerung {
    // Counts every prepare that passes the seam. pruefungJeStand and vermerkAndererProzess reuse
    // it to count integrity checks instead.
    static inline int bereitet = 0;
    // An empty value means no statement fails. Otherwise it is matched as a prefix of the SQL text
    // that sqlite3_sql returns.
    static inline QByteArray scheitertBei;
    static inline int code = SQLITE_IOERR;

    // Forwards to sqlite3_prepare_v3 unchanged after counting. A count of 0 in
    // anweisungenWiederverwendet therefore means no statement was prepared anew.
    static int bereite(sqlite3 *db, const char *sql, int n, unsigned int f, sqlite3_stmt **s, const char **r)
    {
        ++bereitet;
        return sqlite3_prepare_v3(db, sql, n, f, s, r);
    }
    static int schritt(sqlite3_stmt *s)
    {
        // Returns the chosen code without stepping, so the statement never runs and the file stays
        // as it was before the step.
        if (!scheitertBei.isEmpty() && QByteArray(sqlite3_sql(s)).startsWith(scheitertBei))
            return code;
        return sqlite3_step(s);
    }
    // Ignores the flags asked for and opens read-only. oeffnenGestoert uses this to see how Oeffne
    // reacts to a file that can only be read.
    static int oeffneNurLesend(const char *datei, sqlite3 **db, int, const char *vfs)
    {
        return sqlite3_open_v2(datei, db, SQLITE_OPEN_READONLY, vfs);
    }
    // Reports SQLITE_CANTOPEN with a null handle, as if the file could not be opened at all.
    static int oeffneScheitert(const char *, sqlite3 **db, int, const char *)
    {
        *db = nullptr;
        return SQLITE_CANTOPEN;
    }

    // The counters are static and outlive each test, so they are reset here. Only prepare and step
    // are rerouted; tests that need the open hook set it themselves.
    Stoerung()
    {
        bereitet = 0;
        scheitertBei.clear();
        code = SQLITE_IOERR;
        Naht::aufrufe().bereite = bereite;
        Naht::aufrufe().schritt = schritt;
    }
    // Restores the seam when the guard leaves scope, so that a test which fails early leaves no
    // hook behind.
    ~Stoerung() { Naht::setzeZurueck(); }
};

// Counts the steps of statements that read a row of a table cursor (its
// seeks and the reload after Update), so a test can tell a remembered find
// from one read from the file.
struct Leser {
    static inline int schritte = 0;
    static int schritt(sqlite3_stmt *s)
    {
        // Only statements beginning with "SELECT rowid" count. These are the row reads of seeks
        // and the reload after Update, not snapshots or writes.
        if (QByteArray(sqlite3_sql(s)).startsWith("SELECT rowid"))
            ++schritte;
        return sqlite3_step(s);
    }
    Leser()
    {
        schritte = 0;
        Naht::aufrufe().schritt = schritt;
    }
    ~Leser() { Naht::setzeZurueck(); }
};

// Counts the reads of the file's data version by a read transaction of its own.
// (The first check after a seek from the file notes the WAL index header.)
struct VersionsLeser {
    static inline int schritte = 0;
    static int schritt(sqlite3_stmt *s)
    {
        if (!sqlite3_stmt_busy(s) && QByteArray(sqlite3_sql(s)).startsWith("PRAGMA data_version"))
            ++schritte;
        return sqlite3_step(s);
    }
    VersionsLeser()
    {
        schritte = 0;
        Naht::aufrufe().schritt = schritt;
    }
    ~VersionsLeser() { Naht::setzeZurueck(); }
};

// Runs statements on a connection of its own, as another process would.
void andereVerbindung(const QString &pfad, const QByteArray &sql)
{
    sqlite3 *db = nullptr;
    // Opens without SQLITE_OPEN_CREATE, so a wrong path fails instead of creating an empty file.
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(pfad).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    char *meldung = nullptr;
    const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &meldung);
    // The message is copied before sqlite3_free, so QVERIFY2 can still show the engine's error
    // text.
    const QByteArray text = meldung ? QByteArray(meldung) : QByteArray();
    sqlite3_free(meldung);
    sqlite3_close(db);
    // The result is checked only after close, so the connection is closed even when the statements
    // failed.
    QVERIFY2(rc == SQLITE_OK, text.constData());
}

// A text of the UTF-16 units given, valid or not.
QString zeichen(std::initializer_list<char16_t> einheiten)
{
    // Copies the units as they are, without validation, so lone surrogates reach the QString
    // unchanged.
    return QString(reinterpret_cast<const QChar *>(einheiten.begin()), qsizetype(einheiten.size()));
}

// Creates a file with a connection of its own and runs statements on it.
void andereVerbindungAnlegen(const QString &pfad, const QByteArray &sql)
{
    sqlite3 *db = nullptr;
    // Unlike andereVerbindung, this may create the file. That lets the raw connection choose the
    // file's encoding before any table exists.
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(pfad).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr),
             SQLITE_OK);
    const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    QCOMPARE(rc, SQLITE_OK);
}

int zeilenZahl(Datei &db, const QString &tabelle)
{
    // The count is aliased as n so that Fields("n") finds it. The table name is quoted, so names
    // with umlauts work.
    auto s = db.OpenSnapshot(QStringLiteral("SELECT COUNT(*) AS n FROM \"%1\"").arg(tabelle));
    return s->Fields(QStringLiteral("n")).Wert().toInt();
}

} // namespace

class TestDatenbank : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_ordner;
    // Gives every file made by the tests a name of its own inside the one temporary folder shared
    // by all tests.
    int m_nummer = 0;

    // A file with the rows G/A "alt" and G/B "zwei", in WAL mode or in its
    // rollback journal, opened for writing or read-only, with a cursor on its key.
    struct ZweiZeilen {
        // The rows are stored by a raw connection. Files from neueDatei are in WAL mode
        // (walUndGeschlossen checks this), so only the rollback case changes the journal mode, and
        // it does so before Datei opens the file.
        ZweiZeilen(const QString &pfad, bool wal, bool nurLesen)
        {
            andereVerbindung(pfad, "INSERT INTO \"Wort\" (\"Gruppe\", \"ID\", \"Text_1\") VALUES ('G', 'A', 'alt');"
                                   "INSERT INTO \"Wort\" (\"Gruppe\", \"ID\", \"Text_1\") VALUES ('G', 'B', 'zwei');");
            if (!wal)
                andereVerbindung(pfad, "PRAGMA journal_mode = DELETE");
            db = Datei::Oeffne(pfad, nurLesen ? Datei::Zugriff::NurLesen : Datei::Zugriff::Schreiben);
            rs = db->OpenRecordset(QStringLiteral("Wort"));
            // Index takes the name without the table prefix of the stored index, here
            // Wort_GruppeID.
            rs->Index(QStringLiteral("GruppeID"));
        }
        // Text_1 of key G/`id`, or "<keine>".
        QString suche(const char *id)
        {
            // An "=" seek takes one value per index column, two for GruppeID.
            rs->Seek(QStringLiteral("="), {QStringLiteral("G"), QString::fromLatin1(id)});
            return rs->NoMatch() ? QStringLiteral("<keine>") : rs->Fields(QStringLiteral("Text_1")).Wert().toString();
        }
        std::unique_ptr<Datei> db;
        std::unique_ptr<TabellenCursor> rs;
    };

    // A new file with table "Wort" (key Gruppe+ID without regard to case,
    // quoted column names) and a few typed columns.
    QString neueDatei()
    {
        const QString pfad = m_ordner.filePath(QStringLiteral("db%1.sqlite").arg(++m_nummer));
        auto db = Datei::Anlegen(pfad);
        // One column per field type that feldTypUndBreite checks. "Update" is an SQL keyword and
        // "Zähler" is not ASCII, so both also test the quoting of names.
        db->Execute(QStringLiteral(
            "CREATE TABLE \"Wort\" (\"Gruppe\" VARCHAR(50) NOT NULL COLLATE NOCASE, "
            "\"ID\" VARCHAR(50) NOT NULL COLLATE NOCASE, \"Text_1\" VARCHAR(10), \"Lang\" TEXT, "
            "\"Zähler\" INTEGER, \"Update\" SMALLINT, \"Ja\" BOOLEAN, \"Klein\" TINYINT, "
            "\"Betrag\" REAL, \"Tag\" DATE, \"Roh\" BLOB)"));
        db->Execute(QStringLiteral("CREATE UNIQUE INDEX \"Wort_GruppeID\" ON \"Wort\" (\"Gruppe\", \"ID\")"));
        // Tip's INTEGER PRIMARY KEY is reached by cursors as the index "PrimaryKey".
        db->Execute(QStringLiteral("CREATE TABLE \"Tip\" (\"Zähler\" INTEGER PRIMARY KEY, \"Text\" TEXT)"));
        // Kurz declares no collation, so its Name index compares bytes exactly, unlike the NOCASE
        // key of Wort.
        db->Execute(QStringLiteral("CREATE TABLE \"Kurz\" (\"Name\" VARCHAR(20), \"Text\" TEXT)"));
        db->Execute(QStringLiteral("CREATE UNIQUE INDEX \"Kurz_Name\" ON \"Kurz\" (\"Name\")"));
        return pfad;
    }

    // One complete insert through a cursor. If Update throws, the pending row stays open on the
    // cursor, which besetzteDatei and doppelterSchluessel rely on.
    void fuegeEin(TabellenCursor &rs, const QString &gruppe, const QString &id, const QVariant &text)
    {
        rs.AddNew();
        rs.Fields(QStringLiteral("Gruppe")).SetzeWert(gruppe);
        rs.Fields(QStringLiteral("ID")).SetzeWert(id);
        rs.Fields(QStringLiteral("Text_1")).SetzeWert(text);
        rs.Update();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_ordner.isValid());
        // Integrity-check notes of these tests are kept in the temporary folder, so every run
        // starts with no file noted as checked.
        Pruefvermerk::setzeVermerkDatei(m_ordner.filePath(QStringLiteral("vermerke")));
    }
    // Also undoes hooks a test set on the seam directly, without a guard object, such as the open
    // hook in oeffnenGestoert.
    void cleanup() { Naht::setzeZurueck(); }

    void feldTypUndBreite_data()
    {
        QTest::addColumn<QString>("feld");
        QTest::addColumn<int>("typ");
        QTest::addColumn<int>("breite");
        // Widths are the declared length for VARCHAR, byte sizes for numbers and dates, and 0 for
        // unbounded TEXT and BLOB.
        QTest::newRow("VARCHAR(10)") << "Text_1" << int(Text) << 10;
        QTest::newRow("TEXT") << "Lang" << int(LangText) << 0;
        QTest::newRow("INTEGER") << "Zähler" << int(Ganzzahl32) << 4;
        QTest::newRow("SMALLINT") << "Update" << int(Ganzzahl16) << 2;
        QTest::newRow("BOOLEAN") << "Ja" << int(Wahrheitswert) << 1;
        QTest::newRow("TINYINT") << "Klein" << int(Byte) << 1;
        QTest::newRow("REAL") << "Betrag" << int(Doppelt) << 8;
        QTest::newRow("DATE") << "Tag" << int(Datum) << 8;
        QTest::newRow("BLOB") << "Roh" << int(Binaer) << 0;
        // Field names are matched without regard to case, so "update" finds the column "Update".
        QTest::newRow("name in other case") << "update" << int(Ganzzahl16) << 2;
    }
    void feldTypUndBreite()
    {
        QFETCH(QString, feld);
        QFETCH(int, typ);
        QFETCH(int, breite);
        auto db = Datei::Oeffne(neueDatei());
        auto rs = db->OpenRecordset(QStringLiteral("Wort"));
        QCOMPARE(rs->Fields(feld).Type(), typ);
        QCOMPARE(rs->Fields(feld).Size(), breite);
        // A snapshot of the table reports the same.
        auto s = db->OpenSnapshot(QStringLiteral("SELECT * FROM \"Wort\""));
        QCOMPARE(s->Fields(feld).Type(), typ);
        QCOMPARE(s->Fields(feld).Size(), breite);
    }

    void werteHinUndZurueck()
    {
        auto db = Datei::Oeffne(neueDatei());
        auto rs = db->OpenRecordset(QStringLiteral("Wort"));
        rs->Index(QStringLiteral("GruppeID"));
        rs->AddNew();
        rs->Fields(QStringLiteral("Gruppe")).SetzeWert(QStringLiteral("G"));
        rs->Fields(QStringLiteral("ID")).SetzeWert(QStringLiteral("leer"));
        // Built from an empty Latin-1 literal, so the text is empty but not null. It must come
        // back as a value, not as no value.
        rs->Fields(QStringLiteral("Text_1")).SetzeWert(QString(QLatin1String("")));
        // A text is read as a number the way LiesAlsZahl reads it, so " 42 " is stored as the
        // integer 42.
        rs->Fields(QStringLiteral("Zähler")).SetzeWert(QStringLiteral(" 42 "));
        rs->Fields(QStringLiteral("Update")).SetzeWert(2.5);   // rounds to even
        // -1 is the system's truth value, as in tst_zahl, and reads back as true.
        rs->Fields(QStringLiteral("Ja")).SetzeWert(-1);
        rs->Fields(QStringLiteral("Betrag")).SetzeWert(QStringLiteral("1.25"));
        rs->Fields(QStringLiteral("Tag")).SetzeWert(QDate(1999, 12, 31));
        rs->Fields(QStringLiteral("Roh")).SetzeWert(QByteArray("\0\1", 2));
        rs->Update();

        // "LEER" finds the row stored as "leer", because the ID column compares with NOCASE.
        rs->Seek(QStringLiteral("="), {QStringLiteral("G"), QStringLiteral("LEER")});
        QVERIFY(!rs->NoMatch());
        // An empty text is a value; a field never written holds none.
        QVERIFY(rs->Fields(QStringLiteral("Text_1")).HatWert());
        QCOMPARE(rs->Fields(QStringLiteral("Text_1")).Wert(), QVariant(QString()));
        QVERIFY(!rs->Fields(QStringLiteral("Lang")).HatWert());
        QVERIFY(!rs->Fields(QStringLiteral("Lang")).Wert().isValid());
        QCOMPARE(rs->Fields(QStringLiteral("Zähler")).Wert(), QVariant(42));
        // 2.5 lies halfway between 2 and 3; rounding to even gives 2.
        QCOMPARE(rs->Fields(QStringLiteral("Update")).Wert(), QVariant(2));
        QCOMPARE(rs->Fields(QStringLiteral("Ja")).Wert(), QVariant(true));
        QCOMPARE(rs->Fields(QStringLiteral("Betrag")).Wert(), QVariant(1.25));
        QCOMPARE(rs->Fields(QStringLiteral("Tag")).Wert(), QVariant(QDate(1999, 12, 31)));
        QCOMPARE(rs->Fields(QStringLiteral("Roh")).Wert(), QVariant(QByteArray("\0\1", 2)));
    }

    void schreibenScheitert_data()
    {
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QVariant>("wert");
        QTest::addColumn<int>("motorCode");
        // "elf Zeichen" has 11 characters for a width of 10. The layer reports engine-style codes
        // (TOOBIG, MISMATCH, RANGE) through motorCode.
        QTest::newRow("text longer than its width") << "Text_1" << QVariant(QStringLiteral("elf Zeichen")) << SQLITE_TOOBIG;
        QTest::newRow("no number") << "Zähler" << QVariant(QStringLiteral("zwölf")) << SQLITE_MISMATCH;
        // 40000 is more than the 32767 that a signed 16-bit field holds.
        QTest::newRow("16-bit overflow") << "Update" << QVariant(40000) << SQLITE_RANGE;
        // A TINYINT field is read as a byte, so its range starts at 0.
        QTest::newRow("byte below 0") << "Klein" << QVariant(-1) << SQLITE_RANGE;
        QTest::newRow("no date") << "Tag" << QVariant(QStringLiteral("gestern")) << SQLITE_MISMATCH;
    }
    void schreibenScheitert()
    {
        QFETCH(QString, feld);
        QFETCH(QVariant, wert);
        QFETCH(int, motorCode);
        auto db = Datei::Oeffne(neueDatei());
        auto rs = db->OpenRecordset(QStringLiteral("Wort"));
        rs->AddNew();
        try {
            // The error comes from SetzeWert itself, before any Update.
            rs->Fields(feld).SetzeWert(wert);
            QFAIL("no error");
        } catch (const Fehler &f) {
            QCOMPARE(f.nummer(), int(Tervani::Datenbankfehler));
            QCOMPARE(f.motorCode(), motorCode);
        }
        // Exactly as wide as the field is fine.
        rs->Fields(QStringLiteral("Text_1")).SetzeWert(QStringLiteral("zehn Zeich"));
    }

    void seek_data()
    {
        QTest::addColumn<QString>("gruppe");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("gefunden");
        QTest::newRow("same spelling") << "Form1" << "COMMAND1" << true;
        QTest::newRow("other letter case") << "FORM1" << "command1" << true;
        // NOCASE folds only ASCII letters, so "ÄNDERN" does not find the stored "ändern".
        QTest::newRow("umlaut is exact") << "Form1" << "ÄNDERN" << false;
        QTest::newRow("missing key") << "Form1" << "COMMAND2" << false;
        // The key holds a quote and must still be found, so key values are not spliced into the
        // SQL text.
        QTest::newRow("quote in key") << "Form1" << "O'BRIEN" << true;
    }
    void seek()
    {
        QFETCH(QString, gruppe);
        QFETCH(QString, id);
        QFETCH(bool, gefunden);
        auto db = Datei::Oeffne(neueDatei());
        auto rs = db->OpenRecordset(QStringLiteral("Wort"));
        rs->Index(QStringLiteral("GruppeID"));
        fuegeEin(*rs, QStringLiteral("Form1"), QStringLiteral("COMMAND1"), QStringLiteral("Ende"));
        fuegeEin(*rs, QStringLiteral("Form1"), QStringLiteral("ändern"), QStringLiteral("x"));
        fuegeEin(*rs, QStringLiteral("Form1"), QStringLiteral("O'Brien"), QStringLiteral("y"));
        rs->Seek(QStringLiteral("="), {gruppe, id});
        QCOMPARE(rs->NoMatch(), !gefunden);
        if (gefunden) {
            QCOMPARE(rs->Fields(QStringLiteral("Gruppe")).Wert().toString(), QStringLiteral("Form1"));
        } else {
            // After a miss the cursor stands on no row, so reading a field and Edit both throw.
            QVERIFY_THROWS_EXCEPTION(Fehler, rs->Fields(QStringLiteral("Text_1")).Wert());
            QVERIFY_THROWS_EXCEPTION(Fehler, rs->Edit());
        }
    }

    void indexWahl()
    {
        auto db = Datei::Oeffne(neueDatei());
        auto tip = db->OpenRecordset(QStringLiteral("Tip"));
        tip->Index(QStringLiteral("PrimaryKey"));
        tip->AddNew();
        tip->Fields(QStringLiteral("Zähler")).SetzeWert(12);
        tip->Fields(QStringLiteral("Text")).SetzeWert(QStringLiteral("Speichern Sie oft."));
        tip->Update();
        // Tip's key is an integer and is sought with a number.
        tip->Seek(QStringLiteral("="), {12});
        QVERIFY(!tip->NoMatch());
        QCOMPARE(tip->Fields(QStringLiteral("Text")).Wert().toString(), QStringLiteral("Speichern Sie oft."));
        tip->Seek(QStringLiteral("="), {13});
        QVERIFY(tip->NoMatch());

        // An index of another table is refused.
        QVERIFY_THROWS_EXCEPTION(Fehler, tip->Index(QStringLiteral("GruppeID")));
        auto wort = db->OpenRecordset(QStringLiteral("Wort"));
        QVERIFY_THROWS_EXCEPTION(Fehler, wort->Seek(QStringLiteral("="), {1}));   // no index yet
        wort->Index(QStringLiteral("GruppeID"));
        // The number of key values must match the index's columns.
        QVERIFY_THROWS_EXCEPTION(Fehler, wort->Seek(QStringLiteral("="), {QStringLiteral("nur eins")}));
        // The comparison ">=" is refused here, even with one value per column.
        QVERIFY_THROWS_EXCEPTION(Fehler, wort->Seek(QStringLiteral(">="), {QStringLiteral("a"), QStringLiteral("b")}));
        QVERIFY_THROWS_EXCEPTION(Fehler, db->OpenRecordset(QStringLiteral("Fehlt")));
    }

    void erstUpdateSchreibt()
    {
        const QString pfad = neueDatei();
        auto db = Datei::Oeffne(pfad);
        // A second Datei on the same path shows what has actually been committed.
        auto andere = Datei::Oeffne(pfad);
        auto rs = db->OpenRecordset(QStringLiteral("Wort"));
        rs->Index(QStringLiteral("GruppeID"));

        // Without AddNew or Edit there is nothing to write into, so both SetzeWert and Update
        // throw.
        QVERIFY_THROWS_EXCEPTION(Fehler, rs->Fields(QStringLiteral("Text_1")).SetzeWert(QStringLiteral("x")));
        QVERIFY_THROWS_EXCEPTION(Fehler, rs->Update());

        rs->AddNew();
        rs->Fields(QStringLiteral("Gruppe")).SetzeWert(QStringLiteral("G"));
        rs->Fields(QStringLiteral("ID")).SetzeWert(QStringLiteral("1"));
        // Reads during AddNew see the pending row; other connections see nothing yet.
        QCOMPARE(rs->Fields(QStringLiteral("ID")).Wert().toString(), QStringLiteral("1"));
        // The pending row lives only in the cursor until Update, so the other Datei still counts 0
        // rows.
        QCOMPARE(zeilenZahl(*andere, QStringLiteral("Wort")), 0);
        rs->CancelUpdate();
        QCOMPARE(zeilenZahl(*db, QStringLiteral("Wort")), 0);

        fuegeEin(*rs, QStringLiteral("G"), QStringLiteral("1"), QStringLiteral("alt"));
        // After Update the cursor stands on the stored row.
        QCOMPARE(rs->Fields(QStringLiteral("Text_1")).Wert().toString(), QStringLiteral("alt"));
        QCOMPARE(zeilenZahl(*andere, QStringLiteral("Wort")), 1);

        rs->Seek(QStringLiteral("="), {QStringLiteral("g"), QStringLiteral("1")});
        rs->Edit();
        rs->Fields(QStringLiteral("Text_1")).SetzeWert(QStringLiteral("neu"));
        // Opened while the edit is still pending, so it must show the value as stored before.
        auto vorher = andere->OpenSnapshot(QStringLiteral("SELECT \"Text_1\" FROM \"Wort\""));
        rs->Update();
        auto nachher = andere->OpenSnapshot(QStringLiteral("SELECT \"Text_1\" FROM \"Wort\""));
        // A snapshot holds the rows of the moment it was opened.
        QCOMPARE(vorher->Fields(QStringLiteral("Text_1")).Wert().toString(), QStringLiteral("alt"));
        QCOMPARE(nachher->Fields(QStringLiteral("Text_1")).Wert().toString(), QStringLiteral("neu"));

        // A Seek drops a pending edit.
        rs->Edit();
        rs->Fields(QStringLiteral("Text_1")).SetzeWert(QStringLiteral("verworfen"));
        rs->Seek(QStringLiteral("="), {QStringLiteral("G"), QStringLiteral("1")});
        QCOMPARE(rs->Fields(QStringLiteral("Text_1")).Wert().toString(), QStringLiteral("neu"));
    }

    void zeileInzwischenGeloescht()
    {
        const QString pfad = neueDatei();
        auto db = Datei::Oeffne(pfad);
        auto rs = db->OpenRecordset(QStringLiteral("Wort"));
        rs->Index(QStringLiteral("GruppeID"));
        fuegeEin(*rs, QStringLiteral("G"), QStringLiteral("1"), QStringLiteral("a"));
        rs->Edit();
        rs->Fields(QStringLiteral("Text_1")).SetzeWert(QStringLiteral("b"));
        // A temporary Datei deletes every row between Edit and Update; it is destroyed at the end
        // of the statement.
        Datei::Oeffne(pfad)->Execute(QStringLiteral("DELETE FROM \"Wort\""));
        try {
            rs->Update();
            QFAIL("stored into a deleted row");
        } catch (const Fehler &f) {
            // The layer reports SQLITE_NOTFOUND instead of storing the row anew, and the count
            // below confirms the table stays empty.
            QCOMPARE(f.motorCode(), SQLITE_NOTFOUND);
        }
        QCOMPARE(zeilenZahl(*db, QStringLiteral("Wort")), 0);
    }

    void doppelterSchluessel()
    {
        auto db = Datei::Oeffne(neueDatei());
        auto rs = db->OpenRecordset(QStringLiteral("Wort"));
        rs->Index(QStringLiteral("GruppeID"));
        fuegeEin(*rs, QStringLiteral("G"), QStringLiteral("Schluessel"), QStringLiteral("a"));
        rs->AddNew();
        // "g"/"SCHLUESSEL" equals the stored "G"/"Schluessel" under NOCASE, so the unique index
        // refuses it.
        rs->Fields(QStringLiteral("Gruppe")).SetzeWert(QStringLiteral("g"));
        rs->Fields(QStringLiteral("ID")).SetzeWert(QStringLiteral("SCHLUESSEL"));
        try {
            rs->Update();
            QFAIL("duplicate key stored");
        } catch (const Fehler &f) {
            QVERIFY(f.schluesselDoppelt());
            QVERIFY(!f.beschreibung().isEmpty());
        }
        // The pending row stays open; no transaction is left behind.
        QCOMPARE(rs->Fields(QStringLiteral("Gruppe")).Wert().toString(), QStringLiteral("g"));
        // sqlite3_get_autocommit is non-zero only while no transaction is open on the handle.
        QVERIFY(sqlite3_get_autocommit(db->handle()));
        rs->Fields(QStringLiteral("ID")).SetzeWert(QStringLiteral("anders"));
        rs->Update();
        QCOMPARE(zeilenZahl(*db, QStringLiteral("Wort")), 2);
    }

    void schnappschuss()
    {
        auto db = Datei::Oeffne(neueDatei());
        auto rs = db->OpenRecordset(QStringLiteral("Wort"));
        // The rows are inserted out of ID order, so the ORDER BY of the snapshot decides what
        // comes first. Two rows share a text with a quote in it.
        fuegeEin(*rs, QStringLiteral("G"), QStringLiteral("2"), QStringLiteral("O'Neil"));
        fuegeEin(*rs, QStringLiteral("G"), QStringLiteral("1"), QStringLiteral("O'Neil"));
        fuegeEin(*rs, QStringLiteral("G"), QStringLiteral("3"), QStringLiteral("andere"));

        const QString sql = QStringLiteral("SELECT * FROM \"Wort\" WHERE \"Text_1\" = ?1 ORDER BY \"ID\"");
        // ?1 is bound to the text with a quote, so it needs no escaping in the SQL.
        auto s = db->OpenSnapshot(sql, {QStringLiteral("O'Neil")});
        QCOMPARE(s->RecordCount(), 2);
        QVERIFY(!s->Eof());
        QCOMPARE(s->Fields(QStringLiteral("ID")).Wert().toString(), QStringLiteral("1"));
        s->MoveLast();
        QCOMPARE(s->Fields(QStringLiteral("ID")).Wert().toString(), QStringLiteral("2"));
        // MoveNext from the last row reaches Eof. There, reading a field and moving further both
        // throw.
        s->MoveNext();
        QVERIFY(s->Eof());
        QVERIFY_THROWS_EXCEPTION(Fehler, s->Fields(QStringLiteral("ID")).Wert());
        QVERIFY_THROWS_EXCEPTION(Fehler, s->MoveNext());
        s->MoveFirst();
        QCOMPARE(s->Fields(QStringLiteral("ID")).Wert().toString(), QStringLiteral("1"));
        // Snapshot fields are read-only, and a name the query lacks is refused at the lookup.
        QVERIFY_THROWS_EXCEPTION(Fehler, s->Fields(QStringLiteral("Text_1")).SetzeWert(QStringLiteral("x")));
        QVERIFY_THROWS_EXCEPTION(Fehler, s->Fields(QStringLiteral("Fehlt")));
        s->Close();
        // After Close, even Eof throws.
        QVERIFY_THROWS_EXCEPTION(Fehler, s->Eof());

        auto leer = db->OpenSnapshot(sql, {QStringLiteral("niemand")});
        QVERIFY(leer->Eof());
        QCOMPARE(leer->RecordCount(), 0);
        // A snapshot with no rows starts at Eof, and MoveFirst and MoveLast both throw.
        QVERIFY_THROWS_EXCEPTION(Fehler, leer->MoveFirst());
        QVERIFY_THROWS_EXCEPTION(Fehler, leer->MoveLast());
    }

    // A field asked for again by the same string is the same field; a string
    // whose borrowed text changes between two asks names the new field; more
    // names than are kept between asks are all still found.
    void feldNamenWiederholt()
    {
        auto db = Datei::Oeffne(neueDatei());
        auto rs = db->OpenRecordset(QStringLiteral("Wort"));
        fuegeEin(*rs, QStringLiteral("G"), QStringLiteral("7"), QStringLiteral("Haus"));
        rs->Index(QStringLiteral("GruppeID"));
        rs->Seek(QStringLiteral("="), {QStringLiteral("G"), QStringLiteral("7")});
        QVERIFY(!rs->NoMatch());
        // The fourth name is built at run time with the same text as a literal, and the last two
        // differ from the columns only in letter case.
        const QStringList namen{QStringLiteral("Gruppe"), QStringLiteral("ID"), QStringLiteral("Text_1"),
                                QStringLiteral("Gruppe") + QString(), QStringLiteral("id"), QStringLiteral("TEXT_1")};
        // Three rounds, so that names asked for again meet whatever the cursor keeps between asks.
        for (int runde = 0; runde < 3; ++runde) {
            for (const QString &n : namen)
                QCOMPARE(rs->Fields(n).Name().toLower(), n.toLower());
        }
        char16_t puffer[] = u"Gruppe";
        // fromRawData borrows puffer without copying. The copy_n below changes geliehen's text
        // while the string object and its data stay the same, so the second lookup must go by the
        // new text.
        const QString geliehen = QString::fromRawData(reinterpret_cast<const QChar *>(puffer), 6);
        QCOMPARE(rs->Fields(geliehen).Wert().toString(), QStringLiteral("G"));
        std::copy_n(u"Text_1", 6, puffer);
        QCOMPARE(rs->Fields(geliehen).Wert().toString(), QStringLiteral("Haus"));
    }

    void schnappschussAbgelehnt_data()
    {
        QTest::addColumn<QString>("sql");
        // OpenSnapshot refuses statements that write, open a transaction, do not prepare, name a
        // missing table or are empty.
        QTest::newRow("writes") << "DELETE FROM \"Wort\"";
        QTest::newRow("transaction") << "BEGIN";
        QTest::newRow("malformed") << "SELECT FROM WHERE";
        QTest::newRow("missing table") << "SELECT * FROM \"Fehlt\"";
        QTest::newRow("empty") << "";
    }
    void schnappschussAbgelehnt()
    {
        QFETCH(QString, sql);
        auto db = Datei::Oeffne(neueDatei());
        auto rs = db->OpenRecordset(QStringLiteral("Wort"));
        fuegeEin(*rs, QStringLiteral("G"), QStringLiteral("1"), QStringLiteral("bleibt"));
        QVERIFY_THROWS_EXCEPTION(Fehler, db->OpenSnapshot(sql));
        // One row remains, so the refused DELETE never ran.
        QCOMPARE(zeilenZahl(*db, QStringLiteral("Wort")), 1);
    }

    void oeffnenScheitert_data()
    {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<bool>("beschaedigen");
        QTest::addColumn<bool>("keineDatenbank");
        // A missing file is refused, but it is not reported as a file that is no database.
        QTest::newRow("missing file") << QByteArray() << false << false;
        QTest::newRow("text file") << QByteArray("[Sprache]\nCode=1\n").repeated(200) << false << true;
        // 4096 zero bytes is no database, just like the repeated text of the row above.
        QTest::newRow("empty header bytes") << QByteArray(4096, '\0') << false << true;
        QTest::newRow("damaged pages") << QByteArray() << true << false;
    }
    void oeffnenScheitert()
    {
        QFETCH(QByteArray, inhalt);
        QFETCH(bool, beschaedigen);
        QFETCH(bool, keineDatenbank);
        const QString pfad = m_ordner.filePath(QStringLiteral("kaputt%1.sqlite").arg(++m_nummer));
        // An empty inhalt writes no file: the file is either missing or made by the damage branch
        // below.
        if (!inhalt.isEmpty()) {
            QFile f(pfad);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(inhalt);
        }
        if (beschaedigen) {
            {
                auto db = Datei::Anlegen(pfad);
                // In DELETE journal mode every committed page ends up in the main file, so
                // overwriting the file hits the committed data.
                db->Execute(QStringLiteral("PRAGMA journal_mode = DELETE"));
                db->Execute(QStringLiteral("CREATE TABLE t (a TEXT)"));
                db->Execute(QStringLiteral("CREATE INDEX t_a ON t (a)"));
                db->Execute(QStringLiteral("BEGIN"));
                // 500 rows of 200 characters plus their index make the file larger than five
                // 4096-byte blocks, as checked below.
                for (int i = 0; i < 500; ++i)
                    db->Execute(QStringLiteral("INSERT INTO t VALUES (?1)"), {QString(200, QChar(u'a' + i % 26))});
                db->Execute(QStringLiteral("COMMIT"));
            }
            QFile f(pfad);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.size() > 5 * 4096);
            // Blocks 2 to 4 are overwritten and block 0 is kept, so the file still looks like a
            // database and only the check finds the damage; keineDatenbank stays false.
            f.seek(2 * 4096);
            f.write(QByteArray(3 * 4096, '\x5a'));
        }
        try {
            auto db = Datei::Oeffne(pfad);
            QFAIL("opened");
        } catch (const Fehler &f) {
            QCOMPARE(f.nummer(), int(Tervani::Datenbankfehler));
            QVERIFY(!f.beschreibung().isEmpty());
            QCOMPARE(f.keineDatenbank(), keineDatenbank);
        }
    }

    // The integrity check at the open reads the whole file; it runs once per
    // state of the file. An unchanged file opens without it; any change of the
    // file, even one that puts the modification time back, checks it again.
    void pruefungJeStand_data()
    {
        QTest::addColumn<QString>("aenderung");
        QTest::addColumn<int>("pruefungen");    // at the second open
        QTest::addColumn<bool>("oeffnet");
        QTest::addColumn<int>("zeilen");
        // The setup stores 400 rows, which is the count for every row that opens unchanged.
        QTest::newRow("unchanged") << "keine" << 0 << true << 400;
        QTest::newRow("opened read-only, unchanged") << "nurLesen" << 0 << true << 400;
        QTest::newRow("a row added by another connection") << "zeile" << 1 << true << 401;
        // Copy, remove and rename put a file with the same content in place, and it is still
        // checked again.
        QTest::newRow("another file put in its place") << "ersetzt" << 1 << true << 400;
        QTest::newRow("damaged in place, modification time put back") << "beschaedigt" << 1 << false << 0;
        // Changes of this library itself, in a transaction and on their own.
        QTest::newRow("rows added by this library") << "eigene" << 0 << true << 402;
        QTest::newRow("rows added by this library, then by another connection") << "eigeneDannAndere" << 1 << true
                                                                                 << 403;
        // Its close, the last, copies the log into the file: a change of another.
        QTest::newRow("rows added by this library while another program read")
            << "eigeneNebenFremdemLeser" << 1 << true << 402;
    }
    void pruefungJeStand()
    {
        QFETCH(QString, aenderung);
        QFETCH(int, pruefungen);
        QFETCH(bool, oeffnet);
        QFETCH(int, zeilen);
        const QString pfad = neueDatei();
        {
            // 400 rows of 300 characters make the file larger than the eight 4096-byte blocks the
            // damage branch needs.
            auto db = Datei::Oeffne(pfad);
            db->Execute(QStringLiteral("BEGIN"));
            for (int i = 0; i < 400; ++i)
                db->Execute(QStringLiteral("INSERT INTO \"Kurz\" VALUES (?1, ?2)"),
                            {QString::number(i), QString(300, QChar(u'a' + i % 26))});
            db->Execute(QStringLiteral("COMMIT"));
        }
        // This first open runs the check and writes a note for the state it found.
        QVERIFY(Datei::Oeffne(pfad)->IstOffen());     // checked and noted
        const QByteArray name = QFile::encodeName(pfad);
        if (aenderung == QLatin1String("zeile")) {
            andereVerbindung(pfad, "INSERT INTO \"Kurz\" VALUES ('neu', 'x')");
        } else if (aenderung == QLatin1String("ersetzt")) {
            QVERIFY(QFile::copy(pfad, pfad + QStringLiteral(".kopie")));
            QVERIFY(QFile::remove(pfad));
            QVERIFY(QFile::rename(pfad + QStringLiteral(".kopie"), pfad));
        } else if (aenderung == QLatin1String("beschaedigt")) {
            // The times are taken before the write and restored after it with utimensat, so the
            // file's access and modification times show no change.
            struct stat vorher {};
            QCOMPARE(::stat(name.constData(), &vorher), 0);
            QFile f(pfad);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.size() > 8 * 4096);
            f.seek(3 * 4096);
            f.write(QByteArray(4 * 4096, '\x5a'));
            f.close();
            const struct timespec zeiten[2] = {vorher.st_atim, vorher.st_mtim};
            QCOMPARE(::utimensat(AT_FDCWD, name.constData(), zeiten, 0), 0);
        } else if (aenderung.startsWith(QLatin1String("eigene"))) {
            // A reader of another connection keeps the log from being copied into the file at the close.
            sqlite3 *leser = nullptr;
            sqlite3_stmt *lesen = nullptr;
            if (aenderung == QLatin1String("eigeneNebenFremdemLeser")) {
                // The reader is stepped once and reset, so it has opened and read the file without
                // leaving a statement running.
                QCOMPARE(sqlite3_open_v2(name.constData(), &leser, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
                QCOMPARE(sqlite3_prepare_v2(leser, "SELECT count(*) FROM \"Kurz\"", -1, &lesen, nullptr), SQLITE_OK);
                QCOMPARE(sqlite3_step(lesen), SQLITE_ROW);
                sqlite3_reset(lesen);
            }
            {
                auto db = Datei::Oeffne(pfad);
                // One change on its own and one inside BeginTrans and CommitTrans: both ways this
                // library writes.
                db->Execute(QStringLiteral("INSERT INTO \"Kurz\" VALUES ('eigen1', 'x')"));
                db->BeginTrans();
                db->Execute(QStringLiteral("INSERT INTO \"Kurz\" VALUES ('eigen2', 'x')"));
                db->CommitTrans();
            }
            // sqlite3_finalize on a null statement does nothing, so the rows without a reader pass
            // here too.
            sqlite3_finalize(lesen);
            if (leser)
                QCOMPARE(sqlite3_close(leser), SQLITE_OK);
            if (aenderung == QLatin1String("eigeneDannAndere"))
                andereVerbindung(pfad, "INSERT INTO \"Kurz\" VALUES ('neu', 'x')");
        }
        // As a new process: only the note file tells what was found sound.
        Pruefvermerk::setzeVermerkDatei(m_ordner.filePath(QStringLiteral("vermerke")));
        Stoerung zaehler;
        // The guard's hooks are replaced: each run of quick_check is counted in bereitet, and
        // prepares go straight to SQLite so they add nothing to it.
        Naht::aufrufe().schritt = [](sqlite3_stmt *s) {
            if (!sqlite3_stmt_busy(s) && QByteArray(sqlite3_sql(s)).startsWith("PRAGMA quick_check"))
                ++Stoerung::bereitet;
            return sqlite3_step(s);
        };
        Naht::aufrufe().bereite = sqlite3_prepare_v3;
        Stoerung::bereitet = 0;
        try {
            // The "nurLesen" row opens read-only; every other row opens for writing.
            auto db = Datei::Oeffne(pfad, aenderung == QLatin1String("nurLesen") ? Datei::Zugriff::NurLesen
                                                                                 : Datei::Zugriff::Schreiben);
            QVERIFY(oeffnet);
            QCOMPARE(zeilenZahl(*db, QStringLiteral("Kurz")), zeilen);
        } catch (const Fehler &f) {
            QVERIFY2(!oeffnet, qPrintable(f.beschreibung()));
            // Masking with 0xff keeps the primary code of SQLite's extended result codes, so any
            // kind of SQLITE_CORRUPT matches.
            QCOMPARE(f.motorCode() & 0xff, SQLITE_CORRUPT);
        }
        QCOMPARE(Stoerung::bereitet, pruefungen);
        // A file refused stays refused; one that opened opens again without the check.
        Stoerung::bereitet = 0;
        if (oeffnet) {
            // A file that opened has been noted, so it opens with no check.
            QVERIFY(Datei::Oeffne(pfad)->IstOffen());
            QCOMPARE(Stoerung::bereitet, 0);
        } else {
            // A refused file gets no note, so each open checks it again.
            QVERIFY_THROWS_EXCEPTION(Fehler, Datei::Oeffne(pfad));
            QCOMPARE(Stoerung::bereitet, 1);
        }
    }

    // A note written by another process after this one read the note file counts.
    void vermerkAndererProzess()
    {
        const QString pfad = neueDatei();
        const QString andere = m_ordner.filePath(QStringLiteral("vermerke-anderer"));
        const QString eigene = m_ordner.filePath(QStringLiteral("vermerke-eigene"));
        Pruefvermerk::setzeVermerkDatei(eigene);
        // The own note file is read now, while it is still missing.
        QVERIFY(!Pruefvermerk::geprueft(Pruefvermerk::stand(pfad)));     // reads its (missing) note file
        Pruefvermerk::setzeVermerkDatei(andere);
        // With the other note file set, this open checks the file and writes the note there.
        QVERIFY(Datei::Oeffne(pfad)->IstOffen());     // "the other process" checks and notes
        Pruefvermerk::setzeVermerkDatei(eigene);
        // Back on the own note file, a state text that was never noted is not taken as checked.
        QVERIFY(!Pruefvermerk::geprueft(QByteArray("d0:0:0:0.0:0.0")));
        // After the copy, the own note file holds the other process's note, written after the
        // first read.
        QVERIFY(QFile::copy(andere, eigene));
        Naht::aufrufe().schritt = [](sqlite3_stmt *s) {
            if (!sqlite3_stmt_busy(s) && QByteArray(sqlite3_sql(s)).startsWith("PRAGMA quick_check"))
                ++Stoerung::bereitet;
            return sqlite3_step(s);
        };
        Stoerung::bereitet = 0;
        // The open must find the copied note and run no check, so the note file is read again
        // rather than answered from the first read.
        QVERIFY(Datei::Oeffne(pfad)->IstOffen());
        QCOMPARE(Stoerung::bereitet, 0);
        // Restores the note file shared by the other tests.
        Pruefvermerk::setzeVermerkDatei(m_ordner.filePath(QStringLiteral("vermerke")));
    }

    void walUndGeschlossen()
    {
        const QString pfad = neueDatei();
        auto db = Datei::Oeffne(pfad);
        sqlite3_stmt *modus = nullptr;
        // Asks the engine directly on Datei's handle: a file from neueDatei opened for writing is
        // in WAL mode.
        QCOMPARE(sqlite3_prepare_v2(db->handle(), "PRAGMA journal_mode", -1, &modus, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_step(modus), SQLITE_ROW);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(modus, 0))), QByteArray("wal"));
        sqlite3_finalize(modus);
        auto rs = db->OpenRecordset(QStringLiteral("Wort"));
        rs->Index(QStringLiteral("GruppeID"));
        db->Close();
        // A second Close does nothing and does not throw.
        db->Close();
        QVERIFY(!db->IstOffen());
        // A cursor of a closed file refuses to seek, and the closed file opens no new cursor.
        QVERIFY_THROWS_EXCEPTION(Fehler, rs->Seek(QStringLiteral("="), {QStringLiteral("a"), QStringLiteral("b")}));
        QVERIFY_THROWS_EXCEPTION(Fehler, db->OpenRecordset(QStringLiteral("Wort")));
        // Closing the cursor after its file does not throw.
        rs->Close();
    }

    void sicherheitsdatei_data()
    {
        QTest::addColumn<QByteArray>("inhalt");     // empty: the named file is missing
        QTest::addColumn<QString>("benutzer");
        QTest::addColumn<QString>("passwort");
        QTest::addColumn<bool>("zugelassen");
        // An INI text with a comment, two sections, a blank-padded "=" and a CRLF line end,
        // covering the forms the reader must take.
        const QByteArray datei = "; Benutzer der Sprachdatei\n[Allgemein]\nGast=\n[Benutzer]\nAdmin=\nUebersetzer = geheim\r\n";
        QTest::newRow("listed user") << datei << "Admin" << "" << true;
        QTest::newRow("user name in other case") << datei << "ADMIN" << "" << true;
        QTest::newRow("user with password") << datei << "Uebersetzer" << "geheim" << true;
        QTest::newRow("wrong password") << datei << "Uebersetzer" << "" << false;
        QTest::newRow("unlisted user") << datei << "Fremder" << "" << false;
        // Gast is listed only under [Allgemein]; only [Benutzer] admits a user.
        QTest::newRow("listed in another section") << datei << "Gast" << "" << false;
        QTest::newRow("empty user name") << datei << "" << "" << false;
        QTest::newRow("missing security file") << QByteArray() << "Admin" << "" << false;
    }
    void sicherheitsdatei()
    {
        QFETCH(QByteArray, inhalt);
        QFETCH(QString, benutzer);
        QFETCH(QString, passwort);
        QFETCH(bool, zugelassen);
        const QString system = m_ordner.filePath(QStringLiteral("system%1.ini").arg(++m_nummer));
        if (!inhalt.isEmpty()) {
            QFile f(system);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(inhalt);
        }
        std::unique_ptr<Arbeitsbereich> ws;
        try {
            // A refusal comes as a Fehler with the number Datenbankfehler, and ws stays null.
            ws = Arbeitsbereich::CreateWorkspace(QStringLiteral("Sprache"), benutzer, passwort, system);
        } catch (const Fehler &f) {
            QCOMPARE(f.nummer(), int(Tervani::Datenbankfehler));
        }
        QCOMPARE(ws != nullptr, zugelassen);
        if (ws) {
            QCOMPARE(ws->Name(), QStringLiteral("Sprache"));
            QVERIFY(ws->OpenDatabase(neueDatei())->IstOffen());
        }
        // Without a security file there is nothing to check.
        QVERIFY(Arbeitsbereich::CreateWorkspace(QStringLiteral("Sprache"), benutzer, passwort, QString()));
        // The workspace from Standard opens files as well.
        QVERIFY(Arbeitsbereich::Standard()->OpenDatabase(neueDatei())->IstOffen());
    }

    // ------------------------------------------------------------ distrust

    // What a hostile file may hold: each row a schema change made by another
    // program and what the layer must do with it.
    void feindlicheDatei_data()
    {
        QTest::addColumn<QByteArray>("schema");     // run on the file by another connection
        QTest::addColumn<QString>("fall");
        QTest::newRow("trigger deletes another table")
            << QByteArray("CREATE TRIGGER t AFTER INSERT ON \"Wort\" BEGIN DELETE FROM \"Kurz\"; END;")
            << "trigger";
        // The recursive CTE has no end condition, so the trigger would run until interrupted.
        QTest::newRow("trigger loops for ever")
            << QByteArray("CREATE TRIGGER t AFTER INSERT ON \"Wort\" BEGIN "
                          "SELECT count(*) FROM (WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r) "
                          "SELECT i FROM r); END;")
            << "trigger";
        QTest::newRow("view in place of a table")
            << QByteArray("CREATE VIEW \"Sicht\" AS SELECT * FROM \"Kurz\";") << "sicht";
        // printf('%.*c', n, 'x') repeats 'x' n times, so each value of this column would be
        // 100,000,000 characters long.
        QTest::newRow("generated column")
            << QByteArray("CREATE TABLE \"Gross\" (\"Name\" VARCHAR(20), "
                          "\"Riesig\" TEXT GENERATED ALWAYS AS (printf('%.*c', 100000000, 'x')) VIRTUAL);"
                          "INSERT INTO \"Gross\" (\"Name\") VALUES ('a');")
            << "berechnet";
        // The expressions are put into the schema afterwards, so that
        // making the file computes none of them.
        QTest::newRow("generated column of 999,999,999 characters")
            << QByteArray("CREATE TABLE \"Gross\" (\"Name\" VARCHAR(20), \"Riesig\" TEXT AS ('x'));"
                          "INSERT INTO \"Gross\" (\"Name\") VALUES ('a'), ('b'), ('c');"
                          "PRAGMA writable_schema = ON;"
                          "UPDATE sqlite_schema SET sql = 'CREATE TABLE \"Gross\" (\"Name\" VARCHAR(20), "
                          "\"Riesig\" TEXT AS (printf(''%.*c'', 999999999, ''x'')))' WHERE name = 'Gross';")
            << "berechnet";
        // Even a cheap stored generated column is refused, not only the costly ones.
        QTest::newRow("stored generated column")
            << QByteArray("CREATE TABLE \"Gross\" (\"Name\" VARCHAR(20), "
                          "\"Riesig\" TEXT GENERATED ALWAYS AS (upper(\"Name\")) STORED);")
            << "berechnet";
        QTest::newRow("generated column added to a table of the file")
            << QByteArray("ALTER TABLE \"Kurz\" ADD COLUMN \"Riesig\" TEXT AS ('x');"
                          "PRAGMA writable_schema = ON;"
                          "UPDATE sqlite_schema SET sql = 'CREATE TABLE \"Kurz\" (\"Name\" VARCHAR(20), \"Text\" TEXT, "
                          "\"Riesig\" TEXT AS (printf(''%.*c'', 999999999, ''x'')))' WHERE name = 'Kurz';")
            << "berechnet";
        // A check the schema gains behind the engine's back: the integrity
        // check evaluates it for every row.
        QTest::newRow("check that computes 999,999,999 characters")
            << QByteArray("CREATE TABLE \"Gross\" (\"Name\" TEXT);"
                          "INSERT INTO \"Gross\" VALUES ('a'), ('b'), ('c');"
                          "PRAGMA writable_schema = ON;"
                          "UPDATE sqlite_schema SET sql = 'CREATE TABLE \"Gross\" (\"Name\" TEXT "
                          "CHECK (length(printf(''%.*c'', 999999999, ''x'')) > 0))' WHERE name = 'Gross';")
            << "pruefung";
        // What the integrity check or a write would evaluate for every row
        // is refused from the schema, before any row is read.
        QTest::newRow("check refused from the schema")
            << QByteArray("CREATE TABLE \"Gross\" (\"Name\" TEXT);"
                          "INSERT INTO \"Gross\" VALUES ('a'), ('b'), ('c');"
                          "PRAGMA writable_schema = ON;"
                          "UPDATE sqlite_schema SET sql = 'CREATE TABLE \"Gross\" (\"Name\" TEXT "
                          "CHECK (length(printf(''%.*c'', 999999999, ''x'')) > 0))' WHERE name = 'Gross';")
            << "ausdruck";
        // Keywords in lower case and a named constraint still count as a check.
        QTest::newRow("check of the table, lower case")
            << QByteArray("create table \"Gross\" (\"Name\" text, constraint \"k\" check(\"Name\" <> ''));")
            << "ausdruck";
        QTest::newRow("check added to a table of the file")
            << QByteArray("PRAGMA writable_schema = ON;"
                          "UPDATE sqlite_schema SET sql = 'CREATE TABLE \"Kurz\" (\"Name\" VARCHAR(20), "
                          "\"Text\" TEXT CHECK (length(printf(''%.*c'', 999999999, ''x'')) > 0))' WHERE name = 'Kurz';")
            << "ausdruck";
        QTest::newRow("index on an expression")
            << QByteArray("CREATE INDEX \"Klein\" ON \"Kurz\" (lower(\"Name\"));") << "ausdruck";
        QTest::newRow("index on an expression added to the file")
            << QByteArray("CREATE INDEX \"Lang\" ON \"Kurz\" (\"Name\");"
                          "PRAGMA writable_schema = ON;"
                          "UPDATE sqlite_schema SET sql = 'CREATE INDEX \"Lang\" ON \"Kurz\" "
                          "(length(printf(''%.*c'', 999999999, \"Name\")))' WHERE name = 'Lang';")
            << "ausdruck";
        // A partial index also holds an expression, in its WHERE clause.
        QTest::newRow("index with a WHERE clause")
            << QByteArray("CREATE INDEX \"Teil\" ON \"Kurz\" (\"Name\") WHERE length(\"Text\") > 0;") << "ausdruck";
        // The word alone, as a name, in a text or a comment, is no check.
        QTest::newRow("the word check in names, texts and comments")
            << QByteArray("CREATE TABLE \"CHECK\" (\"check\" TEXT DEFAULT 'CHECK (1)', [check (2)] INTEGER, "
                          "`Check (5)` TEXT, Checkliste TEXT /* CHECK (3) */, \"a\"\"check\" TEXT -- check (4)\n);"
                          "CREATE INDEX \"CheckIndex\" ON \"CHECK\" (Checkliste);")
            << "harmlos";
    }
    void feindlicheDatei()
    {
        QFETCH(QByteArray, schema);
        QFETCH(QString, fall);
        // Kurz gets a row here, so the trigger case can see that it is still there afterwards.
        const QString pfad = neueDatei();
        {
            auto db = Datei::Oeffne(pfad);
            db->Execute(QStringLiteral("INSERT INTO \"Kurz\" (\"Name\", \"Text\") VALUES ('bleibt', 'x')"));
        }
        // The schema is changed by a raw connection after Datei has closed the file.
        andereVerbindung(pfad, schema);
        if (fall == QLatin1String("berechnet")) {
            // Refused from the schema: no value of the column is ever computed.
            try {
                Datei::Oeffne(pfad);
                QFAIL("opened");
            } catch (const Fehler &f) {
                // Refused with a description naming generated columns ("berechnete Spalten").
                QVERIFY2(f.beschreibung().contains(QLatin1String("berechnete Spalten")), qPrintable(f.beschreibung()));
            }
            return;
        }
        if (fall == QLatin1String("ausdruck")) {
            try {
                Datei::Oeffne(pfad, Datei::Zugriff::NurLesen);
                QFAIL("opened");
            } catch (const Fehler &f) {
                // A file with such expressions is reported as no database ("keine Sprachdatei"),
                // even when opened only for reading.
                QVERIFY(f.keineDatenbank());
                QVERIFY2(f.beschreibung().contains(QLatin1String("keine Sprachdatei")), qPrintable(f.beschreibung()));
            }
            return;
        }
        if (fall == QLatin1String("pruefung")) {
            // Whether the file opens or not, no value grows past Wertgrenze.
            rusage vorher {};
            ::getrusage(RUSAGE_SELF, &vorher);
            try {
                // Only the memory counts in this case, so the outcome of the open is ignored.
                Datei::Oeffne(pfad);
            } catch (const Fehler &) {
            }
            rusage nachher {};
            ::getrusage(RUSAGE_SELF, &nachher);
            // ru_maxrss is the peak resident size in kilobytes on Linux. The limit is 256 * 1024
            // KiB, that is 256 MiB, while a single value of 999,999,999 characters would take
            // about 1 GB.
            QVERIFY2(nachher.ru_maxrss - vorher.ru_maxrss < 256 * 1024,
                     qPrintable(QStringLiteral("%1 KiB more").arg(nachher.ru_maxrss - vorher.ru_maxrss)));
            return;
        }
        auto db = Datei::Oeffne(pfad);
        if (fall == QLatin1String("trigger")) {
            // Triggers of the file never run: the row is stored, nothing else changes, nothing hangs.
            auto rs = db->OpenRecordset(QStringLiteral("Wort"));
            fuegeEin(*rs, QStringLiteral("G"), QStringLiteral("1"), QStringLiteral("neu"));
            // The trigger would have emptied Kurz; its one row is still there.
            QCOMPARE(zeilenZahl(*db, QStringLiteral("Kurz")), 1);
            QCOMPARE(zeilenZahl(*db, QStringLiteral("Wort")), 1);
        } else if (fall == QLatin1String("harmlos")) {
            // The table named CHECK opens and reads, and the row in Kurz stays.
            QCOMPARE(zeilenZahl(*db, QStringLiteral("CHECK")), 0);
            QCOMPARE(zeilenZahl(*db, QStringLiteral("Kurz")), 1);
        } else if (fall == QLatin1String("sicht")) {
            // A view is neither a table for a cursor nor readable through a snapshot.
            QVERIFY_THROWS_EXCEPTION(Fehler, db->OpenRecordset(QStringLiteral("Sicht")));
            QVERIFY_THROWS_EXCEPTION(Fehler, db->OpenSnapshot(QStringLiteral("SELECT * FROM \"Sicht\"")));
        }
    }

    void laufzeitBegrenzt()
    {
        // A statement that would run for ever is interrupted after Laufzeit.
        auto db = Datei::Oeffne(neueDatei());
        try {
            // The recursive CTE has no end, so only the interrupt stops it; the error carries
            // SQLITE_INTERRUPT.
            db->OpenSnapshot(QStringLiteral("WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r) "
                                            "SELECT count(*) FROM r"));
            QFAIL("ran to an end");
        } catch (const Fehler &f) {
            QCOMPARE(f.motorCode(), SQLITE_INTERRUPT);
        }
        // The connection goes on working.
        QCOMPARE(zeilenZahl(*db, QStringLiteral("Wort")), 0);
    }

    void werteAufBreiteGekappt_data()
    {
        QTest::addColumn<QString>("spalte");
        QTest::addColumn<QByteArray>("wert");       // SQL expression stored by another connection
        QTest::addColumn<int>("laenge");            // characters or bytes read
        // Ten million characters in a VARCHAR(10) are read as 10.
        QTest::newRow("VARCHAR(10) holding 10 MB") << "Text_1" << QByteArray("printf('%.*c', 10000000, 'x')") << 10;
        // ä takes two bytes in UTF-8, yet the cut is at 10 characters.
        QTest::newRow("VARCHAR(10) holding umlauts") << "Text_1" << QByteArray("printf('%.*c', 1000, 'ä')") << 10;
        // char(128512) lies above 65535, so in a QString it needs two UTF-16 units. Cutting at 10
        // would split that pair, so only the 9 characters before it remain.
        QTest::newRow("VARCHAR(10) with a pair at the cut")
            << "Text_1" << QByteArray("'123456789' || char(128512) || 'x'") << 9;
        // Unbounded columns are cut at Lesegrenze instead, for texts and BLOBs alike.
        QTest::newRow("TEXT holding 1 MB") << "Lang" << QByteArray("printf('%.*c', 1000000, 'y')") << Lesegrenze;
        QTest::newRow("BLOB of 1 MB") << "Roh" << QByteArray("zeroblob(1000000)") << Lesegrenze;
        QTest::newRow("number column holding 1 MB of text")
            << "Zähler" << QByteArray("printf('%.*c', 1000000, 'z')") << Lesegrenze;
        QTest::newRow("short text untouched") << "Text_1" << QByteArray("'kurz'") << 4;
    }
    void werteAufBreiteGekappt()
    {
        QFETCH(QString, spalte);
        QFETCH(QByteArray, wert);
        QFETCH(int, laenge);
        const QString pfad = neueDatei();
        // Stored by a raw connection, so the values go past the width checks of SetzeWert.
        andereVerbindung(pfad, "INSERT INTO \"Wort\" (\"Gruppe\", \"ID\", \"" + spalte.toUtf8() + "\") VALUES ('G', '1', "
                                   + wert + ")");
        auto db = Datei::Oeffne(pfad);
        auto rs = db->OpenRecordset(QStringLiteral("Wort"));
        rs->Index(QStringLiteral("GruppeID"));
        rs->Seek(QStringLiteral("="), {QStringLiteral("G"), QStringLiteral("1")});
        const QVariant gelesen = rs->Fields(spalte).Wert();
        // A BLOB is measured in bytes, anything else in characters.
        QCOMPARE(gelesen.metaType().id() == QMetaType::QByteArray ? gelesen.toByteArray().size()
                                                                   : gelesen.toString().size(),
                 laenge);
        auto s = db->OpenSnapshot(QStringLiteral("SELECT * FROM \"Wort\""));
        const QVariant imSchnappschuss = s->Fields(spalte).Wert();
        // A snapshot must cut the value in the same way as the cursor.
        QCOMPARE(imSchnappschuss, gelesen);
    }

    void keineGewoehnlicheDatei_data()
    {
        QTest::addColumn<QString>("art");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("link to a FIFO") << "link";
        // /dev/zero never ends, so reading it would never finish.
        QTest::newRow("device without end") << "zero";
        QTest::newRow("folder") << "ordner";
    }
    void keineGewoehnlicheDatei()
    {
        // Refused before anything reads from it: a FIFO would block for ever.
        QFETCH(QString, art);
        const QString pfad = m_ordner.filePath(QStringLiteral("sonder%1").arg(++m_nummer));
        QString ziel = pfad;
        if (art == QLatin1String("fifo") || art == QLatin1String("link")) {
            const QString fifo = pfad + QStringLiteral(".fifo");
            QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
            if (art == QLatin1String("fifo"))
                ziel = fifo;
            else
                QVERIFY(QFile::link(fifo, pfad));
        } else if (art == QLatin1String("zero")) {
            ziel = QStringLiteral("/dev/zero");
        } else {
            QVERIFY(QDir().mkpath(pfad));
        }
        // Refused in both access modes.
        for (const auto zugriff : {Datei::Zugriff::Schreiben, Datei::Zugriff::NurLesen})
            QVERIFY_THROWS_EXCEPTION(Fehler, Datei::Oeffne(ziel, zugriff));
        for (const QByteArray &inhalt : {QByteArray("[Benutzer]\nAdmin=\n")}) {
            Q_UNUSED(inhalt);
            // The same path given as a security file is refused by CreateWorkspace as well.
            QVERIFY_THROWS_EXCEPTION(Fehler, Arbeitsbereich::CreateWorkspace(QStringLiteral("Sprache"),
                                                                             QStringLiteral("Admin"), QString(), ziel));
        }
    }

    void sicherheitsdateiZuGross()
    {
        const QString system = m_ordner.filePath(QStringLiteral("gross%1.ini").arg(++m_nummer));
        QFile f(system);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Benutzer]\nAdmin=\n");
        // Lines starting with ';' are comments, so the content stays valid and the size alone must
        // cause the refusal.
        f.write(QByteArray(SicherheitsdateiGrenze, ';'));
        f.close();
        QVERIFY_THROWS_EXCEPTION(Fehler, Arbeitsbereich::CreateWorkspace(QStringLiteral("Sprache"),
                                                                         QStringLiteral("Admin"), QString(), system));
    }

    void nurLesendBehaeltJournal()
    {
        // A file in another journal mode, opened read-only, keeps it and gets no log beside it.
        const QString pfad = m_ordner.filePath(QStringLiteral("journal%1.sqlite").arg(++m_nummer));
        // The raw connection makes the file with a rollback journal (DELETE mode).
        andereVerbindungAnlegen(pfad, "PRAGMA journal_mode = DELETE; CREATE TABLE \"Kurz\" (\"Name\" VARCHAR(20));"
                                      "INSERT INTO \"Kurz\" VALUES ('a');");
        {
            auto db = Datei::Oeffne(pfad, Datei::Zugriff::NurLesen);
            QVERIFY(db->NurLesen());
            QCOMPARE(zeilenZahl(*db, QStringLiteral("Kurz")), 1);
            // A file opened read-only refuses writes through Execute too.
            QVERIFY_THROWS_EXCEPTION(Fehler, db->Execute(QStringLiteral("INSERT INTO \"Kurz\" VALUES ('b')")));
        }
        // Bytes 18 and 19 of the header: 1 for a rollback journal, 2 for WAL.
        QFile f(pfad);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.read(20).mid(18), QByteArray("\x01\x01", 2));
        f.close();
        // Reading left no WAL file beside it.
        QVERIFY(!QFile::exists(pfad + QStringLiteral("-wal")));
        auto db = Datei::Oeffne(pfad);
        // Opened again for writing, the file is writable.
        QVERIFY(!db->NurLesen());
    }

    void besetzteDatei()
    {
        // Another connection holds the write lock: a write gives up after the
        // wait set for the file and says that the file was busy.
        const QString pfad = neueDatei();
        auto db = Datei::Oeffne(pfad);
        db->SetzeWartezeit(50);
        sqlite3 *andere = nullptr;
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(pfad).constData(), &andere, SQLITE_OPEN_READWRITE, nullptr),
                 SQLITE_OK);
        // BEGIN IMMEDIATE takes the write lock at once and holds it until COMMIT.
        QCOMPARE(sqlite3_exec(andere, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        auto rs = db->OpenRecordset(QStringLiteral("Wort"));
        rs->Index(QStringLiteral("GruppeID"));
        try {
            fuegeEin(*rs, QStringLiteral("G"), QStringLiteral("1"), QStringLiteral("x"));
            QFAIL("stored while another held the lock");
        } catch (const Fehler &f) {
            QVERIFY(f.besetzt());
            // A lock conflict is reported as busy, not as a duplicate key.
            QVERIFY(!f.schluesselDoppelt());
        }
        QCOMPARE(sqlite3_exec(andere, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(andere);
        // The failed Update left the pending row open, so once the lock is free the same row is
        // stored.
        rs->Update();
        QCOMPARE(zeilenZahl(*db, QStringLiteral("Wort")), 1);
    }

    // A file in a rollback journal that another process holds locked when it
    // is opened for writing: it opens at once in its journal mode, reads, and
    // is switched to WAL by the first write that finds it free.
    void besetzteDateiImJournal()
    {
        const QString pfad = neueDatei();
        andereVerbindung(pfad, "PRAGMA journal_mode = DELETE;"
                               "INSERT INTO \"Wort\" (\"Gruppe\", \"ID\", \"Text_1\") VALUES ('G', 'A', 'alt');");
        sqlite3 *andere = nullptr;
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(pfad).constData(), &andere, SQLITE_OPEN_READWRITE, nullptr),
                 SQLITE_OK);
        // The guard closes the raw connection on every exit, including a failed QCOMPARE.
        const auto schliessen = qScopeGuard([&] { sqlite3_close(andere); });
        // The other connection holds the write lock with a row in Kurz that it has not yet
        // committed.
        QCOMPARE(sqlite3_exec(andere, "BEGIN IMMEDIATE; INSERT INTO \"Kurz\" VALUES ('x', 'y');", nullptr, nullptr,
                              nullptr),
                 SQLITE_OK);
        auto db = Datei::Oeffne(pfad);
        QVERIFY(!db->NurLesen());
        QCOMPARE(zeilenZahl(*db, QStringLiteral("Wort")), 1);
        QFile kopf(pfad);
        QVERIFY(kopf.open(QIODevice::ReadOnly));
        // The header still shows the rollback journal, so the open did not wait to switch the
        // mode.
        QCOMPARE(kopf.read(20).mid(18), QByteArray("\x01\x01", 2));
        db->SetzeWartezeit(50);
        auto rs = db->OpenRecordset(QStringLiteral("Wort"));
        rs->Index(QStringLiteral("GruppeID"));
        try {
            fuegeEin(*rs, QStringLiteral("G"), QStringLiteral("B"), QStringLiteral("neu"));
            QFAIL("stored while another held the lock");
        } catch (const Fehler &f) {
            QVERIFY(f.besetzt());
        }
        // The failed insert is dropped, and fuegeEin below starts the same row again.
        rs->CancelUpdate();
        QCOMPARE(sqlite3_exec(andere, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        fuegeEin(*rs, QStringLiteral("G"), QStringLiteral("B"), QStringLiteral("neu"));
        QCOMPARE(zeilenZahl(*db, QStringLiteral("Wort")), 2);
        // Kurz now holds the other connection's committed row.
        QCOMPARE(zeilenZahl(*db, QStringLiteral("Kurz")), 1);
        kopf.seek(0);
        // Both header bytes now show WAL.
        QCOMPARE(kopf.read(20).mid(18), QByteArray("\x02\x02", 2));
        // A change of another connection is still seen after the switch.
        andereVerbindung(pfad, "UPDATE \"Wort\" SET \"Text_1\" = 'anders' WHERE \"ID\" = 'A'");
        rs->Seek(QStringLiteral("="), {QStringLiteral("G"), QStringLiteral("A")});
        QCOMPARE(rs->Fields(QStringLiteral("Text_1")).Wert().toString(), QStringLiteral("anders"));
    }

    void einzelneSurrogate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("gereinigt");
        // A high and a low surrogate that form a pair together, and U+FFFD, the Unicode
        // replacement character.
        const char16_t hoch = 0xD83D, tief = 0xDE00, ersatz = 0xFFFD;
        QTest::newRow("clean") << "Öffnen" << "Öffnen";
        QTest::newRow("pair") << zeichen({hoch, tief}) << zeichen({hoch, tief});
        QTest::newRow("lone high in the middle") << zeichen({u'a', hoch, u'b'})
                                                  << zeichen({u'a', ersatz, u'b'});
        QTest::newRow("lone high at the end") << zeichen({u'a', hoch}) << zeichen({u'a', ersatz});
        QTest::newRow("lone low first") << zeichen({tief, u'b'}) << zeichen({ersatz, u'b'});
        // The first high is followed by another high, not by a low, so only it is replaced; the
        // second high pairs with the low.
        QTest::newRow("two highs then a low") << zeichen({hoch, hoch, tief}) << zeichen({ersatz, hoch, tief});
        // Longer texts are searched four characters at a time: a lone one in each place of a block.
        for (int stelle = 0; stelle < 4; ++stelle) {
            // "Wortbreite12" has twelve characters, and indexes 4 to 7 form its second block of
            // four.
            QString text = QStringLiteral("Wortbreite12"), gereinigt = text;
            // Even places get a lone high surrogate, odd places a lone low one.
            text[4 + stelle] = QChar(stelle % 2 ? tief : hoch);
            gereinigt[4 + stelle] = QChar(ersatz);
            QTest::newRow(qPrintable(QStringLiteral("lone one in place %1 of a block").arg(stelle)))
                << text << gereinigt;
        }
        // After "abc" the high lies at index 3 and the low at 4, one in each block, and the pair
        // must be kept.
        QTest::newRow("pair across two blocks, lone low behind them")
            << QStringLiteral("abc") + zeichen({hoch, tief}) + QStringLiteral("defgh") + zeichen({tief})
            << QStringLiteral("abc") + zeichen({hoch, tief}) + QStringLiteral("defgh") + zeichen({ersatz});
        QTest::newRow("umlauts before a lone high")
            << QStringLiteral("Größe") + zeichen({hoch}) + QStringLiteral("nmaß")
            << QStringLiteral("Größe") + zeichen({ersatz}) + QStringLiteral("nmaß");
    }
    void einzelneSurrogate()
    {
        QFETCH(QString, text);
        QFETCH(QString, gereinigt);
        // Gereinigt replaces each lone surrogate with U+FFFD and keeps complete pairs.
        QCOMPARE(Gereinigt(text), gereinigt);
        // Stored as cleaned, the next character kept, and found again by the text as given.
        auto db = Datei::Oeffne(neueDatei());
        auto rs = db->OpenRecordset(QStringLiteral("Kurz"));
        rs->Index(QStringLiteral("Name"));
        rs->AddNew();
        rs->Fields(QStringLiteral("Name")).SetzeWert(text);
        rs->Update();
        // The stored value reads back cleaned, not as it was given.
        QCOMPARE(rs->Fields(QStringLiteral("Name")).Wert().toString(), gereinigt);
        // Both the raw text and its cleaned form must find the row.
        for (const QString &schluessel : {text, gereinigt}) {
            rs->Seek(QStringLiteral("="), {schluessel});
            QVERIFY(!rs->NoMatch());
        }
    }

    // ------------------------------------------------------------ remembered seeks

    void gemerktUndAndereVerbindung_data()
    {
        QTest::addColumn<QString>("weg");           // who changes the file
        QTest::addColumn<QByteArray>("aenderung");
        QTest::addColumn<QString>("id");            // the key sought before and after
        QTest::addColumn<bool>("gefunden");
        QTest::addColumn<QString>("text");
        const QByteArray aendern = "UPDATE \"Wort\" SET \"Text_1\" = 'neu' WHERE \"ID\" = 'A'";
        QTest::newRow("raw connection changes the row") << "roh" << aendern << "A" << true << "neu";
        QTest::newRow("sought in other letter case") << "roh" << aendern << "a" << true << "neu";
        QTest::newRow("raw connection deletes the row")
            << "roh" << QByteArray("DELETE FROM \"Wort\" WHERE \"ID\" = 'A'") << "A" << false << "";
        QTest::newRow("raw connection adds the missing row")
            << "roh" << QByteArray("INSERT INTO \"Wort\" (\"Gruppe\", \"ID\", \"Text_1\") VALUES ('Form1', 'B', 'neu')")
            << "b" << true << "neu";
        QTest::newRow("another file object of the process") << "datei" << aendern << "A" << true << "neu";
        QTest::newRow("Execute on the same file") << "execute" << aendern << "A" << true << "neu";
        QTest::newRow("the engine handle of the same file") << "handle" << aendern << "A" << true << "neu";
    }
    void gemerktUndAndereVerbindung()
    {
        QFETCH(QString, weg);
        QFETCH(QByteArray, aenderung);
        QFETCH(QString, id);
        QFETCH(bool, gefunden);
        QFETCH(QString, text);
        const QString pfad = neueDatei();
        auto db = Datei::Oeffne(pfad);
        auto rs = db->OpenRecordset(QStringLiteral("Wort"));
        rs->Index(QStringLiteral("GruppeID"));
        fuegeEin(*rs, QStringLiteral("Form1"), QStringLiteral("A"), QStringLiteral("alt"));
        const QVariantList schluessel{QStringLiteral("Form1"), id};
        {
            Leser leser;
            rs->Seek(QStringLiteral("="), schluessel);
            rs->Seek(QStringLiteral("="), schluessel);
            QCOMPARE(Leser::schritte, 1);   // the second find was remembered
        }
        if (weg == QLatin1String("roh")) {
            andereVerbindung(pfad, aenderung);
        } else if (weg == QLatin1String("datei")) {
            // A second Datei of the same process makes the change and is destroyed at the end of
            // the statement.
            Datei::Oeffne(pfad)->Execute(QString::fromUtf8(aenderung));
        } else if (weg == QLatin1String("execute")) {
            db->Execute(QString::fromUtf8(aenderung));
        } else {
            // The change goes through Datei's own handle, past Execute, and the next seek must
            // still see it.
            QCOMPARE(sqlite3_exec(db->handle(), aenderung.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        }
        rs->Seek(QStringLiteral("="), schluessel);
        QCOMPARE(rs->NoMatch(), !gefunden);
        if (!gefunden)
            return;
        QCOMPARE(rs->Fields(QStringLiteral("Text_1")).Wert().toString(), text);
        // The cursor stands on the row for Edit and Update as after any seek.
        rs->Edit();
        rs->Fields(QStringLiteral("Text_1")).SetzeWert(QStringLiteral("danach"));
        rs->Update();
        auto andere = Datei::Oeffne(pfad);
        // A separate Datei confirms that the Update reached the file.
        auto s = andere->OpenSnapshot(QStringLiteral("SELECT \"Text_1\" FROM \"Wort\" WHERE \"ID\" = ?1"), {id});
        QCOMPARE(s->Fields(QStringLiteral("Text_1")).Wert().toString(), QStringLiteral("danach"));
    }

    // A row's texts become values only when read. Whatever was read of one
    // row, the next seek, a remembered find, Edit and a failed Update must
    // see every field of the row they stand on.
    void teilweiseGeleseneZeilen_data()
    {
        QTest::addColumn<QString>("gelesen");   // the field read after each seek, or none
        QTest::newRow("nothing read") << QString();
        QTest::newRow("a key field") << QStringLiteral("ID");
        QTest::newRow("a bounded text") << QStringLiteral("Text_1");
        QTest::newRow("an unbounded text") << QStringLiteral("Lang");
        QTest::newRow("a number") << QStringLiteral("Zähler");
    }
    void teilweiseGeleseneZeilen()
    {
        QFETCH(QString, gelesen);
        const QString pfad = neueDatei();
        // Three rows with nulls and an empty text spread over different columns, so each field is
        // tested for a value, for no value and for an empty text.
        andereVerbindung(pfad, "INSERT INTO \"Wort\" (\"Gruppe\", \"ID\", \"Text_1\", \"Lang\", \"Zähler\", \"Tag\") "
                               "VALUES ('G', 'A', 'eins', 'lang eins', 1, '2024-01-02'), "
                               "('G', 'B', 'zwei', NULL, 2, NULL), ('G', 'C', '', 'lang drei', NULL, '2024-03-04')");
        auto db = Datei::Oeffne(pfad);
        auto rs = db->OpenRecordset(QStringLiteral("Wort"));
        rs->Index(QStringLiteral("GruppeID"));
        const QStringList felder{QStringLiteral("ID"), QStringLiteral("Text_1"), QStringLiteral("Lang"),
                                 QStringLiteral("Zähler"), QStringLiteral("Tag")};
        // A null field is expected as QVariant(), an empty text as QString().
        const QMap<QString, QVariantList> erwartet{
            {QStringLiteral("A"), {QStringLiteral("A"), QStringLiteral("eins"), QStringLiteral("lang eins"), 1, QDate(2024, 1, 2)}},
            {QStringLiteral("B"), {QStringLiteral("B"), QStringLiteral("zwei"), QVariant(), 2, QVariant()}},
            {QStringLiteral("C"), {QStringLiteral("C"), QString(), QStringLiteral("lang drei"), QVariant(), QDate(2024, 3, 4)}},
        };
        const auto pruefeZeile = [&](const QString &id) {
            for (int i = 0; i < felder.size(); ++i)
                QCOMPARE(rs->Fields(felder.at(i)).Wert(), erwartet.value(id).at(i));
        };
        // Three passes: from the file, then remembered; each time only one field read.
        for (int durchgang = 0; durchgang < 3; ++durchgang) {
            // keys() of a QMap come in key order: A, B, C.
            for (const QString &id : erwartet.keys()) {
                rs->Seek(QStringLiteral("="), {QStringLiteral("G"), id});
                QVERIFY(!rs->NoMatch());
                // Only this one field is read after each seek, if any.
                if (!gelesen.isEmpty())
                    rs->Fields(gelesen).Wert();
            }
        }
        for (const QString &id : erwartet.keys()) {
            rs->Seek(QStringLiteral("="), {QStringLiteral("G"), id});
            pruefeZeile(id);
            // A QCOMPARE inside the lambda only leaves the lambda, so a failure is caught here.
            if (QTest::currentTestFailed())
                return;
        }
        // Edit takes the whole row; a failing Update leaves the cursor on it.
        rs->Seek(QStringLiteral("="), {QStringLiteral("G"), QStringLiteral("C")});
        if (!gelesen.isEmpty())
            rs->Fields(gelesen).Wert();
        rs->Edit();
        // "a" equals row A's key under NOCASE, so this Update must fail.
        rs->Fields(QStringLiteral("ID")).SetzeWert(QStringLiteral("a"));    // taken by row A
        QVERIFY_THROWS_EXCEPTION(Fehler, rs->Update());
        rs->CancelUpdate();
        pruefeZeile(QStringLiteral("C"));
        if (QTest::currentTestFailed())
            return;
        rs->Edit();
        rs->Fields(QStringLiteral("Zähler")).SetzeWert(3);
        rs->Update();
        // A separate Datei shows that updating Zähler kept Lang and Tag, fields that were never
        // read through the cursor.
        auto andere = Datei::Oeffne(pfad);
        auto s = andere->OpenSnapshot(QStringLiteral("SELECT * FROM \"Wort\" WHERE \"ID\" = 'C'"));
        QCOMPARE(s->Fields(QStringLiteral("Lang")).Wert().toString(), QStringLiteral("lang drei"));
        QCOMPARE(s->Fields(QStringLiteral("Tag")).Wert(), QVariant(QDate(2024, 3, 4)));
        QCOMPARE(s->Fields(QStringLiteral("Zähler")).Wert(), QVariant(3));
    }

    // A seek that reads the file first tries the row where its key lay at an
    // earlier seek, and must take it only while that row still holds the key
    // as the index compares it. Another connection moves keys between the
    // two seeks; a file in UTF-16 takes no such shortcut and must answer the same.
    void seekNachFruehererZeile_data()
    {
        QTest::addColumn<bool>("utf16");
        QTest::addColumn<QString>("tabelle");       // Wort: NOCASE, Kurz: BINARY
        QTest::addColumn<QStringList>("schluessel");
        QTest::addColumn<QByteArray>("aenderung");
        QTest::addColumn<QString>("erwartet");      // the text found, or <keine>
        const QStringList a{QStringLiteral("G"), QStringLiteral("A")};
        const QStringList ae{QStringLiteral("G"), QStringLiteral("ä")};
        const QStringList klein{QStringLiteral("a")};
        for (const bool utf16 : {false, true}) {
            // Names each row with its encoding, so the UTF-8 and UTF-16 rows of one case differ.
            const auto zeile = [&](const char *name) -> QTestData & {
                return QTest::newRow(QByteArray(name).append(utf16 ? ", UTF-16" : ", UTF-8").constData()) << utf16;
            };
            // Only a non-key column changes, so the row still holds the key.
            zeile("unchanged") << "Wort" << a << QByteArray("UPDATE \"Wort\" SET \"Lang\" = 'x'") << "eins";
            // The keys are swapped through 'tmp' because the unique index would refuse a direct
            // swap.
            zeile("keys of two rows swapped")
                << "Wort" << a
                << QByteArray("UPDATE \"Wort\" SET \"ID\" = 'tmp' WHERE \"ID\" = 'A';"
                              "UPDATE \"Wort\" SET \"ID\" = 'A' WHERE \"ID\" = 'B';"
                              "UPDATE \"Wort\" SET \"ID\" = 'B' WHERE \"ID\" = 'tmp'")
                << "zwei";
            // The three rows were inserted into an empty table, so 'A' had rowid 1. Now that rowid
            // holds 'C', and the seek must not take it.
            zeile("its rowid given to another key")
                << "Wort" << a
                << QByteArray("DELETE FROM \"Wort\" WHERE \"ID\" = 'A';"
                              "INSERT INTO \"Wort\" (rowid, \"Gruppe\", \"ID\", \"Text_1\") VALUES (1, 'G', 'C', 'drei')")
                << "<keine>";
            // The key comes back as 'g'/'a' in a new row, which NOCASE still finds.
            zeile("key stored anew in another row")
                << "Wort" << a
                << QByteArray("DELETE FROM \"Wort\" WHERE \"ID\" = 'A';"
                              "INSERT INTO \"Wort\" (\"Gruppe\", \"ID\", \"Text_1\") VALUES ('g', 'a', 'neu')")
                << "neu";
            // 'a' equals 'A' under NOCASE, so the same row still answers.
            zeile("key changed in ASCII letter case")
                << "Wort" << a << QByteArray("UPDATE \"Wort\" SET \"ID\" = 'a' WHERE \"ID\" = 'A'") << "eins";
            // NOCASE does not fold 'ä' to 'Ä', so the old key no longer matches any row.
            zeile("key changed in the case of a letter NOCASE does not fold")
                << "Wort" << ae << QByteArray("UPDATE \"Wort\" SET \"ID\" = 'Ä' WHERE \"ID\" = 'ä'")
                << "<keine>";
            // 'A' is deleted and 'a' renamed to 'A', so no row holds 'a' any longer.
            zeile("binary key changed in letter case")
                << "Kurz" << klein
                << QByteArray("DELETE FROM \"Kurz\" WHERE \"Name\" = 'A';"
                              "UPDATE \"Kurz\" SET \"Name\" = 'A' WHERE \"Name\" = 'a'")
                << "<keine>";
        }
    }
    void seekNachFruehererZeile()
    {
        QFETCH(bool, utf16);
        QFETCH(QString, tabelle);
        QFETCH(QStringList, schluessel);
        QFETCH(QByteArray, aenderung);
        QFETCH(QString, erwartet);
        const QString pfad = m_ordner.filePath(QStringLiteral("db%1.sqlite").arg(++m_nummer));
        andereVerbindungAnlegen(
            pfad, QByteArray(utf16 ? "PRAGMA encoding = 'UTF-16le';" : "")
                      + "CREATE TABLE \"Wort\" (\"Gruppe\" VARCHAR(50) NOT NULL COLLATE NOCASE, "
                        "\"ID\" VARCHAR(50) NOT NULL COLLATE NOCASE, \"Text_1\" VARCHAR(10), \"Lang\" TEXT);"
                        "CREATE UNIQUE INDEX \"Wort_GruppeID\" ON \"Wort\" (\"Gruppe\", \"ID\");"
                        "INSERT INTO \"Wort\" VALUES ('G', 'A', 'eins', NULL), ('G', 'B', 'zwei', NULL), "
                        "('G', 'ä', 'eins', NULL);"
                        "CREATE TABLE \"Kurz\" (\"Name\" VARCHAR(20), \"Text_1\" TEXT);"
                        "CREATE UNIQUE INDEX \"Kurz_Name\" ON \"Kurz\" (\"Name\");"
                        "INSERT INTO \"Kurz\" VALUES ('a', 'eins'), ('A', 'zwei');");
        auto db = Datei::Oeffne(pfad);
        auto rs = db->OpenRecordset(tabelle);
        rs->Index(tabelle == QLatin1String("Kurz") ? QStringLiteral("Name") : QStringLiteral("GruppeID"));
        const QVariantList werte(schluessel.cbegin(), schluessel.cend());
        const auto suche = [&] {
            rs->Seek(QStringLiteral("="), werte);
            return rs->NoMatch() ? QStringLiteral("<keine>") : rs->Fields(QStringLiteral("Text_1")).Wert().toString();
        };
        QCOMPARE(suche(), QStringLiteral("eins"));
        andereVerbindung(pfad, aenderung);
        QCOMPARE(suche(), erwartet);
        QCOMPARE(suche(), erwartet);    // and remembered so
        // What the cursor stands on is the row itself: Edit and Update store into it.
        if (erwartet == QLatin1String("<keine>"))
            return;
        rs->Edit();
        rs->Fields(QStringLiteral("Text_1")).SetzeWert(QStringLiteral("danach"));
        rs->Update();
        QCOMPARE(suche(), QStringLiteral("danach"));
        // The row count is unchanged, so Update wrote into the found row and did not add one.
        QCOMPARE(zeilenZahl(*db, tabelle), tabelle == QLatin1String("Kurz") ? 2 : 3);
    }

    // How a remembered find learns whether the file changed: in WAL mode from
    // the engine's WAL index in shared memory, in a rollback journal from the
    // file change counter, without a read transaction while nothing changed.
    // Either way a commit of another connection is seen by the next seek,
    // also after another connection switched the file to WAL.
    void gemerktOhneLesetransaktion_data()
    {
        QTest::addColumn<bool>("wal");
        QTest::addColumn<bool>("nurLesen");
        QTest::addColumn<bool>("wechsel");          // another connection switches it to WAL
        QTest::addColumn<int>("versionsLesungen");  // while nothing changes, for 20 seeks
        // Only one version read in 20 seeks: the first check after a seek from the file, as
        // VersionsLeser notes.
        QTest::newRow("WAL, read and write") << true << false << false << 1;
        QTest::newRow("WAL, read-only") << true << true << false << 1;
        QTest::newRow("rollback journal, read-only") << false << true << false << 1;
        QTest::newRow("rollback journal, then WAL") << false << true << true << 1;
    }
    void gemerktOhneLesetransaktion()
    {
        QFETCH(bool, wal);
        QFETCH(bool, nurLesen);
        QFETCH(bool, wechsel);
        QFETCH(int, versionsLesungen);
        const QString pfad = neueDatei();
        ZweiZeilen datei(pfad, wal, nurLesen);
        const auto suche = [&](const char *id) { return datei.suche(id); };
        // These two seeks read from the file, one hit and one miss, before the counting starts.
        QCOMPARE(suche("A"), QStringLiteral("alt"));
        QCOMPARE(suche("C"), QStringLiteral("<keine>"));
        {
            VersionsLeser leser;
            // Ten rounds of two seeks each give 20 seeks.
            for (int i = 0; i < 10; ++i) {
                QCOMPARE(suche("a"), QStringLiteral("alt"));
                QCOMPARE(suche("C"), QStringLiteral("<keine>"));
            }
            QCOMPARE(VersionsLeser::schritte, versionsLesungen);
        }
        // A connection that stays open keeps the log from being copied back
        // into the file when the others close.
        sqlite3 *halter = nullptr;
        const auto schliesseHalter = qScopeGuard([&] { sqlite3_close(halter); });
        if (wechsel) {
            andereVerbindung(pfad, "PRAGMA journal_mode = WAL");
            // Setting wal makes the checkpoint step below run for this row too.
            wal = true;
            // The holder reads the file once, so it holds a connection on the file in WAL mode.
            QCOMPARE(sqlite3_open_v2(QFile::encodeName(pfad).constData(), &halter, SQLITE_OPEN_READONLY, nullptr),
                     SQLITE_OK);
            QCOMPARE(sqlite3_exec(halter, "SELECT count(*) FROM \"Wort\"", nullptr, nullptr, nullptr), SQLITE_OK);
            QCOMPARE(suche("A"), QStringLiteral("alt"));
        }
        // Commits of another connection between two seeks: a changed row, a
        // new one, and a checkpoint that starts the log anew.
        andereVerbindung(pfad, "UPDATE \"Wort\" SET \"Text_1\" = 'neu' WHERE \"ID\" = 'A'");
        QCOMPARE(suche("A"), QStringLiteral("neu"));
        QCOMPARE(suche("A"), QStringLiteral("neu"));
        andereVerbindung(pfad, "INSERT INTO \"Wort\" (\"Gruppe\", \"ID\", \"Text_1\") VALUES ('G', 'C', 'drei')");
        // "c" finds the row 'C' added by the other connection, under NOCASE.
        QCOMPARE(suche("c"), QStringLiteral("drei"));
        if (wal)
            andereVerbindung(pfad, "PRAGMA wal_checkpoint(TRUNCATE)");
        andereVerbindung(pfad, "UPDATE \"Wort\" SET \"Text_1\" = 'wieder' WHERE \"ID\" = 'B'");
        QCOMPARE(suche("B"), QStringLiteral("wieder"));
        andereVerbindung(pfad, "DELETE FROM \"Wort\" WHERE \"ID\" = 'B'");
        QCOMPARE(suche("B"), QStringLiteral("<keine>"));
        // The earlier change to A survives the checkpoint.
        QCOMPARE(suche("A"), QStringLiteral("neu"));
    }

    // A held state: remembered finds stand for the unit after its first check;
    // the unit's own change and the release make seeks check again.
    void gehaltenerStand_data()
    {
        QTest::addColumn<bool>("wal");
        QTest::addColumn<bool>("nurLesen");
        QTest::newRow("WAL, read and write") << true << false;
        QTest::newRow("WAL, read-only") << true << true;
        QTest::newRow("rollback journal, read-only") << false << true;
    }
    void gehaltenerStand()
    {
        QFETCH(bool, wal);
        QFETCH(bool, nurLesen);
        const QString pfad = neueDatei();
        ZweiZeilen datei(pfad, wal, nurLesen);
        auto &db = datei.db;
        auto &rs = datei.rs;
        const auto suche = [&](const char *id) { return datei.suche(id); };
        QCOMPARE(suche("A"), QStringLiteral("alt"));

        db->HalteStand();
        QCOMPARE(suche("A"), QStringLiteral("alt"));
        andereVerbindung(pfad, "UPDATE \"Wort\" SET \"Text_1\" = 'neu' WHERE \"ID\" = 'A'");
        // Under the hold, the other connection's change is not seen yet.
        QCOMPARE(suche("a"), QStringLiteral("alt"));
        db->HalteStand();       // holds nest
        db->GibStandFrei();
        // The inner release leaves the outer hold in place.
        QCOMPARE(suche("A"), QStringLiteral("alt"));
        db->GibStandFrei();
        // The outer release ends the hold, so the change is seen.
        QCOMPARE(suche("A"), QStringLiteral("neu"));
        db->GibStandFrei();     // one release too many changes nothing
        QCOMPARE(suche("A"), QStringLiteral("neu"));

        // A new hold checks afresh at its first seek.
        andereVerbindung(pfad, "UPDATE \"Wort\" SET \"Text_1\" = 'drei' WHERE \"ID\" = 'A'");
        db->HalteStand();
        // The first seek of a new hold checks again and sees 'drei'.
        QCOMPARE(suche("A"), QStringLiteral("drei"));
        if (!nurLesen) {
            // The unit's own change ends the trust in its check.
            QCOMPARE(suche("B"), QStringLiteral("zwei"));
            // This change falls into the hold and would stay unseen without the unit's own Update
            // below.
            andereVerbindung(pfad, "UPDATE \"Wort\" SET \"Text_1\" = 'vier' WHERE \"ID\" = 'A'");
            rs->Seek(QStringLiteral("="), {QStringLiteral("G"), QStringLiteral("B")});
            rs->Edit();
            rs->Fields(QStringLiteral("Text_1")).SetzeWert(QStringLiteral("eigen"));
            rs->Update();
            QCOMPARE(suche("A"), QStringLiteral("vier"));
            QCOMPARE(suche("B"), QStringLiteral("eigen"));
        }
        db->GibStandFrei();
        // Closed with a hold alive: nothing to release, nothing fails.
        db->HalteStand();
        db->Close();
        // Releasing after Close throws nothing.
        db->GibStandFrei();
    }

    void gemerktUndEigenesSchreiben()
    {
        const QString pfad = neueDatei();
        auto db = Datei::Oeffne(pfad);
        auto rs = db->OpenRecordset(QStringLiteral("Wort"));
        rs->Index(QStringLiteral("GruppeID"));
        auto zweiter = db->OpenRecordset(QStringLiteral("Wort"));
        zweiter->Index(QStringLiteral("GruppeID"));
        fuegeEin(*rs, QStringLiteral("G"), QStringLiteral("A"), QStringLiteral("alt"));
        const auto suche = [](TabellenCursor &c, const char *id) {
            c.Seek(QStringLiteral("="), {QStringLiteral("G"), QString::fromLatin1(id)});
            return c.NoMatch() ? QStringLiteral("<keine>") : c.Fields(QStringLiteral("Text_1")).Wert().toString();
        };
        QCOMPARE(suche(*rs, "a"), QStringLiteral("alt"));
        QCOMPARE(suche(*zweiter, "A"), QStringLiteral("alt"));
        QCOMPARE(suche(*rs, "B"), QStringLiteral("<keine>"));

        // A changed row: its find takes the stored values without reading the file again.
        rs->Seek(QStringLiteral("="), {QStringLiteral("G"), QStringLiteral("A")});
        rs->Edit();
        rs->Fields(QStringLiteral("Text_1")).SetzeWert(QStringLiteral("neu"));
        rs->Update();
        {
            Leser leser;
            QCOMPARE(suche(*rs, "A"), QStringLiteral("neu"));
            QCOMPARE(suche(*rs, "a"), QStringLiteral("neu"));
            // Zero row reads: the stored values from the Update answer both keys.
            QCOMPARE(Leser::schritte, 0);
        }
        // Another cursor of the same file sees the change too.
        QCOMPARE(suche(*zweiter, "A"), QStringLiteral("neu"));

        // A new row answers the key that found nothing before.
        fuegeEin(*rs, QStringLiteral("G"), QStringLiteral("B"), QStringLiteral("zwei"));
        QCOMPARE(suche(*rs, "b"), QStringLiteral("zwei"));

        // A changed key: the old key finds nothing, the new one the row.
        rs->Seek(QStringLiteral("="), {QStringLiteral("G"), QStringLiteral("A")});
        rs->Edit();
        rs->Fields(QStringLiteral("ID")).SetzeWert(QStringLiteral("C"));
        rs->Update();
        // After the key change, the old key finds nothing, for the second cursor as well.
        QCOMPARE(suche(*rs, "A"), QStringLiteral("<keine>"));
        QCOMPARE(suche(*rs, "c"), QStringLiteral("neu"));
        QCOMPARE(suche(*zweiter, "A"), QStringLiteral("<keine>"));

        // A write that fails leaves the finds as they were.
        {
            Stoerung stoerung;
            // Every statement starting with UPDATE fails, so the Update of the edit fails.
            Stoerung::scheitertBei = "UPDATE";
            rs->Seek(QStringLiteral("="), {QStringLiteral("G"), QStringLiteral("C")});
            rs->Edit();
            rs->Fields(QStringLiteral("Text_1")).SetzeWert(QStringLiteral("verloren"));
            QVERIFY_THROWS_EXCEPTION(Fehler, rs->Update());
            rs->CancelUpdate();
            // After CancelUpdate the field shows the stored "neu" again.
            QCOMPARE(rs->Fields(QStringLiteral("Text_1")).Wert().toString(), QStringLiteral("neu"));
        }
        QCOMPARE(suche(*rs, "C"), QStringLiteral("neu"));
    }

    void gemerktInTransaktionDesAufrufers()
    {
        auto db = Datei::Oeffne(neueDatei());
        auto rs = db->OpenRecordset(QStringLiteral("Wort"));
        rs->Index(QStringLiteral("GruppeID"));
        fuegeEin(*rs, QStringLiteral("G"), QStringLiteral("A"), QStringLiteral("alt"));
        const QVariantList schluessel{QStringLiteral("G"), QStringLiteral("A")};
        rs->Seek(QStringLiteral("="), schluessel);
        // The caller opens the transaction through Execute, not through BeginTrans.
        db->Execute(QStringLiteral("BEGIN"));
        rs->Seek(QStringLiteral("="), schluessel);
        rs->Edit();
        rs->Fields(QStringLiteral("Text_1")).SetzeWert(QStringLiteral("neu"));
        rs->Update();
        rs->Seek(QStringLiteral("="), schluessel);
        QCOMPARE(rs->Fields(QStringLiteral("Text_1")).Wert().toString(), QStringLiteral("neu"));
        db->Execute(QStringLiteral("ROLLBACK"));
        // Nothing of the rolled-back transaction is remembered.
        rs->Seek(QStringLiteral("="), schluessel);
        // After the rollback the seek sees the stored "alt".
        QCOMPARE(rs->Fields(QStringLiteral("Text_1")).Wert().toString(), QStringLiteral("alt"));
    }

    void transaktionDesAufrufers_data()
    {
        QTest::addColumn<QString>("ende");
        QTest::addColumn<int>("zeilen");        // rows of "Wort" afterwards, seen by another connection
        QTest::newRow("CommitTrans stores every change") << "commit" << 3;
        QTest::newRow("Rollback drops every change") << "rollback" << 1;
        QTest::newRow("Close drops an open transaction") << "close" << 1;
    }
    void transaktionDesAufrufers()
    {
        // Changes by Execute and by a cursor's Update inside one transaction
        // are stored together or not at all, and hold the write lock meanwhile.
        QFETCH(QString, ende);
        QFETCH(int, zeilen);
        const QString pfad = neueDatei();
        auto db = Datei::Oeffne(pfad);
        auto rs = db->OpenRecordset(QStringLiteral("Wort"));
        rs->Index(QStringLiteral("GruppeID"));
        fuegeEin(*rs, QStringLiteral("G"), QStringLiteral("A"), QStringLiteral("alt"));
        QVERIFY(!db->InTransaktion());
        db->BeginTrans();
        QVERIFY(db->InTransaktion());
        db->Execute(QStringLiteral("INSERT INTO \"Wort\" (\"Gruppe\", \"ID\") VALUES (?1, ?2)"),
                    {QStringLiteral("G"), QStringLiteral("B")});
        fuegeEin(*rs, QStringLiteral("G"), QStringLiteral("C"), QStringLiteral("neu"));
        rs->Seek(QStringLiteral("="), {QStringLiteral("G"), QStringLiteral("A")});
        rs->Edit();
        rs->Fields(QStringLiteral("Text_1")).SetzeWert(QStringLiteral("geändert"));
        rs->Update();
        // Inside the transaction its own connection already counts 3 rows.
        QCOMPARE(zeilenZahl(*db, QStringLiteral("Wort")), 3);
        {
            // The write lock is taken: another writer cannot start.
            sqlite3 *andere = nullptr;
            QCOMPARE(sqlite3_open_v2(QFile::encodeName(pfad).constData(), &andere, SQLITE_OPEN_READWRITE, nullptr),
                     SQLITE_OK);
            // The raw connection sets no busy timeout, so it gets SQLITE_BUSY at once.
            QCOMPARE(sqlite3_exec(andere, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_BUSY);
            sqlite3_close(andere);
        }
        if (ende == QLatin1String("commit"))
            db->CommitTrans();
        else if (ende == QLatin1String("rollback"))
            db->Rollback();
        else
            db->Close();
        QVERIFY(!db->InTransaktion());
        // The file is destroyed first, so the read-only open below sees only what was committed.
        db.reset();
        auto danach = Datei::Oeffne(pfad, Datei::Zugriff::NurLesen);
        QCOMPARE(zeilenZahl(*danach, QStringLiteral("Wort")), zeilen);
        auto s = danach->OpenSnapshot(QStringLiteral("SELECT \"Text_1\" FROM \"Wort\" WHERE \"ID\" = 'A'"));
        QCOMPARE(s->Fields(QStringLiteral("Text_1")).Wert().toString(),
                 zeilen == 3 ? QStringLiteral("geändert") : QStringLiteral("alt"));
    }

    void transaktionFalschGerufen()
    {
        auto db = Datei::Oeffne(neueDatei());
        // CommitTrans without a transaction throws, but Rollback without one does not.
        QVERIFY_THROWS_EXCEPTION(Fehler, db->CommitTrans());
        db->Rollback();
        db->BeginTrans();
        // A second BeginTrans throws and leaves the first transaction open.
        QVERIFY_THROWS_EXCEPTION(Fehler, db->BeginTrans());
        QVERIFY(db->InTransaktion());
        db->CommitTrans();
        QVERIFY_THROWS_EXCEPTION(Fehler, db->CommitTrans());
        db->Close();
        // After Close, BeginTrans throws while Rollback still does nothing.
        QVERIFY_THROWS_EXCEPTION(Fehler, db->BeginTrans());
        db->Rollback();
    }

    void lesendeTransaktionSiehtEinenStand()
    {
        // On a read-only file BeginTrans holds one state for every snapshot,
        // although another connection commits in between.
        const QString pfad = neueDatei();
        andereVerbindung(pfad, "INSERT INTO \"Wort\" (\"Gruppe\", \"ID\") VALUES ('G', 'A')");
        auto db = Datei::Oeffne(pfad, Datei::Zugriff::NurLesen);
        db->BeginTrans();
        QCOMPARE(zeilenZahl(*db, QStringLiteral("Wort")), 1);
        andereVerbindung(pfad, "INSERT INTO \"Wort\" (\"Gruppe\", \"ID\") VALUES ('G', 'B')");
        QCOMPARE(zeilenZahl(*db, QStringLiteral("Wort")), 1);
        db->CommitTrans();
        // After CommitTrans the other connection's row is seen.
        QCOMPARE(zeilenZahl(*db, QStringLiteral("Wort")), 2);
    }

    void tabellen()
    {
        // The engine's own tables (sequence, statistics) are no tables of the file.
        const QString pfad = neueDatei();
        // AUTOINCREMENT makes SQLite create sqlite_sequence, and ANALYZE creates its statistics
        // table.
        andereVerbindung(pfad, "CREATE TABLE \"Zähl\" (n INTEGER PRIMARY KEY AUTOINCREMENT); "
                               "INSERT INTO \"Zähl\" DEFAULT VALUES; ANALYZE;");
        auto db = Datei::Oeffne(pfad, Datei::Zugriff::NurLesen);
        // The names come sorted and without SQLite's own tables.
        QCOMPARE(db->Tabellen(), (QStringList{QStringLiteral("Kurz"), QStringLiteral("Tip"), QStringLiteral("Wort"),
                                              QStringLiteral("Zähl")}));
        db->Close();
        QVERIFY_THROWS_EXCEPTION(Fehler, db->Tabellen());
    }

    void gemerkteSchluessel_data()
    {
        QTest::addColumn<QString>("tabelle");
        QTest::addColumn<QVariant>("gespeichert");
        QTest::addColumn<QVariant>("erste");
        QTest::addColumn<QVariant>("zweite");
        QTest::addColumn<bool>("zweiteGefunden");
        QTest::newRow("NOCASE: other letter case, same row")
            << "Wort" << QVariant("Abc") << QVariant("abc") << QVariant("ABC") << true;
        QTest::newRow("NOCASE: umlauts keep their case")
            << "Wort" << QVariant("Ä") << QVariant("Ä") << QVariant("ä") << false;
        QTest::newRow("BINARY: other letter case, other key")
            << "Kurz" << QVariant("Abc") << QVariant("Abc") << QVariant("abc") << false;
        QTest::newRow("BINARY: trailing blank, other key")
            << "Kurz" << QVariant("Abc") << QVariant("Abc") << QVariant("Abc ") << false;
        // The integer key sought as the text "12" finds the row.
        QTest::newRow("integer key sought as text") << "Tip" << QVariant(12) << QVariant(12) << QVariant("12") << true;
        QTest::newRow("integer key, another number") << "Tip" << QVariant(12) << QVariant(12) << QVariant(13) << false;
    }
    void gemerkteSchluessel()
    {
        QFETCH(QString, tabelle);
        QFETCH(QVariant, gespeichert);
        QFETCH(QVariant, erste);
        QFETCH(QVariant, zweite);
        QFETCH(bool, zweiteGefunden);
        auto db = Datei::Oeffne(neueDatei());
        auto rs = db->OpenRecordset(tabelle);
        const bool wort = tabelle == QLatin1String("Wort");
        rs->Index(wort ? QStringLiteral("GruppeID") : tabelle == QLatin1String("Tip") ? QStringLiteral("PrimaryKey")
                                                                                        : QStringLiteral("Name"));
        const QString schluesselFeld = wort ? QStringLiteral("ID") : tabelle == QLatin1String("Tip") ? QStringLiteral("Zähler")
                                                                                                     : QStringLiteral("Name");
        rs->AddNew();
        if (wort)
            rs->Fields(QStringLiteral("Gruppe")).SetzeWert(QStringLiteral("G"));
        rs->Fields(schluesselFeld).SetzeWert(gespeichert);
        rs->Update();
        const auto schluessel = [&](const QVariant &w) {
            return wort ? QVariantList{QStringLiteral("G"), w} : QVariantList{w};
        };
        // Two rounds: the second is answered from what the first remembered, and must give the
        // same answers.
        for (int runde = 0; runde < 2; ++runde) {
            rs->Seek(QStringLiteral("="), schluessel(erste));
            QVERIFY(!rs->NoMatch());
            rs->Seek(QStringLiteral("="), schluessel(zweite));
            QCOMPARE(rs->NoMatch(), !zweiteGefunden);
        }
    }

    void gemerktUeberDieGrenze()
    {
        const QString pfad = neueDatei();
        auto db = Datei::Oeffne(pfad);
        auto rs = db->OpenRecordset(QStringLiteral("Wort"));
        rs->Index(QStringLiteral("GruppeID"));
        fuegeEin(*rs, QStringLiteral("G"), QStringLiteral("A"), QStringLiteral("alt"));
        // More finds than the memory holds: it empties and goes on answering right.
        for (int i = 0; i < SuchspeicherZeilen + 10; ++i) {
            rs->Seek(QStringLiteral("="), {QStringLiteral("G"), QString::number(i)});
            QVERIFY(rs->NoMatch());
        }
        for (int runde = 0; runde < 2; ++runde) {
            rs->Seek(QStringLiteral("="), {QStringLiteral("G"), QStringLiteral("A")});
            QCOMPARE(rs->Fields(QStringLiteral("Text_1")).Wert().toString(), QStringLiteral("alt"));
            rs->Seek(QStringLiteral("="), {QStringLiteral("G"), QString::number(SuchspeicherZeilen + 9)});
            QVERIFY(rs->NoMatch());
        }
        // The change of another connection is seen even after the memory emptied.
        andereVerbindung(pfad, "UPDATE \"Wort\" SET \"Text_1\" = 'neu'");
        rs->Seek(QStringLiteral("="), {QStringLiteral("G"), QStringLiteral("A")});
        QCOMPARE(rs->Fields(QStringLiteral("Text_1")).Wert().toString(), QStringLiteral("neu"));

        // Filled without a single find answered, it rests; keys sought again wake it.
        for (int runde = 0; runde < 2; ++runde) {
            // Two rounds over the same keys of group W, none of which exists.
            for (int i = 0; i < SuchspeicherZeilen / 8; ++i)
                rs->Seek(QStringLiteral("="), {QStringLiteral("W"), QString::number(i)});
        }
        Leser leser;
        rs->Seek(QStringLiteral("="), {QStringLiteral("G"), QStringLiteral("A")});
        rs->Seek(QStringLiteral("="), {QStringLiteral("G"), QStringLiteral("A")});
        QCOMPARE(rs->Fields(QStringLiteral("Text_1")).Wert().toString(), QStringLiteral("neu"));
        // One row read for two seeks: the second came from memory, so sought keys woke it.
        QCOMPARE(Leser::schritte, 1);
    }

    void anweisungenWiederverwendet()
    {
        auto db = Datei::Oeffne(neueDatei());
        auto rs = db->OpenRecordset(QStringLiteral("Wort"));
        rs->Index(QStringLiteral("GruppeID"));
        fuegeEin(*rs, QStringLiteral("G"), QStringLiteral("1"), QStringLiteral("a"));
        fuegeEin(*rs, QStringLiteral("G"), QStringLiteral("2"), QStringLiteral("b"));
        rs->Seek(QStringLiteral("="), {QStringLiteral("G"), QStringLiteral("1")});
        // A first run prepares the snapshot statement before the counting starts.
        db->OpenSnapshot(QStringLiteral("SELECT * FROM \"Wort\" WHERE \"ID\" = ?1"), {1});
        Stoerung zaehler;
        for (int i = 0; i < 20; ++i) {
            rs->Seek(QStringLiteral("="), {QStringLiteral("G"), QString::number(1 + i % 2)});
            QVERIFY(!rs->NoMatch());
            // Other bound values reuse the statement already prepared.
            db->OpenSnapshot(QStringLiteral("SELECT * FROM \"Wort\" WHERE \"ID\" = ?1"), {i});
        }
        // An insert also reuses its statement, so nothing at all is prepared while counting.
        fuegeEin(*rs, QStringLiteral("G"), QStringLiteral("3"), QStringLiteral("c"));
        QCOMPARE(Stoerung::bereitet, 0);
    }

    void gestoerteAufrufe_data()
    {
        QTest::addColumn<QByteArray>("anweisung");
        QTest::addColumn<bool>("neu");
        // neu rows fail on the path of a new row (INSERT, COMMIT); the others fail on the path of
        // an edit.
        QTest::newRow("insert fails") << QByteArray("INSERT") << true;
        QTest::newRow("update fails") << QByteArray("UPDATE") << false;
        QTest::newRow("commit fails") << QByteArray("COMMIT") << true;
        QTest::newRow("begin fails") << QByteArray("BEGIN") << false;
    }
    void gestoerteAufrufe()
    {
        QFETCH(QByteArray, anweisung);
        QFETCH(bool, neu);
        auto db = Datei::Oeffne(neueDatei());
        auto rs = db->OpenRecordset(QStringLiteral("Wort"));
        rs->Index(QStringLiteral("GruppeID"));
        fuegeEin(*rs, QStringLiteral("G"), QStringLiteral("1"), QStringLiteral("alt"));
        Stoerung stoerung;
        Stoerung::scheitertBei = anweisung;
        Stoerung::code = SQLITE_FULL;
        if (neu) {
            rs->AddNew();
            rs->Fields(QStringLiteral("Gruppe")).SetzeWert(QStringLiteral("G"));
            rs->Fields(QStringLiteral("ID")).SetzeWert(QStringLiteral("2"));
        } else {
            rs->Seek(QStringLiteral("="), {QStringLiteral("G"), QStringLiteral("1")});
            rs->Edit();
        }
        rs->Fields(QStringLiteral("Text_1")).SetzeWert(QStringLiteral("neu"));
        try {
            rs->Update();
            QFAIL("stored despite the failure");
        } catch (const Fehler &f) {
            QCOMPARE(f.nummer(), int(Tervani::Datenbankfehler));
            QCOMPARE(f.motorCode(), SQLITE_FULL);
            // The description is SQLite's text for the code.
            QCOMPARE(f.beschreibung(), QString::fromUtf8(sqlite3_errstr(SQLITE_FULL)));
        }
        // Nothing was stored, no transaction stays open, and the pending row can be stored later.
        QVERIFY(sqlite3_get_autocommit(db->handle()));
        // The failure is cleared, so the snapshot and the second Update run normally.
        Stoerung::scheitertBei.clear();
        auto s = db->OpenSnapshot(QStringLiteral("SELECT * FROM \"Wort\""));
        QCOMPARE(s->RecordCount(), 1);
        QCOMPARE(s->Fields(QStringLiteral("Text_1")).Wert().toString(), QStringLiteral("alt"));
        rs->Update();
        // The kept pending row or edit is stored now, giving 2 rows for an insert and 1 for an
        // edit.
        QCOMPARE(zeilenZahl(*db, QStringLiteral("Wort")), neu ? 2 : 1);
    }

    void oeffnenGestoert()
    {
        const QString pfad = neueDatei();
        // Every open fails, so Oeffne throws.
        Naht::aufrufe().oeffne = Stoerung::oeffneScheitert;
        QVERIFY_THROWS_EXCEPTION(Fehler, Datei::Oeffne(pfad));
        // A file that can only be read is refused: learning could never store a row.
        Naht::aufrufe().oeffne = Stoerung::oeffneNurLesend;
        try {
            Datei::Oeffne(pfad);
            QFAIL("opened read-only");
        } catch (const Fehler &f) {
            // Oeffne refuses a read-only file with SQLITE_READONLY.
            QCOMPARE(f.motorCode(), SQLITE_READONLY);
        }
        Naht::setzeZurueck();
        // With the seam reset, the same file opens.
        QVERIFY(Datei::Oeffne(pfad)->IstOffen());
    }
};

QTEST_GUILESS_MAIN(TestDatenbank)
#include "tst_datenbank.moc"
