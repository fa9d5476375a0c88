#include "demofenster.h"

#include "aufruf.h"
#include "demo_kalender.h"

#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

DemoFenster::DemoFenster(QObject *spr, const QString &iniDatei, QWidget *parent)
    : QMainWindow(parent)
    , m_spr(spr)
    , m_iniDatei(iniDatei)
{
    setObjectName(QStringLiteral("frmDemo"));
    auto *mitte = new QWidget(this);
    mitte->setObjectName(QStringLiteral("Mitte"));
    auto *raster = new QGridLayout(mitte);

    m_spracheLabel = new QLabel(mitte);
    m_spracheLabel->setObjectName(QStringLiteral("Label_Sprache"));
    m_sprache = new QComboBox(mitte);
    m_sprache->setObjectName(QStringLiteral("Combo_Sprache"));
    raster->addWidget(m_spracheLabel, 0, 0);
    raster->addWidget(m_sprache, 0, 1);

    auto rahmen = [&](const char *name, QLabel *&inhalt, const char *inhaltName) {
        auto *box = new QGroupBox(mitte);
        box->setObjectName(QLatin1String(name));
        auto *l = new QVBoxLayout(box);
        inhalt = new QLabel(box);
        inhalt->setObjectName(QLatin1String(inhaltName));
        inhalt->setTextInteractionFlags(Qt::TextSelectableByMouse);
        inhalt->setWordWrap(true);
        l->addWidget(inhalt);
        return box;
    };
    m_namenRahmen = rahmen("Frame_Namen", m_namen, "Label_Namen");
    m_dateienRahmen = rahmen("Frame_Dateien", m_dateien, "Label_Dateien");
    m_kalenderRahmen = rahmen("Frame_Kalender", m_kalender, "Label_Kalender");
    raster->addWidget(m_namenRahmen, 1, 0);
    raster->addWidget(m_kalenderRahmen, 1, 1);
    raster->addWidget(m_dateienRahmen, 2, 0, 1, 2);

    m_tippsRahmen = new QGroupBox(mitte);
    m_tippsRahmen->setObjectName(QStringLiteral("Frame_Tipps"));
    auto *tl = new QVBoxLayout(m_tippsRahmen);
    m_tipps = new QTreeWidget(m_tippsRahmen);
    m_tipps->setObjectName(QStringLiteral("Tree_Tipps"));
    m_tipps->setHeaderHidden(true);
    m_tipps->setMinimumHeight(110);
    m_tip = new QLabel(m_tippsRahmen);
    m_tip->setObjectName(QStringLiteral("Label_Tip"));
    m_tip->setWordWrap(true);
    tl->addWidget(m_tipps);
    tl->addWidget(m_tip);
    raster->addWidget(m_tippsRahmen, 3, 0, 1, 2);

    auto *knoepfe = new QHBoxLayout;
    auto knopf = [&](const char *name) {
        auto *k = new QPushButton(mitte);
        k->setObjectName(QLatin1String(name));
        knoepfe->addWidget(k);
        return k;
    };
    m_meldung = knopf("Command_Meldung");
    m_eingabe = knopf("Command_Eingabe");
    m_hilfe = knopf("Command_Hilfe");
    m_hilfeStichwort = knopf("Command_HilfeStichwort");
    raster->addLayout(knoepfe, 4, 0, 1, 2);
    m_datumsFeld = new DemoKalender(m_spr, mitte);
    raster->addWidget(m_datumsFeld, 6, 0, 1, 2);

    m_status = new QLabel(mitte);
    m_status->setObjectName(QStringLiteral("Label_Status"));
    raster->addWidget(m_status, 5, 0, 1, 2);
    setCentralWidget(mitte);

    m_hilfeMenue = menuBar()->addMenu(QString());
    m_hilfeMenue->setObjectName(QStringLiteral("Menu_Hilfe"));

    connect(m_meldung, &QPushButton::clicked, this, &DemoFenster::zeigeMeldung);
    connect(m_eingabe, &QPushButton::clicked, this, &DemoFenster::zeigeEingabe);
    connect(m_hilfe, &QPushButton::clicked, this, [this] { oeffneHilfe(1000, 1); });
    connect(m_hilfeStichwort, &QPushButton::clicked, this, [this] {
        oeffneHilfe(text("StichwortMeldung", "Meldung"), 257);
    });
    connect(m_sprache, &QComboBox::activated, this, [this](int index) {
        setzeSprache(m_sprache->itemData(index).toInt());
    });
    connect(m_tipps, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *eintrag) {
        if (eintrag && eintrag->data(0, Qt::UserRole).isValid())
            m_tip->setText(rufe("sGibTip", {eintrag->data(0, Qt::UserRole)}).toString());
    });

    // The house style's replacement rules.
    rufe("sInitErsetzen", {1});
    aktualisiere();
    resize(720, 640);
}

QVariant DemoFenster::rufe(const char *name, const QVariantList &argumente)
{
    return Aufruf::rufe(m_spr, name, argumente);
}

QString DemoFenster::text(const char *id, const char *deutsch)
{
    return rufe("sText", {QLatin1String(id), QString::fromUtf8(deutsch), QStringLiteral("Demo")}).toString();
}

void DemoFenster::setzeSprache(int code)
{
    try {
        m_spr->setProperty("sCode", code);
    } catch (const std::exception &fehler) {
        zeigeFehler(QStringLiteral("sCode"), fehler);
    }
    aktualisiere();
}

