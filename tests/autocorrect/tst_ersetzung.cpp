// The auto-correction engine through Spr: keystrokes into text boxes, the
// replacement list, the three repairs, the sentence start and the switch.

#include "autocorrect/ersatzliste_p.h"
#include "autocorrect/ersetzung_p.h"
#include "autocorrect/textfeld_p.h"
#include "platform/steuerelement/attrappe.h"
#include "common/library.h"
#include "spr.h"

#include <QComboBox>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

using namespace Lexaro::AutoKorrektur;

namespace {

// A list held in memory, counting its lookups.
class FesteListe : public Nachschlag
{
public:
    // Looks the word up by its case-folded form, so "MFG", "MfG" and "mfg" all reach the same
    // entry. A miss gives an empty QString, which the engine treats as having no entry.
    QString ersatz(const QString &wort) override
    {
        // Counted before the lookup, so misses count too. Tests read this to prove the engine
        // asked the list nothing.
        ++abfragen;
        return eintraege.value(wort.toCaseFolded());
    }
    // Keys must already be stored case-folded. A key with capitals can never match, because every
    // query is folded first.
    QHash<QString, QString> eintraege;
    int abfragen = 0;
};

// Types `getippt` into a box holding `vorher` (caret at its end) and returns the box's text.
struct Eingabe {
    // Box text after the last key, with any replacement already applied.
    QString text;
    // Caret after the last key, in UTF-16 units, as returned by the engine or moved by the
    // simulated host.
    qsizetype caret = 0;
    // Reflects only the final key, since it is overwritten on every step.
    bool letzteErsetzt = false;
};

// Plays the host. Each key goes to the engine first with the current text and caret. When the step
// reports a replacement, its text and caret are taken over and the key is not inserted again, so
// the step's text must already hold the key. Otherwise the host applies the key itself. The text
// parameter is a local copy, so the caller's string is untouched.
Eingabe tippe(Wortpuffer &puffer, QString text, const QString &getippt, const Optionen &optionen,
              Nachschlag &liste)
{
    Eingabe e;
    qsizetype caret = text.size();
    for (const QChar c : getippt) {
        // "\x01" in row data stands for WortBeenden. Every other character is passed by its UTF-16
        // code.
        const int code = c == u'\x01' ? WortBeenden : int(c.unicode());
        const Schritt s = puffer.taste(text, caret, code, optionen, liste);
        e.letzteErsetzt = s.ersetzt;
        if (s.ersetzt) {
            text = s.text;
            caret = s.caret;
            continue;
        }
        // Code 8 is backspace. At caret 0 there is nothing before the caret, so nothing is
        // removed.
        if (code == 8) {
            if (caret > 0)
                text.remove(--caret, 1);
        } else if (code >= 32 || code == 13) {
            text.insert(caret++, code == 13 ? QChar(u'\n') : c);
        }
    }
    e.text = text;
    e.caret = caret;
    return e;
}

// Types text into a widget as a keyboard does, also characters beyond ASCII.
void tippeIn(QWidget *w, const QString &text)
{
    // The key code is the upper-cased character and the event text is the character itself.
    // Letters such as "ü" therefore arrive in the widget even though they have no matching
    // Qt::Key.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

} // namespace

// Each slot with a _data twin is run once per row that twin adds.
class TstErsetzung : public QObject
{
    Q_OBJECT

private slots:
    void wortpuffer_data();
    void wortpuffer();
    void ohneWortNichts();
    void wortLaengerAlsText();
    void listeVonDatei();
    void listeSiehtAenderung();
    void listeWieProfil_data();
    void listeWieProfil();
    void steuerelementDerSchnittstelle();
    void sprAnTextfeldern_data();
    void sprAnTextfeldern();
    void sprNurTextfelder_data();
    void sprNurTextfelder();
    void schalterImIni();
    void anbindungTippt_data();
    void anbindungTippt();
    void anbindungRueckgaengig();
    void anbindungMausBeendetWort();
    void feldNimmtNichtAn_data();
    void feldNimmtNichtAn();
    void wortIstWasDasFeldZeigt_data();
    void wortIstWasDasFeldZeigt();
    void fokusWechselBeendetWort();
    void fremdeAenderungBeendetWort_data();
    void fremdeAenderungBeendetWort();
    void rueckgaengigEinSchritt_data();
    void rueckgaengigEinSchritt();
    void grenzeFuerListeUndOptionen_data();
    void grenzeFuerListeUndOptionen();
};

// Rows: options, what is typed after the text before ("\x01" is -1), the text afterwards.
void TstErsetzung::wortpuffer_data()
{
    // vorher is the box text before typing, with the caret at its end. The three flags go to
    // Optionen in the order zweiGross, gross, capsLock.
    QTest::addColumn<QString>("vorher");
    QTest::addColumn<QString>("getippt");
    QTest::addColumn<bool>("zweiGross");
    QTest::addColumn<bool>("gross");
    QTest::addColumn<bool>("capsLock");
    QTest::addColumn<QString>("nachher");

    // Shared expected expansion of "mfg", used by several rows.
    const QString mfg = QStringLiteral("Mit freundlichen Grüssen");
    QTest::newRow("mfg aus der Liste") << "" << "mfg " << false << false << false << mfg + " ";
    QTest::newRow("MFG findet denselben Eintrag") << "" << "MFG " << false << false << false << mfg + " ";
    QTest::newRow("Eintrag mitten im Text") << "Gruss: " << "mfg " << false << false << false << "Gruss: " + mfg + " ";
    // "kO" is found as "ko" and becomes "okay". The two-capitals and caps-lock repairs that are
    // switched on do not touch a list result.
    QTest::newRow("Eintrag unberührt von Reparaturen") << "" << "kO " << true << false << true << "okay ";
    // The list has no "leer", so the lookup is empty and the caps-lock repair turns "lEER" into
    // "Leer".
    QTest::newRow("leerer Eintrag heisst kein Eintrag") << "" << "lEER " << false << false << true << "Leer ";
    // With the caps-lock repair on, a small first letter followed by capitals gets its case
    // flipped: "hALLO" becomes "Hallo".
    QTest::newRow("hALLO mit Feststelltaste") << "" << "hALLO " << false << false << true << "Hallo ";
    QTest::newRow("hALLO ohne Option") << "" << "hALLO " << false << false << false << "hALLO ";
    QTest::newRow("e-mail") << "" << "e-mail " << false << false << true << "E-mail ";
    QTest::newRow("a4") << "" << "a4 " << false << false << true << "A4 ";
    QTest::newRow("hallo bleibt") << "" << "hallo " << false << false << true << "hallo ";
    // With two-capitals on, "HAus" becomes "Haus". Only the second letter is lowered, so "HAUS"
    // gives "HaUS" and "OK" gives "Ok".
    QTest::newRow("HAus") << "" << "HAus " << true << false << false << "Haus ";
    QTest::newRow("OK") << "" << "OK " << true << false << false << "Ok ";
    QTest::newRow("HAUS nur das zweite") << "" << "HAUS " << true << false << false << "HaUS ";
    QTest::newRow("HAus ohne Option") << "" << "HAus " << false << false << false << "HAus ";
    // Umlauts take part in both repairs like plain letters.
    QTest::newRow("ÄRger mit Umlaut") << "" << "ÄRger " << true << false << false << "Ärger ";
    QTest::newRow("üBEL mit Umlaut") << "" << "üBEL " << false << false << true << "Übel ";
    QTest::newRow("ÜBEL zwei Grosse") << "" << "ÜBEL " << true << false << false << "ÜbEL ";
    // The sentence start is the text start, or a '.' followed by any number of blanks, including
    // none. "?", "!" and a newline do not start a sentence here.
    QTest::newRow("Satzanfang am Textanfang") << "" << "haus " << false << true << false << "Haus ";
    QTest::newRow("Satzanfang nach Punkt und Blank") << "Ende. " << "haus " << false << true << false << "Ende. Haus ";
    QTest::newRow("Satzanfang nach Punkt und drei Blanks") << "Ende.   " << "haus " << false << true << false
                                                          << "Ende.   Haus ";
    QTest::newRow("Satzanfang direkt nach Punkt") << "Ende." << "haus " << false << true << false << "Ende.Haus ";
    QTest::newRow("kein Satzanfang nach Fragezeichen") << "Wer? " << "haus " << false << true << false
                                                      << "Wer? haus ";
    QTest::newRow("kein Satzanfang nach Ausrufezeichen") << "Halt! " << "haus " << false << true << false
                                                        << "Halt! haus ";
    QTest::newRow("kein Satzanfang nach Zeilenumbruch") << "Zeile\n" << "haus " << false << true << false
                                                       << "Zeile\nhaus ";
    QTest::newRow("kein Satzanfang mitten im Satz") << "Das " << "haus " << false << true << false << "Das haus ";
    // The sentence start also applies to list results. "xyz" gives "ersatz", which is raised to
    // "Ersatz" at the text start.
    QTest::newRow("Satzanfang auch für Ersatz") << "" << "mfg " << false << true << false << mfg + " ";
    QTest::newRow("Satzanfang hebt Eintrag") << "" << "xyz " << false << true << false << "Ersatz ";
    QTest::newRow("Satzanfang mit Umlaut") << "" << "übel " << false << true << false << "Übel ";
    // A one-character word is still looked up in the list, and it gets the sentence-start capital.
    // It gets neither repair, as the "Das a " row shows.
    QTest::newRow("ein Zeichen: Liste") << "" << "x " << false << false << false << "ersatz ";
    QTest::newRow("ein Zeichen: keine Reparatur") << "Das " << "a " << true << false << true << "Das a ";
    QTest::newRow("ein Zeichen: Satzanfang") << "" << "a " << true << true << true << "A ";
    // WortBeenden ends the word without adding a blank, so the result has no trailing space and
    // the caret stands right after the replacement.
    QTest::newRow("-1 ohne Blank") << "" << "mfg\x01" << false << false << false << mfg;
    QTest::newRow("-1 repariert") << "" << "HAus\x01" << true << false << false << "Haus";
    // Enter, backspace and tab each empty the word. "mfgg\b " shows "mfg" but is not replaced,
    // because backspace clears the whole word rather than its last letter.
    QTest::newRow("Enter leert das Wort") << "" << "mfg\r " << false << false << false << "mfg\n ";
    QTest::newRow("Backspace leert das Wort") << "" << "mfgg\b " << false << false << false << "mfg ";
    QTest::newRow("Tab leert das Wort") << "" << "mf\tg " << false << false << false << "mfg ";
    QTest::newRow("zwei Wörter") << "" << "mfg OK " << true << false << false << mfg + " Ok ";
    // The second blank finds no word, so it is typed unchanged.
    QTest::newRow("zweiter Blank ändert nichts") << "" << "HAus  " << true << false << false << "Haus  ";

    // Characters as the reader sees them, not UTF-16 units.
    const QString ecole = QStringLiteral("e\u0301cole");
    // An "e" followed by a combining acute counts as a single character. All small, it is left
    // alone.
    QTest::newRow("zerlegter Akzent: gewöhnliches Wort bleibt") << "Das " << ecole + " " << true << false << true
                                                                << "Das " + ecole + " ";
    // Two capitals: the second character is "C", so it is lowered while the accent stays with the
    // "E".
    QTest::newRow("zerlegter Akzent: zwei Grosse") << "Das " << QStringLiteral("E\u0301COLE ") << true << false
                                                   << false << QStringLiteral("Das E\u0301cOLE ");
    // Caps lock: the first character "e" plus its combining accent is raised as one unit.
    QTest::newRow("zerlegter Akzent: Feststelltaste") << "Das " << QStringLiteral("e\u0301COLE ") << false << false
                                                      << true << QStringLiteral("Das E\u0301cole ");
    QTest::newRow("zerlegter Akzent: Satzanfang") << "" << ecole + " " << false << true << false
                                                  << QStringLiteral("E\u0301cole ");
    const QString deseretKlein = QString::fromUcs4(U"\U00010428");  // DESERET SMALL LONG I
    const QString deseretGross = QString::fromUcs4(U"\U00010400");  // DESERET CAPITAL LONG I
    // A surrogate pair is one character, so its case changes as a whole and the pair is never
    // split.
    QTest::newRow("Surrogatpaar: Feststelltaste") << "Das " << deseretKlein + "ELLO " << false << false << true
                                                  << "Das " + deseretGross + "ello ";
    QTest::newRow("Surrogatpaar: zwei Grosse") << "Das " << deseretGross + deseretGross + "x " << true << false
                                               << false << "Das " + deseretGross + deseretKlein + "x ";
    QTest::newRow("Surrogatpaar: Satzanfang") << "" << deseretKlein + "o " << false << true << false
                                              << deseretGross + "o ";
    // The first character is an emoji, not a small letter, so the caps-lock repair leaves the word
    // unchanged.
    QTest::newRow("Emoji vorne, Feststelltaste") << "Das " << QString::fromUcs4(U"\U0001F600hALLO ") << false
                                                 << false << true << QString::fromUcs4(U"Das \U0001F600hALLO ");
    // Lowering keeps "ß" as it is and does not expand it to "ss". A capital "ẞ" is lowered to "ß".
    QTest::newRow("ß bleibt beim Kleinschreiben") << "" << QStringLiteral("sTRAßE ") << false << false << true
                                                  << QStringLiteral("Straße ");
    QTest::newRow("ẞ wird ß") << "" << QStringLiteral("sTRAẞE ") << false << false << true << QStringLiteral("Straße ");
    // With "ẞ" in front, only the second letter is lowered. The "ẞ" itself stays.
    QTest::newRow("ẞ vorne, zwei Grosse") << "" << QStringLiteral("ẞER ") << true << false << false
                                          << QStringLiteral("ẞeR ");
    // A dotted capital "İ" is kept in front, and only the second letter is lowered.
    QTest::newRow("türkisches İ, zwei Grosse") << "" << QStringLiteral("İSTANBUL ") << true << false << false
                                                << QStringLiteral("İsTANBUL ");
    // Lowering "İ" gives a plain "i" with no combining dot added, so "tİR" becomes "Tir".
    QTest::newRow("türkisches İ wird i ohne Punkt dazu") << "" << QStringLiteral("tİR ") << false << false << true
                                                         << QStringLiteral("Tir ");
    // The dotless "ı" is raised to a plain "I".
    QTest::newRow("türkisches ı, Feststelltaste") << "" << QStringLiteral("ıSTANBUL ") << false << false << true
                                                  << QStringLiteral("Istanbul ");
}

void TstErsetzung::wortpuffer()
{
    QFETCH(QString, vorher);
    QFETCH(QString, getippt);
    QFETCH(bool, zweiGross);
    QFETCH(bool, gross);
    QFETCH(bool, capsLock);
    QFETCH(QString, nachher);

    FesteListe liste;
    // Keys are written case-folded to match FesteListe's folded lookup. Both "x" and "xyz" map to
    // the same small replacement, so the sentence-start rows can show the capital being added.
    liste.eintraege = {{QStringLiteral("mfg"), QStringLiteral("Mit freundlichen Grüssen")},
                       {QStringLiteral("ko"), QStringLiteral("okay")},
                       {QStringLiteral("xyz"), QStringLiteral("ersatz")},
                       {QStringLiteral("x"), QStringLiteral("ersatz")}};
    Wortpuffer puffer;
    const Eingabe e = tippe(puffer, vorher, getippt, Optionen{zweiGross, gross, capsLock}, liste);
    QCOMPARE(e.text, nachher);
    // The caret must end at the end of the expected text, whether the engine or the host put it
    // there.
    QCOMPARE(e.caret, nachher.size());
    // Any row whose keys end with a blank must leave the buffer empty. Rows ending in other keys
    // are not checked here.
    QVERIFY(puffer.wort().isEmpty() || !getippt.endsWith(u' '));
}

void TstErsetzung::ohneWortNichts()
{
    FesteListe liste;
    Wortpuffer puffer;
    // A fresh buffer holds no word, so neither WortBeenden nor the blank replaces anything, and
    // the list is never asked.
    QVERIFY(!puffer.taste(QStringLiteral("abc"), 3, WortBeenden, Optionen{true, true, true}, liste).ersetzt);
    QVERIFY(!puffer.taste(QStringLiteral("abc"), 3, Leertaste, Optionen{true, true, true}, liste).ersetzt);
    QCOMPARE(liste.abfragen, 0);
    // An empty box empties the word before the key counts.
    puffer.taste(QStringLiteral("ab"), 2, 'c', Optionen{}, liste);
    QCOMPARE(puffer.wort(), QStringLiteral("c"));
    puffer.taste(QString(), 0, 'd', Optionen{}, liste);
    QCOMPARE(puffer.wort(), QStringLiteral("d"));
    // Negative codes other than -1 are control keys.
    puffer.taste(QStringLiteral("d"), 1, -5, Optionen{}, liste);
    QVERIFY(puffer.wort().isEmpty());
}

void TstErsetzung::wortLaengerAlsText()
{
    FesteListe liste;
    Wortpuffer puffer;
    // The same one-character text is passed with each letter, yet the buffer still collects all
    // four letters.
    for (char c : {'l', 'a', 'n', 'g'})
        puffer.taste(QStringLiteral("x"), 1, c, Optionen{}, liste);
    // The caret stands after two characters only: the word cannot end there.
    const Schritt s = puffer.taste(QStringLiteral("ng"), 2, Leertaste, Optionen{true, true, true}, liste);
    QVERIFY(!s.ersetzt);
    // The failed end still clears the word, so a later blank cannot try again.
    QVERIFY(puffer.wort().isEmpty());
}

void TstErsetzung::listeVonDatei()
{
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath(QStringLiteral("KolviAuto1.Spr"));
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Written with CRLF and UTF-8. The mfg value is padded with blanks, a second key differs from
    // the first only in case, one value is empty, and the Gross key sits in another section.
    f.write("[TEXTE]\r\nmfg=  Mit freundlichen Gr\xc3\xbcssen  \r\nMFG=zweiter\r\nleer=\r\n[AutoKorrektur]\r\nGross=1\r\n");
    f.close();

    ErsatzListe liste;
    liste.setzeDatei(pfad);
    // A mixed-case query finds the first entry with its blanks trimmed. The later "MFG=zweiter"
    // does not override it.
    QCOMPARE(liste.ersatz(QStringLiteral("MfG")), QStringLiteral("Mit freundlichen Grüssen"));
    // An empty value gives an empty string, and a key from [AutoKorrektur] is not a list entry.
    QCOMPARE(liste.ersatz(QStringLiteral("leer")), QString());
    QCOMPARE(liste.ersatz(QStringLiteral("Gross")), QString());
    for (int i = 0; i < 100; ++i)
        liste.ersatz(QStringLiteral("mfg"));
    // A hundred lookups load the file only once, so the contents are cached between words.
    QCOMPARE(liste.ladungen(), 1);

    // A path in another letter case finds the file, as the profile service does.
    ErsatzListe anders;
    anders.setzeDatei(ordner.filePath(QStringLiteral("kolviauto1.spr")));
    QCOMPARE(anders.ersatz(QStringLiteral("mfg")), QStringLiteral("Mit freundlichen Grüssen"));

    ErsatzListe fehlt;
    fehlt.setzeDatei(ordner.filePath(QStringLiteral("gibtsnicht.Spr")));
    // A missing file, or no file set at all, gives no replacement instead of failing.
    QCOMPARE(fehlt.ersatz(QStringLiteral("mfg")), QString());
    ErsatzListe ohne;
    QCOMPARE(ohne.ersatz(QStringLiteral("mfg")), QString());
}

void TstErsetzung::listeSiehtAenderung()
{
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath(QStringLiteral("Liste.Spr"));
    // A QVERIFY inside the lambda returns only from the lambda, so a failed open leaves the test
    // running.
    const auto schreibe = [&](const QByteArray &inhalt) {
        QFile f(pfad);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(inhalt);
    };
    schreibe("[Texte]\nabc=eins\n");
    ErsatzListe liste;
    liste.setzeDatei(pfad);
    QCOMPARE(liste.ersatz(QStringLiteral("abc")), QStringLiteral("eins"));

    // Another program rewrites the file (same size): the watcher tells the list before the next word.
    schreibe("[Texte]\nabc=zwei\n");
    // QTRY_COMPARE polls while processing events, which lets the file watcher deliver its notice
    // before the lookup is retried.
    QTRY_COMPARE(liste.ersatz(QStringLiteral("abc")), QStringLiteral("zwei"));

    // Replaced by renaming, as the editor does.
    const QString neu = ordner.filePath(QStringLiteral("neu.tmp"));
    QFile n(neu);
    QVERIFY(n.open(QIODevice::WriteOnly));
    n.write("[Texte]\nabc=drei\n");
    n.close();
    // Removing and renaming makes the watched path disappear and come back. The list must still
    // follow the new file at that path.
    QVERIFY(QFile::remove(pfad));
    QVERIFY(QFile::rename(neu, pfad));
    QTRY_COMPARE(liste.ersatz(QStringLiteral("abc")), QStringLiteral("drei"));

    // The editor's notice is seen at once, without waiting for events.
    schreibe("[Texte]\nabc=vier-und-mehr\n");
    // After MeldeGeaendert the very next lookup already sees the new value, with no event
    // processing in between.
    MeldeGeaendert();
    QCOMPARE(liste.ersatz(QStringLiteral("abc")), QStringLiteral("vier-und-mehr"));

    QVERIFY(QFile::remove(pfad));
    MeldeGeaendert();
    // Once the file is gone, the old entries are not kept, and the lookup is empty.
    QCOMPARE(liste.ersatz(QStringLiteral("abc")), QString());
}

// The list must find what LeseIni("Texte", word) finds.
void TstErsetzung::listeWieProfil_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<QString>("wort");

