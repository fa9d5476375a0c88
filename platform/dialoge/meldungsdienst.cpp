#include "platform/dialoge/meldungsdienst.h"

#include <QAbstractButton>

#include "common/fehler.h"
#include "platform/dialoge/dateidialoge_p.h"
#include "platform/dialoge/meldungsfenster_p.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <exception>

namespace Dialoge {
namespace {

// No widget application to show a box in: a call that cannot be carried out as made.
void pruefeAnwendung()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        throw Tervani::Fehler(Tervani::UngueltigerAufruf,
                              QStringLiteral("Ohne QApplication kann kein Dialog gezeigt werden."));
}

// Calls the help hook of a box. An error of the help viewer is shown in a
// small box of its own above the first one, which stays open; nothing escapes
// into the event loop.
void rufeHilfe(QWidget *fenster, const HilfeOeffner &hilfe, const QString &datei, qint32 nummer)
{
    if (!hilfe)
        return;
    QString fehlertext;
    try {
        hilfe(datei, nummer);
        return;
    } catch (const Tervani::Fehler &fehler) {
        fehlertext = fehler.beschreibung();
    } catch (const std::exception &fehler) {
        fehlertext = QString::fromLocal8Bit(fehler.what());
    }
    MeldungsFenster hinweis(MeldungsModell(Ausrufezeichen), fehlertext, QStringLiteral("Hilfe"), fenster);
    hinweis.setObjectName(QStringLiteral("Hilfefehler"));
    hinweis.exec();
}

QString titelOderAnwendung(const QString &titel)
{
    return titel.isEmpty() ? QApplication::applicationName() : titel;
}

// Gives the buttons of a box the captions of the request (by answer, 0 the
// Help button); a button without one keeps its own.
void beschrifte(QWidget *box, const QMap<int, QString> &beschriftungen)
{
    for (auto it = beschriftungen.cbegin(); it != beschriftungen.cend(); ++it) {
        if (auto *knopf = box->findChild<QAbstractButton *>(MeldungsModell::schaltflaechenName(it.key())))
            knopf->setText(it.value());
    }
}

// The Qt boxes of this folder: a message box after the style and an input
// box at a position in twips.
class QtMeldungsDienst final : public MeldungsDienst
{
public:
    int zeigeMeldung(const MeldungsAnfrage &anfrage) override
    {
        pruefeAnwendung();
        MeldungsFenster box(MeldungsModell(anfrage.stil), anfrage.text,
                            titelOderAnwendung(anfrage.titel), QApplication::activeWindow());
        QObject::connect(&box, &MeldungsFenster::hilfeAngefordert, &box, [&box, &anfrage] {
            rufeHilfe(&box, anfrage.hilfe, anfrage.hilfeDatei, anfrage.hilfeNr);
        });
        beschrifte(&box, anfrage.beschriftungen);
        box.exec();
        if (box.antwort() != 0)
            return box.antwort();
        // Closed from outside without a choice: the answer of Escape, else the first button's.
        const MeldungsModell modell(anfrage.stil);
        return modell.fluchtAntwort().value_or(modell.antworten().constFirst());
    }

    std::optional<QString> zeigeEingabe(const EingabeAnfrage &anfrage) override
    {
        pruefeAnwendung();
        EingabeFenster box(anfrage.prompt, titelOderAnwendung(anfrage.titel), anfrage.vorschlag,
                           anfrage.hilfeNr > 0, QApplication::activeWindow());
        QObject::connect(&box, &EingabeFenster::hilfeAngefordert, &box, [&box, &anfrage] {
            rufeHilfe(&box, anfrage.hilfe, anfrage.hilfeDatei, anfrage.hilfeNr);
        });
        beschrifte(&box, anfrage.beschriftungen);
        if (QScreen *bildschirm = QGuiApplication::primaryScreen()) {
            const QPoint versatz = twipsInPixel(anfrage.xTwips, anfrage.yTwips,
                                                bildschirm->logicalDotsPerInchX(),
                                                bildschirm->logicalDotsPerInchY());
            box.move(bildschirm->geometry().topLeft() + versatz);
        }
        if (box.exec() != QDialog::Accepted)
            return std::nullopt;
        return box.text();
    }
};

MeldungsDienst *g_dienst = nullptr;

// The file routines of the shared library ask through the boxes of this
// folder wherever it is linked in (see dateidialoge_p.h).
[[maybe_unused]] Library::DateiDialoge *const g_dateiDialoge = qtDateiDialoge();

} // namespace

MeldungsDienst *meldungsDienst()
{
    static QtMeldungsDienst standard;
    return g_dienst ? g_dienst : &standard;
}

void setzeMeldungsDienst(MeldungsDienst *dienst)
{
    g_dienst = dienst;
}

} // namespace Dialoge
