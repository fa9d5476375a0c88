// The engine layer on a PostgreSQL server: connection strings, cursors with
// the file's key rules and widths, snapshots, remembered seeks kept in step
// by notifications, and a server that goes away and comes back.

#include "lexaro/store/schema.h"
#include "platform/datenbank/server.h"
#include "pgcluster.h"

#include <QTest>
#include <csignal>
#include <sys/types.h>

using namespace Datenbank;

namespace {

// Adds a row of table Texte.
void neueZeile(Datei &db, const QString &gruppe, const QString &id, const QVariant &text)
{
    auto rs = db.OpenRecordset(QStringLiteral("Texte"));
    rs->AddNew();
    rs->Fields(QStringLiteral("Gruppe")).SetzeWert(gruppe);
    rs->Fields(QStringLiteral("ID")).SetzeWert(id);
    rs->Fields(QStringLiteral("Text_1")).SetzeWert(text);
    rs->Update();
}

// Seeks (gruppe, id) and gives Text_1, or "<keine>" when there is no row.
QString suche(TabellenCursor &rs, const QString &gruppe, const QString &id)
{
    rs.Seek(QStringLiteral("="), {gruppe, id});
    return rs.NoMatch() ? QStringLiteral("<keine>") : rs.Fields(QStringLiteral("Text_1")).Wert().toString();
}

} // namespace

class TstServerDatenbank : public QObject
{
    Q_OBJECT

    PgCluster m_cluster;

