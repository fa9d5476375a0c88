// The host control interface: the Qt adapter's table of classes and
// properties, its collections, its memory of design texts, the list
// operations, and the in-memory double.

#include "platform/steuerelement/attrappe.h"
#include "platform/steuerelement/beschriftungsmarke.h"
#include "platform/steuerelement/gedaechtnis_p.h"
#include "platform/steuerelement/qtsteuerelement.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

using Steuerelement::Fehlt;
using Steuerelement::FuerQObject;

namespace {

// A date control of a host: it declares the date settings as properties.
class HostDatum : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString DatumFormat MEMBER datumFormat)
public:
    // Backs the DatumFormat property through MEMBER, so a write through the adapter is stored here
    // unchanged. datumseinstellungen expects "MM.YYYY" to arrive exactly as written, while a
    // QDateEdit gets a converted format.
    QString datumFormat;
};

// One object of the named kind, a child of `form` (itself for the window kinds).
QObject *erzeuge(const QString &art, QWidget *form)
{
    // Each kind gets a known text, so typUndCaption can compare the caption with its table. An
    // unknown kind gives nullptr, which the callers catch with QVERIFY before they use the object.
    if (art == "QPushButton") return new QPushButton("Speichern", form);
    if (art == "QToolButton") { auto *k = new QToolButton(form); k->setText("Neu"); return k; }
    if (art == "QCheckBox") return new QCheckBox("Groß", form);
    if (art == "QRadioButton") return new QRadioButton("Alle", form);
    if (art == "QLabel") return new QLabel("Datum:", form);
    // A label that holds a pixmap and no text must report IMAGE and have no Caption. Any non-empty
    // pixmap serves here; its size and colour play no part in the checks.
    if (art == "QLabel mit Bild") { QPixmap bild(4, 4); bild.fill(Qt::red); auto *l = new QLabel(form); l->setPixmap(bild); return l; }
    if (art == "QLineEdit") return new QLineEdit("Text", form);
    if (art == "QPlainTextEdit") return new QPlainTextEdit("Text", form);
    if (art == "QComboBox") return new QComboBox(form);
    if (art == "QListWidget") return new QListWidget(form);
    if (art == "QListView") return new QListView(form);
    if (art == "QGroupBox") return new QGroupBox("Optionen", form);
    if (art == "QMenu") return new QMenu("Datei", form);
    if (art == "QAction") return new QAction("Öffnen", form);
    // A separator action carries no text. typUndCaption expects its caption to read "-" and skips
    // the write check for it.
    if (art == "Trennstrich") { auto *a = new QAction(form); a->setSeparator(true); return a; }
    if (art == "QTabWidget") return new QTabWidget(form);
    if (art == "QToolBar") return new QToolBar("Werkzeuge", form);
    if (art == "QTreeWidget") return new QTreeWidget(form);
    if (art == "QTableView") return new QTableView(form);
    if (art == "QDateEdit") return new QDateEdit(form);
    if (art == "QFrame") return new QFrame(form);
    if (art == "QProgressBar") return new QProgressBar(form);
    if (art == "QDialog") { auto *d = new QDialog(form); d->setWindowTitle("Einstellungen"); return d; }
    // Qt::Window makes these widgets top-level windows even though they have a parent. The adapter
    // must therefore count them as forms and map Caption to windowTitle.
    if (art == "QMainWindow") { auto *m = new QMainWindow(form, Qt::Window); m->setWindowTitle("Kunden"); return m; }
    if (art == "QWidget als Fenster") { auto *w = new QWidget(form, Qt::Window); w->setWindowTitle("Liste"); return w; }
    return nullptr;
}

} // namespace

// A button whose own "text" property shows a prefix: its caption is that property.
class PraefixKnopf : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(QString text READ anzeige WRITE setzeAnzeige)
public:
    using QPushButton::QPushButton;
    // Drops the two characters of the "» " prefix that setzeAnzeige adds, so reading the property
    // gives back exactly what was written.
    QString anzeige() const { return QPushButton::text().mid(2); }
    // The only way to change the visible text through the property: a Caption write must come
    // through here and gain the prefix on screen.
    void setzeAnzeige(const QString &text) { QPushButton::setText(QStringLiteral("» ") + text); }
};

// A host control whose caption getter throws what is no std::exception.
class WerfenderText : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
public:
    using QWidget::QWidget;
    // Throws an int, which is no std::exception. getterWirftFremdes checks that LiesAngaben drops
    // Caption instead of letting this throw escape.
    QString text() const { throw 42; }
    // Accepts and discards the value, so only the read side fails.
    void setText(const QString &) {}
};

// Qt Test fixture: each private slot is a test. QTest runs a slot named x once for every row of
// its x_data slot, and the row values are taken with QFETCH and QTEST.
class TestSteuerelement : public QObject
{
    Q_OBJECT

private slots:
    // Pairs each kind that erzeuge builds with the type name and form flag the adapter must
    // report, and with the caption it must read.
    void typUndCaption_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<QString>("typ");
        QTest::addColumn<bool>("formular");
        QTest::addColumn<QVariant>("caption");   // invalid: Caption fails

