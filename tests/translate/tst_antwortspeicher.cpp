// The memory of kept screen text answers on its own: inputs that share a
// hash, or whose texts run together to the same units, keep their own
// answers; long and unusual texts are confirmed unit for unit; filling it
// past its bounds and emptying it again and again never answers wrongly.

#include "lexaro/store/antwortspeicher_p.h"

#include <QTest>

using Lexaro::AntwortFrage;
using Lexaro::AntwortSpeicher;
using Lexaro::GemerkteAntwort;

namespace {

// The inputs of one lookup, owning their texts.
struct Eingabe {
    QString gruppe = QStringLiteral("frmHaupt");
    QString name = QStringLiteral("BUTTON1");
    QString caption = QStringLiteral("Speichern");
    QString tip;
    QString schluessel;
    qint32 hilfe = 0;
    qint32 spalte = -1;
    int code = 2;
    bool mitTooltip = false;
    bool auchDeutsch = false;

    AntwortFrage frage() const
    {
        return {gruppe, name, caption, tip, schluessel, hilfe, spalte, code, mitTooltip, auchDeutsch};
    }
};

GemerkteAntwort antwort(const QString &caption, qint32 hilfe = 0)
{
    return {caption, caption + QStringLiteral(" (Tipp)"), hilfe};
}

// The caption kept for `e` under `h`, or "<keine>".
QString gefunden(const AntwortSpeicher &s, size_t h, const Eingabe &e)
{
    GemerkteAntwort a;
    return s.finde(h, e.frage(), a) ? a.caption : QStringLiteral("<keine>");
}

template<typename F>
Eingabe mit(F aendere)
{
    Eingabe e;
    aendere(e);
    return e;
}

QString langerText(int laenge, char16_t erstes)
{
    QString t(laenge, Qt::Uninitialized);
    for (int i = 0; i < laenge; ++i)
        t[i] = QChar(char16_t(erstes + i % 97));
    return t;
}

} // namespace

Q_DECLARE_METATYPE(Eingabe)

