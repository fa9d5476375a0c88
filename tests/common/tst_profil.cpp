// The profile service: the byte rules (reading, rewriting, encodings) and
// LeseIni / SchreibeIni on real files.

#include "common/kodierung_p.h"
#include "common/library.h"
#include "common/profil_p.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Library;

namespace {

// The C string is wrapped unchanged, with no decoding. Rows use it for both UTF-8 and Windows-1252
// byte strings.
QByteArray utf8(const char *text)
{
    return QByteArray(text);
}

// A binary block holding every byte value, line breaks included.
QByteArray alleBytes()
{
    // The bytes run 0 to 255 in order, so the block contains NUL, LF, CR, '=', ';', '[' and ']'.
    // The line breaks split it into several lines, all of which the parser must skip as noise.
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    return bytes;
}

// On a failed open, a marker text is returned so that a comparison with the expected bytes fails
// visibly instead of matching an empty array.
QByteArray liesDatei(const QString &pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<nicht lesbar>");
    return f.readAll();
}

// A QVERIFY or QCOMPARE failure inside this helper returns only from the helper. The test is still
// marked as failed.
void schreibeDatei(const QString &pfad, const QByteArray &inhalt)
{
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(inhalt), inhalt.size());
}

} // namespace

class TestProfil : public QObject
{
    Q_OBJECT

private slots:
    void utf8Erkennung_data();
    void utf8Erkennung();
    void windows1252();

    void lies_data();
    void lies();
    void schreibe_data();
    void schreibe();
    void schreibeAbgelehnt_data();
    void schreibeAbgelehnt();

    void leseIni_data();
    void leseIni();
    void schreibeIni();
    void schreibeIniAndererName();
    void schreibeIniFehler_data();
    void schreibeIniFehler();
};

// These rows fix strict UTF-8 checking. Overlong forms, surrogates, code points above U+10FFFF,
// cut-off sequences and lone continuation bytes are all rejected, while empty input and a byte
// order mark are accepted.
void TestProfil::utf8Erkennung_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("gueltig");

    QTest::newRow("leer") << QByteArray() << true;
    QTest::newRow("ASCII") << QByteArray("[S]\nk=v\n") << true;
    QTest::newRow("Umlaute") << utf8("Gr\xC3\xBC\xC3\x9F" "e") << true;
    QTest::newRow("Euro, drei Bytes") << utf8("\xE2\x82\xAC") << true;
    QTest::newRow("Emoji, vier Bytes") << utf8("\xF0\x9F\x98\x80") << true;
    QTest::newRow("Byte order mark") << utf8("\xEF\xBB\xBF" "x") << true;
    // Windows-1252 umlaut bytes stand alone and do not form UTF-8 sequences, so the check fails.
    // That is how the reading rows below tell the two encodings apart.
    QTest::newRow("Windows-1252 Umlaut") << utf8("Gr\xFC\xDF" "e") << false;
    QTest::newRow("zu lange Form") << utf8("\xC0\x80") << false;
    QTest::newRow("zu lange Form, drei Bytes") << utf8("\xE0\x80\xAF") << false;
    QTest::newRow("Surrogat") << utf8("\xED\xA0\x80") << false;
    QTest::newRow("ueber U+10FFFF") << utf8("\xF4\x90\x80\x80") << false;
    QTest::newRow("abgeschnitten") << utf8("ab\xE2\x82") << false;
    QTest::newRow("Folgebyte allein") << utf8("\x80") << false;
}

void TestProfil::utf8Erkennung()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, gueltig);
    QCOMPARE(Kodierung::istUtf8(bytes), gueltig);
}

