// Cls_Internet and its transfer object against scripted peers and nginx on
// 127.0.0.1: answers, redirects, failures, time-outs, the target file, the
// buffer, the shared transfer object and the dialog driven offscreen.

#include "cls_internet.h"
#include "downloadfenster_p.h"
#include "downloadmodell_p.h"
#include "uebertragung_p.h"
#include "nginxserver.h"
#include "skriptserver.h"
#include "sprdouble.h"

#include "common/library.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>
#include <functional>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

using Vindrel::DownloadModell;
using Vindrel::Uebertragung;
using Vindrel::Knopf;

using Skripte = QList<QPair<QByteArray, SkriptServer::Skript>>;
// Registers the script type with the meta-type system, so that tropfen_data and zeitlimit_data can
// use it as a data column and QFETCH can take it back out; without it,
// addColumn<SkriptServer::Skript> does not compile.
Q_DECLARE_METATYPE(SkriptServer::Skript)

namespace {

// A script that writes the whole answer at once, right after the request has been read, and then
// closes the connection, so the close can end a body that has no length.
SkriptServer::Skript ganz(const QByteArray &antwort)
{
    return SkriptServer::Skript{{{antwort, 0}}, true};
}

// Builds a script from several parts: the first part goes out at once and each later part waits
// pauseMs. For example, inTeilen({"A", "B", "C"}, 40) gives pauses 0, 40 and 40, so "C" arrives
// about 80 ms after the request. With schliessen false the peer stays silent and open afterwards,
// so only the answer's own framing can end the body.
SkriptServer::Skript inTeilen(const QList<QByteArray> &teile, int pauseMs, bool schliessen = true)
{
    SkriptServer::Skript s;
    for (const QByteArray &t : teile)
        s.teile << SkriptServer::Teil{t, s.teile.isEmpty() ? 0 : pauseMs};
    s.schliessen = schliessen;
    return s;
}

// A 200 answer whose Content-Length is the exact body size, so ok("abc") yields "Content-Length:
// 3" followed by abc. The empty body gives "Content-Length: 0".
QByteArray ok(const QByteArray &koerper)
{
    return "HTTP/1.0 200 OK\r\nContent-Length: " + QByteArray::number(koerper.size()) + "\r\n\r\n" + koerper;
}

// A redirect with the given status, the Location taken verbatim and an empty body. The reason
// phrase is "Moved" for every code, so the client has to go by the number alone.
QByteArray umleitung(int status, const QByteArray &ort)
{
    return "HTTP/1.1 " + QByteArray::number(status) + " Moved\r\nLocation: " + ort + "\r\nContent-Length: 0\r\n\r\n";
}

// Runs aktion once bedingung holds, testing every 5 ms while the event loop runs.
void wennDann(QObject *kontext, std::function<bool()> bedingung, std::function<void()> aktion)
{
    // The timer is parented to kontext, so it goes away with that object even when bedingung never
    // holds. The test itself then fails on the call it is waiting in.
    auto *takt = new QTimer(kontext);
    takt->setInterval(5);
    QObject::connect(takt, &QTimer::timeout, kontext, [takt, bedingung, aktion] {
        if (!bedingung())
            return;
        // The timer is stopped and scheduled for deletion before aktion runs. An action that
        // clicks a button can end or spin the dialog's event loop, and without the stop the timer
        // could fire a second time from inside that loop.
        takt->stop();
        takt->deleteLater();
        aktion();
    });
    takt->start();
}

// Lists plain files, hidden ones included, sorted by name. A leftover temporary file whose name
// starts with a dot therefore still breaks the "only the target is left" comparisons.
QStringList dateienIn(const QString &ordner)
{
    return QDir(ordner).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Finds a push button by object name in the shared transfer object's dialog. It returns null when
// there is no dialog or no button of that name, which is why the wennDann conditions test the
// pointer before isVisible.
QPushButton *knopf(const char *name)
{
    auto *fenster = Uebertragung::instanz()->fenster();
    return fenster ? fenster->findChild<QPushButton *>(QLatin1String(name)) : nullptr;
}

} // namespace

class TestDownload : public QObject
{
    Q_OBJECT

    QTemporaryDir m_einstellungen;
    // Path of the settings file inside a temporary folder. initTestCase hands it to Uebertragung
    // once, and init deletes it before every test, so each test starts from the defaults the
    // einstellungWerte rows pin (1 when the file is missing).
    QString m_ini;

    // A facade started with a language double and short time limits.
    struct Umgebung
    {
        // spr is declared before internet, so members are destroyed in reverse order: the facade
        // goes first and never outlives the language object given to its Init.
        SprDouble spr;
        Cls_Internet internet;
        // Init uses the language double. The idle limit is 5000 ms by default and a test can pass
        // a smaller one, as zeitlimit does with 300 and tropfen with 1000. The connect limit is
        // always 5000 ms here unless a test overrides it, as verbindungKommtNichtZustande does.
        explicit Umgebung(int leerlaufMs = 5000)
        {
            internet.Init(&spr);
            internet.setPZeitlimitLeerlauf(leerlaufMs);
            internet.setPZeitlimitVerbinden(5000);
        }
    };

private Q_SLOTS:
    // Test mode moves the standard locations into a test folder, so the fallback path checked in
    // einstellungsOrdner never touches the user's real configuration.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        m_ini = m_einstellungen.filePath(QStringLiteral("Zelmar.Ini"));
        // The settings file is set once for the whole run, before any transfer object exists, so
        // every object the tests create reads and writes m_ini.
        Uebertragung::setzeEinstellungsDatei(m_ini);
    }

    void init()
    {
        // Without this removal, a close setting written by one test (for example 0 in
        // schliessenEinstellungBleibt) would change what the dialog does in the next one.
        QFile::remove(m_ini);
    }

    void cleanup()
    {
        // After every test no shared transfer object may remain. instanz(false) must yield null
        // once all Cls_Internet objects of the test are gone, so a leaked owner shows up in the
        // test that leaked it.
        QVERIFY(!Uebertragung::instanz(false));
    }

