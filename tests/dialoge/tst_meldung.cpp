// The message box and the input box: the style decoding, the twips
// conversion, and the real boxes shown offscreen and answered by clicks.

#include "platform/dialoge/meldungsdienst.h"
#include "platform/dialoge/meldungsfenster_p.h"
#include "platform/dialoge/meldungsmodell_p.h"

#include "common/dateidialoge.h"
#include "common/fehler.h"
#include "common/library.h"
#include "platform/dialoge/dateidialoge_p.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace Dialoge;

namespace {

// Runs `handeln` on the modal box once it is up. Retries on the event loop a
// bounded number of times; a box that never comes up fails the test instead
// of leaving it waiting.
void wennModal(std::function<void(QWidget *)> handeln, int versuche = 200)
{
    // A zero-delay timer fires only once the event loop runs, which here is the modal loop started
    // by the later call that shows the box. So the handler must be queued before that call, and it
    // sees the box only after the box has been shown.
    QTimer::singleShot(0, qApp, [handeln, versuche] {
        QWidget *box = QApplication::activeModalWidget();
        // activeModalWidget() can return a box that is not yet visible, so both conditions are
        // checked before the handler touches it.
        if (box && box->isVisible()) {
            handeln(box);
            // A failed check inside `handeln` returns early; hiding ends the
            // box's event loop so that the test goes on to report it.
            if (QTest::currentTestFailed() && box->isVisible())
                box->hide();
            return;
        }
        // Each retry queues a fresh zero-delay timer rather than waiting in place, so every
        // attempt gives the event loop one more pass to show the box. The default of 200 retries
        // means 200 passes.
        if (versuche > 0) {
            wennModal(handeln, versuche - 1);
            return;
        }
        // Closing every top-level widget ends a modal loop that did start but was never seen as
        // active, so the blocking call in the test returns.
        qCritical("Kein modaler Dialog erschienen");
        for (QWidget *w : QApplication::topLevelWidgets())
            w->close();
    });
}

// Finds the button by object name among all descendants of the box. QVERIFY2 returns only from
// klicke, so the caller keeps running; wennModal then hides the box because the test is marked
// failed.
void klicke(QWidget *box, const char *name)
{
    auto *knopf = box->findChild<QPushButton *>(QLatin1String(name));
    QVERIFY2(knopf, name);
    QTest::mouseClick(knopf, Qt::LeftButton);
}

} // namespace

// Each test queues its clicks or keys with wennModal first, then calls the blocking dialog service
// whose modal loop runs those handlers.
class TestMeldung : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Both titelUndText and eingabeHilfe expect this name as the window title when the request
    // leaves its own title empty.
    void initTestCase()
    {
        QApplication::setApplicationName(QStringLiteral("Prüfprogramm"));
    }

    void modell_data();
    void modell();
    void twips_data();
    void twips();
    void antwortPerKlick_data();
    void antwortPerKlick();
    void tastatur_data();
    void tastatur();
    void titelUndText();
    void hilfeBleibtOffen();
    void hilfefehlerLaesstBoxOffen();
    void eingabe_data();
    void eingabe();
    void eingabeHilfe();
    void dateiroutinen_data();
    void dateiroutinen();
    void kopierfortschritt();
};

