// Translated texts, message and input boxes, placeholders, replacement
// rules, month and weekday names, and help.

#include "umgebung.h"

#include "common/fehler.h"
#include "context/spr_p.h"
#include "spr.h"

#include <climits>

#include <QPushButton>
#include <QtTest>
#include <sqlite3.h>

namespace {

// One value of the language file, read with SQLite directly.
QVariant wert(const QString &datei, const QString &sql, const QStringList &parameter)
{
    // Opens the file read-only and returns the first column of the first row. An integer column
    // comes back as qint64, any other non-null value as UTF-8 text, and NULL, no row or a failed
    // open or prepare gives an invalid QVariant. The tests compare the result with
    // QVariant(qint64(...)) or QVariant(QString), so those types must match exactly.
    sqlite3 *db = nullptr;
    QVariant ergebnis;
    // Read-only access means the check cannot change the file that Spr wrote. The close at the end
    // sits outside this branch because sqlite3_open_v2 can return a handle even when opening
    // fails, and closing a null handle does nothing.
    if (sqlite3_open_v2(datei.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *st = nullptr;
        // A length of -1 tells SQLite to read the statement up to its terminating zero.
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK) {
            // SQLite numbers its parameters from 1, hence i + 1. SQLITE_TRANSIENT makes SQLite
            // copy the bytes, which is needed because the QByteArray from toUtf8() is destroyed at
            // the end of the statement.
            for (int i = 0; i < parameter.size(); ++i)
                sqlite3_bind_text(st, i + 1, parameter[i].toUtf8().constData(), -1, SQLITE_TRANSIENT);
            // Only the first row is read. Queries with count(*) always yield one row, so an
            // invalid result can only come from a lookup that matched nothing.
            if (sqlite3_step(st) == SQLITE_ROW) {
                // Real (floating-point) columns are not INTEGER, so they fall through to the text
                // branch and are returned as their text form.
                if (sqlite3_column_type(st, 0) == SQLITE_INTEGER)
                    ergebnis = sqlite3_column_int64(st, 0);
                else if (sqlite3_column_type(st, 0) != SQLITE_NULL)
                    ergebnis = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
            }
        }
        // Finalizing a null statement is a no-op, so this runs even when prepare failed.
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return ergebnis;
}

// Builds the sample language file used by most tests. In each texte list the first entry is the
// German column (code 1) and the second the French one (code 2); there is no Italian column, so
// code 3 falls back to German.
void beispiel(Tervani::SprachdateiBauer &b)
{
    // The key is stored as the text "10004". The schluessel rows reach it through the number
    // 10004, the text " 10004 " and the double 10004.0.
    b.text(QStringLiteral("Texte"), QStringLiteral("10004"), texte({"zehntausendvier", "dix mille quatre"}));
    b.text(QStringLiteral("Texte"), QStringLiteral("Wort"), texte({"Wort", "mot"}));
    b.text(QStringLiteral("Texte"), QStringLiteral("Gruss"), texte({"Hallo $$$$$", "Bonjour $$$$$"}));
    // This row lives in group Eigene, so it is found only when that group is named; the name is
    // matched case-insensitively.
    b.text(QStringLiteral("Eigene"), QStringLiteral("1"), texte({"eigen", "propre"}));
    // Message 500 in group MSG has one placeholder, the title "Achtung A", and help number 700 in
    // the first column only. The stil and eingabe tests run in French and still expect 700 from
    // this row.
    b.meldung(QStringLiteral("MSG"), QStringLiteral("500"), texte({"Datei $$$$$ fehlt", "Fichier $$$$$ absent"}),
              texte({"Achtung A", "Attention A"}), {700, std::nullopt, std::nullopt, std::nullopt, std::nullopt});
    // The stored German name differs from the built-in "März". monate shows that German ignores it
    // while Italian reads it, and kalenderLerntNichtAusserhalb shows that learning overwrites it.
    b.text(QStringLiteral("Calendar"), QStringLiteral("Monat3"), texte({"Maerz (Datei)", "mars"}));
    // Supplies the whole-week name. French day 0 reads "toute la semaine" from this row, while
    // German days 0, 10 and -1 give "ganze Woche".
    b.text(QStringLiteral("Calendar"), QStringLiteral("WochenTag9"), texte({"ganze Woche", "toute la semaine"}));
    // Rule set 1: A -> B, then B -> C. Rule set 2: the other order. Rule set 3: German only.
    b.ersetzen(1, 1, texte({"A", "A"}), texte({"B", "B"}));
    // Rules of a set run in their order. Set 1 therefore turns "AAB" into "BBB" and then into
    // "CCC".
    b.ersetzen(1, 2, texte({"B", "B"}), texte({"C", "C"}));
    // Set 2 runs B->C first: "AAB" becomes "AAC", and A->B then gives "BBC".
    b.ersetzen(2, 1, texte({"B", "B"}), texte({"C", "C"}));
    b.ersetzen(2, 2, texte({"A", "A"}), texte({"B", "B"}));
    // Set 3 has only a German column, so in French it finds nothing to replace. The replacement
    // works on plain substrings, which is why "Kundendienst" becomes "Klientndienst".
    b.ersetzen(3, 1, texte({"Kunde"}), texte({"Klient"}));
    // Rule set 9: forty rules that each double every "a", then "b" -> "c".
    for (qint32 i = 1; i <= 40; ++i)
        b.ersetzen(9, i, texte({"a", "a"}), texte({"aa", "aa"}));
    // Rule 41 runs only if none of the forty doublings before it was skipped for growth (see
    // regelnWachsen_data).
    b.ersetzen(9, 41, texte({"b", "b"}), texte({"c", "c"}));
}

// A Spr started in `code` on the sample language file, with recorded boxes.
struct Gestartet {
    // The language file is written before sInit so that sInit can open it. The code picks the
    // column, and the optional title stands for the program title used by boxes.
    explicit Gestartet(int code, const QString &sprache = QString(), const QString &titel = QString())
    {
        o.sprachdatei(beispiel);
        spr.sInit(code, nullptr, o.ini(sprache), titel);
    }
    // The tests pass this path to wert to read back what Spr wrote.
    QString datei() const { return o.pfad(QStringLiteral("TestSpr.MDB")); }

    // Members are destroyed in reverse order of declaration, so spr goes first, while its folder
    // and the box recorder still exist.
    Ordner o;
    // Built before spr and outliving it. Tests read the boxes Spr showed from its meldungen and
    // eingaben lists.
    MeldungsDouble meldungen;
    Spr spr;
};

} // namespace

// Each test slot with a _data partner runs once per row added there, reading the columns with
// QFETCH.
class TestSprMeldungen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void platzhalter_data();
    void platzhalter();
    void schluessel_data();
    void schluessel();
    void regeln_data();
    void regeln();
    void regelnWachsen_data();
    void regelnWachsen();
    void stil_data();
    void stil();
    void stilAbgelehnt_data();
    void stilAbgelehnt();
    void schluesselText_data();
    void schluesselText();
    void titelRegel_data();
    void titelRegel();
    void meldungUebersetzt();
    void eingabe_data();
    void eingabe();
    void lernen();
    void lernenGruppeStandard();
    void monate_data();
    void monate();
    void wochentage_data();
    void wochentage();
    void kalenderLerntNichtAusserhalb();
    void hilfe_data();
    void hilfe();
    void hilfeDeutscheDatei();
    void hilfeFehler();
    void hilfeUeberlauf_data();
    void hilfeUeberlauf();
    void tips();
};

