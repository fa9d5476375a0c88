// Screen text lookup: what reaches the host in each case, the caption
// markers, learning new and changed rows with borrowed translations, and keys
// that share their first 50 characters.

#include "datei.h"

#include "lexaro/store/bildschirm.h"

#include <QCoreApplication>

using Probe::texte;

namespace {

// Fills the test language file with eight screen rows, the count wasAnkommt checks to show that a
// lookup without learning adds none. Each call gives the group, the row key, the captions by
// language, then optionally the tool tips and the help numbers by language.
void fuelleGrundbestand(Tervani::SprachdateiBauer &b)
{
    // Help numbers by language are 500, 0, 0, 700. Language 2 gets 500. Language 4 gets 700. There
    // are only two tool tips, so language 4 falls back to the German "Speichert".
    b.bildschirm("frmHaupt", "BUTTON1", texte({"Speichern", "Enregistrer", "Salva", "Save"}),
                 texte({"Speichert", "Enregistre"}), {500, 0, 0, 700});
    // Caption_2 is empty, so language 2 gets the German "Datei" from column 1.
    b.bildschirm("frmHaupt", "COMMAND1", texte({"Datei", ""}));
    b.bildschirm("frmHaupt", "LABEL1", texte({"Druck"}), texte({"Druckt"}));
    // The key carries the column suffix "--2--", so a lookup of LISTVIEW1 with column 2 finds this
    // row.
    b.bildschirm("frmHaupt", "LISTVIEW1--2--", texte({"Betrag", "Montant"}), {}, {}, 2);
    // A tool bar button's row key is the bar's name and the button key, joined as
    // "TOOLBAR1--Neu--".
    b.bildschirm("frmHaupt", "TOOLBAR1--Neu--", texte({"Neu", "Nouveau"}), texte({"Neue Datei", "Nouveau fichier"}));
    // This row has a fifth caption, so lerntNeueZeile can show that borrowing stops at language 4.
    b.bildschirm("frmAlt", "ABBRECHEN", texte({"Abbrechen", "Annuler", "Annulla", "Cancel", "Abbruch5"}),
                 texte({"Bricht ab", "Interrompt", "Interrompe", "Cancels"}));
    // The quote in the German text shows that borrowing matches such texts too.
    b.bildschirm("frmAlt", "KUNDE", texte({"Kunde's Wahl", "Choix du client"}));
    b.bildschirm("frmAlt", "OEFFNEN", texte({"Oeffnen", "Ouvrir"}), {}, {}, std::nullopt, 1);
}

// Keys made from this prefix differ only after character 50.
const QString Lang = QStringLiteral("ABCDEFGHIJ_ABCDEFGHIJ_ABCDEFGHIJ_ABCDEFGHIJ_ABCDEF");   // 50 characters

} // namespace

class TestBildschirmText : public QObject
{
    Q_OBJECT

private slots:
    // "code" is the language asked for; "mitTooltip" turns tool tips on; "spalte" -1 means no
    // column suffix; "schluessel" is a tool bar button key.
    void wasAnkommt_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("mitTooltip");
        QTest::addColumn<QString>("gruppe");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<int>("hilfe");
        QTest::addColumn<int>("spalte");
        QTest::addColumn<QString>("schluessel");
        QTest::addColumn<bool>("auchDeutsch");
        QTest::addColumn<QString>("captionErwartet");
        QTest::addColumn<QString>("tooltipErwartet");
        QTest::addColumn<int>("hilfeErwartet");

