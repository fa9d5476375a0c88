// The QTranslator over the language file: tr() answers in the Spr's
// language with fallback to German, learns when the INI file asks, and a
// change of language reaches the widgets as LanguageChange.

#include "tools/sprachdatei/sprachdateibauer.h"

#include "lexaro/store/sprachdatei.h"
#include "spr.h"
#include "uebersetzer/sprachdateiuebersetzer.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QWidget>

using Lexaro::SprachdateiUebersetzer;
using Tervani::SprachdateiBauer;

namespace {

// A widget that counts the LanguageChange events it gets.
class Zaehler : public QWidget
{
public:
    // Count of LanguageChange events received; the test sets it back to 0 before each change of
    // language, so the check afterwards sees only the events that change caused.
    int wechsel = 0;

protected:
    void changeEvent(QEvent *e) override
    {
        // Only LanguageChange is counted. Every change event still goes on to
        // QWidget::changeEvent, so the widget keeps its normal handling.
        if (e->type() == QEvent::LanguageChange)
            ++wechsel;
        QWidget::changeEvent(e);
    }
};

// Goes through QCoreApplication::translate, so the answer comes from whatever translators the
// application has installed. A null unterscheidung means the text is asked without disambiguation.
QString tr2(const char *kontext, const char *quelle, const char *unterscheidung = nullptr)
{
    return QCoreApplication::translate(kontext, quelle, unterscheidung);
}

} // namespace

class TestUebersetzer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void schluesselStabil();
    void uebersetzt_data();
    void uebersetzt();
    void lerntWennDieIniEsSagt();
    void sprachwechselSendetLanguageChange();
    void andererThreadLiestNurGelesenes();
    void ohneSprNichts();

private:
    // Writes Kolvi.ini into the temporary folder. Its [Sprache] section names that folder, where
    // init builds KolviSpr.MDB, and Aktualisieren carries the lernen flag as 1 or 0.
    QString ini(bool lernen);
    // One folder for the whole test object, shared by every test function; init rebuilds the
    // language file in it before each one.
    QTemporaryDir m_ordner;
    QString m_datei;
};

QString TestUebersetzer::ini(bool lernen)
{
    const QString pfad = m_ordner.filePath(QStringLiteral("Kolvi.ini"));
    QFile f(pfad);
    // Truncate matters because the file is rewritten in place between runs with the other flag;
    // without it, leftover bytes from an earlier, longer write would stay.
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(QStringLiteral("[Sprache]\nPfad=%1\nName=Kolvi\nAktualisieren=%2\nMeldung=0\n")
                .arg(m_ordner.path())
                .arg(lernen ? 1 : 0)
                .toUtf8());
    return pfad;
}

void TestUebersetzer::init()
{
    // The file is removed and built anew before every test function. This way rows learnt in
    // lerntWennDieIniEsSagt do not reach later tests.
    m_datei = m_ordner.filePath(QStringLiteral("KolviSpr.MDB"));
    QFile::remove(m_datei);
    // Columns run German first, then the languages asked as 2, 3 and 4 in uebersetzt_data. Öffnen
    // has an empty second column and no fourth; Datei is keyed with the disambiguation Menü;
    // Speichern is stored a second time under context Neben.
    SprachdateiBauer(m_datei)
        .text(QStringLiteral("Haupt"), SprachdateiUebersetzer::schluessel(QStringLiteral("Speichern")),
              {"Speichern", "Enregistrer", "Salva", "Save"})
        .text(QStringLiteral("Haupt"), SprachdateiUebersetzer::schluessel(QStringLiteral("Öffnen")),
              {"Öffnen", "", "Apri"})
        .text(QStringLiteral("Haupt"), SprachdateiUebersetzer::schluessel(QStringLiteral("Datei"), QStringLiteral("Menü")),
              {"Datei", "Fichier"})
        .text(QStringLiteral("Neben"), SprachdateiUebersetzer::schluessel(QStringLiteral("Speichern")),
              {"Speichern", "Sauver"})
        .speichern();
}

