/*
 * Builds the two modal boxes of the message service and converts twips to pixels for placing a
 * box. MeldungsFenster takes its icon, buttons, default button, Escape answer and window flags
 * from a MeldungsModell, and ends exec with the answer of the button pressed. It keeps that answer
 * so a close event can tell an answered box from one closed without a choice. EingabeFenster
 * offers an edit field with OK, Cancel and an optional Help button. Both boxes only emit
 * hilfeAngefordert and leave opening the help to whoever connects to it.
 */
#include "platform/dialoge/meldungsfenster_p.h"

#include "platform/dialoge/meldungsdienst.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace Dialoge {

QPoint twipsInPixel(double xTwips, double yTwips, double dpiX, double dpiY)
{
    // The result is clamped to ±16777216 pixels before rounding, so lround stays well inside int;
    // infinite or NaN input gives 0.
    constexpr double grenze = 16777216.0;
    auto umrechnen = [&](double twips, double dpi) {
        // 1440 twips make an inch: 1440 twips at 96 dpi give 96 pixels, and 720 twips at 120 dpi
        // give 60.
        double px = twips * dpi / 1440.0;
        if (!std::isfinite(px))
            return 0;
        px = std::clamp(px, -grenze, grenze);
        return int(std::lround(px));
    };
    return QPoint(umrechnen(xTwips, dpiX), umrechnen(yTwips, dpiY));
}

