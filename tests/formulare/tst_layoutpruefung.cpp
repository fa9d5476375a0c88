// The layout check: with [Sprache] Layoutpruefung=1 a host's walk notes the
// texts that do not fit their controls, per form and language, in a table of
// its own; `sprachdatei zu-lang` lists them, and with --ui finds them in .ui
// forms without a host. Off, nothing is measured and the file keeps its six
// tables.

#include "formen.h"
#include "hilfen.h"

#include "lexaro/spr.h"
#include "lexaro/store/layoutbefunde.h"
#include "tools/sprachdatei/formulare/formularbefehle.h"
#include "tools/sprachdatei/sprachdateibauer.h"

#include "platform/steuerelement/vermessung.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>

namespace {

// Slots 0, 1 and 3 get the German, French and English texts, which the host rows use as codes 1, 2
// and 4, one above the slot. Slot 2 stays unset, and the row for code 3 expects German to show
// there with no findings.
Tervani::SprachTexte texte(const char *de, const char *fr, const char *en)
{
    Tervani::SprachTexte t;
    t[0] = QString::fromUtf8(de);
    t[1] = QString::fromUtf8(fr);
    t[3] = QString::fromUtf8(en);
    return t;
}

// The same rows for the narrow and the wide form. Italian has none: it shows German.
void fuelle(const QString &pfad)
{
    // Each form gets eight rows with the same texts. The two tab pages are keyed --0-- and --1--,
    // and the two tree columns --1-- and --2--. In French the short Un and No fit their page and
    // column. The long LABEL_UMBRUCH text is not among the expected ids, because that label wraps
    // its words.
    Tervani::SprachdateiBauer b(pfad);
    for (const char *form : {"frmEng", "frmWeit"}) {
        const QString g = QString::fromLatin1(form);
        b.bildschirm(g, "COMMAND_KURZ", texte("OK", "D'accord et continuer", "OK"));
        b.bildschirm(g, "LABEL_FEST", texte("Name", "Nom de famille complet", "Name"));
        b.bildschirm(g, "FRAME_FEST", texte("Art", "Genre de livraison choisi", "Kind"));
        b.bildschirm(g, "TAB_FEST--0--", texte("Eins", "Un", "One"));
        b.bildschirm(g, "TAB_FEST--1--", texte("Zwei", "Deuxième onglet très long", "Two"));
        b.bildschirm(g, "LISTVIEW_FEST--1--", texte("Ort", "Localité du client", "Place"));
        b.bildschirm(g, "LISTVIEW_FEST--2--", texte("Nr", "No", "No"));
        b.bildschirm(g, "LABEL_UMBRUCH", texte("Hinweis", "Remarque bien plus longue que la place", "Note"));
    }
    b.speichern();
}

// A form whose texts are all drawn whole: "OK" in a button of at most 60
// pixels, a check box and a radio button.
const char *ganz = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>frmGanz</class>
 <widget class="QWidget" name="frmGanz">
  <property name="geometry"><rect><x>0</x><y>0</y><width>300</width><height>60</height></rect></property>
  <layout class="QHBoxLayout" name="leiste">
   <item><widget class="QPushButton" name="cmdOk">
    <property name="maximumSize"><size><width>60</width><height>16777215</height></size></property>
    <property name="text"><string>OK</string></property>
   </widget></item>
   <item><widget class="QCheckBox" name="chkAktiv"><property name="text"><string>Aktiv</string></property></widget></item>
   <item><widget class="QRadioButton" name="optBeide"><property name="text"><string>Beide</string></property></widget></item>
  </layout>
 </widget>
</ui>
)";

// The ids expected for French on frmEng. They are already in sorted order, because every
// comparison against this list sorts the other side first.
const QStringList franzoesisch{"COMMAND_KURZ", "FRAME_FEST", "LABEL_FEST", "LISTVIEW_FEST--1--", "TAB_FEST--1--"};

QString ini(const QString &ordner, bool pruefen)
{
    // Pfad is the folder that also holds TestSpr.MDB, and Layoutpruefung is written as 1 or 0.
    return Hilfen::schreibe(ordner, QStringLiteral("Test.ini"),
                            QStringLiteral("[Sprache]\nPfad=%1\nName=Test\nLayoutpruefung=%2\n")
                                .arg(ordner)
                                .arg(pruefen ? 1 : 0)
                                .toUtf8());
}

