// The calendar dialog offscreen: layout and sizes, captions, colours and
// frames, placement below the owner, and sKalender driven by mouse and keys
// while the modal dialog runs.

#include "calendar/kalenderdialog_p.h"
#include "spr.h"

#include "../lexaro/umgebung.h"

#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace Lexaro;

namespace {

// Builds and starts a model for one dialog. The flags and the optional bound go into a
// KalenderStart. A start that Starte rejects yields nullptr instead of a model, and the unique_ptr
// passes ownership to whichever Calendar receives it.
std::unique_ptr<KalenderModell> gestartet(const QDate &datum, bool nurMonat = false, bool mitZeit = false,
                                          const QVariant &maxDatum = QVariant())
{
    auto m = std::make_unique<KalenderModell>(Calendar::Namen(nullptr));
    KalenderStart s;
    s.datum = datum;
    s.maxDatum = maxDatum;
    s.nurMonat = nurMonat;
    s.mitZeit = mitZeit;
    if (!m->Starte(s))
        return nullptr;
    return m;
}

// Gives the label's centre in its own coordinates, the form QTest mouse moves expect.
QPoint mitte(const QWidget *w)
{
    return w->rect().center();
}

// Runs `schritt` on the calendar once it is open and modal. Whatever the
// step leaves open is cancelled after a few seconds, and counted.
class AmOffenenKalender
{
public:
    // Polling starts at once, so the object must exist before the sKalender call that blocks in
    // the modal loop. Its timers fire inside that nested event loop.
    explicit AmOffenenKalender(std::function<void(Calendar *)> schritt)
        : m_schritt(std::move(schritt))
    {
        warte();
    }
    // Set once a modal Calendar was seen and the step ran. Tests check it after sKalender returns.
    bool gefunden = false;
    // Set when the safety timer still found a modal Calendar and had to reject it. Tests expect
    // this flag to stay false.
    bool liegenGeblieben = false;

private:
    // Retries every 10 ms while no Calendar is the active modal widget. After 300 misses, about
    // three seconds, it gives up and gefunden stays false.
    void warte()
    {
        QTimer::singleShot(10, &m_kontext, [this] {
            auto *k = qobject_cast<Calendar *>(QApplication::activeModalWidget());
            if (!k) {
                if (++m_versuche < 300)
                    warte();
                return;
            }
            gefunden = true;
            // The step runs while the dialog's modal loop is running, so clicks and keys reach a
            // live dialog. Accepting or rejecting it here ends that loop and lets sKalender
            // return.
            m_schritt(k);
            // Whatever Calendar is still modal three seconds after the step is rejected. Without
            // this, a step that leaves the dialog open would hang the test run.
            QTimer::singleShot(3000, &m_kontext, [this] {
                if (auto *offen = qobject_cast<Calendar *>(QApplication::activeModalWidget())) {
                    liegenGeblieben = true;
                    offen->reject();
                }
            });
        });
    }
    std::function<void(Calendar *)> m_schritt;
    int m_versuche = 0;
    // Declared last, so it is destroyed first. Its pending timers then die before m_schritt and
    // the flags that their lambdas use.
    QObject m_kontext; // pending timers end with the object
};

// Maps a symbolic key name to a QTest key click on the dialog. Names it does not know send
// nothing.
void taste(Calendar *k, const QString &name)
{
    if (name == u"Enter")
        QTest::keyClick(k, Qt::Key_Return);
    else if (name == u"Esc")
        QTest::keyClick(k, Qt::Key_Escape);
    else if (name == u"F5")
        QTest::keyClick(k, Qt::Key_F5);
    else if (name == u"Right")
        QTest::keyClick(k, Qt::Key_Right);
    else if (name == u"Left")
        QTest::keyClick(k, Qt::Key_Left);
    else if (name.startsWith(u"Alt+"))
        QTest::keyClick(k, name.at(4).toLower().toLatin1(), Qt::AltModifier);
    else if (name.startsWith(u"Tab-to:")) {
        // Tabs through the labels until the named one has the focus.
        const QString ziel = name.mid(7);
        // At most 200 Tab presses, each sent to the current focus widget or to the dialog when
        // none has focus. The loop ends as soon as the object name matches, which picks the first
        // label of an indexed group in tab order.
        for (int i = 0; i < 200 && !(k->focusWidget() && k->focusWidget()->objectName() == ziel); ++i)
            QTest::keyClick(k->focusWidget() ? k->focusWidget() : static_cast<QWidget *>(k), Qt::Key_Tab);
        // The step fails when the named label was never reached within 200 presses.
        QCOMPARE(k->focusWidget() ? k->focusWidget()->objectName() : QString(), ziel);
    }
    else if (name == u"Space")
        QTest::keyClick(k->focusWidget() ? k->focusWidget() : k, Qt::Key_Space);
}

} // namespace