void TestProfil::windows1252()
{
    // Every byte survives decoding and encoding.
    const QByteArray bytes = alleBytes();
    // Each byte decodes to exactly one character, so 256 bytes give 256 characters. The exact
    // round trip shows that even bytes the Windows-1252 table leaves undefined map to some
    // character and back.
    const QString text = Kodierung::von1252(bytes);
    QCOMPARE(text.size(), 256);
    QCOMPARE(Kodierung::nach1252(text), bytes);
    QVERIFY(Kodierung::darstellbar(text, Kodierung::Art::Windows1252));

    // Bytes from 0x80 to 0x9F decode to the Windows-1252 characters such as the euro sign, not to
    // the Latin-1 control characters.
    QCOMPARE(Kodierung::von1252("\x80\x8A\x9F\xE4\xFC"), QString::fromUtf8("€ŠŸäü"));
    QCOMPARE(Kodierung::nach1252(u"März €"), QByteArray("M\xE4rz \x80"));
    // Each character that cannot be encoded becomes a single '?', and ó maps to 0xF3. darstellbar
    // reports the loss in advance, so writes can be refused instead of silently losing data.
    QCOMPARE(Kodierung::nach1252(u"Łódź"), QByteArray("?\xF3" "d?"));
    QVERIFY(!Kodierung::darstellbar(u"Łódź", Kodierung::Art::Windows1252));
    QVERIFY(Kodierung::darstellbar(QString::fromUtf8("\xF0\x9F\x98\x80"), Kodierung::Art::Utf8));
    // A lone surrogate cannot be written as UTF-8.
    QVERIFY(!Kodierung::darstellbar(QString(QChar(0xD800)), Kodierung::Art::Utf8));
}