        QTest::newRow("Druckknopf") << "QPushButton" << "COMMANDBUTTON" << false << QVariant("Speichern");
        QTest::newRow("Werkzeugknopf") << "QToolButton" << "COMMANDBUTTON" << false << QVariant("Neu");
        QTest::newRow("Kontrollkästchen") << "QCheckBox" << "CHECKBOX" << false << QVariant("Groß");
        QTest::newRow("Optionsfeld") << "QRadioButton" << "OPTIONBUTTON" << false << QVariant("Alle");
        QTest::newRow("Beschriftung") << "QLabel" << "LABEL" << false << QVariant("Datum:");
        // With a pixmap the label counts as IMAGE, not LABEL, and it has no caption to read.
        QTest::newRow("Beschriftung mit Bild") << "QLabel mit Bild" << "IMAGE" << false << QVariant();
        QTest::newRow("Zeile") << "QLineEdit" << "TEXTBOX" << false << QVariant();
        QTest::newRow("Textfeld") << "QPlainTextEdit" << "TEXTBOX" << false << QVariant();
        QTest::newRow("Kombinationsfeld") << "QComboBox" << "COMBOBOX" << false << QVariant();
        QTest::newRow("Listenfeld") << "QListWidget" << "LISTBOX" << false << QVariant();
        QTest::newRow("Listenansicht") << "QListView" << "LISTBOX" << false << QVariant();
        QTest::newRow("Gruppe") << "QGroupBox" << "FRAME" << false << QVariant("Optionen");
        QTest::newRow("Menü") << "QMenu" << "MENU" << false << QVariant("Datei");
        QTest::newRow("Aktion") << "QAction" << "MENU" << false << QVariant("Öffnen");
        QTest::newRow("Trennstrich") << "Trennstrich" << "MENU" << false << QVariant("-");
        QTest::newRow("Registerkarten") << "QTabWidget" << "TABSTRIP" << false << QVariant();
        QTest::newRow("Werkzeugleiste") << "QToolBar" << "TOOLBAR" << false << QVariant("Werkzeuge");
        QTest::newRow("Baum") << "QTreeWidget" << "LISTVIEW" << false << QVariant();
        QTest::newRow("Tabelle") << "QTableView" << "LISTVIEW" << false << QVariant();
        QTest::newRow("Datum") << "QDateEdit" << "DTPICKER" << false << QVariant();
        // A plain QFrame and a QProgressBar have no host type of their own: the expected names are
        // the Qt class names in upper case.
        QTest::newRow("Rahmen ohne Titel") << "QFrame" << "QFRAME" << false << QVariant();
        QTest::newRow("Fortschritt") << "QProgressBar" << "QPROGRESSBAR" << false << QVariant();
        // Only the three window kinds are forms, and their caption is the window title.
        QTest::newRow("Dialog") << "QDialog" << "FORM" << true << QVariant("Einstellungen");
        QTest::newRow("Hauptfenster") << "QMainWindow" << "FORM" << true << QVariant("Kunden");
        QTest::newRow("Fenster") << "QWidget als Fenster" << "FORM" << true << QVariant("Liste");
    }
    // QTEST compares a value with the row's column of the same name, so typ and formular are
    // checked without fetching them first.
    void typUndCaption()
    {
        QFETCH(QString, art);
        // The form owns every object that erzeuge makes, so each row's objects are destroyed when
        // form leaves scope.
        QWidget form;
        QObject *objekt = erzeuge(art, &form);
        QVERIFY(objekt);
        const auto s = FuerQObject(objekt);
        QTEST(s->TypName(), "typ");
        QTEST(s->IstFormular(), "formular");
        QFETCH(QVariant, caption);
        if (caption.isValid()) {
            QCOMPARE(s->Lies("Caption"), caption);
            // The separator row is only read. The write check runs for every other row that has a
            // caption.
            if (caption != QVariant("-")) {
                s->Schreibe("Caption", "Übersetzt");
                // The Qt property that a Caption write must reach depends on the kind: title for
                // group boxes and menus, windowTitle for forms and tool bars, text for all the
                // others.
                QCOMPARE(objekt->property(qobject_cast<QGroupBox *>(objekt) || qobject_cast<QMenu *>(objekt) ? "title"
                                          : s->IstFormular() || qobject_cast<QToolBar *>(objekt)     ? "windowTitle"
                                                                                                    : "text")
                             .toString(),
                         QString("Übersetzt"));
            }
        } else {
            // Kinds without a caption throw Fehlt both when read and when written; they do not
            // answer with an empty string.
            QVERIFY_THROWS_EXCEPTION(Fehlt, s->Lies("Caption"));
            QVERIFY_THROWS_EXCEPTION(Fehlt, s->Schreibe("Caption", "x"));
        }
    }

    // The walk reads and writes a control's common properties in one call
    // each way: that must give what Lies gives and do what Schreibe does,
    // property by property, before and after writes (the design memory).
    void angabenWieEinzeln_data() { typUndCaption_data(); }
    // Runs on the rows of typUndCaption, so every kind that erzeuge knows is checked both ways.
    void angabenWieEinzeln()
    {
        QFETCH(QString, art);
        QWidget form;
        form.setObjectName("frmProbe");
        QObject *objekt = erzeuge(art, &form);
        QVERIFY(objekt);
        objekt->setObjectName("Objekt1");
        // WhatsThisHelpID is set on every object but Index only on widgets. The parts present
        // therefore differ between actions and widgets, and the has-flags get tested in both
        // states.
        objekt->setProperty("WhatsThisHelpID", 4);
        if (objekt->isWidgetType()) {
            static_cast<QWidget *>(objekt)->setToolTip("Hinweis");
            objekt->setProperty("Index", 2);
        }
        const auto s = FuerQObject(objekt);
        using Steuerelement::Angaben;
        // Each part that has both a flag in Angaben and a property name that can be read on its
        // own. Parent is checked apart, because it is reached as an element, not as a property.
        const std::pair<Angaben::Teil, const char *> teile[] = {
            {Angaben::Name, "Name"},
            {Angaben::Index, "Index"},
            {Angaben::Caption, "Caption"},
            {Angaben::ToolTipText, "ToolTipText"},
            {Angaben::WhatsThisHelpID, "WhatsThisHelpID"},
            {Angaben::HelpContextID, "HelpContextID"},
            {Angaben::BorderStyle, "BorderStyle"},
        };
        // Turns a part of Angaben into text, numbers through QString::number, so it compares with
        // LiesFalls as a string; for example index 2 becomes "2".
        auto wert = [](const Angaben &a, Angaben::Teil teil) -> QString {
            switch (teil) {
            case Angaben::Name: return a.name;
            case Angaben::Index: return QString::number(a.index);
            case Angaben::Caption: return a.caption;
            case Angaben::ToolTipText: return a.toolTipText;
            case Angaben::WhatsThisHelpID: return QString::number(a.whatsThisHelpID);
            case Angaben::HelpContextID: return QString::number(a.helpContextID);
            case Angaben::BorderStyle: return QString::number(a.borderStyle);
            default: return QString();
            }
        };
        // Reads all parts at once and checks, for each part, that its has-flag matches LiesFalls
        // and that the two values agree. wann labels any failure message.
        auto vergleiche = [&](const char *wann) {
            Angaben a;
            // A new adapter from FuerQObject must see the same design values that s reads one by
            // one.
            FuerQObject(objekt)->LiesAngaben(a);
            QCOMPARE(a.typName, s->TypName());
            QCOMPARE(a.formular, s->IstFormular());
            for (const auto &[teil, name] : teile) {
                QVariant einzeln;
                const bool da = s->LiesFalls(name, einzeln);
                QVERIFY2(a.hat(teil) == da, qPrintable(QStringLiteral("%1 %2").arg(wann, name)));
                if (da)
                    QVERIFY2(wert(a, teil) == einzeln.toString(),
                             qPrintable(QStringLiteral("%1 %2: %3 / %4").arg(wann, name, wert(a, teil), einzeln.toString())));
            }
            QString eltern;
            // Element("Parent", 0) throws Fehlt when the control has no parent element; Angaben
            // must then not claim a parent either.
            try {
                eltern = s->Element("Parent", 0)->Lies("Name").toString();
                QVERIFY(a.hat(Angaben::Parent));
                QCOMPARE(a.parentName, eltern);
            } catch (const Fehlt &) {
                QVERIFY(!a.hat(Angaben::Parent));
            }
        };
        vergleiche("vorher");
        // A failing QCOMPARE returns only from the lambda it sits in, so the failure is checked
        // here to stop the test.
        if (QTest::currentTestFailed())
            return;

        Angaben gelesen;
        s->LiesAngaben(gelesen);
        // Only the translatable parts are written, and only those the object has. A separator's
        // "-" caption is left out of the mask; its other present parts stay in.
        const quint32 schreibbar = gelesen.teile & (Angaben::ToolTipText | Angaben::WhatsThisHelpID | Angaben::HelpContextID
                                                    | (gelesen.caption == "-" ? 0u : quint32(Angaben::Caption)));
        // Two languages in turn. After each write the design values read must still be the ones
        // read before the first write.
        for (const QString &sprache : {QStringLiteral("fr"), QStringLiteral("en")}) {
            Angaben neu;
            neu.caption = "Caption " + sprache;
            neu.toolTipText = "Tip " + sprache;
            neu.whatsThisHelpID = sprache == "fr" ? 11 : 12;
            neu.helpContextID = sprache == "fr" ? 21 : 22;
            s->SchreibeAngaben(neu, schreibbar);
            // Shown as written ...
            for (const auto &[teil, name] : teile) {
                if (!(schreibbar & teil))
                    continue;
                // The shown value is read straight from Qt: the caption from title, windowTitle or
                // text as in typUndCaption, the tooltip from toolTip, and the other parts from the
                // dynamic property of the same name.
                const QString gezeigt = teil == Angaben::Caption ? objekt->property(qobject_cast<QGroupBox *>(objekt) || qobject_cast<QMenu *>(objekt) ? "title"
                                                                                    : s->IstFormular() || qobject_cast<QToolBar *>(objekt) ? "windowTitle"
                                                                                                                                        : "text").toString()
                                        : teil == Angaben::ToolTipText ? objekt->property("toolTip").toString()
                                                                       : objekt->property(name).toString();
                QCOMPARE(gezeigt, wert(neu, teil));
            }
            // ... and read as designed, the same both ways.
            vergleiche(qPrintable(sprache));
            if (QTest::currentTestFailed())
                return;
            // Lies gives the design value, which is the one read before any write, not the
            // translation now shown.
            for (const auto &[teil, name] : teile) {
                if (schreibbar & teil)
                    QCOMPARE(s->Lies(name).toString(), wert(gelesen, teil));
            }
        }
    }

    // A new object at the address of a destroyed one that was translated
    // starts afresh: its own design text is read, even when it is the text
    // the destroyed one was given.
    void gedaechtnisNeuesObjektGleicheAdresse()
    {
        // Placement new into one buffer puts the second button at the address of the first. A
        // record found by address alone would then hand the old design text to the new object.
        QWidget form;
        // Both buttons in one place of memory, as an allocator may hand it out again.
        alignas(QPushButton) unsigned char platz[sizeof(QPushButton)];
        auto *alt = new (platz) QPushButton("Datei", &form);
        Steuerelement::Angaben a;
        a.caption = "File";
        FuerQObject(alt)->SchreibeAngaben(a, Steuerelement::Angaben::Caption);
        // After the write the button shows File, yet it reads its design text Datei.
        QCOMPARE(FuerQObject(alt)->Lies("Caption").toString(), QString("Datei"));
        // The explicit destructor call ends the first object. QObject's destructor takes it out of
        // its parent's children, so form will not delete it again.
        alt->~QPushButton();
        auto *neu = new (platz) QPushButton("File", &form);
        Steuerelement::Angaben b;
        FuerQObject(neu)->LiesAngaben(b);
        // The new button's own text, File, is its design text, even though it equals the
        // translation given to the dead button.
        QCOMPARE(b.caption, QString("File"));
        QCOMPARE(FuerQObject(neu)->Lies("Caption").toString(), QString("File"));
        b.caption = "Fichier";
        FuerQObject(neu)->SchreibeAngaben(b, Steuerelement::Angaben::Caption);
        // Writing Fichier changes only what is shown: File stays the design value.
        QCOMPARE(FuerQObject(neu)->Lies("Caption").toString(), QString("File"));
        // Destroyed by hand, because the storage is a stack buffer that form must not delete.
        neu->~QPushButton();
    }

    // Many objects translated, half of them destroyed, more made and
    // translated: every living object still reads its own design text, as
    // the records are moved and their places taken again.
    void gedaechtnisVieleObjekte()
    {
        // Four rounds of 300 buttons each, with every second entry of the whole list deleted after
        // each round, so records are made, freed and their places used again many times.
        QWidget form;
        std::vector<QPointer<QPushButton>> knoepfe;
        // The checks at the end expect the text a button showed before its first write to stay its
        // design text through all later writes.
        auto uebersetze = [](QPushButton *k, const QString &text) {
            Steuerelement::Angaben a;
            a.caption = text;
            FuerQObject(k)->SchreibeAngaben(a, Steuerelement::Angaben::Caption);
        };
        for (int runde = 0; runde < 4; ++runde) {
            for (int i = 0; i < 300; ++i) {
                auto *k = new QPushButton(QStringLiteral("Knopf %1.%2").arg(runde).arg(i), &form);
                uebersetze(k, QStringLiteral("Button %1.%2").arg(runde).arg(i));
                knoepfe.emplace_back(k);
            }
            // Walks every even index of the whole vector, including entries deleted in earlier
            // rounds; QPointer::data() is then null, and deleting null does nothing.
            for (size_t i = 0; i < knoepfe.size(); i += 2)
                delete knoepfe[i].data();
            // Each surviving button is translated again with " (fr)" appended; repeated writes
            // must leave its design text untouched.
            for (const auto &k : knoepfe) {
                if (k)
                    uebersetze(k, k->text() + QStringLiteral(" (fr)"));
            }
        }
        int lebend = 0;
        for (const auto &k : knoepfe) {
            if (!k)
                continue;
            ++lebend;
            // Rebuilds the expected design text from the shown one: Button becomes Knopf and every
            // " (fr)" is chopped off, five characters each time. For example "Button 0.1 (fr)
            // (fr)" gives "Knopf 0.1".
            QString entwurf = k->text();
            entwurf.replace(QStringLiteral("Button"), QStringLiteral("Knopf"));
            while (entwurf.endsWith(QStringLiteral(" (fr)")))
                entwurf.chop(5);
            QCOMPARE(FuerQObject(k)->Lies("Caption").toString(), entwurf);
        }
        // Each batch starts at an even index, so after the last round every even index is gone and
        // every odd one lives: 600 of the 1200 buttons are checked.
        QVERIFY(lebend > 300);
    }

    // Records are kept by window and let go when their window is destroyed:
    // windows made and destroyed in turns, in the orders of the rows, while
    // others live on. Every living button reads its own design text at every
    // step, and what is held is what lives (none of a destroyed window left).
    void gedaechtnisJeFenster_data()
    {
        // Each row gives the number of windows, the buttons per window, and the window reset at
        // each step. Every index appears once, so all windows are destroyed by the end.
        QTest::addColumn<int>("fenster");
        QTest::addColumn<int>("knoepfe");
        QTest::addColumn<QList<int>>("reihenfolge");   // the window destroyed at each step

        QTest::newRow("one window") << 1 << 40 << QList<int>{0};
        QTest::newRow("first made, first gone") << 4 << 150 << QList<int>{0, 1, 2, 3};
        QTest::newRow("last made, first gone") << 4 << 150 << QList<int>{3, 2, 1, 0};
        QTest::newRow("from the middle, many places") << 6 << 400 << QList<int>{2, 4, 0, 5, 1, 3};
    }
    void gedaechtnisJeFenster()
    {
        QFETCH(int, fenster);
        QFETCH(int, knoepfe);
        QFETCH(QList<int>, reihenfolge);
        // The process-wide store of design memories. Its counts let the test check that records
        // exist exactly for the objects that still live.
        auto *alle = Steuerelement::Qt::Gedaechtnisse::alle();
        QVERIFY(alle);
        // Records from earlier tests may still be counted, so only the change from this point is
        // checked.
        const size_t vorher = alle->anzahlGedaechtnisse();
        std::vector<std::unique_ptr<QWidget>> formen;
        // For each living window, every button must show its translation "Button f.i" and read its
        // design text "Knopf f.i", with i taken from the object name. The store must then hold one
        // record more than before for each living button.
        auto pruefe = [&] {
            size_t lebend = 0;
            for (size_t f = 0; f < formen.size(); ++f) {
                if (!formen[f])
                    continue;
                const auto liste = formen[f]->findChildren<QPushButton *>();
                for (QPushButton *k : liste) {
                    QCOMPARE(k->text(), QStringLiteral("Button %1.%2").arg(f).arg(k->objectName()));
                    QCOMPARE(FuerQObject(k)->Lies("Caption").toString(),
                             QStringLiteral("Knopf %1.%2").arg(f).arg(k->objectName()));
                }
                lebend += size_t(liste.size());
            }
            // For example, with four windows of 150 buttons and window 0 gone, the store holds 450
            // records more than vorher.
            QCOMPARE(alle->anzahlGedaechtnisse(), vorher + lebend);
        };
        for (int f = 0; f < fenster; ++f) {
            formen.push_back(std::make_unique<QWidget>());
            for (int i = 0; i < knoepfe; ++i) {
                auto *k = new QPushButton(QStringLiteral("Knopf %1.%2").arg(f).arg(i), formen.back().get());
                // The index goes into the object name, so pruefe can rebuild both texts from
                // findChildren, whose order need not match the order of creation.
                k->setObjectName(QString::number(i));
                Steuerelement::Angaben a;
                a.caption = QStringLiteral("Button %1.%2").arg(f).arg(i);
                FuerQObject(k)->SchreibeAngaben(a, Steuerelement::Angaben::Caption);
            }
        }
        pruefe();
        for (int weg : reihenfolge) {
            // reset deletes the top-level widget together with its buttons, and their records must
            // go with them.
            formen[size_t(weg)].reset();
            pruefe();
            if (QTest::currentTestFailed())
                return;
        }
        // With every window gone, the store must keep no window entry at all.
        QCOMPARE(alle->anzahlFenster(), size_t(0));
    }

    // A control moved to another window before its first window is
    // destroyed keeps what it remembers; so do the controls of a dialog that
    // belongs to a window, which go only with the dialog.
    void gedaechtnisZiehtUm()
    {
        // erste is held on the heap so it can be destroyed in the middle of the test while zweite
        // lives on.
        auto erste = std::make_unique<QWidget>();
        QWidget zweite;
        auto *knopf = new QPushButton(QStringLiteral("Datei"), erste.get());
        auto *dialog = new QDialog(&zweite);
        auto *imDialog = new QLabel(QStringLiteral("Name"), dialog);
        auto *aktion = new QAction(QStringLiteral("Öffnen"), &zweite);
        // Translates one control of each case: a button that is moved later, a label inside a
        // dialog, and an action of the second window.
        for (QObject *o : std::initializer_list<QObject *>{knopf, imDialog, aktion}) {
            Steuerelement::Angaben a;
            a.caption = QStringLiteral("übersetzt");
            FuerQObject(o)->SchreibeAngaben(a, Steuerelement::Angaben::Caption);
        }
        // The button is reparented before its first window dies, and its design text Datei must
        // survive erste.reset().
        knopf->setParent(&zweite);
        erste.reset();
        QCOMPARE(knopf->text(), QStringLiteral("übersetzt"));
        QCOMPARE(FuerQObject(knopf)->Lies("Caption").toString(), QStringLiteral("Datei"));
        QCOMPARE(FuerQObject(aktion)->Lies("Caption").toString(), QStringLiteral("Öffnen"));
        QCOMPARE(FuerQObject(imDialog)->Lies("Caption").toString(), QStringLiteral("Name"));
        // Deleting the dialog must free exactly one record, the one of its label, counted before
        // and after.
        const size_t mitDialog = Steuerelement::Qt::Gedaechtnisse::alle()->anzahlGedaechtnisse();
        delete dialog;
        QCOMPARE(Steuerelement::Qt::Gedaechtnisse::alle()->anzahlGedaechtnisse(), mitDialog - 1);
        QCOMPARE(FuerQObject(knopf)->Lies("Caption").toString(), QStringLiteral("Datei"));
    }

    // A walk over the controls in the order Elemente gives; a control the
    // walk destroys before its turn is passed over, never reached.
    void jedesElement()
    {
        // Three buttons; Elemente gives the order the walk must follow.
        QWidget form;
        for (const char *name : {"Eins", "Zwei", "Drei"})
            (new QPushButton(&form))->setObjectName(name);
        const auto f = FuerQObject(&form);
        QStringList erwartet;
        for (const auto &e : f->Elemente("Controls"))
            erwartet << e->Lies("Name").toString();
        QStringList namen;
        // The first visit deletes Drei before its turn, and the walk must pass over it instead of
        // reaching a dead object. The call returns true because a form has Controls.
        QVERIFY(f->JedesElementFalls("Controls", [&](Steuerelement::Steuerelement &e) {
            namen << e.Lies("Name").toString();
            if (namen.size() == 1)
                delete form.findChild<QPushButton *>("Drei");
        }));
        erwartet.removeAll("Drei");
        QCOMPARE(namen, erwartet);
        // A plain button has no Controls collection, so the asking form returns false instead of
        // throwing.
        QVERIFY(!FuerQObject(form.findChild<QPushButton *>("Eins"))->JedesElementFalls("Controls", [](auto &) {}));

        // The double behaves the same way: its Controls are walked in the order they were added,
        // and an unknown collection gives false.
        auto attrappe = Steuerelement::Attrappe::Neu("Form", "frm");
        attrappe->AlsFormular();
        attrappe->Fuege("Controls", Steuerelement::Attrappe::Neu("Label", "A"))
            .Fuege("Controls", Steuerelement::Attrappe::Neu("Label", "B"));
        namen.clear();
        QVERIFY(attrappe->JedesElementFalls("Controls", [&](Steuerelement::Steuerelement &e) { namen << e.Lies("Name").toString(); }));
        QCOMPARE(namen, QStringList({"A", "B"}));
        QVERIFY(!attrappe->JedesElementFalls("Buttons", [](auto &) {}));
    }

    // Writes made through SchreibeAngaben during a walk are all made, in
    // order, by the time the walk returns, also when it ends by an exception;
    // a control destroyed after its turn but before the end is passed over;
    // a write the control cannot take fails at once, inside its turn.
    void jedesElementSchreibt_data()
    {
        // -1 switches the event of that column off. For example, the fourth row deletes button 20
        // while button 10 has its turn, so button 20 is gone before its own turn.
        QTest::addColumn<int>("anzahl");
        QTest::addColumn<int>("wegBei");      // at this control's turn ...
        QTest::addColumn<int>("wegNr");       // ... this one is destroyed
        QTest::addColumn<int>("abbruchBei");  // the walk ends by an exception here

        QTest::newRow("one control") << 1 << -1 << -1 << -1;
        QTest::newRow("many") << 150 << -1 << -1 << -1;
        QTest::newRow("one destroyed after its turn") << 150 << 100 << 70 << -1;
        QTest::newRow("one destroyed before its turn") << 150 << 10 << 20 << -1;
        QTest::newRow("ended by an exception") << 150 << -1 << -1 << 100;
        QTest::newRow("destroyed, then ended") << 150 << 120 << 90 << 130;
    }
    void jedesElementSchreibt()
    {
        QFETCH(int, anzahl);
        QFETCH(int, wegBei);
        QFETCH(int, wegNr);
        QFETCH(int, abbruchBei);
        QWidget form;
        // A line edit among the buttons. Its Caption write must throw Fehlt inside its own turn,
        // and its tooltip stays empty because only Caption is written for it.
        auto *feld = new QLineEdit(&form);
        feld->setObjectName("Feld");
        std::vector<QPointer<QPushButton>> knoepfe;
        for (int i = 0; i < anzahl; ++i) {
            knoepfe.emplace_back(new QPushButton(QStringLiteral("Knopf %1").arg(i), &form));
            knoepfe.back()->setObjectName(QString::number(i));
        }
        bool feldFehlt = false;
        try {
            FuerQObject(&form)->JedesElementFalls("Controls", [&](Steuerelement::Steuerelement &e) {
                Steuerelement::Angaben a;
                e.LiesAngaben(a);
                // Captions and tooltips are built from the control's name, so the checks after the
                // walk can rebuild them for each index.
                a.caption = QStringLiteral("Button %1").arg(a.name);
                a.toolTipText = QStringLiteral("Tipp %1").arg(a.name);
                if (a.name == "Feld") {
                    try {
                        e.SchreibeAngaben(a, Steuerelement::Angaben::Caption);
                    } catch (const Fehlt &) {
                        feldFehlt = true;
                    }
                    // The field's turn ends here, so no tooltip is ever written for it.
                    return;
                }
                // Buttons are named by their index, so toInt gives the index back; the field was
                // handled above.
                const int i = a.name.toInt();
                // Deletes through the QPointer: a button already deleted gives a null data(), and
                // nothing happens.
                if (i == wegBei)
                    delete knoepfe[size_t(wegNr)].data();
                // Throwing here ends the walk. The writes of the earlier turns must already be in
                // place when the exception leaves JedesElementFalls.
                if (i == abbruchBei)
                    throw std::runtime_error("Abbruch");
                e.SchreibeAngaben(a, Steuerelement::Angaben::Caption | Steuerelement::Angaben::ToolTipText);
            });
        } catch (const std::runtime_error &) {
            QVERIFY(abbruchBei >= 0);
        }
        // In every row the field must have had its turn and had its Caption write fail.
        QVERIFY(feldFehlt);
        QVERIFY(feld->toolTip().isEmpty());
        for (int i = 0; i < anzahl; ++i) {
            QPushButton *k = knoepfe[size_t(i)];
            QCOMPARE(!k, i == wegNr);
            if (!k)
                continue;
            // A button is written when no abort happens or when its index lies below abbruchBei.
            // With abbruchBei 100, button 99 shows "Button 99" and button 100 keeps "Knopf 100".
            const bool geschrieben = abbruchBei < 0 || i < abbruchBei;
            QCOMPARE(k->text(), geschrieben ? QStringLiteral("Button %1").arg(i) : QStringLiteral("Knopf %1").arg(i));
            QCOMPARE(k->toolTip(), geschrieben ? QStringLiteral("Tipp %1").arg(i) : QString());
            // Written or not, Lies gives the design text "Knopf i".
            QCOMPARE(FuerQObject(k)->Lies("Caption").toString(), QStringLiteral("Knopf %1").arg(i));
        }
    }

    // A class that declares its own caption property is read and written through it.
    void eigeneCaptionEigenschaft()
    {
        QWidget form;
        // setzeAnzeige puts "» Speichern" on screen. Caption must go through the class's own text
        // property and therefore read "Speichern" without the prefix.
        auto *knopf = new PraefixKnopf(&form);
        knopf->setzeAnzeige(QStringLiteral("Speichern"));
        const auto s = FuerQObject(knopf);
        QCOMPARE(s->Lies("Caption").toString(), QStringLiteral("Speichern"));
        s->Schreibe("Caption", QStringLiteral("Enregistrer"));
        // The qualified call reads QPushButton's own text and so shows the prefix that the write
        // went through.
        QCOMPARE(knopf->QPushButton::text(), QStringLiteral("» Enregistrer"));
        QCOMPARE(s->Lies("Caption").toString(), QStringLiteral("Speichern"));   // the design text
    }

    void fehlendeEigenschaft_data()
    {
        // Each row names a property that the kind lacks: some exist on other kinds, and one is
        // unknown to every kind.
        QTest::addColumn<QString>("art");
        QTest::addColumn<QString>("eigenschaft");
        QTest::newRow("Index ausserhalb eines Feldes") << "QPushButton" << "Index";
        QTest::newRow("Tabs eines Knopfes") << "QPushButton" << "Tabs";
        QTest::newRow("BorderStyle einer Beschriftung") << "QLabel" << "BorderStyle";
        QTest::newRow("Key eines Knopfes") << "QPushButton" << "Key";
        QTest::newRow("Text einer Beschriftung") << "QLabel" << "Text";
        QTest::newRow("Datumsformat einer Zeile") << "QLineEdit" << "DatumFormat";
        QTest::newRow("ListIndex einer Listenansicht") << "QListView" << "ListIndex";
        QTest::newRow("unbekannt") << "QPushButton" << "Farbe";
    }
    void fehlendeEigenschaft()
    {
        QFETCH(QString, art);
        QFETCH(QString, eigenschaft);
        QWidget form;
        // Every kind used here is known to erzeuge, so the object is never null.
        const auto s = FuerQObject(erzeuge(art, &form));
        try {
            s->Lies(eigenschaft);
            QFAIL("Lesen gelang");
        } catch (const Fehlt &f) {
            // Absence must be reported with the number EigenschaftFehlt, not as some other
            // failure.
            QCOMPARE(f.nummer(), int(Steuerelement::EigenschaftFehlt));
        }
        QVERIFY_THROWS_EXCEPTION(Fehlt, s->Schreibe(eigenschaft, 1));
        // These kinds have no Buttons collection and no Clear method, so these calls throw as
        // well.
        QVERIFY_THROWS_EXCEPTION(Fehlt, s->Anzahl("Buttons"));
        QVERIFY_THROWS_EXCEPTION(Fehlt, s->Rufe("Clear"));
        // The asking forms answer false without throwing and leave the value alone.
        QVariant wert = QStringLiteral("vorher");
        QVERIFY(!s->LiesFalls(eigenschaft, wert));
        QCOMPARE(wert, QVariant(QStringLiteral("vorher")));
        QVERIFY(!s->SchreibeFalls(eigenschaft, 1));
        // Starts with one entry, so the test can see that a failed ElementeFalls leaves the list
        // untouched.
        QList<Steuerelement::Zeiger> elemente{s};
        QVERIFY(!s->ElementeFalls("Buttons", elemente));
        QVERIFY(!s->ElementeFalls("ColumnHeaders", elemente));
        QCOMPARE(elemente.size(), 1);   // left as it was
    }

    // The asking forms on properties the control has, in any spelling, on the
    // Qt adapter and (through the interface's defaults) on the double; a
    // failure other than absence is still thrown.
    void liesFallsVorhanden()
    {
        QWidget form;
        auto *knopf = new QPushButton("OK", &form);
        knopf->setProperty("Index", 2);
        auto *kombi = new QComboBox(&form);
        kombi->addItem("a");
        for (const auto &s : {FuerQObject(knopf), FuerQObject(kombi)}) {
            QVariant wert;
            // Property names match in any case: toolTipText, TOOLTIPTEXT and ToolTipText all reach
            // the tooltip.
            QVERIFY(s->LiesFalls("toolTipText", wert));
            QVERIFY(s->SchreibeFalls("TOOLTIPTEXT", "Tipp"));
            QVERIFY(s->LiesFalls("ToolTipText", wert));
            // The write shows "Tipp", but the design text read back is the empty tooltip that was
            // there before.
            QCOMPARE(wert.toString(), QString());   // the design text: none
        }
        QVariant index;
        QVERIFY(FuerQObject(knopf)->LiesFalls("index", index));
        QCOMPARE(index.toInt(), 2);
        // The combo box has ListIndex, but 5 lies past its one item: the failure is thrown, not
        // answered with false.
        QVERIFY_THROWS_EXCEPTION(Fehlt, FuerQObject(kombi)->SchreibeFalls("ListIndex", 5));

        auto attrappe = Steuerelement::Attrappe::Neu("CommandButton", "Command1");
        attrappe->Setze("Caption", "OK");
        QVariant caption;
        QVERIFY(attrappe->LiesFalls("Caption", caption));
        QCOMPARE(caption.toString(), QString("OK"));
        // Only properties given with Setze exist on the double, so Index reads false and
        // ToolTipText cannot be written.
        QVERIFY(!attrappe->LiesFalls("Index", caption));
        QVERIFY(!attrappe->SchreibeFalls("ToolTipText", "x"));
        QVERIFY(attrappe->SchreibeFalls("Caption", "Ok"));
        auto liste = Steuerelement::Attrappe::Neu("ListBox");
        liste->AlsListenfeld();
        // ListIndex 3 on a list double with no items must throw, just as it does on the adapter.
        QVERIFY_THROWS_EXCEPTION(Fehlt, liste->SchreibeFalls("ListIndex", 3));
    }

    void dynamischeEigenschaften()
    {
        QWidget form;
        auto *knopf = new QPushButton("OK", &form);
        const auto s = FuerQObject(knopf);
        // Help IDs never set on the widget read as 0 instead of throwing.
        QCOMPARE(s->Lies("WhatsThisHelpID").toInt(), 0);
        QCOMPARE(s->Lies("HelpContextID").toInt(), 0);
        s->Schreibe("WhatsThisHelpID", 4711);
        // The write lands in a dynamic property of the same name on the object.
        QCOMPARE(knopf->property("WhatsThisHelpID").toInt(), 4711);
        knopf->setProperty("Index", 3);
        QCOMPARE(s->Lies("Index").toInt(), 3);
        // Name is read-only: writing it throws.
        QVERIFY_THROWS_EXCEPTION(Fehlt, s->Schreibe("Name", "x"));
    }

    void controlsUndParent()
    {
        // A main window with a menu bar, a tool bar, a central widget, a group box, tab pages, a
        // tree and a child dialog, used to check which objects Controls lists and in what order.
        QMainWindow form;
        form.setObjectName("frmHaupt");
        QMenu *datei = form.menuBar()->addMenu("Datei");
        datei->setObjectName("mnuDatei");
        datei->addAction("Neu")->setObjectName("mnuNeu");
        datei->addSeparator()->setObjectName("mnuStrich");
        QMenu *zuletzt = datei->addMenu("Zuletzt");
        zuletzt->setObjectName("mnuZuletzt");
        QToolBar *leiste = form.addToolBar("Werkzeuge");
        leiste->setObjectName("Toolbar1");
        leiste->addAction("Neu")->setObjectName("tbNeu");
        auto *wahl = new QComboBox;
        wahl->setObjectName("Combo_Sprache");
        leiste->addWidget(wahl);
        auto *mitte = new QWidget;
        mitte->setObjectName("Mitte");
        form.setCentralWidget(mitte);
        auto *gruppe = new QGroupBox("Optionen", mitte);
        gruppe->setObjectName("Frame1");
        auto *knopf = new QPushButton("OK", gruppe);
        knopf->setObjectName("Command_OK");
        auto *reiter = new QTabWidget(mitte);
        reiter->setObjectName("Tab1");
        auto *seite = new QWidget;
        seite->setObjectName("Seite1");
        auto *label = new QLabel("Name", seite);
        label->setObjectName("Label1");
        reiter->addTab(seite, "Allgemein");
        auto *liste = new QTreeWidget(mitte);
        liste->setObjectName("ListView1");
        auto *dialog = new QDialog(&form);
        dialog->setObjectName("frmAnderes");
        new QPushButton("fremd", dialog);

        const auto f = FuerQObject(&form);
        QStringList namen;
        // Controls is indexed from 0 here, up to Anzahl minus one.
        for (int i = 0; i < f->Anzahl("Controls"); ++i)
            namen << f->Element("Controls", i)->Lies("Name").toString();
        const QStringList erwartet{"Toolbar1", "Combo_Sprache", "Mitte",  "Frame1", "Command_OK", "Tab1",
                                   "Seite1",   "Label1",        "ListView1"};
        // The menu bar and its menus are children of the window's layout
        // order: check membership and the order of what the test arranged.
        for (const char *name : {"mnuDatei", "mnuNeu", "mnuStrich", "mnuZuletzt"})
            QVERIFY2(namen.contains(name), qPrintable(namen.join(',')));
        // Only the order of the menu entries among themselves is fixed.
        QVERIFY(namen.indexOf("mnuDatei") < namen.indexOf("mnuNeu"));
        QVERIFY(namen.indexOf("mnuNeu") < namen.indexOf("mnuStrich"));
        QStringList ohneMenue = namen;
        // Menu names and nameless objects are dropped; what remains must match erwartet exactly,
        // order included.
        ohneMenue.removeIf([](const QString &n) { return n.startsWith("mnu") || n.isEmpty(); });
        QVERIFY2(ohneMenue == erwartet, qPrintable(namen.join(",")));
        // Actions of the tool bar are not controls of the form, and neither is the child dialog,
        // which is a form of its own.
        QVERIFY(!namen.contains("tbNeu"));
        QVERIFY(!namen.contains("frmAnderes"));

        // A control's Parent is its form, not the nearest widget: the button inside the group box
        // answers frmHaupt, and so do the menu action and the submenu.
        QCOMPARE(FuerQObject(knopf)->Element("Parent", 0)->Lies("Name").toString(), QString("frmHaupt"));
        QCOMPARE(FuerQObject(datei->actions().first())->Element("Parent", 0)->Lies("Name").toString(),
                 QString("frmHaupt"));
        QCOMPARE(FuerQObject(zuletzt)->Element("Parent", 0)->Lies("Name").toString(), QString("frmHaupt"));
        // An index past the end throws Fehlt.
        QVERIFY_THROWS_EXCEPTION(Fehlt, f->Element("Controls", 999));
    }

    void registerLeisteSpalten()
    {
        QWidget form;
        auto *reiter = new QTabWidget(&form);
        reiter->addTab(new QWidget, "Allgemein");
        reiter->addTab(new QWidget, "Drucken");
        const auto r = FuerQObject(reiter);
        // Tabs counts the pages. TabCaption is indexed from 0, so index 1 is the second tab and
        // index 2 is out of range.
        QCOMPARE(r->Lies("Tabs").toInt(), 2);
        QCOMPARE(r->LiesIndex("TabCaption", 1).toString(), QString("Drucken"));
        r->SchreibeIndex("TabCaption", 1, "Imprimer");
        QCOMPARE(reiter->tabText(1), QString("Imprimer"));
        QVERIFY_THROWS_EXCEPTION(Fehlt, r->LiesIndex("TabCaption", 2));

        // A tool bar with an action, a separator, another action and a widget. Buttons counts only
        // the two actions and is indexed from 1.
        auto *leiste = new QToolBar(&form);
        QAction *neu = leiste->addAction("&Neu...");
        neu->setObjectName("Neu");
        leiste->addSeparator();
        QAction *weg = leiste->addAction("Löschen");
        weg->setToolTip("Löscht den Eintrag");
        leiste->addWidget(new QLineEdit);
        const auto l = FuerQObject(leiste);
        QCOMPARE(l->Anzahl("Buttons"), 2);
        QList<Steuerelement::Zeiger> knoepfe;
        QVERIFY(l->ElementeFalls("buttons", knoepfe));
        QCOMPARE(knoepfe.size(), 2);
        // Key is the action's object name, so the unnamed second action gives an empty key.
        QCOMPARE(l->Element("Buttons", 1)->Lies("Key").toString(), QString("Neu"));
        QCOMPARE(l->Element("Buttons", 1)->Lies("ToolTipText").toString(), QString());   // none set
        QCOMPARE(l->Element("Buttons", 2)->Lies("Caption").toString(), QString("Löschen"));
        QCOMPARE(l->Element("Buttons", 2)->Lies("ToolTipText").toString(), QString("Löscht den Eintrag"));
        QCOMPARE(l->Element("Buttons", 2)->Lies("Key").toString(), QString());
        QVERIFY_THROWS_EXCEPTION(Fehlt, l->Element("Buttons", 3));
        // Index 0 lies outside the range that starts at 1, just as 3 does.
        QVERIFY_THROWS_EXCEPTION(Fehlt, l->Element("Buttons", 0));

        auto *baum = new QTreeWidget(&form);
        baum->setHeaderLabels({"Name", "Ort"});
        auto *tabelle = new QTableView(&form);
        QStandardItemModel modell(0, 3);
        modell.setHorizontalHeaderLabels({"Nr", "Betrag", "Datum"});
        tabelle->setModel(&modell);
        // For a tree with two columns and a table with three, ColumnHeaders counts the columns and
        // starts at 1, so element 2 is the second header. Writing its Text changes the shown
        // header, while Lies still gives the design text.
        for (auto [ansicht, anzahl, zweite] : {std::tuple<QObject *, int, QString>{baum, 2, "Ort"},
                                               std::tuple<QObject *, int, QString>{tabelle, 3, "Betrag"}}) {
            const auto s = FuerQObject(ansicht);
            QCOMPARE(s->Anzahl("ColumnHeaders"), anzahl);
            const auto kopf = s->Element("ColumnHeaders", 2);
            QCOMPARE(kopf->Lies("Index").toInt(), 2);
            QCOMPARE(kopf->Lies("Text").toString(), zweite);
            kopf->Schreibe("Text", "Spalte");
            QCOMPARE(s->Element("ColumnHeaders", 2)->Lies("Text").toString(), zweite);   // design text
        }
        // The written text reached the second header of each widget.
        QCOMPARE(baum->headerItem()->text(1), QString("Spalte"));
        QCOMPARE(modell.horizontalHeaderItem(1)->text(), QString("Spalte"));
    }

    // The walk reads a property in the language the form was designed in.
    void gedaechtnis_data()
    {
        QTest::addColumn<QString>("eigenschaft");
        QTest::newRow("Caption") << "Caption";
        QTest::newRow("ToolTipText") << "ToolTipText";
        QTest::newRow("WhatsThisHelpID") << "WhatsThisHelpID";
    }
    // One row for each property kept in the design memory.
    void gedaechtnis()
    {
        QFETCH(QString, eigenschaft);
        QWidget form;
        auto *knopf = new QPushButton("1", &form);
        knopf->setToolTip("1");
        knopf->setProperty("WhatsThisHelpID", 1);
        const auto s = FuerQObject(knopf);
        auto zeigt = [&] {
            return eigenschaft == "Caption" ? knopf->text()
                   : eigenschaft == "ToolTipText" ? knopf->toolTip()
                                                  : knopf->property("WhatsThisHelpID").toString();
        };
        // The first write shows 2 and keeps the earlier 1 as the design value.
        s->Schreibe(eigenschaft, 2);
        QCOMPARE(zeigt(), QString("2"));
        QCOMPARE(FuerQObject(knopf)->Lies(eigenschaft).toString(), QString("1"));
        s->Schreibe(eigenschaft, 3);   // a second language: the design value stays
        QCOMPARE(FuerQObject(knopf)->Lies(eigenschaft).toString(), QString("1"));
        // The host puts a text of its own there: that is read, and becomes the design value.
        if (eigenschaft == "Caption")
            knopf->setText("7");
        else if (eigenschaft == "ToolTipText")
            knopf->setToolTip("7");
        else
            knopf->setProperty("WhatsThisHelpID", 7);
        // The host's own text differs from the last written one, so it is read and taken as the
        // new design value. A later write of 8 shows on screen, but 7 still reads.
        QCOMPARE(s->Lies(eigenschaft).toString(), QString("7"));
        s->Schreibe(eigenschaft, 8);
        QCOMPARE(s->Lies(eigenschaft).toString(), QString("7"));
        QCOMPARE(zeigt(), QString("8"));
    }

    // A "$" placeholder stays the design text while the host fills in content.
    void platzhalterBleibtEntwurf()
    {
        QWidget form;
        auto *label = new QLabel("$", &form);
        const auto s = FuerQObject(label);
        // A "$" caption is a placeholder: the walk writes it empty, and whatever the host then
        // fills in never replaces "$" as the design text.
        s->Schreibe("Caption", "");
        label->setText("Montag, 3 Kunden");
        QCOMPARE(s->Lies("Caption").toString(), QString("$"));
        auto *summe = new QLabel("$$Summe", &form);
        // A "$$" caption is no placeholder: text the host sets after the write becomes the design
        // value.
        FuerQObject(summe)->Schreibe("Caption", "Summe");
        summe->setText("Total");
        QCOMPARE(FuerQObject(summe)->Lies("Caption").toString(), QString("Total"));
    }

    // A placeholder caption designed "$" keeps whatever the host fills in:
    // a later walk's write (always empty) leaves the content, and the
    // design stays "$" however often the host changes the text. Tab captions
    // and column headers are captions as well.
    void platzhalterBehaeltInhalt_data()
    {
        QTest::addColumn<QString>("art");
        QTest::newRow("QLabel") << "QLabel";
        QTest::newRow("Registerkarte") << "QTabWidget";
        QTest::newRow("Spaltenkopf") << "QTreeWidget";
    }
    void platzhalterBehaeltInhalt()
    {
        QFETCH(QString, art);
        QWidget form;
        QLabel *label = nullptr;
        QTabWidget *reiter = nullptr;
        QTreeWidget *baum = nullptr;
        // The four functions let one sequence of steps run against a label, a tab caption or a
        // column header.
        Steuerelement::Zeiger s;
        std::function<QString()> lies;
        std::function<void(const QString &)> schreibe;
        std::function<QString()> zeigt;
        std::function<void(const QString &)> fuelle;
        if (art == "QLabel") {
            label = new QLabel("$31", &form);
            s = FuerQObject(label);
            lies = [&] { return s->Lies("Caption").toString(); };
            schreibe = [&](const QString &t) { s->Schreibe("Caption", t); };
            zeigt = [&] { return label->text(); };
            fuelle = [&](const QString &t) { label->setText(t); };
        } else if (art == "QTabWidget") {
            reiter = new QTabWidget(&form);
            reiter->addTab(new QWidget, "$31");
            s = FuerQObject(reiter);
            lies = [&] { return s->LiesIndex("TabCaption", 0).toString(); };
            schreibe = [&](const QString &t) { s->SchreibeIndex("TabCaption", 0, t); };
            zeigt = [&] { return reiter->tabText(0); };
            fuelle = [&](const QString &t) { reiter->setTabText(0, t); };
        } else {
            baum = new QTreeWidget(&form);
            baum->setHeaderLabels({"$31"});
            // Column headers are indexed from 1 through Element, while the headerItem text uses
            // column 0.
            s = FuerQObject(baum)->Element("ColumnHeaders", 1);
            lies = [&] { return s->Lies("Text").toString(); };
            schreibe = [&](const QString &t) { s->Schreibe("Text", t); };
            zeigt = [&] { return baum->headerItem()->text(0); };
            fuelle = [&](const QString &t) { baum->headerItem()->setText(0, t); };
        }
        // The first walk empties the design placeholder.
        QCOMPARE(lies(), QString("$31"));
        schreibe("");
        QCOMPARE(zeigt(), QString());
        // The host fills it; the next walks keep the content.
        for (const char *inhalt : {"15 Datensätze", "16 Datensätze"}) {
            fuelle(QString::fromUtf8(inhalt));
            QCOMPARE(lies(), QString("$31"));
            // The empty write must not wipe out the content the host filled in.
            schreibe("");
            QCOMPARE(zeigt(), QString::fromUtf8(inhalt));
        }
        // The host empties it itself: still the placeholder.
        fuelle("");
        QCOMPARE(lies(), QString("$31"));
        // When the host empties the text itself, the placeholder still reads and the write leaves
        // the text empty.
        schreibe("");
        QCOMPARE(zeigt(), QString());
    }

    // The caption-marker rule, one table for the walk, the adapter and the dialogs.
    void beschriftungsmarke_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("marke");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("uebersetzbar");
        using M = Steuerelement::Marke;
        // "$$" marks text that is kept as it is: the marker and the spaces around the text go, so
        // "$$ x " gives "x". A third $ stays as the first character of the text.
        QTest::newRow("$$ behalten") << "$$Summe" << int(M::Behalten) << "Summe" << false;
        QTest::newRow("$$ mit Leerzeichen") << "$$ x " << int(M::Behalten) << "x" << false;
        QTest::newRow("$$ allein") << "$$" << int(M::Behalten) << "" << false;
        QTest::newRow("$$$ behält ein $") << "$$$x" << int(M::Behalten) << "$x" << false;
        // Only spaces count as margin: a tab and a newline stay in the text.
        QTest::newRow("$$ nur Leerzeichen sind Rand") << "$$\tx\n" << int(M::Behalten) << "\tx\n" << false;
        // A single $ at the start marks a placeholder with empty text, whatever follows it.
        QTest::newRow("$ Platzhalter") << "$31" << int(M::Platzhalter) << "" << false;
        QTest::newRow("$ allein") << "$" << int(M::Platzhalter) << "" << false;
        QTest::newRow("$ dann Leerzeichen und $") << "$ $x" << int(M::Platzhalter) << "" << false;
        // "£" asks for translation: the marker and the surrounding spaces go. "£$x" keeps "$x",
        // because the $ comes after the marker.
        QTest::newRow("£ übersetzen") << QString::fromUtf8("£ Speichern ") << int(M::Uebersetzen) << "Speichern" << true;
        QTest::newRow("£ allein") << QString::fromUtf8("£") << int(M::Uebersetzen) << "" << true;
        QTest::newRow("£$ bleibt $") << QString::fromUtf8("£$x") << int(M::Uebersetzen) << "$x" << true;
        // Without a marker the caption stays unchanged, spaces included, and is translatable; a $
        // counts as a marker only as the very first character.
        QTest::newRow("keine") << " Speichern " << int(M::Keine) << " Speichern " << true;
        QTest::newRow("leer") << "" << int(M::Keine) << "" << true;
        QTest::newRow("Leerzeichen vor $") << " $x" << int(M::Keine) << " $x" << true;
        QTest::newRow("$ in der Mitte") << "a$$b" << int(M::Keine) << "a$$b" << true;
    }
    void beschriftungsmarke()
    {
        QFETCH(QString, caption);
        QFETCH(int, marke);
        QFETCH(QString, text);
        QFETCH(bool, uebersetzbar);
        // MarkeVon and OhneMarke must agree on the marker; the text and uebersetzbar come from
        // OhneMarke alone.
        QCOMPARE(int(Steuerelement::MarkeVon(caption)), marke);
        const Steuerelement::MarkierteBeschriftung m = Steuerelement::OhneMarke(caption);
        QCOMPARE(int(m.marke), marke);
        QCOMPARE(m.text, text);
        QCOMPARE(m.uebersetzbar(), uebersetzbar);
    }

    // Qt draws a group box's title whether it is flat or not: BorderStyle 1 either way.
    void rahmenMitTitel_data()
    {
        QTest::addColumn<bool>("flach");
        QTest::newRow("mit Rahmen") << false;
        QTest::newRow("flach") << true;
    }
    void rahmenMitTitel()
    {
        QFETCH(bool, flach);
        QWidget form;
        auto *rahmen = new QGroupBox("Woche", &form);
        rahmen->setFlat(flach);
        const auto s = FuerQObject(rahmen);
        // Framed and flat group boxes both read BorderStyle 1, one by one and through LiesAngaben.
        QCOMPARE(s->Lies("BorderStyle").toInt(), 1);
        Steuerelement::Angaben a;
        s->LiesAngaben(a);
        QVERIFY(a.hat(Steuerelement::Angaben::BorderStyle));
        QCOMPARE(a.borderStyle, 1);
    }

    // A host's slot that destroys the form while a text is written: the
    // write fails with Fehlt, nothing is remembered of the dead object, and a
    // walk over the form's controls ends.
    void slotZerstoertFormular_data()
    {
        QTest::addColumn<bool>("imLauf");
        QTest::newRow("einzeln") << false;
        QTest::newRow("im Lauf") << true;
    }
    void slotZerstoertFormular()
    {
        QFETCH(bool, imLauf);
        // The QPointer tracks the form, so the test can see that the slot deleted it.
        QPointer<QWidget> form = new QWidget;
        form->setObjectName("frm");
        auto *davor = new QPushButton("Davor", form);
        davor->setObjectName("Davor");
        auto *aktion = new QAction("Neu", form);
        aktion->setObjectName("Neu");
        form->addAction(aktion);
        for (int i = 0; i < 3; ++i)
            (new QPushButton("Danach", form))->setObjectName(QString("Danach%1").arg(i));
        // Any change to the action, such as a new text, deletes the whole form from inside the
        // write.
        QObject::connect(aktion, &QAction::changed, [&form] { delete form.data(); });
        if (!imLauf) {
            // The single write fails with Fehlt, because its object dies during the write.
            QVERIFY_THROWS_EXCEPTION(Fehlt, FuerQObject(aktion)->Schreibe("Caption", "Nouveau"));
            QVERIFY(form.isNull());
            return;
        }
        const auto f = FuerQObject(form);
        QStringList erreicht;
        // When the walk reaches the action, the caption write deletes the form. The walk must then
        // end and still return true.
        QVERIFY(f->JedesElementFalls("Controls", [&](Steuerelement::Steuerelement &e) {
            erreicht << e.Lies("Name").toString();
            Steuerelement::Angaben a;
            e.LiesAngaben(a);
            a.caption = "x";
            e.SchreibeAngaben(a, Steuerelement::Angaben::Caption);
        }));
        QVERIFY(form.isNull());
        // The action is a child of the form and must be reached as a control before the walk ends.
        QVERIFY(erreicht.contains("Neu"));
    }

    // A host's getter that throws what is no std::exception: the part is
    // left out of what LiesAngaben reads, as one the control lacks.
    void getterWirftFremdes()
    {
        QWidget form;
        // Reading Caption throws an int. LiesAngaben must treat that as absence and still read the
        // tooltip and the name.
        auto *w = new WerfenderText(&form);
        w->setObjectName("Host1");
        w->setToolTip("Tipp");
        Steuerelement::Angaben a;
        FuerQObject(w)->LiesAngaben(a);
        QVERIFY(!a.hat(Steuerelement::Angaben::Caption));
        QVERIFY(a.hat(Steuerelement::Angaben::ToolTipText));
        QCOMPARE(a.toolTipText, QString("Tipp"));
        QCOMPARE(a.name, QString("Host1"));
    }

    // An action in a menu and in a tool bar is one object: the controls the
    // adapter makes for it there are of one identity.
    void aktionEineIdentitaet()
    {
        QMainWindow fenster;
        QMenu *menue = fenster.menuBar()->addMenu("Datei");
        QAction *neu = menue->addAction("Neu");
        neu->setObjectName("Neu");
        QToolBar *leiste = fenster.addToolBar("Werkzeuge");
        leiste->addAction(neu);
        // Buttons element 1 is the adapter's control for the action in the tool bar. Its identity
        // is the QAction's address, the same as that of the action's own adapter.
        const auto knopf = FuerQObject(leiste)->Element("Buttons", 1);
        QCOMPARE(knopf->Identitaet(), FuerQObject(neu)->Identitaet());
        QCOMPARE(knopf->Identitaet(), static_cast<const void *>(neu));
        // The menu that holds the action is a different object with its own identity.
        QVERIFY(FuerQObject(menue)->Identitaet() != knopf->Identitaet());
        auto attrappe = Steuerelement::Attrappe::Neu("Label", "A");
        // For the double, the identity is the double's own address.
        QCOMPARE(attrappe->Identitaet(), static_cast<const void *>(attrappe.get()));
    }

    void registerGedaechtnis()
    {
        // Two writes in a row to one tab: the second one shows, and the design text stays the
        // first text, Allgemein.
        QTabWidget reiter;
        reiter.addTab(new QWidget, "Allgemein");
        const auto r = FuerQObject(&reiter);
        r->SchreibeIndex("TabCaption", 0, "Général");
        r->SchreibeIndex("TabCaption", 0, "General");
        QCOMPARE(reiter.tabText(0), QString("General"));
        QCOMPARE(r->LiesIndex("TabCaption", 0).toString(), QString("Allgemein"));
    }

    void listen_data()
    {
        QTest::addColumn<bool>("kombination");
        QTest::newRow("Kombinationsfeld") << true;
        QTest::newRow("Listenfeld") << false;
    }
    void listen()
    {
        QFETCH(bool, kombination);
        QWidget form;
        // The same steps run on a combo box and on a list widget; IstKombinationsfeld and
        // IstListenfeld tell them apart.
        QWidget *w = kombination ? static_cast<QWidget *>(new QComboBox(&form)) : new QListWidget(&form);
        const auto s = FuerQObject(w);
        QCOMPARE(s->IstKombinationsfeld(), kombination);
        QCOMPARE(s->IstListenfeld(), !kombination);
        s->Rufe("AddItem", {"alt"});
        // Clear empties the list, and NewIndex is then -1 because no item has been added since.
        s->Rufe("Clear");
        QCOMPARE(s->Lies("ListCount").toInt(), 0);
        QCOMPARE(s->Lies("NewIndex").toInt(), -1);
        for (const char *t : {"deutsch", "französisch"}) {
            s->Rufe("AddItem", {QString::fromUtf8(t)});
            // NewIndex is the index of the item just added, 0 and then 1, and ItemData there gets
            // that index plus one, so item 1 holds 2.
            s->SchreibeIndex("ItemData", s->Lies("NewIndex").toInt(), s->Lies("NewIndex").toInt() + 1);
        }
        s->Schreibe("ListIndex", 1);
        QCOMPARE(s->Lies("ListIndex").toInt(), 1);
        QCOMPARE(s->LiesIndex("ItemData", 1).toInt(), 2);
        // Index 2 lies past the two items, and ListIndex 5 throws likewise.
        QVERIFY_THROWS_EXCEPTION(Fehlt, s->LiesIndex("ItemData", 2));
        QVERIFY_THROWS_EXCEPTION(Fehlt, s->Schreibe("ListIndex", 5));
        if (auto *c = qobject_cast<QComboBox *>(w))
            QCOMPARE(c->itemText(1), QString("französisch"));
        else
            QCOMPARE(static_cast<QListWidget *>(w)->item(1)->text(), QString("französisch"));
    }

    void fokus()
    {
        QWidget form;
        auto *feld = new QLineEdit(&form);
        const auto s = FuerQObject(feld);
        // SetFocus on a widget that is not shown fails with UngueltigerAufruf, and once shown,
        // SetFocus on a disabled widget fails too.
        try {
            s->Rufe("SetFocus");
            QFAIL("unsichtbar fokussiert");
        } catch (const Fehlt &f) {
            QCOMPARE(f.nummer(), int(Steuerelement::UngueltigerAufruf));
        }
        form.show();
        // Waits until the window system has exposed the form, so the widget can take focus.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        feld->setEnabled(false);
        QVERIFY_THROWS_EXCEPTION(Fehlt, s->Rufe("SetFocus"));
        feld->setEnabled(true);
        s->Rufe("SetFocus");
        // Either check is accepted, as focus may show through the application rather than through
        // the widget.
        QVERIFY(feld->hasFocus() || QApplication::focusWidget() == feld);
    }

    void auswahl_data()
    {
        QTest::addColumn<bool>("zeile");
        QTest::newRow("QLineEdit") << true;
        QTest::newRow("QPlainTextEdit") << false;
    }
    void auswahl()
    {
        QFETCH(bool, zeile);
        QWidget form;
        QWidget *w = zeile ? static_cast<QWidget *>(new QLineEdit("Guten Tag", &form))
                           : new QPlainTextEdit("Guten Tag", &form);
        const auto s = FuerQObject(w);
        QCOMPARE(s->Lies("Text").toString(), QString("Guten Tag"));
        // SelStart 6 with SelLength 3 selects "Tag" in "Guten Tag".
        s->Schreibe("SelStart", 6);
        s->Schreibe("SelLength", 3);
        QCOMPARE(s->Lies("SelStart").toInt(), 6);
        QCOMPARE(s->Lies("SelLength").toInt(), 3);
        // A length past the end is held to the text: from position 6, only 3 of the 9 characters
        // remain.
        s->Schreibe("SelLength", 99);   // held to the text
        QCOMPARE(s->Lies("SelLength").toInt(), 3);
        s->Schreibe("Text", "Hallo");
        QCOMPARE(s->Lies("Text").toString(), QString("Hallo"));
    }

    void datumseinstellungen()
    {
        QWidget form;
        auto *datum = new QDateEdit(&form);
        const auto d = FuerQObject(datum);
        // The host format DD.MM.YYYY is converted to Qt's dd.MM.yyyy on a QDateEdit.
        d->Schreibe("DatumFormat", "DD.MM.YYYY");
        QCOMPARE(datum->displayFormat(), QString("dd.MM.yyyy"));
        d->Schreibe("DatumKeines", QDate(1900, 1, 1));
        QCOMPARE(d->Lies("DatumKeines").toDate(), QDate(1900, 1, 1));
        // A host date control with its own DatumFormat property takes the string unchanged, while
        // a property it lacks throws.
        auto *eigenes = new HostDatum;
        eigenes->setParent(&form);
        FuerQObject(eigenes)->Schreibe("DatumFormat", "MM.YYYY");
        QCOMPARE(eigenes->datumFormat, QString("MM.YYYY"));
        QVERIFY_THROWS_EXCEPTION(Fehlt, FuerQObject(eigenes)->Schreibe("DatumMonatFormat", "MM.YYYY"));
    }

    void zerstoertesObjekt()
    {
        auto *knopf = new QPushButton("OK");
        const auto s = FuerQObject(knopf);
        // The adapter outlives its object. After the delete, every call throws Fehlt and
        // QObjectVon gives null.
        delete knopf;
        QVERIFY_THROWS_EXCEPTION(Fehlt, s->Lies("Caption"));
        QVERIFY_THROWS_EXCEPTION(Fehlt, s->TypName());
        QVERIFY(!Steuerelement::QObjectVon(*s));
        // FuerQObject of a null pointer gives no adapter at all.
        QVERIFY(!FuerQObject(nullptr));
    }

    void attrappe()
    {
        // The double keeps its children, its parents and its writes: Controls is indexed from 0,
        // Parent of the form itself throws, and each write is logged as name=value.
        auto form = Steuerelement::Attrappe::Neu("Form", "frmTest");
        form->AlsFormular().Setze("Caption", "Test");
        auto knopf = Steuerelement::Attrappe::Neu("CommandButton", "Command1");
        knopf->Setze("Caption", "OK");
        form->Fuege("Controls", knopf);
        QCOMPARE(knopf->TypName(), QString("COMMANDBUTTON"));
        QCOMPARE(form->Anzahl("Controls"), 1);
        QCOMPARE(form->Element("Controls", 0)->Element("Parent", 0)->Lies("name").toString(), QString("frmTest"));
        // Properties never given with Setze are absent on the double, both for reading and for
        // writing.
        QVERIFY_THROWS_EXCEPTION(Fehlt, knopf->Lies("ToolTipText"));
        QVERIFY_THROWS_EXCEPTION(Fehlt, knopf->Schreibe("ToolTipText", "x"));
        QVERIFY_THROWS_EXCEPTION(Fehlt, knopf->Lies("Index"));
        QVERIFY_THROWS_EXCEPTION(Fehlt, form->Element("Parent", 0));
        knopf->Schreibe("Caption", "Ok");
        QCOMPARE(knopf->schreibvorgaenge, QStringList{"Caption=Ok"});
        auto liste = Steuerelement::Attrappe::Neu("ListBox");
        liste->AlsListenfeld();
        liste->Rufe("AddItem", {"a"});
        // On a list double NewIndex is 0 after the first AddItem, while a button double has no
        // AddItem at all.
        QCOMPARE(liste->Lies("NewIndex").toInt(), 0);
        QVERIFY_THROWS_EXCEPTION(Fehlt, knopf->Rufe("AddItem", {"a"}));
    }
};

// Creates the application object that the widget tests need and runs every private slot of
// TestSteuerelement.
QTEST_MAIN(TestSteuerelement)
#include "tst_steuerelement.moc"
