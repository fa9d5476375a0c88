// The mail before the socket: server names, addresses, header encoding,
// body lines with dot-stuffing and line breaks, and the refusals.

#include "vindrel/mail_p.h"

#include <QRegularExpression>
#include <QTest>

using namespace Vindrel;
using namespace Vindrel::Mail;

namespace {

// Decodes a header value made of encoded words (UTF-8, base64) and plain
// text, as a reader's mail program does; folding blanks between two encoded
// words vanish.
QString dekodiereKopf(const QList<QByteArray> &zeilen)
{
    // The folded lines are joined first, so the leading blank of each continuation line ends up
    // between two encoded words, where the rule below drops it.
    QByteArray wert;
    for (const QByteArray &z : zeilen)
        wert += z;
    // Only base64 words with the charset spelt "UTF-8" are recognised; any other encoded word
    // passes through as plain text and so fails the comparisons.
    static const QRegularExpression wort(QStringLiteral(R"(=\?UTF-8\?B\?([A-Za-z0-9+/=]*)\?=)"));
    QString text;
    qsizetype pos = 0;
    bool letztesWarWort = false;
    // Latin-1 turns each header byte into one character, so match positions are byte positions;
    // the header lines under test are ASCII.
    const QString quelle = QString::fromLatin1(wert);
    for (auto it = wort.globalMatch(quelle); it.hasNext();) {
        const auto m = it.next();
        const QString zwischen = quelle.mid(pos, m.capturedStart() - pos);
        if (!(letztesWarWort && zwischen.trimmed().isEmpty()))
            text += zwischen;
        // Each word is decoded on its own, so a character split across two words would come out
        // garbled here; betreff() also checks this directly.
        text += QString::fromUtf8(QByteArray::fromBase64(m.captured(1).toLatin1()));
        pos = m.capturedEnd();
        letztesWarWort = true;
    }
    // Appends whatever follows the last word, or the whole value when no word matched.
    return text + quelle.mid(pos);
}

// Reverses Mail::quotedPrintable so the tests can check a round trip. A trailing '=' is a soft
// break that joins the next line without a line end. Every other line end adds CRLF, so a line
// that is never broken decodes to its text plus "\r\n".
QByteArray dekodiereQp(const QList<QByteArray> &zeilen)
{
    QByteArray text;
    for (QByteArray z : zeilen) {
        const bool weich = z.endsWith('=');
        if (weich)
            z.chop(1);
        for (qsizetype i = 0; i < z.size(); ++i) {
            // An '=' followed by at least two more bytes is read as a hex escape, so "=C3=BC"
            // yields the bytes 0xC3 and 0xBC. Any other byte is copied as it is.
            if (z[i] == '=' && i + 2 < z.size()) {
                text += char(QByteArray::fromHex(z.mid(i + 1, 2)).at(0));
                i += 2;
            } else {
                text += z[i];
            }
        }
        if (!weich)
            text += "\r\n";
    }
    return text;
}

// A valid input in the field order that ganzeNachricht also uses: sender, recipients, subject,
// body, server. abgelehnt spoils one field of it at a time.
Eingabe gueltig()
{
    return {QStringLiteral("a@x.ch"), QStringLiteral("b@y.ch"), QStringLiteral("Test"), QStringLiteral("Hallo"),
            QStringLiteral("mail.x.ch")};
}

} // namespace

// Data-driven tests of the Vindrel::Mail helpers that build a message, with no network involved.
// Each slot named X reads its rows from X_data.
class TestMailtext : public QObject
{
    Q_OBJECT

private slots:
    void server_data();
    void server();
    void helo_data();
    void helo();
    void adressen_data();
    void adressen();
    void umschlag_data();
    void umschlag();
    void betreff_data();
    void betreff();
    void adressKopf_data();
    void adressKopf();
    void datum();
    void koerper_data();
    void koerper();
    void quotedPrintable_data();
    void quotedPrintable();
    void abgelehnt_data();
    void abgelehnt();
    void ganzeNachricht();
};