    // A new database with the language file's tables.
    std::unique_ptr<Datei> neueDatenbank(QString *verbindung = nullptr)
    {
        const QString v = m_cluster.neueDatenbank();
        if (v.isEmpty())
            qFatal("%s", qPrintable(m_cluster.fehler()));
        auto db = Server::Verbinde(v);
        QString grund;
        if (!Lexaro::Schema::legeAn(*db, &grund))
            qFatal("schema: %s", qPrintable(grund));
        if (verbindung)
            *verbindung = v;
        return db;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_cluster.start(), qPrintable(m_cluster.fehler()));
    }
    void cleanupTestCase() { m_cluster.stoppe(); }

    void ohnePasswort_data()
    {
        QTest::addColumn<QString>("verbindung");
        QTest::addColumn<QString>("erwartet");
        QTest::addColumn<bool>("entfernt");
        QTest::newRow("keys") << "host=db dbname=sprache" << "host='db' dbname='sprache'" << false;
        QTest::newRow("password key") << "host=db password=geheim dbname=x" << "host='db' dbname='x'" << true;
        QTest::newRow("quoted password") << "password='ge heim' host=db" << "host='db'" << true;
        QTest::newRow("address with password") << "postgresql://anna:geheim@db/sprache"
                                               << "user='anna' host='db' dbname='sprache'" << true;
        QTest::newRow("quote in a value") << "dbname='o\\'brien'" << "dbname='o\\'brien'" << false;
        QTest::newRow("malformed") << "host=db password" << "" << false;
    }
    void ohnePasswort()
    {
        QFETCH(QString, verbindung);
        QFETCH(QString, erwartet);
        QFETCH(bool, entfernt);
        bool warDa = !entfernt;
        // The pairs in any order.
        auto paare = [](const QString &text) {
            QStringList liste = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            liste.sort();
            return liste;
        };
        QCOMPARE(paare(Server::OhnePasswort(verbindung, &warDa)), paare(erwartet));
        QCOMPARE(warDa, entfernt);
        QVERIFY(!Server::OhnePasswort(verbindung).contains(QLatin1String("geheim")));
    }

    // A server over the network must prove who it is, unless the string or
    // PGSSLMODE chooses otherwise; this machine needs no certificate.
    void verbindungsparameter_data()
    {
        QTest::addColumn<QString>("verbindung");
        QTest::addColumn<QByteArray>("umgebung");   // PGSSLMODE, empty: unset
        QTest::addColumn<QByteArray>("sslmode");    // empty: libpq's own default
        QTest::newRow("remote host") << "host=db.example.org dbname=x" << QByteArray() << QByteArray("verify-full");
        QTest::newRow("remote address") << "postgresql://anna:geheim@db.example.org/x" << QByteArray()
                                        << QByteArray("verify-full");
        QTest::newRow("remote hostaddr") << "host=localhost hostaddr=192.0.2.7" << QByteArray()
                                         << QByteArray("verify-full");
        QTest::newRow("one remote of two") << "host=localhost,db.example.org" << QByteArray()
                                           << QByteArray("verify-full");
        QTest::newRow("chosen in the string") << "host=db.example.org sslmode=require" << QByteArray()
                                              << QByteArray("require");
        QTest::newRow("chosen in the environment") << "host=db.example.org" << QByteArray("disable") << QByteArray();
        QTest::newRow("socket folder") << "host=/run/postgresql dbname=x" << QByteArray() << QByteArray();
        QTest::newRow("localhost") << "host=localhost" << QByteArray() << QByteArray();
        QTest::newRow("loopback address") << "hostaddr=127.0.0.1 host=db.example.org" << QByteArray() << QByteArray();
        QTest::newRow("IPv6 loopback") << "host=::1" << QByteArray() << QByteArray();
        QTest::newRow("no host") << "dbname=x" << QByteArray() << QByteArray();
        // Decided on addresses, never on how a name begins.
        QTest::newRow("name beginning 127.") << "host=127.attacker.example" << QByteArray()
                                             << QByteArray("verify-full");
        QTest::newRow("hostaddr beginning 127. as a name") << "host=db hostaddr=127.evil"
                                                           << QByteArray() << QByteArray("verify-full");
        QTest::newRow("name beginning localhost") << "host=localhost.attacker.example" << QByteArray()
                                                  << QByteArray("verify-full");
        QTest::newRow("other loopback address") << "host=127.8.9.10" << QByteArray() << QByteArray();
        QTest::newRow("LOCALHOST") << "host=LOCALHOST" << QByteArray() << QByteArray();
        QTest::newRow("IPv4 in IPv6 loopback") << "host=::ffff:127.0.0.1" << QByteArray() << QByteArray();
        QTest::newRow("IPv6 other") << "host=2001:db8::1" << QByteArray() << QByteArray("verify-full");
    }
    void verbindungsparameter()
    {
        QFETCH(QString, verbindung);
        QFETCH(QByteArray, umgebung);
        QFETCH(QByteArray, sslmode);
        const QByteArray pgHost = qgetenv("PGHOST"), pgHostaddr = qgetenv("PGHOSTADDR");
        qunsetenv("PGHOST");
        qunsetenv("PGHOSTADDR");
        if (!umgebung.isEmpty())
            qputenv("PGSSLMODE", umgebung);
        const auto paare = Server::Verbindungsparameter(verbindung, QStringLiteral("berta"));
        qunsetenv("PGSSLMODE");
        if (!pgHost.isEmpty())
            qputenv("PGHOST", pgHost);
        if (!pgHostaddr.isEmpty())
            qputenv("PGHOSTADDR", pgHostaddr);
        QHash<QByteArray, QByteArray> werte;
        for (const auto &[k, w] : paare) {
            QVERIFY2(!werte.contains(k), k.constData());
            werte.insert(k, w);
        }
        QCOMPARE(werte.value("sslmode"), sslmode);
        QVERIFY(!werte.contains("password"));
        QVERIFY(werte.contains("user"));
        QCOMPARE(werte.value("client_encoding"), QByteArray("UTF8"));
        QVERIFY(werte.value("connect_timeout").toInt() > 0);
    }

    // What may be shown of a string: only the keywords that tell where and as whom.
    void beschreibung_data()
    {
        QTest::addColumn<QString>("verbindung");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("plain") << "host=db port=5433 dbname=x user=anna" << "host='db' port='5433' dbname='x' user='anna'";
        QTest::newRow("key passphrase") << "host=db sslpassword=geheim sslkey=/home/a/geheim.key" << "host='db'";
        QTest::newRow("password") << "password=geheim dbname=x" << "dbname='x'";
        QTest::newRow("options to the server") << "options='-c geheim=1' dbname=x" << "dbname='x'";
        QTest::newRow("address") << "postgresql://anna:geheim@db/x?sslpassword=geheim&sslmode=require"
                                 << "user='anna' host='db' dbname='x' sslmode='require'";
        QTest::newRow("malformed") << "host=db sslpassword" << "";
    }
    void beschreibung()
    {
        QFETCH(QString, verbindung);
        QFETCH(QString, erwartet);
        auto paare = [](const QString &text) {
            QStringList liste = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            liste.sort();
            return liste;
        };
        QCOMPARE(paare(Server::Beschreibung(verbindung)), paare(erwartet));
        // What a connected database tells as its place is the same text.
        if (verbindung.startsWith(QLatin1String("host=db sslpassword"))) {
            const QString v = m_cluster.verbindung(QStringLiteral("postgres")) + QStringLiteral(" sslpassword=geheim");
            auto db = Server::Verbinde(v);
            QVERIFY2(!db->Pfad().contains(QLatin1String("geheim")), qPrintable(db->Pfad()));
            QCOMPARE(db->Pfad(), Server::Beschreibung(v));
        }
    }

    // A password in the string never reaches the server; the error names no secret.
    void verbindeFehler_data()
    {
        QTest::addColumn<QString>("verbindung");
        QTest::addColumn<bool>("besetzt");
        QTest::newRow("malformed") << "dbname password=geheim" << false;
        QTest::newRow("no such database") << "" << false;
        QTest::newRow("no server at the socket") << "host=/nonexistent/folder dbname=x password=geheim" << true;
    }
    void verbindeFehler()
    {
        QFETCH(QString, verbindung);
        QFETCH(bool, besetzt);
        if (verbindung.isEmpty())
            verbindung = m_cluster.verbindung(QStringLiteral("fehlt")) + QStringLiteral(" password=geheim");
        try {
            Server::Verbinde(verbindung);
            QFAIL("connected");
        } catch (const Fehler &f) {
            QCOMPARE(f.besetzt(), besetzt);
            QVERIFY2(!f.beschreibung().contains(QLatin1String("geheim")), qPrintable(f.beschreibung()));
        }
    }

    // Keys compare as in the file: ASCII letters without case, all else exactly.
    void schluessel_data()
    {
        QTest::addColumn<QString>("gruppe");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("text");
        QTest::newRow("same key") << "MSG" << "Ok" << "gespeichert";
        QTest::newRow("other ASCII case") << "msg" << "OK" << "gespeichert";
        QTest::newRow("umlaut in other case") << "Größe" << "ÄRGER" << "<keine>";
        QTest::newRow("umlaut as stored") << "größe" << "ärger" << "Umlaut";
        QTest::newRow("trailing blank") << "MSG " << "Ok" << "<keine>";
        QTest::newRow("number as text") << "Zahl" << "10006" << "Nummer";
    }
    void schluessel()
    {
        QFETCH(QString, gruppe);
        QFETCH(QString, id);
        QFETCH(QString, text);
        auto db = neueDatenbank();
        neueZeile(*db, QStringLiteral("MSG"), QStringLiteral("Ok"), QStringLiteral("gespeichert"));
        neueZeile(*db, QStringLiteral("größe"), QStringLiteral("ärger"), QStringLiteral("Umlaut"));
        neueZeile(*db, QStringLiteral("Zahl"), QStringLiteral("10006"), QStringLiteral("Nummer"));
        auto rs = db->OpenRecordset(QStringLiteral("texte"));
        rs->Index(QStringLiteral("GruppeID"));
        QCOMPARE(suche(*rs, gruppe, id), text);
        // Twice: the second answer is the remembered one.
        QCOMPARE(suche(*rs, gruppe, id), text);
    }

    void felder()
    {
        auto db = neueDatenbank();
        auto rs = db->OpenRecordset(QStringLiteral("Meldung"));
        QVERIFY(!rs->FeldNamen().contains(QStringLiteral("rowid")));
        QCOMPARE(rs->Fields(QStringLiteral("Text_1")).Type(), int(Text));
        QCOMPARE(rs->Fields(QStringLiteral("Text_1")).Size(), 255);
        QCOMPARE(rs->Fields(QStringLiteral("Titel_3")).Size(), 128);
        QCOMPARE(rs->Fields(QStringLiteral("HelpID_1")).Type(), int(Ganzzahl32));
        QCOMPARE(rs->Fields(QStringLiteral("Update")).Type(), int(Ganzzahl16));
        rs->AddNew();
        rs->Fields(QStringLiteral("Gruppe")).SetzeWert(QStringLiteral("G"));
        rs->Fields(QStringLiteral("ID")).SetzeWert(QStringLiteral("1"));
        rs->Fields(QStringLiteral("Titel_1")).SetzeWert(QString(128, QLatin1Char('t')));
        rs->Fields(QStringLiteral("HelpID_1")).SetzeWert(QStringLiteral(" 42 "));
        QVERIFY_THROWS_EXCEPTION(Fehler, rs->Fields(QStringLiteral("Titel_2")).SetzeWert(QString(129, QLatin1Char('t'))));
        QVERIFY_THROWS_EXCEPTION(Fehler, rs->Fields(QStringLiteral("Text_2")).SetzeWert(QString::fromUtf16(u"a\0b", 3)));
        QVERIFY_THROWS_EXCEPTION(Fehler, rs->Fields(QStringLiteral("Update")).SetzeWert(70000));
        rs->Update();
        rs->Index(QStringLiteral("GruppeID"));
        rs->Seek(QStringLiteral("="), {QStringLiteral("g"), QStringLiteral("1")});
        QVERIFY(!rs->NoMatch());
        QCOMPARE(rs->Fields(QStringLiteral("HelpID_1")).Wert(), QVariant(42));
        QCOMPARE(rs->Fields(QStringLiteral("Titel_1")).Wert().toString().size(), 128);
        // A field without value is told apart from an empty text.
        QVERIFY(!rs->Fields(QStringLiteral("Text_1")).HatWert());
        rs->Edit();
        rs->Fields(QStringLiteral("Text_1")).SetzeWert(QString());
        rs->Update();
        QVERIFY(rs->Fields(QStringLiteral("Text_1")).HatWert());
        QCOMPARE(rs->Fields(QStringLiteral("Text_1")).Wert(), QVariant(QString()));
        QVERIFY_THROWS_EXCEPTION(Fehler, rs->Index(QStringLiteral("Fehlt")));
        QVERIFY_THROWS_EXCEPTION(Fehler, db->OpenRecordset(QStringLiteral("Fehlt")));
    }

    // A key added twice (in another letter case) fails as a duplicate; the pending row stays open.
    void doppelterSchluessel()
    {
        auto db = neueDatenbank();
        neueZeile(*db, QStringLiteral("G"), QStringLiteral("Eins"), QStringLiteral("erster"));
        auto rs = db->OpenRecordset(QStringLiteral("Texte"));
        rs->AddNew();
        rs->Fields(QStringLiteral("Gruppe")).SetzeWert(QStringLiteral("g"));
        rs->Fields(QStringLiteral("ID")).SetzeWert(QStringLiteral("EINS"));
        try {
            rs->Update();
            QFAIL("stored twice");
        } catch (const Fehler &f) {
            QVERIFY(f.schluesselDoppelt());
        }
        QCOMPARE(rs->Fields(QStringLiteral("ID")).Wert().toString(), QStringLiteral("EINS"));
        rs->CancelUpdate();
        auto zahl = db->OpenSnapshot(QStringLiteral("SELECT count(*) AS n FROM \"Texte\""));
        QCOMPARE(zahl->Fields(QStringLiteral("n")).Wert(), QVariant(1));
    }

    void schnappschuss()
    {
        auto db = neueDatenbank();
        neueZeile(*db, QStringLiteral("G"), QStringLiteral("b"), QStringLiteral("zwei"));
        neueZeile(*db, QStringLiteral("G"), QStringLiteral("C"), QStringLiteral("drei"));
        neueZeile(*db, QStringLiteral("G"), QStringLiteral("A"), QStringLiteral("eins"));
        neueZeile(*db, QStringLiteral("H"), QStringLiteral("x"), QStringLiteral("'; DROP TABLE \"Texte\"; --"));
        auto s = db->OpenSnapshot(QStringLiteral("SELECT * FROM \"Texte\" WHERE \"Gruppe\" = ?1 "
                                                 "ORDER BY \"ID\" COLLATE NOCASE"),
                                  {QStringLiteral("G")});
        QVERIFY(!s->FeldNamen().contains(QStringLiteral("rowid")));
        QCOMPARE(s->RecordCount(), 3);
        QStringList reihe;
        for (; !s->Eof(); s->MoveNext())
            reihe << s->Fields(QStringLiteral("Text_1")).Wert().toString();
        QCOMPARE(reihe, (QStringList{"eins", "zwei", "drei"}));
        QVERIFY_THROWS_EXCEPTION(Fehler, s->MoveNext());
        // A text that looks like SQL is a value.
        auto t = db->OpenSnapshot(QStringLiteral("SELECT \"ID\" FROM \"Texte\" WHERE \"Text_1\" = ?"),
                                  {QStringLiteral("'; DROP TABLE \"Texte\"; --")});
        QCOMPARE(t->RecordCount(), 1);
        // A key column compares with a parameter as its index does; other columns exactly.
        QCOMPARE(db->OpenSnapshot(QStringLiteral("SELECT 1 FROM \"Texte\" WHERE \"Texte\".\"Gruppe\" = ?1"),
                                  {QStringLiteral("g")})->RecordCount(), 3);
        QCOMPARE(db->OpenSnapshot(QStringLiteral("SELECT 1 FROM \"Texte\" WHERE \"ID\" = ?1 AND \"Text_1\" = ?2"),
                                  {QStringLiteral("B"), QStringLiteral("zwei")})->RecordCount(), 1);
        QCOMPARE(db->OpenSnapshot(QStringLiteral("SELECT 1 FROM \"Texte\" WHERE \"Text_1\" = ?1"),
                                  {QStringLiteral("ZWEI")})->RecordCount(), 0);
        auto leer = db->OpenSnapshot(QStringLiteral("SELECT * FROM \"Texte\" WHERE \"Gruppe\" = '?1'"));
        QVERIFY(leer->Eof());
        QVERIFY_THROWS_EXCEPTION(Fehler, leer->MoveFirst());
        QVERIFY_THROWS_EXCEPTION(Fehler, db->OpenSnapshot(QStringLiteral("DELETE FROM \"Texte\"")));
        QVERIFY_THROWS_EXCEPTION(Fehler, db->OpenSnapshot(QStringLiteral("SELECT * FROM \"Fehlt\"")));
    }

    // Another connection's change is seen by the next seek once its
    // notification has arrived, for rows found and rows not found.
    void andereVerbindung()
    {
        QString verbindung;
        auto a = neueDatenbank(&verbindung);
        auto b = Server::Verbinde(verbindung);
        auto rsA = a->OpenRecordset(QStringLiteral("Texte"));
        rsA->Index(QStringLiteral("GruppeID"));
        QCOMPARE(suche(*rsA, QStringLiteral("G"), QStringLiteral("1")), QStringLiteral("<keine>"));
        neueZeile(*b, QStringLiteral("g"), QStringLiteral("1"), QStringLiteral("von B"));
        QTRY_COMPARE_WITH_TIMEOUT(suche(*rsA, QStringLiteral("G"), QStringLiteral("1")), QStringLiteral("von B"), 5000);
        b->Execute(QStringLiteral("UPDATE \"Texte\" SET \"Text_1\" = ?1"), {QStringLiteral("geändert")});
        QTRY_COMPARE_WITH_TIMEOUT(suche(*rsA, QStringLiteral("G"), QStringLiteral("1")), QStringLiteral("geändert"), 5000);
        // A's own change is seen at once by its other cursors too.
        auto rsA2 = a->OpenRecordset(QStringLiteral("Texte"));
        rsA2->Index(QStringLiteral("GruppeID"));
        QCOMPARE(suche(*rsA2, QStringLiteral("G"), QStringLiteral("1")), QStringLiteral("geändert"));
        rsA->Edit();
        rsA->Fields(QStringLiteral("Text_1")).SetzeWert(QStringLiteral("von A"));
        rsA->Update();
        QCOMPARE(suche(*rsA2, QStringLiteral("G"), QStringLiteral("1")), QStringLiteral("von A"));
        QCOMPARE(suche(*rsA, QStringLiteral("G"), QStringLiteral("1")), QStringLiteral("von A"));
    }

    // A remembered find is answered without the server: with the
    // connection's server process stopped, it still answers, while a key not
    // yet sought fails after the statement's time-out.
    void ohneRundreise()
    {
        QString verbindung;
        auto db = neueDatenbank(&verbindung);
        neueZeile(*db, QStringLiteral("G"), QStringLiteral("1"), QStringLiteral("eins"));
        auto rs = db->OpenRecordset(QStringLiteral("Texte"));
        rs->Index(QStringLiteral("GruppeID"));
        QCOMPARE(suche(*rs, QStringLiteral("G"), QStringLiteral("1")), QStringLiteral("eins"));
        QCOMPARE(suche(*rs, QStringLiteral("G"), QStringLiteral("2")), QStringLiteral("<keine>"));
        auto pid = db->OpenSnapshot(QStringLiteral("SELECT pg_backend_pid() AS pid"));
        const pid_t prozess = pid->Fields(QStringLiteral("pid")).Wert().toInt();
        QVERIFY(prozess > 0);
        QCOMPARE(::kill(prozess, SIGSTOP), 0);
        bool ohneServer = false;
        QString eins, zwei;
        try {
            eins = suche(*rs, QStringLiteral("g"), QStringLiteral("1"));
            zwei = suche(*rs, QStringLiteral("G"), QStringLiteral("2"));
            ohneServer = true;
            suche(*rs, QStringLiteral("G"), QStringLiteral("3"));
            ohneServer = false;
        } catch (const Fehler &f) {
            QVERIFY(f.besetzt());
        }
        ::kill(prozess, SIGCONT);
        QVERIFY(ohneServer);
        QCOMPARE(eins, QStringLiteral("eins"));
        QCOMPARE(zwei, QStringLiteral("<keine>"));
    }

    // The server stops and starts again: calls fail as busy, without waiting,
    // and the next call after the retry wait reconnects.
    void verlorenerServer()
    {
        PgCluster eigener;
        QVERIFY2(eigener.start(), qPrintable(eigener.fehler()));
        QVERIFY(eigener.psql(QStringLiteral("CREATE DATABASE s")));
        Server::SetzeWiederholFrist(0);
        auto db = Server::Verbinde(eigener.verbindung(QStringLiteral("s")));
        Server::SetzeWiederholFrist(Server::WiederholFrist);
        QVERIFY(Lexaro::Schema::legeAn(*db));
        neueZeile(*db, QStringLiteral("G"), QStringLiteral("1"), QStringLiteral("eins"));
        auto rs = db->OpenRecordset(QStringLiteral("Texte"));
        rs->Index(QStringLiteral("GruppeID"));
        QCOMPARE(suche(*rs, QStringLiteral("G"), QStringLiteral("1")), QStringLiteral("eins"));

        QVERIFY(eigener.stoppe());
        // A remembered find may still answer while the end of the connection
        // is on its way; a key not remembered fails as busy.
        for (int i = 0; i < 3; ++i) {
            try {
                QCOMPARE(suche(*rs, QStringLiteral("G"), QStringLiteral("1")), QStringLiteral("eins"));
            } catch (const Fehler &f) {
                QVERIFY2(f.besetzt(), qPrintable(f.beschreibung()));
            }
            try {
                suche(*rs, QStringLiteral("G"), QStringLiteral("2"));
                QFAIL("answered without a server");
            } catch (const Fehler &f) {
                QVERIFY2(f.besetzt(), qPrintable(f.beschreibung()));
            }
        }
        QVERIFY_THROWS_EXCEPTION(Fehler, neueZeile(*db, QStringLiteral("G"), QStringLiteral("2"), QStringLiteral("zwei")));

        QVERIFY2(eigener.start(), qPrintable(eigener.fehler()));
        neueZeile(*Server::Verbinde(eigener.verbindung(QStringLiteral("s"))), QStringLiteral("G"), QStringLiteral("3"),
                  QStringLiteral("drei"));
        // The next attempt comes once the retry wait is over; it then sees the new row.
        QTRY_COMPARE_WITH_TIMEOUT(
            [&] {
                try {
                    return suche(*rs, QStringLiteral("G"), QStringLiteral("3"));
                } catch (const Fehler &) {
                    return QStringLiteral("<besetzt>");
                }
            }(),
            QStringLiteral("drei"), 3 * Server::WiederholFrist);
        QCOMPARE(suche(*rs, QStringLiteral("G"), QStringLiteral("1")), QStringLiteral("eins"));
    }
};

QTEST_GUILESS_MAIN(TstServerDatenbank)
#include "tst_serverdatenbank.moc"