void TestUebersetzer::cleanup()
{
    // Closes the language file after each test, before the next init removes and rebuilds it.
    Lexaro::SchliesseSprachdatei();
}

void TestUebersetzer::schluesselStabil()
{
    // Keys are pinned to fixed values, because rows stored under one key cannot be found if
    // schluessel starts producing a different one.
    QCOMPARE(SprachdateiUebersetzer::schluessel(QStringLiteral("Speichern")), QStringLiteral("tr70b73bbc118d6d62"));
    QCOMPARE(SprachdateiUebersetzer::schluessel(QStringLiteral("Datei"), QString::fromUtf8("Menü")),
             QStringLiteral("trf85d829569d8bf7d"));
}

void TestUebersetzer::uebersetzt_data()
{
    QTest::addColumn<int>("sprache");
    QTest::addColumn<QString>("kontext");
    QTest::addColumn<QString>("quelle");
    QTest::addColumn<QString>("unterscheidung");
    QTest::addColumn<QString>("erwartet");

    QTest::newRow("französisch") << 2 << "Haupt" << "Speichern" << "" << "Enregistrer";
    QTest::newRow("englisch") << 4 << "Haupt" << "Speichern" << "" << "Save";
    QTest::newRow("deutsch") << 1 << "Haupt" << "Speichern" << "" << "Speichern";
    QTest::newRow("anderer Kontext") << 2 << "Neben" << "Speichern" << "" << "Sauver";
    // The second column of Öffnen is empty, so language 2 falls back to the German column.
    QTest::newRow("leere Übersetzung: Deutsch") << 2 << "Haupt" << "Öffnen" << "" << "Öffnen";
    QTest::newRow("italienisch") << 3 << "Haupt" << "Öffnen" << "" << "Apri";
    // No row has a fifth column, so language 5 always answers in German.
    QTest::newRow("fünfte ohne Spalte: Deutsch") << 5 << "Haupt" << "Speichern" << "" << "Speichern";
    QTest::newRow("mit Unterscheidung") << 2 << "Haupt" << "Datei" << "Menü" << "Fichier";
    // Without Menü the key differs from the stored Datei row, so the source text comes back
    // unchanged.
    QTest::newRow("andere Unterscheidung") << 2 << "Haupt" << "Datei" << "" << "Datei";
    QTest::newRow("unbekannt") << 2 << "Haupt" << "Unbekannt" << "" << "Unbekannt";
    QTest::newRow("unbekannter Kontext") << 2 << "Fremd" << "Speichern" << "" << "Speichern";
}

void TestUebersetzer::uebersetzt()
{
    QFETCH(int, sprache);
    QFETCH(QString, kontext);
    QFETCH(QString, quelle);
    QFETCH(QString, unterscheidung);
    QFETCH(QString, erwartet);
    Spr spr;
    // Learning is off, so the unknown texts in the data rows are not written into the file.
    spr.sInit(sprache, nullptr, ini(false));
    SprachdateiUebersetzer uebersetzer(&spr);
    QVERIFY(uebersetzer.installiere());
    const QByteArray k = kontext.toUtf8(), q = quelle.toUtf8(), u = unterscheidung.toUtf8();
    // An empty unterscheidung is passed as null, so the key is built from the source text alone,
    // matching rows stored with one argument.
    QCOMPARE(tr2(k.constData(), q.constData(), u.isEmpty() ? nullptr : u.constData()), erwartet);
    // Asked again, from what it has read.
    QCOMPARE(tr2(k.constData(), q.constData(), u.isEmpty() ? nullptr : u.constData()), erwartet);
}

