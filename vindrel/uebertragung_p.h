#pragma once
// Uebertragung: the one transfer object of the library, shaped like a job.
// It owns the socket, the state of the transfer and the download dialog, and
// carries out one transfer at a time: the download of one resource with an
// HTTP/1.0 GET, or, through a Vorgang, another dialogue on the same socket
// (the mail). Its state and result are read through accessors; its progress
// and its end are signals, which the dialog's model, the mail dialogue and
// tests observe. All of it runs on the thread of the caller's event loop; a
// waiting caller runs a local event loop.

#include "downloadmodell_p.h"
#include "http_p.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTemporaryFile>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>

class QTcpSocket;

namespace Library {
class ErsetzendeDatei;
}

namespace Vindrel {

class DownloadFenster;

// Error numbers a failed transfer shows (text 8 of the status) beside the
// socket's own, the HTTP status of an answer that is not 2xx and the SMTP
// reply code that refused a mail.
enum TransferFehler : qint32 {
    ZeitUeberschritten = 10060,   // connect or idle time-out
    AntwortUnvollstaendig = 30001, // the body is shorter than its announced length
    KopfUngueltig = 30002,         // no valid header within the limit or before the close
    ZuVieleUmleitungen = 30003,
    AdresseUngueltig = 30004,
    TempDateiFehler = 30005,       // the temporary file cannot be created or written
    ZielFehler = 30006,            // the finished file cannot take the target's place
    PufferVoll = 30007,            // the body is larger than the buffer may hold
    AntwortFehlerhaft = 30008,     // a bad or conflicting length, a coding not read, bad chunks
    ZuLangsam = 30009,             // the header's deadline passed, or the body came too slowly
};

// A second kind of dialogue over the transfer object's socket (the mail).
// Uebertragung calls these while its state is Zustand::Mail.
class Vorgang
{
public:
    virtual ~Vorgang() = default;
    virtual void verbunden() = 0;            // the connection stands
    virtual void datenDa() = 0;              // bytes are waiting in the socket
    virtual void gesendet(qint64 bytes) = 0; // bytes were handed to the network
    virtual void geschlossen() = 0;          // the peer closed the connection
    virtual void zeitAbgelaufen() = 0;       // the time limit of starteZeitgeber, or the mail's deadline, passed
    virtual void fehler(qint32 nummer, const QString &text) = 0; // the socket failed
};

class Uebertragung : public QObject
{
    Q_OBJECT
public:
    // Where the transfer stands.
    enum class Zustand {
        Frei,       // no transfer: a new one may start
        Verbinden,  // the connection is being made
        Kopf,       // the request went out; the answer's header is awaited
        Koerper,    // the body arrives
        Mail,       // a Vorgang (the mail) runs its dialogue on the socket
    };
    Q_ENUM(Zustand)

    // Why the last transfer failed; Keiner after a success. fehlerNummer()
    // and fehlerText() give the details the status shows.
    enum class Fehler {
        Keiner,
        Abgebrochen,   // the user, Schliessen or the close of the dialog ended it
        Adresse,       // the address cannot be requested, or a redirect leads nowhere usable
        Verbindung,    // the socket failed: refused, unreachable, reset
        Zeit,          // the connection did not come about, or the server fell silent
        ZuLangsam,     // the header's deadline passed, or the body came below the minimum rate
        Antwort,       // no valid header, a malformed or short body
        Status,        // an answer that is not 2xx (the number is the status)
        Umleitungen,   // more redirects than allowed
        Datei,         // the temporary file or the target cannot be written
        PufferVoll,    // the body is larger than the buffer may hold
        Mail,          // the mail dialogue failed (the number is the refusing reply's code or 0)
        MailUngueltig, // the mail must not go out; refused before connecting
    };
    Q_ENUM(Fehler)

    // Limits of every transfer (Cls_Internet's properties say what they mean).
    struct Einstellungen {
        int zeitlimitVerbinden = 30000;
        int zeitlimitLeerlauf = 60000;
        int zeitlimitKopf = 60000;
        qint64 mindestRate = 1024;
        int ratenFenster = 30000;
        int zeitlimitMail = 300000;
        qint64 pufferGrenze = qint64(4) * 1024 * 1024;
    };

    Uebertragung();
    ~Uebertragung() override;

