// A mail over a real socket: scripted servers for exact dialogues, and
// aiosmtpd, whose received mail is parsed back with Python's email package.

#include "gegenstellen.h"
#include "vindrel/mailversand_p.h"

#include <QSignalSpy>
#include <QTcpSocket>

using namespace Vindrel;
using S = SkriptServer;

namespace {

// Builds the default input for a mail to a server on the loopback address at the given port. The
// fields go in the order sender, recipient, subject, text and server, as in the aiosmtpd test.
Mail::Eingabe eingabe(quint16 port)
{
    return {QStringLiteral("a@x.ch"), QStringLiteral("b@y.ch"), QStringLiteral("Test"), QStringLiteral("Hallo"),
            QStringLiteral("127.0.0.1:%1").arg(port)};
}

// Sends and waits for the end; the outcome.
bool sende(MailVersand &versand, const Mail::Eingabe &e)
{
    // The spy is created before starte, so a beendet emitted from the moment the start begins is
    // counted.
    QSignalSpy ende(&versand, &MailVersand::beendet);
    // A refused start counts as failure without waiting; abgelehntVorVerbindung shows that no
    // beendet follows then.
    if (!versand.starte(e))
        return false;
    // wait runs the event loop for up to 20 s; if no beendet arrives in that time, the outcome is
    // failure.
    if (!ende.wait(20000))
        return false;
    // The outcome is the first argument of the first beendet emission.
    return ende.first().first().toBool();
}

} // namespace

class TestMailversand : public QObject
{
    Q_OBJECT

private slots:
    void skript_data();
    void skript();
    void niemandHoert();
    void abgelehntVorVerbindung();
    void zustaende();
    void aiosmtpd_data();
    void aiosmtpd();
};

void TestMailversand::skript_data()
{
    QTest::addColumn<QList<S::Schritt>>("skript");
    QTest::addColumn<bool>("erfolg");
    QTest::addColumn<QList<QByteArray>>("befehle");   // the client's lines up to DATA, and QUIT if sent
    // The error number is compared only for failing rows. It is an SMTP reply code, a
    // QAbstractSocket::SocketError value for the timeouts, or 0 when the server just closes.
    QTest::addColumn<int>("fehlerNummer");

    const QList<QByteArray> alle{"HELO 0.0.1", "MAIL FROM:<a@x.ch>", "RCPT TO:<b@y.ch>", "DATA", "QUIT"};
    // z is the step placed after each reply, where the script takes the client's next command
    // line.
    const S::Schritt z = S::zeile();

    // The HELO reply arrives as "25" and then "0 mx\r\n", so the client must gather a reply across
    // reads instead of acting on a partial line.
    QTest::newRow("Gruss und HELO-Antwort in zwei Stuecken")
        << QList<S::Schritt>{S::senden("220 mx\r\n"), z, S::senden("25"), S::senden("0 mx\r\n"), z,
                             S::senden("250 ok\r\n"), z, S::senden("250 ok\r\n"), z, S::senden("354 go\r\n"),
                             S::daten(), S::senden("250 queued\r\n"), z, S::senden("221 bye\r\n"), S::schliessen()}
        << true << alle << 0;
    // The 220 and 250 replies use "-" continuation lines, and the 250 continuation is split across
    // two sends; the client must wait for the line with a space after the code.
    QTest::newRow("mehrzeilige Antworten")
        << QList<S::Schritt>{S::senden("220-mx ESMTP\r\n220 ready\r\n"), z,
                             S::senden("250-mx\r\n250-SIZE 1000\r\n"), S::senden("250 HELP\r\n"), z,
                             S::senden("250 ok\r\n"), z, S::senden("250 ok\r\n"), z, S::senden("354 go\r\n"),
                             S::daten(), S::senden("250-queued\r\n250 as 17\r\n"), z, S::senden("221 bye\r\n")}
        << true << alle << 0;
    // The server closes right after accepting the data without reading QUIT, so only the first
    // four commands are expected; the mail still counts as sent without a 221.
    QTest::newRow("Server schliesst nach der 250 ohne 221")
        << QList<S::Schritt>{S::senden("220 mx\r\n"), z, S::senden("250 mx\r\n"), z, S::senden("250 ok\r\n"), z,
                             S::senden("250 ok\r\n"), z, S::senden("354 go\r\n"), S::daten(),
                             S::senden("250 queued\r\n"), S::schliessen()}
        << true << alle.first(4) << 0;
    // Data that arrives together with the greeting makes the mail fail with the greeting's code
    // 220, before HELO goes out; QUIT is still sent.
    QTest::newRow("Gruss und HELO-Antwort in einem Stueck")
        << QList<S::Schritt>{S::senden("220 mx\r\n250 mx\r\n"), z} << false << QList<QByteArray>{"QUIT"} << 220;
    // A 550 on RCPT ends the mail with that code, and QUIT follows the rejected command.
    QTest::newRow("550 auf RCPT")
        << QList<S::Schritt>{S::senden("220 mx\r\n"), z, S::senden("250 mx\r\n"), z, S::senden("250 ok\r\n"), z,
                             S::senden("550 no such user\r\n"), z}
        << false << QList<QByteArray>{"HELO 0.0.1", "MAIL FROM:<a@x.ch>", "RCPT TO:<b@y.ch>", "QUIT"} << 550;
    // A 421 to MAIL FROM fails the same way: QUIT is sent even though the script closes
    // afterwards.
    QTest::newRow("421 mitten im Dialog")
        << QList<S::Schritt>{S::senden("220 mx\r\n"), z, S::senden("250 mx\r\n"), z,
                             S::senden("421 shutting down\r\n"), z, S::schliessen()}
        << false << QList<QByteArray>{"HELO 0.0.1", "MAIL FROM:<a@x.ch>", "QUIT"} << 421;
    // With an empty script the server never greets, so the mail ends by timeout and no command is
    // sent.
    QTest::newRow("schweigender Server") << QList<S::Schritt>{} << false << QList<QByteArray>{}
                                         << int(QAbstractSocket::SocketTimeoutError);
    // The server reads the content but never answers it: timeout, and no QUIT after DATA.
    QTest::newRow("Server schweigt nach DATA-Ende")
        << QList<S::Schritt>{S::senden("220 mx\r\n"), z, S::senden("250 mx\r\n"), z, S::senden("250 ok\r\n"), z,
                             S::senden("250 ok\r\n"), z, S::senden("354 go\r\n"), S::daten()}
        << false << QList<QByteArray>{"HELO 0.0.1", "MAIL FROM:<a@x.ch>", "RCPT TO:<b@y.ch>", "DATA"}
        << int(QAbstractSocket::SocketTimeoutError);
    // Closing before the final reply fails with number 0 rather than a reply code or a timeout.
    QTest::newRow("Server schliesst vor der 250")
        << QList<S::Schritt>{S::senden("220 mx\r\n"), z, S::senden("250 mx\r\n"), z, S::senden("250 ok\r\n"), z,
                             S::senden("250 ok\r\n"), z, S::senden("354 go\r\n"), S::daten(), S::schliessen()}
        << false << QList<QByteArray>{"HELO 0.0.1", "MAIL FROM:<a@x.ch>", "RCPT TO:<b@y.ch>", "DATA"} << 0;
    // An immediate close fails with number 0 before the client sends any command.
    QTest::newRow("Server schliesst sofort") << QList<S::Schritt>{S::schliessen()} << false << QList<QByteArray>{}
                                             << 0;
}

