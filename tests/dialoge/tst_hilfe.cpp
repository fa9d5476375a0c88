// The Qt Help service: a small help file built at test time with
// qhelpgenerator, its context numbers and keywords, the decision table of the
// help commands, the safe viewer commands, the errors, and the viewer window.

#include "platform/dialoge/hilfedienst.h"
#include "platform/dialoge/hilfefenster_p.h"
#include "platform/dialoge/hilfelogik_p.h"

#include "common/fehler.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

using namespace Dialoge;

namespace {

struct Seite {
    const char *datei;
    const char *titel;
    const char *text;
};

// Writes a help project (pages, table of contents, keywords with context
// numbers) into `ordner` and builds `ziel` from it. `stand` goes into the
// overview page so that a rebuilt file can be told apart.
QString baueHilfe(const QString &ordner, const QString &ziel, const QString &stand)
{
    const Seite seiten[] = {
        {"sprachen.html", "Sprachen", "Die Sprache wählen Sie im Menü."},
        {"start.html", "Übersicht", "Willkommen – Stand $STAND."},
        {"meldungen.html", "Meldungen", "<a name=\"fenster\"></a>Meldungsfenster."},
    };
    for (const Seite &seite : seiten) {
        QFile datei(ordner + QLatin1Char('/') + QLatin1String(seite.datei));
        if (!datei.open(QIODevice::WriteOnly))
            return QString();
        datei.write(QStringLiteral("<html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                                   "<body><h1>%1</h1><p>%2</p></body></html>")
                        .arg(QString::fromUtf8(seite.titel), QString::fromUtf8(seite.text).replace(QStringLiteral("$STAND"), stand))
                        .toUtf8());
    }
    QFile projekt(ordner + QStringLiteral("/hilfe.qhp"));
    if (!projekt.open(QIODevice::WriteOnly))
        return QString();
    projekt.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<QtHelpProject version="1.0">
  <namespace>tervani.test.hilfe</namespace>
  <virtualFolder>hilfe</virtualFolder>
  <filterSection>
    <toc>
      <section title="Übersicht" ref="start.html">
        <section title="Sprachen" ref="sprachen.html"/>
        <section title="Meldungen" ref="meldungen.html"/>
      </section>
    </toc>
    <keywords>
      <keyword name="Übersicht" id="1000" ref="start.html"/>
      <keyword name="Sprache" id="1100" ref="sprachen.html"/>
      <keyword name="Sprachwahl" ref="sprachen.html"/>
      <keyword name="Meldung" id="1200" ref="meldungen.html"/>
      <keyword name="meldungsfenster" ref="meldungen.html#fenster"/>
    </keywords>
    <files>
      <file>sprachen.html</file>
      <file>start.html</file>
      <file>meldungen.html</file>
    </files>
  </filterSection>
</QtHelpProject>
)");
    projekt.close();
    QProcess generator;
    generator.setProcessChannelMode(QProcess::MergedChannels);
    generator.start(QStringLiteral(TERVANI_QHELPGENERATOR), {projekt.fileName(), QStringLiteral("-o"), ziel});
    if (!generator.waitForFinished(-1) || generator.exitCode() != 0) {
        qWarning("%s", generator.readAll().constData());
        return QString();
    }
    return ziel;
}

QString seiteVon(const QUrl &url)
{
    QString text = url.fileName();
    if (url.hasFragment())
        text += QLatin1Char('#') + url.fragment();
    return text;
}

QList<HilfeFenster *> offeneFenster()
{
    QList<HilfeFenster *> liste;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *f = qobject_cast<HilfeFenster *>(w); f && f->isVisible())
            liste.append(f);
    }
    return liste;
}

void loescheGeschlossene()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestHilfe : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void kontextUndStichwort();
    void ziel_data();
    void ziel();
    void viewerBefehle_data();
    void viewerBefehle();
    void fehler_data();
    void fehler();
    void fensterUndBefehle();
    void stichwortListe();
    void popupUndSchliessen();
    void neueDateiWirdNeuGelesen();
    void demoHilfe_data();
    void demoHilfe();
    void wiederOeffnenVorDemLoeschen_data();
    void wiederOeffnenVorDemLoeschen();
    void beschriftungen();

