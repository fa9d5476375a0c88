// The SMTP dialogue without sockets: replies in pieces, continuation lines,
// refusals at every step, early closes, and what the client sends in answer.

#include "vindrel/smtp_p.h"

#include <QTest>

using namespace Vindrel::Smtp;

namespace {

// Builds the job that every dialogue test runs: one HELO name, one sender, the given recipients
// (one by default) and four content lines. The line "..punkt" already starts with two dots. The
// Inhalt constant below expects it to go out exactly as given, so the dialogue adds no further dot
// to it.
Auftrag beispiel(QList<QByteArray> empfaenger = {"b@y.ch"})
{
    Auftrag a;
    a.heloName = "example.com";
    a.absender = "a@x.ch";
    a.empfaenger = std::move(empfaenger);
    a.inhalt = {"Subject:T", "", "Hallo", "..punkt"};
    return a;
}

// Everything the client sends for the default job up to and including DATA, one CRLF-ended command
// per step. Rows that fail after DATA, or that succeed, append Inhalt and QUIT to it.
const QByteArray Bis354 = "HELO example.com\r\nMAIL FROM:<a@x.ch>\r\nRCPT TO:<b@y.ch>\r\nDATA\r\n";
// The content as sent after 354: each line of the job gets a CRLF, the empty line becomes a bare
// CRLF, and a lone dot with CRLF ends the data.
const QByteArray Inhalt = "Subject:T\r\n\r\nHallo\r\n..punkt\r\n.\r\n";

// Takes every text the dialogue hands out, as a socket would send it, and
// reports each as gone out at once.
void leere(Dialog &d, QByteArray &mitschrift)
{
    // The dialogue hands out its next text only after the previous one was reported sent (see
    // antwortWartetBisBefehlDraussen). Reporting each text at once and asking again therefore
    // drains everything it has ready, and the loop stops at the first empty text.
    for (QByteArray text = d.nimmAusgabe(); !text.isEmpty(); text = d.nimmAusgabe()) {
        mitschrift += text;
        d.gesendet();
    }
}

} // namespace

// Two data-driven tests, one for the reply reader alone and one for a whole dialogue fed piece by
// piece, plus three tests that drive a Dialog by hand to check timing, time-outs and the end
// state.
class TestSmtp : public QObject
{
    Q_OBJECT

private slots:
    void antwortleser_data();
    void antwortleser();
    void dialog_data();
    void dialog();
    void antwortWartetBisBefehlDraussen();
    void zeitAbgelaufen();
    void nachAbschlussNichtsMehr();
};

