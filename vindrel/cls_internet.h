#pragma once
// Cls_Internet: downloads a file or a text over HTTP/1.0 and shows its
// progress, with every text taken from the host's language object, and
// sends short plain-text mails over SMTP.
//
// A host creates one object (directly, or at run time through
// vindrel_erzeuge("Cls_Internet")), hands it its language object with Init
// and then calls Download, DownloadBuffer or SendAMail, one at a time; each
// blocks (in a local event loop, so the host's windows stay alive) until the
// transfer has ended and returns true on success. Every public member is
// reachable by name through QMetaObject::invokeMethod.
//
// The language object is reached only by member name: any QObject with
// sText, sMsgBox and sHilfeAufrufen serves. All objects of a process share
// one transfer object and its dialog; the latest Init makes its object the
// owner. The dialog's close setting lives in "Zelmar.Ini" (section
// "ZelmarInternet", key "Schliessen") beside the library file, or in the
// user's configuration folder when the library's folder is not writable.

#include "vindrel_export.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class Cls_InternetPrivate;

class VINDREL_EXPORT Cls_Internet : public QObject
{
    Q_OBJECT
    // The host's language object; read anew whenever a text is needed.
    Q_PROPERTY(QObject *pSpr READ pSpr WRITE setPSpr)
    // Time limits of the shared transfer object in milliseconds: for the
    // connection to stand (default 30000), and for a server that sends
    // nothing while an answer is awaited (default 60000).
    Q_PROPERTY(int pZeitlimitVerbinden READ pZeitlimitVerbinden WRITE setPZeitlimitVerbinden)
    Q_PROPERTY(int pZeitlimitLeerlauf READ pZeitlimitLeerlauf WRITE setPZeitlimitLeerlauf)
    // Deadlines that no trickle of bytes can stretch. A download's answer
    // header must be whole within pZeitlimitKopf milliseconds of the request
    // (default 60000); after it, every span of pRatenFenster milliseconds
    // (default 30000) must bring pMindestRate bytes per second on average
    // (default 1024; 0 turns the minimum off). A mail's whole dialogue must
    // end within pZeitlimitMail milliseconds of the connection (default
    // 300000). Each failure is a failed transfer with its own text.
    Q_PROPERTY(int pZeitlimitKopf READ pZeitlimitKopf WRITE setPZeitlimitKopf)
    Q_PROPERTY(qint64 pMindestRate READ pMindestRate WRITE setPMindestRate)
    Q_PROPERTY(int pRatenFenster READ pRatenFenster WRITE setPRatenFenster)
    Q_PROPERTY(int pZeitlimitMail READ pZeitlimitMail WRITE setPZeitlimitMail)
    // The most bytes DownloadBuffer keeps of a body (default 4194304, 4 MiB);
    // a longer body makes the download fail with its own text.
    Q_PROPERTY(qint64 pPufferGrenze READ pPufferGrenze WRITE setPPufferGrenze)

public:
    explicit Cls_Internet(QObject *parent = nullptr);
    // Releases the transfer object as Schliessen does, ignoring errors.
    ~Cls_Internet() override;

    QObject *pSpr() const;
    void setPSpr(QObject *spr);
    int pZeitlimitVerbinden() const;
    void setPZeitlimitVerbinden(int ms);
    int pZeitlimitLeerlauf() const;
    void setPZeitlimitLeerlauf(int ms);
    int pZeitlimitKopf() const;
    void setPZeitlimitKopf(int ms);
    qint64 pMindestRate() const;
    void setPMindestRate(qint64 bytesProSekunde);
    int pRatenFenster() const;
    void setPRatenFenster(int ms);
    int pZeitlimitMail() const;
    void setPZeitlimitMail(int ms);
    qint64 pPufferGrenze() const;
    void setPPufferGrenze(qint64 bytes);

    // Stores vSpr in pSpr and prepares the transfer object with this object
    // as its owner: unit words and captions through vSpr, the dialog loaded
    // out of sight with its close setting read. True when prepared.
    Q_INVOKABLE bool Init(QObject *vSpr);

    // Downloads V_URL ("http://host[:port]/path") into the file V_Datei.
    // Shown, the dialog waits for Starten; with V_Unsichtbar the request goes
    // out at once and nothing is shown. True only when a 2xx answer arrived
    // whole and took the place of V_Datei; otherwise V_Datei is untouched and
    // no temporary file is left. A replaced V_Datei keeps its owner, group
    // and mode (where a new file could not, the finished body is copied into
    // it). A V_Datei that is a symbolic link is refused and left as it is. False at once before Init, after
    // Schliessen, and while another transfer is connecting or receiving.
    Q_INVOKABLE bool Download(const QString &V_URL, const QString &V_Datei, bool V_Unsichtbar = false);

    // Downloads V_URL as text into V_Buffer, split at each CR LF (UTF-8 when
    // the body is valid UTF-8, else Windows-1252). True when a 2xx answer
    // with a non-empty body of at most pPufferGrenze bytes arrived whole. V_Buffer is written also on
    // failure (empty when nothing arrived), but not when the call is refused.
    Q_INVOKABLE bool DownloadBuffer(const QString &V_URL, QStringList &V_Buffer, bool V_Unsichtbar = false);

    // Sends a plain-text mail from V_fromMail to V_toMail (one address, or
    // several separated by "," or ";") through the SMTP server V_MailServer
    // ("host" or "host:port", port 25 when none is given), without showing
    // anything. The subject and text may hold any characters; they arrive as
    // written. True only when the server accepted the mail. False at once
    // before Init, after Schliessen, while another transfer is connecting or
    // receiving, and without any connection when a sender, recipient,
    // subject or server name holds a line break or cannot be used.
    // V_Attachement is accepted and not sent.
    Q_INVOKABLE bool SendAMail(const QString &V_fromMail, const QString &V_toMail,
                               const QString &V_Betreff = QString(), const QString &V_Text = QString(),
                               const QString &V_Attachement = QString(), const QString &V_MailServer = QString());

    // Closes the connection, unloads the dialog and releases the shared
    // transfer object; the transfer members return false until the next
    // Init. Returns an empty value.
    Q_INVOKABLE QVariant Schliessen();

private:
    std::unique_ptr<Cls_InternetPrivate> const d;
};