// The style value packs several settings: a button set (0 to 5), a symbol (16, 32, 48, 64), a
// default-button choice (256, 512, 768), help (16384) and stay-on-top (4096). For example, row 291
// = 3 + 32 + 256 expects Ja Nein Abbrechen, symbol 32, default Nein and Escape Abbrechen.
void TestMeldung::modell_data()
{
    QTest::addColumn<int>("stil");
    QTest::addColumn<QList<int>>("antworten");
    QTest::addColumn<int>("symbol");
    QTest::addColumn<int>("standard");   // answer of the default button, 0 = Help
    QTest::addColumn<int>("flucht");     // answer of Escape, 0 = ignored
    QTest::addColumn<bool>("hilfe");
    QTest::addColumn<bool>("oben");

    QTest::newRow("0 OK") << 0 << QList<int>{Ok} << 0 << int(Ok) << int(Ok) << false << false;
    QTest::newRow("1 OK Abbrechen") << 1 << QList<int>{Ok, Abbrechen} << 0 << int(Ok) << int(Abbrechen) << false << false;
    // Sets without Abbrechen and with more than OK (2 and 4) expect Escape to be ignored, shown as
    // 0.
    QTest::newRow("2 Abbruch Wiederholen Ignorieren") << 2 << QList<int>{Abbruch, Wiederholen, Ignorieren} << 0 << int(Abbruch) << 0 << false << false;
    QTest::newRow("3 Ja Nein Abbrechen") << 3 << QList<int>{Ja, Nein, Abbrechen} << 0 << int(Ja) << int(Abbrechen) << false << false;
    QTest::newRow("4 Ja Nein") << 4 << QList<int>{Ja, Nein} << 0 << int(Ja) << 0 << false << false;
    QTest::newRow("5 Wiederholen Abbrechen") << 5 << QList<int>{Wiederholen, Abbrechen} << 0 << int(Wiederholen) << int(Abbrechen) << false << false;
    // An unknown set number and a negative style both fall back to the OK-only set.
    QTest::newRow("6 unbekannter Satz: OK") << 6 << QList<int>{Ok} << 0 << int(Ok) << int(Ok) << false << false;
    QTest::newRow("negativ: OK") << -1 << QList<int>{Ok} << 0 << int(Ok) << int(Ok) << false << false;
    QTest::newRow("16 kritisch") << 16 + 4 << QList<int>{Ja, Nein} << 16 << int(Ja) << 0 << false << false;
    QTest::newRow("32 Frage, 256 zweite") << 32 + 3 + 256 << QList<int>{Ja, Nein, Abbrechen} << 32 << int(Nein) << int(Abbrechen) << false << false;
    QTest::newRow("48 Ausrufezeichen, 512 dritte") << 48 + 3 + 512 << QList<int>{Ja, Nein, Abbrechen} << 48 << int(Abbrechen) << int(Abbrechen) << false << false;
    QTest::newRow("64 Information") << 64 << QList<int>{Ok} << 64 << int(Ok) << int(Ok) << false << false;
    // 80 is 64 + 16, yet the row expects no symbol at all rather than either one.
    QTest::newRow("80 kein Symbol") << 80 << QList<int>{Ok} << 0 << int(Ok) << int(Ok) << false << false;
    // 512 asks for the third button, but set 4 has only two, so the default falls back to the
    // first, Ja.
    QTest::newRow("512 hinter dem letzten: erste") << 4 + 512 << QList<int>{Ja, Nein} << 0 << int(Ja) << 0 << false << false;
    // With help added, Help becomes the third button, so 512 now picks Help, which is given as 0
    // because it yields no answer.
    QTest::newRow("512 mit Hilfe: Hilfe") << 4 + 512 + 16384 << QList<int>{Ja, Nein} << 0 << 0 << 0 << true << false;
    // 768 picks the fourth button; with help the fourth is Help, so the expected default is again
    // 0.
    QTest::newRow("768 vierte mit Hilfe") << 3 + 768 + 16384 << QList<int>{Ja, Nein, Abbrechen} << 0 << 0 << int(Abbrechen) << true << false;
    QTest::newRow("4096 systemmodal") << 1 + 4096 << QList<int>{Ok, Abbrechen} << 0 << int(Ok) << int(Abbrechen) << false << true;
    // 20480 is 16384 + 4096, so one value turns on both help and stay-on-top.
    QTest::newRow("20480 Hilfe und systemmodal") << 4 + 20480 << QList<int>{Ja, Nein} << 0 << int(Ja) << 0 << true << true;
    QTest::newRow("alles zusammen") << 3 + 32 + 256 + 4096 + 16384 << QList<int>{Ja, Nein, Abbrechen} << 32 << int(Nein) << int(Abbrechen) << true << true;
}

// Builds the model straight from the style number without showing any box, so this test covers
// only the decoding.
void TestMeldung::modell()
{
    QFETCH(int, stil);
    QFETCH(QList<int>, antworten);
    QFETCH(int, symbol);
    QFETCH(int, standard);
    QFETCH(int, flucht);
    QFETCH(bool, hilfe);
    QFETCH(bool, oben);

    const MeldungsModell modell(stil);
    QCOMPARE(modell.antworten(), antworten);
    QCOMPARE(modell.symbol(), symbol);
    // value_or(0) turns an empty optional into 0, matching the table's 0 for "Help is default" and
    // "Escape ignored".
    QCOMPARE(modell.standardAntwort().value_or(0), standard);
    QCOMPARE(modell.fluchtAntwort().value_or(0), flucht);
    QCOMPARE(modell.hilfeSchaltflaeche(), hilfe);
    QCOMPARE(modell.immerOben(), oben);
}

