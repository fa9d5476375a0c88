// SendAMail over a real socket on the shared transfer object: scripted
// servers for exact dialogues, and aiosmtpd, whose received mail is parsed
// back with Python's email package.

#include "gegenstellen.h"
#include "sprdouble.h"

#include "cls_internet.h"
#include "uebertragung_p.h"
#include "vindrel/mail_p.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTcpSocket>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using Vindrel::Uebertragung;
using S = SkriptServer;

namespace {

// Defaults for one mail; the server stays empty until a test sets it, and an empty server is
// refused, as the row "leerer Server" shows.
struct Mail {
    QString von = QStringLiteral("a@x.ch");
    QString an = QStringLiteral("b@y.ch");
    QString betreff = QStringLiteral("Test");
    QString text = QStringLiteral("Hallo");
    QString server;
};

bool sende(Cls_Internet &internet, const Mail &m)
{
    // The fifth argument is left empty in every call here. SendAMail returns only after the mail
    // has ended, so spies are complete when it returns.
    return internet.SendAMail(m.von, m.an, m.betreff, m.text, QString(), m.server);
}

QString beiPort(quint16 port)
{
    return QStringLiteral("127.0.0.1:%1").arg(port);
}

// The client's command lines in what the server received, without the
// message content between DATA and the end of data.
QList<QByteArray> befehleIn(const QByteArray &alles)
{
    // Same cut as in the MailVersand test, but the terminator is searched only from DATA onward.
    QByteArray rest = alles;
    const qsizetype anfang = rest.indexOf("DATA\r\n");
    if (anfang >= 0) {
        const qsizetype ende = rest.indexOf("\r\n.\r\n", anfang);
        if (ende >= 0)
            rest.remove(anfang + 6, ende + 5 - anfang - 6);
        else
            rest.truncate(anfang + 6);
    }
    QList<QByteArray> befehle;
    // Lines end in CRLF: split on LF, chop the CR, and skip the empty piece after the last LF.
    for (const QByteArray &zeile : rest.split('\n')) {
        if (!zeile.isEmpty())
            befehle.append(zeile.chopped(1));
    }
    return befehle;
}

} // namespace

class TestSendAMail : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void skript_data();
    void skript();
    void niemandHoert();
    void dialogFrist();
    void verbindungKommtNichtZustande();
    void abgelehntVorVerbindung_data();
    void abgelehntVorVerbindung();
    void ohneInit();
    void zweiteMailWaehrendEinerLaeuft();
    void downloadNachMail();
    void aiosmtpd_data();
    void aiosmtpd();

private:
    // Holds the settings file for the whole run.
    QTemporaryDir m_ordner;
    // Counts the messages that Cls_Internet shows through it; the scripted rows require none.
    SprDouble m_spr;
    // Created anew for each test in init and destroyed in cleanup. The transfer object from
    // Uebertragung::instanz is shared across tests.
    std::unique_ptr<Cls_Internet> m_internet;
};

void TestSendAMail::initTestCase()
{
    QVERIFY(m_ordner.isValid());
    // The settings file is set once, before any Cls_Internet exists, so it lives in the temporary
    // directory.
    Uebertragung::setzeEinstellungsDatei(m_ordner.filePath(QStringLiteral("Zelmar.Ini")));
}

void TestSendAMail::init()
{
    m_spr.meldungen = 0;
    m_internet = std::make_unique<Cls_Internet>();
    // Init must succeed before SendAMail will send anything; ohneInit shows the refusal without
    // it.
    QVERIFY(m_internet->Init(&m_spr));
    m_internet->setPZeitlimitVerbinden(2000);
    // Short connect and idle limits keep the timeout rows quick; dialogFrist and aiosmtpd change
    // them further.
    m_internet->setPZeitlimitLeerlauf(400);
}

void TestSendAMail::cleanup()
{
    m_internet.reset();
}

