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

#include <sys/stat.h>

using Tervani::SprachdateiFormulare::pseudoText;

namespace {

// Returns the SHA-256 of the whole file, or an empty array when the file cannot be opened. The
// copy tests compare the checksum before and after a run to prove the original's bytes are
// unchanged.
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
    // The pattern has three branches. "$$$$$" must be exactly five dollars. "%" takes one or two
    // digits, so "%12" is one item and not "%1" plus "2". "&" takes whatever single character
    // follows, so "&&" counts once and "&S" keeps its accelerator letter. A lone "&" at the very
    // end matches nothing. The lists are compared in order, so moved or dropped items also fail.
    static const QRegularExpression muster(QStringLiteral(R"(\$\$\$\$\$|%\d\d?|&.)"));
    QStringList liste;
    for (auto it = muster.globalMatch(text); it.hasNext();)
        liste << it.next().captured();
    return liste;
}

// Builds the texts for one row: the German in the first entry and a fixed other text in the
// second. A row therefore already has a non-German text before the copy is made.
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
    // Each row gives the German, whether it is a caption, the lengthening share in per cent, and
    // the exact expected result. The accented strings are literal expectations, so any change to
    // the accent table or to the padding shows up here.
    void text_data()
    {
        QTest::addColumn<QString>("deutsch");
        QTest::addColumn<bool>("beschriftung");   // a screen caption, whose front may be a marker
        QTest::addColumn<int>("anteil");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("kurz") << "Datei" << true << 40 << QString::fromUtf8("[Ðåţéî ~]");
        QTest::newRow("Kürzel") << "&Speichern" << true << 40 << QString::fromUtf8("[&Sþéîçĥéŕñ ~]");
        QTest::newRow("doppeltes &") << "A && B unterwegs" << false << 40
                                     << QString::fromUtf8("[Å && ß ûñţéŕŵéĝš ~~~~]");
        QTest::newRow("Platzhalter") << "Datei $$$$$ gespeichert" << false << 40
                                     << QString::fromUtf8("[Ðåţéî $$$$$ ĝéšþéîçĥéŕţ ~~~~~~~]");
        QTest::newRow("Qt-Platzhalter") << "%1 von %12" << false << 40 << QString::fromUtf8("[%1 ṽöñ %12 ~]");
        QTest::newRow("$$ vorn") << "$$Summe" << true << 40 << QString::fromUtf8("$$[Šûɱɱé ~]");
        QTest::newRow("$ vorn") << "$31" << true << 40 << "$31";
        QTest::newRow("£ vorn") << QString::fromUtf8("£Eigener Text") << true << 40
                                << QString::fromUtf8("£[Éîĝéñéŕ Ţéẋţ ~~]");
        QTest::newRow("Zeilenumbruch") << "Zeile eins\nZeile zwei" << false << 40
                                       << QString::fromUtf8("[Žéîļé éîñš\nŽéîļé žŵéî ~~~~~~]");
        // A trailing single "&" comes out as "&&". That is why the item check in text() skips
        // German that ends in "&": feste() finds nothing in "Alles &" but finds "&&" in the
        // result.
        QTest::newRow("& am Ende") << "Alles &" << false << 40 << QString::fromUtf8("[Åļļéš && ~]");   // still shows as "&"
        QTest::newRow("leer") << "" << false << 40 << "";
        // Outside captions the front is plain text: no marker.
        QTest::newRow("$$$$$ vorn, Text") << "$$$$$ Dateien kopiert" << false << 40
                                          << QString::fromUtf8("[$$$$$ Ðåţéîéñ ķöþîéŕţ ~~~~~~]");
        QTest::newRow("$ vorn, Text") << "$31 fehlen" << false << 40 << QString::fromUtf8("[$31 ƒéĥļéñ ~]");
        QTest::newRow("£ vorn, Text") << QString::fromUtf8("£ 5,00") << false << 40
                                      << QString::fromUtf8("[£ 5,00 ~]");
        // Line breaks and blanks at either end stay outside the brackets.
        QTest::newRow("Umbruch am Ende") << "Zeile1\nZeile2\n" << false << 40
                                         << QString::fromUtf8("[Žéîļé1\nŽéîļé2 ~~~]\n");
        QTest::newRow("Blanks an den Enden") << "  Name: " << false << 40 << QString::fromUtf8("  [Ñåɱé: ~] ");
        // Rich text and Qt's other placeholders stay as they are.
        QTest::newRow("HTML") << "<b>Fett</b> &amp; <a href=\"http://x.de/a\">mehr</a>" << false << 40
                              << QString::fromUtf8("[<b>Ƒéţţ</b> &amp; <a href=\"http://x.de/a\">ɱéĥŕ</a> ~~~~~~~~~~~~~~~~~]");
        QTest::newRow("Entität mit Zahl") << "A&#38;B" << false << 40 << QString::fromUtf8("[Å&#38;ß ~]");
        QTest::newRow("%L1 und %n") << "%L1 von %n Zeilen" << false << 40
                                    << QString::fromUtf8("[%L1 ṽöñ %n Žéîļéñ ~~~~]");
        // No padding at 0 per cent.
        QTest::newRow("Anteil 0") << "Datei" << false << 0 << QString::fromUtf8("[Ðåţéî]");
    }

    void text()
    {
        QFETCH(QString, deutsch);
        QFETCH(bool, beschriftung);
        QFETCH(int, anteil);
        QFETCH(QString, erwartet);
        // The width is fixed at 255, well above every German text here, so only the share and the
        // caption flag shape the result.
        const QString p = pseudoText(deutsch, anteil, 255, beschriftung);
        QCOMPARE(p, erwartet);
        // The same placeholders, accelerators and "&&" must appear in the same order as in the
        // German. German ending in "&" is excluded because its result gains a second "&".
        if (!deutsch.endsWith(u'&'))
            QCOMPARE(feste(p), feste(deutsch));
        // For texts of ten or more characters, the result must reach the requested length.
        // Example: "A && B unterwegs" has 16 characters; at 40 per cent 16*140/100 is 2240/100,
        // which integer division makes 22. The expected result has 23 characters. Texts starting
        // with "$" are left out of this bound.
        if (deutsch.size() >= 10 && !deutsch.startsWith(u'$'))
            QVERIFY(p.size() >= deutsch.size() * (100 + anteil) / 100);
    }

    // Near a column's width a text is lengthened as far as the width allows;
    // a placeholder or an accelerator is never cut: when the brackets do not
    // fit around the whole text, the German stays.
    void breite_data()
    {
        QTest::addColumn<QString>("deutsch");
        QTest::addColumn<int>("breite");
        QTest::addColumn<bool>("klammern");
        QTest::addColumn<int>("laenge");
        // The expected lengths show cutting at the width. Take "Deutsch zu lang": it is 261
        // characters, 252 g's then "$$$$$ hij". It comes back as the first 252 characters, without
        // brackets and without any part of the placeholder.
        QTest::newRow("lang") << QString(250, QLatin1Char('a')) << Lexaro::Schema::BreiteText << true << 255;
        QTest::newRow("Platzhalter am Ende") << QString(118, QLatin1Char('b')) + "$$$$$" << Lexaro::Schema::BreiteTitel
                                             << true << 128;
        QTest::newRow("Kürzel am Ende") << QString(121, QLatin1Char('c')) + "&Xyz" << Lexaro::Schema::BreiteTitel
                                        << true << 127;
        QTest::newRow("185 Zeichen") << QString(180, QLatin1Char('d')) + "$$$$$" << Lexaro::Schema::BreiteText << true
                                     << 255;
        QTest::newRow("Platzhalter an der Breite") << QString(250, QLatin1Char('e')) + "$$$$$"
                                                   << Lexaro::Schema::BreiteText << false << 255;
        QTest::newRow("Kürzel an der Breite") << QString(253, QLatin1Char('f')) + "&x" << Lexaro::Schema::BreiteText
                                              << false << 255;
        QTest::newRow("Deutsch zu lang") << QString(252, QLatin1Char('g')) + "$$$$$ hij" << Lexaro::Schema::BreiteText
                                         << false << 252;
    }

    void breite()
    {
        QFETCH(QString, deutsch);
        QFETCH(int, breite);
        QFETCH(bool, klammern);
        QFETCH(int, laenge);
        // The caption flag is left at its default here, so markers at the front play no part in
        // these rows.
        const QString p = pseudoText(deutsch, 40, breite);
        QCOMPARE(p.size(), laenge);
        // Brackets appear either on both ends or not at all. When they are present, every
        // placeholder and accelerator of the German is kept. When they are absent, the result must
        // be a leading part of the German.
        QCOMPARE(p.startsWith(u'[') && p.endsWith(u']'), klammern);
        if (klammern)
            QCOMPARE(feste(p), feste(deutsch));
        else
            QVERIFY(deutsch.startsWith(p));
        // Every "$" left in the result must belong to a whole "$$$$$". None of these German texts
        // has any other "$", so a count that is not a multiple of five means a placeholder was
        // split.
        QCOMPARE(p.count(u'$') % 5, 0);
    }

    // The copy: columns 2 to 5 of the text columns are the pseudo text of
    // column 1; the original is not touched, and never overwritten.
    void kopie()
    {
        QTemporaryDir ordner;
        const QString original = ordner.filePath(QStringLiteral("Spr.MDB"));
        {
            Tervani::SprachdateiBauer b(original);
            // The rows mix caption markers ("&", "$$", "$31", "£") with the same fronts in message
            // and text tables. The copy must therefore apply the caption rule only where
            // traegtBeschriftungsmarke says so.
            b.bildschirm("frmA", "COMMAND_OK", deutsch("&Speichern"), deutsch("Speichert $$$$$ Zeilen"));
            b.bildschirm("frmA", "LABEL_SUMME", deutsch("$$Summe"));
            b.bildschirm("frmA", "LABEL_WERT", deutsch("$31"));
            // The empty German in the first text tests the empty case. Its translated columns must
            // stay null, not become "[]".
            b.bildschirm("frmA", "TEXT1", deutsch(""), deutsch("Eingabe"));
            b.meldung("Meldungen", "1", deutsch("Die Datei $$$$$ fehlt.\nNeu anlegen?"), deutsch("Achtung"));
            b.meldung("Meldungen", "2", deutsch("$$ vorn ist hier Text"), deutsch("$$$$$ Achtung"));
            b.text("Texte", "1", deutsch(QString::fromUtf8("£Nur für %1")));
            b.text("Texte", "2", deutsch("$$$$$ Dateien kopiert"));
            b.speichern();
        }
        // The original's checksum is taken after the builder has closed and saved the file. It is
        // checked again after the first run and after the refused runs.
        const QByteArray vorher = pruefsumme(original);
        const QString kopie = ordner.filePath(QStringLiteral("Pseudo.MDB"));

        Hilfen::Lauf l = Hilfen::werkzeug({QStringLiteral("pseudo"), original, kopie});
        QVERIFY2(l.rueckgabe == 0, qPrintable(l.fehler));
        QCOMPARE(pruefsumme(original), vorher);

        auto db = Datenbank::Datei::Oeffne(kopie, Datenbank::Datei::Zugriff::NurLesen);
        int geprueft = 0;
        for (const Lexaro::Schema::Familie &f : Lexaro::Schema::familien()) {
            // Families without a width, and the "Ersetzen" table, are not pseudo-translated, so
            // they are skipped.
            if (f.breite <= 0 || f.tabelle == QLatin1String("Ersetzen"))
                continue;
            auto s = db->OpenSnapshot(QStringLiteral("SELECT * FROM \"%1\"").arg(f.tabelle));
            for (; !s->Eof(); s->MoveNext()) {
                const QString de = s->Fields(f.basis + "_1").Wert().toString();
                for (int code = 2; code <= 5; ++code) {
                    // Language columns 2 to 5 must each equal pseudoText of column 1 at 40 per
                    // cent and the family's own width. This includes columns that held other text
                    // before the copy.
                    const QVariant uebersetzt = s->Fields(f.basis + QStringLiteral("_%1").arg(code)).Wert();
                    QCOMPARE(uebersetzt.toString(),
                             pseudoText(de, 40, f.breite,
                                        Tervani::SprachdateiFormulare::traegtBeschriftungsmarke(f.tabelle, f.basis)));
                    QCOMPARE(feste(uebersetzt.toString()), feste(de));
                    // A non-empty German gives a non-null translation. Empty German leaves the
                    // translation null.
                    QCOMPARE(uebersetzt.isNull(), de.isEmpty());
                    ++geprueft;
                }
            }
        }
        // The total is 4 language codes times 14 text fields. These are four screen rows with two
        // texts each, two messages with two each, and two texts with one each, giving 56 checks.
        QCOMPARE(geprueft, 4 * (4 * 2 + 2 * 2 + 2));
        // Outside captions "$$" and "£" in front are text like any other.
        QVERIFY(Hilfen::zeilen(kopie, "Texte").join('\n').contains(QString::fromUtf8("|[$$$$$ Ðåţéîéñ ķöþîéŕţ ~~~~~~]|")));
        QVERIFY(Hilfen::zeilen(kopie, "Meldung").join('\n').contains(QString::fromUtf8("|[$$$$$ Åçĥţûñĝ ~~~]|")));
        // Keys, German and the other columns stay as they were.
        QCOMPARE(Hilfen::zeilen(kopie, "Bildschirm").size(), 4);
        // The key and German part of a row is matched as "frmA|COMMAND_OK|&Speichern|". This shows
        // the German accelerator is untouched in column 1.
        QVERIFY(Hilfen::zeilen(kopie, "Bildschirm").join('\n').contains("frmA|COMMAND_OK|&Speichern|"));

        // An existing copy only with --ersetzen; the original never.
        l = Hilfen::werkzeug({QStringLiteral("pseudo"), original, kopie});
        // Without --ersetzen, an existing target is refused with exit code 1.
        QCOMPARE(l.rueckgabe, 1);
        l = Hilfen::werkzeug({QStringLiteral("pseudo"), original, kopie, QStringLiteral("--ersetzen"),
                              QStringLiteral("--anteil=100")});
        QVERIFY2(l.rueckgabe == 0, qPrintable(l.fehler));
        // The replaced copy uses the new share. The text row must now match pseudoText at 100 per
        // cent with the default width and caption flag.
        QCOMPARE(Hilfen::zeilen(kopie, "Texte").join('\n').contains(pseudoText(QString::fromUtf8("£Nur für %1"), 100)),
                 true);
        l = Hilfen::werkzeug({QStringLiteral("pseudo"), original, original, QStringLiteral("--ersetzen")});
        QCOMPARE(l.rueckgabe, 1);
        // A second spelling of the original's path, with "./" in it, is refused just like the
        // identical path.
        l = Hilfen::werkzeug({QStringLiteral("pseudo"), original, ordner.filePath(QStringLiteral("./Spr.MDB")),
                              QStringLiteral("--ersetzen")});
        QCOMPARE(l.rueckgabe, 1);
        QCOMPARE(pruefsumme(original), vorher);
        l = Hilfen::werkzeug({QStringLiteral("pseudo"), original, kopie, QStringLiteral("--anteil=viel")});
        // A share that is not a number gives exit code 2, apart from the code 1 used for refused
        // targets.
        QCOMPARE(l.rueckgabe, 2);
    }

    // --ersetzen replaces a regular file only: a pipe, a folder or a symbolic
    // link (and the file it points to) are refused and left as they are.
    void ersetztNurDateien_data()
    {
        QTest::addColumn<QString>("art");
        QTest::newRow("Pipe") << "fifo";
        QTest::newRow("Ordner") << "ordner";
        QTest::newRow("Verweis") << "verweis";
        QTest::newRow("Verweis ins Leere") << "leer";
    }

    void ersetztNurDateien()
    {
        QFETCH(QString, art);
        QTemporaryDir ordner;
        const QString original = ordner.filePath(QStringLiteral("Spr.MDB"));
        {
            Tervani::SprachdateiBauer b(original);
            b.text("Texte", "1", deutsch("Hallo"));
            b.speichern();
        }
        const QString ziel = ordner.filePath(QStringLiteral("Ziel"));
        // The file a link points to holds "bleibt". After the run it must still hold exactly that.
        const QString gezeigt = Hilfen::schreibe(ordner.path(), QStringLiteral("gezeigt.txt"), "bleibt");
        // The target is set up as a fifo, a folder, a link to an existing file, or a link to a
        // path that does not exist.
        if (art == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(ziel).constData(), 0600), 0);
        else if (art == QLatin1String("ordner"))
            QVERIFY(QDir(ordner.path()).mkdir(QStringLiteral("Ziel")));
        else if (art == QLatin1String("verweis"))
            QVERIFY(QFile::link(gezeigt, ziel));
        else
            QVERIFY(QFile::link(ordner.filePath(QStringLiteral("fehlt")), ziel));
        // The target's kind is recorded before the run, so the checks after it compare link, file
        // and folder flags against this snapshot.
        const QFileInfo vorher(ziel);
        const Hilfen::Lauf l = Hilfen::werkzeug({QStringLiteral("pseudo"), original, ziel, QStringLiteral("--ersetzen")});
        QCOMPARE(l.rueckgabe, 1);
        // The error message must name the refused target path.
        QVERIFY2(l.fehler.contains(ziel), qPrintable(l.fehler));
        const QFileInfo nachher(ziel);
        QCOMPARE(nachher.isSymLink(), vorher.isSymLink());
        QCOMPARE(nachher.isFile(), vorher.isFile());
        QCOMPARE(nachher.isDir(), vorher.isDir());
        // Following a dangling link must not create the file it points to.
        QVERIFY(!QFileInfo::exists(ordner.filePath(QStringLiteral("fehlt"))));
        QFile f(gezeigt);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("bleibt"));
        // The folder must hold exactly three entries: the original, gezeigt.txt and Ziel. That
        // rules out a left-behind temporary file. QDir::System is needed so the fifo and the
        // dangling link are listed at all.
        QCOMPARE(QDir(ordner.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size(), 3);
    }
};

QTEST_MAIN(TestPseudo)
#include "tst_pseudo.moc"