// Twips convert to pixels as twips * dpi / 1440. For example, 1500 * 96 / 1440 = 100, and 22 * 96
// / 1440 ≈ 1.47 rounds to 1, while 7 gives 0.47 and rounds to 0.
void TestMeldung::twips_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("dpi");
    QTest::addColumn<QPoint>("pixel");

    QTest::newRow("Ursprung") << 0.0 << 0.0 << 96.0 << QPoint(0, 0);
    QTest::newRow("ein Zoll bei 96") << 1440.0 << 2880.0 << 96.0 << QPoint(96, 192);
    QTest::newRow("ein Zoll bei 120") << 1440.0 << 720.0 << 120.0 << QPoint(120, 60);
    QTest::newRow("15 Twips je Pixel") << 1500.0 << 15.0 << 96.0 << QPoint(100, 1);
    QTest::newRow("gerundet") << 22.0 << 7.0 << 96.0 << QPoint(1, 0);
    QTest::newRow("negativ") << -1440.0 << -15.0 << 96.0 << QPoint(-96, -1);
    // Huge inputs are expected to be clamped to ±16777216 rather than overflow an int.
    QTest::newRow("riesig begrenzt") << 1e30 << -1e30 << 96.0 << QPoint(16777216, -16777216);
    // Both NaN and infinity are expected to give 0, not the clamp value.
    QTest::newRow("NaN und unendlich") << std::nan("") << std::numeric_limits<double>::infinity() << 96.0 << QPoint(0, 0);
}

void TestMeldung::twips()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, dpi);
    QFETCH(QPoint, pixel);
    // The same dpi is passed for both axes, so these rows do not test separate x and y
    // resolutions.
    QCOMPARE(twipsInPixel(x, y, dpi, dpi), pixel);
}

// Buttons are named "Command_" plus the answer name. Some styles add a symbol, help-free
// stay-on-top or other bits to show these do not change which buttons appear.
void TestMeldung::antwortPerKlick_data()
{
    QTest::addColumn<int>("stil");
    QTest::addColumn<QString>("knopf");
    QTest::addColumn<int>("antwort");

    QTest::newRow("OK") << 0 << "Command_Ok" << int(Ok);
    QTest::newRow("Abbrechen") << 1 << "Command_Abbrechen" << int(Abbrechen);
    QTest::newRow("Abbruch") << 2 << "Command_Abbruch" << int(Abbruch);
    QTest::newRow("Wiederholen") << 2 << "Command_Wiederholen" << int(Wiederholen);
    QTest::newRow("Ignorieren") << 2 + 48 << "Command_Ignorieren" << int(Ignorieren);
    QTest::newRow("Ja") << 3 << "Command_Ja" << int(Ja);
    QTest::newRow("Nein") << 4 + 4096 << "Command_Nein" << int(Nein);
    QTest::newRow("Wiederholen aus 5") << 5 + 16 << "Command_Wiederholen" << int(Wiederholen);
}

void TestMeldung::antwortPerKlick()
{
    QFETCH(int, stil);
    QFETCH(QString, knopf);
    QFETCH(int, antwort);

    const MeldungsModell modell(stil);
    wennModal([&](QWidget *box) {
        QList<QPushButton *> knoepfe = box->findChildren<QPushButton *>();
        // The box must have exactly as many push buttons as the model has answers, and every one
        // must carry an object name, because klicke finds buttons by name.
        QCOMPARE(knoepfe.size(), modell.antworten().size());
        for (int i = 0; i < knoepfe.size(); ++i)
            QVERIFY(!knoepfe.at(i)->objectName().isEmpty());
        klicke(box, knopf.toLatin1().constData());
    });
    MeldungsAnfrage anfrage;
    anfrage.text = QStringLiteral("Weiter?");
    anfrage.stil = stil;
    // zeigeMeldung blocks until the queued handler clicks; its return value is the clicked
    // button's answer.
    QCOMPARE(meldungsDienst()->zeigeMeldung(anfrage), antwort);
}

