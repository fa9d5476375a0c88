// bench_server: the store on a PostgreSQL server (a private cluster on a Unix
// socket, started here) against the store on a language file, in one run.
//
//  1. A remembered hit: a working set of 10,000 texts looked up again and
//     again in language 2 with Lexaro::SucheText, on the file and on the
//     server. On the server each lookup reads what has arrived on its socket
//     (notifications of other clients) without a round trip. Target: the
//     server at most 1.5 times the file.
//  2. Learning 10,000 new texts into the server: one client alone, against
//     four client processes learning 2,500 each at the same time (each
//     learned row is one commit on the server).
//
// Prints times and ratios; exit code 1 when a step fails or the answers of
// the two stores differ. Absolute times are machine noise; the ratios are the
// result. The clients get five minutes together; stopped from outside, the
// benchmark stops its cluster and removes its folders before it ends.

#include "lexaro/store/felder.h"
#include "lexaro/store/schema.h"
#include "lexaro/store/sprachdatei.h"
#include "platform/datenbank/server.h"
#include "../tests/server/pgcluster.h"
#include "abbruch.h"
#include "kennzahl.h"

#include "common/fehler.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int Arbeitsmenge = 10000;
constexpr int Gelernt = 10000;
constexpr int Clients = 4;
constexpr int Runden = Bench::MindestRunden;

QTextStream aus(stdout);

QString gruppe(int k) { return QStringLiteral("frmGruppe%1").arg(k / 100, 4, 10, QLatin1Char('0')); }
QString deutsch(int k) { return QStringLiteral("Deutscher Text Nummer %1 – Größe ändern").arg(k); }
QString franzoesisch(int k) { return QStringLiteral("Texte français numéro %1 – modifier la taille").arg(k); }

void fuelle(Datenbank::Datei &db)
{
    QString grund;
    if (!Lexaro::Schema::legeAn(db, &grund))
        throw Tervani::Fehler(Tervani::Datenbankfehler, grund);
    db.Execute(QStringLiteral("BEGIN IMMEDIATE"));
    auto rs = db.OpenRecordset(QStringLiteral("Texte"));
    for (int k = 0; k < Arbeitsmenge; ++k) {
        rs->AddNew();
        rs->Fields(QStringLiteral("Gruppe")).SetzeWert(gruppe(k));
        rs->Fields(QStringLiteral("ID")).SetzeWert(QString::number(10000 + k));
        rs->Fields(QStringLiteral("Text_1")).SetzeWert(deutsch(k));
        rs->Fields(QStringLiteral("Text_2")).SetzeWert(franzoesisch(k));
        rs->Update();
    }
    db.Execute(QStringLiteral("COMMIT"));
}

// One round over the working set: ns per lookup.
double trefferRunde()
{
    QElapsedTimer uhr;
    uhr.start();
    for (int k = 0; k < Arbeitsmenge; ++k) {
        QString text = deutsch(k);
        Lexaro::SucheText(2, false, gruppe(k), QString::number(10000 + k), text);
        if (text != franzoesisch(k))
            throw Tervani::Fehler(Tervani::Datenbankfehler, QStringLiteral("falsche Antwort für %1").arg(k));
    }
    return double(uhr.nsecsElapsed()) / Arbeitsmenge;
}

// A client process: learns `anzahl` texts beginning at `von` into the server.
int lerne(const QString &ziel, int von, int anzahl)
{
    if (!Lexaro::OeffneServer(ziel, QString()))
        return 2;
    std::printf("bereit\n");
    std::fflush(stdout);
    char zeile[16];
    if (!std::fgets(zeile, sizeof zeile, stdin))
        return 3;
    for (int i = von; i < von + anzahl; ++i) {
        QString text = QStringLiteral("Gelernter Text %1").arg(i);
        Lexaro::SucheText(1, true, QStringLiteral("Gelernt"), QString::number(i), text);
    }
    const bool alles = Lexaro::AnzahlAusstehende() == 0;
    Lexaro::SchliesseSprachdatei();
    return alles ? 0 : 4;
}

