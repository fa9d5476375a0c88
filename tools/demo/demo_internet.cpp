/*
 * Runs a scripted demonstration of a download library loaded at run time, against an HTTP server
 * inside the process on the loopback address. vorfuehren resolves a factory from the library,
 * creates the internet object and makes four calls: a shown download, a shown download of a
 * missing path, an invisible download and a buffer fetch. The shown downloads keep running while
 * their dialog is up. Timers and pollers tied to a local context object are therefore armed before
 * each of these calls, to click its buttons and take pictures. When the context is destroyed, any
 * that remain stop.
 */
#include "demo_internet.h"

#include "aufruf.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLibrary>
#include <QPointer>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace DemoInternet {

namespace {

// A small web server: /katalog.pdf (3 MiB, sent in slices, so the progress
// can be watched), /preise.txt (three lines) and a 404 for anything else.
class KleinerServer : public QObject
{
public:
    // Port 0 lets the system pick a free port on the loopback address, which url() reads back.
    // Each socket deletes itself on disconnect and is answered on readyRead.
    KleinerServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                connect(s, &QTcpSocket::readyRead, this, [this, s] { antworte(s); });
            }
        });
    }

    QString url(const char *pfad) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(QLatin1String(pfad));
    }

private:
    // Answers at most once per socket. A request is handled only when the data read contains the
    // blank line ending the header. The "beantwortet" property keeps later readyRead calls from
    // writing a second response.
    void antworte(QTcpSocket *s)
    {
        const QByteArray anfrage = s->readAll();
        if (!anfrage.contains("\r\n\r\n") || s->property("beantwortet").toBool())
            return;
        s->setProperty("beantwortet", true);
        // The path is the second space-separated word of the request line: "GET /preise.txt
        // HTTP/1.1" gives "/preise.txt". A line with fewer words gives an empty path and thus the
        // 404.
        const QByteArray pfad = anfrage.split(' ').value(1);
        if (pfad == "/preise.txt") {
            const QByteArray text = "Katalog;3 MiB\r\nPreise;1 KiB\r\nStand;heute";
            // Content-Length is computed from the body, so the client can tell when the three
            // lines are complete.
            s->write("HTTP/1.0 200 OK\r\nContent-Length: " + QByteArray::number(text.size()) + "\r\n\r\n" + text);
            s->disconnectFromHost();
        } else if (pfad == "/katalog.pdf") {
            // The announced length of 3145728 bytes is exactly the 48 slices of 65536 bytes that
            // sendeScheibe writes.
            s->write("HTTP/1.0 200 OK\r\nContent-Type: application/pdf\r\nContent-Length: 3145728\r\n\r\n");
            sendeScheibe(QPointer<QTcpSocket>(s), 0);
        } else {
            s->write("HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n");
            s->disconnectFromHost();
        }
    }

    // Writes slice n, then schedules slice n+1 in 40 ms, so the 48 slices take about two seconds.
    // The QPointer turns null once a client disconnect has deleted the socket, which ends the
    // chain. After the last slice the server disconnects on its own.
    void sendeScheibe(QPointer<QTcpSocket> s, int n)
    {
        if (!s || s->state() != QAbstractSocket::ConnectedState)
            return;
        if (n == 48) {
            s->disconnectFromHost();
            return;
        }
        // Each slice repeats one letter: slice 0 is 'A', slice 1 is 'B', and after 'Z' it wraps,
        // so slice 27 is 'B'.
        s->write(QByteArray(65536, char('A' + n % 26)));
        QTimer::singleShot(40, this, [this, s, n] { sendeScheibe(s, n + 1); });
    }

    QTcpServer m_server;
};

// Finds the download dialog among the top-level widgets by object name; returns null while it is
// not shown.
QWidget *dialog()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmDownload"))
            return w;
    return nullptr;
}

QPushButton *knopf(const char *name)
{
    QWidget *d = dialog();
    return d ? d->findChild<QPushButton *>(QLatin1String(name)) : nullptr;
}

// Runs aktion once bedingung holds, looking every 20 ms.
void sobald(QObject *kontext, std::function<bool()> bedingung, std::function<void()> aktion)
{
    // The timer is a child of kontext, so it and its lambda are destroyed along with kontext even
    // if the condition never holds.
    auto *takt = new QTimer(kontext);
    QObject::connect(takt, &QTimer::timeout, kontext, [takt, bedingung, aktion] {
        if (!bedingung())
            return;
        takt->stop();
        takt->deleteLater();
        aktion();
    });
    takt->start(20);
}

} // namespace