// Each row either lets a key or the close button answer, or shows that the key is ignored by
// clicking a button afterwards.
void TestMeldung::tastatur_data()
{
    QTest::addColumn<int>("stil");
    QTest::addColumn<int>("taste");      // 0: the window's close button
    QTest::addColumn<QString>("danach"); // empty: the key answers; else the key is ignored and this button answers
    QTest::addColumn<int>("antwort");

    QTest::newRow("Escape in OK") << 0 << int(Qt::Key_Escape) << "" << int(Ok);
    QTest::newRow("Escape in OK Abbrechen") << 1 << int(Qt::Key_Escape) << "" << int(Abbrechen);
    QTest::newRow("Escape in Ja Nein Abbrechen") << 3 << int(Qt::Key_Escape) << "" << int(Abbrechen);
    QTest::newRow("Escape in Wiederholen Abbrechen") << 5 << int(Qt::Key_Escape) << "" << int(Abbrechen);
    // Set 4 has no cancel answer, so Escape must leave the box open; clicking Ja then ends it.
    QTest::newRow("Escape in Ja Nein ignoriert") << 4 << int(Qt::Key_Escape) << "Command_Ja" << int(Ja);
    QTest::newRow("Escape in Abbruch ignoriert") << 2 << int(Qt::Key_Escape) << "Command_Abbruch" << int(Abbruch);
    // Closing the window gives the same answer as Escape would in that set.
    QTest::newRow("Schliessen in OK Abbrechen") << 1 << 0 << "" << int(Abbrechen);
    QTest::newRow("Schliessen in Ja Nein ignoriert") << 4 << 0 << "Command_Nein" << int(Nein);
    QTest::newRow("Enter nimmt die erste") << 3 << int(Qt::Key_Return) << "" << int(Ja);
    // Enter triggers the default button, which 256 moves to the second button, Nein.
    QTest::newRow("Enter nimmt die zweite (256)") << 3 + 256 << int(Qt::Key_Return) << "" << int(Nein);
    QTest::newRow("Enter nimmt die dritte (512)") << 2 + 512 << int(Qt::Key_Return) << "" << int(Ignorieren);
}

void TestMeldung::tastatur()
{
    QFETCH(int, stil);
    QFETCH(int, taste);
    QFETCH(QString, danach);
    QFETCH(int, antwort);

    bool blieb = false;
    wennModal([&](QWidget *box) {
        // close() delivers a close event as the window's close button would.
        if (taste == 0)
            box->close();
        else
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key(taste));
        if (!danach.isEmpty()) {
            // Visibility is taken after the key and before the click, so it proves the key alone
            // did not close the box.
            blieb = box->isVisible();
            klicke(box, danach.toLatin1().constData());
        }
    });
    MeldungsAnfrage anfrage;
    anfrage.text = QStringLiteral("Taste");
    anfrage.stil = stil;
    QCOMPARE(meldungsDienst()->zeigeMeldung(anfrage), antwort);
    if (!danach.isEmpty())
        QVERIFY(blieb);
}