// These reading rules apply to the parsed bytes. Section and key names ignore letter case and
// surrounding blanks, values are trimmed, the first '=' splits a line, ';' starts a comment, LF,
// CR and CRLF all end lines, and values keep at most 1023 characters.
void TestProfil::lies_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<QString>("sektion");
    QTest::addColumn<QString>("schluessel");
    QTest::addColumn<bool>("gefunden");
    QTest::addColumn<QString>("wert");

    const QString s = QStringLiteral("S");
    const QString k = QStringLiteral("k");

    QTest::newRow("einfach") << QByteArray("[Sprache]\nCode=2\n") << "Sprache" << "Code" << true << "2";
    QTest::newRow("Sektion gross geschrieben") << QByteArray("[TEXTE]\nabc=1\n") << "Texte" << "ABC" << true << "1";
    QTest::newRow("Blanks um = und Wert") << QByteArray("[S]\n  k  =  zwei Worte \t\n") << s << k << true << "zwei Worte";
    QTest::newRow("gesuchte Namen getrimmt") << QByteArray("[S]\nk=1\n") << " S " << " k " << true << "1";
    QTest::newRow("erstes = trennt") << QByteArray("[S]\nk=a=b\n") << s << k << true << "a=b";
    QTest::newRow("leerer Wert") << QByteArray("[S]\nk=\n") << s << k << true << "";
    // Keys are matched without regard to case, and the first match wins, so "K=2" is never
    // reached.
    QTest::newRow("erster Schluessel zaehlt") << QByteArray("[S]\nk=1\nK=2\n") << s << k << true << "1";
    QTest::newRow("erste Sektion zaehlt") << QByteArray("[S]\nk=1\n[s]\nk=2\n") << s << k << true << "1";
    // Only the first section with a matching name is searched. The k in the second [S] is
    // therefore not found, even though a later matching section would otherwise hold it.
    QTest::newRow("doppelte Sektion, nur die erste") << QByteArray("[S]\nx=1\n[S]\nk=2\n") << s << k << false << "";
    QTest::newRow("andere Sektion") << QByteArray("[A]\nk=1\n") << s << k << false << "";
    QTest::newRow("Eintrag vor jeder Sektion") << QByteArray("k=1\n[S]\n") << s << k << false << "";
    QTest::newRow("Kommentar") << QByteArray("[S]\n;k=1\n  ; k=2\nk=3\n") << s << k << true << "3";
    QTest::newRow("Zeile ohne =") << QByteArray("[S]\nk\nk=4\n") << s << k << true << "4";
    QTest::newRow("Sektion mit Blanks") << QByteArray("  [ S ]  \nk=1\n") << s << k << true << "1";
    // Anything after the closing bracket is ignored, and the line still opens section S.
    QTest::newRow("Text nach der Sektion") << QByteArray("[S] ; Notiz\nk=1\n") << s << k << true << "1";
    // A line that starts with '[' but has no ']' is not a section header, so the following k=1
    // still belongs to [S].
    QTest::newRow("[ ohne ] beendet nichts") << QByteArray("[S]\n[X\nk=1\n") << s << k << true << "1";
    QTest::newRow("CRLF") << QByteArray("[S]\r\nk=1\r\n") << s << k << true << "1";
    QTest::newRow("nur CR") << QByteArray("[S]\rk=1\r") << s << k << true << "1";
    QTest::newRow("ohne letzten Umbruch") << QByteArray("[S]\nk=1") << s << k << true << "1";
    QTest::newRow("Byte order mark") << utf8("\xEF\xBB\xBF[S]\nk=1\n") << s << k << true << "1";
    QTest::newRow("UTF-8") << utf8("[Gr\xC3\xBC\xC3\x9F" "e]\nk=M\xC3\xA4rz\n") << "Grüße" << k << true << "März";
    QTest::newRow("Windows-1252") << utf8("[Gr\xFC\xDF" "e]\nk=M\xE4rz \x80\n") << "Grüße" << k << true << "März €";
    QTest::newRow("Umlaut gross/klein") << utf8("[\xC3\x9C" "BER]\n\xC3\x84=1\n") << "über" << "ä" << true << "1";
    // Values are cut to their first 1023 characters: 1500 x give 1023 x.
    QTest::newRow("1500 Zeichen -> 1023") << QByteArray("[S]\nk=" + QByteArray(1500, 'x') + "\n") << s << k << true
                                          << QString(1023, u'x');
    // 1022 x plus the emoji's two UTF-16 units would be 1024. Keeping 1023 units would split the
    // pair, so the whole pair is dropped and 1022 remain.
    QTest::newRow("Surrogatpaar an der Grenze") << QByteArray("[S]\nk=" + QByteArray(1022, 'x') + "\xF0\x9F\x98\x80\n")
                                                << s << k << true << QString(1022, u'x');
    // Line length has no limit while parsing. Only the returned value is capped.
    QTest::newRow("Zeile mit 100000 Zeichen") << QByteArray("[S]\n" + QByteArray(100000, 'a') + "\nk=1\n") << s << k
                                              << true << "1";
    QTest::newRow("Wert mit 100000 Zeichen") << QByteArray("[S]\nk=" + QByteArray(100000, 'b')) << s << k << true
                                             << QString(1023, u'b');
    QTest::newRow("Binaermuell davor") << QByteArray(alleBytes() + alleBytes() + "\n[S]\nk=1\n") << s << k << true << "1";
    QTest::newRow("Binaermuell in der Sektion") << QByteArray("[S]\n" + alleBytes() + "\nk=1\n") << s << k << true << "1";
    // The explicit length of 9 keeps the NUL and the bytes after it, which a plain C-string
    // constructor would drop. The NUL does not end the value.
    QTest::newRow("NUL im Wert") << QByteArray("[S]\nk=a\0b\n", 9) << s << k << true << QString(QStringLiteral("a") + QChar(0) + u'b');
    // A byte order mark is removed only at the start of the file. Anywhere else U+FEFF is an
    // ordinary character and here becomes part of the key name.
    QTest::newRow("U+FEFF mitten in der Datei ist ein Zeichen") << utf8("[S]\n\xEF\xBB\xBFk=1\n") << s
                                                               << QString(QChar(0xFEFF)) + u'k' << true << "1";
    QTest::newRow("leere Datei") << QByteArray() << s << k << false << "";
    // Empty names never match, even against "[]" or a line "=1".
    QTest::newRow("leerer Sektionsname gesucht") << QByteArray("[]\nk=1\n") << "" << k << false << "";
    QTest::newRow("leerer Schluessel gesucht") << QByteArray("[S]\n=1\n") << s << "" << false << "";
}

void TestProfil::lies()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(QString, sektion);
    QFETCH(QString, schluessel);
    QFETCH(bool, gefunden);
    QFETCH(QString, wert);

    const std::optional<QString> ergebnis = Profil::lies(inhalt, sektion, schluessel);
    QCOMPARE(ergebnis.has_value(), gefunden);
    if (gefunden)
        QCOMPARE(*ergebnis, wert);
    // The entries read in one pass answer the same.
    QCOMPARE(Profil::Eintraege(inhalt).finde(sektion, schluessel), ergebnis);
}

