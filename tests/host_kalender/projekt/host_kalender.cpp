// A host that has only the library file and Qt opens the calendar below a
// date field by member name and gets the chosen date back.
//
// Usage: host_kalender <path of liblexaro.so>

#include "aufruf.h"

#include <QApplication>
#include <QLabel>
#include <QLibrary>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

#include <functional>

using Aufruf::rufe;

namespace {
QString g_bibliothek;
using Erzeuge = QObject *(*)(const char *);

// The label of the open calendar with that name and control-array index.
QLabel *label(QWidget *kalender, const QString &name, int index = -1)
{
    for (QLabel *l : kalender->findChildren<QLabel *>(name)) {
        const QVariant i = l->property("Index");
        if (index < 0 ? !i.isValid() : i == QVariant(index))
            return l;
    }
    return nullptr;
}

// Runs `schritt` once the calendar is open; a calendar still open after a
// few seconds is closed and counted.
class AmKalender
{
public:
    explicit AmKalender(std::function<void(QWidget *)> schritt)
        : m_schritt(std::move(schritt))
    {
        warte();
    }
    QWidget *gesehen = nullptr;
    QPoint ort;
    bool liegenGeblieben = false;

private:
    void warte()
    {
        QTimer::singleShot(10, &m_kontext, [this] {
            QWidget *k = QApplication::activeModalWidget();
            if (!k || k->objectName() != u"Calendar") {
                if (++m_versuche < 300)
                    warte();
                return;
            }
            gesehen = k;
            ort = k->pos();
            m_schritt(k);
            QTimer::singleShot(3000, &m_kontext, [this] {
                if (QWidget *offen = QApplication::activeModalWidget()) {
                    liegenGeblieben = true;
                    offen->close();
                }
            });
        });
    }
    std::function<void(QWidget *)> m_schritt;
    int m_versuche = 0;
    QObject m_kontext;
};
} // namespace

class HostKalender : public QObject
{
    Q_OBJECT

private:
    QLibrary m_lib;
    Erzeuge m_erzeuge = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        m_lib.setFileName(g_bibliothek);
        QVERIFY2(m_lib.load(), qPrintable(m_lib.errorString()));
        m_erzeuge = reinterpret_cast<Erzeuge>(m_lib.resolve("lexaro_erzeuge"));
        QVERIFY(m_erzeuge);
    }

    // A double click on a day of the next month chooses and accepts it; the
    // calendar opened right below the date field.
    void datumBeiNamen()
    {
        std::unique_ptr<QObject> spr(m_erzeuge("Spr"));
        QWidget fenster;
        fenster.setGeometry(120, 80, 320, 120);
        QLineEdit feld(&fenster);
        feld.setGeometry(20, 30, 120, 24);
        fenster.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenster));

        AmKalender schritt([](QWidget *k) {
            QLabel *tag = label(k, QStringLiteral("Tage"), 40);
            QVERIFY(tag);
            QTest::mouseDClick(tag, Qt::LeftButton);
        });
        const QVariant ergebnis = rufe(spr.get(), "sKalender",
                                       {qint64(feld.winId()), QDate(2005, 12, 15), QDate(2005, 1, 1),
                                        QDate(2006, 12, 31)});
        QVERIFY(schritt.gesehen);
        QVERIFY(!schritt.liegenGeblieben);
        QCOMPARE(schritt.ort, feld.mapToGlobal(QPoint(0, feld.height())));
        QCOMPARE(ergebnis, QVariant(QDate(2006, 1, 7)));
    }

    // Cancel gives V_Datum back as it came; the time stays as it was.
    void abbrechen()
    {
        std::unique_ptr<QObject> spr(m_erzeuge("Spr"));
        QString zeit = QStringLiteral("10:15");
        AmKalender schritt([](QWidget *k) {
            QTest::mouseClick(label(k, QStringLiteral("Stunde"), 3), Qt::LeftButton);
            QTest::mouseClick(label(k, QStringLiteral("Label_Abbrechen")), Qt::LeftButton);
        });
        QVariant ergebnis;
        QVERIFY(QMetaObject::invokeMethod(spr.get(), "sKalender", Q_RETURN_ARG(QVariant, ergebnis),
                                          Q_ARG(qint64, 0), Q_ARG(QVariant, QStringLiteral("15.12.2005")),
                                          Q_ARG(QVariant, QVariant()), Q_ARG(QVariant, QVariant()),
                                          Q_ARG(bool, false), Q_ARG(bool, true), Q_ARG(QString *, &zeit)));
        QVERIFY(schritt.gesehen);
        QCOMPARE(ergebnis, QVariant(QStringLiteral("15.12.2005")));
        QCOMPARE(zeit, QStringLiteral("10:15"));
    }

    // With the time panel: the chosen time comes back through V_Zeit.
    void zeitBeiNamen()
    {
        std::unique_ptr<QObject> spr(m_erzeuge("Spr"));
        QString zeit;
        AmKalender schritt([](QWidget *k) {
            QTest::mouseClick(label(k, QStringLiteral("Stunde"), 2), Qt::LeftButton);
            QTest::mouseClick(label(k, QStringLiteral("Minuten"), 3), Qt::LeftButton);
            QTest::keyClick(k, Qt::Key_Return);
        });
        const QVariant ergebnis = rufe(spr.get(), "sKalender",
                                       {qint64(0), QDate(2005, 12, 15), QVariant(), QVariant(), false, true,
                                        QVariant::fromValue(&zeit)});
        QVERIFY(schritt.gesehen);
        QCOMPARE(ergebnis, QVariant(QDate(2005, 12, 15)));
        QCOMPARE(zeit, QStringLiteral("09:30"));
    }
};

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: host_kalender <liblexaro.so>\n");
        return 2;
    }
    g_bibliothek = QString::fromLocal8Bit(argv[1]);
    QApplication app(argc, argv);
    HostKalender test;
    return QTest::qExec(&test, 1, argv);
}

#include "host_kalender.moc"