// Shows three boxes in turn; each wennModal is queued just before the zeigeMeldung it belongs to.
void TestMeldung::titelUndText()
{
    QString titel, text;
    Qt::WindowFlags flaggen;
    bool modal = false;
    wennModal([&](QWidget *box) {
        titel = box->windowTitle();
        auto *label = box->findChild<QLabel *>(QStringLiteral("Label_Text"));
        QVERIFY(label);
        text = label->text();
        QVERIFY(box->findChild<QLabel *>(QStringLiteral("Label_Symbol")));
        flaggen = box->windowFlags();
        modal = box->windowModality() == Qt::ApplicationModal;
        klicke(box, "Command_Ok");
    });
    MeldungsAnfrage anfrage;
    // The label text must equal the request verbatim, tags included.
    anfrage.text = QStringLiteral("<b>Kein</b> Markup");
    // Information symbol plus 4096 must give a symbol label, the stay-on-top window flag and
    // application modality.
    anfrage.stil = 64 + 4096;
    QCOMPARE(meldungsDienst()->zeigeMeldung(anfrage), int(Ok));
    QCOMPARE(titel, QStringLiteral("Prüfprogramm"));
    QCOMPARE(text, anfrage.text);
    QVERIFY(flaggen.testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(modal);

    wennModal([&](QWidget *box) {
        titel = box->windowTitle();
        QVERIFY(!box->findChild<QLabel *>(QStringLiteral("Label_Symbol")));
        flaggen = box->windowFlags();
        klicke(box, "Command_Ok");
    });
    anfrage.titel = QStringLiteral("Eigener Titel");
    // Style 0 has no symbol and no 4096, so the symbol label and the stay-on-top flag must both be
    // absent; the title now comes from the request.
    anfrage.stil = 0;
    QCOMPARE(meldungsDienst()->zeigeMeldung(anfrage), int(Ok));
    QCOMPARE(titel, QStringLiteral("Eigener Titel"));
    QVERIFY(!flaggen.testFlag(Qt::WindowStaysOnTopHint));

    // Texts from the language file break lines with CR LF.
    wennModal([&](QWidget *box) {
        text = box->findChild<QLabel *>(QStringLiteral("Label_Text"))->text();
        klicke(box, "Command_Ok");
    });
    // CR LF, a lone CR and a lone LF must all become a single LF.
    anfrage.text = QStringLiteral("Zeile 1\r\nZeile 2\rZeile 3\nZeile 4");
    QCOMPARE(meldungsDienst()->zeigeMeldung(anfrage), int(Ok));
    QCOMPARE(text, QStringLiteral("Zeile 1\nZeile 2\nZeile 3\nZeile 4"));
}

// Style 4 + 20480 gives Ja Nein with Help and stay-on-top. Help must call the request's callback
// with its file and number and leave the box open.
void TestMeldung::hilfeBleibtOffen()
{
    QList<QPair<QString, qint32>> aufrufe;
    bool offenNachHilfe = false;
    wennModal([&](QWidget *box) {
        klicke(box, "Command_Hilfe");
        // The box must still be the active modal widget, not merely visible, so the help call did
        // not start another modal box.
        offenNachHilfe = box->isVisible() && QApplication::activeModalWidget() == box;
        klicke(box, "Command_Nein");
    });
    MeldungsAnfrage anfrage;
    anfrage.text = QStringLiteral("Mit Hilfe");
    anfrage.stil = 4 + 20480;
    anfrage.hilfeDatei = QStringLiteral("/pfad/Demo1.qch");
    anfrage.hilfeNr = 1200;
    anfrage.hilfe = [&](const QString &datei, qint32 nummer) { aufrufe.append({datei, nummer}); };
    QCOMPARE(meldungsDienst()->zeigeMeldung(anfrage), int(Nein));
    QVERIFY(offenNachHilfe);
    // Exactly one call, so a help click does not also trigger a second handler.
    QCOMPARE(aufrufe.size(), 1);
    QCOMPARE(aufrufe.first().first, anfrage.hilfeDatei);
    QCOMPARE(aufrufe.first().second, 1200);
}

// The help callback throws, and the box must show the error in a separate box while staying open
// itself.
void TestMeldung::hilfefehlerLaesstBoxOffen()
{
    QString fehlertext;
    bool offen = false;
    wennModal([&](QWidget *box) {
        // The help error comes up in a box of its own above this one.
        wennModal([&](QWidget *hinweis) {
            QCOMPARE(hinweis->objectName(), QStringLiteral("Hilfefehler"));
            fehlertext = hinweis->findChild<QLabel *>(QStringLiteral("Label_Text"))->text();
            klicke(hinweis, "Command_Ok");
        });
        klicke(box, "Command_Hilfe");
        offen = box->isVisible();
        klicke(box, "Command_Ok");
    });
    MeldungsAnfrage anfrage;
    anfrage.text = QStringLiteral("Hilfe fehlt");
    // 16384 alone gives OK plus Help; no help file is set, so only the number reaches the
    // callback.
    anfrage.stil = 16384;
    anfrage.hilfeNr = 5;
    anfrage.hilfe = [](const QString &, qint32) {
        throw Tervani::Fehler(Tervani::Hilfefehler, QStringLiteral("Die Hilfedatei fehlt."));
    };
    QCOMPARE(meldungsDienst()->zeigeMeldung(anfrage), int(Ok));
    QVERIFY(offen);
    QCOMPARE(fehlertext, QStringLiteral("Die Hilfedatei fehlt."));
}

// x and y are the box position in twips; tippen is typed into the field before the click.
void TestMeldung::eingabe_data()
{
    QTest::addColumn<QString>("knopf");
    QTest::addColumn<QString>("tippen");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<bool>("bestaetigt");
    QTest::addColumn<QString>("ergebnis");

    QTest::newRow("Vorschlag bestätigt") << "Command_Ok" << "" << 0.0 << 0.0 << true << "Vorschlag";
    QTest::newRow("ersetzt und bestätigt") << "Command_Ok" << "Neuer Text" << 1440.0 << 720.0 << true << "Neuer Text";
    // The proposal starts selected, so a single backspace clears it and confirming returns an
    // empty string, not nullopt.
    QTest::newRow("leer bestätigt") << "Command_Ok" << "\b" << 300.0 << 3000.0 << true << "";
    // Cancelling yields no value even though text was typed.
    QTest::newRow("abgebrochen") << "Command_Abbrechen" << "Neu" << 0.0 << 0.0 << false << "";
}

void TestMeldung::eingabe()
{
    QFETCH(QString, knopf);
    QFETCH(QString, tippen);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(bool, bestaetigt);
    QFETCH(QString, ergebnis);

    QPoint lage;
    QString prompt, titel, vorschlag;
    // Starts as true, so if the handler never runs the later check on the help button fails as
    // well.
    bool mitHilfe = true;
    wennModal([&](QWidget *box) {
        lage = box->pos();
        prompt = box->findChild<QLabel *>(QStringLiteral("Label_Prompt"))->text();
        titel = box->windowTitle();
        mitHilfe = box->findChild<QPushButton *>(QStringLiteral("Command_Hilfe")) != nullptr;
        auto *feld = box->findChild<QLineEdit *>(QStringLiteral("Text_Eingabe"));
        QVERIFY(feld);
        vorschlag = feld->text();
        if (!tippen.isEmpty())
            QTest::keyClicks(feld, tippen);   // the proposal is selected, typing replaces it
        klicke(box, knopf.toLatin1().constData());
    });
    EingabeAnfrage anfrage;
    anfrage.prompt = QStringLiteral("Ihr Name:");
    anfrage.titel = QStringLiteral("Frage");
    anfrage.vorschlag = QStringLiteral("Vorschlag");
    anfrage.xTwips = x;
    anfrage.yTwips = y;
    // nullopt means cancelled; a value, even an empty one, means confirmed.
    const std::optional<QString> antwort = meldungsDienst()->zeigeEingabe(anfrage);
    QCOMPARE(antwort.has_value(), bestaetigt);
    if (bestaetigt)
        QCOMPARE(*antwort, ergebnis);
    QCOMPARE(prompt, anfrage.prompt);
    QCOMPARE(titel, anfrage.titel);
    QCOMPARE(vorschlag, anfrage.vorschlag);
    // The request sets no help callback, so the input box must have no Help button.
    QVERIFY(!mitHilfe);
    // The box must sit at the primary screen's top-left corner offset by the twips converted with
    // that screen's logical DPI per axis.
    QScreen *bildschirm = QGuiApplication::primaryScreen();
    QCOMPARE(lage, bildschirm->geometry().topLeft()
                       + twipsInPixel(x, y, bildschirm->logicalDotsPerInchX(),
                                      bildschirm->logicalDotsPerInchY()));
}

// Setting a help callback adds a Help button to the input box; Escape in the field then cancels
// it.
void TestMeldung::eingabeHilfe()
{
    QList<qint32> aufrufe;
    QString titel;
    bool offen = false;
    wennModal([&](QWidget *box) {
        titel = box->windowTitle();
        klicke(box, "Command_Hilfe");
        offen = box->isVisible();
        // Escape sent to the line edit must cancel the box, so the result is nullopt.
        QTest::keyClick(box->findChild<QLineEdit *>(QStringLiteral("Text_Eingabe")), Qt::Key_Escape);
    });
    EingabeAnfrage anfrage;
    anfrage.prompt = QStringLiteral("Wert:");
    anfrage.hilfeDatei = QStringLiteral("Demo1.qch");
    anfrage.hilfeNr = 1300;
    anfrage.hilfe = [&](const QString &, qint32 nummer) { aufrufe.append(nummer); };
    QCOMPARE(meldungsDienst()->zeigeEingabe(anfrage), std::nullopt);
    QVERIFY(offen);
    QCOMPARE(aufrufe, QList<qint32>{1300});
    // No title is set in the request, so the application name must appear.
    QCOMPARE(titel, QStringLiteral("Prüfprogramm"));
}

namespace {

// Records the boxes and answers each with a fixed answer.
class Rekorder final : public MeldungsDienst
{
public:
    // Registers itself as the dialog service for as long as it lives; the destructor clears that
    // registration, so its scope limits the interception to one test row.
    explicit Rekorder(int antwort) : m_antwort(antwort) { setzeMeldungsDienst(this); }
    ~Rekorder() override { setzeMeldungsDienst(nullptr); }
    int zeigeMeldung(const MeldungsAnfrage &anfrage) override
    {
        // Keeps each request so the test can check how many boxes came up and with what style and
        // title.
        boxen.append(anfrage);
        return m_antwort;
    }
    // Input requests are not expected here and are answered as cancelled.
    std::optional<QString> zeigeEingabe(const EingabeAnfrage &) override { return std::nullopt; }
    QList<MeldungsAnfrage> boxen;

private:
    int m_antwort;
};

} // namespace

void TestMeldung::dateiroutinen_data()
{
    QTest::addColumn<QString>("aufruf");    // loeschen, kopieren
    QTest::addColumn<int>("antwort");
    QTest::addColumn<bool>("ergebnis");
    QTest::addColumn<int>("stil");

    // Deleting expects one Ja Nein question; only Ja reports success, and Nein and Abbrechen both
    // leave the file.
    QTest::newRow("loeschen, Ja") << "loeschen" << int(Ja) << true << int(JaNein + Frage);
    QTest::newRow("loeschen, Nein") << "loeschen" << int(Nein) << false << int(JaNein + Frage);
    QTest::newRow("loeschen, Abbrechen") << "loeschen" << int(Abbrechen) << false << int(JaNein + Frage);
    // Copying from a missing source expects one OK-only failure box with the critical symbol and a
    // false result.
    QTest::newRow("kopieren, Quelle fehlt") << "kopieren" << int(Ok) << false << int(NurOk + Kritisch);
}

// The shared file routines reach the boxes of this folder wherever it is
// linked in: a question with Yes and No, a failure with OK.
void TestMeldung::dateiroutinen()
{
    QFETCH(QString, aufruf);
    QFETCH(int, antwort);
    QFETCH(bool, ergebnis);
    QFETCH(int, stil);

    // The temporary folder is removed with its contents when it goes out of scope.
    QTemporaryDir ordner;
    QVERIFY(ordner.isValid());
    const QString pfad = ordner.filePath(QStringLiteral("Weg.txt"));
    // An empty file is created so the delete has a real target whose existence can be checked
    // afterwards.
    QFile datei(pfad);
    QVERIFY(datei.open(QIODevice::WriteOnly));
    datei.close();

    Rekorder rekorder(antwort);
    if (aufruf == u"loeschen") {
        QCOMPARE(Library::LoescheDatei(pfad, false, true), ergebnis);
        // The file must be gone exactly when the call reports success.
        QCOMPARE(QFileInfo::exists(pfad), !ergebnis);
    } else {
        // The source name is never created, which forces the failure box.
        QCOMPARE(Library::KopiereDatei(ordner.filePath(QStringLiteral("fehlt.txt")), pfad, true, false, false),
                 ergebnis);
    }
    // Exactly one box per call, with an empty title so the service's default title applies.
    QCOMPARE(rekorder.boxen.size(), 1);
    QCOMPARE(rekorder.boxen[0].stil, stil);
    QVERIFY(rekorder.boxen[0].titel.isEmpty());
}

// The progress display of a copy is a Fenmar progress dialog whose Cancel
// button stops the copy.
void TestMeldung::kopierfortschritt()
{
    // The file routines must use the Qt-based dialog set here; the copy is started with a total of
    // 1000.
    QCOMPARE(Library::dateiDialoge(), qtDateiDialoge());
    std::unique_ptr<Library::KopierFortschritt> fortschritt =
        Library::dateiDialoge()->beginneKopie(QStringLiteral("Kopiere \u201Ea.bin\u201C"), 1000);
    QVERIFY(fortschritt);
    // The lambda returns QWidget * on both paths so they share one type; qobject_cast then gives
    // null if the found widget is not a progress dialog.
    auto *dialog = qobject_cast<QProgressDialog *>([] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == u"Kopierfortschritt")
                return w;
        return static_cast<QWidget *>(nullptr);
    }());
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Fenmar"));
    // While not cancelled, weiter must return true and move the dialog's value to the given
    // position.
    QVERIFY(fortschritt->weiter(500));
    QCOMPARE(dialog->value(), 500);
    dialog->cancel();
    // After cancel() on the dialog, the next weiter must return false.
    QVERIFY(!fortschritt->weiter(600));
    fortschritt.reset();
}

// Expands to a main function that creates the application object and runs every private slot above
// in declaration order.
QTEST_MAIN(TestMeldung)
#include "tst_meldung.moc"
