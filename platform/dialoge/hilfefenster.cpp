/*
 * Builds the help viewer widgets: a text browser that reads its pages out of a help book, a main
 * window with toolbar, keyword panel and status line, and a small pop-up frame. Both windows draw
 * pages through HilfeBrowser, which asks the shared HilfeBuch for the bytes of each qthelp URL.
 * Handing over a new book with setzeBuch makes the page being shown load again from that book.
 * Each window deletes itself when closed and records in closeEvent whether the close was accepted,
 * so the help service can tell a window about to go from one still in use. Toolbar actions and
 * keyword controls all lead into fuehreAus and zeigeThema.
 */
#include "platform/dialoge/hilfefenster_p.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStringDecoder>
#include <QToolBar>
#include <QVBoxLayout>

namespace Dialoge {

namespace {

// Wraps a plain message into a minimal page, escaping it so that markup characters in the message
// show as text.
QString hinweisSeite(const QString &hinweis)
{
    return QStringLiteral("<html><body><p>%1</p></body></html>").arg(hinweis.toHtmlEscaped());
}

} // namespace

HilfeBrowser::HilfeBrowser(std::shared_ptr<HilfeBuch> buch, QWidget *parent)
    : QTextBrowser(parent)
    , m_buch(std::move(buch))
{
    setOpenExternalLinks(false);
    setOpenLinks(true);
}

// Only qthelp URLs are served from the book; another scheme, no book or empty data gives an empty
// QVariant, which the document takes as a missing resource. HTML is decoded by the charset its
// bytes declare, style sheets as UTF-8, and any other type, such as images, goes back as raw
// bytes.
QVariant HilfeBrowser::loadResource(int typ, const QUrl &name)
{
    if (!m_buch || name.scheme() != QLatin1String("qthelp"))
        return QVariant();
    const QByteArray daten = m_buch->daten(name);
    if (daten.isEmpty())
        return QVariant();
    if (typ == QTextDocument::HtmlResource || typ == QTextDocument::StyleSheetResource) {
        QStringDecoder dekoder = typ == QTextDocument::HtmlResource
            ? QStringDecoder::decoderForHtml(daten)
            : QStringDecoder(QStringDecoder::Utf8);
        // If no usable decoder was found, UTF-8 is used so the page still shows.
        if (!dekoder.isValid())
            dekoder = QStringDecoder(QStringDecoder::Utf8);
        return QString(dekoder(daten));
    }
    return daten;
}

// Relative links and qthelp pages navigate inside the browser; web and mail links go to the
// desktop's handler; any other scheme is ignored and the view stays where it was.
void HilfeBrowser::doSetSource(const QUrl &name, QTextDocument::ResourceType typ)
{
    const QString schema = name.scheme();
    if (schema.isEmpty() || schema == QLatin1String("qthelp")) {
        QTextBrowser::doSetSource(name, typ);
        return;
    }
    if (schema == QLatin1String("http") || schema == QLatin1String("https")
        || schema == QLatin1String("mailto"))
        QDesktopServices::openUrl(name);
}

HilfeFenster::HilfeFenster(std::shared_ptr<HilfeBuch> buch, QWidget *parent)
    : QMainWindow(parent)
    , m_buch(std::move(buch))
    , m_hilfeWort(QStringLiteral("Hilfe"))
{
    setObjectName(QStringLiteral("HilfeFenster"));
    // The window is deleted once closed; until then m_geschlossen marks it, so the help service
    // makes a new window instead of reusing this one.
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty("hilfeDatei", m_buch->datei());

    m_browser = new HilfeBrowser(m_buch, this);
    m_browser->setObjectName(QStringLiteral("Text_Thema"));

    m_stichwortRahmen = new QWidget(this);
    m_stichwortRahmen->setObjectName(QStringLiteral("Rahmen_Stichwort"));
    auto *beschriftung = new QLabel(QStringLiteral("&Stichwort:"), m_stichwortRahmen);
    beschriftung->setObjectName(QStringLiteral("Label_Stichwort"));
    m_stichwortFeld = new QLineEdit(m_stichwortRahmen);
    m_stichwortFeld->setObjectName(QStringLiteral("Text_Stichwort"));
    beschriftung->setBuddy(m_stichwortFeld);
    m_stichwortListe = new QListWidget(m_stichwortRahmen);
    m_stichwortListe->setObjectName(QStringLiteral("Liste_Stichwort"));
    auto *anzeigen = new QPushButton(QStringLiteral("&Anzeigen"), m_stichwortRahmen);
    anzeigen->setObjectName(QStringLiteral("Command_Anzeigen"));
    auto *rahmenLayout = new QVBoxLayout(m_stichwortRahmen);
    rahmenLayout->setContentsMargins(0, 0, 0, 0);
    rahmenLayout->addWidget(beschriftung);
    rahmenLayout->addWidget(m_stichwortFeld);
    rahmenLayout->addWidget(m_stichwortListe, 1);
    rahmenLayout->addWidget(anzeigen);
    // The keyword panel stays hidden until zeigeStichwortListe shows it.
    m_stichwortRahmen->hide();

    auto *teiler = new QSplitter(this);
    teiler->setObjectName(QStringLiteral("Teiler"));
    teiler->addWidget(m_stichwortRahmen);
    teiler->addWidget(m_browser);
    // Extra width goes to the browser, not to the keyword panel.
    teiler->setStretchFactor(1, 1);
    setCentralWidget(teiler);

    auto *leiste = addToolBar(QStringLiteral("Hilfe"));
    leiste->setObjectName(QStringLiteral("Leiste"));
    leiste->setMovable(false);
    // The object names given here are the keys setzeBeschriftungen looks up to change captions.
    auto neueAktion = [&](const char *name, const QString &text, auto ziel) {
        QAction *aktion = leiste->addAction(text);
        aktion->setObjectName(QLatin1String(name));
        connect(aktion, &QAction::triggered, this, ziel);
        return aktion;
    };
    neueAktion("Command_Inhalt", QStringLiteral("&Inhalt"),
               [this] { fuehreAus({ViewerBefehl::Inhalt, 0}); });
    QAction *zurueck = neueAktion("Command_Zurueck", QStringLiteral("&Zurück"),
                                  [this] { m_browser->backward(); });
    QAction *vor = neueAktion("Command_Vor", QStringLiteral("&Vor"), [this] { m_browser->forward(); });
    neueAktion("Command_Suchen", QStringLiteral("&Suchen"), [this] { fuehreAus({ViewerBefehl::Suchen, 0}); });
    // Back and forward start disabled and from then on follow the browser's history signals.
    zurueck->setEnabled(false);
    vor->setEnabled(false);
    zurueck->setShortcut(QKeySequence::Back);
    vor->setShortcut(QKeySequence::Forward);
    connect(m_browser, &QTextBrowser::backwardAvailable, zurueck, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, vor, &QAction::setEnabled);
    // Each new source refreshes the title, picking up the page's document title.
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HilfeFenster::aktualisiereTitel);

