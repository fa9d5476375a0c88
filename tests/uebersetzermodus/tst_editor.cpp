// The translator's editor: its checks, a save with the exchange import's
// rules, the undo of the last save, a file that may not be written, and the
// dialog translated into the five languages.

#include "spr.h"
#include "lexaro/store/sprachdatei.h"
#include "lexaro/uebersetzermodus/editordialog_p.h"
#include "lexaro/uebersetzermodus/zeilenmodell_p.h"
#include "platform/datenbank/datenbank.h"
#include "tools/sprachdatei/austausch/austausch.h"
#include "tools/sprachdatei/sprachdateibauer.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>

namespace {

// Opens its own read-only connection for each query, so it sees what the editor has committed. It
// returns the value of the first column of the first row, or a null QVariant when the query yields
// no row.
QVariant feld(const QString &pfad, const QString &sql, const QVariantList &parameter = {})
{
    auto db = Datenbank::Datei::Oeffne(pfad, Datenbank::Datei::Zugriff::NurLesen);
    auto s = db->OpenSnapshot(sql, parameter);
    return s->Eof() ? QVariant() : s->Fields(s->FeldNamen().first()).Wert();
}

// Runs `tat` as the user "nobody" in a child process: its result, or -1.
int alsNobody(const std::function<int()> &tat)
{
    // The test is skipped when there is no such user, or when that user is uid 0, because a root
    // child could write the file anyway.
    const passwd *eintrag = ::getpwnam("nobody");
    if (!eintrag || eintrag->pw_uid == 0)
        return -1;
    // The child drops its supplementary groups and its gid before its uid. After setuid it could
    // no longer change its groups. _exit leaves the child without running the parent's exit
    // handlers.
    const pid_t kind = ::fork();
    if (kind == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(eintrag->pw_gid) != 0 || ::setuid(eintrag->pw_uid) != 0
            || ::geteuid() == 0)
            ::_exit(255);
        ::_exit(tat());
    }
    // Exit status 255 is kept for a failed setup, so `tat` must answer 0 to 254. A failed fork, a
    // failed wait and a child ended by a signal all become -1, as a failed setup does.
    int status = 0;
    if (kind < 0 || ::waitpid(kind, &status, 0) != kind || !WIFEXITED(status) || WEXITSTATUS(status) == 255)
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

// Each test builds a fresh store with baue in the temporary folder. cleanup closes the store again
// so the next build can remove the file.
class TestEditor : public QObject
{
    Q_OBJECT

    QTemporaryDir m_ordner;
    // Path of the store that baue writes.
    QString m_pfad;
    // The INI that points Spr at the temporary folder and at the store named Test.
    QString m_ini;

    // Closes the open store first, because the file and its side files are removed and rebuilt
    // here.
    void baue(bool saat = false)
    {
        Lexaro::SchliesseSprachdatei();
        m_pfad = m_ordner.filePath("TestSpr.MDB");
        // Removes the write-ahead journal files too, so nothing of an earlier build stays beside
        // the new file.
        for (const char *endung : {"", "-wal", "-shm"})
            QFile::remove(m_pfad + endung);
        Tervani::SprachdateiBauer bauer(m_pfad);
        // One Bildschirm row with three captions, two tooltips, help number 17 and Update mark 2;
        // speichernUndRueckgaengig checks the last two through the model.
        bauer.bildschirm("frmTest", "LABEL1", {"&Name", "&Nom", "&Nome"}, {"Der Name", "Le nom"}, {17}, std::nullopt, 2);
        bauer.bildschirm("frmTest", "FormName", {"Test", "Essai"});
        bauer.meldung("MSG", "100", {"Datei $$$$$ fehlt", "Fichier $$$$$ manquant"}, {"Achtung"});
        bauer.speichern();
        if (saat)
            Tervani::Austausch::saeen(m_pfad);
        m_ini = m_ordner.filePath("Test.ini");
        QFile f(m_ini);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The INI names the folder and the store name Test that Spr::sInit reads.
        f.write(QString("[Sprache]\nPfad=%1\nName=Test\nAktualisieren=0\n").arg(m_ordner.path()).toUtf8());
    }

private slots:
    // Runs after every test, a failed one included, so no test leaves the store open.
    void cleanup() { Lexaro::SchliesseSprachdatei(); }

