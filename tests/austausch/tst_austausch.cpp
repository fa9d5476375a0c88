// The translator's exchange of a language file: what we write passes
// gettext's and Qt's own tools, what they write comes back in, a bad file
// changes nothing, each language keeps its own "needs review" state, the
// checks find what breaks a host, and a new file has the basic names.

#include "tools/sprachdatei/austausch/austausch.h"
#include "tools/sprachdatei/csv_p.h"
#include "tools/sprachdatei/sprachdateibauer.h"
#include "tools/sprachdatei/sprachdateibefehle.h"

#include "common/fehler.h"
#include "lexaro/store/sprachdatei.h"
#include "spr.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Tervani;
namespace A = Tervani::Austausch;

namespace {

// The outcome of one child process: its exit code, or -1 when it did not finish in time or did not
// exit normally, and its standard output and error as UTF-8 text.
struct Lauf {
    int rueckgabe = -1;
    QString aus;
    QString fehler;
};

// Runs a program to its end with LC_ALL set to C.UTF-8, so the tools print their messages in the C
// locale's wording that the tests search for, and with AddressSanitizer's leak check off, so a
// leak report in a sanitized build changes neither the exit code nor the error output.
Lauf lauf(const QString &programm, const QStringList &argumente)
{
    QProcess p;
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    umgebung.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    p.setProcessEnvironment(umgebung);
    p.start(programm, argumente);
    Lauf l;
    // After two minutes without an end the Lauf is returned untouched: rueckgabe -1 and empty
    // output.
    if (!p.waitForFinished(120000))
        return l;
    // A crash also counts as -1, so callers that compare against 0, 1 or 2 never mistake it for a
    // real answer.
    l.rueckgabe = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    l.aus = QString::fromUtf8(p.readAllStandardOutput());
    l.fehler = QString::fromUtf8(p.readAllStandardError());
    return l;
}

// msgfmt --check on a .po file: true when gettext accepts it without a word
// (with `warnungenErlaubt`, when it accepts it at all: lconvert writes a
// header without the fields gettext's header check asks for).
bool msgfmtPrueft(const QString &po, QString *ausgabe, bool warnungenErlaubt = false)
{
    // Output goes to /dev/null: the file is only checked, no compiled catalog is written.
    const Lauf l = lauf(QStringLiteral(MSGFMT), {QStringLiteral("--check"), QStringLiteral("-o"), QStringLiteral("/dev/null"), po});
    *ausgabe = l.aus + l.fehler;
    // Without warnungenErlaubt, any output at all fails the check even when msgfmt exits with 0.
    return l.rueckgabe == 0 && (warnungenErlaubt || ausgabe->trimmed().isEmpty());
}

QByteArray lies(const QString &pfad)
{
    QFile f(pfad);
    // A missing or unreadable file reads as empty, which the callers' contains checks then fail
    // on.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void schreibe(const QString &pfad, const QByteArray &daten)
{
    QFile f(pfad);
    // On failure QVERIFY returns only from this helper; the failure is recorded and the calling
    // test goes on.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(daten);
}

// Every row of the text tables and of the state table, as text.
QStringList abbild(const QString &datei)
{
    QStringList zeilen;
    // The image holds, per table, one line per row in rowid order: the table name, then each
    // field's value joined by "|", a null shown as "<null>".
    auto db = Datenbank::Datei::Oeffne(datei);
    for (const QString &tabelle : {QStringLiteral("Bildschirm"), QStringLiteral("Meldung"), QStringLiteral("Texte"),
                                   QStringLiteral("Uebersetzungsstand")}) {
        // Tables the file lacks are skipped, so a file built without the state table still gives
        // an image.
        if (db->OpenSnapshot(QStringLiteral("SELECT name FROM sqlite_master WHERE name = ?1"), {tabelle})->Eof())
            continue;
        auto s = db->OpenSnapshot(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(tabelle));
        for (; !s->Eof(); s->MoveNext()) {
            QStringList felder{tabelle};
            for (const QString &name : s->FeldNamen()) {
                const QVariant w = s->Fields(name).Wert();
                felder << (w.isValid() ? w.toString() : QStringLiteral("<null>"));
            }
            zeilen << felder.join(QLatin1Char('|'));
        }
    }
    return zeilen;
}

// The result points into `liste`: when the list is a temporary it must be used within the same
// full expression, as the tests do.
const A::Eintrag *finde(const QList<A::Eintrag> &liste, const QString &schluessel)
{
    for (const A::Eintrag &e : liste)
        if (e.schluessel() == schluessel)
            return &e;
    return nullptr;
}

// Opens the language file anew for each call and reads the entries of one language code.
QList<A::Eintrag> eintraege(const QString &datei, int sprache)
{
    auto db = Datenbank::Datei::Oeffne(datei);
    return A::leseEintraege(*db, sprache);
}

// A language file with the texts that exchange files find hard: line breaks
// (CR LF in the file), quotes, backslash, tab, placeholders, an accelerator,
// a group holding the key separator, the same German twice in one group, an
// untranslated text.
void baueVorlage(const QString &datei)
{
    // Each list gives the texts of the languages from 1 up: German, then, as the tests use them, 2
    // French, 3 Italian, 4 English, 5 Spanish. "neu" has only German, so it is open in every other
    // language; the Meldung carries help id 500, the Bildschirm row 1200.
    SprachdateiBauer(datei)
        .text(QStringLiteral("Texte"), QStringLiteral("gruss"), {"Hallo $$$$$!", "Bonjour $$$$$ !", "Ciao $$$$$!", "Hello $$$$$!", "Hola $$$$$!"})
        .text(QStringLiteral("Texte"), QStringLiteral("neu"), {"Neu"})
        .text(QStringLiteral("Texte"), QStringLiteral("rand"), {"\nvorne und hinten\n", "\ndevant et derrière\n"})
        .text(QStringLiteral("Calendar"), QStringLiteral("Monat3"), {"März", "mars", "marzo", "March"})
        .text(QStringLiteral("Calendar"), QStringLiteral("MonatKurz3"), {"März", "mars", "mar", "Mar"})
        .meldung(QStringLiteral("MSG"), QStringLiteral("10006"),
                 {"Zeile eins\r\nZeile \"zwei\" mit \\ und\tTab", "Ligne un\r\nLigne « deux » avec \\ et\tTab"},
                 {"Achtung", "Attention"}, {500})
        .bildschirm(QStringLiteral("frm|Haupt\\X"), QStringLiteral("COMMAND_OK"),
                    {"&Speichern", "&Enregistrer", "&Salva", "&Save"}, {"Speichert die Datei", "Enregistre le fichier"},
                    {1200})
        .speichern();
}

QString iniFuer(const QTemporaryDir &ordner)
{
    // Pfad names the test folder and Name Kolvi, the same folder and name as the KolviSpr.MDB that
    // init builds; Spr::sInit is handed this file.
    const QString ini = ordner.filePath(QStringLiteral("Kolvi.ini"));
    QFile f(ini);
    f.open(QIODevice::WriteOnly);
    f.write(QStringLiteral("[Sprache]\nPfad=%1\nName=Kolvi\nAktualisieren=0\nMeldung=0\n").arg(ordner.path()).toUtf8());
    return ini;
}

} // namespace

class TestAustausch : public QObject
{
    Q_OBJECT

private slots:
    void init();
    // Closes the file Lexaro holds so that a test that failed between opening and closing does not
    // leave it open for the next init.
    void cleanup() { Lexaro::SchliesseSprachdatei(); }