// A server name is a host with an optional port, which defaults to 25. An IPv6 host may be written
// bare or in brackets, and a port needs brackets. The port must lie between 1 and 65535 and must
// not be zero-padded to ten digits. Blanks inside the name, CR, LF and NUL are refused. The LF row
// carries what would read as a further SMTP command line.
void TestMailtext::server_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("gueltig");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");

    QTest::newRow("Name") << "mail.example.com" << true << "mail.example.com" << 25;
    QTest::newRow("Name mit Port") << "mail.example.com:2525" << true << "mail.example.com" << 2525;
    QTest::newRow("Blanks aussen") << "  localhost:587 " << true << "localhost" << 587;
    QTest::newRow("IPv4 mit Port") << "127.0.0.1:1025" << true << "127.0.0.1" << 1025;
    QTest::newRow("IPv6 ohne Klammern") << "::1" << true << "::1" << 25;
    QTest::newRow("IPv6 in Klammern") << "[::1]" << true << "::1" << 25;
    QTest::newRow("IPv6 in Klammern mit Port") << "[::1]:2525" << true << "::1" << 2525;
    QTest::newRow("Port 65535") << "h:65535" << true << "h" << 65535;
    QTest::newRow("leer") << "" << false << "" << 0;
    QTest::newRow("nur Blanks") << "   " << false << "" << 0;
    QTest::newRow("nur Port") << ":25" << false << "" << 0;
    QTest::newRow("leerer Port") << "h:" << false << "" << 0;
    QTest::newRow("Port 0") << "h:0" << false << "" << 0;
    QTest::newRow("Port zu gross") << "h:65536" << false << "" << 0;
    QTest::newRow("Port sehr lang") << "h:0000000025" << false << "" << 0;
    QTest::newRow("Port mit Buchstaben") << "h:25a" << false << "" << 0;
    QTest::newRow("Port negativ") << "h:-25" << false << "" << 0;
    QTest::newRow("Blank innen") << "mail example.com" << false << "" << 0;
    QTest::newRow("Klammer offen") << "[::1" << false << "" << 0;
    QTest::newRow("leere Klammern") << "[]:25" << false << "" << 0;
    QTest::newRow("Rest nach Klammer") << "[::1]x" << false << "" << 0;
    QTest::newRow("LF") << "mail.x.ch\nRCPT TO:<a@b>" << false << "" << 0;
    QTest::newRow("CR") << QString("mail\rx") << false << "" << 0;
    QTest::newRow("NUL") << QString("mail") + QChar(0) + "x" << false << "" << 0;
}

// The host and port columns are read only when the name parsed; for refused rows they are not
// looked at.
void TestMailtext::server()
{
    QFETCH(QString, name);
    QFETCH(bool, gueltig);
    QFETCH(QString, host);
    QFETCH(int, port);
    const std::optional<Server> s = zerlegeServer(name);
    QCOMPARE(s.has_value(), gueltig);
    if (s) {
        QCOMPARE(s->host, host);
        QCOMPARE(int(s->port), port);
    }
}

// The expected values show that heloName drops the first dot-separated label when there is more
// than one. Three labels keep the last two, a single label stays, an IPv4 address loses its first
// number, and a non-ASCII label comes out in ACE form.
void TestMailtext::helo_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QByteArray>("helo");

    QTest::newRow("drei Woerter") << "mail.example.com" << QByteArray("example.com");
    QTest::newRow("ein Wort") << "localhost" << QByteArray("localhost");
    QTest::newRow("IPv4") << "192.168.1.10" << QByteArray("168.1.10");
    QTest::newRow("mit Port") << "smtp.example.org:2525" << QByteArray("example.org");
    QTest::newRow("Umlaut") << "mail.bücher.ch" << QByteArray("xn--bcher-kva.ch");
}

// The name goes through zerlegeServer first, so heloName sees the host with its port already
// removed.
void TestMailtext::helo()
{
    QFETCH(QString, server);
    QFETCH(QByteArray, helo);
    const std::optional<Server> s = zerlegeServer(server);
    QVERIFY(s);
    QCOMPARE(heloName(s->host), helo);
}

