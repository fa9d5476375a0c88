// The commands of the language-file tool: the CSV exchange changes exactly
// the translation cells a translator filled, refuses a bad file as a whole,
// and reports damaged language files clearly. One case runs the program.

#include "tools/sprachdatei/csv_p.h"
#include "tools/sprachdatei/sprachdateibauer.h"
#include "tools/sprachdatei/sprachdateibefehle.h"

#include "common/fehler.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <sys/stat.h>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <sqlite3.h>

using namespace Tervani;
namespace Befehle = Tervani::SprachdateiBefehle;

namespace {

// Every cell of every table: "Tabelle|Gruppe/ID (or rowid)|Spalte" -> "typ:wert".
QMap<QString, QString> abbild(const QString &datei)
{
    // Keys have the form "Tabelle|Gruppe/ID|Spalte" and values the form "typ:wert". This lets two
    // images be compared cell by cell, and a NULL ("null:") stays distinct from an empty text
    // ("text:").
    QMap<QString, QString> zellen;
    sqlite3 *db = nullptr;
    // Read-only, so taking an image never changes the file.
    sqlite3_open_v2(QFile::encodeName(datei).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (const char *tabelle : {"Bildschirm", "Meldung", "Texte", "TipGruppe", "Tip", "Ersetzen"}) {
        sqlite3_stmt *st = nullptr;
        const QByteArray sql = QByteArray("SELECT rowid, * FROM \"") + tabelle + "\"";
        // A table that is missing, or a file that is no database, makes prepare fail. That table
        // is then skipped, so it adds no keys.
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
            continue;
        while (sqlite3_step(st) == SQLITE_ROW) {
            // Column 0 is the rowid, because the query selects "rowid, *". The table's own columns
            // start at 1.
            QString zeile = QString::number(sqlite3_column_int64(st, 0));
            // Tables with an ID column, apart from Ersetzen, are keyed by "Gruppe/ID", taking
            // column 1 as Gruppe, so a row keeps its key even if its rowid changes. Ersetzen, Tip
            // and TipGruppe keep the rowid as key. For example, Texte's row Texte/neu gives the
            // key "Texte|Texte/neu|Text_2".
            for (int i = 1; i < sqlite3_column_count(st); ++i)
                if (qstrcmp(sqlite3_column_name(st, i), "ID") == 0 && qstrcmp(tabelle, "Ersetzen") != 0)
                    zeile = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1))) + QLatin1Char('/')
                            + QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)));
            for (int i = 1; i < sqlite3_column_count(st); ++i) {
                // Indexed by SQLite's type codes 1 (integer) to 5 (NULL); index 0 is not used.
                static const char *typen[] = {"", "int", "real", "text", "blob", "null"};
                const int typ = sqlite3_column_type(st, i);
                // A NULL cell gets an empty value, so its entry reads "null:".
                const QString wert = typ == SQLITE_NULL
                                         ? QString()
                                         : QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)));
                zellen.insert(QStringLiteral("%1|%2|%3").arg(QLatin1String(tabelle), zeile,
                                                             QString::fromUtf8(sqlite3_column_name(st, i))),
                              QLatin1String(typen[typ]) + QLatin1Char(':') + wert);
            }
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return zellen;
}

// The cells in which two images differ, as "key=new value".
QStringList unterschiede(const QMap<QString, QString> &vorher, const QMap<QString, QString> &nachher)
{
    // The first loop collects keys that are new or changed, with their new value. The second
    // collects keys that are gone, marked "<weg>".
    QStringList liste;
    for (auto it = nachher.begin(); it != nachher.end(); ++it)
        if (vorher.value(it.key()) != it.value())
            liste << it.key() + QLatin1Char('=') + it.value();
    for (auto it = vorher.begin(); it != vorher.end(); ++it)
        if (!nachher.contains(it.key()))
            liste << it.key() + QLatin1String("=<weg>");
    // Sorted, because the two loops append in two runs and the expected lists are written in
    // sorted order.
    liste.sort();
    return liste;
}

QByteArray inhalt(const QString &datei)
{
    QFile f(datei);
    // Unlike the helper in the other test, an unreadable file yields "<fehlt>", so a file that is
    // missing and one that was created empty are told apart.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

void schreibe(const QString &datei, const QByteArray &daten)
{
    QFile f(datei);
    // Truncate, so a shorter content fully replaces the previous CSV.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(daten);
}

// A small language file with new (1), changed (2) and unmarked rows, NULL and empty translations.
void baueBeispiel(const QString &datei)
{
    // Ersetzen, because init() rebuilds the same path before every test. Rows whose Update is
    // non-zero count as marked; FormName has Update 0, and Sprache/2 and Texte/leer have no
    // Update.
    SprachdateiBauer bauer(datei, SprachdateiBauer::Vorhanden::Ersetzen);
    bauer.text(QStringLiteral("Sprache"), QStringLiteral("2"), {"französisch", "français", "francese", "French"})
        .text(QStringLiteral("Texte"), QStringLiteral("neu"), {"Neuer Text"}, 1)
        .text(QStringLiteral("Texte"), QStringLiteral("geaendert"), {"Geänderter Text", "ancienne traduction"}, 2)
        .text(QStringLiteral("Texte"), QStringLiteral("leer"), {"Leer", "", std::nullopt, ""})
        .meldung(QStringLiteral("MSG"), QStringLiteral("10004"), {"Datei fehlt.\r\nBitte prüfen, \"wo\".", "Fichier manquant."},
                 {"Achtung"}, {500}, 1)
        .bildschirm(QStringLiteral("frmHaupt"), QStringLiteral("COMMAND_OK"), {"OK"}, {"Bestätigen"}, {0, 12}, std::nullopt, 1)
        .bildschirm(QStringLiteral("frmHaupt"), QStringLiteral("FormName"), {"Hauptfenster", "Fenêtre"}, {}, {}, std::nullopt, 0)
        .tipGruppe(1, 1, QStringLiteral("Tipps"), 1)
        .tip(10, 1, QStringLiteral("Erster"), 1, QStringLiteral("Text"), std::nullopt)
        .ersetzen(1, 1, {"sie"}, {"Sie"});
    bauer.speichern();
}

} // namespace