    void schluessel_data();
    void schluessel();
    void poBestehtMsgfmt_data();
    void poBestehtMsgfmt();
    void poKommentareUndZeilenenden();
    void tsUeberLconvert();
    void poMitMsgmergeBearbeitet();
    void franzoesischerImportVerstecktNichts();
    void importFehler_data();
    void importFehler();
    void eingabeAbgelehnt_data();
    void eingabeAbgelehnt();
    void csvAbgelehnt_data();
    void csvAbgelehnt();
    void pruefen_data();
    void pruefen();
    void kuerzelImDeutschenUndInDialogtexten();
    void pruefenProgramm();
    void anlegenGibtFranzoesischeNamen();
    void ergaenzenFuelltNurLuecken();

private:
    // One folder for the whole test class; init rebuilds the language file in it before every test
    // function.
    QTemporaryDir m_ordner;
    QString m_datei;
};

void TestAustausch::init()
{
    m_datei = m_ordner.filePath(QStringLiteral("KolviSpr.MDB"));
    // Removed first so each test function starts from the template, not from what the previous one
    // changed.
    QFile::remove(m_datei);
    baueVorlage(m_datei);
}

void TestAustausch::schluessel_data()
{
    QTest::addColumn<QStringList>("teile");
    QTest::newRow("einfach") << QStringList{"Texte", "MSG", "10004", "Text"};
    QTest::newRow("Trenner in der Gruppe") << QStringList{"Bildschirm", "a|b", "ID", "Caption"};
    QTest::newRow("Rückstrich am Ende") << QStringList{"Texte", "a\\", "\\|\\", "Text"};
    QTest::newRow("Umlaute") << QStringList{"Bildschirm", "Kalender", "LABEL_ZURÜCK(1)", "Tooltip"};
}

// A key split again gives back the four parts exactly, even with "|" and backslashes in them; a
// key with a fifth part, or a string that is no four-part key, is refused.
void TestAustausch::schluessel()
{
    QFETCH(QStringList, teile);
    const QString k = A::schluessel(teile[0], teile[1], teile[2], teile[3]);
    QString a, b, c, d;
    QVERIFY(A::zerlegeSchluessel(k, &a, &b, &c, &d));
    QCOMPARE((QStringList{a, b, c, d}), teile);
    QVERIFY(!A::zerlegeSchluessel(k + QStringLiteral("|x"), &a, &b, &c, &d));
    QVERIFY(!A::zerlegeSchluessel(QStringLiteral("Texte/MSG|"), &a, &b, &c, &d));
}

void TestAustausch::poBestehtMsgfmt_data()
{
    QTest::addColumn<int>("sprache");
    QTest::addColumn<bool>("nurOffen");
    // Languages 2 to 5, each exported in full and with open messages only: eight rows.
    for (int code = 2; code <= 5; ++code)
        for (const bool nurOffen : {false, true})
            QTest::addRow("Sprache %d%s", code, nurOffen ? " nur offen" : "") << code << nurOffen;
}

void TestAustausch::poBestehtMsgfmt()
{
    QFETCH(int, sprache);
    QFETCH(bool, nurOffen);
    // A German text changed by learning makes a translation fuzzy.
    QVERIFY(Lexaro::OeffneSprachdatei(m_datei, QString(), QString()));
    // After learning, the German of gruss reads "Hallo $$$$$, willkommen!", so gruss is expected
    // among the keys to be checked, and neu, with no translation, among the open ones.
    QString text = QStringLiteral("Hallo $$$$$, willkommen!");
    Lexaro::SucheText(1, true, QStringLiteral("Texte"), QStringLiteral("gruss"), text);
    Lexaro::SchliesseSprachdatei();

    const QString po = m_ordner.filePath(QStringLiteral("export.po"));
    const A::ExportErgebnis e = A::exportiere(m_datei, sprache, po, nurOffen);
    QString ausgabe;
    QVERIFY2(msgfmtPrueft(po, &ausgabe), qPrintable(ausgabe + QString::fromUtf8(lies(po))));
    QVERIFY(e.pruefenSchluessel.contains(QStringLiteral("Texte|Texte|gruss|Text")));
    QVERIFY(e.offeneSchluessel.contains(QStringLiteral("Texte|Texte|neu|Text")));
    // An export of open messages only leaves the finished ones out: then nachrichten is pruefen
    // plus offen.
    QCOMPARE(e.nachrichten, nurOffen ? e.pruefen + e.offen : e.fertig + e.pruefen + e.offen);
}

void TestAustausch::poKommentareUndZeilenenden()
{
    QVERIFY(Lexaro::OeffneSprachdatei(m_datei, QString(), QString()));
    QString text = QStringLiteral("Hallo $$$$$, willkommen!");
    Lexaro::SucheText(1, true, QStringLiteral("Texte"), QStringLiteral("gruss"), text);
    Lexaro::SchliesseSprachdatei();
    // The French translator has confirmed "gruss" before, so the old German is known.
    {
        auto db = Datenbank::Datei::Oeffne(m_datei);
        // Creates the state table and records that language 2 confirmed gruss against the old
        // German "Hallo $$$$$!", which the export writes as the "#| msgid" previous text of the
        // fuzzy message.
        A::legeStandAn(*db);
        A::merkeStand(*db, QStringLiteral("Texte"), QStringLiteral("Texte"), QStringLiteral("gruss"), QStringLiteral("Text"),
                      2, QStringLiteral("Hallo $$$$$!"), true);
    }
    const QString po = m_ordner.filePath(QStringLiteral("fr.po"));
    A::exportiere(m_datei, 2, po, false);
    const QString inhalt = QString::fromUtf8(lies(po));
    // Expected pieces: the language header; the CR LF of the German as "\n" with quote, backslash
    // and tab escaped, under the help id and the column width 255; the title's width 128; gruss
    // fuzzy with its previous text; the group's "|" and "\" escaped in the context; the open neu
    // with an empty msgstr.
    for (const char *teil : {"\"Language: fr\\n\"",
                             "#. Key: Meldung|MSG|10006|Text\n#. Help: 500\n#. Max: 255\nmsgctxt \"Meldung|MSG|10006|Text\"\n"
                             "msgid \"\"\n\"Zeile eins\\n\"\n\"Zeile \\\"zwei\\\" mit \\\\ und\\tTab\"\n",
                             "#. Max: 128\nmsgctxt \"Meldung|MSG|10006|Titel\"\nmsgid \"Achtung\"\nmsgstr \"Attention\"",
                             "#, fuzzy\n#| msgid \"Hallo $$$$$!\"\nmsgctxt \"Texte|Texte|gruss|Text\"\n"
                             "msgid \"Hallo $$$$$, willkommen!\"\nmsgstr \"Bonjour $$$$$ !\"",
                             "msgctxt \"Bildschirm|frm\\\\|Haupt\\\\\\\\X|COMMAND_OK|Tooltip\"",
                             "msgctxt \"Texte|Texte|neu|Text\"\nmsgid \"Neu\"\nmsgstr \"\""})
        QVERIFY2(inhalt.contains(QString::fromUtf8(teil)), teil);
    // Line ends in the .po are LF only.
    QVERIFY(!inhalt.contains(QLatin1Char('\r')));
}

void TestAustausch::tsUeberLconvert()
{
    const QString ts = m_ordner.filePath(QStringLiteral("it.ts"));
    const QString po = m_ordner.filePath(QStringLiteral("it.po"));
    const QString zurueck = m_ordner.filePath(QStringLiteral("zurueck.ts"));
    A::exportiere(m_datei, 3, ts, false);
    // The image before any import, compared with the one after the last import below.
    const QStringList vorher = abbild(m_datei);

    // Qt's own converter reads our file; its .po passes gettext and comes back in.
    Lauf l = lauf(QStringLiteral(LCONVERT), {QStringLiteral("-i"), ts, QStringLiteral("-o"), po});
    QVERIFY2(l.rueckgabe == 0, qPrintable(l.fehler));
    QString ausgabe;
    // Warnings allowed: lconvert's header lacks fields that gettext's header check asks for.
    QVERIFY2(msgfmtPrueft(po, &ausgabe, true), qPrintable(ausgabe));
    A::ImportErgebnis e = A::importiere(m_datei, 3, po);
    // The unchanged round trip writes nothing. The 9 messages are the template's cells: three in
    // Texte (gruss, neu, rand), two in Calendar, Text and Titel of the Meldung, Caption and
    // Tooltip of the Bildschirm row.
    QCOMPARE(e.geschrieben, 0);
    QCOMPARE(e.nachrichten, 9);
    l = lauf(QStringLiteral(LCONVERT), {QStringLiteral("-i"), po, QStringLiteral("-o"), zurueck});
    QVERIFY2(l.rueckgabe == 0, qPrintable(l.fehler));
    e = A::importiere(m_datei, 3, zurueck);
    QCOMPARE(e.geschrieben, 0);
    QCOMPARE(e.nachrichten, 9);

    // A translation changed in the file and the file saved again by the tool.
    QString text = QString::fromUtf8(lies(ts));
    QVERIFY(text.contains(QStringLiteral("Ciao $$$$$!")));
    text.replace(QStringLiteral("Ciao $$$$$!"), QStringLiteral("Salve $$$$$!"));
    // Finds the still empty Italian translation of message 10006's Text by its comment; the
    // replacement keeps the comments through \1 and fills the translation with two lines.
    const QRegularExpression leer(QStringLiteral("(<comment>10006 \\(Text\\)</comment>\\s*<extracomment>[^<]*</extracomment>\\s*)"
                                                 "<translation type=\"unfinished\"></translation>"));
    QVERIFY(text.contains(leer));
    text.replace(leer, QStringLiteral("\\1<translation>Riga uno\nRiga \"due\"</translation>"));
    schreibe(ts, text.toUtf8());
    const QString gespeichert = m_ordner.filePath(QStringLiteral("gespeichert.ts"));
    l = lauf(QStringLiteral(LCONVERT), {QStringLiteral("-i"), ts, QStringLiteral("-o"), gespeichert});
    QVERIFY2(l.rueckgabe == 0, qPrintable(l.fehler));
    e = A::importiere(m_datei, 3, gespeichert);
    // Two cells written: gruss's new translation and the filled message.
    QCOMPARE(e.geschrieben, 2);
    const QList<A::Eintrag> nachher = eintraege(m_datei, 3);
    QCOMPARE(finde(nachher, QStringLiteral("Texte|Texte|gruss|Text"))->uebersetzung, QStringLiteral("Salve $$$$$!"));
    // The German text has CR LF, so the translation gets them too.
    QCOMPARE(finde(nachher, QStringLiteral("Meldung|MSG|10006|Text"))->uebersetzung, QStringLiteral("Riga uno\r\nRiga \"due\""));
    QCOMPARE(finde(nachher, QStringLiteral("Meldung|MSG|10006|Text"))->stand, A::Stand::Fertig);
    // Nothing else changed but those two cells (and the state table).
    QStringList ohneStand;
    for (const QString &z : abbild(m_datei))
        if (!z.startsWith(QLatin1String("Uebersetzungsstand")))
            ohneStand << z;
    QCOMPARE(ohneStand.size(), vorher.size());
    int anders = 0;
    for (int i = 0; i < vorher.size(); ++i)
        anders += vorher[i] != ohneStand[i] ? 1 : 0;
    QCOMPARE(anders, 2);
}

void TestAustausch::poMitMsgmergeBearbeitet()
{
    // The translator's file from an earlier export, filled by hand.
    const QString alt = m_ordner.filePath(QStringLiteral("alt.po"));
    // The French export as the translator's earlier file, with neu filled as "Nouveau" by hand.
    A::exportiere(m_datei, 2, alt, false);
    QByteArray daten = lies(alt);
    QVERIFY(daten.contains("msgid \"Neu\"\nmsgstr \"\""));
    daten.replace("msgid \"Neu\"\nmsgstr \"\"", "msgid \"Neu\"\nmsgstr \"Nouveau\"");
    schreibe(alt, daten);

    // Meanwhile the host, learning in German, changed a text.
    QVERIFY(Lexaro::OeffneSprachdatei(m_datei, QString(), QString()));
    QString text = QStringLiteral("Hallo $$$$$, willkommen!");
    Lexaro::SucheText(1, true, QStringLiteral("Texte"), QStringLiteral("gruss"), text);
    Lexaro::SchliesseSprachdatei();

    // The new template merged into the translator's file, as gettext users do.
    const QString vorlage = m_ordner.filePath(QStringLiteral("neu.pot"));
    const QString zusammen = m_ordner.filePath(QStringLiteral("zusammen.po"));
    A::exportiere(m_datei, 2, vorlage, false);
    // msgmerge carries the old translations into the new template; gruss, whose msgid changed,
    // comes out fuzzy.
    Lauf l = lauf(QStringLiteral(MSGMERGE), {QStringLiteral("--quiet"), QStringLiteral("-o"), zusammen, alt, vorlage});
    QVERIFY2(l.rueckgabe == 0, qPrintable(l.fehler));
    QString ausgabe;
    QVERIFY2(msgfmtPrueft(zusammen, &ausgabe), qPrintable(ausgabe));
    QVERIFY(lies(zusammen).contains("#, fuzzy"));

    const A::ImportErgebnis e = A::importiere(m_datei, 2, zusammen);
    // One cell written, the filled neu; gruss's translation "Bonjour $$$$$ !" is already in the
    // file.
    QCOMPARE(e.geschrieben, 1);

    // The host answers with it.
    {
        // Spr reads the language file through the ini in language 2: neu gives the imported text,
        // and gruss's placeholder is replaced by the argument "Anna".
        Spr spr;
        spr.sInit(2, nullptr, iniFuer(m_ordner));
        QCOMPARE(spr.sText(QStringLiteral("neu"), QStringLiteral("Neu"), QStringLiteral("Texte")), QStringLiteral("Nouveau"));
        QCOMPARE(spr.sText(QStringLiteral("gruss"), QStringLiteral("Hallo $$$$$, willkommen!"), QStringLiteral("Texte"),
                           QStringLiteral("Anna")),
                 QStringLiteral("Bonjour Anna !"));
    }
    // The fuzzy message stays to be reviewed; the filled one is finished.
    const QList<A::Eintrag> nachher = eintraege(m_datei, 2);
    QCOMPARE(finde(nachher, QStringLiteral("Texte|Texte|gruss|Text"))->stand, A::Stand::Pruefen);
    QCOMPARE(finde(nachher, QStringLiteral("Texte|Texte|neu|Text"))->stand, A::Stand::Fertig);
}

void TestAustausch::franzoesischerImportVerstecktNichts()
{
    const QString gruss = QStringLiteral("Texte|Texte|gruss|Text");
    QVERIFY(Lexaro::OeffneSprachdatei(m_datei, QString(), QString()));
    QString text = QStringLiteral("Hallo $$$$$, willkommen!");
    Lexaro::SucheText(1, true, QStringLiteral("Texte"), QStringLiteral("gruss"), text);
    Lexaro::SchliesseSprachdatei();

    // The French translator reviews it in a .po file and calls it finished.
    const QString fr = m_ordner.filePath(QStringLiteral("fr.po"));
    // Even an export of open messages only lists gruss as to be reviewed for French.
    QVERIFY(A::exportiere(m_datei, 2, fr, true).pruefenSchluessel.contains(gruss));
    QByteArray daten = lies(fr);
    // Dropping the fuzzy flag and changing the translation make the import take it as reviewed and
    // finished.
    daten.replace("#, fuzzy\nmsgctxt \"Texte|Texte|gruss|Text\"", "msgctxt \"Texte|Texte|gruss|Text\"");
    daten.replace("msgstr \"Bonjour $$$$$ !\"", "msgstr \"Bonjour $$$$$, bienvenue !\"");
    schreibe(fr, daten);
    QCOMPARE(A::importiere(m_datei, 2, fr).geschrieben, 1);
    QCOMPARE(finde(eintraege(m_datei, 2), gruss)->stand, A::Stand::Fertig);
    // Italian, still on the old translation, keeps its own state Pruefen.
    QCOMPARE(finde(eintraege(m_datei, 3), gruss)->stand, A::Stand::Pruefen);

    // Then someone clears the marks with a CSV import.
    const QString csv = m_ordner.filePath(QStringLiteral("alles.csv"));
    // All cells exported to CSV and imported back; the second export's answer of 0 is what the
    // test expects after that import.
    SprachdateiBefehle::exportiere(m_datei, csv, true);
    A::importiereCsv(m_datei, csv, true);
    QCOMPARE(SprachdateiBefehle::exportiere(m_datei, csv, true), 0);

    // The Italian export still shows the changed text, with a .po and a .ts.
    const QString it = m_ordner.filePath(QStringLiteral("it.po"));
    const A::ExportErgebnis e = A::exportiere(m_datei, 3, it, true);
    // The CSV round trip did not clear the marks: Italian and English still list gruss, and
    // French, finished before, lists nothing.
    QCOMPARE(e.pruefenSchluessel, QStringList{gruss});
    QVERIFY(lies(it).contains("#, fuzzy\nmsgctxt \"Texte|Texte|gruss|Text\""));
    QCOMPARE(A::exportiere(m_datei, 4, m_ordner.filePath(QStringLiteral("en.ts")), true).pruefenSchluessel, QStringList{gruss});
    QVERIFY(A::exportiere(m_datei, 2, fr, true).pruefenSchluessel.isEmpty());

    // A CSV that translates the Italian cell makes it finished for Italian only.
    QFile f(csv);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The header line and one row: German and French as they stand, Italian newly translated,
    // English and Spanish unchanged, Update empty.
    f.write("Tabelle,Gruppe,ID,Feld,Sprache1,Sprache2,Sprache3,Sprache4,Sprache5,Update\n"
            "Texte,Texte,gruss,Text,\"Hallo $$$$$, willkommen!\",\"Bonjour $$$$$, bienvenue !\","
            "\"Ciao $$$$$, benvenuto!\",Hello $$$$$!,Hola $$$$$!,\n");
    f.close();
    // Exactly one cell taken, the Italian one: it becomes finished, English keeps Pruefen.
    QCOMPARE(A::importiereCsv(m_datei, csv, false).zellen, 1);
    QCOMPARE(finde(eintraege(m_datei, 3), gruss)->stand, A::Stand::Fertig);
    QCOMPARE(finde(eintraege(m_datei, 4), gruss)->stand, A::Stand::Pruefen);
}

void TestAustausch::importFehler_data()
{
    QTest::addColumn<QString>("endung");
    QTest::addColumn<QByteArray>("vorher");
    QTest::addColumn<QByteArray>("nachher");
    QTest::addColumn<QString>("meldung");

    // Each row changes one piece of a French export (vorher to nachher) in a file of the given
    // ending and names a fragment the error text must contain.
    QTest::newRow("Platzhalter verloren") << "po" << QByteArray("msgstr \"Bonjour $$$$$ !\"")
                                          << QByteArray("msgstr \"Bonjour !\"") << "0 placeholders \"$$$$$\", the German text has 1";
    // 300 characters plus " $$$$$" is well past the 255 that the Text column holds.
    QTest::newRow("zu breit") << "ts" << QByteArray(">Bonjour $$$$$ !<")
                              << QByteArray(">" + QByteArray(300, 'x') + " $$$$$<") << "characters, column Text holds 255";
    // 129 characters, one more than the Titel column's 128.
    QTest::newRow("Titel zu breit") << "po" << QByteArray("msgstr \"Attention\"")
                                    << QByteArray("msgstr \"" + QByteArray(129, 'x') + "\"") << "column Titel holds 128";
    QTest::newRow("unbekannter Schlüssel") << "po" << QByteArray("msgctxt \"Texte|Texte|gruss|Text\"")
                                           << QByteArray("msgctxt \"Texte|Texte|fehlt|Text\"") << "is not in the language file";
    QTest::newRow("kein Schlüssel") << "po" << QByteArray("msgctxt \"Texte|Texte|gruss|Text\"")
                                    << QByteArray("msgctxt \"Texte\"") << "names no row of the language file";
    QTest::newRow("Deutsch geändert") << "ts" << QByteArray("<source>Hallo $$$$$!</source>")
                                      << QByteArray("<source>Hallo du $$$$$!</source>") << "changed since the export";
    QTest::newRow("Beschriftungsmarke") << "ts" << QByteArray(">&amp;Enregistrer<") << QByteArray(">$$Enregistrer<")
                                        << "caption marker \"$$\"";
    QTest::newRow("andere Sprache") << "po" << QByteArray("\"Language: fr\\n\"") << QByteArray("\"Language: it\\n\"")
                                    << "for language \"it\"";
    // The id attribute removed from the .ts message entirely.
    QTest::newRow("ohne id") << "ts" << QByteArray(" id=\"Texte|Texte|gruss|Text\"") << QByteArray() << "has no id";
    // Replacing the closing tag by an opening one leaves the XML unfinished; the message names the
    // line.
    QTest::newRow("XML abgebrochen") << "ts" << QByteArray("</TS>") << QByteArray("<context>") << "line";
    QTest::newRow("kein UTF-8") << "po" << QByteArray("Bonjour") << QByteArray("Bonjour\xff") << "not written in UTF-8";
    QTest::newRow("po-Syntax") << "po" << QByteArray("msgid \"Neu\"") << QByteArray("msgid \"Neu") << "line";
    // The same control-character rule for an escaped ESC, the BEL and BS escapes, a raw ESC byte,
    // and in .ts a C1 control character written in UTF-8.
    QTest::newRow("ESC in .po") << "po" << QByteArray("msgstr \"Bonjour $$$$$ !\"")
                                << QByteArray("msgstr \"Bonjour $$$$$ \\033[31m!\"") << "control character";
    QTest::newRow("BEL und BS in .po") << "po" << QByteArray("msgstr \"Bonjour $$$$$ !\"")
                                       << QByteArray("msgstr \"Bonjour $$$$$ \\a\\b!\"") << "control character";
    QTest::newRow("ESC roh in .po") << "po" << QByteArray("msgstr \"Bonjour $$$$$ !\"")
                                    << QByteArray("msgstr \"Bonjour $$$$$ \x1b!\"") << "control character";
    QTest::newRow("C1 in .ts") << "ts" << QByteArray(">Bonjour $$$$$ !<") << QByteArray(">Bonjour $$$$$ \xc2\x9b!<")
                               << "control character";
    // A message with plural forms, which the import refuses.
    QTest::newRow("Plural") << "po" << QByteArray("msgid \"Neu\"\nmsgstr \"\"")
                            << QByteArray("msgid \"Neu\"\nmsgid_plural \"Neue\"\nmsgstr[0] \"\"\nmsgstr[1] \"\"")
                            << "no plural forms";
}

void TestAustausch::importFehler()
{
    QFETCH(QString, endung);
    QFETCH(QByteArray, vorher);
    QFETCH(QByteArray, nachher);
    QFETCH(QString, meldung);
    const QString datei = m_ordner.filePath(QStringLiteral("fr.") + endung);
    // French exported in the format that the ending names.
    A::exportiere(m_datei, 2, datei, false);
    QByteArray daten = lies(datei);
    QVERIFY2(daten.contains(vorher), daten.constData());
    daten.replace(vorher, nachher);
    // A good change in the same file, which must not be written either.
    if (endung == QLatin1String("po"))
        daten.replace("msgid \"Neu\"\nmsgstr \"\"", "msgid \"Neu\"\nmsgstr \"Nouveau\"");
    else
        daten.replace("<source>Neu</source>", "<source>Neu</source>")
            .replace("<translation type=\"unfinished\"></translation>", "<translation>Nouveau</translation>");
    schreibe(datei, daten);
    const QStringList abbildVorher = abbild(m_datei);

    // The import must throw AustauschUngueltig with the expected text, and the file's image must
    // stay as before.
    try {
        A::importiere(m_datei, 2, datei);
        QFAIL("the import was accepted");
    } catch (const Fehler &f) {
        QCOMPARE(f.nummer(), A::AustauschUngueltig);
        QVERIFY2(f.beschreibung().contains(meldung), qPrintable(f.beschreibung()));
    }
    QCOMPARE(abbild(m_datei), abbildVorher);
    // The same checks without writing.
    QVERIFY_THROWS_EXCEPTION(Fehler, A::pruefeAustauschdatei(m_datei, 2, datei));
}

// What the tool takes from outside is read only as a regular file of at most
// EingabeGrenze bytes: a FIFO never blocks it, a device is never read.
void TestAustausch::eingabeAbgelehnt_data()
{
    QTest::addColumn<QString>("art");
    QTest::addColumn<QString>("endung");
    QTest::addColumn<QString>("meldung");
    for (const QString endung : {QStringLiteral("po"), QStringLiteral("ts")}) {
        const QByteArray e = endung.toUtf8();
        QTest::addRow("FIFO .%s", e.constData()) << "fifo" << endung << "not a regular file";
        QTest::addRow("Link auf /dev/zero .%s", e.constData()) << "null" << endung << "not a regular file";
        QTest::addRow("Ordner .%s", e.constData()) << "ordner" << endung << "not a regular file";
        QTest::addRow("zu gross .%s", e.constData()) << "gross" << endung << "larger than";
        QTest::addRow("fehlt .%s", e.constData()) << "fehlt" << endung << "File not found";
    }
}

void TestAustausch::eingabeAbgelehnt()
{
    QFETCH(QString, art);
    QFETCH(QString, endung);
    QFETCH(QString, meldung);
    const QString datei = m_ordner.filePath(QStringLiteral("feind.") + endung);
    QFile::remove(datei);
    // A leftover of the previous row may be a file or a folder, so both are removed; the scope
    // guard repeats this however the test function ends.
    QDir(datei).removeRecursively();
    const auto aufraeumen = qScopeGuard([&] {
        QFile::remove(datei);
        QDir(datei).removeRecursively();
    });
    if (art == QLatin1String("fifo")) {
        // A FIFO owned by the test user alone.
        QCOMPARE(::mkfifo(QFile::encodeName(datei).constData(), 0600), 0);
    } else if (art == QLatin1String("null")) {
        // A link to /dev/zero, a device whose reading never ends.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), datei));
    } else if (art == QLatin1String("ordner")) {
        QVERIFY(QDir().mkpath(datei));
    } else if (art == QLatin1String("gross")) {
        // A sparse file one byte past the bound: nothing of it is read.
        QFile f(datei);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Resizing makes a sparse file of bound plus one byte without writing its content.
        QVERIFY(f.resize(SprachdateiBefehle::EingabeGrenze + 1));
    }
    const QStringList abbildVorher = abbild(m_datei);
    // The import and the check alone are refused alike, with DateiNichtGefunden; for the "fehlt"
    // row nothing is created, so the file is simply not there.
    for (const bool schreiben : {true, false}) {
        try {
            if (schreiben)
                A::importiere(m_datei, 2, datei);
            else
                A::pruefeAustauschdatei(m_datei, 2, datei);
            QFAIL("the file was read");
        } catch (const Fehler &f) {
            QCOMPARE(f.nummer(), DateiNichtGefunden);
            QVERIFY2(f.beschreibung().contains(meldung), qPrintable(f.beschreibung()));
        }
    }
    // Neither refusal touched the language file.
    QCOMPARE(abbild(m_datei), abbildVorher);
}

// A CSV import that is refused, for its file or for its content, leaves the
// language file byte for byte as it was: no state table, no header written.
void TestAustausch::csvAbgelehnt_data()
{
    QTest::addColumn<QString>("art");
    QTest::addColumn<QByteArray>("inhalt");   // of a regular CSV file
    QTest::addColumn<int>("nummer");
    QTest::addColumn<QString>("meldung");
    const QByteArray kopf = "Tabelle,Gruppe,ID,Feld,Sprache1,Sprache2,Sprache3,Sprache4,Sprache5,Update\n";
    QTest::newRow("fehlt") << "fehlt" << QByteArray() << int(DateiNichtGefunden) << "File not found";
    QTest::newRow("FIFO") << "fifo" << QByteArray() << int(DateiNichtGefunden) << "not a regular file";
    QTest::newRow("Link auf /dev/zero") << "null" << QByteArray() << int(DateiNichtGefunden) << "not a regular file";
    QTest::newRow("Ordner") << "ordner" << QByteArray() << int(DateiNichtGefunden) << "not a regular file";
    QTest::newRow("zu gross") << "gross" << QByteArray() << int(DateiNichtGefunden) << "larger than";
    // An opening quote never closed swallows the rest of the file.
    QTest::newRow("Anführungszeichen offen")
        << "datei" << QByteArray(kopf + "Texte,Texte,neu,Text,Neu,\"Nouveau,,,,\n") << int(SprachdateiBefehle::CsvUngueltig)
        << "the language file is unchanged";
    QTest::newRow("falsche Kopfzeile") << "datei" << QByteArray("Tabelle,Gruppe\nTexte,Texte\n")
                                       << int(SprachdateiBefehle::CsvUngueltig) << "the header line must read";
    // One row unknown to the language file beside a good one: the good row is not written either.
    QTest::newRow("Zeile fehlt in der Sprachdatei, eine gute daneben")
        << "datei"
        << QByteArray(kopf + "Texte,Texte,neu,Text,Neu,Nouveau,,,,\nTexte,Texte,fehlt,Text,Fehlt,Manque,,,,\n")
        << int(SprachdateiBefehle::CsvUngueltig) << "is not in the language file";
}

void TestAustausch::csvAbgelehnt()
{
    QFETCH(QString, art);
    QFETCH(QByteArray, inhalt);
    QFETCH(int, nummer);
    QFETCH(QString, meldung);
    // A new file as the tool makes it: no state table yet.
    const QString neu = m_ordner.filePath(QStringLiteral("NeuSpr.MDB"));
    QFile::remove(neu);
    baueVorlage(neu);
    const QString csv = m_ordner.filePath(QStringLiteral("feind.csv"));
    QFile::remove(csv);
    QDir(csv).removeRecursively();
    const auto aufraeumen = qScopeGuard([&] {
        QFile::remove(csv);
        QDir(csv).removeRecursively();
        QFile::remove(neu);
    });
    if (art == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(csv).constData(), 0600), 0);
    } else if (art == QLatin1String("null")) {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), csv));
    } else if (art == QLatin1String("ordner")) {
        QVERIFY(QDir().mkpath(csv));
    } else if (art == QLatin1String("gross")) {
        QFile f(csv);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(SprachdateiBefehle::CsvGrenze + 1));
    } else if (art == QLatin1String("datei")) {
        schreibe(csv, inhalt);
    }
    // The raw bytes of the file and of its SQLite write-ahead log; a missing log reads as empty,
    // so "no log before, no log after" also passes.
    const QByteArray vorher = lies(neu);
    const QByteArray walVorher = lies(neu + QStringLiteral("-wal"));
    // A non-empty file makes the later byte comparison meaningful.
    QVERIFY(!vorher.isEmpty());
    try {
        A::importiereCsv(neu, csv, true);
        QFAIL("the import was accepted");
    } catch (const Fehler &f) {
        QCOMPARE(f.nummer(), nummer);
        QVERIFY2(f.beschreibung().contains(meldung), qPrintable(f.beschreibung()));
    }
    QVERIFY2(lies(neu) == vorher, "the language file changed");
    QVERIFY2(lies(neu + QStringLiteral("-wal")) == walVorher, "the log of the language file changed");
}