// Commas and semicolons both separate entries. Blanks are trimmed, empty entries are dropped, and
// display names and angle brackets are stripped. A comma inside quotes does not split.
void TestMailtext::adressen_data()
{
    QTest::addColumn<QString>("liste");
    QTest::addColumn<QStringList>("erwartet");

    QTest::newRow("eine") << "a@x.ch" << QStringList{"a@x.ch"};
    QTest::newRow("mit Blanks") << "  a@x.ch " << QStringList{"a@x.ch"};
    QTest::newRow("in Klammern") << "<a@x.ch>" << QStringList{"a@x.ch"};
    QTest::newRow("mit Namen") << "Hans Muster <h@x.ch>" << QStringList{"h@x.ch"};
    QTest::newRow("Komma") << "a@x.ch, b@y.ch" << QStringList{"a@x.ch", "b@y.ch"};
    QTest::newRow("Strichpunkt") << "a@x.ch;b@y.ch;" << QStringList{"a@x.ch", "b@y.ch"};
    QTest::newRow("Komma im Namen in Anfuehrung") << "\"Muster, Hans\" <h@x.ch>, b@y.ch"
                                                  << QStringList{"h@x.ch", "b@y.ch"};
    QTest::newRow("leer") << "" << QStringList{};
    QTest::newRow("nur Trenner") << " , ; " << QStringList{};
    QTest::newRow("Umlaut im Namen") << "Jörg Müller <j@x.ch>" << QStringList{"j@x.ch"};
}

void TestMailtext::adressen()
{
    QFETCH(QString, liste);
    QFETCH(QStringList, erwartet);
    QCOMPARE(Mail::adressen(liste), erwartet);
}

// The envelope form is what goes between the angle brackets of MAIL FROM and RCPT TO. A non-ASCII
// domain is converted, but a non-ASCII local part is refused. Whitespace and '>' are refused so
// nothing can follow the address on the command line. 249 + 5 = 254 characters are accepted; 255
// are refused.
void TestMailtext::umschlag_data()
{
    QTest::addColumn<QString>("adresse");
    QTest::addColumn<QByteArray>("form");   // empty: refused

    QTest::newRow("schlicht") << "a@x.ch" << QByteArray("a@x.ch");
    QTest::newRow("ohne Domaene") << "postmaster" << QByteArray("postmaster");
    QTest::newRow("Domaene mit Umlaut") << "j@bücher.ch" << QByteArray("j@xn--bcher-kva.ch");
    QTest::newRow("Umlaut vor dem @") << "jörg@x.ch" << QByteArray();
    QTest::newRow("leer") << "" << QByteArray();
    QTest::newRow("Blank") << "a b@x.ch" << QByteArray();
    QTest::newRow("Tab") << "a\tb@x.ch" << QByteArray();
    QTest::newRow("Klammer zu") << "a@x.ch>" << QByteArray();
    QTest::newRow("Parameter") << "a@x.ch> SIZE=1" << QByteArray();
    QTest::newRow("254 Zeichen") << QString(249, u'a') + "@x.ch" << QByteArray(249, 'a') + "@x.ch";
    QTest::newRow("255 Zeichen") << QString(250, u'a') + "@x.ch" << QByteArray();
}

void TestMailtext::umschlag()
{
    QFETCH(QString, adresse);
    QFETCH(QByteArray, form);
    const std::optional<QByteArray> ergebnis = umschlagForm(adresse);
    // An empty form column stands for refusal, so has_value() must equal !form.isEmpty(). No row
    // expects an accepted empty form.
    QCOMPARE(ergebnis.has_value(), !form.isEmpty());
    if (ergebnis)
        QCOMPARE(*ergebnis, form);
}

