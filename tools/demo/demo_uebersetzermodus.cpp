// The translator's mode in the demo.

#include "demo_uebersetzermodus.h"

#include "demofenster.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>

#include <cstdio>

namespace DemoUebersetzermodus {
namespace {

// One letter per language code, read at code − 1: code 1 names the picture "editor-1-d" and code 2
// names it "editor-2-f".
const char *const Endungen = "dfies";

// Runs a nested event loop for ms milliseconds, so queued events, repaints and signals are handled
// while the caller waits.
void laufe(int ms)
{
    QEventLoop schleife;
    QTimer::singleShot(ms, &schleife, &QEventLoop::quit);
    schleife.exec();
}

// Points at tab 0 of the main window and presses the mode's key combination,
// as a translator does; the editor that opened, or null.
QWidget *oeffneEditor(DemoFenster &fenster)
{
    // Relies on the tab widget named Tab_Haupt that the DemoFenster constructor builds.
    auto *reiter = fenster.findChild<QTabWidget *>(QStringLiteral("Tab_Haupt"));
    QTabBar *leiste = reiter->tabBar();
    // The centre of tab 0 is mapped into window coordinates, and the move goes to the QWindow, so
    // Qt records the pointer as lying over that tab.
    const QPoint imFenster = leiste->mapTo(&fenster, leiste->tabRect(0).center());
    QMouseEvent bewegt(QEvent::MouseMove, imFenster, fenster.mapToGlobal(imFenster), Qt::NoButton, Qt::NoButton,
                       Qt::NoModifier);
    QCoreApplication::sendEvent(fenster.windowHandle(), &bewegt);
    // The key goes to the tab bar, the widget under the pointer; sendEvent delivers it at once,
    // before the search below.
    QKeyEvent taste(QEvent::KeyPress, Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
    QCoreApplication::sendEvent(leiste, &taste);
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("Uebersetzer") && w->isVisible()) {
            // Not modal here, so the unattended run does not answer it as a box.
            w->hide();
            w->setWindowModality(Qt::NonModal);
            w->show();
            return w;
        }
    }
    return nullptr;
}

// Clicks the editor's child button with that object name; a button that is not found is skipped
// without notice.
void klicke(QWidget *editor, const char *knopf)
{
    if (auto *k = editor->findChild<QAbstractButton *>(QLatin1String(knopf)))
        k->click();
}

} // namespace

void vorfuehren(QObject *spr, DemoFenster &fenster, const Foto &foto, const QString &ordner)
{
    // The mode is switched on before any editor opens, and every way out of this function switches
    // it off again.
    spr->setProperty("sUebersetzerModus", true);
    for (int code = 1; code <= 5; ++code) {
        // The language is set before the editor opens, so each picture shows the editor in that
        // language.
        fenster.setzeSprache(code);
        if (QPointer<QWidget> editor = oeffneEditor(fenster)) {
            foto(editor, QStringLiteral("editor-%1-%2").arg(code).arg(QLatin1Char(Endungen[code - 1])));
            editor->close();
        }
    }

    // The main window goes to code 2 first, the same language the second copy shows.
    fenster.setzeSprache(2);
    QProcess kopie;
    // The copy's stderr passes straight through to this process; only its stdout is read below.
    kopie.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    kopie.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--sprache"), QStringLiteral("2"), QStringLiteral("--folgen"), ordner});
    QElapsedTimer uhr;
    uhr.start();
    // The copy names the pictures it saves before it is ready.
    bool bereit = false;
    // Waits up to 60 seconds for the copy's line "bereit" and echoes every other line. The wait
    // stops early if the copy has exited.
    while (!bereit && uhr.elapsed() < 60000) {
        if (kopie.canReadLine()) {
            const QByteArray zeile = kopie.readLine().trimmed();
            bereit = zeile == "bereit";
            if (!bereit)
                std::printf("%s\n", zeile.constData());
        } else if (kopie.state() == QProcess::NotRunning) {
            break;
        } else {
            kopie.waitForReadyRead(200);
        }
    }
    if (!bereit) {
        std::fprintf(stderr, "tervani-demo: the second copy did not start\n");
        spr->setProperty("sUebersetzerModus", false);
        return;
    }
    QPointer<QWidget> editor = oeffneEditor(fenster);
    if (!editor) {
        spr->setProperty("sUebersetzerModus", false);
        return;
    }
    // Text_Caption_2 is the field for code 2. setText does not emit textEdited, so the signal is
    // sent by hand to let the editor react as it would to typing.
    if (auto *franzoesisch = editor->findChild<QLineEdit *>(QStringLiteral("Text_Caption_2"))) {
        franzoesisch->setText(QStringLiteral("Vue d'ensemble"));
        Q_EMIT franzoesisch->textEdited(franzoesisch->text());
    }
    foto(editor, QStringLiteral("editor-speichern"));
    klicke(editor, "Command_Speichern");
    // The 300 ms let the save reach this window before its picture is taken.
    laufe(300);
    foto(&fenster, QStringLiteral("fenster-nach-speichern"));
    // Waits up to 20 seconds for the copy, then prints its remaining output and its exit code: 0
    // when it saw the change, 1 when it gave up.
    kopie.waitForFinished(20000);
    std::printf("%s", kopie.readAll().constData());
    std::printf("  the second copy ended with %d\n", kopie.exitCode());
    // The demo's file as before.
    if (editor) {
        klicke(editor, "Command_Rueckgaengig");
        laufe(300);
        editor->close();
    }
    spr->setProperty("sUebersetzerModus", false);
}

int folgen(QObject *spr, DemoFenster &fenster, const Foto &foto)
{
    fenster.setzeSprache(2);
    // The pause lets the language change repaint the window before the first picture.
    laufe(200);
    foto(&fenster, QStringLiteral("folge-vorher"));
    int ergebnis = 1;
    QEventLoop schleife;
    // The signal is looked up by name. If the Spr has none, only the timer ends the loop, and the
    // result is 1.
    const int signal = spr->metaObject()->indexOfSignal("texteGeaendert()");
    QMetaObject::Connection verbindung;
    if (signal >= 0) {
        verbindung = QObject::connect(spr, spr->metaObject()->method(signal), &schleife,
                                      schleife.metaObject()->method(schleife.metaObject()->indexOfSlot("quit()")));
    }
    // exit(1) on timeout, against quit()'s 0, is what tells the two outcomes apart at the exec
    // below. The loop is the timer's context, so the lambda never runs on a destroyed loop.
    QTimer::singleShot(20000, &schleife, [&] { schleife.exit(1); });
    // Printed only after connecting, so a save made right after the parent reads "bereit" still
    // ends the loop. The flush matters because stdout to a pipe is buffered.
    std::printf("bereit\n");
    std::fflush(stdout);
    if (schleife.exec() == 0) {
        laufe(200);
        foto(&fenster, QStringLiteral("folge-nachher"));
        ergebnis = 0;
    }
    QObject::disconnect(verbindung);
    return ergebnis;
}

} // namespace DemoUebersetzermodus
