/*
 * Builds the auto-correction menu and its dialog, and drives both without a user to take
 * screenshots. The constructor adds an empty menu that aktualisiere fills. aktualisiere also
 * re-texts the dialog's widgets once zeigeFenster has built them, reading every caption from m_spr
 * through Aufruf::rufe. zeigeFenster registers the three edit boxes with the library, which
 * corrects them itself. bilder loops over five language codes and types sample keystrokes as
 * synthetic key events. It then opens the modal list editor, with a polling timer armed beforehand
 * that photographs the editor and cancels it.
 */
#include "demo_autokorrektur.h"

#include "aufruf.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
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

// A word of each language's list, typed and then taken back with Ctrl+Z.
const char *const ListenWoerter[] = {"mfg ", "stp ", "grz ", "teh ", "xq "};

} // namespace

// Parented to the main window, so the object lives and dies with it. The menu is added with an
// empty title and gets its caption and actions from aktualisiere at the end.
DemoAutoKorrektur::DemoAutoKorrektur(QObject *spr, QMainWindow *fenster)
    : QObject(fenster)
    , m_spr(spr)
    , m_fenster(fenster)
{
    m_menue = fenster->menuBar()->addMenu(QString());
    m_menue->setObjectName(QStringLiteral("Menu_AutoKorrektur"));
    aktualisiere();
}

// Fetches a caption by id through the sText member, passing the German wording as the default and
// "Demo" as the group. An exception from the call is not caught here, unlike in the date box's
// helper.
QString DemoAutoKorrektur::text(const char *id, const char *deutsch)
{
    return Aufruf::rufe(m_spr, "sText", {QLatin1String(id), QString::fromUtf8(deutsch), QStringLiteral("Demo")})
        .toString();
}

void DemoAutoKorrektur::aktualisiere()
{
    // Clearing first lets the method run on every language change without the two actions piling
    // up; they are recreated with fresh captions.
    m_menue->clear();
    m_menue->setTitle(text("AutoKorrektur", "&Autokorrektur"));
    m_menue->addAction(text("AutoKorrekturText", "Text schreiben …"), this, &DemoAutoKorrektur::zeigeFenster)
        ->setObjectName(QStringLiteral("Menu_AutoKorrekturText"));
    m_menue->addAction(text("AutoKorrekturListe", "Liste bearbeiten …"), this, &DemoAutoKorrektur::bearbeiteListe)
        ->setObjectName(QStringLiteral("Menu_AutoKorrekturListe"));
    // Until zeigeFenster has built the dialog, its widgets are null, so only the menu is
    // re-texted.
    if (!m_dialog)
        return;
    m_dialog->setWindowTitle(text("AutoKorrekturTitel", "Autokorrektur beim Tippen"));
    m_aktiv->setText(text("AutoKorrekturAktiv", "Autokorrektur eingeschaltet"));
    // The box mirrors the library's switch. Setting it emits toggled, whose handler writes the
    // same value back.
    m_aktiv->setChecked(m_spr->property("sAutoKorrekturAktiv").toBool());
    m_hinweis->setText(text("AutoKorrekturHinweis",
                            "Tippen Sie ein Wort der Liste und einen Leerschlag. Strg+Z gleich danach "
                            "stellt das Getippte wieder her."));
    m_liste->setText(text("AutoKorrekturListe", "Liste bearbeiten …"));
    m_rueckgaengigHinweis->setText(text("AutoKorrekturRueckgaengig",
                                        "Strg+Z macht eine Korrektur rückgängig, Strg+Umschalt+Z oder Strg+Y "
                                        "stellt sie wieder her:"));
    m_nurLesenHinweis->setText(text("AutoKorrekturNurLesen",
                                    "Ein schreibgeschütztes Feld bleibt, wie es ist, auch mit Autokorrektur:"));
    m_nurLesen->setText(text("AutoKorrekturNurLesenText", "Nur zum Lesen"));
    // Shows the language name and file name for the current code, e.g. code 2 yields "<text of
    // sGibSpracheText for 2>: DemoAuto2.Spr".
    const int code = m_spr->property("sCode").toInt();
    m_datei->setText(QStringLiteral("%1: %2").arg(Aufruf::rufe(m_spr, "sGibSpracheText", {code}).toString(),
                                                  QStringLiteral("DemoAuto%1.Spr").arg(code)));
}

void DemoAutoKorrektur::zeigeFenster()
{
    // Built only once. m_dialog is a QPointer, so if the dialog is destroyed it reads null and a
    // new one is built here.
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
        m_rueckgaengigHinweis = new QLabel(m_dialog);
        m_rueckgaengigHinweis->setObjectName(QStringLiteral("Label_Rueckgaengig"));
        m_rueckgaengigHinweis->setWordWrap(true);
        m_rueckgaengig = new QLineEdit(m_dialog);
        m_rueckgaengig->setObjectName(QStringLiteral("Text_Rueckgaengig"));
        m_nurLesenHinweis = new QLabel(m_dialog);
        m_nurLesenHinweis->setObjectName(QStringLiteral("Label_NurLesen"));
        m_nurLesenHinweis->setWordWrap(true);
        m_nurLesen = new QLineEdit(m_dialog);
        m_nurLesen->setObjectName(QStringLiteral("Text_NurLesen"));
        m_nurLesen->setReadOnly(true);
        spalte->addWidget(m_aktiv);
        spalte->addWidget(m_hinweis);
        spalte->addWidget(m_text);
        spalte->addWidget(m_rueckgaengigHinweis);
        spalte->addWidget(m_rueckgaengig);
        spalte->addWidget(m_nurLesenHinweis);
        spalte->addWidget(m_nurLesen);
        spalte->addWidget(m_datei);
        spalte->addWidget(m_liste, 0, Qt::AlignRight);
        m_dialog->resize(520, 420);

        // The boxes report their keystrokes to the library themselves: no event filter here.
        for (QObject *feld : {static_cast<QObject *>(m_text), static_cast<QObject *>(m_rueckgaengig),
                              static_cast<QObject *>(m_nurLesen)})
            Aufruf::rufe(m_spr, "sAutoKorrekturAnbinden", {QVariant::fromValue<QObject *>(feld)});
        // The checkbox writes the library's property directly, while aktualisiere reads it back
        // the other way.
        connect(m_aktiv, &QCheckBox::toggled, this, [this](bool an) {
            m_spr->setProperty("sAutoKorrekturAktiv", an);
        });
        connect(m_liste, &QPushButton::clicked, this, &DemoAutoKorrektur::bearbeiteListe);
    }
    // Runs on every show, so a language switched while the dialog was hidden is reflected.
    aktualisiere();
    m_dialog->show();
    m_dialog->raise();
    m_text->setFocus();
}