void TestMailversand::skript()
{
    QFETCH(QList<S::Schritt>, skript);
    QFETCH(bool, erfolg);
    QFETCH(QList<QByteArray>, befehle);
    QFETCH(int, fehlerNummer);

    SkriptServer server(skript);
    // The socket belongs to the test and is handed to MailVersand; after the mail it must be
    // unconnected again, whatever the outcome.
    QTcpSocket socket;
    MailVersand versand(&socket);
    // The three limits are short, so that the timeout rows end well within the 20 s wait in sende.
    versand.setzeZeitlimits({2000, 500, 500});
    QCOMPARE(sende(versand, eingabe(server.port())), erfolg);
    QCOMPARE(versand.erfolg(), erfolg);
    QCOMPARE(socket.state(), QAbstractSocket::UnconnectedState);
    // State 0 after the end, for both outcomes.
    QCOMPARE(versand.zustand(), 0);
    if (!erfolg) {
        QCOMPARE(versand.fehlerNummer(), fehlerNummer);
        QVERIFY(!versand.fehlerText().isEmpty());
    }

    // Let the server take the client's last bytes.
    QTest::qWait(50);
    QList<QByteArray> gesendet;
    const QByteArray alles = server.empfangen();
    // The content lies between "DATA\r\n" (6 bytes) and the "\r\n.\r\n" that ends the data.
    const qsizetype datenAnfang = alles.indexOf("DATA\r\n");
    const qsizetype datenEnde = alles.indexOf("\r\n.\r\n");
    if (erfolg) {
        // DATA must come after earlier commands, so its index is above 0.
        QVERIFY(datenAnfang > 0 && datenEnde > datenAnfang);
        // The length keeps the CRLF before the dot. For example, with DATA at 50 and the
        // terminator at 100, this takes bytes 56 to 101, so the content ends in "Hallo\r\n".
        const QByteArray inhalt = alles.mid(datenAnfang + 6, datenEnde + 2 - datenAnfang - 6);
        // The header lines come first in a fixed order; the Subject line has no space after the
        // colon.
        QVERIFY(inhalt.startsWith("From: a@x.ch\r\nTo: b@y.ch\r\nSubject:Test\r\nDate: "));
        // An empty line separates the headers from the body "Hallo".
        QVERIFY(inhalt.endsWith("\r\n\r\nHallo\r\n"));
    }
    // The command lines: everything outside the content.
    QByteArray befehlsteil = alles;
    // This removes everything from after "DATA\r\n" up to the end of "\r\n.\r\n". With DATA at 50
    // and the terminator at 100 that is 100+5-56 = 49 bytes, so QUIT follows the DATA line
    // directly.
    if (datenAnfang >= 0 && datenEnde > datenAnfang)
        befehlsteil.remove(datenAnfang + 6, datenEnde + 5 - datenAnfang - 6);
    else if (datenAnfang >= 0)
        befehlsteil.truncate(datenAnfang + 6);
    // Each line ends in CRLF: splitting on LF and chopping one byte removes the CR, and the empty
    // piece after the last LF is skipped.
    for (const QByteArray &zeile : befehlsteil.split('\n')) {
        if (!zeile.isEmpty())
            gesendet.append(zeile.chopped(1));
    }
    QCOMPARE(gesendet, befehle);
}