class TestAntwortSpeicher : public QObject
{
    Q_OBJECT

private slots:
    // Two inputs that differ in one thing, kept under the same hash: each
    // finds its own answer, and an input of that hash never kept finds none.
    void gleicherHash_data()
    {
        QTest::addColumn<Eingabe>("a");
        QTest::addColumn<Eingabe>("b");
        const Eingabe k;
        QTest::newRow("Gruppe") << k << mit([](Eingabe &e) { e.gruppe = "frmHaupX"; });
        QTest::newRow("Name") << k << mit([](Eingabe &e) { e.name = "BUTTON2"; });
        QTest::newRow("Caption, letzte Einheit") << k << mit([](Eingabe &e) { e.caption = "Speichers"; });
        QTest::newRow("Tooltip") << k << mit([](Eingabe &e) { e.tip = "x"; });
        QTest::newRow("Schlüssel") << k << mit([](Eingabe &e) { e.schluessel = "Neu"; });
        QTest::newRow("kurzer Tooltip, letzte Einheit") << mit([](Eingabe &e) { e.tip = "ab"; })
                                                        << mit([](Eingabe &e) { e.tip = "ac"; });
        QTest::newRow("kurzer Schlüssel, mittlere Einheit") << mit([](Eingabe &e) { e.schluessel = "ABC"; })
                                                            << mit([](Eingabe &e) { e.schluessel = "AXC"; });
        QTest::newRow("Hilfenummer") << k << mit([](Eingabe &e) { e.hilfe = 1; });
        QTest::newRow("negative Hilfenummer") << k << mit([](Eingabe &e) { e.hilfe = -1; });
        QTest::newRow("Spalte") << k << mit([](Eingabe &e) { e.spalte = 0; });
        QTest::newRow("Code") << k << mit([](Eingabe &e) { e.code = 3; });
        QTest::newRow("mitTooltip") << k << mit([](Eingabe &e) { e.mitTooltip = true; });
        QTest::newRow("auchDeutsch") << k << mit([](Eingabe &e) { e.auchDeutsch = true; });
        // The same units, cut differently between the texts.
        QTest::newRow("Grenze Gruppe/Name") << k << mit([](Eingabe &e) {
            e.gruppe = "frmHauptB";
            e.name = "UTTON1";
        });
        QTest::newRow("Grenze Caption/Tooltip") << mit([](Eingabe &e) { e.tip = "Tipp"; })
                                                << mit([](Eingabe &e) { e.caption = "SpeichernTipp"; });
        QTest::newRow("Grenze Tooltip/Schlüssel") << mit([](Eingabe &e) { e.tip = "Neu"; })
                                                  << mit([](Eingabe &e) { e.schluessel = "Neu"; });
        QTest::newRow("alles leer") << mit([](Eingabe &e) { e = {"", "", "", "", "", 0, 0, 0, false, false}; })
                                    << mit([](Eingabe &e) { e = {"", "", "", "", "", 0, 0, 1, false, false}; });
        QTest::newRow("Ersatzzeichen allein") << mit([](Eingabe &e) { e.caption = QString(QChar(0xD800)); })
                                              << mit([](Eingabe &e) { e.caption = QString(QChar(0xDC00)); });
    }
    void gleicherHash()
    {
        QFETCH(Eingabe, a);
        QFETCH(Eingabe, b);
        for (size_t h : {size_t(0), size_t(7), AntwortSpeicher::hash(a.frage())}) {
            AntwortSpeicher s(100, 1 << 20);
            s.merke(h, a.frage(), antwort("A"));
            QCOMPARE(gefunden(s, h, b), QString("<keine>"));
            s.merke(h, b.frage(), antwort("B"));
            QCOMPARE(gefunden(s, h, a), QString("A"));
            QCOMPARE(gefunden(s, h, b), QString("B"));
            QCOMPARE(s.anzahl(), 2);
            // Found only under the hash it was kept under.
            QCOMPARE(gefunden(s, h + 1, a), QString("<keine>"));
        }
    }

    // Inputs kept again take the new answer, and are still one entry.
    void nochmalGemerkt()
    {
        AntwortSpeicher s(100, 1 << 20);
        const Eingabe e;
        const size_t h = AntwortSpeicher::hash(e.frage());
        s.merke(h, e.frage(), antwort("Alt", 1));
        s.merke(h, e.frage(), antwort("Neu", 2));
        QCOMPARE(s.anzahl(), 1);
        GemerkteAntwort a;
        QVERIFY(s.finde(h, e.frage(), a));
        QCOMPARE(a.caption, QString("Neu"));
        QCOMPARE(a.toolTipText, QString("Neu (Tipp)"));
        QCOMPARE(a.helpID, 2);
    }

    // Many inputs in one run of places: all with one hash, or with hashes
    // that meet in the low bits the places are chosen by (also at the end of
    // the places, where a run wraps around), while the places grow.
    void vieleInEinemLauf_data()
    {
        QTest::addColumn<int>("art");
        QTest::newRow("ein Hash für alle") << 0;
        QTest::newRow("gleiche niedrige Bits") << 1;
        QTest::newRow("am Ende der Plätze") << 2;
    }
    void vieleInEinemLauf()
    {
        QFETCH(int, art);
        constexpr int Anzahl = 3000;
        auto hashVon = [&](int i) -> size_t {
            switch (art) {
            case 0: return 42;
            case 1: return size_t(i) << 40;
            default: return (size_t(i) << 40) | 0xFFFFF;
            }
        };
        auto eingabe = [](int i) { return mit([&](Eingabe &e) { e.name = QStringLiteral("NAME%1").arg(i); }); };
        AntwortSpeicher s(Anzahl, 64 << 20);
        for (int i = 0; i < Anzahl; ++i) {
            s.merke(hashVon(i), eingabe(i).frage(), antwort(QString::number(i)));
            if (i % 499 == 0) {
                for (int j = 0; j <= i; ++j)
                    QCOMPARE(gefunden(s, hashVon(j), eingabe(j)), QString::number(j));
                QCOMPARE(gefunden(s, hashVon(i + 1), eingabe(i + 1)), QString("<keine>"));
            }
        }
        QCOMPARE(s.anzahl(), Anzahl);
    }

