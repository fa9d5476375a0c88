/*
 * Builds the demo's main window from German design captions and named widgets, and leaves
 * everything language-related to the Spr object m_spr. That object is reached through properties
 * or by method name through Aufruf::rufe. The constructor wires spracheGeaendert(int) to
 * sprachwechsel, which re-translates all forms and refills the window, and texteGeaendert() to
 * texteNeu, which only refills. fuelleInhalte rebuilds every text that comes from Spr calls rather
 * than from captions. Calls wrapped in try report a thrown std::exception in the status line
 * through zeigeFehler.
 */
#include "demofenster.h"

#include "aufruf.h"
#include "demo_autokorrektur.h"
#include "demo_kalender.h"
#include "demo_speicher.h"

#include <QApplication>
#include <QEvent>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTime>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Sets the object name and returns the same pointer, so a widget is created and named in one
// expression. The names are what screen-text rows are keyed by, as in demoUebersetzerZeilen.
template<typename W>
W *benannt(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The fields of one CSV line as the language-file tool writes it (quotes doubled inside quoted fields).
QStringList csvFelder(const QString &zeile)
{
    // Splits one line, not a file: a field in quotes may hold commas, and "" inside it stands for
    // one quote. a,"b ""c""",d gives a, b "c" and d; an empty line gives one empty field.
    QStringList felder;
    QString feld;
    bool zitiert = false;
    for (qsizetype i = 0; i < zeile.size(); ++i) {
        const QChar c = zeile.at(i);
        if (zitiert) {
            if (c == QLatin1Char('"') && i + 1 < zeile.size() && zeile.at(i + 1) == QLatin1Char('"')) {
                feld += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                zitiert = false;
            } else {
                feld += c;
            }
        } else if (c == QLatin1Char('"')) {
            zitiert = true;
        } else if (c == QLatin1Char(',')) {
            felder << feld;
            feld.clear();
        } else {
            feld += c;
        }
    }
    felder << feld;
    return felder;
}

} // namespace

