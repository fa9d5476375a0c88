#pragma once
// frmDownload: the one transfer object of the library. It owns the socket,
// the state of the transfer and the download dialog, and carries out one
// transfer at a time: the download of one resource with an HTTP/1.0 GET
// (states 1 to 3) or, through a Vorgang, another dialogue on the same socket
// and dialog (states 4 to 6 are kept for it). All of it runs on the thread
// of the caller's event loop; a waiting caller runs a local event loop.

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
// socket's own and the HTTP status of an answer that is not 2xx.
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
// frmDownload calls these while its state (Zustand) is 4, 5 or 6.
class Vorgang
{
public:
    virtual ~Vorgang() = default;
    virtual void verbunden() = 0;            // the connection stands
    virtual void datenDa() = 0;              // bytes are waiting in the socket
    virtual void gesendet(qint64 bytes) = 0; // bytes were handed to the network
    virtual void geschlossen() = 0;          // the peer closed the connection
    virtual void zeitAbgelaufen() = 0;       // the time limit of starteZeitgeber passed
    virtual void fehler(qint32 nummer, const QString &text) = 0; // the socket failed
};

class frmDownload : public QObject
{
    Q_OBJECT
public:
    frmDownload();
    ~frmDownload() override;

    // The library's transfer object, made on first use (with erzeugen) and
    // kept until freigeben(). Holders keep it alive while they use it.
    static std::shared_ptr<frmDownload> instanz(bool erzeugen = true);
    // Drops the library's reference; the next instanz() makes a fresh object.
    static void freigeben();

    // Makes vDLL the owner (its property "pSpr" supplies every text), fetches
    // the unit words and captions, loads the dialog (reading the close
    // setting) and keeps it out of sight. Returns Geladen.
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
    QString MailServer;
    QString Absender;
    QString Empfaenger;
    QString Betreff;
    QString MailText;
    QString Anhang;
    int MailSchritt = 0;            // the dialogue's step (vindrel/smtp_p.h, Schritt)
    qint32 MailFehlerNummer = 0;    // why the last mail failed: the refusing reply's code, a socket error or 0
    QString MailFehlerText;

    // --- state (read by the dialog, the mail dialogue and tests) ---
    QPointer<QObject> Besitzer;
    bool Geladen = false;
    bool Warten = false;
    int Zustand = 0;
    bool Erfolg = false;
    bool Umleitung = false;
    bool IstDownload = true;
    bool Unsichtbar = false;
    QString Adresse;
    QByteArray Puffer;
    QString ZielDatei;
    QByteArray Befehl;
    QString IniDatei;

    // Time limits in milliseconds: for the connection to stand, and for
    // silence of the peer while a transfer waits for bytes.
    int zeitlimitVerbinden = 30000;
    int zeitlimitLeerlauf = 60000;
    // A download's header must be whole this long after the request went
    // out, however its bytes trickle in.
    int zeitlimitKopf = 60000;
    // After the header, each span of ratenFenster milliseconds must bring at
    // least mindestRate bytes per second on average (0: no minimum).
    qint64 mindestRate = 1024;
    int ratenFenster = 30000;
    // A mail's whole dialogue, from the connection to the last reply.
    int zeitlimitMail = 300000;
    // The most body bytes a download into the buffer keeps.
    qint64 pufferGrenze = qint64(4) * 1024 * 1024;

    QTcpSocket *socket() const { return m_socket; }
    DownloadModell *modell() const { return m_modell; }
    DownloadFenster *fenster() const { return m_fenster.get(); }
    // The owner's language object, read anew at every call; may be null.
    QObject *spr() const;

    // A text of group "Kolvi32Internet" through the language object.
    QString internetText(int nummer, const QString &standard, bool mitEinfuegen = false,
                         const QString &einfuegen1 = QString(), const QString &einfuegen2 = QString()) const;

    // The second kind of transfer (null: none).
    void setzeVorgang(std::unique_ptr<Vorgang> vorgang);
    // Connects to host and port with the connecting layout and status text
    // 7; false (after ending the transfer) when the request cannot be made.
    bool Verbinden(const QString &host, quint16 port);
    // Restarts the transfer's time limit; when it passes, a download fails
    // and the Vorgang of states 4 to 6 is told.
    void starteZeitgeber(int ms) { m_zeitgeber.start(ms); }
    // The end of every transfer: closes socket and temporary file, follows a
    // pending redirect, or settles success or failure in the dialog.
    void Beenden(qint32 nummer, QString text);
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
    void wartenBeendet();

private:
    enum class Start { Gestartet, Protokoll, Beendet };
    Start DownloadStarten();
    bool MailStarten();
    void BereitAnzeigen();
    void FensterVerstecken();
    void ladeDialog();
    void setzeWarten(bool warten);

    void verbunden();
    void datenDa();
    void verbindungBeendet();
    void socketFehler();
    void zeitAbgelaufen();
    bool leseKopfteil();
    bool nimmKoerper(const char *daten, qint64 laenge);
    bool schreibeKoerper(const char *daten, qint64 laenge);
    void koerperFertig();
    bool uebergibZiel(QString &grund);
    void frist();
    void ratenPruefung();
    void scheitere(qint32 nummer, const QString &text);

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
    Http::StueckDekoder m_stuecke;
    QByteArray m_kopf;
    QByteArray m_lesepuffer;
    Http::Antwort m_antwort;
    QString m_startAdresse;
    int m_umleitungen = 0;
    bool m_dialogGeladen = false;
    bool m_gezeigt = false;  // the dialog was on screen for the current transfer
    bool m_inBeenden = false;
};

} // namespace Vindrel