class TestSprachdateiBefehle : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void exportFormat();
    void exportNurMarkierte();
    void importAendertNurGefuellteZellen_data();
    void importAendertNurGefuellteZellen();
    void schlechteCsvAendertNichts_data();
    void schlechteCsvAendertNichts();
    void alleFehlerzeilenGenannt();
    void schlechteSprachdatei_data();
    void schlechteSprachdatei();
    void liste_data();
    void liste();
    void anlegen();
    void keineGewoehnlicheCsv_data();
    void keineGewoehnlicheCsv();
    void formelnAlsText();
    void triggerDerDateiLaufenNicht_data();
    void triggerDerDateiLaufenNicht();
    void ueberbreiteWerteHinUndZurueck();
    void programm_data();
    void programm();

private:
    QTemporaryDir m_ordner;
    QString m_datei;
    QString m_csv;
};

// Runs before every test function and before every data row, so each case starts from the same
// sample file and with no CSV left over.
void TestSprachdateiBefehle::init()
{
    QVERIFY(m_ordner.isValid());
    m_datei = m_ordner.filePath(QStringLiteral("KolviSpr.MDB"));
    m_csv = m_ordner.filePath(QStringLiteral("texte.csv"));
    QFile::remove(m_csv);
    baueBeispiel(m_datei);
}

void TestSprachdateiBefehle::exportFormat()
{
    // The returned count is the number of data rows, header not counted. Texte gives 4 rows,
    // Meldung 2 (Text and Titel), and each of the two Bildschirm rows 2 (Caption and Tooltip): 10
    // in all. Tip, TipGruppe and Ersetzen are not exported.
    QCOMPARE(Befehle::exportiere(m_datei, m_csv, false), 10);
    const QByteArray daten = inhalt(m_csv);
    // The file starts with the UTF-8 byte order mark, and lines end with CRLF.
    QVERIFY(daten.startsWith("\xEF\xBB\xBF" "Tabelle,Gruppe,ID,Feld,Sprache1,Sprache2,Sprache3,Sprache4,Sprache5,Update\r\n"));
    const Csv::Gelesen g = Csv::lese(daten, QLatin1Char(','));
    QVERIFY2(g.ok(), qPrintable(g.fehler));
    QStringList zeilen;
    for (const Csv::Satz &s : g.saetze)
        zeilen << s.felder.join(QLatin1Char('|'));
    // Ordered by table, Gruppe, ID and field. Empty cells stand for NULL and for empty texts
    // alike, and a field row appears even when all of its cells are empty, as with the Tooltip of
    // FormName.
    const QStringList erwartet{
        "Tabelle|Gruppe|ID|Feld|Sprache1|Sprache2|Sprache3|Sprache4|Sprache5|Update",
        "Bildschirm|frmHaupt|COMMAND_OK|Caption|OK|||||1",
        "Bildschirm|frmHaupt|COMMAND_OK|Tooltip|Bestätigen|||||1",
        "Bildschirm|frmHaupt|FormName|Caption|Hauptfenster|Fenêtre||||0",
        "Bildschirm|frmHaupt|FormName|Tooltip||||||0",
        "Meldung|MSG|10004|Text|Datei fehlt.\r\nBitte prüfen, \"wo\".|Fichier manquant.||||1",
        "Meldung|MSG|10004|Titel|Achtung|||||1",
        "Texte|Sprache|2|Text|französisch|français|francese|French||",
        "Texte|Texte|geaendert|Text|Geänderter Text|ancienne traduction||||2",
        "Texte|Texte|leer|Text|Leer|||||",
        "Texte|Texte|neu|Text|Neuer Text|||||1",
    };
    QCOMPARE(zeilen, erwartet);
}

void TestSprachdateiBefehle::exportNurMarkierte()
{
    // Only marked rows: Texte/neu, Texte/geaendert, and the two fields each of MSG/10004 and
    // COMMAND_OK, which makes 6.
    QCOMPARE(Befehle::exportiere(m_datei, m_csv, true), 6);
    const QByteArray daten = inhalt(m_csv);
    QVERIFY(!daten.contains("FormName"));
    // Sprache/2 has no Update value, so it counts as unmarked.
    QVERIFY(!daten.contains("Sprache,2"));
    QVERIFY(daten.contains("Texte,Texte,neu,Text,Neuer Text,,,,,1\r\n"));
}

