// The translation walk: each control type against the in-memory double, the
// general commands, the generic branch (tabs, tool bar buttons, column
// headers, date settings), the failures sForm absorbs and sAll lets through,
// and Spr on real Qt widgets: language switch in place, learning, the
// language chooser, re-translating every walked form.

#include "datei.h"

#include "lexaro/spr.h"
#include "lexaro/translate/dialogtexte_p.h"
#include "lexaro/translate/formularlauf_p.h"
#include "platform/steuerelement/attrappe.h"
#include "platform/steuerelement/qtsteuerelement.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolBar>
#include <QTimer>
#include <QTreeWidget>

using Probe::texte;
using Steuerelement::Attrappe;

namespace {

// Twelve screen rows and two rows of general commands. The translations containing "é" show
// whether a result went through the replacement rule of einstellungen.
void fuelle(Tervani::SprachdateiBauer &b)
{
    // Language 2 of the general "ok" row is empty, so German "OK" is used.
    b.text("CommandAllgemein", "ok", texte({"OK", ""}));
    b.text("CommandAllgemein", "Abbrechen", texte({"Abbrechen", "Annuler", "Annulla", "Cancel"}));
    b.bildschirm("frmTest", "FormName", texte({"Test", "Essai é", "Prova", "Trial"}), {}, {0, 0, 0, 0});
    // The button's own row. Its help number 11 is in column 2 and its French caption is "Terminé".
    b.bildschirm("frmTest", "COMMAND_OK", texte({"Fertig", "Terminé"}), texte({"Schließt", "Ferme é"}), {0, 11});
    b.bildschirm("frmTest", "BUTTON1", texte({"Speichern", "Enregistré", "Salva", "Save"}),
                 texte({"Speichert", "Enregistre é", "Salva", "Saves"}), {0, 42});
    // The text box row has empty captions: only its tool tip and help number 5 are used.
    b.bildschirm("frmTest", "TEXT1", texte({"", ""}), texte({"Eingabe", "Saisie é"}), {5});
    b.bildschirm("frmTest", "FRAME1", texte({"Allgemein", "Général", "Generale", "General"}),
                 texte({"Rahmen", "Cadre é"}));
    b.bildschirm("frmTest", "MNUDATEI", texte({"Datei", "Fichier é", "File", "File"}), {}, {0, 9});
    // The key of element 3 of a control array is the name followed by the index in brackets.
    b.bildschirm("frmTest", "LABEL1(3)", texte({"Feld", "Champ"}));
    // A tab's key is the strip's name with the tab index, "--0--".
    b.bildschirm("frmTest", "TAB1--0--", texte({"Seite", "Page é", "Pagina", "Page"}));
    b.bildschirm("frmTest", "TOOLBAR1--Neu--", texte({"Neu", "Nouveau é", "Nuovo", "New"}),
                 texte({"Neue Datei", "Nouveau fichier é", "Nuovo file", "New file"}));
    // Column header rows for columns 1 and 2. Column 3 has none, so generischerZweig can learn it.
    b.bildschirm("frmTest", "LISTVIEW1--1--", texte({"Name", "Nom é", "Nome", "Name"}));
    b.bildschirm("frmTest", "LISTVIEW1--2--", texte({"Ort", "Lieu", "Luogo", "Place"}));
    b.bildschirm("frmTest", "DATUM1", texte({"", ""}), texte({"Datum", "Date é"}));
}

// Builds the run settings for one language. The replacement turns "é" into "e", so an "e" in a
// result proves the text was passed through it. The date formats and the no-date value are what
// the walk writes into a date picker.
Lexaro::Laufeinstellungen einstellungen(int code, const Lexaro::AllgemeineBefehlsTabelle *befehle)
{
    Lexaro::Laufeinstellungen e;
    e.code = code;
    e.befehle = befehle;
    // Takes the text by value, so replace may change the copy it returns.
    e.ersetzen = [](QString t) { return t.replace(QString::fromUtf8("é"), "e"); };
    e.datumFormat = "DD.MM.YYYY";
    e.datumMonatFormat = "MM.YYYY";
    e.datumKeines = QDate(1900, 1, 1);
    return e;
}

// A form double named frmTest with caption "Test" and help 0. Controls added to it take frmTest as
// their group.
std::shared_ptr<Attrappe> formular()
{
    auto f = Attrappe::Neu("Form", "frmTest");
    f->AlsFormular().Setze("Caption", "Test").Setze("HelpContextID", 0);
    return f;
}

// A control of another host whose type names are not in capitals: the
// in-memory double with its type name as given.
class EigenerTyp final : public Steuerelement::Steuerelement
{
public:
    EigenerTyp(QString typ, std::shared_ptr<Attrappe> innen)
        : m_typ(std::move(typ))
        , m_innen(std::move(innen))
    {
    }
    // Only the type name differs from the wrapped double: it is returned exactly as passed, such
    // as "frame" or "textBox". Every other call goes to the double.
    QString TypName() const override { return m_typ; }
    bool IstFormular() const override { return false; }
    bool IstKombinationsfeld() const override { return false; }
    bool IstListenfeld() const override { return false; }
    QVariant Lies(const QString &e) const override { return m_innen->Lies(e); }
    void Schreibe(const QString &e, const QVariant &w) override { m_innen->Schreibe(e, w); }
    QVariant LiesIndex(const QString &e, int i) const override { return m_innen->LiesIndex(e, i); }
    void SchreibeIndex(const QString &e, int i, const QVariant &w) override { m_innen->SchreibeIndex(e, i, w); }
    int Anzahl(const QString &s) const override { return m_innen->Anzahl(s); }
    ::Steuerelement::Zeiger Element(const QString &s, int i) const override { return m_innen->Element(s, i); }
    QVariant Rufe(const QString &o, const QVariantList &a) override { return m_innen->Rufe(o, a); }

private:
    QString m_typ;
    std::shared_ptr<Attrappe> m_innen;
};

} // namespace

// A host control whose caption getter throws what is no std::exception.
class WerfenderText : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
public:
    using QWidget::QWidget;
    // Throws an int, not a std::exception. Reading the "text" property through the meta-object
    // ends up here.
    QString text() const { throw 42; }
    void setText(const QString &) {}
};

class TestFormular : public QObject
{
    Q_OBJECT