    connect(m_stichwortFeld, &QLineEdit::textEdited, this, &HilfeFenster::filtereStichwoerter);
    connect(m_stichwortFeld, &QLineEdit::returnPressed, this, &HilfeFenster::zeigeGewaehltesStichwort);
    connect(m_stichwortListe, &QListWidget::itemActivated, this, &HilfeFenster::zeigeGewaehltesStichwort);
    connect(anzeigen, &QPushButton::clicked, this, &HilfeFenster::zeigeGewaehltesStichwort);

    statusBar()->setObjectName(QStringLiteral("Status"));
    if (QScreen *bildschirm = QGuiApplication::primaryScreen()) {
        const QRect flaeche = bildschirm->availableGeometry();
        // Default size 760 by 560, shrunk to the available area of a smaller screen; without a
        // primary screen Qt's default size stays.
        resize(qMin(760, flaeche.width()), qMin(560, flaeche.height()));
    }
    aktualisiereTitel();
}

// Entries with empty text are skipped so the caption stays. The key equal to the window's own
// objectName sets the help word of the title; any other key changes the first child action, else
// push button, else label of that name. Keys matching nothing are ignored.
void HilfeFenster::setzeBeschriftungen(const QMap<QString, QString> &beschriftungen)
{
    for (auto it = beschriftungen.cbegin(); it != beschriftungen.cend(); ++it) {
        if (it.value().isEmpty())
            continue;
        if (it.key() == objectName()) {
            m_hilfeWort = it.value();
        } else if (auto *aktion = findChild<QAction *>(it.key())) {
            aktion->setText(it.value());
        } else if (auto *knopf = findChild<QPushButton *>(it.key())) {
            knopf->setText(it.value());
        } else if (auto *label = findChild<QLabel *>(it.key())) {
            label->setText(it.value());
        }
    }
    aktualisiereTitel();
}

