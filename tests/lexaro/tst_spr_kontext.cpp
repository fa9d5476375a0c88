// The Spr object's start from its INI file, the change of language, the plain
// properties, and language codes and names.

#include "umgebung.h"

#include "common/fehler.h"
#include "context/spr_p.h"
#include "spr.h"

#include <QtTest>

#include <cstdio>
#include <sys/inotify.h>
#include <unistd.h>

// Each test builds its own Spr, mostly with an Ordner whose ini, leer and sprachdatei calls supply
// the INI, empty files and a language file, and a MeldungsDouble that collects the boxes Spr
// shows; most tests end by checking that none came.
class TestSprKontext : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The C locale as default keeps locale-dependent results the same on every machine.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void sInitSprachcode_data();
    void sInitSprachcode();
    void ohneIniDatei();
    void kaputteIniDatei_data();
    void kaputteIniDatei();
    void startMeldungen_data();
    void startMeldungen();
    void titel_data();
    void titel();
    void hilfeDatei_data();
    void hilfeDatei();
    void schalterKeineZahl_data();
    void schalterKeineZahl();
    void sprachwechsel();
    void sprachwechselFrisch();
    void sprachwechselFehlgeschlagen();
    void iniEinmalGelesen();
    void eigenschaften();
    void datumFormat_data();
    void datumFormat();
    void sprachcodes_data();
    void sprachcodes();
    void sprachnamen_data();
    void sprachnamen();
    void sprachdateiDefekt();
    void verbindungGeteilt();
    void allgemeineBefehleFehlerEndetInit();
};

void TestSprKontext::sInitSprachcode_data()
{
    QTest::addColumn<int>("vorher");   // 0: fresh object
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("erwartet");
    // A fresh object takes 0, 7 and -1 as code 1; 4 is taken as given.
    QTest::newRow("fresh, 0") << 0 << 0 << 1;
    QTest::newRow("fresh, 7") << 0 << 7 << 1;
    QTest::newRow("fresh, -1") << 0 << -1 << 1;
    QTest::newRow("fresh, 4") << 0 << 4 << 4;
    // Once a language is set, 0 and 9 keep it and 5 replaces it.
    QTest::newRow("language 3, 0 keeps 3") << 3 << 0 << 3;
    QTest::newRow("language 3, 9 keeps 3") << 3 << 9 << 3;
    QTest::newRow("language 3, 5") << 3 << 5 << 5;
}

void TestSprKontext::sInitSprachcode()
{
    QFETCH(int, vorher);
    QFETCH(int, code);
    QFETCH(int, erwartet);
    Ordner o;
    MeldungsDouble meldungen;
    const QString ini = o.ini(QString());
    Spr spr;
    // The first sInit sets the earlier language, so the second shows how an unusable code keeps
    // it.
    if (vorher)
        QCOMPARE(spr.sInit(vorher, nullptr, ini), vorher);
    // sInit returns the code in use afterwards, which sCode must agree with.
    QCOMPARE(spr.sInit(code, nullptr, ini), erwartet);
    QCOMPARE(spr.sCode(), erwartet);
    QVERIFY(meldungen.meldungen.isEmpty());
}

void TestSprKontext::ohneIniDatei()
{
    Ordner o;
    MeldungsDouble meldungen;
    const QString vorher = QDir::currentPath();
    // The help file is looked for in the current folder here, so the test moves there and moves
    // back at the end.
    QVERIFY(QDir::setCurrent(o.pfad()));
    Spr spr;
    QVERIFY(!spr.sPrüfeSprache());   // nothing known before sInit
    // The INI does not exist; sInit still keeps code 2.
    QCOMPARE(spr.sInit(2, nullptr, o.pfad(QStringLiteral("fehlt.ini"))), 2);
    // The current folder, "Kolvi", the extension HLP; the German fallback is missing too.
    QCOMPARE(spr.sHilfe(), QString());
    QVERIFY(!spr.sPrüfeSprache());
    o.leer(QStringLiteral("kolvispr.mdb"));   // found whatever the letter case
    QVERIFY(spr.sPrüfeSprache());
    QVERIFY(spr.sPruefeSprache(0, QString()));
    QVERIFY(!spr.sAutoKorrekturAktiv());
    spr.setSCode(1);
    // With code 1 set the help path is formed even though no such file exists.
    QCOMPARE(spr.sHilfe(), QDir::currentPath() + QStringLiteral("/Kolvi1.HLP"));
    QVERIFY(meldungen.meldungen.isEmpty());
    QVERIFY(QDir::setCurrent(vorher));
}