void TestAustausch::pruefen_data()
{
    QTest::addColumn<QString>("schluessel");
    QTest::addColumn<bool>("fehler");
    QTest::addColumn<QString>("meldung"); // empty: no finding at all

    // Each row names a key, whether its finding is an error (true) or a warning, and a fragment of
    // its text.
    QTest::newRow("Platzhalter verloren") << "Texte|Texte|p1|Text" << true << "0 placeholders \"$$$$$\", the German text has 1";
    QTest::newRow("Platzhalter zu viel") << "Texte|Texte|p2|Text" << true << "2 placeholders \"$$$$$\", the German text has 1";
    QTest::newRow("Kürzel fehlt") << "Bildschirm|frm|CMD|Caption" << false << "\"&\" accelerator of the German text is missing";
    QTest::newRow("Kürzel zu viel") << "Texte|CommandAllgemein|OK|Text" << false << "2 \"&\" accelerators";
    QTest::newRow("Marke $$") << "Bildschirm|frm|LBL|Caption" << true << "caption marker \"$$\"";
    QTest::newRow("Marke £") << "Bildschirm|frm|LBL2|Caption" << true << "caption marker \"£\"";
    QTest::newRow("Marke im Deutschen") << "Bildschirm|frm|LBL3|Caption" << false << "German text begins with the caption marker \"$$\"";
    // 130 characters against the 128 of the Titel column.
    QTest::newRow("Titel zu breit") << "Meldung|MSG|1|Titel" << true << "130 characters, column Titel holds 128";
    QTest::newRow("Deutsch geändert") << "Texte|Texte|alt|Text" << false << "German text changed";
    // An empty fragment means the key must have no finding at all.
    QTest::newRow("in Ordnung") << "Texte|Texte|gut|Text" << false << "";
    // "&" in a message text is no accelerator, so neither language's "&" count is compared.
    QTest::newRow("Ampersand in Meldung") << "Meldung|MSG|1|Text" << false << "";
    // "&Aujourd'hui" and "&annuler" take the same accelerator regardless of case; the finding goes
    // to HEUTE and names ABBRECHEN, although HEUTE is built first.
    QTest::newRow("Kürzel doppelt im Formular") << "Bildschirm|kal|HEUTE|Caption" << false
                                               << "accelerator \"&a\" is already taken in the same form by "
                                                  "Bildschirm|kal|ABBRECHEN|Caption";
    QTest::newRow("erstes Kürzel bleibt still") << "Bildschirm|kal|ABBRECHEN|Caption" << false << "";
    // "&Afficher" takes the same letter, but in form frm, so no finding.
    QTest::newRow("gleiches Kürzel in anderem Formular") << "Bildschirm|frm|CMD2|Caption" << false << "";
    QTest::newRow("ESC in der Übersetzung") << "Texte|Texte|esc|Text" << true << "control character";
}