// History is cleared because its entries point into the old book; a page being shown is loaded
// again from the new book, while an empty view stays empty.
void HilfeFenster::setzeBuch(std::shared_ptr<HilfeBuch> buch)
{
    m_buch = std::move(buch);
    m_browser->setzeBuch(m_buch);
    m_browser->clearHistory();
    if (!m_browser->source().isEmpty())
        m_browser->reload();
}

// An empty url shows the hint as a page instead; a non-empty hint also goes to the status bar, an
// empty one clears it.
void HilfeFenster::zeigeThema(const QUrl &url, const QString &hinweis)
{
    if (url.isEmpty())
        m_browser->setHtml(hinweisSeite(hinweis));
    else
        m_browser->setSource(url);
    if (hinweis.isEmpty())
        statusBar()->clearMessage();
    else
        statusBar()->showMessage(hinweis);
    aktualisiereTitel();
}

void HilfeFenster::zeigeHilfeZurHilfe()
{
    // The commands a program may send are taken from erlaubteViewerBefehle and escaped before
    // going into the page.
    m_browser->setHtml(QStringLiteral(
        "<html><head><title>Hilfe zur Hilfe</title></head><body>"
        "<h2>Hilfe zur Hilfe</h2>"
        "<p>Dieses Fenster zeigt die Hilfe des Programms. Verweise im Text führen zu weiteren "
        "Themen.</p>"
        "<ul>"
        "<li><b>Inhalt</b> zeigt die Inhaltsseite der Hilfe.</li>"
        "<li><b>Zurück</b> und <b>Vor</b> blättern durch die zuletzt gezeigten Themen.</li>"
        "<li><b>Suchen</b> öffnet die Liste der Stichwörter. Tippen Sie den Anfang eines Worts, "
        "wählen Sie einen Eintrag und klicken Sie auf <b>Anzeigen</b> (oder drücken Sie die "
        "Eingabetaste).</li>"
        "</ul>"
        "<p>Ein Programm kann dieses Fenster mit folgenden Befehlen steuern: %1.</p>"
        "</body></html>").arg(erlaubteViewerBefehle().toHtmlEscaped()));
    statusBar()->clearMessage();
    aktualisiereTitel();
}

void HilfeFenster::zeigeStichwortListe(const QString &stichwort, const QStringList &liste)
{
    // The first entry is preselected so Enter or Anzeigen shows a topic at once; focus goes to the
    // field so typing filters straight away.
    m_stichwortListe->clear();
    m_stichwortListe->addItems(liste);
    if (m_stichwortListe->count() > 0)
        m_stichwortListe->setCurrentRow(0);
    m_stichwortFeld->setText(stichwort);
    m_stichwortRahmen->show();
    m_stichwortFeld->setFocus(Qt::OtherFocusReason);
}

// Runs on user edits only (textEdited, not setText), so filling the field in zeigeStichwortListe
// keeps the list it was given.
void HilfeFenster::filtereStichwoerter(const QString &anfang)
{
    const QStringList treffer = m_buch->stichwoerterMitAnfang(anfang);
    m_stichwortListe->clear();
    m_stichwortListe->addItems(treffer);
    if (m_stichwortListe->count() > 0)
        m_stichwortListe->setCurrentRow(0);
}

// With nothing selected, or a keyword without a topic, the view stays unchanged.
void HilfeFenster::zeigeGewaehltesStichwort()
{
    const QListWidgetItem *eintrag = m_stichwortListe->currentItem();
    if (!eintrag)
        return;
    const QUrl url = m_buch->themaZuStichwort(eintrag->text());
    if (!url.isEmpty())
        zeigeThema(url);
}

