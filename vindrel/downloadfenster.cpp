/*
 * Builds the download dialog from Qt widgets placed at the twip positions given by
 * DownloadModell::platz, and keeps it in step with the model's signals. geaendert redraws every
 * text, button and visibility. fortschrittGeaendert redraws only the progress fields and the bar,
 * throttled by an elapsed timer and a single-shot timer. sichtbarkeitGeaendert shows or hides the
 * window. Button clicks, Escape and the title bar's close button become calls on the transfer
 * object, and the check box writes its state straight into the model.
 */
#include "downloadfenster_p.h"

#include "downloadmodell_p.h"
#include "uebertragung_p.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <limits>

namespace Vindrel {

namespace {

// Makes one sunken, right-aligned value field; the Index property matches the index used to look
// up its place.
QLabel *feld(QWidget *eltern, const QString &name, int index)
{
    auto *l = new QLabel(eltern);
    l->setObjectName(name);
    l->setProperty("Index", index);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// Sets the texts of a column of labels and, where one is wider than its
// place, one smaller font for the whole column (down to 6 points), so the
// design's places hold the longer words of other languages and fonts and the
// column still reads at one size.
template<size_t N>
void setzeEingepasst(const std::array<QLabel *, N> &spalte, const std::array<QString, N> &texte)
{
    // Starts from the parent's font rather than the label's own, so a column shrunk for long texts
    // grows back when shorter texts arrive.
    QFont f = spalte[0]->parentWidget() ? spalte[0]->parentWidget()->font() : spalte[0]->font();
    const auto passt = [&](const QFont &schrift) {
        const QFontMetrics masse(schrift);
        for (size_t i = 0; i < N; ++i) {
            // The usable width leaves room for the margin on both sides plus two more pixels.
            const int breite = spalte[i]->contentsRect().width() - spalte[i]->margin() * 2 - 2;
            if (masse.horizontalAdvance(texte[i]) > breite)
                return false;
        }
        return true;
    };
    // For example, starting at 8 points, a text too wide at 8 and at 7 ends at 6; at 6 the loop
    // stops even if the text still does not fit.
    while (f.pointSize() > 6 && !passt(f))
        f.setPointSize(f.pointSize() - 1);
    for (size_t i = 0; i < N; ++i) {
        spalte[i]->setFont(f);
        spalte[i]->setText(texte[i]);
    }
}

} // namespace

DownloadFenster::DownloadFenster(Uebertragung *transfer)
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                           | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
    , m_transfer(transfer)
    , m_modell(transfer->modell())
{
    setObjectName(QStringLiteral("frmDownload"));
    setModal(false);
    // The design's places are made for a small dialog font.
    QFont schrift = font();
    schrift.setPointSize(8);
    setFont(schrift);
    setFixedSize(pixel(DownloadModell::FensterBreite), pixel(DownloadModell::FensterHoehe));

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("Label_Status"));
    m_status->setWordWrap(true);
    m_status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_status->setTextFormat(Qt::PlainText);
    setzePlatz(m_status, QStringLiteral("Label_Status"));

    m_rahmen = new QGroupBox(this);
    m_rahmen->setObjectName(QStringLiteral("Frame_Info"));
    setzePlatz(m_rahmen, QStringLiteral("Frame_Info"));
    for (int i = 0; i < 3; ++i) {
        m_zeilen[i] = new QLabel(m_rahmen);
        m_zeilen[i]->setObjectName(QStringLiteral("Label"));
        m_zeilen[i]->setProperty("Index", i);
        setzePlatz(m_zeilen[i], QStringLiteral("Label"), i);
        m_kbyte[i] = feld(m_rahmen, QStringLiteral("Label_KByte"), i);
        setzePlatz(m_kbyte[i], QStringLiteral("Label_KByte"), i);
    }
    for (int i = 0; i < 2; ++i) {
        m_zeit[i] = feld(m_rahmen, QStringLiteral("Label_Zeit"), i);
        setzePlatz(m_zeit[i], QStringLiteral("Label_Zeit"), i);
    }

    m_balken = new QProgressBar(this);
    m_balken->setObjectName(QStringLiteral("ProgressBar_Fortschritt"));
    m_balken->setTextVisible(false);
    setzePlatz(m_balken, QStringLiteral("ProgressBar_Fortschritt"));

    m_check = new QCheckBox(this);
    m_check->setObjectName(QStringLiteral("Check_Schliessen"));
    setzePlatz(m_check, QStringLiteral("Check_Schliessen"));
    // This writes only the model's field and emits nothing, so no redraw follows a click.
    connect(m_check, &QCheckBox::toggled, this, [this](bool an) { m_modell->checkWert = an ? 1 : 0; });

    for (int k = 0; k < KnopfAnzahl; ++k) {
        auto *b = new QPushButton(this);
        b->setObjectName(m_modell->knoepfe[k].name);
        // Without auto-default a focused button does not take over Enter; the default button comes
        // from the model's standardKnopf.
        b->setAutoDefault(false);
        setzePlatz(b, m_modell->knoepfe[k].name);
        m_knoepfe[k] = b;
    }
    // Starten and Wiederholen lead to the same slot, and so do Abbrechen and Schliessen below.
    connect(m_knoepfe[size_t(Knopf::Starten)], &QPushButton::clicked, m_transfer, &Uebertragung::startenGedrueckt);
    connect(m_knoepfe[size_t(Knopf::Wiederholen)], &QPushButton::clicked, m_transfer, &Uebertragung::startenGedrueckt);
    connect(m_knoepfe[size_t(Knopf::Abbrechen)], &QPushButton::clicked, m_transfer, &Uebertragung::schliessenAnfrage);
    connect(m_knoepfe[size_t(Knopf::Schliessen)], &QPushButton::clicked, m_transfer, &Uebertragung::schliessenAnfrage);
    connect(m_knoepfe[size_t(Knopf::Hilfe)], &QPushButton::clicked, m_transfer, &Uebertragung::hilfeGedrueckt);