// A damaged INI file gives the defaults of what it cannot tell, never a crash.
void TestSprKontext::kaputteIniDatei_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<QString>("name");   // ProgrammName the help file is named after
    // 4096 bytes from a fixed formula, so the binary row is the same on every run.
    QByteArray binaer(4096, '\0');
    for (int i = 0; i < binaer.size(); ++i)
        binaer[i] = char((i * 131 + 7) % 256);
    QTest::newRow("binary") << binaer << "Kolvi";
    // A name of 100000 characters is cut to 1023 for the help file name.
    QTest::newRow("100,000 characters")
        << QByteArray("[Sprache]\nName=" + QByteArray(100000, 'x') + "\n") << QString(1023, QLatin1Char('x'));
    QTest::newRow("no equals sign") << QByteArray("[Sprache]\nName\nName Test\n") << "Kolvi";
    // Of two [Sprache] sections the first name is used.
    QTest::newRow("duplicate sections, first wins")
        << QByteArray("[Sprache]\nName=Erst\n[Sprache]\nName=Zweit\n") << "Erst";
    // Section and key match regardless of letter case and blanks, and the value is trimmed to
    // Test.
    QTest::newRow("case and blanks") << QByteArray("; Kommentar\r\n[ SPRACHE ]\r\n  nAmE =  Test  \r\n") << "Test";
    // Empty values count as absent and give the default Kolvi.
    QTest::newRow("empty value") << QByteArray("[Sprache]\nName=\nMeldung=\n") << "Kolvi";
}