void TestSmtp::antwortleser_data()
{
    // Each row feeds these pieces one after the other, as separate reads from a socket would
    // deliver them.
    QTest::addColumn<QList<QByteArray>>("stuecke");
    QTest::addColumn<QList<int>>("codes");        // complete replies, in order
    QTest::addColumn<QByteArray>("letzterText");  // text of the last reply
    QTest::addColumn<bool>("fehler");

    QTest::newRow("eine Zeile") << QList<QByteArray>{"250 ok\r\n"} << QList<int>{250} << QByteArray("ok") << false;
    // A bare code with a line end is a complete reply whose text is empty.
    QTest::newRow("nur Code") << QList<QByteArray>{"250\r\n"} << QList<int>{250} << QByteArray() << false;
    QTest::newRow("nur LF") << QList<QByteArray>{"220 hi\n"} << QList<int>{220} << QByteArray("hi") << false;
    // Continuation lines are joined with a single LF in the text, without their code and
    // separator.
    QTest::newRow("mehrzeilig")
        << QList<QByteArray>{"250-mx.example\r\n250-SIZE 1000\r\n250 HELP\r\n"} << QList<int>{250}
        << QByteArray("mx.example\nSIZE 1000\nHELP") << false;
    // An empty continuation adds an empty line, so the text starts with an LF: "\nx".
    QTest::newRow("mehrzeilig, leere Fortsetzung")
        << QList<QByteArray>{"250-\r\n250 x\r\n"} << QList<int>{250} << QByteArray("\nx") << false;
    QTest::newRow("Byte fuer Byte")
        << QList<QByteArray>{"2", "2", "0", "-", "a", "\r", "\n", "220 b", "\r", "\n"} << QList<int>{220}
        << QByteArray("a\nb") << false;
    QTest::newRow("CR und LF getrennt") << QList<QByteArray>{"354 go\r", "\n"} << QList<int>{354}
                                        << QByteArray("go") << false;
    QTest::newRow("zwei Antworten in einem Stueck")
        << QList<QByteArray>{"220 hi\r\n250 ok\r\n"} << QList<int>{220, 250} << QByteArray("ok") << false;
    // A line without its end is no reply yet and no error either; it waits in the reader.
    QTest::newRow("Antwort ohne Zeilenende bleibt offen") << QList<QByteArray>{"250 ok"} << QList<int>{}
                                                          << QByteArray() << false;
    QTest::newRow("Fortsetzung ohne Schluss bleibt offen") << QList<QByteArray>{"250-a\r\n250-b\r\n"}
                                                           << QList<int>{} << QByteArray() << false;
    // From here on every row expects the reader to fail. The first digit must lie between 2 and 5,
    // as 199 and 600 show. A code needs three digits followed by a blank, a dash or the line end,
    // as the rows with two digits and with "/" show.
    QTest::newRow("Text statt Code") << QList<QByteArray>{"hello\r\n"} << QList<int>{} << QByteArray() << true;
    QTest::newRow("zwei Ziffern") << QList<QByteArray>{"25\r\n"} << QList<int>{} << QByteArray() << true;
    QTest::newRow("Code 1yz") << QList<QByteArray>{"199 x\r\n"} << QList<int>{} << QByteArray() << true;
    QTest::newRow("Code 6yz") << QList<QByteArray>{"600 x\r\n"} << QList<int>{} << QByteArray() << true;
    QTest::newRow("falsches Trennzeichen") << QList<QByteArray>{"250/x\r\n"} << QList<int>{} << QByteArray()
                                           << true;
    // A continuation must keep its code: 250 followed by 251 inside one reply is an error, not two
    // replies.
    QTest::newRow("Codes wechseln") << QList<QByteArray>{"250-a\r\n251 b\r\n"} << QList<int>{}
                                    << QByteArray() << true;
    QTest::newRow("leere Zeile") << QList<QByteArray>{"\r\n"} << QList<int>{} << QByteArray() << true;
    // This line is MaxZeilenLaenge+4 bytes long with no line end. The reader must fail on length
    // alone instead of waiting for the end.
    QTest::newRow("Zeile zu lang ohne Ende")
        << QList<QByteArray>{"250 " + QByteArray(MaxZeilenLaenge, 'x')} << QList<int>{} << QByteArray() << true;
    QTest::newRow("Zeile zu lang mit Ende")
        << QList<QByteArray>{"250 " + QByteArray(MaxZeilenLaenge, 'x') + "\r\n"} << QList<int>{}
        << QByteArray() << true;
    // Builds MaxAntwortZeilen+1 continuation lines. With the closing line the reply then has
    // MaxAntwortZeilen+2 lines. The row at the end uses it.
    QByteArray viele;
    for (int i = 0; i <= MaxAntwortZeilen; ++i)
        viele += "250-x\r\n";
    // "250-x\r\n" is 7 bytes, and 7 × (MaxPuffer/7 + 1) always exceeds MaxPuffer because integer
    // division drops at most 6. So this one piece overflows the buffer even though every line in
    // it is well formed.
    QTest::newRow("zu viele Bytes auf einmal")
        << QList<QByteArray>{QByteArray("250-x\r\n").repeated(MaxPuffer / 7 + 1)} << QList<int>{} << QByteArray()
        << true;
    QTest::newRow("zu viele Zeilen") << QList<QByteArray>{viele + "250 x\r\n"} << QList<int>{} << QByteArray()
                                     << true;
}

void TestSmtp::antwortleser()
{
    QFETCH(QList<QByteArray>, stuecke);
    QFETCH(QList<int>, codes);
    QFETCH(QByteArray, letzterText);
    QFETCH(bool, fehler);

    Antwortleser leser;
    QList<int> gelesen;
    QByteArray text;
    bool gescheitert = false;
    for (const QByteArray &stueck : stuecke) {
        leser.fuettere(stueck);
        // After each piece, every complete reply it produced is taken out. Any result other than
        // Fertig, whether an error or a need for more bytes, ends the inner loop until the next
        // piece arrives.
        for (;;) {
            Antwort a;
            const Antwortleser::Ergebnis e = leser.naechste(&a);
            if (e == Antwortleser::Ergebnis::Fehler)
                gescheitert = true;
            if (e != Antwortleser::Ergebnis::Fertig)
                break;
            gelesen.append(a.code);
            // Only the text of the last complete reply is kept for the comparison.
            text = a.text();
        }
    }
    QCOMPARE(gelesen, codes);
    QCOMPARE(gescheitert, fehler);
    // Once the reader has failed it stays failed: it reports a message and rejects even a
    // well-formed reply fed afterwards.
    if (gescheitert) {
        QVERIFY(!leser.fehler().isEmpty());
        Antwort a;
        leser.fuettere("250 ok\r\n");
        QCOMPARE(leser.naechste(&a), Antwortleser::Ergebnis::Fehler);
    } else if (!codes.isEmpty()) {
        // The text is compared only when a reply came out; rows without one leave letzterText
        // empty.
        QCOMPARE(text, letzterText);
    }
}