// Each private slot is one QtTest case. Slots ending in _data fill the rows that QFETCH reads in
// the slot of the same name.
class TestKalenderDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void groesse_data();
    void groesse();
    void beschriftungen();
    void farbenUndRahmen();
    void ausserhalbDerGrenzen();
    void position_data();
    void position();
    void doppelklickAufDenNaechstenMonat();
    void doppelklickAusserhalbDerGrenzen();
    void escape_data();
    void escape();
    void tasten_data();
    void tasten();
    void zeitMitDerMaus();
    void verschachtelt();
    void unlesbaresStandardDatum();
    void englisch();
};

void TestKalenderDialog::groesse_data()
{
    QTest::addColumn<bool>("nurMonat");
    QTest::addColumn<bool>("mitZeit");
    QTest::addColumn<QSize>("twips");
    // The time panel adds 735 twips of width: 3855 − 3120. Label_Abbrechen shifts by the same 735
    // (2400 − 1665), and Label_Datum widens by it (2295 − 1560).
    QTest::newRow("day sheet and time panel") << false << true << QSize(3855, 4560);
    QTest::newRow("day sheet") << false << false << QSize(3120, 4560);
    // Month-only drops the day sheet and is 2235 twips lower: 4560 − 2325. The month table (2730 →
    // 495) and OK (4215 → 1980) move up by that same 2235.
    QTest::newRow("month only") << true << false << QSize(3120, 2325);
    QTest::newRow("month only keeps the time panel off") << true << true << QSize(3120, 2325);
}

void TestKalenderDialog::groesse()
{
    QFETCH(bool, nurMonat);
    QFETCH(bool, mitZeit);
    QFETCH(QSize, twips);
    // Built directly rather than through sKalender, so the dialog is never modal and can be
    // inspected after show().
    Calendar k(nullptr, 0, 0, gestartet(QDate(2005, 12, 15), nurMonat, mitZeit));
    k.Lade();
    QCOMPARE(QSize(k.property("Width").toInt(), k.property("Height").toInt()), twips);
    // The widget's pixel size is the twips size divided by TwipsProPixel, set by Lade.
    QCOMPARE(k.size(), twips / TwipsProPixel);
    k.show();
    // The time panel shows only when mitZeit is set and month-only is not. The last data row
    // checks that month-only wins.
    const bool zeit = mitZeit && !nurMonat;
    QCOMPARE(k.label(QStringLiteral("Stunde"), 0)->isVisible(), zeit);
    QCOMPARE(k.label(QStringLiteral("Label_Zeit"))->isVisible(), zeit);
    // Lines are checked through their Visible property rather than isVisible.
    QCOMPARE(k.linie(QStringLiteral("Line_ZeitTrenn"), 5)->property("Visible").toBool(), zeit);
    QCOMPARE(k.label(QStringLiteral("Tage"), 0)->isVisible(), !nurMonat);
    QCOMPARE(k.label(QStringLiteral("WochenTag"), 1)->isVisible(), !nurMonat);
    QCOMPARE(k.linie(QStringLiteral("Line_Trenn"), 0)->property("Visible").toBool(), !nurMonat);
    // The month table sits below the header in month-only mode.
    QCOMPARE(k.label(QStringLiteral("Monat"), 1)->twips().top(), nurMonat ? 495 : 2730);
    QCOMPARE(k.label(QStringLiteral("Label_OK"))->twips().top(), nurMonat ? 1980 : 4215);
    QCOMPARE(k.label(QStringLiteral("Label_Abbrechen"))->twips().left(), zeit ? 2400 : 1665);
    QCOMPARE(k.label(QStringLiteral("Label_Datum"))->twips().width(), zeit ? 2295 : 1560);
    // Every visible label lies inside the window.
    for (QLabel *l : k.findChildren<QLabel *>())
        if (l->isVisible())
            QVERIFY2(k.rect().contains(l->geometry()), qPrintable(l->objectName()));
}

