// A host that has only the library file, Qt and a form made with Qt Designer:
// it loads the form with QUiLoader and lets Lexaro translate it by calling
// sForm by name. The language file is made with the language-file tool,
// filled by one run in German with learning on, given French texts through
// the tool's CSV exchange, and the open form then follows sCode in place.
//
// Usage: formular_host <path of liblexaro.so> <path of the sprachdatei tool>

#include "aufruf.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLibrary>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QUiLoader>
#include <QtTest>

using Aufruf::rufe;

namespace {
QString g_bibliothek;
QString g_werkzeug;
using Erzeuge = QObject *(*)(const char *);

// Runs the language-file tool; true when it succeeded.
bool werkzeug(const QStringList &argumente)
{
    QProcess p;
    p.start(g_werkzeug, argumente);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        qWarning("sprachdatei %s: %s", qPrintable(argumente.join(' ')), p.readAllStandardError().constData());
        return false;
    }
    return true;
}

QStringList csvFelder(const QString &zeile)
{
    QStringList felder;
    QString feld;
    bool zitiert = false;
    for (qsizetype i = 0; i < zeile.size(); ++i) {
        const QChar c = zeile.at(i);
        if (zitiert && c == '"' && i + 1 < zeile.size() && zeile.at(i + 1) == '"') {
            feld += c;
            ++i;
        } else if (c == '"') {
            zitiert = !zitiert;
        } else if (!zitiert && c == ',') {
            felder << feld;
            feld.clear();
        } else {
            feld += c;
        }
    }
    return felder << feld;
}

QString csvZeile(const QStringList &felder)
{
    QStringList z;
    for (QString f : felder)
        z << '"' + f.replace('"', "\"\"") + '"';
    return z.join(',');
}

} // namespace

class FormularHost : public QObject
{
    Q_OBJECT

    QLibrary m_lib;
    Erzeuge m_erzeuge = nullptr;
    QTemporaryDir m_ordner;

    QString ini(bool lernen) const
    {
        const QString pfad = m_ordner.filePath("Kunde.ini");
        QFile f(pfad);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(QString("[Sprache]\nPfad=%1\nName=Kunde\nAktualisieren=%2\nTooltip=1\nMeldung=0\n")
                        .arg(m_ordner.path())
                        .arg(lernen ? 1 : 0)
                        .toUtf8());
        return pfad;
    }

    std::unique_ptr<QWidget> ladeFormular()
    {
        QUiLoader lader;
        QFile ui(FORMULAR_UI);
        if (!ui.open(QIODevice::ReadOnly))
            return nullptr;
        return std::unique_ptr<QWidget>(lader.load(&ui));
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_lib.setFileName(g_bibliothek);
        QVERIFY2(m_lib.load(), qPrintable(m_lib.errorString()));
        m_erzeuge = reinterpret_cast<Erzeuge>(m_lib.resolve("lexaro_erzeuge"));
        QVERIFY(m_erzeuge);
        QVERIFY(werkzeug({"anlegen", m_ordner.filePath("KundeSpr.MDB")}));
    }