void TestSendAMail::skript_data()
{
    QTest::addColumn<QList<S::Schritt>>("skript");
    QTest::addColumn<bool>("erfolg");
    QTest::addColumn<QList<QByteArray>>("befehle");   // the client's lines without the content
    QTest::addColumn<int>("fehlerNummer");

    const QList<QByteArray> alle{"HELO 0.0.1", "MAIL FROM:<a@x.ch>", "RCPT TO:<b@y.ch>", "DATA", "QUIT"};
    const S::Schritt z = S::zeile();
    // Timeouts are reported as Vindrel::ZeitUeberschritten here, not as the socket's timeout
    // error.
    const int zeit = Vindrel::ZeitUeberschritten;

    QTest::newRow("Gruss und HELO-Antwort in zwei Stuecken")
        << QList<S::Schritt>{S::senden("220 mx\r\n"), z, S::senden("25"), S::senden("0 mx\r\n"), z,
                             S::senden("250 ok\r\n"), z, S::senden("250 ok\r\n"), z, S::senden("354 go\r\n"),
                             S::daten(), S::senden("250 queued\r\n"), z, S::senden("221 bye\r\n"), S::schliessen()}
        << true << alle << 0;
    QTest::newRow("mehrzeilige Antworten")
        << QList<S::Schritt>{S::senden("220-mx ESMTP\r\n220 ready\r\n"), z,
                             S::senden("250-mx\r\n250-SIZE 1000\r\n"), S::senden("250 HELP\r\n"), z,
                             S::senden("250 ok\r\n"), z, S::senden("250 ok\r\n"), z, S::senden("354 go\r\n"),
                             S::daten(), S::senden("250-queued\r\n250 as 17\r\n"), z, S::senden("221 bye\r\n")}
        << true << alle << 0;
    QTest::newRow("Server schliesst nach der 250 ohne 221")
        << QList<S::Schritt>{S::senden("220 mx\r\n"), z, S::senden("250 mx\r\n"), z, S::senden("250 ok\r\n"), z,
                             S::senden("250 ok\r\n"), z, S::senden("354 go\r\n"), S::daten(),
                             S::senden("250 queued\r\n"), S::schliessen()}
        << true << alle.first(4) << 0;
    // The server reads QUIT but never answers it; the mail still counts as sent, and QUIT is among
    // the commands.
    QTest::newRow("Server schweigt nach der 250 auf QUIT")
        << QList<S::Schritt>{S::senden("220 mx\r\n"), z, S::senden("250 mx\r\n"), z, S::senden("250 ok\r\n"), z,
                             S::senden("250 ok\r\n"), z, S::senden("354 go\r\n"), S::daten(),
                             S::senden("250 queued\r\n"), z}
        << true << alle << 0;
    QTest::newRow("Gruss und HELO-Antwort in einem Stueck")
        << QList<S::Schritt>{S::senden("220 mx\r\n250 mx\r\n"), z} << false << QList<QByteArray>{"QUIT"} << 220;
    QTest::newRow("550 auf RCPT")
        << QList<S::Schritt>{S::senden("220 mx\r\n"), z, S::senden("250 mx\r\n"), z, S::senden("250 ok\r\n"), z,
                             S::senden("550 no such user\r\n"), z}
        << false << QList<QByteArray>{"HELO 0.0.1", "MAIL FROM:<a@x.ch>", "RCPT TO:<b@y.ch>", "QUIT"} << 550;
    QTest::newRow("421 mitten im Dialog")
        << QList<S::Schritt>{S::senden("220 mx\r\n"), z, S::senden("250 mx\r\n"), z,
                             S::senden("421 shutting down\r\n"), z, S::schliessen()}
        << false << QList<QByteArray>{"HELO 0.0.1", "MAIL FROM:<a@x.ch>", "QUIT"} << 421;
    QTest::newRow("schweigender Server") << QList<S::Schritt>{} << false << QList<QByteArray>{} << zeit;
    QTest::newRow("Server schweigt nach dem Datenende")
        << QList<S::Schritt>{S::senden("220 mx\r\n"), z, S::senden("250 mx\r\n"), z, S::senden("250 ok\r\n"), z,
                             S::senden("250 ok\r\n"), z, S::senden("354 go\r\n"), S::daten()}
        << false << QList<QByteArray>{"HELO 0.0.1", "MAIL FROM:<a@x.ch>", "RCPT TO:<b@y.ch>", "DATA"} << zeit;
    QTest::newRow("Server schliesst vor der 250")
        << QList<S::Schritt>{S::senden("220 mx\r\n"), z, S::senden("250 mx\r\n"), z, S::senden("250 ok\r\n"), z,
                             S::senden("250 ok\r\n"), z, S::senden("354 go\r\n"), S::daten(), S::schliessen()}
        << false << QList<QByteArray>{"HELO 0.0.1", "MAIL FROM:<a@x.ch>", "RCPT TO:<b@y.ch>", "DATA"} << 0;
    QTest::newRow("Server schliesst sofort") << QList<S::Schritt>{S::schliessen()} << false << QList<QByteArray>{}
                                             << 0;
}