    // Each row passes only when both readers agree, including both returning empty. The rows cover
    // case, blanks, duplicates, comments, "=" signs, foreign sections, encodings, broken headers,
    // bare CR line ends, long values and Greek case.
    QTest::newRow("einfach") << QByteArray("[TEXTE]\r\nmfg=Gruss\r\n") << "mfg";
    QTest::newRow("Abschnitt klein") << QByteArray("[texte]\nmfg=Gruss\n") << "MFG";
    QTest::newRow("Abschnitt mit Blanks") << QByteArray(" [ Texte ] \nmfg = Gruss \n") << "mfg";
    QTest::newRow("erster Eintrag zählt") << QByteArray("[Texte]\nmfg=eins\nmfg=zwei\n") << "mfg";
    QTest::newRow("erster leer") << QByteArray("[Texte]\nmfg=\nmfg=zwei\n") << "mfg";
    QTest::newRow("nur erster Abschnitt") << QByteArray("[Texte]\na=1\n[Texte]\nmfg=zwei\n") << "mfg";
    QTest::newRow("Kommentar") << QByteArray("[Texte]\n;mfg=eins\nmfg=zwei\n") << "mfg";
    QTest::newRow("Kommentar als Wort") << QByteArray("[Texte]\n;mfg=eins\n") << ";mfg";
    QTest::newRow("Gleichheitszeichen im Wert") << QByteArray("[Texte]\na=b=c\n") << "a";
    QTest::newRow("Wort mit Gleichheitszeichen") << QByteArray("[Texte]\na=b=c\n") << "a=b";
    QTest::newRow("anderer Abschnitt") << QByteArray("[AutoKorrektur]\nmfg=1\n") << "mfg";
    QTest::newRow("Windows-1252") << QByteArray("[Texte]\ngr\xfc=Gr\xfc\xdf" "e\n") << "GRÜ";
    QTest::newRow("UTF-8 mit BOM") << QByteArray("\xef\xbb\xbf[Texte]\nmfg=Gr\xc3\xbc\xc3\x9f" "e\n") << "mfg";
    QTest::newRow("Eckklammer ohne Ende") << QByteArray("[Texte]\n[kaputt\nmfg=x\n") << "mfg";
    QTest::newRow("Eintrag vor Abschnitt") << QByteArray("mfg=x\n[Texte]\n") << "mfg";
    QTest::newRow("nur CR") << QByteArray("[Texte]\rmfg=x\r") << "mfg";
    QTest::newRow("langer Wert") << (QByteArray("[Texte]\nlang=") + QByteArray(2000, 'w') + "\n") << "lang";
    QTest::newRow("Sigma") << QByteArray("[Texte]\n\xce\xa3\xce\xb1=x\n") << "σα";
}