void TestSprachdateiBefehle::importAendertNurGefuellteZellen_data()
{
    QTest::addColumn<bool>("nurMarkierte");
    QTest::addColumn<QStringList>("eintraege"); // "Tabelle|Gruppe|ID|Feld|Spalte=Wert", Spalte: a name of the header line
    QTest::addColumn<QChar>("trenner");
    QTest::addColumn<bool>("markierungLoeschen");
    QTest::addColumn<QStringList>("aenderungen");

    // Each entry names a record by its first four cells and sets one cell by its header name. The
    // expected changes use the keys built by abbild.
    const QChar k = QLatin1Char(',');
    // Re-importing the export unchanged writes nothing. This includes Texte/leer, whose empty
    // cells lie over both empty texts and NULLs.
    QTest::newRow("nichts eingetragen") << false << QStringList{} << k << false << QStringList{};
    // The comma, quotes and line break must survive Csv::zeile on writing and the import on
    // reading.
    QTest::newRow("neue Zeile übersetzt")
        << false
        << QStringList{"Texte|Texte|neu|Text|Sprache2=Nouveau texte", "Texte|Texte|neu|Text|Sprache3=Nuovo testo, \"citato\"\nzwei"}
        << k << false
        << QStringList{"Texte|Texte/neu|Text_2=text:Nouveau texte", "Texte|Texte/neu|Text_3=text:Nuovo testo, \"citato\"\nzwei"};
    QTest::newRow("Tooltip und Titel")
        << false << QStringList{"Bildschirm|frmHaupt|COMMAND_OK|Tooltip|Sprache2=Confirmer", "Meldung|MSG|10004|Titel|Sprache4=Attention"}
        << k << false
        << QStringList{"Bildschirm|frmHaupt/COMMAND_OK|Tooltip_2=text:Confirmer", "Meldung|MSG/10004|Titel_4=text:Attention"};
    // A cell emptied by the translator turns a stored text into NULL.
    QTest::newRow("geleerte Zelle wird NULL")
        << false << QStringList{"Texte|Texte|geaendert|Text|Sprache2="} << k << false
        << QStringList{"Texte|Texte/geaendert|Text_2=null:"};
    // The spreadsheet turned the stored CRLF into LF. This must neither count as a change nor trip
    // the check that Sprache1 matches Text_1.
    QTest::newRow("Zeilenenden des Tabellenprogramms ändern nichts")
        << false
        << QStringList{"Meldung|MSG|10004|Text|Sprache1=Datei fehlt.\nBitte prüfen, \"wo\".", "Meldung|MSG|10004|Text|Sprache2=Fichier manquant."}
        << k << false << QStringList{};
    // Gruppe and ID rewritten in other letters still find Texte/neu, and only Text_5 is written.
    QTest::newRow("Schlüssel in anderer Schreibung")
        << false << QStringList{"Texte|Texte|neu|Text|Gruppe=TEXTE", "Texte|Texte|neu|Text|ID=NEU", "Texte|Texte|neu|Text|Sprache5=fünf"}
        << k << false << QStringList{"Texte|Texte/neu|Text_5=text:fünf"};
    // The import is given no separator, so it has to accept a semicolon file that comes without a
    // byte order mark.
    QTest::newRow("Semikolon wie aus deutschem Excel")
        << false << QStringList{"Texte|Texte|neu|Text|Sprache4=New; text"} << QChar(QLatin1Char(';')) << false
        << QStringList{"Texte|Texte/neu|Text_4=text:New; text"};
    // Clearing marks sets Update to 0 on the four marked rows. FormName already has 0, and NULL
    // marks stay NULL.
    QTest::newRow("Markierung löschen")
        << false << QStringList{"Texte|Texte|neu|Text|Sprache2=Nouveau"} << k << true
        << QStringList{"Bildschirm|frmHaupt/COMMAND_OK|Update=int:0", "Meldung|MSG/10004|Update=int:0",
                       "Texte|Texte/geaendert|Update=int:0", "Texte|Texte/neu|Text_2=text:Nouveau",
                       "Texte|Texte/neu|Update=int:0"};
    // With the six-row export of marked rows only, clearing still reaches the same four rows.
    QTest::newRow("nur markierte, Markierung löschen")
        << true << QStringList{"Meldung|MSG|10004|Text|Sprache3=File mancante."} << k << true
        << QStringList{"Bildschirm|frmHaupt/COMMAND_OK|Update=int:0", "Meldung|MSG/10004|Text_3=text:File mancante.",
                       "Meldung|MSG/10004|Update=int:0", "Texte|Texte/geaendert|Update=int:0",
                       "Texte|Texte/neu|Update=int:0"};
    // A changed Update cell in the CSV is not written to the file.
    QTest::newRow("Update-Spalte wird nicht übernommen")
        << false << QStringList{"Texte|Texte|neu|Text|Update=7"} << k << false << QStringList{};
}

void TestSprachdateiBefehle::importAendertNurGefuellteZellen()
{
    QFETCH(bool, nurMarkierte);
    QFETCH(QStringList, eintraege);
    QFETCH(QChar, trenner);
    QFETCH(bool, markierungLoeschen);
    QFETCH(QStringList, aenderungen);

    Befehle::exportiere(m_datei, m_csv, nurMarkierte);
    Csv::Gelesen g = Csv::lese(inhalt(m_csv), QLatin1Char(','));
    QVERIFY(g.ok());
    for (const QString &eintrag : eintraege) {
        // The first four fields form the record key, and the rest is "Spalte=Wert".
        const QStringList teile = eintrag.section(QLatin1Char('|'), 0, 3).split(QLatin1Char('|'));
        const QString zuweisung = eintrag.section(QLatin1Char('|'), 4);
        // The column is looked up in the header record, so entries may name any header cell,
        // including Gruppe, ID or Update.
        const qsizetype spalte = g.saetze.first().felder.indexOf(zuweisung.section(QLatin1Char('='), 0, 0));
        QVERIFY2(spalte >= 0, qPrintable(eintrag));
        bool gefunden = false;
        for (Csv::Satz &s : g.saetze)
            if (s.felder.mid(0, 4).join(QLatin1Char('|')).compare(teile.join(QLatin1Char('|')), Qt::CaseInsensitive) == 0) {
                s.felder[spalte] = zuweisung.section(QLatin1Char('='), 1);
                gefunden = true;
            }
        QVERIFY2(gefunden, qPrintable(eintrag));
    }
    // Only the comma file gets a byte order mark.
    QByteArray neu(trenner == QLatin1Char(',') ? Csv::Bom : ""); // the semicolon file comes without BOM
    for (const Csv::Satz &s : g.saetze)
        neu += Csv::zeile(s.felder, trenner).toUtf8();
    schreibe(m_csv, neu);

    const auto vorher = abbild(m_datei);
    // The raw bytes are kept as well, to prove that an import without changes does not rewrite the
    // file at all.
    const QByteArray bytesVorher = inhalt(m_datei);
    Befehle::ImportErgebnis e;
    try {
        e = Befehle::importiere(m_datei, m_csv, markierungLoeschen);
    } catch (const Fehler &f) {
        QFAIL(qPrintable(f.beschreibung()));
    }
    // Every data record is counted as read, whether or not it changed anything.
    QCOMPARE(e.saetze, int(g.saetze.size() - 1));
    QCOMPARE(unterschiede(vorher, abbild(m_datei)), aenderungen);
    if (aenderungen.isEmpty()) {
        QCOMPARE(e.zeilen, 0);
        QVERIFY(inhalt(m_datei) == bytesVorher);
    }
}