private:
    QTemporaryDir m_ordner;
    QString m_qch;
    std::shared_ptr<HilfeBuch> m_buch;
};

void TestHilfe::initTestCase()
{
    QVERIFY(m_ordner.isValid());
    m_qch = baueHilfe(m_ordner.path(), m_ordner.filePath(QStringLiteral("Test.qch")), QStringLiteral("1"));
    QVERIFY2(!m_qch.isEmpty(), "qhelpgenerator hat keine Hilfedatei gebaut");
    m_buch = HilfeBuch::oeffne(m_qch);
}

void TestHilfe::cleanup()
{
    for (HilfeFenster *f : offeneFenster())
        f->close();
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (qobject_cast<HilfePopup *>(w))
            w->close();
    }
    loescheGeschlossene();
}

void TestHilfe::kontextUndStichwort()
{
    QCOMPARE(seiteVon(m_buch->themaZuKontext(1100)), QStringLiteral("sprachen.html"));
    QCOMPARE(seiteVon(m_buch->themaZuKontext(1200)), QStringLiteral("meldungen.html"));
    QVERIFY(m_buch->themaZuKontext(4711).isEmpty());
    QVERIFY(m_buch->themaZuKontext(0).isEmpty());

    QCOMPARE(m_buch->stichwoerter(),
             (QStringList{"Meldung", "meldungsfenster", "Sprache", "Sprachwahl", "Übersicht"}));
    QCOMPARE(m_buch->findeStichwort("Sprache"), std::optional<QString>("Sprache"));
    QCOMPARE(m_buch->findeStichwort("übersicht"), std::optional<QString>("Übersicht"));
    QCOMPARE(m_buch->findeStichwort("Sprach"), std::nullopt);
    QCOMPARE(m_buch->stichwoerterMitAnfang("spr"), (QStringList{"Sprache", "Sprachwahl"}));
    QCOMPARE(seiteVon(m_buch->themaZuStichwort("meldungsfenster")), QStringLiteral("meldungen.html#fenster"));

    // The table of contents decides the contents topic, not the order of the files.
    QCOMPARE(seiteVon(m_buch->inhaltsseite()), QStringLiteral("start.html"));
    QVERIFY(m_buch->daten(m_buch->inhaltsseite()).contains("Stand 1"));
}

