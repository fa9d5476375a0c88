// Paths, file tests, attributes, focus, deletion and copies.

#include "common/library.h"
#include "dialogrekorder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <sys/stat.h>

using namespace Library;

namespace {

void schreibeDatei(const QString &pfad, const QByteArray &inhalt)
{
    QFile f(pfad);
    // Each call fails the running test on a short write or an open failure, but only returns from
    // this helper, so callers still go on after a failure.
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(pfad));
    QCOMPARE(f.write(inhalt), inhalt.size());
}

QByteArray liesDatei(const QString &pfad)
{
    QFile f(pfad);
    // A marker text instead of an empty array, so an unreadable file never compares equal to an
    // expected empty content.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<nicht lesbar>");
    return f.readAll();
}

} // namespace

class TestDateien : public QObject
{
    Q_OBJECT

private slots:
    void dateiVorhanden_data();
    void dateiVorhanden();
    void pfadBackslash_data();
    void pfadBackslash();
    void systemOrdner();
    void trenneEndung_data();
    void trenneEndung();
    void setzeFokus();
    void setzeDateiAttribut();

    void loescheDatei_data();
    void loescheDatei();
    void loescheInDenPapierkorb();

    void kopiereDatei_data();
    void kopiereDatei();
    void kopiereMitFortschritt();
    void kopieAbgebrochen_data();
    void kopieAbgebrochen();

private:
    // Lives as long as the test object, so every data row of dateiVorhanden rebuilds its check
    // folder at the same place.
    QTemporaryDir m_ordner;
    // A folder with: KolviSpr.MDB, a.mdb, .versteckt, stern*.txt, Ordner/inhalt.txt, pipe.
    QString bauePruefOrdner();
};

QString TestDateien::bauePruefOrdner()
{
    const QString wurzel = m_ordner.filePath(QStringLiteral("vorhanden"));
    // mkpath also creates the root folder "vorhanden", so the file writes below it have a parent.
    QDir().mkpath(wurzel + QStringLiteral("/Ordner"));
    schreibeDatei(wurzel + QStringLiteral("/KolviSpr.MDB"), "x");
    schreibeDatei(wurzel + QStringLiteral("/a.mdb"), "x");
    schreibeDatei(wurzel + QStringLiteral("/.versteckt"), "x");
    // The asterisk is part of the real name, which lets the pattern rows check that wildcards are
    // not taken as literal characters either.
    schreibeDatei(wurzel + QStringLiteral("/stern*.txt"), "x");
    schreibeDatei(wurzel + QStringLiteral("/Ordner/inhalt.txt"), "x");
    ::mkfifo(QFile::encodeName(wurzel + QStringLiteral("/pipe")).constData(), 0600);
    // The trailing slash lets each data row append its relative name directly.
    return wurzel + u'/';
}

void TestDateien::dateiVorhanden_data()
{
    QTest::addColumn<QString>("pfad");
    // Otherwise the real spelling on disk relative to the root, which GefundenerPfad is expected
    // to return.
    QTest::addColumn<QString>("gefunden");   // empty: not found

    QTest::newRow("leer") << "" << "";
    QTest::newRow("genau") << "KolviSpr.MDB" << "KolviSpr.MDB";
    QTest::newRow("andere Schreibweise") << "kolvispr.mdb" << "KolviSpr.MDB";
    QTest::newRow("Muster *") << "*.mdb" << "";
    QTest::newRow("Muster ?") << "a.md?" << "";
    QTest::newRow("Sternchen im echten Namen") << "stern*.txt" << "";
    QTest::newRow("versteckt") << ".versteckt" << "";
    QTest::newRow("Ordner") << "Ordner" << "";
    QTest::newRow("Pfad endet mit /") << "Ordner/" << "";
    QTest::newRow("Pipe") << "pipe" << "";
    QTest::newRow("fehlt") << "fehlt.mdb" << "";
    QTest::newRow("Ordner fehlt") << "nichtda/KolviSpr.MDB" << "";
    QTest::newRow("Datei im Ordner") << "Ordner/INHALT.TXT" << "Ordner/inhalt.txt";
    // Only the last component is matched case-insensitively: "ordner/inhalt.txt" fails even though
    // "Ordner/INHALT.TXT" finds "Ordner/inhalt.txt".
    QTest::newRow("Ordnerteil wie angegeben") << "ordner/inhalt.txt" << "";
}

