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

MailVorgang::MailVorgang(frmDownload &transfer, Smtp::Auftrag auftrag)
    : m_transfer(transfer)
    , m_dialog(std::move(auftrag))
{
}

void MailVorgang::verbunden()
{
    m_dialog.verbunden();
    m_transfer.starteZeitgeber(m_transfer.zeitlimitLeerlauf);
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
    m_transfer.MailSchritt = int(m_dialog.schritt());

    if (m_dialog.beendet()) {
        // A last QUIT goes out before the connection is dropped.
        if (!ausgabe.isEmpty())
            socket->flush();
        m_transfer.Erfolg = m_dialog.erfolg();
        m_transfer.MailFehlerNummer = m_dialog.erfolg() ? 0 : m_dialog.fehlerNummer();
        m_transfer.MailFehlerText = m_dialog.erfolg() ? QString() : m_dialog.fehlerText();
        m_transfer.Beenden(m_transfer.MailFehlerNummer, m_transfer.MailFehlerText);
        return;
    }
    if (m_dialog.gesendeteTexte() != m_letzteAusgabe) {
        m_letzteAusgabe = m_dialog.gesendeteTexte();
        const int limit = m_transfer.zeitlimitLeerlauf;
        m_transfer.starteZeitgeber(m_dialog.schritt() == Smtp::Schritt::Datenende
                                       ? (limit > INT_MAX / DatenendeFaktor ? INT_MAX : limit * DatenendeFaktor)
                                       : limit);
    }
    m_transfer.Zustand = m_dialog.zustand();
}

bool frmDownload::AnzeigenMail(const QString &V_fromMail, const QString &V_toMail, const QString &V_Betreff,
                               const QString &V_Text, const QString &V_Attachment, const QString &V_MailServer)
{
    if (Zustand != 0 || !Besitzer)
        return false;
    // Whoever closes the library meanwhile, this object lives until the call returns.
    const std::shared_ptr<frmDownload> halt = instanz(false);
    Erfolg = false;
    Unsichtbar = true;
    IstDownload = false;
    // The dialog is not shown for a mail, so its close setting stays as it is.
    m_gezeigt = false;
    MailServer = V_MailServer;
    Absender = V_fromMail;
    Empfaenger = V_toMail;
    Betreff = V_Betreff;
    MailText = V_Text;
    Anhang = V_Attachment;
    MailFehlerNummer = 0;
    MailFehlerText.clear();
    FensterVerstecken();

    QEventLoop schleife;
    connect(this, &frmDownload::wartenBeendet, &schleife, &QEventLoop::quit);
    // A mail that ends while it starts clears Warten itself.
    Warten = true;
    if (!MailStarten())
        Warten = false;
    if (Warten)
        schleife.exec();
    setzeVorgang(nullptr);
    return Erfolg;
}

bool frmDownload::MailStarten()
{
    Erfolg = false;
    Umleitung = false;
    MailSchritt = int(Smtp::Schritt::Gruss);
    const Mail::Eingabe eingabe{Absender, Empfaenger, Betreff, MailText, MailServer};
    const std::optional<Mail::Entwurf> entwurf = Mail::entwerfe(
        eingabe, QDateTime::currentDateTime(), QUuid::createUuid().toByteArray(QUuid::WithoutBraces), &MailFehlerText);
    if (!entwurf) {
        // Refused before any connection: nothing to end.
        MailFehlerNummer = 0;
        return false;
    }
    Befehl = "HELO " + entwurf->auftrag.heloName;
    setzeVorgang(std::make_unique<MailVorgang>(*this, entwurf->auftrag));
    Zustand = Smtp::WarteAufAntwort;
    return Verbinden(entwurf->server.host, entwurf->server.port);
}

} // namespace Vindrel