void TestHilfe::ziel_data()
{
    QTest::addColumn<int>("befehl");
    QTest::addColumn<QVariant>("kontext");
    QTest::addColumn<QVariant>("stichwort");
    QTest::addColumn<int>("art");
    QTest::addColumn<QString>("seite");
    QTest::addColumn<bool>("mitHinweis");
    QTest::addColumn<QStringList>("liste");

    const QVariant keins;
    QTest::newRow("1 Nummer") << 1 << QVariant(1100) << keins << int(HilfeZiel::Thema) << "sprachen.html" << false << QStringList();
    QTest::newRow("1 ohne Nummer: Inhalt") << 1 << keins << keins << int(HilfeZiel::Thema) << "start.html" << false << QStringList();
    QTest::newRow("1 Nummer 0: Inhalt ohne Hinweis") << 1 << QVariant(0) << keins << int(HilfeZiel::Thema) << "start.html" << false << QStringList();
    QTest::newRow("1 unbekannte Nummer: Inhalt mit Hinweis") << 1 << QVariant(4711) << keins << int(HilfeZiel::Thema) << "start.html" << true << QStringList();
    QTest::newRow("2 schliessen") << 2 << keins << keins << int(HilfeZiel::Schliessen) << "" << false << QStringList();
    QTest::newRow("3 Inhalt") << 3 << QVariant(1200) << keins << int(HilfeZiel::Thema) << "start.html" << false << QStringList();
    QTest::newRow("4 Hilfe zur Hilfe") << 4 << keins << keins << int(HilfeZiel::HilfeZurHilfe) << "" << false << QStringList();
    QTest::newRow("8 Popup") << 8 << QVariant(1200) << keins << int(HilfeZiel::Popup) << "meldungen.html" << false << QStringList();
    QTest::newRow("8 Popup unbekannt") << 8 << QVariant(4711) << keins << int(HilfeZiel::Popup) << "" << true << QStringList();
    QTest::newRow("9 Fenster") << 9 << keins << keins << int(HilfeZiel::Fenster) << "" << false << QStringList();
    QTest::newRow("257 Stichwort") << 257 << keins << QVariant("Sprachwahl") << int(HilfeZiel::Thema) << "sprachen.html" << false << QStringList();
    QTest::newRow("257 andere Schreibung") << 257 << keins << QVariant("MELDUNG") << int(HilfeZiel::Thema) << "meldungen.html" << false << QStringList();
    QTest::newRow("257 unbekannt: Inhalt mit Hinweis") << 257 << keins << QVariant("Kalender") << int(HilfeZiel::Thema) << "start.html" << true << QStringList();
    QTest::newRow("257 leer: Liste") << 257 << keins << keins << int(HilfeZiel::StichwortListe) << "" << false
                                      << QStringList{"Meldung", "meldungsfenster", "Sprache", "Sprachwahl", "Übersicht"};
    QTest::newRow("261 genau") << 261 << keins << QVariant("Übersicht") << int(HilfeZiel::Thema) << "start.html" << false << QStringList();
    QTest::newRow("261 Anfang: Liste") << 261 << keins << QVariant("meld") << int(HilfeZiel::StichwortListe) << "" << false
                                        << QStringList{"Meldung", "meldungsfenster"};
    QTest::newRow("261 ohne Treffer: ganze Liste") << 261 << keins << QVariant("xyz") << int(HilfeZiel::StichwortListe) << "" << false
                                                    << QStringList{"Meldung", "meldungsfenster", "Sprache", "Sprachwahl", "Übersicht"};
    QTest::newRow("258 Befehl") << 258 << keins << QVariant("JumpId(1200)") << int(HilfeZiel::Befehle) << "" << false << QStringList();
}

void TestHilfe::ziel()
{
    QFETCH(int, befehl);
    QFETCH(QVariant, kontext);
    QFETCH(QVariant, stichwort);
    QFETCH(int, art);
    QFETCH(QString, seite);
    QFETCH(bool, mitHinweis);
    QFETCH(QStringList, liste);

    HilfeAnfrage anfrage;
    anfrage.datei = m_qch;
    anfrage.befehl = befehl;
    if (kontext.isValid())
        anfrage.kontext = kontext.toInt();
    if (stichwort.isValid())
        anfrage.stichwort = stichwort.toString();
    const HilfeZiel ziel = bestimmeZiel(anfrage, *m_buch);
    QCOMPARE(int(ziel.art), art);
    QCOMPARE(seiteVon(ziel.url), seite);
    QCOMPARE(!ziel.hinweis.isEmpty(), mitHinweis);
    QCOMPARE(ziel.stichwoerter, liste);
    if (ziel.art == HilfeZiel::Befehle)
        QCOMPARE(ziel.befehle, (std::vector<ViewerBefehl>{{ViewerBefehl::SpringeZuKontext, 1200}}));
}

