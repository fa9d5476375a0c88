/*
 * Provides a group box with a date field, a time field and two mode checkboxes. It opens the
 * library's calendar through the sKalender member and writes the picked date back. m_gewaehlt
 * keeps the last accepted date, which oeffne hands over in month-only mode instead of the field's
 * text. bilder brings the box's tab page to the front and moves the window up. For each requested
 * form it then arms a retrying timer before the blocking oeffne call. That timer finds the modal
 * calendar, photographs it alone and over the host window, then double-clicks a target label to
 * accept.
 */
#include "demo_kalender.h"

#include "aufruf.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>

namespace {

// A mouse event on a label of the calendar, as the pointer would bring it.
void maus(QWidget *ziel, QEvent::Type typ)
{
    // The event is placed at the label's center, in both local and global coordinates.
    const QPointF ort = QRectF(ziel->rect()).center();
    // Button and held buttons follow a real mouse. A press or double click holds Left, a release
    // reports Left but no longer held, and a move reports none.
    const Qt::MouseButton knopf = typ == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons gedrueckt = typ == QEvent::MouseButtonRelease || typ == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent ereignis(typ, ort, ziel->mapToGlobal(ort), knopf, gedrueckt, Qt::NoModifier);
    QCoreApplication::sendEvent(ziel, &ereignis);
}

void doppelklick(QWidget *ziel)
{
    // Press, release, press, double click, release is the order Qt delivers for a real double
    // click, so the label sees the usual sequence.
    maus(ziel, QEvent::MouseButtonPress);
    maus(ziel, QEvent::MouseButtonRelease);
    maus(ziel, QEvent::MouseButtonPress);
    maus(ziel, QEvent::MouseButtonDblClick);
    maus(ziel, QEvent::MouseButtonRelease);
}

} // namespace