void TstErsetzung::listeWieProfil()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(QString, wort);
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath(QStringLiteral("a.Spr"));
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
    f.close();
    ErsatzListe liste;
    liste.setzeDatei(pfad);
    // The default passed to LeseIni is an empty QString, so a miss must be empty from both
    // readers.
    QCOMPARE(liste.ersatz(wort), Library::LeseIni(QStringLiteral("Texte"), wort, pfad, QString()));
}

// A host control reached only through the control interface: Text and SelStart.
void TstErsetzung::steuerelementDerSchnittstelle()
{
    FesteListe liste;
    liste.eintraege = {{QStringLiteral("mfg"), QStringLiteral("Gruss")}};
    Wortpuffer puffer;
    // A mock control with type "TextBox" and name "Text1". Its text "x  y" with SelStart 2 puts
    // the caret between the two blanks.
    auto box = Steuerelement::Attrappe::Neu(QStringLiteral("TextBox"), QStringLiteral("Text1"));
    box->Setze(QStringLiteral("Text"), QStringLiteral("x  y")).Setze(QStringLiteral("SelStart"), 2);
    std::unique_ptr<TextFeld> feld = TextFeldFuer(box);
    QVERIFY(feld);
    // Mimics the host for each letter: the engine is asked first and refuses, then the key is
    // spliced in at SelStart and SelStart moves by one.
    for (const char c : QByteArray("mfg")) {
        QVERIFY(!Korrigiere(*feld, puffer, c, Optionen{}, liste).ersetzt);
        // The host inserts the key.
        const QString text = box->Wert(QStringLiteral("Text")).toString();
        const int caret = box->Wert(QStringLiteral("SelStart")).toInt();
        box->Setze(QStringLiteral("Text"), text.left(caret) + QLatin1Char(c) + text.mid(caret));
        box->Setze(QStringLiteral("SelStart"), caret + 1);
    }
    // The write log is cleared, so only writes caused by the blank are compared.
    box->schreibvorgaenge.clear();
    QVERIFY(Korrigiere(*feld, puffer, Leertaste, Optionen{}, liste).ersetzt);
    // Text is written before SelStart. The caret is 8: "x " has 2 characters, "Gruss" has 5 and
    // the inserted blank 1.
    QCOMPARE(box->schreibvorgaenge, (QStringList{"Text=x Gruss  y", "SelStart=8"}));

    // Not a text box: no text box at all.
    QVERIFY(!TextFeldFuer(Steuerelement::Attrappe::Neu(QStringLiteral("ComboBox"))));
    QVERIFY(!TextFeldFuer(Steuerelement::Attrappe::Neu(QStringLiteral("RichTextBox"))));
    QVERIFY(!TextFeldFuer(static_cast<QObject *>(nullptr)));

    // A text box without SelStart: its error reaches the caller when a word ends, the text stays.
    auto ohne = Steuerelement::Attrappe::Neu(QStringLiteral("TEXTBOX"));
    ohne->Setze(QStringLiteral("Text"), QStringLiteral("ab"));
    std::unique_ptr<TextFeld> kaputt = TextFeldFuer(ohne);
    QVERIFY(kaputt);
    Wortpuffer zweiter;
    Korrigiere(*kaputt, zweiter, 'a', Optionen{}, liste);
    // Reading the missing SelStart throws Steuerelement::Fehlt out of Korrigiere. The box text
    // "ab" is left as it was.
    QVERIFY_THROWS_EXCEPTION(Steuerelement::Fehlt, Korrigiere(*kaputt, zweiter, Leertaste, Optionen{}, liste));
    QCOMPARE(ohne->Wert(QStringLiteral("Text")).toString(), QStringLiteral("ab"));
}