void TestSprachdateiBefehle::schlechteCsvAendertNichts_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("meldung"); // part of the error text

    const QByteArray kopf = "\xEF\xBB\xBFTabelle,Gruppe,ID,Feld,Sprache1,Sprache2,Sprache3,Sprache4,Sprache5,Update\r\n";
    // A good record first: it must not be written either.
    const QByteArray gut = kopf + "Texte,Texte,neu,Text,Neuer Text,Nouveau,,,,1\r\n";
    // Each bad row follows a good one, and the good one must not be written either: the whole file
    // is refused.
    QTest::newRow("Spaltenzahl") << gut + "Texte,Texte,leer,Text,Leer,,,,\r\n" << "line 3: 9 columns instead of 10";
    QTest::newRow("unbekannte Tabelle") << gut + "Tip,1,10,Text,Text,,,,,\r\n" << "line 3: unknown table \"Tip\"";
    QTest::newRow("unbekanntes Feld") << gut + "Texte,Texte,leer,Tooltip,Leer,x,,,,\r\n" << "line 3: unknown field \"Tooltip\"";
    QTest::newRow("Schlüssel fehlt in der Datei") << gut + "Meldung,MSG,99999,Text,Neu,Nouveau,,,,\r\n"
                                                 << "line 3: Meldung MSG/99999 is not in the language file";
    // 256 characters in Sprache3 against a width of 255 for Texte.Text.
    QTest::newRow("Text zu lang") << gut + "Texte,Texte,leer,Text,Leer,," + QByteArray(256, 'x') + ",,,\r\n"
                                  << "line 3: Sprache3 has 256 characters, Texte.Text holds 255";
    QTest::newRow("Titel zu lang") << gut + "Meldung,MSG,10004,Titel,Achtung," + QByteArray(129, 'x') + ",,,,\r\n"
                                   << "line 3: Sprache2 has 129 characters, Meldung.Titel holds 128";
    // 127 plain letters and 129 umlauts make 256 characters, although they take 385 bytes in
    // UTF-8. The width is counted in characters.
    QTest::newRow("Umlaute zählen als ein Zeichen") << gut + "Texte,Texte,leer,Text,Leer," + QByteArray(127, 'x') + QString(QStringLiteral("ü")).repeated(129).toUtf8() + ",,,,\r\n"
                                                    << "line 3: Sprache2 has 256 characters";
    QTest::newRow("kein UTF-8") << gut + "Texte,Texte,leer,Text,Leer,Gr\xF6\xDF" "e,,,,\r\n" << "line 3: not valid UTF-8";
    QTest::newRow("Sprache1 geändert") << gut + "Texte,Texte,leer,Text,Leer!,Vide,,,,\r\n"
                                       << "line 3: Sprache1 differs from Text_1";
    QTest::newRow("doppelte Zeile") << gut + "texte,TEXTE,NEU,text,Neuer Text,Nouveau 2,,,,1\r\n"
                                    << "line 3: the same row as line 2";
    QTest::newRow("falsche Kopfzeile") << QByteArray("Tabelle,Gruppe,ID,Sprache1\r\n") << "line 1: the header line must read";
    QTest::newRow("ohne Kopfzeile") << QByteArray("Texte,Texte,neu,Text,Neuer Text,Nouveau,,,,1\r\n") << "line 1: the header line must read";
    QTest::newRow("leere Datei") << QByteArray() << "line 1: the header line is missing";
    QTest::newRow("Anführungszeichen offen") << gut + "Texte,Texte,leer,Text,Leer,\"Vide,,,,\r\n" << "line 3: quote not closed";
    QTest::newRow("Update keine Zahl") << gut + "Texte,Texte,leer,Text,Leer,Vide,,,,neu\r\n" << "line 3: Update \"neu\" is not a number";
    // The length 6 is given explicitly because the bytes hold NUL characters.
    QTest::newRow("UTF-16") << QByteArray("\xFF\xFET\0a\0", 6) << "line 1: The file is UTF-16";
    // The length 36 keeps the embedded NUL, which a plain C string would cut off.
    QTest::newRow("NUL in a cell") << gut + QByteArray("Texte,Texte,leer,Text,Leer,Vi\0de,,,,\r\n", 36)
                                   << "line 3: a cell holds a control character";
    QTest::newRow("escape character in a cell") << gut + "Texte,Texte,leer,Text,Leer,\x1b[31mVide,,,,\r\n"
                                                << "line 3: a cell holds a control character";
}