    QTemporaryDir m_ordner;

private slots:
    // UebersetzeSteuerelement by type, in language 2 with the replacement rule é -> e.
    void typen_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("caption");       // invalid: the control has none
        QTest::addColumn<QVariant>("rand");          // BorderStyle, invalid: none
        QTest::addColumn<QVariant>("captionDanach");
        QTest::addColumn<QVariant>("tipDanach");     // invalid: the control has no tool tip
        QTest::addColumn<int>("hilfeDanach");

        // Key BUTTON1: "Enregistré" becomes "Enregistre" and the tool tip "Enregistre e", with
        // help 42 from column 2.
        QTest::newRow("COMMANDBUTTON") << "CommandButton" << "Button1" << QVariant("Speichern") << QVariant()
                                       << QVariant("Enregistre") << QVariant("Enregistre e") << 42;
        // Index 3 makes the key LABEL1(3). With tool tips off by default, the own tip is emptied.
        QTest::newRow("LABEL im Steuerelementfeld") << "Label" << "Label1" << QVariant("Feld") << QVariant()
                                                    << QVariant("Champ") << QVariant("") << 0;
        QTest::newRow("CHECKBOX ohne Zeile") << "CheckBox" << "Check1" << QVariant("Groß") << QVariant()
                                             << QVariant("Groß") << QVariant("") << 0;
        // A text box keeps its caption and takes only the tool tip and the help number 5 from its
        // row.
        QTest::newRow("TEXTBOX: Tooltip und Hilfe") << "TextBox" << "Text1" << QVariant("Eingabe hier") << QVariant()
                                                    << QVariant("Eingabe hier") << QVariant("Saisie e") << 5;
        // A frame with a border takes its caption without the replacement ("Général"), while its
        // tool tip is replaced.
        QTest::newRow("FRAME mit Rand: ohne Ersetzen") << "Frame" << "Frame1" << QVariant("Allgemein") << QVariant(1)
                                                       << QVariant(QString::fromUtf8("Général")) << QVariant("Cadre e") << 0;
        QTest::newRow("FRAME ohne Rand behält Caption") << "Frame" << "Frame1" << QVariant("Allgemein") << QVariant(0)
                                                        << QVariant("Allgemein") << QVariant("Cadre e") << 0;
        // A menu gets its help number 9 in HelpContextID and has no tool tip property at all.
        QTest::newRow("MENU") << "Menu" << "mnuDatei" << QVariant("Datei") << QVariant() << QVariant("Fichier e")
                              << QVariant() << 9;
        // The separator "-" is left alone entirely: no property is written, so the help stays 3.
        QTest::newRow("MENU Trennstrich bleibt") << "Menu" << "mnuDatei" << QVariant("-") << QVariant() << QVariant("-")
                                                 << QVariant() << 3;
    }
    void typen()
    {
        Probe::Datei datei(fuelle);
        QFETCH(QString, typ);
        QFETCH(QString, name);
        QFETCH(QVariant, caption);
        QFETCH(QVariant, rand);
        QFETCH(QVariant, tipDanach);
        auto form = formular();
        auto c = Attrappe::Neu(typ, name);
        if (caption.isValid())
            c->Setze("Caption", caption);
        if (rand.isValid())
            c->Setze("BorderStyle", rand);
        // Menus carry HelpContextID and no tool tip; every other type here gets a tool tip and
        // WhatsThisHelpID.
        if (typ == "Menu") {
            c->Setze("HelpContextID", 3);
        } else {
            c->Setze("ToolTipText", "eigener Tipp").Setze("WhatsThisHelpID", 0);
        }
        if (name == "Label1")
            c->Setze("Index", 3);
        // The control must sit in the form before the call, so that the empty group argument
        // resolves to frmTest.
        form->Fuege("Controls", c);
        Lexaro::Formularlauf lauf(einstellungen(2, nullptr));
        lauf.UebersetzeSteuerelement(*c, QString(), QString());
        QTEST(c->Wert("Caption"), "captionDanach");
        QCOMPARE(c->Wert("ToolTipText"), tipDanach);
        QTEST(c->Wert(typ == "Menu" ? "HelpContextID" : "WhatsThisHelpID").toInt(), "hilfeDanach");
        // For the separator, the double has recorded no write at all.
        if (caption == QVariant("-"))
            QVERIFY(c->schreibvorgaenge.isEmpty());
    }

    // The general command table: the first row whose ID occurs in the name.
    void allgemeineBefehle_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("ueberForm");   // sForm, else sAll
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("erwartet");
        // "Command_OK" contains the general row ID "ok", and its empty language 2 falls back to
        // "OK".
        QTest::newRow("OK, Sprache 2 leer: Sprache 1") << "Command_OK" << "Fertig" << true << 2 << "OK";
        QTest::newRow("Abbrechen, Sprache 4") << "Command_Abbrechen" << "Abbrechen" << true << 4 << "Cancel";
        // With "£", sForm takes the control's own row ("Terminé" becomes "Termine"), while
        // UebersetzeMitBefehl still uses the general command.
        QTest::newRow("£: sForm nimmt die eigene Zeile") << "Command_OK" << QString::fromUtf8("£Fertig") << true << 2 << "Termine";
        QTest::newRow("£: sAll nimmt die allgemeine") << "Command_OK" << QString::fromUtf8("£Fertig") << false << 2 << "OK";
        // The ID "ok" is found inside "Bookmark", so this button too takes the general "OK", whose
        // empty language 4 falls back to German.
        QTest::newRow("Teilwort: CommandBookmark") << "CommandBookmark" << "Lesezeichen" << true << 4 << "OK";
        // A name without COMMAND gets no general lookup. Button_OK has no row of its own, so the
        // caption stays.
        QTest::newRow("ohne COMMAND im Namen") << "Button_OK" << "Fertig" << true << 4 << "Fertig";
    }
    void allgemeineBefehle()
    {
        Probe::Datei datei(fuelle);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(bool, ueberForm);
        QFETCH(int, code);
        // Reads the rows of the CommandAllgemein table that fuelle wrote.
        const auto befehle = Lexaro::LadeAllgemeineBefehle();
        auto form = formular();
        auto knopf = Attrappe::Neu("CommandButton", name);
        knopf->Setze("Caption", caption).Setze("ToolTipText", "Tipp").Setze("WhatsThisHelpID", 0);
        form->Fuege("Controls", knopf);
        Lexaro::Formularlauf lauf(einstellungen(code, &befehle));
        if (ueberForm)
            lauf.Form(*form);
        else
            lauf.UebersetzeMitBefehl(*knopf);
        QTEST(knopf->Wert("Caption").toString(), "erwartet");
        // Even when the caption comes from the general row, help number 11 comes from COMMAND_OK's
        // column 2.
        if (name == "Command_OK" && code == 2)   // tool tip and help number still come from its own row
            QCOMPARE(knopf->Wert("WhatsThisHelpID").toInt(), 11);
    }

    // Learning stores what a branch looks up, nothing more: a general
    // command's button learns no caption of its own, a field no caption, a
    // menu no tool tip, though each control has one.
    void lerntNurGesuchtes_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("schluessel");
        QTest::addColumn<QString>("caption1");
        QTest::addColumn<QString>("tooltip1");
        // The general command supplies the caption, so only the tool tip is learned.
        QTest::newRow("COMMANDBUTTON mit allgemeinem Befehl") << "CommandButton" << "Command_OK2" << "COMMAND_OK2" << ""
                                                             << "Tipp";
        QTest::newRow("TEXTBOX mit Caption") << "TextBox" << "Text9" << "TEXT9" << "" << "Tipp";
        QTest::newRow("MENU mit Tooltip") << "Menu" << "mnuNeu" << "MNUNEU" << "Eigen" << "";
        QTest::newRow("COMMANDBUTTON ohne Befehl") << "CommandButton" << "Button9" << "BUTTON9" << "Eigen" << "Tipp";
    }
    void lerntNurGesuchtes()
    {
        Probe::Datei datei(fuelle);
        QFETCH(QString, typ);
        QFETCH(QString, name);
        const auto befehle = Lexaro::LadeAllgemeineBefehle();
        auto form = formular();
        auto c = Attrappe::Neu(typ, name);
        c->Setze("Caption", "Eigen").Setze("ToolTipText", "Tipp").Setze("WhatsThisHelpID", 0).Setze("HelpContextID", 0);
        form->Fuege("Controls", c);
        auto e = einstellungen(1, &befehle);
        // Learning on in German: the first pass adds a row, and the second fills that row from the
        // control.
        e.lernen = true;
        e.tooltip = true;   // the control's own tool tip stands, so that a second pass can learn it
        // The first pass adds the row, the second learns into the row found.
        Lexaro::Formularlauf(e).UebersetzeMitBefehl(*c);
        Lexaro::Formularlauf(e).UebersetzeMitBefehl(*c);
        QFETCH(QString, schluessel);
        QTEST(datei.feld("Bildschirm", "frmTest", schluessel, "Caption_1").toString(), "caption1");
        QTEST(datei.feld("Bildschirm", "frmTest", schluessel, "Tooltip_1").toString(), "tooltip1");
    }

    void formUndSchluessel()
    {
        Probe::Datei datei(fuelle);
        auto form = formular();
        Lexaro::Formularlauf lauf(einstellungen(2, nullptr));
        lauf.Form(*form);
        // Language 2 gives "Essai é", which the replacement turns into "Essai e".
        QCOMPARE(form->Wert("Caption").toString(), QString("Essai e"));
        QCOMPARE(form->Wert("HelpContextID").toInt(), 1);   // no number anywhere

        auto waise = Attrappe::Neu("Label", "Label7");
        // A control outside any form gets the group "XXX" unless a group is passed.
        QCOMPARE(Lexaro::Formularlauf::GibGruppe(*waise, QString()), QString("XXX"));
        QCOMPARE(Lexaro::Formularlauf::GibGruppe(*waise, "eigen"), QString("eigen"));
        waise->Setze("Index", 12);
        QCOMPARE(Lexaro::Formularlauf::GibSteuerelementName(*waise), QString("LABEL7(12)"));
    }

    // The row key of a control: its name in capitals (beyond ASCII as well), and its index.
    void steuerelementName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("index");   // invalid: not in a control array
        QTest::addColumn<QString>("schluessel");
        QTest::newRow("gemischt") << "cmdOk" << QVariant() << "CMDOK";
        QTest::newRow("schon in Großbuchstaben") << "BUTTON1" << QVariant() << "BUTTON1";
        QTest::newRow("Umlaut") << QString::fromUtf8("Schaltfläche") << QVariant() << QString::fromUtf8("SCHALTFLÄCHE");
        // Upper-casing turns "ß" into "SS", so lblMaß becomes LBLMASS.
        QTest::newRow("ß nach Kleinbuchstaben") << QString::fromUtf8("lblMaß") << QVariant() << "LBLMASS";
        QTest::newRow("Feld") << "Label_Wert" << QVariant(7) << "LABEL_WERT(7)";
    }
    void steuerelementName()
    {
        QFETCH(QString, name);
        QFETCH(QVariant, index);
        auto c = Attrappe::Neu("Label", name);
        if (index.isValid())
            c->Setze("Index", index);
        QTEST(Lexaro::Formularlauf::GibSteuerelementName(*c), "schluessel");
        // The same through the Qt adapter.
        QWidget form;
        auto *etikett = new QLabel(&form);
        etikett->setObjectName(name);
        if (index.isValid())
            etikett->setProperty("Index", index);
        // A QLabel whose "Index" is a dynamic property gives the same key through FuerQObject as
        // the double.
        QTEST(Lexaro::Formularlauf::GibSteuerelementName(*Steuerelement::FuerQObject(etikett)), "schluessel");
    }

    // One walk makes the keys of control after control: a name that is the
    // start of the one before, an index after none and none after one, names
    // beyond ASCII among others, a "£" control between general lookups. Each
    // control takes its own row, in the first walk and in a second one
    // (answered from what the first read).
    void schluesselNacheinander_data()
    {
        QTest::addColumn<QStringList>("steuerelemente");   // "type name [index] [£]"
        QTest::addColumn<QStringList>("erwartet");
        // "Button1" is the start of "Button10", and neither borrows the other's row. "Button10x"
        // has no row and keeps "X".
        QTest::newRow("Name, dann sein Anfang") << QStringList{"CommandButton Button10", "CommandButton Button1",
                                                               "Label Button10x", "CommandButton Button10"}
                                                << QStringList{"Dix", "Un", "X", "Dix"};
        QTest::newRow("Index und keiner") << QStringList{"Label Label1 12", "Label Label1 3", "Label Label1",
                                                         "Label Label1 -3", "Label Label1 12"}
                                          << QStringList{"Douze", "Trois", "Etiquette", "Moins", "Douze"};
        QTest::newRow("jenseits von ASCII") << QStringList{"CommandButton Button10", QString::fromUtf8("Label Schaltfläche"),
                                                           QString::fromUtf8("Label lblMaß"), "CommandButton Button1",
                                                           QString::fromUtf8("Label lblMaß 3")}
                                            << QStringList{"Dix", "Bouton", "Mesure", "Un", "Mesure trois"};
        QTest::newRow("£ dazwischen") << QStringList{"CommandButton Button10", QString::fromUtf8("CommandButton Button1 £"),
                                                     "Label Label1 3", QString::fromUtf8("Label Label1 £")}
                                      << QStringList{"Dix", "Un", "Trois", "Etiquette"};
    }
    void schluesselNacheinander()
    {
        QFETCH(QStringList, steuerelemente);
        QFETCH(QStringList, erwartet);
        // Every key gets German "X" and its own French text, so each caption after the walk shows
        // which row it was given.
        Probe::Datei datei([](Tervani::SprachdateiBauer &b) {
            for (auto [schluessel, text] : {std::pair{"BUTTON1", "Un"}, std::pair{"BUTTON10", "Dix"},
                                            std::pair{"SCHALTFLÄCHE", "Bouton"}, std::pair{"LBLMASS", "Mesure"},
                                            std::pair{"LBLMASS(3)", "Mesure trois"}, std::pair{"LABEL1", "Etiquette"},
                                            std::pair{"LABEL1(3)", "Trois"}, std::pair{"LABEL1(12)", "Douze"},
                                            std::pair{"LABEL1(-3)", "Moins"}})
                b.bildschirm("frmTest", QString::fromUtf8(schluessel), texte({"X", text}));
        });
        // One run object serves both walks, so the second walk is answered from what the first
        // read.
        Lexaro::Formularlauf lauf(einstellungen(2, nullptr));
        for (int walk = 0; walk < 2; ++walk) {
            auto form = formular();
            QList<std::shared_ptr<Attrappe>> liste;
            for (const QString &angabe : steuerelemente) {
                const QStringList teile = angabe.split(' ');
                // A trailing "£" marks the caption with the "£" prefix. The index is only taken
                // from a third part that is not that marker.
                const bool pfund = teile.last() == QString::fromUtf8("£");
                auto c = Attrappe::Neu(teile[0], teile[1]);
                c->Setze("Caption", pfund ? QString::fromUtf8("£X") : QString("X"))
                    .Setze("ToolTipText", "")
                    .Setze("WhatsThisHelpID", 0);
                // For "Label Label1 £", teile has three parts and the third is the marker, so no
                // Index is set and the key stays LABEL1.
                if (teile.size() > 2 && !(pfund && teile.size() == 3))
                    c->Setze("Index", teile[2].toInt());
                form->Fuege("Controls", c);
                liste << c;
            }
            lauf.Form(*form);
            QStringList captions;
            for (const auto &c : liste)
                captions << c->Wert("Caption").toString();
            QCOMPARE(captions, erwartet);
        }
    }

    // A type name not in capitals takes the branch of its capitals: a frame
    // without border keeps its caption, a text box is sought by tool tip only.
    void typNameNichtInGrossbuchstaben_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("captionDanach");
        QTest::addColumn<QString>("tipDanach");
        QTest::newRow("CommandButton") << "CommandButton" << "Button1" << "Enregistre" << "Enregistre e";
        // Lower-case "frame" still takes the frame branch: without a border the caption stays, but
        // the tool tip is translated.
        QTest::newRow("Frame ohne Rand") << "frame" << "Frame1" << "Allgemein" << "Cadre e";
        QTest::newRow("TextBox") << "textBox" << "Text1" << "Eingabe hier" << "Saisie e";
    }
    void typNameNichtInGrossbuchstaben()
    {
        Probe::Datei datei(fuelle);
        QFETCH(QString, typ);
        QFETCH(QString, name);
        auto innen = Attrappe::Neu(typ, name);
        innen->Setze("Caption", name == "Frame1" ? "Allgemein" : name == "Text1" ? "Eingabe hier" : "Speichern")
            .Setze("ToolTipText", "eigener Tipp")
            .Setze("WhatsThisHelpID", 0)
            .Setze("BorderStyle", 0);
        auto form = formular();
        form->Fuege("Controls", innen);
        // The wrapper reports the type in its given case while every read and write goes to the
        // double inside, which is checked afterwards.
        EigenerTyp c(typ, innen);
        Lexaro::Formularlauf(einstellungen(2, nullptr)).UebersetzeMitBefehl(c);
        QTEST(innen->Wert("Caption").toString(), "captionDanach");
        QTEST(innen->Wert("ToolTipText").toString(), "tipDanach");
    }

    void generischerZweig()
    {
        Probe::Datei datei(fuelle);
        auto form = formular();
        auto reiter = Attrappe::Neu("TabStrip", "Tab1");
        // Tab 0 has the row TAB1--0--. Tab 1, "Druck", has none and keeps its caption.
        reiter->Setze("Tabs", 2).SetzeIndex("TabCaption", 0, "Seite").SetzeIndex("TabCaption", 1, "Druck");
        auto leiste = Attrappe::Neu("Toolbar", "Toolbar1");
        auto neu = Attrappe::Neu("Button");
        // The button key "Neu" with the bar name Toolbar1 gives the row TOOLBAR1--Neu--.
        neu->Setze("Caption", "Neu").Setze("ToolTipText", "Neue Datei").Setze("Key", "Neu");
        leiste->Fuege("Buttons", neu);
        auto liste = Attrappe::Neu("ListView", "ListView1");
        // Header indexes start at 1 here: "Name" and "Ort" have rows, and "Neu" at index 3 does
        // not.
        for (auto [text, index] : {std::pair{"Name", 1}, std::pair{"Ort", 2}, std::pair{"Neu", 3}}) {
            auto kopf = Attrappe::Neu("ColumnHeader");
            kopf->Setze("Text", text).Setze("Index", index);
            liste->Fuege("ColumnHeaders", kopf);
        }
        auto datum = Attrappe::Neu("DTPicker", "Datum1");
        // The picker has a ToolTip property but no ToolTipText, and empty date settings the walk
        // fills in from the run settings.
        datum->Setze("ToolTip", "Datum").Setze("SpracheDLL", QVariant()).Setze("DatumFormat", "")
            .Setze("DatumMonatFormat", "").Setze("DatumKeines", QDate());
        for (const auto &c : {reiter, leiste, liste, datum})
            form->Fuege("Controls", c);

        Lexaro::Formularlauf lauf(einstellungen(2, nullptr));
        lauf.Form(*form);
        QCOMPARE(reiter->WertIndex("TabCaption", 0).toString(), QString("Page e"));
        // No TAB1--1-- row exists, so the second tab keeps "Druck".
        QCOMPARE(reiter->WertIndex("TabCaption", 1).toString(), QString("Druck"));
        QCOMPARE(neu->Wert("Caption").toString(), QString("Nouveau e"));
        QCOMPARE(neu->Wert("ToolTipText").toString(), QString("Nouveau fichier e"));
        QCOMPARE(liste->Element("ColumnHeaders", 1)->Lies("Text").toString(), QString("Nom e"));
        QCOMPARE(liste->Element("ColumnHeaders", 2)->Lies("Text").toString(), QString("Lieu"));
        // Column headers are learned even with learning off, and read from the file in German.
        QCOMPARE(datei.feld("Bildschirm", "frmTest", "LISTVIEW1--3--", "Caption_1").toString(), QString("Neu"));
        QCOMPARE(datei.feld("Bildschirm", "frmTest", "LISTVIEW1--3--", "ListView").toInt(), 3);
        QCOMPARE(datum->Wert("ToolTip").toString(), QString("Date e"));   // ToolTip where ToolTipText is missing
        QCOMPARE(datum->Wert("DatumFormat").toString(), QString("DD.MM.YYYY"));
        QCOMPARE(datum->Wert("DatumKeines").toDate(), QDate(1900, 1, 1));
        QCOMPARE(datei.zeilen("Bildschirm"), 13);   // only the column header was learned
    }

    // sForm goes on past a control that fails; sAll and sBez report it.
    void fehler()
    {
        Probe::Datei datei(fuelle);
        auto form = formular();
        // Without ToolTipText, reading this text box fails.
        auto kaputt = Attrappe::Neu("TextBox", "Text1");   // no ToolTipText
        auto knopf = Attrappe::Neu("CommandButton", "Button1");
        knopf->Setze("Caption", "Speichern").Setze("ToolTipText", "").Setze("WhatsThisHelpID", 0);
        form->Fuege("Controls", kaputt).Fuege("Controls", knopf);
        Lexaro::Formularlauf lauf(einstellungen(4, nullptr));
        // Form passes over the failing text box and still translates the button after it to
        // "Save".
        lauf.Form(*form);
        QCOMPARE(knopf->Wert("Caption").toString(), QString("Save"));
        QVERIFY_THROWS_EXCEPTION(Steuerelement::Fehlt, lauf.UebersetzeMitBefehl(*kaputt));
        QVERIFY_THROWS_EXCEPTION(Steuerelement::Fehlt, lauf.UebersetzeSteuerelement(*kaputt, QString(), "x"));
        // A form with no properties at all: Form returns without throwing.
        auto leer = Attrappe::Neu("Form");   // a form without any property
        leer->AlsFormular();
        lauf.Form(*leer);
    }

    void listViewHeader_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("Spalte 2") << 2 << "Lieu";
        QTest::newRow("Spalte ohne Zeile") << 7 << "???";
        QTest::newRow("Index -1") << -1 << "???";
    }
    void listViewHeader()
    {
        Probe::Datei datei(fuelle);
        QFETCH(int, index);
        Lexaro::Formularlauf lauf(einstellungen(2, nullptr));
        QTEST(lauf.ListViewHeader("LISTVIEW1", index, "frmTest"), "erwartet");
        // The twelve rows of fuelle stay, so this lookup learns nothing.
        QCOMPARE(datei.zeilen("Bildschirm"), 12);
    }

    // Spr on Qt widgets: French, then English directly, learning never
    // storing a translation as German.
    void qtFormularSprachwechsel()
    {
        Probe::Datei datei(fuelle, "TestSpr.MDB");
        // Closes the language file so that sInit opens the one named in the ini file written
        // below.
        Lexaro::SchliesseSprachdatei();
        const QString ini = datei.ordner() + "/Test.ini";
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The ini file points to the test folder, with Aktualisieren=1 for learning and Tooltip=1
        // for tool tips.
        f.write(QString("[Sprache]\nPfad=%1\nName=Test\nAktualisieren=1\nTooltip=1\n").arg(datei.ordner()).toUtf8());
        f.close();

        QDialog form;
        form.setObjectName("frmTest");
        form.setWindowTitle("Test");
        auto *knopf = new QPushButton("Speichern", &form);
        knopf->setObjectName("Button1");
        knopf->setToolTip("Speichert");
        auto *ok = new QPushButton("Fertig", &form);
        ok->setObjectName("Command_OK");
        auto *rahmen = new QGroupBox("Allgemein", &form);
        rahmen->setObjectName("Frame1");
        auto *reiter = new QTabWidget(&form);
        reiter->setObjectName("Tab1");
        reiter->addTab(new QWidget, "Seite");
        auto *liste = new QTreeWidget(&form);
        liste->setObjectName("ListView1");
        liste->setHeaderLabels({"Name", "Ort"});
        auto *leiste = new QToolBar(&form);
        leiste->setObjectName("Toolbar1");
        leiste->addAction("Neu")->setObjectName("Neu");
        auto *summe = new QLabel("$$Summe", &form);
        summe->setObjectName("Label_Summe");
        auto *wert = new QLabel("$31", &form);
        wert->setObjectName("Label_Wert");

        Spr spr;
        QSignalSpy wechsel(&spr, &Spr::spracheGeaendert);
        // sInit returns the language set and emits spracheGeaendert once.
        QCOMPARE(spr.sInit(2, nullptr, ini), 2);
        QCOMPARE(wechsel.count(), 1);
        QVERIFY(spr.sForm(&form));
        // Spr applies no replacement rule, so "é" stays in every text.
        QCOMPARE(form.windowTitle(), QString::fromUtf8("Essai é"));
        QCOMPARE(knopf->text(), QString::fromUtf8("Enregistré"));
        QCOMPARE(knopf->toolTip(), QString::fromUtf8("Enregistre é"));
        QCOMPARE(knopf->property("WhatsThisHelpID").toInt(), 42);
        // Command_OK gets the general "OK", since its own French row is not used without "£".
        QCOMPARE(ok->text(), QString("OK"));
        QCOMPARE(rahmen->title(), QString::fromUtf8("Général"));
        QCOMPARE(reiter->tabText(0), QString::fromUtf8("Page é"));
        QCOMPARE(liste->headerItem()->text(1), QString("Lieu"));
        QCOMPARE(leiste->actions().first()->text(), QString::fromUtf8("Nouveau é"));
        QCOMPARE(summe->text(), QString("Summe"));
        // "$31" empties the label in the first walk.
        QCOMPARE(wert->text(), QString());

        spr.setSCode(4);
        QCOMPARE(wechsel.count(), 2);
        QCOMPARE(wechsel.last().first().toInt(), 4);
        // Walks the one form sForm registered and returns how many forms it walked.
        QCOMPARE(spr.sAlleFormen(), 1);
        QCOMPARE(form.windowTitle(), QString("Trial"));
        QCOMPARE(knopf->text(), QString("Save"));
        QCOMPARE(knopf->toolTip(), QString("Saves"));
        QCOMPARE(rahmen->title(), QString("General"));
        QCOMPARE(reiter->tabText(0), QString("Page"));
        QCOMPARE(liste->headerItem()->text(1), QString("Place"));
        QCOMPARE(leiste->actions().first()->text(), QString("New"));
        // The "$$" marker was stripped in the first walk and "Summe" stays in English too.
        QCOMPARE(summe->text(), QString("Summe"));
        // Learning was on all along: the German columns hold German only.
        QCOMPARE(datei.feld("Bildschirm", "frmTest", "BUTTON1", "Caption_1").toString(), QString("Speichern"));
        QCOMPARE(datei.feld("Bildschirm", "frmTest", "BUTTON1", "Tooltip_1").toString(), QString("Speichert"));
        QCOMPARE(datei.feld("Bildschirm", "frmTest", "FormName", "Caption_1").toString(), QString("Test"));
        QCOMPARE(datei.feld("Bildschirm", "frmTest", "LISTVIEW1--2--", "Caption_1").toString(), QString("Ort"));
        // No help number was set on the button, so 0 was learned.
        QCOMPARE(datei.feld("Bildschirm", "frmTest", "BUTTON1", "HelpID_1").toInt(), 0);

        // A text the host puts there itself is read as its new source.
        knopf->setText("Sichern");
        // Back in German, the host's new "Sichern" stays on the button and replaces Caption_1.
        spr.setSCode(1);
        spr.sForm(&form);
        QCOMPARE(knopf->text(), QString("Sichern"));
        QCOMPARE(form.windowTitle(), QString("Test"));
        QCOMPARE(datei.feld("Bildschirm", "frmTest", "BUTTON1", "Caption_1").toString(), QString("Sichern"));
    }

    void sprachwahl_data()
    {
        QTest::addColumn<bool>("kombination");
        QTest::newRow("QComboBox") << true;
        QTest::newRow("QListWidget") << false;
    }
    void sprachwahl()
    {
        QFETCH(bool, kombination);
        Spr spr;
        spr.setSCode(3);
        QComboBox kombi;
        QListWidget liste;
        kombi.addItem("alt");
        liste.addItem("alt");
        // Fills the chooser with the five language names in place of "alt" and returns no value.
        QVERIFY(!spr.sGibSprachCombo(kombination ? static_cast<QObject *>(&kombi) : &liste).isValid());
        QStringList namen;
        QList<int> codes;
        for (int i = 0; i < 5; ++i) {
            namen << (kombination ? kombi.itemText(i) : liste.item(i)->text());
            // Each entry carries its language code 1 to 5, as item data or under Qt::UserRole.
            codes << (kombination ? kombi.itemData(i) : liste.item(i)->data(Qt::UserRole)).toInt();
        }
        QCOMPARE(namen, (QStringList{"deutsch", QString::fromUtf8("französisch"), "italienisch", "englisch", "5.Sprache"}));
        QCOMPARE(codes, (QList<int>{1, 2, 3, 4, 5}));
        QCOMPARE(kombination ? kombi.count() : liste.count(), 5);
        // Language code 3 selects row 2.
        QCOMPARE(kombination ? kombi.currentIndex() : liste.currentRow(), 2);

        QLineEdit zeile("bleibt");
        // A line edit is no chooser: it is left as it was, and a null pointer is accepted too.
        spr.sGibSprachCombo(&zeile);
        QCOMPARE(zeile.text(), QString("bleibt"));
        spr.sGibSprachCombo(nullptr);
    }

    void geschlosseneFormenFallenHeraus()
    {
        Spr spr;
        auto *a = new QDialog;
        a->setObjectName("frmA");
        QDialog b;
        b.setObjectName("frmB");
        spr.sForm(a);
        spr.sForm(&b);
        // Passing the same form twice still counts it once.
        spr.sForm(&b);
        QCOMPARE(spr.sAlleFormen(), 2);
        delete a;
        // A deleted form drops out of the registered forms.
        QCOMPARE(spr.sAlleFormen(), 1);
    }

    // The library's own boxes speak the current language; the file may override a name.
    void schaltflaechenTexte_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("antwort");
        QTest::addColumn<QString>("erwartet");
        // Buttons by the test's answer codes: 6 Ja, 7 Nein, 2 Abbrechen, 0 Hilfe, 4 Wiederholen.
        QTest::newRow("Ja deutsch") << 1 << 6 << "&Ja";
        // The file's "Ja" row in the LexaroDialoge table overrides the built-in French, while
        // "Nein" keeps the built-in text.
        QTest::newRow("Ja französisch aus der Datei") << 2 << 6 << "&D'accord";
        QTest::newRow("Nein französisch eingebaut") << 2 << 7 << "&Non";
        QTest::newRow("Abbrechen englisch") << 4 << 2 << "Cancel";
        QTest::newRow("Hilfe italienisch") << 3 << 0 << "Guida";
        QTest::newRow("Wiederholen fünfte Sprache") << 5 << 4 << QString::fromUtf8("&Reintentar");
    }
    void schaltflaechenTexte()
    {
        Probe::Datei datei([](Tervani::SprachdateiBauer &b) { b.text("LexaroDialoge", "Ja", texte({"&Ja", "&D'accord"})); });
        QFETCH(int, code);
        QFETCH(int, antwort);
        QTEST(Lexaro::SchaltflaechenTexte(code, false).value(antwort), "erwartet");
        // The lookup adds no row to the Texte table.
        QCOMPARE(datei.zeilen("Texte"), 1);
    }

    void meldungsboxAufFranzoesisch()
    {
        Spr spr;
        spr.setSCode(2);
        QString ja, nein;
        // The zero-delay timer runs once the modal box's event loop is running. It reads both
        // button texts and then clicks Nein, which ends sMsgBox.
        QTimer::singleShot(0, this, [&] {
            QWidget *box = QApplication::activeModalWidget();
            QVERIFY(box);
            ja = box->findChild<QPushButton *>("Command_Ja")->text();
            nein = box->findChild<QPushButton *>("Command_Nein")->text();
            box->findChild<QPushButton *>("Command_Nein")->click();
        });
        // Clicking Nein makes sMsgBox return 7.
        QCOMPARE(spr.sMsgBox(1, "Weiter?", 4), 7);
        QCOMPARE(ja, QString("&Oui"));
        QCOMPARE(nein, QString("&Non"));
    }

    // A label designed "$31" is emptied by the first walk; what the host
    // fills in afterwards stays through every later walk, in every language,
    // and is never learned.
    void platzhalterBehaeltHostText()
    {
        Probe::Datei datei(fuelle);
        QDialog form;
        form.setObjectName("frmTest");
        auto *wert = new QLabel("$31", &form);
        wert->setObjectName("Label_Wert");
        auto walk = [&](int code) {
            Lexaro::Laufeinstellungen e = einstellungen(code, nullptr);
            e.lernen = true;
            // Each walk uses a fresh run object with learning on, over the real widget tree.
            Lexaro::Formularlauf(e).Form(*Steuerelement::FuerQObject(&form));
        };
        walk(1);
        QCOMPARE(wert->text(), QString());
        // What the host writes after the first walk is not emptied by the walks that follow, in
        // any language.
        wert->setText(QString::fromUtf8("15 Datensätze"));
        walk(2);
        QCOMPARE(wert->text(), QString::fromUtf8("15 Datensätze"));
        wert->setText(QString::fromUtf8("16 Datensätze"));
        walk(1);
        QCOMPARE(wert->text(), QString::fromUtf8("16 Datensätze"));
        walk(4);
        QCOMPARE(wert->text(), QString::fromUtf8("16 Datensätze"));
        // The label has no row, so feld gives the helper's answer for a missing row.
        QCOMPARE(datei.feld("Bildschirm", "frmTest", "LABEL_WERT", "Caption_1").toString(), QString("<keine Zeile>"));
    }

    // An action in a menu and in a tool bar is written from one row, the
    // one the walk reaches first (the menu item's, here), however many
    // controls lie between the two; learning adds that row only.
    void geteilteAktion_data()
    {
        QTest::addColumn<int>("dazwischen");
        QTest::newRow("nebeneinander") << 0;
        QTest::newRow("70 Aktionen dazwischen") << 70;
    }
    void geteilteAktion()
    {
        QFETCH(int, dazwischen);
        // One QAction is put into both the menu and the tool bar, with `dazwischen` other menu
        // actions added in between.
        auto baue = [&](QMainWindow &fenster) {
            fenster.setObjectName("frmHaupt");
            QMenu *menue = fenster.menuBar()->addMenu("Datei");
            menue->setObjectName("mnuDatei");
            QAction *neu = menue->addAction("Neu");
            neu->setObjectName("Neu");
            for (int i = 0; i < dazwischen; ++i)
                menue->addAction(QString("A%1").arg(i))->setObjectName(QString("mnuA%1").arg(i));
            QToolBar *leiste = fenster.addToolBar("Werkzeuge");
            leiste->setObjectName("Toolbar1");
            leiste->addAction(neu);
            return neu;
        };
        {
            Probe::Datei datei([](Tervani::SprachdateiBauer &b) {
                // Both rows exist, and the shared action shows the text of the menu's row NEU.
                b.bildschirm("frmHaupt", "NEU", texte({"Neu", "Nouveau menu"}));
                b.bildschirm("frmHaupt", "TOOLBAR1--Neu--", texte({"Neu", "Nouveau barre"}));
            });
            QMainWindow fenster;
            QAction *neu = baue(fenster);
            Lexaro::Formularlauf(einstellungen(2, nullptr)).Form(*Steuerelement::FuerQObject(&fenster));
            QCOMPARE(neu->text(), QString("Nouveau menu"));
        }
        Probe::Datei datei([](Tervani::SprachdateiBauer &) {});
        QMainWindow fenster;
        baue(fenster);
        Lexaro::Laufeinstellungen e = einstellungen(1, nullptr);
        e.lernen = true;
        Lexaro::Formularlauf(e).Form(*Steuerelement::FuerQObject(&fenster));
        QCOMPARE(datei.feld("Bildschirm", "frmHaupt", "NEU", "Caption_1").toString(), QString("Neu"));
        // When learning, only the menu row NEU is added, and no tool bar row for the same action.
        QCOMPARE(datei.feld("Bildschirm", "frmHaupt", "TOOLBAR1--Neu--", "Caption_1").toString(), QString("<keine Zeile>"));
    }

    // A flat group box shows its title: it is translated like any frame.
    void flacherRahmen()
    {
        Probe::Datei datei(fuelle);
        QDialog form;
        form.setObjectName("frmTest");
        auto *rahmen = new QGroupBox("Allgemein", &form);
        rahmen->setObjectName("Frame1");
        // A flat group box is still a frame: its title is translated, without the replacement, to
        // "Général".
        rahmen->setFlat(true);
        Lexaro::Formularlauf(einstellungen(2, nullptr)).Form(*Steuerelement::FuerQObject(&form));
        QCOMPARE(rahmen->title(), QString::fromUtf8("Général"));
    }

    // A host that misbehaves: a slot that destroys the form while the walk
    // writes a text, a getter that throws what is no std::exception. sForm
    // never throws and never crashes; what can be translated is.
    void feindseligerHost_data()
    {
        QTest::addColumn<QString>("art");
        QTest::newRow("Aktion zerstört die Form") << "Aktion";
        QTest::newRow("Fenstertitel zerstört die Form") << "Fenstertitel";
        QTest::newRow("Getter wirft int") << "Getter";
    }
    void feindseligerHost()
    {
        QFETCH(QString, art);
        Probe::Datei datei(fuelle);
        // QPointer becomes null when a slot deletes the dialog, so the checks afterwards can see
        // the deletion.
        QPointer<QDialog> form = new QDialog;
        form->setObjectName("frmTest");
        form->setWindowTitle("Test");
        if (art == "Getter")
            (new WerfenderText(form))->setObjectName("Host1");
        auto *menue = new QAction("Datei", form);
        menue->setObjectName("mnuDatei");
        form->addAction(menue);
        QPointer<QPushButton> knopf = new QPushButton("Speichern", form);
        knopf->setObjectName("Button1");
        // Setting the action's text during the walk emits changed, and the slot deletes the form
        // mid-walk.
        if (art == "Aktion")
            connect(menue, &QAction::changed, this, [&form] { delete form.data(); });
        if (art == "Fenstertitel")
            connect(form, &QWidget::windowTitleChanged, this, [&form] { delete form.data(); });
        Lexaro::Formularlauf lauf(einstellungen(2, nullptr));
        // Form must return without throwing or crashing while the host deletes the form or throws.
        lauf.Form(*Steuerelement::FuerQObject(form));   // what sForm runs
        if (art == "Getter") {
            QCOMPARE(form->windowTitle(), QString::fromUtf8("Essai e"));
            QCOMPARE(knopf->text(), QString::fromUtf8("Enregistre"));
            QCOMPARE(menue->text(), QString::fromUtf8("Fichier e"));
            // The walk did not stop at the throwing getter: title, button and menu action were
            // translated.
            lauf.UebersetzeMitBefehl(*Steuerelement::FuerQObject(form->findChild<WerfenderText *>("Host1")));
        } else {
            QVERIFY(form.isNull());
            // The button was a child of the deleted dialog, so it is gone too.
            QVERIFY(knopf.isNull());
        }
        // Deleting a null pointer does nothing, so this is fine in every case.
        delete form.data();
    }

    // The language chooser fills without signals: one at the end, from the
    // control itself, only when the selection changed; before any language
    // is set nothing is selected.
    void sprachwahlSignale_data() { sprachwahl_data(); }
    void sprachwahlSignale()
    {
        QFETCH(bool, kombination);
        QComboBox kombi;
        QListWidget liste;
        QObject *ctrl = kombination ? static_cast<QObject *>(&kombi) : &liste;
        // The spy watches the control's own selection signal, which fires only when the final
        // selection differs from before.
        QSignalSpy signale(ctrl, kombination ? SIGNAL(currentIndexChanged(int)) : SIGNAL(currentRowChanged(int)));
        auto gewaehlt = [&] { return kombination ? kombi.currentIndex() : liste.currentRow(); };
        Spr spr;
        spr.sGibSprachCombo(ctrl);
        // Before any language is set, the chooser is filled but nothing is selected.
        QCOMPARE(gewaehlt(), -1);
        QCOMPARE(signale.count(), 0);
        spr.setSCode(3);
        spr.sGibSprachCombo(ctrl);
        QCOMPARE(gewaehlt(), 2);
        QCOMPARE(signale.count(), 1);
        QCOMPARE(signale.last().first().toInt(), 2);
        spr.sGibSprachCombo(ctrl);   // the same selection: no signal
        QCOMPARE(gewaehlt(), 2);
        QCOMPARE(signale.count(), 1);
        spr.setSCode(4);
        spr.sGibSprachCombo(ctrl);
        QCOMPARE(gewaehlt(), 3);
        QCOMPARE(signale.count(), 2);
    }

    // Two buttons whose name keys share their first 50 characters: the first
    // one's row learns its tool tip too and shows its translation after its
    // German changed; the second learns nothing, shows its own texts, and is
    // reported once however often it is walked.
    void langeSchluessel()
    {
        // The handler is a capture-free lambda turned into a function pointer, so the messages are
        // kept in a static list.
        static QStringList meldungen;
        meldungen.clear();
        const QtMessageHandler vorher = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &ort, const QString &text) {
            // Only messages of the bildschirm store category are collected.
            if (QByteArray(ort.category) == "lexaro.speicher.bildschirm")
                meldungen << text;
        });
        // Puts the previous handler back when the test ends, also when a QCOMPARE returns early.
        struct Zurueck {
            QtMessageHandler h;
            ~Zurueck() { qInstallMessageHandler(h); }
        } zurueck{vorher};

        Probe::Datei datei([](Tervani::SprachdateiBauer &) {});
        // With "_Eins" and "_Zwei" added, both upper-cased names share their first 50 characters.
        const QString lang = QStringLiteral("Command_Knopf_mit_einem_sehr_langen_Namen_der_Maske");   // 51 characters
        QDialog form;
        form.setObjectName("frmLang");
        auto *erster = new QPushButton("Erster", &form);
        erster->setObjectName(lang + "_Eins");
        erster->setToolTip("Tipp eins");
        auto *zweiter = new QPushButton("Zweiter", &form);
        zweiter->setObjectName(lang + "_Zwei");
        zweiter->setToolTip("Tipp zwei");
        auto walk = [&](int code, bool lernen) {
            Lexaro::Laufeinstellungen e = einstellungen(code, nullptr);
            e.lernen = lernen;
            e.tooltip = true;
            Lexaro::Formularlauf(e).Form(*Steuerelement::FuerQObject(&form));
        };
        // The row ID is the upper-cased name cut to 50 characters.
        const QString schluessel = lang.toUpper().left(50);
        for (int i = 0; i < 3; ++i)
            walk(1, true);
        QCOMPARE(datei.zeilen("Bildschirm"), 2);   // the form and the first button
        QCOMPARE(datei.feld("Bildschirm", "frmLang", schluessel, "Caption_1").toString(), QString("Erster"));
        QCOMPARE(datei.feld("Bildschirm", "frmLang", schluessel, "Tooltip_1").toString(), QString("Tipp eins"));
        // Three walks report the second button once, by its full key.
        QCOMPARE(meldungen.size(), 1);
        QVERIFY2(meldungen.first().contains(lang.toUpper() + "_ZWEI"), qPrintable(meldungen.first()));

        // ?1 is bound to the shared row ID, giving it French texts.
        datei.fuehreAus("UPDATE \"Bildschirm\" SET \"Caption_2\" = 'Premier', \"Tooltip_2\" = 'Astuce' WHERE \"ID\" = ?1",
                        {schluessel});
        walk(2, false);
        QCOMPARE(erster->text(), QString("Premier"));
        QCOMPARE(erster->toolTip(), QString("Astuce"));
        QCOMPARE(zweiter->text(), QString("Zweiter"));
        QCOMPARE(zweiter->toolTip(), QString("Tipp zwei"));
        // The first one's German changes: its translation still shows.
        walk(1, false);
        erster->setText("Erster neu");
        walk(2, false);
        // The changed German does not hide the French translation of the row.
        QCOMPARE(erster->text(), QString("Premier"));
        QCOMPARE(meldungen.size(), 1);
    }

    void sAllOhneObjekt()
    {
        Spr spr;
        // sAll throws Tervani::Fehler for a null object, while sForm returns true.
        QVERIFY_THROWS_EXCEPTION(Tervani::Fehler, spr.sAll(nullptr));
        QVERIFY(spr.sForm(nullptr));
    }
};

// The tests build real widgets, so a full QApplication is needed.
QTEST_MAIN(TestFormular)
#include "tst_formular.moc"