void TestDateien::dateiVorhanden()
{
    QFETCH(QString, pfad);
    QFETCH(QString, gefunden);
    const QString wurzel = bauePruefOrdner();
    // An empty row stays empty instead of becoming the root folder, which would otherwise be
    // tested as a folder.
    const QString voll = pfad.isEmpty() ? QString() : wurzel + pfad;

    QCOMPARE(DateiVorhanden(voll), !gefunden.isEmpty());
    // Both routines must agree: a hit gives the full path in the spelling on disk, and a miss
    // gives a null QString.
    QCOMPARE(GefundenerPfad(voll), gefunden.isEmpty() ? QString() : wurzel + gefunden);
}

void TestDateien::pfadBackslash_data()
{
    QTest::addColumn<QString>("pfad");
    QTest::addColumn<bool>("entfernen");
    QTest::addColumn<QString>("ergebnis");

    QTest::newRow("anfuegen") << "/daten" << false << "/daten/";
    QTest::newRow("schon vorhanden") << "/daten/" << false << "/daten/";
    QTest::newRow("leer bleibt leer") << "" << false << "";
    QTest::newRow("entfernen") << "/daten/" << true << "/daten";
    // Only one trailing slash is removed, so "/daten//" becomes "/daten/".
    QTest::newRow("nur einer wird entfernt") << "/daten//" << true << "/daten/";
    QTest::newRow("nichts zu entfernen") << "/daten" << true << "/daten";
    QTest::newRow("leer entfernen") << "" << true << "";
    // The root loses its only slash and becomes empty.
    QTest::newRow("Wurzel") << "/" << true << "";
}

void TestDateien::pfadBackslash()
{
    QFETCH(QString, pfad);
    QFETCH(bool, entfernen);
    QFETCH(QString, ergebnis);
    QCOMPARE(PfadBackslash(pfad, entfernen), ergebnis);
}

void TestDateien::systemOrdner()
{
    // The fixed answer "/etc/" already has its trailing slash.
    QCOMPARE(GibWindowsPfad(), QStringLiteral("/etc/"));

    const QByteArray vorher = qgetenv("TMPDIR");
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    // The old value is put back before the comparison, because a failing QCOMPARE returns at once
    // and would leave TMPDIR pointing at a removed folder.
    const QString ergebnis = GibTempPfad();
    if (vorher.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", vorher);
    // The expected value is canonical, so GibTempPfad must resolve symbolic links in TMPDIR and
    // add one slash.
    QCOMPARE(ergebnis, QDir(temp.path()).canonicalPath() + u'/');
}

void TestDateien::trenneEndung_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("endung");
    QTest::addColumn<QString>("rest");

    // The extension is taken after the last dot only, surrounding blanks are dropped and both
    // parts come back upper-cased.
    QTest::newRow("zwei Punkte, Blanks") << "  archiv.tar.gz  " << "GZ" << "ARCHIV.TAR";
    QTest::newRow("Punkt am Anfang") << ".profile" << "" << ".PROFILE";
    // The last dot wins even inside a folder part, so "C:\A.B\DATEI" gives the extension "B\DATEI"
    // and leaves "C:\A".
    QTest::newRow("Punkt im Ordner") << "C:\\A.B\\DATEI" << "B\\DATEI" << "C:\\A";
    QTest::newRow("Punkt im Ordner, /") << "/a.b/datei" << "B/DATEI" << "/A";
    QTest::newRow("ohne Punkt") << "datei" << "" << "DATEI";
    // A dot at the end gives an empty extension and is removed from the rest.
    QTest::newRow("Punkt am Ende") << "datei." << "" << "DATEI";
    QTest::newRow("leer") << "" << "" << "";
    // Upper-casing turns ß into SS, so the rest is longer than the name part.
    QTest::newRow("Umlaut") << "grüße.txt" << "TXT" << "GRÜSSE";
}

void TestDateien::trenneEndung()
{
    QFETCH(QString, name);
    QFETCH(QString, endung);
    QFETCH(QString, rest);
    QCOMPARE(TrenneEndung(name), endung);
    // TrenneEndung changes its argument in place: afterwards name holds only the part before the
    // dot.
    QCOMPARE(name, rest);
}