void TestSprachdateiBefehle::schlechteCsvAendertNichts()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, meldung);
    schreibe(m_csv, csv);
    const QByteArray vorher = inhalt(m_datei);
    try {
        // Clearing of marks is requested too, and still nothing may be written.
        Befehle::importiere(m_datei, m_csv, true);
        QFAIL("a bad CSV file was imported");
    } catch (const Fehler &f) {
        QCOMPARE(f.nummer(), Befehle::CsvUngueltig);
        QVERIFY2(f.beschreibung().contains(meldung), qPrintable(f.beschreibung()));
        // The message also names the CSV path.
        QVERIFY2(f.beschreibung().contains(m_csv), qPrintable(f.beschreibung()));
    }
    QVERIFY(inhalt(m_datei) == vorher);
    // No rollback journal may be left beside the file.
    QVERIFY(!QFile::exists(m_datei + QStringLiteral("-journal")));
}

void TestSprachdateiBefehle::alleFehlerzeilenGenannt()
{
    schreibe(m_csv, "Tabelle,Gruppe,ID,Feld,Sprache1,Sprache2,Sprache3,Sprache4,Sprache5,Update\n"
                    "Texte,Texte,fehlt,Text,x,y,,,,\n"
                    "Texte,Texte,neu,Text,Neuer Text,Nouveau,,,,1\n"
                    "\"Texte\",Texte,leer,Feld,Leer,,,,,\n");
    try {
        Befehle::importiere(m_datei, m_csv, false);
        QFAIL("a bad CSV file was imported");
    } catch (const Fehler &f) {
        QVERIFY2(f.beschreibung().contains(QLatin1String("line 2:")), qPrintable(f.beschreibung()));
        QVERIFY2(!f.beschreibung().contains(QLatin1String("line 3:")), qPrintable(f.beschreibung()));
        QVERIFY2(f.beschreibung().contains(QLatin1String("line 4:")), qPrintable(f.beschreibung()));
    }
}

void TestSprachdateiBefehle::schlechteSprachdatei_data()
{
    QTest::addColumn<QString>("befehl");
    QTest::addColumn<QString>("art");
    QTest::addColumn<QString>("meldung");

    // Each of the three commands is tried against a missing file, a text file and a folder.
    for (const char *befehl : {"liste", "export", "import"}) {
        QTest::addRow("%s fehlende Datei", befehl) << befehl << "fehlt" << "File not found";
        QTest::addRow("%s keine Datenbank", befehl) << befehl << "text" << "is not a language file (not an SQLite database)";
        QTest::addRow("%s Ordner", befehl) << befehl << "ordner" << "File not found";
    }
    QTest::newRow("liste ohne Tabelle") << "liste" << "ohneTexte" << "Table Texte is missing in";
    QTest::newRow("export ohne Tabelle") << "export" << "ohneTexte" << "Table Texte is missing in";
    // An empty file opens as a database with no tables, and the first table missed is Bildschirm.
    QTest::newRow("export leere Datei") << "export" << "leer" << "Table Bildschirm is missing in";
    // The import reports the missing table against the CSV line that needs it.
    QTest::newRow("import ohne Tabelle") << "import" << "ohneTexte" << "line 2: table Texte is missing in the language file";
}

void TestSprachdateiBefehle::schlechteSprachdatei()
{
    QFETCH(QString, befehl);
    QFETCH(QString, art);
    QFETCH(QString, meldung);

    const QString datei = m_ordner.filePath(QStringLiteral("schlecht.MDB"));
    QFile::remove(datei);
    if (art == QLatin1String("text"))
        schreibe(datei, QByteArray("Dies ist keine Datenbank, sondern ein Text von etwas mehr als hundert Bytes Länge, "
                                   "damit die Datenbank ihn als Datei prüft.\n"));
    else if (art == QLatin1String("leer"))
        schreibe(datei, QByteArray());
    else if (art == QLatin1String("ohneTexte"))
        SprachdateiBauer(datei).ohneTabelle(QStringLiteral("Texte")).speichern();
    // For "ordner" the command gets the folder path itself.
    const QString pfad = art == QLatin1String("ordner") ? m_ordner.path() : datei;
    schreibe(m_csv, "Tabelle,Gruppe,ID,Feld,Sprache1,Sprache2,Sprache3,Sprache4,Sprache5,Update\r\n"
                    "Texte,Texte,neu,Text,Neuer Text,Nouveau,,,,1\r\n");
    const QByteArray vorher = inhalt(pfad);
    try {
        QString ausgabe;
        QTextStream aus(&ausgabe);
        if (befehl == QLatin1String("liste"))
            Befehle::liste(pfad, QStringLiteral("Texte"), std::nullopt, aus);
        else if (befehl == QLatin1String("export"))
            Befehle::exportiere(pfad, m_ordner.filePath(QStringLiteral("aus.csv")), false);
        else
            Befehle::importiere(pfad, m_csv, false);
        QFAIL("a bad language file was accepted");
    } catch (const Fehler &f) {
        QVERIFY2(f.beschreibung().contains(meldung), qPrintable(f.beschreibung()));
    }
    // A failed command leaves the language file's bytes unchanged, writes no export file, and
    // creates no file where none was.
    QVERIFY(inhalt(pfad) == vorher);
    QVERIFY(!QFile::exists(m_ordner.filePath(QStringLiteral("aus.csv"))));
    QCOMPARE(QFile::exists(datei), art != QLatin1String("fehlt") && art != QLatin1String("ordner"));
}

