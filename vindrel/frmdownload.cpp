/*
 * Carries out one transfer at a time over a single socket. Anzeigen records the address and target
 * and then waits in a local event loop. DownloadStarten checks the address and opens the output,
 * and Verbinden connects. From then on the socket's signals drive verbunden, datenDa,
 * verbindungBeendet, socketFehler and zeitAbgelaufen. Zustand moves from 0 to 1 (connecting), 2
 * (header) and 3 (body); in states 4 to 6 each signal goes to the Vorgang instead. Every end
 * passes through Beenden, which aborts the socket, follows a redirect by starting again, commits
 * or drops the save file, and either sets the retry layout or asks to close; closing emits
 * wartenBeendet, which ends the wait.
 */
#include "frmdownload_p.h"

#include "downloadfenster_p.h"
#include "sprbruecke_p.h"

#include "common/kodierung_p.h"
#include "common/library.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTime>

#include <dlfcn.h>

namespace Vindrel {

namespace {

// The library's single reference. It is a function-local static, so it exists from the first call;
// instanz fills it and freigeben empties it.
std::shared_ptr<frmDownload> &gemeinsam()
{
    static std::shared_ptr<frmDownload> objekt;
    return objekt;
}

// Set by setzeEinstellungsDatei. While empty, ladeDialog applies the rule of einstellungsDateiFuer
// to the library's folder.
QString &festeEinstellungsDatei()
{
    static QString datei;
    return datei;
}

QString bibliotheksOrdner()
{
    // dladdr on this function's own address names the shared object that contains it. When it
    // fails or gives no file name, the application's folder is used.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&bibliotheksOrdner), &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    return QCoreApplication::applicationDirPath();
}

// The group under which internetText looks up every message of this file.
const QString Gruppe = QStringLiteral("Kolvi32Internet");

// The platform's numbers for the socket errors a user may meet; the rest
// keeps Qt's number above 10000.
qint32 fehlerNummer(QAbstractSocket::SocketError fehler)
{
    switch (fehler) {
    case QAbstractSocket::ConnectionRefusedError: return 10061;
    case QAbstractSocket::RemoteHostClosedError: return 10054;
    case QAbstractSocket::HostNotFoundError: return 11001;
    case QAbstractSocket::SocketTimeoutError: return 10060;
    case QAbstractSocket::NetworkError: return 10050;
    case QAbstractSocket::SocketAccessError: return 10013;
    case QAbstractSocket::SocketResourceError: return 10055;
    // Other errors keep their Qt value shifted by 10001, so UnknownSocketError (-1) gives 10000
    // and DatagramTooLargeError (6) gives 10007.
    default: return 10000 + qint32(fehler) + 1;
    }
}

// The number at the start of a setting's text, as the close setting reads it:
// blanks skipped, an optional sign, digits; 0 when there are none.
int fuehrendeZahl(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        ++i;
    qsizetype e = i;
    // At most nine digits are taken, so toInt cannot overflow. For example, "  12abc" gives 12,
    // "-1" gives -1, and "+" or "x" gives 0.
    while (e < t.size() && t[e].isDigit() && e - i < 9)
        ++e;
    return e == i ? 0 : t.left(e).toInt();
}

} // namespace

frmDownload::frmDownload()
    : m_socket(new QTcpSocket(this))
    , m_modell(new DownloadModell(this))
{
    // Single shot: each phase restarts it with its own limit, and one silent span calls
    // zeitAbgelaufen.
    m_zeitgeber.setSingleShot(true);
    // A 256 KiB buffer that datenDa reuses for every read of the body.
    m_lesepuffer.resize(256 * 1024);
    connect(&m_zeitgeber, &QTimer::timeout, this, &frmDownload::zeitAbgelaufen);
    connect(m_socket, &QTcpSocket::connected, this, &frmDownload::verbunden);
    connect(m_socket, &QTcpSocket::readyRead, this, &frmDownload::datenDa);
    connect(m_socket, &QTcpSocket::disconnected, this, &frmDownload::verbindungBeendet);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &frmDownload::socketFehler);
    connect(m_socket, &QTcpSocket::bytesWritten, this, [this](qint64 bytes) {
        // Written bytes matter only to a Vorgang; a download ignores them.
        if (Zustand >= 4 && Zustand <= 6 && m_vorgang)
            m_vorgang->gesendet(bytes);
    });
}

