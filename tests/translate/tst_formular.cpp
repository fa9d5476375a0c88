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
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolBar>
#include <QTimer>
#include <QTreeWidget>

using Probe::texte;
using Steuerelement::Attrappe;

namespace {

void fuelle(Tervani::SprachdateiBauer &b)
{
    b.text("CommandAllgemein", "ok", texte({"OK", ""}));
    b.text("CommandAllgemein", "Abbrechen", texte({"Abbrechen", "Annuler", "Annulla", "Cancel"}));
    b.bildschirm("frmTest", "FormName", texte({"Test", "Essai é", "Prova", "Trial"}), {}, {0, 0, 0, 0});
    b.bildschirm("frmTest", "COMMAND_OK", texte({"Fertig", "Terminé"}), texte({"Schließt", "Ferme é"}), {0, 11});
    b.bildschirm("frmTest", "BUTTON1", texte({"Speichern", "Enregistré", "Salva", "Save"}),
                 texte({"Speichert", "Enregistre é", "Salva", "Saves"}), {0, 42});
    b.bildschirm("frmTest", "TEXT1", texte({"", ""}), texte({"Eingabe", "Saisie é"}), {5});
    b.bildschirm("frmTest", "FRAME1", texte({"Allgemein", "Général", "Generale", "General"}),
                 texte({"Rahmen", "Cadre é"}));
    b.bildschirm("frmTest", "MNUDATEI", texte({"Datei", "Fichier é", "File", "File"}), {}, {0, 9});
    b.bildschirm("frmTest", "LABEL1(3)", texte({"Feld", "Champ"}));
    b.bildschirm("frmTest", "TAB1--0--", texte({"Seite", "Page é", "Pagina", "Page"}));
    b.bildschirm("frmTest", "TOOLBAR1--Neu--", texte({"Neu", "Nouveau é", "Nuovo", "New"}),
                 texte({"Neue Datei", "Nouveau fichier é", "Nuovo file", "New file"}));
    b.bildschirm("frmTest", "LISTVIEW1--1--", texte({"Name", "Nom é", "Nome", "Name"}));
    b.bildschirm("frmTest", "LISTVIEW1--2--", texte({"Ort", "Lieu", "Luogo", "Place"}));
    b.bildschirm("frmTest", "DATUM1", texte({"", ""}), texte({"Datum", "Date é"}));
}

Lexaro::Laufeinstellungen einstellungen(int code, const Lexaro::AllgemeineBefehlsTabelle *befehle)
{
    Lexaro::Laufeinstellungen e;
    e.code = code;
    e.befehle = befehle;
    e.ersetzen = [](QString t) { return t.replace(QString::fromUtf8("é"), "e"); };
    e.datumFormat = "DD.MM.YYYY";
    e.datumMonatFormat = "MM.YYYY";
    e.datumKeines = QDate(1900, 1, 1);
    return e;
}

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

