// Files from outside: only regular files are read, never waiting on a pipe
// and never without end, and the case-insensitive search judges a symbolic
// link by what it points to.

#include "common/dateilesen.h"
#include "common/library.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace Library;

class TestDateiLesen : public QObject
{
    Q_OBJECT

private slots:
    void lesen_data();
    void lesen();
    void gefundenerPfad_data();
    void gefundenerPfad();

private:
    // Makes the entry `art` under `name` in the folder: datei (an INI file
    // holding [A] b=c), gross (such a file one byte past the profile limit),
    // grenze (exactly at it), fifo, ordner, link-datei, link-fifo, link-null
    // (to /dev/zero), link-fehlt (dangling), fehlt (nothing).
    static void lege(const QTemporaryDir &ordner, const QString &name, const QString &art);
};

void TestDateiLesen::lege(const QTemporaryDir &ordner, const QString &name, const QString &art)
{
    const QString pfad = ordner.filePath(name);
    const QByteArray ini("[A]\nb=c\n");
    auto schreibe = [](const QString &p, const QByteArray &inhalt) {
        QFile f(p);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(inhalt), inhalt.size());
    };
    if (art == u"datei") {
        schreibe(pfad, ini);
    } else if (art == u"gross" || art == u"grenze") {
        QByteArray inhalt = ini;
        inhalt.append(QByteArray(MaxProfilGroesse - inhalt.size() + (art == u"gross" ? 1 : 0), ';'));
        schreibe(pfad, inhalt);
    } else if (art == u"fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(pfad).constData(), 0600), 0);
    } else if (art == u"ordner") {
        QVERIFY(QDir().mkpath(pfad));
    } else if (art.startsWith(u"link-")) {
        QString ziel;
        if (art == u"link-datei") {
            ziel = ordner.filePath(QStringLiteral("ziel.dat"));
            schreibe(ziel, ini);
        } else if (art == u"link-fifo") {
            ziel = ordner.filePath(QStringLiteral("ziel.fifo"));
            QCOMPARE(::mkfifo(QFile::encodeName(ziel).constData(), 0600), 0);
        } else if (art == u"link-null") {
            ziel = QStringLiteral("/dev/zero");
        } else {
            ziel = ordner.filePath(QStringLiteral("gibt-es-nicht"));
        }
        QVERIFY(QFile::link(ziel, pfad));
    }
}

void TestDateiLesen::lesen_data()
{
    QTest::addColumn<QString>("art");
    QTest::addColumn<bool>("lesbar");

    QTest::newRow("regular file") << "datei" << true;
    QTest::newRow("at the limit") << "grenze" << true;
    QTest::newRow("one byte past the limit") << "gross" << false;
    QTest::newRow("pipe without writer") << "fifo" << false;
    QTest::newRow("folder") << "ordner" << false;
    QTest::newRow("link to a file") << "link-datei" << true;
    QTest::newRow("link to a pipe") << "link-fifo" << false;
    QTest::newRow("link to /dev/zero") << "link-null" << false;
    QTest::newRow("dangling link") << "link-fehlt" << false;
    QTest::newRow("missing") << "fehlt" << false;
}

// Read directly and as a profile file: a pipe or a device gives the default
// at once, and no call waits.
void TestDateiLesen::lesen()
{
    QFETCH(QString, art);
    QFETCH(bool, lesbar);
    QTemporaryDir ordner;
    QVERIFY(ordner.isValid());
    const QString pfad = ordner.filePath(QStringLiteral("Probe.ini"));
    lege(ordner, QStringLiteral("Probe.ini"), art);
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(IstRegulaereDatei(pfad), art == u"datei" || art == u"grenze" || art == u"gross" || art == u"link-datei");
    const std::optional<QByteArray> inhalt = LiesRegulaereDatei(pfad, MaxProfilGroesse);
    QCOMPARE(inhalt.has_value(), lesbar);
    if (lesbar)
        QVERIFY(inhalt->startsWith("[A]\nb=c\n"));
    QCOMPARE(LeseIni(QStringLiteral("A"), QStringLiteral("b"), pfad, QStringLiteral("vorgabe")),
             lesbar ? QStringLiteral("c") : QStringLiteral("vorgabe"));
    // The same through a name in another letter case.
    QCOMPARE(LeseIni(QStringLiteral("A"), QStringLiteral("b"), ordner.filePath(QStringLiteral("PROBE.INI")),
                     QStringLiteral("vorgabe")),
             lesbar ? QStringLiteral("c") : QStringLiteral("vorgabe"));
    // Nothing is written over what cannot be read.
    if (!lesbar && art != u"fehlt" && art != u"link-fehlt")
        QCOMPARE(SchreibeIni(QStringLiteral("x"), QStringLiteral("A"), QStringLiteral("b"), pfad), 0);
}

void TestDateiLesen::gefundenerPfad_data()
{
    QTest::addColumn<QString>("art");
    QTest::addColumn<bool>("gefunden");

    QTest::newRow("file") << "datei" << true;
    QTest::newRow("link to a file") << "link-datei" << true;
    QTest::newRow("pipe") << "fifo" << false;
    QTest::newRow("link to a pipe") << "link-fifo" << false;
    QTest::newRow("link to /dev/zero") << "link-null" << false;
    QTest::newRow("dangling link") << "link-fehlt" << false;
    QTest::newRow("folder") << "ordner" << false;
}

// The entry is named "KolviSpr.MDB" and asked for as "kolvispr.mdb" and as itself.
void TestDateiLesen::gefundenerPfad()
{
    QFETCH(QString, art);
    QFETCH(bool, gefunden);
    QTemporaryDir ordner;
    QVERIFY(ordner.isValid());
    lege(ordner, QStringLiteral("KolviSpr.MDB"), art);
    if (QTest::currentTestFailed())
        return;
    const QString echt = ordner.filePath(QStringLiteral("KolviSpr.MDB"));
    QCOMPARE(GefundenerPfad(ordner.filePath(QStringLiteral("kolvispr.mdb"))), gefunden ? echt : QString());
    QCOMPARE(GefundenerPfad(echt), gefunden ? echt : QString());
    QCOMPARE(DateiVorhanden(ordner.filePath(QStringLiteral("KOLVISPR.mdb"))), gefunden);
}

QTEST_APPLESS_MAIN(TestDateiLesen)
#include "tst_dateilesen.moc"