void TestSprMeldungen::platzhalter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("einfuegen1");
    QTest::addColumn<QString>("einfuegen2");
    QTest::addColumn<QString>("erwartet");
    // A text without a placeholder ignores both inserts.
    QTest::newRow("none") << "Ohne" << "x" << "y" << "Ohne";
    QTest::newRow("one") << "Datei $$$$$ fehlt" << "a.txt" << "" << "Datei a.txt fehlt";
    // An empty insert removes the placeholder, leaving the two blanks around it.
    QTest::newRow("one, no insert") << "Datei $$$$$ fehlt" << "" << "" << "Datei  fehlt";
    // The second placeholder has no insert, so it is removed like the first one in the row above.
    QTest::newRow("two, one insert") << "$$$$$ und $$$$$" << "eins" << "" << "eins und ";
    QTest::newRow("two") << "$$$$$ und $$$$$" << "eins" << "zwei" << "eins und zwei";
    // Only two inserts exist, so the third placeholder stays literal.
    QTest::newRow("three keeps the third") << "$$$$$-$$$$$-$$$$$" << "1" << "2" << "1-2-$$$$$";
    // Inserts are applied one after the other. "[$$$$$]" fills the first placeholder, and the
    // placeholder it brings in is now the first one, so the second insert fills it: "<[x]>".
    QTest::newRow("insert holds a placeholder") << "<$$$$$>" << "[$$$$$]" << "x" << "<[x]>";
    // The first five dollars form the placeholder and are replaced by "a". The sixth dollar alone
    // is no placeholder, so "b" is never used.
    QTest::newRow("six dollars") << "$$$$$$" << "a" << "b" << "a$";
    // Four dollars, or dollars split by a blank, are plain text.
    QTest::newRow("four dollars") << "$$$$ und $" << "a" << "b" << "$$$$ und $";
    QTest::newRow("dollars apart") << "$$$ $$" << "a" << "b" << "$$$ $$";
    QTest::newRow("placeholder at the end") << "Preis: $$$$$" << "5" << "" << "Preis: 5";
}

void TestSprMeldungen::platzhalter()
{
    QFETCH(QString, text);
    QFETCH(QString, einfuegen1);
    QFETCH(QString, einfuegen2);
    QFETCH(QString, erwartet);
    MeldungsDouble meldungen;
    // This Spr is never started, so id 5 matches nothing in every call below.
    Spr spr;
    // No language file: the caller's wording with its inserts.
    QCOMPARE(spr.sText(5, text, QString(), einfuegen1, einfuegen2), erwartet);
    // The message box text is filled by the same placeholder rule as sText.
    spr.sMsgBox(5, text, 0, einfuegen1, einfuegen2);
    QCOMPARE(meldungen.meldungen.last().text, erwartet);
    // The input box prompt follows the same rule. In this call the inserts are the sixth and
    // seventh arguments.
    spr.sInputBox(5, text, QString(), QString(), QString(), einfuegen1, einfuegen2);
    QCOMPARE(meldungen.eingaben.last().prompt, erwartet);
}

void TestSprMeldungen::schluessel_data()
{
    QTest::addColumn<QVariant>("id");
    QTest::addColumn<QString>("gruppe");
    QTest::addColumn<QString>("erwartet");
    // An integer, a trimmed text of digits and a double with no fraction all reach the key stored
    // as "10004".
    QTest::newRow("number") << QVariant(10004) << "" << "dix mille quatre";
    QTest::newRow("digits with blanks") << QVariant(QStringLiteral(" 10004 ")) << "" << "dix mille quatre";
    QTest::newRow("double") << QVariant(10004.0) << "" << "dix mille quatre";
    QTest::newRow("word") << QVariant(QStringLiteral("Wort")) << "" << "mot";
    // Text keys match without regard to case.
    QTest::newRow("word, other case") << QVariant(QStringLiteral("WORT")) << "" << "mot";
    QTest::newRow("own group") << QVariant(1) << "Eigene" << "propre";
    QTest::newRow("own group, other case") << QVariant(1) << "eigene" << "propre";
    QTest::newRow("unknown key") << QVariant(QStringLiteral("fehlt")) << "" << "Vorgabe";
    // A null key finds no row, so the default text is returned.
    QTest::newRow("no key") << QVariant() << "" << "Vorgabe";
}

