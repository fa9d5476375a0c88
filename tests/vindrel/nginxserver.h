#pragma once
// A private nginx on 127.0.0.1 for tests and benchmarks: configuration, pid
// file, logs and temporary folders all lie in a temporary folder; the server
// serves the files put into root() and the redirects given, and is stopped
// with the object. Header-only, so separately built hosts can use it.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QElapsedTimer>

#include <unistd.h>

class NginxServer
{
public:
    NginxServer() { QDir(m_ordner.path()).mkpath(QStringLiteral("www")); }
    ~NginxServer() { stoppe(); }

    // The folder nginx serves; put files here before or after start().
    QString root() const { return m_ordner.filePath(QStringLiteral("www")); }
    quint16 port() const { return m_port; }
    QString url(const QString &pfad) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(pfad);
    }
    QString fehler() const { return m_fehler; }

    // A location that answers 302 with an absolute (or, with relativ, a
    // path-only) Location to ziel.
    void umleitung(const QString &pfad, const QString &ziel, bool relativ = false)
    {
        m_umleitungen += QStringLiteral("        location = %1 { %2return 302 %3; }\n")
                             .arg(pfad, relativ ? QStringLiteral("absolute_redirect off; ") : QString(), ziel);
    }

    // Writes the configuration and starts nginx in the foreground; true when
    // it accepts connections within five seconds.
    bool start()
    {
        const QString programm = QStandardPaths::findExecutable(QStringLiteral("nginx"), {"/usr/sbin", "/usr/bin"});
        if (programm.isEmpty() || !m_ordner.isValid()) {
            m_fehler = QStringLiteral("nginx not found (Debian package nginx)");
            return false;
        }
        QDir(m_ordner.path()).mkpath(QStringLiteral("www"));
        QDir(m_ordner.path()).mkpath(QStringLiteral("tmp"));
        {
            QTcpServer frei;
            frei.listen(QHostAddress::LocalHost, 0);
            m_port = frei.serverPort();
        }
        const QString d = m_ordner.path();
        QString conf;
        if (::getuid() == 0)
            conf += QStringLiteral("user root;\n");
        conf += QStringLiteral(
                    "daemon off;\nmaster_process on;\nworker_processes 1;\npid %1/nginx.pid;\n"
                    "error_log %1/error.log warn;\n"
                    "events { worker_connections 64; }\n"
                    "http {\n    access_log off;\n    default_type application/octet-stream;\n"
                    "    sendfile on;\n"
                    "    client_body_temp_path %1/tmp/body;\n    proxy_temp_path %1/tmp/proxy;\n"
                    "    fastcgi_temp_path %1/tmp/fastcgi;\n    uwsgi_temp_path %1/tmp/uwsgi;\n"
                    "    scgi_temp_path %1/tmp/scgi;\n"
                    "    server {\n        listen 127.0.0.1:%2;\n        root %1/www;\n")
                    .arg(d)
                    .arg(m_port)
            + m_umleitungen + QStringLiteral("    }\n}\n");
        QFile datei(m_ordner.filePath(QStringLiteral("nginx.conf")));
        if (!datei.open(QIODevice::WriteOnly) || datei.write(conf.toUtf8()) < 0) {
            m_fehler = QStringLiteral("cannot write nginx.conf");
            return false;
        }
        datei.close();
        m_prozess.setProcessChannelMode(QProcess::MergedChannels);
        m_prozess.start(programm, {QStringLiteral("-p"), d, QStringLiteral("-c"), datei.fileName(),
                                   QStringLiteral("-e"), d + QStringLiteral("/error.log")});
        if (!m_prozess.waitForStarted(5000)) {
            m_fehler = m_prozess.errorString();
            return false;
        }
        QElapsedTimer uhr;
        uhr.start();
        while (uhr.elapsed() < 5000) {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, m_port);
            if (probe.waitForConnected(200))
                return true;
            if (m_prozess.state() == QProcess::NotRunning)
                break;
            QThread::msleep(50);
        }
        m_prozess.waitForFinished(100);
        QFile log(d + QStringLiteral("/error.log"));
        log.open(QIODevice::ReadOnly);
        m_fehler = QStringLiteral("nginx did not start: ") + QString::fromLocal8Bit(m_prozess.readAll() + log.readAll());
        return false;
    }

    void stoppe()
    {
        if (m_prozess.state() == QProcess::NotRunning)
            return;
        m_prozess.terminate();
        if (!m_prozess.waitForFinished(5000)) {
            m_prozess.kill();
            m_prozess.waitForFinished(2000);
        }
    }

    // Writes a file of the given bytes under root().
    bool legeAn(const QString &name, const QByteArray &inhalt) const
    {
        QFile f(QDir(root()).filePath(name));
        return f.open(QIODevice::WriteOnly) && f.write(inhalt) == inhalt.size();
    }

private:
    QTemporaryDir m_ordner;
    QProcess m_prozess;
    quint16 m_port = 0;
    QString m_umleitungen;
    QString m_fehler;
};
