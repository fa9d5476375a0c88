// The help viewer speaks the current language: its tool bar, its keyword
// panel and its title take the built-in names of the language, or a row of
// text group LexaroDialoge that overrides one, and a change of language shows
// at the next request to an open viewer.

#include "datei.h"

#include "lexaro/spr.h"
#include "lexaro/translate/dialogtexte_p.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>

using Probe::texte;

namespace {

// A help file of one page, built with Qt's help generator; empty on failure.
QString baueHilfe(const QString &ordner)
{
    QFile seite(ordner + QStringLiteral("/start.html"));
    QFile projekt(ordner + QStringLiteral("/hilfe.qhp"));
    if (!seite.open(QIODevice::WriteOnly) || !projekt.open(QIODevice::WriteOnly))
        return QString();
    seite.write("<html><head><meta charset=\"utf-8\"><title>Start</title></head><body><p>Start</p></body></html>");
    seite.close();
    projekt.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<QtHelpProject version="1.0">
  <namespace>tervani.test.hilfesprache</namespace>
  <virtualFolder>hilfe</virtualFolder>
  <filterSection>
    <toc><section title="Start" ref="start.html"/></toc>
    <keywords><keyword name="Start" id="1" ref="start.html"/></keywords>
    <files><file>start.html</file></files>
  </filterSection>
</QtHelpProject>
)");
    projekt.close();
    // The German help of program "Test", which every language falls back to.
    const QString ziel = ordner + QStringLiteral("/Test1.qch");
    QProcess generator;
    generator.setProcessChannelMode(QProcess::MergedChannels);
    generator.start(QStringLiteral(TERVANI_QHELPGENERATOR), {projekt.fileName(), QStringLiteral("-o"), ziel});
    if (!generator.waitForFinished(60000) || generator.exitCode() != 0) {
        qWarning("%s", generator.readAll().constData());
        return QString();
    }
    return ziel;
}

QMainWindow *offenerViewer()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("HilfeFenster") && w->isVisible())
            return qobject_cast<QMainWindow *>(w);
    }
    return nullptr;
}

// The language file of program "Test" (learning on) and its INI file. The
// file renames Search in French only; the other languages keep the built-in names.
QString baueSprachdatei(const QString &ordner)
{
    Tervani::SprachdateiBauer bauer(ordner + QStringLiteral("/TestSpr.MDB"));
    bauer.text("LexaroDialoge", "Suchen", texte({"&Suchen", "&Chercher"}));
    bauer.speichern();
    const QString ini = ordner + QStringLiteral("/Test.ini");
    QFile f(ini);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write(QStringLiteral("[Sprache]\nPfad=%1\nName=Test\nAktualisieren=1\nMeldung=0\n[Hilfe]\nHilfeEndung=qch\n")
                .arg(ordner)
                .toUtf8());
    return ini;
}

// The rows of the dialogs' text group.
int dialogZeilen(const QString &datei)
{
    auto db = Datenbank::Datei::Oeffne(datei);
    auto s = db->OpenSnapshot(QStringLiteral("SELECT COUNT(*) AS n FROM \"Texte\" WHERE \"Gruppe\" = ?1"),
                              {QStringLiteral("LexaroDialoge")});
    return s->Fields(QStringLiteral("n")).Wert().toInt();
}

} // namespace

class TestHilfeSprache : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_ordner.isValid());
        m_qch = baueHilfe(m_ordner.path());
        QVERIFY2(!m_qch.isEmpty(), "qhelpgenerator hat keine Hilfedatei gebaut");
        m_ini = baueSprachdatei(m_ordner.path());
        QVERIFY(!m_ini.isEmpty());
    }

    void cleanup()
    {
        if (QMainWindow *viewer = offenerViewer())
            viewer->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void leisteInFuenfSprachen_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("inhalt");
        QTest::addColumn<QString>("zurueck");
        QTest::addColumn<QString>("suchen");
        QTest::addColumn<QString>("stichwort");
        QTest::addColumn<QString>("titelwort");
        QTest::newRow("deutsch") << 1 << "&Inhalt" << QString::fromUtf8("&Zurück") << "&Suchen" << "&Stichwort:" << "Hilfe";
        QTest::newRow("französisch, Suchen aus der Datei")
            << 2 << "&Sommaire" << QString::fromUtf8("&Précédent") << "&Chercher" << QString::fromUtf8("&Mot clé :") << "Aide";
        QTest::newRow("italienisch") << 3 << "&Sommario" << "&Indietro" << "&Cerca" << "&Parola chiave:" << "Guida";
        QTest::newRow("englisch") << 4 << "&Contents" << "&Back" << "&Search" << "&Keyword:" << "Help";
        QTest::newRow("spanisch") << 5 << "&Contenido" << QString::fromUtf8("&Atrás") << "&Buscar" << "&Palabra clave:" << "Ayuda";
    }
    void leisteInFuenfSprachen()
    {
        QFETCH(int, code);
        Spr spr;
        spr.sInit(code, nullptr, m_ini);
        QCOMPARE(spr.sHilfe(), m_qch);
        spr.sHilfeAufrufen(1);
        QMainWindow *viewer = offenerViewer();
        QVERIFY(viewer);
        QTEST(viewer->findChild<QAction *>("Command_Inhalt")->text(), "inhalt");
        QTEST(viewer->findChild<QAction *>("Command_Zurueck")->text(), "zurueck");
        QTEST(viewer->findChild<QAction *>("Command_Suchen")->text(), "suchen");
        QTEST(viewer->findChild<QLabel *>("Label_Stichwort")->text(), "stichwort");
        QFETCH(QString, titelwort);
        QVERIFY2(viewer->windowTitle().contains(QStringLiteral(" – ") + titelwort + QStringLiteral(" – ")),
                 qPrintable(viewer->windowTitle()));
        // Even with learning on, asking leaves the file as it was: no row is learned for the viewer.
        QCOMPARE(dialogZeilen(m_ordner.filePath("TestSpr.MDB")), 1);
    }

    // An open viewer takes the new language at the next request, in place.
    void sprachwechselBeiOffenemViewer()
    {
        Spr spr;
        spr.sInit(2, nullptr, m_ini);
        spr.sHilfeAufrufen(1);
        QMainWindow *viewer = offenerViewer();
        QVERIFY(viewer);
        QCOMPARE(viewer->findChild<QPushButton *>("Command_Anzeigen")->text(), QStringLiteral("&Afficher"));
        spr.setSCode(4);
        spr.sHilfeAufrufen(1);
        QCOMPARE(offenerViewer(), viewer);
        QCOMPARE(viewer->findChild<QPushButton *>("Command_Anzeigen")->text(), QStringLiteral("&Display"));
        QCOMPARE(viewer->findChild<QAction *>("Command_Vor")->text(), QStringLiteral("&Forward"));
    }

private:
    QTemporaryDir m_ordner;
    QString m_qch;
    QString m_ini;
};

QTEST_MAIN(TestHilfeSprache)
#include "tst_hilfesprache.moc"