    // Single-shot: it draws the progress once, when 100 ms have passed since the last drawing.
    m_nachzeichnen.setSingleShot(true);
    connect(&m_nachzeichnen, &QTimer::timeout, this, &DownloadFenster::zeichneFortschritt);
    connect(m_modell, &DownloadModell::geaendert, this, &DownloadFenster::zeichneAlles);
    connect(m_modell, &DownloadModell::fortschrittGeaendert, this, &DownloadFenster::fortschrittGemeldet);
    connect(m_modell, &DownloadModell::sichtbarkeitGeaendert, this, [this](bool sichtbar) {
        if (sichtbar) {
            zeichneAlles();
            show();
            // The offscreen platform of unattended runs has no stacking order.
            if (QGuiApplication::platformName() != QLatin1String("offscreen"))
                raise();
            activateWindow();
        } else {
            hide();
        }
    });
    zeichneAlles();
    setVisible(m_modell->fensterSichtbar);
}

DownloadFenster::~DownloadFenster() = default;

int DownloadFenster::pixel(int twips) const
{
    const QScreen *s = screen();
    const double dpi = s ? s->logicalDotsPerInchX() : 96.0;
    // For example, 1440 twips at 96 dpi give 96 pixels, and 180 twips give 12.
    return qRound(twips * dpi / 1440.0);
}

void DownloadFenster::setzePlatz(QWidget *w, const QString &name, int index)
{
    // An unknown name gives an all-zero place, so the widget gets no size.
    const Platz p = DownloadModell::platz(name, index);
    w->setGeometry(pixel(p.links), pixel(p.oben), pixel(p.breite), pixel(p.hoehe));
}

void DownloadFenster::zeichneAlles()
{
    setWindowTitle(m_modell->fensterTitel);
    m_status->setText(m_modell->statusText);
    m_rahmen->setTitle(m_modell->rahmenTitel);
    m_rahmen->setVisible(m_modell->rahmenSichtbar);
    setzeEingepasst(m_zeilen, m_modell->zeilenTitel);
    m_check->setText(m_modell->checkTitel);
    m_check->setVisible(m_modell->checkSichtbar);
    {
        // Blocks toggled while the box is set from the model, so the redraw does not write the
        // value back.
        const QSignalBlocker sperre(m_check);
        m_check->setChecked(m_modell->checkWert == 1);
    }
    for (int k = 0; k < KnopfAnzahl; ++k) {
        const KnopfZustand &z = m_modell->knoepfe[k];
        m_knoepfe[k]->setText(z.beschriftung);
        m_knoepfe[k]->setVisible(z.sichtbar);
        m_knoepfe[k]->setEnabled(z.aktiviert);
        m_knoepfe[k]->setDefault(Knopf(k) == m_modell->standardKnopf);
    }
    // A full redraw includes the progress, so a pending delayed drawing is dropped.
    m_nachzeichnen.stop();
    zeichneFortschritt();
}

void DownloadFenster::fortschrittGemeldet()
{
    // For example, 30 ms after the last drawing the timer is started for 70 ms; further reports
    // within that span find it running, and the drawing then shows the latest values.
    if (!m_letzteZeichnung.isValid() || m_letzteZeichnung.elapsed() >= 100) {
        m_nachzeichnen.stop();
        zeichneFortschritt();
    } else if (!m_nachzeichnen.isActive()) {
        m_nachzeichnen.start(int(100 - m_letzteZeichnung.elapsed()));
    }
}

void DownloadFenster::zeichneFortschritt()
{
    m_letzteZeichnung.start();
    setzeEingepasst(m_zeit, m_modell->zeit);
    setzeEingepasst(m_kbyte, m_modell->kbyte);
    // The bar counts in int: large lengths are scaled down alike.
    qint64 maximum = qMax<qint64>(m_modell->balkenMaximum, 0);
    qint64 wert = qBound<qint64>(0, m_modell->balkenWert, maximum);
    // For example, a maximum of 5000000000 bytes is divided once by 1024 to 4882812, and the value
    // alike, so their ratio stays nearly the same.
    while (maximum > std::numeric_limits<int>::max()) {
        maximum /= 1024;
        wert /= 1024;
    }
    m_balken->setRange(0, int(maximum));
    m_balken->setValue(int(wert));
    m_balken->setVisible(m_modell->balkenSichtbar);
}

void DownloadFenster::reject()
{
    // Escape ends up here; it asks the transfer object instead of closing the dialog.
    m_transfer->schliessenAnfrage();
}

void DownloadFenster::closeEvent(QCloseEvent *ereignis)
{
    // The transfer object decides: it hides the dialog or ends the transfer.
    ereignis->ignore();
    if (isVisible())
        m_transfer->schliessenAnfrage();
}

void DownloadFenster::showEvent(QShowEvent *ereignis)
{
    QDialog::showEvent(ereignis);
    // Centred on the first showing only, so a dialog the user has moved stays where it is when
    // shown again.
    if (!m_zentriert) {
        m_zentriert = true;
        if (const QScreen *s = screen())
            move(s->availableGeometry().center() - rect().center());
    }
}

} // namespace Vindrel