// Each row gives the exact bytes expected after writing, and the test then checks that the written
// value reads back trimmed.
void TestProfil::schreibe_data()
{
    QTest::addColumn<QByteArray>("alt");
    QTest::addColumn<QString>("sektion");
    QTest::addColumn<QString>("schluessel");
    QTest::addColumn<QString>("wert");
    QTest::addColumn<QByteArray>("neu");

    const QString s = QStringLiteral("S");
    const QString k = QStringLiteral("k");

    QTest::newRow("neue Datei") << QByteArray() << s << k << "1" << QByteArray("[S]\nk=1\n");
    // The value is trimmed before writing, so a value of only blanks becomes an empty entry.
    QTest::newRow("Wert getrimmt") << QByteArray() << s << k << " 1 " << QByteArray("[S]\nk=1\n");
    QTest::newRow("Namen getrimmt") << QByteArray() << " S " << " k " << "1" << QByteArray("[S]\nk=1\n");
    QTest::newRow("leerer Wert") << QByteArray("[S]\nk=1\n") << s << k << "  " << QByteArray("[S]\nk=\n");
    // A missing section is appended at the end after one blank line. An existing trailing blank
    // line is reused, and a missing final line break is added first.
    QTest::newRow("neue Sektion") << QByteArray("[A]\nx=1\n") << s << k << "1"
                                  << QByteArray("[A]\nx=1\n\n[S]\nk=1\n");
    QTest::newRow("neue Sektion nach Leerzeile") << QByteArray("[A]\nx=1\n\n") << s << k << "1"
                                                 << QByteArray("[A]\nx=1\n\n[S]\nk=1\n");
    QTest::newRow("neue Sektion, letzte Zeile ohne Umbruch") << QByteArray("[A]\nx=1") << s << k << "1"
                                                            << QByteArray("[A]\nx=1\n\n[S]\nk=1\n");
    // New lines use the line ending of the file's last line. Here that is CRLF, and in the next
    // row it is a lone CR even though the first line ends in LF.
    QTest::newRow("neue Sektion, CRLF") << QByteArray("[A]\r\nx=1\r\n") << s << k << "1"
                                        << QByteArray("[A]\r\nx=1\r\n\r\n[S]\r\nk=1\r\n");
    QTest::newRow("neue Sektion nach CR-Zeile") << QByteArray("[A]\nx=1\r") << s << k << "1"
                                                << QByteArray("[A]\nx=1\r\r[S]\rk=1\r");
    // A new key goes after the last non-blank line of its section, so the blank line separating
    // the next section stays after it.
    QTest::newRow("neuer Eintrag am Ende der Sektion") << QByteArray("[S]\na=1\n\n[B]\nb=2\n") << s << k << "1"
                                                       << QByteArray("[S]\na=1\nk=1\n\n[B]\nb=2\n");
    // A comment directly before the next section header is treated as belonging to that section,
    // so the new entry is inserted above it.
    QTest::newRow("neuer Eintrag vor dem Kommentar der naechsten Sektion")
        << QByteArray("[S]\na=1\n; zu B\n[B]\n") << s << k << "1" << QByteArray("[S]\na=1\nk=1\n; zu B\n[B]\n");
    // In a section with only a blank line, the entry goes directly under the header and the blank
    // line is kept.
    QTest::newRow("neuer Eintrag in leere Sektion") << QByteArray("[S]\n\n[B]\n") << s << k << "1"
                                                    << QByteArray("[S]\nk=1\n\n[B]\n");
    QTest::newRow("neuer Eintrag, letzte Zeile ohne Umbruch") << QByteArray("[S]\na=1") << s << k << "1"
                                                             << QByteArray("[S]\na=1\nk=1\n");
    // A line without '=' still counts as section content, so the entry is placed after it.
    QTest::newRow("neuer Eintrag nach Zeile ohne =") << QByteArray("[S]\nmuell\n") << s << k << "1"
                                                     << QByteArray("[S]\nmuell\nk=1\n");
    QTest::newRow("neuer Eintrag, CRLF") << QByteArray("[A]\r\nx = 1 \r\n[S]\r\na=1\r\n") << s << k << "1"
                                         << QByteArray("[A]\r\nx = 1 \r\n[S]\r\na=1\r\nk=1\r\n");
    QTest::newRow("neuer Eintrag, nur CR") << QByteArray("[S]\ra=1\r") << s << k << "1"
                                           << QByteArray("[S]\ra=1\rk=1\r");
    // Only the replaced line is rewritten, as key=value. The key keeps the spelling found in the
    // file ("KEY"), and the blanks around it are dropped.
    QTest::newRow("Wert ersetzt, Schreibweise des Schluessels bleibt")
        << QByteArray("[s]\n  KEY = alt  \nz=2\n") << s << "key" << "neu" << QByteArray("[s]\nKEY=neu\nz=2\n");
    QTest::newRow("erste passende Sektion") << QByteArray("[S]\nk=1\n[s]\nk=2\n") << s << k << "9"
                                            << QByteArray("[S]\nk=9\n[s]\nk=2\n");
    // With duplicate sections, the entry goes into the first one even though the second already
    // has k, matching what reading sees.
    QTest::newRow("doppelte Sektion: Eintrag in die erste") << QByteArray("[S]\na=1\n[S]\nk=5\n") << s << k << "1"
                                                            << QByteArray("[S]\na=1\nk=1\n[S]\nk=5\n");
    QTest::newRow("Kommentare und Leerzeilen bleiben")
        << QByteArray("; Kopf \r\n\r\n[S]\r\n  ; k=0\r\nk = 1\t\r\n\r\n")
        << s << k << "2" << QByteArray("; Kopf \r\n\r\n[S]\r\n  ; k=0\r\nk=2\r\n\r\n");
    QTest::newRow("Byte order mark bleibt") << utf8("\xEF\xBB\xBF[S]\nk=0\n") << s << k << "1"
                                            << utf8("\xEF\xBB\xBF[S]\nk=1\n");
    QTest::newRow("nur Byte order mark") << utf8("\xEF\xBB\xBF") << s << k << "1" << utf8("\xEF\xBB\xBF[S]\nk=1\n");
    // "GRÜSSE" does not match [Grüße] without regard to case because ß is not SS, so a new section
    // is appended. It is encoded in Windows-1252 and uses the file's CRLF endings.
    QTest::newRow("Windows-1252 bleibt Windows-1252")
        << utf8("[Gr\xFC\xDF" "e]\r\nalt=\xE4\r\n") << "GRÜSSE" << "Öl" << "Bär €"
        << utf8("[Gr\xFC\xDF" "e]\r\nalt=\xE4\r\n\r\n[GR\xDCSSE]\r\n\xD6l=B\xE4r \x80\r\n");
    QTest::newRow("Windows-1252 Sektion gefunden")
        << utf8("[Gr\xFC\xDF" "e]\r\nalt=\xE4\r\n") << "grüße" << "neu" << "Öl"
        << utf8("[Gr\xFC\xDF" "e]\r\nalt=\xE4\r\nneu=\xD6l\r\n");
    QTest::newRow("UTF-8 bleibt UTF-8") << utf8("[S]\nk=M\xC3\xA4rz\n") << s << k << "Öl"
                                        << utf8("[S]\nk=\xC3\x96l\n");
    // An empty file is written as UTF-8.
    QTest::newRow("neue Datei in UTF-8") << QByteArray() << "Grüße" << k << "€"
                                         << utf8("[Gr\xC3\xBC\xC3\x9F" "e]\nk=\xE2\x82\xAC\n");
    QTest::newRow("Zeile mit 100000 Zeichen bleibt")
        << QByteArray("[S]\n" + QByteArray(100000, 'a') + "\n") << s << k << "1"
        << QByteArray("[S]\n" + QByteArray(100000, 'a') + "\nk=1\n");
    QTest::newRow("Binaermuell bleibt") << QByteArray(alleBytes() + "\n[S]\nk=0\n") << s << k << "1"
                                        << QByteArray(alleBytes() + "\n[S]\nk=1\n");
}