    // The library's transfer object, made on first use (with erzeugen) and
    // kept until freigeben(). Holders keep it alive while they use it.
    static std::shared_ptr<Uebertragung> instanz(bool erzeugen = true);
    // Drops the library's reference; the next instanz() makes a fresh object.
    static void freigeben();

    // Makes vDLL the owner (its property "pSpr" supplies every text), fetches
    // the unit words and captions, loads the dialog (reading the close
    // setting) and keeps it out of sight. Returns true.
    bool Init(QObject *vDLL);

    // Downloads V_URL into V_DownloadDatei (file download) or into the
    // buffer (V_DownloadDatei empty). Shown, the dialog waits for Starten;
    // invisible, the request goes out at once. Returns when the dialog is
    // closed (invisible: when the transfer has ended) with the success flag;
    // V_Buffer then holds the body text split at CR LF. False at once, with
    // nothing changed, while a connection is in progress or without owner.
    bool Anzeigen(const QString &V_URL, QStringList &V_Buffer, const QString &V_DownloadDatei,
                  bool V_Unsichtbar);

    // Closes the connection, unloads the dialog and releases the transfer
    // object (the next use makes a fresh one). Returns an empty value.
    QVariant Schliessen();

    // --- the mail (vindrel/mailvorgang.cpp) ---
    // Sends one plain-text mail over SMTP without showing the dialog and
    // returns when the transfer has ended: true only when the server accepted
    // the mail. False at once while a connection is in progress or without
    // owner, and before connecting when the mail must not go out (a line
    // break in sender, recipient, subject or server name, an address or
    // server name that cannot be used). V_MailServer is "host" or
    // "host:port" (port 25 when none is given). The attachment is not sent.
    bool AnzeigenMail(const QString &V_fromMail, const QString &V_toMail, const QString &V_Betreff,
                      const QString &V_Text, const QString &V_Attachment, const QString &V_MailServer);

    // --- state and result, read-only ---
    Zustand zustand() const { return m_zustand; }
    bool laeuft() const { return m_zustand != Zustand::Frei; }
    // A caller waits in Anzeigen or AnzeigenMail.
    bool wartet() const { return m_warten; }
    bool erfolg() const { return m_erfolg; }
    Fehler fehler() const { return m_fehler; }
    // The number the status shows: a TransferFehler, the socket's error
    // number, the HTTP status or the SMTP reply code; 0 when none applies.
    qint32 fehlerNummer() const { return m_fehlerNummer; }
    QString fehlerText() const { return m_fehlerText; }
    QObject *besitzer() const { return m_besitzer; }
    // Body bytes received, and the announced length (0: none).
    qint64 empfangen() const;
    qint64 gesamt() const;

    Einstellungen einstellungen;

    QTcpSocket *socket() const { return m_socket; }
    DownloadModell *modell() const { return m_modell; }
    DownloadFenster *fenster() const { return m_fenster.get(); }
    // The owner's language object, read anew at every call; may be null.
    QObject *spr() const;

    // A text of group "Kolvi32Internet" through the language object.
    QString internetText(int nummer, const QString &standard, bool mitEinfuegen = false,
                         const QString &einfuegen1 = QString(), const QString &einfuegen2 = QString()) const;

    // --- for the Vorgang of a mail ---
    // Restarts the transfer's time limit; when it passes, the Vorgang is told.
    void starteZeitgeber(int ms) { m_zeitgeber.start(ms); }
    // The Vorgang's dialogue is over: sets the result and ends the transfer.
    void vorgangBeendet(bool erfolg, qint32 nummer, const QString &text);

    // A request to close the dialog (buttons, close box, Beenden,
    // Schliessen). Ends a running transfer as failed instead of closing.
    void schliessenAnfrage();
    // Starten and Wiederholen: the address given to Anzeigen, afresh.
    void startenGedrueckt();
    void hilfeGedrueckt();