void TestSprKontext::kaputteIniDatei()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(QString, name);
    Ordner o;
    MeldungsDouble meldungen;
    QFile ini(o.pfad(QStringLiteral("Kaputt.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write(inhalt);
    ini.close();
    const QString vorher = QDir::currentPath();
    QVERIFY(QDir::setCurrent(o.pfad()));
    Spr spr;
    QCOMPARE(spr.sInit(1, nullptr, ini.fileName()), 1);
    // Current folder, the name, code 1 and .HLP, e.g. Erst1.HLP for the duplicate-section row.
    QCOMPARE(spr.sHilfe(), QDir::currentPath() + QLatin1Char('/') + name + QStringLiteral("1.HLP"));
    // The title stays Tervani whatever the file holds.
    QCOMPARE(spr.sTitel(), QStringLiteral("Tervani"));
    QVERIFY(meldungen.meldungen.isEmpty());
    QVERIFY(QDir::setCurrent(vorher));
}

// Which start-up messages appear, in which order.
void TestSprKontext::startMeldungen_data()
{
    QTest::addColumn<QString>("schalter");      // INI lines of [Sprache]
    QTest::addColumn<QString>("autoKorrektur"); // INI section [Autokorrektur]
    QTest::addColumn<QString>("sprachdatei");   // "", "gut", "kaputt"
    QTest::addColumn<QStringList>("hilfeDateien");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("erwartet");

    // Each %1 is filled in the test with the full path of TestSpr.MDB.
    const QString fehlt = QStringLiteral("Sprachdatei (%1) nicht vorhanden!");
    const QString erstellt = fehlt + QStringLiteral("\r\nSprachdatei wird erstellt.");
    const QString keineHilfe = QStringLiteral("Hilfedatei nicht vorhanden!");
    const QString deutsch = QStringLiteral("Hilfedatei (%1) nicht vorhanden!\r\nEs wird die deutsche - Hilfedatei verwendet.");
    const QString autoFehlt = QStringLiteral("Autokorrekturdatei noch nicht vorhanden!");
    const QString alles = QStringLiteral("Test1.HLP");

    // Meldung=0 silences every box; without the switch there are none either.
    QTest::newRow("switch off: nothing") << "Meldung=0" << "" << "" << QStringList() << 2 << QStringList();
    QTest::newRow("no switch: nothing") << "" << "" << "" << QStringList() << 1 << QStringList();
    QTest::newRow("file missing, learning off")
        << "Meldung=1" << "" << "" << QStringList{alles} << 1 << QStringList{fehlt.arg(QStringLiteral("deutsch"))};
    // Meldung=-1 with Aktualisieren=1 adds the line saying the file will be created.
    QTest::newRow("file missing, learning on")
        << "Meldung=-1\nAktualisieren=1" << "" << "" << QStringList{alles} << 1
        << QStringList{erstellt.arg(QStringLiteral("deutsch"))};
    // The message names the language of code 3, italienisch, even though Test3.HLP exists.
    QTest::newRow("file missing, names the language")
        << "Meldung=1" << "" << "" << QStringList{alles, QStringLiteral("Test3.HLP")} << 3
        << QStringList{fehlt.arg(QStringLiteral("italienisch"))};
    QTest::newRow("all there") << "Meldung=1" << "" << "gut" << QStringList{alles} << 1 << QStringList();
    QTest::newRow("German help missing")
        << "Meldung=1" << "" << "gut" << QStringList() << 1 << QStringList{keineHilfe};
    // Code 4's missing help file is reported as falling back to the German one, naming englisch.
    QTest::newRow("help of 4 missing, German there")
        << "Meldung=1" << "" << "gut" << QStringList{alles} << 4
        << QStringList{deutsch.arg(QStringLiteral("englisch"))};
    QTest::newRow("help of 4 and German missing")
        << "Meldung=1" << "" << "gut" << QStringList() << 4 << QStringList{keineHilfe};
    QTest::newRow("auto-correction file missing")
        << "Meldung=1" << "[Autokorrektur]\nAktiv=1" << "gut" << QStringList{alles} << 1 << QStringList{autoFehlt};
    QTest::newRow("auto-correction file there")
        << "Meldung=1" << "[Autokorrektur]\nAktiv=1" << "gut" << QStringList{alles, QStringLiteral("TestAuto1.Spr")}
        << 1 << QStringList();
    QTest::newRow("auto-correction off, file missing")
        << "Meldung=1" << "[Autokorrektur]\nAktiv=0" << "gut" << QStringList{alles} << 1 << QStringList();
    // With everything missing the three boxes come in this order: language file, help file,
    // auto-correction file.
    QTest::newRow("everything missing, in order")
        << "Meldung=1" << "[Autokorrektur]\nAktiv=1" << "" << QStringList() << 2
        << QStringList{fehlt.arg(QStringLiteral("französisch")), keineHilfe, autoFehlt};
    // An empty file under the language file's name gives the cannot-open message instead of the
    // missing one.
    QTest::newRow("file does not open")
        << "Meldung=1" << "" << "kaputt" << QStringList{alles} << 1
        << QStringList{QStringLiteral("Sprachdatei (%1) kann nicht geöffnet werden!")};
}

void TestSprKontext::startMeldungen()
{
    QFETCH(QString, schalter);
    QFETCH(QString, autoKorrektur);
    QFETCH(QString, sprachdatei);
    QFETCH(QStringList, hilfeDateien);
    QFETCH(int, code);
    QFETCH(QStringList, erwartet);

    Ordner o;
    MeldungsDouble meldungen;
    // The [Autokorrektur] section gets the folder as Pfad, so TestAuto1.Spr is looked for there.
    const QString ini = o.ini(schalter, autoKorrektur.isEmpty() ? QString()
                                                                : autoKorrektur + QStringLiteral("\nPfad=") + o.pfad());
    // gut builds a language file with no entries; kaputt leaves an empty file by that name.
    if (sprachdatei == QLatin1String("gut"))
        o.sprachdatei([](Tervani::SprachdateiBauer &) {});
    else if (sprachdatei == QLatin1String("kaputt"))
        o.leer(QStringLiteral("TestSpr.MDB"));
    for (const QString &datei : hilfeDateien)
        o.leer(datei);

    Spr spr;
    QCOMPARE(spr.sInit(code, nullptr, ini), code);
    // Fills each expected text's %1 with the path of TestSpr.MDB; texts without %1 stay as they
    // are.
    for (QString &text : erwartet)
        text = text.arg(o.pfad(QStringLiteral("TestSpr.MDB")));
    QCOMPARE(meldungen.texte(), erwartet);
    // Every start-up box under one title, the program's (not the executable's
    // name for those about the language file and "Tervani" for the rest).
    for (const auto &m : meldungen.meldungen) {
        // The style must be exactly 48 + 4096 = 4144, so no other button or flag may be added.
        QCOMPARE(m.stil, 48 + 4096);   // exclamation, OK, modal; no help number
        QCOMPARE(m.hilfeNr, 0);
        QCOMPARE(m.titel, QStringLiteral("Tervani"));
    }
}

void TestSprKontext::titel_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("mitDatei");
    QTest::addColumn<QString>("vorgabe");
    QTest::addColumn<QString>("erwartet");
    QTest::newRow("German, no file") << 1 << false << QString() << "Tervani";
    QTest::newRow("German, file") << 1 << true << QString() << "Tervani";
    // Code 2 reads the French column of msgtitel.
    QTest::newRow("French, file") << 2 << true << QString() << "Tervani FR";
    // Code 4 has no text in its column, so the German one is used.
    QTest::newRow("English, no translation: German column") << 4 << true << QString() << "Tervani DE";
    QTest::newRow("host's title wins") << 2 << true << "Buchhaltung" << "Buchhaltung";
}

void TestSprKontext::titel()
{
    QFETCH(int, code);
    QFETCH(bool, mitDatei);
    QFETCH(QString, vorgabe);
    QFETCH(QString, erwartet);
    Ordner o;
    MeldungsDouble meldungen;
    if (mitDatei) {
        o.sprachdatei([](Tervani::SprachdateiBauer &b) {
            // msgtitel holds one title per language column: German, then French.
            b.text(QStringLiteral("Sprache"), QStringLiteral("msgtitel"), texte({"Tervani DE", "Tervani FR"}));
        });
    }
    Spr spr;
    // The fourth argument is the host's title, which wins over the file.
    spr.sInit(code, nullptr, o.ini(QString()), vorgabe);
    QCOMPARE(spr.sTitel(), erwartet);
    // setSTitel overrides either source.
    spr.setSTitel(QStringLiteral("Neu"));
    QCOMPARE(spr.sTitel(), QStringLiteral("Neu"));
}

void TestSprKontext::hilfeDatei_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("vorhanden");
    QTest::addColumn<QString>("endung");   // [Hilfe] HilfeEndung, empty: none
    QTest::addColumn<QString>("erwartet"); // file name, or empty
    QTest::addColumn<QString>("standard"); // the library's default help file afterwards; "-": unchanged
    // When the own help file exists it also becomes the library's default help file.
    QTest::newRow("own file") << 3 << QStringList{"Test3.HLP", "Test1.HLP"} << "" << "Test3.HLP" << "Test3.HLP";
    // The German fallback serves sHilfe but leaves the default unchanged.
    QTest::newRow("German fallback") << 4 << QStringList{"Test1.HLP"} << "" << "Test1.HLP" << "-";
    // For code 1 the German path is kept even when the file is missing, and it becomes the
    // default.
    QTest::newRow("German missing for 1 keeps the path") << 1 << QStringList() << "" << "Test1.HLP" << "Test1.HLP";
    QTest::newRow("neither") << 2 << QStringList() << "" << "" << "-";
    // The extension is trimmed, so " qch " still finds Test2.qch.
    QTest::newRow("extension from the INI") << 2 << QStringList{"Test2.qch"} << " qch " << "Test2.qch" << "Test2.qch";
    // The file is matched regardless of letter case and returned in its own spelling.
    QTest::newRow("letter case of the file") << 2 << QStringList{"test2.QCH"} << "qch" << "test2.QCH" << "test2.QCH";
}