void TestHilfe::viewerBefehle_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("erlaubt");
    QTest::addColumn<QList<int>>("arten");
    QTest::addColumn<QList<int>>("nummern");

    QTest::newRow("Contents") << "Contents()" << true << QList<int>{ViewerBefehl::Inhalt} << QList<int>{0};
    QTest::newRow("Schreibung und Blanks") << "  jumpid ( 1200 ) " << true << QList<int>{ViewerBefehl::SpringeZuKontext} << QList<int>{1200};
    QTest::newRow("JumpContext negativ") << "JumpContext(-5)" << true << QList<int>{ViewerBefehl::SpringeZuKontext} << QList<int>{-5};
    QTest::newRow("mehrere") << "Back();Forward():Search();" << true
                             << QList<int>{ViewerBefehl::Zurueck, ViewerBefehl::Vor, ViewerBefehl::Suchen} << QList<int>{0, 0, 0};
    QTest::newRow("CloseWindow und Exit") << "CloseWindow(); Exit()" << true
                                          << QList<int>{ViewerBefehl::Schliessen, ViewerBefehl::Schliessen} << QList<int>{0, 0};
    QTest::newRow("leer") << "" << false << QList<int>{} << QList<int>{};
    QTest::newRow("nur Trenner") << " ; " << false << QList<int>{} << QList<int>{};
    QTest::newRow("Programm starten") << "ExecProgram(`rm -rf /', 0)" << false << QList<int>{} << QList<int>{};
    QTest::newRow("Routine anmelden") << "RegisterRoutine(\"kernel32\",\"WinExec\",\"SU\")" << false << QList<int>{} << QList<int>{};
    QTest::newRow("erlaubt, dann verboten") << "Back();ExecFile(\"x.exe\")" << false << QList<int>{} << QList<int>{};
    QTest::newRow("Argument zu viel") << "Contents(1)" << false << QList<int>{} << QList<int>{};
    QTest::newRow("keine Zahl") << "JumpId(abc)" << false << QList<int>{} << QList<int>{};
    QTest::newRow("zwei Argumente") << "JumpContext(\"x.qch\", 5)" << false << QList<int>{} << QList<int>{};
    QTest::newRow("zu gross") << "JumpId(99999999999)" << false << QList<int>{} << QList<int>{};
    QTest::newRow("Klammer fehlt") << "JumpId(1200" << false << QList<int>{} << QList<int>{};
    QTest::newRow("ohne Klammern") << "Contents" << false << QList<int>{} << QList<int>{};
}

void TestHilfe::viewerBefehle()
{
    QFETCH(QString, text);
    QFETCH(bool, erlaubt);
    QFETCH(QList<int>, arten);
    QFETCH(QList<int>, nummern);

    if (!erlaubt) {
        try {
            leseViewerBefehle(text);
            QFAIL("Befehl wurde angenommen");
        } catch (const Tervani::Fehler &fehler) {
            QCOMPARE(fehler.nummer(), int(Tervani::Hilfefehler));
            QVERIFY(!fehler.beschreibung().isEmpty());
        }
        return;
    }
    const std::vector<ViewerBefehl> befehle = leseViewerBefehle(text);
    QCOMPARE(int(befehle.size()), arten.size());
    for (int i = 0; i < arten.size(); ++i) {
        QCOMPARE(int(befehle[i].art), arten[i]);
        QCOMPARE(int(befehle[i].kontext), nummern[i]);
    }
}

void TestHilfe::fehler_data()
{
    QTest::addColumn<QString>("datei");
    QTest::addColumn<int>("befehl");
    QTest::addColumn<QString>("stichwort");
    QTest::addColumn<QString>("imText");

    QTest::newRow("leerer Name") << "" << 1 << "" << "keine Hilfedatei";
    QTest::newRow("nur Blanks") << "   " << 3 << "" << "keine Hilfedatei";
    QTest::newRow("fehlt") << "fehlt.qch" << 1 << "" << "gibt es nicht";
    QTest::newRow("Ordner") << "." << 1 << "" << "keine Datei";
    QTest::newRow("Text statt qch") << "text.qch" << 1 << "" << "keine Qt-Hilfedatei";
    QTest::newRow("leere Datei") << "leer.qch" << 1 << "" << "keine Qt-Hilfedatei";
    QTest::newRow("258 verboten") << "Test.qch" << 258 << "ExecProgram(\"sh\")" << "nicht erlaubt";
    QTest::newRow("258 ohne Befehl") << "Test.qch" << 258 << "" << "kein Hilfebefehl";
    QTest::newRow("unbekannter Aufruf") << "Test.qch" << 7 << "" << "gibt es nicht";
}