void TestKalenderDialog::beschriftungen()
{
    Spr spr;
    // Passing a Spr object gives the translated captions; the ohneSpr dialog below is built
    // without one.
    Calendar k(&spr, 0, 0, gestartet(QDate(2005, 12, 15)));
    k.Lade();
    QCOMPARE(k.objectName(), QStringLiteral("Calendar"));
    QCOMPARE(k.windowTitle(), QString());
    // 42 day labels make six weeks of seven days. Ten year labels form the year row.
    QCOMPARE(k.findChildren<QLabel *>(QStringLiteral("Tage")).size(), 42);
    QCOMPARE(k.findChildren<QLabel *>(QStringLiteral("Jahr")).size(), 10);
    // Labels of an indexed group carry their index as the Index property. Single labels carry
    // none.
    QCOMPARE(k.label(QStringLiteral("Tage"), 41)->property("Index"), QVariant(41));
    QVERIFY(!k.label(QStringLiteral("Label_OK"))->property("Index").isValid());

    const auto text = [&k](const char *name, int index = -1) { return k.label(QString::fromUtf8(name), index)->text(); };
    QCOMPARE(text("Label_Zurück", 0), QStringLiteral("<"));
    QCOMPARE(text("Label_Weiter", 1), QStringLiteral(">"));
    QCOMPARE(text("Label_Zurück10"), QStringLiteral("<<"));
    QCOMPARE(text("Label_Weiter10"), QStringLiteral(">>"));
    QCOMPARE(text("Label_Heute"), QStringLiteral("&Heute"));
    // The header begins with a space.
    QCOMPARE(text("Label_Datum"), QStringLiteral(" 15. Dezember 2005"));
    QCOMPARE(text("WochenTag", 1), QStringLiteral("Mo"));
    QCOMPARE(k.label(QStringLiteral("WochenTag"), 7)->toolTip(), QStringLiteral("Sonntag"));
    QCOMPARE(text("Monat", 3), QStringLiteral("März"));
    QCOMPARE(k.label(QStringLiteral("Monat"), 3)->toolTip(), QStringLiteral("März 2005"));
    QCOMPARE(text("Jahr", 8), QStringLiteral("2005"));
    // The week column holds ISO week numbers. Row 1 starts on Monday 28 November 2005, week 48.
    // Row 6 starts on Monday 2 January 2006, week 1.
    QCOMPARE(text("Woche", 1), QStringLiteral("48"));
    QCOMPARE(text("Woche", 6), QStringLiteral("1"));
    // 1 December 2005 is a Thursday, so the sheet opens with the three November days 28–30 at
    // indices 0–2. Dec 1 is at index 3 and Dec 15 at index 17.
    QCOMPARE(text("Tage", 0), QStringLiteral("28"));
    QCOMPARE(k.label(QStringLiteral("Tage"), 0)->toolTip(), QStringLiteral("Montag, 28. November 2005"));
    // Twelve hour labels run from 07 (index 0) to 18 (index 11). Minute labels go in steps of ten,
    // index 5 being 50.
    QCOMPARE(text("Stunde", 0), QStringLiteral("07"));
    QCOMPARE(text("Stunde", 11), QStringLiteral("18"));
    QCOMPARE(text("Minuten", 0), QStringLiteral("00"));
    QCOMPARE(text("Minuten", 5), QStringLiteral("50"));
    QCOMPARE(text("Minuten5"), QStringLiteral("+5"));
    QCOMPARE(k.label(QStringLiteral("Minuten5"))->toolTip(), QStringLiteral("5 Minuten zu den Minuten dazuzählen"));
    // The design tool tips, as the dialog carries them before a translation.
    Calendar ohneSpr(nullptr, 0, 0, gestartet(QDate(2005, 12, 15)));
    // Without a Spr object, the German texts that the dialog carries itself stay in place.
    ohneSpr.Lade();
    QCOMPARE(ohneSpr.label(QStringLiteral("Label_OK"))->toolTip(),
             QStringLiteral("Kalender verlassen und das gewählte Datum übernehmen"));
    QCOMPARE(ohneSpr.label(QStringLiteral("Label_Zurück"), 1)->toolTip(), QStringLiteral("ein Jahr zurück scrollen"));
    QCOMPARE(ohneSpr.label(QStringLiteral("Label_Weiter10"))->text(), QStringLiteral(">>"));
    // Week numbers are left aligned.
    QCOMPARE(k.label(QStringLiteral("Woche"), 1)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

void TestKalenderDialog::farbenUndRahmen()
{
    // Starts with the time panel on (mitZeit) and no time given.
    Calendar k(nullptr, 0, 0, gestartet(QDate(2005, 12, 15), false, true));
    k.Lade();
    k.show();
    QVERIFY(QTest::qWaitForWindowExposed(&k));
    const QPalette p = k.palette();
    // Index 17 is 15 December, per the layout above.
    KalenderLabel *tag = k.label(QStringLiteral("Tage"), 17);
    QCOMPARE(tag->text(), QStringLiteral("15"));
    QCOMPARE(tag->palette().color(QPalette::Window), p.color(QPalette::Highlight));
    QCOMPARE(tag->palette().color(QPalette::WindowText), p.color(QPalette::HighlightedText));
    KalenderLabel *anderer = k.label(QStringLiteral("Tage"), 0);
    QCOMPARE(anderer->palette().color(QPalette::Window), p.color(QPalette::Button));
    // Days of the neighbouring months use the disabled text colour on the button background.
    QCOMPARE(anderer->palette().color(QPalette::WindowText), p.color(QPalette::Disabled, QPalette::WindowText));
    // The month of the date (12) is highlighted, and the other months keep the button text colour.
    QCOMPARE(k.label(QStringLiteral("Monat"), 12)->palette().color(QPalette::Window), p.color(QPalette::Highlight));
    QCOMPARE(k.label(QStringLiteral("Monat"), 11)->palette().color(QPalette::WindowText), p.color(QPalette::ButtonText));
    // The selection frame lies 15 twips around the marked day.
    const auto rahmen = [&k](const char *name, int i) {
        // Flattens a frame line into its ends and visibility, so that one QCOMPARE checks it
        // whole.
        const KalenderLinie *l = k.linie(QString::fromLatin1(name), i);
        return QList<int>{l->x1, l->y1, l->x2, l->y2, l->sichtbar ? 1 : 0};
    };
    const QRect t = tag->twips();
    // Edge 0 is the top edge. Starting at the day's top-left corner, it extends 15 twips outward
    // in both x and y, and ends 15 twips past the right edge.
    QCOMPARE(rahmen("Line_CheckTag", 0), (QList<int>{t.left() - 15, t.top() - 15, t.left() + t.width() + 15, t.top() - 15, 1}));
    // Edge 3 is the right edge, running from 15 twips above the day to 15 below it.
    QCOMPARE(rahmen("Line_CheckTag", 3), (QList<int>{t.left() + t.width() + 15, t.top() - 15, t.left() + t.width() + 15,
                                                     t.top() + t.height() + 15, 1}));
    QCOMPARE(rahmen("Line_CheckMonat", 1).last(), 1);
    QCOMPARE(rahmen("Line_CheckJahr", 2).last(), 1);
    // No time chosen: "00" is marked, no hour, no plus five.
    QCOMPARE(rahmen("Line_CheckMinuten", 0).last(), 1);
    QCOMPARE(rahmen("Line_CheckStunde", 0).last(), 0);
    QCOMPARE(rahmen("Line_CheckMinuten5", 0).last(), 0);
    QCOMPARE(k.label(QStringLiteral("Label_Zeit"))->text(), QStringLiteral("Zeit"));

    // One hover frame follows the pointer; the window's background hides it.
    QCOMPARE(rahmen("Line_Aktiv", 0).last(), 0);
    QTest::mouseMove(k.label(QStringLiteral("Monat"), 2), mitte(k.label(QStringLiteral("Monat"), 2)));
    // QTRY because the hover frame follows through enter events, which may arrive only once the
    // event loop runs.
    QTRY_COMPARE(rahmen("Line_Aktiv", 0).last(), 1);
    const QRect m2 = k.label(QStringLiteral("Monat"), 2)->twips();
    QCOMPARE(rahmen("Line_Aktiv", 1).first(), m2.left() - 15);
    // The point (2, 2) lies on the window's own background, where no label is.
    QTest::mouseMove(&k, QPoint(2, 2));
    QTRY_COMPARE(rahmen("Line_Aktiv", 0).last(), 0);

    // A click on a day moves the selection frame; a click on plus five shows its frame.
    QTest::mouseClick(k.label(QStringLiteral("Tage"), 20), Qt::LeftButton);
    // Index 20 is 18 December: 3 + 17 − 2... that is, index 3 is Dec 1, so index 20 is Dec 18.
    QCOMPARE(k.modell().GewaehltesDatum(), QDate(2005, 12, 18));
    QCOMPARE(rahmen("Line_CheckTag", 0).first(), k.label(QStringLiteral("Tage"), 20)->twips().left() - 15);
    // The previously marked day drops back to the button background.
    QCOMPARE(tag->palette().color(QPalette::Window), p.color(QPalette::Button));
    QTest::mouseClick(k.label(QStringLiteral("Minuten5")), Qt::LeftButton);
    QCOMPARE(rahmen("Line_CheckMinuten5", 0).last(), 1);
    // Plus five on a time of 00:00 gives 00:05, and the time label now shows it instead of "Zeit".
    QCOMPARE(k.label(QStringLiteral("Label_Zeit"))->text(), QStringLiteral("00:05"));
}

void TestKalenderDialog::ausserhalbDerGrenzen()
{
    // The start date equals the bound, so any step forward leaves the allowed range.
    Calendar k(nullptr, 0, 0, gestartet(QDate(2005, 2, 1), false, false, QDate(2005, 2, 1)));
    k.Lade();
    k.show();
    QVERIFY(QTest::qWaitForWindowExposed(&k));
    KalenderLabel *ok = k.label(QStringLiteral("Label_OK"));
    KalenderLabel *kopf = k.label(QStringLiteral("Label_Datum"));
    QVERIFY(ok->isEnabled());
    // The header takes no hover frame while the date lies within the bounds.
    QTest::mouseMove(kopf, mitte(kopf));
    // Hovering the header while the date is in bounds leaves the hover frame hidden.
    QCOMPARE(k.linie(QStringLiteral("Line_Aktiv"), 0)->sichtbar, false);

    // Stepping forward past the bound disables OK and turns the header into a red notice of the
    // bound.
    QTest::mouseClick(k.label(QStringLiteral("Label_Weiter"), 0), Qt::LeftButton);
    QVERIFY(!ok->isEnabled());
    QCOMPARE(kopf->text(), QStringLiteral("Max.Datum= 1. Feb 2005"));
    QCOMPARE(kopf->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // The pointer moves to a month first, so that re-entering the header gives a fresh hover
    // event. The frame then moves to the header, 15 twips left of it.
    QTest::mouseMove(k.label(QStringLiteral("Monat"), 1), mitte(k.label(QStringLiteral("Monat"), 1)));
    QTest::mouseMove(kopf, mitte(kopf));
    QTRY_COMPARE(k.linie(QStringLiteral("Line_Aktiv"), 0)->x1, kopf->twips().left() - 15);
    // A disabled OK takes no click, Enter and double clicks do not accept.
    QTest::mouseClick(ok, Qt::LeftButton);
    QTest::keyClick(&k, Qt::Key_Return);
    QTest::mouseDClick(k.label(QStringLiteral("Monat"), 3), Qt::LeftButton);
    // None of the three attempts to accept succeeded. The model took nothing, and the dialog has
    // no result.
    QVERIFY(!k.modell().Uebernommen());
    QCOMPARE(k.result(), 0);
    // The header leads back to the bound.
    QTest::mouseClick(kopf, Qt::LeftButton);
    QCOMPARE(k.modell().GewaehltesDatum(), QDate(2005, 2, 1));
    QVERIFY(ok->isEnabled());
    QCOMPARE(kopf->palette().color(QPalette::WindowText), k.palette().color(QPalette::ButtonText));
}

void TestKalenderDialog::position_data()
{
    QTest::addColumn<QString>("lage");
    QTest::newRow("below the owner") << "mitte";
    QTest::newRow("owner at the right edge") << "rechts";
    QTest::newRow("owner at the bottom edge") << "unten";
    QTest::newRow("no handle") << "ohne";
    QTest::newRow("unknown handle") << "unbekannt";
}

void TestKalenderDialog::position()
{
    QFETCH(QString, lage);
    QScreen *schirm = QGuiApplication::primaryScreen();
    const QRect s = schirm->geometry();
    QWidget fenster;
    // The owner window sits inside the screen unless a row moves it. The line edit inside it is
    // the handle passed to Calendar.
    fenster.setGeometry(s.x() + 100, s.y() + 50, 300, 200);
    QLineEdit feld(&fenster);
    feld.setGeometry(10, 20, 120, 24);
    // Only 140 pixels are left to the right edge, too few for the dialog to fit beside the field.
    if (lage == u"rechts")
        fenster.move(s.x() + s.width() - 140, s.y() + 50);
    // The window starts only 60 pixels above the bottom edge.
    if (lage == u"unten")
        fenster.move(s.x() + 100, s.y() + s.height() - 60);
    fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));
    // winId gives the field a native handle, which is passed to Calendar as its owner.
    qint64 hwnd = qint64(feld.winId());
    if (lage == u"ohne")
        hwnd = 0;
    // A number that names no window.
    if (lage == u"unbekannt")
        hwnd = 0x7ffffff0;

    Calendar k(nullptr, hwnd, 0, gestartet(QDate(2005, 12, 15)));
    k.Lade();
    // Placement is done on request, after Lade has set the size.
    k.PositioniereFenster();
    // By default the dialog's top-left corner goes to the field's bottom-left corner, in global
    // coordinates.
    const QPoint unterFeld = feld.mapToGlobal(QPoint(0, feld.height()));
    QPoint erwartet = unterFeld;
    if (lage == u"rechts")
        erwartet.setX(s.x() + s.width() - k.width());
    if (lage == u"unten")
        erwartet.setY(s.y() + s.height() - 720 / TwipsProPixel - k.height());
    if (lage == u"ohne" || lage == u"unbekannt")
        erwartet = s.topLeft();
    QCOMPARE(k.pos(), erwartet);
    // In every row the dialog lies fully on the screen.
    QVERIFY(s.contains(QRect(k.pos(), k.size())));
}

void TestKalenderDialog::doppelklickAufDenNaechstenMonat()
{
    Spr spr;
    AmOffenenKalender schritt([](Calendar *k) {
        // Index 40 is 37 days after Dec 1, which is 7 January 2006, the last cell.
        QCOMPARE(k->label(QStringLiteral("Tage"), 40)->text(), QStringLiteral("7"));
        // A double click on a day within the bound chooses it and accepts in one step. The date is
        // 2006-01-07, inside the fourth argument's bound of 2006-12-31.
        QTest::mouseDClick(k->label(QStringLiteral("Tage"), 40), Qt::LeftButton);
    });
    const QVariant ergebnis = spr.sKalender(0, QDate(2005, 12, 15), QDate(2005, 1, 1), QDate(2006, 12, 31));
    QVERIFY(schritt.gefunden);
    QVERIFY(!schritt.liegenGeblieben);
    QCOMPARE(ergebnis, QVariant(QDate(2006, 1, 7)));
}

void TestKalenderDialog::doppelklickAusserhalbDerGrenzen()
{
    Spr spr;
    AmOffenenKalender schritt([](Calendar *k) {
        // With the bound at 2005-12-31, the same cell lies beyond it.
        QTest::mouseDClick(k->label(QStringLiteral("Tage"), 40), Qt::LeftButton);
        // January lies beyond the bound: chosen, shown in red, not accepted.
        QCOMPARE(k->modell().GewaehltesDatum(), QDate(2006, 1, 7));
        QVERIFY(k->isVisible());
        QTest::keyClick(k, Qt::Key_Escape);
    });
    // The first argument is returned unchanged when the dialog is cancelled, here as a string.
    const QVariant ergebnis = spr.sKalender(0, QStringLiteral("15.12.2005"), QVariant(), QDate(2005, 12, 31));
    QVERIFY(schritt.gefunden);
    QVERIFY(!schritt.liegenGeblieben);
    QCOMPARE(ergebnis, QVariant(QStringLiteral("15.12.2005")));
}

void TestKalenderDialog::escape_data()
{
    QTest::addColumn<QVariant>("datum");
    QTest::newRow("text") << QVariant(QStringLiteral("kein Datum"));
    QTest::newRow("number") << QVariant(42);
    QTest::newRow("date") << QVariant(QDate(2005, 12, 15));
    QTest::newRow("date with a time") << QVariant(QDateTime(QDate(2005, 12, 15), QTime(8, 15)));
    QTest::newRow("nothing") << QVariant();
}

void TestKalenderDialog::escape()
{
    QFETCH(QVariant, datum);
    Spr spr;
    QString zeit = QStringLiteral("08:15");
    // The hour and day clicks change the dialog's state. Escape must discard both.
    AmOffenenKalender schritt([](Calendar *k) {
        QTest::mouseClick(k->label(QStringLiteral("Stunde"), 5), Qt::LeftButton);
        QTest::mouseClick(k->label(QStringLiteral("Tage"), 10), Qt::LeftButton);
        QTest::keyClick(k, Qt::Key_Escape);
    });
    // Shows the time panel and passes the time by pointer. Cancelling must leave the string
    // untouched.
    const QVariant ergebnis = spr.sKalender(0, datum, QVariant(), QVariant(), false, true, &zeit);
    QVERIFY(schritt.gefunden);
    QVERIFY(!schritt.liegenGeblieben);
    // The result keeps the type of the input, whatever it is, including an invalid QVariant.
    QCOMPARE(ergebnis.typeId(), datum.typeId());
    QCOMPARE(ergebnis, datum);
    QCOMPARE(zeit, QStringLiteral("08:15"));
}

void TestKalenderDialog::tasten_data()
{
    QTest::addColumn<QStringList>("tasten");
    QTest::addColumn<QVariant>("ergebnis");
    QTest::addColumn<QVariant>("max");
    // The start date goes in as the last sKalender argument. The first argument is a text that
    // comes back only on cancel.
    const QDate start(2005, 12, 15);
    const QVariant max(QDate(2005, 12, 16));
    const QVariant abgebrochen(QStringLiteral("abgebrochen"));
    QTest::newRow("Enter accepts") << QStringList{"Enter"} << QVariant(start) << max;
    // Right, Left, Left nets one day back: 15 → 14 December.
    QTest::newRow("arrows step") << QStringList{"Right", "Left", "Left", "Enter"} << QVariant(start.addDays(-1))
                                 << max;
    QTest::newRow("F5 returns to the start") << QStringList{"Left", "Left", "F5", "Enter"} << QVariant(start) << max;
    // Two steps right reach 17 December, past the bound of the 16th. Enter is ignored, and only
    // Esc ends the dialog.
    QTest::newRow("Enter beyond the bound does nothing")
        << QStringList{"Right", "Right", "Enter", "Esc"} << abgebrochen << max;
    QTest::newRow("Esc cancels") << QStringList{"Left", "Esc"} << abgebrochen << max;
    // No bound here, so today's date can be taken whenever the test runs.
    QTest::newRow("Alt+H is today") << QStringList{"Alt+H", "Enter"} << QVariant(QDate::currentDate()) << QVariant();
    QTest::newRow("Alt+O accepts") << QStringList{"Left", "Alt+O"} << QVariant(start.addDays(-1)) << max;
    // Alt+O and Alt+A follow the ampersand letters of the OK and Abbrechen captions.
    QTest::newRow("Alt+A cancels") << QStringList{"Alt+A"} << abgebrochen << max;
    QTest::newRow("Tab and Space reach the labels")
        << QStringList{"Tab-to:Label_Zurück", "Space", "Space", "Enter"} << QVariant(start.addDays(-2)) << max;
    QTest::newRow("Space on a month")
        << QStringList{"Tab-to:Monat", "Space", "Enter"} << QVariant(QDate(2005, 1, 15)) << max;
}

void TestKalenderDialog::tasten()
{
    QFETCH(QStringList, tasten);
    QFETCH(QVariant, max);
    Spr spr;
    AmOffenenKalender schritt([tasten](Calendar *k) {
        for (const QString &t : tasten) {
            // Keys after the dialog has closed are skipped. They would otherwise go to a hidden
            // widget.
            if (!k->isVisible())
                break;
            taste(k, t);
        }
    });
    // "abgebrochen" is the cancel value, and the start date is passed separately as the last
    // argument.
    const QVariant ergebnis = spr.sKalender(0, QStringLiteral("abgebrochen"), QVariant(), max, false,
                                            false, nullptr, QDate(2005, 12, 15));
    QVERIFY(schritt.gefunden);
    QVERIFY(!schritt.liegenGeblieben);
    QTEST(ergebnis, "ergebnis");
}

void TestKalenderDialog::zeitMitDerMaus()
{
    Spr spr;
    QString zeit;
    AmOffenenKalender schritt([](Calendar *k) {
        // Hour index 2 is 09, minute index 3 is 30, and plus five makes it 35, so the time reads
        // 09:35.
        QTest::mouseClick(k->label(QStringLiteral("Stunde"), 2), Qt::LeftButton);
        QTest::mouseClick(k->label(QStringLiteral("Minuten"), 3), Qt::LeftButton);
        QTest::mouseClick(k->label(QStringLiteral("Minuten5")), Qt::LeftButton);
        QCOMPARE(k->label(QStringLiteral("Label_Zeit"))->text(), QStringLiteral("09:35"));
        QCOMPARE(k->label(QStringLiteral("Label_Zeit"))->toolTip(), QStringLiteral("09 Uhr 35"));
        QTest::mouseClick(k->label(QStringLiteral("Label_OK")), Qt::LeftButton);
    });
    const QVariant ergebnis = spr.sKalender(0, QDate(2005, 12, 15), QVariant(), QVariant(), false, true, &zeit);
    QVERIFY(schritt.gefunden);
    QCOMPARE(ergebnis, QVariant(QDate(2005, 12, 15)));
    // OK writes the chosen time back through the pointer and leaves the date as it was.
    QCOMPARE(zeit, QStringLiteral("09:35"));
}

void TestKalenderDialog::verschachtelt()
{
    Spr spr;
    Spr anderer;
    QVariant innen = QStringLiteral("nicht gerufen");
    AmOffenenKalender schritt([&spr, &innen](Calendar *k) {
        // A second call on the same Spr while its dialog is open returns an invalid QVariant at
        // once and opens nothing.
        innen = spr.sKalender(0, QDate(2001, 1, 1));
        // The outer dialog is still the active modal widget after the refused nested call.
        QCOMPARE(QApplication::activeModalWidget(), k);
        QTest::keyClick(k, Qt::Key_Return);
    });
    QCOMPARE(spr.sKalender(0, QDate(2005, 12, 15)), QVariant(QDate(2005, 12, 15)));
    QVERIFY(schritt.gefunden);
    // The nested call was refused, so innen now holds no value.
    QVERIFY(!innen.isValid());

    // The guard is cleared afterwards, and belongs to one Spr object only.
    AmOffenenKalender zweiter([&anderer, &innen](Calendar *k) {
        // Created before the nested call so that it catches the inner dialog, which is then the
        // active modal widget, and accepts it with Enter.
        AmOffenenKalender dritter([](Calendar *innerer) { QTest::keyClick(innerer, Qt::Key_Return); });
        // A different Spr object is not blocked by spr's open dialog.
        innen = anderer.sKalender(0, QDate(2001, 1, 1));
        QTest::keyClick(k, Qt::Key_Escape);
    });
    // Escape on the outer dialog returns the date passed in, so the result still equals
    // 2005-12-16.
    QCOMPARE(spr.sKalender(0, QDate(2005, 12, 16)), QVariant(QDate(2005, 12, 16)));
    QVERIFY(zweiter.gefunden);
    QCOMPARE(innen, QVariant(QDate(2001, 1, 1)));
}

void TestKalenderDialog::unlesbaresStandardDatum()
{
    Spr spr;
    bool gezeigt = false;
    QTimer sucher;
    // Polls every 5 ms and rejects any Calendar that becomes modal, noting that one was shown.
    connect(&sucher, &QTimer::timeout, [&gezeigt] {
        if (auto *k = qobject_cast<Calendar *>(QApplication::activeModalWidget())) {
            gezeigt = true;
            k->reject();
        }
    });
    sucher.start(5);
    QString zeit = QStringLiteral("10:00");
    // No date, and a default text that is no date: the call returns an invalid QVariant without
    // showing the dialog.
    const QVariant ergebnis = spr.sKalender(0, QVariant(), QVariant(), QVariant(), false, true, &zeit,
                                            QStringLiteral("kein Datum"));
    // Gives the poller time to run, so a dialog shown late would still be noticed.
    QTest::qWait(50);
    QVERIFY(!gezeigt);
    QVERIFY(!ergebnis.isValid());
    QCOMPARE(zeit, QStringLiteral("10:00"));
}

void TestKalenderDialog::englisch()
{
    Ordner o;
    // Each entry gives four texts; the fourth is the one that shows after sInit(4, ...). Only
    // these keys are translated, and everything else keeps the German text.
    o.sprachdatei([](Tervani::SprachdateiBauer &b) {
        b.text(QStringLiteral("Calendar"), QStringLiteral("Monat12"), texte({"Dezember", nullptr, nullptr, "December"}));
        b.text(QStringLiteral("Calendar"), QStringLiteral("MonatKurz12"), texte({"Dez", nullptr, nullptr, "Dec"}));
        b.text(QStringLiteral("Calendar"), QStringLiteral("WochenTag0"), texte({"Montag", nullptr, nullptr, "Monday"}));
        b.text(QStringLiteral("Calendar"), QStringLiteral("WochenTagKurz0"), texte({"Mo", nullptr, nullptr, "M"}));
        b.text(QStringLiteral("Calendar"), QStringLiteral("1"), texte({"Uhr", nullptr, nullptr, "h"}));
        b.text(QStringLiteral("Calendar"), QStringLiteral("3"), texte({"Zeit", nullptr, nullptr, "Time"}));
        b.text(QStringLiteral("Texte"), QStringLiteral("2"),
               texte({"5 Minuten zu den Minuten dazuzählen", nullptr, nullptr, "add five minutes"}));
        b.bildschirm(QStringLiteral("Calendar"), QStringLiteral("LABEL_OK"), texte({"&Ok", nullptr, nullptr, "&Take"}),
                     texte({"Kalender verlassen und das gewählte Datum übernehmen", nullptr, nullptr, "take the date"}));
        // The control name is upper case with its index in parentheses. The empty caption list
        // keeps the "<" arrow and changes only the tool tip.
        b.bildschirm(QStringLiteral("Calendar"), QStringLiteral("LABEL_ZURÜCK(1)"), texte({}),
                     texte({"ein Jahr zurück scrollen", nullptr, nullptr, "one year back"}));
    });
    Spr spr;
    // Loads the language file built above as language code 4.
    spr.sInit(4, nullptr, o.ini(QString()));
    QCOMPARE(spr.sCode(), 4);
    QString zeit = QStringLiteral("9:30");
    AmOffenenKalender schritt([](Calendar *k) {
        QCOMPARE(k->label(QStringLiteral("Label_Datum"))->text(), QStringLiteral(" 15. December 2005"));
        QCOMPARE(k->label(QStringLiteral("Monat"), 12)->text(), QStringLiteral("Dec"));
        // The short weekday is padded to two characters.
        QCOMPARE(k->label(QStringLiteral("WochenTag"), 1)->text(), QStringLiteral("M "));
        QCOMPARE(k->label(QStringLiteral("WochenTag"), 1)->toolTip(), QStringLiteral("Monday"));
        // Only Monday was translated, so Saturday stays German while the month is English.
        QCOMPARE(k->label(QStringLiteral("Tage"), 5)->toolTip(), QStringLiteral("Samstag, 3. December 2005"));
        QCOMPARE(k->label(QStringLiteral("Label_Zeit"))->toolTip(), QStringLiteral("09 h 30"));
        // The form translation: captions and tool tips by control name, arrows kept, placeholders filled.
        QCOMPARE(k->label(QStringLiteral("Label_OK"))->text(), QStringLiteral("&Take"));
        QCOMPARE(k->label(QStringLiteral("Label_OK"))->toolTip(), QStringLiteral("take the date"));
        QCOMPARE(k->label(QStringLiteral("Label_Zurück"), 1)->toolTip(), QStringLiteral("one year back"));
        QCOMPARE(k->label(QStringLiteral("Label_Zurück"), 1)->text(), QStringLiteral("<"));
        QCOMPARE(k->label(QStringLiteral("Label_Weiter10"))->text(), QStringLiteral(">>"));
        // No entry for Abbrechen, so its German caption stays.
        QCOMPARE(k->label(QStringLiteral("Label_Abbrechen"))->text(), QStringLiteral("&Abbrechen"));
        QCOMPARE(k->label(QStringLiteral("Tage"), 3)->text(), QStringLiteral("1"));
        QCOMPARE(k->label(QStringLiteral("Jahr"), 1)->text(), QStringLiteral("1998"));
        QCOMPARE(k->label(QStringLiteral("Minuten5"))->text(), QStringLiteral("+5"));
        QCOMPARE(k->label(QStringLiteral("Minuten5"))->toolTip(), QStringLiteral("add five minutes"));
        // Hour index 2 is 09.
        QTest::mouseClick(k->label(QStringLiteral("Stunde"), 2), Qt::LeftButton);
        // After the hour click the time label shows the translated caption "Time".
        QCOMPARE(k->label(QStringLiteral("Label_Zeit"))->text(), QStringLiteral("Time"));
        // The access key follows the translated caption.
        QTest::keyClick(k, Qt::Key_T, Qt::AltModifier);
    });
    // Alt+T accepts through the translated "&Take" caption, and the date comes back unchanged.
    QCOMPARE(spr.sKalender(0, QDate(2005, 12, 15), QVariant(), QVariant(), false, true, &zeit),
             QVariant(QDate(2005, 12, 15)));
    QVERIFY(schritt.gefunden);
    // The time written back after this sequence is 00:00, not the 9:30 passed in.
    QCOMPARE(zeit, QStringLiteral("00:00"));
}

// QTEST_MAIN creates the QApplication that the modal dialogs and activeModalWidget need.
QTEST_MAIN(TestKalenderDialog)
#include "tst_kalenderdialog.moc"