// Collects one form's finding ids for one language and sorts them. A finding whose needed width
// does not exceed the available width, or whose text is empty, turns the result into a single
// marker entry naming its id, so the comparison fails and shows that finding.
QStringList befunde(const QString &pfad, int sprache, const QString &form)
{
    auto db = Datenbank::Datei::Oeffne(pfad, Datenbank::Datei::Zugriff::NurLesen);
    QStringList ids;
    for (const Lexaro::Layoutbefund &b : Lexaro::LiesLayoutbefunde(*db, sprache)) {
        if (b.formular == form) {
            ids << b.id;
            if (b.benoetigt <= b.verfuegbar || b.text.isEmpty())
                return {QStringLiteral("Befund ohne Grund: ") + b.id};
        }
    }
    ids.sort();
    return ids;
}

bool messungOffen(QWidget *form)
{
    // While a measurement is pending, the form has a child object of this name. Its absence means
    // the measurement has run or was never started.
    return form->findChild<QObject *>(QStringLiteral("qt_lexaro_layoutpruefung")) != nullptr;
}

} // namespace

// Each private slot is one test, and a slot with a _data twin runs once per row of that table.
class TestLayoutpruefung : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Off by default: nothing measured, no table made.
    void ausgeschaltet()
    {
        QTemporaryDir ordner;
        const QString datei = ordner.filePath(QStringLiteral("TestSpr.MDB"));
        fuelle(datei);
        // Taken before any host runs, so the last comparison would catch a table made while the
        // check is off.
        const QStringList tabellen = Datenbank::Datei::Oeffne(datei)->Tabellen();
        const QString i = ini(ordner.path(), false);
        {
            Spr spr;
            QCOMPARE(spr.sInit(2, nullptr, i), 2);
            const QString eng = Hilfen::schreibe(ordner.path(), QStringLiteral("eng.ui"), Formen::eng);
            const std::unique_ptr<QWidget> form(Tervani::SprachdateiFormulare::ladeUi(eng));
            form->show();
            QVERIFY(spr.sForm(form.get()));
            QVERIFY(!messungOffen(form.get()));
            // Lets pending events run, so a measurement scheduled despite the switch would have
            // its chance to happen.
            QTest::qWait(50);
        }
        // Compared after spr has left its scope, so anything written up to its destruction counts.
        QCOMPARE(Datenbank::Datei::Oeffne(datei)->Tabellen(), tabellen);
    }

    void host_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("vorDemZeigen");   // sForm before the form is shown, as in a form's load
        QTest::addColumn<QStringList>("erwartet");
        QTest::newRow("Deutsch") << 1 << false << QStringList();
        // Only French is expected to produce findings, and it is also the row that walks the forms
        // before they are shown.
        QTest::newRow("Französisch") << 2 << true << franzoesisch;
        QTest::newRow("Italienisch zeigt Deutsch") << 3 << false << QStringList();
        QTest::newRow("Englisch") << 4 << false << QStringList();
    }

    void host()
    {
        QFETCH(int, code);
        QFETCH(bool, vorDemZeigen);
        QFETCH(QStringList, erwartet);
        QTemporaryDir ordner;
        const QString datei = ordner.filePath(QStringLiteral("TestSpr.MDB"));
        fuelle(datei);
        const QString i = ini(ordner.path(), true);
        const QString eng = Hilfen::schreibe(ordner.path(), QStringLiteral("eng.ui"), Formen::eng);
        const QString weit = Hilfen::schreibe(ordner.path(), QStringLiteral("weit.ui"), Formen::weit);
        {
            Spr spr;
            QCOMPARE(spr.sInit(code, nullptr, i), code);
            const std::unique_ptr<QWidget> enge(Tervani::SprachdateiFormulare::ladeUi(eng));
            const std::unique_ptr<QWidget> weite(Tervani::SprachdateiFormulare::ladeUi(weit));
            for (QWidget *f : {enge.get(), weite.get()}) {
                if (!vorDemZeigen)
                    f->show();
                QVERIFY(spr.sForm(f));
                QVERIFY(messungOffen(f));
                if (vorDemZeigen) {
                    // The event loop runs while the form is still hidden, and the helper must
                    // survive it.
                    QTest::qWait(20);
                    QVERIFY(messungOffen(f));   // measured once shown and laid out
                    f->show();
                }
            }
            // Polls until both forms have been measured, within QTRY_VERIFY's default timeout.
            QTRY_VERIFY(!messungOffen(enge.get()) && !messungOffen(weite.get()));
            QCOMPARE(befunde(datei, code, QStringLiteral("frmEng")), erwartet);
            // The wide form must yield no finding, even with the same texts.
            QCOMPARE(befunde(datei, code, QStringLiteral("frmWeit")), QStringList());
            // Once per form and language: walked again, the form is not measured again.
            QVERIFY(spr.sForm(enge.get()));
            QVERIFY(!messungOffen(enge.get()));
        }
        // The six tables keep their schema; the findings are listed by the tool.
        const Hilfen::Lauf l = Hilfen::werkzeug({QStringLiteral("zu-lang"), datei, QString::number(code)});
        // The tool runs after spr is destroyed, on the file the host left behind.
        QVERIFY2(l.rueckgabe == 0, qPrintable(l.fehler));
        QStringList gelistet;
        for (const QString &zeile : l.aus.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            // Each line has six tab-separated fields: code, form, id, then two widths, the first
            // larger than the second. The sixth field is not checked.
            const QStringList f = zeile.split(QLatin1Char('\t'));
            QCOMPARE(f.size(), 6);
            QCOMPARE(f.at(0).toInt(), code);
            QCOMPARE(f.at(1), QStringLiteral("frmEng"));
            QVERIFY(f.at(3).toInt() > f.at(4).toInt());
            gelistet << f.at(2);
        }
        gelistet.sort();
        QCOMPARE(gelistet, erwartet);
    }

    // Without a host: the .ui forms shown offscreen in every language.
    void werkzeugUi()
    {
        QTemporaryDir ordner;
        const QString datei = ordner.filePath(QStringLiteral("TestSpr.MDB"));
        fuelle(datei);
        // The file's bytes before the run, kept so the end can show the tool left the file
        // unchanged.
        const QByteArray vorher = [&] {
            QFile f(datei);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        const QString eng = Hilfen::schreibe(ordner.path(), QStringLiteral("eng.ui"), Formen::eng);
        const QString weit = Hilfen::schreibe(ordner.path(), QStringLiteral("weit.ui"), Formen::weit);
        const QString ganzUi = Hilfen::schreibe(ordner.path(), QStringLiteral("ganz.ui"), ganz);
        // All three forms run in one call. frmGanz has no rows in the language file, and like
        // frmWeit it must produce no line in any language.
        const Hilfen::Lauf l =
            Hilfen::werkzeug({QStringLiteral("zu-lang"), datei, QStringLiteral("--ui"), eng, weit, ganzUi});
        QVERIFY2(l.rueckgabe == 0, qPrintable(l.fehler));
        QStringList gelistet;
        for (const QString &zeile : l.aus.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList f = zeile.split(QLatin1Char('\t'));
            QCOMPARE(f.size(), 6);
            // When only French lines for frmEng come out, they all start with "2 frmEng ", so
            // sorting orders them by id, as in franzoesisch.
            gelistet << f.at(0) + QLatin1Char(' ') + f.at(1) + QLatin1Char(' ') + f.at(2);
        }
        gelistet.sort();
        QStringList erwartet;
        for (const QString &id : franzoesisch)
            erwartet << QStringLiteral("2 frmEng ") + id;
        QCOMPARE(gelistet, erwartet);
        QFile f(datei);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), vorher);   // only read
    }

    // --bilder makes a missing folder; when no picture can be saved the list
    // is still printed, with the reason on the error output.
    void bilder_data()
    {
        QTest::addColumn<QString>("unterordner");
        QTest::addColumn<int>("rueckgabe");
        // Two missing folder levels, which the tool must create.
        QTest::newRow("Ordner fehlt") << "neu/tief" << 0;
        // A path below a regular file, where no folder can be made, so no picture can be saved and
        // the run returns 1.
        QTest::newRow("Ordner unmöglich") << "datei.txt/bilder" << 1;
    }

    void bilder()
    {
        QFETCH(QString, unterordner);
        QFETCH(int, rueckgabe);
        QTemporaryDir ordner;
        const QString datei = ordner.filePath(QStringLiteral("TestSpr.MDB"));
        fuelle(datei);
        // The regular file that makes the second row's folder impossible.
        Hilfen::schreibe(ordner.path(), QStringLiteral("datei.txt"), "kein Ordner");
        const QString eng = Hilfen::schreibe(ordner.path(), QStringLiteral("eng.ui"), Formen::eng);
        const QString bilder = ordner.filePath(unterordner);
        const Hilfen::Lauf l = Hilfen::werkzeug(
            {QStringLiteral("zu-lang"), datei, QStringLiteral("--ui"), eng, QStringLiteral("--bilder=") + bilder});
        QCOMPARE(l.rueckgabe, rueckgabe);
        // Printed in both rows: one line per French id, five in all.
        QCOMPARE(l.aus.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), franzoesisch.size());
        if (rueckgabe == 0) {
            // One picture of frmEng per language code, from 1 to 5.
            for (int code = 1; code <= 5; ++code)
                QVERIFY(QFileInfo(QDir(bilder).filePath(QStringLiteral("frmEng-%1.png").arg(code))).isFile());
        } else {
            // The error output must name the folder that could not be used.
            QVERIFY2(l.fehler.contains(bilder), qPrintable(l.fehler));
        }
    }

    // A button's text counts, not the least size the style or host gives the
    // button: a text drawn whole is not listed, a cut one is.
    void knoepfe_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("breite");   // below 0: the size hint's width less that
        QTest::addColumn<bool>("zuBreit");
        QTest::newRow("OK in 60 Pixeln") << "knopf" << "OK" << 60 << false;
        QTest::newRow("Knopf beschnitten") << "knopf" << "Speichern und schließen" << 40 << true;
        // Two pixels below the size hint, the check box's text is still expected to be drawn
        // whole.
        QTest::newRow("Kästchen knapp ganz") << "kaestchen" << "Aktiv" << -2 << false;
        QTest::newRow("Kästchen beschnitten") << "kaestchen" << "Nur gelesene Zeilen zeigen" << 40 << true;
        QTest::newRow("Auswahl knapp ganz") << "auswahl" << "Beide" << -2 << false;
        QTest::newRow("Auswahl beschnitten") << "auswahl" << "Alle Sprachen nacheinander" << 40 << true;
    }

    void knoepfe()
    {
        QFETCH(QString, art);
        QFETCH(QString, text);
        QFETCH(int, breite);
        QFETCH(bool, zuBreit);
        QWidget form;
        // Each branch is cast to the base pointer so the conditional has one type. The button's
        // parent is form, which deletes it.
        QAbstractButton *knopf = art == QLatin1String("knopf")       ? static_cast<QAbstractButton *>(new QPushButton(&form))
                                 : art == QLatin1String("kaestchen") ? static_cast<QAbstractButton *>(new QCheckBox(&form))
                                                                     : new QRadioButton(&form);
        knopf->setText(text);
        if (breite < 0)
            breite += knopf->sizeHint().width();
        // The maximum width and the geometry both pin the button to breite, and the width check
        // after show confirms it kept that width.
        knopf->setMaximumWidth(breite);
        knopf->setGeometry(0, 0, breite, knopf->sizeHint().height());
        // The form is shown without appearing on screen, so the button is polished and sized as a
        // shown widget while no window opens.
        form.setAttribute(Qt::WA_DontShowOnScreen);
        form.show();
        QCOMPARE(knopf->width(), breite);
        const QList<Steuerelement::Textmass> masse = Steuerelement::ZuBreiteTexte(knopf);
        QCOMPARE(!masse.isEmpty(), zuBreit);
        // Each entry must need more than it has, and what it has must be the button's full width.
        for (const Steuerelement::Textmass &m : masse)
            QVERIFY(m.benoetigt > m.verfuegbar && m.verfuegbar == breite);
    }
};

// Creates the application object and runs the private slots in declaration order. The .moc include
// is needed because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestLayoutpruefung)
#include "tst_layoutpruefung.moc"