frmDownload::~frmDownload()
{
    // Signals are blocked so that the abort's disconnected or error signal reaches no handler
    // while the object is destroyed.
    m_socket->blockSignals(true);
    m_socket->abort();
}

std::shared_ptr<frmDownload> frmDownload::instanz(bool erzeugen)
{
    auto &objekt = gemeinsam();
    // With erzeugen false a missing object stays missing and null is returned.
    if (!objekt && erzeugen)
        objekt = std::make_shared<frmDownload>();
    return objekt;
}

void frmDownload::freigeben()
{
    gemeinsam().reset();
}

QString frmDownload::einstellungsDateiFuer(const QString &ordner)
{
    const QString neben = Library::PfadBackslash(ordner, false) + QStringLiteral("Zelmar.Ini");
    const QString gefunden = Library::GefundenerPfad(neben);
    // An empty result from GefundenerPfad falls back to the plain path in the folder.
    const QFileInfo datei(gefunden.isEmpty() ? neben : gefunden);
    // An existing file must itself be writable; a file not yet there needs a writable folder.
    if (datei.exists() ? datei.isWritable() : QFileInfo(ordner).isWritable())
        return datei.filePath();
    const QString konfig = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // The configuration folder is created so that the returned path can be written.
    QDir().mkpath(konfig);
    return Library::PfadBackslash(konfig, false) + QStringLiteral("Zelmar.Ini");
}

void frmDownload::setzeEinstellungsDatei(const QString &datei)
{
    festeEinstellungsDatei() = datei;
}

QObject *frmDownload::spr() const
{
    // Besitzer is a QPointer, so after the owner is destroyed this gives null.
    if (!Besitzer)
        return nullptr;
    return Besitzer->property("pSpr").value<QObject *>();
}

QString frmDownload::internetText(int nummer, const QString &standard, bool mitEinfuegen, const QString &einfuegen1,
                                  const QString &einfuegen2) const
{
    return sprText(spr(), nummer, standard, Gruppe, mitEinfuegen, einfuegen1, einfuegen2);
}

void frmDownload::setzeVorgang(std::unique_ptr<Vorgang> vorgang)
{
    m_vorgang = std::move(vorgang);
}

bool frmDownload::Init(QObject *vDLL)
{
    Besitzer = vDLL;
    QObject *s = spr();
    const QString g = QStringLiteral("frmDownload");
    // Each unit word is framed with one blank on each side, as the model's defaults are.
    m_modell->textKByte = QLatin1Char(' ') + sprText(s, 5, QStringLiteral("KByte's"), g) + QLatin1Char(' ');
    m_modell->textSek = QLatin1Char(' ') + sprText(s, 6, QStringLiteral("Sek."), g) + QLatin1Char(' ');
    m_modell->textMin = QLatin1Char(' ') + sprText(s, 7, QStringLiteral("Min."), g) + QLatin1Char(' ');
    m_modell->textStd = QLatin1Char(' ') + sprText(s, 8, QStringLiteral("Std."), g) + QLatin1Char(' ');
    // The captions of the dialog, keyed by control name.
    DownloadModell standard;
    m_modell->fensterTitel = sprText(s, g, standard.fensterTitel, g);
    m_modell->rahmenTitel = sprText(s, QStringLiteral("Frame_Info"), standard.rahmenTitel, g);
    for (int i = 0; i < 3; ++i)
        m_modell->zeilenTitel[i] = sprText(s, QStringLiteral("Label%1").arg(i), standard.zeilenTitel[i], g);
    m_modell->checkTitel = sprText(s, QStringLiteral("Check_Schliessen"), standard.checkTitel, g);
    for (int k = 0; k < KnopfAnzahl; ++k)
        m_modell->knoepfe[k].beschriftung = sprText(s, standard.knoepfe[k].name, standard.knoepfe[k].beschriftung, g);
    // One signal after all captions, so a view redraws once.
    m_modell->meldeAenderung();

    // ladeDialog does its work only once per load; a repeated Init still hides the window.
    ladeDialog();
    FensterVerstecken();
    Geladen = true;
    return Geladen;
}