    // Long texts, texts beyond the size of a block of the memory, non-ASCII
    // and lone surrogates are kept whole: found with exactly these units,
    // not with one unit changed anywhere.
    void langeTexte_data()
    {
        QTest::addColumn<Eingabe>("e");
        QTest::newRow("Caption 300, Umlaute") << mit([](Eingabe &e) { e.caption = langerText(300, u'ä'); });
        QTest::newRow("alle Texte 700") << mit([](Eingabe &e) {
            e.gruppe = langerText(700, u'A');
            e.name = langerText(700, u'a');
            e.caption = langerText(700, u'Ā');
            e.tip = langerText(700, u'α');
            e.schluessel = langerText(700, u'一');
        });
        QTest::newRow("Ersatzzeichen allein, vorn und hinten") << mit([](Eingabe &e) {
            e.caption = QString(QChar(0xDBFF)) + langerText(250, u'Ж') + QChar(0xD800);
            e.tip = QString(QChar(0xDC00)) + QStringLiteral("x");
        });
        QTest::newRow("Paar aus Ersatzzeichen") << mit([](Eingabe &e) {
            e.caption = QString::fromUtf8("Speichern \xF0\x9F\x92\xBE");
        });
        QTest::newRow("größer als ein Block") << mit([](Eingabe &e) { e.caption = langerText(200000, u'Ö'); });
    }
    void langeTexte()
    {
        QFETCH(Eingabe, e);
        AntwortSpeicher s(1000, 16 << 20);
        // Neighbours before and after, so that the entry lies among others.
        const Eingabe vorher = mit([](Eingabe &x) { x.name = "VORHER"; });
        const Eingabe nachher = mit([](Eingabe &x) { x.name = "NACHHER"; });
        s.merke(AntwortSpeicher::hash(vorher.frage()), vorher.frage(), antwort("vorher"));
        s.merke(AntwortSpeicher::hash(e.frage()), e.frage(), antwort(e.caption));
        s.merke(AntwortSpeicher::hash(nachher.frage()), nachher.frage(), antwort("nachher"));

        QCOMPARE(gefunden(s, AntwortSpeicher::hash(e.frage()), e), e.caption);
        QCOMPARE(gefunden(s, AntwortSpeicher::hash(vorher.frage()), vorher), QString("vorher"));
        QCOMPARE(gefunden(s, AntwortSpeicher::hash(nachher.frage()), nachher), QString("nachher"));
        const size_t h = AntwortSpeicher::hash(e.frage());
        QString *texte[] = {&e.gruppe, &e.name, &e.caption, &e.tip, &e.schluessel};
        for (QString *t : texte) {
            if (t->isEmpty())
                continue;
            for (qsizetype stelle : {qsizetype(0), t->size() / 2, t->size() - 1}) {
                const QChar alt = t->at(stelle);
                (*t)[stelle] = QChar(char16_t(alt.unicode() ^ 1));
                QCOMPARE(gefunden(s, h, e), QString("<keine>"));
                (*t)[stelle] = alt;
                QCOMPARE(gefunden(s, h, e), e.caption);
            }
            const QString ganz = *t;
            t->chop(1);
            QCOMPARE(gefunden(s, h, e), QString("<keine>"));
            t->append(QChar(0));
            QCOMPARE(gefunden(s, h, e), QString("<keine>"));
            *t = ganz;
            QCOMPARE(gefunden(s, h, e), e.caption);
        }
    }

