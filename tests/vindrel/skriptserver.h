#pragma once
// An HTTP peer on 127.0.0.1 that answers each request path with exact bytes:
// a script of parts, each sent after its own pause, then a close (or
// silence). It records every request it received, whole.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

class SkriptServer : public QObject
{
    Q_OBJECT
public:
    struct Teil
    {
        QByteArray daten;
        int pauseMs = 0;  // before this part
    };
    struct Skript
    {
        QList<Teil> teile;
        bool schliessen = true;  // false: stays silent after the last part
    };

    SkriptServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, &SkriptServer::neu);
    }

    quint16 port() const { return m_server.serverPort(); }
    QString url(const QByteArray &pfad) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(QString::fromLatin1(pfad));
    }

    void setze(const QByteArray &pfad, const Skript &skript) { m_skripte[pfad] = skript; }
    // A whole answer in one part.
    void setze(const QByteArray &pfad, const QByteArray &antwort) { m_skripte[pfad] = Skript{{{antwort, 0}}, true}; }

    QList<QByteArray> anfragen;  // every request, up to and including its empty line
    int verbindungen = 0;

    // Cuts every open connection.
    void trenneAlle()
    {
        for (const QPointer<QTcpSocket> &s : m_offen)
            if (s)
                s->abort();
    }

Q_SIGNALS:
    // A part of a script has been written.
    void teilGesendet(const QByteArray &pfad, int index);

private:
    void neu()
    {
        while (QTcpSocket *s = m_server.nextPendingConnection()) {
            ++verbindungen;
            m_offen << s;
            auto *gelesen = new QByteArray;
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            connect(s, &QObject::destroyed, this, [gelesen] { delete gelesen; });
            connect(s, &QTcpSocket::readyRead, this, [this, s, gelesen] {
                if (gelesen->endsWith("\r\n\r\n"))
                    return;
                *gelesen += s->readAll();
                const qsizetype ende = gelesen->indexOf("\r\n\r\n");
                if (ende < 0)
                    return;
                gelesen->truncate(ende + 4);
                anfragen << *gelesen;
                const QByteArray zeile = gelesen->left(gelesen->indexOf("\r\n"));
                const QList<QByteArray> teile = zeile.split(' ');
                const QByteArray pfad = teile.size() >= 2 ? teile[1] : QByteArray();
                const auto it = m_skripte.constFind(pfad);
                const Skript skript = it == m_skripte.constEnd()
                    ? Skript{{{"HTTP/1.0 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found", 0}}, true}
                    : *it;
                sende(QPointer<QTcpSocket>(s), pfad, skript, 0);
            });
        }
    }

    void sende(QPointer<QTcpSocket> s, const QByteArray &pfad, const Skript &skript, int index)
    {
        if (!s)
            return;
        if (index >= skript.teile.size()) {
            if (skript.schliessen)
                s->disconnectFromHost();
            return;
        }
        auto schritt = [this, s, pfad, skript, index] {
            if (!s || s->state() != QAbstractSocket::ConnectedState)
                return;
            s->write(skript.teile[index].daten);
            s->flush();
            Q_EMIT teilGesendet(pfad, index);
            sende(s, pfad, skript, index + 1);
        };
        if (skript.teile[index].pauseMs > 0)
            QTimer::singleShot(skript.teile[index].pauseMs, this, schritt);
        else
            schritt();
    }

    QTcpServer m_server;
    QHash<QByteArray, Skript> m_skripte;
    QList<QPointer<QTcpSocket>> m_offen;
};