void TestSprMeldungen::schluessel()
{
    QFETCH(QVariant, id);
    QFETCH(QString, gruppe);
    QFETCH(QString, erwartet);
    // Code 2 selects the French column.
    Gestartet g(2);
    auto &spr = g.spr;
    QCOMPARE(spr.sText(id, QStringLiteral("Vorgabe"), gruppe), erwartet);
    // German: the caller's own wording.
    spr.setSCode(1);
    QCOMPARE(spr.sText(id, QStringLiteral("Vorgabe"), gruppe), QStringLiteral("Vorgabe"));
}

void TestSprMeldungen::regeln_data()
{
    QTest::addColumn<int>("regelsatz");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("erwartet");
    QTest::newRow("A->B then B->C") << 1 << 1 << "AAB" << "CCC";
    QTest::newRow("B->C then A->B") << 2 << 1 << "AAB" << "BBC";
    QTest::newRow("French columns") << 1 << 2 << "xA" << "xC";
    QTest::newRow("no find text for the language") << 3 << 2 << "Kunde" << "Kunde";
    QTest::newRow("German rule") << 3 << 1 << "Kunde Kundendienst" << "Klient Klientndienst";
    // A set number of 0 or below loads no rules, and neither does a set with no rows. Without
    // rules, sErsetzen returns its input unchanged.
    QTest::newRow("0 empties") << 0 << 1 << "AAB" << "AAB";
    QTest::newRow("negative empties") << -4 << 1 << "AAB" << "AAB";
    QTest::newRow("set without rows") << 99 << 1 << "AAB" << "AAB";
}

void TestSprMeldungen::regeln()
{
    QFETCH(int, regelsatz);
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(QString, erwartet);
    Gestartet g(code);
    auto &spr = g.spr;
    // Set 1 is loaded first. For the rows with 0, -4 or 99, a result of "AAB" rather than "CCC"
    // proves that the second call cleared set 1 instead of keeping it.
    spr.sInitErsetzen(1);
    // A null return means success, for every set number including 0, negative and empty sets.
    QVERIFY(spr.sInitErsetzen(regelsatz).isNull());
    QCOMPARE(spr.sErsetzen(text), erwartet);
    // sText and sForm pass what they give through the same rules.
    QCOMPARE(spr.sText(QStringLiteral("neu"), text), erwartet);
    // A fresh form and button are built on each call, so every check starts from the untranslated
    // caption. The button is owned by its parent form and deleted with it, so its text is read
    // before the form leaves scope.
    auto knopfNachSForm = [&] {
        QWidget form;
        form.setObjectName(QStringLiteral("frmRegeln"));
        auto *knopf = new QPushButton(text, &form);
        knopf->setObjectName(QStringLiteral("Knopf"));
        spr.sForm(&form);
        return knopf->text();
    };
    QCOMPARE(knopfNachSForm(), erwartet);
    // sInit empties the rules again.
    spr.sInit(code, nullptr, g.o.ini(QString()));
    QCOMPARE(spr.sErsetzen(text), text);
    QCOMPARE(knopfNachSForm(), text);
}

void TestSprMeldungen::regelnWachsen_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("erwartet");
    // The result may reach 64 Ki characters or 16 times the input, whichever
    // is more; the first rule that would pass it and every later rule are skipped.
    QTest::newRow("short input, 64 Ki") << "ab" << QString(32768, u'a') + u'b';
    // 1 "a" and 9999 "b" give 10000 characters, so the limit is 16 × 10000 = 160000. After 17
    // doublings the text holds 131072 + 9999 = 141071 characters, and the 18th doubling (262144 +
    // 9999) would pass the limit. That rule and the b->c rule are skipped. For "ab" the limit is
    // 65536: 15 doublings give 32769 characters, and the 16th (65537) is skipped.
    QTest::newRow("long input, 16 times")
        << u'a' + QString(9999, u'b') << QString(131072, u'a') + QString(9999, u'b');
    // Doubling "a" changes nothing in a text of only "b", so the length stays 10000 and the last
    // rule, b->c, still runs.
    QTest::newRow("rules that do not grow all apply") << QString(10000, u'b') << QString(10000, u'c');
}

void TestSprMeldungen::regelnWachsen()
{
    QFETCH(QString, text);
    QFETCH(QString, erwartet);
    Gestartet g(1);
    // Set 9 holds the forty doubling rules followed by b->c.
    g.spr.sInitErsetzen(9);
    QCOMPARE(g.spr.sErsetzen(text), erwartet);
}

void TestSprMeldungen::stil_data()
{
    QTest::addColumn<int>("msgTyp");
    QTest::addColumn<int>("hilfeNr");
    QTest::addColumn<int>("stil");
    // The reported style is msgTyp plus 4096. A positive help number adds another 16384, so 0 with
    // help gives 20480.
    QTest::newRow("OK, no help") << 0 << 0 << 4096;
    QTest::newRow("Yes/No question, no help") << 36 << 0 << 4132;
    QTest::newRow("help number") << 0 << 123 << 20480;
    // A help number of 0 or below adds nothing: 4 + 4096 = 4100.
    QTest::newRow("negative help number") << 4 << -5 << 4100;
    // 4096 + 4096 = 8192, which shows the flag is added, not combined with OR.
    QTest::newRow("added, not combined") << 4096 << 0 << 8192;
    // -1 in this column tells stil to use row 500 and pass no help number. The 700 stored in that
    // row still adds 16384: 48 + 4096 + 16384.
    QTest::newRow("stored help number") << 48 << -1 << 48 + 20480;   // row 500 carries 700
    QTest::newRow("largest style") << int(Tervani::GroessterStil) - 4096 << 0 << int(Tervani::GroessterStil);
    QTest::newRow("foreground flag") << 65536 + 4 << 0 << 65536 + 4 + 4096;
    // -4096 + 4096 = 0, which is still accepted.
    QTest::newRow("negative, still a style") << -4096 << 0 << 0;
}