    // Filled past either bound, again and again: the answer that passes a
    // bound empties the memory and is kept alone; no answer of before is
    // found afterwards, every answer since is, and the bounds always hold.
    void ueberDieGrenzen_data()
    {
        QTest::addColumn<qsizetype>("zeilen");
        QTest::addColumn<qsizetype>("bytes");
        QTest::addColumn<int>("laenge");
        QTest::newRow("Zeilen") << qsizetype(50) << qsizetype(1 << 30) << 10;
        QTest::newRow("Bytes") << qsizetype(100000) << qsizetype(64 * 1024) << 500;
        QTest::newRow("wie in der Bibliothek") << qsizetype(16384) << qsizetype(16 << 20) << 20;
        QTest::newRow("große Einträge, je ein eigener Block") << qsizetype(30) << qsizetype(16 << 20) << 40000;
    }
    void ueberDieGrenzen()
    {
        QFETCH(qsizetype, zeilen);
        QFETCH(qsizetype, bytes);
        QFETCH(int, laenge);
        AntwortSpeicher s(zeilen, bytes);
        const QString fuellung = langerText(laenge, u'ü');
        auto eingabe = [&](int i) {
            return mit([&](Eingabe &e) {
                e.name = QStringLiteral("N%1").arg(i);
                e.caption = fuellung;
            });
        };
        const int anzahl = int(qMin<qsizetype>(zeilen, 3000)) * 7 + 3;
        int ersterSeitLeeren = 0;
        for (int i = 0; i < anzahl; ++i) {
            const Eingabe e = eingabe(i);
            const qsizetype vorher = s.anzahl();
            s.merke(AntwortSpeicher::hash(e.frage()), e.frage(), antwort(QString::number(i)));
            QVERIFY(s.anzahl() <= zeilen);
            QVERIFY(s.bytes() <= bytes);
            if (s.anzahl() != vorher + 1) {
                QCOMPARE(s.anzahl(), 1);
                // The last one kept before the emptying is gone.
                const Eingabe alt = eingabe(i - 1);
                QCOMPARE(gefunden(s, AntwortSpeicher::hash(alt.frage()), alt), QString("<keine>"));
                ersterSeitLeeren = i;
            }
            QCOMPARE(gefunden(s, AntwortSpeicher::hash(e.frage()), e), QString::number(i));
        }
        QVERIFY2(ersterSeitLeeren > 0, "never emptied");
        for (int i = ersterSeitLeeren; i < anzahl; ++i) {
            const Eingabe e = eingabe(i);
            QCOMPARE(gefunden(s, AntwortSpeicher::hash(e.frage()), e), QString::number(i));
        }
        s.leere();
        QCOMPARE(s.anzahl(), 0);
        QCOMPARE(s.bytes(), 0);
        const Eingabe e = eingabe(anzahl - 1);
        QCOMPARE(gefunden(s, AntwortSpeicher::hash(e.frage()), e), QString("<keine>"));
    }

    // An answer larger than the byte bound by itself is not kept, and what
    // was kept stays.
    void zuGrossFuerDieGrenze()
    {
        AntwortSpeicher s(100, 4096);
        const Eingabe klein;
        const Eingabe gross = mit([](Eingabe &e) { e.caption = langerText(4096, u'a'); });
        s.merke(AntwortSpeicher::hash(klein.frage()), klein.frage(), antwort("klein"));
        s.merke(AntwortSpeicher::hash(gross.frage()), gross.frage(), antwort("gross"));
        QCOMPARE(gefunden(s, AntwortSpeicher::hash(gross.frage()), gross), QString("<keine>"));
        QCOMPARE(gefunden(s, AntwortSpeicher::hash(klein.frage()), klein), QString("klein"));
        QCOMPARE(s.anzahl(), 1);
        // A small input with a huge answer counts the answer too.
        const Eingabe andere = mit([](Eingabe &e) { e.name = "ANDERE"; });
        s.merke(AntwortSpeicher::hash(andere.frage()), andere.frage(), antwort(langerText(4096, u'b')));
        QCOMPARE(gefunden(s, AntwortSpeicher::hash(andere.frage()), andere), QString("<keine>"));
        QCOMPARE(s.anzahl(), 1);
    }
};

QTEST_GUILESS_MAIN(TestAntwortSpeicher)
#include "tst_antwortspeicher.moc"
