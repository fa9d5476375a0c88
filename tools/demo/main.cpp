// tervani-demo: a host application that loads liblexaro at run time, creates
// its Spr object through the factory and shows what the library gives it.
//
//   tervani-demo [--sprache N] [--ini FILE] [--bibliothek liblexaro.so] [--bilder FOLDER]
//                [--uebersetzermodus] [--folgen FOLDER]
//
// With --bilder the demo runs by itself: it shows its window in every
// language, a message box, an input box, the auto-correction and the help
// viewer, saves a PNG of each window into FOLDER and quits.

#include "aufruf.h"
#include "demo_autokorrektur.h"
#include "demo_internet.h"
#include "demo_mail.h"
#include "demofenster.h"
#include "demo_uebersetzer.h"
#include "demo_kalender.h"
#include "demo_layout.h"
#include "demo_speicher.h"
#include "demo_uebersetzermodus.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QLibrary>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <functional>

namespace {

using Erzeuge = QObject *(*)(const char *);

// Under the offscreen platform every window move is reported as unsupported;
// the unattended run keeps its output to what it saves.
QtMessageHandler g_vorheriger = nullptr;
void ohneOffscreenHinweise(QtMsgType typ, const QMessageLogContext &kontext, const QString &text)
{
    if (text.startsWith(QLatin1String("This plugin does not support")))
        return;
    g_vorheriger(typ, kontext, text);
}

// Saves every window into a folder: on request, and each modal box that
// appears, which it then answers with its default button so the run goes on.
class Fotograf : public QObject
{
public:
    explicit Fotograf(const QString &ordner)
        : m_ordner(ordner)
    {
        m_takt.setInterval(150);
        connect(&m_takt, &QTimer::timeout, this, &Fotograf::pruefeModal);
        m_takt.start();
    }

    void foto(QWidget *fenster, const QString &name)
    {
        // Layouts and paints that a language switch posted run first.
        for (int runde = 0; runde < 3; ++runde) {
            QCoreApplication::sendPostedEvents();
            QApplication::processEvents();
        }
        const QString datei = QDir(m_ordner).filePath(name + QStringLiteral(".png"));
        if (fenster->grab().save(datei))
            std::printf("  %s\n", qPrintable(datei));
    }