void TestSprMeldungen::stilAbgelehnt_data()
{
    QTest::addColumn<int>("msgTyp");
    QTest::addColumn<int>("hilfeNr");
    // INT_MAX + 4096 would overflow an int.
    QTest::newRow("largest integer") << INT_MAX << 0;
    QTest::newRow("sum is the largest integer") << INT_MAX - 4096 << 0;
    // Adding 4096 + 16384 = 20480 to INT_MAX - 20000 passes INT_MAX by 480.
    QTest::newRow("with help, past the largest integer") << INT_MAX - 20000 << 123;
    // Adding 4096 gives GroessterStil + 1.
    QTest::newRow("one past the largest style") << int(Tervani::GroessterStil) - 4095 << 0;
    // Adding 20480 to GroessterStil - 4096 passes GroessterStil by 16384.
    QTest::newRow("largest style plus help") << int(Tervani::GroessterStil) - 4096 << 123;
    // -4097 + 4096 = -1, and a negative sum is refused.
    QTest::newRow("negative sum") << -4097 << 0;
    QTest::newRow("smallest integer") << INT_MIN << 0;
}

// A style number that no box can have is refused with error 5, without a box.
void TestSprMeldungen::stilAbgelehnt()
{
    QFETCH(int, msgTyp);
    QFETCH(int, hilfeNr);
    Ordner o;
    MeldungsDouble meldungen;
    Spr spr;
    // No language file is written here, so the refusal does not depend on one.
    spr.sInit(2, nullptr, o.ini(QString()));
    try {
        spr.sMsgBox(QStringLiteral("neu"), QStringLiteral("Text"), msgTyp, QString(), QString(), QString(),
                    QString(), hilfeNr);
        QFAIL("no error");
    } catch (const Tervani::Fehler &fehler) {
        QCOMPARE(fehler.nummer(), int(Tervani::UngueltigerAufruf));
    }
    // The error is raised before anything reaches the recorder.
    QCOMPARE(meldungen.meldungen.size(), 0);
}

void TestSprMeldungen::schluesselText_data()
{
    QTest::addColumn<QVariant>("id");
    QTest::addColumn<QString>("erwartet");
    // Truth values count as the system's numbers: true is -1.
    QTest::newRow("true") << QVariant(true) << "-1";
    QTest::newRow("false") << QVariant(false) << "0";
    // A double with no fraction is written without a decimal part, so it meets the text key
    // "10004".
    QTest::newRow("double") << QVariant(10004.0) << "10004";
    // A fraction keeps its decimal digits.
    QTest::newRow("fraction") << QVariant(2.5) << "2.5";
    QTest::newRow("byte") << QVariant::fromValue<uchar>(7) << "7";
    QTest::newRow("text of digits") << QVariant(QStringLiteral(" 10004 ")) << "10004";
    // Texts of digits as a number writes them are their own key; any other
    // spelling of a number is read and written again.
    QTest::newRow("digits") << QVariant(QStringLiteral("10004")) << "10004";
    QTest::newRow("zero") << QVariant(QStringLiteral("0")) << "0";
    // Leading zeros are dropped by reading the text as a number and writing it again, so "0012"
    // and "12" share one key.
    QTest::newRow("leading zeros") << QVariant(QStringLiteral("0012")) << "12";
    QTest::newRow("only zeros") << QVariant(QStringLiteral("000")) << "0";
    // Fifteen digits still come back unchanged.
    QTest::newRow("fifteen digits") << QVariant(QStringLiteral("999999999999999")) << "999999999999999";
    // Sixteen digits come back in exponent form with fifteen significant digits, the last one
    // rounded.
    QTest::newRow("sixteen digits") << QVariant(QStringLiteral("1234567890123456")) << "1.23456789012346e+15";
    QTest::newRow("minus") << QVariant(QStringLiteral("-5")) << "-5";
    // A leading plus sign disappears in the rewrite.
    QTest::newRow("plus") << QVariant(QStringLiteral("+5")) << "5";
    QTest::newRow("fraction text") << QVariant(QStringLiteral("2.50")) << "2.5";
    // Full-width digits are not read as a number and stay as written.
    QTest::newRow("full-width digits") << QVariant(QStringLiteral("\uFF11\uFF12")) << "\uFF11\uFF12";
    QTest::newRow("digits and a letter") << QVariant(QStringLiteral("12a")) << "12a";
    QTest::newRow("word") << QVariant(QStringLiteral("Wort")) << "Wort";
    // "inf" stays text rather than being read as infinity.
    QTest::newRow("infinite text") << QVariant(QStringLiteral("inf")) << "inf";
    QTest::newRow("no value") << QVariant() << "";
}

void TestSprMeldungen::schluesselText()
{
    QFETCH(QVariant, id);
    QFETCH(QString, erwartet);
    // Calls the helper from the private header directly, without a Spr.
    QCOMPARE(Lexaro::SchluesselText(id), erwartet);
}

void TestSprMeldungen::stil()
{
    QFETCH(int, msgTyp);
    QFETCH(int, hilfeNr);
    QFETCH(int, stil);
    Ordner o;
    MeldungsDouble meldungen;
    // Every box answers Nein, so the comparison below checks that sMsgBox hands back the box's
    // answer.
    meldungen.antwort = Dialoge::Nein;
    o.sprachdatei(beispiel);
    Spr spr;
    spr.sInit(2, nullptr, o.ini(QString()));
    // The key "neu" is not in the file, so only the style arithmetic is tested. Row 500 is used
    // only for the -1 case.
    const QVariant id = hilfeNr == -1 ? QVariant(500) : QVariant(QStringLiteral("neu"));
    QCOMPARE(spr.sMsgBox(id, QStringLiteral("Text"), msgTyp, QString(), QString(), QString(), QString(),
                         hilfeNr == -1 ? 0 : hilfeNr),
             int(Dialoge::Nein));
    QCOMPARE(meldungen.meldungen.size(), 1);
    QCOMPARE(meldungen.meldungen[0].stil, stil);
    // The box carries the same help file that sHilfe reports.
    QCOMPARE(meldungen.meldungen[0].hilfeDatei, spr.sHilfe());
    if (hilfeNr == -1)
        QCOMPARE(meldungen.meldungen[0].hilfeNr, 700);
}