void TestSprKontext::hilfeDatei()
{
    QFETCH(int, code);
    QFETCH(QStringList, vorhanden);
    QFETCH(QString, endung);
    QFETCH(QString, erwartet);
    QFETCH(QString, standard);
    Ordner o;
    MeldungsDouble meldungen;
    for (const QString &datei : vorhanden)
        o.leer(datei);
    // A known default before sInit shows whether sInit changed it.
    Lexaro::setzeStandardHilfeDatei(QStringLiteral("vorher"));
    Spr spr;
    spr.sInit(code, nullptr,
              o.ini(QString(), endung.isEmpty() ? QString() : QStringLiteral("[Hilfe]\nHilfeEndung=") + endung));
    QCOMPARE(spr.sHilfe(), erwartet.isEmpty() ? QString() : o.pfad(erwartet));
    QCOMPARE(Lexaro::standardHilfeDatei(), standard == QLatin1String("-") ? QStringLiteral("vorher") : o.pfad(standard));
    // setSHilfe leaves what sHilfe returns unchanged.
    spr.setSHilfe(QStringLiteral("/anderswo/hilfe.qch"));
    QCOMPARE(spr.sHilfe(), erwartet.isEmpty() ? QString() : o.pfad(erwartet));
}

void TestSprKontext::schalterKeineZahl_data()
{
    QTest::addColumn<QString>("sprache");
    QTest::addColumn<QString>("weitere");
    QTest::addColumn<bool>("titelGesetzt");   // step 5 took effect before the failure
    // A switch holding letters is no number.
    QTest::newRow("Aktualisieren") << "Aktualisieren=ja" << "" << false;
    QTest::newRow("Tooltip") << "Tooltip=1x" << "" << false;
    QTest::newRow("Meldung") << "Meldung=wahr" << "" << false;
    // The Aktiv switch is read after title and code are set, so those two stay.
    QTest::newRow("Autokorrektur Aktiv") << "" << "[Autokorrektur]\nAktiv=an" << true;
}

