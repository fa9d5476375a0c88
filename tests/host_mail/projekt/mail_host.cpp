// A host that has only the library file and Qt: it loads libvindrel with
// QLibrary, creates Cls_Internet through the factory, hands it a language
// object of its own and sends mails by calling SendAMail by name.
//
// Usage: mail_host <path of libvindrel.so> <path of smtp_gegenstelle.py>

#include "aufruf.h"

namespace {
// Path of the library file from argv[1]; main sets it before the test object runs, and
// initTestCase reads it.
QString g_bibliothek;
// Path of the peer script from argv[2], set in main before any test function runs.
QString g_gegenstelle;
}
// Defined before gegenstellen.h is included, so that header's uses of the macro expand to the path
// given on the command line; each expansion yields a pointer into a temporary QByteArray, valid
// only until the end of the full expression that uses it.
#define GEGENSTELLE_SKRIPT g_gegenstelle.toUtf8().constData()
#include "gegenstellen.h"

#include <QApplication>
#include <QJsonArray>
#include <QLibrary>
#include <QtTest>

using Aufruf::rufe;

namespace {
using Erzeuge = QObject *(*)(const char *);
}

// The host's own language object: the three members Vindrel calls by name.
class HostSprache : public QObject
{
    Q_OBJECT

public:
    // Counts sMsgBox calls; the test expects 0 after both refused sends, so a refusal must not go
    // through the host's message box.
    int meldungen = 0;

    // Answers every text lookup with the default it is given, so any text the library asks for
    // comes back unchanged.
    Q_INVOKABLE QString sText(const QVariant &V_IDNr, const QVariant &V_Default, const QVariant &V_Gruppe,
                              const QVariant &V_Einfuegen1 = QVariant(), const QVariant &V_Einfuegen2 = QVariant())
    {
        return V_Default.toString();
    }
    Q_INVOKABLE QVariant sMsgBox(const QVariant &V_IDNr, const QVariant &V_Default, const QVariant &V_MsgTyp,
                                 const QVariant &V_Einfuegen1, const QVariant &V_Einfuegen2, const QVariant &V_Titel,
                                 const QVariant &V_Gruppe, const QVariant &V_HelpID = QVariant())
    {
        // Counts the box and answers 1 without showing anything, so a run never waits on a dialog.
        ++meldungen;
        return 1;
    }
    // No help is shown; an invalid QVariant comes back.
    Q_INVOKABLE QVariant sHilfeAufrufen(const QVariant &V_HilfeNr) { return QVariant(); }
};

// Reaches the library only through its factory symbol and by-name calls, never through its
// headers.
class MailHost : public QObject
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
        // The factory takes a class name and returns a new QObject; the test owns what it returns,
        // hence the unique_ptr in sendAMail.
        m_erzeuge = reinterpret_cast<Erzeuge>(m_lib.resolve("vindrel_erzeuge"));
        QVERIFY(m_erzeuge);
    }

    void sendAMail()
    {
        Aiosmtpd peer;
        // A nonzero port is required before any mail is sent.
        QVERIFY(peer.port());
        std::unique_ptr<QObject> internet(m_erzeuge("Cls_Internet"));
        QVERIFY(internet);
        HostSprache sprache;

        // Host and port in one string, e.g. localhost:2525 for a peer on port 2525, passed as
        // SendAMail's sixth argument.
        const QString server = QStringLiteral("localhost:%1").arg(peer.port());
        // Sender, recipient, subject, text, an empty fifth argument and the server; the non-ASCII
        // letters, the & and the line holding only a dot must all reach the peer unchanged.
        const QVariantList mail{QStringLiteral("Zoë Brändli <zoe@example.ch>"), QStringLiteral("ursula@example.org"),
                                QStringLiteral("Bestätigung für Müller & Söhne"),
                                QStringLiteral("Grüezi\r\n.\r\nDie Lieferung über 3 × 5 € ist bestätigt.\r\n"),
                                QString(), server};

        // Before Init nothing goes out.
        QCOMPARE(rufe(internet.get(), "SendAMail", mail).toBool(), false);

        // Init takes the host's language object as a QObject pointer; only after it may SendAMail
        // send.
        QCOMPARE(rufe(internet.get(), "Init", {QVariant::fromValue<QObject *>(&sprache)}).toBool(), true);
        QCOMPARE(rufe(internet.get(), "SendAMail", mail).toBool(), true);
        // QTRY_COMPARE keeps the event loop running while it polls, since the peer's count may lag
        // behind SendAMail's return.
        QTRY_COMPARE(peer.anzahl(), 1);
        const QJsonObject f = peer.felder(1);
        // The envelope sender is the bare address taken from the display form of the first
        // argument.
        QCOMPARE(f.value("mail_from").toString(), QStringLiteral("zoe@example.ch"));
        QCOMPARE(f.value("rcpt_tos").toArray().first().toString(), QStringLiteral("ursula@example.org"));
        QCOMPARE(f.value("from").toString(), QStringLiteral("Zoë Brändli <zoe@example.ch>"));
        QCOMPARE(f.value("to").toString(), QStringLiteral("ursula@example.org"));
        QCOMPARE(f.value("subject").toString(), QStringLiteral("Bestätigung für Müller & Söhne"));
        QString text = f.value("body").toString();
        // Line ends are made uniform first, so the check does not depend on whether the peer
        // reports CRLF or LF.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QCOMPARE(text, QStringLiteral("Grüezi\n.\nDie Lieferung über 3 × 5 € ist bestätigt.\n"));

        // Only the subject and text given, the rest omitted: no server, no mail.
        QCOMPARE(rufe(internet.get(), "SendAMail", {QStringLiteral("a@x.ch"), QStringLiteral("b@y.ch")}).toBool(),
                 false);
        // A header smuggled into the recipient: refused, nothing arrives.
        QCOMPARE(rufe(internet.get(), "SendAMail",
                      {QStringLiteral("a@x.ch"), QStringLiteral("b@y.ch\r\nBcc: c@z.ch"), QStringLiteral("x"),
                       QStringLiteral("y"), QString(), server})
                     .toBool(),
                 false);
        // Gives a mail sent despite the refusals 200 ms to arrive before the count is checked
        // again.
        QTest::qWait(200);
        QCOMPARE(peer.anzahl(), 1);
        QCOMPARE(sprache.meldungen, 0);

        // After Schliessen the object behaves as before Init and sends nothing.
        rufe(internet.get(), "Schliessen");
        QCOMPARE(rufe(internet.get(), "SendAMail", mail).toBool(), false);
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Both paths are required; without them the exit code is 2.
    if (argc < 3)
        return 2;
    g_bibliothek = QString::fromLocal8Bit(argv[1]);
    g_gegenstelle = QString::fromLocal8Bit(argv[2]);
    MailHost test;
    // Only the program name reaches qExec, so the two paths are not read as test names or options.
    char *args[] = {argv[0]};
    return QTest::qExec(&test, 1, args);
}

#include "mail_host.moc"