void TestSprMeldungen::titelRegel_data()
{
    QTest::addColumn<QString>("titel");
    QTest::addColumn<QString>("erwartet");
    // An empty title makes the box use the program title. Rule set 4 turns "Kunde" in
    // "Kunde-Programm" into "Klient".
    QTest::newRow("program title after the rules") << "" << "Klient-Programm";
    // Set 4's French rule A->Z would have turned "Attention A" into "Attention Z", so a title
    // given by the caller is translated but not passed through the rules.
    QTest::newRow("own title, translated, no rules") << "Achtung A" << "Attention A";
}

void TestSprMeldungen::titelRegel()
{
    QFETCH(QString, titel);
    QFETCH(QString, erwartet);
    Ordner o;
    MeldungsDouble meldungen;
    o.sprachdatei([](Tervani::SprachdateiBauer &b) {
        beispiel(b);
        // A null first entry leaves the German column empty, so these rules act only in French.
        b.ersetzen(4, 1, texte({nullptr, "Kunde"}), texte({nullptr, "Klient"}));
        b.ersetzen(4, 2, texte({nullptr, "A"}), texte({nullptr, "Z"}));
    });
    Spr spr;
    // The two adjacent literals join into "Kunde-Programm".
    spr.sInit(2, nullptr, o.ini(QString()), QStringLiteral("Kunde-Progr" "amm"));
    spr.sInitErsetzen(4);
    // The title is the sixth argument; the fourth fills the placeholder.
    spr.sMsgBox(500, QStringLiteral("Datei $$$$$ fehlt"), 0, QStringLiteral("x"), QString(), titel);
    QCOMPARE(meldungen.meldungen.last().titel, erwartet);
    // The text itself always passes the rules.
    QCOMPARE(meldungen.meldungen.last().text, QStringLiteral("Fichier x absent"));
}

void TestSprMeldungen::meldungUebersetzt()
{
    // Code 3 selects Italian, for which the file has no column. "Prog" becomes the program title
    // used when no title is given.
    Gestartet g(3, QString(), QStringLiteral("Prog"));
    auto &spr = g.spr;
    auto &meldungen = g.meldungen;
    // No Italian text: the German column, not the caller's wording.
    spr.sMsgBox(QStringLiteral("500"), QStringLiteral("anders"), 0, QStringLiteral("a.txt"));
    QCOMPARE(meldungen.meldungen.last().text, QStringLiteral("Datei a.txt fehlt"));
    QCOMPARE(meldungen.meldungen.last().titel, QStringLiteral("Prog"));
    // Group MSG is the default; another group does not find the row.
    spr.sMsgBox(500, QStringLiteral("anders"), 0, QString(), QString(), QString(), QStringLiteral("Andere"));
    QCOMPARE(meldungen.meldungen.last().text, QStringLiteral("anders"));
}

void TestSprMeldungen::eingabe_data()
{
    QTest::addColumn<std::optional<QString>>("antwort");
    QTest::addColumn<QString>("erwartet");
    QTest::newRow("confirmed") << std::optional<QString>(QStringLiteral("Meier")) << "Meier";
    // A confirmed empty answer and a cancelled box both return an empty string, so the return
    // value alone does not tell them apart.
    QTest::newRow("confirmed empty") << std::optional<QString>(QString()) << "";
    QTest::newRow("cancelled") << std::optional<QString>() << "";
}

void TestSprMeldungen::eingabe()
{
    QFETCH(std::optional<QString>, antwort);
    QFETCH(QString, erwartet);
    Gestartet g(2, QString(), QStringLiteral("Prog"));
    auto &spr = g.spr;
    auto &meldungen = g.meldungen;
    // Sets what the recorded input box answers; an empty optional plays the role of Cancel.
    meldungen.eingabe = antwort;
    QCOMPARE(spr.sInputBox(500, QStringLiteral("Name?"), QString(), QStringLiteral("Vorschlag"), QString(),
                           QStringLiteral("b.txt")),
             erwartet);
    const Dialoge::EingabeAnfrage &a = meldungen.eingaben.last();
    // Row 500's French text with its placeholder filled by "b.txt".
    QCOMPARE(a.prompt, QStringLiteral("Fichier b.txt absent"));
    QCOMPARE(a.titel, QStringLiteral("Prog"));
    QCOMPARE(a.vorschlag, QStringLiteral("Vorschlag"));   // not translated
    QCOMPARE(a.xTwips, 0.0);                               // upper left corner when omitted
    QCOMPARE(a.yTwips, 0.0);
    // The help number comes from row 500, since none was passed.
    QCOMPARE(a.hilfeNr, 700);
    // The key "x" matches no row, so prompt "P" and title "T" are used as given. The coordinates
    // 1440 and 2880 and the help number 42 reach the box unchanged.
    spr.sInputBox(QStringLiteral("x"), QStringLiteral("P"), QStringLiteral("T"), QString(), QString(), QString(),
                  QString(), 1440, 2880, 42);
    QCOMPARE(meldungen.eingaben.last().xTwips, 1440.0);
    QCOMPARE(meldungen.eingaben.last().yTwips, 2880.0);
    QCOMPARE(meldungen.eingaben.last().hilfeNr, 42);
    QCOMPARE(meldungen.eingaben.last().titel, QStringLiteral("T"));
}

