// A host that has only the two library files and Qt: it loads libvindrel
// and liblexaro with QLibrary, creates Cls_Internet and Spr through their
// factories, hands the Spr object over with Init and downloads from a
// private nginx, calling every member by name.
//
// Usage: vindrel_host <path of libvindrel.so> <path of liblexaro.so>

#include "aufruf.h"
#include "nginxserver.h"

#include <QApplication>
#include <QLibrary>
#include <QtTest>

using Aufruf::rufe;

namespace {
// Paths of the two library files from argv[1] and argv[2], set in main before the test object
// runs.
QString g_vindrel, g_lexaro;
using Erzeuge = QObject *(*)(const char *);
}

// Drives both libraries only through their factory symbols, properties and by-name calls; one Spr
// object and one nginx serve all test functions.
class VindrelHost : public QObject
{
    Q_OBJECT

private:
    QLibrary m_vindrel, m_lexaro;
    // One factory per library; each takes a class name and returns a new object or null.
    Erzeuge m_internet = nullptr, m_sprache = nullptr;
    // Folder of Host.ini, which the INI also names as its language path; it lives as long as the
    // test object.
    QTemporaryDir m_ordner;
    // The Spr object handed to each Cls_Internet through Init; cleanupTestCase resets it.
    std::unique_ptr<QObject> m_spr;
    NginxServer m_nginx;

private Q_SLOTS:
    void initTestCase()
    {
        m_vindrel.setFileName(g_vindrel);
        m_lexaro.setFileName(g_lexaro);
        QVERIFY2(m_vindrel.load(), qPrintable(m_vindrel.errorString()));
        QVERIFY2(m_lexaro.load(), qPrintable(m_lexaro.errorString()));
        m_internet = reinterpret_cast<Erzeuge>(m_vindrel.resolve("vindrel_erzeuge"));
        m_sprache = reinterpret_cast<Erzeuge>(m_lexaro.resolve("lexaro_erzeuge"));
        QVERIFY(m_internet && m_sprache);
        // The internet library knows nothing of the language library.
        QVERIFY(!m_vindrel.resolve("lexaro_erzeuge"));

        QFile ini(m_ordner.filePath(QStringLiteral("Host.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // Language path is the temporary folder, the program name Host; sInit reads this file
        // below.
        ini.write(QStringLiteral("[Sprache]\nPfad=%1\nName=Host\n").arg(m_ordner.path()).toUtf8());
        ini.close();
        m_spr.reset(m_sprache("Spr"));
        QVERIFY(m_spr);
        // Language code 1, no parent object, the INI path; the return value is not checked here.
        rufe(m_spr.get(), "sInit", {1, QVariant::fromValue<QObject *>(nullptr), ini.fileName()});

        // 300000 bytes filled with i % 253 so none is left uninitialised; the downloads below are
        // checked by size only.
        QByteArray inhalt(300000, Qt::Uninitialized);
        for (int i = 0; i < inhalt.size(); ++i)
            inhalt[i] = char(i % 253);
        QVERIFY(m_nginx.legeAn(QStringLiteral("daten.bin"), inhalt));
        QVERIFY(m_nginx.legeAn(QStringLiteral("liste.txt"), "eins\r\nzwei\r\ndrei"));
        // /alt.bin redirects to /daten.bin, so the first download below also checks that redirects
        // are followed.
        m_nginx.umleitung(QStringLiteral("/alt.bin"), QStringLiteral("/daten.bin"), true);
        QVERIFY2(m_nginx.start(), qPrintable(m_nginx.fehler()));
    }

    // Only the exact name Cls_Internet gives an object; the other library's class, another letter
    // case and the empty name give null.
    void fabrik_data()
    {
        QTest::addColumn<QByteArray>("klasse");
        QTest::addColumn<bool>("gibtObjekt");
        QTest::newRow("Cls_Internet") << QByteArray("Cls_Internet") << true;
        QTest::newRow("Spr is the other library's") << QByteArray("Spr") << false;
        QTest::newRow("lower case") << QByteArray("cls_internet") << false;
        QTest::newRow("empty") << QByteArray("") << false;
    }

    void fabrik()
    {
        QFETCH(QByteArray, klasse);
        QFETCH(bool, gibtObjekt);
        std::unique_ptr<QObject> objekt(m_internet(klasse.constData()));
        QCOMPARE(bool(objekt), gibtObjekt);
        if (objekt)
            QCOMPARE(objekt->metaObject()->className(), "Cls_Internet");
        // A null name must give null too, checked again in every row.
        QCOMPARE(m_internet(nullptr), nullptr);
    }

    void herunterladen()
    {
        std::unique_ptr<QObject> internet(m_internet("Cls_Internet"));
        QTemporaryDir ziele;
        const QString ziel = ziele.filePath(QStringLiteral("daten.bin"));
        // Before Init nothing is done.
        QVERIFY(!rufe(internet.get(), "Download", {m_nginx.url(QStringLiteral("/daten.bin")), ziel, true}).toBool());
        QVERIFY(rufe(internet.get(), "Init", {QVariant::fromValue(m_spr.get())}).toBool());
        // The pSpr property reads back the very pointer handed to Init.
        QCOMPARE(internet->property("pSpr").value<QObject *>(), m_spr.get());
        // setProperty returns true only for a declared property, so this also proves that
        // pZeitlimitLeerlauf exists and is writable.
        QVERIFY(internet->setProperty("pZeitlimitLeerlauf", 10000));

        QVERIFY(rufe(internet.get(), "Download", {m_nginx.url(QStringLiteral("/alt.bin")), ziel, true}).toBool());
        QCOMPARE(QFileInfo(ziel).size(), 300000);
        // A missing file fails and leaves the earlier download at the target as it was, still
        // 300000 bytes.
        QVERIFY(!rufe(internet.get(), "Download", {m_nginx.url(QStringLiteral("/fehlt")), ziel, true}).toBool());
        QCOMPARE(QFileInfo(ziel).size(), 300000);

        // The buffer is written back through the reference parameter.
        QStringList zeilen;
        bool ok = false;
        // Q_ARG with QStringList & lets the by-name call write into zeilen; the CRLF text must
        // come back as three lines without line ends.
        QVERIFY(QMetaObject::invokeMethod(internet.get(), "DownloadBuffer", Q_RETURN_ARG(bool, ok),
                                          Q_ARG(QString, m_nginx.url(QStringLiteral("/liste.txt"))),
                                          Q_ARG(QStringList &, zeilen), Q_ARG(bool, true)));
        QVERIFY(ok);
        QCOMPARE(zeilen, (QStringList{"eins", "zwei", "drei"}));

        // The by-name call of Schliessen must yield an invalid QVariant; afterwards Download does
        // nothing, as before Init.
        QVERIFY(!rufe(internet.get(), "Schliessen").isValid());
        QVERIFY(!rufe(internet.get(), "Download", {m_nginx.url(QStringLiteral("/daten.bin")), ziel, true}).toBool());
    }

    void cleanupTestCase()
    {
        // Stops nginx and drops the Spr object while the test object and both libraries are still
        // there.
        m_nginx.stoppe();
        m_spr.reset();
    }
};

int main(int argc, char **argv)
{
    // Both library paths are required; without them the usage goes to stderr and the exit code is
    // 2.
    if (argc < 3) {
        std::fprintf(stderr, "usage: vindrel_host <libvindrel.so> <liblexaro.so>\n");
        return 2;
    }
    g_vindrel = QString::fromLocal8Bit(argv[1]);
    g_lexaro = QString::fromLocal8Bit(argv[2]);
    QApplication app(argc, argv);
    VindrelHost test;
    // qExec gets a count of 1, so only the program name is parsed and the paths are not read as
    // test options.
    return QTest::qExec(&test, 1, argv);
}

#include "vindrel_host.moc"