namespace {

QStyle::StandardPixmap symbolPixmap(int symbol)
{
    // Any symbol other than the three named ones gets the information icon.
    switch (symbol) {
    case Kritisch: return QStyle::SP_MessageBoxCritical;
    case Frage: return QStyle::SP_MessageBoxQuestion;
    case Ausrufezeichen: return QStyle::SP_MessageBoxWarning;
    default: return QStyle::SP_MessageBoxInformation;
    }
}

// Line breaks as the platform's boxes take them: CR LF and a lone CR end a line too.
QString zeilen(QString text)
{
    // CR LF is replaced first so that it becomes a single line break; turning lone CRs into breaks
    // first would make "a\r\nb" two breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

MeldungsFenster::MeldungsFenster(const MeldungsModell &modell, const QString &text,
                                 const QString &titel, QWidget *parent)
    : QDialog(parent)
    , m_modell(modell)
{
    setObjectName(QStringLiteral("Meldung"));
    setWindowTitle(titel);
    setModal(true);
    setWindowModality(Qt::ApplicationModal);
    Qt::WindowFlags flaggen = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    // The title bar gets a close button only when the style has an Escape answer, in step with
    // reject, which does nothing otherwise.
    if (m_modell.fluchtAntwort())
        flaggen |= Qt::WindowCloseButtonHint;
    if (m_modell.immerOben())
        flaggen |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flaggen);

    auto *oben = new QHBoxLayout;
    if (m_modell.symbol() != 0) {
        auto *symbol = new QLabel(this);
        symbol->setObjectName(QStringLiteral("Label_Symbol"));
        const int groesse = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        symbol->setPixmap(style()->standardIcon(symbolPixmap(m_modell.symbol()), nullptr, this)
                              .pixmap(groesse, groesse));
        symbol->setAlignment(Qt::AlignTop);
        oben->addWidget(symbol);
    }
    auto *beschriftung = new QLabel(zeilen(text), this);
    beschriftung->setObjectName(QStringLiteral("Label_Text"));
    beschriftung->setTextFormat(Qt::PlainText);
    beschriftung->setWordWrap(true);
    beschriftung->setTextInteractionFlags(Qt::TextSelectableByMouse);
    oben->addWidget(beschriftung, 1);

    auto *knopfZeile = new QHBoxLayout;
    knopfZeile->addStretch(1);
    QList<QPushButton *> knoepfe;
    for (int antwort : m_modell.antworten()) {
        auto *knopf = new QPushButton(MeldungsModell::beschriftung(antwort), this);
        knopf->setObjectName(MeldungsModell::schaltflaechenName(antwort));
        connect(knopf, &QPushButton::clicked, this, [this, antwort] { beantworte(antwort); });
        knopfZeile->addWidget(knopf);
        knoepfe.append(knopf);
    }
    if (m_modell.hilfeSchaltflaeche()) {
        auto *hilfe = new QPushButton(MeldungsModell::beschriftung(0), this);
        hilfe->setObjectName(QStringLiteral("Command_Hilfe"));
        connect(hilfe, &QPushButton::clicked, this, &MeldungsFenster::hilfeAngefordert);
        knopfZeile->addWidget(hilfe);
        knoepfe.append(hilfe);
    }
    knopfZeile->addStretch(1);
    // Auto-default is off for every button so that Enter presses the chosen default rather than a
    // button that merely has focus.
    for (QPushButton *knopf : knoepfe)
        knopf->setAutoDefault(false);
    // standardPosition indexes knoepfe, which holds the answer buttons in order and then the Help
    // button.
    QPushButton *standard = knoepfe.at(m_modell.standardPosition());
    standard->setDefault(true);
    standard->setFocus(Qt::OtherFocusReason);

    auto *gesamt = new QVBoxLayout(this);
    gesamt->addLayout(oben, 1);
    gesamt->addLayout(knopfZeile);
    gesamt->setSizeConstraint(QLayout::SetFixedSize);
    // The text label is at least as wide as its unwrapped text, up to 480 pixels, so short
    // messages stay on one line; the fixed size constraint then fits the box to its contents.
    beschriftung->setMinimumWidth(qMin(beschriftung->sizeHint().width(), 480));
}

void MeldungsFenster::beantworte(int antwort)
{
    // The answer is stored before done so that closeEvent sees it and lets the close through; exec
    // returns the same number.
    m_antwort = antwort;
    done(antwort);
}

void MeldungsFenster::reject()
{
    // Without an Escape answer, Escape leaves the box open.
    if (const auto flucht = m_modell.fluchtAntwort())
        beantworte(*flucht);
}

void MeldungsFenster::closeEvent(QCloseEvent *ereignis)
{
    if (m_antwort != 0) {
        ereignis->accept();
        return;
    }
    // A close without an answer, as from the title bar, is turned into Escape: it gives the Escape
    // answer, or the box stays open.
    ereignis->ignore();
    reject();
}

EingabeFenster::EingabeFenster(const QString &prompt, const QString &titel,
                               const QString &vorschlag, bool mitHilfe, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Eingabe"));
    setWindowTitle(titel);
    setModal(true);
    setWindowModality(Qt::ApplicationModal);

    auto *beschriftung = new QLabel(zeilen(prompt), this);
    beschriftung->setObjectName(QStringLiteral("Label_Prompt"));
    beschriftung->setTextFormat(Qt::PlainText);
    beschriftung->setWordWrap(true);
    beschriftung->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_eingabe = new QLineEdit(vorschlag, this);
    m_eingabe->setObjectName(QStringLiteral("Text_Eingabe"));
    // The proposed text is selected so that typing replaces it.
    m_eingabe->selectAll();

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Command_Ok"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    abbrechen->setObjectName(QStringLiteral("Command_Abbrechen"));
    abbrechen->setAutoDefault(false);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);

    auto *knoepfe = new QVBoxLayout;
    knoepfe->addWidget(ok);
    knoepfe->addWidget(abbrechen);
    if (mitHilfe) {
        auto *hilfe = new QPushButton(QStringLiteral("Hilfe"), this);
        hilfe->setObjectName(QStringLiteral("Command_Hilfe"));
        hilfe->setAutoDefault(false);
        connect(hilfe, &QPushButton::clicked, this, &EingabeFenster::hilfeAngefordert);
        knoepfe->addWidget(hilfe);
    }
    knoepfe->addStretch(1);

    auto *raster = new QGridLayout(this);
    raster->addWidget(beschriftung, 0, 0);
    raster->addLayout(knoepfe, 0, 1);
    // The prompt and the button column share the first row; the edit field spans both columns
    // below them.
    raster->addWidget(m_eingabe, 1, 0, 1, 2);
    raster->setColumnStretch(0, 1);
    raster->setRowStretch(0, 1);
    setMinimumWidth(360);
    m_eingabe->setFocus(Qt::OtherFocusReason);
}

QString EingabeFenster::text() const
{
    return m_eingabe->text();
}

} // namespace Dialoge