void TestAustausch::pruefen()
{
    QFETCH(QString, schluessel);
    QFETCH(bool, fehler);
    QFETCH(QString, meldung);
    // Replaces the template with rows made for these findings; the second list entry is the French
    // text the check is run on.
    SprachdateiBauer(m_datei, SprachdateiBauer::Vorhanden::Ersetzen)
        .text(QStringLiteral("Texte"), QStringLiteral("p1"), {"Hallo $$$$$!", "Bonjour !"})
        .text(QStringLiteral("Texte"), QStringLiteral("p2"), {"Hallo $$$$$!", "Bonjour $$$$$ $$$$$!"})
        .text(QStringLiteral("Texte"), QStringLiteral("alt"), {"Alt", "Vieux"}, 2)
        .text(QStringLiteral("Texte"), QStringLiteral("gut"), {"Gut", "Bien"})
        .text(QStringLiteral("Texte"), QStringLiteral("esc"), {"Rot", QStringLiteral("\x1b[31mRouge\a")})
        .text(QStringLiteral("CommandAllgemein"), QStringLiteral("OK"), {"&Ok", "&O&k"})
        .bildschirm(QStringLiteral("frm"), QStringLiteral("CMD"), {"&Speichern", "Enregistrer"})
        .bildschirm(QStringLiteral("frm"), QStringLiteral("LBL"), {"Summe", "$$Total"})
        .bildschirm(QStringLiteral("frm"), QStringLiteral("LBL2"), {"Summe", "£Total"})
        .bildschirm(QStringLiteral("frm"), QStringLiteral("LBL3"), {"$$Summe", "$$Total"})
        .bildschirm(QStringLiteral("kal"), QStringLiteral("HEUTE"), {"&Heute", "&Aujourd'hui"})
        .bildschirm(QStringLiteral("kal"), QStringLiteral("ABBRECHEN"), {"&Abbrechen", "&annuler"})
        .bildschirm(QStringLiteral("frm"), QStringLiteral("CMD2"), {"&Anzeigen", "&Afficher"})
        .meldung(QStringLiteral("MSG"), QStringLiteral("1"), {"Müller & Söhne", "Müller et fils"},
                 {"Achtung", QString(130, QLatin1Char('x'))})
        .speichern();
    // Only language 2 is checked; each key expected to have a finding must have exactly one.
    const QList<A::Meldung> liste = A::pruefeSprachdatei(m_datei, 2);
    QList<A::Meldung> zumSchluessel;
    for (const A::Meldung &m : liste)
        if (m.schluessel == schluessel)
            zumSchluessel << m;
    if (meldung.isEmpty()) {
        QVERIFY2(zumSchluessel.isEmpty(), qPrintable(zumSchluessel.value(0).befund.text));
        return;
    }
    QCOMPARE(zumSchluessel.size(), 1);
    QCOMPARE(zumSchluessel[0].sprache, 2);
    QCOMPARE(zumSchluessel[0].befund.fehler, fehler);
    QVERIFY2(zumSchluessel[0].befund.text.contains(meldung), qPrintable(zumSchluessel[0].befund.text));
}