        QTest::newRow("COMMANDBUTTON") << "CommandButton" << "Button1" << QVariant("Speichern") << QVariant()
                                       << QVariant("Enregistre") << QVariant("Enregistre e") << 42;
        QTest::newRow("LABEL im Steuerelementfeld") << "Label" << "Label1" << QVariant("Feld") << QVariant()
                                                    << QVariant("Champ") << QVariant("") << 0;
        QTest::newRow("CHECKBOX ohne Zeile") << "CheckBox" << "Check1" << QVariant("Groß") << QVariant()
                                             << QVariant("Groß") << QVariant("") << 0;
        QTest::newRow("TEXTBOX: Tooltip und Hilfe") << "TextBox" << "Text1" << QVariant("Eingabe hier") << QVariant()
                                                    << QVariant("Eingabe hier") << QVariant("Saisie e") << 5;
        QTest::newRow("FRAME mit Rand: ohne Ersetzen") << "Frame" << "Frame1" << QVariant("Allgemein") << QVariant(1)
                                                       << QVariant(QString::fromUtf8("Général")) << QVariant("Cadre e") << 0;
        QTest::newRow("FRAME ohne Rand behält Caption") << "Frame" << "Frame1" << QVariant("Allgemein") << QVariant(0)
                                                        << QVariant("Allgemein") << QVariant("Cadre e") << 0;
        QTest::newRow("MENU") << "Menu" << "mnuDatei" << QVariant("Datei") << QVariant() << QVariant("Fichier e")
                              << QVariant() << 9;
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
        if (typ == "Menu") {
            c->Setze("HelpContextID", 3);
        } else {
            c->Setze("ToolTipText", "eigener Tipp").Setze("WhatsThisHelpID", 0);
        }
        if (name == "Label1")
            c->Setze("Index", 3);
        form->Fuege("Controls", c);
        Lexaro::Formularlauf lauf(einstellungen(2, nullptr));
        lauf.UebersetzeSteuerelement(*c, QString(), QString());
        QTEST(c->Wert("Caption"), "captionDanach");
        QCOMPARE(c->Wert("ToolTipText"), tipDanach);
        QTEST(c->Wert(typ == "Menu" ? "HelpContextID" : "WhatsThisHelpID").toInt(), "hilfeDanach");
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
        QTest::newRow("OK, Sprache 2 leer: Sprache 1") << "Command_OK" << "Fertig" << true << 2 << "OK";
        QTest::newRow("Abbrechen, Sprache 4") << "Command_Abbrechen" << "Abbrechen" << true << 4 << "Cancel";
        QTest::newRow("£: sForm nimmt die eigene Zeile") << "Command_OK" << QString::fromUtf8("£Fertig") << true << 2 << "Termine";
        QTest::newRow("£: sAll nimmt die allgemeine") << "Command_OK" << QString::fromUtf8("£Fertig") << false << 2 << "OK";
        QTest::newRow("Teilwort: CommandBookmark") << "CommandBookmark" << "Lesezeichen" << true << 4 << "OK";
        QTest::newRow("ohne COMMAND im Namen") << "Button_OK" << "Fertig" << true << 4 << "Fertig";
    }
    void allgemeineBefehle()
    {
        Probe::Datei datei(fuelle);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(bool, ueberForm);
        QFETCH(int, code);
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
        QCOMPARE(form->Wert("Caption").toString(), QString("Essai e"));
        QCOMPARE(form->Wert("HelpContextID").toInt(), 1);   // no number anywhere

        auto waise = Attrappe::Neu("Label", "Label7");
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
        Probe::Datei datei([](Tervani::SprachdateiBauer &b) {
            for (auto [schluessel, text] : {std::pair{"BUTTON1", "Un"}, std::pair{"BUTTON10", "Dix"},
                                            std::pair{"SCHALTFLÄCHE", "Bouton"}, std::pair{"LBLMASS", "Mesure"},
                                            std::pair{"LBLMASS(3)", "Mesure trois"}, std::pair{"LABEL1", "Etiquette"},
                                            std::pair{"LABEL1(3)", "Trois"}, std::pair{"LABEL1(12)", "Douze"},
                                            std::pair{"LABEL1(-3)", "Moins"}})
                b.bildschirm("frmTest", QString::fromUtf8(schluessel), texte({"X", text}));
        });
        Lexaro::Formularlauf lauf(einstellungen(2, nullptr));
        for (int walk = 0; walk < 2; ++walk) {
            auto form = formular();
            QList<std::shared_ptr<Attrappe>> liste;
            for (const QString &angabe : steuerelemente) {
                const QStringList teile = angabe.split(' ');
                const bool pfund = teile.last() == QString::fromUtf8("£");
                auto c = Attrappe::Neu(teile[0], teile[1]);
                c->Setze("Caption", pfund ? QString::fromUtf8("£X") : QString("X"))
                    .Setze("ToolTipText", "")
                    .Setze("WhatsThisHelpID", 0);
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
        reiter->Setze("Tabs", 2).SetzeIndex("TabCaption", 0, "Seite").SetzeIndex("TabCaption", 1, "Druck");
        auto leiste = Attrappe::Neu("Toolbar", "Toolbar1");
        auto neu = Attrappe::Neu("Button");
        neu->Setze("Caption", "Neu").Setze("ToolTipText", "Neue Datei").Setze("Key", "Neu");
        leiste->Fuege("Buttons", neu);
        auto liste = Attrappe::Neu("ListView", "ListView1");
        for (auto [text, index] : {std::pair{"Name", 1}, std::pair{"Ort", 2}, std::pair{"Neu", 3}}) {
            auto kopf = Attrappe::Neu("ColumnHeader");
            kopf->Setze("Text", text).Setze("Index", index);
            liste->Fuege("ColumnHeaders", kopf);
        }
        auto datum = Attrappe::Neu("DTPicker", "Datum1");
        datum->Setze("ToolTip", "Datum").Setze("SpracheDLL", QVariant()).Setze("DatumFormat", "")
            .Setze("DatumMonatFormat", "").Setze("DatumKeines", QDate());
        for (const auto &c : {reiter, leiste, liste, datum})
            form->Fuege("Controls", c);

        Lexaro::Formularlauf lauf(einstellungen(2, nullptr));
        lauf.Form(*form);
        QCOMPARE(reiter->WertIndex("TabCaption", 0).toString(), QString("Page e"));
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
        auto kaputt = Attrappe::Neu("TextBox", "Text1");   // no ToolTipText
        auto knopf = Attrappe::Neu("CommandButton", "Button1");
        knopf->Setze("Caption", "Speichern").Setze("ToolTipText", "").Setze("WhatsThisHelpID", 0);
        form->Fuege("Controls", kaputt).Fuege("Controls", knopf);
        Lexaro::Formularlauf lauf(einstellungen(4, nullptr));
        lauf.Form(*form);
        QCOMPARE(knopf->Wert("Caption").toString(), QString("Save"));
        QVERIFY_THROWS_EXCEPTION(Steuerelement::Fehlt, lauf.UebersetzeMitBefehl(*kaputt));
        QVERIFY_THROWS_EXCEPTION(Steuerelement::Fehlt, lauf.UebersetzeSteuerelement(*kaputt, QString(), "x"));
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
        QCOMPARE(datei.zeilen("Bildschirm"), 12);
    }

    // Spr on Qt widgets: French, then English directly, learning never
    // storing a translation as German.
    void qtFormularSprachwechsel()
    {
        Probe::Datei datei(fuelle, "TestSpr.MDB");
        Lexaro::SchliesseSprachdatei();
        const QString ini = datei.ordner() + "/Test.ini";
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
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
        QCOMPARE(spr.sInit(2, nullptr, ini), 2);
        QCOMPARE(wechsel.count(), 1);
        QVERIFY(spr.sForm(&form));
        QCOMPARE(form.windowTitle(), QString::fromUtf8("Essai é"));
        QCOMPARE(knopf->text(), QString::fromUtf8("Enregistré"));
        QCOMPARE(knopf->toolTip(), QString::fromUtf8("Enregistre é"));
        QCOMPARE(knopf->property("WhatsThisHelpID").toInt(), 42);
        QCOMPARE(ok->text(), QString("OK"));
        QCOMPARE(rahmen->title(), QString::fromUtf8("Général"));
        QCOMPARE(reiter->tabText(0), QString::fromUtf8("Page é"));
        QCOMPARE(liste->headerItem()->text(1), QString("Lieu"));
        QCOMPARE(leiste->actions().first()->text(), QString::fromUtf8("Nouveau é"));
        QCOMPARE(summe->text(), QString("Summe"));
        QCOMPARE(wert->text(), QString());

        spr.setSCode(4);
        QCOMPARE(wechsel.count(), 2);
        QCOMPARE(wechsel.last().first().toInt(), 4);
        QCOMPARE(spr.sAlleFormen(), 1);
        QCOMPARE(form.windowTitle(), QString("Trial"));
        QCOMPARE(knopf->text(), QString("Save"));
        QCOMPARE(knopf->toolTip(), QString("Saves"));
        QCOMPARE(rahmen->title(), QString("General"));
        QCOMPARE(reiter->tabText(0), QString("Page"));
        QCOMPARE(liste->headerItem()->text(1), QString("Place"));
        QCOMPARE(leiste->actions().first()->text(), QString("New"));
        QCOMPARE(summe->text(), QString("Summe"));
        // Learning was on all along: the German columns hold German only.
        QCOMPARE(datei.feld("Bildschirm", "frmTest", "BUTTON1", "Caption_1").toString(), QString("Speichern"));
        QCOMPARE(datei.feld("Bildschirm", "frmTest", "BUTTON1", "Tooltip_1").toString(), QString("Speichert"));
        QCOMPARE(datei.feld("Bildschirm", "frmTest", "FormName", "Caption_1").toString(), QString("Test"));
        QCOMPARE(datei.feld("Bildschirm", "frmTest", "LISTVIEW1--2--", "Caption_1").toString(), QString("Ort"));
        QCOMPARE(datei.feld("Bildschirm", "frmTest", "BUTTON1", "HelpID_1").toInt(), 0);

        // A text the host puts there itself is read as its new source.
        knopf->setText("Sichern");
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
        QVERIFY(!spr.sGibSprachCombo(kombination ? static_cast<QObject *>(&kombi) : &liste).isValid());
        QStringList namen;
        QList<int> codes;
        for (int i = 0; i < 5; ++i) {
            namen << (kombination ? kombi.itemText(i) : liste.item(i)->text());
            codes << (kombination ? kombi.itemData(i) : liste.item(i)->data(Qt::UserRole)).toInt();
        }
        QCOMPARE(namen, (QStringList{"deutsch", QString::fromUtf8("französisch"), "italienisch", "englisch", "5.Sprache"}));
        QCOMPARE(codes, (QList<int>{1, 2, 3, 4, 5}));
        QCOMPARE(kombination ? kombi.count() : liste.count(), 5);
        QCOMPARE(kombination ? kombi.currentIndex() : liste.currentRow(), 2);

        QLineEdit zeile("bleibt");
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
        spr.sForm(&b);
        QCOMPARE(spr.sAlleFormen(), 2);
        delete a;
        QCOMPARE(spr.sAlleFormen(), 1);
    }

    // The library's own boxes speak the current language; the file may override a name.
    void schaltflaechenTexte_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("antwort");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("Ja deutsch") << 1 << 6 << "&Ja";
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
        QCOMPARE(datei.zeilen("Texte"), 1);
    }

    void meldungsboxAufFranzoesisch()
    {
        Spr spr;
        spr.setSCode(2);
        QString ja, nein;
        QTimer::singleShot(0, this, [&] {
            QWidget *box = QApplication::activeModalWidget();
            QVERIFY(box);
            ja = box->findChild<QPushButton *>("Command_Ja")->text();
            nein = box->findChild<QPushButton *>("Command_Nein")->text();
            box->findChild<QPushButton *>("Command_Nein")->click();
        });
        QCOMPARE(spr.sMsgBox(1, "Weiter?", 4), 7);
        QCOMPARE(ja, QString("&Oui"));
        QCOMPARE(nein, QString("&Non"));
    }

    void sAllOhneObjekt()
    {
        Spr spr;
        QVERIFY_THROWS_EXCEPTION(Tervani::Fehler, spr.sAll(nullptr));
        QVERIFY(spr.sForm(nullptr));
    }
};

QTEST_MAIN(TestFormular)
#include "tst_formular.moc"