    // The close setting file: Zelmar.Ini beside the library file when that
    // file (or, while it does not exist, its folder) is writable, otherwise
    // Zelmar.Ini in the user's configuration folder. einstellungsDateiFuer
    // gives the rule for a library folder; setzeEinstellungsDatei fixes the
    // file for every transfer object loaded afterwards (empty: the rule).
    static QString einstellungsDateiFuer(const QString &bibliotheksOrdner);
    static void setzeEinstellungsDatei(const QString &datei);

Q_SIGNALS:
    void zustandGeaendert(Vindrel::Uebertragung::Zustand zustand);
    // Body bytes arrived: received so far, and the announced length (0: none).
    void fortschritt(qint64 empfangen, qint64 gesamt);
    // A transfer ended (a redirect is no end); the result is set.
    void beendet(bool erfolg);
    // The waiting caller of Anzeigen or AnzeigenMail may return.
    void wartenBeendet();

private:
    enum class Start { Gestartet, Protokoll, Beendet };
    Start DownloadStarten();
    bool MailStarten();
    // Connects to host and port with the connecting layout and status text
    // 7; false (after ending the transfer) when the request cannot be made.
    bool Verbinden(const QString &host, quint16 port);
    // The end of every transfer: closes socket and temporary file, follows a
    // pending redirect, or settles success or failure in the dialog.
    void Beenden(Fehler art, qint32 nummer, QString text);
    void setzeZustand(Zustand zustand);
    void setzeVorgang(std::unique_ptr<Vorgang> vorgang);
    void BereitAnzeigen();
    void FensterVerstecken();
    // Fetches the unit words and the dialog's captions from the owner's
    // language object in its current language (the defaults without one).
    void holeTexte();
    void ladeDialog();
    void setzeWarten(bool warten);

    void verbunden();
    void datenDa();
    void verbindungBeendet();
    void socketFehler();
    void zeitAbgelaufen();
    bool leseKopfteil();
    bool nimmKoerper(const char *daten, qint64 laenge);
    enum class Koerperteil { Weiter, Ganz, Gescheitert };
    Koerperteil nimmKoerperteil(const char *daten, qint64 laenge);
    bool schreibeKoerper(const char *daten, qint64 laenge);
    void koerperFertig();
    bool uebergibZiel(QString &grund);
    void frist();
    void ratenPruefung();
    void scheitere(Fehler art, qint32 nummer, const QString &text);

    // The transfer's state and result.
    Zustand m_zustand = Zustand::Frei;
    bool m_erfolg = false;
    Fehler m_fehler = Fehler::Keiner;
    qint32 m_fehlerNummer = 0;
    QString m_fehlerText;
    bool m_warten = false;
    QPointer<QObject> m_besitzer;
    bool m_geladen = false;

    // What the transfer does.
    bool m_umleitung = false;
    bool m_istDownload = true;
    bool m_unsichtbar = false;
    QString m_adresse;
    QString m_startAdresse;
    QByteArray m_puffer;
    QString m_zielDatei;
    QByteArray m_befehl;
    QString m_iniDatei;
    int m_umleitungen = 0;
    // The mail's parts.
    QString m_mailServer;
    QString m_absender;
    QString m_empfaenger;
    QString m_betreff;
    QString m_mailText;
    QString m_anhang;

    QTcpSocket *m_socket = nullptr;
    DownloadModell *m_modell = nullptr;
    std::unique_ptr<DownloadFenster> m_fenster;
    // The body's way into the target: straight into a replacement that keeps
    // the old file's owner, group and mode (m_ziel), or into a file of its own
    // (m_sammel) that is copied into the existing target once it is whole.
    std::unique_ptr<Library::ErsetzendeDatei> m_ziel;
    std::unique_ptr<QTemporaryFile> m_sammel;
    std::unique_ptr<Vorgang> m_vorgang;
    QTimer m_zeitgeber;
    QTimer m_frist;       // the header's deadline (download) or the whole dialogue's (mail)
    QTimer m_ratenTakt;   // the minimum rate's spans
    qint64 m_bytesImFenster = 0;
    qint64 m_rest = -1;   // body bytes still announced, -1 without a length
    qint64 m_ungeschrieben = 0;  // bytes written since the disk was last asked to write ahead
    Http::StueckDekoder m_stuecke;
    QByteArray m_kopf;
    QByteArray m_lesepuffer;
    Http::Antwort m_antwort;
    bool m_dialogGeladen = false;
    bool m_gezeigt = false;  // the dialog was on screen for the current transfer
    bool m_inBeenden = false;
};

} // namespace Vindrel