void TestHilfe::fehler()
{
    QFETCH(QString, datei);
    QFETCH(int, befehl);
    QFETCH(QString, stichwort);
    QFETCH(QString, imText);

    QFile text(m_ordner.filePath(QStringLiteral("text.qch")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("Dies ist keine Hilfedatei.\n");
    text.close();
    QFile leer(m_ordner.filePath(QStringLiteral("leer.qch")));
    QVERIFY(leer.open(QIODevice::WriteOnly));
    leer.close();

    HilfeAnfrage anfrage;
    // Blank names stay as they are, "." is the fixture's folder, other names lie in it.
    anfrage.datei = datei.trimmed().isEmpty() ? datei
        : datei == QLatin1String(".")         ? m_ordner.path()
                                              : m_ordner.filePath(datei);
    anfrage.befehl = befehl;
    if (!stichwort.isEmpty())
        anfrage.stichwort = stichwort;
    try {
        hilfeDienst()->zeigeHilfe(anfrage);
        QFAIL("kein Fehler");
    } catch (const Tervani::Fehler &fehler) {
        QCOMPARE(fehler.nummer(), int(Tervani::Hilfefehler));
        QVERIFY2(fehler.beschreibung().contains(imText, Qt::CaseInsensitive), qPrintable(fehler.beschreibung()));
    }
    QVERIFY(offeneFenster().isEmpty());
}

void TestHilfe::fensterUndBefehle()
{
    HilfeAnfrage anfrage;
    anfrage.datei = m_qch;
    anfrage.kontext = 1100;
    hilfeDienst()->zeigeHilfe(anfrage);   // returns with the viewer open
    QCOMPARE(offeneFenster().size(), 1);
    HilfeFenster *fenster = offeneFenster().first();
    QCOMPARE(fenster->property("hilfeDatei").toString(), m_qch);
    QCOMPARE(seiteVon(fenster->browser()->source()), QStringLiteral("sprachen.html"));
    // The page is read from the help file, umlauts intact.
    QVERIFY(fenster->browser()->toPlainText().contains(QStringLiteral("Die Sprache wählen Sie im Menü.")));

    // A second request re-uses the window.
    anfrage.befehl = Stichwort;
    anfrage.kontext.reset();
    anfrage.stichwort = QStringLiteral("Meldung");
    hilfeDienst()->zeigeHilfe(anfrage);
    QCOMPARE(offeneFenster(), QList<HilfeFenster *>{fenster});
    QCOMPARE(seiteVon(fenster->browser()->source()), QStringLiteral("meldungen.html"));

    // A refused viewer command changes nothing.
    anfrage.befehl = Befehl;
    anfrage.stichwort = QStringLiteral("Back();ExecProgram(\"sh\")");
    QVERIFY_THROWS_EXCEPTION(Tervani::Fehler, hilfeDienst()->zeigeHilfe(anfrage));
    QCOMPARE(seiteVon(fenster->browser()->source()), QStringLiteral("meldungen.html"));

    anfrage.stichwort = QStringLiteral("JumpId(1000)");
    hilfeDienst()->zeigeHilfe(anfrage);
    QCOMPARE(seiteVon(fenster->browser()->source()), QStringLiteral("start.html"));
    QVERIFY(fenster->browser()->toPlainText().contains(QStringLiteral("Willkommen – Stand 1.")));
    anfrage.stichwort = QStringLiteral("Back()");
    hilfeDienst()->zeigeHilfe(anfrage);
    QCOMPARE(seiteVon(fenster->browser()->source()), QStringLiteral("meldungen.html"));

    // 5 sets the contents topic, 3 shows it.
    anfrage = HilfeAnfrage{m_qch, SetzeInhalt, 1100, std::nullopt};
    hilfeDienst()->zeigeHilfe(anfrage);
    QCOMPARE(seiteVon(fenster->browser()->source()), QStringLiteral("meldungen.html"));
    anfrage = HilfeAnfrage{m_qch, Inhalt, std::nullopt, std::nullopt};
    hilfeDienst()->zeigeHilfe(anfrage);
    QCOMPARE(seiteVon(fenster->browser()->source()), QStringLiteral("sprachen.html"));
    hilfeDienst()->zeigeHilfe(HilfeAnfrage{m_qch, SetzeInhalt, std::nullopt, std::nullopt});
    hilfeDienst()->zeigeHilfe(anfrage);
    QCOMPARE(seiteVon(fenster->browser()->source()), QStringLiteral("start.html"));

    // An unknown number shows the contents topic and says so in the status line.
    hilfeDienst()->zeigeHilfe(HilfeAnfrage{m_qch, Kontext, 4711, std::nullopt});
    QCOMPARE(seiteVon(fenster->browser()->source()), QStringLiteral("start.html"));
    QVERIFY(fenster->statusBar()->currentMessage().contains(QStringLiteral("4711")));

    hilfeDienst()->zeigeHilfe(HilfeAnfrage{m_qch, HilfeZurHilfe, std::nullopt, std::nullopt});
    QVERIFY(fenster->browser()->toPlainText().contains(QStringLiteral("Hilfe zur Hilfe")));
    QCOMPARE(offeneFenster().size(), 1);
}

void TestHilfe::stichwortListe()
{
    hilfeDienst()->zeigeHilfe(HilfeAnfrage{m_qch, TeilStichwort, std::nullopt, QStringLiteral("Spr")});
    QCOMPARE(offeneFenster().size(), 1);
    HilfeFenster *fenster = offeneFenster().first();
    QVERIFY(fenster->findChild<QWidget *>(QStringLiteral("Rahmen_Stichwort"))->isVisible());
    auto *feld = fenster->findChild<QLineEdit *>(QStringLiteral("Text_Stichwort"));
    auto *liste = fenster->findChild<QListWidget *>(QStringLiteral("Liste_Stichwort"));
    QCOMPARE(feld->text(), QStringLiteral("Spr"));
    QCOMPARE(liste->count(), 2);
    QCOMPARE(seiteVon(fenster->browser()->source()), QStringLiteral("start.html"));   // a new viewer opens at the contents

    // The user types another beginning and takes the first entry.
    feld->clear();
    QTest::keyClicks(feld, QStringLiteral("meldungsf"));
    QCOMPARE(liste->count(), 1);
    QTest::keyClick(feld, Qt::Key_Return);
    QCOMPARE(seiteVon(fenster->browser()->source()), QStringLiteral("meldungen.html#fenster"));

    // Search() opens the whole list.
    hilfeDienst()->zeigeHilfe(HilfeAnfrage{m_qch, Befehl, std::nullopt, QStringLiteral("Search()")});
    QCOMPARE(liste->count(), 5);
    QCOMPARE(offeneFenster().size(), 1);
}

void TestHilfe::popupUndSchliessen()
{
    hilfeDienst()->zeigeHilfe(HilfeAnfrage{m_qch, KontextPopup, 1200, std::nullopt});
    HilfePopup *popup = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *p = qobject_cast<HilfePopup *>(w); p && p->isVisible())
            popup = p;
    }
    QVERIFY(popup);
    QVERIFY(popup->browser()->toPlainText().contains(QStringLiteral("Meldungsfenster.")));
    QVERIFY(offeneFenster().isEmpty());
    QPointer<HilfePopup> beobachtet(popup);

    hilfeDienst()->zeigeHilfe(HilfeAnfrage{m_qch, Erzwinge, std::nullopt, std::nullopt});
    QCOMPARE(offeneFenster().size(), 1);
    QCOMPARE(seiteVon(offeneFenster().first()->browser()->source()), QStringLiteral("start.html"));

    // 2 closes viewer and pop-up of the file; 9 opens a new viewer afterwards.
    QPointer<HilfeFenster> fenster(offeneFenster().first());
    hilfeDienst()->zeigeHilfe(HilfeAnfrage{m_qch, Beenden, std::nullopt, std::nullopt});
    loescheGeschlossene();
    QVERIFY(fenster.isNull());
    QVERIFY(beobachtet.isNull());
    hilfeDienst()->zeigeHilfe(HilfeAnfrage{m_qch, Befehl, std::nullopt, QStringLiteral("Contents()")});
    QCOMPARE(offeneFenster().size(), 1);
    hilfeDienst()->zeigeHilfe(HilfeAnfrage{m_qch, Befehl, std::nullopt, QStringLiteral("CloseWindow()")});
    loescheGeschlossene();
    QVERIFY(offeneFenster().isEmpty());

    // Closing a file that was never shown, or has gone, is no error.
    hilfeDienst()->zeigeHilfe(HilfeAnfrage{m_ordner.filePath("weg.qch"), Beenden, std::nullopt, std::nullopt});
}