void TestSprKontext::schalterKeineZahl()
{
    QFETCH(QString, sprache);
    QFETCH(QString, weitere);
    QFETCH(bool, titelGesetzt);
    Ordner o;
    MeldungsDouble meldungen;
    o.sprachdatei([](Tervani::SprachdateiBauer &) {});
    Spr spr;
    try {
        spr.sInit(3, nullptr, o.ini(sprache, weitere), QStringLiteral("Titel"));
        QFAIL("sInit took a switch that is no number");
    } catch (const Tervani::Fehler &fehler) {
        // Whatever switch fails, the error number is Tervani::TypUnvertraeglich.
        QCOMPARE(fehler.nummer(), int(Tervani::TypUnvertraeglich));
    }
    // Title and code show how far sInit got: set only in the Autokorrektur row, empty and 0
    // otherwise.
    QCOMPARE(spr.sTitel(), titelGesetzt ? QStringLiteral("Titel") : QString());
    QCOMPARE(spr.sCode(), titelGesetzt ? 3 : 0);
    // The language file was never looked for.
    QVERIFY(!spr.sPrüfeSprache());
    QVERIFY(meldungen.meldungen.isEmpty());
}

void TestSprKontext::sprachwechsel()
{
    Ordner o;
    MeldungsDouble meldungen;
    o.leer(QStringLiteral("Test1.HLP"));
    o.leer(QStringLiteral("Test2.HLP"));
    Spr spr;
    // Meldung=1 with auto-correction on, but neither a language file nor an auto-correction file
    // present.
    spr.sInit(1, nullptr, o.ini(QStringLiteral("Meldung=1"), QStringLiteral("[Autokorrektur]\nAktiv=1")));
    // sInit itself reports the missing language and auto-correction files.
    QCOMPARE(meldungen.meldungen.size(), 2);
    meldungen.meldungen.clear();

    spr.setSCode(1);
    QCOMPARE(spr.sHilfe(), o.pfad(QStringLiteral("Test1.HLP")));
    spr.setSCode(2);
    QCOMPARE(spr.sCode(), 2);
    QCOMPARE(spr.sHilfe(), o.pfad(QStringLiteral("Test2.HLP")));
    // A write through the sCode property takes the same path as setSCode.
    QVERIFY(spr.setProperty("sCode", 5));
    QCOMPARE(spr.sCode(), 5);
    // Code 5 has no help file of its own and falls back to Test1.HLP.
    QCOMPARE(spr.sHilfe(), o.pfad(QStringLiteral("Test1.HLP")));
    spr.setSCode(0);   // the current code
    QCOMPARE(spr.sCode(), 5);
    // A change of language never shows the start-up messages.
    QVERIFY(meldungen.meldungen.isEmpty());
}

