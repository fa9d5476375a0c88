// The language file store: connection, field routines, lookups with learning,
// tips and replacement rules.

#include "lexaro/store/bildschirm.h"
#include "lexaro/store/felder.h"
#include "lexaro/store/lerneinheit.h"
#include "lexaro/store/sprachdatei.h"
#include "platform/datenbank/naht.h"
#include "platform/dialoge/meldungsdienst.h"
#include "vorlage.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QProcess>
#include <QTimer>
#include <sys/stat.h>
#include <unistd.h>

using namespace Lexaro;
using Vorlage::Werte;

namespace {

// Answers every box with OK and remembers its text.
class Melder final : public Dialoge::MeldungsDienst
{
public:
    // Keeps the text and style of every box shown and answers it with OK, so no box ever waits for
    // a user. After each test, cleanup fails the test if any text was kept.
    int zeigeMeldung(const Dialoge::MeldungsAnfrage &anfrage) override
    {
        texte << anfrage.text;
        stile << anfrage.stil;
        return Dialoge::Ok;
    }
    // Any input prompt gets no value, so a caller asking for input sees no answer rather than
    // waiting.
    std::optional<QString> zeigeEingabe(const Dialoge::EingabeAnfrage &) override { return std::nullopt; }
    // Texts of the boxes shown, in order. init clears this list before each test, and cleanup
    // joins it into the failure message.
    QStringList texte;
    // Styles of the boxes, kept in step with texte. init clears only texte, so
    // feldWertOhneDatensatz clears this list itself after comparing it.
    QList<int> stile;
};

// Fails the first step of statements beginning with `scheitertBei`, counts prepares.
struct Stoerung {
    // Prefix of the SQL text whose steps fail. When it is empty, no step fails and the helper only
    // counts prepares. It is static so the plain function pointers handed to Naht can read it
    // without any context.
    static inline QByteArray scheitertBei;
    // Prepares counted since the last Stoerung was built. vorhandeneZeileOhneNeuesVorbereiten
    // expects this to stay 0 across 50 lookups of a row that exists.
    static inline int bereitet = 0;
    // Step hook. It compares the start of the statement's SQL text with scheitertBei and answers
    // SQLITE_IOERR_WRITE without stepping. For example, with "SELECT rowid" only the seek query
    // fails, while INSERT and COMMIT still run.
    static int schritt(sqlite3_stmt *s)
    {
        if (!scheitertBei.isEmpty() && QByteArray(sqlite3_sql(s)).startsWith(scheitertBei))
            return SQLITE_IOERR_WRITE;
        return sqlite3_step(s);
    }
    // Prepare hook: counts the call, then passes every argument unchanged to sqlite3_prepare_v3,
    // so statements behave as they would without the hook.
    static int bereite(sqlite3 *db, const char *sql, int n, unsigned int f, sqlite3_stmt **s, const char **r)
    {
        ++bereitet;
        return sqlite3_prepare_v3(db, sql, n, f, s, r);
    }
    // Open hook that ignores the flags the store asks for and always opens with
    // SQLITE_OPEN_READONLY. The file then acts like one the engine will not write.
    static int nurLesend(const char *datei, sqlite3 **db, int, const char *vfs)
    {
        return sqlite3_open_v2(datei, db, SQLITE_OPEN_READONLY, vfs);
    }
    // Sets the failing prefix, resets the counter and installs both the step hook and the prepare
    // hook. The default empty argument only counts prepares. Because the state is static, only one
    // instance should be alive at a time.
    explicit Stoerung(const QByteArray &anweisung = {})
    {
        scheitertBei = anweisung;
        bereitet = 0;
        Datenbank::Naht::aufrufe().schritt = schritt;
        Datenbank::Naht::aufrufe().bereite = bereite;
    }
    // Removes the hooks when the scope ends. The lookups that run after the block in
    // lernenGestoert therefore step normally, even though the static prefix is not cleared.
    ~Stoerung() { Datenbank::Naht::setzeZurueck(); }
};

// Another process adds the row of the same key just before this one stores its new row.
struct Zwischenruf {
    // Encoded file name that the interrupting connection opens.
    static inline QByteArray pfad;
    // Statement the second connection runs. schritt clears it after use, so only the first BEGIN
    // IMMEDIATE is interrupted.
    static inline QByteArray einfuegen;
    // Step hook for a race. Just before the store steps exactly "BEGIN IMMEDIATE", a separate
    // connection opens the file and runs einfuegen in autocommit. The row then exists after the
    // store's lookup found none, but before the store inserts its own row.
    static int schritt(sqlite3_stmt *s)
    {
        if (!einfuegen.isEmpty() && QByteArray(sqlite3_sql(s)) == "BEGIN IMMEDIATE") {
            sqlite3 *andere = nullptr;
            sqlite3_open_v2(pfad.constData(), &andere, SQLITE_OPEN_READWRITE, nullptr);
            sqlite3_exec(andere, einfuegen.constData(), nullptr, nullptr, nullptr);
            sqlite3_close(andere);
            // Clearing the statement means later transactions of the store, including any retry,
            // begin untouched.
            einfuegen.clear();
        }
        return sqlite3_step(s);
    }
};

// Table names passed to the Vorlage helpers and to offeneDatei.
const QString Meldung = QStringLiteral("Meldung");
const QString Texte = QStringLiteral("Texte");

// The child of TestSprachdatei::rechte, run as the user nobody: opens the
// file and looks up a stored and a new text. Exit code 0 when it saw what the
// arguments expect (path, learning, opens, may learn), else the failing check.
int alsNobody(const QStringList &argumente)
{
    // Arguments in the order the parent passes them: path, learning, expected open result,
    // expected learnable state. Each flag is true only for the exact string "1", which
    // QString::number(true) produces.
    const QString pfad = argumente.value(0);
    const bool lernen = argumente.value(1) == QLatin1String("1");
    const bool offen = argumente.value(2) == QLatin1String("1");
    const bool lernbar = argumente.value(3) == QLatin1String("1");
    // A mismatch between the open result and the expectation ends the child with code 1, which the
    // parent reports.
    if (OeffneSprachdatei(pfad, QString(), QString(), lernen) != offen)
        return 1;
    // A file expected to stay closed needs no further checks.
    if (!offen)
        return 0;
    // The parent stored G/1 with Text_2 "Un", so a language-2 lookup must translate it whether or
    // not the file can be written.
    QString text = QStringLiteral("Eins");
    SucheText(2, true, QStringLiteral("G"), QStringLiteral("1"), text);
    if (text != QLatin1String("Un"))
        return 2;
    // A new key with learning on must answer the caller's own text. Whether the row was actually
    // stored is checked by the parent through the row count.
    text = QStringLiteral("Neu");
    SucheText(2, true, QStringLiteral("G"), QStringLiteral("neu"), text);
    if (text != QLatin1String("Neu"))
        return 3;
    // The fourth argument is the row's "gelernt" column, so the file must be learnable exactly
    // when learning stored a row.
    if (SprachdateiLernbar() != lernbar)
        return 4;
    // Closes before reporting success; the parent then counts the rows with a connection of its
    // own.
    SchliesseSprachdatei();
    return 0;
}

} // namespace

// Single-process tests of the store. Each test opens its own file in a fresh folder, and cleanup
// closes it and removes every Naht hook.
class TestSprachdatei : public QObject
{
    Q_OBJECT

private:
    // One temporary folder for the whole run. neuerPfad gives each test a numbered subfolder, so
    // journal, WAL and System.ini files of one test never meet the next.
    QTemporaryDir m_ordner;
    // Installed for the whole run in initTestCase and removed in cleanupTestCase.
    Melder m_melder;
    // Counts the subfolders handed out. It is incremented before use, so the first folder is named
    // "1".
    int m_nummer = 0;

    // Creates a new folder and returns a path inside it; the file itself is not created. The
    // default name is mixed case, which the lower-case row in oeffnen relies on.
    QString neuerPfad(const QString &name = QStringLiteral("KolviSpr.MDB"))
    {
        const QString ordner = m_ordner.filePath(QString::number(++m_nummer));
        QDir().mkpath(ordner);
        return ordner + QLatin1Char('/') + name;
    }

    // An open language file with the full schema and the rows given.
    QString offeneDatei(const QList<std::pair<QString, Werte>> &zeilen = {})
    {
        // The schema and the given rows are written by the Vorlage helpers before the store opens
        // the file, so they are already committed when the first lookup runs.
        const QString pfad = neuerPfad();
        Vorlage::legeAn(pfad);
        for (const auto &[tabelle, werte] : zeilen)
            Vorlage::zeile(pfad, tabelle, werte);
        // qFatal stops the whole run, because no later check of the test would mean anything
        // without an open file.
        if (!OeffneSprachdatei(pfad, QString(), QString()))
            qFatal("language file did not open");
        return pfad;
    }

private slots:
    // The box catcher must be in place before any store call can report an error.
    void initTestCase()
    {
        QVERIFY(m_ordner.isValid());
        Dialoge::setzeMeldungsDienst(&m_melder);
    }
    // Only the texts are cleared; cleanup judges a test by them alone.
    void init() { m_melder.texte.clear(); }
    // Closing is allowed when nothing is open, which schliessen shows. Resetting Naht removes any
    // hook a failed test left behind. Afterwards every test except feldWertOhneDatensatz fails if
    // a box was shown, and the box texts become the failure message.
    void cleanup()
    {
        SchliesseSprachdatei();
        Datenbank::Naht::setzeZurueck();
        QVERIFY2(m_melder.texte.isEmpty() || QTest::currentTestFunction() == QLatin1String("feldWertOhneDatensatz"),
                 qPrintable(m_melder.texte.join(QLatin1Char('\n'))));
    }
    // Unhooks the box catcher once all tests have run.
    void cleanupTestCase() { Dialoge::setzeMeldungsDienst(nullptr); }

    // ------------------------------------------------------------ connection

