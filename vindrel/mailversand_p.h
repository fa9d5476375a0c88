#pragma once
// One mail over a TCP socket: the SMTP dialogue of smtp_p.h driven by the
// socket's events, with a time limit on connecting and on every reply.
//
// The socket is lent, not owned: while a mail runs, the sender is connected
// to the socket's signals and reads and writes it; when the mail has ended
// (beendet()), the socket is closed and released again, so the same socket
// can carry the next transfer.

#include "vindrel/mail_p.h"
#include "vindrel/smtp_p.h"

#include <QAbstractSocket>
#include <QObject>
#include <QTimer>

#include <memory>

class QTcpSocket;

namespace Vindrel {

class MailVersand : public QObject
{
    Q_OBJECT

public:
    // Time limits in milliseconds: for the connection to stand, for each
    // reply (counted from the command having gone out), and for the reply to
    // the end of data, which servers may take longer to give.
    struct Zeitlimits {
        int verbinden = 30'000;
        int antwort = 120'000;
        int datenende = 300'000;
    };

    explicit MailVersand(QTcpSocket *socket, QObject *parent = nullptr);
    ~MailVersand() override;

    void setzeZeitlimits(const Zeitlimits &limits) { m_limits = limits; }

    // Checks and composes the mail and asks the socket to connect. False
    // when the mail is refused before connecting (see Mail::entwerfe) or a
    // mail is already under way; nothing is started then and beendet() is
    // not emitted. Otherwise the outcome arrives with beendet().
    bool starte(const Mail::Eingabe &eingabe);

    // The transfer state: 0 when no mail runs, else 4, 5 or 6 (smtp_p.h).
    int zustand() const;
    bool laeuft() const { return m_dialog != nullptr; }

    // The outcome of the last mail: true only when the server accepted it.
    bool erfolg() const { return m_erfolg; }
    // Why it failed: the refusing reply's code, the socket's error number
    // or 0; and a description (for a refusal before connecting, its reason).
    int fehlerNummer() const { return m_fehlerNummer; }
    QString fehlerText() const { return m_fehlerText; }

    // Ends a running mail at once as failed (the connection is dropped);
    // beendet() follows. Does nothing when no mail runs.
    void abbrechen(const QString &grund);

signals:
    // The mail has ended and the socket is closed.
    void beendet(bool erfolg);
    // The transfer state changed (0, 4, 5 or 6).
    void zustandGeaendert(int zustand);

private:
    void beiVerbunden();
    void beiDaten();
    void beiGeschrieben();
    void beiGetrennt();
    void beiFehler(QAbstractSocket::SocketError fehler);
    void beiZeitAbgelaufen();
    void weiter();

    QTcpSocket *m_socket;
    std::unique_ptr<Smtp::Dialog> m_dialog;
    Zeitlimits m_limits;
    QTimer m_uhr;
    QList<QMetaObject::Connection> m_verbindungen;
    int m_letzterZustand = 0;
    int m_letzteAusgabe = 0;
    bool m_erfolg = false;
    int m_fehlerNummer = 0;
    QString m_fehlerText;
};

} // namespace Vindrel
