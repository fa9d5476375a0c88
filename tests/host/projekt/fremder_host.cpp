// A host that has only the library file and Qt: it loads liblexaro with
// QLibrary, creates Spr through the factory and checks its answers by
// calling members by name.
//
// Usage: fremder_host <path of liblexaro.so>

#include "aufruf.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>
#include <QtTest>

using Aufruf::rufe;

namespace {
// Set by main from the first argument before the test object runs. initTestCase loads the library
// from it.
QString g_bibliothek;
using Erzeuge = QObject *(*)(const char *);
}

class FremderHost : public QObject
{
    Q_OBJECT

private:
    // Resolved once in initTestCase from "lexaro_erzeuge". Every later test calls through it.
    Erzeuge m_erzeuge = nullptr;
    QLibrary m_lib;

    std::unique_ptr<QObject> neu()
    {
        // Each test gets its own new Spr owned by the returned pointer, so no state carries over
        // between tests.
        return std::unique_ptr<QObject>(m_erzeuge("Spr"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_lib.setFileName(g_bibliothek);
        QVERIFY2(m_lib.load(), qPrintable(m_lib.errorString()));
        m_erzeuge = reinterpret_cast<Erzeuge>(m_lib.resolve("lexaro_erzeuge"));
        QVERIFY(m_erzeuge);
    }

    void fabrik_data()
    {
        QTest::addColumn<QByteArray>("klasse");
        QTest::addColumn<bool>("gibtObjekt");
        QTest::newRow("Spr") << QByteArray("Spr") << true;
        QTest::newRow("lower case") << QByteArray("spr") << false;
        QTest::newRow("other class") << QByteArray("Cls_Internet") << false;
        QTest::newRow("empty") << QByteArray("") << false;
    }

    // The factory matches the class name exactly, case included. "spr", another class and an empty
    // name all give no object, and so does a null name.
    void fabrik()
    {
        QFETCH(QByteArray, klasse);
        QFETCH(bool, gibtObjekt);
        std::unique_ptr<QObject> objekt(m_erzeuge(klasse.constData()));
        QCOMPARE(bool(objekt), gibtObjekt);
        if (objekt)
            QCOMPARE(objekt->metaObject()->className(), "Spr");
        QCOMPARE(m_erzeuge(nullptr), nullptr);
    }

    void sprachen_data()
    {
        QTest::addColumn<int>("aktuell");
        QTest::addColumn<int>("sprache");
        QTest::addColumn<int>("gibSprache");
        QTest::addColumn<QString>("codeText");
        QTest::addColumn<QString>("endung");
        QTest::addColumn<QString>("name");
        QTest::newRow("fresh 0") << 0 << 0 << 1 << "1" << "d" << "deutsch";
        QTest::newRow("3 in 2") << 2 << 3 << 3 << "3" << "i" << "italienisch";
        QTest::newRow("9 in 4") << 4 << 9 << 4 << "4" << "e" << "englisch";
        QTest::newRow("5") << 1 << 5 << 5 << "5" << "s" << "5.Sprache";
    }

    // With aktuell zero, sCode is never set. The rows show 0 on a fresh object giving language 1,
    // and 9 with code 4 giving 4.
    void sprachen()
    {
        QFETCH(int, aktuell);
        QFETCH(int, sprache);
        auto spr = neu();
        if (aktuell)
            QVERIFY(spr->setProperty("sCode", aktuell));
        QTEST(rufe(spr.get(), "sGibSprache", {sprache}).toInt(), "gibSprache");
        QTEST(rufe(spr.get(), "sCodeText", {sprache}).toString(), "codeText");
        QTEST(rufe(spr.get(), "sGibSpracheEndung", {sprache}).toString(), "endung");
        QTEST(rufe(spr.get(), "sGibSpracheText", {sprache}).toString(), "name");
        // With the second argument true, language 5 gives "5" as its ending instead of "s".
        QCOMPARE(rufe(spr.get(), "sGibSpracheEndung", {5, true}).toString(), QStringLiteral("5"));
    }

    void start()
    {
        QTemporaryDir ordner;
        QFile ini(ordner.filePath(QStringLiteral("Host.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // The ini names the folder, the name Host and the help ending "hlp". Only the German help
        // file Host1.hlp is then created, empty.
        ini.write(QStringLiteral("[Sprache]\nPfad=%1\nName=Host\n[Hilfe]\nHilfeEndung=hlp\n").arg(ordner.path()).toUtf8());
        ini.close();
        QFile hilfe(ordner.filePath(QStringLiteral("Host1.hlp")));
        QVERIFY(hilfe.open(QIODevice::WriteOnly));
        hilfe.close();

        auto spr = neu();
        QVERIFY(!rufe(spr.get(), "sPruefeSprache").toBool());
        // sInit with 7 returns 1, and sCode follows.
        QCOMPARE(rufe(spr.get(), "sInit", {7, QVariant::fromValue<QObject *>(nullptr), ini.fileName()}).toInt(), 1);
        QCOMPARE(spr->property("sCode").toInt(), 1);
        QCOMPARE(spr->property("sTitel").toString(), QStringLiteral("Tervani"));
        QCOMPARE(spr->property("sHilfe").toString(), hilfe.fileName());
        // Language 4: no English help file, the German one serves.
        QVERIFY(spr->setProperty("sCode", 4));
        QCOMPARE(spr->property("sHilfe").toString(), hilfe.fileName());
        // Setting sHilfe from outside does not change what it reads: the found help file still
        // comes back.
        QVERIFY(spr->setProperty("sHilfe", QStringLiteral("/x.hlp")));
        QCOMPARE(spr->property("sHilfe").toString(), hilfe.fileName());
        // sInit with 0 keeps the current code, which is 4 here, and returns it.
        QCOMPARE(rufe(spr.get(), "sInit", {0, QVariant::fromValue<QObject *>(nullptr), ini.fileName()}).toInt(), 4);
        QVERIFY(!rufe(spr.get(), "sPruefeSprache").toBool());
        QCOMPARE(spr->property("sDatumKeines").toDate(), QDate(1900, 1, 1));
        // A format it does not accept leaves "DD.MM.YYYY". A valid one such as "D. MMMM YYYY" is
        // stored as given.
        QVERIFY(spr->setProperty("sDatumFormat", QStringLiteral("XYZ")));
        QCOMPARE(spr->property("sDatumFormat").toString(), QStringLiteral("DD.MM.YYYY"));
        QVERIFY(spr->setProperty("sDatumFormat", QStringLiteral("D. MMMM YYYY")));
        QCOMPARE(spr->property("sDatumFormat").toString(), QStringLiteral("D. MMMM YYYY"));
        QObject irgendwas;
        spr->setProperty("sAutoKorrektur", QVariant::fromValue(&irgendwas));
        // An object assigned to sAutoKorrektur is not kept; the property still reads null.
        QCOMPARE(spr->property("sAutoKorrektur").value<QObject *>(), nullptr);
        // The text's "$$$$$" is filled from the fourth argument, giving "Hallo Welt".
        QCOMPARE(rufe(spr.get(), "sText", {5, QStringLiteral("Hallo $$$$$"), QString(), QStringLiteral("Welt")}).toString(),
                 QStringLiteral("Hallo Welt"));
        QCOMPARE(rufe(spr.get(), "sGibMonat", {3, 1, true}).toString(), QStringLiteral("März"));
        QCOMPARE(rufe(spr.get(), "sGibWochentag", {0}).toString(), QStringLiteral("ganze Woche"));
    }

    void fehlerErreichtHost()
    {
        // A switch that is no number: the host sees the library's error as a std::exception.
        QTemporaryDir ordner;
        QFile ini(ordner.filePath(QStringLiteral("Host.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Sprache]\nAktualisieren=ja\n");
        ini.close();
        auto spr = neu();
        bool geworfen = false;
        try {
            rufe(spr.get(), "sInit", {2, QVariant::fromValue<QObject *>(nullptr), ini.fileName()});
        } catch (const std::exception &fehler) {
            // The exception counts only if its message names "Aktualisieren", the switch whose
            // value is not a number.
            geworfen = QString::fromUtf8(fehler.what()).contains(QStringLiteral("Aktualisieren"));
        }
        QVERIFY(geworfen);
        // The failed sInit leaves sCode at 0.
        QCOMPARE(spr->property("sCode").toInt(), 0);
    }
};

int main(int argc, char **argv)
{
    // The library path is checked before QApplication exists, so a missing argument exits with 2
    // and a usage line.
    if (argc < 2) {
        std::fprintf(stderr, "usage: fremder_host <liblexaro.so>\n");
        return 2;
    }
    g_bibliothek = QString::fromLocal8Bit(argv[1]);
    QApplication app(argc, argv);
    FremderHost test;
    // Only the program name is passed on, as argc 1. The library path is therefore not read as a
    // test-runner option.
    return QTest::qExec(&test, 1, argv);
}

#include "fremder_host.moc"
