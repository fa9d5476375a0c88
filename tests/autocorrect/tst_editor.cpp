// The editor of the auto-correction file: the list file's reading and
// rewriting, and the dialog driven offscreen.

#include "autocorrect/autokorrekturdialog_p.h"
#include "autocorrect/dialogmodell_p.h"
#include "autocorrect/listendatei_p.h"
#include "common/library.h"
#include "spr.h"
#include "tools/sprachdatei/sprachdateibauer.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

using namespace Lexaro::AutoKorrektur;

namespace {

// A UTF-8 list with CR LF endings: two entries and an empty [AutoKorrektur] section. It serves as
// input and also as the expected result of a save without changes.
const QByteArray Beispiel = "[TEXTE]\r\nmfg=Mit freundlichen Gr\xc3\xbcssen\r\nx=y\r\n[AutoKorrektur]\r\n";

// Returns an empty array when the file cannot be opened, so a comparison then fails instead of
// crashing.
QByteArray lies(const QString &pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool schreibe(const QString &pfad, const QByteArray &inhalt)
{
    QFile f(pfad);
    // True only when the file opened and every byte of inhalt was written.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(inhalt) == inhalt.size();
}

// Reads columns 0 and 1 of each top-level row, in list order, as the entries the dialog shows.
QList<Eintrag> eintraegeIn(QTreeWidget *liste)
{
    QList<Eintrag> e;
    for (int i = 0; i < liste->topLevelItemCount(); ++i)
        e.append(Eintrag{liste->topLevelItem(i)->text(0), liste->topLevelItem(i)->text(1)});
    return e;
}

// Types text into a widget as a keyboard does, also characters beyond ASCII.
void tippeIn(QWidget *w, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

// Clicks an entry of the list as the user does.
void klicke(QTreeWidget *liste, int zeile)
{
    QTreeWidgetItem *eintrag = liste->topLevelItem(zeile);
    // QVERIFY returns only from this helper. The failure is still recorded, but the calling test
    // goes on.
    QVERIFY(eintrag);
    // The centre of the row's rectangle, in viewport coordinates. The row has to be laid out, so
    // the dialog must be shown first.
    const QRect ort = liste->visualItemRect(eintrag);
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, Qt::NoModifier, ort.center());
}

// The dialog's controls by their names.
struct Form {
    // Looks up the controls by object name. A missing name leaves a null pointer that the tests
    // then use without checking.
    explicit Form(AutoKorrekturDialog &d)
        : dialog(d)
    {
        liste = d.findChild<QTreeWidget *>(QStringLiteral("ListView_Auswahl"));
        ersetzen = d.findChild<QLineEdit *>(QStringLiteral("Text_Ersetzen"));
        durch = d.findChild<QLineEdit *>(QStringLiteral("Text_Durch"));
        zweiGross = d.findChild<QCheckBox *>(QStringLiteral("Check_ZweiGross"));
        gross = d.findChild<QCheckBox *>(QStringLiteral("Check_Gross"));
        capsLock = d.findChild<QCheckBox *>(QStringLiteral("Check_CapsLock"));
    }
    void druecke(const char *name)
    {
        // fromUtf8, because some button names, such as Command_Hinzufügen, are not ASCII.
        auto *knopf = dialog.findChild<QPushButton *>(QString::fromUtf8(name));
        QVERIFY2(knopf, name);
        QTest::mouseClick(knopf, Qt::LeftButton);
    }
    void tippe(QLineEdit *feld, const QString &text)
    {
        // Clears the field first, so the typed text replaces what is in it rather than adding to
        // it.
        feld->clear();
        tippeIn(feld, text);
    }
    AutoKorrekturDialog &dialog;
    QTreeWidget *liste;
    QLineEdit *ersetzen;
    QLineEdit *durch;
    QCheckBox *zweiGross;
    QCheckBox *gross;
    QCheckBox *capsLock;
};

// Stands for Spr where the dialog needs it: the form translation and the help.
class SprDouble : public QObject
{
    Q_OBJECT
public:
    // Records the name of each form it is asked to translate, so a test can see how often and for
    // which form. It sets help number 77 and relabels the help button, both of which
    // uebersetztUndHilfe checks.
    Q_INVOKABLE bool sForm(QObject *vfrm)
    {
        formen << vfrm->objectName();
        // The walk gives the form its help number.
        vfrm->setProperty("HelpContextID", 77);
        if (auto *knopf = vfrm->findChild<QPushButton *>(QStringLiteral("Command_Hilfe")))
            knopf->setText(QStringLiteral("&Aide"));
        return true;
    }
    // Records each request as "number/kind". When werfen is set it throws, so a test can check
    // that the dialog survives a missing help file.
    Q_INVOKABLE QVariant sHilfeAufrufen(const QVariant &V_HilfeNr, int V_HilfeAufrufArt)
    {
        hilfe << QStringLiteral("%1/%2").arg(V_HilfeNr.toString()).arg(V_HilfeAufrufArt);
        if (werfen)
            throw std::runtime_error("keine Hilfedatei");
        return QVariant();
    }
    QStringList formen;
    QStringList hilfe;
    // Switched on by the test just before pressing F1.
    bool werfen = false;
};

} // namespace

class TstEditor : public QObject
{
    Q_OBJECT

private slots:
    void leseListe_data();
    void leseListe();
    void schreibeListe_data();
    void schreibeListe();
    void formUndPlaetze();
    void uebersetztUndHilfe();
    void beispielBearbeitet();
    void abbruchLaesstDatei();
    void neuerEintragModus();
    void entfernen();
    void fehlendeDateiWirdAngelegt();
    void leererPfadSchreibtNichts();
    void rechteBleiben();
    void auswahlWieGezeigt_data();
    void auswahlWieGezeigt();
    void besitzerBleibt();
    void mutiereAutoKorrektur();
    void mutiereOhneDatei();
    void mutiereMitSprachdatei_data();
    void mutiereMitSprachdatei();
};

void TstEditor::leseListe_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<QStringList>("erwartet");  // word, replacement, word, replacement, ...

