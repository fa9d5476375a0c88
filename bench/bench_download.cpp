// bench_download: files of 16 MiB and 256 MiB from a private nginx on
// loopback, fetched into a file by Cls_Internet (invisible download) and by
// libcurl in this process (HTTP/1.0, a 256 KiB receive buffer like ours,
// written with fwrite), the two sides
// interleaved, best of three rounds each. Each side's time spans the transfer
// alone (request to closed file; no process start), and every download is
// checked byte for byte. Prints both throughputs and their ratio per size,
// the resident memory during our largest download, and the CPU time spent
// while a silent server sends nothing. Stopped from outside, it stops nginx
// and removes the served files and the downloads before it ends.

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

#include <curl/curl.h>

#include <csignal>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <unistd.h>

namespace {

// The served content: this block of 1 MiB, repeated.
QByteArray musterBlock()
{
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (int i = 0; i < block.size(); ++i)
        block[i] = char((i * 131 + (i >> 9)) & 0xff);
    return block;
}

// The file holds exactly groesse bytes of the repeated block.
bool inhaltStimmt(const QString &pfad, qint64 groesse, const QByteArray &block)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly) || datei.size() != groesse)
        return false;
    while (!datei.atEnd()) {
        const QByteArray gelesen = datei.read(block.size());
        if (gelesen != block.first(gelesen.size()))
            return false;
    }
    return true;
}

size_t schreibeCurl(char *daten, size_t groesse, size_t anzahl, void *datei)
{
    return std::fwrite(daten, groesse, anzahl, static_cast<std::FILE *>(datei));
}

// libcurl's download of url into ziel; the seconds it took, or -1.
double curlDownload(CURL *curl, const QString &url, const QString &ziel)
{
    const QByteArray adresse = url.toUtf8();
    curl_easy_reset(curl);
    curl_easy_setopt(curl, CURLOPT_URL, adresse.constData());
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_0));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 120L);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &schreibeCurl);
    // The receive buffer as large as ours (256 KiB; libcurl's default is 16 KiB).
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, 256L * 1024);
    QElapsedTimer uhr;
    uhr.start();
    std::FILE *datei = std::fopen(QFile::encodeName(ziel).constData(), "wb");
    if (!datei)
        return -1;
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, datei);
    const CURLcode ergebnis = curl_easy_perform(curl);
    const bool geschlossen = std::fclose(datei) == 0;
    const double s = uhr.nsecsElapsed() / 1e9;
    return ergebnis == CURLE_OK && geschlossen ? s : -1;
}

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
    const QList<qint64> groessen{qint64(16) << 20, qint64(256) << 20};
    const QByteArray block = musterBlock();
    NginxServer nginx;
    for (const qint64 groesse : groessen) {
        QFile datei(QDir(nginx.root()).filePath(QStringLiteral("d%1.bin").arg(groesse >> 20)));
        if (!datei.open(QIODevice::WriteOnly))
            return 1;
        for (qint64 n = 0; n < groesse; n += block.size())
            datei.write(block);
    }
    if (!nginx.start()) {
        std::fprintf(stderr, "bench_download: %s\n", qPrintable(nginx.fehler()));
        return 1;
    }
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
    curl_global_init(CURL_GLOBAL_DEFAULT);
    CURL *curl = curl_easy_init();
    if (!curl) {
        std::fprintf(stderr, "bench_download: libcurl does not start\n");
        return 1;
    }

    qint64 rssVorher = 0, rssHoechst = 0;
    for (const qint64 groesse : groessen) {
        const QString url = nginx.url(QStringLiteral("/d%1.bin").arg(groesse >> 20));
        double besterWir = 1e9, besterCurl = 1e9;
        const auto wir = [&] {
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
            if (!ok || !inhaltStimmt(ziel, groesse, block)) {
                std::fprintf(stderr, "bench_download: our download failed or differs\n");
                return false;
            }
            besterWir = qMin(besterWir, s);
            return true;
        };
        const auto referenz = [&] {
            QFile::remove(ziel);
            const double s = curlDownload(curl, url, ziel);
            if (s < 0 || !inhaltStimmt(ziel, groesse, block)) {
                std::fprintf(stderr, "bench_download: libcurl's download failed or differs\n");
                return false;
            }
            besterCurl = qMin(besterCurl, s);
            return true;
        };
        // The sides take turns to go first.
        for (int runde = 0; runde < 3; ++runde) {
            const bool ok = runde % 2 == 0 ? wir() && referenz() : referenz() && wir();
            if (!ok)
                return 1;
        }
        const double mib = double(groesse) / (1 << 20);
        std::printf("bench_download: %lld MiB from nginx on 127.0.0.1 into a file, best of 3\n",
                    static_cast<long long>(groesse >> 20));
        const QByteArray was = "Cls_Internet.Download against libcurl, " + QByteArray::number(groesse >> 20)
            + " MiB, throughput";
        Bench::kennzahl(was.constData(), mib / besterWir, mib / besterCurl, "MiB/s", Bench::Ziel::mindestens(0.9));
    }
    curl_easy_cleanup(curl);
    curl_global_cleanup();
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
