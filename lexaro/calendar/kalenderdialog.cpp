// The calendar dialog: labels and lines placed in twips, drawn from the
// model, with clicks, double clicks, pointer moves and keys.

#include "kalenderdialog_p.h"

#include "spr.h"
#include "platform/steuerelement/beschriftungsmarke.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace Lexaro {

namespace {

QRect pixel(const QRect &twips)
{
    // Each value is divided on its own with integer division, so fractions are dropped and a right
    // edge can differ by a pixel from (x + width) / TwipsProPixel.
    return QRect(twips.x() / TwipsProPixel, twips.y() / TwipsProPixel, twips.width() / TwipsProPixel,
                 twips.height() / TwipsProPixel);
}

// The caption as the translation leaves a design caption (the walk's one
// caption-marker rule). Used only when the Spr object cannot translate forms.
QString ohneMarke(const QString &beschriftung)
{
    return Steuerelement::OhneMarke(beschriftung).text;
}

// Groups whose labels are chosen by a click and accepted by a double click.
bool waehlbar(const QString &name)
{
    // Label_Heute is included, so a double click on "today" sets the date and accepts it at once.
    return name == u"Tage" || name == u"Monat" || name == u"Jahr" || name == u"Label_Heute";
}

} // namespace

// ---------------------------------------------------------------- KalenderLabel

KalenderLabel::KalenderLabel(const QString &name, int index, QWidget *eltern)
    : QLabel(eltern)
{
    setObjectName(name);
    // Labels without an index get no Index property at all; label() uses exactly that to tell
    // index -1 apart.
    if (index >= 0)
        setProperty("Index", index);
    setAlignment(Qt::AlignCenter);
    // Tracking makes moves without a pressed button reach mouseMoveEvent, which drives the hover
    // frame.
    setMouseTracking(true);
    // paintEvent fills the background itself from the Window colour.
    setAutoFillBackground(false);
    QFont schrift = font();
    schrift.setBold(false);
    schrift.setPointSizeF(8.25);
    setFont(schrift);
}

void KalenderLabel::setzeTwips(const QRect &twips)
{
    m_twips = twips;
    setGeometry(pixel(twips));
}

void KalenderLabel::setzeLinks(int links)
{
    // Each setter keeps the other three twips values and goes through setzeTwips, so the pixel
    // geometry follows.
    setzeTwips(QRect(links, m_twips.y(), m_twips.width(), m_twips.height()));
}

void KalenderLabel::setzeOben(int oben)
{
    setzeTwips(QRect(m_twips.x(), oben, m_twips.width(), m_twips.height()));
}

void KalenderLabel::setzeBreite(int breite)
{
    // Clamped at 0 because PasseLayoutAn makes the date label narrower by the width of the time
    // panel.
    setzeTwips(QRect(m_twips.x(), m_twips.y(), std::max(0, breite), m_twips.height()));
}

void KalenderLabel::setzeFarben(const QColor &hintergrund, const QColor &text)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, hintergrund);
    p.setColor(QPalette::WindowText, text);
    setPalette(p);
}

QChar KalenderLabel::kurzTaste() const
{
    const QString t = text();
    // The first single "&" followed by a character marks the key, and "&&" is an escaped
    // ampersand: "&Heute" gives 'H', "A&&B" gives none, and a trailing "&" gives none.
    for (qsizetype i = 0; i + 1 < t.size(); ++i) {
        if (t[i] != u'&')
            continue;
        if (t[i + 1] == u'&') {
            ++i;
            continue;
        }
        // Upper-cased so that Alt+h and Alt+H both match in BehandleTaste.
        return t[i + 1].toUpper();
    }
    return QChar();
}

void KalenderLabel::paintEvent(QPaintEvent *)
{
    QPainter maler(this);
    const QPalette &p = palette();
    maler.fillRect(rect(), p.color(QPalette::Window));
    maler.setPen(isEnabled() ? p.color(QPalette::WindowText) : p.color(QPalette::Disabled, QPalette::WindowText));
    // A text wider than its label is drawn in a smaller size of the same
    // font, so long names and years stay whole in any language.
    QFont schrift = font();
    const int flags = int(alignment()) | Qt::TextShowMnemonic | Qt::TextSingleLine;
    // Shrinks in steps of 0.5 pt while the text is too wide. From the 8.25 pt set in the
    // constructor the smallest size is 4.75 pt, reached after seven steps.
    while (schrift.pointSizeF() > 5.0
           && QFontMetrics(schrift).boundingRect(rect(), flags, text()).width() > width()) {
        schrift.setPointSizeF(schrift.pointSizeF() - 0.5);
    }
    maler.setFont(schrift);
    maler.drawText(rect(), flags, text());
    // A dotted frame shows keyboard focus, since the label draws no focus mark of its own.
    if (hasFocus()) {
        maler.setPen(QPen(p.color(QPalette::WindowText), 1, Qt::DotLine));
        maler.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void KalenderLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_gedrueckt = true;
}

void KalenderLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // A click needs a left press and a release inside the label; a press dragged out and released
    // outside counts as nothing.
    const bool klick = m_gedrueckt && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_gedrueckt = false;
    if (klick) {
        // The timer tells mouseDoubleClickEvent that the first click of a double click has already
        // been emitted.
        m_letzterKlick.start();
        Q_EMIT geklickt();
    }
}

void KalenderLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double click begins with the click of its first press; where that
    // press came without its release, the click is made up here. The press
    // of the second click is no click of its own.
    m_gedrueckt = false;
    if (event->button() != Qt::LeftButton)
        return;
    // When the first press was released within the double-click interval, its click is already out
    // and only doppelGeklickt follows; otherwise geklickt is sent first.
    const bool geklickt_ = m_letzterKlick.isValid() && m_letzterKlick.elapsed() <= QApplication::doubleClickInterval();
    // Invalidated so that a third press is not taken as following a fresh click.
    m_letzterKlick.invalidate();
    if (!geklickt_)
        Q_EMIT geklickt();
    Q_EMIT doppelGeklickt();
}