    // The checks of the exchange import, on a Bildschirm caption, a message and a general command.
    void pruefung_data()
    {
        QTest::addColumn<QString>("tabelle");
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("gruppe");
        QTest::addColumn<QString>("deutsch");
        QTest::addColumn<QString>("uebersetzung");
        // The number of findings marked as errors, then the number of the others, counted by
        // pruefung.
        QTest::addColumn<int>("fehler");
        QTest::addColumn<int>("warnungen");

        QTest::newRow("in Ordnung") << "Bildschirm" << "Caption" << "frmTest" << "&Name" << "&Nom" << 0 << 0;
        // An empty translation yields no finding, even though the German has a placeholder.
        QTest::newRow("leer prüft nichts") << "Meldung" << "Text" << "MSG" << "Datei $$$$$" << "" << 0 << 0;
        QTest::newRow("Platzhalter verloren") << "Meldung" << "Text" << "MSG" << "Datei $$$$$ fehlt" << "Fichier manquant" << 1 << 0;
        QTest::newRow("Platzhalter zuviel") << "Texte" << "Text" << "Texte" << "Text" << "$$$$$ $$$$$" << 1 << 0;
        // 129 characters: one more than the width of 128 that pruefung passes for the Titel field.
        QTest::newRow("zu breit") << "Meldung" << "Titel" << "MSG" << "Achtung" << QString(129, 'x') << 1 << 0;
        QTest::newRow("Steuerzeichen") << "Texte" << "Text" << "Texte" << "Text" << QString("Te\x01xt") << 1 << 0;
        // A CR LF pair that the German also has does not count as a control character.
        QTest::newRow("Zeilenumbruch erlaubt") << "Texte" << "Text" << "Texte" << "a\r\nb" << "a\r\nb" << 0 << 0;
        // The German has no marker, so "$Nom" is an error.
        QTest::newRow("Beschriftungsmarke") << "Bildschirm" << "Caption" << "frmTest" << "Name" << "$Nom" << 1 << 0;
        // A missing & shortcut is only a warning, not an error.
        QTest::newRow("Tastenkürzel fehlt") << "Bildschirm" << "Caption" << "frmTest" << "&Name" << "Nom" << 0 << 1;
        QTest::newRow("Tastenkürzel des Befehls") << "Texte" << "Text" << "CommandAllgemein" << "&OK" << "OK" << 0 << 1;
        // The same text as the row before, but a tooltip gets no shortcut check.
        QTest::newRow("Tooltip ohne Kürzelprüfung") << "Bildschirm" << "Tooltip" << "frmTest" << "&Name" << "Nom" << 0 << 0;
    }
    void pruefung()
    {
        QFETCH(QString, tabelle);
        QFETCH(QString, feld);
        QFETCH(QString, gruppe);
        QFETCH(QString, deutsch);
        QFETCH(QString, uebersetzung);
        // Titel is checked against 128 characters and every other field against 255.
        const int breite = feld == "Titel" ? 128 : 255;
        int fehler = 0, warnungen = 0;
        // Each finding counts once, as an error or as a warning, by its `fehler` flag.
        for (const Lexaro::Befund &b : Lexaro::PruefeUebersetzung(tabelle, feld, breite, gruppe, deutsch, uebersetzung))
            ++(b.fehler ? fehler : warnungen);
        QTEST(fehler, "fehler");
        QTEST(warnungen, "warnungen");
    }