// Rows: the kind of box; the same keystrokes correct each.
void TstErsetzung::sprAnTextfeldern_data()
{
    QTest::addColumn<QString>("art");
    QTest::newRow("QLineEdit") << "QLineEdit";
    QTest::newRow("QPlainTextEdit") << "QPlainTextEdit";
    QTest::newRow("QTextEdit") << "QTextEdit";
}

namespace {

// A folder with an INI file that switches auto-correction on and the list file of language 1.
struct Umgebung {
    // The default list holds the mfg entry and switches on all three options. Tests that need
    // other contents pass their own bytes.
    Umgebung(const QByteArray &liste = "[TEXTE]\r\nmfg=Mit freundlichen Gr\xc3\xbcssen\r\n"
                                       "[AutoKorrektur]\r\nZweiGross=1\r\nGross=1\r\nCapsLock=1\r\n")
    {
        ini = ordner.filePath(QStringLiteral("Test.ini"));
        QFile i(ini);
        // The INI points both the language path and the auto-correction path at the temporary
        // folder and sets Aktiv=1. The tests rely on sInit with language 1 finding TestAuto1.Spr
        // there.
        if (i.open(QIODevice::WriteOnly))
            i.write(QStringLiteral("[Sprache]\nPfad=%1\nName=Test\n[Autokorrektur]\nAktiv=1\nPfad=%1\n")
                        .arg(ordner.path())
                        .toUtf8());
        i.close();
        listenDatei = ordner.filePath(QStringLiteral("TestAuto1.Spr"));
        // A null byte array writes no list file at all.
        if (!liste.isNull()) {
            QFile l(listenDatei);
            if (l.open(QIODevice::WriteOnly))
                l.write(liste);
        }
    }
    // QTemporaryDir deletes the folder when it is destroyed. Each test declares its Umgebung
    // before its Spr, so the files outlive the Spr.
    QTemporaryDir ordner;
    QString ini;
    QString listenDatei;
};

// Any name other than the first two gives a QTextEdit. The caller owns the widget.
QWidget *neuesFeld(const QString &art)
{
    if (art == QLatin1String("QLineEdit"))
        return new QLineEdit;
    if (art == QLatin1String("QPlainTextEdit"))
        return new QPlainTextEdit;
    return new QTextEdit;
}

// w must be one of the three box types. Anything else makes the last qobject_cast null.
QString textVon(QWidget *w)
{
    if (auto *z = qobject_cast<QLineEdit *>(w))
        return z->text();
    if (auto *p = qobject_cast<QPlainTextEdit *>(w))
        return p->toPlainText();
    return qobject_cast<QTextEdit *>(w)->toPlainText();
}

// Positions are in UTF-16 units, the same units as QString::size.
int caretVon(QWidget *w)
{
    if (auto *z = qobject_cast<QLineEdit *>(w))
        return z->cursorPosition();
    if (auto *p = qobject_cast<QPlainTextEdit *>(w))
        return p->textCursor().position();
    return qobject_cast<QTextEdit *>(w)->textCursor().position();
}

} // namespace

