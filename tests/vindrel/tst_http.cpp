// The HTTP pieces without sockets: address check and split, request text,
// header end, status and fields, redirect resolution.

#include "http_p.h"

#include <QtTest>

using namespace Vindrel::Http;

// Exercises the HTTP helpers from http_p.h directly on strings and bytes, with no network I/O.
// Each _data slot declares columns and rows, and the slot of the same name without the suffix
// fetches one row at a time and compares. zerlegeAdresse fills an Adresse that baueAnfrage turns
// into request text, and kopfLaenge finds where a header block ends. leseKopf reads that block
// into an Antwort, including status, redirect target and body framing. StueckDekoder is fed a
// chunked body step by step, and loeseOrtAuf turns a Location value into a new address string of
// the kind zerlegeAdresse checks.
class TestHttp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void adresse_data()
    {
        QTest::addColumn<QString>("adresse");
        QTest::addColumn<int>("pruefung");
        QTest::addColumn<QByteArray>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QByteArray>("hostFeld");
        QTest::addColumn<QByteArray>("pfad");
        // The enum values are stored as plain ints because the column is declared as int;
        // adresse() casts the function result the same way before comparing.
        const int gut = int(AdressPruefung::Gut), prot = int(AdressPruefung::Protokoll),
                  ung = int(AdressPruefung::Ungueltig);
        QTest::newRow("host only") << "http://example.org" << gut << QByteArray("example.org") << 80
                                   << QByteArray("example.org") << QByteArray("/");
        QTest::newRow("host and slash") << "HTTP://example.org/" << gut << QByteArray("example.org") << 80
                                        << QByteArray("example.org") << QByteArray("/");
        QTest::newRow("path and query unchanged, fragment cut")
            << "Http://h/a/b.cgi?x=1&y=%20#f" << gut << QByteArray("h") << 80 << QByteArray("h")
            << QByteArray("/a/b.cgi?x=1&y=%20");
        // hostFeld keeps the port as written, so "h:8080" goes into the Host line unchanged while
        // port holds the parsed number.
        QTest::newRow("port") << "http://h:8080/x" << gut << QByteArray("h") << 8080 << QByteArray("h:8080")
                              << QByteArray("/x");
        // An empty port falls back to 80 for connecting, but hostFeld still reproduces the
        // authority text "h:" exactly as given.
        QTest::newRow("empty port") << "http://h:/x" << gut << QByteArray("h") << 80 << QByteArray("h:")
                                    << QByteArray("/x");
        // For an IPv6 literal, host drops the brackets (the form to connect to), while hostFeld
        // keeps them, with or without a port.
        QTest::newRow("ipv6 with port") << "http://[::1]:81/" << gut << QByteArray("::1") << 81
                                        << QByteArray("[::1]:81") << QByteArray("/");
        QTest::newRow("ipv6 without port") << "http://[::1]/" << gut << QByteArray("::1") << 80
                                           << QByteArray("[::1]") << QByteArray("/");
        // Non-ASCII characters in the path come out percent-encoded as UTF-8 bytes; the query and
        // any existing percent escapes (row above) are left untouched.
        QTest::newRow("umlaut in path") << QString::fromUtf8("http://h/ä") << gut << QByteArray("h") << 80
                                        << QByteArray("h") << QByteArray("/%C3%A4");
        // A non-ASCII host is expected in its ASCII-compatible form in both host and hostFeld,
        // with the port appended only to hostFeld.
        QTest::newRow("umlaut in host") << QString::fromUtf8("http://bücher.de:81/") << gut
                                        << QByteArray("xn--bcher-kva.de") << 81
                                        << QByteArray("xn--bcher-kva.de:81") << QByteArray("/");
        QTest::newRow("fragment cut") << "http://h/a?b=1#teil" << gut << QByteArray("h") << 80 << QByteArray("h")
                                      << QByteArray("/a?b=1");
        // A fragment directly after the port is cut as well, leaving the default path "/".
        QTest::newRow("fragment after host") << "http://h:81#teil" << gut << QByteArray("h") << 81
                                             << QByteArray("h:81") << QByteArray("/");
        // Schemes other than plain http are classed as Protokoll, not Ungueltig, so callers can
        // tell an unsupported scheme from a broken address.
        QTest::newRow("https") << "https://h/" << prot << QByteArray() << 80 << QByteArray() << QByteArray();
        QTest::newRow("ftp") << "ftp://h/" << prot << QByteArray() << 80 << QByteArray() << QByteArray();
        QTest::newRow("empty") << "" << prot << QByteArray() << 80 << QByteArray() << QByteArray();
        QTest::newRow("scheme only") << "http://" << ung << QByteArray() << 80 << QByteArray() << QByteArray();
        QTest::newRow("no host, path") << "http:///x" << ung << QByteArray() << 80 << QByteArray() << QByteArray();
        QTest::newRow("blank in path") << "http://h/a b" << ung << QByteArray() << 80 << QByteArray() << QByteArray();
        // The path is copied into the request line built by baueAnfrage, so control characters
        // such as CR and LF must make the whole address Ungueltig rather than be passed on.
        QTest::newRow("CR LF in path") << "http://h/a\r\nX-Evil: 1" << ung << QByteArray() << 80 << QByteArray()
                                       << QByteArray();
        QTest::newRow("LF in host") << "http://h\n/" << ung << QByteArray() << 80 << QByteArray() << QByteArray();
        // fromLatin1 gets the explicit length 11 so the embedded NUL and the "x" after it stay in
        // the string; a length-less conversion would stop at the NUL.
        QTest::newRow("NUL") << QString::fromLatin1("http://h/\0x", 11) << ung << QByteArray() << 80 << QByteArray()
                             << QByteArray();
        QTest::newRow("tab") << "http://h/\tx" << ung << QByteArray() << 80 << QByteArray() << QByteArray();
        QTest::newRow("DEL") << "http://h/\x7f" << ung << QByteArray() << 80 << QByteArray() << QByteArray();
        // Ports must lie from 1 to 65535: 0 and 65536 are both rejected, not clamped or wrapped.
        QTest::newRow("port 0") << "http://h:0/" << ung << QByteArray() << 80 << QByteArray() << QByteArray();
        QTest::newRow("port too big") << "http://h:65536/" << ung << QByteArray() << 80 << QByteArray() << QByteArray();
        // The port must be decimal digits only, so the letter o in "8o" and a leading plus sign
        // (next row) are both rejected.
        QTest::newRow("port not a number") << "http://h:8o/" << ung << QByteArray() << 80 << QByteArray()
                                           << QByteArray();
        QTest::newRow("port with sign") << "http://h:+80/" << ung << QByteArray() << 80 << QByteArray()
                                        << QByteArray();
        // A port with an empty host in front of it is rejected just as an empty host with a path
        // is.
        QTest::newRow("port only") << "http://:80/" << ung << QByteArray() << 80 << QByteArray() << QByteArray();
        QTest::newRow("open bracket") << "http://[::1/" << ung << QByteArray() << 80 << QByteArray() << QByteArray();
    }

    void adresse()
    {
        QFETCH(QString, adresse);
        QFETCH(int, pruefung);
        Adresse a;
        // zerlegeAdresse returns the check result and fills the Adresse passed by reference.
        QCOMPARE(int(zerlegeAdresse(adresse, a)), pruefung);
        // Only for Gut rows are the split fields compared; for every other result their contents
        // are not checked.
        if (pruefung != int(AdressPruefung::Gut))
            return;
        QTEST(a.host, "host");
        QTEST(int(a.port), "port");
        QTEST(a.hostFeld, "hostFeld");
        QTEST(a.pfad, "pfad");
    }

    void anfrage()
    {
        Adresse a;
        QCOMPARE(zerlegeAdresse(QStringLiteral("http://127.0.0.1:8080/d/x.zip?v=2"), a), AdressPruefung::Gut);
        // The expected request is HTTP/1.0 with a fixed header order and the Host line taken from
        // hostFeld. The text ends after the Host line's CR LF with no empty line, so the header
        // block is not terminated by baueAnfrage's result alone.
        QCOMPARE(baueAnfrage(a),
                 QByteArray("GET /d/x.zip?v=2 HTTP/1.0\r\n"
                            "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, "
                            "application/vnd.ms-powerpoint, application/vnd.ms-excel, application/msword, "
                            "application/x-comet, */*\r\n"
                            "Accept-Language: en\r\n"
                            "Accept-Encoding: identity\r\n"
                            "Cache-Control: no-cache\r\n"
                            "Proxy-Connection: Keep-Alive\r\n"
                            "User-Agent: Kavra Agent 1.0\r\n"
                            "Host: 127.0.0.1:8080\r\n"));
    }

    void kopfEnde_data()
    {
        QTest::addColumn<QByteArray>("daten");
        QTest::addColumn<int>("laenge");
        // kopfLaenge returns -1 when no CR LF CR LF is present, otherwise the count of bytes up to
        // and including it.
        QTest::newRow("empty") << QByteArray() << -1;
        QTest::newRow("only the end") << QByteArray("\r\n\r\n") << 4;
        // "HTTP/1.0 200 OK" is 15 bytes, plus the 4-byte terminator gives 19; the second
        // terminator after the body is ignored because the first one wins.
        QTest::newRow("header then body") << QByteArray("HTTP/1.0 200 OK\r\n\r\nbody\r\n\r\n") << 19;
        // Bare LF line ends do not count as a header end.
        QTest::newRow("LF only") << QByteArray("HTTP/1.0 200 OK\n\nbody") << -1;
        QTest::newRow("cut in the end") << QByteArray("HTTP/1.0 200 OK\r\n\r") << -1;
        // "\r\n\r" followed by "b" is a near miss; the search must still find the real terminator,
        // which ends at byte 9 (1 + 2 + 1 + 1 + 4).
        QTest::newRow("three of four") << QByteArray("a\r\n\rb\r\n\r\n") << 9;
    }

    void kopfEnde()
    {
        QFETCH(QByteArray, daten);
        QTEST(int(kopfLaenge(daten)), "laenge");
    }

    void kopf_data()
    {
        QTest::addColumn<QByteArray>("kopf");
        QTest::addColumn<bool>("gueltig");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("erfolg");
        QTest::addColumn<bool>("umleitung");
        QTest::addColumn<QByteArray>("ort");
        // Rows expecting no Content-Length hold -1 here; kopf() turns that into the expected value
        // of hatLaenge.
        QTest::addColumn<qint64>("laenge");  // -1: none
        QTest::newRow("200 with length") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 1234\r\n\r\n") << true
                                         << 200 << true << false << QByteArray() << qint64(1234);
        // The field name is matched without regard to case, and the value may follow the colon
        // without a blank.
        QTest::newRow("length in any case, no blank")
            << QByteArray("HTTP/1.0 200 OK\r\ncontent-LENGTH:77\r\n\r\n") << true << 200 << true << false
            << QByteArray() << qint64(77);
        // A length is taken only when the whole value is digits; trailing text, a non-number, a
        // minus sign or an overflowing value leave hatLaenge false.
        QTest::newRow("length with trailing text")
            << QByteArray("HTTP/1.0 200 OK\r\nContent-Length: 12abc\r\n\r\n") << true << 200 << true << false
            << QByteArray() << qint64(-1);
        QTest::newRow("length not a number") << QByteArray("HTTP/1.0 200 OK\r\nContent-Length: x\r\n\r\n") << true
                                             << 200 << true << false << QByteArray() << qint64(-1);
        QTest::newRow("negative length") << QByteArray("HTTP/1.0 200 OK\r\nContent-Length: -5\r\n\r\n") << true
                                         << 200 << true << false << QByteArray() << qint64(-1);
        QTest::newRow("huge length") << QByteArray("HTTP/1.0 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\n")
                                     << true << 200 << true << false << QByteArray() << qint64(-1);
        // Two Content-Length fields with different values give no length at all rather than the
        // first or the last.
        QTest::newRow("two differing lengths are none")
            << QByteArray("HTTP/1.0 200 OK\r\nContent-Length: 3\r\nContent-Length: 9\r\n\r\n") << true << 200 << true
            << false << QByteArray() << qint64(-1);
        // The reason phrase is optional; a status code followed directly by CR LF is valid.
        QTest::newRow("204 no reason") << QByteArray("HTTP/1.0 204\r\n\r\n") << true << 204 << true << false
                                       << QByteArray() << qint64(-1);
        // A lower-case "location" is matched, and the value is trimmed of the blanks on both
        // sides.
        QTest::newRow("302 Found mixed case")
            << QByteArray("HTTP/1.0 302 Found\r\nlocation:   http://h/neu  \r\n\r\n") << true << 302 << false << true
            << QByteArray("http://h/neu") << qint64(-1);
        QTest::newRow("301") << QByteArray("HTTP/1.1 301 Moved\r\nLocation: /a\r\n\r\n") << true << 301 << false
                             << true << QByteArray("/a") << qint64(-1);
        QTest::newRow("303") << QByteArray("HTTP/1.1 303 See Other\r\nLocation: a\r\n\r\n") << true << 303 << false
                             << true << QByteArray("a") << qint64(-1);
        QTest::newRow("307") << QByteArray("HTTP/1.1 307 Temporary\r\nLocation: a\r\n\r\n") << true << 307 << false
                             << true << QByteArray("a") << qint64(-1);
        // 304 stores the Location value in ort, yet umleitung() is false for it, so the combined
        // check in kopf() expects no redirect.
        QTest::newRow("304 is no redirect") << QByteArray("HTTP/1.1 304 Not Modified\r\nLocation: a\r\n\r\n") << true
                                            << 304 << false << false << QByteArray("a") << qint64(-1);
        QTest::newRow("404") << QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\n") << true << 404
                             << false << false << QByteArray() << qint64(9);
        QTest::newRow("500") << QByteArray("HTTP/1.0 500 Internal Server Error\r\n\r\n") << true << 500 << false
                             << false << QByteArray() << qint64(-1);
        // Without an "HTTP/" status line the answer is invalid and the status stays 0, even if
        // status-like text appears later.
        QTest::newRow("body text only") << QByteArray("<html>302 FOUND</html>\r\n\r\n") << false << 0 << false
                                        << false << QByteArray() << qint64(-1);
        // The status code must be exactly three digits followed by a blank or the line end; a
        // two-digit code, a code glued to the reason, and 099 (below 100) are all invalid.
        QTest::newRow("two-digit status") << QByteArray("HTTP/1.0 20 OK\r\n\r\n") << false << 0 << false << false
                                          << QByteArray() << qint64(-1);
        QTest::newRow("status glued to reason") << QByteArray("HTTP/1.0 200OK\r\n\r\n") << false << 0 << false
                                                << false << QByteArray() << qint64(-1);
        QTest::newRow("status 099") << QByteArray("HTTP/1.0 099 x\r\n\r\n") << false << 0 << false << false
                                    << QByteArray() << qint64(-1);
        // A field line without a colon is skipped, and parsing goes on with the next line.
        QTest::newRow("field without colon skipped")
            << QByteArray("HTTP/1.0 200 OK\r\nLocation\r\nContent-Length: 4\r\n\r\n") << true << 200 << true << false
            << QByteArray() << qint64(4);
        // The field name must match whole, so "X-Location" is not taken as Location.
        QTest::newRow("location in a longer name")
            << QByteArray("HTTP/1.0 302 Found\r\nX-Location: http://x/\r\n\r\n") << true << 302 << false << false
            << QByteArray() << qint64(-1);
    }

    void kopf()
    {
        QFETCH(QByteArray, kopf);
        QFETCH(bool, umleitung);
        QFETCH(QByteArray, ort);
        QFETCH(qint64, laenge);
        // leseKopf gets the whole header block including the empty line that ends it.
        const Antwort a = leseKopf(kopf);
        QTEST(a.gueltig, "gueltig");
        QTEST(a.status, "status");
        QTEST(a.erfolgreich(), "erfolg");
        // A redirect counts only when the status is a redirect and a Location was found, so the
        // two are compared together.
        QCOMPARE(a.umleitung() && a.hatOrt, umleitung);
        QCOMPARE(a.ort, ort);
        QCOMPARE(a.hatLaenge, laenge >= 0);
        if (laenge >= 0)
            QCOMPARE(a.laenge, laenge);
        // statusZeile is expected to be the first line without its CR LF, checked for invalid rows
        // too.
        QCOMPARE(a.statusZeile, kopf.left(kopf.indexOf("\r\n")));
    }

    // How the body is framed: the length to store, a length that makes the
    // answer malformed, a chunked body, a coding that cannot be read.
    void rahmen_data()
    {
        QTest::addColumn<QByteArray>("felder");
        QTest::addColumn<qint64>("laenge");  // -1: none
        QTest::addColumn<bool>("fehlerhaft");
        QTest::addColumn<bool>("stueckweise");
        QTest::addColumn<bool>("fremd");
        QTest::newRow("length") << QByteArray("Content-Length: 100") << qint64(100) << false << false << false;
        // The largest accepted length is 2^62 exactly; one more is already flagged as faulty, as
        // is any larger value.
        QTest::newRow("length 2^62") << QByteArray("Content-Length: 4611686018427387904") << qint64(4611686018427387904LL)
                                     << false << false << false;
        QTest::newRow("length beyond 2^62") << QByteArray("Content-Length: 4611686018427387905") << qint64(-1) << true
                                            << false << false;
        QTest::newRow("length 2^64") << QByteArray("Content-Length: 18446744073709551616") << qint64(-1) << true
                                     << false << false;
        // Negative, signed, empty and trailing-text values all give no length and set
        // laengeFehlerhaft.
        QTest::newRow("negative") << QByteArray("Content-Length: -5") << qint64(-1) << true << false << false;
        QTest::newRow("plus sign") << QByteArray("Content-Length: +5") << qint64(-1) << true << false << false;
        QTest::newRow("empty") << QByteArray("Content-Length:") << qint64(-1) << true << false << false;
        QTest::newRow("trailing text") << QByteArray("Content-Length: 12abc") << qint64(-1) << true << false << false;
        QTest::newRow("two differing") << QByteArray("Content-Length: 3\r\nContent-Length: 9") << qint64(-1) << true
                                       << false << false;
        // Repeated fields with equal values, either on separate lines or as a comma list, collapse
        // to one length; differing entries in a list are faulty.
        QTest::newRow("two equal") << QByteArray("Content-Length: 9\r\ncontent-length: 9") << qint64(9) << false
                                   << false << false;
        QTest::newRow("list of equal") << QByteArray("Content-Length: 9, 9") << qint64(9) << false << false << false;
        QTest::newRow("list of differing") << QByteArray("Content-Length: 9,8") << qint64(-1) << true << false
                                           << false;
        QTest::newRow("chunked") << QByteArray("Transfer-Encoding: chunked") << qint64(-1) << false << true << false;
        // The coding is matched without regard to case and with surrounding blanks trimmed; a
        // Content-Length given alongside is still stored, so both stueckweise and the length are
        // reported.
        QTest::newRow("chunked any case with length")
            << QByteArray("transfer-encoding:  CHUNKED \r\nContent-Length: 5") << qint64(5) << false << true << false;
        // Any coding other than one single chunked, including chunked after gzip or chunked given
        // twice, sets fremdeKodierung and leaves stueckweise false.
        QTest::newRow("gzip") << QByteArray("Transfer-Encoding: gzip") << qint64(-1) << false << false << true;
        QTest::newRow("gzip then chunked") << QByteArray("Transfer-Encoding: gzip, chunked") << qint64(-1) << false
                                           << false << true;
        QTest::newRow("chunked twice") << QByteArray("Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked")
                                       << qint64(-1) << false << false << true;
    }

    void rahmen()
    {
        QFETCH(QByteArray, felder);
        QFETCH(qint64, laenge);
        // Each row's fields are wrapped in a fixed 200 status line and the closing empty line, so
        // only the framing fields differ between rows.
        const Antwort a = leseKopf("HTTP/1.1 200 OK\r\n" + felder + "\r\n\r\n");
        QCOMPARE(a.hatLaenge, laenge >= 0);
        if (laenge >= 0)
            QCOMPARE(a.laenge, laenge);
        QTEST(a.laengeFehlerhaft, "fehlerhaft");
        QTEST(a.stueckweise, "stueckweise");
        QTEST(a.fremdeKodierung, "fremd");
    }

    // A chunked body fed whole and byte by byte gives the same body and end.
    void stuecke_data()
    {
        QTest::addColumn<QByteArray>("eingabe");
        QTest::addColumn<QByteArray>("koerper");
        // The expected state is kept as an int so the enum can live in a data column.
        QTest::addColumn<int>("stand");  // StueckDekoder::Stand
        // uebrig counts the input bytes the decoder had not taken when it stopped, either at the
        // end of the body or at an error.
        QTest::addColumn<int>("uebrig"); // bytes after the end not consumed
        const int weiter = int(StueckDekoder::Stand::Weiter), fertig = int(StueckDekoder::Stand::Fertig),
                  fehler = int(StueckDekoder::Stand::Fehler);
        QTest::newRow("two chunks") << QByteArray("5\r\nHallo\r\n6\r\n Welt!\r\n0\r\n\r\n") << QByteArray("Hallo Welt!")
                                    << fertig << 0;
        // Hex digits in either case, a chunk extension after ";", blanks after the size, and bare
        // LF line ends are all accepted.
        QTest::newRow("hex any case, extension, LF only")
            << QByteArray("a;name=wert\n0123456789\nA \r\nabcdefghij\r\n0\n\n") << QByteArray("0123456789abcdefghij")
            << fertig << 0;
        // Trailer fields after the zero chunk are consumed but add nothing to the body; the 4
        // bytes of "REST" stay unconsumed.
        QTest::newRow("trailer fields") << QByteArray("3\r\nabc\r\n0\r\nX-Pruef: 1\r\nX-Zwei: 2\r\n\r\nREST")
                                        << QByteArray("abc") << fertig << 4;
        // The 7 data bytes are taken by count, not scanned, so the "0\r\n\r\n" inside them is
        // body, not the end marker.
        QTest::newRow("chunk markers in the data stay data")
            << QByteArray("7\r\n0\r\n\r\nab\r\n0\r\n\r\n") << QByteArray("0\r\n\r\nab") << fertig << 0;
        QTest::newRow("not yet ended") << QByteArray("5\r\nHal") << QByteArray("Hal") << weiter << 0;
        // The empty size line is consumed (2 bytes) before the error, leaving the 3 bytes of
        // "abc"; the same holds for a non-hex or negative size.
        QTest::newRow("no size") << QByteArray("\r\nabc") << QByteArray() << fehler << 3;
        QTest::newRow("size not hex") << QByteArray("g\r\nabc") << QByteArray() << fehler << 3;
        QTest::newRow("negative size") << QByteArray("-1\r\nabc") << QByteArray() << fehler << 3;
        // A size above 2^62 fails once its line is read, with all 19 bytes consumed.
        QTest::newRow("size beyond 2^62") << QByteArray("10000000000000000\r\n") << QByteArray() << fehler << 0;
        // After the 3 data bytes the decoder reads the line "d\r\n" where an empty line belongs
        // and fails; 9 bytes are consumed and the 5 of "0\r\n\r\n" remain.
        QTest::newRow("data longer than its size")
            << QByteArray("3\r\nabcd\r\n0\r\n\r\n") << QByteArray("abc") << fehler << 5;
        // A size line longer than StueckZeileGrenze fails even though it is well formed, with the
        // whole input consumed.
        QTest::newRow("size line too long") << QByteArray("1;" + QByteArray(StueckZeileGrenze, 'x') + "\r\n")
                                            << QByteArray() << fehler << 0;
        // Trailer text longer than KopfGrenze fails before the closing CR LF, leaving its 2 bytes.
        QTest::newRow("trailer beyond the header cap")
            << QByteArray("0\r\nX: " + QByteArray(KopfGrenze, 'x') + "\r\n\r\n") << QByteArray() << fehler << 2;
    }

    void stuecke()
    {
        QFETCH(QByteArray, eingabe);
        QFETCH(QByteArray, koerper);
        QFETCH(int, stand);
        QFETCH(int, uebrig);
        // Each row is fed three ways: whole, one byte at a time and three bytes at a time, and all
        // must give the same body.
        for (const qsizetype stueck : {eingabe.size(), qsizetype(1), qsizetype(3)}) {
            StueckDekoder d;
            QByteArray aus;
            qsizetype pos = 0;
            // Feeding stops once the decoder leaves Weiter, so bytes after the end or an error
            // stay counted in pos's remainder.
            while (pos < eingabe.size() && d.stand() == StueckDekoder::Stand::Weiter) {
                QByteArrayView ein = QByteArrayView(eingabe).sliced(pos, qMin(stueck, eingabe.size() - pos));
                while (!ein.isEmpty() && d.stand() == StueckDekoder::Stand::Weiter) {
                    QByteArrayView nutz;
                    // schritt returns how many bytes it consumed and sets nutz to the body bytes
                    // from this step; it must take at least one byte, or this loop would never
                    // end.
                    const qsizetype n = d.schritt(ein, nutz);
                    QVERIFY(n > 0 && n <= ein.size());
                    // nutz is copied out at once, so the result does not depend on it staying
                    // valid after the next step.
                    aus += nutz.toByteArray();
                    ein = ein.sliced(n);
                    pos += n;
                }
            }
            QCOMPARE(aus, koerper);
            QCOMPARE(int(d.stand()), stand);
            // The remaining count is checked only when decoding did not fail or the input came in
            // one piece; for failing rows fed in small pieces, only body and state are compared.
            if (stand != int(StueckDekoder::Stand::Fehler) || stueck == eingabe.size())
                QCOMPARE(int(eingabe.size() - pos), uebrig);
        }
    }

    void ort_data()
    {
        QTest::addColumn<QString>("basis");
        QTest::addColumn<QByteArray>("ort");
        QTest::addColumn<QString>("ergebnis");
        // The base has a port, a three-level path and a query, so each row shows which of these
        // parts the Location keeps or replaces.
        const QString b = QStringLiteral("http://h:81/a/b/c.txt?q=1");
        QTest::newRow("absolute") << b << QByteArray("http://x/y") << "http://x/y";
        // An absolute Location is returned as given, scheme case included, even for a scheme other
        // than http.
        QTest::newRow("absolute https") << b << QByteArray("HTTPS://x/y") << "HTTPS://x/y";
        // A Location starting with "//" takes only the scheme from the base and replaces host,
        // port and path.
        QTest::newRow("scheme-relative") << b << QByteArray("//x:8/y") << "http://x:8/y";
        QTest::newRow("path") << b << QByteArray("/neu?z=2") << "http://h:81/neu?z=2";
        QTest::newRow("relative") << b << QByteArray("d.txt") << "http://h:81/a/b/d.txt";
        QTest::newRow("dot dot") << b << QByteArray("../d.txt") << "http://h:81/a/d.txt";
        // Surplus ".." segments stop at the root instead of going above it.
        QTest::newRow("too many dot dots") << b << QByteArray("../../../../d") << "http://h:81/d";
        QTest::newRow("dot") << b << QByteArray("./") << "http://h:81/a/b/";
        // A query-only Location keeps the base path and replaces the query.
        QTest::newRow("query only") << b << QByteArray("?n=3") << "http://h:81/a/b/c.txt?n=3";
        // An empty Location gives the base back without its query.
        QTest::newRow("empty") << b << QByteArray("") << "http://h:81/a/b/c.txt";
        // A base without a path acts like one with "/", so a relative name lands directly below
        // the root.
        QTest::newRow("base without path") << "http://h" << QByteArray("x") << "http://h/x";
        // A colon after "./" is part of a path segment, not the end of a scheme.
        QTest::newRow("colon in path is no scheme") << b << QByteArray("./a:b") << "http://h:81/a/b/a:b";
        // The blank is not encoded here, so zerlegeAdresse can still reject the result (see the
        // "blank in path" row).
        QTest::newRow("blank stays for the check") << b << QByteArray("a b") << "http://h:81/a/b/a b";
        QTest::newRow("raw UTF-8 path") << b << QByteArray("/\xC3\xBC.txt") << "http://h:81/%C3%BC.txt";
        // Raw UTF-8 bytes in path and query are percent-encoded byte for byte, while those in the
        // host come back as the decoded character, left for zerlegeAdresse to convert.
        QTest::newRow("raw UTF-8 absolute")
            << b << QByteArray("http://x\xC3\xA9.de/\xC3\xBC?\xC3\xA4") << QStringLiteral("http://x\u00E9.de/%C3%BC?%C3%A4");
        // A byte that is not valid UTF-8 is still percent-encoded as the single byte.
        QTest::newRow("raw Latin-1 byte") << b << QByteArray("d\xFC") << "http://h:81/a/b/d%FC";
    }

    void ort()
    {
        QFETCH(QString, basis);
        QFETCH(QByteArray, ort);
        // loeseOrtAuf takes the base as text and the Location as raw header bytes and returns the
        // resolved address as text.
        QTEST(loeseOrtAuf(basis, ort), "ergebnis");
    }
};

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication; the moc include is needed because
// Q_OBJECT is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestHttp)
#include "tst_http.moc"