void TestMailversand::niemandHoert()
{
    // A port nobody listens on: the socket's error ends the mail.
    QTcpServer frei;
    // Port 0 lets the system pick a free port, which is read back and freed again by close, so no
    // one listens on it.
    QVERIFY(frei.listen(QHostAddress::LocalHost, 0));
    const quint16 port = frei.serverPort();
    frei.close();
    QTcpSocket socket;
    MailVersand versand(&socket);
    QVERIFY(!sende(versand, eingabe(port)));
    // MailVersand reports the socket's own error enum value as the error number.
    QCOMPARE(versand.fehlerNummer(), int(QAbstractSocket::ConnectionRefusedError));
}

void TestMailversand::abgelehntVorVerbindung()
{
    // A header injection is refused before any connection: the server
    // sees no client.
    SkriptServer server({S::senden("220 mx\r\n")});
    QTcpSocket socket;
    MailVersand versand(&socket);
    QSignalSpy ende(&versand, &MailVersand::beendet);
    Mail::Eingabe e = eingabe(server.port());
    // The embedded CRLF would add a Bcc header line; starte refuses this at once and returns
    // false.
    e.empfaenger = QStringLiteral("b@y.ch\r\nBcc: c@z.ch");
    QVERIFY(!versand.starte(e));
    QVERIFY(!versand.fehlerText().isEmpty());
    QCOMPARE(socket.state(), QAbstractSocket::UnconnectedState);
    // The wait gives any late connection or beendet the chance to show up; neither may happen.
    QTest::qWait(100);
    QCOMPARE(ende.count(), 0);
    QVERIFY(server.empfangen().isEmpty());
}

void TestMailversand::zustaende()
{
    // The transfer states follow the dialogue: 5 while connecting and
    // waiting, 4 while a command goes out, 6 for the content, 0 at the end.
    Aiosmtpd peer;
    QVERIFY(peer.port());
    QTcpSocket socket;
    MailVersand versand(&socket);
    QSignalSpy zustand(&versand, &MailVersand::zustandGeaendert);
    QVERIFY(sende(versand, eingabe(peer.port())));
    QList<int> folge;
    // Each zustandGeaendert carries the new state as its first argument.
    for (const QList<QVariant> &z : std::as_const(zustand))
        folge.append(z.first().toInt());
    // Only the first and last states and the presence of 4 and 6 are checked, not the full order.
    QCOMPARE(folge.first(), 5);
    QCOMPARE(folge.last(), 0);
    QVERIFY(folge.contains(4));
    QVERIFY(folge.contains(6));
    // After a finished mail, a default-constructed input is refused by starte.
    QVERIFY(!versand.starte(Mail::Eingabe{}));
}