void frmDownload::ladeDialog()
{
    if (m_dialogGeladen)
        return;
    m_dialogGeladen = true;
    IniDatei = festeEinstellungsDatei().isEmpty() ? einstellungsDateiFuer(bibliotheksOrdner())
                                                  : festeEinstellungsDatei();
    const QString wert = Library::LeseIni(QStringLiteral("ZelmarInternet"), QStringLiteral("Schliessen"), IniDatei,
                                          QStringLiteral("1"));
    // Only 0 and 1 are taken. Any other number, such as 2 or the 0 of text without digits, is
    // ignored only if not 0 or 1; with "7" the model keeps its default checkWert.
    const int zahl = fuehrendeZahl(wert);
    if (zahl == 0 || zahl == 1)
        m_modell->checkWert = zahl;
    // The widget is made only under a QApplication. Without widgets the model runs alone.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        m_fenster = std::make_unique<DownloadFenster>(this);
    if (!Unsichtbar)
        BereitAnzeigen();
}

void frmDownload::FensterVerstecken()
{
    m_modell->setzeFensterSichtbar(false);
}

void frmDownload::BereitAnzeigen()
{
    // Only while idle; a running transfer keeps its layout and status.
    if (Zustand == 0) {
        m_modell->bereitLayout();
        // The two $$$$$ receive the target file and the caption of Starten.
        m_modell->setzeStatus(internetText(
            1, QStringLiteral("Die Datei $$$$$ wird heruntergeladen, wenn Sie auf '$$$$$' klicken..."), true,
            ZielDatei, m_modell->knopf(Knopf::Starten).beschriftung));
    }
}

void frmDownload::setzeWarten(bool warten)
{
    Warten = warten;
    // Clearing the flag emits wartenBeendet, which quits the event loop of Anzeigen.
    if (!warten)
        Q_EMIT wartenBeendet();
}

bool frmDownload::Anzeigen(const QString &V_URL, QStringList &V_Buffer, const QString &V_DownloadDatei,
                           bool V_Unsichtbar)
{
    if (Zustand != 0 || !Besitzer)
        return false;
    // Whoever closes the library meanwhile, this object lives until the call returns.
    const std::shared_ptr<frmDownload> halt = instanz(false);
    Erfolg = false;
    IstDownload = true;
    Adresse = V_URL;
    // Kept apart from Adresse, which redirects overwrite, so that Starten and Wiederholen begin
    // from the address given here.
    m_startAdresse = V_URL;
    m_umleitungen = 0;
    Puffer.clear();
    ZielDatei = V_DownloadDatei;
    Unsichtbar = V_Unsichtbar;
    m_gezeigt = false;

    QEventLoop schleife;
    // Connected before any start: a transfer that ends at once clears Warten through
    // schliessenAnfrage.
    connect(this, &frmDownload::wartenBeendet, &schleife, &QEventLoop::quit);
    if (Unsichtbar) {
        FensterVerstecken();
        // A transfer that ends while it starts clears Warten itself.
        Warten = true;
        // An unsupported protocol returns without Beenden, so nothing else clears Warten.
        if (DownloadStarten() == Start::Protokoll)
            Warten = false;
    } else {
        BereitAnzeigen();
        Warten = true;
        m_gezeigt = true;
        m_modell->setzeFensterSichtbar(true);
    }
    // exec runs only while still waiting, because a quit emitted before exec would be lost.
    if (Warten)
        schleife.exec();

    // The body text: UTF-8 when its bytes are valid UTF-8, else Windows-1252.
    V_Buffer.clear();
    // Puffer is filled only by downloads without a target file.
    if (!Puffer.isEmpty())
        V_Buffer = Library::Kodierung::dekodiere(Puffer, Library::Kodierung::erkenne(Puffer)).split(QStringLiteral("\r\n"));
    return Erfolg;
}