void KalenderLabel::mouseMoveEvent(QMouseEvent *)
{
    Q_EMIT zeigerBewegt();
}

void KalenderLabel::focusInEvent(QFocusEvent *event)
{
    QLabel::focusInEvent(event);
    Q_EMIT fokussiert();
}

// ---------------------------------------------------------------- KalenderLinie

KalenderLinie::KalenderLinie(const QString &name, int index, QPalette::ColorRole rolle, QObject *eltern)
    : QObject(eltern)
    , rolle(rolle)
{
    setObjectName(name);
    // Lines always carry an Index, unlike labels, so linie() always needs an index.
    setProperty("Index", index);
}

// ---------------------------------------------------------------- Calendar

Calendar::Calendar(Spr *spr, qint64 hwnd, int hilfeKontext, std::unique_ptr<KalenderModell> modell,
                   QWidget *eltern)
    : QDialog(eltern, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_spr(spr)
    , m_hwnd(hwnd)
    , m_hilfeKontext(hilfeKontext)
    , m_modell(std::move(modell))
{
    setObjectName(QStringLiteral("Calendar"));
    setWindowTitle(QString());
    setModal(true);
    // Application modal, so exec() in Anzeigen blocks all other windows until the dialog closes.
    setWindowModality(Qt::ApplicationModal);
    setMouseTracking(true);
    QFont schrift = font();
    schrift.setPointSizeF(8.25);
    schrift.setBold(true);
    setFont(schrift);
    // The labels must exist first, because verbinde connects each entry of m_labels.
    baueFenster();
    verbinde();
}

Calendar::~Calendar() = default;

KalenderLabel *Calendar::neuesLabel(const QString &name, int index, const QString &beschriftung,
                                    const QString &tipp, const QRect &twips)
{
    auto *l = new KalenderLabel(name, index, this);
    l->setText(beschriftung);
    l->setToolTip(tipp);
    l->setzeTwips(twips);
    // The filter sends key presses of a focused label to BehandleTaste before the label sees them.
    l->installEventFilter(this);
    m_labels << l;
    return l;
}

void Calendar::neueLinie(const QString &name, int index, QPalette::ColorRole rolle, int x1, int y1, int x2,
                         int y2)
{
    auto *l = new KalenderLinie(name, index, rolle, this);
    l->x1 = x1;
    l->y1 = y1;
    l->x2 = x2;
    l->y2 = y2;
    m_linien << l;
}

// Four lines 0 top, 1 left, 2 bottom, 3 right; raised boxes are light at
// top and left, sunken frames dark there.
void Calendar::neuerRahmen(const QString &name, bool erhaben, int x, int y)
{
    const QPalette::ColorRole hell = erhaben ? QPalette::Light : QPalette::Dark;
    const QPalette::ColorRole dunkel = erhaben ? QPalette::Dark : QPalette::Light;
    // The frame size is fixed at 300 × 240 twips; the actual size comes later from LegeRahmen.
    const int b = 300;
    const int h = 240;
    neueLinie(name, 0, hell, x, y, x + b, y);
    neueLinie(name, 1, hell, x, y, x, y + h);
    neueLinie(name, 2, dunkel, x, y + h, x + b, y + h);
    neueLinie(name, 3, dunkel, x + b, y, x + b, y + h);
    // The frames stay hidden until LegeRahmen places them around a label.
    for (int k = 0; k < 4; ++k)
        linie(name, k)->sichtbar = false;
}

void Calendar::baueFenster()
{
    const QString zurueck = QStringLiteral("Label_Zurück");
    const QString weiter = QStringLiteral("Label_Weiter");

    // Header bar.
    neuesLabel(QStringLiteral("Label_Heute"), -1, QStringLiteral("&Heute"),
               QStringLiteral("gewähltes Datum auf Heute setzen"), QRect(180, 105, 495, 225));
    // Both arrows share one name and are told apart by Index: 0 steps months in the header, 1
    // moves the year strip.
    neuesLabel(zurueck, 0, QStringLiteral("$$<"), QStringLiteral("zurück"), QRect(780, 105, 225, 225));
    neuesLabel(QStringLiteral("Label_Datum"), -1, QStringLiteral("$1. Januar 1998"),
               QStringLiteral("aktuelles gewähltes Datum"), QRect(1080, 105, 2295, 225));
    neuesLabel(weiter, 0, QStringLiteral("$$>"), QStringLiteral("weiter"), QRect(3480, 120, 225, 225));

    // Weekday header, week numbers, day sheet.
    for (int d = 1; d <= 7; ++d)
        neuesLabel(QStringLiteral("WochenTag"), d, QStringLiteral("$Mo"), QString(),
                   QRect(555 + 360 * (d - 1), 495, 285, 225));
    for (int r = 1; r <= 6; ++r) {
        auto *w = neuesLabel(QStringLiteral("Woche"), r, QStringLiteral("$53"), QString(),
                             QRect(165, 810 + 300 * (r - 1), 285, 225));
        w->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    // 42 cells make six rows of seven. Rows 0 to 4 form the grid; row 5 is 45 twips further right
    // and narrower: i = 37 (r 5, c 2) gives QRect(1320, 2310, 225, 225).
    for (int i = 0; i < 42; ++i) {
        const int r = i / 7;
        const int c = i % 7;
        const QRect ort = r < 5 ? QRect(555 + 360 * c, 810 + 300 * r, 285, 225) : QRect(600 + 360 * c, 2310, 225, 225);
        neuesLabel(QStringLiteral("Tage"), i, QStringLiteral("$31"), QString(), ort);
    }

    // Month table and year strip.
    for (int m = 1; m <= 12; ++m) {
        // Six months per row, two rows: m = 7 gives r 1, c 0, so the label sits at (150, 3030).
        const int r = (m - 1) / 6;
        const int c = (m - 1) % 6;
        neuesLabel(QStringLiteral("Monat"), m, QStringLiteral("$Jan."), QString(),
                   QRect(150 + 480 * c, 2730 + 300 * r, 405, 225));
    }
    const int jahrX[5] = {555, 975, 1395, 1830, 2235};
    // Years 1 to 5 take the upper row at y 3450 and years 6 to 10 the lower row at 3750, both
    // using jahrX: i = 7 lands at x 975, y 3750.
    for (int i = 1; i <= 10; ++i)
        neuesLabel(QStringLiteral("Jahr"), i, QStringLiteral("$1998"), QString(),
                   QRect(jahrX[(i - 1) % 5], i <= 5 ? 3450 : 3750, 345, 225));
    neuesLabel(zurueck, 1, QStringLiteral("$$<"), QStringLiteral("ein Jahr zurück scrollen"),
               QRect(180, 3450, 285, 225));
    neuesLabel(QStringLiteral("Label_Zurück10"), -1, QStringLiteral("$$<<"),
               QStringLiteral("zehn Jahre zurück scrollen"), QRect(180, 3750, 285, 225));
    neuesLabel(weiter, 1, QStringLiteral("$$>"), QStringLiteral("ein Jahr vorwärts scrollen"),
               QRect(2700, 3450, 285, 225));
    neuesLabel(QStringLiteral("Label_Weiter10"), -1, QStringLiteral("$$>>"),
               QStringLiteral("zehn Jahre vorwärts scrollen"), QRect(2700, 3750, 285, 225));

    // Button bar.
    neuesLabel(QStringLiteral("Label_OK"), -1, QStringLiteral("&OK"),
               QStringLiteral("Kalender verlassen und das gewählte Datum übernehmen"), QRect(180, 4215, 1215, 225));
    neuesLabel(QStringLiteral("Label_Abbrechen"), -1, QStringLiteral("&Abbrechen"),
               QStringLiteral("Kalender verlassen"), QRect(2400, 4215, 1215, 225));

    // Time panel.
    neuesLabel(QStringLiteral("Label_Zeit"), -1, QStringLiteral("$Zeit"), QString(), QRect(3180, 495, 495, 225));
    // Two columns of six hours; k = 8 falls in the right column at x 3480, y 840 + 300 × 2 = 1440.
    for (int k = 0; k < 12; ++k)
        neuesLabel(QStringLiteral("Stunde"), k, QStringLiteral("$07"), QString(),
                   QRect(k < 6 ? 3180 : 3480, 840 + 300 * (k % 6), 225, 225));
    for (int k = 0; k < 6; ++k)
        neuesLabel(QStringLiteral("Minuten"), k, QStringLiteral("$00"), QString(),
                   QRect(k < 3 ? 3180 : 3480, 2760 + 300 * (k % 3), 225, 225));
    neuesLabel(QStringLiteral("Minuten5"), -1, QStringLiteral("$+5"), QString(), QRect(3480, 3780, 225, 225));

    // Boxes and grooves.
    const auto box = [this](const QString &name, int x1, int y1, int x2, int y2) {
        neueLinie(name, 0, QPalette::Light, x1, y1, x2, y1);
        neueLinie(name, 1, QPalette::Light, x1, y1, x1, y2);
        neueLinie(name, 2, QPalette::Dark, x1, y2, x2, y2);
        neueLinie(name, 3, QPalette::Dark, x2, y1, x2, y2);
    };
    // A groove is a dark line plus a light one 15 twips lower (horizontal) or further right
    // (vertical), and it takes two indices: index and index + 1.
    const auto rille = [this](const QString &name, int index, int x1, int y1, int x2, int y2) {
        const bool waagrecht = y1 == y2;
        neueLinie(name, index, QPalette::Dark, x1, y1, x2, y2);
        neueLinie(name, index + 1, QPalette::Light, waagrecht ? x1 : x1 + 15, waagrecht ? y1 + 15 : y1,
                  waagrecht ? x2 : x2 + 15, waagrecht ? y2 + 15 : y2);
    };
    // PasseLayoutAn reads this box's right line (index 3, x 3795) as the right edge of the window.
    box(QStringLiteral("Line_Oben"), 30, 0, 3795, 390);
    box(QStringLiteral("Line_Unten"), 30, 4140, 3795, 4500);
    rille(QStringLiteral("Line_TagTrenn"), 0, 135, 720, 3000, 720);
    rille(QStringLiteral("Line_TagTrenn"), 2, 450, 480, 450, 2580);
    rille(QStringLiteral("Line_Trenn"), 0, 135, 2640, 3000, 2640);
    rille(QStringLiteral("Line_Trenn"), 2, 135, 3360, 3000, 3360);
    rille(QStringLiteral("Line_Zeit"), 0, 3060, 480, 3060, 4005);
    rille(QStringLiteral("Line_ZeitTrenn"), 0, 3180, 720, 3675, 720);
    rille(QStringLiteral("Line_ZeitTrenn"), 2, 3180, 2640, 3675, 2640);
    rille(QStringLiteral("Line_ZeitTrenn"), 4, 3180, 3660, 3675, 3660);

    // Selection and hover frames, outside the visible area until used.
    int y = 0;
    for (const char *name : {"Line_CheckTag", "Line_CheckMonat", "Line_CheckJahr", "Line_CheckStunde",
                             "Line_CheckMinuten", "Line_CheckMinuten5"}) {
        neuerRahmen(QString::fromLatin1(name), false, 4065, y);
        y += 300;
    }
    // The hover frame is raised; the six selection frames above are sunken.
    neuerRahmen(QStringLiteral("Line_Aktiv"), true, 4500, 0);
}

KalenderLabel *Calendar::label(const QString &name, int index) const
{
    for (KalenderLabel *l : m_labels) {
        if (l->objectName() != name)
            continue;
        const QVariant i = l->property("Index");
        // With index < 0 only labels without an Index match, so label("Label_Weiter") finds
        // nothing: both arrows carry an Index.
        if (index < 0 ? !i.isValid() : (i.isValid() && i.toInt() == index))
            return l;
    }
    return nullptr;
}

KalenderLinie *Calendar::linie(const QString &name, int index) const
{
    for (KalenderLinie *l : m_linien)
        if (l->objectName() == name && l->property("Index").toInt() == index)
            return l;
    return nullptr;
}

void Calendar::verbinde()
{
    KalenderModell &m = *m_modell;
    // The model call reports whether anything changed, and only then is the date part redrawn.
    const auto datumAktion = [this](KalenderLabel *l, auto aktion) {
        connect(l, &KalenderLabel::geklickt, this, [this, aktion] {
            if (aktion())
                ZeichneDatum();
        });
    };
    const auto zeitAktion = [this](KalenderLabel *l, auto aktion) {
        connect(l, &KalenderLabel::geklickt, this, [this, aktion] {
            if (aktion())
                ZeichneZeit();
        });
    };
    for (KalenderLabel *l : std::as_const(m_labels)) {
        const QString name = l->objectName();
        // -1 for labels without an Index, the same convention label() uses.
        const int i = l->property("Index").isValid() ? l->property("Index").toInt() : -1;
        if (name == u"Tage")
            datumAktion(l, [&m, i] { return m.WaehleTag(i); });
        else if (name == u"Monat")
            datumAktion(l, [&m, i] { return m.WaehleMonat(i); });
        else if (name == u"Jahr")
            datumAktion(l, [&m, i] { return m.WaehleJahr(i); });
        else if (name == u"Label_Heute")
            datumAktion(l, [&m] { return m.Heute(); });
        else if (name == u"Label_Datum")
            datumAktion(l, [&m] { return m.SpringeZurGrenze(); });
        else if (name == u"Label_Weiter")
            datumAktion(l, [&m, i] { return i == 0 ? m.Weiter() : m.SchiebeJahresleiste(1); });
        else if (name == u"Label_Zurück")
            datumAktion(l, [&m, i] { return i == 0 ? m.Zurueck() : m.SchiebeJahresleiste(-1); });
        else if (name == u"Label_Weiter10")
            datumAktion(l, [&m] { return m.SchiebeJahresleiste(10); });
        else if (name == u"Label_Zurück10")
            datumAktion(l, [&m] { return m.SchiebeJahresleiste(-10); });
        else if (name == u"Stunde")
            zeitAktion(l, [&m, i] { return m.WaehleStunde(i); });
        else if (name == u"Minuten")
            zeitAktion(l, [&m, i] { return m.WaehleMinuten(i); });
        else if (name == u"Minuten5")
            zeitAktion(l, [&m] { return m.PlusFuenf(); });
        else if (name == u"Label_OK")
            connect(l, &KalenderLabel::geklickt, this, &Calendar::Uebernimm);
        else if (name == u"Label_Abbrechen")
            connect(l, &KalenderLabel::geklickt, this, &QDialog::reject);

        // The click of a double click has already selected the label, so the double click only
        // accepts.
        if (waehlbar(name))
            connect(l, &KalenderLabel::doppelGeklickt, this, &Calendar::Uebernimm);

        // Weekday and week-number headers and the time caption take no focus and show no hover
        // frame.
        const bool stumm = name == u"WochenTag" || name == u"Woche" || name == u"Label_Zeit";
        if (!stumm) {
            l->setFocusPolicy(Qt::TabFocus);
            connect(l, &KalenderLabel::zeigerBewegt, this, [this, l] { Zeigerbewegung(l); });
        }
    }
}

QString Calendar::text(const QVariant &id, const QString &standard, const QString &gruppe) const
{
    // Without a Spr object, or when it throws, the default text is shown.
    if (!m_spr)
        return standard;
    try {
        return m_spr->sText(id, standard, gruppe);
    } catch (...) {
        return standard;
    }
}

KalenderNamen Calendar::Namen(Spr *spr)
{
    KalenderNamen namen;
    const QStringList monate = {QStringLiteral("Januar"),  QStringLiteral("Februar"),  QStringLiteral("März"),
                                QStringLiteral("April"),   QStringLiteral("Mai"),      QStringLiteral("Juni"),
                                QStringLiteral("Juli"),    QStringLiteral("August"),   QStringLiteral("September"),
                                QStringLiteral("Oktober"), QStringLiteral("November"), QStringLiteral("Dezember")};
    const QStringList kurz = {QStringLiteral("Jan"),  QStringLiteral("Feb"), QStringLiteral("März"),
                              QStringLiteral("Apr"),  QStringLiteral("Mai"), QStringLiteral("Juni"),
                              QStringLiteral("Juli"), QStringLiteral("Aug"), QStringLiteral("Sep"),
                              QStringLiteral("Okt"),  QStringLiteral("Nov"), QStringLiteral("Dez")};
    const QStringList tage = {QStringLiteral("Montag"),  QStringLiteral("Dienstag"), QStringLiteral("Mittwoch"),
                              QStringLiteral("Donnerstag"), QStringLiteral("Freitag"), QStringLiteral("Samstag"),
                              QStringLiteral("Sonntag")};
    for (int m = 1; m <= 12; ++m) {
        // With a Spr object the names come from it; without one, the fixed German lists are used.
        namen.monateLang << (spr ? spr->sGibMonat(m) : monate[m - 1]);
        namen.monateKurz << (spr ? spr->sGibMonat(m, 0, true) : kurz[m - 1]);
    }
    for (int d = 1; d <= 7; ++d)
        namen.wochentageLang << (spr ? spr->sGibWochentag(d) : tage[d - 1]);
    return namen;
}

void Calendar::Lade()
{
    // The translation runs first so that InitialisiereBeschriftungen can overwrite its captions.
    // The layout comes before drawing, because the frames are placed from label positions the
    // layout has moved.
    Uebersetze();
    InitialisiereBeschriftungen();
    PasseLayoutAn();
    ZeichneDatum();
    if (m_modell->MitZeit())
        ZeichneZeit();
}

// The form translation of the Spr object, reached by member name like a
// host reaches it; the fixed captions and tool tips come back in the current
// language and the placeholders empty. Without that member the caption
// markers are applied here, so the arrows still read "<" and ">".
void Calendar::Uebersetze()
{
    bool uebersetzt = false;
    if (m_spr) {
        const QMetaObject *meta = m_spr->metaObject();
        // Tries each one-parameter sForm with an accepted argument type, stopping at the first
        // call that succeeds.
        for (int i = 0; i < meta->methodCount() && !uebersetzt; ++i) {
            const QMetaMethod methode = meta->method(i);
            if (methode.name() != "sForm" || methode.parameterCount() != 1)
                continue;
            QObject *form = this;
            QWidget *widget = this;
            QVariant wert = QVariant::fromValue(form);
            const int typ = methode.parameterMetaType(0).id();
            QGenericArgument argument;
            // QGenericArgument points at the locals; the direct invocation finishes before they go
            // out of scope.
            if (typ == QMetaType::QObjectStar)
                argument = QGenericArgument("QObject*", &form);
            else if (typ == QMetaType::QVariant)
                argument = QGenericArgument("QVariant", &wert);
            else if (methode.parameterTypeName(0) == "QWidget*")
                argument = QGenericArgument("QWidget*", &widget);
            else
                continue;
            try {
                // invoke returns false when the call cannot be made, and the loop then tries the
                // next overload.
                uebersetzt = methode.invoke(m_spr, Qt::DirectConnection, argument);
            } catch (...) {
                uebersetzt = true; // the walk went as far as it got
            }
        }
    }
    // Without a successful translation the markers are stripped from every caption.
    if (!uebersetzt)
        for (KalenderLabel *l : std::as_const(m_labels))
            l->setText(ohneMarke(l->text()));
}

void Calendar::InitialisiereBeschriftungen()
{
    setProperty("HelpContextID", m_hilfeKontext);
    const QStringList deutsch = Namen(nullptr).wochentageLang;
    for (int d = 1; d <= 7; ++d) {
        // The default short name is the first two letters of the German name: "Montag" gives "Mo".
        QString kurz = deutsch[d - 1].left(2);
        QString lang = deutsch[d - 1];
        if (m_spr) {
            try {
                kurz = m_spr->sGibWochentag(d, 0, true);
                lang = m_spr->sGibWochentag(d);
            } catch (...) {
            }
        }
        KalenderLabel *l = label(QStringLiteral("WochenTag"), d);
        // Exactly two characters: "D" is padded to "D ", and "Mon" is cut to "Mo".
        l->setText(kurz.left(2).leftJustified(2, QLatin1Char(' ')));
        l->setToolTip(lang);
    }
    // If the Spr object throws, the whole set falls back to the German names, so months never mix
    // two languages.
    const KalenderNamen namen = [this] {
        try {
            return Namen(m_spr);
        } catch (...) {
            return Namen(nullptr);
        }
    }();
    for (int m = 1; m <= 12; ++m)
        label(QStringLiteral("Monat"), m)->setText(namen.monateKurz.value(m - 1));
    for (int k = 0; k < 12; ++k)
        label(QStringLiteral("Stunde"), k)->setText(QStringLiteral("%1").arg(7 + k, 2, 10, QLatin1Char('0')));
    for (int k = 0; k < 6; ++k)
        label(QStringLiteral("Minuten"), k)->setText(QString::number(k) + QLatin1Char('0'));
    KalenderLabel *fuenf = label(QStringLiteral("Minuten5"));
    fuenf->setText(QStringLiteral("+5"));
    fuenf->setToolTip(text(2, QStringLiteral("5 Minuten zu den Minuten dazuzählen"), QString()));
}

void Calendar::PasseLayoutAn()
{
    const bool nurMonat = m_modell->NurMonat();
    const bool mitZeit = m_modell->MitZeit();
    int v = 0;
    // The day sheet is hidden, and everything below it moves up by v = 2730 − 495 = 2235 twips,
    // from the month row to the weekday header.
    if (nurMonat) {
        for (KalenderLabel *l : std::as_const(m_labels))
            if (l->objectName() == u"WochenTag" || l->objectName() == u"Tage" || l->objectName() == u"Woche")
                l->setVisible(false);
        // Indices 0 to 3 are the two grooves of the day sheet.
        for (int k = 0; k < 4; ++k)
            linie(QStringLiteral("Line_TagTrenn"), k)->sichtbar = false;
        // Line_Trenn 0 and 1 form the groove between day sheet and month table, which is gone in
        // month-only mode.
        linie(QStringLiteral("Line_Trenn"), 0)->sichtbar = false;
        linie(QStringLiteral("Line_Trenn"), 1)->sichtbar = false;
        v = label(QStringLiteral("Monat"), 1)->oben() - label(QStringLiteral("WochenTag"), 1)->oben();
    }
    // Without time, h is the width of the time panel: 3795 + 180 − 3180 − 60 = 735 twips, taken
    // off the right side.
    const int h = mitZeit ? 0
                          : linie(QStringLiteral("Line_Oben"), 3)->x1 + 180
            - linie(QStringLiteral("Line_ZeitTrenn"), 0)->x1 - 60;

    for (KalenderLabel *l : std::as_const(m_labels)) {
        const QString n = l->objectName();
        // Only the year-strip arrows (Index 1) move with the lower block; the header arrows stay.
        const bool weiterOderZurueck = (n == u"Label_Weiter" || n == u"Label_Zurück") && l->property("Index").toInt() == 1;
        if (n == u"Monat" || n == u"Jahr" || weiterOderZurueck || n == u"Label_Weiter10" || n == u"Label_Zurück10"
            || n == u"Label_OK" || n == u"Label_Abbrechen")
            l->setzeOben(l->oben() - v);
        const bool zeit = n == u"Label_Zeit" || n == u"Stunde" || n == u"Minuten" || n == u"Minuten5";
        if (zeit)
            l->setVisible(mitZeit);
    }
    for (KalenderLinie *l : std::as_const(m_linien)) {
        const QString n = l->objectName();
        const int i = l->property("Index").toInt();
        // Line_Trenn 2 and 3 (between months and years) and the bottom box move up with the lower
        // block.
        if ((n == u"Line_Trenn" && i >= 2) || n == u"Line_Unten") {
            l->y1 -= v;
            l->y2 -= v;
        }
        if (n == u"Line_Zeit" || n == u"Line_ZeitTrenn")
            l->sichtbar = mitZeit;
        // The top and bottom lines of both boxes end h further left, and their right line moves
        // left by h.
        if ((n == u"Line_Oben" || n == u"Line_Unten") && (i == 0 || i == 2))
            l->x2 -= h;
        if ((n == u"Line_Oben" || n == u"Line_Unten") && i == 3) {
            l->x1 -= h;
            l->x2 -= h;
        }
    }
    KalenderLabel *weiter = label(QStringLiteral("Label_Weiter"), 0);
    // The header's right arrow and Cancel shift left, and the date label shrinks: 2295 − 735 =
    // 1560 twips.
    weiter->setzeLinks(weiter->links() - h);
    KalenderLabel *abbrechen = label(QStringLiteral("Label_Abbrechen"));
    abbrechen->setzeLinks(abbrechen->links() - h);
    KalenderLabel *datum = label(QStringLiteral("Label_Datum"));
    datum->setzeBreite(datum->breite() - h);

    const KalenderLinie *unten = linie(QStringLiteral("Line_Unten"), 2);
    // The size is the bottom box's lower-right corner plus 60 twips: 3855 × 4560 twips in full,
    // 3120 × 2325 in month-only mode without time.
    setFixedSize((unten->x2 + 60) / TwipsProPixel, (unten->y1 + 60) / TwipsProPixel);
    setProperty("Width", unten->x2 + 60);
    setProperty("Height", unten->y1 + 60);
}

QColor Calendar::farbe(Farbe f) const
{
    const QPalette &p = palette();
    switch (f) {
    case Farbe::Schaltflaeche:
        return p.color(QPalette::Button);
    case Farbe::SchaltflaechenText:
        return p.color(QPalette::ButtonText);
    case Farbe::GrauText:
        return p.color(QPalette::Disabled, QPalette::WindowText);
    case Farbe::Hervorhebung:
        return p.color(QPalette::Highlight);
    case Farbe::HervorhebungText:
        return p.color(QPalette::HighlightedText);
    case Farbe::Rot:
        return QColor(255, 0, 0);
    }
    // Reached only for a value outside the enumeration.
    return p.color(QPalette::Button);
}

void Calendar::Faerbe(KalenderLabel *l, Farbe hintergrund, Farbe text)
{
    l->setzeFarben(farbe(hintergrund), farbe(text));
}

void Calendar::ZeichneDatum()
{
    setCursor(Qt::BusyCursor);
    const KalenderModell &m = *m_modell;
    KalenderLabel *kopf = label(QStringLiteral("Label_Datum"));
    kopf->setText(m.KopfText());
    Faerbe(kopf, Farbe::Schaltflaeche, m.KopfFarbe());
    KalenderLabel *ok = label(QStringLiteral("Label_OK"));
    // OK is enabled only while the model reports limit status 0, and a disabled OK also leaves the
    // tab order.
    ok->setEnabled(m.Grenzstatus() == 0);
    ok->setFocusPolicy(ok->isEnabled() ? Qt::TabFocus : Qt::NoFocus);
    // All selection frames are hidden first, so a frame never stays at an old label when nothing
    // is marked now.
    VerbergeRahmen(QStringLiteral("Line_CheckTag"));
    VerbergeRahmen(QStringLiteral("Line_CheckMonat"));
    VerbergeRahmen(QStringLiteral("Line_CheckJahr"));

    if (!m.NurMonat()) {
        const Monatsblatt &blatt = m.Blatt();
        for (int i = 0; i < 42; ++i) {
            const Tageszelle &z = blatt.zellen[i];
            KalenderLabel *l = label(QStringLiteral("Tage"), i);
            l->setText(z.beschriftung);
            l->setToolTip(z.tipp);
            Faerbe(l, z.hintergrund, z.text);
            // LegeRahmen moves the same four lines each time, so with several marked cells the
            // frame ends at the last one.
            if (z.markiert)
                LegeRahmen(QStringLiteral("Line_CheckTag"), l);
        }
        for (int r = 1; r <= 6; ++r)
            label(QStringLiteral("Woche"), r)->setText(QString::number(blatt.wochen[r - 1]));
    }
    for (int k = 1; k <= 12; ++k) {
        KalenderLabel *l = label(QStringLiteral("Monat"), k);
        // Month captions are set once in InitialisiereBeschriftungen; here only tool tips, colours
        // and the frame change.
        const Monatsmarke &mm = m.Monate()[k - 1];
        l->setToolTip(mm.tipp);
        Faerbe(l, mm.markiert ? Farbe::Hervorhebung : Farbe::Schaltflaeche,
               mm.markiert ? Farbe::HervorhebungText : Farbe::SchaltflaechenText);
        if (mm.markiert)
            LegeRahmen(QStringLiteral("Line_CheckMonat"), l);
    }
    for (int k = 1; k <= 10; ++k) {
        KalenderLabel *l = label(QStringLiteral("Jahr"), k);
        const Jahresmarke &jm = m.Jahre()[k - 1];
        l->setText(jm.beschriftung);
        l->setToolTip(jm.tipp);
        Faerbe(l, jm.markiert ? Farbe::Hervorhebung : Farbe::Schaltflaeche,
               jm.markiert ? Farbe::HervorhebungText : Farbe::SchaltflaechenText);
        if (jm.markiert)
            LegeRahmen(QStringLiteral("Line_CheckJahr"), l);
    }
    unsetCursor();
    update();
}

void Calendar::ZeichneZeit()
{
    setCursor(Qt::BusyCursor);
    const KalenderModell &m = *m_modell;
    // The frame for +5 is not hidden here; one of the two branches below handles it.
    VerbergeRahmen(QStringLiteral("Line_CheckStunde"));
    VerbergeRahmen(QStringLiteral("Line_CheckMinuten"));
    for (int k = 0; k < 12; ++k) {
        KalenderLabel *l = label(QStringLiteral("Stunde"), k);
        const Zeitmarke &z = m.Stunden()[k];
        l->setToolTip(z.tipp);
        Faerbe(l, z.markiert ? Farbe::Hervorhebung : Farbe::Schaltflaeche,
               z.markiert ? Farbe::HervorhebungText : Farbe::SchaltflaechenText);
        if (z.markiert)
            LegeRahmen(QStringLiteral("Line_CheckStunde"), l);
    }
    for (int k = 0; k < 6; ++k) {
        KalenderLabel *l = label(QStringLiteral("Minuten"), k);
        const Zeitmarke &z = m.Minuten()[k];
        l->setToolTip(z.tipp);
        Faerbe(l, z.markiert ? Farbe::Hervorhebung : Farbe::Schaltflaeche,
               z.markiert ? Farbe::HervorhebungText : Farbe::SchaltflaechenText);
        if (z.markiert)
            LegeRahmen(QStringLiteral("Line_CheckMinuten"), l);
    }
    KalenderLabel *fuenf = label(QStringLiteral("Minuten5"));
    Faerbe(fuenf, m.PlusFuenfMarkiert() ? Farbe::Hervorhebung : Farbe::Schaltflaeche,
           m.PlusFuenfMarkiert() ? Farbe::HervorhebungText : Farbe::SchaltflaechenText);
    if (m.PlusFuenfMarkiert())
        LegeRahmen(QStringLiteral("Line_CheckMinuten5"), fuenf);
    else
        VerbergeRahmen(QStringLiteral("Line_CheckMinuten5"));
    KalenderLabel *zeit = label(QStringLiteral("Label_Zeit"));
    zeit->setText(m.ZeitBeschriftung());
    zeit->setToolTip(m.ZeitTipp());
    unsetCursor();
    update();
}

// Puts the four lines of a frame 15 twips outside the label and shows them.
void Calendar::LegeRahmen(const QString &rahmen, const KalenderLabel *um)
{
    const QRect t = um->twips();
    const int l = t.x() - 15;
    const int o = t.y() - 15;
    // A label at (555, 810, 285, 225) gets its frame from (540, 795) to (855, 1050).
    const int r = t.x() + t.width() + 15;
    const int u = t.y() + t.height() + 15;
    // The order matches the index convention: 0 top, 1 left, 2 bottom, 3 right.
    const int punkte[4][4] = {{l, o, r, o}, {l, o, l, u}, {l, u, r, u}, {r, o, r, u}};
    for (int k = 0; k < 4; ++k) {
        KalenderLinie *linie_ = linie(rahmen, k);
        linie_->x1 = punkte[k][0];
        linie_->y1 = punkte[k][1];
        linie_->x2 = punkte[k][2];
        linie_->y2 = punkte[k][3];
        linie_->sichtbar = true;
    }
    update();
}

void Calendar::VerbergeRahmen(const QString &rahmen)
{
    for (int k = 0; k < 4; ++k)
        linie(rahmen, k)->sichtbar = false;
    update();
}

void Calendar::ZeigeAktivRahmen(const KalenderLabel *um)
{
    LegeRahmen(QStringLiteral("Line_Aktiv"), um);
}

void Calendar::VerbergeAktivRahmen()
{
    VerbergeRahmen(QStringLiteral("Line_Aktiv"));
}

void Calendar::Zeigerbewegung(KalenderLabel *l)
{
    // A move that arrives while the previous one is handled is dropped.
    if (m_inBewegung)
        return;
    m_inBewegung = true;
    // The date label gets the hover frame only while the model reports a limit status; otherwise
    // the frame stays where it was.
    if (l->objectName() != u"Label_Datum" || m_modell->Grenzstatus() != 0)
        ZeigeAktivRahmen(l);
    m_inBewegung = false;
}

void Calendar::Uebernimm()
{
    // Return, Enter and double clicks also end here. A disabled OK blocks all of them, and the
    // model may still refuse.
    if (!label(QStringLiteral("Label_OK"))->isEnabled() || !m_modell->Uebernehme())
        return;
    accept();
}

void Calendar::PositioniereFenster()
{
    // With hwnd 0 or an unknown window there is no owner, and the dialog goes to the screen's
    // top-left corner.
    QWidget *besitzer = m_hwnd != 0 ? QWidget::find(static_cast<WId>(m_hwnd)) : nullptr;
    QScreen *schirm = besitzer && besitzer->screen() ? besitzer->screen() : QGuiApplication::primaryScreen();
    const QRect flaeche = schirm ? schirm->geometry() : QRect(0, 0, width(), height());
    QRect eigner;
    if (besitzer)
        eigner = besitzer->isWindow() ? besitzer->frameGeometry()
                                      : QRect(besitzer->mapToGlobal(QPoint(0, 0)), besitzer->size());
    else
        eigner = QRect(flaeche.topLeft(), QSize(0, 0));

    const int frei = 720 / TwipsProPixel; // the lowest 720 twips of the screen stay free
    int links = eigner.x();
    // The dialog opens below the owner's bottom-left corner and is pushed left if it would cross
    // the right edge of the screen.
    if (links + width() > flaeche.x() + flaeche.width())
        links = flaeche.x() + flaeche.width() - width();
    int oben = eigner.y() + eigner.height();
    // If it would reach into the free strip at the bottom, it moves up to sit just above that
    // strip.
    if (oben + height() > flaeche.y() + flaeche.height() - frei)
        oben = flaeche.y() + flaeche.height() - frei - height();
    // On the screen in any case, also when the owner lies off its left or top edge.
    links = std::max(links, flaeche.x());
    oben = std::max(oben, flaeche.y());
    move(links, oben);
    // After a move, a hover frame would point at the old pointer position, so it is hidden.
    VerbergeAktivRahmen();
}

void Calendar::paintEvent(QPaintEvent *)
{
    QPainter maler(this);
    const QPalette &p = palette();
    maler.fillRect(rect(), p.color(QPalette::Button));
    for (const KalenderLinie *l : std::as_const(m_linien)) {
        if (!l->sichtbar)
            continue;
        maler.setPen(QPen(p.color(l->rolle), 1));
        // Lines are scaled by the same integer division as labels, so both stay aligned.
        maler.drawLine(l->x1 / TwipsProPixel, l->y1 / TwipsProPixel, l->x2 / TwipsProPixel,
                       l->y2 / TwipsProPixel);
    }
    // The window's single border.
    maler.setPen(QPen(p.color(QPalette::Shadow), 1));
    maler.drawRect(rect().adjusted(0, 0, -1, -1));
}

void Calendar::mouseMoveEvent(QMouseEvent *event)
{
    VerbergeAktivRahmen();
    QDialog::mouseMoveEvent(event);
}

bool Calendar::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate) {
        // Placed on every activation, so the dialog follows its owner when it is activated again.
        PositioniereFenster();
        // Above all other windows; a platform without window stacking has nothing to raise.
        if (QGuiApplication::platformName() != u"offscreen")
            raise();
    }
    return QDialog::event(event);
}