void TestDateien::setzeFokus()
{
    QWidget fenster;
    auto *layout = new QVBoxLayout(&fenster);
    auto *eingabe = new QLineEdit(&fenster);
    auto *gesperrt = new QLineEdit(&fenster);
    auto *versteckt = new QLineEdit(&fenster);
    auto *beschriftung = new QLabel(QStringLiteral("Text"), &fenster);
    for (QWidget *w : {static_cast<QWidget *>(eingabe), static_cast<QWidget *>(gesperrt),
                       static_cast<QWidget *>(versteckt), static_cast<QWidget *>(beschriftung)})
        layout->addWidget(w);
    gesperrt->setEnabled(false);
    versteckt->hide();
    fenster.show();
    // Without an exposed window the shown and enabled checks would not hold for any field.
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));

    QVERIFY(!SetzeFokus(nullptr));
    QObject keinSteuerelement;
    QVERIFY(!SetzeFokus(&keinSteuerelement));
    QVERIFY(!SetzeFokus(gesperrt));
    QVERIFY(!SetzeFokus(versteckt));
    // A QLabel takes no focus by default, so it is refused like the disabled and hidden fields.
    QVERIFY(!SetzeFokus(beschriftung));
    QVERIFY(SetzeFokus(eingabe));
    fenster.activateWindow();
    // The focus only arrives once the window is active, so the comparison is retried for a while.
    QTRY_COMPARE(QApplication::focusWidget(), eingabe);

    fenster.hide();
    // Hiding the window makes even the enabled field refuse the focus.
    QVERIFY(!SetzeFokus(eingabe));
}

void TestDateien::setzeDateiAttribut()
{
    const QString pfad = m_ordner.filePath(QStringLiteral("Attribut.DAT"));
    schreibeDatei(pfad, "x");
    const QString andereSchreibweise = m_ordner.filePath(QStringLiteral("attribut.dat"));

    // Given in another letter case, so the routine must find Attribut.DAT itself; 1 removes every
    // write bit and keeps reading.
    SetzeDateiAttribut(andereSchreibweise, 1);
    QVERIFY(!(QFile::permissions(pfad) & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther)));
    QVERIFY(QFile::permissions(pfad) & QFile::ReadOwner);

    // 0 gives the owner write permission back.
    SetzeDateiAttribut(pfad, 0);
    QVERIFY(QFile::permissions(pfad) & QFile::WriteOwner);
    QVERIFY(QFile::permissions(pfad) & QFile::ReadOwner);

    // A missing file and a folder are left alone.
    SetzeDateiAttribut(m_ordner.filePath(QStringLiteral("fehlt.dat")), 0);
    QVERIFY(!QFileInfo::exists(m_ordner.filePath(QStringLiteral("fehlt.dat"))));
    const QString ordner = m_ordner.filePath(QStringLiteral("AttributOrdner"));
    QVERIFY(QDir().mkpath(ordner));
    // Owner write is removed beforehand, so the check below shows the routine did not add it back
    // to a folder.
    QFile::setPermissions(ordner, QFile::ReadOwner | QFile::ExeOwner);
    SetzeDateiAttribut(ordner, 0);
    QCOMPARE(QFile::permissions(ordner) & (QFile::WriteOwner), QFile::Permissions());
}

void TestDateien::loescheDatei_data()
{
    QTest::addColumn<QString>("art");       // datei, fehlt, ordner
    QTest::addColumn<QString>("name");      // the name the caller gives
    QTest::addColumn<bool>("papierkorb");
    QTest::addColumn<bool>("fragen");
    QTest::addColumn<int>("antwort");
    QTest::addColumn<bool>("ergebnis");
    // How many questions the recorder saw: 1 only in rows that ask and have a file to delete.
    QTest::addColumn<int>("fragen_gezeigt");

    QTest::newRow("fehlt, direkt") << "fehlt" << "Weg.tmp" << false << false << 6 << false << 0;
    QTest::newRow("fehlt, Papierkorb") << "fehlt" << "Weg.tmp" << true << false << 6 << false << 0;
    QTest::newRow("fehlt, fragen") << "fehlt" << "Weg.tmp" << false << true << 6 << false << 0;
    QTest::newRow("vorhanden, direkt") << "datei" << "Weg.tmp" << false << false << 6 << true << 0;
    QTest::newRow("andere Schreibweise, direkt") << "datei" << "WEG.TMP" << false << false << 6 << true << 0;
    QTest::newRow("Ordner, direkt") << "ordner" << "Weg.tmp" << false << false << 6 << false << 0;
    // Any answer other than 6 makes the recorder say no, so the file stays and the call reports
    // false.
    QTest::newRow("fragen, Nein") << "datei" << "Weg.tmp" << false << true << 7 << false << 1;
    QTest::newRow("fragen, Ja") << "datei" << "weg.tmp" << false << true << 6 << true << 1;
}