void TestSmtp::dialog_data()
{
    QTest::addColumn<QList<QByteArray>>("empfaenger");
    QTest::addColumn<QList<QByteArray>>("server");   // pieces the server sends, one after the other
    QTest::addColumn<bool>("schliesst");             // the server closes after its last piece
    QTest::addColumn<QByteArray>("mitschrift");      // everything the client sent
    QTest::addColumn<bool>("erfolg");
    QTest::addColumn<int>("fehlerNummer");

    // gut is the server side of a whole successful dialogue: the greeting, the replies to HELO,
    // MAIL FROM, RCPT TO and DATA, the acceptance of the data end, and the 221 to QUIT.
    const QList<QByteArray> eins{"b@y.ch"};
    const QList<QByteArray> gut{"220 mx ESMTP\r\n", "250 mx\r\n", "250 ok\r\n", "250 ok\r\n",
                                "354 go ahead\r\n", "250 queued as 1\r\n", "221 bye\r\n"};
    const QByteArray alles = Bis354 + Inhalt + "QUIT\r\n";

    QTest::newRow("ganzer Dialog") << eins << gut << true << alles << true << 0;
    // gut.first(6) drops the 221. Once the data end got its 250, the mail counts as sent, whatever
    // follows QUIT.
    QTest::newRow("Server schliesst nach QUIT ohne 221")
        << eins << gut.first(6) << true << alles << true << 0;
    // "221b ye" is not a valid reply, but it comes after the mail was accepted, so the row still
    // expects success.
    QTest::newRow("Unsinn auf QUIT") << eins << (QList<QByteArray>(gut.first(6)) << "221b ye\r\n") << false << alles
                                     << true << 0;
    QTest::newRow("zwei Antworten auf QUIT")
        << eins << (QList<QByteArray>(gut.first(6)) << "221 bye\r\n221 bye\r\n") << false << alles << true << 0;
    QTest::newRow("Server schweigt nach QUIT, Verbindung offen")
        << eins << gut.first(6) << false << alles << true << 0;
    // Pieces cut inside codes and between CR and LF, together with a multi-line reply to HELO,
    // still give the same transcript as gut.
    QTest::newRow("Gruss und HELO-Antwort in zwei Stuecken, Antworten zerteilt")
        << eins
        << QList<QByteArray>{"22", "0 mx\r\n", "250-mx\r\n250-PIPELINING\r", "\n250 8BITMIME\r\n", "250 ok\r\n",
                             "25", "0 ok\r\n", "354 go\r\n", "250 ok\r\n", "221 bye\r\n"}
        << true << alles << true << 0;
    QTest::newRow("mehrzeiliger Gruss")
        << eins
        << QList<QByteArray>{"220-mx.example ESMTP\r\n220-no UCE\r\n220 ready\r\n", "250 mx\r\n", "250 ok\r\n",
                             "250 ok\r\n", "354 go\r\n", "250 ok\r\n", "221 bye\r\n"}
        << true << alles << true << 0;
    QTest::newRow("Antworten nur mit LF")
        << eins
        << QList<QByteArray>{"220 mx\n", "250 mx\n", "250 ok\n", "250 ok\n", "354 go\n", "250 ok\n", "221 bye\n"}
        << true << alles << true << 0;
    // A 251 to RCPT is accepted just like a 250.
    QTest::newRow("251 auf RCPT") << eins
                                  << QList<QByteArray>{"220 mx\r\n", "250 mx\r\n", "250 ok\r\n",
                                                       "251 will forward\r\n", "354 go\r\n", "250 ok\r\n",
                                                       "221 bye\r\n"}
                                  << true << alles << true << 0;
    // Each recipient gets its own RCPT TO, in list order, and needs one accepting reply before
    // DATA goes out.
    QTest::newRow("zwei Empfaenger")
        << QList<QByteArray>{"b@y.ch", "c@z.ch"}
        << QList<QByteArray>{"220 mx\r\n", "250 mx\r\n", "250 ok\r\n", "250 ok\r\n", "250 ok\r\n", "354 go\r\n",
                             "250 ok\r\n", "221 bye\r\n"}
        << true
        << QByteArray("HELO example.com\r\nMAIL FROM:<a@x.ch>\r\nRCPT TO:<b@y.ch>\r\nRCPT TO:<c@z.ch>\r\nDATA\r\n")
               + Inhalt + "QUIT\r\n"
        << true << 0;

    // The greeting and a second reply in one piece: the client has asked
    // nothing yet, so the server is out of step; no HELO goes out.
    QTest::newRow("Gruss und unverlangte 250 in einem Stueck")
        << eins << QList<QByteArray>{"220 mx\r\n250 mx\r\n"} << false << QByteArray("QUIT\r\n") << false << 220;
    // A second reply to HELO arrives although nothing was asked. The dialogue fails with that
    // reply's code, 250, and still sends QUIT.
    QTest::newRow("zwei Antworten auf HELO")
        << eins << QList<QByteArray>{"220 mx\r\n", "250 mx\r\n250 nochmal\r\n"} << false
        << QByteArray("HELO example.com\r\nQUIT\r\n") << false << 250;
    // A refusal at any step ends the dialogue with that code as fehlerNummer and a QUIT after the
    // commands sent so far. The rows from here show this for each step, from the greeting to the
    // data end.
    QTest::newRow("554 als Gruss") << eins << QList<QByteArray>{"554 no service\r\n"} << true
                                   << QByteArray("QUIT\r\n") << false << 554;
    QTest::newRow("501 auf HELO") << eins << QList<QByteArray>{"220 mx\r\n", "501 syntax\r\n"} << true
                                  << QByteArray("HELO example.com\r\nQUIT\r\n") << false << 501;
    QTest::newRow("421 auf MAIL FROM")
        << eins << QList<QByteArray>{"220 mx\r\n", "250 mx\r\n", "421 shutting down\r\n"} << true
        << QByteArray("HELO example.com\r\nMAIL FROM:<a@x.ch>\r\nQUIT\r\n") << false << 421;
    QTest::newRow("550 auf RCPT")
        << eins << QList<QByteArray>{"220 mx\r\n", "250 mx\r\n", "250 ok\r\n", "550 no such user\r\n"} << true
        << QByteArray("HELO example.com\r\nMAIL FROM:<a@x.ch>\r\nRCPT TO:<b@y.ch>\r\nQUIT\r\n") << false << 550;
    QTest::newRow("550 auf den zweiten Empfaenger")
        << QList<QByteArray>{"b@y.ch", "c@z.ch"}
        << QList<QByteArray>{"220 mx\r\n", "250 mx\r\n", "250 ok\r\n", "250 ok\r\n", "550 no\r\n"} << true
        << QByteArray("HELO example.com\r\nMAIL FROM:<a@x.ch>\r\nRCPT TO:<b@y.ch>\r\nRCPT TO:<c@z.ch>\r\nQUIT\r\n")
        << false << 550;
    QTest::newRow("250 statt 354 auf DATA")
        << eins << QList<QByteArray>{"220 mx\r\n", "250 mx\r\n", "250 ok\r\n", "250 ok\r\n", "250 ok\r\n"} << true
        << Bis354 + "QUIT\r\n" << false << 250;
    QTest::newRow("451 auf das Datenende")
        << eins << QList<QByteArray>{"220 mx\r\n", "250 mx\r\n", "250 ok\r\n", "250 ok\r\n", "354 go\r\n",
                                     "451 try later\r\n"}
        << true << Bis354 + Inhalt + "QUIT\r\n" << false << 451;
    // A 354 to the data end fails the mail just as 451 does, with its own code as the number.
    QTest::newRow("354 auf das Datenende")
        << eins << QList<QByteArray>{"220 mx\r\n", "250 mx\r\n", "250 ok\r\n", "250 ok\r\n", "354 go\r\n",
                                     "354 again\r\n"}
        << true << Bis354 + Inhalt + "QUIT\r\n" << false << 354;
    // When the server closes first, no QUIT goes out and fehlerNummer stays 0. This also holds
    // before the 250 to the data end, so the mail then counts as not sent.
    QTest::newRow("Server schliesst vor dem Gruss") << eins << QList<QByteArray>{} << true << QByteArray() << false
                                                    << 0;
    QTest::newRow("Server schliesst nach RCPT")
        << eins << QList<QByteArray>{"220 mx\r\n", "250 mx\r\n", "250 ok\r\n"} << true
        << QByteArray("HELO example.com\r\nMAIL FROM:<a@x.ch>\r\nRCPT TO:<b@y.ch>\r\n") << false << 0;
    QTest::newRow("Server schliesst vor der 250 auf das Datenende")
        << eins << QList<QByteArray>{"220 mx\r\n", "250 mx\r\n", "250 ok\r\n", "250 ok\r\n", "354 go\r\n"} << true
        << Bis354 + Inhalt << false << 0;
    // A half reply before the close counts as no reply at all.
    QTest::newRow("halbe Antwort, dann Schluss")
        << eins << QList<QByteArray>{"220 mx\r\n", "250 mx\r\n", "250 ok\r\n", "250 ok\r\n", "354 go\r\n", "250 o"}
        << true << Bis354 + Inhalt << false << 0;
    // A greeting that cannot be read fails with number 0, yet QUIT is still sent because the
    // connection is open.
    QTest::newRow("Unsinn statt Gruss") << eins << QList<QByteArray>{"SSH-2.0-OpenSSH\r\n"} << true
                                        << QByteArray("QUIT\r\n") << false << 0;
    // An unended greeting never completes, so nothing at all is sent before the close.
    QTest::newRow("Gruss ohne Zeilenende, dann Schluss") << eins << QList<QByteArray>{"220 mx"} << true
                                                         << QByteArray() << false << 0;
}