void TestProfil::schreibe()
{
    QFETCH(QByteArray, alt);
    QFETCH(QString, sektion);
    QFETCH(QString, schluessel);
    QFETCH(QString, wert);
    QFETCH(QByteArray, neu);

    const std::optional<QByteArray> ergebnis = Profil::schreibe(alt, sektion, schluessel, wert);
    QVERIFY(ergebnis.has_value());
    QCOMPARE(*ergebnis, neu);
    // What was written must read back as the trimmed value.
    QCOMPARE(Profil::lies(*ergebnis, sektion, schluessel), std::optional<QString>(wert.trimmed()));
}

// Refused writes return no value. This covers names that are empty after trimming, keys with '='
// or starting with ';' or '[', line breaks in any part, characters the file's encoding cannot hold
// and lone surrogates.
void TestProfil::schreibeAbgelehnt_data()
{
    QTest::addColumn<QByteArray>("alt");
    QTest::addColumn<QString>("sektion");
    QTest::addColumn<QString>("schluessel");
    QTest::addColumn<QString>("wert");

    const QByteArray datei("[S]\nk=1\n");
    QTest::newRow("leere Sektion") << datei << "" << "k" << "1";
    QTest::newRow("leerer Schluessel") << datei << "S" << "  " << "1";
    QTest::newRow("Schluessel mit =") << datei << "S" << "a=b" << "1";
    QTest::newRow("Schluessel als Kommentar") << datei << "S" << ";k" << "1";
    QTest::newRow("Schluessel als Sektion") << datei << "S" << "[k]" << "1";
    QTest::newRow("Umbruch im Wert") << datei << "S" << "k" << "a\nb";
    QTest::newRow("Umbruch in der Sektion") << datei << "S\rX" << "k" << "1";
    QTest::newRow("Zeichen ausserhalb von Windows-1252") << utf8("[S]\nk=\xE4\n") << "S" << "k" << "Łódź";
    QTest::newRow("Emoji in Windows-1252") << utf8("[S]\nk=\xE4\n") << "S" << "k"
                                           << QString::fromUtf8("\xF0\x9F\x98\x80");
    QTest::newRow("einzelnes Surrogat") << datei << "S" << "k" << QString(QChar(0xDC00));
    // The only non-UTF-8 byte goes, the rest would read as UTF-8 afterwards.
    QTest::newRow("Windows-1252 wuerde zu UTF-8") << utf8("[S]\nk=\xFC\nx=\xC3\xBC\n") << "S" << "k" << "a";
}

