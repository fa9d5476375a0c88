#include "vindrel/mailvorgang_p.h"

#include "vindrel/mail_p.h"

#include <QEventLoop>
#include <QTcpSocket>
#include <QUuid>

namespace Vindrel {

namespace {

// The reply to the end of data may take servers longer (content checks);
// it gets this many times the limit of every other reply.
constexpr int DatenendeFaktor = 5;

} // namespace

MailVorgang::MailVorgang(Uebertragung &transfer, Smtp::Auftrag auftrag)
    : m_transfer(transfer)
    , m_dialog(std::move(auftrag))
{
}

void MailVorgang::verbunden()
{
    m_dialog.verbunden();
    m_transfer.starteZeitgeber(m_transfer.einstellungen.zeitlimitLeerlauf);
    weiter();
}

void MailVorgang::datenDa()
{
    m_dialog.empfangen(m_transfer.socket()->readAll());
    weiter();
}

void MailVorgang::gesendet(qint64)
{
    if (m_transfer.socket()->bytesToWrite() > 0)
        return;
    m_dialog.gesendet();
    weiter();
}

void MailVorgang::geschlossen()
{
    m_dialog.geschlossen();
    weiter();
}

void MailVorgang::zeitAbgelaufen()
{
    const bool verbunden = m_transfer.socket()->state() == QAbstractSocket::ConnectedState;
    m_dialog.abbrechen(ZeitUeberschritten, verbunden
                                               ? QStringLiteral("Der Server antwortet nicht.")
                                               : QStringLiteral("Der Server antwortet nicht auf den Verbindungsaufbau."));
    weiter();
}

void MailVorgang::fehler(qint32 nummer, const QString &text)
{
    m_dialog.abbrechen(nummer, text);
    weiter();
}

// Hands the dialogue's next text to the socket, times the wait for the
// server, and ends the transfer when the dialogue is over.
void MailVorgang::weiter()
{
    QTcpSocket *socket = m_transfer.socket();
    const QByteArray ausgabe = m_dialog.nimmAusgabe();
    if (!ausgabe.isEmpty() && socket->write(ausgabe) != ausgabe.size()) {
        m_dialog.abbrechen(0, socket->errorString());
        m_dialog.nimmAusgabe();
    }

    if (m_dialog.beendet()) {
        // A last QUIT goes out before the connection is dropped.
        if (!ausgabe.isEmpty())
            socket->flush();
        m_transfer.vorgangBeendet(m_dialog.erfolg(), m_dialog.erfolg() ? 0 : m_dialog.fehlerNummer(),
                                  m_dialog.erfolg() ? QString() : m_dialog.fehlerText());
        return;
    }
    if (m_dialog.gesendeteTexte() != m_letzteAusgabe) {
        m_letzteAusgabe = m_dialog.gesendeteTexte();
        const int limit = m_transfer.einstellungen.zeitlimitLeerlauf;
        m_transfer.starteZeitgeber(m_dialog.schritt() == Smtp::Schritt::Datenende
                                       ? (limit > INT_MAX / DatenendeFaktor ? INT_MAX : limit * DatenendeFaktor)
                                       : limit);
    }
}

bool Uebertragung::AnzeigenMail(const QString &V_fromMail, const QString &V_toMail, const QString &V_Betreff,
                               const QString &V_Text, const QString &V_Attachment, const QString &V_MailServer)
{
    if (m_zustand != Zustand::Frei || !m_besitzer)
        return false;
    // Whoever closes the library meanwhile, this object lives until the call returns.
    const std::shared_ptr<Uebertragung> halt = instanz(false);
    m_erfolg = false;
    m_unsichtbar = true;
    m_istDownload = false;
    // The dialog is not shown for a mail, so its close setting stays as it is.
    m_gezeigt = false;
    m_mailServer = V_MailServer;
    m_absender = V_fromMail;
    m_empfaenger = V_toMail;
    m_betreff = V_Betreff;
    m_mailText = V_Text;
    m_anhang = V_Attachment;
    m_fehler = Fehler::Keiner;
    m_fehlerNummer = 0;
    m_fehlerText.clear();
    // The host may have switched its language since the last transfer.
    holeTexte();
    FensterVerstecken();

    QEventLoop schleife;
    connect(this, &Uebertragung::wartenBeendet, &schleife, &QEventLoop::quit);
    // A mail that ends while it starts clears the wait itself.
    m_warten = true;
    if (!MailStarten())
        m_warten = false;
    if (m_warten)
        schleife.exec();
    setzeVorgang(nullptr);
    return m_erfolg;
}

bool Uebertragung::MailStarten()
{
    m_erfolg = false;
    m_umleitung = false;
    const Mail::Eingabe eingabe{m_absender, m_empfaenger, m_betreff, m_mailText, m_mailServer};
    const std::optional<Mail::Entwurf> entwurf = Mail::entwerfe(
        eingabe, QDateTime::currentDateTime(), QUuid::createUuid().toByteArray(QUuid::WithoutBraces), &m_fehlerText);
    if (!entwurf) {
        // Refused before any connection: nothing to close.
        m_fehler = Fehler::MailUngueltig;
        m_fehlerNummer = 0;
        Q_EMIT beendet(false);
        return false;
    }
    m_befehl = "HELO " + entwurf->auftrag.heloName;
    setzeVorgang(std::make_unique<MailVorgang>(*this, entwurf->auftrag));
    setzeZustand(Zustand::Mail);
    return Verbinden(entwurf->server.host, entwurf->server.port);
}

} // namespace Vindrel