// Wall time in ms of `clients` processes learning Gelernt texts together.
double lernen(PgCluster &cluster, int clients)
{
    const QString ziel = cluster.neueDatenbank();
    {
        auto db = Datenbank::Server::Verbinde(ziel);
        QString grund;
        if (!Lexaro::Schema::legeAn(*db, &grund))
            throw Tervani::Fehler(Tervani::Datenbankfehler, grund);
    }
    std::vector<std::unique_ptr<QProcess>> prozesse;
    const int je = Gelernt / clients;
    const QDeadlineTimer frist(5 * 60 * 1000);
    for (int c = 0; c < clients; ++c) {
        auto p = std::make_unique<QProcess>();
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--lerne"), ziel, QString::number(c * je), QString::number(je)});
        if (!p->waitForReadyRead(int(frist.remainingTime())) || p->readLine().trimmed() != "bereit")
            throw Tervani::Fehler(Tervani::Datenbankfehler, QStringLiteral("Client startet nicht"));
        prozesse.push_back(std::move(p));
    }
    QElapsedTimer uhr;
    uhr.start();
    for (auto &p : prozesse)
        p->write("los\n");
    for (auto &p : prozesse) {
        if (!p->waitForFinished(int(frist.remainingTime())) || p->exitStatus() != QProcess::NormalExit
            || p->exitCode() != 0)
            throw Tervani::Fehler(Tervani::Datenbankfehler,
                                  QStringLiteral("Client scheitert: %1").arg(QString::fromLocal8Bit(p->readAllStandardError())));
    }
    const double ms = uhr.nsecsElapsed() / 1e6;
    auto db = Datenbank::Server::Verbinde(ziel);
    const int zeilen = db->OpenSnapshot(QStringLiteral("SELECT count(*) AS n FROM \"Texte\""))->Fields(QStringLiteral("n")).Wert().toInt();
    if (zeilen != Gelernt)
        throw Tervani::Fehler(Tervani::Datenbankfehler, QStringLiteral("%1 Zeilen statt %2").arg(zeilen).arg(Gelernt));
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 5 && qstrcmp(argv[1], "--lerne") == 0)
        return lerne(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt(), QByteArray(argv[4]).toInt());
    try {
        PgCluster cluster;
        QTemporaryDir ordner;
        std::vector<std::string> halt = {QFile::encodeName(PgCluster::programmOrdner() + QStringLiteral("/pg_ctl")).toStdString(),
                                         "-D", QFile::encodeName(cluster.ordner() + QStringLiteral("/daten")).toStdString(),
                                         "-m", "immediate", "-w", "-t", "30", "stop"};
        if (::geteuid() == 0)
            halt.insert(halt.begin(), {"runuser", "-u", "postgres", "--"});
        Bench::beiAbbruch([halt, clusterOrdner = QFile::encodeName(cluster.ordner()).toStdString(),
                           dateiOrdner = QFile::encodeName(ordner.path()).toStdString()] {
            Bench::fuehreAus(halt);
            Bench::entferne(clusterOrdner);
            Bench::entferne(dateiOrdner);
        });
        if (!cluster.start()) {
            aus << "bench_server: " << cluster.fehler() << Qt::endl;
            return 1;
        }
        const QString datei = ordner.filePath(QStringLiteral("Bench.mdb"));
        fuelle(*Datenbank::Datei::Anlegen(datei));
        const QString server = cluster.neueDatenbank();
        fuelle(*Datenbank::Server::Verbinde(server));

        // The store holds one language file at a time: each round opens its
        // side and fills the memory of the cursor with an untimed round first.
        const auto reihen = Bench::abwechselnd(Runden, 2, [&](size_t k) {
            if (k == 0 ? !Lexaro::OeffneServer(server, QString(), false)
                       : !Lexaro::OeffneSprachdatei(datei, QString(), QString(), false))
                throw Tervani::Fehler(Tervani::Datenbankfehler, QStringLiteral("Sprachdatei nicht geöffnet"));
            trefferRunde();
            return trefferRunde();
        });
        Lexaro::SchliesseSprachdatei();
        aus << "Remembered hit, working set of " << Arbeitsmenge << " texts, median of " << Runden << " rounds"
            << Qt::endl;
        Bench::kennzahl("SucheText hit on the server against the file", reihen[0], reihen[1], "ns",
                        Bench::Ziel::hoechstens(1.5));

        const double einer = lernen(cluster, 1);
        const double vier = lernen(cluster, Clients);
        aus << "Learning " << Gelernt << " texts into the server (one commit per text), wall time of one run each"
            << Qt::endl;
        Bench::kennzahl(qPrintable(QStringLiteral("%1 clients together against one alone").arg(Clients)), vier, einer,
                        "ms", Bench::Ziel::keins());
        aus.flush();
        cluster.stoppe();
    } catch (const Tervani::Fehler &f) {
        aus << "bench_server: " << f.beschreibung() << Qt::endl;
        return 1;
    }
    return 0;
}