frmDownload::Start frmDownload::DownloadStarten()
{
    // Cleared so that an earlier redirect does not make the next Beenden restart.
    Umleitung = false;
    Http::Adresse teile;
    const Http::AdressPruefung pruefung = Http::zerlegeAdresse(Adresse, teile);
    if (pruefung == Http::AdressPruefung::Protokoll) {
        sprMeldung(spr(), 1, QStringLiteral("Das Protokoll wird nicht akzeptiert!"), 64, Gruppe);
        // Nothing changed yet: Zustand is still 0 and no socket was touched.
        return Start::Protokoll;
    }
    Erfolg = false;
    Zustand = 1;
    m_kopf.clear();
    m_antwort = Http::Antwort();
    Puffer.clear();
    m_modell->gesamtBytes = 0;
    m_modell->empfangeneBytes = 0;
    // Any other failed check ends the transfer through Beenden with the address error.
    if (pruefung != Http::AdressPruefung::Gut) {
        m_modell->verbindenLayout();
        Beenden(AdresseUngueltig,
                internetText(24, QStringLiteral("Die Adresse '$$$$$' ist ungültig."), true, Adresse));
        return Start::Beendet;
    }
    Befehl = Http::baueAnfrage(teile);
    // Drops any save file left from an earlier start.
    m_temp.reset();
    if (!ZielDatei.isEmpty()) {
        // The body goes to a new file beside the target, which takes the
        // target's place only when the download has succeeded.
        m_temp = std::make_unique<QSaveFile>(ZielDatei);
        // Without the fallback, QSaveFile refuses to write straight into the target. When no file
        // beside the target can be made, open fails instead.
        m_temp->setDirectWriteFallback(false);
        if (!m_temp->open(QIODevice::WriteOnly)) {
            m_temp.reset();
            m_modell->verbindenLayout();
            Beenden(TempDateiFehler, internetText(25, QStringLiteral("Die temporäre Datei für $$$$$ kann nicht angelegt werden."),
                                                  true, ZielDatei));
            return Start::Beendet;
        }
    }
    // The host is taken as Latin-1 from the bytes the parser returned.
    return Verbinden(QString::fromLatin1(teile.host), teile.port) ? Start::Gestartet : Start::Beendet;
}

bool frmDownload::Verbinden(const QString &host, quint16 port)
{
    m_modell->verbindenLayout();
    m_modell->setzeStatus(internetText(7, QStringLiteral("Die Verbindung zum Internet wird nun aufgebaut...")));
    // The old connection is aborted with signals blocked, so its close cannot end the new
    // transfer.
    m_socket->blockSignals(true);
    m_socket->abort();
    m_socket->blockSignals(false);
    // The connect limit runs from before connectToHost, covering the name lookup as well.
    m_zeitgeber.start(zeitlimitVerbinden);
    m_socket->connectToHost(host, port);
    // Name lookup and connection go on in the event loop; an error reported
    // at once has ended the transfer already.
    return Zustand != 0;
}

void frmDownload::verbunden()
{
    if (Zustand == 1) {
        Zustand = 2;
        // The first connection starts the clock that the time texts measure from.
        m_modell->startZeit = m_modell->uhr();
        m_modell->setzeStatus(internetText(2, QStringLiteral("Die Datei $$$$$ wird nun heruntergeladen..."), true, ZielDatei));
    }
    if (Zustand >= 4 && Zustand <= 6 && m_vorgang) {
        m_vorgang->verbunden();
        return;
    }
    // After connecting, the idle limit replaces the connect limit. A failed write ends the
    // transfer without an error number.
    m_zeitgeber.start(zeitlimitLeerlauf);
    if (m_socket->write(Befehl + "\r\n") < 0)
        Beenden(0, QString());
}

