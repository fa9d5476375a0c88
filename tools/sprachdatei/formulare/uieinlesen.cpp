// Rows from .ui forms and their layout check, without the host (see
// formularbefehle.h).

#include "formularbefehle.h"

#include "../uebersetzt_p.h"

#include "common/fehler.h"
#include "lexaro/store/lerneinheit.h"
#include "lexaro/store/sprachdatei.h"
#include "lexaro/translate/formularlauf_p.h"
#include "lexaro/translate/layoutpruefung_p.h"
#include "platform/datenbank/datenbank.h"
#include "platform/steuerelement/qtsteuerelement.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QFile>
#include <QFileInfo>
#include <QUiLoader>
#include <QWidget>
#include <memory>

namespace Tervani::SprachdateiFormulare {
namespace {

using SprachdateiIntern::uebersetzt;

// The language file as the store's connection, closed at the end of the scope.
class OffeneSprachdatei
{
public:
    OffeneSprachdatei(const QString &pfad, bool lernen)
    {
        if (!QFileInfo(pfad).isFile())
            throw Fehler(DateiNichtGefunden, uebersetzt("Datei nicht gefunden: %1", "File not found: %1").arg(pfad));
        if (!Lexaro::OeffneSprachdatei(pfad, QString(), QString(), lernen)
            || (lernen && !Lexaro::SprachdateiLernbar())) {
            Lexaro::SchliesseSprachdatei();
            throw Fehler(Datenbankfehler, lernen ? uebersetzt("%1 lässt sich nicht zum Schreiben öffnen.",
                                                              "Cannot open %1 for writing.")
                                                         .arg(pfad)
                                                 : uebersetzt("%1 lässt sich nicht öffnen.", "Cannot open %1.").arg(pfad));
        }
        befehle = Lexaro::LadeAllgemeineBefehle();
    }
    ~OffeneSprachdatei() { Lexaro::SchliesseSprachdatei(); }
    OffeneSprachdatei(const OffeneSprachdatei &) = delete;
    OffeneSprachdatei &operator=(const OffeneSprachdatei &) = delete;

    // What a Spr with these settings hands the walk: language `code`, no
    // replacement rules, the file's general commands.
    Lexaro::Laufeinstellungen einstellungen(int code, bool lernen) const
    {
        Lexaro::Laufeinstellungen e;
        e.code = code;
        e.lernen = lernen;
        e.befehle = &befehle;
        return e;
    }

    Lexaro::AllgemeineBefehlsTabelle befehle;
};

int bildschirmZeilen(const QString &pfad)
{
    auto db = Datenbank::Datei::Oeffne(pfad, Datenbank::Datei::Zugriff::NurLesen);
    auto s = db->OpenSnapshot(QStringLiteral("SELECT COUNT(*) AS n FROM \"Bildschirm\""));
    return s->Fields(QStringLiteral("n")).Wert().toInt();
}

// Lets the layouts that changed texts asked for do their work.
void layoutsNachziehen(QWidget *form)
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
    form->updateGeometry();
}

// A picture of the form as shown, each place in `orte` framed in red.
void speichereBild(QWidget *form, const QList<QRect> &orte, const QString &pfad)
{
    QImage bild = form->grab().toImage();
    QPainter maler(&bild);
    maler.setPen(QPen(Qt::red, 2));
    for (const QRect &r : orte)
        if (!r.isEmpty())
            maler.drawRect(r.adjusted(1, 1, -1, -1));
    maler.end();
    if (!bild.save(pfad))
        throw Fehler(UngueltigerAufruf, uebersetzt("%1 lässt sich nicht schreiben.", "Cannot write %1.").arg(pfad));
}

} // namespace

QWidget *ladeUi(const QString &pfad)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        throw Fehler(DateiNichtGefunden, uebersetzt("Datei nicht gefunden: %1", "File not found: %1").arg(pfad));
    QUiLoader lader;
    QWidget *form = lader.load(&datei);
    if (!form)
        throw Fehler(UngueltigerAufruf, uebersetzt("%1 ist kein Formular: %2", "%1 is no form: %2")
                                            .arg(pfad, lader.errorString()));
    return form;
}

int uiEinlesen(const QString &datei, const QStringList &uiDateien)
{
    const int vorher = bildschirmZeilen(datei);
    {
        OffeneSprachdatei offen(datei, true);
        for (const QString &ui : uiDateien) {
            const std::unique_ptr<QWidget> form(ladeUi(ui));
            const Lexaro::LernEinheit einheit;
            Lexaro::Formularlauf(offen.einstellungen(1, true)).Form(*Steuerelement::FuerQObject(form.get()));
        }
    }
    return bildschirmZeilen(datei) - vorher;
}

QList<Lexaro::Layoutbefund> zuLangUi(const QString &datei, const QStringList &uiDateien, const QString &bilder)
{
    QList<Lexaro::Layoutbefund> befunde;
    OffeneSprachdatei offen(datei, false);
    for (const QString &ui : uiDateien) {
        const std::unique_ptr<QWidget> form(ladeUi(ui));
        form->setAttribute(Qt::WA_DontShowOnScreen);
        form->show();
        for (int code = 1; code <= 5; ++code) {
            Lexaro::Formularlauf(offen.einstellungen(code, false)).Form(*Steuerelement::FuerQObject(form.get()));
            layoutsNachziehen(form.get());
            QList<QRect> orte;
            befunde << Lexaro::VermesseFormular(form.get(), code, &orte);
            if (!bilder.isEmpty())
                speichereBild(form.get(), orte,
                              QDir(bilder).filePath(QStringLiteral("%1-%2.png").arg(form->objectName()).arg(code)));
        }
    }
    return befunde;
}

} // namespace Tervani::SprachdateiFormulare