DemoFenster::DemoFenster(QObject *spr, const QString &iniDatei, QWidget *parent)
    : QMainWindow(parent)
    , m_spr(spr)
    , m_iniDatei(iniDatei)
{
    setObjectName(QStringLiteral("frmDemo"));
    setWindowTitle(QStringLiteral("Tervani Demo"));

    // Menu bar: a menu with a separator, and the help menu.
    QMenu *datei = benannt(menuBar()->addMenu(QStringLiteral("&Datei")), "mnuDatei");
    QAction *meldung = benannt(datei->addAction(QStringLiteral("&Meldung zeigen")), "mnuMeldung");
    QAction *eingabe = benannt(datei->addAction(QStringLiteral("&Eingabe...")), "mnuEingabe");
    // The separator gets a name too, so it can be found like the named entries.
    datei->addSeparator()->setObjectName(QStringLiteral("mnuStrich1"));
    QAction *beenden = benannt(datei->addAction(QStringLiteral("&Beenden")), "mnuBeenden");
    QMenu *hilfe = benannt(menuBar()->addMenu(QStringLiteral("&Hilfe")), "Menu_Hilfe");
    QAction *inhalt = benannt(hilfe->addAction(QStringLiteral("Inhalt")), "Menu_Inhalt");
    QAction *sprachen = benannt(hilfe->addAction(QStringLiteral("Namen der Sprachen")), "Menu_Sprachen");
    QAction *tipps = benannt(hilfe->addAction(QStringLiteral("Tipps")), "Menu_Tipps");
    inhalt->setProperty("HelpContextID", 1000);
    sprachen->setProperty("HelpContextID", 1100);

    // Tool bar: buttons keyed by their action's name, and the language chooser.
    QToolBar *leiste = benannt(addToolBar(QStringLiteral("Werkzeuge")), "Toolbar1");
    leiste->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction *tbMeldung = benannt(leiste->addAction(QStringLiteral("Meldung")), "Meldung");
    tbMeldung->setToolTip(QStringLiteral("Zeigt eine Meldung"));
    QAction *tbEingabe = benannt(leiste->addAction(QStringLiteral("Eingabe")), "Eingabe");
    tbEingabe->setToolTip(QStringLiteral("Fragt nach Ihrem Namen"));
    leiste->addSeparator();
    QAction *tbHilfe = benannt(leiste->addAction(QStringLiteral("Hilfe")), "Hilfe");
    tbHilfe->setToolTip(QStringLiteral("Öffnet die Hilfe"));
    leiste->addSeparator();
    leiste->addWidget(benannt(new QLabel(QStringLiteral("Sprache:")), "Label_Sprache"));
    // The combo starts empty; fuelleInhalte fills it through sGibSprachCombo, and the activated
    // handler reads each item's data as a language code.
    m_sprache = benannt(new QComboBox, "Combo_Sprache");
    m_sprache->setToolTip(QStringLiteral("Sprache der Oberfläche"));
    m_sprache->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    leiste->addWidget(m_sprache);

    auto *mitte = benannt(new QWidget(this), "Mitte");
    auto *spalten = new QVBoxLayout(mitte);
    auto *reiter = benannt(new QTabWidget(mitte), "Tab_Haupt");
    spalten->addWidget(reiter);

    // Tab 0: what the library hands out, filled at run time.
    auto *uebersicht = benannt(new QWidget, "Seite_Uebersicht");
    auto *raster = new QGridLayout(uebersicht);
    // Builds a titled group box around a selectable, wrapping label and stores that label through
    // the reference into the member passed in. The "$" caption is overwritten by fuelleInhalte.
    auto rahmen = [&](const char *name, const char *titel, QLabel *&inhalt, const char *inhaltName) {
        auto *box = benannt(new QGroupBox(QString::fromUtf8(titel), uebersicht), name);
        auto *l = new QVBoxLayout(box);
        inhalt = benannt(new QLabel(QStringLiteral("$"), box), inhaltName);
        inhalt->setTextInteractionFlags(Qt::TextSelectableByMouse);
        inhalt->setWordWrap(true);
        l->addWidget(inhalt);
        return box;
    };
    raster->addWidget(rahmen("Frame_Namen", "Namen der Sprachen", m_namen, "Label_Namen"), 0, 0);
    raster->addWidget(rahmen("Frame_Kalender", "Monate und Wochentage", m_kalender, "Label_Kalender"), 0, 1);
    raster->addWidget(rahmen("Frame_Dateien", "Dateien", m_dateien, "Label_Dateien"), 1, 0, 1, 2);
    // The calendar is not kept in a member; fuelleInhalte finds it again with findChild.
    raster->addWidget(new DemoKalender(m_spr, uebersicht), 2, 0, 1, 2);
    reiter->addTab(uebersicht, QStringLiteral("Übersicht"));

    // Tab 1: tips.
    auto *tippSeite = benannt(new QWidget, "Seite_Tipps");
    auto *tl = new QVBoxLayout(tippSeite);
    m_tipps = benannt(new QTreeWidget(tippSeite), "Tree_Tipps");
    m_tipps->setHeaderLabels({QStringLiteral("$")});
    m_tipps->setHeaderHidden(true);
    m_tip = benannt(new QLabel(QStringLiteral("$"), tippSeite), "Label_Tip");
    m_tip->setWordWrap(true);
    tl->addWidget(m_tipps);
    tl->addWidget(m_tip);
    reiter->addTab(tippSeite, QStringLiteral("Tipps"));

    // Tab 2: a list view with column headers.
    auto *kunden = benannt(new QTreeWidget, "ListView_Kunden");
    kunden->setRootIsDecorated(false);
    kunden->setHeaderLabels({QStringLiteral("Nr."), QStringLiteral("Name"), QStringLiteral("Ort"), QStringLiteral("Umsatz")});
    // Three fixed rows with four columns each, matching the four headers.
    for (const QStringList &zeile : {QStringList{"1", "Amsel AG", "Basel", "12 400"},
                                     QStringList{"2", "Bühler & Co.", "Lausanne", "8 150"},
                                     QStringList{"3", "Cortesi SA", "Lugano", "21 900"}})
        new QTreeWidgetItem(kunden, zeile);
    kunden->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    reiter->addTab(kunden, QStringLiteral("Kunden"));

    // Tab 3: a framed and a frameless group box, a control array of labels,
    // "$$" and "$" captions.
    auto *optionen = benannt(new QWidget, "Seite_Optionen");
    auto *ol = new QGridLayout(optionen);
    auto *einstellungen = benannt(new QGroupBox(QStringLiteral("Einstellungen"), optionen), "Frame_Optionen");
    einstellungen->setToolTip(QStringLiteral("Wie die Kundenliste arbeitet"));
    auto *el = new QVBoxLayout(einstellungen);
    el->addWidget(benannt(new QCheckBox(QStringLiteral("Großschreibung"), einstellungen), "Check_Gross"));
    el->addWidget(benannt(new QCheckBox(QStringLiteral("Autokorrektur"), einstellungen), "Check_Auto"));
    auto *alle = benannt(new QRadioButton(QStringLiteral("Alle Kunden"), einstellungen), "Option_Alle");
    alle->setChecked(true);
    el->addWidget(alle);
    el->addWidget(benannt(new QRadioButton(QStringLiteral("Nur aktive Kunden"), einstellungen), "Option_Aktiv"));
    ol->addWidget(einstellungen, 0, 0);

    auto *woche = benannt(new QGroupBox(QStringLiteral("Woche"), optionen), "Frame_Woche");
    woche->setFlat(true);   // frameless, but Qt draws its title: translated like any frame
    auto *wl = new QHBoxLayout(woche);
    const char *tage[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
    for (int i = 0; i < 7; ++i) {
        auto *tag = benannt(new QLabel(QLatin1String(tage[i]), woche), "Label_Tag");
        tag->setProperty("Index", i);   // a control array: LABEL_TAG(0) ... LABEL_TAG(6)
        tag->setFrameShape(QFrame::Box);
        tag->setAlignment(Qt::AlignCenter);
        wl->addWidget(tag);
    }
    ol->addWidget(woche, 0, 1);

    auto *notiz = benannt(new QLineEdit(optionen), "Text_Notiz");
    notiz->setToolTip(QStringLiteral("Notiz zum Kunden"));
    ol->addWidget(notiz, 1, 0, 1, 2);
    ol->addWidget(benannt(new QLabel(QStringLiteral("$$Tervani © 2026"), optionen), "Label_Copyright"), 2, 0);
    m_zeit = benannt(new QLabel(QStringLiteral("$"), optionen), "Label_Zeit");
    ol->addWidget(m_zeit, 2, 1);
    ol->setRowStretch(3, 1);
    reiter->addTab(optionen, QStringLiteral("Optionen"));

    // Buttons: the window's own, and two named as general commands.
    auto *knoepfe = new QHBoxLayout;
    // Every button goes into the same row under the tabs, in the order of the calls; the stretch
    // pushes OK and Abbrechen to the right.
    auto knopf = [&](const char *name, const char *caption) {
        auto *k = benannt(new QPushButton(QString::fromUtf8(caption), mitte), name);
        knoepfe->addWidget(k);
        return k;
    };
    QPushButton *kMeldung = knopf("Command_Meldung", "Meldung zeigen");
    QPushButton *kEingabe = knopf("Command_Eingabe", "Eingabe");
    QPushButton *kHilfe = knopf("Command_Hilfe", "Hilfe");
    QPushButton *kStichwort = knopf("Command_HilfeStichwort", "Hilfe zu Meldungen");
    QPushButton *kLernen = knopf("Command_Lernen", "Lernen vorführen");
    knoepfe->addStretch();
    QPushButton *kOk = knopf("Command_OK", "OK");
    QPushButton *kAbbrechen = knopf("Command_Abbrechen", "Abbrechen");
    kHilfe->setProperty("WhatsThisHelpID", 1000);
    spalten->addLayout(knoepfe);
    setCentralWidget(mitte);

    m_status = benannt(new QLabel(QStringLiteral("$")), "Label_Status");
    statusBar()->addWidget(m_status, 1);
    m_speicher = benannt(new QLabel(QStringLiteral("$")), "Label_Speicher");
    m_speicher->setTextInteractionFlags(Qt::TextSelectableByMouse);
    statusBar()->addPermanentWidget(m_speicher);

    // The message and the input box each have three triggers: menu entry, tool button and push
    // button.
    connect(meldung, &QAction::triggered, this, &DemoFenster::zeigeMeldung);
    connect(tbMeldung, &QAction::triggered, this, &DemoFenster::zeigeMeldung);
    connect(kMeldung, &QPushButton::clicked, this, &DemoFenster::zeigeMeldung);
    connect(eingabe, &QAction::triggered, this, &DemoFenster::zeigeEingabe);
    connect(tbEingabe, &QAction::triggered, this, &DemoFenster::zeigeEingabe);
    connect(kEingabe, &QPushButton::clicked, this, &DemoFenster::zeigeEingabe);
    connect(beenden, &QAction::triggered, this, &QWidget::close);
    connect(kAbbrechen, &QPushButton::clicked, this, &QWidget::close);
    connect(kOk, &QPushButton::clicked, this, [this] { m_status->setText(QStringLiteral("OK")); });
    connect(inhalt, &QAction::triggered, this, [this] { oeffneHilfe(QVariant(), 3); });
    connect(sprachen, &QAction::triggered, this, [this] { oeffneHilfe(1100, 1); });
    connect(tipps, &QAction::triggered, this, [this] { oeffneHilfe(text("StichwortTipps", "Tipps"), 261); });
    connect(tbHilfe, &QAction::triggered, this, [this] { oeffneHilfe(1000, 1); });
    connect(kHilfe, &QPushButton::clicked, this, [this] { oeffneHilfe(1000, 1); });
    connect(kStichwort, &QPushButton::clicked, this, [this] {
        oeffneHilfe(text("StichwortMeldung", "Meldung"), 257);
    });
    connect(kLernen, &QPushButton::clicked, this, [this] { fuehreLernenVor(); });
    // activated fires only on a user's choice, not when fuelleInhalte refills the combo, so
    // refilling does not set the language again.
    connect(m_sprache, &QComboBox::activated, this, [this](int index) {
        setzeSprache(m_sprache->itemData(index).toInt());
    });
    // Group items carry no UserRole data, so selecting a group leaves the tip text as it was.
    connect(m_tipps, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *eintrag) {
        if (eintrag && eintrag->data(0, Qt::UserRole).isValid())
            m_tip->setText(rufe("sGibTip", {eintrag->data(0, Qt::UserRole)}).toString());
    });
    // Every change of language re-translates every walked window in place
    // and fills what this window shows at run time.
    const int signal = m_spr->metaObject()->indexOfSignal("spracheGeaendert(int)");
    // The signal and the slot are looked up by name, because m_spr is known only as a QObject. An
    // Spr without the signal leaves the window unconnected to language changes.
    if (signal >= 0) {
        connect(m_spr, m_spr->metaObject()->method(signal), this,
                metaObject()->method(metaObject()->indexOfSlot("sprachwechsel()")));
    }

    const int texte = m_spr->metaObject()->indexOfSignal("texteGeaendert()");
    if (texte >= 0) {
        connect(m_spr, m_spr->metaObject()->method(texte), this,
                metaObject()->method(metaObject()->indexOfSlot("texteNeu()")));
    }

    // Found again by findChild in fuelleInhalte, which refreshes it on every refill.
    new DemoAutoKorrektur(m_spr, this);

    // The house style's replacement rules.
    rufe("sInitErsetzen", {1});
    // sForm translates this window's captions, and fuelleInhalte then fills the texts that come
    // from Spr calls.
    rufe("sForm", {QVariant::fromValue<QObject *>(this)});
    fuelleInhalte();
    resize(860, 600);
}