    QTest::newRow("Beispiel") << Beispiel << QStringList{"mfg", "Mit freundlichen Grüssen", "x", "y"};
    // A line starting with = is dropped because it has no word; ab= is kept with an empty
    // replacement.
    QTest::newRow("=abc fällt weg, ab= bleibt, a=b")
        << QByteArray("[TEXTE]\n=abc\nab=\na=b\n") << QStringList{"ab", "", "a", "b"};
    // The section header is matched in any letter case, even in the middle of a line. Lines before
    // it are ignored.
    QTest::newRow("Abschnitt in jeder Schreibung, auch in der Zeile")
        << QByteArray("vorher\n; [texte] hier\nw=e\n") << QStringList{"w", "e"};
    QTest::newRow("Wort und Ersatz ungetrimmt") << QByteArray("[TEXTE]\n w = e \n") << QStringList{" w ", " e "};
    QTest::newRow("Gleichheitszeichen im Ersatz") << QByteArray("[TEXTE]\na=b=c\n") << QStringList{"a", "b=c"};
    // Reading stops at the first line that begins with [. A second [TEXTE] section after it is not
    // read.
    QTest::newRow("Ende bei [") << QByteArray("[TEXTE]\na=b\n[x]\nc=d\n[TEXTE]\ne=f\n") << QStringList{"a", "b"};
    // A [ after a leading blank does not end the section; it becomes part of the word.
    QTest::newRow("eingerückte Klammer endet nicht") << QByteArray("[TEXTE]\n [x]=1\n") << QStringList{" [x]", "1"};
    QTest::newRow("ohne Abschnitt") << QByteArray("a=b\n") << QStringList{};
    QTest::newRow("leer") << QByteArray() << QStringList{};
    // These bytes are not valid UTF-8, so they are read as Windows-1252.
    QTest::newRow("Windows-1252") << QByteArray("[TEXTE]\r\ngr\xfc=Gr\xfc\xdf" "e\r\n")
                                  << QStringList{"grü", "Grüße"};
    // A lone CR also separates lines.
    QTest::newRow("nur CR") << QByteArray("[TEXTE]\ra=b\rc=d") << QStringList{"a", "b", "c", "d"};
    // A leading UTF-8 byte order mark is skipped and does not hide the header.
    QTest::newRow("BOM") << QByteArray("\xef\xbb\xbf[TEXTE]\na=\xc3\xa4\n") << QStringList{"a", "ä"};
}

void TstEditor::leseListe()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(QStringList, erwartet);
    QStringList gelesen;
    // Flattened into word, replacement, word, and so on, so a mismatch shows the exact strings.
    for (const Eintrag &e : LeseListe(inhalt))
        gelesen << e.wort << e.ersatz;
    QCOMPARE(gelesen, erwartet);
}

