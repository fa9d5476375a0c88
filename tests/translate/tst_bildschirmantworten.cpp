// Screen text lookups that learn nothing are answered again without a seek
// while the language file is unchanged: a change by another connection or by
// this process is seen by the next lookup (or walk), keys that share their
// first 50 characters keep their own rows, and lookups that differ in any
// input never get each other's answers.

#include "datei.h"

#include "lexaro/store/bildschirm.h"
#include "lexaro/store/felder.h"
#include "lexaro/store/lerneinheit.h"

#include <QFile>
#include <optional>
#include <sqlite3.h>

using Probe::texte;

namespace {

// The inputs of one lookup and what it answers.
struct Frage {
    int code = 2;
    bool mitTooltip = false;
    QString gruppe, name, caption, tip;
    qint32 hilfe = 0;
    qint32 spalte = -1;
    QString schluessel;
    bool auchDeutsch = false;
};
struct Antwort {
    QString caption, tip;
    qint32 hilfe = 0;
    bool operator==(const Antwort &) const = default;
};

char *toString(const Antwort &a)
{
    return qstrdup(QStringLiteral("(\"%1\", \"%2\", %3)").arg(a.caption, a.tip).arg(a.hilfe).toUtf8().constData());
}

} // namespace

Q_DECLARE_METATYPE(Frage)
Q_DECLARE_METATYPE(Antwort)

namespace {

Antwort frage(const Frage &f, bool lernen = false)
{
    Antwort a{f.caption, f.tip, f.hilfe};
    Lexaro::SucheBildschirmText(f.code, lernen, f.mitTooltip, f.gruppe, f.name, a.caption, a.tip, a.hilfe, f.spalte,
                                f.schluessel, f.auchDeutsch);
    return a;
}

void fuelle(Tervani::SprachdateiBauer &b)
{
    b.bildschirm("frmHaupt", "BUTTON1", texte({"Speichern", "Enregistrer", "Salva", "Save"}), {}, {500, 0, 0, 700});
    b.bildschirm("frmHaupt", "COMMAND1", texte({"Datei", ""}));
    b.bildschirm("frmHaupt", "LISTVIEW1--2--", texte({"Betrag", "Montant"}), {}, {}, 2);
    b.bildschirm("frmHaupt", "TOOLBAR1--Neu--", texte({"Neu", "Nouveau"}), texte({"Neue Datei", "Nouveau fichier"}));
}

// Runs statements on a raw connection of its own, as another process would.
void andereVerbindung(const QString &pfad, const char *sql)
{
    sqlite3 *db = nullptr;
    QVERIFY(sqlite3_open_v2(QFile::encodeName(pfad).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK);
    sqlite3_busy_timeout(db, 10000);
    char *meldung = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &meldung);
    const QByteArray text = meldung ? QByteArray(meldung) : QByteArray();
    sqlite3_free(meldung);
    sqlite3_close(db);
    QVERIFY2(rc == SQLITE_OK, text.constData());
}

// The language file, built in a temporary folder, in WAL mode or with a
// rollback journal, opened as the store's connection (read-only, as with
// learning off, or for writing).
class Sprachdatei
{
public:
    Sprachdatei(bool wal, bool lernen, void (*fuellung)(Tervani::SprachdateiBauer &) = fuelle)
    {
        m_pfad = m_ordner.filePath(QStringLiteral("TestSpr.MDB"));
        Tervani::SprachdateiBauer bauer(m_pfad);
        fuellung(bauer);
        bauer.speichern();
        if (wal)
            andereVerbindung(m_pfad, "PRAGMA journal_mode=WAL");
        if (!Lexaro::OeffneSprachdatei(m_pfad, QString(), QString(), lernen))
            qFatal("Sprachdatei lässt sich nicht öffnen");
    }
    ~Sprachdatei() { Lexaro::SchliesseSprachdatei(); }
    QString pfad() const { return m_pfad; }

private:
    QTemporaryDir m_ordner;
    QString m_pfad;
};

const QString Lang = QStringLiteral("ABCDEFGHIJ_ABCDEFGHIJ_ABCDEFGHIJ_ABCDEFGHIJ_ABCDEF");   // 50 characters

Frage knopf(int code = 2)
{
    Frage f;
    f.code = code;
    f.gruppe = QStringLiteral("frmHaupt");
    f.name = QStringLiteral("BUTTON1");
    f.caption = QStringLiteral("Speichern");
    return f;
}

} // namespace