    void designerFormular()
    {
        // 1. In German with learning on: the file learns the form.
        {
            std::unique_ptr<QObject> spr(m_erzeuge("Spr"));
            rufe(spr.get(), "sInit", {1, QVariant::fromValue<QObject *>(nullptr), ini(true)});
            auto form = ladeFormular();
            QVERIFY(form);
            QCOMPARE(rufe(spr.get(), "sForm", {QVariant::fromValue<QObject *>(form.get())}).toBool(), true);
            // A control learned by its caption gets its tool tip on the next pass.
            rufe(spr.get(), "sForm", {QVariant::fromValue<QObject *>(form.get())});
            QCOMPARE(form->windowTitle(), QString("Kunde bearbeiten"));
        }

        // 2. The translator's round: every learned German text gets a French one.
        const QString csv = m_ordner.filePath("texte.csv");
        QVERIFY(werkzeug({"export", m_ordner.filePath("KundeSpr.MDB"), csv, "--nur-markiert"}));
        QFile datei(csv);
        QVERIFY(datei.open(QIODevice::ReadOnly));
        const QStringList zeilen = QString::fromUtf8(datei.readAll()).split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts);
        datei.close();
        QStringList neu{zeilen.first()};
        QStringList gelernt;
        for (qsizetype i = 1; i < zeilen.size(); ++i) {
            QStringList f = csvFelder(zeilen.at(i));
            QVERIFY(f.size() >= 10);
            if (!f[4].isEmpty()) {
                f[5] = "FR " + f[4];
                gelernt << f[2] + '.' + f[3];
            }
            neu << csvZeile(f);
        }
        for (const char *erwartet : {"FormName.Caption", "LABEL_NAME.Caption", "TEXT_NAME.Tooltip", "FRAME_ART.Caption",
                                     "OPTION_FIRMA.Caption", "CHECK_AKTIV.Caption", "TAB_KUNDE--0--.Caption",
                                     "TAB_KUNDE--1--.Caption", "LISTVIEW_UMSATZ--2--.Caption",
                                     "BUTTON_SPEICHERN.Caption", "BUTTON_SPEICHERN.Tooltip"})
            QVERIFY2(gelernt.contains(QString::fromLatin1(erwartet)), qPrintable(gelernt.join(' ')));
        QVERIFY(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
        datei.write(neu.join("\r\n").toUtf8());
        datei.close();
        QVERIFY(werkzeug({"import", m_ordner.filePath("KundeSpr.MDB"), csv}));

        // 3. A host in German with the form open switches to French, then English, in place.
        std::unique_ptr<QObject> spr(m_erzeuge("Spr"));
        rufe(spr.get(), "sInit", {1, QVariant::fromValue<QObject *>(nullptr), ini(false)});
        auto form = ladeFormular();
        QVERIFY(form);
        rufe(spr.get(), "sForm", {QVariant::fromValue<QObject *>(form.get())});
        spr->setProperty("sCode", 2);
        QCOMPARE(rufe(spr.get(), "sAlleFormen").toInt(), 1);
        auto *speichern = form->findChild<QPushButton *>("Button_Speichern");
        auto *reiter = form->findChild<QTabWidget *>("Tab_Kunde");
        auto *liste = form->findChild<QTreeWidget *>("ListView_Umsatz");
        QCOMPARE(form->windowTitle(), QString("FR Kunde bearbeiten"));
        QCOMPARE(form->findChild<QLabel *>("Label_Name")->text(), QString("FR Name:"));
        QCOMPARE(form->findChild<QLineEdit *>("Text_Name")->toolTip(), QString("FR Vor- und Nachname"));
        QCOMPARE(form->findChild<QGroupBox *>("Frame_Art")->title(), QString("FR Kundenart"));
        QCOMPARE(form->findChild<QRadioButton *>("Option_Firma")->text(), QString("FR Firma"));
        QCOMPARE(form->findChild<QCheckBox *>("Check_Aktiv")->text(), QString("FR Aktiv"));
        QCOMPARE(reiter->tabText(1), QString("FR Umsatz"));
        QCOMPARE(liste->headerItem()->text(1), QString("FR Betrag"));
        QCOMPARE(speichern->text(), QString("FR Speichern"));
        QCOMPARE(speichern->toolTip(), QString("FR Speichert den Kunden"));
        QCOMPARE(speichern->property("WhatsThisHelpID").toInt(), 310);
        QCOMPARE(form->property("HelpContextID").toInt(), 300);

        // English has no texts: the German column stands, not the French one.
        spr->setProperty("sCode", 4);
        rufe(spr.get(), "sAlleFormen");
        QCOMPARE(form->windowTitle(), QString("Kunde bearbeiten"));
        QCOMPARE(speichern->text(), QString("Speichern"));
        QCOMPARE(reiter->tabText(1), QString("Umsatz"));
        QCOMPARE(liste->headerItem()->text(1), QString("Betrag"));

        // The group, the name key and the language name from outside.
        QCOMPARE(rufe(spr.get(), "sGibListViewHeader", {"LISTVIEW_UMSATZ", 2, "frmKunde"}).toString(), QString("Betrag"));
        spr->setProperty("sCode", 2);
        QCOMPARE(rufe(spr.get(), "sGibListViewHeader", {"LISTVIEW_UMSATZ", 2, "frmKunde"}).toString(), QString("FR Betrag"));
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: formular_host <liblexaro.so> <sprachdatei>\n");
        return 2;
    }
    g_bibliothek = QString::fromLocal8Bit(argv[1]);
    g_werkzeug = QString::fromLocal8Bit(argv[2]);
    FormularHost test;
    char *testArgs[] = {argv[0]};
    return QTest::qExec(&test, 1, testArgs);
}

#include "formular_host.moc"