// A request that comes after a close but before the closed windows are
// deleted gets windows that stay: the closed ones are not shown again.
void TestHilfe::wiederOeffnenVorDemLoeschen_data()
{
    QTest::addColumn<bool>("vomBenutzer");   // closed by the user, else by command 2
    QTest::addColumn<int>("befehl");
    QTest::newRow("Befehl 2, dann Thema") << false << int(Kontext);
    QTest::newRow("Befehl 2, dann Pop-up") << false << int(KontextPopup);
    QTest::newRow("Befehl 2, dann Stichwortliste") << false << int(TeilStichwort);
    QTest::newRow("vom Benutzer, dann Thema") << true << int(Kontext);
    QTest::newRow("vom Benutzer, dann Stichwortliste") << true << int(TeilStichwort);
}
void TestHilfe::wiederOeffnenVorDemLoeschen()
{
    QFETCH(bool, vomBenutzer);
    QFETCH(int, befehl);
    hilfeDienst()->zeigeHilfe(HilfeAnfrage{m_qch, Kontext, 1100, std::nullopt});
    hilfeDienst()->zeigeHilfe(HilfeAnfrage{m_qch, KontextPopup, 1200, std::nullopt});
    QCOMPARE(offeneFenster().size(), 1);
    if (vomBenutzer)
        offeneFenster().first()->close();
    else
        hilfeDienst()->zeigeHilfe(HilfeAnfrage{m_qch, Beenden, std::nullopt, std::nullopt});
    HilfeAnfrage anfrage{m_qch, befehl, std::nullopt, std::nullopt};
    if (befehl == TeilStichwort)
        anfrage.stichwort = QStringLiteral("Spr");
    else
        anfrage.kontext = 1200;
    hilfeDienst()->zeigeHilfe(anfrage);
    loescheGeschlossene();
    QList<QWidget *> offen;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && (qobject_cast<HilfeFenster *>(w) || qobject_cast<HilfePopup *>(w)))
            offen << w;
    }
    QCOMPARE(offen.size(), 1);
    QCOMPARE(bool(qobject_cast<HilfePopup *>(offen.first())), befehl == KontextPopup);
    if (auto *fenster = qobject_cast<HilfeFenster *>(offen.first()))
        QVERIFY(fenster->browser()->toPlainText().contains(befehl == TeilStichwort ? QStringLiteral("Willkommen")
                                                                                    : QStringLiteral("Meldungsfenster.")));
    offen.first()->close();
    loescheGeschlossene();
}

