// A new language file against what Lexaro's own dialogs show, and the keys of
// the host's default groups that the library uses itself.
//
// The walk opens every dialog of the library (start-up messages, a message
// box and an input box with all their buttons, the calendar with and without
// a time of day, the auto-correction editor) on a file made by the tool's
// seed, once in German and once in each other language, and collects every
// caption, title and tool tip shown. A text that reads the same as in German
// is a text the seed lacks (unless it is one of the few words the languages
// share); a row learned during the walk is a text the code asks for that the
// seed does not hold.

#include "tools/sprachdatei/austausch/austausch.h"
#include "tools/sprachdatei/sprachdateibauer.h"

#include "lexaro/store/felder.h"
#include "lexaro/store/sprachdatei.h"
#include "platform/dialoge/meldungsdienst.h"
#include "spr.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <sqlite3.h>

namespace A = Tervani::Austausch;

namespace {

// Records every box and its button captions; answers Cancel.
class Boxen : public Dialoge::MeldungsDienst
{
public:
    Boxen() { Dialoge::setzeMeldungsDienst(this); }
    ~Boxen() override { Dialoge::setzeMeldungsDienst(nullptr); }
    int zeigeMeldung(const Dialoge::MeldungsAnfrage &anfrage) override
    {
        meldungen << anfrage;
        return Dialoge::Abbrechen;
    }
    std::optional<QString> zeigeEingabe(const Dialoge::EingabeAnfrage &anfrage) override
    {
        eingaben << anfrage;
        return std::nullopt;
    }
    QList<Dialoge::MeldungsAnfrage> meldungen;
    QList<Dialoge::EingabeAnfrage> eingaben;
};

using Texte = QMap<QString, QString>;   // "where" -> text shown

// Captions, titles and tool tips of a window and its children, keyed by
// object name, array index and place among equal names.
Texte sammle(QWidget *fenster, const QString &vorsatz)
{
    Texte t;
    QHash<QString, int> gleiche;
    auto merke = [&](const QString &wo, const QString &text) {
        if (text.isEmpty())
            return;
        const int n = gleiche[wo]++;
        t.insert(n == 0 ? wo : wo + QLatin1Char('#') + QString::number(n), text);
    };
    merke(vorsatz + QStringLiteral("/titel"), fenster->windowTitle());
    for (QWidget *w : fenster->findChildren<QWidget *>()) {
        QString wo = vorsatz + QLatin1Char('/') + w->objectName();
        if (w->property("Index").isValid())
            wo += QLatin1Char('(') + w->property("Index").toString() + QLatin1Char(')');
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            merke(wo + QStringLiteral(".text"), b->text());
        else if (auto *l = qobject_cast<QLabel *>(w))
            merke(wo + QStringLiteral(".text"), l->text());
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            merke(wo + QStringLiteral(".text"), g->title());
        merke(wo + QStringLiteral(".tip"), w->toolTip());
    }
    return t;
}

// Runs `oeffne`, which opens a modal dialog, collects the dialog's texts and
// closes it with Esc (or, when Esc does not, by closing its window).
template<typename F>
Texte imDialog(const QString &vorsatz, F oeffne)
{
    Texte texte;
    QTimer uhr;
    uhr.setInterval(10);
    QObject::connect(&uhr, &QTimer::timeout, [&] {
        QWidget *m = QApplication::activeModalWidget();
        if (!m)
            return;
        uhr.stop();
        texte = sammle(m, vorsatz);
        QTest::keyClick(m, Qt::Key_Escape);
        if (QApplication::activeModalWidget() == m)
            m->close();
    });
    uhr.start();
    oeffne();
    return texte;
}

QString schreibeIni(const QTemporaryDir &ordner, const QString &weitere)
{
    const QString ini = ordner.filePath(QStringLiteral("Kolvi.ini"));
    QFile f(ini);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    f.write(QStringLiteral("[Sprache]\nPfad=%1\nName=Kolvi\nTooltip=1\n%2\n").arg(ordner.path(), weitere).toUtf8());
    return ini;
}

// The rows of the file as "table|group|id", for what learning added.
QSet<QString> zeilen(const QString &datei)
{
    QSet<QString> ergebnis;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(datei.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return ergebnis;
    }
    for (const char *tabelle : {"Bildschirm", "Meldung", "Texte"}) {
        sqlite3_stmt *st = nullptr;
        const QByteArray sql = QByteArray("SELECT Gruppe, ID FROM ") + tabelle;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
            continue;
        while (sqlite3_step(st) == SQLITE_ROW)
            ergebnis << QStringLiteral("%1|%2|%3")
                            .arg(QLatin1String(tabelle),
                                 QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))),
                                 QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1))));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return ergebnis;
}