void frmDownload::datenDa()
{
    if (Zustand >= 4 && Zustand <= 6) {
        if (m_vorgang)
            m_vorgang->datenDa();
        return;
    }
    if (Zustand != 2 && Zustand != 3)
        return;
    // Each batch of bytes restarts the idle limit.
    m_zeitgeber.start(zeitlimitLeerlauf);
    // One call can finish the header (state 2 becomes 3) and go on with the body. The loop stops
    // when the socket is empty or the transfer has ended.
    while (Zustand == 2 || Zustand == 3) {
        if (Zustand == 2) {
            if (!leseKopfteil())
                return;
            continue;
        }
        const qint64 n = m_socket->read(m_lesepuffer.data(), m_lesepuffer.size());
        if (n <= 0)
            return;
        if (!schreibeKoerper(m_lesepuffer.constData(), n))
            return;
        m_modell->empfangeneBytes += n;
        if (!Unsichtbar)
            m_modell->fortschrittAktualisieren();
    }
}

// Collects the header across reads. False when the state did not move on
// (more bytes needed, or the transfer ended).
bool frmDownload::leseKopfteil()
{
    // Reads no more than the header limit leaves, so m_kopf never exceeds KopfGrenze.
    const qint64 frei = Http::KopfGrenze - m_kopf.size();
    const QByteArray neu = m_socket->read(frei);
    if (neu.isEmpty())
        return false;
    // The end may straddle the last read: search from three bytes back.
    const qsizetype suchAb = qMax<qsizetype>(0, m_kopf.size() - 3);
    m_kopf += neu;
    const qsizetype laenge = Http::kopfLaenge(QByteArrayView(m_kopf).sliced(suchAb));
    if (laenge < 0) {
        if (m_kopf.size() >= Http::KopfGrenze)
            scheitere(KopfUngueltig, internetText(22, QStringLiteral("Die Antwort des Servers hat keinen gültigen Kopf.")));
        return false;
    }
    // kopfLaenge counts from suchAb, so adding suchAb gives the header's end within m_kopf.
    const qsizetype kopfEnde = suchAb + laenge;
    m_antwort = Http::leseKopf(QByteArrayView(m_kopf).first(kopfEnde));
    // Bytes after the header's end are already body and are written below.
    const QByteArray koerper = m_kopf.mid(kopfEnde);
    m_kopf.truncate(kopfEnde);
    if (!m_antwort.gueltig) {
        scheitere(KopfUngueltig, internetText(22, QStringLiteral("Die Antwort des Servers hat keinen gültigen Kopf.")));
        return false;
    }
    if (m_antwort.umleitung() && m_antwort.hatOrt) {
        // m_umleitungen survives the restarts and is reset only by Anzeigen and startenGedrueckt.
        if (++m_umleitungen > Http::UmleitungsGrenze) {
            scheitere(ZuVieleUmleitungen, internetText(23, QStringLiteral("Zu viele Umleitungen.")));
            return false;
        }
        Adresse = Http::loeseOrtAuf(Adresse, m_antwort.ort);
        Umleitung = true;
        // With Umleitung set, Beenden starts the transfer again with the resolved address.
        Beenden(0, QString());
        return false;
    }
    if (!m_antwort.erfolgreich()) {
        // The HTTP status becomes the error number and the status line the error text.
        scheitere(m_antwort.status, QString::fromLatin1(m_antwort.statusZeile));
        return false;
    }
    // 0 tells the model that no length was announced.
    m_modell->gesamtBytes = m_antwort.hatLaenge ? m_antwort.laenge : 0;
    m_modell->empfangeneBytes = koerper.size();
    if (!Unsichtbar)
        m_modell->fortschrittStart();
    if (!koerper.isEmpty() && !schreibeKoerper(koerper.constData(), koerper.size()))
        return false;
    // The state moves to 3 only after the first body bytes are written. A failed write has ended
    // the transfer already.
    Zustand = 3;
    return true;
}

bool frmDownload::schreibeKoerper(const char *daten, qint64 laenge)
{
    if (m_temp) {
        // A short write counts as failure.
        if (m_temp->write(daten, laenge) != laenge) {
            scheitere(TempDateiFehler, internetText(25, QStringLiteral("Die temporäre Datei für $$$$$ kann nicht angelegt werden."),
                                                    true, ZielDatei));
            return false;
        }
    } else if (ZielDatei.isEmpty()) {
        Puffer.append(daten, laenge);
    }
    return true;
}