bool vorfuehren(QObject *spr, const QString &vindrelPfad, int code, const Foto &foto)
{
    // Only the factory vindrel_erzeuge is resolved by name. Without it, the loader's error is
    // printed and the function returns false.
    QLibrary bibliothek(vindrelPfad);
    using Erzeuge = QObject *(*)(const char *);
    auto erzeuge = reinterpret_cast<Erzeuge>(bibliothek.resolve("vindrel_erzeuge"));
    if (!erzeuge) {
        std::fprintf(stderr, "tervani-demo: %s\n", qPrintable(bibliothek.errorString()));
        return false;
    }
    // The factory's object is owned here. It is destroyed after the server and the temporary
    // directory, which are declared later.
    std::unique_ptr<QObject> internet(erzeuge("Cls_Internet"));
    KleinerServer server;
    // Downloads land in a temporary directory that is removed when the function returns.
    QTemporaryDir ablage;
    const QString ziel = ablage.filePath(QStringLiteral("katalog.pdf"));
    const QString name = QStringLiteral("internet-%1-").arg(code);
    // Every timer and poller below uses kontext as its context, so none fires after kontext is
    // destroyed at the end. This matters because their lambdas capture locals by reference.
    QObject kontext;
    try {
        Aufruf::rufe(internet.get(), "Init", {QVariant::fromValue(spr)});

        // Shown: ready, loading, finished; the dialog stays open after the
        // download because the demo unchecks its close box.
        QTimer::singleShot(100, &kontext, [&] {
            // Runs 100 ms into the Download call below, when the dialog is up. The first picture
            // is taken before Start is clicked.
            if (auto *check = dialog()->findChild<QCheckBox *>(QStringLiteral("Check_Schliessen")))
                check->setChecked(false);
            foto(dialog(), name + QStringLiteral("bereit"));
            knopf("Command_Starten")->click();
        });
        // The info frame becoming visible marks the loading phase. The picture waits a further 700
        // ms so that the progress has moved.
        sobald(&kontext, [] {
            auto *rahmen = dialog() ? dialog()->findChild<QGroupBox *>(QStringLiteral("Frame_Info")) : nullptr;
            return rahmen && rahmen->isVisible();
        }, [&] {
            QTimer::singleShot(700, &kontext, [&] { foto(dialog(), name + QStringLiteral("laden")); });
        });
        // The close button appearing marks the end of the download.
        sobald(&kontext, [] { return knopf("Command_Schliessen") && knopf("Command_Schliessen")->isVisible(); }, [&] {
            foto(dialog(), name + QStringLiteral("fertig"));
            // The user's choice is kept: the close setting is stored "1" again.
            dialog()->findChild<QCheckBox *>(QStringLiteral("Check_Schliessen"))->setChecked(true);
            knopf("Command_Schliessen")->click();
        });
        // The arming above has to come first, because this call returns only after the click on
        // Command_Schliessen has closed its dialog.
        const bool gezeigt = Aufruf::rufe(internet.get(), "Download", {server.url("/katalog.pdf"), ziel, false}).toBool();

        // A missing file: the retry layout.
        QTimer::singleShot(100, &kontext, [] { knopf("Command_Starten")->click(); });
        // The server answers /fehlt.pdf with a 404. The retry button appearing is the sign of the
        // error layout, and Cancel ends the call.
        sobald(&kontext, [] { return knopf("Command_Wiederholen") && knopf("Command_Wiederholen")->isVisible(); }, [&] {
            foto(dialog(), name + QStringLiteral("fehler"));
            knopf("Command_Abbrechen")->click();
        });
        const bool fehlt = Aufruf::rufe(internet.get(), "Download",
                                        {server.url("/fehlt.pdf"), ablage.filePath(QStringLiteral("fehlt.pdf")), false})
                               .toBool();

        // Invisible, and a buffer.
        QFile::remove(ziel);
        // The file from the shown download was removed just before, so the size printed below
        // comes from this invisible run alone.
        const bool unsichtbar = Aufruf::rufe(internet.get(), "Download", {server.url("/katalog.pdf"), ziel, true}).toBool();
        QStringList zeilen;
        bool puffer = false;
        // DownloadBuffer is called through the meta-object so that zeilen goes in by reference and
        // receives the lines of /preise.txt. They are printed joined with " | ".
        QMetaObject::invokeMethod(internet.get(), "DownloadBuffer", Q_RETURN_ARG(bool, puffer),
                                  Q_ARG(QString, server.url("/preise.txt")), Q_ARG(QStringList &, zeilen),
                                  Q_ARG(bool, true));
        std::printf("  language %d: shown %s, missing file %s, invisible %s (%lld bytes), buffer %s: %s\n", code,
                    gezeigt ? "ok" : "failed", fehlt ? "ok" : "failed", unsichtbar ? "ok" : "failed",
                    static_cast<long long>(QFileInfo(ziel).size()), puffer ? "ok" : "failed",
                    qPrintable(zeilen.join(QLatin1String(" | "))));
        // Reached only when none of the calls above threw.
        Aufruf::rufe(internet.get(), "Schliessen");
    } catch (const std::exception &fehler) {
        // Any std::exception from a call ends the demo with false; the pending timers die with
        // kontext.
        std::fprintf(stderr, "tervani-demo: internet: %s\n", fehler.what());
        return false;
    }
    return true;
}

} // namespace DemoInternet
