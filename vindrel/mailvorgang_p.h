#pragma once
// The mail on the transfer object: the SMTP dialogue of smtp_p.h driven by
// the events of Uebertragung's socket while its state is Zustand::Mail.
//
// Uebertragung::AnzeigenMail composes the mail (mail_p.h), refuses it before
// connecting when it must not go out, installs a MailVorgang and connects;
// the Vorgang then answers every socket event, hands the dialogue's texts to
// the socket, times each wait for the server and ends the transfer with
// Uebertragung::vorgangBeendet, successful only when the server accepted the
// end of data.

#include "uebertragung_p.h"
#include "vindrel/smtp_p.h"

namespace Vindrel {

class MailVorgang final : public Vorgang
{
public:
    MailVorgang(Uebertragung &transfer, Smtp::Auftrag auftrag);

    void verbunden() override;
    void datenDa() override;
    void gesendet(qint64 bytes) override;
    void geschlossen() override;
    void zeitAbgelaufen() override;
    void fehler(qint32 nummer, const QString &text) override;

private:
    void weiter();

    Uebertragung &m_transfer;
    Smtp::Dialog m_dialog;
    int m_letzteAusgabe = 0;
};

} // namespace Vindrel