class TestBildschirmAntworten : public QObject
{
    Q_OBJECT

private slots:
    // Another connection commits between two lookups (outside and between
    // two walks): the next lookup answers from the changed file.
    void andereVerbindungAendert_data()
    {
        QTest::addColumn<bool>("wal");
        QTest::addColumn<bool>("walk");
        QTest::addColumn<QByteArray>("sql");
        QTest::addColumn<Frage>("f");
        QTest::addColumn<Antwort>("vorher");
        QTest::addColumn<Antwort>("nachher");

        Frage neu = knopf();
        neu.name = QStringLiteral("NEU9");
        neu.caption = QStringLiteral("Neu");
        neu.hilfe = 3;
        const QByteArray aendern = "UPDATE Bildschirm SET Caption_2 = 'Sauver', HelpID_2 = 9 WHERE ID = 'BUTTON1'";
        const QByteArray loeschen = "DELETE FROM Bildschirm WHERE ID = 'BUTTON1'";
        const QByteArray einfuegen = "INSERT INTO Bildschirm (Gruppe, ID, Caption_1, Caption_2) "
                                     "VALUES ('frmHaupt', 'NEU9', 'Neu', 'Nouveau')";
        for (bool wal : {false, true}) {
            for (bool walk : {false, true}) {
                const QByteArray art = QByteArray(wal ? "WAL" : "Journal") + (walk ? ", Läufe" : "");
                QTest::newRow(art + ", Zeile geändert") << wal << walk << aendern << knopf()
                                                        << Antwort{"Enregistrer", "", 500} << Antwort{"Sauver", "", 9};
                QTest::newRow(art + ", Zeile gelöscht") << wal << walk << loeschen << knopf()
                                                        << Antwort{"Enregistrer", "", 500} << Antwort{"Speichern", "", 0};
                QTest::newRow(art + ", Zeile neu") << wal << walk << einfuegen << neu << Antwort{"Neu", "", 3}
                                                   << Antwort{"Nouveau", "", 3};
            }
        }
    }
    void andereVerbindungAendert()
    {
        QFETCH(bool, wal);
        QFETCH(bool, walk);
        QFETCH(QByteArray, sql);
        QFETCH(Frage, f);
        const Sprachdatei datei(wal, false);
        auto lauf = [&] {
            std::optional<Lexaro::LernEinheit> einheit;
            if (walk)
                einheit.emplace();
            // Asked twice: the second answer is the one kept.
            const Antwort erste = frage(f);
            const Antwort zweite = frage(f);
            return erste == zweite ? erste : Antwort{"<zweimal gefragt, verschieden>", zweite.caption, 0};
        };
        QTEST(lauf(), "vorher");
        QTEST(lauf(), "vorher");
        andereVerbindung(datei.pfad(), sql.constData());
        QTEST(lauf(), "nachher");
        QTEST(lauf(), "nachher");
    }

    // A walk holds the file's state: another connection's commit during it
    // is seen by the next walk at the latest, never answered from before it
    // after the walk.
    void commitWaehrendEinesLaufs()
    {
        const Sprachdatei datei(true, false);
        {
            const Lexaro::LernEinheit einheit;
            QCOMPARE(frage(knopf()).caption, QString("Enregistrer"));
            andereVerbindung(datei.pfad(), "UPDATE Bildschirm SET Caption_2 = 'Sauver' WHERE ID = 'BUTTON1'");
            const QString imLauf = frage(knopf()).caption;
            QVERIFY2(imLauf == "Enregistrer" || imLauf == "Sauver", qPrintable(imLauf));
        }
        const Lexaro::LernEinheit einheit;
        QCOMPARE(frage(knopf()).caption, QString("Sauver"));
    }

    // This process changes the row through another handle or member of the
    // same connection: the next lookup sees it at once, also inside a walk.
    void eigeneAenderung_data()
    {
        QTest::addColumn<QString>("weg");
        QTest::addColumn<bool>("walk");
        for (bool walk : {false, true}) {
            const char *art = walk ? ", im Lauf" : "";
            for (const char *weg : {"Execute", "Cursor der Tabelle", "zweiter Cursor", "Lernen"})
                QTest::addRow("%s%s", weg, art) << QString::fromUtf8(weg) << walk;
        }
    }
    void eigeneAenderung()
    {
        QFETCH(QString, weg);
        QFETCH(bool, walk);
        const Sprachdatei datei(true, true);
        std::optional<Lexaro::LernEinheit> einheit;
        if (walk)
            einheit.emplace();
        // Language 1 read from the file: what learning a changed German caption changes.
        Frage f = knopf(1);
        f.auchDeutsch = true;
        f.caption = QStringLiteral("Speichern");
        QCOMPARE(frage(f), (Antwort{"Speichern", "", 500}));
        QCOMPARE(frage(f), (Antwort{"Speichern", "", 500}));

        Datenbank::Datei *db = Lexaro::DbSprache();
        QVERIFY(db);
        const Antwort erwartet{"Sichern", "", 500};
        if (weg == "Execute") {
            db->Execute(QStringLiteral("UPDATE Bildschirm SET Caption_1 = ?1 WHERE ID = 'BUTTON1'"), {"Sichern"});
        } else if (weg == "Cursor der Tabelle" || weg == "zweiter Cursor") {
            std::unique_ptr<Datenbank::TabellenCursor> zweiter;
            Datenbank::TabellenCursor *rs = Lexaro::RsBildschirm();
            if (weg == "zweiter Cursor") {
                zweiter = db->OpenRecordset(QStringLiteral("Bildschirm"));
                zweiter->Index(QStringLiteral("GruppeID"));
                rs = zweiter.get();
            }
            rs->Seek(QStringLiteral("="), {"frmHaupt", "BUTTON1"});
            QVERIFY(!rs->NoMatch());
            rs->Edit();
            rs->Fields(QStringLiteral("Caption_1")).SetzeWert(QStringLiteral("Sichern"));
            rs->Update();
        } else if (weg == "Lernen") {
            Frage lernt = f;
            lernt.caption = QStringLiteral("Sichern");
            lernt.hilfe = 500;
            frage(lernt, true);
            if (walk)
                einheit.reset();   // the walk commits what it learned
        }
        QCOMPARE(frage(f), erwartet);
        QCOMPARE(frage(f), erwartet);
    }