void DemoFenster::sprachwechsel()
{
    // sAlleFormen re-translates every form; the texts built here at run time need the refill after
    // it.
    rufe("sAlleFormen");
    fuelleInhalte();
}

void DemoFenster::texteNeu()
{
    fuelleInhalte();
}

// Every call to the Spr goes through here, by method name with QVariant arguments.
QVariant DemoFenster::rufe(const char *name, const QVariantList &argumente)
{
    return Aufruf::rufe(m_spr, name, argumente);
}

QString DemoFenster::text(const char *id, const char *deutsch)
{
    // Looks up id in the group "Demo", passing the German text as the default.
    return rufe("sText", {QLatin1String(id), QString::fromUtf8(deutsch), QStringLiteral("Demo")}).toString();
}

void DemoFenster::setzeSprache(int code)
{
    // Setting sCode goes through the Spr's property setter; an exception thrown there is shown in
    // the status line instead of leaving the slot.
    try {
        m_spr->setProperty("sCode", code);
    } catch (const std::exception &fehler) {
        zeigeFehler(QStringLiteral("sCode"), fehler);
    }
}

void DemoFenster::fuelleInhalte()
{
    // The code is read once for the line of sCode shown below.
    const int code = m_spr->property("sCode").toInt();
    rufe("sGibSprachCombo", {QVariant::fromValue<QObject *>(m_sprache)});
    if (auto *autoKorrektur = findChild<DemoAutoKorrektur *>())
        autoKorrektur->aktualisiere();
    if (auto *kalender = findChild<DemoKalender *>())
        kalender->aktualisiere();

    QStringList namen;
    for (int c = 1; c <= 5; ++c) {
        // One line per code from 1 to 5, built as "codetext (ending, ending with true): language
        // text".
        namen << QStringLiteral("%1 (%2, %3): %4")
                     .arg(rufe("sCodeText", {c}).toString(), rufe("sGibSpracheEndung", {c}).toString(),
                          rufe("sGibSpracheEndung", {c, true}).toString(),
                          rufe("sGibSpracheText", {c}).toString());
    }
    m_namen->setText(namen.join(QLatin1Char('\n')));

    QStringList monate, tage;
    for (int m = 1; m <= 12; ++m)
        monate << rufe("sGibMonat", {m}).toString();
    for (int w = 1; w <= 9; ++w)
        tage << rufe("sGibWochentag", {w, 0, true}).toString();
    // Months joined by commas, a blank line, the weekdays joined by " | ", and on its own line
    // what sGibWochentag returns for 0.
    m_kalender->setText(monate.join(QStringLiteral(", ")) + QStringLiteral("\n\n") + tage.join(QStringLiteral(" | "))
                        + QStringLiteral("\n") + rufe("sGibWochentag", {0}).toString());

    const QString pruefung = rufe("sPruefeSprache").toBool() ? QStringLiteral("✔") : QStringLiteral("✘");
    // .arg(code) fills %1 first; the six-string .arg then fills the lowest remaining markers, %2
    // to %7, in order.
    m_dateien->setText(QStringLiteral("sCode = %1\nINI: %2\nsPruefeSprache: %3\nsHilfe: %4\nsTitel: %5\n"
                                      "sDatumFormat: %6   sDatumMonatFormat: %7")
                           .arg(code)
                           .arg(m_iniDatei, pruefung, m_spr->property("sHilfe").toString(),
                                m_spr->property("sTitel").toString(), m_spr->property("sDatumFormat").toString(),
                                m_spr->property("sDatumMonatFormat").toString()));
    fuelleTipps();
    m_zeit->setText(rufe("sGibWochentag", {QDate::currentDate().dayOfWeek()}).toString() + QStringLiteral(", ")
                    + QTime::currentTime().toString(QStringLiteral("HH:mm")));
    // "3" and "7" follow the group, one for each $$$$$ mark, in the same order.
    m_status->setText(rufe("sText", {QStringLiteral("Artikel"), QStringLiteral("Artikel $$$$$ von $$$$$"),
                                     QStringLiteral("Demo"), QStringLiteral("3"), QStringLiteral("7")})
                          .toString());
    // Which store the texts come from; never a password.
    const DemoSpeicher speicher = DemoSpeicher::aus(m_iniDatei);
    m_speicher->setText(speicher.server
        ? rufe("sText", {QStringLiteral("SpeicherServer"), QStringLiteral("Datenbank »$$$$$« auf dem Server $$$$$"),
                         QStringLiteral("Demo"), speicher.datenbank, speicher.ort}).toString()
        : rufe("sText", {QStringLiteral("SpeicherDatei"), QStringLiteral("Sprachdatei $$$$$"), QStringLiteral("Demo"),
                         speicher.datei}).toString());
}