void TestSmtp::dialog()
{
    QFETCH(QList<QByteArray>, empfaenger);
    QFETCH(QList<QByteArray>, server);
    QFETCH(bool, schliesst);
    QFETCH(QByteArray, mitschrift);
    QFETCH(bool, erfolg);
    QFETCH(int, fehlerNummer);

    // The dialogue starts in the waiting state, before the connection is even reported.
    Dialog d(beispiel(empfaenger));
    QCOMPARE(d.zustand(), int(WarteAufAntwort));
    d.verbunden();
    QByteArray gesendet;
    leere(d, gesendet);
    // The client speaks only after the greeting; connecting alone must produce no text.
    QVERIFY2(gesendet.isEmpty(), "nothing before the greeting");
    // The output is drained after each piece, the way a socket loop would send between reads.
    for (const QByteArray &stueck : server) {
        d.empfangen(stueck);
        leere(d, gesendet);
    }
    if (schliesst)
        d.geschlossen();
    leere(d, gesendet);

    QCOMPARE(gesendet, mitschrift);
    QCOMPARE(d.erfolg(), erfolg);
    // When the server stays open after a successful QUIT, the dialogue may still be waiting. So
    // the end state is checked only after a close or a failure.
    if (schliesst || !erfolg) {
        QVERIFY(d.beendet());
        QCOMPARE(d.zustand(), int(KeineVerbindung));
    }
    if (!erfolg) {
        QCOMPARE(d.fehlerNummer(), fehlerNummer);
        // Every failure carries a text, even one with number 0.
        QVERIFY(!d.fehlerText().isEmpty());
    }
}

