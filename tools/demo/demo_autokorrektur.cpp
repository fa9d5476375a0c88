#include "demo_autokorrektur.h"

#include "aufruf.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace {

// What the unattended run types in each language: words of the demo's lists,
// a word typed with caps lock, two capitals, sentence starts.
const char *const Beispiele[] = {
    "hALLO zusammen. zb HAus usw mfg ",
    "bONJOUR. cad stp merci bcp ",
    "cIAO. grz cmq xke no ",
    "hELLO. teh cat is HOme btw asap ",
    "hOLA. xq tb q si ",
};

} // namespace

DemoAutoKorrektur::DemoAutoKorrektur(QObject *spr, QMainWindow *fenster)
    : QObject(fenster)
    , m_spr(spr)
    , m_fenster(fenster)
{
    m_menue = fenster->menuBar()->addMenu(QString());
    m_menue->setObjectName(QStringLiteral("Menu_AutoKorrektur"));
    aktualisiere();
}

QString DemoAutoKorrektur::text(const char *id, const char *deutsch)
{
    return Aufruf::rufe(m_spr, "sText", {QLatin1String(id), QString::fromUtf8(deutsch), QStringLiteral("Demo")})
        .toString();
}

void DemoAutoKorrektur::aktualisiere()
{
    m_menue->clear();
    m_menue->setTitle(text("AutoKorrektur", "&Autokorrektur"));
    m_menue->addAction(text("AutoKorrekturText", "Text schreiben …"), this, &DemoAutoKorrektur::zeigeFenster)
        ->setObjectName(QStringLiteral("Menu_AutoKorrekturText"));
    m_menue->addAction(text("AutoKorrekturListe", "Liste bearbeiten …"), this, &DemoAutoKorrektur::bearbeiteListe)
        ->setObjectName(QStringLiteral("Menu_AutoKorrekturListe"));
    if (!m_dialog)
        return;
    m_dialog->setWindowTitle(text("AutoKorrekturTitel", "Autokorrektur beim Tippen"));
    m_aktiv->setText(text("AutoKorrekturAktiv", "Autokorrektur eingeschaltet"));
    m_aktiv->setChecked(m_spr->property("sAutoKorrekturAktiv").toBool());
    m_hinweis->setText(text("AutoKorrekturHinweis",
                            "Tippen Sie ein Wort der Liste und einen Leerschlag. Strg+Z gleich danach "
                            "stellt das Getippte wieder her."));
    m_liste->setText(text("AutoKorrekturListe", "Liste bearbeiten …"));
    const int code = m_spr->property("sCode").toInt();
    m_datei->setText(QStringLiteral("%1: %2").arg(Aufruf::rufe(m_spr, "sGibSpracheText", {code}).toString(),
                                                  QStringLiteral("DemoAuto%1.Spr").arg(code)));
}

void DemoAutoKorrektur::zeigeFenster()
{
    if (!m_dialog) {
        m_dialog = new QDialog(m_fenster);
        m_dialog->setObjectName(QStringLiteral("frmAutoKorrekturDemo"));
        auto *spalte = new QVBoxLayout(m_dialog);
        m_aktiv = new QCheckBox(m_dialog);
        m_aktiv->setObjectName(QStringLiteral("Check_Aktiv"));
        m_hinweis = new QLabel(m_dialog);
        m_hinweis->setObjectName(QStringLiteral("Label_Hinweis"));
        m_hinweis->setWordWrap(true);
        m_datei = new QLabel(m_dialog);
        m_datei->setObjectName(QStringLiteral("Label_Datei"));
        m_text = new QPlainTextEdit(m_dialog);
        m_text->setObjectName(QStringLiteral("Text_Eingabe"));
        m_liste = new QPushButton(m_dialog);
        m_liste->setObjectName(QStringLiteral("Command_Liste"));
        spalte->addWidget(m_aktiv);
        spalte->addWidget(m_hinweis);
        spalte->addWidget(m_text);
        spalte->addWidget(m_datei);
        spalte->addWidget(m_liste, 0, Qt::AlignRight);
        m_dialog->resize(520, 300);

        // The box reports its keystrokes to the library itself: no event filter here.
        Aufruf::rufe(m_spr, "sAutoKorrekturAnbinden", {QVariant::fromValue<QObject *>(m_text)});
        connect(m_aktiv, &QCheckBox::toggled, this, [this](bool an) {
            m_spr->setProperty("sAutoKorrekturAktiv", an);
        });
        connect(m_liste, &QPushButton::clicked, this, &DemoAutoKorrektur::bearbeiteListe);
    }
    aktualisiere();
    m_dialog->show();
    m_dialog->raise();
    m_text->setFocus();
}

bool DemoAutoKorrektur::bearbeiteListe()
{
    try {
        return Aufruf::rufe(m_spr, "sMutiereAutoKorrektur").toBool();
    } catch (const std::exception &) {
        return false;
    }
}

void DemoAutoKorrektur::tippe(const QString &getippt)
{
    for (const QChar c : getippt) {
        const Qt::Key taste = c == u' ' ? Qt::Key_Space : Qt::Key(c.toUpper().unicode());
        QKeyEvent druck(QEvent::KeyPress, taste, Qt::NoModifier, QString(c));
        QApplication::sendEvent(m_text, &druck);
        QKeyEvent los(QEvent::KeyRelease, taste, Qt::NoModifier, QString(c));
        QApplication::sendEvent(m_text, &los);
    }
}

void DemoAutoKorrektur::bilder(const std::function<void(int)> &setzeSprache,
                               const std::function<void(QWidget *, const QString &)> &foto)
{
    const char *endungen = "dfies";
    for (int code = 1; code <= 5; ++code) {
        setzeSprache(code);
        zeigeFenster();
        m_aktiv->setChecked(true);
        m_text->clear();
        tippe(QString::fromUtf8(Beispiele[code - 1]));
        foto(m_dialog, QStringLiteral("autokorrektur-%1-%2").arg(code).arg(QLatin1Char(endungen[code - 1])));

        // The editor is modal: it is saved and closed with Abbruch as soon as it shows.
        auto *warten = new QTimer(this);
        warten->setInterval(20);
        connect(warten, &QTimer::timeout, this, [warten, foto, code, endungen] {
            QWidget *editor = QApplication::activeModalWidget();
            if (!editor || editor->objectName() != QLatin1String("AutoKorrektur") || !editor->isVisible())
                return;
            warten->deleteLater();
            warten->stop();
            foto(editor, QStringLiteral("autokorrektur-editor-%1-%2").arg(code).arg(QLatin1Char(endungen[code - 1])));
            if (auto *abbruch = editor->findChild<QPushButton *>(QStringLiteral("Command_Abbrechen")))
                abbruch->click();
        });
        warten->start();
        bearbeiteListe();
    }
    m_dialog->hide();
}