    void datei_data()
    {
        // The columns are, in order: the path-to-script pairs the peer serves, the path requested,
        // the expected result of Download, the file content expected on success, and the number of
        // requests the peer must have seen.
        QTest::addColumn<Skripte>("skripte");
        QTest::addColumn<QByteArray>("pfad");
        QTest::addColumn<bool>("erfolg");
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<int>("anfragen");

        const QByteArray koerper = "Hallo Welt\r\nzweite Zeile\r\n";
        QTest::newRow("200 with length") << Skripte{{"/a", ganz(ok(koerper))}} << QByteArray("/a") << true << koerper << 1;
        // HTTP/1.0 without Content-Length: only the peer's close ends the body. ganz closes after
        // the last part, so the whole body is there.
        QTest::newRow("200 without length, close ends the body")
            << Skripte{{"/a", ganz("HTTP/1.0 200 OK\r\n\r\n" + koerper)}} << QByteArray("/a") << true << koerper << 1;
        QTest::newRow("empty body") << Skripte{{"/a", ganz(ok(""))}} << QByteArray("/a") << true << QByteArray() << 1;
        // The header is cut inside the word Content-Length and again between the CR and the LF of
        // the blank line, with 40 ms between the reads. The client has to keep partial header
        // bytes across reads.
        QTest::newRow("header split over three reads")
            << Skripte{{"/a", inTeilen({"HTTP/1.0 200 OK\r\nConte", "nt-Length: 4\r\n\r", "\nABCD"}, 40)}}
            << QByteArray("/a") << true << QByteArray("ABCD") << 1;
        // Only the end-of-header marker is split: the first read ends with "\r\n\r" and the next
        // begins with "\nXY". The first body bytes arrive in the same read as the end of the
        // header.
        QTest::newRow("end of header split between reads")
            << Skripte{{"/a", inTeilen({"HTTP/1.0 200 OK\r\n\r", "\nXY"}, 40)}} << QByteArray("/a") << true
            << QByteArray("XY") << 1;
        // A 2 KiB padding header is accepted. Together with the next row, this places the header
        // size limit between 2 KiB and roughly 70 KB.
        QTest::newRow("header of 2 KiB")
            << Skripte{{"/a", ganz("HTTP/1.1 200 OK\r\nX-Pad: " + QByteArray(2048, 'p') + "\r\nContent-Length: 3\r\n\r\nabc")}}
            << QByteArray("/a") << true << QByteArray("abc") << 1;
        // A header of about 70000 bytes fails after a single request, although it is well formed.
        QTest::newRow("header beyond 64 KiB")
            << Skripte{{"/a", ganz("HTTP/1.1 200 OK\r\nX-Pad: " + QByteArray(70000, 'p') + "\r\n\r\nabc")}}
            << QByteArray("/a") << false << QByteArray() << 1;
        // @PORT@ is replaced in datei() with the peer's port, which is only known once it listens.
        // The chain /a, /b, /c makes three requests.
        QTest::newRow("302 chain")
            << Skripte{{"/a", ganz(umleitung(302, "http://127.0.0.1:@PORT@/b"))},
                       {"/b", ganz(umleitung(302, "http://127.0.0.1:@PORT@/c"))},
                       {"/c", ganz(ok(koerper))}}
            << QByteArray("/a") << true << koerper << 3;
        // Relative Locations are resolved against the current address. "b" from /d/a gives /d/b,
        // "/e/c" replaces the path, and "../f?x=1" from /e/c gives /f?x=1 with its query kept.
        // That makes four requests in all.
        QTest::newRow("301 303 307 relative")
            << Skripte{{"/d/a", ganz(umleitung(301, "b"))}, {"/d/b", ganz(umleitung(303, "/e/c"))},
                       {"/e/c", ganz(umleitung(307, "../f?x=1"))}, {"/f?x=1", ganz(ok("ende"))}}
            << QByteArray("/d/a") << true << QByteArray("ende") << 4;
        // /a and /b point at each other. The download stops with failure after 11 requests: the
        // first one plus ten followed redirects.
        QTest::newRow("redirect loop") << Skripte{{"/a", ganz(umleitung(302, "/b"))}, {"/b", ganz(umleitung(302, "/a"))}}
                                       << QByteArray("/a") << false << QByteArray() << 11;
        Skripte zehn;
        for (int i = 0; i < 10; ++i)
            zehn << qMakePair("/" + QByteArray::number(i), ganz(umleitung(302, "/" + QByteArray::number(i + 1))));
        zehn << qMakePair(QByteArray("/10"), ganz(ok("zehn")));
        // Ten redirects /0 to /10 succeed with 11 requests. Together with the loop row, this fixes
        // the limit: ten redirects are followed, and an eleventh redirect answer fails.
        QTest::newRow("ten redirects") << zehn << QByteArray("/0") << true << QByteArray("zehn") << 11;
        // A redirect status without a Location header fails, and its body "x" is never stored.
        QTest::newRow("302 without location") << Skripte{{"/a", ganz("HTTP/1.0 302 Found\r\n\r\nx")}}
                                              << QByteArray("/a") << false << QByteArray() << 1;
        // A redirect to another scheme fails without a second request. datei() checks that this
        // row alone produces exactly one message.
        QTest::newRow("redirect to https") << Skripte{{"/a", ganz(umleitung(302, "https://127.0.0.1/x"))}}
                                           << QByteArray("/a") << false << QByteArray() << 1;
        // A Location holding a raw blank is refused rather than sent, so only the first request
        // reaches the peer.
        QTest::newRow("redirect to a location with a blank")
            << Skripte{{"/a", ganz(umleitung(302, "/x y"))}} << QByteArray("/a") << false << QByteArray() << 1;
        // A 404 fails and its body is not stored, even though the peer announces and sends it.
        QTest::newRow("404 page") << Skripte{{"/a", ganz("HTTP/1.0 404 Not Found\r\nContent-Length: 4\r\n\r\nnein")}}
                                  << QByteArray("/a") << false << QByteArray() << 1;
        QTest::newRow("500") << Skripte{{"/a", ganz("HTTP/1.0 500 Server Error\r\n\r\nkaputt")}} << QByteArray("/a")
                             << false << QByteArray() << 1;
        // The peer promises 100 bytes, sends 20 and closes. The download fails and the old content
        // stays in the target.
        QTest::newRow("close before the announced length")
            << Skripte{{"/a", inTeilen({"HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\n", "nur 20 Bytes kommen."}, 20)}}
            << QByteArray("/a") << false << QByteArray() << 1;
        // The connection closes before the blank line that ends the header, so no body is taken.
        QTest::newRow("close before the end of the header")
            << Skripte{{"/a", ganz("HTTP/1.0 200 OK\r\nContent-Length: 3\r\n")}} << QByteArray("/a") << false
            << QByteArray() << 1;
        // An answer without a status line fails.
        QTest::newRow("no status line") << Skripte{{"/a", ganz("Hallo\r\n\r\nWelt")}} << QByteArray("/a") << false
                                        << QByteArray() << 1;
        // A peer that closes without sending a single byte makes the download fail.
        QTest::newRow("close without a byte") << Skripte{{"/a", ganz("")}} << QByteArray("/a") << false
                                              << QByteArray() << 1;

        // How the body is framed: only the body is stored, whole.
        const QByteArray hundert = QByteArray(37, 'a') + QByteArray(26, 'b') + QByteArray(37, 'c');
        // Three chunks of hexadecimal sizes 25 (37 bytes), 1a (26 bytes, with an extension
        // ";ext=1" that must be skipped) and 25 (37 bytes), then the zero chunk. Together they
        // carry the 100 bytes of hundert.
        const QByteArray stuecke = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n25\r\n" + hundert.left(37)
            + "\r\n1a;ext=1\r\n" + hundert.mid(37, 26) + "\r\n25\r\n" + hundert.mid(63) + "\r\n0\r\n\r\n";
        QTest::newRow("chunked") << Skripte{{"/a", ganz(stuecke)}} << QByteArray("/a") << true << hundert << 1;
        // The chunked answer arrives cut at bytes 60 and 110, with 30 ms pauses, and the peer
        // never closes. Only the zero-size chunk can end the transfer here.
        QTest::newRow("chunked in pieces, server stays open")
            << Skripte{{"/a", inTeilen({stuecke.left(60), stuecke.mid(60, 50), stuecke.mid(110)}, 30, false)}}
            << QByteArray("/a") << true << hundert << 1;
        // With both Transfer-Encoding chunked and Content-Length 3, the chunked framing wins and
        // all 100 bytes are stored.
        QTest::newRow("chunked with a length")
            << Skripte{{"/a", ganz(QByteArray(stuecke).replace("chunked\r\n", "chunked\r\nContent-Length: 3\r\n"))}}
            << QByteArray("/a") << true << hundert << 1;
        // Cutting the last 5 bytes removes exactly "0\r\n\r\n", the closing chunk. The close then
        // comes before the body ends, and the download fails.
        QTest::newRow("chunked cut before the last chunk")
            << Skripte{{"/a", ganz(stuecke.left(stuecke.size() - 5))}} << QByteArray("/a") << false << QByteArray()
            << 1;
        // The chunk size "zz" is not hexadecimal, so the download fails.
        QTest::newRow("chunk size not hex")
            << Skripte{{"/a", ganz("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nabc\r\n0\r\n\r\n")}}
            << QByteArray("/a") << false << QByteArray() << 1;
        // A transfer coding other than chunked alone is refused, even though the chunks would
        // decode.
        QTest::newRow("transfer coding gzip")
            << Skripte{{"/a", ganz("HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n")}}
            << QByteArray("/a") << false << QByteArray() << 1;
        // The peer stays open after a complete answer with a length. The announced length alone
        // has to end the download.
        QTest::newRow("length reached, server stays open")
            << Skripte{{"/a", inTeilen({ok(koerper)}, 0, false)}} << QByteArray("/a") << true << koerper << 1;
        // The peer sends 8 bytes where 4 were announced. Only ABCD reaches the file and the
        // download succeeds.
        QTest::newRow("more bytes than announced")
            << Skripte{{"/a", ganz("HTTP/1.0 200 OK\r\nContent-Length: 4\r\n\r\nABCDEFGH")}} << QByteArray("/a")
            << true << QByteArray("ABCD") << 1;
        // The same surplus arriving in a later read is also cut off at the announced 4 bytes.
        QTest::newRow("more bytes than announced, later read")
            << Skripte{{"/a", inTeilen({"HTTP/1.0 200 OK\r\nContent-Length: 4\r\n\r\nAB", "CDEFGH"}, 30)}}
            << QByteArray("/a") << true << QByteArray("ABCD") << 1;
        // A 204 carries no body, so the download ends successfully without any close and with an
        // empty file.
        QTest::newRow("204 stays open") << Skripte{{"/a", inTeilen({"HTTP/1.1 204 No Content\r\n\r\n"}, 0, false)}}
                                        << QByteArray("/a") << true << QByteArray() << 1;
        // Each of these Content-Length values, including the empty one, makes the download fail,
        // although four body bytes follow. Nothing is stored.
        for (const char *laenge : {"4611686018427387905", "18446744073709551616", "-1", "4x", ""})
            QTest::newRow(qPrintable(QByteArray("bad length ") + laenge))
                << Skripte{{"/a", ganz(QByteArray("HTTP/1.0 200 OK\r\nContent-Length: ") + laenge + "\r\n\r\nABCD")}}
                << QByteArray("/a") << false << QByteArray() << 1;
        // Two Content-Length headers that disagree fail rather than one of them being chosen.
        QTest::newRow("two differing lengths")
            << Skripte{{"/a", ganz("HTTP/1.0 200 OK\r\nContent-Length: 4\r\nContent-Length: 6\r\n\r\nABCDEF")}}
            << QByteArray("/a") << false << QByteArray() << 1;

        // The address sent.
        QTest::newRow("fragment not sent") << Skripte{{"/a?x=1", ganz(ok(koerper))}} << QByteArray("/a?x=1#teil")
                                           << true << koerper << 1;
        // Raw UTF-8 bytes in a Location are percent-encoded exactly once. The peer answers only
        // the path /%C3%BC.txt, so leaving the bytes raw or encoding them twice would end on the
        // peer's 404.
        QTest::newRow("raw UTF-8 location encoded once")
            << Skripte{{"/a", ganz(umleitung(302, "/\xC3\xBC.txt"))}, {"/%C3%BC.txt", ganz(ok(koerper))}}
            << QByteArray("/a") << true << koerper << 2;
    }

    void datei()
    {
        QFETCH(Skripte, skripte);
        QFETCH(QByteArray, pfad);
        QFETCH(bool, erfolg);
        QFETCH(QByteArray, inhalt);

        SkriptServer server;
        // The pair is taken by value, so replacing @PORT@ changes only the copy handed to the peer
        // and not the data table.
        for (auto [p, s] : skripte) {
            for (auto &teil : s.teile)
                teil.daten.replace("@PORT@", QByteArray::number(server.port()));
            server.setze(p, s);
        }
        QTemporaryDir ordner;
        const QString ziel = ordner.filePath(QStringLiteral("ziel.zip"));
        // Creates the target as an empty file before the old content is written below.
        QVERIFY(QFile(ziel).open(QIODevice::WriteOnly) && true);
        {
            // Old content in the target makes a failed download visible: the comparison below
            // expects "alter Inhalt" untouched whenever erfolg is false.
            QFile alt(ziel);
            QVERIFY(alt.open(QIODevice::WriteOnly));
            alt.write("alter Inhalt");
        }
        Umgebung u;
        // The third argument true runs the download without showing the dialog, so no clicks are
        // needed.
        QCOMPARE(u.internet.Download(server.url(pfad), ziel, true), erfolg);
        // QTEST compares against the row's anfragen column, counting every request, redirected
        // ones included.
        QTEST(int(server.anfragen.size()), "anfragen");
        QFile gelesen(ziel);
        QVERIFY(gelesen.open(QIODevice::ReadOnly));
        QCOMPARE(gelesen.readAll(), erfolg ? inhalt : QByteArray("alter Inhalt"));
        // Nothing but the target is left in its folder.
        QCOMPARE(dateienIn(ordner.path()), QStringList{QStringLiteral("ziel.zip")});
        // Every request, including those made after redirects, has to carry a Host header with the
        // peer's port.
        for (const QByteArray &anfrage : std::as_const(server.anfragen))
            QVERIFY2(anfrage.contains("\r\nHost: 127.0.0.1:" + QByteArray::number(server.port()) + "\r\n"), anfrage);
        // Only the row with a redirect to https expects a message: exactly one, with number 1, the
        // given default text, type 64 and the group shown. Every other row must produce no message
        // at all.
        if (QByteArray(QTest::currentDataTag()) == "redirect to https") {
            QCOMPARE(u.spr.meldungen.size(), 1);
            QCOMPARE(u.spr.meldungen[0].id.toInt(), 1);
            QCOMPARE(u.spr.meldungen[0].standard, QStringLiteral("Das Protokoll wird nicht akzeptiert!"));
            QCOMPARE(u.spr.meldungen[0].typ, 64);
            QCOMPARE(u.spr.meldungen[0].gruppe, QStringLiteral("Kolvi32Internet"));
        } else {
            QVERIFY(u.spr.meldungen.isEmpty());
        }
    }

