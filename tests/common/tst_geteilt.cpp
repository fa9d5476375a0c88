// Profile files and copies in shared folders, written by an unprivileged
// user: the atomic replacement where it keeps owner, group and mode, the
// rewrite in place where it would not or where the folder is closed.
//
// The tests run as root and drop to the user "nobody" in a child process for
// each write; the files are prepared by root in a private folder.

#include "common/library.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

using namespace Library;

namespace {

struct Nutzer {
    uid_t uid = 0;
    gid_t gid = 0;
};

std::optional<Nutzer> unprivilegiert()
{
    const passwd *eintrag = ::getpwnam("nobody");
    if (!eintrag || eintrag->pw_uid == 0)
        return std::nullopt;
    return Nutzer{eintrag->pw_uid, eintrag->pw_gid};
}

// Runs tat as the user in a child process; its result (0..255), or -1 when
// the child could not become the user or did not end normally.
int alsNutzer(const Nutzer &nutzer, const std::function<int()> &tat)
{
    const pid_t kind = ::fork();
    if (kind == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(nutzer.gid) != 0 || ::setuid(nutzer.uid) != 0
            || ::geteuid() == 0)
            ::_exit(255);
        ::_exit(tat());
    }
    int status = 0;
    if (kind < 0 || ::waitpid(kind, &status, 0) != kind || !WIFEXITED(status) || WEXITSTATUS(status) == 255)
        return -1;
    return WEXITSTATUS(status);
}

struct stat angaben(const QString &pfad)
{
    struct stat s {};
    ::stat(QFile::encodeName(pfad).constData(), &s);
    return s;
}

void schreibe(const QString &pfad, const QByteArray &inhalt)
{
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(inhalt), inhalt.size());
}

QByteArray lies(const QString &pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<nicht lesbar>");
}

} // namespace

class TestGeteilt : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void schreiben_data();
    void schreiben();

private:
    std::optional<Nutzer> m_nutzer;
};

void TestGeteilt::initTestCase()
{
    if (::geteuid() != 0)
        QSKIP("Needs root to prepare files of other owners and to become an unprivileged user.");
    m_nutzer = unprivilegiert();
    if (!m_nutzer)
        QSKIP("No unprivileged user \"nobody\" on this machine.");
}

void TestGeteilt::schreiben_data()
{
    QTest::addColumn<QString>("routine");       // ini, kopie
    QTest::addColumn<bool>("dateiVomNutzer");   // the file belongs to the writer (else to root)
    QTest::addColumn<bool>("gruppeDesNutzers"); // the file's group is the writer's (else root's)
    QTest::addColumn<int>("modus");
    QTest::addColumn<int>("ordnerModus");       // the folder belongs to root
    QTest::addColumn<bool>("erfolg");
    QTest::addColumn<bool>("ersetzt");          // a new file took the old one's place

    for (const QString &routine : {QStringLiteral("ini"), QStringLiteral("kopie")}) {
        const QByteArray r = routine.toLatin1();
        QTest::newRow(r + ": own file, open folder: replaced")
            << routine << true << true << 0640 << 0777 << true << true;
        QTest::newRow(r + ": closed folder, own file: in place")
            << routine << true << true << 0644 << 0755 << true << false;
        QTest::newRow(r + ": closed folder, system file writable by all: in place")
            << routine << false << false << 0666 << 0755 << true << false;
        QTest::newRow(r + ": shared folder, root's file writable by the group: in place")
            << routine << false << true << 0664 << 0777 << true << false;
        QTest::newRow(r + ": own file of a group the writer is not in: in place")
            << routine << true << false << 0660 << 0777 << true << false;
        QTest::newRow(r + ": root's file the writer may not write: refused")
            << routine << false << false << 0644 << 0777 << false << false;
    }
}

void TestGeteilt::schreiben()
{
    QFETCH(QString, routine);
    QFETCH(bool, dateiVomNutzer);
    QFETCH(bool, gruppeDesNutzers);
    QFETCH(int, modus);
    QFETCH(int, ordnerModus);
    QFETCH(bool, erfolg);
    QFETCH(bool, ersetzt);

    QTemporaryDir wurzel;
    QVERIFY(wurzel.isValid());
    QVERIFY(::chmod(QFile::encodeName(wurzel.path()).constData(), 0755) == 0);
    const QString ordner = wurzel.filePath(QStringLiteral("geteilt"));
    const QString quellen = wurzel.filePath(QStringLiteral("quellen"));
    QVERIFY(QDir().mkpath(ordner));
    QVERIFY(QDir().mkpath(quellen));
    QVERIFY(::chmod(QFile::encodeName(quellen).constData(), 0755) == 0);

    const QString datei = ordner + QStringLiteral("/Gemeinsam.ini");
    const QByteArray alt("[A]\nb=alt\n");
    schreibe(datei, alt);
    const uid_t besitzer = dateiVomNutzer ? m_nutzer->uid : 0;
    const gid_t gruppe = gruppeDesNutzers ? m_nutzer->gid : 0;
    QVERIFY(::chown(QFile::encodeName(datei).constData(), besitzer, gruppe) == 0);
    QVERIFY(::chmod(QFile::encodeName(datei).constData(), mode_t(modus)) == 0);
    QVERIFY(::chmod(QFile::encodeName(ordner).constData(), mode_t(ordnerModus)) == 0);

    // The source of a copy belongs to the writer and has the target's mode.
    const QString quelle = quellen + QStringLiteral("/Neu.ini");
    const QByteArray neu("[A]\nb=neu\n");
    schreibe(quelle, neu);
    QVERIFY(::chown(QFile::encodeName(quelle).constData(), m_nutzer->uid, m_nutzer->gid) == 0);
    QVERIFY(::chmod(QFile::encodeName(quelle).constData(), mode_t(modus | 0600)) == 0);

    const struct stat vorher = angaben(datei);
    const int ergebnis = alsNutzer(*m_nutzer, [&] {
        if (routine == u"ini")
            return int(SchreibeIni(QStringLiteral("neu"), QStringLiteral("A"), QStringLiteral("b"), datei));
        return KopiereDatei(quelle, datei, false, false, false) ? 1 : 0;
    });
    QVERIFY2(ergebnis >= 0, "the child could not become the unprivileged user");
    QCOMPARE(ergebnis, erfolg ? 1 : 0);

    const struct stat nachher = angaben(datei);
    QCOMPARE(lies(datei), erfolg ? neu : alt);
    QCOMPARE(nachher.st_uid, vorher.st_uid);
    QCOMPARE(nachher.st_gid, vorher.st_gid);
    QCOMPARE(nachher.st_mode & 07777, vorher.st_mode & 07777);
    QCOMPARE(nachher.st_ino != vorher.st_ino, ersetzt);
    // No temporary file is left beside it.
    QCOMPARE(QDir(ordner).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("Gemeinsam.ini")});
}

QTEST_APPLESS_MAIN(TestGeteilt)
#include "tst_geteilt.moc"