void HilfeFenster::fuehreAus(const ViewerBefehl &befehl)
{
    switch (befehl.art) {
    case ViewerBefehl::Inhalt:
        zeigeThema(m_buch->inhaltsseite());
        break;
    case ViewerBefehl::Zurueck:
        m_browser->backward();
        break;
    case ViewerBefehl::Vor:
        m_browser->forward();
        break;
    case ViewerBefehl::Suchen:
        zeigeStichwortListe(QString(), m_buch->stichwoerter());
        break;
    // An unknown context number falls back to the contents page with a note; for context 42 the
    // status bar reads "Zur Hilfenummer 42 gibt es in dieser Hilfe kein Thema."
    case ViewerBefehl::SpringeZuKontext: {
        const QUrl url = m_buch->themaZuKontext(befehl.kontext);
        if (url.isEmpty())
            zeigeThema(m_buch->inhaltsseite(),
                       QStringLiteral("Zur Hilfenummer %1 gibt es in dieser Hilfe kein Thema.")
                           .arg(befehl.kontext));
        else
            zeigeThema(url);
        break;
    }
    case ViewerBefehl::Schliessen:
        // Goes through closeEvent, which sets m_geschlossen and, with WA_DeleteOnClose, leads to
        // deletion.
        close();
        break;
    }
}

void HilfeFenster::closeEvent(QCloseEvent *ereignis)
{
    // The base handler decides acceptance; only an accepted close marks the window as gone.
    QMainWindow::closeEvent(ereignis);
    m_geschlossen = ereignis->isAccepted();
}

void HilfeFenster::hebeHervor()
{
    // A minimised window is restored before being raised; a hidden one is simply shown.
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

// Gives "Hilfe – buch.qch" while the page has no title and "Seite – Hilfe – buch.qch" once it has
// one; the help word can be replaced through setzeBeschriftungen.
void HilfeFenster::aktualisiereTitel()
{
    const QString datei = QFileInfo(m_buch->datei()).fileName();
    const QString seite = m_browser->documentTitle();
    setWindowTitle(seite.isEmpty() ? QStringLiteral("%1 – %2").arg(m_hilfeWort, datei)
                                   : QStringLiteral("%1 – %2 – %3").arg(seite, m_hilfeWort, datei));
}

HilfePopup::HilfePopup(std::shared_ptr<HilfeBuch> buch, QWidget *parent)
    : QFrame(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("HilfePopup"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setProperty("hilfeDatei", buch->datei());
    m_browser = new HilfeBrowser(std::move(buch), this);
    m_browser->setObjectName(QStringLiteral("Text_Popup"));
    m_browser->setFrameStyle(QFrame::NoFrame);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_browser);
    resize(380, 220);
}

void HilfePopup::closeEvent(QCloseEvent *ereignis)
{
    QFrame::closeEvent(ereignis);
    m_geschlossen = ereignis->isAccepted();
}

// The popup keeps its book only in its browser, so swapping it there is enough; a page being shown
// is loaded again.
void HilfePopup::setzeBuch(std::shared_ptr<HilfeBuch> buch)
{
    m_browser->setzeBuch(std::move(buch));
    if (!m_browser->source().isEmpty())
        m_browser->reload();
}

void HilfePopup::zeige(const QUrl &url, const QString &hinweis)
{
    if (url.isEmpty())
        m_browser->setHtml(hinweisSeite(hinweis));
    else
        m_browser->setSource(url);
    // Placed 8 pixels right of and below the cursor, then clamped so the whole frame stays on that
    // screen. Example: right edge 1919, width 380, cursor x 1800 gives 1808, clamped to 1539. qMax
    // keeps the upper bound at least the lower one when the frame is larger than the screen, as
    // qBound requires.
    QPoint lage = QCursor::pos() + QPoint(8, 8);
    if (QScreen *bildschirm = QGuiApplication::screenAt(QCursor::pos())) {
        const QRect flaeche = bildschirm->availableGeometry();
        lage.setX(qBound(flaeche.left(), lage.x(), qMax(flaeche.left(), flaeche.right() - width())));
        lage.setY(qBound(flaeche.top(), lage.y(), qMax(flaeche.top(), flaeche.bottom() - height())));
    }
    move(lage);
    show();
    raise();
}

} // namespace Dialoge