void frmDownload::scheitere(qint32 nummer, const QString &text)
{
    Erfolg = false;
    Beenden(nummer, text);
}

void frmDownload::verbindungBeendet()
{
    if (Zustand == 0)
        return;
    // Bytes that arrived with the close are still read.
    if (m_socket->bytesAvailable() > 0)
        datenDa();
    // Reading the remaining bytes may itself have ended the transfer.
    if (Zustand == 0)
        return;
    if (Zustand == 3) {
        // Without an announced length, the close marks the end of the body.
        if (m_antwort.hatLaenge && m_modell->empfangeneBytes < m_antwort.laenge) {
            scheitere(AntwortUnvollstaendig,
                      internetText(21, QStringLiteral("Die Antwort des Servers ist unvollständig ($$$$$ von $$$$$ Bytes)."),
                                   true, QString::number(m_modell->empfangeneBytes), QString::number(m_antwort.laenge)));
            return;
        }
        Erfolg = true;
        Beenden(0, QString());
        return;
    }
    if (Zustand >= 4 && Zustand <= 6 && m_vorgang) {
        m_vorgang->geschlossen();
        return;
    }
    // A close in state 1 or 2 means no complete header arrived.
    scheitere(KopfUngueltig, internetText(22, QStringLiteral("Die Antwort des Servers hat keinen gültigen Kopf.")));
}

void frmDownload::socketFehler()
{
    if (Zustand == 0)
        return;
    const auto fehler = m_socket->error();
    // The peer's close is the end of the body; disconnected() follows.
    if (fehler == QAbstractSocket::RemoteHostClosedError)
        return;
    if (Zustand >= 4 && Zustand <= 6 && m_vorgang) {
        m_vorgang->fehler(fehlerNummer(fehler), m_socket->errorString());
        return;
    }
    Beenden(fehlerNummer(fehler), m_socket->errorString());
}

void frmDownload::zeitAbgelaufen()
{
    if (Zustand == 0)
        return;
    if (Zustand >= 4 && Zustand <= 6 && m_vorgang) {
        m_vorgang->zeitAbgelaufen();
        return;
    }
    // State 1 is still connecting; any later state waited for data.
    if (Zustand == 1)
        scheitere(ZeitUeberschritten, internetText(26, QStringLiteral("Der Server antwortet nicht auf den Verbindungsaufbau.")));
    else
        scheitere(ZeitUeberschritten, internetText(27, QStringLiteral("Der Server sendet keine Daten mehr.")));
}