void DemoFenster::aktualisiere()
{
    const int code = m_spr->property("sCode").toInt();
    setWindowTitle(m_spr->property("sTitel").toString());

    m_sprache->clear();
    for (int c = 1; c <= 5; ++c) {
        m_sprache->addItem(rufe("sGibSpracheText", {c}).toString(), c);
        if (c == code)
            m_sprache->setCurrentIndex(c - 1);
    }
    m_spracheLabel->setText(text("Sprache", "Sprache:"));

    m_namenRahmen->setTitle(text("Namen", "Namen der Sprachen"));
    QStringList namen;
    for (int c = 1; c <= 5; ++c) {
        namen << QStringLiteral("%1 (%2, %3): %4")
                     .arg(rufe("sCodeText", {c}).toString(), rufe("sGibSpracheEndung", {c}).toString(),
                          rufe("sGibSpracheEndung", {c, true}).toString(),
                          rufe("sGibSpracheText", {c}).toString());
    }
    m_namen->setText(namen.join(QLatin1Char('\n')));

    if (m_datumsFeld)
        m_datumsFeld->aktualisiere();
    m_kalenderRahmen->setTitle(text("Kalender", "Monate und Wochentage"));
    QStringList monate, tage;
    for (int m = 1; m <= 12; ++m)
        monate << rufe("sGibMonat", {m}).toString();
    for (int w = 1; w <= 9; ++w)
        tage << rufe("sGibWochentag", {w, 0, true}).toString();
    m_kalender->setText(monate.join(QStringLiteral(", ")) + QStringLiteral("\n\n") + tage.join(QStringLiteral(" | "))
                        + QStringLiteral("\n") + rufe("sGibWochentag", {0}).toString());

    m_dateienRahmen->setTitle(text("Dateien", "Dateien"));
    const QString pruefung = rufe("sPruefeSprache").toBool() ? QStringLiteral("✔") : QStringLiteral("✘");
    m_dateien->setText(QStringLiteral("sCode = %1\nINI: %2\nsPruefeSprache: %3\nsHilfe: %4\nsTitel: %5\n"
                                      "sDatumFormat: %6   sDatumMonatFormat: %7")
                           .arg(code)
                           .arg(m_iniDatei, pruefung, m_spr->property("sHilfe").toString(),
                                m_spr->property("sTitel").toString(), m_spr->property("sDatumFormat").toString(),
                                m_spr->property("sDatumMonatFormat").toString()));

    m_tippsRahmen->setTitle(text("Tipps", "Tipps"));
    fuelleTipps();

    m_meldung->setText(text("Meldung", "Meldung zeigen"));
    m_eingabe->setText(text("Eingabe", "Eingabe"));
    m_hilfe->setText(text("Hilfe", "Hilfe"));
    m_hilfeStichwort->setText(text("HilfeStichwort", "Hilfe zu Meldungen"));
    m_status->setText(rufe("sText", {QStringLiteral("Artikel"), QStringLiteral("Artikel $$$$$ von $$$$$"),
                                     QStringLiteral("Demo"), QStringLiteral("3"), QStringLiteral("7")})
                          .toString());

    m_hilfeMenue->clear();
    m_hilfeMenue->setTitle(text("Hilfe", "Hilfe"));
    m_hilfeMenue->addAction(text("Hilfe", "Hilfe"), this, [this] { oeffneHilfe(QVariant(), 3); })
        ->setObjectName(QStringLiteral("Menu_Inhalt"));
    m_hilfeMenue->addAction(text("Namen", "Namen der Sprachen"), this, [this] { oeffneHilfe(1100, 1); })
        ->setObjectName(QStringLiteral("Menu_Sprachen"));
    m_hilfeMenue->addAction(text("Tipps", "Tipps"), this, [this] { oeffneHilfe(text("StichwortTipps", "Tipps"), 261); })
        ->setObjectName(QStringLiteral("Menu_Tipps"));
}

void DemoFenster::fuelleTipps()
{
    m_tipps->clear();
    m_tip->clear();
    QList<QStringList> liste;
    try {
        liste = rufe("sGibTipGruppen").value<QList<QStringList>>();
    } catch (const std::exception &fehler) {
        zeigeFehler(QStringLiteral("sGibTipGruppen"), fehler);
        return;
    }
    if (liste.size() != 4)
        return;
    QTreeWidgetItem *gruppe = nullptr;
    QString gruppenNummer;
    QTreeWidgetItem *erster = nullptr;
    for (qsizetype zeile = 0; zeile < liste[0].size(); ++zeile) {
        if (liste[2][zeile].isEmpty())
            continue;
        if (!gruppe || gruppenNummer != liste[1][zeile]) {
            gruppe = new QTreeWidgetItem(m_tipps, {liste[0][zeile]});
            gruppe->setExpanded(true);
            gruppenNummer = liste[1][zeile];
        }
        auto *tip = new QTreeWidgetItem(gruppe, {liste[3][zeile]});
        tip->setData(0, Qt::UserRole, liste[2][zeile].trimmed().toInt());
        if (!erster)
            erster = tip;
    }
    if (erster)
        m_tipps->setCurrentItem(erster);
}

void DemoFenster::zeigeMeldung()
{
    try {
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

void DemoFenster::zeigeFehler(const QString &was, const std::exception &fehler)
{
    m_status->setText(QStringLiteral("%1: %2").arg(was, QString::fromUtf8(fehler.what())));
}