// Returns the library's answer as a bool. A std::exception thrown by the call counts as not saved.
bool DemoAutoKorrektur::bearbeiteListe()
{
    try {
        return Aufruf::rufe(m_spr, "sMutiereAutoKorrektur").toBool();
    } catch (const std::exception &) {
        return false;
    }
}

void DemoAutoKorrektur::tippe(QWidget *feld, const QString &getippt)
{
    // Each character becomes a press and a release. The key code is the upper-case character's
    // code point, which matches Qt's codes for letters: 'h' gives 0x48, Qt::Key_H. The event text
    // keeps the lower-case 'h', so that is what the box inserts. A blank maps to Key_Space
    // explicitly.
    for (const QChar c : getippt) {
        const Qt::Key taste = c == u' ' ? Qt::Key_Space : Qt::Key(c.toUpper().unicode());
        QKeyEvent druck(QEvent::KeyPress, taste, Qt::NoModifier, QString(c));
        QApplication::sendEvent(feld, &druck);
        QKeyEvent los(QEvent::KeyRelease, taste, Qt::NoModifier, QString(c));
        QApplication::sendEvent(feld, &los);
    }
}

// Ctrl+Z as the keyboard gives it.
void DemoAutoKorrektur::rueckgaengig(QWidget *feld)
{
    // The text "\x1a" is the control character that Ctrl+Z produces, so the box gets the same
    // press and release a real keyboard sends.
    QKeyEvent druck(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"));
    QApplication::sendEvent(feld, &druck);
    QKeyEvent los(QEvent::KeyRelease, Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"));
    QApplication::sendEvent(feld, &los);
}

void DemoAutoKorrektur::bilder(const std::function<void(int)> &setzeSprache,
                               const std::function<void(QWidget *, const QString &)> &foto)
{
    // Indexed by code minus one: code 3 picks 'i', giving names such as "autokorrektur-3-i".
    const char *endungen = "dfies";
    for (int code = 1; code <= 5; ++code) {
        // The language is switched before zeigeFenster, whose aktualisiere call then re-texts the
        // dialog.
        setzeSprache(code);
        zeigeFenster();
        // Forces correction on even if it was off; the toggled handler passes this to the library.
        m_aktiv->setChecked(true);
        // Cleared so that each language's picture shows only its own sample.
        m_text->clear();
        tippe(m_text, QString::fromUtf8(Beispiele[code - 1]));
        // A word of the list, corrected at the blank, then Ctrl+Z: the box shows what was typed.
        m_rueckgaengig->clear();
        tippe(m_rueckgaengig, QString::fromUtf8(ListenWoerter[code - 1]));
        rueckgaengig(m_rueckgaengig);
        // The same keys into the read-only box change nothing.
        tippe(m_nurLesen, QStringLiteral(" ") + QString::fromUtf8(ListenWoerter[code - 1]));
        // Taken once all three boxes are filled, before the editor opens.
        foto(m_dialog, QStringLiteral("autokorrektur-%1-%2").arg(code).arg(QLatin1Char(endungen[code - 1])));

        // The editor is modal: it is saved and closed with Abbruch as soon as it shows.
        auto *warten = new QTimer(this);
        warten->setInterval(20);
        // Checks every 20 ms and does nothing until the active modal widget is the visible editor
        // named "AutoKorrektur". foto is captured as a copy and endungen points to a literal, so
        // both outlive the loop iteration.
        connect(warten, &QTimer::timeout, this, [warten, foto, code, endungen] {
            QWidget *editor = QApplication::activeModalWidget();
            if (!editor || editor->objectName() != QLatin1String("AutoKorrektur") || !editor->isVisible())
                return;
            // The timer is stopped and its deletion scheduled first, so no later tick can
            // photograph or click a second time.
            warten->deleteLater();
            warten->stop();
            foto(editor, QStringLiteral("autokorrektur-editor-%1-%2").arg(code).arg(QLatin1Char(endungen[code - 1])));
            // Clicking the editor's cancel button ends the modal call, so bearbeiteListe returns
            // and the loop goes on to the next language.
            if (auto *abbruch = editor->findChild<QPushButton *>(QStringLiteral("Command_Abbrechen")))
                abbruch->click();
        });
        warten->start();
        bearbeiteListe();
    }
    // The dialog is hidden, not deleted, so a later zeigeFenster reuses it.
    m_dialog->hide();
}