void TestSendAMail::skript()
{
    QFETCH(QList<S::Schritt>, skript);
    QFETCH(bool, erfolg);
    QFETCH(QList<QByteArray>, befehle);
    QFETCH(int, fehlerNummer);

    SkriptServer server(skript);
    Mail m;
    m.server = beiPort(server.port());
    // The shared transfer object whose signals and state the SendAMail call drives.
    const auto transfer = Uebertragung::instanz();
    QSignalSpy zustaende(transfer.get(), &Uebertragung::zustandGeaendert);
    QSignalSpy beendet(transfer.get(), &Uebertragung::beendet);
    QCOMPARE(sende(*m_internet, m), erfolg);

    // One end, with the result the call returned; the mail state in between.
    QCOMPARE(beendet.count(), 1);
    QCOMPARE(beendet.at(0).at(0).toBool(), erfolg);
    QCOMPARE(transfer->erfolg(), erfolg);
    // Exactly two state changes: to Mail at the start and back to Frei at the end.
    QCOMPARE(zustaende.count(), 2);
    QCOMPARE(zustaende.at(0).at(0).value<Uebertragung::Zustand>(), Uebertragung::Zustand::Mail);
    QCOMPARE(zustaende.at(1).at(0).value<Uebertragung::Zustand>(), Uebertragung::Zustand::Frei);
    // The error category follows from the row: Zeit for timeout rows, Mail for other failures such
    // as the 550 row, and Keiner on success.
    QCOMPARE(transfer->fehler(), !erfolg ? fehlerNummer == Vindrel::ZeitUeberschritten ? Uebertragung::Fehler::Zeit
                                                                                      : Uebertragung::Fehler::Mail
                                         : Uebertragung::Fehler::Keiner);
    QCOMPARE(transfer->zustand(), Uebertragung::Zustand::Frei);
    // After the end, nothing is left waiting and the transfer socket is closed.
    QVERIFY(!transfer->wartet());
    QCOMPARE(transfer->socket()->state(), QAbstractSocket::UnconnectedState);
    if (!erfolg) {
        QCOMPARE(transfer->fehlerNummer(), fehlerNummer);
        QVERIFY(!transfer->fehlerText().isEmpty());
    }
    // Failures are reported through the transfer object, never as messages.
    QCOMPARE(m_spr.meldungen, 0);

    // Let the server take the client's last bytes.
    QTest::qWait(50);
    const QByteArray alles = server.empfangen();
    QCOMPARE(befehleIn(alles), befehle);
    if (erfolg) {
        // 6 skips "DATA\r\n"; the content keeps the CRLF before the final dot.
        const qsizetype anfang = alles.indexOf("DATA\r\n") + 6;
        const QByteArray inhalt = alles.mid(anfang, alles.indexOf("\r\n.\r\n") + 2 - anfang);
        QVERIFY(inhalt.startsWith("From: a@x.ch\r\nTo: b@y.ch\r\nSubject:Test\r\nDate: "));
        QVERIFY(inhalt.endsWith("\r\n\r\nHallo\r\n"));
    }
}

void TestSendAMail::niemandHoert()
{
    // A port nobody listens on: the socket's error ends the mail.
    QTcpServer frei;
    QVERIFY(frei.listen(QHostAddress::LocalHost, 0));
    Mail m;
    m.server = beiPort(frei.serverPort());
    frei.close();
    QVERIFY(!sende(*m_internet, m));
    // A refused connection is reported as 10061 here, unlike the socket enum value in the
    // MailVersand test.
    QCOMPARE(Uebertragung::instanz()->fehlerNummer(), 10061);
    QCOMPARE(Uebertragung::instanz()->zustand(), Uebertragung::Zustand::Frei);
}