// Two equal accelerators in one form are found in the German source as in a
// translation, and among the captions of a dialog kept in table Texte (the
// download dialog's buttons and check box).
void TestAustausch::kuerzelImDeutschenUndInDialogtexten()
{
    SprachdateiBauer(m_datei, SprachdateiBauer::Vorhanden::Ersetzen)
        .bildschirm(QStringLiteral("ak"), QStringLiteral("ZWEI"), {"&Zwei grosse", "&Deux majuscules"})
        .bildschirm(QStringLiteral("ak"), QStringLiteral("ZUFUEGEN"), {"Hin&zufügen", "A&jouter"})
        .text(QStringLiteral("dlg"), QStringLiteral("Command_Starten"), {"&Starten", "&Démarrer"})
        .text(QStringLiteral("dlg"), QStringLiteral("Check_Zu"), {"Danach &schliessen", "&Fermer après"})
        .text(QStringLiteral("dlg"), QStringLiteral("Command_Zu"), {"Sch&liessen", "&Fermer"})
        .text(QStringLiteral("dlg"), QStringLiteral("Hinweis"), {"&Sonst", "&Fermer sinon"})
        .speichern();
    // Findings of a taken accelerator counted per language and group, the key's second part.
    QMap<QString, int> doppelt;   // "language group" -> findings of a taken accelerator
    for (const A::Meldung &m : A::pruefeSprachdatei(m_datei, 2))
        if (m.befund.text.contains(QStringLiteral("already taken in the same form")))
            ++doppelt[QString::number(m.sprache) + QLatin1Char(' ') + m.schluessel.section(QLatin1Char('|'), 1, 1)];
    // German ak: "&Zwei" and "Hin&zufügen" both take z. German dlg: "&Starten" and "Danach
    // &schliessen" take s. French dlg: Check_Zu and Command_Zu both take f. Hinweis, whose
    // "&Sonst" and "&Fermer sinon" would collide in both languages, adds no finding.
    const QMap<QString, int> erwartet{{QStringLiteral("1 ak"), 1}, {QStringLiteral("1 dlg"), 1},
                                      {QStringLiteral("2 dlg"), 1}};
    QCOMPARE(doppelt, erwartet);
}