// When kodiert is false, the subject must come back unchanged as exactly one line. A Tab, a
// look-alike encoded word or 2000 ASCII characters must all be encoded.
void TestMailtext::betreff_data()
{
    QTest::addColumn<QString>("betreff");
    QTest::addColumn<bool>("kodiert");

    QTest::newRow("ASCII") << "Test" << false;
    QTest::newRow("leer") << "" << false;
    QTest::newRow("Umlaute") << "Grüße aus Zürich" << true;
    QTest::newRow("Euro und Emoji") << "Preis 5 € 😀" << true;
    QTest::newRow("lang mit Umlauten") << QString("Äpfel und Birnen ").repeated(12) << true;
    QTest::newRow("Emoji ueber Wortgrenzen") << QString("😀").repeated(40) << true;
    QTest::newRow("sieht aus wie kodiert") << "=?UTF-8?B?SGFsbG8=?=" << true;
    QTest::newRow("Tab") << "a\tb" << true;
    QTest::newRow("sehr lang ASCII") << QString(2000, u'x') << true;
}

void TestMailtext::betreff()
{
    QFETCH(QString, betreff);
    QFETCH(bool, kodiert);
    const QList<QByteArray> zeilen = betreffZeilen(betreff);
    QVERIFY(!zeilen.isEmpty());
    if (!kodiert) {
        // An unencoded subject is one line made of the Latin-1 bytes of the input.
        QCOMPARE(zeilen, QList<QByteArray>{betreff.toLatin1()});
        return;
    }
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        // Continuation lines start with one folding blank, which is stripped before the encoded
        // word itself is checked.
        const QByteArray wort = i == 0 ? zeilen[i] : zeilen[i].mid(1);
        if (i > 0)
            QVERIFY(zeilen[i].startsWith(' '));
        QVERIFY2(wort.size() <= 75, wort.constData());
        // A line with an encoded word: at most 76 characters, "Subject:" counted.
        QVERIFY2(zeilen[i].size() + (i == 0 ? 8 : 0) <= 76, zeilen[i].constData());
        // The slice below takes off the 10-byte prefix "=?UTF-8?B?" and the 2-byte suffix "?=".
        QVERIFY(wort.startsWith("=?UTF-8?B?") && wort.endsWith("?="));
        // Each word holds whole characters.
        const QByteArray bytes = QByteArray::fromBase64(wort.sliced(10, wort.size() - 12));
        // Bytes that are not valid UTF-8 decode to replacement characters and re-encode
        // differently. A word cut inside a multi-byte character therefore fails here.
        QVERIFY(QString::fromUtf8(bytes).toUtf8() == bytes);
    }
    // All words, decoded and joined with their folding blanks removed, must give back the original
    // subject.
    QCOMPARE(dekodiereKopf(zeilen), betreff);
}