void TestUebersetzer::lerntWennDieIniEsSagt()
{
    // false runs first. A row learnt in the true pass would otherwise already exist and break the
    // check for false; init removes the file only between test functions, not between loop passes.
    for (const bool lernen : {false, true}) {
        Spr spr;
        spr.sInit(2, nullptr, ini(lernen));
        SprachdateiUebersetzer uebersetzer(&spr);
        uebersetzer.installiere();
        QCOMPARE(tr2("Haupt", "Neu gelernt"), QStringLiteral("Neu gelernt"));
        // Language 2 without a translation answers with the stored German, when there is a row.
        QString gespeichert = QStringLiteral("?");
        // gespeichert keeps the marker "?" when SucheText finds no row, so the comparison tells a
        // learnt row apart from none.
        Lexaro::SucheText(2, false, QStringLiteral("Haupt"),
                          SprachdateiUebersetzer::schluessel(QStringLiteral("Neu gelernt")), gespeichert);
        QCOMPARE(gespeichert, lernen ? QStringLiteral("Neu gelernt") : QStringLiteral("?"));
    }
}

void TestUebersetzer::sprachwechselSendetLanguageChange()
{
    Spr spr;
    spr.sInit(2, nullptr, ini(false));
    SprachdateiUebersetzer uebersetzer(&spr);
    uebersetzer.installiere();
    Zaehler widget;
    QCOMPARE(tr2("Haupt", "Speichern"), QStringLiteral("Enregistrer"));
    // Flushes events posted by installing the translator, then zeroes the counter, so only the
    // change of language below is counted.
    QCoreApplication::sendPostedEvents();
    widget.wechsel = 0;

    // The change of language alone re-installs the translator.
    spr.setSCode(4);
    QCoreApplication::sendPostedEvents();
    // At least one event rather than exactly one, because a single change may reach the widget
    // more than once.
    QVERIFY(widget.wechsel >= 1);
    QCOMPARE(tr2("Haupt", "Speichern"), QStringLiteral("Save"));
    widget.wechsel = 0;
    // A new sInit with another language counts as a change of language too.
    spr.sInit(3, nullptr, ini(false));
    QCoreApplication::sendPostedEvents();
    QVERIFY(widget.wechsel >= 1);
    QCOMPARE(tr2("Haupt", "Speichern"), QStringLiteral("Salva"));

    // Removed, it neither answers nor comes back with a change of language.
    uebersetzer.entferne();
    QCOMPARE(tr2("Haupt", "Speichern"), QStringLiteral("Speichern"));
    // After entferne, the change of language must not install the translator again.
    spr.setSCode(2);
    QCOMPARE(tr2("Haupt", "Speichern"), QStringLiteral("Speichern"));
}

void TestUebersetzer::andererThreadLiestNurGelesenes()
{
    Spr spr;
    spr.sInit(2, nullptr, ini(false));
    SprachdateiUebersetzer uebersetzer(&spr);
    uebersetzer.installiere();
    QCOMPARE(tr2("Haupt", "Speichern"), QStringLiteral("Enregistrer"));
    QString gelesen, ungelesen;
    // Speichern has already been read in French on the main thread; Öffnen has not been asked
    // before in this test.
    QThread *faden = QThread::create([&] {
        gelesen = tr2("Haupt", "Speichern");
        ungelesen = tr2("Haupt", "Öffnen");
    });
    faden->start();
    // The 10-second limit makes a hang fail the test instead of blocking it.
    QVERIFY(faden->wait(10000));
    // QThread::create gives a thread without a parent, so it is deleted here once it has finished.
    delete faden;
    QCOMPARE(gelesen, QStringLiteral("Enregistrer"));
    QCOMPARE(ungelesen, QString::fromUtf8("Öffnen"));
}

void TestUebersetzer::ohneSprNichts()
{
    // Without a Spr there is no language to translate into, so texts come back unchanged.
    SprachdateiUebersetzer uebersetzer;
    QVERIFY(uebersetzer.installiere());
    QCOMPARE(tr2("Haupt", "Speichern"), QStringLiteral("Speichern"));
    QObject fremd;
    // An object that is not a Spr is not taken: spr() stays null.
    uebersetzer.setzeSpr(&fremd);
    QVERIFY(!uebersetzer.spr());
    QCOMPARE(tr2("Haupt", "Speichern"), QStringLiteral("Speichern"));
}

QTEST_MAIN(TestUebersetzer)
#include "tst_uebersetzer.moc"