void DemoFenster::fuelleTipps()
{
    // Both are emptied first, so a failed or wrong-shaped answer leaves an empty tree and no tip
    // text.
    m_tipps->clear();
    m_tip->clear();
    QList<QStringList> liste;
    try {
        liste = rufe("sGibTipGruppen").value<QList<QStringList>>();
    } catch (const std::exception &fehler) {
        zeigeFehler(QStringLiteral("sGibTipGruppen"), fehler);
        return;
    }
    // Exactly four parallel lists are expected; any other count ends here with the tree empty.
    if (liste.size() != 4)
        return;
    QTreeWidgetItem *gruppe = nullptr;
    QString gruppenNummer;
    QTreeWidgetItem *erster = nullptr;
    // List 0 gives the group caption, list 1 the value whose change starts a new group, list 2 the
    // number stored on the tip, and list 3 the tip's caption. Values 1,1,2 in list 1 make two
    // groups; values 1,2,1 make three.
    for (qsizetype zeile = 0; zeile < liste[0].size(); ++zeile) {
        // Rows with an empty entry in list 2 become no tip and do not start a group.
        if (liste[2][zeile].isEmpty())
            continue;
        if (!gruppe || gruppenNummer != liste[1][zeile]) {
            gruppe = new QTreeWidgetItem(m_tipps, {liste[0][zeile]});
            gruppe->setExpanded(true);
            gruppenNummer = liste[1][zeile];
        }
        auto *tip = new QTreeWidgetItem(gruppe, {liste[3][zeile]});
        // A value that is not a number becomes 0, which is still a valid QVariant, so selecting
        // that tip calls sGibTip with 0.
        tip->setData(0, Qt::UserRole, liste[2][zeile].trimmed().toInt());
        if (!erster)
            erster = tip;
    }
    // Making the first tip current fires currentItemChanged, which fills m_tip.
    if (erster)
        m_tipps->setCurrentItem(erster);
}