    // Two names with the same first 50 characters seek the same cut key: the
    // row answers only the one whose German text it holds, however the
    // lookups alternate.
    void geschnitteneSchluessel_data()
    {
        QTest::addColumn<bool>("wal");
        QTest::newRow("Journal") << false;
        QTest::newRow("WAL") << true;
    }
    void geschnitteneSchluessel()
    {
        QFETCH(bool, wal);
        const Sprachdatei datei(wal, false, [](Tervani::SprachdateiBauer &b) {
            b.bildschirm("frmLang", Lang, texte({"Erster Text", "Premier texte"}));
            b.bildschirm("frmLang", Lang.left(48) + "--", texte({"Erster Text", "Premier texte"}));
        });
        Frage a = knopf(), b = knopf();
        a.gruppe = b.gruppe = QStringLiteral("frmLang");
        a.name = Lang + QStringLiteral("_EINS");
        a.caption = QStringLiteral("Erster Text");
        b.name = Lang + QStringLiteral("_ZWEI");
        b.caption = QStringLiteral("Zweiter Text");
        for (int runde = 0; runde < 3; ++runde) {
            QCOMPARE(frage(a).caption, QString("Premier texte"));
            QCOMPARE(frage(b).caption, QString("Zweiter Text"));
        }
        // The same for list columns whose keys are cut to the same 50 characters.
        a.name = b.name = Lang.left(48);
        a.spalte = 1;
        b.spalte = 2;
        for (int runde = 0; runde < 3; ++runde) {
            QCOMPARE(frage(a).caption, QString("Premier texte"));
            QCOMPARE(frage(b).caption, QString("Zweiter Text"));
        }
    }