void TestSprachdateiBefehle::liste_data()
{
    QTest::addColumn<QString>("tabelle");
    QTest::addColumn<QString>("gruppe");
    QTest::addColumn<QString>("ausgabe");

    // Table and group names are matched without regard to case. The output is tab-separated with
    // the column names as header, and NULL appears as an empty field.
    QTest::newRow("Gruppe ohne Rücksicht auf Groß/klein")
        << "bildschirm" << "FRMHAUPT"
        << "Gruppe\tID\tCaption_1\tCaption_2\tCaption_3\tCaption_4\tCaption_5\tTooltip_1\tTooltip_2\tTooltip_3\tTooltip_4"
           "\tTooltip_5\tHelpID_1\tHelpID_2\tHelpID_3\tHelpID_4\tHelpID_5\tListView\tUpdate\n"
           "frmHaupt\tCOMMAND_OK\tOK\t\t\t\t\tBestätigen\t\t\t\t\t0\t12\t\t\t\t\t1\n"
           "frmHaupt\tFormName\tHauptfenster\tFenêtre\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t0\n";
    // CR and LF inside a value are written as the two-character escapes \r and \n, so each row
    // stays on one line.
    QTest::newRow("Zeilenumbruch und Tab maskiert")
        << "Meldung" << "MSG"
        << "Gruppe\tID\tText_1\tText_2\tText_3\tText_4\tText_5\tTitel_1\tTitel_2\tTitel_3\tTitel_4\tTitel_5"
           "\tHelpID_1\tHelpID_2\tHelpID_3\tHelpID_4\tHelpID_5\tUpdate\n"
           "MSG\t10004\tDatei fehlt.\\r\\nBitte prüfen, \"wo\".\tFichier manquant.\t\t\t\tAchtung\t\t\t\t\t500\t\t\t\t\t1\n";
    QTest::newRow("Tip einer Gruppe") << "Tip" << "1"
                                      << "Zähler\tFK_TipGruppe\tBezeichnung\tReihenfolge\tText\tOption\n"
                                         "10\t1\tErster\t1\tText\t\n";
    // A group with no rows still prints the header.
    QTest::newRow("Gruppe ohne Zeilen") << "Texte" << "gibtsnicht" << "Gruppe\tID\tText_1\tText_2\tText_3\tText_4\tText_5\tUpdate\n";
    // An empty group in the data becomes std::nullopt, which lists the whole table.
    QTest::newRow("Ersetzen ganz") << "Ersetzen" << ""
                                   << "ID\tReihenfolge\tErsetze_1\tErsetze_2\tErsetze_3\tErsetze_4\tErsetze_5\tDurch_1\tDurch_2"
                                      "\tDurch_3\tDurch_4\tDurch_5\n1\t1\tsie\t\t\t\t\tSie\t\t\t\t\n";
}

void TestSprachdateiBefehle::liste()
{
    QFETCH(QString, tabelle);
    QFETCH(QString, gruppe);
    QFETCH(QString, ausgabe);
    QString text;
    QTextStream aus(&text);
    Befehle::liste(m_datei, tabelle, gruppe.isEmpty() ? std::nullopt : std::optional<QString>(gruppe), aus);
    QCOMPARE(text, ausgabe);
}

void TestSprachdateiBefehle::anlegen()
{
    const QString neu = m_ordner.filePath(QStringLiteral("NeuSpr.MDB"));
    QFile::remove(neu);
    Befehle::anlegen(neu, false);
    QString text;
    QTextStream aus(&text);
    // liste returns the number of rows listed, and a new file has none.
    QCOMPARE(Befehle::liste(neu, QStringLiteral("TipGruppe"), std::nullopt, aus), 0);
    // An existing file is refused unless overwriting is asked for.
    QVERIFY_THROWS_EXCEPTION(Fehler, Befehle::anlegen(m_datei, false));
    QVERIFY(!abbild(m_datei).isEmpty());
    Befehle::anlegen(m_datei, true);
    // After overwriting, not a single row is left in any of the six tables abbild reads.
    QVERIFY(abbild(m_datei).isEmpty());
}

void TestSprachdateiBefehle::keineGewoehnlicheCsv_data()
{
    QTest::addColumn<QString>("art");
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("device without end") << "zero";
    QTest::newRow("folder") << "ordner";
    QTest::newRow("larger than the bound") << "gross";
}

void TestSprachdateiBefehle::keineGewoehnlicheCsv()
{
    // Refused without blocking or reading without end, and nothing is written.
    QFETCH(QString, art);
    QString csv = m_ordner.filePath(QStringLiteral("sonder_%1.csv").arg(art));
    if (art == QLatin1String("fifo")) {
        // Opening and reading a FIFO with no writer would block.
        QCOMPARE(::mkfifo(QFile::encodeName(csv).constData(), 0600), 0);
    } else if (art == QLatin1String("zero")) {
        // /dev/zero never ends, so reading it to the end would never stop.
        csv = QStringLiteral("/dev/zero");
    } else if (art == QLatin1String("ordner")) {
        QVERIFY(QDir().mkpath(csv));
    } else {
        QFile f(csv);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Resizing makes the file one byte over the bound without writing its content.
        QVERIFY(f.resize(Befehle::CsvGrenze + 1));
    }
    const QByteArray vorher = inhalt(m_datei);
    try {
        Befehle::importiere(m_datei, csv, false);
        QFAIL("imported");
    } catch (const Fehler &f) {
        // All four kinds are reported as DateiNichtGefunden.
        QCOMPARE(f.nummer(), int(DateiNichtGefunden));
    }
    QVERIFY(inhalt(m_datei) == vorher);
}