bool Calendar::eventFilter(QObject *objekt, QEvent *event)
{
    // The window sees every key before its labels do.
    if (event->type() == QEvent::KeyPress && BehandleTaste(static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(objekt, event);
}

void Calendar::keyPressEvent(QKeyEvent *event)
{
    if (!BehandleTaste(event))
        QDialog::keyPressEvent(event);
}

bool Calendar::BehandleTaste(QKeyEvent *event)
{
    // Hidden or disabled labels are not clicked: a disabled OK, or the time labels in a dialog
    // without time.
    const auto klicke = [](KalenderLabel *l) {
        if (l && l->isVisible() && l->isEnabled())
            Q_EMIT l->geklickt();
    };
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Uebernimm();
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_F5:
        // F5 returns to the starting state, and the date part is redrawn only if that changed
        // anything.
        if (m_modell->ZurueckZumStart())
            ZeichneDatum();
        return true;
    case Qt::Key_F6:
        // F6 is consumed with no action.
        return true;
    case Qt::Key_Left:
        // The arrow keys press the month arrows of the header (Index 0), not those of the year
        // strip.
        klicke(label(QStringLiteral("Label_Zurück"), 0));
        return true;
    case Qt::Key_Right:
        klicke(label(QStringLiteral("Label_Weiter"), 0));
        return true;
    case Qt::Key_Space: {
        auto *fokus = qobject_cast<KalenderLabel *>(focusWidget());
        if (!fokus)
            return false;
        klicke(fokus);
        return true;
    }
    default:
        break;
    }
    if (event->modifiers() & Qt::AltModifier) {
        // When the event carries no text while Alt is held, the key's name is used; only
        // one-character results are matched, such as "H" for Alt+H.
        const QString taste = event->text().isEmpty() ? QKeySequence(event->key()).toString() : event->text();
        if (taste.size() == 1) {
            for (KalenderLabel *l : std::as_const(m_labels)) {
                // The first label in creation order with that key wins.
                if (!l->kurzTaste().isNull() && l->kurzTaste() == taste[0].toUpper()) {
                    klicke(l);
                    return true;
                }
            }
        }
    }
    return false;
}

QVariant Calendar::Anzeigen(Spr *spr, qint64 hwnd, const QVariant &datum, const QVariant &minDatum,
                            const QVariant &maxDatum, int hilfeKontext, bool nurMonat, bool mitZeit,
                            QString *zeit, const QVariant &defaultDatum)
{
    // The dialog needs a widget application; in any other case the result is empty and nothing is
    // shown.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return QVariant();
    // The model keeps the text lambda, and the QPointer lets it notice when the Spr object is
    // destroyed while the dialog is open.
    QPointer<Spr> sprZeiger(spr);
    auto texte = [sprZeiger](int id, const QString &standard) {
        if (!sprZeiger)
            return standard;
        try {
            return sprZeiger->sText(id, standard, QStringLiteral("Calendar"));
        } catch (...) {
            return standard;
        }
    };
    auto modell = std::make_unique<KalenderModell>(Namen(spr), texte);
    KalenderStart start;
    start.datum = datum;
    start.minDatum = minDatum;
    start.maxDatum = maxDatum;
    start.nurMonat = nurMonat;
    start.mitZeit = mitZeit;
    start.zeit = zeit ? *zeit : QString();
    start.defaultDatum = defaultDatum;
    // When the model rejects the start values, no dialog is shown and the result is empty.
    if (!modell->Starte(start))
        return QVariant();

    Calendar dialog(spr, hwnd, hilfeKontext, std::move(modell));
    dialog.Lade();
    dialog.PositioniereFenster();
    // The return value of exec() is not used; the result comes from the model's state alone.
    dialog.exec();

    const KalenderModell &m = dialog.modell();
    // The caller's time string changes only when the model has a result time.
    if (zeit)
        if (const auto neu = m.ErgebnisZeit())
            *zeit = *neu;
    // The result is the model's answer for the date passed in.
    return m.Ergebnis(datum);
}

} // namespace Lexaro