    // The transfer object as a job: its states, its progress and one end
    // as signals; the result read afterwards as error kind, number and text.
    void signale_data()
    {
        // The transfer object's result after the call, read back as error kind, number and text
        // alongside the signals it emitted.
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<bool>("erfolg");
        QTest::addColumn<int>("fehler");  // Uebertragung::Fehler
        QTest::addColumn<int>("nummer");
        QTest::addColumn<QString>("text");
        // Success leaves error kind Keiner, number 0 and a null text.
        QTest::newRow("success") << ok("0123456789") << true << int(Uebertragung::Fehler::Keiner) << 0 << QString();
        // A status error carries the HTTP code as its number and the status line as its text.
        QTest::newRow("404") << QByteArray("HTTP/1.0 404 Not Found\r\n\r\n") << false
                             << int(Uebertragung::Fehler::Status) << 404 << "HTTP/1.0 404 Not Found";
        // A body shorter than announced reports the received and announced sizes in its text, here
        // 10 of 20 bytes.
        QTest::newRow("short body") << QByteArray("HTTP/1.0 200 OK\r\nContent-Length: 20\r\n\r\n0123456789") << false
                                    << int(Uebertragung::Fehler::Antwort) << int(Vindrel::AntwortUnvollstaendig)
                                    << "Die Antwort des Servers ist unvollständig (10 von 20 Bytes).";
        // A bad Content-Length fails while the header is read. Its text names the header field.
        QTest::newRow("bad length") << QByteArray("HTTP/1.0 200 OK\r\nContent-Length: -1\r\n\r\n0123456789") << false
                                    << int(Uebertragung::Fehler::Antwort) << int(Vindrel::AntwortFehlerhaft)
                                    << "Die Antwort des Servers ist fehlerhaft: Content-Length";
    }