// Every text the library's dialogs show in language `code`.
Texte laufe(const QString &ini, int code)
{
    Texte texte;
    Boxen boxen;
    Spr spr;
    // Meldung=1: the start-up messages for the missing help and auto-correction files.
    spr.sInit(code, nullptr, ini);
    spr.sMsgBox(20001, QStringLiteral("Text des Programms"), 3 + 16384);
    spr.sMsgBox(20002, QStringLiteral("Text des Programms"), 2);
    spr.sMsgBox(20003, QStringLiteral("Text des Programms"), 1);
    spr.sInputBox(20004, QStringLiteral("Frage des Programms"));
    int n = 0;
    for (const Dialoge::MeldungsAnfrage &m : std::as_const(boxen.meldungen)) {
        const QString wo = QStringLiteral("box%1").arg(n++);
        if (!m.text.contains(QLatin1String("des Programms")))
            texte.insert(wo + QStringLiteral(".text"), m.text);
        for (auto it = m.beschriftungen.cbegin(); it != m.beschriftungen.cend(); ++it)
            texte.insert(wo + QStringLiteral(".knopf%1").arg(it.key()), it.value());
    }
    for (const Dialoge::EingabeAnfrage &e : std::as_const(boxen.eingaben)) {
        const QString wo = QStringLiteral("eingabe%1").arg(n++);
        for (auto it = e.beschriftungen.cbegin(); it != e.beschriftungen.cend(); ++it)
            texte.insert(wo + QStringLiteral(".knopf%1").arg(it.key()), it.value());
    }
    QString zeit = QStringLiteral("9:30");
    texte.insert(imDialog(QStringLiteral("kalender-zeit"), [&] {
        spr.sKalender(0, QDate(2005, 12, 15), QVariant(), QVariant(), false, true, &zeit);
    }));
    QString keineZeit;
    texte.insert(imDialog(QStringLiteral("kalender-ohne"), [&] {
        spr.sKalender(0, QDate(2005, 12, 15), QVariant(), QVariant(), false, true, &keineZeit);
    }));
    texte.insert(imDialog(QStringLiteral("monat"), [&] {
        spr.sKalender(0, QDate(2005, 12, 15), QVariant(), QVariant(), true);
    }));
    texte.insert(imDialog(QStringLiteral("autokorrektur"), [&] { spr.sMutiereAutoKorrektur(); }));
    return texte;
}

// Words that read the same in German and in the language `code`.
bool gleichesWort(int code, const QString &text)
{
    static const QStringList ueberall = {QStringLiteral("&OK"), QStringLiteral("OK"), QStringLiteral("Zelmar Internet"),
                                         QStringLiteral("Tervani")};
    // English shares short month and two-letter weekday names with German,
    // and the month names of the year strip's tool tips.
    static const QRegularExpression englisch(
        QStringLiteral("^(Jan|Feb|Apr|Aug|Sep|Nov|Mo|Fr|Sa|(April|August|September|November) \\d+)$"));
    if (ueberall.contains(text))
        return true;
    if (code == 4 && englisch.match(text).hasMatch())
        return true;
    // Numbers, dates in digits and arrows carry no language.
    static const QRegularExpression buchstaben(QStringLiteral("\\p{L}{2,}"));
    return !buchstaben.match(text).hasMatch();
}

} // namespace

class TestSaat : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void jederDialogSpricht_data();
    void jederDialogSpricht();
    void reservierterSchluessel_data();
    void reservierterSchluessel();
    void pruefenJedeSaatZeile_data();
    void pruefenJedeSaatZeile();
    void exportSpracheZaehlt();

private:
    std::unique_ptr<QTemporaryDir> m_ordner;
    QString m_datei;
};

void TestSaat::init()
{
    Lexaro::SchliesseSprachdatei();
    m_ordner = std::make_unique<QTemporaryDir>();
    QVERIFY(m_ordner->isValid());
    m_datei = m_ordner->filePath(QStringLiteral("KolviSpr.MDB"));
    Tervani::SprachdateiBauer(m_datei, Tervani::SprachdateiBauer::Vorhanden::Ersetzen).speichern();
    A::saeen(m_datei);
}

void TestSaat::jederDialogSpricht_data()
{
    QTest::addColumn<int>("code");
    QTest::newRow("French") << 2;
    QTest::newRow("Italian") << 3;
    QTest::newRow("English") << 4;
}