// The captions of a request reach every open viewer; a caption not given stays.
void TestHilfe::beschriftungen()
{
    HilfeAnfrage anfrage{m_qch, Kontext, 1100, std::nullopt};
    anfrage.beschriftungen = {{"Command_Inhalt", "&Contents"}, {"Label_Stichwort", "&Keyword:"}, {"HilfeFenster", "Help"}};
    hilfeDienst()->zeigeHilfe(anfrage);
    QCOMPARE(offeneFenster().size(), 1);
    HilfeFenster *fenster = offeneFenster().first();
    QCOMPARE(fenster->findChild<QAction *>("Command_Inhalt")->text(), QStringLiteral("&Contents"));
    QCOMPARE(fenster->findChild<QAction *>("Command_Vor")->text(), QStringLiteral("&Vor"));
    QCOMPARE(fenster->findChild<QLabel *>("Label_Stichwort")->text(), QStringLiteral("&Keyword:"));
    QCOMPARE(fenster->windowTitle(), QStringLiteral("Sprachen – Help – Test.qch"));
    anfrage.beschriftungen = {{"Command_Inhalt", "&Sommaire"}, {"HilfeFenster", "Aide"}};
    anfrage.kontext = 1200;
    hilfeDienst()->zeigeHilfe(anfrage);
    QCOMPARE(fenster->findChild<QAction *>("Command_Inhalt")->text(), QStringLiteral("&Sommaire"));
    QCOMPARE(fenster->windowTitle(), QStringLiteral("Meldungen – Aide – Test.qch"));
}

