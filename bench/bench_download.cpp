// bench_download: a 256 MiB file from a private nginx on loopback, fetched by
// Cls_Internet (invisible file download) and by curl (-0: HTTP/1.0) in the
// same run, best of three rounds each. Prints both throughputs and their
// ratio, the resident memory during our download, and the CPU time spent
// while a silent server sends nothing. Stopped from outside, it stops nginx
// and removes the served file and the downloads before it ends.

#include "cls_internet.h"
#include "tests/vindrel/nginxserver.h"
#include "abbruch.h"
#include "kennzahl.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <unistd.h>

namespace {

constexpr qint64 Groesse = qint64(256) << 20;

// Resident memory of this process in KiB.
qint64 residentKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> teile = statm.readAll().split(' ');
    return teile.size() > 1 ? teile[1].toLongLong() * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

double cpuSekunden()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

class Spr : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE QString sText(const QVariant &, const QString &V_Default, const QString & = QString(),
                              const QString & = QString(), const QString & = QString())
    {
        return V_Default;
    }
    Q_INVOKABLE int sMsgBox(const QVariant &, const QString &, int = 0, const QString & = QString(),
                            const QString & = QString(), const QString & = QString(), const QString & = QString(),
                            qint32 = 0)
    {
        return 1;
    }
    Q_INVOKABLE QVariant sHilfeAufrufen(const QVariant & = QVariant(), int = 1) { return QVariant(); }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    NginxServer nginx;
    {
        QFile datei(QDir(nginx.root()).filePath(QStringLiteral("gross.bin")));
        if (!datei.open(QIODevice::WriteOnly))
            return 1;
        QByteArray block(1 << 20, Qt::Uninitialized);
        for (int i = 0; i < block.size(); ++i)
            block[i] = char((i * 131 + (i >> 9)) & 0xff);
        for (qint64 n = 0; n < Groesse; n += block.size())
            datei.write(block);
    }
    if (!nginx.start()) {
        std::fprintf(stderr, "bench_download: %s\n", qPrintable(nginx.fehler()));
        return 1;
    }
    const QString url = nginx.url(QStringLiteral("/gross.bin"));
    QTemporaryDir ziele;
    const QString ziel = ziele.filePath(QStringLiteral("ziel.bin"));
    Bench::beiAbbruch([serverOrdner = QFile::encodeName(QFileInfo(nginx.root()).absolutePath()).toStdString(),
                       zielOrdner = QFile::encodeName(ziele.path()).toStdString()] {
        std::ifstream pidDatei(serverOrdner + "/nginx.pid");
        long nummer = 0;
        if (pidDatei >> nummer && nummer > 0)
            ::kill(pid_t(nummer), SIGTERM);
        Bench::entferne(serverOrdner);
        Bench::entferne(zielOrdner);
    });

    Spr spr;
    Cls_Internet internet;
    internet.Init(&spr);

    double besterWir = 1e9, besterCurl = 1e9;
    qint64 rssVorher = 0, rssHoechst = 0;
    for (int runde = 0; runde < 3; ++runde) {
        QFile::remove(ziel);
        rssVorher = residentKiB();
        QTimer messung;
        messung.setInterval(20);
        QObject::connect(&messung, &QTimer::timeout, [&] { rssHoechst = qMax(rssHoechst, residentKiB()); });
        messung.start();
        QElapsedTimer uhr;
        uhr.start();
        const bool ok = internet.Download(url, ziel, true);
        const double s = uhr.nsecsElapsed() / 1e9;
        messung.stop();
        if (!ok || QFileInfo(ziel).size() != Groesse) {
            std::fprintf(stderr, "bench_download: our download failed\n");
            return 1;
        }
        besterWir = qMin(besterWir, s);

        QFile::remove(ziel);
        QProcess curl;
        uhr.restart();
        curl.start(QStringLiteral("curl"), {QStringLiteral("-0"), QStringLiteral("-s"), QStringLiteral("--max-time"),
                                            QStringLiteral("120"), QStringLiteral("-o"), ziel, url});
        if (!curl.waitForFinished(130000) || curl.exitCode() != 0 || QFileInfo(ziel).size() != Groesse) {
            std::fprintf(stderr, "bench_download: curl failed (Debian package curl)\n");
            return 1;
        }
        besterCurl = qMin(besterCurl, uhr.nsecsElapsed() / 1e9);
    }
    const double mib = double(Groesse) / (1 << 20);
    std::printf("bench_download: 256 MiB from nginx on 127.0.0.1, best of 3\n");
    Bench::kennzahl("Cls_Internet.Download against curl, throughput", mib / besterWir, mib / besterCurl, "MiB/s",
                    Bench::Ziel::mindestens(0.9));
    std::printf("  resident memory: %lld KiB before, at most %lld KiB during (+%lld KiB)\n",
                static_cast<long long>(rssVorher), static_cast<long long>(rssHoechst),
                static_cast<long long>(rssHoechst - rssVorher));

    // A server that accepts and says nothing: the wait must not spin.
    QTcpServer still;
    still.listen(QHostAddress::LocalHost, 0);
    QList<QTcpSocket *> offen;
    QObject::connect(&still, &QTcpServer::newConnection, [&] { offen << still.nextPendingConnection(); });
    internet.setPZeitlimitLeerlauf(3000);
    const double cpuVorher = cpuSekunden();
    QElapsedTimer uhr;
    uhr.start();
    internet.Download(QStringLiteral("http://127.0.0.1:%1/still").arg(still.serverPort()), ziel, true);
    const double wand = uhr.nsecsElapsed() / 1e9;
    const double cpu = cpuSekunden() - cpuVorher;
    std::printf("  silent server: %.2f s waited, %.1f ms CPU (%.2f%% of one core)\n", wand, cpu * 1000,
                100.0 * cpu / wand);
    qDeleteAll(offen);
    internet.Schliessen();
    return 0;
}

#include "bench_download.moc"