// An empty zeilen column, in the last row, means the exact lines are not compared; only the length
// limits and the decoded text are checked. Semicolons become commas. Non-ASCII names are encoded
// and their domains converted. ASCII names with special characters are quoted with backslash
// escapes. Long lists fold after a comma.
void TestMailtext::adressKopf_data()
{
    QTest::addColumn<QString>("liste");
    QTest::addColumn<QList<QByteArray>>("zeilen");
    QTest::addColumn<QString>("lesbar");

    QTest::newRow("eine") << "a@x.ch" << QList<QByteArray>{"a@x.ch"} << "a@x.ch";
    QTest::newRow("mit Namen ASCII") << "Hans <h@x.ch>" << QList<QByteArray>{"Hans <h@x.ch>"} << "Hans <h@x.ch>";
    QTest::newRow("Umlaut im Namen") << "Jörg Müller <j@x.ch>"
                                     << QList<QByteArray>{"=?UTF-8?B?SsO2cmcgTcO8bGxlcg==?= <j@x.ch>"}
                                     << "Jörg Müller <j@x.ch>";
    QTest::newRow("Umlaut in Anfuehrung") << "\"Müller, Jörg\" <j@x.ch>"
                                          << QList<QByteArray>{"=?UTF-8?B?TcO8bGxlciwgSsO2cmc=?= <j@x.ch>"}
                                          << "Müller, Jörg <j@x.ch>";
    QTest::newRow("Strichpunkt wird Komma") << "a@x.ch; b@y.ch" << QList<QByteArray>{"a@x.ch, b@y.ch"}
                                            << "a@x.ch, b@y.ch";
    QTest::newRow("Domaene mit Umlaut") << "Jörg <j@bücher.ch>"
                                        << QList<QByteArray>{"=?UTF-8?B?SsO2cmc=?= <j@xn--bcher-kva.ch>"}
                                        << "Jörg <j@xn--bcher-kva.ch>";
    QTest::newRow("lange Liste gefaltet")
        << "erster.empfaenger@example.com, zweiter.empfaenger@example.com, dritter@example.com"
        << QList<QByteArray>{"erster.empfaenger@example.com, zweiter.empfaenger@example.com,",
                             " dritter@example.com"}
        << "erster.empfaenger@example.com, zweiter.empfaenger@example.com, dritter@example.com";
    QTest::newRow("ASCII-Name mit Sonderzeichen in Anfuehrung")
        << "J. Doe (Chef) <j@x.ch>" << QList<QByteArray>{"\"J. Doe (Chef)\" <j@x.ch>"}
        << "\"J. Doe (Chef)\" <j@x.ch>";
    QTest::newRow("Anfuehrung und Rueckstrich im Namen")
        << "Hans \"Hansi\" M\\ller <h@x.ch>" << QList<QByteArray>{"\"Hans \\\"Hansi\\\" M\\\\ller\" <h@x.ch>"}
        << "\"Hans \\\"Hansi\\\" M\\\\ller\" <h@x.ch>";
    QTest::newRow("ASCII-Name schon in Anfuehrung")
        << "\"Muster, Hans\" <h@x.ch>" << QList<QByteArray>{"\"Muster, Hans\" <h@x.ch>"}
        << "\"Muster, Hans\" <h@x.ch>";
    QTest::newRow("langer Name mit Umlauten gefaltet")
        << QString("Ein sehr langer Name mit Ümläuten ").repeated(5) + "<n@x.ch>"
        << QList<QByteArray>{} << QString("Ein sehr langer Name mit Ümläuten ").repeated(5) + "<n@x.ch>";
}

void TestMailtext::adressKopf()
{
    QFETCH(QString, liste);
    QFETCH(QList<QByteArray>, zeilen);
    QFETCH(QString, lesbar);
    // After "To: " and after "From: ".
    for (const qsizetype name : {qsizetype(4), qsizetype(6)}) {
        // The header name's length, 4 for "To: " and 6 for "From: ", is passed in so that folding
        // can count it on the first line.
        const QList<QByteArray> kopf = adressKopfZeilen(liste, name);
        if (!zeilen.isEmpty())
            QCOMPARE(kopf, zeilen);
        for (qsizetype i = 0; i < kopf.size(); ++i) {
            const qsizetype laenge = kopf[i].size() + (i == 0 ? name : 0);
            QVERIFY2(laenge <= 78, kopf[i].constData());
            // A line with an encoded word: at most 76 characters (RFC 2047).
            if (kopf[i].contains("=?"))
                QVERIFY2(laenge <= 76, kopf[i].constData());
            // Only continuation lines begin with the folding blank.
            QCOMPARE(kopf[i].startsWith(' '), i > 0);
        }
        // dekodiereKopf keeps plain text as it is, so the quoted ASCII rows read back with their
        // quotes and backslashes.
        QCOMPARE(dekodiereKopf(kopf), lesbar);
    }
}

// Date header text: the day has no leading zero, the time is zero-padded, and the offset is a sign
// followed by hhmm. Minus 3 h 30 min becomes "-0330", and UTC becomes "+0000".
void TestMailtext::datum()
{
    const QDateTime sommer(QDate(2026, 7, 4), QTime(9, 5, 3), Qt::OffsetFromUTC, 2 * 3600);
    QCOMPARE(datumsText(sommer), QByteArray("Sat, 4 Jul 2026 09:05:03 +0200"));
    const QDateTime westen(QDate(2026, 12, 13), QTime(23, 59, 59), Qt::OffsetFromUTC, -(3 * 3600 + 1800));
    QCOMPARE(datumsText(westen), QByteArray("Sun, 13 Dec 2026 23:59:59 -0330"));
    const QDateTime utc(QDate(2027, 1, 1), QTime(0, 0), Qt::UTC);
    QCOMPARE(datumsText(utc), QByteArray("Fri, 1 Jan 2027 00:00:00 +0000"));
}