void TestProfil::schreibeAbgelehnt()
{
    QFETCH(QByteArray, alt);
    QFETCH(QString, sektion);
    QFETCH(QString, schluessel);
    QFETCH(QString, wert);
    QVERIFY(!Profil::schreibe(alt, sektion, schluessel, wert).has_value());
}

// The "art" column selects how the test prepares the file. The "wert" column is what LeseIni
// should return with "standard" as its default.
void TestProfil::leseIni_data()
{
    QTest::addColumn<QString>("art");
    QTest::addColumn<QString>("wert");

    QTest::newRow("vorhanden") << "datei" << "2";
    // An empty value counts as missing here and gives the default, unlike Profil::lies, which
    // finds it as "".
    QTest::newRow("leerer Wert gibt den Standard") << "leer" << "standard";
    QTest::newRow("1500 Zeichen") << "lang" << QString(1023, u'x');
    QTest::newRow("fehlender Schluessel") << "fehlt" << "standard";
    QTest::newRow("fehlende Datei") << "keine" << "standard";
    QTest::newRow("Ordner statt Datei") << "ordner" << "standard";
    QTest::newRow("Pipe statt Datei") << "pipe" << "standard";
    // The file is created as Sprache.ini but looked up as SPRACHE.INI, so the file name is matched
    // without regard to case even on a case-sensitive file system.
    QTest::newRow("Dateiname in anderer Schreibweise") << "schreibweise" << "2";
}

void TestProfil::leseIni()
{
    QFETCH(QString, art);
    QFETCH(QString, wert);

    QTemporaryDir ordner;
    QVERIFY(ordner.isValid());
    QString pfad = ordner.filePath(QStringLiteral("Sprache.ini"));
    QByteArray inhalt("[Sprache]\nCode=2\nLeer=\n");
    // The file holds "Code", so looking up "code" also checks that keys are matched without regard
    // to case.
    QString schluessel = QStringLiteral("code");
    if (art == u"leer")
        schluessel = QStringLiteral("leer");
    else if (art == u"fehlt")
        schluessel = QStringLiteral("Nichts");
    else if (art == u"lang")
        inhalt = "[Sprache]\nCode=" + QByteArray(1500, 'x') + "\n";

    // For "keine", no entry is created at the path at all.
    if (art == u"ordner") {
        QVERIFY(QDir(ordner.path()).mkdir(QStringLiteral("Sprache.ini")));
    } else if (art == u"pipe") {
        QCOMPARE(::mkfifo(QFile::encodeName(pfad).constData(), 0600), 0);
    } else if (art != u"keine") {
        schreibeDatei(pfad, inhalt);
    }
    if (art == u"schreibweise")
        pfad = ordner.filePath(QStringLiteral("SPRACHE.INI"));

    // The section is asked for as "SPRACHE" while the file has [Sprache].
    QCOMPARE(LeseIni(QStringLiteral("SPRACHE"), schluessel, pfad, QStringLiteral("standard")), wert);
}