void TestSendAMail::dialogFrist()
{
    // Each reply comes well within the idle limit, the whole dialogue not
    // within pZeitlimitMail.
    const S::Schritt z = S::zeile();
    // Each reply is delayed by 250 ms, which is within the idle limit of 400 ms from init.
    SkriptServer server({S::senden("220 mx\r\n"), z, S::pause(250), S::senden("250 mx\r\n"), z, S::pause(250),
                         S::senden("250 ok\r\n"), z, S::pause(250), S::senden("250 ok\r\n"), z, S::pause(250),
                         S::senden("354 go\r\n"), S::daten(), S::pause(250), S::senden("250 queued\r\n"), z,
                         S::senden("221 bye\r\n")});
    // The default mail limit is 300000; it is checked before being lowered to 600 ms.
    QCOMPARE(m_internet->pZeitlimitMail(), 300000);
    m_internet->setPZeitlimitMail(600);
    Mail m;
    m.server = beiPort(server.port());
    // The limit is passed at about 750 ms, during the wait for the reply to RCPT, so the end of
    // data never goes out.
    QVERIFY(!sende(*m_internet, m));
    QCOMPARE(Uebertragung::instanz()->fehlerNummer(), int(Vindrel::ZeitUeberschritten));
    QVERIFY(!server.empfangen().contains("\r\n.\r\n"));
}

void TestSendAMail::verbindungKommtNichtZustande()
{
    // A listening socket whose queue is full and that never accepts: the
    // connection does not come about, and the connect limit ends the mail.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    // Port 0 in the zero-filled address lets bind pick a port, which getsockname reads back.
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t laenge = sizeof adresse;
    QVERIFY(::bind(fd, reinterpret_cast<sockaddr *>(&adresse), laenge) == 0);
    // Backlog 0, and the socket never accepts.
    QVERIFY(::listen(fd, 0) == 0);
    QVERIFY(::getsockname(fd, reinterpret_cast<sockaddr *>(&adresse), &laenge) == 0);
    const quint16 port = ntohs(adresse.sin_port);
    // The four filler connections stay open until the test ends, so the queue stays full for the
    // mail's attempt.
    std::vector<std::unique_ptr<QTcpSocket>> fueller;
    for (int i = 0; i < 4; ++i) {
        fueller.push_back(std::make_unique<QTcpSocket>());
        fueller.back()->connectToHost(QHostAddress::LocalHost, port);
    }
    // Gives the filler connections time to reach the queue.
    QTest::qWait(200);

    // The connect limit of 500 ms ends the pending attempt.
    m_internet->setPZeitlimitVerbinden(500);
    Mail m;
    m.server = beiPort(port);
    const bool gesendet = sende(*m_internet, m);
    ::close(fd);
    QVERIFY(!gesendet);
    const auto transfer = Uebertragung::instanz();
    QCOMPARE(transfer->fehlerNummer(), int(Vindrel::ZeitUeberschritten));
    // The text must name the connection setup, telling this timeout apart from a dialogue timeout.
    QVERIFY2(transfer->fehlerText().contains(QStringLiteral("Verbindungsaufbau")),
             qPrintable(transfer->fehlerText()));
    QCOMPARE(transfer->zustand(), Uebertragung::Zustand::Frei);
}

void TestSendAMail::abgelehntVorVerbindung_data()
{
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("wert");

    QTest::newRow("Empfaenger mit Bcc-Zeile") << "an" << "b@y.ch\r\nBcc: c@z.ch";
    QTest::newRow("Absender mit LF") << "von" << "a@x.ch\nBcc: c@z.ch";
    QTest::newRow("Betreff mit CR") << "betreff" << "Hallo\rBcc: c@z.ch";
    // The NUL is appended as a QChar, so it is not lost as a C string terminator.
    QTest::newRow("Betreff mit NUL") << "betreff" << QString(QStringLiteral("Hallo") + QChar(0));
    QTest::newRow("Server mit LF") << "server" << "127.0.0.1\nx";
    QTest::newRow("leerer Server") << "server" << "";
    QTest::newRow("kein Empfaenger") << "an" << "";
}