void TestSprMeldungen::lernen()
{
    Ordner o;
    MeldungsDouble meldungen;
    o.sprachdatei(beispiel);
    const QString datei = o.pfad(QStringLiteral("TestSpr.MDB"));
    {
        Spr spr;
        // Aktualisieren=1 in the settings turns on writing texts that are not yet in the file.
        spr.sInit(1, nullptr, o.ini(QStringLiteral("Aktualisieren=1")));
        // The row is stored with the raw text, placeholder included, while the caller gets the
        // filled text.
        QCOMPARE(spr.sText(QStringLiteral("Neu1"), QStringLiteral("Neuer Text $$$$$"), QStringLiteral("Eigene"),
                           QStringLiteral("x")),
                 QStringLiteral("Neuer Text x"));
        // The key " 900 " is stored trimmed as "900", together with title and help number 55 in
        // the first language's columns.
        spr.sMsgBox(QStringLiteral(" 900 "), QStringLiteral("Neue Meldung"), 0, QString(), QString(),
                    QStringLiteral("Titel"), QString(), 55);
        // A message with the wording of a stored one borrows its translations.
        spr.sMsgBox(901, QStringLiteral("Datei $$$$$ fehlt"));
        // Message 901 was learned with the same German wording as row 500, so in French it shows
        // row 500's French text.
        spr.setSCode(2);
        spr.sMsgBox(901, QStringLiteral("Datei $$$$$ fehlt"), 0, QStringLiteral("c"));
        QCOMPARE(meldungen.meldungen.last().text, QStringLiteral("Fichier c absent"));
    }
    QCOMPARE(wert(datei, QStringLiteral("SELECT Text_1 FROM Texte WHERE Gruppe=? AND ID=?"),
                  {QStringLiteral("Eigene"), QStringLiteral("Neu1")}),
             QVariant(QStringLiteral("Neuer Text $$$$$")));
    // "Update" is quoted because UPDATE is an SQL keyword. The learned row carries 1 there.
    QCOMPARE(wert(datei, QStringLiteral("SELECT \"Update\" FROM Texte WHERE ID=?"), {QStringLiteral("Neu1")}),
             QVariant(qint64(1)));
    QCOMPARE(wert(datei, QStringLiteral("SELECT Titel_1 FROM Meldung WHERE Gruppe='MSG' AND ID=?"),
                  {QStringLiteral("900")}),
             QVariant(QStringLiteral("Titel")));
    QCOMPARE(wert(datei, QStringLiteral("SELECT HelpID_1 FROM Meldung WHERE ID=?"), {QStringLiteral("900")}),
             QVariant(qint64(55)));
    // The borrowed French text is stored in row 901 itself, placeholder included.
    QCOMPARE(wert(datei, QStringLiteral("SELECT Text_2 FROM Meldung WHERE ID=?"), {QStringLiteral("901")}),
             QVariant(QStringLiteral("Fichier $$$$$ absent")));
}

void TestSprMeldungen::lernenGruppeStandard()
{
    // Without learning nothing is written; with it the default groups are used.
    Ordner o;
    MeldungsDouble meldungen;
    o.sprachdatei(beispiel);
    const QString datei = o.pfad(QStringLiteral("TestSpr.MDB"));
    Spr spr;
    // Aktualisieren=0 disables learning, so the unknown key 77 leaves the file unchanged.
    spr.sInit(1, nullptr, o.ini(QStringLiteral("Aktualisieren=0")));
    spr.sText(77, QStringLiteral("gelernt?"));
    QCOMPARE(wert(datei, QStringLiteral("SELECT count(*) FROM Texte WHERE ID='77'"), {}), QVariant(qint64(0)));
    // sInit reads the settings again, so learning is now on for the same Spr.
    spr.sInit(1, nullptr, o.ini(QStringLiteral("Aktualisieren=1")));
    spr.sText(77, QStringLiteral("gelernt"));
    spr.sInputBox(78, QStringLiteral("gefragt"));
    // sText without a group writes to group Texte.
    QCOMPARE(wert(datei, QStringLiteral("SELECT Gruppe FROM Texte WHERE ID='77'"), {}), QVariant(QStringLiteral("Texte")));
    // sInputBox without a group writes to group MSG.
    QCOMPARE(wert(datei, QStringLiteral("SELECT Gruppe FROM Meldung WHERE ID='78'"), {}), QVariant(QStringLiteral("MSG")));
}

void TestSprMeldungen::monate_data()
{
    QTest::addColumn<int>("monat");
    QTest::addColumn<int>("sprache");
    QTest::addColumn<bool>("kurz");
    QTest::addColumn<QString>("erwartet");
    QTest::newRow("January") << 1 << 1 << false << "Januar";
    QTest::newRow("December short") << 12 << 1 << true << "Dez";
    // In language 4 the short name of March is the long one.
    QTest::newRow("March short is long") << 3 << 4 << true << "März";
    // German uses the built-in name, not the differing row in the file.
    QTest::newRow("German ignores the file") << 3 << 1 << false << "März";
    QTest::newRow("French from the file") << 3 << 2 << false << "mars";
    // Language 0 means the current code, which Gestartet set to 2.
    QTest::newRow("current language (0)") << 3 << 0 << false << "mars";
    // 6 is not a valid language code and is treated like 0.
    QTest::newRow("invalid code means current") << 3 << 6 << false << "mars";
    // Italian has no column, so it takes the German column from the file, unlike German itself.
    QTest::newRow("Italian: German column") << 3 << 3 << false << "Maerz (Datei)";
    // Months outside 1 to 12 give an empty string in every language and either length.
    QTest::newRow("0") << 0 << 1 << false << "";
    QTest::newRow("13") << 13 << 2 << false << "";
    QTest::newRow("-1") << -1 << 1 << true << "";
}

void TestSprMeldungen::monate()
{
    QFETCH(int, monat);
    QFETCH(int, sprache);
    QFETCH(bool, kurz);
    QFETCH(QString, erwartet);
    Gestartet g(2);
    auto &spr = g.spr;
    QCOMPARE(spr.sGibMonat(monat, sprache, kurz), erwartet);
}