void TstErsetzung::sprAnTextfeldern()
{
    QFETCH(QString, art);
    Umgebung u;
    Spr spr;
    // Initialised for language 1 with the INI from Umgebung, which switches auto-correction on.
    spr.sInit(1, nullptr, u.ini);
    QVERIFY(spr.sAutoKorrekturAktiv());
    std::unique_ptr<QWidget> feld(neuesFeld(art));

    // The host hands each key to the engine before the box takes it, and inserts it when the result is false.
    const auto tippe = [&](const QString &tasten) {
        bool ergebnis = false;
        for (const QChar c : tasten) {
            ergebnis = spr.sErsetzeAutoKorrText(feld.get(), c.unicode());
            if (!ergebnis)
                tippeIn(feld.get(), QString(c));
        }
        return ergebnis;
    };
    // The final blank is handled by the engine, which inserts it itself. The caret is 25: 24
    // characters of expansion plus the blank.
    QVERIFY(tippe(QStringLiteral("mfg ")));
    QCOMPARE(textVon(feld.get()), QStringLiteral("Mit freundlichen Grüssen "));
    QCOMPARE(caretVon(feld.get()), 25);
    // "HAus" loses its second capital. The ". " after "Haus" starts a sentence, so "übel" becomes
    // "Übel".
    QVERIFY(tippe(QStringLiteral("HAus. übel ")));
    QCOMPARE(textVon(feld.get()), QStringLiteral("Mit freundlichen Grüssen Haus. Übel "));
    QVERIFY(!tippe(QStringLiteral("x")));
    // Expected true here even though "x" has no entry and the text is left as it was.
    QVERIFY(spr.sErsetzeAutoKorrText(feld.get(), WortBeenden));
    QCOMPARE(textVon(feld.get()), QStringLiteral("Mit freundlichen Grüssen Haus. Übel x"));

    // A correction in the middle of the text keeps what follows the caret.
    if (auto *z = qobject_cast<QLineEdit *>(feld.get())) {
        // The '\b' goes only to the engine and is not passed to the box. It empties the word, so
        // "mfg" starts fresh at caret 2 between the blanks.
        z->setText(QStringLiteral("a  b"));
        z->setCursorPosition(2);
        QVERIFY(!spr.sErsetzeAutoKorrText(z, '\b'));
        QVERIFY(!tippe(QStringLiteral("mfg")));
        QVERIFY(spr.sErsetzeAutoKorrText(z, WortBeenden));
        // WortBeenden adds no blank, and the text after the caret stays. The caret is 26: 2
        // characters before the word plus the 24-character expansion.
        QCOMPARE(z->text(), QStringLiteral("a Mit freundlichen Grüssen b"));
        QCOMPARE(z->cursorPosition(), 26);
    }
}

void TstErsetzung::sprNurTextfelder_data()
{
    QTest::addColumn<QString>("fall");
    QTest::newRow("Kombinationsfeld") << "combo";
    QTest::newRow("kein Steuerelement") << "null";
    QTest::newRow("abgeschaltet") << "aus";
}

void TstErsetzung::sprNurTextfelder()
{
    QFETCH(QString, fall);
    Umgebung u;
    Spr spr;
    spr.sInit(1, nullptr, u.ini);
    QComboBox combo;
    combo.setEditable(true);
    QLineEdit zeile;
    // The target is an editable combo box, a null object, or a line edit with auto-correction
    // switched off. In every case each key, the blank included, must be refused.
    QObject *ziel = &combo;
    if (fall == QLatin1String("null"))
        ziel = nullptr;
    if (fall == QLatin1String("aus")) {
        spr.setSAutoKorrekturAktiv(false);
        ziel = &zeile;
    }
    for (const char c : QByteArray("mfg")) {
        QVERIFY(!spr.sErsetzeAutoKorrText(ziel, c));
        if (ziel)
            QTest::keyClicks(qobject_cast<QWidget *>(ziel), QString(QLatin1Char(c)));
    }
    QVERIFY(!spr.sErsetzeAutoKorrText(ziel, Leertaste));
    // The blank was refused and never typed, so only "mfg" is in the box.
    if (ziel == &combo)
        QCOMPARE(combo.currentText(), QStringLiteral("mfg"));
    if (ziel == &zeile)
        QCOMPARE(zeile.text(), QStringLiteral("mfg"));
    // Attaching refuses a combo box and a null object.
    QVERIFY(!spr.sAutoKorrekturAnbinden(&combo));
    QVERIFY(!spr.sAutoKorrekturAnbinden(nullptr));
}