void TstEditor::schreibeListe_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<QStringList>("eintraege");
    QTest::addColumn<QByteArray>("erwartet");

    // A list that is written back unchanged gives byte-identical output.
    QTest::newRow("Beispiel unverändert") << Beispiel << QStringList{"mfg", "Mit freundlichen Grüssen", "x", "y"}
                                          << Beispiel;
    // Lines outside the section are kept, but every line ends in CR LF afterwards and a last CR LF
    // is added. The old entries and the blank line inside [TEXTE] are replaced. The word " neu "
    // is trimmed, while the replacement keeps its blanks.
    QTest::newRow("Zeilen davor und danach mit CR LF")
        << QByteArray("; Kopf \n\n[TEXTE]\nalt=weg\n\n[AutoKorrektur]\nGross=1\n[Z]\r\nk = v")
        << QStringList{" neu ", " Ersatz "}
        << QByteArray("; Kopf \r\n\r\n[TEXTE]\r\nneu= Ersatz \r\n[AutoKorrektur]\r\nGross=1\r\n[Z]\r\nk = v\r\n");
    QTest::newRow("=abc fällt weg") << QByteArray("[TEXTE]\n=abc\nab=\n") << QStringList{"ab", ""}
                                    << QByteArray("[TEXTE]\r\nab=\r\n");
    QTest::newRow("leere Liste") << QByteArray("[TEXTE]\r\na=b\r\n[X]\r\n") << QStringList{}
                                 << QByteArray("[TEXTE]\r\n[X]\r\n");
    // Without a [TEXTE] section, one is appended at the end.
    QTest::newRow("ohne Abschnitt angehängt") << QByteArray("[AutoKorrektur]\nGross=1") << QStringList{"a", "b"}
                                              << QByteArray("[AutoKorrektur]\r\nGross=1\r\n[TEXTE]\r\na=b\r\n");
    // No entries and no section: nothing is appended, only the line endings change.
    QTest::newRow("ohne Abschnitt und Einträge") << QByteArray("[AutoKorrektur]\n") << QStringList{}
                                                 << QByteArray("[AutoKorrektur]\r\n");
    // A Windows-1252 file stays Windows-1252 when every character fits; € becomes \x80.
    QTest::newRow("Windows-1252 bleibt")
        << QByteArray("; M\xfcller\n[TEXTE]\n") << QStringList{"gr\u00fc", "Gr\u00fc\u00dfe \u20ac"}
        << QByteArray("; M\xfcller\r\n[TEXTE]\r\ngr\xfc=Gr\xfc\xdf" "e \x80\r\n");
    // Ω has no Windows-1252 byte, so the whole file, header included, is rewritten as UTF-8.
    QTest::newRow("Windows-1252 wird UTF-8, wenn ein Zeichen fehlt")
        << QByteArray("; M\xfcller\n[TEXTE]\n") << QStringList{"o", "\u03a9"}
        << QByteArray("; M\xc3\xbcller\r\n[TEXTE]\r\no=\xce\xa9\r\n");
    // The word's Windows-1252 bytes would be C3 A4, which reads back as UTF-8 ä. The file is
    // therefore written as UTF-8, so the word reads back as typed.
    QTest::newRow("Windows-1252, das als UTF-8 gelesen würde")
        << QByteArray("[TEXTE]\n\xe4=x\n") << QStringList{"\u00c3\u00a4", "y"}
        << QByteArray("[TEXTE]\r\n\xc3\x83\xc2\xa4=y\r\n");
    QTest::newRow("BOM bleibt") << QByteArray("\xef\xbb\xbf[TEXTE]\n") << QStringList{"a", "\u00e4"}
                                << QByteArray("\xef\xbb\xbf[TEXTE]\r\na=\xc3\xa4\r\n");
    // A word that is empty after trimming, or that starts with [ after trimming, is dropped.
    // "\n[y" becomes " [y" and then "[y", so it is dropped too.
    QTest::newRow("Wörter, die nicht zurückgelesen würden, fallen weg")
        << QByteArray("[TEXTE]\nz=1\n") << QStringList{"  ", "leer", " [x", "Klammer", "\n[y", "Umbruch", "z", "1"}
        << QByteArray("[TEXTE]\r\nz=1\r\n");
    // Each CR LF or lone LF in a replacement becomes one blank, so the entry stays on one line.
    QTest::newRow("Zeilenumbruch im Ersatz wird Blank") << QByteArray("[TEXTE]\n") << QStringList{"a", "b\r\nc\nd"}
                                                        << QByteArray("[TEXTE]\r\na=b c d\r\n");
}

void TstEditor::schreibeListe()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(QStringList, eintraege);
    QFETCH(QByteArray, erwartet);
    QList<Eintrag> liste;
    // Builds pairs from the flat list; an odd last element would be ignored.
    for (qsizetype i = 0; i + 1 < eintraege.size(); i += 2)
        liste.append(Eintrag{eintraege[i], eintraege[i + 1]});
    const QByteArray neu = SchreibeListe(inhalt, liste);
    QCOMPARE(neu, erwartet);
    // What is written reads back as the entries (words trimmed).
    QList<Eintrag> zurueck = LeseListe(neu);
    for (Eintrag &e : liste) {
        // Mirrors what the writer does to a word: newline to blank, then trim.
        e.wort = e.wort.replace(u'\n', u' ').trimmed();
        e.ersatz.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(u'\n', u' ');
    }
    // Removes the entries the writer drops, so both lists should match exactly.
    liste.removeIf([](const Eintrag &e) { return e.wort.isEmpty() || e.wort.startsWith(u'['); });
    QCOMPARE(zurueck, liste);
}