void TestProfil::schreibeIni()
{
    QTemporaryDir ordner;
    QVERIFY(ordner.isValid());
    const QString pfad = ordner.filePath(QStringLiteral("neu.ini"));

    // New file, new section, new entry, replaced entry.
    QCOMPARE(SchreibeIni(QStringLiteral(" 1 "), QStringLiteral("Sprache"), QStringLiteral("Code"), pfad), 1);
    QCOMPARE(liesDatei(pfad), QByteArray("[Sprache]\nCode=1\n"));
    QCOMPARE(SchreibeIni(QStringLiteral("ja"), QStringLiteral("Hilfe"), QStringLiteral("Datei"), pfad), 1);
    QCOMPARE(SchreibeIni(QStringLiteral("0"), QStringLiteral("SPRACHE"), QStringLiteral("Tooltip"), pfad), 1);
    QCOMPARE(SchreibeIni(QStringLiteral("3"), QStringLiteral("sprache"), QStringLiteral("CODE"), pfad), 1);
    // Tooltip joins the existing [Sprache] entry after Code, and [Hilfe] is appended after a blank
    // line. The names written in other cases matched the existing section and key.
    QCOMPARE(liesDatei(pfad), QByteArray("[Sprache]\nCode=3\nTooltip=0\n\n[Hilfe]\nDatei=ja\n"));
    QCOMPARE(LeseIni(QStringLiteral("Sprache"), QStringLiteral("code"), pfad, QString()), QStringLiteral("3"));

    // The same value again leaves the file alone and reports success.
    QCOMPARE(SchreibeIni(QStringLiteral("3"), QStringLiteral("Sprache"), QStringLiteral("Code"), pfad), 1);

    // A Windows-1252 file with CRLF keeps both and every other byte.
    const QString alt = ordner.filePath(QStringLiteral("alt.ini"));
    // The bytes 0xFC, 0xE4 and 0xDF are not valid UTF-8, so the file is read and written as
    // Windows-1252.
    const QByteArray inhalt("; Einstellungen f\xFCr M\xE4rz\r\n[Autokorrektur]\r\n  aktiv = 1 \r\n\r\n[TEXTE]\r\nGr\xFC\xDF" "e=Gruesse\r\n");
    schreibeDatei(alt, inhalt);
    QCOMPARE(LeseIni(QStringLiteral("texte"), QStringLiteral("GRÜßE"), alt, QString()), QStringLiteral("Gruesse"));
    // Replacing keeps the file's key spelling "Grüße" and writes the value as Windows-1252 bytes.
    // Every line outside [TEXTE], including "  aktiv = 1 ", stays byte for byte.
    QCOMPARE(SchreibeIni(QStringLiteral("Grüße"), QStringLiteral("Texte"), QStringLiteral("grüße"), alt), 1);
    QCOMPARE(SchreibeIni(QStringLiteral("Übel"), QStringLiteral("Texte"), QStringLiteral("Öl"), alt), 1);
    QCOMPARE(liesDatei(alt), QByteArray("; Einstellungen f\xFCr M\xE4rz\r\n[Autokorrektur]\r\n  aktiv = 1 \r\n\r\n"
                                        "[TEXTE]\r\nGr\xFC\xDF" "e=Gr\xFC\xDF" "e\r\n\xD6l=\xDC" "bel\r\n"));
    QCOMPARE(LeseIni(QStringLiteral("Texte"), QStringLiteral("öl"), alt, QString()), QStringLiteral("Übel"));

    // No temporary files stay behind.
    QCOMPARE(QDir(ordner.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList({QStringLiteral("alt.ini"), QStringLiteral("neu.ini")}));
}

void TestProfil::schreibeIniAndererName()
{
    QTemporaryDir ordner;
    QVERIFY(ordner.isValid());

    // Another letter case rewrites the file that is there.
    schreibeDatei(ordner.filePath(QStringLiteral("AutoKorr.INI")), "[A]\nx=1\n");
    // The name given differs only in case from the existing file, so that file is rewritten and no
    // second file is created.
    QCOMPARE(SchreibeIni(QStringLiteral("2"), QStringLiteral("A"), QStringLiteral("y"),
                         ordner.filePath(QStringLiteral("autokorr.ini"))), 1);
    QCOMPARE(QDir(ordner.path()).entryList(QDir::Files), QStringList(QStringLiteral("AutoKorr.INI")));
    QCOMPARE(liesDatei(ordner.filePath(QStringLiteral("AutoKorr.INI"))), QByteArray("[A]\nx=1\ny=2\n"));

    // A symbolic link stays a link; its target is rewritten.
    const QString link = ordner.filePath(QStringLiteral("link.ini"));
    // The write goes through the link, so the target changes and the link itself stays a link.
    QVERIFY(QFile::link(ordner.filePath(QStringLiteral("AutoKorr.INI")), link));
    QCOMPARE(LeseIni(QStringLiteral("a"), QStringLiteral("Y"), link, QString()), QStringLiteral("2"));
    QCOMPARE(SchreibeIni(QStringLiteral("3"), QStringLiteral("A"), QStringLiteral("y"), link), 1);
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(liesDatei(ordner.filePath(QStringLiteral("AutoKorr.INI"))), QByteArray("[A]\nx=1\ny=3\n"));
}

void TestProfil::schreibeIniFehler_data()
{
    QTest::addColumn<QString>("art");
    QTest::newRow("Ordner statt Datei") << "ordner";
    QTest::newRow("Pipe statt Datei") << "pipe";
    QTest::newRow("Ordner fehlt") << "ohneOrdner";
    QTest::newRow("Schluessel mit =") << "schluessel";
    QTest::newRow("Zeichen ausserhalb der Kodierung") << "kodierung";
}

void TestProfil::schreibeIniFehler()
{
    QFETCH(QString, art);

    QTemporaryDir ordner;
    QVERIFY(ordner.isValid());
    QString pfad = ordner.filePath(QStringLiteral("x.ini"));
    QString schluessel = QStringLiteral("k");
    QString wert = QStringLiteral("1");
    // The lone 0xE4 makes the file Windows-1252, so "Łódź" cannot be encoded in the "kodierung"
    // row.
    const QByteArray inhalt("[S]\nk=\xE4\n");
    if (art == u"ordner") {
        QVERIFY(QDir(ordner.path()).mkdir(QStringLiteral("x.ini")));
    } else if (art == u"pipe") {
        QCOMPARE(::mkfifo(QFile::encodeName(pfad).constData(), 0600), 0);
    } else if (art == u"ohneOrdner") {
        pfad = ordner.filePath(QStringLiteral("fehlt/x.ini"));
    } else {
        schreibeDatei(pfad, inhalt);
        if (art == u"schluessel")
            schluessel = QStringLiteral("a=b");
        else
            wert = QStringLiteral("Łódź");
    }

    // 0 means failure. Afterwards nothing may have changed: the directory stays a directory, the
    // missing folder gets no file and an existing file keeps its bytes. The pipe is not read back.
    QCOMPARE(SchreibeIni(wert, QStringLiteral("S"), schluessel, pfad), 0);
    if (art == u"ordner")
        QVERIFY(QFileInfo(pfad).isDir());
    else if (art == u"ohneOrdner")
        QVERIFY(!QFileInfo::exists(pfad));
    else if (art != u"pipe")
        QCOMPARE(liesDatei(pfad), inhalt);
    // Exactly one entry must remain, being x.ini as a directory, pipe or file, or none when the
    // folder is missing. So no temporary file stays behind and the missing folder is not created.
    QCOMPARE(QDir(ordner.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(),
             art == u"ohneOrdner" ? 0 : 1);
}

QTEST_GUILESS_MAIN(TestProfil)
#include "tst_profil.moc"