// draht holds the lines after dot-stuffing. CR LF, a bare LF and a bare CR each count as one
// break, while LF followed by CR counts as two. A final break adds no empty line. A non-ASCII
// character, a NUL or a line too long for 998 bytes switches the body to quoted-printable.
void TestMailtext::koerper_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("kodierung");
    QTest::addColumn<QList<QByteArray>>("draht");  // lines as sent, dot-stuffed

    using L = QList<QByteArray>;
    QTest::newRow("leer") << "" << QByteArray("7bit") << L{};
    QTest::newRow("eine Zeile") << "Hallo" << QByteArray("7bit") << L{"Hallo"};
    QTest::newRow("CR LF") << "a\r\nb" << QByteArray("7bit") << L{"a", "b"};
    QTest::newRow("nacktes LF") << "a\nb" << QByteArray("7bit") << L{"a", "b"};
    QTest::newRow("nacktes CR") << "a\rb" << QByteArray("7bit") << L{"a", "b"};
    QTest::newRow("LF CR sind zwei Umbrueche") << "a\n\rb" << QByteArray("7bit") << L{"a", "", "b"};
    QTest::newRow("endet mit CR LF") << "a\r\n" << QByteArray("7bit") << L{"a"};
    QTest::newRow("endet mit Leerzeile") << "a\r\n\r\n" << QByteArray("7bit") << L{"a", ""};
    QTest::newRow("nur Umbruch") << "\n" << QByteArray("7bit") << L{""};
    QTest::newRow("Punkt allein") << "a\r\n.\r\nb" << QByteArray("7bit") << L{"a", "..", "b"};
    QTest::newRow("Punkt mit Blanks") << " . " << QByteArray("7bit") << L{" . "};
    QTest::newRow("Punkt vorne") << ".x" << QByteArray("7bit") << L{"..x"};
    QTest::newRow("zwei Punkte") << ".." << QByteArray("7bit") << L{"..."};
    QTest::newRow("Tab bleibt") << "a\tb" << QByteArray("7bit") << L{"a\tb"};
    QTest::newRow("Umlaut") << "Grüße" << QByteArray("quoted-printable") << L{"Gr=C3=BC=C3=9Fe"};
    QTest::newRow("Umlaut, Punkt vorne") << "Grüße\n.ende" << QByteArray("quoted-printable")
                                         << L{"Gr=C3=BC=C3=9Fe", "..ende"};
    QTest::newRow("Gleichheitszeichen in QP") << "ä=1" << QByteArray("quoted-printable") << L{"=C3=A4=3D1"};
    QTest::newRow("Blank am Zeilenende in QP") << "ä \nb\t" << QByteArray("quoted-printable")
                                               << L{"=C3=A4=20", "b=09"};
    QTest::newRow("NUL") << QString("a") + QChar(0) + "b" << QByteArray("quoted-printable") << L{"a=00b"};
    // 1000 x become 13 soft-broken lines of 75 x plus '=', which is 976 characters of text, then a
    // final line of 25 x: 13 × 75 + 25 = 1000.
    QTest::newRow("zu lange Zeile") << QString(1000, u'x') << QByteArray("quoted-printable")
                                    << (L{} << QList<QByteArray>(13, QByteArray(75, 'x') + '=') << QByteArray(25, 'x'));
}