    // A save writes only the changed translation cells, in one transaction,
    // records the translation state, and re-translates the walked form; the
    // undo puts every cell back. The host does not learn: the store is open
    // read-only and the editor writes through a connection of its own.
    void speichernUndRueckgaengig()
    {
        baue();
        {
            // The state is laid on under a connection of its own. That connection closes at the
            // end of the block, before Spr and the model open the file.
            auto db = Datenbank::Datei::Oeffne(m_pfad);
            Tervani::Austausch::legeStandAn(*db);
        }
        QDialog form;
        form.setObjectName("frmTest");
        form.setWindowTitle("Test");
        auto *label = new QLabel("&Name", &form);
        label->setObjectName("Label1");
        label->setToolTip("Der Name");
        Spr spr;
        // sInit answers the language code it took, here 2, and sForm then shows the French
        // caption.
        QCOMPARE(spr.sInit(2, nullptr, m_ini), 2);
        spr.sForm(&form);
        QCOMPARE(label->text(), QString("&Nom"));
        // Counts the texteGeaendert signals sent after the save.
        QSignalSpy gefolgt(&spr, &Spr::texteGeaendert);

        Lexaro::ZeilenModell modell({"Bildschirm", "frmTest", "LABEL1", "Caption"});
        QVERIFY(modell.gefunden());
        QVERIFY2(!modell.nurLesen(), qPrintable(modell.nurLesenGrund()));
        // Two families, caption and tooltip; family 0 holds the captions, in column order from
        // German.
        QCOMPARE(modell.familien().size(), 2);
        QCOMPARE(modell.familien().at(0).texte[0], QString("&Name"));
        QCOMPARE(modell.hilfeNr(), 17);
        QCOMPARE(modell.update(), 2);
        // Language 1 is the German design text; setzeText refuses it and answers false.
        QVERIFY(!modell.setzeText(0, 1, "Vorname"));   // the German design text is not written
        QVERIFY(modell.setzeText(0, 2, "&Nom de famille"));
        // Family 1 is the tooltip, language 4.
        QVERIFY(modell.setzeText(1, 4, "The name"));
        QVERIFY(modell.geaendert());
        QString fehler;
        QVERIFY2(modell.speichere(&fehler), qPrintable(fehler));

        // Reads one column of the LABEL1 row over a fresh read-only connection.
        auto zelle = [&](const char *spalte) {
            return feld(m_pfad, QString("SELECT \"%1\" FROM Bildschirm WHERE Gruppe = 'frmTest' AND ID = 'LABEL1'").arg(spalte));
        };
        QCOMPARE(zelle("Caption_2").toString(), QString("&Nom de famille"));
        QCOMPARE(zelle("Tooltip_4").toString(), QString("The name"));
        // Cells that were not edited keep their content.
        QCOMPARE(zelle("Caption_1").toString(), QString("&Name"));
        QCOMPARE(zelle("Caption_3").toString(), QString("&Nome"));
        // The save leaves the Update mark at 2.
        QCOMPARE(zelle("Update").toInt(), 2);
        // The state row of the French caption is marked finished. The English tooltip records as
        // its source the German it was translated from.
        QCOMPARE(feld(m_pfad, "SELECT Fertig FROM Uebersetzungsstand WHERE Gruppe = 'frmTest' AND ID = 'LABEL1' "
                              "AND Feld = 'Caption' AND Sprache = 2").toInt(), 1);
        QCOMPARE(feld(m_pfad, "SELECT Quelle FROM Uebersetzungsstand WHERE Gruppe = 'frmTest' AND ID = 'LABEL1' "
                              "AND Feld = 'Tooltip' AND Sprache = 4").toString(), QString("Der Name"));
        // The re-translation comes through the event loop, so the test waits for the signal before
        // it reads the label.
        QTRY_VERIFY(gefolgt.count() >= 1);
        QCOMPARE(label->text(), QString("&Nom de famille"));

        QVERIFY(modell.kannRueckgaengig());
        // The undo sets the tooltip cell back to null, as it was, and removes the state row the
        // save wrote.
        QVERIFY2(modell.rueckgaengig(&fehler), qPrintable(fehler));
        QCOMPARE(zelle("Caption_2").toString(), QString("&Nom"));
        QVERIFY(zelle("Tooltip_4").isNull());
        QVERIFY(feld(m_pfad, "SELECT Fertig FROM Uebersetzungsstand WHERE Gruppe = 'frmTest' AND ID = 'LABEL1' "
                             "AND Feld = 'Caption' AND Sprache = 2").isNull());
        QTRY_COMPARE(label->text(), QString("&Nom"));
        // The undo is kept for one step only; a second call fails.
        QVERIFY(!modell.kannRueckgaengig());
        QVERIFY(!modell.rueckgaengig());
    }