void TestSaat::jederDialogSpricht()
{
    QFETCH(int, code);
    const QString ini = schreibeIni(*m_ordner, QStringLiteral("Aktualisieren=1\nMeldung=1\n[Hilfe]\nHilfeEndung=qch\n"
                                                              "[Autokorrektur]\nAktiv=1\nPfad=%1\n")
                                                   .arg(m_ordner->path()));
    const QSet<QString> vorher = zeilen(m_datei);
    const Texte deutsch = laufe(ini, 1);
    const Texte uebersetzt = laufe(ini, code);
    Lexaro::SchliesseSprachdatei();

    // The walks saw the same dialogs.
    QVERIFY2(deutsch.size() > 100, qPrintable(QString::number(deutsch.size())));
    QVERIFY(deutsch.contains(QStringLiteral("kalender-zeit/Label_Zeit.text")));
    QVERIFY(deutsch.contains(QStringLiteral("autokorrektur/Command_Ok.text")));
    QStringList deutschGeblieben;
    for (auto it = uebersetzt.cbegin(); it != uebersetzt.cend(); ++it) {
        if (deutsch.value(it.key()) == it.value() && !gleichesWort(code, it.value()))
            deutschGeblieben << it.key() + QStringLiteral(": ") + it.value();
    }
    QVERIFY2(deutschGeblieben.isEmpty(), qPrintable(deutschGeblieben.join(QLatin1Char('\n'))));
    // The header writes day and month as the language does: "15. Dezember", "15 December".
    const QString kopf = QStringLiteral("kalender-zeit/Label_Datum.text");
    QCOMPARE(deutsch.value(kopf), QStringLiteral(" 15. Dezember 2005"));
    QVERIFY2(!uebersetzt.value(kopf).contains(QLatin1String("15.")), qPrintable(uebersetzt.value(kopf)));

    // Learning was on: whatever the code asked for and the seed lacks is now a row.
    QStringList gelernt;
    for (const QString &z : zeilen(m_datei)) {
        // The walk's own boxes stand for a host's and have keys of a host.
        if (!vorher.contains(z) && !z.startsWith(QLatin1String("Meldung|MSG|2000")))
            gelernt << z;
    }
    gelernt.sort();
    QVERIFY2(gelernt.isEmpty(), qPrintable(gelernt.join(QLatin1Char('\n'))));
}

void TestSaat::reservierterSchluessel_data()
{
    QTest::addColumn<bool>("meldung");
    QTest::addColumn<QString>("gruppe");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("schluessel");
    QTest::newRow("text 2") << false << QStringLiteral("Texte") << QStringLiteral("2")
                            << QStringLiteral("Texte|Texte|2|Text");
    QTest::newRow("message 10004") << true << QStringLiteral("MSG") << QStringLiteral("10004")
                                   << QStringLiteral("Meldung|MSG|10004|Text");
}

// A host that asks under a reserved key with learning on replaces the
// library's German: the call is logged once, and `pruefen` reports the row.
void TestSaat::reservierterSchluessel()
{
    QFETCH(bool, meldung);
    QFETCH(QString, gruppe);
    QFETCH(QString, id);
    QFETCH(QString, schluessel);
    for (const A::Meldung &m : A::pruefeSprachdatei(m_datei, 0))
        QVERIFY2(m.schluessel != schluessel, qPrintable(m.befund.text));

    static QStringList warnungen;
    warnungen.clear();
    const QtMessageHandler vorher = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &k, const QString &t) {
        if (QByteArray(k.category) == "lexaro.speicher.reserviert")
            warnungen << t;
    });
    {
        Spr spr;
        spr.sInit(1, nullptr, schreibeIni(*m_ordner, QStringLiteral("Aktualisieren=1\nMeldung=0\n")));
        for (const char *wort : {"Hallo Welt", "Hallo Mond", "Hallo Welt"}) {
            QString text = QString::fromUtf8(wort);
            if (meldung) {
                QString titel;
                qint32 hilfe = 0;
                Lexaro::SucheMeldung(1, true, gruppe, id, text, titel, hilfe);
            } else {
                Lexaro::SucheText(1, true, gruppe, id, text);
            }
            QCOMPARE(text, QString::fromUtf8(wort));
        }
        // A key of the host's own is no collision.
        QString frei = QStringLiteral("Hallo Welt");
        Lexaro::SucheText(1, true, QStringLiteral("Texte"), QStringLiteral("20002"), frei);
        Lexaro::LerneAusstehende();
    }
    Lexaro::SchliesseSprachdatei();
    qInstallMessageHandler(vorher);
    QCOMPARE(warnungen.size(), 1);
    QVERIFY2(warnungen.first().contains(QLatin1String("Hallo Welt")), qPrintable(warnungen.first()));

    int gefunden = 0;
    for (const A::Meldung &m : A::pruefeSprachdatei(m_datei, 0)) {
        if (m.schluessel == schluessel && m.befund.text.contains(QLatin1String("Hallo Welt")))
            ++gefunden;
    }
    QCOMPARE(gefunden, 1);
}