// Every body line must be free of CR and LF and at most 998 bytes long before dot-stuffing. Line
// ends are added only when the message is sent.
void TestMailtext::koerper()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, kodierung);
    QFETCH(QList<QByteArray>, draht);
    const Koerper k = Mail::koerper(text);
    QCOMPARE(k.kodierung, kodierung);
    QList<QByteArray> gesendet;
    for (const QByteArray &z : k.zeilen) {
        QVERIFY(!z.contains('\r') && !z.contains('\n'));
        QVERIFY(z.size() <= 998);
        // Per the rows, punktiert doubles a leading dot: ".x" becomes "..x" and ".." becomes
        // "...". " . " is unchanged because it does not start with a dot.
        gesendet.append(punktiert(z));
    }
    QCOMPARE(gesendet, draht);
}

// Each input is one line without CR or LF. "alle Bytes" covers the other 254 byte values,
// including NUL, '=' and every byte of 0x80 and above.
void TestMailtext::quotedPrintable_data()
{
    QTest::addColumn<QByteArray>("zeile");

    QTest::newRow("leer") << QByteArray();
    QTest::newRow("ASCII") << QByteArray("Hallo Welt");
    QTest::newRow("Umlaute lang") << QString("Grüße ").repeated(40).toUtf8();
    QTest::newRow("Gleichheitszeichen lang") << QByteArray(200, '=');
    QTest::newRow("Blanks lang") << QByteArray(200, ' ');
    QTest::newRow("alle Bytes") << [] {
        QByteArray b;
        for (int i = 0; i < 256; ++i)
            if (i != '\r' && i != '\n')
                b += char(i);
        return b;
    }();
}

// Each output line is at most 76 characters, and every line but the last ends in a soft-break '='.
// Lines contain only printable ASCII, blank or tab, and never end in a blank or tab. The lines
// decode back to the input plus CRLF.
void TestMailtext::quotedPrintable()
{
    QFETCH(QByteArray, zeile);
    const QList<QByteArray> zeilen = Mail::quotedPrintable(zeile);
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        const QByteArray &z = zeilen[i];
        QVERIFY2(z.size() <= 76, z.constData());
        if (i + 1 < zeilen.size())
            QVERIFY(z.endsWith('='));
        // char is signed here in the usual builds, so bytes of 0x80 and above fall outside 33..126
        // and must appear escaped.
        for (const char c : z)
            QVERIFY((c >= 33 && c <= 126) || c == ' ' || c == '\t');
        if (!z.isEmpty())
            QVERIFY(z.back() != ' ' && z.back() != '\t');
    }
    QCOMPARE(dekodiereQp(zeilen), zeile + "\r\n");
}

// In every one of the four fields, CR, LF, CR LF and NUL must make entwerfe refuse. The extra rows
// add field-specific rules. The sender must be exactly one address valid for the envelope. The
// recipients must include at least one address, and every one must be valid. The server must
// parse.
void TestMailtext::abgelehnt_data()
{
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("wert");

    for (const char *feld : {"absender", "empfaenger", "betreff", "server"}) {
        QTest::addRow("%s mit LF", feld) << feld << QStringLiteral("x@y.ch\nBcc: opfer@z.ch");
        QTest::addRow("%s mit CR", feld) << feld << QStringLiteral("x@y.ch\rBcc: opfer@z.ch");
        QTest::addRow("%s mit CR LF", feld) << feld << QStringLiteral("x@y.ch\r\nDATA");
        QTest::addRow("%s mit NUL", feld) << feld << QString(QStringLiteral("x@y.ch") + QChar(0) + u'x');
    }
    QTest::newRow("leerer Server") << "server" << "";
    QTest::newRow("Server mit falschem Port") << "server" << "mail.x.ch:smtp";
    QTest::newRow("leerer Absender") << "absender" << "";
    QTest::newRow("zwei Absender") << "absender" << "a@x.ch, b@x.ch";
    QTest::newRow("Absender mit Parameter") << "absender" << "a@x.ch> SIZE=1";
    QTest::newRow("Absender mit Blank") << "absender" << "a b@x.ch";
    QTest::newRow("leerer Empfaenger") << "empfaenger" << "";
    QTest::newRow("Empfaenger nur Trenner") << "empfaenger" << ",;";
    QTest::newRow("Empfaenger mit Klammer") << "empfaenger" << "b@y.ch>x";
    QTest::newRow("zweiter Empfaenger mit Blank") << "empfaenger" << "b@y.ch, c d@z.ch";
    QTest::newRow("Empfaenger mit Umlaut vor dem @") << "empfaenger" << "jörg@y.ch";
}

