#pragma once
// SMTP peers on 127.0.0.1 for the mail tests: a scripted server for exact
// byte sequences, and the real aiosmtpd server started as a process.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Plays a script on the first connection: send bytes, wait for a line of
// the client (or for the end of data), close, or stay silent. Everything
// the client sends is recorded.
class SkriptServer : public QObject
{
public:
    struct Schritt {
        enum Art { Senden, ZeileAbwarten, DatenAbwarten, Schliessen, Pause } art;
        QByteArray bytes;
        int ms = 0;
    };
    static Schritt senden(const QByteArray &b) { return {Schritt::Senden, b}; }
    static Schritt zeile() { return {Schritt::ZeileAbwarten, {}}; }
    static Schritt daten() { return {Schritt::DatenAbwarten, {}}; }
    static Schritt schliessen() { return {Schritt::Schliessen, {}}; }
    static Schritt pause(int ms) { return {Schritt::Pause, {}, ms}; }

    explicit SkriptServer(QList<Schritt> skript)
        : m_skript(std::move(skript))
    {
        QVERIFY(m_server.listen(QHostAddress::LocalHost, 0));
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *s = m_server.nextPendingConnection();
            if (m_client) {
                s->abort();
                return;
            }
            m_client = s;
            connect(s, &QTcpSocket::readyRead, this, [this] {
                m_empfangen += m_client->readAll();
                weiter();
            });
            weiter();
        });
    }

    quint16 port() const { return m_server.serverPort(); }
    const QByteArray &empfangen() const { return m_empfangen; }
    // True once a client has connected.
    bool verbunden() const { return m_client != nullptr; }

private:
    // Runs the script as far as the client's bytes allow.
    void weiter()
    {
        while (m_schritt < m_skript.size() && m_client && !m_pausiert) {
            const Schritt &s = m_skript[m_schritt];
            if (s.art == Schritt::Pause) {
                m_pausiert = true;
                QTimer::singleShot(s.ms, this, [this] {
                    m_pausiert = false;
                    ++m_schritt;
                    weiter();
                });
                return;
            }
            if (s.art == Schritt::Senden) {
                m_client->write(s.bytes);
                m_client->flush();
            } else if (s.art == Schritt::Schliessen) {
                m_client->disconnectFromHost();
            } else {
                const QByteArray ende = s.art == Schritt::ZeileAbwarten ? "\r\n" : "\r\n.\r\n";
                const qsizetype pos = m_empfangen.indexOf(ende, m_gelesen);
                if (pos < 0)
                    return;
                m_gelesen = pos + ende.size();
            }
            ++m_schritt;
        }
    }

    QTcpServer m_server;
    bool m_pausiert = false;
    QList<Schritt> m_skript;
    qsizetype m_schritt = 0;
    QTcpSocket *m_client = nullptr;
    QByteArray m_empfangen;
    qsizetype m_gelesen = 0;
};

// Debian's aiosmtpd on an ephemeral port of 127.0.0.1, writing each message
// it accepts into a temporary folder (see smtp_gegenstelle.py).
class Aiosmtpd
{
public:
    Aiosmtpd()
    {
        QVERIFY(m_ordner.isValid());
        // The system's interpreter carries the Debian package; another
        // python3 earlier on the path may not.
        for (const QString &python : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
            m_prozess.start(python, {QString::fromUtf8(GEGENSTELLE_SKRIPT), m_ordner.path()});
            if (!m_prozess.waitForStarted(10000))
                continue;
            if (m_prozess.waitForReadyRead(20000)) {
                m_port = m_prozess.readLine().trimmed().toUShort();
                if (m_port)
                    return;
            }
            m_prozess.kill();
            m_prozess.waitForFinished();
        }
        QFAIL("aiosmtpd does not start (Debian package python3-aiosmtpd)");
    }

    ~Aiosmtpd()
    {
        if (m_prozess.state() == QProcess::Running) {
            m_prozess.closeWriteChannel();
            if (!m_prozess.waitForFinished(5000)) {
                m_prozess.kill();
                m_prozess.waitForFinished();
            }
        }
    }

    quint16 port() const { return m_port; }
    QString ordner() const { return m_ordner.path(); }

    // The n-th message accepted (from 1): its fields as the email package
    // read them, and its bytes.
    QJsonObject felder(int n) const
    {
        QFile f(QDir(m_ordner.path()).filePath(QStringLiteral("%1.json").arg(n)));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(f.readAll()).object();
    }
    QByteArray roh(int n) const
    {
        QFile f(QDir(m_ordner.path()).filePath(QStringLiteral("%1.eml").arg(n)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    int anzahl() const
    {
        return int(QDir(m_ordner.path()).entryList({QStringLiteral("*.json")}, QDir::Files).size());
    }

private:
    QTemporaryDir m_ordner;
    QProcess m_prozess;
    quint16 m_port = 0;
};