void TestSendAMail::abgelehntVorVerbindung()
{
    QFETCH(QString, feld);
    QFETCH(QString, wert);

    // The server would accept anything: it must see no client at all.
    SkriptServer server({S::senden("220 mx\r\n")});
    Mail m;
    m.server = beiPort(server.port());
    // The field column picks which member gets the bad value; any other name falls through to the
    // server.
    if (feld == u"an")
        m.an = wert;
    else if (feld == u"von")
        m.von = wert;
    else if (feld == u"betreff")
        m.betreff = wert;
    else
        m.server = wert;
    QVERIFY(!sende(*m_internet, m));
    QVERIFY(!Uebertragung::instanz()->fehlerText().isEmpty());
    QTest::qWait(100);
    // verbunden stays false only if no client connected during the call or the wait.
    QVERIFY(!server.verbunden());
}

void TestSendAMail::ohneInit()
{
    SkriptServer server({S::senden("220 mx\r\n")});
    Mail m;
    m.server = beiPort(server.port());
    // After Schliessen, SendAMail must refuse, just as a Cls_Internet that never had Init.
    m_internet->Schliessen();
    QVERIFY(!sende(*m_internet, m));
    Cls_Internet neu;
    QVERIFY(!sende(neu, m));
    QTest::qWait(100);
    QVERIFY(!server.verbunden());
}

void TestSendAMail::zweiteMailWaehrendEinerLaeuft()
{
    // While the first mail waits for the greeting, a second call (from the
    // host's event processing) is refused at once; the first goes on.
    Aiosmtpd peer;
    QVERIFY(peer.port());
    Mail m;
    m.server = beiPort(peer.port());
    // zweite starts as true, so the check also fails if the lambda never ran.
    bool zweite = true;
    // The zero timer fires from the event processing inside the first SendAMail, which is still
    // waiting for the greeting; the nested call must return false.
    QTimer::singleShot(0, this, [&] { zweite = sende(*m_internet, m); });
    QVERIFY(sende(*m_internet, m));
    QVERIFY(!zweite);
    // Only the first mail reaches the peer.
    QTRY_COMPARE(peer.anzahl(), 1);
}

void TestSendAMail::downloadNachMail()
{
    // The mail leaves the shared transfer object ready for a download.
    SkriptServer smtp({S::senden("220 mx\r\n"), S::zeile(), S::senden("550 no\r\n"), S::zeile()});
    Mail m;
    m.server = beiPort(smtp.port());
    QVERIFY(!sende(*m_internet, m));

    // The HTTP server reads one line, sends a 5-byte body and closes.
    SkriptServer http({S::zeile(), S::senden("HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nHallo"), S::schliessen()});
    QStringList puffer;
    QVERIFY(m_internet->DownloadBuffer(QStringLiteral("http://127.0.0.1:%1/").arg(http.port()), puffer, true));
    // After the failed mail, the same object downloads, and the body arrives as one line.
    QCOMPARE(puffer, QStringList{QStringLiteral("Hallo")});
}