// A switch to a language file the store cannot use (no table Texte) leaves
// the object as it was; as a property write it throws nothing and reports the
// error; once the file is whole again the same switch works.
void TestSprKontext::sprachwechselFehlgeschlagen()
{
    Ordner o;
    Ordner kaputt;
    MeldungsDouble meldungen;
    o.leer(QStringLiteral("Test1.HLP"));
    o.leer(QStringLiteral("Test3.HLP"));
    o.sprachdatei([](Tervani::SprachdateiBauer &b) {
        b.text(QStringLiteral("Texte"), QStringLiteral("Wort"), texte({"Wort", "mot", "parola"}));
    });
    // This language file lacks table Texte; it is moved over the good one so the switch below
    // meets it.
    kaputt.sprachdatei([](Tervani::SprachdateiBauer &b) { b.ohneTabelle(QStringLiteral("Texte")); });
    const QString datei = o.pfad(QStringLiteral("TestSpr.MDB"));
    // The good file is parked here and put back later.
    const QString beiseite = o.pfad(QStringLiteral("beiseite.db"));

    Spr spr;
    QCOMPARE(spr.sInit(1, nullptr, o.ini(QString())), 1);
    // The signal carries property name, error number and message, checked below.
    QSignalSpy fehler(&spr, &Spr::sEigenschaftFehler);
    QVERIFY(QFile::rename(datei, beiseite));
    QVERIFY(QFile::rename(kaputt.pfad(QStringLiteral("TestSpr.MDB")), datei));

    // setProperty still returns true; the failure reaches only the signal.
    QVERIFY(spr.setProperty("sCode", 3));
    QCOMPARE(fehler.size(), 1);
    QCOMPARE(fehler[0][0].toString(), QStringLiteral("sCode"));
    QVERIFY(fehler[0][1].toInt() != 0);
    QVERIFY(!fehler[0][2].toString().isEmpty());
    QCOMPARE(spr.sCode(), 1);
    QCOMPARE(spr.property("sCode").toInt(), 1);
    QCOMPARE(spr.sHilfe(), o.pfad(QStringLiteral("Test1.HLP")));

    // Called directly, the same switch throws and leaves the object alike.
    QVERIFY_THROWS_EXCEPTION(Tervani::Fehler, spr.setSCode(3));
    QCOMPARE(spr.sCode(), 1);
    QCOMPARE(spr.sHilfe(), o.pfad(QStringLiteral("Test1.HLP")));

    QVERIFY(QFile::remove(datei));
    QVERIFY(QFile::rename(beiseite, datei));
    QVERIFY(spr.setProperty("sCode", 3));
    // Still one signal: the successful switch emits none.
    QCOMPARE(fehler.size(), 1);
    QCOMPARE(spr.sCode(), 3);
    QCOMPARE(spr.sHilfe(), o.pfad(QStringLiteral("Test3.HLP")));
    // Wort's third column is parola, so the switch to code 3 really reads the restored file.
    QCOMPARE(spr.sText(QStringLiteral("Wort"), QStringLiteral("Wort")), QStringLiteral("parola"));
    QVERIFY(meldungen.meldungen.isEmpty());
}

// sInit reads its INI file once, whatever number of keys it needs, and a
// change of language reads it no more.
void TestSprKontext::iniEinmalGelesen()
{
    Ordner o;
    MeldungsDouble meldungen;
    o.leer(QStringLiteral("Test1.HLP"));
    const QString ini = o.ini(QStringLiteral("Aktualisieren=0\nTooltip=0\nMeldung=0"),
                              QStringLiteral("[Autokorrektur]\nAktiv=1\nPfad=%1\n[Hilfe]\nHilfeEndung=HLP\n"
                                             "[Daten]\nSystemDB=\n").arg(o.pfad()));
    // inotify counts each opening of the INI in the kernel, whatever API Spr uses to read it.
    const int wache = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(wache >= 0);
    // Open and close alternate, so the kernel never merges two openings into one event.
    QVERIFY(inotify_add_watch(wache, QFile::encodeName(ini).constData(), IN_OPEN | IN_CLOSE_NOWRITE) >= 0);

    auto oeffnungen = [wache] {
        int anzahl = 0;
        // Aligned for inotify_event, so the casts below read whole events.
        alignas(inotify_event) char puffer[4096];
        while (true) {
            // Non-blocking: read returns -1 once no event is left, which ends the loop.
            const ssize_t n = ::read(wache, puffer, sizeof puffer);
            if (n <= 0)
                break;
            for (ssize_t i = 0; i < n;) {
                const auto *ereignis = reinterpret_cast<const inotify_event *>(puffer + i);
                if (ereignis->mask & IN_OPEN)
                    ++anzahl;
                // Each event is its fixed header plus len bytes of name.
                i += ssize_t(sizeof(inotify_event)) + ereignis->len;
            }
        }
        return anzahl;
    };

    Spr spr;
    QCOMPARE(spr.sInit(1, nullptr, ini), 1);
    QVERIFY(spr.sAutoKorrekturAktiv());
    QCOMPARE(spr.sHilfe(), o.pfad(QStringLiteral("Test1.HLP")));
    // Exactly one opening for all the keys sInit reads.
    QCOMPARE(oeffnungen(), 1);
    spr.setSCode(2);
    spr.setSCode(1);
    // Two switches of language open the INI no more.
    QCOMPARE(oeffnungen(), 0);
    ::close(wache);
}

void TestSprKontext::sprachwechselFrisch()
{
    Spr spr;
    // On a never-initialised object 0 settles on code 1 and loads nothing.
    spr.setSCode(0);
    QCOMPARE(spr.sCode(), 1);
    QCOMPARE(spr.sHilfe(), QString());   // nothing loaded
}