    void oeffnen_data()
    {
        // File kind to build: sprachdatei, beschaedigt, text, or keine (no file at all).
        QTest::addColumn<QString>("art");
        QTest::addColumn<QString>("oeffneAls");   // file name the caller passes
        QTest::addColumn<QByteArray>("sicherheit"); // empty: no security file; "-": named but missing
        QTest::addColumn<QString>("benutzer");
        QTest::addColumn<bool>("offen");
        // Security file contents: Admin with an empty value, and Leser with a value. The rows
        // expect "admin" to open (letter case ignored), Leser to be refused because of the value,
        // and Gast to be refused because it is not listed.
        const QByteArray benutzer = "[Benutzer]\nAdmin=\nLeser=geheim\n";
        QTest::newRow("language file") << "sprachdatei" << "KolviSpr.MDB" << QByteArray() << "" << true;
        // The caller names the file in lower case while the disk holds "KolviSpr.MDB", so the open
        // must find the file without matching case.
        QTest::newRow("name in other letter case") << "sprachdatei" << "kolvispr.mdb" << QByteArray() << "" << true;
        // art "keine" builds nothing, so the path names no file.
        QTest::newRow("missing file") << "keine" << "KolviSpr.MDB" << QByteArray() << "" << false;
        // About 5100 bytes of ini-like text (17 bytes repeated 300 times): a file that exists but
        // holds no database.
        QTest::newRow("not a database") << "text" << "KolviSpr.MDB" << QByteArray() << "" << false;
        // Built like a real language file, then pages in its middle are overwritten.
        QTest::newRow("damaged") << "beschaedigt" << "KolviSpr.MDB" << QByteArray() << "" << false;
        QTest::newRow("listed user") << "sprachdatei" << "KolviSpr.MDB" << benutzer << "admin" << true;
        QTest::newRow("unlisted user") << "sprachdatei" << "KolviSpr.MDB" << benutzer << "Gast" << false;
        QTest::newRow("user with a password") << "sprachdatei" << "KolviSpr.MDB" << benutzer << "Leser" << false;
        // "-" names System.ini as the security file without writing it.
        QTest::newRow("missing security file") << "sprachdatei" << "KolviSpr.MDB" << QByteArray("-") << "Admin" << false;
    }
    void oeffnen()
    {
        QFETCH(QString, art);
        QFETCH(QString, oeffneAls);
        QFETCH(QByteArray, sicherheit);
        QFETCH(QString, benutzer);
        QFETCH(bool, offen);
        const QString pfad = neuerPfad();
        // 300 rows of 200 characters each make the file larger than the eight 4096-byte pages that
        // the damage step checks for. The rows are written in one transaction.
        if (art == QLatin1String("sprachdatei") || art == QLatin1String("beschaedigt")) {
            Vorlage::legeAn(pfad);
            auto db = Datenbank::Datei::Oeffne(pfad);
            db->Execute(QStringLiteral("BEGIN"));
            for (int i = 0; i < 300; ++i)
                db->Execute(QStringLiteral("INSERT INTO \"Texte\" (\"Gruppe\", \"ID\", \"Text_1\") VALUES ('G', ?1, ?2)"),
                            {QString::number(i), QString(200, QChar(u'a' + i % 26))});
            db->Execute(QStringLiteral("COMMIT"));
        } else if (art == QLatin1String("text")) {
            QFile f(pfad);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // No database header at all, only repeated text.
            f.write(QByteArray("[Sprache]\nCode=1\n").repeated(300));
        }
        // Overwrites bytes 12288 to 28671 (four pages from offset 3 × 4096) with a filler byte.
        // The start of the file is kept, so the damage lies inside the data.
        if (art == QLatin1String("beschaedigt")) {
            QFile f(pfad);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.size() > 8 * 4096);
            f.seek(3 * 4096);
            f.write(QByteArray(4 * 4096, '\x33'));
        }
        // An empty security path means no security file is used. Otherwise System.ini sits beside
        // the language file.
        QString system;
        if (!sicherheit.isEmpty()) {
            system = pfad.section(QLatin1Char('/'), 0, -2) + QStringLiteral("/System.ini");
            if (sicherheit != "-") {
                QFile f(system);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write(sicherheit);
            }
        }
        // The caller's spelling of the name is joined to the real folder.
        const QString aufruf = pfad.section(QLatin1Char('/'), 0, -2) + QLatin1Char('/') + oeffneAls;
        // The open result, SprachdateiOffen and the Texte cursor must all agree with the expected
        // outcome.
        QCOMPARE(OeffneSprachdatei(aufruf, system, benutzer), offen);
        QCOMPARE(SprachdateiOffen(), offen);
        QCOMPARE(RsTexte() != nullptr, offen);
        // A file that opened has all four cursors. A learning lookup in language 1 stores G/neu,
        // which a separate connection reads back, proving the file was opened for writing.
        if (offen) {
            QVERIFY(RsBildschirm() && RsMeldung() && RsTip());
            QString text = QStringLiteral("Gelernt");
            SucheText(1, true, QStringLiteral("G"), QStringLiteral("neu"), text);
            QCOMPARE(Vorlage::feld(pfad, Texte, "G", "neu", "Text_1").toString(), QStringLiteral("Gelernt"));
        } else {
            QString text = QStringLiteral("bleibt");
            SucheText(2, true, QStringLiteral("G"), QStringLiteral("1"), text);
            QCOMPARE(text, QStringLiteral("bleibt"));
        }
    }

    // Who may change the file's permissions, and how a file that cannot be
    // written opens. Each row runs in a child process as the unprivileged
    // user nobody, as on a shared install; the folder of another owner's
    // file is not writable for it either.
    void rechte_data()
    {
        // With eigene false, the file and its folder keep the test's owner, which nobody may not
        // change.
        QTest::addColumn<bool>("eigene");       // the file (and folder) belong to nobody
        QTest::addColumn<QString>("art");       // datei, link (to a file in another folder), text
        QTest::addColumn<bool>("lernen");
        QTest::addColumn<bool>("offen");
        QTest::addColumn<bool>("beschreibbar"); // the owner may write the file afterwards
        QTest::addColumn<bool>("gelernt");
        // nobody owns the file, so the store may make it writable: the owner write bit is set
        // afterwards and G/neu is stored (2 rows).
        QTest::newRow("own read-only file, learning") << true << "datei" << true << true << true << true;
        // With learning off the file opens, but its mode and rows stay as they were.
        QTest::newRow("own read-only file, learning off") << true << "datei" << false << true << false << false;
        // Another owner's file opens for translating, but its mode cannot change and nothing is
        // learned.
        QTest::newRow("another owner's file, learning") << false << "datei" << true << true << false << false;
        // Through a link, the target's mode stays read-only and nothing is learned, although
        // nobody owns the target.
        QTest::newRow("link to an own read-only file") << true << "link" << true << true << false << false;
        // Not a database: the open fails and the mode stays 0444.
        QTest::newRow("own read-only file that is no database") << true << "text" << true << false << false << false;
    }
    void rechte()
    {
        QFETCH(bool, eigene);
        QFETCH(QString, art);
        QFETCH(bool, lernen);
        QFETCH(bool, offen);
        QFETCH(bool, beschreibbar);
        QFETCH(bool, gelernt);
        // Changing owners and running setpriv both need root, so other users skip the test.
        if (::geteuid() != 0)
            QSKIP("acting as another user needs root");
        // The shared root folder becomes traversable, but not writable, for others, so nobody can
        // reach the numbered subfolders.
        QVERIFY(QFile::setPermissions(m_ordner.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                           | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                           | QFileDevice::ExeOther));
        // For the link case, the target lives in a subfolder of its own, and the link takes the
        // name the child opens.
        const QString pfad = neuerPfad();
        const QString ordner = QFileInfo(pfad).path();
        QString datei = pfad;
        if (art == QLatin1String("link")) {
            datei = neuerPfad(QStringLiteral("Ziel.MDB"));
            QVERIFY(QFile::link(datei, pfad));
        }
        if (art == QLatin1String("text")) {
            QFile f(datei);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("[Sprache]\nCode=1\n").repeated(100));
        } else {
            // The file holds G/1 with "Eins" and "Un", which the child's translation check
            // expects.
            Vorlage::legeAn(datei);
            Vorlage::zeile(datei, Texte, {{"Gruppe", "G"}, {"ID", "1"}, {"Text_1", "Eins"}, {"Text_2", "Un"}});
        }
        // The user id the child runs under; the same number is passed to setpriv below.
        const uid_t nobody = 65534;
        // Sets mode 0755 on both the target's folder and the link's folder (the same folder when
        // there is no link). Only own files hand their folders to nobody, so nobody cannot create
        // files beside another owner's file.
        for (const QString &p : {QFileInfo(datei).path(), ordner}) {
            QVERIFY(::chmod(QFile::encodeName(p).constData(), 0755) == 0);
            if (eigene)
                QVERIFY(::chown(QFile::encodeName(p).constData(), nobody, nobody) == 0);
        }
        // Read-only for everyone. Any write bit found later was set by the child.
        QVERIFY(::chmod(QFile::encodeName(datei).constData(), 0444) == 0);
        if (eigene)
            QVERIFY(::chown(QFile::encodeName(datei).constData(), nobody, nobody) == 0);

        // setpriv runs this binary as nobody, with no extra groups, in the --als-nobody mode. Its
        // output goes straight to the test's own channels.
        QProcess kind;
        kind.setProcessChannelMode(QProcess::ForwardedChannels);
        kind.start(QStringLiteral("setpriv"),
                   {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
                    QCoreApplication::applicationFilePath(), QStringLiteral("--als-nobody"), pfad,
                    QString::number(lernen), QString::number(offen), QString::number(gelernt)});
        // A nonzero exit code names the failing check in alsNobody: 1 for the open, 2 for the
        // translation, 3 for the new text, 4 for the learnable state.
        QVERIFY(kind.waitForFinished(120000));
        QCOMPARE(kind.exitStatus(), QProcess::NormalExit);
        const int ergebnis = kind.exitCode();
        QCOMPARE(ergebnis, 0);
        // The owner write bit shows whether the store changed the file's mode.
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(datei).constData(), &info), 0);
        QCOMPARE((info.st_mode & S_IWUSR) != 0, beschreibbar);
        // Learning adds G/neu to the one stored row, giving 2; a text file has no table to count.
        if (art != QLatin1String("text"))
            QCOMPARE(Vorlage::anzahl(datei, Texte), gelernt ? 2 : 1);
    }

    // Every open goes through the read-only hook, yet the open must succeed.
    void nichtBeschreibbareDatei()
    {
        // A file the engine will not open for writing opens read-only: it
        // translates, and learning is skipped without an error.
        const QString pfad = neuerPfad();
        Vorlage::legeAn(pfad);
        Vorlage::zeile(pfad, Texte, {{"Gruppe", "G"}, {"ID", "1"}, {"Text_1", "Eins"}, {"Text_2", "Un"}});
        Datenbank::Naht::aufrufe().oeffne = Stoerung::nurLesend;
        QVERIFY(OeffneSprachdatei(pfad, QString(), QString()));
        QVERIFY(SprachdateiOffen());
        QVERIFY(!SprachdateiLernbar());
        QString text = QStringLiteral("Eins");
        SucheText(2, true, QStringLiteral("G"), QStringLiteral("1"), text);
        QCOMPARE(text, QStringLiteral("Un"));
        text = QStringLiteral("Neu");
        // A new key with learning on answers the caller's text without storing it.
        SucheText(2, true, QStringLiteral("G"), QStringLiteral("2"), text);
        QCOMPARE(text, QStringLiteral("Neu"));
        QString titel;
        qint32 hilfe = 0;
        // A learning message lookup must also return quietly; cleanup would report any box.
        SucheMeldung(1, true, QStringLiteral("MSG"), QStringLiteral("1"), text, titel, hilfe);
        // After closing and unhooking, the counts show that neither table gained a row.
        SchliesseSprachdatei();
        Datenbank::Naht::setzeZurueck();
        QCOMPARE(Vorlage::anzahl(pfad, Texte), 1);
        QCOMPARE(Vorlage::anzahl(pfad, Meldung), 0);
    }

    // Opening a FIFO for reading would block until a writer appears.
    void linkAufFifo()
    {
        // A link named like the language file that points to a FIFO fails at
        // once instead of blocking the open.
        const QString pfad = neuerPfad();
        const QString fifo = pfad + QStringLiteral(".fifo");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY(QFile::link(fifo, pfad));
        // Tried by the exact name, by a lower-case name that needs a case-insensitive search, and
        // with learning off. All three must fail instead of hanging.
        QVERIFY(!OeffneSprachdatei(pfad, QString(), QString()));
        QVERIFY(!OeffneSprachdatei(QFileInfo(pfad).path() + QStringLiteral("/kolvispr.mdb"), QString(), QString()));
        QVERIFY(!OeffneSprachdatei(pfad, QString(), QString(), false));
        QVERIFY(!SprachdateiOffen());
    }

    // A language file made by another program: what its schema holds must
    // not run, hang or flood the lookups.
    void feindlicheDatei_data()
    {
        // SQL that a separate connection runs on the prepared file before the store opens it.
        QTest::addColumn<QByteArray>("schema");
        QTest::addColumn<bool>("offen");
        QTest::addColumn<bool>("texteDa");      // the cursor on Texte exists
        // If learning into Texte fired these triggers, Meldung would be emptied. The final count
        // of 1 in Meldung requires that neither trigger took effect.
        QTest::newRow("trigger that empties Meldung")
            << QByteArray("CREATE TRIGGER t AFTER INSERT ON \"Texte\" BEGIN DELETE FROM \"Meldung\"; END;"
                          "CREATE TRIGGER u AFTER UPDATE ON \"Texte\" BEGIN DELETE FROM \"Meldung\"; END;")
            << true << true;
        // The file opens, but no cursor on Texte exists once Texte is a view.
        QTest::newRow("view in place of Texte")
            << QByteArray("ALTER TABLE \"Texte\" RENAME TO \"Versteckt\";"
                          "CREATE VIEW \"Texte\" AS SELECT * FROM \"Versteckt\";")
            << true << false;
        // Reading this column would build a string of 100 million characters, so the file must be
        // refused.
        QTest::newRow("computed column in Texte")
            << QByteArray("ALTER TABLE \"Texte\" ADD COLUMN \"Riesig\" TEXT "
                          "GENERATED ALWAYS AS (printf('%.*c', 100000000, 'x')) VIRTUAL;")
            << false << false;
        // Every translation becomes 10 million characters. The lookup must return at most
        // Schema::BreiteText characters.
        QTest::newRow("10 MB translation")
            << QByteArray("UPDATE \"Texte\" SET \"Text_2\" = printf('%.*c', 10000000, 'x');") << true << true;
    }
    void feindlicheDatei()
    {
        QFETCH(QByteArray, schema);
        QFETCH(bool, offen);
        QFETCH(bool, texteDa);
        const QString pfad = neuerPfad();
        Vorlage::legeAn(pfad);
        Vorlage::zeile(pfad, Texte, {{"Gruppe", "G"}, {"ID", "1"}, {"Text_1", "Eins"}, {"Text_2", "Un"}});
        Vorlage::zeile(pfad, Meldung, {{"Gruppe", "MSG"}, {"ID", "1"}, {"Text_1", "bleibt"}});
        // An empty result from andereVerbindung means the schema change ran without an error.
        QCOMPARE(Vorlage::andereVerbindung(pfad, schema), QByteArray());
        QCOMPARE(OeffneSprachdatei(pfad, QString(), QString()), offen);
        QCOMPARE(RsTexte() != nullptr, texteDa);
        QString text = QStringLiteral("Eins");
        SucheText(2, true, QStringLiteral("G"), QStringLiteral("1"), text);
        // Whichever case applies, the answer is bounded in size and is either the translation, the
        // caller's text, or the cut string of x.
        QVERIFY(text.size() <= Schema::BreiteText);
        QVERIFY(text == QLatin1String("Un") || text == QLatin1String("Eins") || text == QString(Schema::BreiteText, u'x'));
        // A new key and a changed German text would each write to Texte. Both must return without
        // an exception or a box.
        QString neu = QStringLiteral("Neu");
        SucheText(1, true, QStringLiteral("G"), QStringLiteral("2"), neu);
        neu = QStringLiteral("Geändert");
        SucheText(1, true, QStringLiteral("G"), QStringLiteral("1"), neu);
        SchliesseSprachdatei();
        // Read by a connection of its own: the engine layer refuses a file with computed columns.
        QCOMPARE(Vorlage::anzahlAnderer(pfad, "SELECT count(*) FROM \"Meldung\""), 1);
    }

    // The same lookup runs in three rounds: the first stores the rows, and the later ones must
    // find them unchanged.
    void einzelneSurrogate()
    {
        // A lone surrogate is stored replaced, without swallowing the next
        // character, and the same call again finds the row unchanged.
        const QString pfad = offeneDatei();
        // A high surrogate with no low surrogate after it, placed in both the text and the key.
        const QChar hoch(0xD83D);
        const QString text = QStringLiteral("Datei") + hoch + QStringLiteral("en");
        const QString id = QStringLiteral("K") + hoch + QStringLiteral("x");
        // The lone surrogate becomes U+FFFD, and the following "en" is kept.
        const QString gespeichert = QStringLiteral("Datei\uFFFDen");
        for (int runde = 0; runde < 3; ++runde) {
            QString t = text;
            SucheText(1, true, QStringLiteral("G"), id, t);
            QCOMPARE(t, gespeichert);
            QString m = text, titel = text;
            qint32 hilfe = 0;
            SucheMeldung(1, true, QStringLiteral("G"), id, m, titel, hilfe);
            QCOMPARE(titel, gespeichert);
        }
        SchliesseSprachdatei();
        // Each table holds exactly one row, whose key is also replaced. Update stays 1, so the
        // later rounds matched the stored form.
        for (const QString &tabelle : {Texte, Meldung}) {
            const auto zeilen = Vorlage::abfrage(pfad, QStringLiteral("SELECT \"ID\", \"Text_1\", \"Update\" FROM \"%1\"")
                                                            .arg(tabelle));
            QCOMPARE(zeilen.size(), 1);
            QCOMPARE(zeilen.first().at(0).toString(), QStringLiteral("K\uFFFDx"));
            QCOMPARE(zeilen.first().at(1).toString(), gespeichert);
            QCOMPARE(zeilen.first().at(2).toInt(), 1);   // never rewritten
        }
    }

    // FuelleMeldung fills the text and title of the cursor's current row. The new row is written
    // only by the Update call.
    void fuelleMeldungSchneidetTitel()
    {
        // The title of a new message row is cut to the width of its column (128), not to that of texts.
        const QString pfad = offeneDatei();
        // The key fields must be set before the row is written; the fill call sets only the text
        // and title.
        RsMeldung()->AddNew();
        RsMeldung()->Fields(QStringLiteral("Gruppe")).SetzeWert(QStringLiteral("MSG"));
        RsMeldung()->Fields(QStringLiteral("ID")).SetzeWert(QStringLiteral("1"));
        FuelleMeldung(QString(300, u't'), QString(200, u'k'));
        RsMeldung()->Update();
        SchliesseSprachdatei();
        // 200 k characters are cut to the width of Titel, and 300 t characters to the width of
        // Text.
        QCOMPARE(Vorlage::feld(pfad, Meldung, "MSG", "1", "Titel_1").toString(), QString(Schema::breite(Meldung, QStringLiteral("Titel")), u'k'));
        QCOMPARE(Vorlage::feld(pfad, Meldung, "MSG", "1", "Text_1").toString().size(), Schema::breite(Meldung, QStringLiteral("Text")));
        // Confirms that the title width differs from a text width, which is what the test is meant
        // to tell apart.
        QCOMPARE(Schema::breite(Meldung, QStringLiteral("Titel")), 128);
    }

    void besetzteDatei()
    {
        // Another process holds the write lock: learning lookups answer at
        // once (from the row, or with the caller's text) without an error,
        // and what they had to learn is stored by the next lookup after the lock is gone.
        const QString pfad = offeneDatei({{Texte, {{"Gruppe", "G"}, {"ID", "1"}, {"Text_1", "Alt"}, {"Text_2", "Vieux"}}}});
        // A second connection takes the write lock with BEGIN IMMEDIATE and keeps it until COMMIT.
        sqlite3 *andere = nullptr;
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(pfad).constData(), &andere, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_exec(andere, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        QString text = QStringLiteral("Neu");
        // An existing row answers with its translation. The changed German text "Neu" is kept for
        // later.
        SucheText(2, true, QStringLiteral("G"), QStringLiteral("1"), text);
        QCOMPARE(text, QStringLiteral("Vieux"));
        // A new key answers with the caller's text and is kept.
        text = QStringLiteral("Zweiter");
        SucheText(2, true, QStringLiteral("G"), QStringLiteral("2"), text);
        QCOMPARE(text, QStringLiteral("Zweiter"));
        // A new message is kept as well, including help number 7.
        QString meldung = QStringLiteral("Achtung"), titel = QStringLiteral("T");
        qint32 hilfe = 7;
        SucheMeldung(1, true, QStringLiteral("MSG"), QStringLiteral("9"), meldung, titel, hilfe);
        QCOMPARE(meldung, QStringLiteral("Achtung"));
        // Three kept lookups: G/1 changed, G/2 new and MSG/9 new.
        QCOMPARE(AnzahlAusstehende(), 3);
        // Ending the second connection's transaction frees the lock.
        QCOMPARE(sqlite3_exec(andere, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(andere);
        // Lock gone: the next learning lookup stores the kept ones first.
        text = QStringLiteral("Dritter");
        // This lookup first stores the three kept lookups, then its own row.
        SucheText(1, true, QStringLiteral("G"), QStringLiteral("3"), text);
        QCOMPARE(AnzahlAusstehende(), 0);
        // Only Text_1 was rewritten. The translation from the file stays.
        QCOMPARE(Vorlage::feld(pfad, Texte, "G", "1", "Text_1").toString(), QStringLiteral("Neu"));
        QCOMPARE(Vorlage::feld(pfad, Texte, "G", "1", "Text_2").toString(), QStringLiteral("Vieux"));
        QCOMPARE(Vorlage::feld(pfad, Texte, "G", "2", "Text_1").toString(), QStringLiteral("Zweiter"));
        // The kept message carried the caller's help number into HelpID_1.
        QCOMPARE(Vorlage::feld(pfad, Meldung, "MSG", "9", "HelpID_1").toInt(), 7);
        // Rows 1, 2 and 3.
        QCOMPARE(Vorlage::anzahl(pfad, Texte), 3);

        // Kept lookups that the close can store are not lost.
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(pfad).constData(), &andere, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_exec(andere, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        text = QStringLiteral("Vierter");
        SucheText(1, true, QStringLiteral("G"), QStringLiteral("4"), text);
        QCOMPARE(AnzahlAusstehende(), 1);
        QCOMPARE(sqlite3_exec(andere, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(andere);
        // Closing after the lock is gone stores the kept row: 4 rows.
        SchliesseSprachdatei();
        QCOMPARE(Vorlage::anzahl(pfad, Texte), 4);
    }

    // When learned rows become visible to other connections, and when the
    // write lock is free again: per row without an event loop, at the end of
    // the outermost unit, or once the event loop has turned.
    void lernEinheiten_data()
    {
        // Each row selects one way of ending the learning transaction.
        QTest::addColumn<QString>("art");
        QTest::newRow("no event loop: each row at once") << "ohne";
        QTest::newRow("nested units: at the outermost end") << "einheit";
        QTest::newRow("event loop: after the turn") << "schleife";
    }
    void lernEinheiten()
    {
        QFETCH(QString, art);
        const QString pfad = offeneDatei({{Texte, {{"Gruppe", "G"}, {"ID", "1"}, {"Text_1", "Eins"}, {"Text_2", "Un"}}}});
        // What another process sees: the committed rows of group G, and whether it may write.
        const auto gesehen = [&] { return Vorlage::anzahlAnderer(pfad, "SELECT count(*) FROM Texte WHERE Gruppe = 'G'"); };
        // Asks a separate connection whether it could take the write lock at this moment.
        const auto sperreFrei = [&] { return Vorlage::schreibsperreFrei(pfad); };
        // A learning lookup in language 2 that returns the answer.
        const auto lerne = [](const char *id, const char *deutsch) {
            QString text = QString::fromUtf8(deutsch);
            SucheText(2, true, QStringLiteral("G"), QString::fromUtf8(id), text);
            return text;
        };
        // With no unit and no running event loop, each learned row is committed at once and no
        // transaction stays open.
        if (art == QLatin1String("ohne")) {
            QCOMPARE(lerne("2", "Zwei"), QStringLiteral("Zwei"));
            QCOMPARE(gesehen(), 2);
            QVERIFY(sperreFrei());
            QVERIFY(!LernTransaktionOffen());
        } else if (art == QLatin1String("einheit")) {
            {
                // The outer unit decides when to commit; ending the inner one commits nothing.
                const LernEinheit aussen;
                {
                    const LernEinheit innen;
                    QCOMPARE(lerne("2", "Zwei"), QStringLiteral("Zwei"));
                    // A found row answers from the file while the unit is open.
                    QCOMPARE(lerne("1", "Eins"), QStringLiteral("Un"));
                }
                // Still inside the outer unit. Another connection sees only the original row and
                // cannot write.
                QCOMPARE(lerne("3", "Drei"), QStringLiteral("Drei"));
                QVERIFY(LernTransaktionOffen());
                QCOMPARE(gesehen(), 1);
                QVERIFY(!sperreFrei());
                // This process reads what its unit learned.
                QCOMPARE(lerne("2", "Zwei"), QStringLiteral("Zwei"));
            }
            // Ending the outermost unit commits rows 2 and 3 and frees the lock.
            QVERIFY(!LernTransaktionOffen());
            QCOMPARE(gesehen(), 3);
            QVERIFY(sperreFrei());
        } else {
            // The lookups run from a timer inside exec, so an event loop is turning.
            QEventLoop schleife;
            bool inDerRunde = false, nachDerRunde = false;
            // Rows learned while the loop handles this event share one open transaction.
            QTimer::singleShot(0, &schleife, [&] {
                QCOMPARE(lerne("2", "Zwei"), QStringLiteral("Zwei"));
                QCOMPARE(lerne("3", "Drei"), QStringLiteral("Drei"));
                QVERIFY(LernTransaktionOffen());
                QCOMPARE(gesehen(), 1);
                QVERIFY(!sperreFrei());
                inDerRunde = true;
                // The host goes idle: once the loop has turned, the rows are
                // committed and the lock is free.
                QTimer::singleShot(0, &schleife, [&] {
                    QVERIFY(!LernTransaktionOffen());
                    QCOMPARE(gesehen(), 3);
                    QVERIFY(sperreFrei());
                    nachDerRunde = true;
                });
                // Ends the loop once both callbacks have had time to run.
                QTimer::singleShot(50, &schleife, &QEventLoop::quit);
            });
            schleife.exec();
            // A failing QVERIFY inside a callback only leaves that callback. These flags show that
            // both callbacks ran to their end.
            QVERIFY(inDerRunde);
            QVERIFY(nachDerRunde);
        }
        // Row 2 keeps Update 1: a repeated lookup with the same wording is no change.
        QCOMPARE(Vorlage::feld(pfad, Texte, "G", "2", "Update").toInt(), 1);
    }

    void lernEinheitBesetzt()
    {
        // Another process holds the write lock for the whole unit: its lookups
        // answer, keep what they had to learn, and the unit ends without an
        // error; the kept rows are stored once the lock is free.
        const QString pfad = offeneDatei({{Texte, {{"Gruppe", "G"}, {"ID", "1"}, {"Text_1", "Eins"}, {"Text_2", "Un"}}}});
        // The lock is held for the whole unit, before the unit starts.
        sqlite3 *andere = nullptr;
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(pfad).constData(), &andere, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_exec(andere, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        {
            // Five new keys (2 to 6) answer with the caller's text and are kept.
            const LernEinheit einheit;
            for (int i = 2; i <= 6; ++i) {
                QString text = QStringLiteral("Text %1").arg(i);
                SucheText(2, true, QStringLiteral("G"), QString::number(i), text);
                QCOMPARE(text, QStringLiteral("Text %1").arg(i));
            }
            // A found row still answers from the file under the lock.
            QString text = QStringLiteral("Eins");
            SucheText(2, true, QStringLiteral("G"), QStringLiteral("1"), text);
            QCOMPARE(text, QStringLiteral("Un"));
            // The unit could not begin its transaction, so none is open.
            QVERIFY(!LernTransaktionOffen());
        }
        // Keys 2 to 6 are kept.
        QCOMPARE(AnzahlAusstehende(), 5);
        QCOMPARE(sqlite3_exec(andere, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(andere);
        {
            // A new unit after the lock is gone stores the five kept rows and G/7: 7 rows in all.
            const LernEinheit einheit;
            QString text = QStringLiteral("Sieben");
            SucheText(1, true, QStringLiteral("G"), QStringLiteral("7"), text);
        }
        QCOMPARE(AnzahlAusstehende(), 0);
        QCOMPARE(Vorlage::anzahl(pfad, Texte), 7);
    }

    void zweitesOeffnen()
    {
        // Both files hold G/1, with different translations, so the answer shows which file is in
        // use.
        const QString erste = offeneDatei({{Texte, {{"Gruppe", "G"}, {"ID", "1"}, {"Text_1", "Eins"}, {"Text_2", "Un"}}}});
        const QString zweite = neuerPfad();
        Vorlage::legeAn(zweite);
        Vorlage::zeile(zweite, Texte, {{"Gruppe", "G"}, {"ID", "1"}, {"Text_1", "Eins"}, {"Text_2", "One"}});
        // Opening a second file replaces the first connection.
        QVERIFY(OeffneSprachdatei(zweite, QString(), QString()));
        QCOMPARE(DbSprache()->Pfad(), zweite);
        QString text = QStringLiteral("Eins");
        SucheText(2, false, QStringLiteral("G"), QStringLiteral("1"), text);
        QCOMPARE(text, QStringLiteral("One"));
        // A failing open leaves no connection behind, not even the first.
        QVERIFY(!OeffneSprachdatei(erste + QStringLiteral(".fehlt"), QString(), QString()));
        // After the failed open, both files are closed, and lookups answer with the caller's text.
        QVERIFY(!SprachdateiOffen());
        QVERIFY(!RsTexte());
        text = QStringLiteral("Eins");
        SucheText(2, true, QStringLiteral("G"), QStringLiteral("1"), text);
        QCOMPARE(text, QStringLiteral("Eins"));
    }

    void schliessen()
    {
        // G/1 has only Text_2, so a lookup on an open file would answer "Un".
        offeneDatei({{Texte, {{"Gruppe", "G"}, {"ID", "1"}, {"Text_2", "Un"}}}});
        // A second close does nothing and throws nothing.
        SchliesseSprachdatei();
        SchliesseSprachdatei();
        QVERIFY(!SprachdateiOffen());
        QVERIFY(!RsBildschirm() && !RsMeldung() && !RsTexte() && !RsTip() && !DbSprache());
        QString text = QStringLiteral("Eins");
        // After the close, every lookup returns what it returns without a file: the caller's text,
        // no tip text, only the leading empty command row and no rules.
        SucheText(2, true, QStringLiteral("G"), QStringLiteral("1"), text);
        QCOMPARE(text, QStringLiteral("Eins"));
        QCOMPARE(GibTipText(1), QString());
        QCOMPARE(LadeAllgemeineBefehle().size(), 1);
        QVERIFY(LadeErsetzenRegeln(1).isEmpty());
    }

    void fehlendeTabelle_data()
    {
        QTest::addColumn<QString>("tabelle");
        QTest::newRow("Bildschirm") << "Bildschirm";
        QTest::newRow("Meldung") << "Meldung";
        QTest::newRow("Texte") << "Texte";
        QTest::newRow("Tip") << "Tip";
        QTest::newRow("TipGruppe") << "TipGruppe";
        QTest::newRow("Ersetzen") << "Ersetzen";
    }
    void fehlendeTabelle()
    {
        QFETCH(QString, tabelle);
        const QString pfad = neuerPfad();
        // The list names the table to leave out of the schema.
        Vorlage::legeAn(pfad, {tabelle});
        QVERIFY(OeffneSprachdatei(pfad, QString(), QString()));
        // Only the cursor of the missing table is null. TipGruppe and Ersetzen have no cursor that
        // is checked here.
        QCOMPARE(RsBildschirm() == nullptr, tabelle == QLatin1String("Bildschirm"));
        QCOMPARE(RsMeldung() == nullptr, tabelle == QLatin1String("Meldung"));
        QCOMPARE(RsTexte() == nullptr, tabelle == QLatin1String("Texte"));
        QCOMPARE(RsTip() == nullptr, tabelle == QLatin1String("Tip"));

        // Lookups on a missing table give the caller's wording and learn nothing.
        QString text = QStringLiteral("Hallo"), titel = QStringLiteral("Titel");
        // A lookup on a missing table must not learn and must not raise a box.
        qint32 hilfe = 7;
        SucheMeldung(2, true, QStringLiteral("MSG"), QStringLiteral("1"), text, titel, hilfe);
        QCOMPARE(text, QStringLiteral("Hallo"));
        QString wort = QStringLiteral("Wort");
        SucheText(2, true, QStringLiteral("Texte"), QStringLiteral("1"), wort);
        QCOMPARE(wort, QStringLiteral("Wort"));
        QCOMPARE(GibTipText(1), QString());
        QVERIFY(LadeErsetzenRegeln(1).isEmpty());

        // The command table reads Texte, so it throws only when Texte is missing. Otherwise only
        // the empty leading row comes back.
        if (tabelle == Texte)
            QVERIFY_THROWS_EXCEPTION(Tervani::Fehler, LadeAllgemeineBefehle());
        else
            QCOMPARE(LadeAllgemeineBefehle().size(), 1);

        // Without TipGruppe the list's query throws. Any other missing table leaves each column
        // with one empty cell.
        if (tabelle == QLatin1String("TipGruppe")) {
            // The tip list's query cannot be opened: that error reaches the caller.
            QVERIFY_THROWS_EXCEPTION(Tervani::Fehler, GibTipListe(1, QString()));
        } else {
            const TipListe liste = GibTipListe(1, QString());
            for (const QStringList &spalte : liste)
                QCOMPARE(spalte, QStringList{QString()});
        }
    }

    void allgemeineBefehle()
    {
        // An empty file still yields one row, a default BefehlsZeile.
        offeneDatei();
        const AllgemeineBefehlsTabelle leer = LadeAllgemeineBefehle();
        QCOMPARE(leer.size(), 1);
        QCOMPARE(leer.first(), BefehlsZeile{});
        SchliesseSprachdatei();

        // Only group CommandAllgemein counts; the row in group Andere is ignored.
        offeneDatei({
            {Texte, {{"Gruppe", "CommandAllgemein"}, {"ID", "ok"}, {"Text_1", "OK"}, {"Text_2", "D'accord"},
                     {"Text_4", "Okay"}}},
            {Texte, {{"Gruppe", "Andere"}, {"ID", "Hilfe"}, {"Text_1", "Hilfe"}}},
            {Texte, {{"Gruppe", "CommandAllgemein"}, {"ID", "Abbrechen"}, {"Text_1", "Abbrechen"},
                     {"Text_2", "Annuler"}, {"Text_3", "Annulla"}, {"Text_4", "Cancel"}, {"Text_5", "Avbryt"}}},
        });
        AllgemeineBefehlsTabelle tabelle = LadeAllgemeineBefehle();
        // Three rows: the leading empty row plus one row per command.
        QCOMPARE(tabelle.size(), 3);
        // No order is asked for; compare in the order of the IDs.
        if (tabelle.at(1)[0] > tabelle.at(2)[0])
            tabelle.swapItemsAt(1, 2);
        QCOMPARE(tabelle.at(0), BefehlsZeile{});
        // The first column is the ID in upper case ("Abbrechen" becomes "ABBRECHEN"), followed by
        // Text_1 to Text_5. Missing columns become empty strings.
        QCOMPARE(tabelle.at(1), (BefehlsZeile{"ABBRECHEN", "Abbrechen", "Annuler", "Annulla", "Cancel", "Avbryt"}));
        QCOMPARE(tabelle.at(2), (BefehlsZeile{"OK", "OK", "D'accord", "", "Okay", ""}));
    }

    // ------------------------------------------------------------ field routines

    void gibFeldText_data()
    {
        // Language code; its column is Caption_<code>.
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("auchDeutsch");
        QTest::addColumn<QVariant>("caption1");
        QTest::addColumn<QVariant>("captionCode");
        QTest::addColumn<QString>("erwartet");
        // A QVariant with no value stands for a NULL column.
        const QVariant keiner;
        // An empty Caption_3 falls back to Caption_1, with its blanks trimmed.
        QTest::newRow("code 3, empty Caption_3") << 3 << false << QVariant(" Datei ") << QVariant("") << "Datei";
        QTest::newRow("code 3, Caption_3 without value") << 3 << false << QVariant("Datei") << keiner << "Datei";
        // Both empty: the caller's default is returned.
        QTest::newRow("code 3, both empty") << 3 << false << QVariant("") << QVariant("") << "Vorgabe";
        QTest::newRow("code 2, translation trimmed") << 2 << false << QVariant("Datei") << QVariant(" Fichier  ") << "Fichier";
        // Language 1 without auchDeutsch returns the default without reading the row.
        QTest::newRow("code 1 reads nothing") << 1 << false << QVariant("Datei") << QVariant("Datei") << "Vorgabe";
        // With auchDeutsch, Caption_1 is read and trimmed.
        QTest::newRow("code 1 with auchDeutsch") << 1 << true << QVariant("Datei ") << QVariant("Datei ") << "Datei";
        QTest::newRow("code 1 with auchDeutsch, empty") << 1 << true << QVariant("") << QVariant("") << "Vorgabe";
    }
    void gibFeldText()
    {
        QFETCH(int, code);
        QFETCH(bool, auchDeutsch);
        QFETCH(QVariant, caption1);
        QFETCH(QVariant, captionCode);
        QFETCH(QString, erwartet);
        // Caption_<code> is added only for codes other than 1, so code 1 rows hold just Caption_1.
        Werte werte{{"Gruppe", "Form1"}, {"ID", "MENU1"}, {"Caption_1", caption1}};
        if (code != 1)
            werte.append({QStringLiteral("Caption_%1").arg(code), captionCode});
        offeneDatei({{QStringLiteral("Bildschirm"), werte}});
        // Positions the cursor on the (Gruppe, ID) key.
        RsBildschirm()->Seek(QStringLiteral("="), {QStringLiteral("Form1"), QStringLiteral("MENU1")});
        QVERIFY(!RsBildschirm()->NoMatch());
        QCOMPARE(GibFeldText(RsBildschirm(), code, QStringLiteral("Vorgabe"), QStringLiteral("Caption"), auchDeutsch),
                 erwartet);
        // A null cursor gives the default.
        QCOMPARE(GibFeldText(nullptr, code, QStringLiteral("Vorgabe"), QStringLiteral("Caption"), true),
                 QStringLiteral("Vorgabe"));
        if (code == 1 && !auchDeutsch) {
            // Without reading, not even a missing column is noticed.
            QCOMPARE(GibFeldText(RsBildschirm(), 1, QStringLiteral("Vorgabe"), QStringLiteral("Fehlt"), false),
                     QStringLiteral("Vorgabe"));
        }
    }

    void gibFeldZahl_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QVariant>("hilfe1");
        QTest::addColumn<QVariant>("hilfeCode");
        QTest::addColumn<qint32>("erwartet");
        // A help number of 0 in the language's column counts as no value and falls back to
        // HelpID_1.
        QTest::newRow("column 2 is 0, column 1 is 500") << 2 << QVariant(500) << QVariant(0) << 500;
        // 0 in both columns gives the default of 77.
        QTest::newRow("both 0") << 2 << QVariant(0) << QVariant(0) << 77;
        QTest::newRow("both without value") << 2 << QVariant() << QVariant() << 77;
        QTest::newRow("column of the language") << 4 << QVariant(500) << QVariant(600) << 600;
        // Unlike GibFeldText, language 1 reads HelpID_1.
        QTest::newRow("language 1 is read too") << 1 << QVariant(500) << QVariant(500) << 500;
    }
    void gibFeldZahl()
    {
        QFETCH(int, code);
        QFETCH(QVariant, hilfe1);
        QFETCH(QVariant, hilfeCode);
        QFETCH(qint32, erwartet);
        Werte werte{{"Gruppe", "Form1"}, {"ID", "TEXT1"}, {"HelpID_1", hilfe1}};
        if (code != 1)
            werte.append({QStringLiteral("HelpID_%1").arg(code), hilfeCode});
        offeneDatei({{QStringLiteral("Bildschirm"), werte}});
        RsBildschirm()->Seek(QStringLiteral("="), {QStringLiteral("Form1"), QStringLiteral("TEXT1")});
        QCOMPARE(GibFeldZahl(RsBildschirm(), code, 77, QStringLiteral("HelpID")), erwartet);
        // A null cursor gives the default.
        QCOMPARE(GibFeldZahl(nullptr, code, 77, QStringLiteral("HelpID")), 77);
    }

    void merkeFeldWert()
    {
        // 21 + 279 = 300 characters, longer than the Text column.
        const QString lang = QStringLiteral("Ein sehr langer Text ") + QString(279, QChar(u'x'));
        QCOMPARE(lang.size(), 300);
        // The cursor edits this row; the checks read it back through Vorlage.
        const QString pfad = offeneDatei({{Meldung, {{"Gruppe", "MSG"}, {"ID", "1"}, {"Text_1", "Gleich"},
                                                     {"Titel_1", "Titel"}, {"HelpID_1", 0}, {"Update", 1}}}});
        Datenbank::TabellenCursor *rs = RsMeldung();
        rs->Seek(QStringLiteral("="), {QStringLiteral("MSG"), QStringLiteral("1")});
        // Equal values, as given or in their cut form, change nothing.
        QCOMPARE(MerkeFeldWert(rs, QStringLiteral("Gleich"), QStringLiteral("Text"), false), false);
        QCOMPARE(MerkeFeldWert(rs, QStringLiteral("Gleich"), QStringLiteral("Text"), true), true);
        // Trailing blanks are trimmed before comparing, so "Titel  " equals the stored "Titel".
        QCOMPARE(MerkeFeldWert(rs, QStringLiteral("Titel  "), QStringLiteral("Titel"), false), false);
        QCOMPARE(MerkeFeldWert(rs, 0, QStringLiteral("HelpID"), false), false);
        // A number of any width is compared as a number: a byte-sized 0 is the stored 0.
        QCOMPARE(MerkeFeldWert(rs, QVariant::fromValue<qint8>(0), QStringLiteral("HelpID"), false), false);
        QCOMPARE(MerkeFeldWert(rs, QVariant::fromValue<quint8>(0), QStringLiteral("HelpID"), false), false);
        // Nothing has been written yet: Update still reads 1.
        QCOMPARE(Vorlage::feld(pfad, Meldung, "MSG", "1", "Update"), QVariant(1));

        // Both changes are recorded in the cursor's row and written by rs->Update().
        QCOMPARE(MerkeFeldWert(rs, lang, QStringLiteral("Text"), false), true);
        QCOMPARE(MerkeFeldWert(rs, 12, QStringLiteral("HelpID"), true), true);
        // Text_1 is cut to 255 characters, HelpID_1 becomes 12, and Update goes up from 1 to 2.
        rs->Update();
        QCOMPARE(Vorlage::feld(pfad, Meldung, "MSG", "1", "Text_1").toString(), lang.left(255));
        QCOMPARE(Vorlage::feld(pfad, Meldung, "MSG", "1", "HelpID_1"), QVariant(12));
        QCOMPARE(Vorlage::feld(pfad, Meldung, "MSG", "1", "Update"), QVariant(2));

        // A text cut to a blank loses it: the stored form is trimmed.
        const QString mitLuecke = QString(254, QChar(u'y')) + QStringLiteral(" Rest");
        QVERIFY(MerkeFeldWert(rs, mitLuecke, QStringLiteral("Text"), false));
        rs->Update();
        QCOMPARE(Vorlage::feld(pfad, Meldung, "MSG", "1", "Text_1").toString(), QString(254, QChar(u'y')));
        // The same long text again is no change.
        QCOMPARE(MerkeFeldWert(rs, mitLuecke, QStringLiteral("Text"), false), false);
    }

    void schneideAufBreite_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("breite");
        QTest::addColumn<QString>("erwartet");
        // Short text: only trimmed.
        QTest::newRow("short") << "  Abc " << 50 << "Abc";
        QTest::newRow("cut") << "abcdef" << 3 << "abc";
        // "ab def" cut to 3 is "ab ", which the trim turns into "ab".
        QTest::newRow("cut at a blank") << "ab def" << 3 << "ab";
        QTest::newRow("only blanks") << "    " << 3 << "";
        // Only blanks are trimmed; tabs stay.
        QTest::newRow("tab stays") << "\tA\t" << 5 << "\tA\t";
        // "ab" plus one emoji is 4 UTF-16 units. A width of 3 would split the surrogate pair, so
        // the whole pair is dropped.
        QTest::newRow("character pair not split") << QStringLiteral("ab\U0001F600") << 3 << "ab";
    }
    void schneideAufBreite()
    {
        QFETCH(QString, text);
        QFETCH(int, breite);
        QFETCH(QString, erwartet);
        QCOMPARE(SchneideAufBreite(text, breite), erwartet);
    }

    void feldWertOhneWert()
    {
        const QString pfad = neuerPfad();
        Vorlage::legeAn(pfad);
        {
            auto db = Datenbank::Datei::Oeffne(pfad);
            // One row with every column NULL, covering each declared type.
            db->Execute(QStringLiteral("CREATE TABLE \"Typen\" (\"Ja\" BOOLEAN, \"Zahl\" INTEGER, \"Klein\" SMALLINT, "
                                       "\"Betrag\" REAL, \"Tag\" DATE, \"Kurz\" VARCHAR(5), \"Lang\" TEXT, \"Roh\" BLOB)"));
            db->Execute(QStringLiteral("INSERT INTO \"Typen\" DEFAULT VALUES"));
        }
        QVERIFY(OeffneSprachdatei(pfad, QString(), QString()));
        auto s = DbSprache()->OpenSnapshot(QStringLiteral("SELECT * FROM \"Typen\""));
        // NULL is read as a per-type default: false, 0, a fixed DATE value, an empty string for
        // text, and 0 for a BLOB.
        QCOMPARE(FeldWert(s->Fields(QStringLiteral("Ja"))), QVariant(false));
        QCOMPARE(FeldWert(s->Fields(QStringLiteral("Zahl"))), QVariant(0));
        QCOMPARE(FeldWert(s->Fields(QStringLiteral("Klein"))), QVariant(0));
        QCOMPARE(FeldWert(s->Fields(QStringLiteral("Betrag"))), QVariant(0));
        QCOMPARE(FeldWert(s->Fields(QStringLiteral("Tag"))), QVariant(QDate(1900, 1, 1)));
        QCOMPARE(FeldWert(s->Fields(QStringLiteral("Kurz"))), QVariant(QString()));
        QCOMPARE(FeldWert(s->Fields(QStringLiteral("Lang"))), QVariant(QString()));
        QCOMPARE(FeldWert(s->Fields(QStringLiteral("Roh"))), QVariant(0));
    }

    void feldWertOhneDatensatz()
    {
        offeneDatei();
        // A seek for a missing key leaves the cursor on no row.
        RsTexte()->Seek(QStringLiteral("="), {QStringLiteral("G"), QStringLiteral("fehlt")});
        QVERIFY(RsTexte()->NoMatch());
        // Reading a field with no current row gives an invalid value and raises exactly one box of
        // style 0.
        const QVariant wert = FeldWert(RsTexte()->Fields(QStringLiteral("Text_1")));
        QVERIFY(!wert.isValid());
        QCOMPARE(m_melder.texte, QStringList{QStringLiteral("Achtung Fehler:Kein aktueller Datensatz.")});
        QCOMPARE(m_melder.stile, QList<int>{0});
        // Cleared so that cleanup, which exempts this test anyway, finds nothing left.
        m_melder.texte.clear();
        m_melder.stile.clear();
    }

    // ------------------------------------------------------------ messages

    void meldungLernen()
    {
        // A row in another group with the same German wording. Its translations are lent to the
        // new key MSG/10004.
        const QString pfad = offeneDatei({{Meldung, {{"Gruppe", "Andere"}, {"ID", "7"}, {"Text_1", "Datei fehlt"},
                                                     {"Text_2", "Fichier manquant"}, {"Text_3", "File mancante"},
                                                     {"Text_4", "File missing"}, {"Text_5", "Fil mangler"},
                                                     {"Titel_1", "Fehler"}, {"Titel_3", "Errore"}}}});
        QString text = QStringLiteral("Datei fehlt"), titel = QStringLiteral("Fehler");
        qint32 hilfe = 33;
        // Language 3 with learning on stores a new row.
        SucheMeldung(3, true, QStringLiteral("MSG"), QStringLiteral("10004"), text, titel, hilfe);
        // The caller in language 3 gets the borrowed column at once.
        QCOMPARE(text, QStringLiteral("File mancante"));
        QCOMPARE(titel, QStringLiteral("Errore"));
        // The caller's help number stays as it was.
        QCOMPARE(hilfe, 33);
        // The new row has Update 1, Text_1 and Titel_1 from the caller, Text_2 and Text_4 copied
        // from the other row, Text_5 not copied (NULL), Titel_2 as an empty string, and help
        // number 33 from the caller.
        const auto zeile = Vorlage::abfrage(pfad, QStringLiteral(
            "SELECT \"Update\", \"Text_1\", \"Text_2\", \"Text_4\", \"Text_5\", \"Titel_1\", \"Titel_2\", \"HelpID_1\" "
            "FROM \"Meldung\" WHERE \"Gruppe\" = 'MSG' AND \"ID\" = '10004'"));
        QCOMPARE(zeile.size(), 1);
        QCOMPARE(zeile.first(), (QVariantList{1, "Datei fehlt", "Fichier manquant", "File missing", QVariant(),
                                              "Fehler", "", 33}));
    }

    void meldungAendern()
    {
        const QString pfad = offeneDatei({{Meldung, {{"Gruppe", "MSG"}, {"ID", "5"}, {"Text_1", "Alt"},
                                                     {"Text_2", "Vieux"}, {"Titel_1", "Titel"}, {"Titel_5", "T5"},
                                                     {"HelpID_1", 10}, {"HelpID_2", 20}, {"Update", 1}}}});
        QString text = QStringLiteral("Neu"), titel = QStringLiteral("Titel");
        qint32 hilfe = 10;
        // A changed German text in language 1 rewrites Text_1 and raises Update to 2.
        SucheMeldung(1, true, QStringLiteral("MSG"), QStringLiteral("5"), text, titel, hilfe);
        QCOMPARE(text, QStringLiteral("Neu"));
        QCOMPARE(Vorlage::feld(pfad, Meldung, "MSG", "5", "Text_1").toString(), QStringLiteral("Neu"));
        QCOMPARE(Vorlage::feld(pfad, Meldung, "MSG", "5", "Update"), QVariant(2));
        text = QStringLiteral("Neu");
        // Language 2 answers Text_2, and the help number becomes HelpID_2 (20).
        SucheMeldung(2, true, QStringLiteral("MSG"), QStringLiteral("5"), text, titel, hilfe);
        QCOMPARE(text, QStringLiteral("Vieux"));
        QCOMPARE(hilfe, 20);

        // No title and no help number: the language-1 columns follow the caller.
        text = QStringLiteral("Neu");
        // An empty title and a help number of 0 are written to Titel_1 and HelpID_1. The other
        // languages' columns stay as they were.
        titel.clear();
        hilfe = 0;
        SucheMeldung(2, true, QStringLiteral("MSG"), QStringLiteral("5"), text, titel, hilfe);
        QCOMPARE(Vorlage::feld(pfad, Meldung, "MSG", "5", "Titel_1").toString(), QString());
        QCOMPARE(Vorlage::feld(pfad, Meldung, "MSG", "5", "HelpID_1"), QVariant(0));
        QCOMPARE(Vorlage::feld(pfad, Meldung, "MSG", "5", "Titel_5").toString(), QStringLiteral("T5"));
        QCOMPARE(Vorlage::feld(pfad, Meldung, "MSG", "5", "HelpID_2"), QVariant(20));
        QCOMPARE(Vorlage::feld(pfad, Meldung, "MSG", "5", "Text_2").toString(), QStringLiteral("Vieux"));
        QCOMPARE(hilfe, 20);
    }

    void meldungOhneAenderung_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("lernen");
        QTest::addColumn<QString>("gruppe");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QString>("textDanach");
        QTest::addColumn<QString>("titelDanach");
        QTest::addColumn<int>("zeilen");
        // Learning off and no row: the caller's text is kept.
        QTest::newRow("learning off, row missing") << 2 << false << "MSG" << "99" << "Hallo" << "T" << "Hallo" << "T" << 1;
        // An empty text and title are not learned.
        QTest::newRow("text and title empty") << 2 << true << "MSG" << "99" << "" << "" << "" << "" << 1;
        // An empty group, or a key of only blanks, is not learned.
        QTest::newRow("empty group") << 2 << true << "" << "1" << "Hallo" << "T" << "Hallo" << "T" << 1;
        QTest::newRow("blank key") << 2 << true << "MSG" << "   " << "Hallo" << "T" << "Hallo" << "T" << 1;
        // An empty Text_2 falls back to Text_1 "Gespeichert".
        QTest::newRow("language 2, Text_2 empty") << 2 << false << "MSG" << "1" << "Anders" << "T" << "Gespeichert" << "T" << 1;
        // "msg" finds MSG/1 and answers Text_3. The wording equals Text_1, so nothing is written.
        QTest::newRow("key in other letter case") << 3 << true << "msg" << "1" << "Gespeichert" << "T" << "Tre" << "T" << 1;
        // Language 1 keeps the caller's text even though Text_1 differs.
        QTest::newRow("language 1 keeps the caller's text") << 1 << false << "MSG" << "1" << "Anders" << "T" << "Anders" << "T" << 1;
    }
    void meldungOhneAenderung()
    {
        QFETCH(int, code);
        QFETCH(bool, lernen);
        QFETCH(QString, gruppe);
        QFETCH(QString, id);
        QFETCH(QString, text);
        QFETCH(QString, titel);
        QFETCH(QString, textDanach);
        QFETCH(QString, titelDanach);
        QFETCH(int, zeilen);
        const QString pfad = offeneDatei({{Meldung, {{"Gruppe", "MSG"}, {"ID", "1"}, {"Text_1", "Gespeichert"},
                                                     {"Text_2", ""}, {"Text_3", "Tre"}, {"Titel_1", "T"},
                                                     {"HelpID_1", 4}}}});
        qint32 hilfe = 4;
        SucheMeldung(code, lernen, gruppe, id, text, titel, hilfe);
        QCOMPARE(text, textDanach);
        QCOMPARE(titel, titelDanach);
        // Still one row, Text_1 unchanged, and Update still NULL: nothing was written.
        QCOMPARE(Vorlage::anzahl(pfad, Meldung), zeilen);
        QCOMPARE(Vorlage::feld(pfad, Meldung, "MSG", "1", "Text_1").toString(), QStringLiteral("Gespeichert"));
        QVERIFY(!Vorlage::feld(pfad, Meldung, "MSG", "1", "Update").isValid());
    }

    void meldungLangeTexte()
    {
        const QString pfad = offeneDatei();
        // 250 a + 10 blanks + 40 b. Cut to 255, this leaves 250 a and 5 blanks, which are trimmed.
        QString text = QString(250, QChar(u'a')) + QString(10, QChar(u' ')) + QString(40, QChar(u'b'));
        // 200 characters, cut to the title width of 128.
        QString titel = QString(200, QChar(u't'));
        qint32 hilfe = 0;
        SucheMeldung(1, true, QStringLiteral("MSG"), QStringLiteral("lang"), text, titel, hilfe);
        QCOMPARE(Vorlage::feld(pfad, Meldung, "MSG", "lang", "Text_1").toString(), QString(250, QChar(u'a')));
        QCOMPARE(Vorlage::feld(pfad, Meldung, "MSG", "lang", "Titel_1").toString(), QString(128, QChar(u't')));
        QCOMPARE(Vorlage::feld(pfad, Meldung, "MSG", "lang", "Update"), QVariant(1));
    }

    // ------------------------------------------------------------ texts

    void textLernen()
    {
        // Two rows in group Alt with Text_1 "Januar"; ID 1 has Text_4 "January", ID 2 has
        // "zweite".
        const QString pfad = offeneDatei({
            {Texte, {{"Gruppe", "Alt"}, {"ID", "1"}, {"Text_1", "Januar"}, {"Text_4", "January"}, {"Text_5", "Januar5"}}},
            {Texte, {{"Gruppe", "Alt"}, {"ID", "2"}, {"Text_1", "Januar"}, {"Text_4", "zweite"}}},
        });
        QString text = QStringLiteral("Januar");
        // New key in language 4 with learning on.
        SucheText(4, true, QStringLiteral("Calendar"), QStringLiteral("Monat1"), text);
        // The oldest row with the same wording lends its translations, column 5 excepted.
        QCOMPARE(text, QStringLiteral("January"));
        // The new row has Update 1 and Text_4 "January". The lent Text_2 is an empty string rather
        // than NULL, and Text_5 stays NULL.
        QCOMPARE(Vorlage::feld(pfad, Texte, "Calendar", "Monat1", "Update"), QVariant(1));
        QCOMPARE(Vorlage::feld(pfad, Texte, "Calendar", "Monat1", "Text_4").toString(), QStringLiteral("January"));
        QCOMPARE(Vorlage::feld(pfad, Texte, "Calendar", "Monat1", "Text_2").toString(), QString());
        QVERIFY(Vorlage::feld(pfad, Texte, "Calendar", "Monat1", "Text_2").isValid());
        QVERIFY(!Vorlage::feld(pfad, Texte, "Calendar", "Monat1", "Text_5").isValid());

        // Without a row of the same wording only column 1 is filled.
        text = QStringLiteral("Februar");
        // No row with the wording "Februar" exists, so Text_4 stays NULL.
        SucheText(4, true, QStringLiteral("Calendar"), QStringLiteral("Monat2"), text);
        QCOMPARE(text, QStringLiteral("Februar"));
        QVERIFY(!Vorlage::feld(pfad, Texte, "Calendar", "Monat2", "Text_4").isValid());

        // Found again: nothing more is added, the source text follows the caller.
        text = QStringLiteral("Feber");
        // The group and ID in other letter case find Monat2. The changed wording raises Update to
        // 2, and the table holds 4 rows.
        SucheText(2, true, QStringLiteral("CALENDAR"), QStringLiteral("monat2"), text);
        QCOMPARE(text, QStringLiteral("Feber"));
        QCOMPARE(Vorlage::anzahl(pfad, Texte), 4);
        QCOMPARE(Vorlage::feld(pfad, Texte, "Calendar", "Monat2", "Update"), QVariant(2));
    }

    void textMitAnfuehrungszeichen()
    {
        const QString pfad = offeneDatei({{Texte, {{"Gruppe", "Alt"}, {"ID", "1"}, {"Text_1", "Don't panic"},
                                                   {"Text_2", "Pas de panique"}}}});
        // The apostrophe in the wording must not stop the search for a row to borrow from.
        QString text = QStringLiteral("Don't panic");
        SucheText(2, true, QStringLiteral("Texte"), QStringLiteral("42"), text);
        QCOMPARE(text, QStringLiteral("Pas de panique"));
        QString meldung = QStringLiteral("Don't panic"), titel = QStringLiteral("O'Reilly");
        qint32 hilfe = 0;
        // No message row has this wording, so language 2 answers the caller's text. The new row
        // stores the apostrophe in the title unchanged.
        SucheMeldung(2, true, QStringLiteral("MSG"), QStringLiteral("42"), meldung, titel, hilfe);
        QCOMPARE(meldung, QStringLiteral("Don't panic"));
        QCOMPARE(Vorlage::feld(pfad, Meldung, "MSG", "42", "Titel_1").toString(), QStringLiteral("O'Reilly"));
    }

    void langerSchluessel()
    {
        const QString pfad = offeneDatei();
        // 6 + 60 = 66 characters, cut to 50.
        const QString gruppe = QStringLiteral("Gruppe") + QString(60, QChar(u'g'));
        // 2 blanks + 49 i + " Ende" is 56 characters. Cut to 50, this is 2 blanks + 48 i, trimmed
        // to 48 i.
        const QString id = QStringLiteral("  ") + QString(49, QChar(u'i')) + QStringLiteral(" Ende");
        // Three passes with different German texts all land on the same cut key.
        for (int durchgang = 0; durchgang < 3; ++durchgang) {
            QString text = QStringLiteral("Langer Schlüssel %1").arg(durchgang);
            SucheText(1, true, gruppe, id, text);
            QString meldung = QStringLiteral("Meldung"), titel;
            qint32 hilfe = 0;
            SucheMeldung(1, true, gruppe, id, meldung, titel, hilfe);
        }
        // One row per table after the three passes.
        QCOMPARE(Vorlage::anzahl(pfad, Texte), 1);
        QCOMPARE(Vorlage::anzahl(pfad, Meldung), 1);
        const auto zeile = Vorlage::abfrage(pfad, QStringLiteral("SELECT \"Gruppe\", \"ID\", \"Text_1\", \"Update\" FROM \"Texte\""));
        // A key cut to its width shares its row with every key of the same first
        // 50 characters, so the row's German text is the first one learned and
        // is never rewritten by the others.
        QCOMPARE(zeile.first(), (QVariantList{gruppe.left(50), QString(48, QChar(u'i')), "Langer Schlüssel 0", 1}));
    }

    void textOhneAenderung_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("lernen");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("learning off, row missing") << 2 << false << "2" << "Zwei" << "Zwei";
        // An empty text is not learned.
        QTest::newRow("empty text") << 2 << true << "2" << "" << "";
        // With no Text_2, language 2 answers Text_1 rather than the caller's text.
        QTest::newRow("language 2 falls back to column 1") << 2 << false << "1" << "Eigener" << "Eins";
        // Language 3 answers Text_3. The wording equals Text_1, so nothing is written.
        QTest::newRow("language 3") << 3 << true << "1" << "Eins" << "Uno";
    }
    void textOhneAenderung()
    {
        QFETCH(int, code);
        QFETCH(bool, lernen);
        QFETCH(QString, id);
        QFETCH(QString, text);
        QFETCH(QString, erwartet);
        const QString pfad = offeneDatei({{Texte, {{"Gruppe", "Texte"}, {"ID", "1"}, {"Text_1", "Eins"},
                                                   {"Text_3", "Uno"}}}});
        SucheText(code, lernen, QStringLiteral("Texte"), id, text);
        QCOMPARE(text, erwartet);
        // One row and an Update of NULL: none of these lookups wrote.
        QCOMPARE(Vorlage::anzahl(pfad, Texte), 1);
        QVERIFY(!Vorlage::feld(pfad, Texte, "Texte", "1", "Update").isValid());
    }

    // ------------------------------------------------------------ failures while learning

    void lernenGestoert_data()
    {
        // Prefix of the statement whose step fails.
        QTest::addColumn<QByteArray>("anweisung");
        QTest::addColumn<QString>("id");          // "1" exists, "2" is new
        // A new key exercises INSERT and COMMIT; the existing key 1 exercises UPDATE and the seek.
        QTest::newRow("insert fails") << QByteArray("INSERT") << "2";
        QTest::newRow("commit of a new row fails") << QByteArray("COMMIT") << "2";
        QTest::newRow("update fails") << QByteArray("UPDATE") << "1";
        QTest::newRow("seek fails") << QByteArray("SELECT rowid") << "1";
    }
    void lernenGestoert()
    {
        QFETCH(QByteArray, anweisung);
        QFETCH(QString, id);
        const QString pfad = offeneDatei({{Texte, {{"Gruppe", "G"}, {"ID", "1"}, {"Text_1", "Alt"}}}});
        {
            // The hooks stay in place until the end of this block.
            Stoerung stoerung(anweisung);
            QString text = QStringLiteral("Neu");
            // The failure reaches the caller as a Tervani::Fehler with the database error number
            // and a description. The caller's text stays untouched.
            try {
                SucheText(1, true, QStringLiteral("G"), id, text);
                QFAIL("no error");
            } catch (const Tervani::Fehler &f) {
                QCOMPARE(f.nummer(), int(Tervani::Datenbankfehler));
                QVERIFY(!f.beschreibung().isEmpty());
            }
            QCOMPARE(text, QStringLiteral("Neu"));
        }
        // Nothing from the failed lookup is left in the file: still one row, and Text_1 "Alt".
        QCOMPARE(Vorlage::anzahl(pfad, Texte), 1);
        QCOMPARE(Vorlage::feld(pfad, Texte, "G", "1", "Text_1").toString(), QStringLiteral("Alt"));
        // The connection goes on working.
        QString text = QStringLiteral("Neu");
        // With the hooks gone, the same lookup stores its text on the same connection.
        SucheText(1, true, QStringLiteral("G"), id, text);
        QCOMPARE(Vorlage::feld(pfad, Texte, "G", id, "Text_1").toString(), QStringLiteral("Neu"));
    }

    void gleichzeitigHinzugefuegt()
    {
        const QString pfad = offeneDatei();
        // From now on every step passes through Zwischenruf::schritt; cleanup removes the hook.
        Zwischenruf::pfad = QFile::encodeName(pfad);
        Datenbank::Naht::aufrufe().schritt = Zwischenruf::schritt;

        // The key "NEU" differs from the lookup's "neu" only in letter case, and the row carries
        // Text_3 "Terza".
        Zwischenruf::einfuegen = "INSERT INTO \"Texte\" (\"Gruppe\", \"ID\", \"Text_1\", \"Text_3\", \"Update\") "
                                 "VALUES ('G', 'NEU', 'Andere Fassung', 'Terza', 1)";
        QString text = QStringLiteral("Meine Fassung");
        // Language 3 with learning on: the store finds no row, then meets the inserted row when it
        // tries to store its own.
        SucheText(3, true, QStringLiteral("G"), QStringLiteral("neu"), text);
        // The store answers from the row that appeared and adds no second row. Its own wording
        // goes into Text_1, and Update becomes 2.
        QCOMPARE(text, QStringLiteral("Terza"));
        QCOMPARE(Vorlage::anzahl(pfad, Texte), 1);
        QCOMPARE(Vorlage::feld(pfad, Texte, "G", "neu", "Text_1").toString(), QStringLiteral("Meine Fassung"));
        QCOMPARE(Vorlage::feld(pfad, Texte, "G", "neu", "Update"), QVariant(2));

        // A message row with the same wording and help number appears before the store writes.
        Zwischenruf::einfuegen = "INSERT INTO \"Meldung\" (\"Gruppe\", \"ID\", \"Text_1\", \"Text_2\", \"HelpID_1\") "
                                 "VALUES ('MSG', '1', 'Gleich', 'Pareil', 5)";
        QString meldung = QStringLiteral("Gleich"), titel;
        qint32 hilfe = 5;
        // Answered from that row and not rewritten, so Update stays NULL.
        SucheMeldung(2, true, QStringLiteral("MSG"), QStringLiteral("1"), meldung, titel, hilfe);
        QCOMPARE(meldung, QStringLiteral("Pareil"));
        QCOMPARE(Vorlage::anzahl(pfad, Meldung), 1);
        QVERIFY(!Vorlage::feld(pfad, Meldung, "MSG", "1", "Update").isValid());
    }

    void vorhandeneZeileOhneNeuesVorbereiten()
    {
        offeneDatei({{Texte, {{"Gruppe", "G"}, {"ID", "1"}, {"Text_1", "Eins"}, {"Text_2", "Un"}}},
                     {Meldung, {{"Gruppe", "MSG"}, {"ID", "1"}, {"Text_1", "Eins"}}}});
        // The first lookup runs before counting starts, so any statement the lookup needs is
        // prepared here.
        QString text = QStringLiteral("Eins");
        SucheText(2, true, QStringLiteral("G"), QStringLiteral("1"), text);
        // Counts prepares without making any step fail.
        Stoerung zaehler;
        for (int i = 0; i < 50; ++i) {
            text = QStringLiteral("Eins");
            SucheText(2, true, QStringLiteral("G"), QStringLiteral("1"), text);
            QCOMPARE(text, QStringLiteral("Un"));
        }
        // Repeated lookups of an existing row prepare no new statement.
        QCOMPARE(Stoerung::bereitet, 0);
    }

    // ------------------------------------------------------------ lookups after changes

    void aenderungAndererVerbindung_data()
    {
        // Run by a separate connection between the two rounds of lookups below.
        QTest::addColumn<QByteArray>("aenderung");  // run by another connection between the lookups
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("lernen");
        QTest::addColumn<QString>("erwartet");
        QTest::addColumn<int>("zeilen");
        QTest::addColumn<QVariant>("text1");        // Text_1 of the row afterwards
        QTest::addColumn<QVariant>("update");       // its "Update"
        const QByteArray uebersetzen = "UPDATE \"Texte\" SET \"Text_2\" = 'Une' WHERE \"ID\" = '1'";
        const QByteArray loeschen = "DELETE FROM \"Texte\" WHERE \"ID\" = '1'";
        // Marker compared with Vorlage::feld's result for a row that does not exist.
        const QVariant keine = QStringLiteral("<keine Zeile>");
        // The changed translation is answered, and nothing is written.
        QTest::newRow("translation changed")
            << uebersetzen << "1" << false << "Une" << 1 << QVariant("Eins") << QVariant();
        QTest::newRow("translation changed, learning on")
            << uebersetzen << "1" << true << "Une" << 1 << QVariant("Eins") << QVariant();
        // The other connection changed Text_1 to "Einz". A learning lookup with "Eins" writes its
        // own wording back and raises Update to 2.
        QTest::newRow("German text changed, learning writes it back")
            << QByteArray("UPDATE \"Texte\" SET \"Text_1\" = 'Einz' WHERE \"ID\" = '1'") << "1" << true << "Un" << 1
            << QVariant("Eins") << QVariant(2);
        // The row is gone: the caller's text is answered and no row is left.
        QTest::newRow("row deleted") << loeschen << "1" << false << "Eins" << 0 << keine << keine;
        // With learning on, the deleted row is added again with Update 1.
        QTest::newRow("row deleted, learning adds it again")
            << loeschen << "1" << true << "Eins" << 1 << QVariant("Eins") << QVariant(1);
        // A row added by the other connection is found, although the earlier lookups found none.
        QTest::newRow("missing row added")
            << QByteArray("INSERT INTO \"Texte\" (\"Gruppe\", \"ID\", \"Text_1\", \"Text_2\") "
                          "VALUES ('Texte', '2', 'Zwei', 'Deux')")
            << "2" << false << "Deux" << 2 << QVariant("Zwei") << QVariant();
    }
    void aenderungAndererVerbindung()
    {
        QFETCH(QByteArray, aenderung);
        QFETCH(QString, id);
        QFETCH(bool, lernen);
        QFETCH(QString, erwartet);
        QFETCH(int, zeilen);
        QFETCH(QVariant, text1);
        QFETCH(QVariant, update);
        const QString pfad = offeneDatei({{Texte, {{"Gruppe", "Texte"}, {"ID", "1"}, {"Text_1", "Eins"}, {"Text_2", "Un"}}}});
        // For key 2 nothing exists yet, so the earlier lookups answer the caller's own text.
        const QString eigener = id == QLatin1String("1") ? QStringLiteral("Eins") : QStringLiteral("Zwei");
        const QString vorher = id == QLatin1String("1") ? QStringLiteral("Un") : eigener;
        // Two lookups before the change, so the store has already answered this key once.
        for (int i = 0; i < 2; ++i) {
            QString text = eigener;
            SucheText(2, false, QStringLiteral("Texte"), id, text);
            QCOMPARE(text, vorher);
        }
        QCOMPARE(Vorlage::andereVerbindung(pfad, aenderung), QByteArray());
        QString text = eigener;
        // The group is written in upper case and must still match "Texte".
        SucheText(2, lernen, QStringLiteral("TEXTE"), id, text);
        QCOMPARE(text, erwartet);
        QCOMPARE(Vorlage::anzahl(pfad, Texte), zeilen);
        QCOMPARE(Vorlage::feld(pfad, Texte, "Texte", id, "Text_1"), text1);
        QCOMPARE(Vorlage::feld(pfad, Texte, "Texte", id, "Update"), update);
    }

    void eigenesLernenGemerkt()
    {
        const QString pfad = offeneDatei({{Texte, {{"Gruppe", "G"}, {"ID", "1"}, {"Text_1", "Alt"}}}});
        const auto suche = [](int code, bool lernen, const char *id, const char *eigener) {
            QString text = QString::fromUtf8(eigener);
            SucheText(code, lernen, QStringLiteral("G"), QString::fromLatin1(id), text);
            return text;
        };
        // Learning off: the stored "Alt" is answered.
        QCOMPARE(suche(2, false, "1", "Alt"), QStringLiteral("Alt"));
        // The German text learned into the row is what the next lookup finds.
        QCOMPARE(suche(2, true, "1", "Neu"), QStringLiteral("Neu"));
        QCOMPARE(suche(2, false, "1", "Anders"), QStringLiteral("Neu"));
        // A row learned after a lookup that found none.
        QCOMPARE(suche(2, false, "2", "Zwei"), QStringLiteral("Zwei"));
        QCOMPARE(suche(2, true, "2", "Zwei"), QStringLiteral("Zwei"));
        QCOMPARE(suche(2, false, "2", "Anders"), QStringLiteral("Zwei"));
        // A message learned in between, and a translation stored by another connection.
        QString meldung = QStringLiteral("Achtung"), titel;
        qint32 hilfe = 0;
        SucheMeldung(2, true, QStringLiteral("MSG"), QStringLiteral("1"), meldung, titel, hilfe);
        // Learning a message in between does not disturb what Texte lookups answer.
        QCOMPARE(suche(2, false, "1", "Anders"), QStringLiteral("Neu"));
        QCOMPARE(Vorlage::andereVerbindung(pfad, "UPDATE \"Texte\" SET \"Text_2\" = 'Nouveau' WHERE \"ID\" = '1'"),
                 QByteArray());
        // A translation stored by another connection replaces the remembered answer.
        QCOMPARE(suche(2, false, "1", "Anders"), QStringLiteral("Nouveau"));
        QCOMPARE(suche(2, true, "1", "Neu"), QStringLiteral("Nouveau"));
        // G/1 was rewritten once (Update 2), and G/2 stayed as first learned (Update 1).
        QCOMPARE(Vorlage::feld(pfad, Texte, "G", "1", "Text_1").toString(), QStringLiteral("Neu"));
        QCOMPARE(Vorlage::feld(pfad, Texte, "G", "1", "Update"), QVariant(2));
        QCOMPARE(Vorlage::feld(pfad, Texte, "G", "2", "Update"), QVariant(1));
    }

    // ------------------------------------------------------------ tips

    void tipListe_data()
    {
        // Language whose tip groups are listed.
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QStringList>("tips");     // tip numbers in list order
        QTest::addColumn<int>("zeilen");
        // Group 2 ("Erste", order 1) comes before group 1 ("Zweite"), and the tips follow their
        // own order. Numbers are written with a leading blank.
        QTest::newRow("all tips of language 2") << 2 << "" << QStringList{" 21", " 22", " 23", " 11", " 12", " 13"} << 6;
        // Option must contain the filter in exact letter case. Tips without an Option value (12)
        // are always listed, while an empty Option (13) is not.
        QTest::newRow("one character anywhere") << 2 << "b" << QStringList{" 23", " 11", " 12"} << 6;
        QTest::newRow("exact letter case") << 2 << "B" << QStringList{" 21", " 12"} << 6;
        // No Option contains "zz", so only tip 12, which has no Option value, remains.
        QTest::newRow("filter no row holds") << 2 << "zz" << QStringList{" 12"} << 6;
        // Language 1 has one group with one tip.
        QTest::newRow("other language") << 1 << "" << QStringList{" 31"} << 1;
        // A language without groups gives one empty row.
        QTest::newRow("language without groups") << 5 << "" << QStringList{""} << 1;
    }
    void tipListe()
    {
        QFETCH(int, code);
        QFETCH(QString, option);
        QFETCH(QStringList, tips);
        QFETCH(int, zeilen);
        const QString G = QStringLiteral("TipGruppe"), T = QStringLiteral("Tip");
        offeneDatei({
            {G, {{"Zähler", 1}, {"Sprache", 2}, {"Bezeichnung", "Zweite"}, {"Reihenfolge", 2}}},
            {G, {{"Zähler", 2}, {"Sprache", 2}, {"Bezeichnung", "Erste"}, {"Reihenfolge", 1}}},
            {G, {{"Zähler", 3}, {"Sprache", 1}, {"Bezeichnung", "Deutsch"}, {"Reihenfolge", 1}}},
            {T, {{"Zähler", 11}, {"FK_TipGruppe", 1}, {"Bezeichnung", "b"}, {"Reihenfolge", 1}, {"Option", "abc"}, {"Text", "Elf"}}},
            {T, {{"Zähler", 12}, {"FK_TipGruppe", 1}, {"Bezeichnung", "a"}, {"Reihenfolge", 2}, {"Text", "Zwölf"}}},
            {T, {{"Zähler", 13}, {"FK_TipGruppe", 1}, {"Bezeichnung", "c"}, {"Reihenfolge", 2}, {"Option", ""}}},
            {T, {{"Zähler", 21}, {"FK_TipGruppe", 2}, {"Reihenfolge", 1}, {"Option", "xBy"}}},
            {T, {{"Zähler", 22}, {"FK_TipGruppe", 2}, {"Bezeichnung", "Zweiter"}, {"Reihenfolge", 2}, {"Option", "x"}}},
            {T, {{"Zähler", 23}, {"FK_TipGruppe", 2}, {"Bezeichnung", "Dritter"}, {"Reihenfolge", 3}, {"Option", "b"}}},
            {T, {{"Zähler", 31}, {"FK_TipGruppe", 3}, {"Bezeichnung", "Tipp"}, {"Reihenfolge", 1}}},
        });
        // Columns: 0 group name, 1 group number, 2 tip number, 3 tip title. Each column has zeilen
        // cells, with the rows a filter dropped left empty at the end.
        const TipListe liste = GibTipListe(code, option);
        for (const QStringList &spalte : liste)
            QCOMPARE(spalte.size(), zeilen);
        // The expected numbers are padded with empty cells up to the column length.
        QStringList erwartet = tips;
        while (erwartet.size() < zeilen)
            erwartet << QString();
        QCOMPARE(liste[2], erwartet);
        // An empty row is empty in every column.
        for (int i = 0; i < zeilen; ++i) {
            if (liste[2].at(i).isEmpty()) {
                // Group, tip number and title are all empty together, as the check requires.
                QCOMPARE(liste[0].at(i) + liste[1].at(i) + liste[3].at(i), QString());
                continue;
            }
            // Tip 2x belongs to group 2, and so on.
            QCOMPARE(liste[1].at(i), QStringLiteral(" ") + liste[2].at(i).at(1));
        }
        if (option.isEmpty() && code == 2) {
            // Names follow the group order: three tips from each group.
            QCOMPARE(liste[0], (QStringList{"Erste", "Erste", "Erste", "Zweite", "Zweite", "Zweite"}));
            // A title without value leaves an empty cell.
            QCOMPARE(liste[3], (QStringList{"", "Zweiter", "Dritter", "b", "a", "c"}));
            // The number from the list, converted, finds the tip's text.
            QCOMPARE(GibTipText(liste[2].at(4).trimmed().toInt()), QStringLiteral("Zwölf"));
            // Tip 13 has no text and tip 999 does not exist; both give an empty string.
            QCOMPARE(GibTipText(13), QString());
            QCOMPARE(GibTipText(999), QString());
        }
    }

    // ------------------------------------------------------------ replacement rules

    void ersetzenRegeln_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QStringList>("ersetze1");
        // Sets 0 and below, and sets without rows, give no rules.
        QTest::newRow("rule set 0") << 0 << QStringList{};
        QTest::newRow("negative rule set") << -3 << QStringList{};
        QTest::newRow("rule set without rows") << 9 << QStringList{};
        // Rules come in Reihenfolge order 1, 2, 3. The third rule has no Ersetze_1 and gives an
        // empty string.
        QTest::newRow("rows in their order") << 1 << QStringList{"A", "B", ""};
        QTest::newRow("other set") << 2 << QStringList{"X"};
    }
    void ersetzenRegeln()
    {
        QFETCH(int, id);
        QFETCH(QStringList, ersetze1);
        const QString E = QStringLiteral("Ersetzen");
        // The rows are inserted out of order, so the order of the result comes from Reihenfolge.
        offeneDatei({
            {E, {{"ID", 1}, {"Reihenfolge", 2}, {"Ersetze_1", "B"}, {"Durch_1", "C"}, {"Ersetze_2", "b"}}},
            {E, {{"ID", 1}, {"Reihenfolge", 1}, {"Ersetze_1", "A"}, {"Durch_1", "B"}, {"Durch_5", "fünf"}}},
            {E, {{"ID", 1}, {"Reihenfolge", 3}}},
            {E, {{"ID", 2}, {"Reihenfolge", 1}, {"Ersetze_1", "X"}, {"Durch_1", "Y"}}},
        });
        const ErsetzenRegelTabelle regeln = LadeErsetzenRegeln(id);
        QStringList gefunden;
        // Index 0 is the _1 column.
        for (const ErsetzenRegel &r : regeln)
            gefunden << r.ersetze[0];
        QCOMPARE(gefunden, ersetze1);
        if (id == 1) {
            // Indexes 0 to 4 hold the _1 to _5 columns, and a missing column reads as an empty
            // string.
            QCOMPARE(regeln.at(0).durch[0], QStringLiteral("B"));
            QCOMPARE(regeln.at(0).durch[4], QStringLiteral("fünf"));
            QCOMPARE(regeln.at(1).ersetze[1], QStringLiteral("b"));
            QCOMPARE(regeln.at(2).durch[2], QString());
        }
    }

    // Column headers are learned whatever the learning switch says: a file
    // opened read-only because learning is off is opened for writing when a
    // header must be learned; one the engine will not write stays untouched.
    void spaltenkopfOhneLernen_data()
    {
        // Journal mode set by a separate connection before the open.
        QTest::addColumn<QString>("journal");
        QTest::addColumn<bool>("beschreibbar");
        // Both journal modes may be written. The third row forces the read-only open through the
        // hook.
        QTest::newRow("WAL") << "WAL" << true;
        QTest::newRow("rollback journal") << "DELETE" << true;
        QTest::newRow("not writable") << "DELETE" << false;
    }
    void spaltenkopfOhneLernen()
    {
        QFETCH(QString, journal);
        QFETCH(bool, beschreibbar);
        const QString pfad = neuerPfad();
        Vorlage::legeAn(pfad);
        // LABEL1 has a translation; LABEL2 and LISTVIEW1 do not exist yet.
        Vorlage::zeile(pfad, QStringLiteral("Bildschirm"),
                       {{"Gruppe", "frm"}, {"ID", "LABEL1"}, {"Caption_1", "Name"}, {"Caption_2", "Nom"}});
        // An empty result means the mode change succeeded.
        QCOMPARE(Vorlage::andereVerbindung(pfad, "PRAGMA journal_mode = " + journal.toUtf8()), QByteArray());
        // The file's bytes before the open, compared in the not-writable case.
        QFile datei(pfad);
        QVERIFY(datei.open(QIODevice::ReadOnly));
        const QByteArray vorher = datei.readAll();
        datei.close();
        if (!beschreibbar)
            Datenbank::Naht::aufrufe().oeffne = Stoerung::nurLesend;
        // Removes the hook even when a check fails and returns early.
        const auto zurueck = qScopeGuard([] { Datenbank::Naht::setzeZurueck(); });
        // Learning off: the file is opened read-only.
        QVERIFY(OeffneSprachdatei(pfad, QString(), QString(), false));
        QVERIFY(!SprachdateiLernbar());
        // The walk's other lookups learn nothing.
        QString caption = QStringLiteral("Ort"), tip;
        qint32 hilfe = 0;
        // A missing key keeps the caller's text and stores nothing.
        SucheBildschirmText(2, false, true, QStringLiteral("frm"), QStringLiteral("LABEL2"), caption, tip, hilfe);
        QCOMPARE(caption, QStringLiteral("Ort"));
        caption = QStringLiteral("Name");
        SucheBildschirmText(2, false, true, QStringLiteral("frm"), QStringLiteral("LABEL1"), caption, tip, hilfe);
        QCOMPARE(caption, QStringLiteral("Nom"));
        // A column header learns.
        caption = QStringLiteral("Spalte");
        tip.clear();
        // The extra arguments make this a column-header lookup: the row is stored with key
        // "LISTVIEW1--3--" and ListView 3.
        SucheBildschirmText(2, true, false, QStringLiteral("frm"), QStringLiteral("LISTVIEW1"), caption, tip, hilfe, 3,
                            QString(), true);
        QCOMPARE(caption, QStringLiteral("Spalte"));
        // Lookups go on answering after the file was opened anew.
        caption = QStringLiteral("Name");
        // After the reopen done for the header, the older row still translates.
        SucheBildschirmText(2, false, true, QStringLiteral("frm"), QStringLiteral("LABEL1"), caption, tip, hilfe);
        QCOMPARE(caption, QStringLiteral("Nom"));
        // Learnable only when the reopen for writing succeeded.
        QCOMPARE(SprachdateiLernbar(), beschreibbar);
        SchliesseSprachdatei();
        Datenbank::Naht::setzeZurueck();
        // The header row was added next to LABEL1, and nothing else was.
        if (beschreibbar) {
            QCOMPARE(Vorlage::feld(pfad, QStringLiteral("Bildschirm"), "frm", "LISTVIEW1--3--", "Caption_1").toString(),
                     QStringLiteral("Spalte"));
            QCOMPARE(Vorlage::feld(pfad, QStringLiteral("Bildschirm"), "frm", "LISTVIEW1--3--", "ListView").toInt(), 3);
            QCOMPARE(Vorlage::anzahl(pfad, QStringLiteral("Bildschirm")), 2);
        } else {
            // Not writable: the file's bytes are unchanged and no WAL file was created.
            QVERIFY(datei.open(QIODevice::ReadOnly));
            QCOMPARE(datei.readAll(), vorher);
            QVERIFY(!QFile::exists(pfad + QStringLiteral("-wal")));
        }
    }

    // A set of more rules than the bound: the first ErsetzenRegelGrenze in
    // their order, the rest ignored with one log line.
    void ersetzenRegelnBegrenzt()
    {
        const QString pfad = offeneDatei();
        // Inserts 5000 rules for set 4, with Reihenfolge running from 9999 down to 5000 and
        // Ersetze_1 reading "r" followed by the Reihenfolge.
        QByteArray sql = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                         "INSERT INTO \"Ersetzen\" (\"ID\", \"Reihenfolge\", \"Ersetze_1\", \"Durch_1\") "
                         "SELECT 4, 10000 - i, 'r' || (10000 - i), 'x' FROM n;";
        QCOMPARE(Vorlage::andereVerbindung(pfad, sql), QByteArray());
        // Exactly one warning naming set 4 and 1000 rules is expected; any other warning fails the
        // test.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Rule set 4 .* more than 1000 rules")));
        const ErsetzenRegelTabelle regeln = LadeErsetzenRegeln(4);
        // Only the lowest Reihenfolge values are kept, from r5000 up to r5000 + bound − 1.
        QCOMPARE(regeln.size(), ErsetzenRegelGrenze);
        QCOMPARE(regeln.first().ersetze[0], QStringLiteral("r5000"));
        QCOMPARE(regeln.last().ersetze[0], QStringLiteral("r%1").arg(5000 + ErsetzenRegelGrenze - 1));
        // Exactly the bound: no log line.
        QCOMPARE(Vorlage::andereVerbindung(pfad, "DELETE FROM \"Ersetzen\" WHERE \"Reihenfolge\" >= 6000;"), QByteArray());
        // Deleting Reihenfolge 6000 and above leaves 5000 to 5999, which is as many rules as the
        // bound, and no warning is expected.
        QCOMPARE(LadeErsetzenRegeln(4).size(), ErsetzenRegelGrenze);
    }
};

int main(int argc, char **argv)
{
    // The application object exists before the branch, so alsNobody can read app.arguments().
    QCoreApplication app(argc, argv);
    // The child mode checks and exits without running any test.
    if (argc >= 2 && qstrcmp(argv[1], "--als-nobody") == 0)
        return alsNobody(app.arguments().mid(2));
    // Normal run: the test object sets up and takes down the box catcher in initTestCase and
    // cleanupTestCase.
    TestSprachdatei test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sprachdatei.moc"
