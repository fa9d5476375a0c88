// Rows from Qt Designer files: for each form of a table, the rows that
// `sprachdatei ui-einlesen` adds are exactly those a host's walk learns for
// the same form built with QUiLoader (Spr::sForm with Aktualisieren=1).

#include "formen.h"
#include "hilfen.h"

#include "lexaro/spr.h"
#include "tools/sprachdatei/formulare/formularbefehle.h"
#include "tools/sprachdatei/sprachdateibauer.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>

#include <sys/stat.h>

namespace {

// The same file for the tool and the host: a general command and a row the
// walk finds already.
void fuelle(const QString &pfad)
{
    // Each call writes the same two starting rows. So the tool's file and the host's file begin
    // equal, and any later difference comes from the learning alone.
    Tervani::SprachdateiBauer b(pfad);
    Tervani::SprachTexte ok;
    ok[0] = QStringLiteral("OK");
    ok[1] = QStringLiteral("D'accord");
    b.text(QStringLiteral("CommandAllgemein"), QStringLiteral("ok"), ok);
    Tervani::SprachTexte alt;
    alt[0] = QStringLiteral("Name:");
    alt[1] = QStringLiteral("Nom :");
    // The "frmAlle" row already exists, so both the tool and the host must keep it rather than add
    // a second one.
    b.bildschirm(QStringLiteral("frmAlle"), QStringLiteral("LABEL1"), alt, {}, {}, std::nullopt, 0);
    b.speichern();
}

} // namespace