    void signale()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(bool, erfolg);
        SkriptServer server;
        server.setze("/a", antwort);
        QTemporaryDir ordner;
        Umgebung u;
        // The spies attach after Umgebung has created the shared transfer object, so they see only
        // the states of this download and not those of Init.
        const auto transfer = Uebertragung::instanz();
        QSignalSpy zustaende(transfer.get(), &Uebertragung::zustandGeaendert);
        QSignalSpy fortschritt(transfer.get(), &Uebertragung::fortschritt);
        QSignalSpy beendet(transfer.get(), &Uebertragung::beendet);
        QCOMPARE(u.internet.Download(server.url("/a"), ordner.filePath(QStringLiteral("z")), true), erfolg);
        QList<Uebertragung::Zustand> folge;
        for (const QList<QVariant> &z : std::as_const(zustaende))
            folge << z.at(0).value<Uebertragung::Zustand>();
        using Z = Uebertragung::Zustand;
        // For the 404 and bad length rows the header is rejected, so the state Koerper never
        // occurs. The expected order is Verbinden, Kopf, then Frei, with Koerper in between only
        // when a body is read.
        const bool mitKoerper = QByteArray(QTest::currentDataTag()) != "404" && QByteArray(QTest::currentDataTag()) != "bad length";
        const QList<Z> erwartet = mitKoerper ? QList<Z>{Z::Verbinden, Z::Kopf, Z::Koerper, Z::Frei}
                                             : QList<Z>{Z::Verbinden, Z::Kopf, Z::Frei};
        QCOMPARE(folge, erwartet);
        if (mitKoerper) {
            QVERIFY(!fortschritt.isEmpty());
            // The last progress report equals the body size, 10 bytes, even when the body later
            // proves short against its announced length.
            QCOMPARE(fortschritt.last().at(0).toLongLong(), qint64(10));
        }
        // Exactly one beendet signal is emitted, and its argument matches Download's return value.
        QCOMPARE(beendet.count(), 1);
        QCOMPARE(beendet.at(0).at(0).toBool(), erfolg);
        QCOMPARE(transfer->erfolg(), erfolg);
        QTEST(int(transfer->fehler()), "fehler");
        QTEST(int(transfer->fehlerNummer()), "nummer");
        QTEST(transfer->fehlerText(), "text");
        // When Download returns the transfer is no longer running: the call does not come back
        // while the job is still in progress.
        QVERIFY(!transfer->laeuft());
    }

    void anfrageText()
    {
        SkriptServer server;
        // The path and query must reach the request line unchanged.
        server.setze("/x/y.txt?q=1", ok("1"));
        Umgebung u;
        QStringList puffer;
        QVERIFY(u.internet.DownloadBuffer(server.url("/x/y.txt?q=1"), puffer, true));
        QCOMPARE(server.anfragen.size(), 1);
        // The whole request is compared byte for byte: an HTTP/1.0 GET, the headers in this fixed
        // order with Host last, and a blank line. Accept-Encoding identity means the server is not
        // asked for a compressed body.
        QCOMPARE(server.anfragen[0],
                 "GET /x/y.txt?q=1 HTTP/1.0\r\n"
                 "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/vnd.ms-powerpoint, "
                 "application/vnd.ms-excel, application/msword, application/x-comet, */*\r\n"
                 "Accept-Language: en\r\nAccept-Encoding: identity\r\nCache-Control: no-cache\r\n"
                 "Proxy-Connection: Keep-Alive\r\nUser-Agent: Kavra Agent 1.0\r\nHost: 127.0.0.1:"
                     + QByteArray::number(server.port()) + "\r\n\r\n");
    }

    void abgelehnteAdresse_data()
    {
        // meldung marks the rows that must show a message for each of the two calls. Addresses
        // that are malformed fail silently.
        QTest::addColumn<QString>("adresse");
        QTest::addColumn<bool>("meldung");
        // Schemes other than http are refused with a message.
        QTest::newRow("https") << "https://127.0.0.1:@PORT@/a" << true;
        QTest::newRow("ftp") << "ftp://127.0.0.1:@PORT@/a" << true;
        // CR LF inside the path must not reach the request as an extra header line. The address is
        // refused before any connection.
        QTest::newRow("CR LF in path") << "http://127.0.0.1:@PORT@/a\r\nX-Boese: 1" << false;
        QTest::newRow("blank in path") << "http://127.0.0.1:@PORT@/a b" << false;
        QTest::newRow("NUL in path") << QStringLiteral("http://127.0.0.1:@PORT@/a") + QChar(0) << false;
        QTest::newRow("LF in host") << "http://127.0.0.1\n:@PORT@/a" << false;
        // 99999 does not fit a 16-bit port, so the address is refused.
        QTest::newRow("bad port") << "http://127.0.0.1:99999/a" << false;
        // An address with nothing after the scheme fails without a message.
        QTest::newRow("no host") << "http://" << false;
    }

    void abgelehnteAdresse()
    {
        QFETCH(QString, adresse);
        QFETCH(bool, meldung);
        SkriptServer server;
        server.setze("/a", ok("a"));
        // The live port goes into the address, so an address that were not refused would really
        // reach the peer. verbindungen 0 then proves that refusal happens before connecting.
        adresse.replace(QLatin1String("@PORT@"), QString::number(server.port()));
        QTemporaryDir ordner;
        Umgebung u;
        QVERIFY(!u.internet.Download(adresse, ordner.filePath(QStringLiteral("z")), true));
        // The buffer starts with "alt" to show that a refused DownloadBuffer clears it instead of
        // leaving stale lines.
        QStringList puffer{QStringLiteral("alt")};
        QVERIFY(!u.internet.DownloadBuffer(adresse, puffer, true));
        QVERIFY(puffer.isEmpty());
        // A short wait lets any connect attempt reach the peer's event loop before the connections
        // are counted.
        QTest::qWait(20);
        QCOMPARE(server.verbindungen, 0);
        // Two messages are expected for refused schemes, one from Download and one from
        // DownloadBuffer.
        QCOMPARE(u.spr.meldungen.size(), meldung ? 2 : 0);
        QVERIFY(dateienIn(ordner.path()).isEmpty());
    }

    void puffer_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<bool>("erfolg");
        QTest::addColumn<QStringList>("zeilen");
        // Lines are split at CR LF only.
        QTest::newRow("two lines") << ok("eins\r\nzwei") << true << QStringList{"eins", "zwei"};
        // A trailing CR LF yields a trailing empty line.
        QTest::newRow("CR LF at the end") << ok("eins\r\n") << true << QStringList{"eins", ""};
        // A lone LF does not split, so "a\nb" stays a single line.
        QTest::newRow("LF alone stays") << ok("a\nb") << true << QStringList{"a\nb"};
        QTest::newRow("UTF-8") << ok("gr\xc3\xbc\xc3\x9f") << true << QStringList{QString::fromUtf8("grüß")};
        // Bytes that are not valid UTF-8 are decoded as Windows-1252, as the expected "grüß €"
        // shows.
        QTest::newRow("Windows-1252") << ok("gr\xfc\xdf \x80") << true << QStringList{QString::fromUtf8("grüß €")};
        // An empty body counts as failure and leaves an empty list. The prefilled "vorher" is
        // cleared in puffer().
        QTest::newRow("empty body") << ok("") << false << QStringList{};
        // The body of a 404 page is never returned as lines.
        QTest::newRow("404 body is no text") << QByteArray("HTTP/1.0 404 Not Found\r\n\r\nnein") << false
                                             << QStringList{};
        // A truncated body fails, but the bytes that came ("teil") are still handed back as lines.
        QTest::newRow("truncated keeps what came")
            << QByteArray("HTTP/1.0 200 OK\r\nContent-Length: 50\r\n\r\nteil") << false << QStringList{"teil"};
        // The chunk of size 6 is "eins\r\n". Chunk size lines and markers never appear in the
        // result, which is just the two lines.
        QTest::newRow("chunked, no markers in the lines")
            << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n6\r\neins\r\n\r\n4\r\nzwei\r\n0\r\n\r\n")
            << true << QStringList{"eins", "zwei"};
    }

    // DownloadBuffer keeps at most pPufferGrenze bytes of a body, framed by
    // a length, chunked or ended by the close; past it the download fails
    // with its own text.
    void pufferGrenze_data()
    {
        // The test lowers the cap to 1000 bytes, so each row sits at or one byte past it under
        // each body framing.
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<bool>("erfolg");
        const QByteArray tausend(1000, 'x');
        QTest::newRow("at the cap") << ok(tausend) << true;
        // 1001 bytes with a Content-Length fail.
        QTest::newRow("one byte past, with length") << ok(tausend + "y") << false;
        QTest::newRow("one byte past, without length") << QByteArray("HTTP/1.0 200 OK\r\n\r\n" + tausend + "y") << false;
        // 3E8 is the hexadecimal size of the 1000-byte chunk, followed by a one-byte chunk that
        // crosses the cap.
        QTest::newRow("one byte past, chunked")
            << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3E8\r\n" + tausend + "\r\n1\r\ny\r\n0\r\n\r\n")
            << false;
    }

    void pufferGrenze()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(bool, erfolg);
        SkriptServer server;
        server.setze("/t", antwort);
        Umgebung u;
        // The default cap is 4 MiB, that is 4194304 bytes.
        QCOMPARE(u.internet.pPufferGrenze(), qint64(4) * 1024 * 1024);
        u.internet.setPPufferGrenze(1000);
        QStringList zeilen;
        QCOMPARE(u.internet.DownloadBuffer(server.url("/t"), zeilen, true), erfolg);
        // Text 33 of the group is requested exactly when the buffer download fails here, and never
        // on success.
        QCOMPARE(u.spr.texte.contains(QStringLiteral("Kolvi32Internet/33")), !erfolg);
        // A download into a file has no such cap.
        QTemporaryDir ordner;
        // The same answer saved to a file succeeds, because the cap applies only to
        // DownloadBuffer.
        QVERIFY(u.internet.Download(server.url("/t"), ordner.filePath(QStringLiteral("z")), true));
    }

    // A peer that trickles bytes cannot hold a download beyond the header's
    // deadline or below the minimum rate, though each byte comes well within
    // the idle limit.
    void tropfen_data()
    {
        QTest::addColumn<SkriptServer::Skript>("skript");
        QTest::addColumn<int>("textNummer");
        // The 42 header bytes before "abc" arrive one every 40 ms, about 1.6 s in all. That is far
        // past the 400 ms header deadline tropfen sets, while each gap stays well under the 1000
        // ms idle limit.
        QList<QByteArray> kopf;
        for (char c : QByteArray("HTTP/1.0 200 OK\r\nX-Langsam: 1234567890\r\n\r\nabc"))
            kopf << QByteArray(1, c);
        QTest::newRow("header byte by byte") << inTeilen(kopf, 40) << 31;
        QList<QByteArray> koerper{"HTTP/1.0 200 OK\r\n\r\n"};
        for (int i = 0; i < 40; ++i)
            koerper << "x";
        // Forty body bytes, one every 40 ms, make 25 bytes per second. That stays below the
        // minimum rate of 100 set in tropfen, checked over a 300 ms window.
        QTest::newRow("body byte by byte") << inTeilen(koerper, 40) << 32;
    }

    void tropfen()
    {
        QFETCH(SkriptServer::Skript, skript);
        SkriptServer server;
        server.setze("/t", skript);
        QTemporaryDir ordner;
        Umgebung u(1000);
        // These pin the defaults (60 s for the header, minimum rate 1024, a 30 s window) before
        // the test shrinks them so the run takes well under a second.
        QCOMPARE(u.internet.pZeitlimitKopf(), 60000);
        QCOMPARE(u.internet.pMindestRate(), qint64(1024));
        QCOMPARE(u.internet.pRatenFenster(), 30000);
        u.internet.setPZeitlimitKopf(400);
        u.internet.setPMindestRate(100);
        u.internet.setPRatenFenster(300);
        // Each row must fail with its own text number, and no partial file may remain beside the
        // target.
        QVERIFY(!u.internet.Download(server.url("/t"), ordner.filePath(QStringLiteral("z")), true));
        QFETCH(int, textNummer);
        QVERIFY2(u.spr.texte.contains(QStringLiteral("Kolvi32Internet/%1").arg(textNummer)), qPrintable(u.spr.texte.join(' ')));
        QVERIFY(dateienIn(ordner.path()).isEmpty());
    }

    // A listener whose accept queue is full leaves the client's connect
    // unanswered (SYN-SENT on loopback): the connect limit ends the download.
    void verbindungKommtNichtZustande()
    {
        // A raw socket is used because QTcpServer would accept pending connections. This listener
        // is never accepted from.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        sockaddr_in adresse{};
        adresse.sin_family = AF_INET;
        adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t laenge = sizeof adresse;
        // Binding port 0 on loopback lets the kernel choose a free port, which getsockname reads
        // back into adresse.
        QVERIFY(::bind(fd, reinterpret_cast<sockaddr *>(&adresse), laenge) == 0);
        // A backlog of 0 keeps the accept queue as small as the system allows.
        QVERIFY(::listen(fd, 0) == 0);
        QVERIFY(::getsockname(fd, reinterpret_cast<sockaddr *>(&adresse), &laenge) == 0);
        const quint16 port = ntohs(adresse.sin_port);
        std::vector<std::unique_ptr<QTcpSocket>> fueller;
        // Four client sockets fill that queue. Once it is full the client's next connection
        // attempt gets no answer, so only the connect limit can end the download.
        for (int i = 0; i < 4; ++i) {
            fueller.push_back(std::make_unique<QTcpSocket>());
            fueller.back()->connectToHost(QHostAddress::LocalHost, port);
        }
        // Gives the filling connections time to reach the listener before the real download
        // starts.
        QTest::qWait(200);

        QTemporaryDir ordner;
        Umgebung u;
        // A 500 ms connect limit keeps the test short. Text 26 is expected once the limit ends the
        // download.
        u.internet.setPZeitlimitVerbinden(500);
        const bool geladen = u.internet.Download(QStringLiteral("http://127.0.0.1:%1/a").arg(port),
                                                 ordner.filePath(QStringLiteral("z")), true);
        ::close(fd);
        // The listener is closed before the checks, so a failed QVERIFY does not leave the
        // descriptor open.
        QVERIFY(!geladen);
        QVERIFY2(u.spr.texte.contains(QStringLiteral("Kolvi32Internet/26")), qPrintable(u.spr.texte.join(' ')));
        QVERIFY(dateienIn(ordner.path()).isEmpty());
    }

    // A replaced target keeps its owner, group and mode; a target that is a
    // symbolic link is refused, the link and what it points to left as they are.
    void zielBehaeltBesitzer()
    {
        SkriptServer server;
        server.setze("/a", ok("neu"));
        QTemporaryDir ordner;
        const QString ziel = ordner.filePath(QStringLiteral("z"));
        {
            QFile f(ziel);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("alt");
        }
        const QByteArray pfad = QFile::encodeName(ziel);
        // A mode that differs from a newly created file's usual mode, so a replacement that lost
        // it would show.
        QVERIFY(::chmod(pfad.constData(), 0640) == 0);
        const bool root = ::geteuid() == 0;
        // Only root can hand the file to another owner and group. Without root the owner check
        // compares the test's own ids.
        if (root)
            QVERIFY(::chown(pfad.constData(), 65534, 65534) == 0);
        struct stat vorher {};
        QVERIFY(::stat(pfad.constData(), &vorher) == 0);
        Umgebung u;
        QVERIFY(u.internet.Download(server.url("/a"), ziel, true));
        struct stat nachher {};
        QVERIFY(::stat(pfad.constData(), &nachher) == 0);
        QCOMPARE(nachher.st_uid, vorher.st_uid);
        QCOMPARE(nachher.st_gid, vorher.st_gid);
        // Only the permission bits are compared; the file type bits are masked off.
        QCOMPARE(nachher.st_mode & 07777, vorher.st_mode & 07777);
        QFile f(ziel);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("neu"));
        // No temporary file is left beside the target after it has been replaced.
        QCOMPARE(dateienIn(ordner.path()), QStringList{QStringLiteral("z")});

        const QString verweis = ordner.filePath(QStringLiteral("verweis"));
        // A symbolic link pointing at the target. The download to it must fail and leave both the
        // link and the file as they were.
        QVERIFY(QFile::link(ziel, verweis));
        QVERIFY(!u.internet.Download(server.url("/a"), verweis, true));
        QVERIFY(QFileInfo(verweis).isSymLink());
        // Still one request in all, so the link was refused before any connection was made.
        QCOMPARE(server.anfragen.size(), 1);
        QCOMPARE(dateienIn(ordner.path()), (QStringList{QStringLiteral("verweis"), QStringLiteral("z")}));
    }

    // A mail after a shown download leaves the dialog's close setting alone.
    void mailNachGezeigtemDownload()
    {
        SkriptServer server;
        server.setze("/a", ok("inhalt"));
        QTemporaryDir ordner;
        Umgebung u;
        // The zero-delay timer fires once Download, called with false, runs its dialog. It then
        // clicks Starten.
        QTimer::singleShot(0, this, [&] { QTest::mouseClick(knopf("Command_Starten"), Qt::LeftButton); });
        QVERIFY(u.internet.Download(server.url("/a"), ordner.filePath(QStringLiteral("z")), false));
        // A shown download writes the close setting, with its default 1.
        QCOMPARE(Library::LeseIni(QStringLiteral("ZelmarInternet"), QStringLiteral("Schliessen"), m_ini, QString()),
                 QStringLiteral("1"));
        // The setting is set to 0 by hand, so the check below can tell whether the mail call
        // writes it.
        Library::SchreibeIni(QStringLiteral("0"), QStringLiteral("ZelmarInternet"), QStringLiteral("Schliessen"), m_ini);
        // Opening and closing a listener yields a port that is free, so the mail's connection is
        // refused and SendAMail fails quickly.
        quint16 frei;
        {
            QTcpServer s;
            QVERIFY(s.listen(QHostAddress::LocalHost, 0));
            frei = s.serverPort();
        }
        // The mail fails, and the close setting must still read 0.
        QVERIFY(!u.internet.SendAMail(QStringLiteral("a@x.ch"), QStringLiteral("b@y.ch"), QStringLiteral("T"),
                                      QStringLiteral("x"), QString(), QStringLiteral("127.0.0.1:%1").arg(frei)));
        QCOMPARE(Library::LeseIni(QStringLiteral("ZelmarInternet"), QStringLiteral("Schliessen"), m_ini, QString()),
                 QStringLiteral("0"));
    }

    void puffer()
    {
        QFETCH(QByteArray, antwort);
        SkriptServer server;
        server.setze("/t", antwort);
        Umgebung u;
        // The prefilled "vorher" shows that the result replaces the list rather than adding to it.
        QStringList zeilen{QStringLiteral("vorher")};
        QTEST(u.internet.DownloadBuffer(server.url("/t"), zeilen, true), "erfolg");
        QTEST(zeilen, "zeilen");
    }

    void zeitlimit_data()
    {
        QTest::addColumn<SkriptServer::Skript>("skript");
        // No parts and no close: the peer accepts the connection and then says nothing at all.
        QTest::newRow("silent after connect") << SkriptServer::Skript{{}, false};
        // The status line arrives, then silence in the middle of the header.
        QTest::newRow("silent in the header") << inTeilen({"HTTP/1.0 200 OK\r\n"}, 0, false);
        // Five of the ten announced body bytes arrive, then silence.
        QTest::newRow("silent in the body")
            << inTeilen({"HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\n12345"}, 0, false);
    }

    void zeitlimit()
    {
        QFETCH(SkriptServer::Skript, skript);
        SkriptServer server;
        server.setze("/still", skript);
        QTemporaryDir ordner;
        // A 300 ms idle limit must end each row. The 4000 ms bound only guards against waiting for
        // another, longer limit.
        Umgebung u(300);
        QElapsedTimer uhr;
        uhr.start();
        QVERIFY(!u.internet.Download(server.url("/still"), ordner.filePath(QStringLiteral("z")), true));
        QVERIFY2(uhr.elapsed() < 4000, QByteArray::number(uhr.elapsed()));
        QVERIFY(dateienIn(ordner.path()).isEmpty());
        // The idle limit keeps the value set through Umgebung.
        QCOMPARE(u.internet.pZeitlimitLeerlauf(), 300);
    }

    void verbindungAbgelehnt()
    {
        quint16 port;
        {
            // The listener closes at the end of the block, so the port is free and connections to
            // it are refused.
            QTcpServer frei;
            QVERIFY(frei.listen(QHostAddress::LocalHost, 0));
            port = frei.serverPort();
        }
        QTemporaryDir ordner;
        Umgebung u;
        QVERIFY(!u.internet.Download(QStringLiteral("http://127.0.0.1:%1/a").arg(port),
                                     ordner.filePath(QStringLiteral("z")), true));
        QVERIFY(dateienIn(ordner.path()).isEmpty());
    }

    void zielOrdnerFehlt()
    {
        SkriptServer server;
        server.setze("/a", ok("a"));
        QTemporaryDir ordner;
        Umgebung u;
        // A target in a folder that does not exist fails before any connection is made, as
        // verbindungen 0 shows.
        QVERIFY(!u.internet.Download(server.url("/a"), ordner.filePath(QStringLiteral("fehlt/z")), true));
        QCOMPARE(server.verbindungen, 0);
    }

    void vorInitUndNachSchliessen()
    {
        SkriptServer server;
        server.setze("/a", ok("a"));
        QTemporaryDir ordner;
        const QString ziel = ordner.filePath(QStringLiteral("z"));
        QStringList zeilen{QStringLiteral("bleibt")};
        {
            // Before Init both calls fail, and DownloadBuffer leaves the list as it was.
            Cls_Internet internet;
            QVERIFY(!internet.Download(server.url("/a"), ziel, true));
            QVERIFY(!internet.DownloadBuffer(server.url("/a"), zeilen, true));
            QCOMPARE(zeilen, QStringList{QStringLiteral("bleibt")});
            SprDouble spr;
            QVERIFY(internet.Init(&spr));
            // pSpr hands back the same language object that was given to Init.
            QCOMPARE(internet.pSpr(), &spr);
            QVERIFY(internet.Download(server.url("/a"), ziel, true));
            // Schliessen returns an invalid QVariant, and after it downloads fail until the next
            // Init.
            QVERIFY(!internet.Schliessen().isValid());
            QVERIFY(!internet.Download(server.url("/a"), ziel, true));
            QVERIFY(internet.Init(&spr));
            QVERIFY(internet.DownloadBuffer(server.url("/a"), zeilen, true));
            QCOMPARE(zeilen, QStringList{QStringLiteral("a")});
        }
        // Only the two calls made after an Init connected: the first Download and the last
        // DownloadBuffer.
        QCOMPARE(server.verbindungen, 2);
    }

    void zweiObjekteTeilenDenTransfer()
    {
        SkriptServer server;
        // A 404 makes the download produce texts, so the test can see which language object
        // answered.
        server.setze("/a", "HTTP/1.0 404 Not Found\r\n\r\n");
        SprDouble eins(QStringLiteral("1:")), zwei(QStringLiteral("2:")), drei(QStringLiteral("3:"));
        Cls_Internet a, b;
        QVERIFY(a.Init(&eins));
        QVERIFY(b.Init(&zwei));
        // Texts fetched during Init are cleared, so only those of the download count.
        eins.texte.clear();
        zwei.texte.clear();
        QTemporaryDir ordner;
        // Through a, the texts come from b's language object, the latest owner.
        QVERIFY(!a.Download(server.url("/a"), ordner.filePath(QStringLiteral("z")), true));
        QVERIFY(eins.texte.isEmpty());
        QVERIFY(!zwei.texte.isEmpty());
        // An assignment to pSpr takes effect at the next text.
        b.setPSpr(&drei);
        // After setPSpr on b, the next text comes from the new object, which its prefix "3:"
        // shows.
        QCOMPARE(Uebertragung::instanz()->internetText(7, QStringLiteral("x")), QStringLiteral("3:x"));
        // The test expects the shared transfer object to be gone after a.Schliessen, even though b
        // still exists.
        a.Schliessen();
        QVERIFY(!Uebertragung::instanz(false));
        QVERIFY(!b.Download(server.url("/a"), ordner.filePath(QStringLiteral("z")), true));
        // b's later download leaves either no transfer object or one without an owner.
        QVERIFY(!Uebertragung::instanz(false) || !Uebertragung::instanz()->besitzer());
        b.Schliessen();
    }

    // --- the dialog ---

    void steuerelemente()
    {
        // Umgebung creates the dialog but does not show it.
        Umgebung u;
        auto *fenster = Uebertragung::instanz()->fenster();
        QVERIFY(fenster);
        QVERIFY(!fenster->isVisible());
        // The dialog's size is given in the model's own units and converted by pixel(), like every
        // geometry below.
        QCOMPARE(fenster->size(), QSize(fenster->pixel(5055), fenster->pixel(4635)));
        QCOMPARE(fenster->windowTitle(), QStringLiteral("Zelmar Internet"));
        struct Soll
        {
            const char *name;
            int index;
            const char *text;
        };
        // The expected buttons with their texts; "&" marks the access key.
        const Soll einzel[] = {
            {"Command_Starten", -1, "&Starten"},       {"Command_Wiederholen", -1, "&Wiederholen"},
            {"Command_Schliessen", -1, "S&chliessen"}, {"Command_Abbrechen", -1, "&Abbrechen"},
            {"Command_Hilfe", -1, "&Hilfe"},
        };
        for (const Soll &s : einzel) {
            auto *b = fenster->findChild<QPushButton *>(QLatin1String(s.name));
            QVERIFY2(b, s.name);
            QCOMPARE(b->text(), QLatin1String(s.text));
            // Each button's geometry has to match DownloadModell::platz for its name, converted
            // with pixel().
            const Vindrel::Platz p = DownloadModell::platz(QLatin1String(s.name));
            QCOMPARE(b->geometry(), QRect(fenster->pixel(p.links), fenster->pixel(p.oben), fenster->pixel(p.breite),
                                          fenster->pixel(p.hoehe)));
        }
        // Pins one stored position, so changing the layout table fails here and not only in the
        // loop above.
        QCOMPARE(DownloadModell::platz(QStringLiteral("Command_Abbrechen")).links, 2400);
        auto *check = fenster->findChild<QCheckBox *>(QStringLiteral("Check_Schliessen"));
        QVERIFY(check);
        QCOMPARE(check->text(), QStringLiteral("&Dialog nach dem Herunterladen schliessen"));
        auto *rahmen = fenster->findChild<QGroupBox *>(QStringLiteral("Frame_Info"));
        QVERIFY(rahmen);
        QCOMPARE(rahmen->title(), QStringLiteral("Informationen zum aktuellen Stand des Herunterladens"));
        QVERIFY(fenster->findChild<QProgressBar *>(QStringLiteral("ProgressBar_Fortschritt")));
        QVERIFY(fenster->findChild<QLabel *>(QStringLiteral("Label_Status")));
        const char *zeilen[] = {"heruntergeladen:", "verbleibend:", "insgesamt:"};
        int gefunden = 0;
        // The labels in the frame carry an "Index" property. Those named "Label" are the row
        // titles 0 to 2, and every label must have a place of nonzero width.
        for (QLabel *l : rahmen->findChildren<QLabel *>()) {
            const int i = l->property("Index").toInt();
            const Vindrel::Platz p = DownloadModell::platz(l->objectName(), i);
            QVERIFY2(p.breite > 0, qPrintable(l->objectName()));
            QCOMPARE(l->geometry().topLeft(), QPoint(fenster->pixel(p.links), fenster->pixel(p.oben)));
            if (l->objectName() == QLatin1String("Label")) {
                QCOMPARE(l->text(), QLatin1String(zeilen[i]));
                ++gefunden;
            }
        }
        // Exactly three row title labels are expected.
        QCOMPARE(gefunden, 3);
        // Captions, unit words and status texts come from the language object.
        for (const char *t : {"frmDownload/5", "frmDownload/6", "frmDownload/7", "frmDownload/8",
                              "frmDownload/Command_Starten", "frmDownload/Check_Schliessen", "frmDownload/Label2"})
            QVERIFY2(u.spr.texte.contains(QLatin1String(t)), t);
        // The help button asks the language object for help number 0.
        QTest::mouseClick(fenster->findChild<QPushButton *>(QStringLiteral("Command_Hilfe")), Qt::LeftButton);
        QCOMPARE(u.spr.hilfen, QList<QVariant>{0});
    }

    // A host that switches its language after Init: the dialog of the next
    // transfer speaks the new language, its status quoting the new caption.
    void sprachwechsel_data()
    {
        QTest::addColumn<bool>("puffer");
        QTest::newRow("Download") << false;
        QTest::newRow("DownloadBuffer") << true;
    }

    void sprachwechsel()
    {
        QFETCH(bool, puffer);
        SkriptServer server;
        server.setze("/a", ok("a"));
        QTemporaryDir ordner;
        const QString ziel = ordner.filePath(QStringLiteral("z.txt"));
        Umgebung u;
        // French texts for language 2 under the dialog's keys, the unit word and status text 1.
        // The $$$$$ markers are filled by sText.
        u.spr.uebersetzungen[2] = {
            {QStringLiteral("frmDownload/Command_Starten"), QStringLiteral("&D\u00e9marrer")},
            {QStringLiteral("frmDownload/Command_Abbrechen"), QStringLiteral("A&nnuler")},
            {QStringLiteral("frmDownload/Command_Hilfe"), QStringLiteral("&Aide")},
            {QStringLiteral("frmDownload/Check_Schliessen"), QStringLiteral("&Fermer apr\u00e8s le t\u00e9l\u00e9chargement")},
            {QStringLiteral("frmDownload/5"), QStringLiteral("Ko")},
            {QStringLiteral("Kolvi32Internet/1"),
             QStringLiteral("Le fichier $$$$$ sera t\u00e9l\u00e9charg\u00e9 si vous cliquez sur '$$$$$'...")},
        };
        // The language changes after Init, so the dialog of the next transfer has to fetch its
        // texts again.
        u.spr.sCode = 2;
        QStringList beschriftungen;
        QString status, einheit;
        // Reads the captions, the status and the unit word while the dialog waits for Starten,
        // then clicks Schliessen. That ends the call with false.
        QTimer::singleShot(0, this, [&] {
            auto *fenster = Uebertragung::instanz()->fenster();
            for (const char *name : {"Command_Starten", "Command_Abbrechen", "Command_Hilfe"})
                beschriftungen << knopf(name)->text();
            beschriftungen << fenster->findChild<QCheckBox *>(QStringLiteral("Check_Schliessen"))->text();
            status = Uebertragung::instanz()->modell()->statusText;
            einheit = Uebertragung::instanz()->modell()->textKByte;
            QTest::mouseClick(knopf("Command_Schliessen"), Qt::LeftButton);
        });
        QStringList zeilen;
        QVERIFY(!(puffer ? u.internet.DownloadBuffer(server.url("/a"), zeilen, false)
                         : u.internet.Download(server.url("/a"), ziel, false)));
        QCOMPARE(beschriftungen, (QStringList{QStringLiteral("&D\u00e9marrer"), QStringLiteral("A&nnuler"),
                                              QStringLiteral("&Aide"),
                                              QStringLiteral("&Fermer apr\u00e8s le t\u00e9l\u00e9chargement")}));
        // Status text 1 is filled with the target (empty for the buffer) and with the new Starten
        // caption without its "&".
        QCOMPARE(status, QStringLiteral("Le fichier %1 sera t\u00e9l\u00e9charg\u00e9 si vous cliquez sur 'D\u00e9marrer'...")
                             .arg(puffer ? QString() : ziel));
        // The unit word comes wrapped in single blanks.
        QCOMPARE(einheit, QStringLiteral(" Ko "));
        u.internet.Schliessen();
    }

    void startenSchliesstVonSelbst()
    {
        SkriptServer server;
        server.setze("/a", ok("inhalt"));
        QTemporaryDir ordner;
        const QString ziel = ordner.filePath(QStringLiteral("z.txt"));
        Umgebung u;
        QString bereitText;
        bool sichtbar = false;
        // Visibility and the ready text are read before the click, while the dialog waits for
        // Starten.
        QTimer::singleShot(0, this, [&] {
            sichtbar = Uebertragung::instanz()->fenster()->isVisible();
            bereitText = Uebertragung::instanz()->modell()->statusText;
            QTest::mouseClick(knopf("Command_Starten"), Qt::LeftButton);
        });
        QVERIFY(u.internet.Download(server.url("/a"), ziel, false));
        QVERIFY(sichtbar);
        // The caption quoted without its access key marker.
        QCOMPARE(bereitText, QStringLiteral("Die Datei %1 wird heruntergeladen, wenn Sie auf 'Starten' klicken...").arg(ziel));
        // With the close setting at its default, the dialog hides itself after a successful
        // download, and the setting is written as 1.
        QVERIFY(!Uebertragung::instanz()->fenster()->isVisible());
        QCOMPARE(Uebertragung::instanz()->modell()->statusText,
                 QStringLiteral("Das Herunterladen der Datei %1 ist beendet!").arg(ziel));
        QCOMPARE(Library::LeseIni(QStringLiteral("ZelmarInternet"), QStringLiteral("Schliessen"), m_ini, QString()),
                 QStringLiteral("1"));
    }

    void schliessenEinstellungBleibt()
    {
        SkriptServer server;
        server.setze("/a", ok("inhalt"));
        QTemporaryDir ordner;
        const QString ziel = ordner.filePath(QStringLiteral("z.txt"));
        {
            Umgebung u;
            QTimer::singleShot(0, this, [&] {
                // Clicking the box turns the close setting off, from its default 1 to 0.
                Uebertragung::instanz()->fenster()->findChild<QCheckBox *>(QStringLiteral("Check_Schliessen"))->click();
                QTest::mouseClick(knopf("Command_Starten"), Qt::LeftButton);
            });
            bool fertigLayout = false;
            // Waits for the end layout: Schliessen shown and default, Abbrechen hidden, Starten
            // disabled. Then it closes the dialog.
            wennDann(this, [] { return knopf("Command_Schliessen") && knopf("Command_Schliessen")->isVisible(); },
                     [&] {
                         fertigLayout = !knopf("Command_Abbrechen")->isVisible() && !knopf("Command_Starten")->isEnabled()
                             && knopf("Command_Schliessen")->isDefault();
                         QTest::mouseClick(knopf("Command_Schliessen"), Qt::LeftButton);
                     });
            QVERIFY(u.internet.Download(server.url("/a"), ziel, false));
            QVERIFY(fertigLayout);
            QCOMPARE(Library::LeseIni(QStringLiteral("ZelmarInternet"), QStringLiteral("Schliessen"), m_ini, QString()),
                     QStringLiteral("0"));
            // A new Init of the same transfer object keeps the dialog as it is.
            u.internet.Init(&u.spr);
            // A second Init of the same transfer object keeps the 0 instead of rereading the file.
            QCOMPARE(Uebertragung::instanz()->modell()->checkWert, 0);
        }
        // A fresh transfer object reads the setting.
        Umgebung u;
        // A fresh transfer object reads 0 from the file, and the box starts unchecked.
        QCOMPARE(Uebertragung::instanz()->modell()->checkWert, 0);
        QVERIFY(!Uebertragung::instanz()->fenster()->findChild<QCheckBox *>(QStringLiteral("Check_Schliessen"))->isChecked());
    }

    void einstellungNurNachAnzeige()
    {
        // Neither Init nor an invisible download writes the close setting.
        SkriptServer server;
        server.setze("/a", ok("a"));
        QTemporaryDir ordner;
        {
            Umgebung u;
            QVERIFY(u.internet.Download(server.url("/a"), ordner.filePath(QStringLiteral("z")), true));
        }
        // Neither Init nor a hidden download creates the settings file.
        QVERIFY(!QFile::exists(m_ini));
    }

    void einstellungWerte_data()
    {
        QTest::addColumn<QByteArray>("datei");
        QTest::addColumn<int>("wert");
        // Without a file the setting is 1.
        QTest::newRow("missing file") << QByteArray() << 1;
        QTest::newRow("0") << QByteArray("[ZelmarInternet]\nSchliessen=0\n") << 0;
        // The leading number is taken and the text after it is ignored.
        QTest::newRow("1 with text behind") << QByteArray("[ZelmarInternet]\nSchliessen=1 ja\n") << 1;
        // A value that is not a number reads as 0.
        QTest::newRow("not a number") << QByteArray("[ZelmarInternet]\nSchliessen=ja\n") << 0;
        // 2 is not accepted as a value; the setting stays 1.
        QTest::newRow("2 is not taken") << QByteArray("[ZelmarInternet]\nSchliessen=2\n") << 1;
        // A different key in the same section leaves the default 1.
        QTest::newRow("other key") << QByteArray("[ZelmarInternet]\nAndere=0\n") << 1;
    }

    void einstellungWerte()
    {
        QFETCH(QByteArray, datei);
        // A null datei marks the missing-file row. init has already removed the file, so nothing
        // is written then.
        if (!datei.isNull()) {
            QFile f(m_ini);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(datei);
        }
        Umgebung u;
        QTEST(Uebertragung::instanz()->modell()->checkWert, "wert");
    }

    void einstellungsOrdner()
    {
        QTemporaryDir ordner;
        // In a folder without the file, the default name in that folder is used.
        QCOMPARE(Uebertragung::einstellungsDateiFuer(ordner.path()), ordner.filePath(QStringLiteral("Zelmar.Ini")));
        // A file whose name differs in letter case is the one used.
        QFile anders(ordner.filePath(QStringLiteral("ZELMAR.INI")));
        QVERIFY(anders.open(QIODevice::WriteOnly));
        anders.close();
        // An existing file whose name differs only in letter case is used instead of the default
        // name.
        QCOMPARE(Uebertragung::einstellungsDateiFuer(ordner.path()), anders.fileName());
        // Skipped as root, because root can write despite the permission bits.
        if (::getuid() != 0) {
            // The folder and the file become read-only, so the file cannot be written. The setting
            // then moves to the configuration folder, which test mode points at a test location.
            QFile::setPermissions(ordner.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            QFile::setPermissions(anders.fileName(), QFileDevice::ReadOwner);
            QCOMPARE(Uebertragung::einstellungsDateiFuer(ordner.path()),
                     QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Zelmar.Ini"));
            // Restores write access so QTemporaryDir can remove the folder.
            QFile::setPermissions(ordner.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
    }

    void abbrechenUndWiederholen()
    {
        SkriptServer server;
        // The peer announces 20 bytes, sends 10 and stays open, so the transfer hangs inside the
        // body until Abbrechen.
        server.setze("/a", inTeilen({"HTTP/1.0 200 OK\r\nContent-Length: 20\r\n\r\n0123456789"}, 0, false));
        QTemporaryDir ordner;
        const QString ziel = ordner.filePath(QStringLiteral("z.bin"));
        {
            QFile alt(ziel);
            QVERIFY(alt.open(QIODevice::WriteOnly));
            // Old content that a cancelled download must not replace.
            alt.write("alt");
        }
        Umgebung u;
        auto *modell = Uebertragung::instanz()->modell();
        QString abgebrochen;
        bool wiederholenSichtbar = false, startenVersteckt = false, rahmenSichtbar = false;
        QStringList waehrend;
        QTimer::singleShot(0, this, [] { QTest::mouseClick(knopf("Command_Starten"), Qt::LeftButton); });
        // Once the first ten bytes have arrived (after the signal, so the
        // transfer is not ended from inside its own report).
        auto *transfer = Uebertragung::instanz().get();
        QMetaObject::Connection zehn;
        // Acts once 10 bytes have been received in the body state. The handler disconnects itself
        // so it runs only once.
        zehn = connect(transfer, &Uebertragung::fortschritt, this, [&](qint64 empfangen) {
                 if (empfangen != 10 || transfer->zustand() != Uebertragung::Zustand::Koerper)
                     return;
                 disconnect(zehn);
                 QTimer::singleShot(0, this, [&] {
                     rahmenSichtbar = Uebertragung::instanz()->fenster()->findChild<QGroupBox *>(QStringLiteral("Frame_Info"))->isVisible();
                     // 10 bytes are below 1 KiB, so every size row shows "0 KByte's".
                     waehrend = {modell->kbyte[0], modell->kbyte[1], modell->kbyte[2]};
                     QTest::mouseClick(knopf("Command_Abbrechen"), Qt::LeftButton);
                     abgebrochen = modell->statusText;
                     wiederholenSichtbar = knopf("Command_Wiederholen")->isVisible() && knopf("Command_Wiederholen")->isDefault();
                     startenVersteckt = !knopf("Command_Starten")->isVisible();
                     // Nothing of the cancelled body is left beside the target.
                     QCOMPARE(dateienIn(QFileInfo(ziel).path()), QStringList{QStringLiteral("z.bin")});
                     // A new script for the retry, so Wiederholen loads the full 20 bytes.
                     server.setze("/a", ok("01234567890123456789"));
                     QTest::mouseClick(knopf("Command_Wiederholen"), Qt::LeftButton);
                 });
        });
        QVERIFY(u.internet.Download(server.url("/a"), ziel, false));
        QVERIFY(rahmenSichtbar);
        QCOMPARE(waehrend, (QStringList{"0 KByte's ", "0 KByte's ", "0 KByte's "}));
        // The cancel text names the target, ends with the retry hint and has no error line, unlike
        // the 404 case in fehlerZeigtStatus.
        QVERIFY(abgebrochen.startsWith(QStringLiteral("Die Datei %1 konnte NICHT heruntergeladen werden!").arg(ziel)));
        QVERIFY(abgebrochen.endsWith(QStringLiteral("\r\n\r\nVersuchen Sie es nochmals, indem Sie auf 'Wiederholen' klicken...")));
        QVERIFY(!abgebrochen.contains(QStringLiteral("Folgender Fehler")));
        QVERIFY(wiederholenSichtbar);
        QVERIFY(startenVersteckt);
        QFile f(ziel);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("01234567890123456789"));
        // Two requests: the cancelled one and the retry.
        QCOMPARE(server.anfragen.size(), 2);
        QCOMPARE(dateienIn(ordner.path()), QStringList{QStringLiteral("z.bin")});
    }

    // At the end of a shown download nothing remains: 0 time, 0 bytes.
    void restAmEnde_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        // With a length, nothing remains at the end.
        QTest::newRow("with length") << ok(QByteArray(5000, 'x'));
        // Without a length, the end also has to show zero remaining time and zero remaining bytes.
        QTest::newRow("without length") << QByteArray("HTTP/1.0 200 OK\r\n\r\n" + QByteArray(5000, 'x'));
    }

    void restAmEnde()
    {
        QFETCH(QByteArray, antwort);
        SkriptServer server;
        server.setze("/a", antwort);
        QTemporaryDir ordner;
        Umgebung u;
        QTimer::singleShot(0, this, [] {
            // Unchecking the close box keeps the dialog open after the end, so its labels can be
            // read.
            Uebertragung::instanz()->fenster()->findChild<QCheckBox *>(QStringLiteral("Check_Schliessen"))->setChecked(false);
            QTest::mouseClick(knopf("Command_Starten"), Qt::LeftButton);
        });
        QString restZeit, restBytes;
        // Waits until the end layout shows Schliessen, reads the labels, then closes the dialog.
        wennDann(this, [] { return knopf("Command_Schliessen") && knopf("Command_Schliessen")->isVisible(); }, [&] {
            const auto *fenster = Uebertragung::instanz()->fenster();
            for (const QLabel *l : fenster->findChildren<QLabel *>()) {
                // Index 1 is the row of what remains.
                if (l->property("Index").toInt() != 1)
                    continue;
                if (l->objectName() == QLatin1String("Label_Zeit"))
                    restZeit = l->text();
                else if (l->objectName() == QLatin1String("Label_KByte"))
                    restBytes = l->text();
            }
            QTest::mouseClick(knopf("Command_Schliessen"), Qt::LeftButton);
        });
        QVERIFY(u.internet.Download(server.url("/a"), ordner.filePath(QStringLiteral("z")), false));
        QCOMPARE(restZeit, QStringLiteral("0 Sek. "));
        QCOMPARE(restBytes, QStringLiteral("0 KByte's "));
    }

    // A label wider than its place shrinks its whole column to one size.
    void spalteEineSchrift()
    {
        Umgebung u;
        auto *modell = Uebertragung::instanz()->modell();
        // A row title and a size too wide for their places. meldeAenderung passes the change on to
        // the dialog.
        modell->zeilenTitel[1] = QStringLiteral("noch verbleibend bis zum Ende:");
        modell->kbyte[2] = QStringLiteral("1234567890 KByte's ");
        modell->meldeAenderung();
        const auto *fenster = Uebertragung::instanz()->fenster();
        for (const char *name : {"Label", "Label_KByte", "Label_Zeit"}) {
            const QList<QLabel *> spalte = fenster->findChildren<QLabel *>(QLatin1String(name));
            QVERIFY(spalte.size() >= 2);
            for (const QLabel *l : spalte) {
                // Every label in a column either fits its width or has reached size 6, and all
                // labels of a column share one font size.
                QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width() || l->font().pointSize() == 6,
                         qPrintable(l->text()));
                QCOMPARE(l->font().pointSize(), spalte.first()->font().pointSize());
            }
        }
        // The "Label" column had to shrink below size 8 to fit the long title.
        QVERIFY(fenster->findChild<QLabel *>(QStringLiteral("Label"))->font().pointSize() < 8);
    }

    void fehlerZeigtStatus()
    {
        SkriptServer server;
        server.setze("/a", "HTTP/1.0 404 Not Found\r\n\r\nnein");
        QTemporaryDir ordner;
        const QString ziel = ordner.filePath(QStringLiteral("z"));
        Umgebung u;
        QString text;
        QTimer::singleShot(0, this, [] { QTest::mouseClick(knopf("Command_Starten"), Qt::LeftButton); });
        // Wiederholen becomes visible when the download has failed. The status is read then, and
        // Abbrechen ends the call.
        wennDann(this, [] { return knopf("Command_Wiederholen")->isVisible(); }, [&] {
            text = Uebertragung::instanz()->modell()->statusText;
            QTest::mouseClick(knopf("Command_Abbrechen"), Qt::LeftButton);
        });
        QVERIFY(!u.internet.Download(server.url("/a"), ziel, false));
        // The error line quotes the status line and its code between the name line and the retry
        // hint.
        QCOMPARE(text, QStringLiteral("Die Datei %1 konnte NICHT heruntergeladen werden!\r\n"
                                      "Folgender Fehler 'HTTP/1.0 404 Not Found' (404) ist aufgetreten!\r\n\r\n"
                                      "Versuchen Sie es nochmals, indem Sie auf 'Wiederholen' klicken...")
                           .arg(ziel));
        // A failed download creates no target file.
        QVERIFY(!QFile::exists(ziel));
    }

    void kopierFehlerZeigtFehler()
    {
        // The target's place cannot be taken: the target is a folder.
        SkriptServer server;
        server.setze("/a", ok("x"));
        QTemporaryDir ordner;
        const QString ziel = ordner.filePath(QStringLiteral("ordner"));
        // A folder where the target should be, so the finished body cannot take its place.
        QVERIFY(QDir().mkdir(ziel));
        Umgebung u;
        QString text;
        QTimer::singleShot(0, this, [] { QTest::mouseClick(knopf("Command_Starten"), Qt::LeftButton); });
        wennDann(this, [] { return knopf("Command_Wiederholen")->isVisible(); }, [&] {
            text = Uebertragung::instanz()->modell()->statusText;
            QTest::mouseClick(knopf("Command_Abbrechen"), Qt::LeftButton);
        });
        QVERIFY(!u.internet.Download(server.url("/a"), ziel, false));
        QVERIFY2(text.startsWith(QStringLiteral("Die Datei %1 konnte NICHT").arg(ziel)), qPrintable(text));
        // The folder is left as it was.
        QVERIFY(QFileInfo(ziel).isDir());
    }

    void pufferGezeigt()
    {
        // A shown buffer download ends without a text of its own: text 2 stays.
        SkriptServer server;
        server.setze("/t", ok("a\r\nb"));
        QFile einstellung(m_ini);
        QVERIFY(einstellung.open(QIODevice::WriteOnly));
        // Close setting 0 keeps the dialog open after the end, so its status can be read.
        einstellung.write("[ZelmarInternet]\nSchliessen=0\n");
        einstellung.close();
        Umgebung u;
        QString text;
        QTimer::singleShot(0, this, [] { QTest::mouseClick(knopf("Command_Starten"), Qt::LeftButton); });
        wennDann(this, [] { return knopf("Command_Schliessen")->isVisible(); }, [&] {
            text = Uebertragung::instanz()->modell()->statusText;
            QTest::mouseClick(knopf("Command_Schliessen"), Qt::LeftButton);
        });
        QStringList zeilen;
        QVERIFY(u.internet.DownloadBuffer(server.url("/t"), zeilen, false));
        QCOMPARE(zeilen, (QStringList{"a", "b"}));
        // The two blanks come from the empty file name filled into the status text.
        QCOMPARE(text, QStringLiteral("Die Datei  wird nun heruntergeladen..."));
    }

    void schliessenFeldWaehrendBereit()
    {
        // The close box while the dialog waits for Starten ends the call with false.
        SkriptServer server;
        Umgebung u;
        // The dialog is closed before Starten is clicked. The call returns false without any
        // connection to the peer.
        QTimer::singleShot(0, this, [] { Uebertragung::instanz()->fenster()->close(); });
        QTemporaryDir ordner;
        QVERIFY(!u.internet.Download(server.url("/a"), ordner.filePath(QStringLiteral("z")), false));
        QCOMPARE(server.verbindungen, 0);
    }

    // --- the model's texts ---

    void zeitText_data()
    {
        // Seconds since the start. gesamt is the announced size, and n is the bytes received,
        // where -1 asks for the elapsed time alone.
        QTest::addColumn<double>("sekunden");  // since the start
        QTest::addColumn<qint64>("gesamt");
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("text");
        QTest::newRow("45 s") << 45.0 << qint64(0) << qint64(-1) << "45 Sek. ";
        QTest::newRow("125 s") << 125.0 << qint64(0) << qint64(-1) << "2 Min. 5 Sek. ";
        QTest::newRow("1 h 2 min 5 s") << 3725.0 << qint64(0) << qint64(-1) << "1 Std. 2 Min. 5 Sek. ";
        // Each unit is rounded on its own: 59.6 s shows as "0 Sek." and 3599.7 s as "60 Min. 0
        // Sek.", with nothing carried into the next unit.
        QTest::newRow("59.6 s") << 59.6 << qint64(0) << qint64(-1) << "0 Sek. ";
        QTest::newRow("3599.7 s") << 3599.7 << qint64(0) << qint64(-1) << "60 Min. 0 Sek. ";
        // Halves round to the even number, so 2.5 s gives 2 and 3.5 s gives 4.
        QTest::newRow("half to even down") << 2.5 << qint64(0) << qint64(-1) << "2 Sek. ";
        QTest::newRow("half to even up") << 3.5 << qint64(0) << qint64(-1) << "4 Sek. ";
        QTest::newRow("0 s") << 0.0 << qint64(0) << qint64(-1) << "????";
        QTest::newRow("across midnight") << -10.0 << qint64(0) << qint64(-1) << "????";
        // n 0 returns the elapsed time, even with a total of 100.
        QTest::newRow("n 0 is the elapsed time") << 30.0 << qint64(100) << qint64(0) << "30 Sek. ";
        // 50 of 100 bytes after 30 s leaves 30 s. 25 of 100 leaves 30 × 75 / 25 = 90 s, shown as 1
        // Min. 30 Sek.
        QTest::newRow("remaining at half") << 30.0 << qint64(100) << qint64(50) << "30 Sek. ";
        QTest::newRow("remaining at a quarter") << 30.0 << qint64(100) << qint64(25) << "1 Min. 30 Sek. ";
        QTest::newRow("all received") << 30.0 << qint64(100) << qint64(100) << "0 Sek. ";
        QTest::newRow("more than announced") << 30.0 << qint64(100) << qint64(200) << "????";
        QTest::newRow("hours") << 36000.0 << qint64(0) << qint64(-1) << "10 Std. 0 Min. 0 Sek. ";
    }

    void zeitText()
    {
        QFETCH(double, sekunden);
        QFETCH(qint64, gesamt);
        QFETCH(qint64, n);
        DownloadModell m;
        // The clock is injected, so the elapsed time is exactly the row's seconds and does not
        // depend on the real time.
        m.startZeit = 1000;
        m.uhr = [sekunden] { return 1000 + sekunden; };
        m.gesamtBytes = gesamt;
        QTEST(m.gibZeitText(n), "text");
    }

    void groesse_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << "0 KByte's ";
        // Bytes are divided by 1024 and truncated, so 1023 bytes show as 0.
        QTest::newRow("1023") << qint64(1023) << "0 KByte's ";
        QTest::newRow("1024") << qint64(1024) << "1 KByte's ";
        QTest::newRow("1 MiB") << qint64(1 << 20) << "1024 KByte's ";
        // Truncation goes toward zero: -1500 bytes is -1.46 KiB, shown as -1.
        QTest::newRow("negative") << qint64(-1500) << "-1 KByte's ";
        // Five GiB is 5242880 KiB, computed in 64 bits without overflow.
        QTest::newRow("5 GiB") << qint64(5) * 1024 * 1024 * 1024 << "5242880 KByte's ";
    }

    void groesse()
    {
        QFETCH(qint64, bytes);
        DownloadModell m;
        QTEST(m.groessenText(bytes), "text");
    }

    void fortschritt()
    {
        DownloadModell m;
        // The clock reads 110 and the start is 100, so 10 s have passed.
        m.uhr = [] { return 110.0; };
        m.startZeit = 100;
        // No length announced.
        m.gesamtBytes = 0;
        m.empfangeneBytes = 2048;
        m.balkenSichtbar = false;
        m.fortschrittStart();
        QCOMPARE(m.zeit[0], QStringLiteral("10 Sek. "));
        QCOMPARE(m.zeit[1], QStringLiteral("???? Sek. "));
        QCOMPARE(m.kbyte[0], QStringLiteral("0 KByte's "));
        QCOMPARE(m.kbyte[1], QStringLiteral("???? KByte's "));
        QCOMPARE(m.kbyte[2], QStringLiteral("0 KByte's "));
        QVERIFY(!m.balkenSichtbar);
        QVERIFY(m.rahmenSichtbar);
        m.empfangeneBytes = 4096;
        m.fortschrittAktualisieren();
        // An update shows the 4096 received bytes as 4 KiB.
        QCOMPARE(m.kbyte[0], QStringLiteral("4 KByte's "));
        QCOMPARE(m.kbyte[1], QStringLiteral("???? KByte's "));
        // Length announced; then more than announced.
        m.gesamtBytes = 10240;
        m.empfangeneBytes = 2048;
        // 2048 of 10240 bytes after 10 s leaves 8 KiB, at 2 KiB per 10 s, which is 40 s.
        m.fortschrittStart();
        QVERIFY(m.balkenSichtbar);
        QCOMPARE(m.balkenMaximum, qint64(10240));
        QCOMPARE(m.balkenWert, qint64(2048));
        QCOMPARE(m.kbyte[1], QStringLiteral("8 KByte's "));
        QCOMPARE(m.zeit[1], QStringLiteral("40 Sek. "));
        m.empfangeneBytes = 12288;
        // 12288 bytes exceed the 10240 announced. The bar value drops to 0 and the remaining size
        // shows -2 KiB.
        m.fortschrittAktualisieren();
        QCOMPARE(m.balkenWert, qint64(0));
        QCOMPARE(m.kbyte[1], QStringLiteral("-2 KByte's "));
    }

    // --- a real web server ---

    void nginx_data()
    {
        QTest::addColumn<QString>("pfad");
        QTest::addColumn<int>("groesse");
        QTest::newRow("0 bytes") << "/null.bin" << 0;
        QTest::newRow("1 byte") << "/eins.bin" << 1;
        QTest::newRow("1 MiB") << "/mib.bin" << (1 << 20);
        // A redirect whose absolute Location uses the port the server fills in.
        QTest::newRow("redirect") << "/weiter" << (1 << 20);
        // A path-only Location.
        QTest::newRow("relative redirect") << "/relativ" << 1;
        // -1 marks a file that is not there, where the download must fail.
        QTest::newRow("missing file") << "/fehlt.bin" << -1;
    }

    void nginx()
    {
        QFETCH(QString, pfad);
        QFETCH(int, groesse);
        NginxServer server;
        // $server_port is filled in by nginx for each request, so the redirect points at the port
        // chosen in start().
        server.umleitung(QStringLiteral("/weiter"), QStringLiteral("http://127.0.0.1:$server_port/mib.bin"));
        server.umleitung(QStringLiteral("/relativ"), QStringLiteral("/eins.bin"), true);
        QByteArray mib(1 << 20, Qt::Uninitialized);
        for (int i = 0; i < mib.size(); ++i)
            mib[i] = char((i * 7 + i / 251) & 0xff);
        QVERIFY(server.legeAn(QStringLiteral("null.bin"), QByteArray()));
        QVERIFY(server.legeAn(QStringLiteral("eins.bin"), QByteArray("x")));
        QVERIFY(server.legeAn(QStringLiteral("mib.bin"), mib));
        // On failure the message from start() is shown, for example when the nginx program cannot
        // be found.
        QVERIFY2(server.start(), qPrintable(server.fehler()));

        QTemporaryDir ordner;
        const QString ziel = ordner.filePath(QStringLiteral("ziel.bin"));
        Umgebung u;
        QCOMPARE(u.internet.Download(server.url(pfad), ziel, true), groesse >= 0);
        // A failed download leaves no file at all in the folder.
        if (groesse < 0) {
            QVERIFY(dateienIn(ordner.path()).isEmpty());
            return;
        }
        QFile f(ziel);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray inhalt = f.readAll();
        QCOMPARE(inhalt.size(), groesse);
        QCOMPARE(inhalt, groesse == (1 << 20) ? mib : groesse == 1 ? QByteArray("x") : QByteArray());
        QStringList zeilen;
        // The buffer download succeeds only for a non-empty body, as the empty body row of
        // puffer_data requires.
        QCOMPARE(u.internet.DownloadBuffer(server.url(pfad), zeilen, true), groesse > 0);
    }
};

// Creates the application for the widget-based dialog tests and runs every private slot as a test.
QTEST_MAIN(TestDownload)
#include "tst_download.moc"