void TestAustausch::pruefenProgramm()
{
    SprachdateiBauer(m_datei, SprachdateiBauer::Vorhanden::Ersetzen)
        .text(QStringLiteral("Texte"), QStringLiteral("gruss"), {"Hallo $$$$$!", "Bonjour !", "Ciao $$$$$!"})
        .speichern();
    // The French translation lost its placeholder: one error, exit code 1, the finding on standard
    // output and the summary on standard error.
    Lauf l = lauf(QStringLiteral(SPRACHDATEI_PROGRAMM), {QStringLiteral("pruefen"), m_datei});
    QCOMPARE(l.rueckgabe, 1);
    QVERIFY2(l.aus.contains(QStringLiteral("error: language 2, Texte|Texte|gruss|Text: 0 placeholders")), qPrintable(l.aus));
    QVERIFY2(l.fehler.contains(QStringLiteral("1 errors, 0 warnings")), qPrintable(l.fehler));
    // Italian keeps its placeholder, so the check of language 3 alone exits 0; language 7 exits
    // with 2.
    l = lauf(QStringLiteral(SPRACHDATEI_PROGRAMM), {QStringLiteral("pruefen"), m_datei, QStringLiteral("3")});
    QCOMPARE(l.rueckgabe, 0);
    l = lauf(QStringLiteral(SPRACHDATEI_PROGRAMM), {QStringLiteral("pruefen"), m_datei, QStringLiteral("7")});
    QCOMPARE(l.rueckgabe, 2);
}