void DemoFenster::zeigeMeldung()
{
    try {
        // The user name comes from USER, or "Gast" when it is not set; the weekday is filled in by
        // a nested Spr call.
        const int antwort = rufe("sMsgBox", {1, QStringLiteral("Willkommen, $$$$$! Heute ist $$$$$."), 64,
                                             qEnvironmentVariable("USER", QStringLiteral("Gast")),
                                             rufe("sGibWochentag", {QDate::currentDate().dayOfWeek()}),
                                             QStringLiteral("Begrüßung"), QStringLiteral("Demo"), 1200})
                                .toInt();
        m_status->setText(QStringLiteral("sMsgBox → %1").arg(antwort));
    } catch (const std::exception &fehler) {
        zeigeFehler(QStringLiteral("sMsgBox"), fehler);
    }
}

void DemoFenster::zeigeEingabe()
{
    try {
        const QString name = rufe("sInputBox", {2, QStringLiteral("Wie heißen Sie?"), QStringLiteral("Name"),
                                                qEnvironmentVariable("USER", QStringLiteral("Gast")),
                                                QStringLiteral("Demo"), QString(), QString(), 1440.0, 1440.0, 1100})
                                 .toString();
        m_status->setText(QStringLiteral("sInputBox → \"%1\"").arg(name));
    } catch (const std::exception &fehler) {
        zeigeFehler(QStringLiteral("sInputBox"), fehler);
    }
}