void TestSprachdateiBefehle::formelnAlsText()
{
    // Texts a spreadsheet would run as formulas are exported so that it
    // shows them, and come back unchanged through export and import.
    const QStringList texte{QStringLiteral("=1+1"), QStringLiteral("+49 30"), QStringLiteral("-5 %"),
                            QStringLiteral("@SUMME(A1)"), QStringLiteral("'=schon"), QStringLiteral("''+zwei"),
                            QStringLiteral("'kein"), QStringLiteral("\tTab"), QStringLiteral("Normal - mit =")};
    {
        // Ersetzen rebuilds the file, so it holds only these nine Formel rows, as the export count
        // checks.
        SprachdateiBauer bauer(m_datei, SprachdateiBauer::Vorhanden::Ersetzen);
        for (int i = 0; i < texte.size(); ++i)
            bauer.text(QStringLiteral("Formel"), QString::number(i), {texte.at(i), texte.at(i)});
        bauer.speichern();
    }
    QCOMPARE(Befehle::exportiere(m_datei, m_csv, false), int(texte.size()));
    const QString text = QString::fromUtf8(inhalt(m_csv));
    // A text that starts like a formula gets a leading apostrophe in the export.
    QVERIFY2(text.contains(QLatin1String(",'=1+1,'=1+1,")), qPrintable(text));
    QVERIFY2(text.contains(QLatin1String(",'+49 30,")), qPrintable(text));
    QVERIFY2(text.contains(QLatin1String(",'@SUMME(A1),")), qPrintable(text));
    // "'kein" does not look like a formula and is exported as it stands, without a second
    // apostrophe.
    QVERIFY2(text.contains(QLatin1String(",'kein,'kein,")), qPrintable(text));
    // Every cell of a record: nothing a spreadsheet reads as a formula.
    const Csv::Gelesen gelesen = Csv::lese(inhalt(m_csv), QLatin1Char(','));
    QVERIFY(gelesen.ok());
    for (const Csv::Satz &satz : gelesen.saetze)
        for (const QString &zelle : satz.felder)
            QVERIFY2(zelle.isEmpty() || !QStringLiteral("=+-@\t\r").contains(zelle.at(0)), qPrintable(zelle));
    // Import: the cells read back as the texts, so nothing differs and nothing changes.
    const auto vorher = abbild(m_datei);
    const Befehle::ImportErgebnis ergebnis = Befehle::importiere(m_datei, m_csv, false);
    QCOMPARE(ergebnis.saetze, int(texte.size()));
    // All nine rows are read, and no cell differs after the apostrophes are taken off.
    QCOMPARE(ergebnis.zellen, 0);
    QCOMPARE(unterschiede(vorher, abbild(m_datei)), QStringList());
    // A changed translation arrives as the text, its apostrophe removed.
    QString geaendert = text;
    // Only the Sprache2 cell of Formel/0 changes, to "'=2+2". It is stored as "=2+2".
    geaendert.replace(QLatin1String("Formel,0,Text,'=1+1,'=1+1,"), QLatin1String("Formel,0,Text,'=1+1,'=2+2,"));
    schreibe(m_csv, geaendert.toUtf8());
    QCOMPARE(Befehle::importiere(m_datei, m_csv, false).zellen, 1);
    QCOMPARE(abbild(m_datei).value(QStringLiteral("Texte|Formel/0|Text_2")), QStringLiteral("text:=2+2"));
}

void TestSprachdateiBefehle::triggerDerDateiLaufenNicht_data()
{
    // A language file may come from anyone: what it stores as a trigger must
    // not run when the import writes to it.
    QTest::addColumn<QByteArray>("trigger");
    QTest::newRow("deletes another table")
        << QByteArray("CREATE TRIGGER t AFTER UPDATE ON \"Texte\" BEGIN DELETE FROM \"Meldung\"; END");
    QTest::newRow("rewrites the translation")
        << QByteArray("CREATE TRIGGER t AFTER UPDATE ON \"Texte\" BEGIN "
                      "UPDATE \"Texte\" SET \"Text_3\" = 'fremd' WHERE rowid = NEW.rowid; END");
    QTest::newRow("refuses every change")
        << QByteArray("CREATE TRIGGER t BEFORE UPDATE ON \"Texte\" BEGIN SELECT RAISE(ABORT, 'nein'); END");
}