    // Two lookups of one key that differ in one input: each gets its own
    // answer, in either order and again from what was kept.
    void eingabenGetrennt_data()
    {
        QTest::addColumn<Frage>("a");
        QTest::addColumn<Antwort>("antwortA");
        QTest::addColumn<Frage>("b");
        QTest::addColumn<Antwort>("antwortB");

        auto mit = [](Frage f, auto aendere) {
            aendere(f);
            return f;
        };
        const Frage k = knopf();
        QTest::newRow("$$") << k << Antwort{"Enregistrer", "", 500}
                            << mit(k, [](Frage &f) { f.caption = "$$ Speichern "; }) << Antwort{"Speichern", "", 500};
        QTest::newRow("£") << k << Antwort{"Enregistrer", "", 500}
                           << mit(k, [](Frage &f) { f.caption = QString::fromUtf8("£Speichern"); })
                           << Antwort{"Enregistrer", "", 500};
        QTest::newRow("£ gegen $$") << mit(k, [](Frage &f) { f.caption = QString::fromUtf8("£Speichern"); })
                                    << Antwort{"Enregistrer", "", 500}
                                    << mit(k, [](Frage &f) { f.caption = "$$Speichern"; }) << Antwort{"Speichern", "", 500};
        QTest::newRow("$") << k << Antwort{"Enregistrer", "", 500} << mit(k, [](Frage &f) { f.caption = "$Speichern"; })
                           << Antwort{"", "", 0};
        const Frage datei = mit(k, [](Frage &f) {
            f.name = "COMMAND1";
            f.caption = "Datei";
            f.mitTooltip = true;
            f.tip = "Tipp A";
        });
        QTest::newRow("anderer Tooltip") << datei << Antwort{"Datei", "Tipp A", 0}
                                         << mit(datei, [](Frage &f) { f.tip = "Tipp B"; }) << Antwort{"Datei", "Tipp B", 0};
        QTest::newRow("mitTooltip") << datei << Antwort{"Datei", "Tipp A", 0}
                                    << mit(datei, [](Frage &f) { f.mitTooltip = false; }) << Antwort{"Datei", "", 0};
        const Frage deutsch = mit(k, [](Frage &f) {
            f.code = 1;
            f.caption = "Sichern";
        });
        QTest::newRow("auchDeutsch") << deutsch << Antwort{"Sichern", "", 500}
                                     << mit(deutsch, [](Frage &f) { f.auchDeutsch = true; })
                                     << Antwort{"Speichern", "", 500};
        QTest::newRow("anderer Code") << k << Antwort{"Enregistrer", "", 500} << knopf(4) << Antwort{"Save", "", 700};
        QTest::newRow("Code 1 und 2") << knopf(1) << Antwort{"Speichern", "", 500} << k << Antwort{"Enregistrer", "", 500};
        const Frage ohneZeile = mit(k, [](Frage &f) {
            f.name = "NEU9";
            f.hilfe = 3;
        });
        QTest::newRow("andere Hilfenummer") << ohneZeile << Antwort{"Speichern", "", 3}
                                            << mit(ohneZeile, [](Frage &f) { f.hilfe = 4; }) << Antwort{"Speichern", "", 4};
        QTest::newRow("andere Caption") << ohneZeile << Antwort{"Speichern", "", 3}
                                        << mit(ohneZeile, [](Frage &f) { f.caption = "Sichern"; })
                                        << Antwort{"Sichern", "", 3};
        QTest::newRow("andere Gruppe") << k << Antwort{"Enregistrer", "", 500}
                                       << mit(k, [](Frage &f) { f.gruppe = "frmAnders"; }) << Antwort{"Speichern", "", 0};
        const Frage liste = mit(k, [](Frage &f) {
            f.name = "LISTVIEW1";
            f.caption = "???";
            f.spalte = 2;
            f.auchDeutsch = true;
        });
        QTest::newRow("Spalte") << liste << Antwort{"Montant", "", 0} << mit(liste, [](Frage &f) { f.spalte = -1; })
                                << Antwort{"???", "", 0};
        const Frage leiste = mit(k, [](Frage &f) {
            f.name = "TOOLBAR1";
            f.caption = "Neu";
            f.schluessel = "Neu";
        });
        QTest::newRow("Knopf der Leiste") << leiste << Antwort{"Nouveau", "Nouveau fichier", 0}
                                          << mit(leiste, [](Frage &f) { f.schluessel = "Alt"; }) << Antwort{"Neu", "", 0};
    }
    void eingabenGetrennt()
    {
        QFETCH(Frage, a);
        QFETCH(Antwort, antwortA);
        QFETCH(Frage, b);
        QFETCH(Antwort, antwortB);
        for (bool wal : {false, true}) {
            const Sprachdatei datei(wal, false);
            const Lexaro::LernEinheit einheit;
            for (int runde = 0; runde < 2; ++runde) {
                QCOMPARE(frage(a), antwortA);
                QCOMPARE(frage(b), antwortB);
            }
            QCOMPARE(frage(b), antwortB);
            QCOMPARE(frage(a), antwortA);
        }
    }

    // A file opened after another one never answers from what the first gave.
    void andereDatei()
    {
        {
            const Sprachdatei erste(true, false);
            QCOMPARE(frage(knopf()).caption, QString("Enregistrer"));
        }
        const Sprachdatei zweite(true, false, [](Tervani::SprachdateiBauer &b) {
            b.bildschirm("frmHaupt", "BUTTON1", texte({"Speichern", "Sauvegarder"}));
        });
        QCOMPARE(frage(knopf()).caption, QString("Sauvegarder"));
    }

    // Inside a transaction of the caller nothing is kept or answered from
    // before it: what it changes, and what its rollback undoes, is seen.
    void transaktionDesAufrufers()
    {
        const Sprachdatei datei(true, true);
        QCOMPARE(frage(knopf()).caption, QString("Enregistrer"));
        Datenbank::Datei *db = Lexaro::DbSprache();
        db->BeginTrans();
        db->Execute(QStringLiteral("UPDATE Bildschirm SET Caption_2 = 'Sauver'"));
        QCOMPARE(frage(knopf()).caption, QString("Sauver"));
        QCOMPARE(frage(knopf()).caption, QString("Sauver"));
        db->Rollback();
        QCOMPARE(frage(knopf()).caption, QString("Enregistrer"));
        QCOMPARE(frage(knopf()).caption, QString("Enregistrer"));
    }
};

QTEST_GUILESS_MAIN(TestBildschirmAntworten)
#include "tst_bildschirmantworten.moc"