void frmDownload::Beenden(qint32 nummer, QString text)
{
    m_zeitgeber.stop();
    // The abort runs with signals blocked, so no handler sees this transfer's own close.
    m_socket->blockSignals(true);
    m_socket->abort();
    m_socket->blockSignals(false);
    m_modell->balkenVerstecken();
    // Zustand is 0 before anything else. Late signals are then ignored, and DownloadStarten can
    // run for a redirect.
    Zustand = 0;

    if (Umleitung) {
        // The partial body of the redirecting answer is discarded.
        if (m_temp)
            m_temp->cancelWriting();
        m_temp.reset();
        if (DownloadStarten() == Start::Protokoll) {
            // The redirect leads to an address that is not taken.
            Erfolg = false;
            // DownloadStarten has cleared Umleitung, so this second Beenden settles the failure.
            Beenden(0, QString());
        }
        return;
    }

    if (Erfolg && IstDownload) {
        if (!ZielDatei.isEmpty()) {
            m_modell->setzeStatus(internetText(
                3, QStringLiteral("Die Datei $$$$$ ist heruntergeladen!\r\n\r\nSie wird nun kopiert..."), true,
                ZielDatei));
            // commit puts the finished file in the target's place; the target is untouched until
            // then.
            Erfolg = m_temp && m_temp->commit();
            if (Erfolg) {
                m_modell->setzeStatus(internetText(4, QStringLiteral("Das Herunterladen der Datei $$$$$ ist beendet!"),
                                                   true, ZielDatei));
            } else {
                nummer = ZielFehler;
                text = internetText(28, QStringLiteral("Die Datei $$$$$ kann nicht geschrieben werden: $$$$$"), true,
                                    ZielDatei, m_temp ? m_temp->errorString() : QString());
            }
        } else {
            // A download into the buffer succeeds only with a non-empty body.
            Erfolg = !Puffer.isEmpty();
        }
    }
    // Drops the save file, so the target keeps its old content unless it was committed.
    if (m_temp) {
        m_temp->cancelWriting();
        m_temp.reset();
    }

    if (Erfolg) {
        // A check value of 1 closes after success; with 0 the finished layout stays on screen.
        if (Unsichtbar || m_modell->checkWert == 1)
            schliessenAnfrage();
        else
            m_modell->fertigLayout();
        return;
    }
    if (Unsichtbar) {
        schliessenAnfrage();
        return;
    }
    // The failure text is built only for file downloads; a buffer download keeps its last status.
    if (IstDownload && !ZielDatei.isEmpty()) {
        m_modell->setzeStatus(
            internetText(5, QStringLiteral("Die Datei $$$$$ konnte NICHT heruntergeladen werden!"), true, ZielDatei));
        // An error number of 0 adds no error line.
        if (nummer != 0)
            m_modell->haengeStatusAn(QStringLiteral("\r\n")
                                     + internetText(8, QStringLiteral("Folgender Fehler '$$$$$' ($$$$$) ist aufgetreten!"),
                                                    true, text, QString::number(nummer)));
        m_modell->haengeStatusAn(QStringLiteral("\r\n\r\n")
                                 + internetText(9, QStringLiteral("Versuchen Sie es nochmals, indem Sie auf '$$$$$' klicken..."),
                                                true, m_modell->knopf(Knopf::Wiederholen).beschriftung));
    }
    m_modell->wiederholenLayout();
}

void frmDownload::schliessenAnfrage()
{
    // During a transfer a close request only aborts it as failed. A visible dialog then shows the
    // retry layout, and a second request closes it.
    if (Zustand != 0) {
        Erfolg = false;
        Beenden(0, QString());
        return;
    }
    // Only a dialog that was on screen for this transfer stores its setting.
    if (m_gezeigt && m_dialogGeladen)
        Library::SchreibeIni(QString::number(m_modell->checkWert).trimmed(), QStringLiteral("ZelmarInternet"),
                             QStringLiteral("Schliessen"), IniDatei);
    // While loaded, the widget is only hidden. After Schliessen it is destroyed and ladeDialog
    // builds it anew on the next load.
    if (Geladen) {
        m_modell->setzeFensterSichtbar(false);
    } else {
        m_modell->setzeFensterSichtbar(false);
        m_fenster.reset();
        m_dialogGeladen = false;
    }
    // Lets Anzeigen return.
    setzeWarten(false);
}

void frmDownload::startenGedrueckt()
{
    if (Zustand != 0)
        return;
    // Every press restarts from the caller's address with a fresh redirect count.
    Adresse = m_startAdresse;
    m_umleitungen = 0;
    DownloadStarten();
}

void frmDownload::hilfeGedrueckt()
{
    sprHilfe(spr(), 0);
}

QVariant frmDownload::Schliessen()
{
    const std::shared_ptr<frmDownload> halt = instanz(false);
    // Aborts without Beenden, so neither a redirect, a commit nor a status text follows.
    if (Geladen) {
        m_zeitgeber.stop();
        m_socket->blockSignals(true);
        m_socket->abort();
        m_socket->blockSignals(false);
        if (m_temp) {
            m_temp->cancelWriting();
            m_temp.reset();
        }
        Zustand = 0;
        Geladen = false;
    }
    setzeWarten(false);
    // With Zustand now 0, this closes the dialog instead of aborting.
    schliessenAnfrage();
    // Only the shared instance is released, and the object lives on until halt and any waiting
    // Anzeigen let go.
    if (halt.get() == this)
        freigeben();
    return QVariant();
}

} // namespace Vindrel