void TestAustausch::anlegenGibtFranzoesischeNamen()
{
    // Removed so that anlegen creates the file from nothing.
    QFile::remove(m_datei);
    const Lauf l = lauf(QStringLiteral(SPRACHDATEI_PROGRAMM), {QStringLiteral("anlegen"), m_datei});
    QVERIFY2(l.rueckgabe == 0, qPrintable(l.fehler));
    QVERIFY2(l.fehler.contains(QStringLiteral("basic rows added")), qPrintable(l.fehler));

    Spr spr;
    spr.sInit(2, nullptr, iniFuer(m_ordner));
    const QLocale fr(QLocale::French, QLocale::France);
    // Months 1 to 12 and weekdays 1 to 7 must match Qt's French standalone names, long and short.
    for (int m = 1; m <= 12; ++m) {
        QCOMPARE(spr.sGibMonat(m), fr.standaloneMonthName(m, QLocale::LongFormat));
        QCOMPARE(spr.sGibMonat(m, 0, true), fr.standaloneMonthName(m, QLocale::ShortFormat));
    }
    for (int d = 1; d <= 7; ++d) {
        QCOMPARE(spr.sGibWochentag(d), fr.standaloneDayName(d, QLocale::LongFormat));
        QCOMPARE(spr.sGibWochentag(d, 0, true), fr.standaloneDayName(d, QLocale::ShortFormat));
    }
    // Names with no QLocale counterpart: weekday 8, weekday 0 in short form, and weekday 3 asked
    // in language 3.
    QCOMPARE(spr.sGibMonat(1), QStringLiteral("janvier"));
    QCOMPARE(spr.sGibWochentag(8), QStringLiteral("du lundi au vendredi"));
    QCOMPARE(spr.sGibWochentag(0, 0, true), QStringLiteral("semaine"));
    QCOMPARE(spr.sGibWochentag(3, 3), QString::fromUtf8("mercoledì"));
    QCOMPARE(spr.sGibSpracheText(3), QStringLiteral("italien"));
    // German stays the library's own wording.
    QCOMPARE(spr.sGibMonat(9, 1, true), QStringLiteral("Sep"));
    QString meldung = QStringLiteral("Sprachdatei ($$$$$) kann nicht geöffnet werden!");
    QString titel;
    qint32 hilfe = 0;
    // Message 10006 of group MSG in language 2 replaces the German text passed in.
    Lexaro::SucheMeldung(2, false, QStringLiteral("MSG"), QStringLiteral("10006"), meldung, titel, hilfe);
    QCOMPARE(meldung, QStringLiteral("Le fichier de langue ($$$$$) ne peut pas être ouvert !"));
    // A new file passes its own checks and exports clean .po files.
    QVERIFY(A::pruefeSprachdatei(m_datei, 0).isEmpty());
    const QString po = m_ordner.filePath(QStringLiteral("grund.po"));
    A::exportiere(m_datei, 3, po, false);
    QString ausgabe;
    QVERIFY2(msgfmtPrueft(po, &ausgabe), qPrintable(ausgabe));
}