    // A save calls the translation finished from the current German even
    // where the row's Update mark says the German changed and the file had
    // no state yet; the other translations keep what the mark says of them.
    void speichernTrotzUpdateMarke()
    {
        baue();
        Spr spr;
        QCOMPARE(spr.sInit(2, nullptr, m_ini), 2);
        Lexaro::ZeilenModell modell({"Bildschirm", "frmTest", "LABEL1", "Caption"});
        // Update mark 2 comes from baue and was never cleared.
        QCOMPARE(modell.update(), 2);
        QVERIFY(modell.setzeText(0, 2, "&Nom de famille"));
        QString fehler;
        QVERIFY2(modell.speichere(&fehler), qPrintable(fehler));
        // Closes the store that Spr and the model used before the state is read over a fresh
        // connection.
        Lexaro::SchliesseSprachdatei();

        auto db = Datenbank::Datei::Oeffne(m_pfad);
        QHash<QString, Tervani::Austausch::Stand> stand;
        // Reads the entries of language 2 and keeps those of LABEL1, keyed by field.
        for (const Tervani::Austausch::Eintrag &e : Tervani::Austausch::leseEintraege(*db, 2)) {
            if (e.gruppe == "frmTest" && e.id == "LABEL1")
                stand.insert(e.feld, e.stand);
        }
        db->Close();
        // The default is Offen, so a missing entry fails this comparison.
        QCOMPARE(int(stand.value("Caption", Tervani::Austausch::Stand::Offen)), int(Tervani::Austausch::Stand::Fertig));
        // The tooltip was not edited and keeps Pruefen, as the Update mark set it.
        QCOMPARE(int(stand.value("Tooltip", Tervani::Austausch::Stand::Offen)), int(Tervani::Austausch::Stand::Pruefen));
    }

    // The findings and the reasons for not saving are in the editor's language.
    void befundeUebersetzt()
    {
        baue(true);
        Spr spr;
        QCOMPARE(spr.sInit(2, nullptr, m_ini), 2);
        Lexaro::EditorDialog dialog({"Bildschirm", "frmTest", "LABEL1", "Caption"}, {}, &spr);
        auto *befunde = dialog.findChild<QLabel *>("Label_Befunde");
        // A save with no edit puts the reason in the findings label, in French because sInit chose
        // language 2.
        dialog.findChild<QPushButton *>("Command_Speichern")->click();
        QCOMPARE(befunde->text(), QString::fromUtf8("Rien n'a été modifié."));
        QLineEdit *franzoesisch = dialog.feld(0, 2);
        // Home, then Delete, removes the leading & of "&Nom" and leaves "Nom", which brings the
        // missing-shortcut warning.
        QTest::keyClick(franzoesisch, Qt::Key_Home);
        QTest::keyClick(franzoesisch, Qt::Key_Delete);
        QCOMPARE(franzoesisch->text(), QString("Nom"));
        QVERIFY2(befunde->text().contains(QString::fromUtf8("le raccourci clavier du texte allemand manque")),
                 qPrintable(befunde->text()));
        QVERIFY(!befunde->text().contains(QString::fromUtf8("Tastenkürzel")));
    }

    // A finding of an error keeps the row from being saved; nothing is written.
    void fehlerSpeichertNichts()
    {
        baue();
        // Opens the store directly, without Spr, so the model reads it with no host.
        QVERIFY(Lexaro::OeffneSprachdatei(m_pfad, QString(), QString()));
        Lexaro::ZeilenModell modell({"Meldung", "MSG", "100", "Text"});
        QVERIFY(modell.gefunden());
        // Dropping the $$$$$ placeholder is an error, so hatFehler turns true before any save.
        QVERIFY(modell.setzeText(0, 2, "Fichier manquant"));
        QVERIFY(modell.hatFehler());
        QString fehler;
        QVERIFY(!modell.speichere(&fehler));
        QVERIFY(!fehler.isEmpty());
        // The cell still holds the placeholder text that baue wrote.
        QCOMPARE(feld(m_pfad, "SELECT Text_2 FROM Meldung WHERE ID = '100'").toString(), QString("Fichier $$$$$ manquant"));
        // A refused save leaves nothing to undo.
        QVERIFY(!modell.kannRueckgaengig());
    }