void TestMailtext::abgelehnt()
{
    QFETCH(QString, feld);
    QFETCH(QString, wert);
    Eingabe e = gueltig();
    QString grund;
    // Precondition: the unaltered input is accepted, so a refusal below comes from the changed
    // field alone.
    QVERIFY(entwerfe(e, QDateTime::currentDateTime(), "k", &grund));
    if (feld == u"absender")
        e.absender = wert;
    else if (feld == u"empfaenger")
        e.empfaenger = wert;
    else if (feld == u"betreff")
        e.betreff = wert;
    else
        e.server = wert;
    // A refusal must also fill in a non-empty reason.
    QVERIFY(!entwerfe(e, QDateTime::currentDateTime(), "k", &grund));
    QVERIFY(!grund.isEmpty());
}

void TestMailtext::ganzeNachricht()
{
    // Line breaks and NUL in the body are text, not refusals.
    Eingabe e{QStringLiteral("Jörg <j@x.ch>"), QStringLiteral("b@y.ch; c@z.ch"), QStringLiteral("Grüße"),
              QString(QStringLiteral("Zeile 1\n.\nü") + QChar(0)), QStringLiteral("mail.x.ch:2525")};
    // The +0100 offset reappears as it is in the Date line below.
    const QDateTime jetzt(QDate(2026, 12, 13), QTime(14, 5, 9), Qt::OffsetFromUTC, 3600);
    QString grund;
    // "1a2b" becomes the part of the Message-ID before the '@', and the domain is taken from the
    // sender.
    const std::optional<Entwurf> m = entwerfe(e, jetzt, "1a2b", &grund);
    QVERIFY2(m, qPrintable(grund));
    QCOMPARE(m->server.host, QStringLiteral("mail.x.ch"));
    QCOMPARE(m->server.port, 2525);
    // heloName comes from the server host "mail.x.ch", with its first label dropped.
    QCOMPARE(m->auftrag.heloName, QByteArray("x.ch"));
    QCOMPARE(m->auftrag.absender, QByteArray("j@x.ch"));
    // The semicolon-separated recipients become two envelope addresses.
    QCOMPARE(m->auftrag.empfaenger, (QList<QByteArray>{"b@y.ch", "c@z.ch"}));
    // Header lines, then an empty line, then the body. The lone "." line appears already doubled.
    // The last line, "ü" followed by NUL, is escaped because the whole body is quoted-printable.
    const QList<QByteArray> erwartet{
        "From: =?UTF-8?B?SsO2cmc=?= <j@x.ch>",
        "To: b@y.ch, c@z.ch",
        "Subject:=?UTF-8?B?R3LDvMOfZQ==?=",
        "Date: Sun, 13 Dec 2026 14:05:09 +0100",
        "Message-ID: <1a2b@x.ch>",
        "MIME-Version: 1.0",
        "Content-Type: text/plain; charset=UTF-8",
        "Content-Transfer-Encoding: quoted-printable",
        "",
        "Zeile 1",
        "..",
        "=C3=BC=00",
    };
    QCOMPARE(m->auftrag.inhalt, erwartet);

    // A sender without a plain domain gives the Message-ID a fixed one.
    e.absender = QStringLiteral("ohne-domaene");
    // Index 4 is the Message-ID line, after From, To, Subject and Date.
    QCOMPARE(entwerfe(e, jetzt, "k", &grund)->auftrag.inhalt[4], QByteArray("Message-ID: <k@localhost>"));
}

// Runs without an application object; none of these tests needs an event loop.
QTEST_APPLESS_MAIN(TestMailtext)
#include "tst_mailtext.moc"
