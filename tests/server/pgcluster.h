#pragma once
// A private PostgreSQL cluster for tests, benchmarks and the demo: initdb into
// a temporary folder, no TCP port (listen_addresses empty), its Unix socket
// in that folder; run as the user postgres when started by root. Stopped with
// the object (and by stoppe()), also when a test fails. Header-only, so that
// separately built programs can use it.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

class PgCluster
{
public:
    // The folder is given for a cluster that outlives its program (the demo); empty for a temporary one.
    explicit PgCluster(const QString &ordner = {})
        : m_ordner(ordner.isEmpty() ? m_temp.path() : ordner)
    {
    }
    ~PgCluster() { stoppe(); }
    PgCluster(const PgCluster &) = delete;
    PgCluster &operator=(const PgCluster &) = delete;

    QString fehler() const { return m_fehler; }
    QString ordner() const { return m_ordner; }
    // The connection string of database `datenbank` (the user is the cluster's owner).
    QString verbindung(const QString &datenbank = QStringLiteral("postgres")) const
    {
        return QStringLiteral("host='%1' dbname='%2' user='%3'").arg(m_ordner, datenbank, m_benutzer);
    }

    // The folder holding the server's programs (initdb, pg_ctl), the newest version installed.
    static QString programmOrdner()
    {
        QDir wurzel(QStringLiteral("/usr/lib/postgresql"));
        QStringList versionen = wurzel.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        std::sort(versionen.begin(), versionen.end(),
                  [](const QString &a, const QString &b) { return a.toDouble() > b.toDouble(); });
        for (const QString &v : versionen)
            if (QFile::exists(wurzel.filePath(v + QStringLiteral("/bin/initdb"))))
                return wurzel.filePath(v + QStringLiteral("/bin"));
        const QString initdb = QStandardPaths::findExecutable(QStringLiteral("initdb"));
        return initdb.isEmpty() ? QString() : QFileInfo(initdb).absolutePath();
    }

    // Makes the cluster (unless the folder holds one) and starts it; true when
    // it accepts connections. Waits at most 60 seconds.
    bool start()
    {
        const QString bin = programmOrdner();
        if (bin.isEmpty()) {
            m_fehler = QStringLiteral("initdb not found (Debian package postgresql)");
            return false;
        }
        const bool root = ::geteuid() == 0;
        m_benutzer = root ? QStringLiteral("postgres") : QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
        const QString daten = m_ordner + QStringLiteral("/daten");
        if (root) {
            const passwd *pg = ::getpwnam("postgres");
            if (!pg) {
                m_fehler = QStringLiteral("no user postgres");
                return false;
            }
            ::chown(QFile::encodeName(m_ordner).constData(), pg->pw_uid, pg->pw_gid);
            ::chmod(QFile::encodeName(m_ordner).constData(), 0700);
        }
        if (!QFile::exists(daten + QStringLiteral("/PG_VERSION"))
            && !laufe(bin + QStringLiteral("/initdb"),
                      {QStringLiteral("-D"), daten, QStringLiteral("-U"), m_benutzer, QStringLiteral("-A"),
                       QStringLiteral("trust"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                       QStringLiteral("--locale=C.UTF-8"), QStringLiteral("--no-sync")}))
            return false;
        const QString optionen = QStringLiteral("-c listen_addresses='' -k %1 -c fsync=off "
                                                "-c synchronous_commit=off -c full_page_writes=off")
                                     .arg(m_ordner);
        if (!laufe(bin + QStringLiteral("/pg_ctl"),
                   {QStringLiteral("-D"), daten, QStringLiteral("-o"), optionen, QStringLiteral("-l"),
                    m_ordner + QStringLiteral("/server.log"), QStringLiteral("-w"), QStringLiteral("-t"),
                    QStringLiteral("60"), QStringLiteral("start")}))
            return false;
        m_laeuft = true;
        return true;
    }

    // Stops the server (fast: open connections are ended). True when it was running.
    bool stoppe()
    {
        if (!m_laeuft)
            return false;
        m_laeuft = false;
        return laufe(programmOrdner() + QStringLiteral("/pg_ctl"),
                     {QStringLiteral("-D"), m_ordner + QStringLiteral("/daten"), QStringLiteral("-m"),
                      QStringLiteral("fast"), QStringLiteral("-w"), QStringLiteral("stop")});
    }
    bool laeuft() const { return m_laeuft; }

    // Runs SQL through psql on database postgres; true when it succeeded.
    bool psql(const QString &sql, const QString &datenbank = QStringLiteral("postgres"))
    {
        return laufe(programmOrdner() + QStringLiteral("/psql"),
                     {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                      QStringLiteral("-d"), verbindung(datenbank), QStringLiteral("-c"), sql});
    }

    // A new empty database; its connection string, or empty on failure.
    QString neueDatenbank()
    {
        const QString name = QStringLiteral("t%1").arg(++m_zaehler);
        if (!psql(QStringLiteral("CREATE DATABASE %1").arg(name)))
            return {};
        return verbindung(name);
    }

private:
    // Runs a program (as postgres when root, for the server's programs); true on exit code 0.
    bool laufe(const QString &programm, const QStringList &argumente)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        const bool alsPostgres = ::geteuid() == 0 && !programm.endsWith(QLatin1String("/psql"));
        if (alsPostgres)
            p.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("postgres"),
                                                           QStringLiteral("--"), programm} + argumente);
        else
            p.start(programm, argumente);
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            m_fehler = QStringLiteral("%1 failed: %2").arg(programm, QString::fromLocal8Bit(p.readAll()));
            return false;
        }
        return true;
    }

    QTemporaryDir m_temp;
    QString m_ordner;
    QString m_benutzer;
    QString m_fehler;
    bool m_laeuft = false;
    int m_zaehler = 0;
};