void TestDateien::loescheDatei()
{
    QFETCH(QString, art);
    QFETCH(QString, name);
    QFETCH(bool, papierkorb);
    QFETCH(bool, fragen);
    QFETCH(int, antwort);
    QFETCH(bool, ergebnis);
    QFETCH(int, fragen_gezeigt);

    // A new folder per row, so a file deleted in one row cannot affect the next.
    QTemporaryDir ordner;
    QVERIFY(ordner.isValid());
    const QString echt = ordner.filePath(QStringLiteral("Weg.tmp"));
    if (art == u"datei")
        schreibeDatei(echt, "x");
    else if (art == u"ordner")
        QVERIFY(QDir().mkpath(echt));

    // The recorder is installed only for this scope and answers yes only when the row's answer is
    // 6.
    DialogRekorder rekorder(antwort == 6);
    QCOMPARE(LoescheDatei(ordner.filePath(name), papierkorb, fragen), ergebnis);
    QCOMPARE(rekorder.fragen.size(), fragen_gezeigt);
    QVERIFY(rekorder.fehler.isEmpty());
    if (fragen_gezeigt > 0)
        QVERIFY(rekorder.fragen[0].contains(QStringLiteral("Weg.tmp")));
    if (art == u"datei")
        QCOMPARE(QFileInfo::exists(echt), !ergebnis);
    if (art == u"ordner")
        QVERIFY(QFileInfo(echt).isDir());
}