void TstErsetzung::schalterImIni()
{
    Umgebung u;
    Spr spr;
    spr.sInit(1, nullptr, u.ini);
    QLineEdit feld;

    // Setting the Qt property writes Aktiv=0 to the INI, just as the setter does.
    spr.setProperty("sAutoKorrekturAktiv", false);
    QCOMPARE(Library::LeseIni(QStringLiteral("Autokorrektur"), QStringLiteral("Aktiv"), u.ini, QString()),
             QStringLiteral("0"));
    QVERIFY(!spr.sAutoKorrekturAktiv());
    spr.setSAutoKorrekturAktiv(true);
    QCOMPARE(Library::LeseIni(QStringLiteral("Autokorrektur"), QStringLiteral("Aktiv"), u.ini, QString()),
             QStringLiteral("1"));
    // Switched on, the options of the current language's file are read.
    for (const char c : QByteArray("hALLO"))
        spr.sErsetzeAutoKorrText(&feld, c), QTest::keyClicks(&feld, QString(QLatin1Char(c)));
    // The caps-lock option comes from the language's list file. The engine inserts the blank
    // itself, giving "Hallo ".
    QVERIFY(spr.sErsetzeAutoKorrText(&feld, Leertaste));
    QCOMPARE(feld.text(), QStringLiteral("Hallo "));

    // A new start reads the stored switch.
    Spr zweites;
    // The switch is turned off before the second Spr starts, so its sInit must read Aktiv=0.
    spr.setSAutoKorrekturAktiv(false);
    zweites.sInit(1, nullptr, u.ini);
    QVERIFY(!zweites.sAutoKorrekturAktiv());
}

// Typing into an attached box, as a user does: rows of keys and the text afterwards.
void TstErsetzung::anbindungTippt_data()
{
    QTest::addColumn<QString>("art");
    QTest::addColumn<QString>("getippt");
    QTest::addColumn<QString>("nachher");
    // Three rows for each box type: a list word, a sentence with repairs and the sentence start,
    // and a backspace that empties the word.
    for (const char *art : {"QLineEdit", "QPlainTextEdit", "QTextEdit"}) {
        QTest::newRow(QByteArray(art).append(" mfg").constData())
            << art << "mfg " << "Mit freundlichen Grüssen ";
        QTest::newRow(QByteArray(art).append(" Satz").constData())
            << art << "ok. HAus ist gross " << "Ok. Haus ist gross ";
        QTest::newRow(QByteArray(art).append(" Backspace").constData())
            << art << "mfgx\b " << "mfg ";
    }
}

void TstErsetzung::anbindungTippt()
{
    QFETCH(QString, art);
    QFETCH(QString, getippt);
    QFETCH(QString, nachher);
    Umgebung u;
    Spr spr;
    spr.sInit(1, nullptr, u.ini);
    std::unique_ptr<QWidget> feld(neuesFeld(art));
    QVERIFY(spr.sAutoKorrekturAnbinden(feld.get()));
    // A second attach of the same box must also succeed, and the typed result must stay the same.
    QVERIFY(spr.sAutoKorrekturAnbinden(feld.get()));
    for (const QChar c : getippt) {
        // Backspace is sent as Qt::Key_Backspace, because tippeIn would turn it into key code 8.
        if (c == u'\b')
            QTest::keyClick(feld.get(), Qt::Key_Backspace);
        else
            tippeIn(feld.get(), QString(c));
    }
    QCOMPARE(textVon(feld.get()), nachher);
    QCOMPARE(caretVon(feld.get()), nachher.size());
}

void TstErsetzung::anbindungRueckgaengig()
{
    for (const char *art : {"QLineEdit", "QPlainTextEdit", "QTextEdit"}) {
        Umgebung u;
        Spr spr;
        spr.sInit(1, nullptr, u.ini);
        std::unique_ptr<QWidget> feld(neuesFeld(QString::fromLatin1(art)));
        spr.sAutoKorrekturAnbinden(feld.get());
        // "mfg" follows ". ", so it stands at a sentence start, but its expansion already begins
        // with a capital.
        tippeIn(feld.get(), QStringLiteral("Gut. mfg "));
        QCOMPARE(textVon(feld.get()), QStringLiteral("Gut. Mit freundlichen Grüssen "));
        // One undo step brings back what was typed, blank included.
        QTest::keySequence(feld.get(), QKeySequence::Undo);
        QCOMPARE(textVon(feld.get()), QStringLiteral("Gut. mfg "));
        // The caret returns to 9, right after the restored blank.
        QCOMPARE(caretVon(feld.get()), 9);
        // Typing goes on without correcting the restored word again.
        tippeIn(feld.get(), QStringLiteral("ende"));
        QCOMPARE(textVon(feld.get()), QStringLiteral("Gut. mfg ende"));

        // Undo after another key is the box's own undo, not ours.
        tippeIn(feld.get(), QStringLiteral(" mfg x"));
        QCOMPARE(textVon(feld.get()), QStringLiteral("Gut. mfg ende Mit freundlichen Grüssen x"));
        QTest::keySequence(feld.get(), QKeySequence::Undo);
        // The message names the box type when the check fails.
        QVERIFY2(textVon(feld.get()) != QStringLiteral("Gut. mfg ende mfg x"), art);
    }
}

void TstErsetzung::anbindungMausBeendetWort()
{
    Umgebung u;
    Spr spr;
    spr.sInit(1, nullptr, u.ini);
    QLineEdit feld;
    feld.resize(300, 30);
    spr.sAutoKorrekturAnbinden(&feld);
    QTest::keyClicks(&feld, QStringLiteral("x mf"));
    // The caret goes elsewhere: the letters typed so far no longer form the word before it.
    QTest::keyClick(&feld, Qt::Key_Home);
    QTest::keyClicks(&feld, QStringLiteral("g "));
    QCOMPARE(feld.text(), QStringLiteral("G X mf"));
    QTest::keyClick(&feld, Qt::Key_End);
    QTest::keyClicks(&feld, QStringLiteral("g"));
    // A click at the left edge moves the caret, which ends the word. After End and a blank, "mfg"
    // stays as typed.
    QTest::mouseClick(&feld, Qt::LeftButton, Qt::NoModifier, QPoint(2, 15));
    QTest::keyClick(&feld, Qt::Key_End);
    QTest::keyClicks(&feld, QStringLiteral(" "));
    QCOMPARE(feld.text(), QStringLiteral("G X mfg "));
}

namespace {

// The box of type `art` holding `text` with the caret at its end.
std::unique_ptr<QWidget> feldMit(const QString &art, const QString &text)
{
    std::unique_ptr<QWidget> feld(neuesFeld(art));
    if (auto *z = qobject_cast<QLineEdit *>(feld.get()))
        z->setText(text);
    else if (auto *p = qobject_cast<QPlainTextEdit *>(feld.get()))
        p->setPlainText(text);
    else if (auto *t = qobject_cast<QTextEdit *>(feld.get()))
        t->setPlainText(text);
    if (auto *p = qobject_cast<QPlainTextEdit *>(feld.get()))
        p->moveCursor(QTextCursor::End);
    else if (auto *t = qobject_cast<QTextEdit *>(feld.get()))
        t->moveCursor(QTextCursor::End);
    return feld;
}

void setzeNurLesen(QWidget *w, bool nurLesen)
{
    if (auto *z = qobject_cast<QLineEdit *>(w))
        z->setReadOnly(nurLesen);
    else if (auto *p = qobject_cast<QPlainTextEdit *>(w))
        p->setReadOnly(nurLesen);
    else if (auto *t = qobject_cast<QTextEdit *>(w))
        t->setReadOnly(nurLesen);
}

// Sends the characters as key clicks, so an attached box sees them as typing.
void tasten(QWidget *w, const QString &text)
{
    QTest::keyClicks(w, text);
}

} // namespace