    // A file the user may not write opens the editor read-only and says why;
    // nothing can be saved.
    void nurLesbareDatei()
    {
        baue();
        // The folder becomes 0755: others may enter and read it, but may not create files in it.
        QVERIFY(QFile::setPermissions(m_ordner.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                           | QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup
                                                           | QFile::ExeGroup));
        // The store becomes 0644, so it can be read but not written by nobody.
        QVERIFY(QFile::setPermissions(m_pfad, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::ReadGroup));
        // The path is copied into the lambda, which runs in the forked child. Answers 10 to 17
        // name the step that failed, and 0 means every check passed.
        const QString pfad = m_pfad;
        const int ergebnis = alsNobody([pfad] {
            if (!Lexaro::OeffneSprachdatei(pfad, QString(), QString()))
                return 10;
            Lexaro::ZeilenModell modell({"Bildschirm", "frmTest", "LABEL1", "Caption"});
            if (!modell.gefunden())
                return 11;
            if (modell.sperre() != Lexaro::ZeilenModell::Sperre::Schreibgeschuetzt)
                return 12;
            if (!modell.nurLesenGrund().contains(pfad))
                return 13;
            if (modell.setzeText(0, 2, "Autre") || modell.speichere())
                return 14;
            Lexaro::EditorDialog dialog({"Bildschirm", "frmTest", "LABEL1", "Caption"}, {}, nullptr);
            if (!dialog.feld(0, 2)->isReadOnly())
                return 15;
            if (dialog.findChild<QPushButton *>("Command_Speichern")->isEnabled())
                return 16;
            if (!dialog.findChild<QLabel *>("Label_NurLesen")->text().contains(QString::fromUtf8("schreibgeschützt")))
                return 17;
            Lexaro::SchliesseSprachdatei();
            return 0;
        });
        // -1 covers a missing user, a run as root, and a failed fork or wait.
        if (ergebnis == -1)
            QSKIP("the user nobody is not available");
        QCOMPARE(ergebnis, 0);
        // The parent reads the file again: the French caption is still the one baue wrote.
        QCOMPARE(feld(m_pfad, "SELECT Caption_2 FROM Bildschirm WHERE ID = 'LABEL1'").toString(), QString("&Nom"));
    }

    // The dialog is translated by the walk like every dialog of the library, in each language.
    void dialogInFuenfSprachen_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("speichern");
        QTest::addColumn<QString>("titel");
        QTest::newRow("deutsch") << 1 << "&Speichern" << QString::fromUtf8("Text übersetzen");
        QTest::newRow("französisch") << 2 << "&Enregistrer" << "Traduire le texte";
        QTest::newRow("italienisch") << 3 << "&Salva" << "Traduci il testo";
        QTest::newRow("englisch") << 4 << "&Save" << "Translate text";
        // Code 5 shows the German texts of the dialog.
        QTest::newRow("fünfte: Deutsch") << 5 << "&Speichern" << QString::fromUtf8("Text übersetzen");
    }
    void dialogInFuenfSprachen()
    {
        QFETCH(int, code);
        baue(true);
        Spr spr;
        // sInit answers the code it was given for each of the five languages.
        QCOMPARE(spr.sInit(code, nullptr, m_ini), code);
        Lexaro::EditorDialog dialog({"Bildschirm", "frmTest", "LABEL1", "Caption"}, {}, &spr);
        QTEST(dialog.findChild<QPushButton *>("Command_Speichern")->text(), "speichern");
        QTEST(dialog.windowTitle(), "titel");
        // The field holds the stored French caption, whatever language the editor's own texts are
        // in.
        QCOMPARE(dialog.feld(0, 2)->text(), QString("&Nom"));
        // The origin label joins table, group and id with " / ".
        QCOMPARE(dialog.findChild<QLabel *>("Label_HerkunftWert")->text(), QString("Bildschirm / frmTest / LABEL1"));
        // Nothing of what the dialog shows was learned as German.
        QVERIFY(feld(m_pfad, "SELECT COUNT(*) FROM Bildschirm WHERE Caption_1 LIKE '%frmTest%'").toInt() == 0);
    }
};

// A QApplication, not a QCoreApplication, because the tests build widgets.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestEditor test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_editor.moc"