void TestSprMeldungen::wochentage_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<int>("sprache");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("kurz");
    QTest::newRow("Monday") << 1 << 1 << "Montag" << "Mo";
    QTest::newRow("Sunday") << 7 << 1 << "Sonntag" << "So";
    // Day 8 stands for Monday to Friday and day 9 for the weekend.
    QTest::newRow("8 working days") << 8 << 1 << "Montag bis Freitag" << "Mo - Fr";
    QTest::newRow("9 weekend") << 9 << 1 << "Samstag, Sonntag" << "Sa, So";
    // Day 0 and any day outside 1 to 9 give the whole-week name.
    QTest::newRow("0 whole week") << 0 << 1 << "ganze Woche" << "Woche";
    QTest::newRow("10 whole week") << 10 << 1 << "ganze Woche" << "Woche";
    QTest::newRow("-1 whole week") << -1 << 1 << "ganze Woche" << "Woche";
    // In French the long whole-week name comes from the file, while the short one stays "Woche".
    QTest::newRow("French whole week") << 0 << 2 << "toute la semaine" << "Woche";
}

void TestSprMeldungen::wochentage()
{
    QFETCH(int, tag);
    QFETCH(int, sprache);
    QFETCH(QString, lang);
    QFETCH(QString, kurz);
    Gestartet g(1);
    auto &spr = g.spr;
    // A rule set is loaded, yet none of the expected names change.
    spr.sInitErsetzen(3);
    QCOMPARE(spr.sGibWochentag(tag, sprache), lang);
    QCOMPARE(spr.sGibWochentag(tag, sprache, true), kurz);
}

void TestSprMeldungen::kalenderLerntNichtAusserhalb()
{
    Ordner o;
    MeldungsDouble meldungen;
    o.sprachdatei(beispiel);
    const QString datei = o.pfad(QStringLiteral("TestSpr.MDB"));
    Spr spr;
    spr.sInit(1, nullptr, o.ini(QStringLiteral("Aktualisieren=1")));
    // Out-of-range calls must not write rows, even with learning on.
    spr.sGibMonat(0);
    spr.sGibMonat(13, 0, true);
    // The only Calendar rows are Monat3 and WochenTag9, both from beispiel.
    QCOMPARE(wert(datei, QStringLiteral("SELECT count(*) FROM Texte WHERE Gruppe='Calendar'"), {}), QVariant(qint64(2)));
    // Names are not passed through the rules nor filled; learning seeds the German names.
    spr.sInitErsetzen(3);
    // Language 0 means the current code 1, so this returns the German short name and stores it
    // under MonatKurz5.
    QCOMPARE(spr.sGibMonat(5, 0, true), QStringLiteral("Mai"));
    QCOMPARE(wert(datei, QStringLiteral("SELECT Text_1 FROM Texte WHERE Gruppe='Calendar' AND ID='MonatKurz5'"), {}),
             QVariant(QStringLiteral("Mai")));
    // The German default overwrites a differing stored German name.
    QCOMPARE(spr.sGibMonat(3), QStringLiteral("März"));
    // The stored "Maerz (Datei)" was replaced by the built-in German name.
    QCOMPARE(wert(datei, QStringLiteral("SELECT Text_1 FROM Texte WHERE Gruppe='Calendar' AND ID='Monat3'"), {}),
             QVariant(QStringLiteral("März")));
}

void TestSprMeldungen::hilfe_data()
{
    QTest::addColumn<QVariant>("nummer");
    QTest::addColumn<int>("befehl");
    QTest::addColumn<std::optional<qint32>>("kontext");
    QTest::addColumn<std::optional<QString>>("stichwort");
    using K = std::optional<qint32>;
    using S = std::optional<QString>;
    // The last three columns are the command, the context number and the keyword expected in the
    // single recorded help request.
    QTest::newRow("number") << QVariant(1200) << 1 << K(1200) << S();
    QTest::newRow("text of digits") << QVariant(QStringLiteral(" 1200 ")) << 1 << K(1200) << S();
    // A context of 0 is passed on rather than dropped.
    QTest::newRow("zero is passed on") << QVariant(0) << 1 << K(0) << S();
    // A text that is not a number is passed as a keyword with its own command, and no context is
    // sent.
    QTest::newRow("keyword") << QVariant(QStringLiteral("Drucken")) << 257 << K() << S(QStringLiteral("Drucken"));
    QTest::newRow("nothing") << QVariant() << 1 << K() << S();
    // Without a number the command is still passed on, with neither context nor keyword.
    QTest::newRow("contents") << QVariant() << 3 << K() << S();
    // Rounded as the language file rounds (half to even); true is -1.
    QTest::newRow("fraction rounds") << QVariant(12.7) << 1 << K(13) << S();
    QTest::newRow("text of a fraction rounds") << QVariant(QStringLiteral(" 12.7 ")) << 1 << K(13) << S();
    // 12.5 lies halfway between 12 and 13, and half to even picks 12.
    QTest::newRow("half to even") << QVariant(12.5) << 1 << K(12) << S();
    QTest::newRow("true") << QVariant(true) << 1 << K(-1) << S();
    // The largest int fits and is passed unchanged.
    QTest::newRow("largest context") << QVariant(2147483647.0) << 1 << K(2147483647) << S();
}

void TestSprMeldungen::hilfe()
{
    QFETCH(QVariant, nummer);
    QFETCH(int, befehl);
    QFETCH(std::optional<qint32>, kontext);
    QFETCH(std::optional<QString>, stichwort);
    Ordner o;
    MeldungsDouble meldungen;
    HilfeDouble hilfe;
    // Creates an empty help file. With code 2 the request names Test2.HLP.
    o.leer(QStringLiteral("Test2.HLP"));
    Spr spr;
    spr.sInit(2, nullptr, o.ini(QString()));
    // A null return means the request was handed on.
    QVERIFY(spr.sHilfeAufrufen(nummer, befehl).isNull());
    QCOMPARE(hilfe.anfragen.size(), 1);
    QCOMPARE(hilfe.anfragen[0].datei, o.pfad(QStringLiteral("Test2.HLP")));
    QCOMPARE(hilfe.anfragen[0].befehl, befehl);
    QCOMPARE(hilfe.anfragen[0].kontext, kontext);
    QCOMPARE(hilfe.anfragen[0].stichwort, stichwort);
}