void TestSmtp::antwortWartetBisBefehlDraussen()
{
    // A reply that arrives while the command is still being handed over
    // is held and answered once the command went out, and only then.
    Dialog d(beispiel());
    d.verbunden();
    d.empfangen("220 mx\r\n");
    QCOMPARE(d.nimmAusgabe(), QByteArray("HELO example.com\r\n"));
    // Between handing out a text and its report, the dialogue is in BefehlUnterwegs and is not yet
    // waiting for the server.
    QCOMPARE(d.zustand(), int(BefehlUnterwegs));
    QVERIFY(!d.wartetAufServer());
    // A reply arriving now is held: no next command comes out until gesendet is called.
    d.empfangen("250 mx\r\n");
    QCOMPARE(d.nimmAusgabe(), QByteArray());
    // The report releases the held 250 at once, so MAIL FROM is ready without any further input.
    d.gesendet();
    QCOMPARE(d.nimmAusgabe(), QByteArray("MAIL FROM:<a@x.ch>\r\n"));
    QCOMPARE(d.schritt(), Schritt::MailFrom);
    // The count is read once MAIL FROM has been handed out. Neither of the two reports below may
    // change it, including the second one, which has nothing outstanding.
    const int zaehler = d.gesendeteTexte();
    d.gesendet();
    // After the report, the dialogue waits for the server.
    QVERIFY(d.wartetAufServer());
    d.gesendet(); // a second report changes nothing
    QCOMPARE(d.nimmAusgabe(), QByteArray());
    QCOMPARE(d.gesendeteTexte(), zaehler);

    // The content goes one line per report, in state 6.
    d.empfangen("250 ok\r\n");
    QCOMPARE(d.nimmAusgabe(), QByteArray("RCPT TO:<b@y.ch>\r\n"));
    d.gesendet();
    d.empfangen("250 ok\r\n");
    QCOMPARE(d.nimmAusgabe(), QByteArray("DATA\r\n"));
    d.gesendet();
    d.empfangen("354 go\r\n");
    QCOMPARE(d.zustand(), int(InhaltSenden));
    QCOMPARE(d.schritt(), Schritt::Inhalt);
    // In the content state only the first line is handed out; the next one comes only after a
    // report.
    QCOMPARE(d.nimmAusgabe(), QByteArray("Subject:T\r\n"));
    // A 250 that arrives before the content has gone out answers nothing yet. It is held, sends
    // nothing and does not make the mail a success.
    d.empfangen("250 ok\r\n"); // held: not the reply to anything yet
    QCOMPARE(d.nimmAusgabe(), QByteArray());
    QVERIFY(!d.erfolg());
}

