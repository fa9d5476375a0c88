// The HTTP pieces without sockets: address check and split, request text,
// header end, status and fields, redirect resolution.

#include "http_p.h"

#include <QtTest>

using namespace Vindrel::Http;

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
        const int gut = int(AdressPruefung::Gut), prot = int(AdressPruefung::Protokoll),
                  ung = int(AdressPruefung::Ungueltig);
        QTest::newRow("host only") << "http://example.org" << gut << QByteArray("example.org") << 80
                                   << QByteArray("example.org") << QByteArray("/");
        QTest::newRow("host and slash") << "HTTP://example.org/" << gut << QByteArray("example.org") << 80
                                        << QByteArray("example.org") << QByteArray("/");
        QTest::newRow("path and query unchanged")
            << "Http://h/a/b.cgi?x=1&y=%20#f" << gut << QByteArray("h") << 80 << QByteArray("h")
            << QByteArray("/a/b.cgi?x=1&y=%20#f");
        QTest::newRow("port") << "http://h:8080/x" << gut << QByteArray("h") << 8080 << QByteArray("h:8080")
                              << QByteArray("/x");
        QTest::newRow("empty port") << "http://h:/x" << gut << QByteArray("h") << 80 << QByteArray("h:")
                                    << QByteArray("/x");
        QTest::newRow("ipv6 with port") << "http://[::1]:81/" << gut << QByteArray("::1") << 81
                                        << QByteArray("[::1]:81") << QByteArray("/");
        QTest::newRow("ipv6 without port") << "http://[::1]/" << gut << QByteArray("::1") << 80
                                           << QByteArray("[::1]") << QByteArray("/");
        QTest::newRow("umlaut in path") << QString::fromUtf8("http://h/ä") << gut << QByteArray("h") << 80
                                        << QByteArray("h") << QByteArray("/%C3%A4");
        QTest::newRow("umlaut in host") << QString::fromUtf8("http://bücher.de:81/") << gut
                                        << QByteArray("xn--bcher-kva.de") << 81
                                        << QByteArray("xn--bcher-kva.de:81") << QByteArray("/");
        QTest::newRow("https") << "https://h/" << prot << QByteArray() << 80 << QByteArray() << QByteArray();
        QTest::newRow("ftp") << "ftp://h/" << prot << QByteArray() << 80 << QByteArray() << QByteArray();
        QTest::newRow("empty") << "" << prot << QByteArray() << 80 << QByteArray() << QByteArray();
        QTest::newRow("scheme only") << "http://" << ung << QByteArray() << 80 << QByteArray() << QByteArray();
        QTest::newRow("no host, path") << "http:///x" << ung << QByteArray() << 80 << QByteArray() << QByteArray();
        QTest::newRow("blank in path") << "http://h/a b" << ung << QByteArray() << 80 << QByteArray() << QByteArray();
        QTest::newRow("CR LF in path") << "http://h/a\r\nX-Evil: 1" << ung << QByteArray() << 80 << QByteArray()
                                       << QByteArray();
        QTest::newRow("LF in host") << "http://h\n/" << ung << QByteArray() << 80 << QByteArray() << QByteArray();
        QTest::newRow("NUL") << QString::fromLatin1("http://h/\0x", 11) << ung << QByteArray() << 80 << QByteArray()
                             << QByteArray();
        QTest::newRow("tab") << "http://h/\tx" << ung << QByteArray() << 80 << QByteArray() << QByteArray();
        QTest::newRow("DEL") << "http://h/\x7f" << ung << QByteArray() << 80 << QByteArray() << QByteArray();
        QTest::newRow("port 0") << "http://h:0/" << ung << QByteArray() << 80 << QByteArray() << QByteArray();
        QTest::newRow("port too big") << "http://h:65536/" << ung << QByteArray() << 80 << QByteArray() << QByteArray();
        QTest::newRow("port not a number") << "http://h:8o/" << ung << QByteArray() << 80 << QByteArray()
                                           << QByteArray();
        QTest::newRow("port with sign") << "http://h:+80/" << ung << QByteArray() << 80 << QByteArray()
                                        << QByteArray();
        QTest::newRow("port only") << "http://:80/" << ung << QByteArray() << 80 << QByteArray() << QByteArray();
        QTest::newRow("open bracket") << "http://[::1/" << ung << QByteArray() << 80 << QByteArray() << QByteArray();
    }

    void adresse()
    {
        QFETCH(QString, adresse);
        QFETCH(int, pruefung);
        Adresse a;
        QCOMPARE(int(zerlegeAdresse(adresse, a)), pruefung);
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
        QCOMPARE(baueAnfrage(a),
                 QByteArray("GET /d/x.zip?v=2 HTTP/1.0\r\n"
                            "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, "
                            "application/vnd.ms-powerpoint, application/vnd.ms-excel, application/msword, "
                            "application/x-comet, */*\r\n"
                            "Accept-Language: en\r\n"
                            "Accept-Encoding: gzip , deflate\r\n"
                            "Cache-Control: no-cache\r\n"
                            "Proxy-Connection: Keep-Alive\r\n"
                            "User-Agent: Kavra Agent 1.0\r\n"
                            "Host: 127.0.0.1:8080\r\n"));
    }

    void kopfEnde_data()
    {
        QTest::addColumn<QByteArray>("daten");
        QTest::addColumn<int>("laenge");
        QTest::newRow("empty") << QByteArray() << -1;
        QTest::newRow("only the end") << QByteArray("\r\n\r\n") << 4;
        QTest::newRow("header then body") << QByteArray("HTTP/1.0 200 OK\r\n\r\nbody\r\n\r\n") << 19;
        QTest::newRow("LF only") << QByteArray("HTTP/1.0 200 OK\n\nbody") << -1;
        QTest::newRow("cut in the end") << QByteArray("HTTP/1.0 200 OK\r\n\r") << -1;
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
        QTest::addColumn<qint64>("laenge");  // -1: none
        QTest::newRow("200 with length") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 1234\r\n\r\n") << true
                                         << 200 << true << false << QByteArray() << qint64(1234);
        QTest::newRow("length in any case, no blank")
            << QByteArray("HTTP/1.0 200 OK\r\ncontent-LENGTH:77\r\n\r\n") << true << 200 << true << false
            << QByteArray() << qint64(77);
        QTest::newRow("length with trailing text")
            << QByteArray("HTTP/1.0 200 OK\r\nContent-Length: 12abc\r\n\r\n") << true << 200 << true << false
            << QByteArray() << qint64(12);
        QTest::newRow("length not a number") << QByteArray("HTTP/1.0 200 OK\r\nContent-Length: x\r\n\r\n") << true
                                             << 200 << true << false << QByteArray() << qint64(-1);
        QTest::newRow("negative length") << QByteArray("HTTP/1.0 200 OK\r\nContent-Length: -5\r\n\r\n") << true
                                         << 200 << true << false << QByteArray() << qint64(-1);
        QTest::newRow("huge length") << QByteArray("HTTP/1.0 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\n")
                                     << true << 200 << true << false << QByteArray() << qint64(-1);
        QTest::newRow("first length counts")
            << QByteArray("HTTP/1.0 200 OK\r\nContent-Length: 3\r\nContent-Length: 9\r\n\r\n") << true << 200 << true
            << false << QByteArray() << qint64(3);
        QTest::newRow("204 no reason") << QByteArray("HTTP/1.0 204\r\n\r\n") << true << 204 << true << false
                                       << QByteArray() << qint64(-1);
        QTest::newRow("302 Found mixed case")
            << QByteArray("HTTP/1.0 302 Found\r\nlocation:   http://h/neu  \r\n\r\n") << true << 302 << false << true
            << QByteArray("http://h/neu") << qint64(-1);
        QTest::newRow("301") << QByteArray("HTTP/1.1 301 Moved\r\nLocation: /a\r\n\r\n") << true << 301 << false
                             << true << QByteArray("/a") << qint64(-1);
        QTest::newRow("303") << QByteArray("HTTP/1.1 303 See Other\r\nLocation: a\r\n\r\n") << true << 303 << false
                             << true << QByteArray("a") << qint64(-1);
        QTest::newRow("307") << QByteArray("HTTP/1.1 307 Temporary\r\nLocation: a\r\n\r\n") << true << 307 << false
                             << true << QByteArray("a") << qint64(-1);
        QTest::newRow("304 is no redirect") << QByteArray("HTTP/1.1 304 Not Modified\r\nLocation: a\r\n\r\n") << true
                                            << 304 << false << false << QByteArray("a") << qint64(-1);
        QTest::newRow("404") << QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\n") << true << 404
                             << false << false << QByteArray() << qint64(9);
        QTest::newRow("500") << QByteArray("HTTP/1.0 500 Internal Server Error\r\n\r\n") << true << 500 << false
                             << false << QByteArray() << qint64(-1);
        QTest::newRow("body text only") << QByteArray("<html>302 FOUND</html>\r\n\r\n") << false << 0 << false
                                        << false << QByteArray() << qint64(-1);
        QTest::newRow("two-digit status") << QByteArray("HTTP/1.0 20 OK\r\n\r\n") << false << 0 << false << false
                                          << QByteArray() << qint64(-1);
        QTest::newRow("status glued to reason") << QByteArray("HTTP/1.0 200OK\r\n\r\n") << false << 0 << false
                                                << false << QByteArray() << qint64(-1);
        QTest::newRow("status 099") << QByteArray("HTTP/1.0 099 x\r\n\r\n") << false << 0 << false << false
                                    << QByteArray() << qint64(-1);
        QTest::newRow("field without colon skipped")
            << QByteArray("HTTP/1.0 200 OK\r\nLocation\r\nContent-Length: 4\r\n\r\n") << true << 200 << true << false
            << QByteArray() << qint64(4);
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
        const Antwort a = leseKopf(kopf);
        QTEST(a.gueltig, "gueltig");
        QTEST(a.status, "status");
        QTEST(a.erfolgreich(), "erfolg");
        QCOMPARE(a.umleitung() && a.hatOrt, umleitung);
        QCOMPARE(a.ort, ort);
        QCOMPARE(a.hatLaenge, laenge >= 0);
        if (laenge >= 0)
            QCOMPARE(a.laenge, laenge);
        QCOMPARE(a.statusZeile, kopf.left(kopf.indexOf("\r\n")));
    }

    void ort_data()
    {
        QTest::addColumn<QString>("basis");
        QTest::addColumn<QByteArray>("ort");
        QTest::addColumn<QString>("ergebnis");
        const QString b = QStringLiteral("http://h:81/a/b/c.txt?q=1");
        QTest::newRow("absolute") << b << QByteArray("http://x/y") << "http://x/y";
        QTest::newRow("absolute https") << b << QByteArray("HTTPS://x/y") << "HTTPS://x/y";
        QTest::newRow("scheme-relative") << b << QByteArray("//x:8/y") << "http://x:8/y";
        QTest::newRow("path") << b << QByteArray("/neu?z=2") << "http://h:81/neu?z=2";
        QTest::newRow("relative") << b << QByteArray("d.txt") << "http://h:81/a/b/d.txt";
        QTest::newRow("dot dot") << b << QByteArray("../d.txt") << "http://h:81/a/d.txt";
        QTest::newRow("too many dot dots") << b << QByteArray("../../../../d") << "http://h:81/d";
        QTest::newRow("dot") << b << QByteArray("./") << "http://h:81/a/b/";
        QTest::newRow("query only") << b << QByteArray("?n=3") << "http://h:81/a/b/c.txt?n=3";
        QTest::newRow("empty") << b << QByteArray("") << "http://h:81/a/b/c.txt";
        QTest::newRow("base without path") << "http://h" << QByteArray("x") << "http://h/x";
        QTest::newRow("colon in path is no scheme") << b << QByteArray("./a:b") << "http://h:81/a/b/a:b";
        QTest::newRow("blank stays for the check") << b << QByteArray("a b") << "http://h:81/a/b/a b";
    }

    void ort()
    {
        QFETCH(QString, basis);
        QFETCH(QByteArray, ort);
        QTEST(loeseOrtAuf(basis, ort), "ergebnis");
    }
};

QTEST_GUILESS_MAIN(TestHttp)
#include "tst_http.moc"