void DemoFenster::oeffneHilfe(const QVariant &thema, int befehl)
{
    try {
        rufe("sHilfeAufrufen", {thema, befehl});
    } catch (const std::exception &fehler) {
        zeigeFehler(QStringLiteral("sHilfeAufrufen"), fehler);
    }
}

QWidget *DemoFenster::fuehreLernenVor()
{
    // The current code is read before the switch to the copy, so learning happens in the language
    // shown.
    const int code = m_spr->property("sCode").toInt();
    // A copy of the language file and an INI file that learns into it.
    QTemporaryDir ordner;
    const QString quelle = DemoSpeicher::aus(m_iniDatei).datei;
    const QString kopie = ordner.filePath(QStringLiteral("DemoSpr.MDB"));
    const QString ini = ordner.filePath(QStringLiteral("Lernen.ini"));
    QFile iniDatei(ini);
    // Any failing step shows the source path in the status line and returns null.
    if (!ordner.isValid() || !QFile::copy(quelle, kopie) || !iniDatei.open(QIODevice::WriteOnly)) {
        m_status->setText(QStringLiteral("Lernen: %1").arg(quelle));
        return nullptr;
    }
    // Name=Demo together with the folder makes the Spr open DemoSpr.MDB there, the copy just made,
    // following the same Name plus Spr.MDB rule as DemoSpeicher.
    iniDatei.write(QStringLiteral("[Sprache]\nPfad=%1\nName=Demo\nAktualisieren=1\nTooltip=1\nMeldung=0\n")
                       .arg(ordner.path())
                       .toUtf8());
    iniDatei.close();

    // A new form of the host, in German: its texts are not in the file yet.
    QDialog neu(this);
    neu.setObjectName(QStringLiteral("frmKunde"));
    neu.setWindowTitle(QStringLiteral("Kunde bearbeiten"));
    auto *nl = new QGridLayout(&neu);
    nl->addWidget(benannt(new QLabel(QStringLiteral("Name"), &neu), "Label_Name"), 0, 0);
    nl->addWidget(benannt(new QLabel(QStringLiteral("Ort"), &neu), "Label_Ort"), 1, 0);
    auto *speichern = benannt(new QPushButton(QStringLiteral("Speichern"), &neu), "Button_Speichern");
    speichern->setToolTip(QStringLiteral("Speichert den Kunden"));
    nl->addWidget(speichern, 2, 0);
    nl->addWidget(benannt(new QPushButton(QStringLiteral("OK"), &neu), "Command_OK"), 2, 1);

    // While the copy learns, the other windows keep their texts: opening
    // another language file tells the application its language changed, and a
    // window that answers with tr() and sForm would be walked with learning
    // on. The change that opening the demo's own file again brings arrives
    // after the filter is gone.
    struct OhneSprachwechsel : QObject {
        bool eventFilter(QObject *, QEvent *ereignis) override { return ereignis->type() == QEvent::LanguageChange; }
    } ohneSprachwechsel;
    qApp->installEventFilter(&ohneSprachwechsel);
    QStringList zeilen;
    try {
        // Switch to the copy, translate the new form, then switch back to the demo's own INI. A
        // throw skips the remaining steps, and the filter is still removed afterwards.
        rufe("sInit", {code, QVariant::fromValue<QObject *>(nullptr), ini});
        rufe("sForm", {QVariant::fromValue<QObject *>(&neu)});
        rufe("sInit", {code, QVariant::fromValue<QObject *>(nullptr), m_iniDatei});
    } catch (const std::exception &fehler) {
        zeigeFehler(QStringLiteral("sInit"), fehler);
    }
    qApp->removeEventFilter(&ohneSprachwechsel);
    rufe("sInitErsetzen", {1});

    // What was learned: the tool exports the marked rows of the copy.
    const QString csv = ordner.filePath(QStringLiteral("gelernt.csv"));
    QProcess werkzeug;
    // The tool's path is fixed at build time through DEMO_WERKZEUG. It gets 10 seconds, and only
    // exit code 0 counts; otherwise the list stays empty.
    werkzeug.start(QStringLiteral(DEMO_WERKZEUG), {QStringLiteral("export"), kopie, csv, QStringLiteral("--nur-markiert")});
    if (werkzeug.waitForFinished(10000) && werkzeug.exitCode() == 0) {
        QFile f(csv);
        if (f.open(QIODevice::ReadOnly))
            zeilen = QString::fromUtf8(f.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
    }

    auto *fenster = new QDialog(this);
    fenster->setAttribute(Qt::WA_DeleteOnClose);
    fenster->setObjectName(QStringLiteral("frmGelernt"));
    fenster->setWindowTitle(QStringLiteral("Gelernte Zeilen"));
    auto *gl = new QVBoxLayout(fenster);
    auto *erklaerung = benannt(new QLabel(QStringLiteral("$"), fenster), "Label_Erklaerung");
    gl->addWidget(erklaerung);
    auto *liste = benannt(new QTreeWidget(fenster), "ListView_Gelernt");
    liste->setRootIsDecorated(false);
    liste->setHeaderLabels({QStringLiteral("Tabelle"), QStringLiteral("Gruppe"), QStringLiteral("ID"),
                            QStringLiteral("Feld"), QStringLiteral("Deutsch"), QStringLiteral("Französisch"),
                            QStringLiteral("Englisch"), QStringLiteral("Update")});
    for (qsizetype i = 1; i < zeilen.size(); ++i) {
        const QStringList f = csvFelder(zeilen.at(i));
        if (f.size() >= 10)
            new QTreeWidgetItem(liste, {f[0], f[1], f[2], f[3], f[4], f[5], f[7], f[9]});
    }
    liste->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    gl->addWidget(liste);
    auto *ok = benannt(new QPushButton(QStringLiteral("OK"), fenster), "Command_OK");
    connect(ok, &QPushButton::clicked, fenster, &QDialog::accept);
    gl->addWidget(ok, 0, Qt::AlignRight);
    // The dialog's captions are translated before the explanation's text is set, so the text set
    // below is the one that stays.
    rufe("sForm", {QVariant::fromValue<QObject *>(fenster)});
    // The unshown form's title is the value for the $$$$$ mark.
    erklaerung->setText(rufe("sText", {QStringLiteral("GelerntErklaerung"),
                                       QStringLiteral("Das Formular »$$$$$« wurde einmal mit Lernen übersetzt, "
                                                      "in eine Kopie der Sprachdatei. Neu (1) oder geändert (2):"),
                                       QStringLiteral("Demo"), neu.windowTitle()})
                            .toString());
    fenster->resize(820, 300);
    fenster->show();
    // The caller gets the dialog, or null on failure; WA_DeleteOnClose frees it when it is closed.
    return fenster;
}

void DemoFenster::zeigeFehler(const QString &was, const std::exception &fehler)
{
    // Shows which call failed followed by the exception's message, decoded as UTF-8.
    m_status->setText(QStringLiteral("%1: %2").arg(was, QString::fromUtf8(fehler.what())));
}