void TestSprachdateiBefehle::triggerDerDateiLaufenNicht()
{
    QFETCH(QByteArray, trigger);
    {
        sqlite3 *db = nullptr;
        // The trigger is put into the sample file directly through SQLite.
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(m_datei).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        const int rc = sqlite3_exec(db, trigger.constData(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
        QCOMPARE(rc, SQLITE_OK);
    }
    schreibe(m_csv, "Tabelle,Gruppe,ID,Feld,Sprache1,Sprache2,Sprache3,Sprache4,Sprache5,Update\r\n"
                    "Texte,Texte,neu,Text,Neuer Text,Nouveau,,,,1\r\n");
    const auto vorher = abbild(m_datei);
    const Befehle::ImportErgebnis e = Befehle::importiere(m_datei, m_csv, false);
    // The import writes one cell. Whatever the trigger would do, whether delete Meldung, overwrite
    // Text_3 or abort, does not show in the image.
    QCOMPARE(e.zellen, 1);
    QCOMPARE(unterschiede(vorher, abbild(m_datei)), QStringList{QStringLiteral("Texte|Texte/neu|Text_2=text:Nouveau")});
}

void TestSprachdateiBefehle::ueberbreiteWerteHinUndZurueck()
{
    // A damaged file holds a translation wider than its column. The export
    // gives it as every reader of the file sees it, cut to the width, so the
    // untouched CSV file loads again without error and without change.
    const QString breit = QStringLiteral("Très long ") + QString(290, QChar(u'x'));
    {
        SprachdateiBauer bauer(m_datei, SprachdateiBauer::Vorhanden::Ersetzen);
        bauer.text(QStringLiteral("Texte"), QStringLiteral("breit"), {"Breit", breit})
            .meldung(QStringLiteral("MSG"), QStringLiteral("1"), {"Meldung"}, {"Titel", QString(200, QChar(u't'))});
        bauer.speichern();
    }
    // Three rows: Meldung Text, Meldung Titel and Texte/breit. The other sample rows are gone
    // because the builder replaced the file.
    QCOMPARE(Befehle::exportiere(m_datei, m_csv, false), 3);
    const Csv::Gelesen g = Csv::lese(inhalt(m_csv), QLatin1Char(','));
    QVERIFY(g.ok());
    // The header plus three records. Field 5 is Sprache2, and records are in export order: Meldung
    // Text, Meldung Titel, Texte.
    QCOMPARE(g.saetze.size(), 4);
    QCOMPARE(g.saetze[2].felder[5], QString(128, QChar(u't')));   // Meldung Titel_2
    QCOMPARE(g.saetze[3].felder[5], breit.left(255));              // Texte Text_2
    const auto vorher = abbild(m_datei);
    const Befehle::ImportErgebnis e = Befehle::importiere(m_datei, m_csv, false);
    QCOMPARE(e.saetze, 3);
    // The exported values are cut to the width. Reading them back counts as no change, so nothing
    // is written.
    QCOMPARE(e.zellen, 0);
    QCOMPARE(unterschiede(vorher, abbild(m_datei)), QStringList());
}

void TestSprachdateiBefehle::programm_data()
{
    QTest::addColumn<QStringList>("argumente");
    QTest::addColumn<QString>("sprache"); // LC_ALL for the program
    QTest::addColumn<int>("rueckgabe");
    QTest::addColumn<QString>("ausgabe"); // part of stdout + stderr

    // Placeholders replaced in programm() by the real paths.
    const QString csv = QStringLiteral("@CSV@");
    const QString datei = QStringLiteral("@DATEI@");
    const QString en = QStringLiteral("C.UTF-8");
    QTest::newRow("Hilfe") << QStringList{"--help"} << en << 0 << "Usage: sprachdatei COMMAND";
    QTest::newRow("Hilfe deutsch") << QStringList{"--help"} << "de_DE.UTF-8" << 0 << "Aufruf: sprachdatei BEFEHL";
    // Errors in the command line return 2, failures of a command return 1.
    QTest::newRow("ohne Befehl") << QStringList{} << en << 2 << "Command missing";
    QTest::newRow("unbekannter Befehl") << QStringList{"loeschen", datei} << en << 2 << "Unknown command \"loeschen\"";
    QTest::newRow("falsche Option") << QStringList{"export", datei, csv, "--ersetzen"} << en << 2 << "Option --ersetzen does not fit";
    QTest::newRow("anlegen vorhanden") << QStringList{"anlegen", datei} << en << 1 << "already exists";
    QTest::newRow("anlegen vorhanden deutsch") << QStringList{"anlegen", datei} << "de_DE.UTF-8" << 1 << "gibt es schon";
    QTest::newRow("liste") << QStringList{"liste", datei, "Texte", "Sprache"} << en << 0 << "Sprache\t2\tfranzösisch\tfrançais";
    QTest::newRow("export") << QStringList{"export", datei, csv} << en << 0 << "10 rows written";
    // The CSV is exported just before, so importing it unchanged writes no translations.
    QTest::newRow("import unverändert") << QStringList{"import", datei, csv} << en << 0 << "0 translations in 0 rows";
    QTest::newRow("import schlecht") << QStringList{"import", datei, "@SCHLECHT@"} << en << 1 << "line 2: unknown table";
    // The CSV file given as the language file must be refused as no database.
    QTest::newRow("liste keine Datenbank") << QStringList{"liste", "@CSV@", "Texte"} << en << 1 << "is not a language file";
}

void TestSprachdateiBefehle::programm()
{
    QFETCH(QStringList, argumente);
    QFETCH(QString, sprache);
    QFETCH(int, rueckgabe);
    QFETCH(QString, ausgabe);

    // Exported first, so that @CSV@ exists and matches the sample file.
    Befehle::exportiere(m_datei, m_csv, false);
    const QString schlecht = m_ordner.filePath(QStringLiteral("schlecht.csv"));
    schreibe(schlecht, "Tabelle,Gruppe,ID,Feld,Sprache1,Sprache2,Sprache3,Sprache4,Sprache5,Update\nTips,1,2,Text,,,,,,\n");
    for (QString &a : argumente)
        a.replace(QLatin1String("@DATEI@"), m_datei).replace(QLatin1String("@CSV@"), m_csv).replace(QLatin1String("@SCHLECHT@"), schlecht);

    QProcess p;
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    // LANGUAGE and LC_MESSAGES are removed so that LC_ALL alone chooses the language of the
    // messages.
    umgebung.remove(QStringLiteral("LANGUAGE"));
    umgebung.remove(QStringLiteral("LC_MESSAGES"));
    umgebung.insert(QStringLiteral("LC_ALL"), sprache);
    p.setProcessEnvironment(umgebung);
    p.start(QStringLiteral(SPRACHDATEI_PROGRAMM), argumente);
    // A program that hangs fails the test after 60 seconds instead of blocking it.
    QVERIFY2(p.waitForFinished(60000), qPrintable(p.errorString()));
    // Standard output and standard error are joined, so the expected text may come from either.
    const QString text = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    // Checked before the exit code, so a crash is reported as a crash and not as a wrong return
    // value.
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QVERIFY2(text.contains(ausgabe), qPrintable(text));
    QCOMPARE(p.exitCode(), rueckgabe);
}

QTEST_GUILESS_MAIN(TestSprachdateiBefehle)
#include "tst_sprachdateibefehle.moc"