class TestUiEinlesen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void gleichWieDerLauf_data()
    {
        QTest::addColumn<QByteArray>("ui");
        QTest::addColumn<QStringList>("schluessel");   // rows that must be among them
        // Each key is "form|control", with suffixes such as "--n--" and "(n)" kept as the tool
        // writes them. These rows must be present; other rows may exist too.
        QTest::newRow("alle Arten") << QByteArray(Formen::alleArten)
                                    << QStringList{"frmAlle|FormName", "frmAlle|COMMAND_SPEICHERN", "frmAlle|CHECK1",
                                                   "frmAlle|TEXT1", "frmAlle|COMBO1", "frmAlle|FRAME1",
                                                   "frmAlle|TAB1--0--", "frmAlle|TAB1--1--", "frmAlle|LISTVIEW1--1--",
                                                   "frmAlle|LISTVIEW1--2--", "frmAlle|TABELLE1--1--",
                                                   "frmAlle|LABEL_EIGEN", "frmAlle|KNOPF2"};
        QTest::newRow("Indexe") << QByteArray(Formen::indexe)
                                << QStringList{"frmIndexe|LABEL_FELD(0)", "frmIndexe|LABEL_FELD(3)",
                                               "frmIndexe|COMMAND_WAHL(12)"};
        QTest::newRow("verschachtelt") << QByteArray(Formen::verschachtelt)
                                       << QStringList{"frmVerschachtelt|LABEL_TIEF", "frmVerschachtelt|FRAME_INNEN",
                                                      "frmVerschachtelt|COMMAND_GEROLLT",
                                                      "frmVerschachtelt|OPTION_INNEN",
                                                      "frmVerschachtelt|TAB_INNEN--0--"};
        QTest::newRow("Hauptfenster") << QByteArray(Formen::hauptfenster)
                                      << QStringList{"frmHaupt|MNUDATEI", "frmHaupt|MNUZULETZT", "frmHaupt|ACTOEFFNEN",
                                                     "frmHaupt|ACTLETZTE", "frmHaupt|ACTBEENDEN",
                                                     "frmHaupt|LABEL_MITTE"};
        // The demo's Designer forms.
        QDirIterator demo(QStringLiteral(DEMO_FORMULARE), {QStringLiteral("*.ui")});
        int n = 0;
        while (demo.hasNext()) {
            const QString pfad = demo.next();
            QFile f(pfad);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QTest::newRow(qPrintable(QStringLiteral("Demo ") + QFileInfo(pfad).fileName())) << f.readAll() << QStringList();
            ++n;
        }
        // At least one demo form must be found. A wrong folder then fails instead of quietly
        // testing nothing.
        QVERIFY(n > 0);
    }

    void gleichWieDerLauf()
    {
        QFETCH(QByteArray, ui);
        QFETCH(QStringList, schluessel);
        QTemporaryDir ordner;
        const QString form = Hilfen::schreibe(ordner.path(), QStringLiteral("form.ui"), ui);
        const QString werkzeugDatei = ordner.filePath(QStringLiteral("WerkzeugSpr.MDB"));
        const QString hostDatei = ordner.filePath(QStringLiteral("TestSpr.MDB"));
        fuelle(werkzeugDatei);
        fuelle(hostDatei);

        // The tool reads the form into its own file first. The host then learns the same form into
        // the other file, and the two are compared.
        const Hilfen::Lauf l = Hilfen::werkzeug({QStringLiteral("ui-einlesen"), werkzeugDatei, form});
        QVERIFY2(l.rueckgabe == 0, qPrintable(l.fehler));

        // The host: a form built from the same file, walked in German with learning on.
        const QString ini = Hilfen::schreibe(
            ordner.path(), QStringLiteral("Test.ini"),
            QStringLiteral("[Sprache]\nPfad=%1\nName=Test\nAktualisieren=1\n").arg(ordner.path()).toUtf8());
        // Each call builds a new Spr over the ini, whose folder and name Test match TestSpr.MDB.
        // It then walks a widget built from the same .ui file. A failed check inside returns only
        // from the lambda, but the failure is still recorded.
        auto hostLauf = [&] {
            Spr spr;
            QCOMPARE(spr.sInit(1, nullptr, ini), 1);
            const std::unique_ptr<QWidget> w(Tervani::SprachdateiFormulare::ladeUi(form));
            QVERIFY(spr.sForm(w.get()));
        };
        hostLauf();

        const QStringList werkzeug = Hilfen::zeilen(werkzeugDatei, QStringLiteral("Bildschirm"));
        const QStringList host = Hilfen::zeilen(hostDatei, QStringLiteral("Bildschirm"));
        // The host must have learned more than the one pre-filled row. Otherwise the equality
        // below would pass on two untouched files.
        QVERIFY(host.size() > 1);
        // The rows must match in content and in order.
        QCOMPARE(werkzeug, host);
        for (const QString &s : schluessel) {
            bool da = false;
            for (const QString &z : werkzeug)
                da = da || z.startsWith(s + QLatin1Char('|'), Qt::CaseInsensitive);
            QVERIFY2(da, qPrintable(s + QStringLiteral(" fehlt in:\n") + werkzeug.join('\n')));
        }
        // Read again, the tool learns what the host's second walk learns (no new rows).
        const Hilfen::Lauf nochmal = Hilfen::werkzeug({QStringLiteral("ui-einlesen"), werkzeugDatei, form});
        QVERIFY2(nochmal.rueckgabe == 0, qPrintable(nochmal.fehler));
        hostLauf();
        QCOMPARE(Hilfen::zeilen(werkzeugDatei, QStringLiteral("Bildschirm")),
                 Hilfen::zeilen(hostDatei, QStringLiteral("Bildschirm")));
        // The second run must add no rows: the count stays what the first reading produced.
        QCOMPARE(Hilfen::zeilen(werkzeugDatei, QStringLiteral("Bildschirm")).size(), werkzeug.size());
    }

    // Failures leave the file as it was and say why, and never wait: a pipe
    // or a folder is no form, and a bad form after good ones writes nothing.
    void fehler_data()
    {
        QTest::addColumn<QString>("befehl");
        QTest::addColumn<QByteArray>("ui");
        QTest::addColumn<QString>("art");   // of the form's path: datei, fifo, ordner
        QTest::addColumn<bool>("gutDavor"); // a good form given before it
        QTest::addColumn<bool>("dateiDa");
        QTest::addColumn<int>("rueckgabe");
        // Columns: the command; the form's bytes; the kind of path; whether a good form comes
        // first; whether the language file exists; and the expected exit code. The "Ordner" row
        // also gets a good form first, so the refusal must come before anything is written.
        QTest::newRow("kein Formular") << "ui-einlesen" << QByteArray("<ui><kaputt") << "datei" << false << true << 1;
        QTest::newRow("keine Sprachdatei") << "ui-einlesen" << QByteArray(Formen::indexe) << "datei" << false << false
                                           << 1;
        QTest::newRow("kein Formular nach einem guten")
            << "ui-einlesen" << QByteArray("<ui><kaputt") << "datei" << true << true << 1;
        QTest::newRow("Pipe") << "ui-einlesen" << QByteArray() << "fifo" << false << true << 1;
        QTest::newRow("Pipe nach einem guten") << "ui-einlesen" << QByteArray() << "fifo" << true << true << 1;
        QTest::newRow("Ordner") << "ui-einlesen" << QByteArray() << "ordner" << true << true << 1;
        QTest::newRow("zu-lang, Pipe") << "zu-lang" << QByteArray() << "fifo" << true << true << 1;
    }

    void fehler()
    {
        QFETCH(QString, befehl);
        QFETCH(QByteArray, ui);
        QFETCH(QString, art);
        QFETCH(bool, gutDavor);
        QFETCH(bool, dateiDa);
        QFETCH(int, rueckgabe);
        QTemporaryDir ordner;
        // For "fifo" and "ordner", the path keeps this name but becomes a pipe or a folder. Only
        // "datei" writes the bytes.
        QString form = ordner.filePath(QStringLiteral("form.ui"));
        if (art == QLatin1String("datei"))
            form = Hilfen::schreibe(ordner.path(), QStringLiteral("form.ui"), ui);
        else if (art == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(form).constData(), 0600), 0);
        else
            QVERIFY(QDir(ordner.path()).mkdir(QStringLiteral("form.ui")));
        const QString datei = ordner.filePath(QStringLiteral("Spr.MDB"));
        if (dateiDa)
            fuelle(datei);
        // Rows are recorded before the run only when the file exists. Reading a missing file would
        // defeat the later check that it was not created.
        const QStringList vorher = dateiDa ? Hilfen::zeilen(datei, QStringLiteral("Bildschirm")) : QStringList();
        QStringList argumente{befehl, datei};
        // The "zu-lang" command gets "--ui" before its path, so it reads the path as a form as
        // well.
        if (befehl == QLatin1String("zu-lang"))
            argumente << QStringLiteral("--ui");
        if (gutDavor)
            argumente << Hilfen::schreibe(ordner.path(), QStringLiteral("gut.ui"), Formen::indexe);
        argumente << form;
        const Hilfen::Lauf l = Hilfen::werkzeug(argumente);
        QCOMPARE(l.rueckgabe, rueckgabe);
        QVERIFY(!l.fehler.isEmpty());
        // When the language file exists, the error must name the form's path. When it is missing,
        // the message may be about the language file instead.
        QVERIFY2(l.fehler.contains(form) || !dateiDa, qPrintable(l.fehler));
        if (dateiDa)
            QCOMPARE(Hilfen::zeilen(datei, QStringLiteral("Bildschirm")), vorher);
        else
            QVERIFY(!QFile::exists(datei));
    }
};

QTEST_MAIN(TestUiEinlesen)
#include "tst_uieinlesen.moc"
