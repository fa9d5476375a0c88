// Rows from .ui forms and their layout check, without the host (see
// formularbefehle.h).

#include "formularbefehle.h"

#include "../uebersetzt_p.h"

#include "common/dateilesen.h"
#include "common/fehler.h"
#include "lexaro/store/lerneinheit.h"
#include "lexaro/store/sprachdatei.h"
#include "lexaro/translate/formularlauf_p.h"
#include "lexaro/translate/layoutpruefung_p.h"
#include "platform/datenbank/datenbank.h"
#include "platform/steuerelement/qtsteuerelement.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QFile>
#include <QFileInfo>
#include <QUiLoader>
#include <QWidget>
#include <memory>
#include <vector>

namespace Tervani::SprachdateiFormulare {
namespace {

using SprachdateiIntern::uebersetzt;

// The language file as the store's connection, closed at the end of the scope.
class OffeneSprachdatei
{
public:
    // Opens the language file as the store's connection. With `lernen` the file must also be
    // learnable; otherwise the connection is closed and a Datenbankfehler is thrown.
    OffeneSprachdatei(const QString &pfad, bool lernen)
    {
        if (!QFileInfo(pfad).isFile())
            throw Fehler(DateiNichtGefunden, uebersetzt("Datei nicht gefunden: %1", "File not found: %1").arg(pfad));
        if (!Lexaro::OeffneSprachdatei(pfad, QString(), QString(), lernen)
            || (lernen && !Lexaro::SprachdateiLernbar())) {
            // Closed here as well, because the destructor does not run when the constructor
            // throws.
            Lexaro::SchliesseSprachdatei();
            throw Fehler(Datenbankfehler, lernen ? uebersetzt("%1 lässt sich nicht zum Schreiben öffnen.",
                                                              "Cannot open %1 for writing.")
                                                         .arg(pfad)
                                                 : uebersetzt("%1 lässt sich nicht öffnen.", "Cannot open %1.").arg(pfad));
        }
        // Without learning the file is only read, column headers included.
        if (!lernen)
            Lexaro::BleibeNurLesend();
        // The general commands are kept in `befehle`, and einstellungen hands them out by address.
        // The settings are therefore valid only while this object lives.
        befehle = Lexaro::LadeAllgemeineBefehle();
    }
    ~OffeneSprachdatei() { Lexaro::SchliesseSprachdatei(); }
    // Copying is deleted because each copy's destructor would close the same store connection.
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

// Counts Bildschirm rows through a separate read-only connection. uiEinlesen compares the count
// before the store is opened and after it is closed.
int bildschirmZeilen(const QString &pfad)
{
    auto db = Datenbank::Datei::Oeffne(pfad, Datenbank::Datei::Zugriff::NurLesen);
    auto s = db->OpenSnapshot(QStringLiteral("SELECT COUNT(*) AS n FROM \"Bildschirm\""));
    return s->Fields(QStringLiteral("n")).Wert().toInt();
}

// Lets the layouts that changed texts asked for do their work.
void layoutsNachziehen(QWidget *form)
{
    // Posted layout requests are delivered and the event loop is run. Doing this three times also
    // delivers requests posted while earlier ones were handled.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
    form->updateGeometry();
}

// A picture of the form as shown, each place in `orte` framed in red. False
// when it cannot be saved.
bool speichereBild(QWidget *form, const QList<QRect> &orte, const QString &pfad)
{
    // The frames are drawn on a grabbed copy, not on the widget. Each rectangle is inset by one
    // pixel so that the 2-pixel pen of a frame at the form's edge stays inside the image.
    QImage bild = form->grab().toImage();
    QPainter maler(&bild);
    maler.setPen(QPen(Qt::red, 2));
    for (const QRect &r : orte)
        if (!r.isEmpty())
            maler.drawRect(r.adjusted(1, 1, -1, -1));
    maler.end();
    // The format follows the ".png" suffix of the path; save returns false when writing fails.
    return bild.save(pfad);
}

// The forms of all `uiDateien`, built before anything is read or written, so
// that one that cannot be built stops the command before it changes anything.
std::vector<std::unique_ptr<QWidget>> ladeAlle(const QStringList &uiDateien)
{
    // Each form is owned by a unique_ptr. If a later ladeUi throws, the forms already built are
    // deleted during unwinding.
    std::vector<std::unique_ptr<QWidget>> formen;
    for (const QString &ui : uiDateien)
        formen.emplace_back(ladeUi(ui));
    return formen;
}

} // namespace

QByteArray liesUi(const QString &pfad)
{
    if (!QFileInfo::exists(pfad))
        throw Fehler(DateiNichtGefunden, uebersetzt("Datei nicht gefunden: %1", "File not found: %1").arg(pfad));
    // Yields no value for a file that is not regular, cannot be read or is larger than
    // MaxUiGroesse.
    std::optional<QByteArray> inhalt = Library::LiesRegulaereDatei(pfad, MaxUiGroesse);
    if (!inhalt)
        throw Fehler(UngueltigerAufruf,
                     uebersetzt("%1 ist keine lesbare gewöhnliche Datei von höchstens %2 MiB.",
                                "%1 is no readable regular file of at most %2 MiB.")
                         .arg(pfad)
                         .arg(MaxUiGroesse / (1024 * 1024)));
    return *std::move(inhalt);
}

QWidget *ladeUi(const QString &pfad)
{
    // The loader reads the bytes liesUi checked, from a memory buffer, and not the path again.
    QByteArray inhalt = liesUi(pfad);
    QBuffer datei(&inhalt);
    datei.open(QIODevice::ReadOnly);
    QUiLoader lader;
    // The caller owns the returned form.
    QWidget *form = lader.load(&datei);
    if (!form)
        throw Fehler(UngueltigerAufruf, uebersetzt("%1 ist kein Formular: %2", "%1 is no form: %2")
                                            .arg(pfad, lader.errorString()));
    return form;
}

// Runs the learning walk with language code 1 over every form, so that the language file records
// their texts. Returns how many Bildschirm rows were added.
int uiEinlesen(const QString &datei, const QStringList &uiDateien)
{
    const std::vector<std::unique_ptr<QWidget>> formen = ladeAlle(uiDateien);
    // The rows are counted before the store opens and again after its scope has closed it.
    const int vorher = bildschirmZeilen(datei);
    {
        OffeneSprachdatei offen(datei, true);
        // The rows of all forms in one unit.
        const Lexaro::LernEinheit einheit;
        for (const auto &form : formen)
            Lexaro::Formularlauf(offen.einstellungen(1, true)).Form(*Steuerelement::FuerQObject(form.get()));
    }
    return bildschirmZeilen(datei) - vorher;
}

// For each form and each language code from 1 to 5: applies the texts, settles the layouts and
// collects VermesseFormular's findings. With a `bilder` folder it also saves a framed picture.
// Picture failures go to `bildfehler` when given and never stop the run.
QList<Lexaro::Layoutbefund> zuLangUi(const QString &datei, const QStringList &uiDateien, const QString &bilder,
                                     QStringList *bildfehler)
{
    QList<Lexaro::Layoutbefund> befunde;
    const std::vector<std::unique_ptr<QWidget>> formen = ladeAlle(uiDateien);
    OffeneSprachdatei offen(datei, false);
    // An empty `bilder` means no pictures. If mkpath fails, that is reported once and no pictures
    // are saved.
    bool ordnerDa = bilder.isEmpty() || QDir().mkpath(bilder);
    if (!ordnerDa && bildfehler)
        *bildfehler << uebersetzt("Der Ordner %1 für die Bilder lässt sich nicht anlegen.",
                                  "Cannot create the folder %1 for the pictures.")
                           .arg(bilder);
    for (const auto &form : formen) {
        // The form is shown off-screen, so that layouts run and grab works without a visible
        // window.
        form->setAttribute(Qt::WA_DontShowOnScreen);
        form->show();
        for (int code = 1; code <= 5; ++code) {
            // Each code writes its texts over those of the previous code in the same widget, so
            // the form is measured for the languages one after another.
            Lexaro::Formularlauf(offen.einstellungen(code, false)).Form(*Steuerelement::FuerQObject(form.get()));
            layoutsNachziehen(form.get());
            QList<QRect> orte;
            befunde << Lexaro::VermesseFormular(form.get(), code, &orte);
            if (bilder.isEmpty() || !ordnerDa)
                continue;
            // Example: form "Haupt" at code 3 is saved as "Haupt-3.png" in `bilder`.
            const QString pfad = QDir(bilder).filePath(QStringLiteral("%1-%2.png").arg(form->objectName()).arg(code));
            if (!speichereBild(form.get(), orte, pfad) && bildfehler)
                *bildfehler << uebersetzt("%1 lässt sich nicht schreiben.", "Cannot write %1.").arg(pfad);
        }
    }
    return befunde;
}

} // namespace Tervani::SprachdateiFormulare