// A box that does not take keys is never rewritten.
void TstErsetzung::feldNimmtNichtAn_data()
{
    QTest::addColumn<QString>("art");
    QTest::addColumn<QString>("zustand");
    for (const char *art : {"QLineEdit", "QPlainTextEdit", "QTextEdit"}) {
        for (const char *zustand : {"nur lesen", "gesperrt"})
            QTest::newRow(QByteArray(art).append(' ').append(zustand).constData()) << art << zustand;
    }
}

void TstErsetzung::feldNimmtNichtAn()
{
    QFETCH(QString, art);
    QFETCH(QString, zustand);
    Umgebung u;
    Spr spr;
    spr.sInit(1, nullptr, u.ini);
    std::unique_ptr<QWidget> feld = feldMit(art, QStringLiteral("Hallo Welt"));
    QVERIFY(spr.sAutoKorrekturAnbinden(feld.get()));
    // The box is made read-only or disabled after being attached, so it refuses the keys.
    if (zustand == u"nur lesen")
        setzeNurLesen(feld.get(), true);
    else
        feld->setEnabled(false);
    tasten(feld.get(), QStringLiteral("mfg "));
    QCOMPARE(textVon(feld.get()), QStringLiteral("Hallo Welt"));
    // Open again, the box corrects what is typed from now on, not the keys it refused.
    setzeNurLesen(feld.get(), false);
    feld->setEnabled(true);
    tasten(feld.get(), QStringLiteral(" "));
    QCOMPARE(textVon(feld.get()), QStringLiteral("Hallo Welt "));
    tasten(feld.get(), QStringLiteral("mfg "));
    QCOMPARE(textVon(feld.get()), QStringLiteral("Hallo Welt Mit freundlichen Grüssen "));
}

// Keys a line refuses (full, or its validator says no) are not part of the word.
void TstErsetzung::wortIstWasDasFeldZeigt_data()
{
    QTest::addColumn<int>("laenge");
    QTest::addColumn<bool>("nurBuchstaben");
    QTest::addColumn<QString>("getippt");
    QTest::addColumn<QString>("nachher");
    // Max length 8: "ab " is typed and "ab" is capitalised at the text start. "cdefg" fills the
    // line, and the rest, the final blank included, is refused.
    QTest::newRow("volle Zeile") << 8 << false << "ab cdefghij " << "Ab cdefg";
    // The expansion does not fit in eight characters, so "mfg " stays as typed.
    QTest::newRow("Ersatz zu lang für die Zeile") << 8 << false << "mfg " << "mfg ";
    // The validator refuses the "1", so the word the box shows is "mfg" and is replaced.
    QTest::newRow("Prüfer lehnt Ziffer ab") << 100 << true << "m1fg " << "Mit freundlichen Grüssen ";
    QTest::newRow("Prüfer lehnt Ziffer ab, Wort") << 100 << true << "Da2s ist " << "Das ist ";
}

void TstErsetzung::wortIstWasDasFeldZeigt()
{
    QFETCH(int, laenge);
    QFETCH(bool, nurBuchstaben);
    QFETCH(QString, getippt);
    QFETCH(QString, nachher);
    Umgebung u;
    Spr spr;
    spr.sInit(1, nullptr, u.ini);
    QLineEdit feld;
    feld.setMaxLength(laenge);
    // It admits only letters and blanks, and is set only in rows that ask for it.
    QRegularExpressionValidator pruefer(QRegularExpression(QStringLiteral("[\\p{L} ]*")));
    if (nurBuchstaben)
        feld.setValidator(&pruefer);
    spr.sAutoKorrekturAnbinden(&feld);
    tasten(&feld, getippt);
    QCOMPARE(feld.text(), nachher);
}

// A word begun in one box does not end in another.
void TstErsetzung::fokusWechselBeendetWort()
{
    Umgebung u;
    Spr spr;
    spr.sInit(1, nullptr, u.ini);
    QWidget fenster;
    auto *a = new QLineEdit(&fenster);
    // The "&B" label with b as its buddy makes Alt+B move the focus to b.
    auto *beschriftung = new QLabel(QStringLiteral("&B"), &fenster);
    auto *b = new QLineEdit(QStringLiteral("Notiz xx"), &fenster);
    beschriftung->setBuddy(b);
    auto *anordnung = new QVBoxLayout(&fenster);
    anordnung->addWidget(a);
    anordnung->addWidget(beschriftung);
    anordnung->addWidget(b);
    spr.sAutoKorrekturAnbinden(a);
    spr.sAutoKorrekturAnbinden(b);
    fenster.show();
    QApplication::setActiveWindow(&fenster);
    QVERIFY(QTest::qWaitForWindowActive(&fenster));
    a->setFocus();
    QTRY_VERIFY(a->hasFocus());
    tasten(a, QStringLiteral("mf"));
    QTest::keyClick(&fenster, Qt::Key_B, Qt::AltModifier);
    QTRY_VERIFY(b->hasFocus());
    // end(false) puts the caret at the end of b without selecting.
    b->end(false);
    tasten(b, QStringLiteral("g "));
    // The "mf" typed in a does not carry over into b, so "g " is typed plainly.
    QCOMPARE(b->text(), QStringLiteral("Notiz xxg "));
    QCOMPARE(a->text(), QStringLiteral("mf"));
}

// A change of the text from outside the keyboard ends the word.
void TstErsetzung::fremdeAenderungBeendetWort_data()
{
    QTest::addColumn<QString>("art");
    QTest::addColumn<QString>("aenderung");
    for (const char *art : {"QLineEdit", "QPlainTextEdit", "QTextEdit"}) {
        for (const char *aenderung : {"setzen", "einfuegen"})
            QTest::newRow(QByteArray(art).append(' ').append(aenderung).constData()) << art << aenderung;
    }
}

void TstErsetzung::fremdeAenderungBeendetWort()
{
    QFETCH(QString, art);
    QFETCH(QString, aenderung);
    Umgebung u;
    Spr spr;
    spr.sInit(1, nullptr, u.ini);
    std::unique_ptr<QWidget> feld = feldMit(art, QString());
    spr.sAutoKorrekturAnbinden(feld.get());
    // The box is typed into first, then changed by code rather than by keys.
    tasten(feld.get(), QStringLiteral("mf"));
    // The program puts new text into the box, or adds to it; the caret stands at its end.
    if (aenderung == u"setzen") {
        if (auto *z = qobject_cast<QLineEdit *>(feld.get()))
            z->setText(QStringLiteral("Notiz xx"));
        else if (auto *p = qobject_cast<QPlainTextEdit *>(feld.get()))
            p->setPlainText(QStringLiteral("Notiz xx")), p->moveCursor(QTextCursor::End);
        else if (auto *t = qobject_cast<QTextEdit *>(feld.get()))
            t->setPlainText(QStringLiteral("Notiz xx")), t->moveCursor(QTextCursor::End);
    } else {
        if (auto *z = qobject_cast<QLineEdit *>(feld.get()))
            z->insert(QStringLiteral(" xx"));
        else if (auto *p = qobject_cast<QPlainTextEdit *>(feld.get()))
            p->insertPlainText(QStringLiteral(" xx"));
        else if (auto *t = qobject_cast<QTextEdit *>(feld.get()))
            t->insertPlainText(QStringLiteral(" xx"));
    }
    const QString vorher = textVon(feld.get());
    tasten(feld.get(), QStringLiteral("g "));
    // The word was ended by the outside change, so "g " is typed unchanged.
    QCOMPARE(textVon(feld.get()), vorher + QStringLiteral("g "));
}