    void foto(const QImage &bild, const QString &name)
    {
        const QString datei = QDir(m_ordner).filePath(name + QStringLiteral(".png"));
        if (bild.save(datei))
            std::printf("  %s\n", qPrintable(datei));
    }

private:
    void pruefeModal()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == m_letztes)
            return;
        m_letztes = modal;
        QPointer<QWidget> box(modal);
        QTimer::singleShot(200, this, [this, box] {
            if (!box)
                return;
            foto(box, QStringLiteral("%1-box").arg(++m_zaehler, 2, 10, QLatin1Char('0')));
            if (auto *mbox = qobject_cast<QMessageBox *>(box.data()); mbox && mbox->defaultButton())
                mbox->defaultButton()->click();
            else if (auto *ok = box->findChild<QAbstractButton *>(QStringLiteral("Command_Ok")))
                ok->click();
            else
                box->close();
        });
    }

    QString m_ordner;
    QTimer m_takt;
    QPointer<QWidget> m_letztes;
    int m_zaehler = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tervani Demo"));

    QCommandLineParser optionen;
    optionen.addHelpOption();
    optionen.addOption({QStringLiteral("sprache"), QStringLiteral("language code 1..5"), QStringLiteral("N"),
                        QStringLiteral("1")});
    optionen.addOption({QStringLiteral("ini"), QStringLiteral("language INI file"), QStringLiteral("FILE"),
                        QStringLiteral(DEMO_DATEN "/Demo.ini")});
    optionen.addOption({QStringLiteral("bibliothek"), QStringLiteral("path of liblexaro"), QStringLiteral("FILE"),
                        QStringLiteral(DEMO_LEXARO)});
    optionen.addOption({QStringLiteral("vindrel"), QStringLiteral("path of libvindrel"), QStringLiteral("FILE"),
                        QStringLiteral(DEMO_VINDREL)});
    optionen.addOption({QStringLiteral("bilder"), QStringLiteral("save screenshots into FOLDER and quit"),
                        QStringLiteral("FOLDER")});
    optionen.addOption({QStringLiteral("uebersetzermodus"),
                        QStringLiteral("translator's mode: Ctrl+Shift+F12 over a text opens its editor")});
    optionen.addOption({QStringLiteral("folgen"),
                        QStringLiteral("second copy: show the window, save a picture into FOLDER once the language "
                                       "file changed, and quit"),
                        QStringLiteral("FOLDER")});
    optionen.process(app);

    QLibrary bibliothek(optionen.value(QStringLiteral("bibliothek")));
    auto erzeuge = reinterpret_cast<Erzeuge>(bibliothek.resolve("lexaro_erzeuge"));
    if (!erzeuge) {
        std::fprintf(stderr, "tervani-demo: %s\n", qPrintable(bibliothek.errorString()));
        return 1;
    }
    std::unique_ptr<QObject> spr(erzeuge("Spr"));
    if (!spr) {
        std::fprintf(stderr, "tervani-demo: the library makes no Spr\n");
        return 1;
    }

    const QString folgeOrdner = optionen.value(QStringLiteral("folgen"));
    const QString ordner = folgeOrdner.isEmpty() ? optionen.value(QStringLiteral("bilder")) : folgeOrdner;
    std::unique_ptr<Fotograf> fotograf;
    if (!ordner.isEmpty()) {
        g_vorheriger = qInstallMessageHandler(ohneOffscreenHinweise);
        QDir().mkpath(ordner);
        fotograf = std::make_unique<Fotograf>(ordner);
    }

    const QString ini = optionen.value(QStringLiteral("ini"));
    try {
        Aufruf::rufe(spr.get(), "sInit",
                     {optionen.value(QStringLiteral("sprache")).toInt(), QVariant::fromValue<QObject *>(nullptr), ini});
    } catch (const std::exception &fehler) {
        std::fprintf(stderr, "tervani-demo: sInit: %s\n", fehler.what());
        return 1;
    }

    DemoFenster fenster(spr.get(), ini);
    fenster.show();
    if (!folgeOrdner.isEmpty()) {
        return DemoUebersetzermodus::folgen(spr.get(), fenster,
                                            [&](QWidget *w, const QString &name) { fotograf->foto(w, name); });
    }
    if (optionen.isSet(QStringLiteral("uebersetzermodus")))
        spr->setProperty("sUebersetzerModus", true);
    // Texts of a Qt application's own tr() from the language file, beside sForm.
    DemoUebersetzer uebersetzerFenster(spr.get(), erzeuge);
    uebersetzerFenster.move(fenster.frameGeometry().topRight() + QPoint(20, 0));
    uebersetzerFenster.show();
    // A mail through libvindrel to an SMTP server of the demo's own.
    DemoMail mail(spr.get(), QStringLiteral(DEMO_VINDREL));
    mail.show();
    if (!fotograf)
        return app.exec();

    // The unattended run.
    QTimer::singleShot(0, &fenster, [&] {
        const char *endungen = "dfies";
        auto *reiter = fenster.findChild<QTabWidget *>(QStringLiteral("Tab_Haupt"));
        for (int code = 1; code <= 5; ++code) {
            fenster.setzeSprache(code);
            const QString name = QStringLiteral("fenster-%1-%2").arg(code).arg(QLatin1Char(endungen[code - 1]));
            reiter->setCurrentIndex(0);
            fotograf->foto(&fenster, name);
            reiter->setCurrentIndex(2);
            fotograf->foto(&fenster, name + QStringLiteral("-kunden"));
            reiter->setCurrentIndex(3);
            fotograf->foto(&fenster, name + QStringLiteral("-optionen"));
            fotograf->foto(&uebersetzerFenster,
                           QStringLiteral("uebersetzer-%1-%2").arg(code).arg(QLatin1Char(endungen[code - 1])));
        }
        reiter->setCurrentIndex(0);
        fenster.setzeSprache(2);
        if (QWidget *gelernt = fenster.fuehreLernenVor()) {
            fotograf->foto(gelernt, QStringLiteral("gelernt-2-f"));
            gelernt->close();
        }
        // A Designer form checked in pseudo-translation before any translator.
        if (QWidget *layout = DemoLayout::vorfuehren(&fenster, DemoSpeicher::aus(ini).datei)) {
            fotograf->foto(layout, QStringLiteral("layout-pseudo"));
            layout->close();
        }
        for (int code = 1; code <= 5; ++code) {
            fenster.setzeSprache(code);
            mail.aktualisiere();
            mail.sende();
            fotograf->foto(&mail, QStringLiteral("mail-%1-%2").arg(code).arg(QLatin1Char(endungen[code - 1])));
        }
        for (int code = 1; code <= 5; ++code) {
            fenster.setzeSprache(code);
            fenster.zeigeMeldung();
            fenster.zeigeEingabe();
        }
        if (auto *autoKorrektur = fenster.findChild<DemoAutoKorrektur *>()) {
            autoKorrektur->bilder([&](int code) { fenster.setzeSprache(code); },
                                  [&](QWidget *w, const QString &name) { fotograf->foto(w, name); });
        }
        uebersetzerFenster.hide();
        if (auto *kalender = fenster.findChild<DemoKalender *>()) {
            using F = DemoKalender::Form;
            for (int code = 1; code <= 5; ++code) {
                fenster.setzeSprache(code);
                kalender->bilder(code, code == 1 || code == 4 ? QList<F>{F::Tage, F::NurMonat, F::MitZeit} : QList<F>{F::Tage},
                                 [&](const QImage &bild, const QString &name) { fotograf->foto(bild, name); });
            }
        }
        // The help viewer, found by its name: other windows of the demo (the
        // mail window) may still be open beside it.
        auto hilfeFenster = [] {
            QPointer<QWidget> viewer;   // a picture runs events, which may delete a closed window
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (w->objectName() == QLatin1String("HilfeFenster") && w->isVisible())
                    viewer = w;
            }
            return viewer;
        };
        fenster.setzeSprache(1);
        fenster.oeffneHilfe(1200, 1);
        if (const QPointer<QWidget> viewer = hilfeFenster())
            fotograf->foto(viewer, QStringLiteral("hilfe-1200-1"));
        fenster.oeffneHilfe(QStringLiteral("Tipps"), 261);
        if (const QPointer<QWidget> viewer = hilfeFenster())
            fotograf->foto(viewer, QStringLiteral("hilfe-tipps-1"));
        // The viewer in every language: its tool bar, keyword panel and title
        // follow the language. One viewer at a time, closed after its picture.
        fenster.oeffneHilfe(QVariant(), 2);
        for (int code = 1; code <= 5; ++code) {
            fenster.setzeSprache(code);
            fenster.oeffneHilfe(1100, 1);
            fenster.oeffneHilfe(QStringLiteral("Spr"), 261);
            if (const QPointer<QWidget> viewer = hilfeFenster())
                fotograf->foto(viewer, QStringLiteral("hilfe-%1-%2").arg(code).arg(QLatin1Char(endungen[code - 1])));
            fenster.oeffneHilfe(QVariant(), 2);
        }
        for (int code = 1; code <= 5; ++code) {
            fenster.setzeSprache(code);
            DemoInternet::vorfuehren(spr.get(), optionen.value(QStringLiteral("vindrel")), code,
                                     [&](QWidget *w, const QString &name) { fotograf->foto(w, name); });
        }
        DemoUebersetzermodus::vorfuehren(spr.get(), fenster,
                                         [&](QWidget *w, const QString &name) { fotograf->foto(w, name); }, ordner);
        fotograf->foto(&fenster, QStringLiteral("fenster-zuletzt"));
        app.quit();
    });
    return app.exec();
}