void TestMailversand::aiosmtpd_data()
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

    // CRLF in the text comes back as LF, and the body read back ends in a newline.
    QTest::newRow("ASCII") << "a@x.ch" << "b@y.ch" << "Test" << "Hallo\r\nWelt" << "127.0.0.1:%1" << "a@x.ch"
                           << QStringList{"b@y.ch"} << "0.0.1" << "Hallo\nWelt\n";
    // Non-ASCII characters in the display name, subject and body must survive encoding. With the
    // server named localhost, the HELO argument is "localhost".
    QTest::newRow("Umlaute ueberall")
        << "Jörg Müller <joerg@x.ch>" << "b@y.ch" << "Grüße aus Zürich – 5 €" << "Äpfel, Öl und Übermut\r\nß"
        << "localhost:%1" << "Jörg Müller <joerg@x.ch>" << QStringList{"b@y.ch"} << "localhost"
        << "Äpfel, Öl und Übermut\nß\n";
    // Lines that are or start with a dot must come back unchanged; a lone "." must not end the
    // data early.
    QTest::newRow("Punkte am Zeilenanfang")
        << "a@x.ch" << "b@y.ch" << "Punkte" << ".\r\n.x\r\n..\r\n . \r\nende." << "127.0.0.1:%1" << "a@x.ch"
        << QStringList{"b@y.ch"} << "0.0.1" << ".\n.x\n..\n . \nende.\n";
    // A bare LF and a bare CR each become a line break, and the trailing CRLF is not doubled:
    // "eins\ndrei\rvier\r\n" reads back as "eins\ndrei\nvier\n".
    QTest::newRow("nackte CR und LF")
        << "a@x.ch" << "b@y.ch" << "Umbrueche" << "eins\ndrei\rvier\r\n" << "127.0.0.1:%1" << "a@x.ch"
        << QStringList{"b@y.ch"} << "0.0.1" << "eins\ndrei\nvier\n";
    // Recipients are separated by ";", and the quoted display name holds a comma; the envelope
    // must list both bare addresses.
    QTest::newRow("zwei Empfaenger")
        << "a@x.ch" << "b@y.ch; \"Muster, C\" <c@z.ch>" << "Zwei" << "x" << "127.0.0.1:%1" << "a@x.ch"
        << QStringList{"b@y.ch", "c@z.ch"} << "0.0.1" << "x\n";
    // An empty text reads back as an empty body, with no newline added.
    QTest::newRow("leerer Text und Betreff")
        << "a@x.ch" << "b@y.ch" << "" << "" << "127.0.0.1:%1" << "a@x.ch" << QStringList{"b@y.ch"} << "0.0.1"
        << "";
    // The subject is 6 × 33 = 198 characters with umlauts, and the body is a single line of 1500
    // "Ä", 3000 bytes in UTF-8. The wire check below requires it to be encoded into shorter lines.
    QTest::newRow("lange Zeile mit Umlauten")
        << "a@x.ch" << "b@y.ch" << QString("Sehr langer Betreff mit Ümläuten ").repeated(6)
        << QString("Ä").repeated(1500) << "127.0.0.1:%1" << "a@x.ch" << QStringList{"b@y.ch"} << "0.0.1"
        << QString("Ä").repeated(1500) + "\n";
}

void TestMailversand::aiosmtpd()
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
    QTcpSocket socket;
    MailVersand versand(&socket);
    const Mail::Eingabe e{absender, empfaenger, betreff, text, serverName.arg(peer.port())};
    QVERIFY2(sende(versand, e), qPrintable(versand.fehlerText()));
    // QTRY_COMPARE polls, because the peer may record the mail only after beendet has arrived.
    QTRY_COMPARE(peer.anzahl(), 1);

    // The fields of mail number 1 as the peer parsed them.
    const QJsonObject f = peer.felder(1);
    QCOMPARE(f.value("helo").toString(), helo);
    // The envelope sender must be the first address that Mail::adressen extracts from the sender
    // text.
    QCOMPARE(f.value("mail_from").toString(), Mail::adressen(absender).first());
    QStringList rcpt;
    for (const QJsonValue &v : f.value("rcpt_tos").toArray())
        rcpt.append(v.toString());
    QCOMPARE(rcpt, umschlag);
    QCOMPARE(f.value("from").toString(), absenderKopf);
    QCOMPARE(f.value("subject").toString(), betreff);
    QCOMPARE(f.value("content_type").toString(), QStringLiteral("text/plain"));
    QCOMPARE(f.value("charset").toString(), QStringLiteral("utf-8"));
    QString gelesen = f.value("body").toString();
    // Line ends are normalised to LF before the body is compared.
    gelesen.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QCOMPARE(gelesen, textGelesen);
    QVERIFY(!f.value("date").toString().isEmpty());
    QVERIFY(f.value("message_id").toString().startsWith(u'<'));
    // The Python parser must have recorded no defects in the message.
    QCOMPARE(f.value("defects").toArray().size(), 0);

    // On the wire the message is 7-bit, with lines of at most 998 bytes.
    for (const QByteArray &zeile : peer.roh(1).split('\n')) {
        // The split leaves the CR at the end of each line, so 999 bytes means at most 998 bytes of
        // content.
        QVERIFY(zeile.size() <= 999);
        for (const char c : zeile)
            QVERIFY(static_cast<unsigned char>(c) < 0x80);
    }
}

QTEST_MAIN(TestMailversand)
#include "tst_mailversand.moc"
