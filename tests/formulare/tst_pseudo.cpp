// The pseudo-translation: each translation is the German text accented, in
// brackets and made longer by the share asked for, keeping placeholders,
// accelerators and caption markers; the command writes a copy and never
// touches the file it copies.

#include "hilfen.h"

#include "lexaro/store/schema.h"
#include "tools/sprachdatei/formulare/formularbefehle.h"
#include "tools/sprachdatei/sprachdateibauer.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QTemporaryDir>

using Tervani::SprachdateiFormulare::pseudoText;

namespace {

QByteArray pruefsumme(const QString &pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// What must survive: the "$$$$$" placeholders, "%n", accelerators with their letters, "&&".
QStringList feste(const QString &text)
{
    static const QRegularExpression muster(QStringLiteral(R"(\$\$\$\$\$|%\d\d?|&.)"));
    QStringList liste;
    for (auto it = muster.globalMatch(text); it.hasNext();)
        liste << it.next().captured();
    return liste;
}

Tervani::SprachTexte deutsch(const QString &text)
{
    Tervani::SprachTexte t;
    t[0] = text;
    t[1] = QStringLiteral("vorher");
    return t;
}

} // namespace

class TestPseudo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void text_data()
    {
        QTest::addColumn<QString>("deutsch");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("kurz") << "Datei" << QString::fromUtf8("[Ðåţéî ~]");
        QTest::newRow("Kürzel") << "&Speichern" << QString::fromUtf8("[&Sþéîçĥéŕñ ~]");
        QTest::newRow("doppeltes &") << "A && B unterwegs"
                                     << QString::fromUtf8("[Å && ß ûñţéŕŵéĝš ~~~~]");
        QTest::newRow("Platzhalter") << "Datei $$$$$ gespeichert"
                                     << QString::fromUtf8("[Ðåţéî $$$$$ ĝéšþéîçĥéŕţ ~~~~~~~]");
        QTest::newRow("Qt-Platzhalter") << "%1 von %12" << QString::fromUtf8("[%1 ṽöñ %12 ~]");
        QTest::newRow("$$ vorn") << "$$Summe" << QString::fromUtf8("$$[Šûɱɱé ~]");
        QTest::newRow("$ vorn") << "$31" << "$31";
        QTest::newRow("£ vorn") << QString::fromUtf8("£Eigener Text")
                                << QString::fromUtf8("£[Éîĝéñéŕ Ţéẋţ ~~]");
        QTest::newRow("Zeilenumbruch") << "Zeile eins\nZeile zwei"
                                       << QString::fromUtf8("[Žéîļé éîñš\nŽéîļé žŵéî ~~~~~~]");
        QTest::newRow("& am Ende") << "Alles &" << QString::fromUtf8("[Åļļéš && ~]");   // still shows as "&"
        QTest::newRow("leer") << "" << "";
    }

    void text()
    {
        QFETCH(QString, deutsch);
        QFETCH(QString, erwartet);
        const QString p = pseudoText(deutsch);
        QCOMPARE(p, erwartet);
        if (!deutsch.endsWith(u'&'))
            QCOMPARE(feste(p), feste(deutsch));
        if (deutsch.size() >= 10 && !deutsch.startsWith(u'$'))
            QVERIFY(p.size() >= deutsch.size() * 140 / 100);
    }

    // Cut to a column's width, a text keeps its brackets and never splits a placeholder.
    void breite_data()
    {
        QTest::addColumn<QString>("deutsch");
        QTest::addColumn<int>("breite");
        QTest::newRow("lang") << QString(250, QLatin1Char('a')) << Lexaro::Schema::BreiteText;
        QTest::newRow("Platzhalter am Ende") << QString(118, QLatin1Char('b')) + "$$$$$" << Lexaro::Schema::BreiteTitel;
        QTest::newRow("Kürzel am Ende") << QString(121, QLatin1Char('c')) + "&Xyz" << Lexaro::Schema::BreiteTitel;
    }

    void breite()
    {
        QFETCH(QString, deutsch);
        QFETCH(int, breite);
        const QString p = pseudoText(deutsch, 40, breite);
        QVERIFY(p.size() <= breite);
        QVERIFY(p.startsWith(u'[') && p.endsWith(u']'));
        QCOMPARE(p.count(u'$') % 5, 0);
        QCOMPARE(p.count(u'&') == 0 || p.indexOf(u'&') < p.size() - 3, true);
    }

