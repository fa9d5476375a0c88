// A new language file against what the internet library asks for: every
// text and message Vindrel fetches from its Spr exists in a file made by
// `sprachdatei anlegen`, with the German Vindrel passes as default and a
// translation in French, Italian and English. The texts are collected twice:
// by running Vindrel against a Spr stand-in that answers from the file, and
// from Vindrel's sources (the texts of error paths a test cannot reach one by
// one). Vindrel is not linked with Lexaro; the file is read with SQLite.

#include "cls_internet.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

namespace {

// "$$$$$" filled as the library fills it: the first, then the next.
QString fuelleEin(QString text, const QString &e1, const QString &e2)
{
    const QString marke = QStringLiteral("$$$$$");
    qsizetype pos = text.indexOf(marke);
    if (pos >= 0) {
        text.replace(pos, marke.size(), e1);
        pos = text.indexOf(marke, pos + e1.size());
        if (pos >= 0)
            text.replace(pos, marke.size(), e2);
    }
    return text;
}

} // namespace

// Answers sText and sMsgBox from the language file in language `code` and
// notes every key whose row is missing, has another German or no translation.
class DateiSpr : public QObject
{
    Q_OBJECT
public:
    DateiSpr(sqlite3 *db, int code)
        : m_db(db)
        , m_code(code)
    {
    }

    QStringList maengel;
    QStringList gefragt;

    // The text of language m_code under the key, noting what is wrong.
    QString frage(const char *tabelle, const QString &gruppe, const QString &id, const QString &deutsch)
    {
        const QString schluessel = QStringLiteral("%1|%2|%3").arg(QLatin1String(tabelle), gruppe, id);
        gefragt << schluessel;
        const QByteArray sql = QStringLiteral("SELECT Text_1, Text_%1 FROM %2 WHERE Gruppe = ?1 COLLATE NOCASE AND "
                                              "ID = ?2 COLLATE NOCASE")
                                   .arg(m_code)
                                   .arg(QLatin1String(tabelle))
                                   .toUtf8();
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
            maengel << schluessel + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(m_db));
            return deutsch;
        }
        const QByteArray g = gruppe.toUtf8(), i = id.toUtf8();
        sqlite3_bind_text(st, 1, g.constData(), int(g.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, i.constData(), int(i.size()), SQLITE_TRANSIENT);
        QString antwort = deutsch;
        if (sqlite3_step(st) != SQLITE_ROW) {
            maengel << schluessel + QStringLiteral(": no row");
        } else {
            auto spalte = [&](int n) {
                const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st, n));
                return t ? QString::fromUtf8(t) : QString();
            };
            if (spalte(0) != deutsch)
                maengel << schluessel + QStringLiteral(": German \"%1\", Vindrel asks with \"%2\"").arg(spalte(0), deutsch);
            if (spalte(1).isEmpty())
                maengel << schluessel + QStringLiteral(": no text in language %1").arg(m_code);
            else
                antwort = spalte(1);
        }
        sqlite3_finalize(st);
        return antwort;
    }

    Q_INVOKABLE QString sText(const QVariant &V_IDNr, const QString &V_Default, const QString &V_Gruppe = QString(),
                              const QString &V_Einfuegen1 = QString(), const QString &V_Einfuegen2 = QString())
    {
        return fuelleEin(frage("Texte", V_Gruppe, V_IDNr.toString(), V_Default), V_Einfuegen1, V_Einfuegen2);
    }

    Q_INVOKABLE int sMsgBox(const QVariant &V_IDNr, const QString &V_Default, int = 0, const QString & = QString(),
                            const QString & = QString(), const QString & = QString(),
                            const QString &V_Gruppe = QString(), qint32 = 0)
    {
        frage("Meldung", V_Gruppe, V_IDNr.toString(), V_Default);
        return 1;
    }

    Q_INVOKABLE QVariant sHilfeAufrufen(const QVariant & = QVariant(), int = 1) { return QVariant(); }

