/*
 * Drives one Smtp::Dialog from the events of a lent QTcpSocket. Each socket signal and the timer
 * call a handler that tells the dialogue what happened and then calls weiter. weiter writes
 * whatever text the dialogue produced and restarts the single-shot timer when a new text went out.
 * Once the dialogue has ended, it copies the outcome, cuts the socket loose and emits beendet. The
 * signal connections live only from starte to the end of the mail, and a set m_dialog is what
 * marks a mail as running, so every handler checks it first.
 */
#include "vindrel/mailversand_p.h"

#include <QTcpSocket>
#include <QUuid>

namespace Vindrel {

MailVersand::MailVersand(QTcpSocket *socket, QObject *parent)
    : QObject(parent)
    , m_socket(socket)
{
    // Single-shot: each wait gets one deadline, which beiVerbunden and weiter re-arm with the
    // limit for the next wait.
    m_uhr.setSingleShot(true);
    connect(&m_uhr, &QTimer::timeout, this, &MailVersand::beiZeitAbgelaufen);
}

MailVersand::~MailVersand()
{
    // Destroyed mid-mail, the handlers are detached first and the connection dropped; neither
    // beendet nor zustandGeaendert is emitted then.
    for (const QMetaObject::Connection &v : std::as_const(m_verbindungen))
        disconnect(v);
    if (m_dialog)
        m_socket->abort();
}

int MailVersand::zustand() const
{
    return m_dialog ? m_dialog->zustand() : 0;
}

bool MailVersand::starte(const Mail::Eingabe &eingabe)
{
    if (m_dialog)
        return false;
    // The outcome fields are reset before entwerfe, which writes a refusal reason straight into
    // m_fehlerText.
    m_erfolg = false;
    m_fehlerNummer = 0;
    m_fehlerText.clear();
    const QByteArray kennung = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    const std::optional<Mail::Entwurf> entwurf =
        Mail::entwerfe(eingabe, QDateTime::currentDateTime(), kennung, &m_fehlerText);
    if (!entwurf)
        return false;

    m_dialog = std::make_unique<Smtp::Dialog>(entwurf->auftrag);
    m_letzteAusgabe = 0;
    m_verbindungen = {
        connect(m_socket, &QTcpSocket::connected, this, &MailVersand::beiVerbunden),
        connect(m_socket, &QTcpSocket::readyRead, this, &MailVersand::beiDaten),
        connect(m_socket, &QTcpSocket::bytesWritten, this, &MailVersand::beiGeschrieben),
        connect(m_socket, &QTcpSocket::disconnected, this, &MailVersand::beiGetrennt),
        connect(m_socket, &QTcpSocket::errorOccurred, this, &MailVersand::beiFehler),
    };
    m_letzterZustand = m_dialog->zustand();
    emit zustandGeaendert(m_letzterZustand);
    // Until beiVerbunden restarts the timer with the reply limit, this deadline covers connecting
    // only.
    m_uhr.start(m_limits.verbinden);
    m_socket->abort();
    m_socket->connectToHost(entwurf->server.host, entwurf->server.port);
    return true;
}

void MailVersand::abbrechen(const QString &grund)
{
    if (!m_dialog)
        return;
    m_dialog->abbrechen(0, grund);
    weiter();
}

void MailVersand::beiVerbunden()
{
    if (!m_dialog)
        return;
    m_dialog->verbunden();
    m_uhr.start(m_limits.antwort);
    weiter();
}

void MailVersand::beiDaten()
{
    if (!m_dialog)
        return;
    m_dialog->empfangen(m_socket->readAll());
    weiter();
}

void MailVersand::beiGeschrieben()
{
    // The dialogue hears of a sent text only once the socket's write buffer has drained, so it
    // produces the next body line only after the previous one has left entirely.
    if (!m_dialog || m_socket->bytesToWrite() > 0)
        return;
    m_dialog->gesendet();
    weiter();
}

void MailVersand::beiGetrennt()
{
    if (!m_dialog)
        return;
    // Bytes still buffered at the close are handed over first, so a reply that came with the close
    // is still read.
    if (m_socket->bytesAvailable() > 0)
        m_dialog->empfangen(m_socket->readAll());
    m_dialog->geschlossen();
    weiter();
}

void MailVersand::beiFehler(QAbstractSocket::SocketError fehler)
{
    if (!m_dialog)
        return;
    // A close by the server takes the same path as disconnected, so after an accepted end of data
    // it still ends as a success rather than as a socket error.
    if (fehler == QAbstractSocket::RemoteHostClosedError)
        return beiGetrennt();
    m_dialog->abbrechen(int(fehler), m_socket->errorString());
    weiter();
}

void MailVersand::beiZeitAbgelaufen()
{
    if (!m_dialog)
        return;
    m_dialog->abbrechen(int(QAbstractSocket::SocketTimeoutError),
                        m_dialog->schritt() == Smtp::Schritt::Gruss && m_socket->state() != QAbstractSocket::ConnectedState
                            ? QStringLiteral("Zeitlimit beim Verbindungsaufbau abgelaufen")
                            : QStringLiteral("Zeitlimit beim Warten auf den Server abgelaufen"));
    weiter();
}

// Hands the dialogue's next text to the socket, times the wait for the
// server, and ends the mail when the dialogue is over.
void MailVersand::weiter()
{
    const QByteArray ausgabe = m_dialog->nimmAusgabe();
    if (!ausgabe.isEmpty())
        m_socket->write(ausgabe);

    if (m_dialog->beendet()) {
        m_uhr.stop();
        m_erfolg = m_dialog->erfolg();
        m_fehlerNummer = m_dialog->fehlerNummer();
        m_fehlerText = m_dialog->fehlerText();
        // Handlers are detached before abort, so no signal the socket emits while it is closed
        // reaches them.
        for (const QMetaObject::Connection &v : std::as_const(m_verbindungen))
            disconnect(v);
        m_verbindungen.clear();
        // write only queues; flush pushes a last QUIT out before abort discards the write buffer.
        if (!ausgabe.isEmpty())
            m_socket->flush();
        m_socket->abort();
        // m_dialog is reset before the signals, so a slot connected to beendet sees laeuft() false
        // and can call starte for the next mail.
        m_dialog.reset();
        m_letzterZustand = 0;
        emit zustandGeaendert(0);
        emit beendet(m_erfolg);
        return;
    }

    // gesendeteTexte grows with every text the dialogue sends, body lines included, so each new
    // text restarts the deadline; after the "." of Datenende the longer datenende limit applies.
    if (m_dialog->gesendeteTexte() != m_letzteAusgabe) {
        m_letzteAusgabe = m_dialog->gesendeteTexte();
        m_uhr.start(m_dialog->schritt() == Smtp::Schritt::Datenende ? m_limits.datenende : m_limits.antwort);
    }
    if (m_dialog->zustand() != m_letzterZustand) {
        m_letzterZustand = m_dialog->zustand();
        emit zustandGeaendert(m_letzterZustand);
    }
}

} // namespace Vindrel