    // The copy: columns 2 to 5 of the text columns are the pseudo text of
    // column 1; the original is not touched, and never overwritten.
    void kopie()
    {
        QTemporaryDir ordner;
        const QString original = ordner.filePath(QStringLiteral("Spr.MDB"));
        {
            Tervani::SprachdateiBauer b(original);
            b.bildschirm("frmA", "COMMAND_OK", deutsch("&Speichern"), deutsch("Speichert $$$$$ Zeilen"));
            b.bildschirm("frmA", "LABEL_SUMME", deutsch("$$Summe"));
            b.bildschirm("frmA", "LABEL_WERT", deutsch("$31"));
            b.bildschirm("frmA", "TEXT1", deutsch(""), deutsch("Eingabe"));
            b.meldung("Meldungen", "1", deutsch("Die Datei $$$$$ fehlt.\nNeu anlegen?"), deutsch("Achtung"));
            b.text("Texte", "1", deutsch(QString::fromUtf8("£Nur für %1")));
            b.speichern();
        }
        const QByteArray vorher = pruefsumme(original);
        const QString kopie = ordner.filePath(QStringLiteral("Pseudo.MDB"));

        Hilfen::Lauf l = Hilfen::werkzeug({QStringLiteral("pseudo"), original, kopie});
        QVERIFY2(l.rueckgabe == 0, qPrintable(l.fehler));
        QCOMPARE(pruefsumme(original), vorher);

        auto db = Datenbank::Datei::Oeffne(kopie, Datenbank::Datei::Zugriff::NurLesen);
        int geprueft = 0;
        for (const Lexaro::Schema::Familie &f : Lexaro::Schema::familien()) {
            if (f.breite <= 0 || f.tabelle == QLatin1String("Ersetzen"))
                continue;
            auto s = db->OpenSnapshot(QStringLiteral("SELECT * FROM \"%1\"").arg(f.tabelle));
            for (; !s->Eof(); s->MoveNext()) {
                const QString de = s->Fields(f.basis + "_1").Wert().toString();
                for (int code = 2; code <= 5; ++code) {
                    const QVariant uebersetzt = s->Fields(f.basis + QStringLiteral("_%1").arg(code)).Wert();
                    QCOMPARE(uebersetzt.toString(), pseudoText(de, 40, f.breite));
                    QCOMPARE(feste(uebersetzt.toString()), feste(de));
                    QCOMPARE(uebersetzt.isNull(), de.isEmpty());
                    ++geprueft;
                }
            }
        }
        QCOMPARE(geprueft, 4 * (4 * 2 + 1 * 2 + 1));
        // Keys, German and the other columns stay as they were.
        QCOMPARE(Hilfen::zeilen(kopie, "Bildschirm").size(), 4);
        QVERIFY(Hilfen::zeilen(kopie, "Bildschirm").join('\n').contains("frmA|COMMAND_OK|&Speichern|"));

        // An existing copy only with --ersetzen; the original never.
        l = Hilfen::werkzeug({QStringLiteral("pseudo"), original, kopie});
        QCOMPARE(l.rueckgabe, 1);
        l = Hilfen::werkzeug({QStringLiteral("pseudo"), original, kopie, QStringLiteral("--ersetzen"),
                              QStringLiteral("--anteil=100")});
        QVERIFY2(l.rueckgabe == 0, qPrintable(l.fehler));
        QCOMPARE(Hilfen::zeilen(kopie, "Texte").join('\n').contains(pseudoText(QString::fromUtf8("£Nur für %1"), 100)),
                 true);
        l = Hilfen::werkzeug({QStringLiteral("pseudo"), original, original, QStringLiteral("--ersetzen")});
        QCOMPARE(l.rueckgabe, 1);
        l = Hilfen::werkzeug({QStringLiteral("pseudo"), original, ordner.filePath(QStringLiteral("./Spr.MDB")),
                              QStringLiteral("--ersetzen")});
        QCOMPARE(l.rueckgabe, 1);
        QCOMPARE(pruefsumme(original), vorher);
        l = Hilfen::werkzeug({QStringLiteral("pseudo"), original, kopie, QStringLiteral("--anteil=viel")});
        QCOMPARE(l.rueckgabe, 2);
    }
};

QTEST_MAIN(TestPseudo)
#include "tst_pseudo.moc"
