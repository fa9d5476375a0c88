// The translator's mode on real widgets (offscreen): Ctrl+Shift+F12 or the
// context menu over a label, a tab, a column header, a menu entry, a tool
// tip and the library's own message and input boxes opens the editor of the
// row that gave the text; off by default, and no member answers otherwise.

#include "spr.h"
#include "lexaro/store/sprachdatei.h"
#include "lexaro/uebersetzermodus/editordialog_p.h"
#include "lexaro/uebersetzermodus/modus_p.h"
#include "tools/sprachdatei/sprachdateibauer.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

namespace {

// Lists the top-level editor dialogs that are visible, so dialogs already closed are not counted.
QList<Lexaro::EditorDialog *> editoren()
{
    QList<Lexaro::EditorDialog *> liste;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *e = qobject_cast<Lexaro::EditorDialog *>(w); e && e->isVisible())
            liste << e;
    }
    return liste;
}

// Joins the four parts of a row's place, for example "Bildschirm|frmHaupt|LABEL1|Caption", so a
// data row can compare one string.
QString ortText(const Lexaro::ZeilenOrt &o)
{
    return QStringList{o.tabelle, o.gruppe, o.id, o.feld}.join('|');
}

// Closes every visible editor, then flushes deferred deletions, so dialogs deleted on close are
// gone before the next count.
void schliesseEditoren()
{
    for (auto *e : editoren())
        e->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A main window named frmHaupt holding a label, two tabs, a tree with two header columns, an OK
// button and the menu Datei with Öffnen. initTestCase gives the rows their texts under the ids
// LABEL1, TAB1--1--, LISTVIEW1--2-- and MNUOEFFNEN.
struct Fenster {
    QMainWindow haupt;
    QLabel *label;
    QTabWidget *reiter;
    QTreeWidget *liste;
    QMenu *datei;
    QAction *oeffnen;
    QPushButton *ok;

    Fenster()
    {
        haupt.setObjectName("frmHaupt");
        haupt.setWindowTitle("Haupt");
        auto *mitte = new QWidget(&haupt);
        auto *l = new QVBoxLayout(mitte);
        label = new QLabel("Name", mitte);
        label->setObjectName("Label1");
        label->setToolTip("Der Name");
        reiter = new QTabWidget(mitte);
        reiter->setObjectName("Tab1");
        reiter->addTab(new QWidget, "Seite");
        reiter->addTab(new QWidget, "Zweite");
        liste = new QTreeWidget(mitte);
        liste->setObjectName("ListView1");
        liste->setHeaderLabels({"Name", "Ort"});
        // The button's text "OK" is looked up in the general command row OK of the
        // CommandAllgemein group.
        ok = new QPushButton("OK", mitte);
        ok->setObjectName("Command_OK");
        l->addWidget(label);
        l->addWidget(reiter);
        l->addWidget(liste);
        l->addWidget(ok);
        haupt.setCentralWidget(mitte);
        datei = haupt.menuBar()->addMenu("Datei");
        datei->setObjectName("mnuDatei");
        oeffnen = datei->addAction(QString::fromUtf8("Öffnen"));
        oeffnen->setObjectName("mnuOeffnen");
        // Gives every widget room, so the points that taste works out fall on them.
        haupt.resize(500, 400);
    }
};

} // namespace

class TestModus : public QObject
{
    Q_OBJECT

    QTemporaryDir m_ordner;
    QString m_pfad;

    // Writes Mit.ini or Ohne.ini afresh on each call; only Mit.ini gets the Uebersetzen=1 line.
    QString ini(bool uebersetzen)
    {
        const QString pfad = m_ordner.filePath(uebersetzen ? "Mit.ini" : "Ohne.ini");
        QFile f(pfad);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("INI");
        f.write(QString("[Sprache]\nPfad=%1\nName=Test\nAktualisieren=1\n%2")
                    .arg(m_ordner.path(), uebersetzen ? "Uebersetzen=1\n" : "")
                    .toUtf8());
        return pfad;
    }

private slots:
    // The store is built once for all tests; cleanup closes it after each test, but the file
    // stays.
    void initTestCase()
    {
        m_pfad = m_ordner.filePath("TestSpr.MDB");
        Tervani::SprachdateiBauer bauer(m_pfad);
        bauer.bildschirm("frmHaupt", "LABEL1", {"Name", "Nom"}, {"Der Name", "Le nom"});
        bauer.bildschirm("frmHaupt", "TAB1--1--", {"Zweite", "Seconde"});
        bauer.bildschirm("frmHaupt", "LISTVIEW1--2--", {"Ort", "Lieu"});
        bauer.bildschirm("frmHaupt", "MNUOEFFNEN", {QString::fromUtf8("Öffnen"), "Ouvrir"});
        bauer.text("CommandAllgemein", "OK", {"OK", "D'accord"});
        bauer.meldung("MSG", "200", {"Wirklich?", "Vraiment ?"});
        bauer.speichern();
    }
    // Closes editors that a test left open before the store is closed.
    void cleanup()
    {
        schliesseEditoren();
        Lexaro::SchliesseSprachdatei();
    }