// Row 0 holds the label, date field, calendar button, time label and time field; row 1 holds the
// two checkboxes under the date and time columns. The date field starts with today as dd.MM.yyyy.
// Both the button and Return in the field open the calendar.
DemoKalender::DemoKalender(QObject *spr, QWidget *parent)
    : QGroupBox(parent)
    , m_spr(spr)
{
    setObjectName(QStringLiteral("Frame_Datum"));
    auto *raster = new QGridLayout(this);
    m_datumLabel = new QLabel(this);
    m_datumLabel->setObjectName(QStringLiteral("Label_Datum"));
    m_datum = new QLineEdit(this);
    m_datum->setObjectName(QStringLiteral("Text_Datum"));
    m_datum->setText(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    m_knopf = new QToolButton(this);
    m_knopf->setObjectName(QStringLiteral("Command_Kalender"));
    m_knopf->setText(QStringLiteral("…"));
    m_zeitLabel = new QLabel(this);
    m_zeitLabel->setObjectName(QStringLiteral("Label_Zeit"));
    m_zeit = new QLineEdit(this);
    m_zeit->setObjectName(QStringLiteral("Text_Zeit"));
    m_zeit->setMaximumWidth(70);
    m_nurMonat = new QCheckBox(this);
    m_nurMonat->setObjectName(QStringLiteral("Check_NurMonat"));
    m_mitZeit = new QCheckBox(this);
    m_mitZeit->setObjectName(QStringLiteral("Check_MitZeit"));
    m_datumLabel->setBuddy(m_datum);
    raster->addWidget(m_datumLabel, 0, 0);
    raster->addWidget(m_datum, 0, 1);
    raster->addWidget(m_knopf, 0, 2);
    raster->addWidget(m_zeitLabel, 0, 3);
    raster->addWidget(m_zeit, 0, 4);
    raster->addWidget(m_nurMonat, 1, 1);
    raster->addWidget(m_mitZeit, 1, 3, 1, 2);
    // Only the date field's column grows with the box.
    raster->setColumnStretch(1, 1);
    connect(m_knopf, &QToolButton::clicked, this, [this] { oeffne(); });
    connect(m_datum, &QLineEdit::returnPressed, this, [this] { oeffne(); });
    aktualisiere();
}

// Falls back to the German wording if the call throws, so the box still gets captions.
QString DemoKalender::text(const char *id, const char *deutsch)
{
    try {
        return Aufruf::rufe(m_spr, "sText", {QString::fromLatin1(id), QString::fromUtf8(deutsch), QStringLiteral("Demo")})
            .toString();
    } catch (const std::exception &) {
        return QString::fromUtf8(deutsch);
    }
}

void DemoKalender::aktualisiere()
{
    setTitle(text("KalenderFeld", "Kalender"));
    m_datumLabel->setText(text("Datum", "Datum"));
    m_zeitLabel->setText(text("Zeit", "Zeit"));
    m_nurMonat->setText(text("NurMonat", "nur Monat"));
    m_mitZeit->setText(text("MitZeit", "mit Tageszeit"));
}

// Returns whatever the call returned, or an invalid QVariant if it threw. The fields change only
// when a QDate comes back.
QVariant DemoKalender::oeffne()
{
    // The field's text is handed over as it stands; the library reads it as
    // a date in the user's conventions or falls back to today.
    const QVariant datum = m_gewaehlt.isValid() && m_nurMonat->isChecked() ? QVariant(m_gewaehlt)
                                                                          : QVariant(m_datum->text());
    // zeit is passed by pointer so the call can write a time into it. It is copied into m_zeit
    // only when a date comes back.
    QString zeit = m_zeit->text();
    QVariant ergebnis;
    try {
        // The date field's native window id goes first; winId creates a native window for the
        // field if it has none.
        ergebnis = Aufruf::rufe(m_spr, "sKalender",
                                {qint64(m_datum->winId()), datum, QVariant(), QVariant(), m_nurMonat->isChecked(),
                                 m_mitZeit->isChecked(), QVariant::fromValue(&zeit)});
    } catch (const std::exception &) {
        return QVariant();
    }
    if (ergebnis.typeId() == QMetaType::QDate) {
        m_gewaehlt = ergebnis.toDate();
        // In month mode the field shows only "12.2005" for 15 December 2005. In that mode oeffne
        // therefore hands over m_gewaehlt instead of the text.
        m_datum->setText(m_gewaehlt.toString(m_nurMonat->isChecked() ? QStringLiteral("MM.yyyy")
                                                                     : QStringLiteral("dd.MM.yyyy")));
        m_zeit->setText(zeit);
    }
    return ergebnis;
}

void DemoKalender::bilder(int code, const QList<Form> &formen,
                          const std::function<void(const QImage &, const QString &)> &foto)
{
    const char *endungen = "dfies";
    // E.g. code 4 gives "4-e". The modulo keeps any code inside the five letters.
    const QString sprache = QStringLiteral("%1-%2").arg(code).arg(QLatin1Char(endungen[(code - 1) % 5]));
    aktualisiere();
    // The field's page comes to the front.
    for (QWidget *w = this; w && w->parentWidget(); w = w->parentWidget())
        if (qobject_cast<QStackedWidget *>(w->parentWidget()))
            if (auto *reiter = qobject_cast<QTabWidget *>(w->parentWidget()->parentWidget()))
                reiter->setCurrentWidget(w);
    // The window moves up so that the calendar has room below the field on
    // a small screen; it goes back afterwards.
    QWidget *fenster = window();
    // The window moves so that the date field's top lands at global y 120: with the field at y
    // 500, the window goes up by 380. vorher is restored after the last form.
    const QPoint vorher = fenster->pos();
    fenster->move(vorher.x(), vorher.y() - (m_datum->mapToGlobal(QPoint(0, 0)).y() - 120));
    // Each form starts from the same state, 15.12.2005 with 9:30 only in time mode. m_gewaehlt is
    // set too, so month mode hands over a QDate.
    for (Form form : formen) {
        m_nurMonat->setChecked(form == Form::NurMonat);
        m_mitZeit->setChecked(form == Form::MitZeit);
        m_datum->setText(QStringLiteral("15.12.2005"));
        m_zeit->setText(form == Form::MitZeit ? QStringLiteral("9:30") : QString());
        m_gewaehlt = QDate(2005, 12, 15);
        const QString name = form == Form::Tage       ? QStringLiteral("kalender-tage-")
                             : form == Form::NurMonat ? QStringLiteral("kalender-monat-")
                                                      : QStringLiteral("kalender-zeit-");
        // kontext and warte live for this iteration only. The timers are tied to kontext, so none
        // outlives the locals it captures by reference.
        QObject kontext;
        std::function<void()> warte;
        int versuche = 0;
        // Re-arms itself every 10 ms, up to 300 tries (about three seconds), until the active
        // modal widget is the one named "Calendar". It is started before oeffne because that call
        // blocks while the calendar is open.
        warte = [&] {
            QTimer::singleShot(10, &kontext, [&] {
                QWidget *k = QApplication::activeModalWidget();
                if (!k || k->objectName() != u"Calendar") {
                    if (++versuche < 300)
                        warte();
                    return;
                }
                // Once the calendar is placed, the pointer rests on a month,
                // so the hover frame shows.
                QApplication::processEvents();
                for (QLabel *l : k->findChildren<QLabel *>(QStringLiteral("Monat")))
                    if (l->property("Index") == QVariant(11))
                        maus(l, QEvent::MouseMove);
                const QImage bild = k->grab().toImage();
                foto(bild, name + sprache);

                // The host window with the calendar right below the date field.
                QImage gesamt(fenster->size().expandedTo(QSize(k->x() - fenster->x() + k->width(),
                                                               k->y() - fenster->y() + k->height())),
                              QImage::Format_RGB32);
                // The image spans the window and reaches the calendar's bottom right. Example: a
                // 600×400 window at (100, 0) and a 300×250 calendar at (150, 380) need 350×630, so
                // the image is 600×630. Areas covered by neither stay dark gray.
                gesamt.fill(Qt::darkGray);
                QPainter maler(&gesamt);
                maler.drawImage(0, 0, fenster->grab().toImage());
                // The calendar is painted at its offset from the window, over the window's own
                // image.
                maler.drawImage(k->pos() - fenster->pos(), bild);
                maler.end();
                foto(gesamt, name + QStringLiteral("feld-") + sprache);

                // A day of the next month, or a month, chosen and accepted.
                for (QLabel *l : k->findChildren<QLabel *>()) {
                    // Month mode double-clicks the month label with Index 2, the other forms the
                    // day label with Index 36. Every label is checked, so each match gets a double
                    // click.
                    const bool ziel = form == Form::NurMonat ? (l->objectName() == u"Monat" && l->property("Index") == QVariant(2))
                                                             : (l->objectName() == u"Tage" && l->property("Index") == QVariant(36));
                    if (ziel)
                        doppelklick(l);
                }
                // If the double click did not end the modal calendar, it is closed so that oeffne
                // returns and the next form can run.
                if (QApplication::activeModalWidget() == k)
                    k->close();
            });
        };
        warte();
        // Blocks until the calendar closes, while the timer above does its work.
        oeffne();
    }
    fenster->move(vorher);
}