        QTest::newRow("Zeile, Sprache 2") << 2 << true << "frmHaupt" << "BUTTON1" << "Speichern" << "Speichert" << 0 << -1 << "" << false
                                          << "Enregistrer" << "Enregistre" << 500;
        // Tool tip and help come from language 4 where they are set, else from German: "Speichert"
        // and 700.
        QTest::newRow("Zeile, Sprache 4: Tooltip und Hilfe aus Spalte 4 oder 1")
            << 4 << true << "frmHaupt" << "BUTTON1" << "Speichern" << "x" << 0 << -1 << "" << false << "Save" << "Speichert" << 700;
        QTest::newRow("Zeile, leere Caption_2: Spalte 1") << 2 << false << "frmHaupt" << "COMMAND1" << "Datei" << "" << 0 << -1 << "" << false
                                                         << "Datei" << "" << 0;
        QTest::newRow("Zeile, Sprache 3 ohne Tooltip_3, Tooltip aus") << 3 << false << "frmHaupt" << "LABEL1" << "Druck" << "" << 0 << -1 << "" << false
                                                                      << "Druck" << "Druckt" << 0;
        // Language 1 without auchDeutsch returns the host's own texts, while the help number 500
        // still comes from the row.
        QTest::newRow("Sprache 1 ohne auchDeutsch: eigene Texte")
            << 1 << true << "frmHaupt" << "BUTTON1" << "Sichern" << "mein Tipp" << 0 << -1 << "" << false << "Sichern" << "mein Tipp" << 500;
        QTest::newRow("Sprache 1, Tooltip aus: leer") << 1 << false << "frmHaupt" << "LABEL1" << "Druck" << "Druckt" << 0 << -1 << "" << false
                                                      << "Druck" << "" << 0;
        QTest::newRow("Sprache 1 mit auchDeutsch: Spalte 1") << 1 << false << "frmHaupt" << "BUTTON1" << "Sichern" << "" << 0 << -1 << "" << true
                                                             << "Speichern" << "Speichert" << 500;
        // The "$$" marker is stripped and the text trimmed in any language, so "Summe" stays. The
        // tool tip and help still come from the row.
        QTest::newRow("$$ bleibt in jeder Sprache") << 2 << false << "frmHaupt" << "BUTTON1" << "$$ Summe " << "" << 0 << -1 << "" << false
                                                    << "Summe" << "Enregistre" << 500;
        // "$" empties the caption. With the tool tip empty and help 0, nothing is looked up, so
        // even with tool tips on, both stay empty.
        QTest::newRow("$ leert, ohne Tooltip und Hilfe keine Suche") << 2 << true << "frmHaupt" << "BUTTON1" << "$31" << "" << 0 << -1 << "" << false
                                                                      << "" << "" << 0;
        QTest::newRow("£ wie ohne") << 2 << false << "frmHaupt" << "BUTTON1" << QString::fromUtf8("£Speichern") << "" << 0 << -1 << "" << false
                                    << "Enregistrer" << "Enregistre" << 500;
        QTest::newRow("Name ohne Rücksicht auf Groß und klein") << 2 << false << "FRMHAUPT" << "button1" << "Speichern" << "" << 0 << -1 << "" << false
                                                                << "Enregistrer" << "Enregistre" << 500;
        // Without a row, caption, tool tip and help are left as the host passed them.
        QTest::newRow("keine Zeile, Tooltip an") << 2 << true << "frmHaupt" << "NEU9" << "Neu" << "Tipp" << 3 << -1 << "" << false
                                                 << "Neu" << "Tipp" << 3;
        QTest::newRow("keine Zeile, Tooltip aus") << 2 << false << "frmHaupt" << "NEU9" << "Neu" << "Tipp" << 3 << -1 << "" << false
                                                  << "Neu" << "" << 3;
        QTest::newRow("leere Gruppe") << 2 << true << "" << "BUTTON1" << "Speichern" << "Tipp" << 0 << -1 << "" << false
                                      << "Speichern" << "Tipp" << 0;
        QTest::newRow("leerer Name") << 2 << false << "frmHaupt" << "" << "Speichern" << "Tipp" << 0 << -1 << "" << false
                                     << "Speichern" << "" << 0;
        // Column 2 turns LISTVIEW1 into the key LISTVIEW1--2--.
        QTest::newRow("Spalte 2") << 2 << false << "frmHaupt" << "LISTVIEW1" << "???" << "" << 0 << 2 << "" << true
                                  << "Montant" << "" << 0;
        QTest::newRow("Spalte 2, Sprache 1 aus der Datei") << 1 << false << "frmHaupt" << "LISTVIEW1" << "???" << "" << 0 << 2 << "" << true
                                                           << "Betrag" << "" << 0;
        QTest::newRow("Spalte -1: kein Zusatz") << 2 << false << "frmHaupt" << "LISTVIEW1" << "???" << "" << 0 << -1 << "" << true
                                                << "???" << "" << 0;
        // The key "Neu" with TOOLBAR1 finds TOOLBAR1--Neu--.
        QTest::newRow("Knopf der Leiste") << 2 << false << "frmHaupt" << "TOOLBAR1" << "Neu" << "Neue Datei" << 0 << -1 << "Neu" << false
                                          << "Nouveau" << "Nouveau fichier" << 0;
    }
    void wasAnkommt()
    {
        Probe::Datei datei(fuelleGrundbestand);
        QFETCH(int, code);
        QFETCH(bool, mitTooltip);
        QFETCH(QString, gruppe);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, tooltip);
        QFETCH(int, hilfe);
        QFETCH(int, spalte);
        QFETCH(QString, schluessel);
        QFETCH(bool, auchDeutsch);
        // The help number is passed by reference as qint32, so the int from the table is copied
        // into a variable the call may change.
        qint32 h = hilfe;
        // The second argument false keeps the call from writing to the file, which the row count
        // afterwards confirms.
        Lexaro::SucheBildschirmText(code, false, mitTooltip, gruppe, name, caption, tooltip, h, spalte, schluessel,
                                    auchDeutsch);
        QTEST(caption, "captionErwartet");
        QTEST(tooltip, "tooltipErwartet");
        QTEST(int(h), "hilfeErwartet");
        QCOMPARE(datei.zeilen("Bildschirm"), 8);   // nothing learned
    }

    // Without a language file, caption and help stay, but with tool tips off the tool tip is still
    // emptied.
    void ohneDatei()
    {
        QString caption = "Speichern", tip = "Tipp";
        qint32 h = 4;
        Lexaro::SucheBildschirmText(2, true, false, "frmHaupt", "BUTTON1", caption, tip, h);
        QCOMPARE(caption, QString("Speichern"));
        QCOMPARE(tip, QString());
        QCOMPARE(h, 4);
    }

    // A new row borrows the translations of a row with the same German text,
    // also when the text holds a quote.
    void lerntNeueZeile_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<QString>("captionErwartet");   // language 4, at once
        QTest::addColumn<QVariant>("caption4");
        QTest::addColumn<QVariant>("tooltip4");
        QTest::addColumn<QVariant>("tooltip1");
        // "Abbrechen" matches ABBRECHEN, which lends Caption_4 "Cancel" and Tooltip_4 "Cancels".
        // The own tool tip is not stored as Tooltip_1.
        QTest::newRow("Caption leiht Caption und Tooltip") << "Abbrechen" << "Mein Tipp" << "Cancel" << QVariant("Cancel")
                                                           << QVariant("Cancels") << QVariant("");
        // KUNDE has no fourth caption, so an empty Caption_4 is copied and the German text is
        // returned.
        QTest::newRow("Anführungszeichen") << "Kunde's Wahl" << "" << "Kunde's Wahl" << QVariant("") << QVariant("") << QVariant("");
        QTest::newRow("nichts zu leihen") << "Unbekannt" << "" << "Unbekannt" << QVariant() << QVariant() << QVariant("");
        // A "$$" caption borrows nothing. The tool tip "Bricht ab" matches ABBRECHEN's, lends
        // "Cancels" and is stored as Tooltip_1, while Caption_1 stays empty.
        QTest::newRow("$$: nur der Tooltip") << "$$Summe" << "Bricht ab" << "Summe" << QVariant() << QVariant("Cancels")
                                             << QVariant("Bricht ab");
    }
    // frmNeu/KNOPF has no row. With learning on, the call adds one with Update 1 and the passed
    // help 77 as HelpID_1. It returns the borrowed language 4 caption at once, or the German one
    // where the borrowed caption is empty or missing.
    void lerntNeueZeile()
    {
        Probe::Datei datei(fuelleGrundbestand);
        QFETCH(QString, caption);
        QFETCH(QString, tooltip);
        qint32 h = 77;
        Lexaro::SucheBildschirmText(4, true, true, "frmNeu", "KNOPF", caption, tooltip, h);
        QTEST(caption, "captionErwartet");
        QCOMPARE(h, 77);
        QCOMPARE(datei.feld("Bildschirm", "frmNeu", "KNOPF", "Update").toInt(), 1);
        QCOMPARE(datei.feld("Bildschirm", "frmNeu", "KNOPF", "HelpID_1").toInt(), 77);
        QTEST(datei.feld("Bildschirm", "frmNeu", "KNOPF", "Caption_4"), "caption4");
        QTEST(datei.feld("Bildschirm", "frmNeu", "KNOPF", "Tooltip_4"), "tooltip4");
        QTEST(datei.feld("Bildschirm", "frmNeu", "KNOPF", "Tooltip_1"), "tooltip1");
        QVERIFY(!datei.feld("Bildschirm", "frmNeu", "KNOPF", "Caption_5").isValid());   // only 2 to 4 borrowed
        if (QTest::currentDataTag() == QByteArray("Anführungszeichen"))
            QCOMPARE(datei.feld("Bildschirm", "frmNeu", "KNOPF", "Caption_2").toString(), QString("Choix du client"));
        if (QTest::currentDataTag() == QByteArray("$$: nur der Tooltip"))
            QCOMPARE(datei.feld("Bildschirm", "frmNeu", "KNOPF", "Caption_1").toString(), QString());
    }

    void lerntGeaenderteZeile()
    {
        Probe::Datei datei(fuelleGrundbestand);
        // The file holds "Oeffnen". The host's changed German is written to Caption_1, Update
        // becomes 2, and the French translation still shows.
        QString caption = QString::fromUtf8("Öffnen"), tip;
        qint32 h = 0;
        Lexaro::SucheBildschirmText(2, true, false, "frmAlt", "OEFFNEN", caption, tip, h);
        QCOMPARE(caption, QString("Ouvrir"));
        QCOMPARE(datei.feld("Bildschirm", "frmAlt", "OEFFNEN", "Caption_1").toString(), QString::fromUtf8("Öffnen"));
        QCOMPARE(datei.feld("Bildschirm", "frmAlt", "OEFFNEN", "Update").toInt(), 2);

        // All sources equal: nothing written.
        datei.fuehreAus("UPDATE \"Bildschirm\" SET \"Update\" = 0");
        caption = QString::fromUtf8("Öffnen");
        Lexaro::SucheBildschirmText(2, true, false, "frmAlt", "OEFFNEN", caption, tip, h);
        QCOMPARE(datei.feld("Bildschirm", "frmAlt", "OEFFNEN", "Update").toInt(), 0);
    }

    // A new row learned from a caption has no Tooltip_1; the next pass writes it.
    void tooltipImZweitenDurchgang()
    {
        Probe::Datei datei(fuelleGrundbestand);
        // Language 1 returns the host's tool tip in both passes. The first pass creates the row
        // (Update 1), and the second writes Tooltip_1 (Update 2).
        for (int durchgang = 1; durchgang <= 2; ++durchgang) {
            QString caption = "Drucken", tip = "Druckt alles";
            qint32 h = 0;
            Lexaro::SucheBildschirmText(1, true, true, "frmNeu", "DRUCK", caption, tip, h);
            QCOMPARE(tip, QString("Druckt alles"));
        }
        QCOMPARE(datei.feld("Bildschirm", "frmNeu", "DRUCK", "Tooltip_1").toString(), QString("Druckt alles"));
        QCOMPARE(datei.feld("Bildschirm", "frmNeu", "DRUCK", "Update").toInt(), 2);
    }

    void spalteWirdVermerkt()
    {
        Probe::Datei datei(fuelleGrundbestand);
        QString caption = "Datum", tip;
        qint32 h = 0;
        // Column 3 with learning creates the row LISTVIEW1--3-- and stores the column number in
        // its ListView field.
        Lexaro::SucheBildschirmText(1, true, false, "frmHaupt", "LISTVIEW1", caption, tip, h, 3, QString(), true);
        QCOMPARE(datei.feld("Bildschirm", "frmHaupt", "LISTVIEW1--3--", "ListView").toInt(), 3);
        QCOMPARE(datei.feld("Bildschirm", "frmHaupt", "LISTVIEW1--3--", "Caption_1").toString(), QString("Datum"));
    }

    // Two keys with the same first 50 characters share one row: the first one
    // learns it, neither overwrites it, and neither shows the other's translation.
    void langeSchluessel_data()
    {
        QTest::addColumn<QString>("tabelle");
        QTest::newRow("Bildschirm") << "Bildschirm";
        QTest::newRow("Texte") << "Texte";
        QTest::newRow("Meldung") << "Meldung";
    }
    void langeSchluessel()
    {
        QFETCH(QString, tabelle);
        // The file starts empty, so the only row is the one learned here.
        Probe::Datei datei([](Tervani::SprachdateiBauer &) {});
        const QString a = Lang + "_Eins", b = Lang + "_Zwei";
        const QString spalte = tabelle == "Bildschirm" ? "Caption" : "Text";
        auto frage = [&](int code, const QString &schluessel, const QString &deutsch) {
            QString text = deutsch;
            if (tabelle == "Bildschirm") {
                QString tip;
                qint32 h = 0;
                Lexaro::SucheBildschirmText(code, true, false, "frmLang", schluessel, text, tip, h);
            } else if (tabelle == "Texte") {
                Lexaro::SucheText(code, true, "Lang", schluessel, text);
            } else {
                QString titel;
                qint32 h = 0;
                Lexaro::SucheMeldung(code, true, "Lang", schluessel, text, titel, h);
            }
            return text;
        };
        const QString gruppe = tabelle == "Bildschirm" ? "frmLang" : "Lang";
        // Alternating the two keys three times: only the first creates the row, and the second
        // never overwrites its German or its Update count.
        for (int runde = 0; runde < 3; ++runde) {
            frage(1, a, "Erster Text");
            frage(1, b, "Zweiter Text");
        }
        QCOMPARE(datei.zeilen(tabelle), 1);
        QCOMPARE(datei.feld(tabelle, gruppe, Lang, spalte + "_1").toString(), QString("Erster Text"));
        QCOMPARE(datei.feld(tabelle, gruppe, Lang, "Update").toInt(), 1);

        // Every row gets a language 2 text. There is only the shared one.
        datei.fuehreAus(QString("UPDATE \"%1\" SET \"%2_2\" = 'Premier texte'").arg(tabelle, spalte));
        QCOMPARE(frage(2, a, "Erster Text"), QString("Premier texte"));
        // The second key gets its own German back, not the first key's translation.
        QCOMPARE(frage(2, b, "Zweiter Text"), QString("Zweiter Text"));
        QCOMPARE(datei.feld(tabelle, gruppe, Lang, spalte + "_1").toString(), QString("Erster Text"));
        QCOMPARE(datei.feld(tabelle, gruppe, Lang, "Update").toInt(), 1);
    }
};

// No widgets are used, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestBildschirmText)
#include "tst_bildschirmtext.moc"