private:
    sqlite3 *m_db;
    int m_code;
};

class TestSaatVindrel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void jederTextImLauf_data();
    void jederTextImLauf();
    void jederTextDerQuellen_data();
    void jederTextDerQuellen();

private:
    QTemporaryDir m_ordner;
    sqlite3 *m_db = nullptr;
};

void TestSaatVindrel::initTestCase()
{
    const QString datei = m_ordner.filePath(QStringLiteral("NeuSpr.MDB"));
    QProcess p;
    p.start(QStringLiteral(SPRACHDATEI_PROGRAMM), {QStringLiteral("anlegen"), datei});
    QVERIFY(p.waitForFinished(60000));
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    QCOMPARE(sqlite3_open_v2(datei.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
}

void TestSaatVindrel::cleanupTestCase()
{
    sqlite3_close(m_db);
}

void TestSaatVindrel::jederTextImLauf_data()
{
    QTest::addColumn<int>("code");
    QTest::newRow("French") << 2;
    QTest::newRow("Italian") << 3;
    QTest::newRow("English") << 4;
}

// Init fetches the dialog's captions and unit words; an address of another
// protocol shows the message box; an invalid address the status text.
void TestSaatVindrel::jederTextImLauf()
{
    QFETCH(int, code);
    DateiSpr spr(m_db, code);
    {
        Cls_Internet internet;
        QVERIFY(internet.Init(&spr));
        QStringList puffer;
        QVERIFY(!internet.DownloadBuffer(QStringLiteral("ftp://127.0.0.1/x"), puffer, true));
        QVERIFY(!internet.DownloadBuffer(QStringLiteral("http://"), puffer, true));
        internet.Schliessen();
    }
    QVERIFY2(spr.gefragt.size() >= 14, qPrintable(spr.gefragt.join(QLatin1Char('\n'))));
    QVERIFY(spr.gefragt.contains(QStringLiteral("Meldung|Kolvi32Internet|1")));
    QVERIFY2(spr.maengel.isEmpty(), qPrintable(spr.maengel.join(QLatin1Char('\n'))));
}

void TestSaatVindrel::jederTextDerQuellen_data()
{
    QTest::addColumn<int>("code");
    QTest::newRow("French") << 2;
    QTest::newRow("Italian") << 3;
    QTest::newRow("English") << 4;
}

// Every numbered status text and message in the transfer object's source.
void TestSaatVindrel::jederTextDerQuellen()
{
    QFETCH(int, code);
    QFile quelle(QStringLiteral(VINDREL_QUELLEN "/uebertragung.cpp"));
    QVERIFY(quelle.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(quelle.readAll());
    static const QRegularExpression aufruf(
        QStringLiteral("(internetText|sprMeldung)\\(\\s*(?:spr\\(\\),\\s*)?(\\d+),\\s*QStringLiteral\\(\"((?:[^\"\\\\]|\\\\.)*)\"\\)"));
    DateiSpr spr(m_db, code);
    int zahl = 0;
    for (auto it = aufruf.globalMatch(text); it.hasNext(); ++zahl) {
        const QRegularExpressionMatch m = it.next();
        QString deutsch = m.captured(3);
        deutsch.replace(QStringLiteral("\\r"), QStringLiteral("\r")).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        if (m.captured(1) == QLatin1String("sprMeldung"))
            spr.sMsgBox(m.captured(2).toInt(), deutsch, 0, {}, {}, {}, QStringLiteral("Kolvi32Internet"));
        else
            spr.sText(m.captured(2).toInt(), deutsch, QStringLiteral("Kolvi32Internet"));
    }
    // The source holds 19 calls of 17 texts and one message; fewer means the pattern went stale.
    QVERIFY2(zahl >= 19, qPrintable(QString::number(zahl)));
    QVERIFY2(spr.maengel.isEmpty(), qPrintable(spr.maengel.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestSaatVindrel)
#include "tst_saat_vindrel.moc"