void TstEditor::formUndPlaetze()
{
    // A null Spr and an empty path: the layout is checked without translation or a file.
    AutoKorrekturDialog dialog(nullptr, QString());
    QCOMPARE(dialog.objectName(), QStringLiteral("AutoKorrektur"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Auto Korrektur"));
    QCOMPARE(dialog.size(), QSize(510, 472));
    QVERIFY(dialog.isModal());
    QVERIFY(!(dialog.windowFlags() & Qt::WindowMinMaxButtonsHint));

    struct Platz {
        const char *name;
        QRect ort;
        const char *text;
    };
    // A null text means the text is not checked. The empty string for Frame_Edit checks that its
    // title is empty.
    const Platz plaetze[] = {
        {"Check_ZweiGross", {8, 8, 489, 21}, "&Zwei grosse Buchstaben am Wortanfang korrigieren."},
        {"Check_Gross", {8, 36, 489, 21}, "Ersten &Buchstaben am Satzanfang immer gross schreiben."},
        {"Check_CapsLock", {8, 64, 489, 21}, "&Unbeabsichtigtes Betätigen der Feststelltaste korrigieren."},
        {"Frame_Edit", {8, 92, 489, 338}, ""},
        {"Text_Ersetzen", {12, 36, 103, 21}, nullptr},
        {"Text_Durch", {120, 36, 263, 21}, nullptr},
        {"ListView_Auswahl", {12, 64, 373, 265}, nullptr},
        {"Command_Hinzufügen", {396, 36, 81, 21}, "Hinzu&fügen"},
        {"Command_Uebernehmen", {396, 60, 81, 21}, "&Übernehmen"},
        {"Command_Entfernen", {396, 84, 81, 21}, "&Entfernen"},
        {"Command_Ok", {248, 436, 81, 21}, "&OK"},
        {"Command_Abbrechen", {332, 436, 81, 21}, "&Abbruch"},
        {"Command_Hilfe", {416, 436, 81, 21}, "&Hilfe"},
    };
    for (const Platz &p : plaetze) {
        auto *w = dialog.findChild<QWidget *>(QString::fromUtf8(p.name));
        QVERIFY2(w, p.name);
        QCOMPARE(w->geometry(), p.ort);
        if (p.text) {
            // A group box shows its text in the title property, the other controls in text.
            const QVariant text = w->property(qobject_cast<QGroupBox *>(w) ? "title" : "text");
            QCOMPARE(text.toString(), QString::fromUtf8(p.text));
        }
    }
    auto *standard = dialog.findChild<QPushButton *>(QStringLiteral("Command_Hinzufügen"));
    // Hinzufügen is the default button, so Return in a field adds an entry.
    QVERIFY(standard->isDefault());
    // Both labels share the name Label and differ only in their Index property.
    const QList<QLabel *> labels = dialog.findChildren<QLabel *>(QStringLiteral("Label"));
    QCOMPARE(labels.size(), 2);
    for (QLabel *l : labels) {
        const int index = l->property("Index").toInt();
        QCOMPARE(l->text(), index == 0 ? QStringLiteral("Schlüssel") : QStringLiteral("ersetzen durch"));
        QCOMPARE(l->geometry(), index == 0 ? QRect(12, 19, 100, 13) : QRect(120, 20, 224, 13));
    }
    auto *liste = dialog.findChild<QTreeWidget *>(QStringLiteral("ListView_Auswahl"));
    QVERIFY(liste->isHeaderHidden());
    QCOMPARE(liste->columnCount(), 2);
    QCOMPARE(liste->columnWidth(0), 101);
    QCOMPARE(liste->columnWidth(1), 267);
}

void TstEditor::uebersetztUndHilfe()
{
    SprDouble spr;
    // The constructor asks for the form translation, so the list is checked right after
    // construction.
    AutoKorrekturDialog dialog(&spr, QString());
    // Translated once while loading, before the list is read.
    QCOMPARE(spr.formen, QStringList{"AutoKorrektur"});
    auto *hilfe = dialog.findChild<QPushButton *>(QStringLiteral("Command_Hilfe"));
    QCOMPARE(hilfe->text(), QStringLiteral("&Aide"));
    dialog.show();
    QTest::mouseClick(hilfe, Qt::LeftButton);
    // The help button uses the form's own number 77 with kind 1.
    QCOMPARE(spr.hilfe, QStringList{"77/1"});
    // A control with a number of its own opens its topic; without a help file the dialog stays.
    auto *feld = dialog.findChild<QLineEdit *>(QStringLiteral("Text_Ersetzen"));
    feld->setProperty("HelpContextID", 12);
    feld->setFocus();
    spr.werfen = true;
    // F1 uses the focused control's own number 12, not the form's. The exception thrown for it
    // must not close the dialog.
    QTest::keyClick(feld, Qt::Key_F1);
    QCOMPARE(spr.hilfe, (QStringList{"77/1", "12/1"}));
    QVERIFY(dialog.isVisible());
}

void TstEditor::beispielBearbeitet()
{
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath(QStringLiteral("KolviAuto1.Spr"));
    QVERIFY(schreibe(pfad, Beispiel));

    {
        AutoKorrekturDialog dialog(nullptr, pfad);
        dialog.show();
        Form f(dialog);
        QCOMPARE(eintraegeIn(f.liste), (QList<Eintrag>{{"mfg", "Mit freundlichen Grüssen"}, {"x", "y"}}));
        QVERIFY(!f.zweiGross->isChecked() && !f.gross->isChecked() && !f.capsLock->isChecked());
        // After loading: new-entry mode, empty fields, the focus in the word field, nothing selected.
        QVERIFY(dialog.modell().neuerEintrag);
        QVERIFY(f.ersetzen->text().isEmpty() && f.durch->text().isEmpty());
        QVERIFY(f.liste->selectedItems().isEmpty());

        // OK without changes writes the file back unchanged (options added).
        f.druecke("Command_Ok");
        QVERIFY(dialog.gespeichert());
    }
    // The options are appended under the existing empty [AutoKorrektur] section, in the order
    // ZweiGross, Gross, CapsLock, all 0.
    QCOMPARE(lies(pfad), Beispiel + "ZweiGross=0\r\nGross=0\r\nCapsLock=0\r\n");

    {
        AutoKorrekturDialog dialog(nullptr, pfad);
        dialog.show();
        Form f(dialog);
        // A new entry typed and added with Enter (the default button).
        QTest::keyClicks(f.ersetzen, QStringLiteral("gs"));
        tippeIn(f.durch, QStringLiteral("Grüße"));
        // Return presses the default Hinzufügen, which appends gs as the third row and clears the
        // fields.
        QTest::keyClick(f.durch, Qt::Key_Return);
        QCOMPARE(f.liste->topLevelItemCount(), 3);
        QVERIFY(f.ersetzen->text().isEmpty());
        // Entry x changed: clicked, edited; the second Übernehmen after a click changes it.
        klicke(f.liste, 1);
        QCOMPARE(f.ersetzen->text(), QStringLiteral("x"));
        QCOMPARE(f.durch->text(), QStringLiteral("y"));
        // Still in new-entry mode: the first Übernehmen adds the changed entry anew.
        klicke(f.liste, 1);
        f.tippe(f.durch, QStringLiteral("zett"));
        // Appends x=zett after gs and leaves new-entry mode, as neuerEintragModus shows for the
        // model.
        f.druecke("Command_Uebernehmen");
        klicke(f.liste, 1);
        f.tippe(f.durch, QStringLiteral("ypsilon"));
        // Outside new-entry mode this changes row 1 in place, so x=y becomes x=ypsilon.
        f.druecke("Command_Uebernehmen");
        QTest::mouseClick(f.gross, Qt::LeftButton);
        QTest::mouseClick(f.capsLock, Qt::LeftButton);
        f.druecke("Command_Ok");
        QVERIFY(dialog.gespeichert());
    }
    // Row order traced from above: mfg, x=ypsilon changed in place, gs added by Return, then
    // x=zett appended by the first Übernehmen. Gross and CapsLock were switched on.
    const QByteArray erwartet = "[TEXTE]\r\nmfg=Mit freundlichen Gr\xc3\xbcssen\r\nx=ypsilon\r\ngs=Gr\xc3\xbc\xc3\x9f" "e\r\n"
                                "x=zett\r\n[AutoKorrektur]\r\nZweiGross=0\r\nGross=1\r\nCapsLock=1\r\n";
    QCOMPARE(lies(pfad), erwartet);

    // Read back: the same list and options.
    AutoKorrekturDialog dialog(nullptr, pfad);
    Form f(dialog);
    QCOMPARE(eintraegeIn(f.liste).size(), 4);
    QVERIFY(!f.zweiGross->isChecked() && f.gross->isChecked() && f.capsLock->isChecked());
}

void TstEditor::abbruchLaesstDatei()
{
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath(QStringLiteral("Liste.Spr"));
    // LF endings, an entry without a word and Gross=7 all have to survive a cancel byte for byte;
    // 7 still counts as checked.
    const QByteArray inhalt = "; LF-Zeilen\n[TEXTE]\n=abc\nab=\n[AutoKorrektur]\nGross=7\n";
    QVERIFY(schreibe(pfad, inhalt));
    AutoKorrekturDialog dialog(nullptr, pfad);
    dialog.show();
    Form f(dialog);
    QCOMPARE(eintraegeIn(f.liste), (QList<Eintrag>{{"ab", ""}}));
    QVERIFY(f.gross->isChecked());
    QTest::keyClicks(f.ersetzen, QStringLiteral("neu"));
    f.druecke("Command_Hinzufügen");
    klicke(f.liste, 0);
    f.druecke("Command_Entfernen");
    QTest::mouseClick(f.zweiGross, Qt::LeftButton);
    f.druecke("Command_Abbrechen");
    QVERIFY(!dialog.gespeichert());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(lies(pfad), inhalt);
}

void TstEditor::neuerEintragModus()
{
    DialogModell m;
    m.eintraege = {{"a", "1"}, {"b", "2"}};
    // With empty fields this only enters new-entry mode and adds nothing.
    m.hinzufuegen();
    // Still in new-entry mode after a click: Übernehmen adds a second entry with the same word.
    m.auswahl(1);
    m.textDurch = QStringLiteral("eins");
    m.uebernehmen();
    QCOMPARE(m.eintraege, (QList<Eintrag>{{"a", "1"}, {"b", "2"}, {"a", "eins"}}));
    // aktuellerEintrag and ausgewaehlt both point at the new third row.
    QCOMPARE(m.aktuellerEintrag, 3);
    QCOMPARE(m.ausgewaehlt, 3);
    QVERIFY(!m.neuerEintrag);
    // Now a click and Übernehmen change the clicked entry.
    m.auswahl(2);
    m.textDurch = QStringLiteral("zwei");
    m.uebernehmen();
    QCOMPARE(m.eintraege[1], (Eintrag{"b", "zwei"}));
    // Hinzufügen with a word typed in new-entry mode adds it before clearing.
    m.hinzufuegen();
    m.textErsetzen = QStringLiteral("c");
    m.textDurch = QStringLiteral("3");
    m.hinzufuegen();
    QCOMPARE(m.eintraege.last(), (Eintrag{"c", "3"}));
    QVERIFY(m.neuerEintrag && m.textErsetzen.isEmpty() && m.textDurch.isEmpty() && m.ausgewaehlt == 0);
    // An empty word adds nothing.
    m.textDurch = QStringLiteral("x");
    m.uebernehmen();
    QCOMPARE(m.eintraege.size(), 4);
    // After its entry was removed, Übernehmen outside new-entry mode changes nothing.
    m.neuerEintrag = false;
    m.aktuellerEintrag = 9;
    m.textErsetzen = QStringLiteral("z");
    m.uebernehmen();
    QCOMPARE(m.eintraege.size(), 4);
}

void TstEditor::entfernen()
{
    DialogModell m;
    m.eintraege = {{"a", "1"}, {"b", "2"}};
    // With nothing selected, entfernen removes nothing and keeps the typed word.
    m.textErsetzen = QStringLiteral("x");
    m.entfernen();
    QCOMPARE(m.eintraege.size(), 2);
    QCOMPARE(m.textErsetzen, QStringLiteral("x"));
    // Selects b, the second row. After removing it, the selection moves back to row 1 and the
    // fields are cleared, while neuerEintrag and aktuellerEintrag keep their values.
    m.auswahl(2);
    m.neuerEintrag = true;
    m.entfernen();
    QCOMPARE(m.eintraege, (QList<Eintrag>{{"a", "1"}}));
    QCOMPARE(m.ausgewaehlt, 1);
    QVERIFY(m.textErsetzen.isEmpty() && m.textDurch.isEmpty());
    QVERIFY(m.neuerEintrag);
    QCOMPARE(m.aktuellerEintrag, 2);
    // Removes a, the last row; with the list empty the selection becomes 0.
    m.entfernen();
    QVERIFY(m.eintraege.isEmpty());
    QCOMPARE(m.ausgewaehlt, 0);
}

void TstEditor::fehlendeDateiWirdAngelegt()
{
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath(QStringLiteral("Neu.Spr"));
    // The path does not exist yet; reading it gives an empty list, not an error.
    DialogModell m(pfad);
    m.leseListe();
    QVERIFY(m.eintraege.isEmpty());
    m.eintraege = {{"mfg", "Gruss"}};
    m.gross = true;
    QVERIFY(m.speichereListe());
    // A new file gets [TEXTE], its entries, a blank line, then [AutoKorrektur] with all three
    // options.
    QCOMPARE(lies(pfad), QByteArray("[TEXTE]\r\nmfg=Gruss\r\n\r\n[AutoKorrektur]\r\nZweiGross=0\r\nGross=1\r\nCapsLock=0\r\n"));
    // The engine reads the same file.
    QCOMPARE(Library::LeseIni(QStringLiteral("Texte"), QStringLiteral("MFG"), pfad, QString()), QStringLiteral("Gruss"));
    // No temporary file is left beside it.
    QCOMPARE(QDir(ordner.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Neu.Spr"});
}

void TstEditor::leererPfadSchreibtNichts()
{
    QTemporaryDir ordner;
    const QString vorher = QDir::currentPath();
    // The current folder is pointed at the temporary one, so a file written to a relative or empty
    // path would appear there.
    QDir::setCurrent(ordner.path());
    AutoKorrekturDialog dialog(nullptr, QString());
    dialog.show();
    Form f(dialog);
    QTest::keyClicks(f.ersetzen, QStringLiteral("a"));
    f.druecke("Command_Hinzufügen");
    f.druecke("Command_Ok");
    QVERIFY(!dialog.gespeichert());
    QDir::setCurrent(vorher);
    QVERIFY(QDir(ordner.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

// The entry shown selected is the one Entfernen removes, whether the mouse,
// the keyboard or both selected it; the fields show it.
void TstEditor::auswahlWieGezeigt_data()
{
    QTest::addColumn<bool>("maus");
    QTest::newRow("Klick, dann Pfeil") << true;
    QTest::newRow("nur Tastatur") << false;
}

void TstEditor::auswahlWieGezeigt()
{
    QFETCH(bool, maus);
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath(QStringLiteral("Liste.Spr"));
    QVERIFY(schreibe(pfad, "[TEXTE]\r\nmfg=Mit freundlichen Gr\xc3\xbcssen\r\nx=y\r\nz=w\r\n[AutoKorrektur]\r\n"));
    AutoKorrekturDialog dialog(nullptr, pfad);
    dialog.show();
    // The dialog has to be the active window for keyboard focus and key clicks to reach its
    // controls.
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    Form f(dialog);
    // Waits until some control actually holds the focus before tabbing from it.
    QTRY_VERIFY(QApplication::focusWidget());
    if (maus) {
        klicke(f.liste, 0);
        QCOMPARE(f.ersetzen->text(), QStringLiteral("mfg"));
    } else {
        // Tab through the form to the list.
        for (int i = 0; i < 12 && QApplication::focusWidget() != f.liste; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f.liste);
        // From the list with nothing selected, the first Down selects row 0.
        QTest::keyClick(f.liste, Qt::Key_Down);
        QCOMPARE(f.liste->selectedItems().value(0), f.liste->topLevelItem(0));
        QCOMPARE(f.ersetzen->text(), QStringLiteral("mfg"));
    }
    // Row 0 to row 1 for both paths; the fields follow the selection.
    QTest::keyClick(f.liste, Qt::Key_Down);
    QCOMPARE(f.liste->selectedItems().value(0), f.liste->topLevelItem(1));
    QCOMPARE(f.ersetzen->text(), QStringLiteral("x"));
    QCOMPARE(f.durch->text(), QStringLiteral("y"));
    // Entfernen by the mouse, or by Shift+Tab from the list and the space bar.
    const auto knopf = [&](const char *name) {
        auto *ziel = dialog.findChild<QPushButton *>(QString::fromUtf8(name));
        if (maus) {
            QTest::mouseClick(ziel, Qt::LeftButton);
            return;
        }
        // Backwards with Shift+Backtab, also capped at 12 steps.
        for (int i = 0; i < 12 && QApplication::focusWidget() != ziel; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), ziel);
        // Space presses the focused push button.
        QTest::keyClick(ziel, Qt::Key_Space);
    };
    knopf("Command_Entfernen");
    // The row removed is x, the one shown as selected.
    QCOMPARE(eintraegeIn(f.liste), (QList<Eintrag>{{"mfg", "Mit freundlichen Grüssen"}, {"z", "w"}}));
    knopf("Command_Ok");
    QVERIFY(dialog.gespeichert());
    const QByteArray danach = lies(pfad);
    // On failure, the message prints the file's content.
    QVERIFY2(danach.contains("mfg=Mit freundlichen") && danach.contains("z=w") && !danach.contains("x=y"),
             danach.constData());
}

// Saving in a shared folder keeps the list file's owner, group and mode, as
// the profile service does (needs root to give the file to another user).
void TstEditor::besitzerBleibt()
{
    // Giving a file to another user needs root, so other users skip this test.
    if (::geteuid() != 0)
        QSKIP("only root can give a file to another user");
    QTemporaryDir ordner;
    // The folder is writable by everyone, as a shared folder would be.
    QVERIFY(QFile::setPermissions(ordner.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                     | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                     | QFileDevice::WriteOther | QFileDevice::ExeOther
                                                     | QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                                     | QFileDevice::ExeGroup));
    const QString pfad = ordner.filePath(QStringLiteral("Liste.Spr"));
    QVERIFY(schreibe(pfad, Beispiel));
    const uid_t niemand = 65534;
    const gid_t gruppe = 65534;
    const QByteArray name = QFile::encodeName(pfad);
    // Before saving, the file belongs to another user and group, with mode 0640: owner reads and
    // writes, group reads.
    QCOMPARE(::chown(name.constData(), niemand, gruppe), 0);
    QCOMPARE(::chmod(name.constData(), 0640), 0);

    AutoKorrekturDialog dialog(nullptr, pfad);
    dialog.show();
    Form f(dialog);
    QTest::keyClicks(f.ersetzen, QStringLiteral("neu"));
    QTest::keyClicks(f.durch, QStringLiteral("x"));
    f.druecke("Command_Uebernehmen");
    f.druecke("Command_Ok");
    QVERIFY(dialog.gespeichert());
    QVERIFY(lies(pfad).contains("neu=x\r\n"));
    // Zero-initialised so the fields are defined even before stat fills them.
    struct stat angaben {};
    QCOMPARE(::stat(name.constData(), &angaben), 0);
    QCOMPARE(angaben.st_uid, niemand);
    QCOMPARE(angaben.st_gid, gruppe);
    // The 07777 mask keeps the permission bits plus setuid, setgid and sticky, and drops the
    // file-type bits.
    QCOMPARE(angaben.st_mode & 07777, mode_t(0640));
    // SchreibeIni in the same folder keeps them too.
    QVERIFY(Library::SchreibeIni(QStringLiteral("1"), QStringLiteral("AutoKorrektur"), QStringLiteral("Gross"), pfad));
    QCOMPARE(::stat(name.constData(), &angaben), 0);
    QCOMPARE(angaben.st_uid, niemand);
}

void TstEditor::rechteBleiben()
{
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath(QStringLiteral("Liste.Spr"));
    QVERIFY(schreibe(pfad, Beispiel));
    // Owner read and write plus group read, so the test can see if a save widens or resets the
    // mode.
    QVERIFY(QFile::setPermissions(pfad, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    const QFileDevice::Permissions vorher = QFile::permissions(pfad);
    DialogModell m(pfad);
    m.leseListe();
    m.eintraege.append(Eintrag{"neu", "x"});
    QVERIFY(m.speichereListe());
    QCOMPARE(QFile::permissions(pfad), vorher);
    QVERIFY(lies(pfad).contains("neu=x\r\n"));
}

namespace {

// Answers the modal editor once it shows: `aendern` works on it, then `knopf` is pressed.
template<typename F>
void beantworte(const char *knopf, F aendern)
{
    // With a delay of 0 the call runs once the event loop runs, which is inside the modal editor
    // the caller opens next. So beantworte must come before sMutiereAutoKorrektur. QVERIFY here
    // returns only from the lambda.
    QTimer::singleShot(0, [knopf, aendern] {
        auto *dialog = qobject_cast<AutoKorrekturDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        Form f(*dialog);
        aendern(f);
        f.druecke(knopf);
    });
}

QString ini(const QTemporaryDir &ordner, bool aktiv)
{
    const QString pfad = ordner.filePath(QStringLiteral("Test.ini"));
    // The language and the list share the folder; Aktiv decides whether autocorrection starts
    // switched on. With Name=Test and language 1 the list is TestAuto1.Spr, as mutiereOhneDatei
    // checks.
    schreibe(pfad, QStringLiteral("[Sprache]\nPfad=%1\nName=Test\n[Autokorrektur]\nAktiv=%2\nPfad=%1\n")
                       .arg(ordner.path(), aktiv ? QStringLiteral("1") : QStringLiteral("0"))
                       .toUtf8());
    return pfad;
}

} // namespace

void TstEditor::mutiereAutoKorrektur()
{
    QTemporaryDir ordner;
    const QString liste = ordner.filePath(QStringLiteral("TestAuto1.Spr"));
    QVERIFY(schreibe(liste, "[TEXTE]\r\nmfg=Gruss\r\n[AutoKorrektur]\r\nGross=0\r\n"));
    Spr spr;
    spr.sInit(1, nullptr, ini(ordner, true));
    QLineEdit feld;
    // Autocorrection now acts on what is typed into feld.
    spr.sAutoKorrekturAnbinden(&feld);

    // Abbruch: false, the file and the options stay.
    beantworte("Command_Abbrechen", [](Form &f) { QTest::mouseClick(f.gross, Qt::LeftButton); });
    // A cancel returns false.
    QVERIFY(!spr.sMutiereAutoKorrektur());
    QCOMPARE(lies(liste), QByteArray("[TEXTE]\r\nmfg=Gruss\r\n[AutoKorrektur]\r\nGross=0\r\n"));
    // The old list still applies after the cancel: mfg becomes Gruss.
    QTest::keyClicks(&feld, QStringLiteral("mfg "));
    QCOMPARE(feld.text(), QStringLiteral("Gruss "));

    // OK: the options are read again and the changed list is used for the next word.
    beantworte("Command_Ok", [](Form &f) {
        // Gross goes from 0 to 1. The first Übernehmen after the click appends mfg=Kuss, and the
        // second changes row 0 to Gruss und Kuss.
        QTest::mouseClick(f.gross, Qt::LeftButton);
        klicke(f.liste, 0);
        f.tippe(f.durch, QStringLiteral("Kuss"));
        f.druecke("Command_Uebernehmen");
        klicke(f.liste, 0);
        f.tippe(f.durch, QStringLiteral("Gruss und Kuss"));
        f.druecke("Command_Uebernehmen");
    });
    QVERIFY(spr.sMutiereAutoKorrektur());
    feld.clear();
    QTest::keyClicks(&feld, QStringLiteral("x. mfg "));
    // Gross is on now, so the x at the start of the sentence is capitalised. Of the two mfg rows,
    // the first one, Gruss und Kuss, is applied.
    QCOMPARE(feld.text(), QStringLiteral("X. Gruss und Kuss "));
    // startsWith, because the ZweiGross and CapsLock lines follow.
    QVERIFY(lies(liste).startsWith("[TEXTE]\r\nmfg=Gruss und Kuss\r\nmfg=Kuss\r\n[AutoKorrektur]\r\nGross=1\r\n"));
}

void TstEditor::mutiereOhneDatei()
{
    // Before sInit no file is known: nothing is shown, nothing written.
    {
        Spr spr;
        // Without sInit, false is returned and nothing is shown.
        QVERIFY(!spr.sMutiereAutoKorrektur());
    }
    // Never switched on: the editor works on the file the current language would use.
    QTemporaryDir ordner;
    Spr spr;
    // Aktiv=0: autocorrection is off, but the editor should still open.
    spr.sInit(1, nullptr, ini(ordner, false));
    beantworte("Command_Ok", [](Form &f) {
        f.tippe(f.ersetzen, QStringLiteral("mfg"));
        f.tippe(f.durch, QStringLiteral("Gruss"));
        f.druecke("Command_Uebernehmen");
        QTest::mouseClick(f.zweiGross, Qt::LeftButton);
    });
    // Saving creates the list file that did not exist before.
    QVERIFY(spr.sMutiereAutoKorrektur());
    const QString liste = ordner.filePath(QStringLiteral("TestAuto1.Spr"));
    QCOMPARE(Library::LeseIni(QStringLiteral("Texte"), QStringLiteral("mfg"), liste, QString()), QStringLiteral("Gruss"));
    QCOMPARE(Library::LeseIni(QStringLiteral("AutoKorrektur"), QStringLiteral("ZweiGross"), liste, QString()),
             QStringLiteral("1"));
    // Switched on now, the engine uses it.
    spr.setSAutoKorrekturAktiv(true);
    QLineEdit feld;
    spr.sAutoKorrekturAnbinden(&feld);
    QTest::keyClicks(&feld, QStringLiteral("mfg HAus "));
    QCOMPARE(feld.text(), QStringLiteral("Gruss Haus "));
}

void TstEditor::mutiereMitSprachdatei_data()
{
    QTest::addColumn<QByteArray>("knopf");
    QTest::addColumn<bool>("ok");
    // The return value has to follow the button: true for OK, false for Abbruch.
    QTest::newRow("OK") << QByteArray("Command_Ok") << true;
    QTest::newRow("Abbruch") << QByteArray("Command_Abbrechen") << false;
}

// A host that does not learn opens its language file read-only and watches
// it; the editor, answered a while after it shows, works beside that watch.
// The process lives on and the list and the language still work.
void TstEditor::mutiereMitSprachdatei()
{
    QFETCH(QByteArray, knopf);
    QFETCH(bool, ok);
    QTemporaryDir ordner;
    QVERIFY(ordner.isValid());
    {
        // An empty language file is enough for sInit to find one.
        Tervani::SprachdateiBauer bauer(ordner.filePath(QStringLiteral("TSpr.MDB")));
        bauer.speichern();
    }
    const QString liste = ordner.filePath(QStringLiteral("TAuto1.Spr"));
    QVERIFY(schreibe(liste, "[TEXTE]\r\nmfg=Mit freundlichen Gruessen\r\n"));
    const QString ini = ordner.filePath(QStringLiteral("T.ini"));
    // Aktualisieren=0 makes this a host that does not learn. The autocorrection path ends in a
    // slash.
    QVERIFY(schreibe(ini, QStringLiteral("[Sprache]\nPfad=%1\nName=T\nAktualisieren=0\nMeldung=0\n"
                                         "[Autokorrektur]\nAktiv=1\nPfad=%1/\n")
                              .arg(ordner.path())
                              .toUtf8()));
    Spr spr;
    // sInit reports 1 here.
    QCOMPARE(spr.sInit(1, nullptr, ini), 1);
    // Answered after 300 ms rather than at once, so the editor stays open for a while beside the
    // watch on the language file.
    QTimer::singleShot(300, [knopf] {
        auto *dialog = qobject_cast<AutoKorrekturDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        Form(*dialog).druecke(knopf.constData());
    });
    // True only for OK.
    QCOMPARE(spr.sMutiereAutoKorrektur(), ok);
    // What was pending when the editor closed has its turn now.
    QTest::qWait(500);
    QLineEdit feld;
    spr.sAutoKorrekturAnbinden(&feld);
    QTest::keyClicks(&feld, QStringLiteral("mfg "));
    // The list still applies after the editor has closed and the pending events have run.
    QCOMPARE(feld.text(), QStringLiteral("Mit freundlichen Gruessen "));
}

QTEST_MAIN(TstEditor)
#include "tst_editor.moc"