// One correction is one undo step of the box's own history, in every box type:
// undo gives back what was typed, redo the correction, and the history
// before it is that of the same box without auto-correction.
void TstErsetzung::rueckgaengigEinSchritt_data()
{
    QTest::addColumn<QString>("art");
    // The redo shortcut to test, Ctrl+Shift+Z or Ctrl+Y.
    QTest::addColumn<QKeySequence>("wiederholen");
    for (const char *art : {"QLineEdit", "QPlainTextEdit", "QTextEdit"}) {
        QTest::newRow(QByteArray(art).append(" Strg+Umschalt+Z").constData())
            << art << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
        QTest::newRow(QByteArray(art).append(" Strg+Y").constData()) << art << QKeySequence(Qt::CTRL | Qt::Key_Y);
    }
}

void TstErsetzung::rueckgaengigEinSchritt()
{
    QFETCH(QString, art);
    QFETCH(QKeySequence, wiederholen);
    Umgebung u;
    Spr spr;
    spr.sInit(1, nullptr, u.ini);
    std::unique_ptr<QWidget> feld = feldMit(art, QString());
    std::unique_ptr<QWidget> ohne = feldMit(art, QString());  // the same typing without auto-correction
    spr.sAutoKorrekturAnbinden(feld.get());
    // Ctrl+Z is sent as undo in every box type.
    const QKeySequence zurueck(Qt::CTRL | Qt::Key_Z);
    // Typing, a caret move (a step of its own in every box), then the word.
    for (QWidget *w : {feld.get(), ohne.get()}) {
        tasten(w, QStringLiteral("Gut."));
        QTest::keyClick(w, Qt::Key_Left);
        QTest::keyClick(w, Qt::Key_Right);
        tasten(w, QStringLiteral(" mfg "));
    }
    const QString korrigiert = QStringLiteral("Gut. Mit freundlichen Grüssen ");
    QCOMPARE(textVon(feld.get()), korrigiert);
    QCOMPARE(textVon(ohne.get()), QStringLiteral("Gut. mfg "));

    // A single undo removes the whole correction. The caret is 9, after "Gut. mfg ".
    QTest::keySequence(feld.get(), zurueck);
    QCOMPARE(textVon(feld.get()), QStringLiteral("Gut. mfg "));
    QCOMPARE(caretVon(feld.get()), 9);
    // The steps before are the box's own.
    QStringList verlaufOhne;
    QStringList verlaufMit;
    // The next three undos in both boxes must give the same texts, step by step.
    for (int i = 0; i < 3; ++i) {
        QTest::keySequence(ohne.get(), zurueck);
        QTest::keySequence(feld.get(), zurueck);
        verlaufOhne << textVon(ohne.get());
        verlaufMit << textVon(feld.get());
    }
    QCOMPARE(verlaufMit, verlaufOhne);
    // Redo walks the same steps, and one more: the correction.
    for (int i = 0; i < 10; ++i) {
        const QString vorher = textVon(ohne.get());
        QTest::keySequence(ohne.get(), wiederholen);
        if (textVon(ohne.get()) == vorher)
            break;
        QTest::keySequence(feld.get(), wiederholen);
        QCOMPARE(textVon(feld.get()), textVon(ohne.get()));
    }
    QCOMPARE(textVon(feld.get()), QStringLiteral("Gut. mfg "));
    // One more redo brings back the correction. A further redo changes nothing.
    QTest::keySequence(feld.get(), wiederholen);
    QCOMPARE(textVon(feld.get()), korrigiert);
    QTest::keySequence(feld.get(), wiederholen);
    QCOMPARE(textVon(feld.get()), korrigiert);

    // A key typed after the correction is a step of its own.
    tasten(feld.get(), QStringLiteral("x"));
    QTest::keySequence(feld.get(), zurueck);
    QCOMPARE(textVon(feld.get()), korrigiert);
    QTest::keySequence(feld.get(), zurueck);
    QCOMPARE(textVon(feld.get()), QStringLiteral("Gut. mfg "));
    // A word that needs no correction adds no step: the blank is typed like any key.
    QTest::keySequence(feld.get(), wiederholen);
    tasten(feld.get(), QStringLiteral("gut "));
    QCOMPARE(textVon(feld.get()), korrigiert + QStringLiteral("gut "));
    QTest::keySequence(feld.get(), zurueck);
    QCOMPARE(textVon(feld.get()), korrigiert);
}

// List and options obey one size limit; past it the file is logged and gives nothing.
void TstErsetzung::grenzeFuerListeUndOptionen_data()
{
    QTest::addColumn<qint64>("groesse");
    QTest::addColumn<QString>("nachher");
    // The sizes are 1 KiB under the limit, exactly at it, one byte over it, and 16 MiB.
    QTest::newRow("knapp darunter") << Library::MaxProfilGroesse - 1024 << "Mit freundlichen Grüssen ";
    QTest::newRow("genau die Grenze") << Library::MaxProfilGroesse << "Mit freundlichen Grüssen ";
    QTest::newRow("darüber") << Library::MaxProfilGroesse + 1 << "mfg ";
    QTest::newRow("16 MiB") << qint64(16) * 1024 * 1024 << "mfg ";
}

void TstErsetzung::grenzeFuerListeUndOptionen()
{
    QFETCH(qint64, groesse);
    QFETCH(QString, nachher);
    // The entry begins in lower case. Only the Gross option from the same file raises it to "Mit"
    // at the text start, so the expected text needs both the list and the options. Past the limit,
    // "mfg " is not even capitalised.
    QByteArray liste = "[AutoKorrektur]\r\nGross=1\r\n[TEXTE]\r\nmfg=mit freundlichen Gr\xc3\xbcssen\r\n";
    // Each filler comment line is 101 bytes: ";" plus 98 "x" plus CRLF.
    const QByteArray zeile = ";" + QByteArray(98, 'x') + "\r\n";
    while (liste.size() + zeile.size() <= groesse)
        liste += zeile;
    // The remaining bytes, fewer than one filler line, are added as one last ";" line, so the file
    // size equals groesse exactly.
    liste += QByteArray(groesse - liste.size(), ';');
    QCOMPARE(liste.size(), groesse);
    Umgebung u(liste);
    const bool zuGross = groesse > Library::MaxProfilGroesse;
    // Only oversized files must log a warning that names the file and its byte count.
    if (zuGross)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Autokorrekturdatei .*TestAuto1.Spr.* hat %1 Bytes, mehr als die Grenze").arg(groesse)));
    Spr spr;
    spr.sInit(1, nullptr, u.ini);
    QLineEdit feld;
    spr.sAutoKorrekturAnbinden(&feld);
    tasten(&feld, QStringLiteral("mfg "));
    // The options and the list agree: both read, or neither.
    QCOMPARE(feld.text(), nachher);
}

// QTEST_MAIN supplies main and the application object that the widgets need.
QTEST_MAIN(TstErsetzung)
#include "tst_ersetzung.moc"