void TestAustausch::ergaenzenFuelltNurLuecken()
{
    // Monat1 only in German, Monat2 with a French translation made by hand, Monat3 with a German
    // "Maerz" that differs from the library's wording.
    SprachdateiBauer(m_datei, SprachdateiBauer::Vorhanden::Ersetzen)
        .text(QStringLiteral("Calendar"), QStringLiteral("Monat1"), {"Januar"}, 1)
        .text(QStringLiteral("Calendar"), QStringLiteral("Monat2"), {"Februar", "Févr. (à la main)"})
        .text(QStringLiteral("Calendar"), QStringLiteral("Monat3"), {"Maerz"})
        .speichern();
    // Seeding with "es" adds rows and fills empty cells; more than 60 rows are expected.
    const A::SaatErgebnis e = A::saeen(m_datei, QStringLiteral("es"));
    QVERIFY(e.zeilen > 60);
    const QList<A::Eintrag> fr = eintraege(m_datei, 2);
    QCOMPARE(finde(fr, QStringLiteral("Texte|Calendar|Monat1|Text"))->uebersetzung, QStringLiteral("janvier"));
    QCOMPARE(finde(fr, QStringLiteral("Texte|Calendar|Monat2|Text"))->uebersetzung, QString::fromUtf8("Févr. (à la main)"));
    // A row whose German differs from the library's keeps its empty cells.
    QCOMPARE(finde(fr, QStringLiteral("Texte|Calendar|Monat3|Text"))->uebersetzung, QString());
    const QList<A::Eintrag> fuenf = eintraege(m_datei, 5);
    QCOMPARE(finde(fuenf, QStringLiteral("Texte|Calendar|Monat1|Text"))->uebersetzung, QStringLiteral("enero"));
    // Language 5's own name is the Spanish locale's name in Spanish.
    QCOMPARE(finde(fuenf, QStringLiteral("Texte|Sprache|5|Text"))->uebersetzung, QLocale(QStringLiteral("es")).nativeLanguageName());
    // The second run finds nothing missing.
    const QStringList vorher = abbild(m_datei);
    const A::SaatErgebnis zweite = A::saeen(m_datei, QStringLiteral("es"));
    // A second run adds no row and fills no cell, and the image stays the same.
    QCOMPARE(zweite.zeilen, 0);
    QCOMPARE(zweite.zellen, 0);
    QCOMPARE(abbild(m_datei), vorher);
    // A locale name that cannot be resolved is refused with an exception.
    QVERIFY_THROWS_EXCEPTION(Fehler, A::saeen(m_datei, QStringLiteral("xx-unbekannt")));
}

QTEST_MAIN(TestAustausch)
#include "tst_austausch.moc"