void TestHilfe::neueDateiWirdNeuGelesen()
{
    QTemporaryDir ordner;
    QVERIFY(ordner.isValid());
    const QString qch = ordner.filePath(QStringLiteral("Wechsel.qch"));
    QVERIFY(!baueHilfe(ordner.path(), qch, QStringLiteral("A")).isEmpty());
    hilfeDienst()->zeigeHilfe(HilfeAnfrage{qch, Kontext, 1000, std::nullopt});
    QCOMPARE(offeneFenster().size(), 1);
    HilfeFenster *fenster = offeneFenster().first();
    QVERIFY(fenster->browser()->toPlainText().contains(QStringLiteral("Stand A.")));

    QFile::remove(qch);
    QVERIFY(!baueHilfe(ordner.path(), qch, QStringLiteral("Bee")).isEmpty());
    hilfeDienst()->zeigeHilfe(HilfeAnfrage{qch, Kontext, 1000, std::nullopt});
    QCOMPARE(offeneFenster(), QList<HilfeFenster *>{fenster});
    QVERIFY(fenster->browser()->toPlainText().contains(QStringLiteral("Stand Bee.")));
}

void TestHilfe::demoHilfe_data()
{
    QTest::addColumn<QString>("projekt");
    QTest::addColumn<QStringList>("seiten");      // pages of 1000, 1100, 1200, 1300
    QTest::addColumn<QStringList>("stichwoerter"); // keywords of the same pages

    QTest::newRow("deutsch") << "de/Demo1.qhp"
                             << QStringList{"uebersicht.html", "sprachen.html", "meldungen.html", "tipps.html"}
                             << QStringList{"Übersicht", "Sprache", "Meldung", "Tipps"};
    QTest::newRow("französisch") << "fr/Demo2.qhp"
                                 << QStringList{"apercu.html", "langues.html", "messages.html", "astuces.html"}
                                 << QStringList{"Aperçu", "Langue", "Message", "Astuces"};
}

// The demo's help sources build and answer the demo's context numbers and keywords.
void TestHilfe::demoHilfe()
{
    QFETCH(QString, projekt);
    QFETCH(QStringList, seiten);
    QFETCH(QStringList, stichwoerter);

    const QString qch = m_ordner.filePath(QFileInfo(projekt).baseName() + QStringLiteral(".qch"));
    QFile::remove(qch);
    QProcess generator;
    generator.setProcessChannelMode(QProcess::MergedChannels);
    generator.start(QStringLiteral(TERVANI_QHELPGENERATOR),
                    {QStringLiteral(TERVANI_DEMO_HILFE "/") + projekt, QStringLiteral("-o"), qch});
    QVERIFY(generator.waitForFinished(-1));
    QVERIFY2(generator.exitCode() == 0, generator.readAll().constData());

    const std::shared_ptr<HilfeBuch> buch = HilfeBuch::oeffne(qch);
    QCOMPARE(seiteVon(buch->inhaltsseite()), seiten.first());
    for (int i = 0; i < seiten.size(); ++i) {
        const QUrl nachNummer = buch->themaZuKontext(1000 + 100 * i);
        QCOMPARE(seiteVon(nachNummer), seiten.at(i));
        QCOMPARE(seiteVon(buch->themaZuStichwort(stichwoerter.at(i))), seiten.at(i));
        const QString text = QString::fromUtf8(buch->daten(nachNummer));
        QVERIFY(text.contains(QStringLiteral("<meta charset=\"utf-8\">")));
        QVERIFY(text.contains(QStringLiteral("<h1>") + stichwoerter.at(i)));   // heading in the file's language
    }
}

QTEST_MAIN(TestHilfe)
#include "tst_hilfe.moc"
