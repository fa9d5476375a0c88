// A consumer of the installed package: it includes <vindrel/cls_internet.h>,
// links Vindrel::Vindrel and downloads a text from a peer of its own on
// 127.0.0.1, with a language object of its own.

#include <vindrel/cls_internet.h>
#include <vindrel/vindrel_erzeuge.h>

#include <QApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <cstdio>

// Answers the three members Cls_Internet calls by name: texts come back as their defaults and
// every box answers 1 without showing.
class Sprache : public QObject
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

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTcpServer server;
    // Port 0 lets the system choose a free port; serverPort() puts it into the URL below.
    server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket *s = server.nextPendingConnection();
        QObject::connect(s, &QTcpSocket::readyRead, s, [s] {
            // Answers only once the request head, ended by an empty line, is in one chunk read.
            if (!s->readAll().contains("\r\n\r\n"))
                return;
            // Content-Length 8 covers exactly zeile\r\nb, which DownloadBuffer must split into the
            // two lines zeile and b.
            s->write("HTTP/1.0 200 OK\r\nContent-Length: 8\r\n\r\nzeile\r\nb");
            s->disconnectFromHost();
        });
    });
    Sprache sprache;
    Cls_Internet internet;
    QStringList zeilen;
    const QString url = QStringLiteral("http://127.0.0.1:%1/t").arg(server.serverPort());
    // A download before Init must fail and Init must succeed; with || Init runs only after that
    // first download returned false.
    if (internet.DownloadBuffer(url, zeilen, true) || !internet.Init(&sprache)) {
        std::fprintf(stderr, "Init failed or a download before Init ran\n");
        return 1;
    }
    if (!internet.DownloadBuffer(url, zeilen, true) || zeilen != QStringList{QStringLiteral("zeile"), QStringLiteral("b")}) {
        std::fprintf(stderr, "DownloadBuffer failed\n");
        return 1;
    }
    // The installed factory must also give a Cls_Internet; null makes the exit code 1.
    std::unique_ptr<QObject> anderes(vindrel_erzeuge("Cls_Internet"));
    return anderes ? 0 : 1;
}

#include "vindrel_verbraucher.moc"