void TestSmtp::zeitAbgelaufen()
{
    // Before the end of data is accepted a time-out fails the mail without
    // QUIT; after it, the mail stays sent.
    Dialog vorher(beispiel());
    vorher.verbunden();
    vorher.empfangen("220 mx\r\n");
    QByteArray gesendet;
    leere(vorher, gesendet);
    // The number and text given here come back unchanged from fehlerText and the failure.
    vorher.abbrechen(0, QStringLiteral("Zeit abgelaufen"));
    QVERIFY(vorher.beendet());
    QVERIFY(!vorher.erfolg());
    QCOMPARE(vorher.fehlerText(), QStringLiteral("Zeit abgelaufen"));
    // No QUIT follows a time-out.
    QCOMPARE(vorher.nimmAusgabe(), QByteArray());

    Dialog nachher(beispiel());
    nachher.verbunden();
    gesendet.clear();
    for (const char *antwort : {"220 mx\r\n", "250 mx\r\n", "250 ok\r\n", "250 ok\r\n", "354 go\r\n", "250 ok\r\n"}) {
        nachher.empfangen(antwort);
        leere(nachher, gesendet);
    }
    // QUIT goes out right after the data end is accepted. erfolg is already set by then, although
    // the dialogue is not finished.
    QVERIFY(gesendet.endsWith("QUIT\r\n"));
    QVERIFY(nachher.erfolg());
    QVERIFY(!nachher.beendet());
    // A time-out now ends the dialogue but keeps the success.
    nachher.abbrechen(0, QStringLiteral("Zeit abgelaufen"));
    QVERIFY(nachher.beendet());
    QVERIFY(nachher.erfolg());
}

void TestSmtp::nachAbschlussNichtsMehr()
{
    Dialog d(beispiel());
    d.verbunden();
    // After a 550 greeting, QUIT is handed out and the dialogue already counts as finished, before
    // the QUIT is even reported sent.
    d.empfangen("550 go away\r\n");
    QCOMPARE(d.nimmAusgabe(), QByteArray("QUIT\r\n"));
    QVERIFY(d.beendet());
    // Input, reports and a close after the end change nothing: no output appears, and the first
    // refusal's number and text remain.
    d.empfangen("220 mx\r\n");
    d.gesendet();
    d.geschlossen();
    QCOMPARE(d.nimmAusgabe(), QByteArray());
    QCOMPARE(d.fehlerNummer(), 550);
    // fehlerText is the code and the reply text joined by a blank.
    QCOMPARE(d.fehlerText(), QStringLiteral("550 go away"));
}

// QTEST_APPLESS_MAIN builds a main function that creates no application object.
QTEST_APPLESS_MAIN(TestSmtp)
#include "tst_smtp.moc"