void TestSprKontext::eigenschaften()
{
    Spr spr;
    // A fresh object reports code 0 until sInit or a switch.
    QCOMPARE(spr.sCode(), 0);
    QCOMPARE(spr.sDatumFormat(), QStringLiteral("DD.MM.YYYY"));
    QCOMPARE(spr.sDatumMonatFormat(), QStringLiteral("MM.YYYY"));
    // 1900-01-01 is the default no-date value.
    QCOMPARE(spr.sDatumKeines(), QDate(1900, 1, 1));
    spr.setSDatumKeines(QDate(2000, 2, 29));
    QCOMPARE(spr.property("sDatumKeines").toDate(), QDate(2000, 2, 29));
    QObject irgendwas;
    // The write is accepted, but the object is not kept: reading back gives null.
    QVERIFY(spr.setProperty("sAutoKorrektur", QVariant::fromValue(&irgendwas)));
    QCOMPARE(spr.property("sAutoKorrektur").value<QObject *>(), nullptr);
    QCOMPARE(spr.sTitel(), QString());
    QVERIFY(!spr.sAutoKorrekturAktiv());
}

void TestSprKontext::datumFormat_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("angenommen");
    QTest::newRow("day first") << "DD.MM.YY" << true;
    QTest::newRow("long month") << "D. MMMM YYYY" << true;
    QTest::newRow("lower case tokens") << "dd/mm/yyyy" << true;
    QTest::newRow("month only") << "MMMM YYYY" << true;
    // An empty format and unknown letters are refused, keeping the default.
    QTest::newRow("empty") << "" << false;
    QTest::newRow("unknown letters") << "QQ.XX" << false;
}

void TestSprKontext::datumFormat()
{
    QFETCH(QString, format);
    QFETCH(bool, angenommen);
    Spr spr;
    spr.setSDatumFormat(format);
    QCOMPARE(spr.sDatumFormat(), angenommen ? format : QStringLiteral("DD.MM.YYYY"));
    spr.setSDatumMonatFormat(format);
    QCOMPARE(spr.sDatumMonatFormat(), angenommen ? format : QStringLiteral("MM.YYYY"));
}

void TestSprKontext::sprachcodes_data()
{
    QTest::addColumn<int>("aktuell");   // 0: fresh object
    QTest::addColumn<int>("sprache");
    QTest::addColumn<int>("gibSprache");
    QTest::addColumn<QString>("codeText");
    QTest::addColumn<QString>("endung");
    QTest::addColumn<QString>("endungFuenf");
    // 0 and 9 mean the current language; codes 2 to 4 end in f, i and e.
    QTest::newRow("3 given") << 2 << 3 << 3 << "3" << "i" << "i";
    QTest::newRow("0 means current") << 2 << 0 << 2 << "2" << "f" << "f";
    QTest::newRow("9 means current") << 4 << 9 << 4 << "4" << "e" << "e";
    // Code 5 ends in s, or in 5 when the second argument is true.
    QTest::newRow("fifth") << 1 << 5 << 5 << "5" << "s" << "5";
    QTest::newRow("fresh object") << 0 << 0 << 1 << "1" << "d" << "d";
    // A fresh object answers as code 1 for 0 and -3 alike.
    QTest::newRow("fresh object, -3") << 0 << -3 << 1 << "1" << "d" << "d";
}

void TestSprKontext::sprachcodes()
{
    QFETCH(int, aktuell);
    QFETCH(int, sprache);
    Spr spr;
    if (aktuell)
        spr.setSCode(aktuell);
    QTEST(spr.sGibSprache(sprache), "gibSprache");
    // Asking sGibSprache sets a fresh object's code to 1.
    QCOMPARE(spr.sCode(), aktuell ? aktuell : 1);
    QTEST(spr.sCodeText(sprache), "codeText");
    QTEST(spr.sGibSpracheEndung(sprache), "endung");
    QTEST(spr.sGibSpracheEndung(sprache, true), "endungFuenf");
}

void TestSprKontext::sprachnamen_data()
{
    QTest::addColumn<bool>("mitDatei");
    QTest::addColumn<int>("aktuell");
    QTest::addColumn<int>("sprache");
    QTest::addColumn<QString>("erwartet");
    QTest::newRow("no file") << false << 3 << 2 << "französisch";
    // Without a file the fifth language is named 5.Sprache.
    QTest::newRow("no file, fifth") << false << 1 << 5 << "5.Sprache";
    // German uses built-in names even when the file has others.
    QTest::newRow("German ignores the file") << true << 1 << 2 << "französisch";
    QTest::newRow("French names French") << true << 2 << 2 << "français";
    // Other languages read the column of the current language: Italian names German tedesco.
    QTest::newRow("Italian names German") << true << 3 << 1 << "tedesco";
    QTest::newRow("current language, French") << true << 2 << 0 << "français";
    // Code 4 has no column in row 3, so the German column is read.
    QTest::newRow("no translation: German column") << true << 4 << 3 << "italienisch (Datei)";
}