void TestSaat::pruefenJedeSaatZeile_data()
{
    QTest::addColumn<QString>("tabelle");
    QTest::addColumn<QString>("gruppe");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("feld");
    const struct {
        const char *tabelle, *gruppe, *id, *feld;
    } zeilen[] = {
        {"Texte", "Calendar", "Monat1", "Text"},
        {"Texte", "Calendar", "5", "Text"},
        {"Bildschirm", "Calendar", "LABEL_HEUTE", "Caption"},
        {"Bildschirm", "Calendar", "LABEL_DATUM", "Tooltip"},
        {"Texte", "CommandAllgemein", "Command_OK", "Text"},
        {"Texte", "frmDownload", "frmDownload", "Text"},
        {"Meldung", "Kolvi32Internet", "1", "Text"},
        {"Texte", "Sprache", "2", "Text"},
        {"Texte", "Sprache", "MSGTitel", "Text"},
        {"Bildschirm", "AutoKorrektur", "COMMAND_ENTFERNEN", "Caption"},
        {"Bildschirm", "Uebersetzer", "LABEL_HERKUNFT", "Caption"},
        {"Texte", "Texte", "2", "Text"},
        {"Meldung", "MSG", "10004", "Text"},
    };
    for (const auto &z : zeilen)
        QTest::addRow("%s/%s/%s/%s", z.tabelle, z.gruppe, z.id, z.feld) << z.tabelle << z.gruppe << z.id << z.feld;
}

// `pruefen` reports a stored German that is not the library's under any row
// the library seeds, once, naming table, group and key.
void TestSaat::pruefenJedeSaatZeile()
{
    QFETCH(QString, tabelle);
    QFETCH(QString, gruppe);
    QFETCH(QString, id);
    QFETCH(QString, feld);
    const QString schluessel = QStringList{tabelle, gruppe, id, feld}.join(QLatin1Char('|'));
    for (const A::Meldung &m : A::pruefeSprachdatei(m_datei, 0))
        QVERIFY2(m.schluessel != schluessel, qPrintable(m.befund.text));

    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open_v2(m_datei.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const QByteArray sql = QStringLiteral("UPDATE \"%1\" SET \"%2_1\" = 'Hallo Welt' WHERE \"Gruppe\" = ?1 AND \"ID\" = ?2")
                               .arg(tabelle, feld)
                               .toUtf8();
    sqlite3_stmt *st = nullptr;
    QCOMPARE(sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr), SQLITE_OK);
    const QByteArray g = gruppe.toUtf8(), i = id.toUtf8();
    sqlite3_bind_text(st, 1, g.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, i.constData(), -1, SQLITE_TRANSIENT);
    const int schritt = sqlite3_step(st);
    sqlite3_finalize(st);
    const int geaendert = sqlite3_changes(db);
    sqlite3_close(db);
    QCOMPARE(schritt, SQLITE_DONE);
    QCOMPARE(geaendert, 1);

    QStringList gefunden;
    for (const A::Meldung &m : A::pruefeSprachdatei(m_datei, 0)) {
        if (m.befund.text.contains(QLatin1String("Hallo Welt")))
            gefunden << m.schluessel;
    }
    QCOMPARE(gefunden, QStringList{schluessel});
}

// export-sprache names how many messages are open; their keys, one a line,
// only with --liste (a new file has hundreds without a fifth language).
void TestSaat::exportSpracheZaehlt()
{
    const QString po = m_ordner->filePath(QStringLiteral("fuenf.po"));
    auto lauf = [&](const QStringList &mehr) {
        QProcess p;
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        umgebung.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        p.setProcessEnvironment(umgebung);
        p.start(QStringLiteral(SPRACHDATEI_PROGRAMM),
                QStringList{QStringLiteral("export-sprache"), m_datei, QStringLiteral("5"), po} + mehr);
        p.waitForFinished(60000);
        return std::make_tuple(p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                               QString::fromUtf8(p.readAllStandardError()));
    };
    const auto [rueckgabe, aus, fehler] = lauf({});
    QCOMPARE(rueckgabe, 0);
    static const QRegularExpression anzahl(QStringLiteral("(\\d+) untranslated"));
    const QRegularExpressionMatch m = anzahl.match(fehler);
    QVERIFY2(m.hasMatch(), qPrintable(fehler));
    QVERIFY(m.captured(1).toInt() > 50);
    QVERIFY2(aus.isEmpty(), qPrintable(aus.left(500)));

    const auto [rueckgabeListe, ausListe, fehlerListe] = lauf({QStringLiteral("--liste")});
    QCOMPARE(rueckgabeListe, 0);
    QCOMPARE(ausListe.count(QStringLiteral("untranslated\t")), m.captured(1).toInt());
}

QTEST_MAIN(TestSaat)
#include "tst_saat.moc"