void TestSprMeldungen::hilfeDeutscheDatei()
{
    Ordner o;
    MeldungsDouble meldungen;
    HilfeDouble hilfe;
    o.leer(QStringLiteral("Test1.HLP"));
    Spr spr;
    // Code 3 (Italian) with only Test1.HLP present uses that German file.
    spr.sInit(3, nullptr, o.ini(QString()));
    spr.sHilfeAufrufen(1200);
    QCOMPARE(hilfe.anfragen.last().datei, o.pfad(QStringLiteral("Test1.HLP")));
    // The Help button of a message box opens the same file at the message's number.
    spr.sMsgBox(1, QStringLiteral("x"), 0, QString(), QString(), QString(), QString(), 1300);
    QCOMPARE(meldungen.meldungen.last().hilfeDatei, o.pfad(QStringLiteral("Test1.HLP")));
    QVERIFY(meldungen.meldungen.last().hilfe);
    // Calls the recorded callback the way the box's Help button would, so the help recorder gets
    // the request.
    meldungen.meldungen.last().hilfe(meldungen.meldungen.last().hilfeDatei, 1300);
    QCOMPARE(hilfe.anfragen.last().kontext, std::optional<qint32>(1300));
}

void TestSprMeldungen::hilfeFehler()
{
    // The real help service: no help file at all is an error of the member.
    Ordner o;
    MeldungsDouble meldungen;
    Spr spr;
    spr.sInit(2, nullptr, o.ini(QString()));
    // Without any help file in the folder, sHilfe is empty.
    QCOMPARE(spr.sHilfe(), QString());
    QVERIFY_THROWS_EXCEPTION(Tervani::Fehler, spr.sHilfeAufrufen(1200));
}

void TestSprMeldungen::hilfeUeberlauf_data()
{
    QTest::addColumn<QVariant>("nummer");
    // Rows beyond the int range, positive or negative, given as a double or as text.
    QTest::newRow("1e12") << QVariant(1e12);
    QTest::newRow("-1e12") << QVariant(-1e12);
    QTest::newRow("text past 32 bits") << QVariant(QStringLiteral("3000000000"));
    // 2147483647.6 rounds to 2147483648, one past the largest int.
    QTest::newRow("just past the largest") << QVariant(2147483647.6);
}

// A context number beyond 32 bits is refused with error 6, not cut silently.
void TestSprMeldungen::hilfeUeberlauf()
{
    QFETCH(QVariant, nummer);
    Ordner o;
    MeldungsDouble meldungen;
    HilfeDouble hilfe;
    o.leer(QStringLiteral("Test2.HLP"));
    Spr spr;
    spr.sInit(2, nullptr, o.ini(QString()));
    try {
        spr.sHilfeAufrufen(nummer);
        QFAIL("no error");
    } catch (const Tervani::Fehler &fehler) {
        QCOMPARE(fehler.nummer(), int(Tervani::Ueberlauf));
    }
    // No help request is made once the error is raised.
    QCOMPARE(hilfe.anfragen.size(), 0);
}

void TestSprMeldungen::tips()
{
    Ordner o;
    MeldungsDouble meldungen;
    o.sprachdatei([](Tervani::SprachdateiBauer &b) {
        // Groups 1 and 2 are French, and group 3 is German. The last argument is the group's
        // order, so Erste (1) comes before Zweite (2).
        b.tipGruppe(1, 2, QStringLiteral("Zweite"), 2);
        b.tipGruppe(2, 2, QStringLiteral("Erste"), 1);
        b.tipGruppe(3, 1, QStringLiteral("Deutsch"), 1);
        b.tip(10, 1, QStringLiteral("b"), 1, QStringLiteral("Text 10"), QStringLiteral("X"));
        b.tip(11, 2, QStringLiteral("a"), 2, QStringLiteral("Text 11"), std::nullopt);
        b.tip(12, 2, QStringLiteral("c"), 1, QStringLiteral("Text 12"), QString());
        // Tip 13 in the German group has no text.
        b.tip(13, 3, QStringLiteral("d"), 1, std::nullopt, QStringLiteral("X"));
    });
    Spr spr;
    spr.sInit(2, nullptr, o.ini(QString()));
    const QList<QStringList> alle = spr.sGibTipGruppen();
    // Four parallel lists: group names, group numbers, tip numbers and tip keys. There is one
    // entry per tip, ordered by group order and then by tip order.
    QCOMPARE(alle.size(), 4);
    QCOMPARE(alle[0], (QStringList{"Erste", "Erste", "Zweite"}));
    // The numbers carry a leading blank, so callers trim before converting, as the sGibTip call
    // below does.
    QCOMPARE(alle[1], (QStringList{" 2", " 2", " 1"}));
    // Erste holds tip 12 (order 1) and tip 11 (order 2); Zweite holds tip 10. German tip 13 is
    // left out in French.
    QCOMPARE(alle[2], (QStringList{" 12", " 11", " 10"}));
    QCOMPARE(alle[3], (QStringList{"c", "a", "b"}));
    // Option X: tip 10, and tip 11 whose option holds no value; not tip 12 (empty text).
    const QList<QStringList> x = spr.sGibTipGruppen(QStringLiteral("X"));
    QCOMPARE(x[2], (QStringList{" 11", " 10", ""}));
    // The first tip found with option X is 11, and its text is returned.
    QCOMPARE(spr.sGibTip(x[2][0].trimmed().toInt()), QStringLiteral("Text 11"));
    // An unknown tip number gives an empty string.
    QCOMPARE(spr.sGibTip(99), QString());
    spr.setSCode(1);
    // German now: tip 13 has no text, so the result is empty.
    QCOMPARE(spr.sGibTip(13), QString());   // no text
    // Tip 13 is still listed with its key, although it has no text.
    QCOMPARE(spr.sGibTipGruppen()[3], QStringList{"d"});
}

QTEST_MAIN(TestSprMeldungen)
#include "tst_spr_meldungen.moc"