    // Off by default; the INI switch and the member turn it on and off.
    void schalter()
    {
        Spr spr;
        QVERIFY(!spr.sUebersetzerModus());
        spr.sInit(2, nullptr, ini(false));
        QVERIFY(!spr.sUebersetzerModus());
        spr.sInit(2, nullptr, ini(true));
        QVERIFY(spr.sUebersetzerModus());
        // setProperty answers true only when sUebersetzerModus is a declared, writable property.
        QVERIFY(spr.setProperty("sUebersetzerModus", false));
        QVERIFY(!spr.sUebersetzerModus());
        spr.setSUebersetzerModus(true);
        QVERIFY(spr.sUebersetzerModus());
    }

    // The key combination over each kind of text.
    void taste_data()
    {
        QTest::addColumn<int>("wo");
        QTest::addColumn<QString>("ort");
        QTest::newRow("Beschriftung") << 0 << "Bildschirm|frmHaupt|LABEL1|Caption";
        QTest::newRow("Registerkarte") << 1 << "Bildschirm|frmHaupt|TAB1--1--|Caption";
        QTest::newRow("Spaltenkopf") << 2 << "Bildschirm|frmHaupt|LISTVIEW1--2--|Caption";
        QTest::newRow("Menüeintrag") << 3 << "Bildschirm|frmHaupt|MNUOEFFNEN|Caption";
        QTest::newRow("Tooltip") << 4 << "Bildschirm|frmHaupt|LABEL1|Tooltip";
        QTest::newRow("allgemeiner Befehl") << 5 << "Texte|CommandAllgemein|OK|Text";
        QTest::newRow("Fenstertitel") << 6 << "Bildschirm|frmHaupt|FormName|Caption";
        QTest::newRow("offenes Menü über einer Beschriftung") << 7 << "Bildschirm|frmHaupt|MNUOEFFNEN|Caption";
    }
    void taste()
    {
        QFETCH(int, wo);
        Fenster f;
        Spr spr;
        // The mode is turned on through the INI, not through the member.
        spr.sInit(2, nullptr, ini(true));
        spr.sForm(&f.haupt);
        f.haupt.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.haupt));
        // The walk has already translated the label when the key is pressed.
        QCOMPARE(f.label->text(), QString("Nom"));

        QWidget *ziel = nullptr;
        QPoint punkt;
        // Picks the widget that takes the key and the point inside it that the mouse moves over.
        switch (wo) {
        case 0:
        case 4:
            ziel = f.label;
            punkt = f.label->rect().center();
            break;
        case 1:
            ziel = f.reiter->tabBar();
            // The centre of tab 1, "Zweite".
            punkt = f.reiter->tabBar()->tabRect(1).center();
            break;
        case 2:
            ziel = f.liste->header();
            // Five pixels into section 1, "Ort", at half the header's height.
            punkt = QPoint(f.liste->header()->sectionViewportPosition(1) + 5, f.liste->header()->height() / 2);
            break;
        case 3:
            // The menu must be exposed before its action geometry is used.
            f.datei->popup(f.haupt.mapToGlobal(QPoint(10, 10)));
            QVERIFY(QTest::qWaitForWindowExposed(f.datei));
            ziel = f.datei;
            punkt = f.datei->actionGeometry(f.oeffnen).center();
            break;
        case 5:
            ziel = f.ok;
            punkt = f.ok->rect().center();
            break;
        case 6:
            ziel = f.haupt.centralWidget();
            // A corner of the central widget, over no control, so the expected row is the window
            // title.
            punkt = QPoint(1, 1);
            break;
        case 7: {
            // The cursor rests over the label; the menu opens under it with its entry where the cursor is, so the
            // last move the window system reported was over the label.
            const QPoint global = f.label->mapToGlobal(f.label->rect().center());
            QCursor::setPos(global);
            QTRY_COMPARE(QApplication::widgetAt(global), static_cast<QWidget *>(f.label));
            // Polishing first gives actionGeometry the menu's final size before the popup is
            // placed.
            f.datei->ensurePolished();
            // Places the menu so that the centre of Öffnen lies under the cursor.
            f.datei->popup(global - f.datei->actionGeometry(f.oeffnen).center());
            QVERIFY(QTest::qWaitForWindowExposed(f.datei));
            f.datei->setActiveAction(f.oeffnen);
            // The cursor is now over the menu, although the last reported move was over the label.
            QCOMPARE(QApplication::widgetAt(QCursor::pos()), static_cast<QWidget *>(f.datei));
            ziel = f.datei;
            break;
        }
        }
        // Moved over the window that shows the widget, as the window system reports it.
        if (wo != 7)
            QTest::mouseMove(ziel->window()->windowHandle(), ziel->mapTo(ziel->window(), punkt));
        // With the tooltip showing, the key is expected to name the tooltip row, not the caption.
        if (wo == 4) {
            QToolTip::showText(f.label->mapToGlobal(punkt), f.label->toolTip(), f.label);
            QTRY_VERIFY(QToolTip::isVisible());
        }
        QTest::keyClick(ziel, Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
        // The tooltip and the menu are hidden so they do not stay open into later tests.
        QToolTip::hideText();
        f.datei->hide();
        // The key opened exactly one editor, for a row that exists.
        QCOMPARE(editoren().size(), 1);
        QTEST(ortText(editoren().first()->modell().ort()), "ort");
        QVERIFY(editoren().first()->modell().gefunden());
    }

    // The context menu offers the editor over a walked control, and the host's own menu one entry away.
    void kontextmenue()
    {
        Fenster f;
        bool eigenesMenue = false;
        // The host asks for its own menu through customContextMenuRequested, which sets
        // `eigenesMenue`.
        f.label->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(f.label, &QWidget::customContextMenuRequested, this, [&] { eigenesMenue = true; });
        Spr spr;
        spr.sInit(2, nullptr, ini(true));
        spr.sForm(&f.haupt);
        f.haupt.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.haupt));
        // Sends a mouse context-menu event at (2, 2) of the label and returns the translator's
        // menu, or null when none was made.
        auto menue = [&] {
            QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(2, 2), f.label->mapToGlobal(QPoint(2, 2)));
            QCoreApplication::sendEvent(f.label, &e);
            return f.label->findChild<QMenu *>("mnuUebersetzer");
        };
        QMenu *m = menue();
        QVERIFY(m);
        // While the translator's menu is offered, the host's handler has not run.
        QVERIFY(!eigenesMenue);
        m->findChild<QAction *>("mnuTextUebersetzen")->trigger();
        m->close();
        QCOMPARE(editoren().size(), 1);
        QCOMPARE(ortText(editoren().first()->modell().ort()), QString("Bildschirm|frmHaupt|LABEL1|Caption"));
        schliesseEditoren();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        m = menue();
        QVERIFY(m);
        // The second entry passes the request on to the host and opens no editor.
        m->findChild<QAction *>("mnuProgrammmenue")->trigger();
        QVERIFY(eigenesMenue);
        QVERIFY(editoren().isEmpty());
        m->close();

        // With the mode off, the host's menu comes at once.
        eigenesMenue = false;
        spr.setSUebersetzerModus(false);
        // Flushes deferred deletions, so findChild cannot find a menu left from before.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!menue());
        QVERIFY(eigenesMenue);
    }

    // Over the library's own message and input boxes: the message's row.
    void meldungsboxen_data()
    {
        QTest::addColumn<bool>("eingabe");
        QTest::newRow("Meldung") << false;
        QTest::newRow("Eingabe") << true;
    }
    void meldungsboxen()
    {
        QFETCH(bool, eingabe);
        Spr spr;
        spr.sInit(2, nullptr, ini(true));
        QString gefunden;
        // The box is modal and blocks inside sMsgBox or sInputBox, so the checks run from a timer
        // inside the box's event loop. Escape then closes the box so the call returns.
        QTimer::singleShot(0, this, [&] {
            QTRY_VERIFY(QApplication::activeModalWidget());
            QWidget *box = QApplication::activeModalWidget();
            QTest::keyClick(box, Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
            if (!editoren().isEmpty())
                gefunden = ortText(editoren().first()->modell().ort());
            schliesseEditoren();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        // Both boxes show message 200, whose row is Meldung|MSG|200|Text.
        if (eingabe)
            spr.sInputBox(200, "Wirklich?");
        else
            spr.sMsgBox(200, "Wirklich?", 1);
        QCOMPARE(gefunden, QString("Meldung|MSG|200|Text"));
    }

    // The mode changes no member's answer and nothing a walk writes.
    void keineAndereAntwort()
    {
        QStringList mit, ohne;
        // Builds the same window with the mode off and on and collects what the walk and the
        // members answer; the two lists must match item by item.
        for (bool modus : {false, true}) {
            Fenster f;
            Spr spr;
            spr.sInit(2, nullptr, ini(modus));
            QCOMPARE(spr.sUebersetzerModus(), modus);
            spr.sForm(&f.haupt);
            (modus ? mit : ohne) << f.label->text() << f.label->toolTip() << f.reiter->tabText(1)
                                 << f.liste->headerItem()->text(1) << f.oeffnen->text() << f.ok->text()
                                 << spr.sText(200, "Wirklich?", "MSG") << spr.sGibSpracheText(2);
            // Closes the store so the second round opens it afresh from its INI.
            Lexaro::SchliesseSprachdatei();
        }
        QCOMPARE(mit, ohne);
    }
};

// A QApplication, because the tests show real widgets, menus and tooltips.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestModus test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_modus.moc"