void TestSprKontext::sprachnamen()
{
    QFETCH(bool, mitDatei);
    QFETCH(int, aktuell);
    QFETCH(int, sprache);
    QFETCH(QString, erwartet);
    Ordner o;
    MeldungsDouble meldungen;
    if (mitDatei) {
        o.sprachdatei([](Tervani::SprachdateiBauer &b) {
            // Columns in order German, French, Italian.
            b.text(QStringLiteral("Sprache"), QStringLiteral("1"), texte({"deutsch", "allemand", "tedesco"}));
            b.text(QStringLiteral("Sprache"), QStringLiteral("2"), texte({"französisch", "français", "francese"}));
            b.text(QStringLiteral("Sprache"), QStringLiteral("3"), texte({"italienisch (Datei)", "italien"}));
        });
    }
    Spr spr;
    spr.sInit(aktuell, nullptr, o.ini(QString()));
    QCOMPARE(spr.sGibSpracheText(sprache), erwartet);
}

void TestSprKontext::sprachdateiDefekt()
{
    // A file under the language file's name that is no database: no crash,
    // the callers' texts stand.
    Ordner o;
    MeldungsDouble meldungen;
    QFile f(o.pfad(QStringLiteral("TestSpr.MDB")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // 4096 equal bytes under the language file's name.
    f.write(QByteArray(4096, '\xAB'));
    f.close();
    Spr spr;
    // With Aktualisieren=1 sInit still returns 2 on a file it cannot read.
    QCOMPARE(spr.sInit(2, nullptr, o.ini(QStringLiteral("Aktualisieren=1"))), 2);
    // $$$$$ is filled with Welt, the caller's text standing.
    QCOMPARE(spr.sText(7, QStringLiteral("Hallo $$$$$"), QString(), QStringLiteral("Welt")), QStringLiteral("Hallo Welt"));
}

void TestSprKontext::verbindungGeteilt()
{
    // One connection for the process: the last sInit decides it, the end of any object closes it.
    Ordner a;
    Ordner b;
    MeldungsDouble meldungen;
    a.sprachdatei([](Tervani::SprachdateiBauer &bauer) {
        bauer.text(QStringLiteral("Texte"), QStringLiteral("Wort"), texte({"Wort", "mot A"}));
    });
    b.sprachdatei([](Tervani::SprachdateiBauer &bauer) {
        bauer.text(QStringLiteral("Texte"), QStringLiteral("Wort"), texte({"Wort", "mot B"}));
    });
    Spr erster;
    erster.sInit(2, nullptr, a.ini(QString()));
    // The first object reads folder a's file: mot A.
    QCOMPARE(erster.sText(QStringLiteral("Wort"), QStringLiteral("Wort")), QStringLiteral("mot A"));
    {
        Spr zweiter;
        zweiter.sInit(2, nullptr, b.ini(QString()));
        // After the second object's sInit the first reads b's file, as both share one connection.
        QCOMPARE(erster.sText(QStringLiteral("Wort"), QStringLiteral("Wort")), QStringLiteral("mot B"));
    }
    // With the second object gone the connection is closed and the default text comes back.
    QCOMPARE(erster.sText(QStringLiteral("Wort"), QStringLiteral("Wort")), QStringLiteral("Wort"));
    // A change of language opens it again.
    erster.setSCode(3);
    // Switching away and back reopens the file of the first object's own INI, giving mot A.
    erster.setSCode(2);
    QCOMPARE(erster.sText(QStringLiteral("Wort"), QStringLiteral("Wort")), QStringLiteral("mot A"));
}

void TestSprKontext::allgemeineBefehleFehlerEndetInit()
{
    // A file without table Texte cannot give the general commands: sInit ends with that error.
    Ordner o;
    MeldungsDouble meldungen;
    o.sprachdatei([](Tervani::SprachdateiBauer &b) { b.ohneTabelle(QStringLiteral("Texte")); });
    Spr spr;
    QVERIFY_THROWS_EXCEPTION(Tervani::Fehler, spr.sInit(1, nullptr, o.ini(QString())));
}

// Creates the application object and runs each private slot as a test.
QTEST_MAIN(TestSprKontext)
#include "tst_spr_kontext.moc"