void TestDateien::loescheInDenPapierkorb()
{
    // The trash of a private data folder, so the user's trash stays untouched.
    QTemporaryDir daten;
    QVERIFY(daten.isValid());
    const QByteArray vorher = qgetenv("XDG_DATA_HOME");
    // Set before the call, because the trash location is derived from XDG_DATA_HOME; it is put
    // back before any check can return early.
    qputenv("XDG_DATA_HOME", QFile::encodeName(daten.path()));

    const QString pfad = daten.filePath(QStringLiteral("Alt.TXT"));
    schreibeDatei(pfad, "inhalt");
    DialogRekorder rekorder(true);
    // The file is asked for as "alt.txt" but exists as "Alt.TXT".
    const bool ergebnis = LoescheDatei(daten.filePath(QStringLiteral("alt.txt")), true, true);

    if (vorher.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", vorher);

    QVERIFY(ergebnis);
    QVERIFY(!QFileInfo::exists(pfad));
    QCOMPARE(rekorder.fragen.size(), 1);
    QVERIFY(rekorder.fragen[0].contains(QStringLiteral("Papierkorb")));
    // The trash keeps the name as spelled on disk, under Trash/files of the data folder.
    QCOMPARE(liesDatei(daten.filePath(QStringLiteral("Trash/files/Alt.TXT"))), QByteArray("inhalt"));
}

void TestDateien::kopiereDatei_data()
{
    QTest::addColumn<QString>("quelle");    // name in the folder; "Quelle.txt" exists
    QTest::addColumn<QString>("ziel");      // "Ziel.txt" exists with "alt"
    QTest::addColumn<bool>("melden");
    QTest::addColumn<bool>("ueberShell");
    QTest::addColumn<bool>("ergebnis");
    // An empty text means no failure box at all.
    QTest::addColumn<QString>("meldung");   // expected text; "Fehler" for the error box with a reason

    QTest::newRow("Quelle fehlt, ohne Meldung") << "fehlt.txt" << "neu.txt" << false << false << false << "";
    QTest::newRow("Quelle fehlt, mit Meldung") << "fehlt.txt" << "neu.txt" << true << false << false
                                               << "*** Datei kopieren: ";
    QTest::newRow("Quelle fehlt, Shell, mit Meldung") << "fehlt.txt" << "neu.txt" << true << true << false
                                                      << "*** Datei kopieren: ";
    QTest::newRow("direkt, neues Ziel") << "Quelle.txt" << "neu.txt" << true << false << true << "";
    QTest::newRow("direkt, Ziel ersetzt") << "Quelle.txt" << "Ziel.txt" << true << false << true << "";
    QTest::newRow("direkt, Quelle in anderer Schreibweise") << "QUELLE.TXT" << "neu.txt" << true << false << true << "";
    QTest::newRow("direkt, Ziel in anderer Schreibweise") << "Quelle.txt" << "ZIEL.TXT" << true << false << true << "";
    // Copying a file onto itself succeeds and keeps the content.
    QTest::newRow("direkt, auf sich selbst") << "Quelle.txt" << "Quelle.txt" << true << false << true << "";
    // The direct way reports a reason after the prefix, while the shell's way below gives only the
    // bare prefix.
    QTest::newRow("direkt, Zielordner fehlt") << "Quelle.txt" << "fehlt/neu.txt" << true << false << false << "Fehler";
    QTest::newRow("direkt, Ziel ist Ordner") << "Quelle.txt" << "Ordner" << true << false << false << "Fehler";
    QTest::newRow("direkt, Fehler ohne Meldung") << "Quelle.txt" << "fehlt/neu.txt" << false << false << false << "";
    QTest::newRow("Shell, neues Ziel") << "Quelle.txt" << "neu.txt" << true << true << true << "";
    QTest::newRow("Shell, Ziel ersetzt") << "Quelle.txt" << "Ziel.txt" << true << true << true << "";
    QTest::newRow("Shell, Zielordner fehlt") << "Quelle.txt" << "fehlt/neu.txt" << true << true << false
                                             << "*** Datei kopieren: ";
}

void TestDateien::kopiereDatei()
{
    QFETCH(QString, quelle);
    QFETCH(QString, ziel);
    QFETCH(bool, melden);
    QFETCH(bool, ueberShell);
    QFETCH(bool, ergebnis);
    QFETCH(QString, meldung);

    QTemporaryDir ordner;
    QVERIFY(ordner.isValid());
    // The explicit length of 22 keeps the literal from being cut at its first zero byte, so binary
    // content and CR LF must come through unchanged.
    const QByteArray inhalt("neuer Inhalt\r\n\xFF\x00 binaer", 22);
    schreibeDatei(ordner.filePath(QStringLiteral("Quelle.txt")), inhalt);
    // Known permissions on the source, so the target's permissions can be checked against them.
    QFile::setPermissions(ordner.filePath(QStringLiteral("Quelle.txt")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    schreibeDatei(ordner.filePath(QStringLiteral("Ziel.txt")), "alt");
    QVERIFY(QDir(ordner.path()).mkdir(QStringLiteral("Ordner")));
    // The listing before the copy, compared at the end to catch a temporary file left behind.
    const QStringList vorher = QDir(ordner.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    DialogRekorder rekorder;
    // The last argument false asks for no progress, so the recorder must see no copy dialog.
    QCOMPARE(KopiereDatei(ordner.filePath(quelle), ordner.filePath(ziel), melden, ueberShell, false), ergebnis);

    QVERIFY(rekorder.fragen.isEmpty());
    QVERIFY(rekorder.kopien.isEmpty());
    if (meldung.isEmpty()) {
        QCOMPARE(rekorder.fehler.size(), 0);
    } else {
        QCOMPARE(rekorder.fehler.size(), 1);
        const QString &text = rekorder.fehler[0];
        if (meldung == u"Fehler") {
            const QString vorspann = QStringLiteral("*** Datei kopieren Fehler: ");
            QVERIFY2(text.startsWith(vorspann) && text.size() > vorspann.size(), qPrintable(text));
        } else {
            QCOMPARE(text, meldung);
        }
    }

    // The target holds the copy (found as the routines find it), and no
    // temporary file is left beside it.
    const QString zielGefunden = GefundenerPfad(ordner.filePath(ziel));
    if (ergebnis) {
        QCOMPARE(liesDatei(zielGefunden), inhalt);
        // 0x7777 keeps every permission bit. The User bits describe the current user, who owns the
        // copy, so they mirror the owner bits.
        QCOMPARE(QFile::permissions(zielGefunden) & 0x7777,
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadUser | QFile::WriteUser);
    } else {
        QCOMPARE(liesDatei(ordner.filePath(QStringLiteral("Ziel.txt"))), QByteArray("alt"));
    }
    QStringList nachher = QDir(ordner.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // Only a target that was not there before is taken out, so that an extra file of any other
    // name still fails the comparison.
    if (ergebnis && !vorher.contains(QFileInfo(zielGefunden).fileName()))
        nachher.removeOne(QFileInfo(zielGefunden).fileName());
    QCOMPARE(nachher, vorher);
}

void TestDateien::kopiereMitFortschritt()
{
    // Big enough for the progress dialog; nobody cancels it.
    QTemporaryDir ordner;
    QVERIFY(ordner.isValid());
    // 17 bytes past a whole number of mebibytes, so the copy must finish a partial last block.
    QByteArray inhalt(3 * 1024 * 1024 + 17, Qt::Uninitialized);
    for (qsizetype i = 0; i < inhalt.size(); ++i)
        inhalt[i] = char(i * 7 + i / 4096);
    schreibeDatei(ordner.filePath(QStringLiteral("gross.bin")), inhalt);

    DialogRekorder rekorder;
    QVERIFY(KopiereDatei(ordner.filePath(QStringLiteral("gross.bin")), ordner.filePath(QStringLiteral("kopie.bin")),
                         true, true, true));
    QCOMPARE(liesDatei(ordner.filePath(QStringLiteral("kopie.bin"))), inhalt);
    QVERIFY(rekorder.fehler.isEmpty());
    QCOMPARE(rekorder.kopien.size(), 1);
    QVERIFY(rekorder.kopien[0].contains(QStringLiteral("gross.bin")));
    QCOMPARE(rekorder.kopieGroesse, inhalt.size());
    QVERIFY(!rekorder.schritte.isEmpty());
    // The last progress step must report the full size.
    QCOMPARE(rekorder.schritte.constLast(), inhalt.size());
    // Only the source and the copy, with no temporary file beside them.
    QCOMPARE(QDir(ordner.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);

    // Small files and copies that do not ask for it show no progress.
    DialogRekorder still;
    QVERIFY(KopiereDatei(ordner.filePath(QStringLiteral("gross.bin")), ordner.filePath(QStringLiteral("b.bin")),
                         true, true, false));
    schreibeDatei(ordner.filePath(QStringLiteral("klein.bin")), "klein");
    QVERIFY(KopiereDatei(ordner.filePath(QStringLiteral("klein.bin")), ordner.filePath(QStringLiteral("c.bin")),
                         true, true, true));
    QVERIFY(still.kopien.isEmpty());
}

void TestDateien::kopieAbgebrochen_data()
{
    QTest::addColumn<bool>("zielDa");       // "kopie.bin" holds "alt" before the copy
    QTest::addColumn<bool>("ueberShell");
    QTest::addColumn<bool>("ergebnis");
    QTest::addColumn<int>("fehler");        // failure boxes shown

    // The shell's way counts a target that is there; the old one stays whole.
    QTest::newRow("Shell, altes Ziel bleibt") << true << true << true << 0;
    // Without a target the cancel counts as a failure: one box, and no partial file is left.
    QTest::newRow("Shell, kein Ziel") << false << true << false << 1;
}

void TestDateien::kopieAbgebrochen()
{
    QFETCH(bool, zielDa);
    QFETCH(bool, ueberShell);
    QFETCH(bool, ergebnis);
    QFETCH(int, fehler);

    QTemporaryDir ordner;
    QVERIFY(ordner.isValid());
    // Five mebibytes, far more than the one mebibyte after which the recorder cancels.
    const QByteArray inhalt(5 * 1024 * 1024, 'q');
    schreibeDatei(ordner.filePath(QStringLiteral("gross.bin")), inhalt);
    const QString ziel = ordner.filePath(QStringLiteral("kopie.bin"));
    if (zielDa)
        schreibeDatei(ziel, "alt");

    // The user cancels once the first mebibyte is through.
    DialogRekorder rekorder(false, 1024 * 1024);
    QCOMPARE(KopiereDatei(ordner.filePath(QStringLiteral("gross.bin")), ziel, true, ueberShell, true), ergebnis);
    QCOMPARE(rekorder.kopien.size(), 1);
    // Exactly one step: the first report already reaches the limit, and the copy stops without
    // asking again.
    QCOMPARE(rekorder.schritte.size(), 1);
    QCOMPARE(rekorder.fehler.size(), fehler);
    if (zielDa)
        QCOMPARE(liesDatei(ziel), QByteArray("alt"));
    else
        QVERIFY(!QFileInfo::exists(ziel));
    // Two files with the old target, one without; no temporary file is left in either case.
    QCOMPARE(QDir(ordner.path()).entryList(QDir::Files | QDir::Hidden).size(), zielDa ? 2 : 1);
}

QTEST_MAIN(TestDateien)
#include "tst_dateien.moc"