void TestSendAMail::aiosmtpd_data()
{
    QTest::addColumn<QString>("absender");
    QTest::addColumn<QString>("empfaenger");
    QTest::addColumn<QString>("betreff");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("serverName");       // "%1" is the port
    QTest::addColumn<QString>("absenderKopf");     // the From header as read
    QTest::addColumn<QStringList>("umschlag");     // envelope recipients
    QTest::addColumn<QString>("helo");
    QTest::addColumn<QString>("textGelesen");      // the body with LF line ends

    QTest::newRow("ASCII") << "a@x.ch" << "b@y.ch" << "Test" << "Hallo\r\nWelt" << "127.0.0.1:%1" << "a@x.ch"
                           << QStringList{"b@y.ch"} << "0.0.1" << "Hallo\nWelt\n";
    QTest::newRow("Umlaute ueberall")
        << "Jörg Müller <joerg@x.ch>" << "b@y.ch" << "Grüße aus Zürich – 5 €" << "Äpfel, Öl und Übermut\r\nß"
        << "localhost:%1" << "Jörg Müller <joerg@x.ch>" << QStringList{"b@y.ch"} << "localhost"
        << "Äpfel, Öl und Übermut\nß\n";
    QTest::newRow("Punkte am Zeilenanfang")
        << "a@x.ch" << "b@y.ch" << "Punkte" << ".\r\n.x\r\n..\r\n . \r\nende." << "127.0.0.1:%1" << "a@x.ch"
        << QStringList{"b@y.ch"} << "0.0.1" << ".\n.x\n..\n . \nende.\n";
    QTest::newRow("nackte CR und LF")
        << "a@x.ch" << "b@y.ch" << "Umbrueche" << "eins\ndrei\rvier\r\n" << "127.0.0.1:%1" << "a@x.ch"
        << QStringList{"b@y.ch"} << "0.0.1" << "eins\ndrei\nvier\n";
    QTest::newRow("zwei Empfaenger")
        << "a@x.ch" << "b@y.ch; \"Muster, C\" <c@z.ch>" << "Zwei" << "x" << "127.0.0.1:%1" << "a@x.ch"
        << QStringList{"b@y.ch", "c@z.ch"} << "0.0.1" << "x\n";
    QTest::newRow("leerer Text und Betreff")
        << "a@x.ch" << "b@y.ch" << "" << "" << "127.0.0.1:%1" << "a@x.ch" << QStringList{"b@y.ch"} << "0.0.1"
        << "";
    QTest::newRow("lange Zeile und langer Betreff mit Umlauten")
        << "a@x.ch" << "b@y.ch" << QString("Sehr langer Betreff mit Ümläuten ").repeated(6)
        << QString("Ä").repeated(1500) << "127.0.0.1:%1" << "a@x.ch" << QStringList{"b@y.ch"} << "0.0.1"
        << QString("Ä").repeated(1500) + "\n";
}

void TestSendAMail::aiosmtpd()
{
    QFETCH(QString, absender);
    QFETCH(QString, empfaenger);
    QFETCH(QString, betreff);
    QFETCH(QString, text);
    QFETCH(QString, serverName);
    QFETCH(QString, absenderKopf);
    QFETCH(QStringList, umschlag);
    QFETCH(QString, helo);
    QFETCH(QString, textGelesen);

    Aiosmtpd peer;
    QVERIFY(peer.port());
    // A per-reply limit far above init's 400 ms for the real server.
    m_internet->setPZeitlimitLeerlauf(10000);
    QVERIFY2(m_internet->SendAMail(absender, empfaenger, betreff, text, QString(), serverName.arg(peer.port())),
             qPrintable(Uebertragung::instanz()->fehlerText()));
    QTRY_COMPARE(peer.anzahl(), 1);

    const QJsonObject f = peer.felder(1);
    QCOMPARE(f.value("helo").toString(), helo);
    // Vindrel::Mail is fully qualified because the local struct Mail hides that name in this file.
    QCOMPARE(f.value("mail_from").toString(), Vindrel::Mail::adressen(absender).first());
    QStringList rcpt;
    for (const QJsonValue &v : f.value("rcpt_tos").toArray())
        rcpt.append(v.toString());
    QCOMPARE(rcpt, umschlag);
    QCOMPARE(f.value("from").toString(), absenderKopf);
    QCOMPARE(f.value("subject").toString(), betreff);
    QCOMPARE(f.value("content_type").toString(), QStringLiteral("text/plain"));
    QCOMPARE(f.value("charset").toString(), QStringLiteral("utf-8"));
    QString gelesen = f.value("body").toString();
    gelesen.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QCOMPARE(gelesen, textGelesen);
    QVERIFY(!f.value("date").toString().isEmpty());
    QVERIFY(f.value("message_id").toString().startsWith(u'<'));
    QCOMPARE(f.value("defects").toArray().size(), 0);

    // On the wire the message is 7-bit, with lines of at most 998 bytes.
    for (const QByteArray &zeile : peer.roh(1).split('\n')) {
        // The split leaves each CR in place, so 999 bytes means at most 998 bytes of content.
        QVERIFY(zeile.size() <= 999);
        for (const char c : zeile)
            QVERIFY(static_cast<unsigned char>(c) < 0x80);
    }
}

QTEST_MAIN(TestSendAMail)
#include "tst_sendamail.moc"
