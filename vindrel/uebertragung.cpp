/*
 * Runs one HTTP download at a time over a QTcpSocket, into a target file or into a memory buffer,
 * and hands mail transfers to a Vorgang while the state is Mail. Anzeigen resets the transfer and
 * blocks in a nested event loop until the wait is cleared. Socket signals then drive the download:
 * verbunden writes the request, datenDa feeds leseKopfteil until the header is whole, then
 * nimmKoerper. Three timers guard the transfer: m_zeitgeber (connect and idle limit), m_frist
 * (header deadline, or the mail's limit) and m_ratenTakt (minimum rate). Every end passes through
 * Beenden, which follows redirects by starting again, puts the target file in place, records the
 * error, emits beendet and then closes or shows the retry layout.
 */
#include "uebertragung_p.h"

#include "downloadfenster_p.h"
#include "sprbruecke_p.h"

#include "common/kodierung_p.h"
#include "common/dateischreiben.h"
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

// The one process-wide instance: instanz creates it on demand, and freigeben drops this reference.
std::shared_ptr<Uebertragung> &gemeinsam()
{
    static std::shared_ptr<Uebertragung> objekt;
    return objekt;
}

// Set by setzeEinstellungsDatei; while it is empty, ladeDialog looks for the settings file beside
// the module that holds this code.
QString &festeEinstellungsDatei()
{
    static QString datei;
    return datei;
}

QString bibliotheksOrdner()
{
    Dl_info info{};
    // dladdr on a function of this code gives the file of the loaded object containing it; without
    // that, the application's folder is used.
    if (dladdr(reinterpret_cast<void *>(&bibliotheksOrdner), &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    return QCoreApplication::applicationDirPath();
}

const QString Gruppe = QStringLiteral("Kolvi32Internet");

// Bytes of a download after which the disk is asked to start writing them.
constexpr qint64 VorausSchreiben = qint64(4) << 20;

// A caption as a sentence quotes it: without the marker "&" of its access
// key ("&&" stands for one "&").
QString ohneMarke(const QString &beschriftung)
{
    QString text;
    text.reserve(beschriftung.size());
    // An "&" skips to the next character and keeps that one. Example: "&Starten" gives "Starten",
    // "A&&B" gives "A&B"; a lone "&" at the end is kept.
    for (qsizetype i = 0; i < beschriftung.size(); ++i) {
        if (beschriftung[i] == QLatin1Char('&') && i + 1 < beschriftung.size())
            ++i;
        text += beschriftung[i];
    }
    return text;
}

// The platform's numbers for the socket errors a user may meet; the rest
// keeps Qt's number above 10000.
qint32 socketNummer(QAbstractSocket::SocketError fehler)
{
    switch (fehler) {
    case QAbstractSocket::ConnectionRefusedError: return 10061;
    case QAbstractSocket::RemoteHostClosedError: return 10054;
    case QAbstractSocket::HostNotFoundError: return 11001;
    case QAbstractSocket::SocketTimeoutError: return 10060;
    case QAbstractSocket::NetworkError: return 10050;
    case QAbstractSocket::SocketAccessError: return 10013;
    case QAbstractSocket::SocketResourceError: return 10055;
    // Any other error keeps Qt's value plus 10001; for example, UnknownSocketError (-1) gives
    // 10000.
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
    // At most nine digits are read, so toInt cannot overflow. Examples: " 1abc" gives 1, "-0"
    // gives 0, "x" gives 0.
    while (e < t.size() && t[e].isDigit() && e - i < 9)
        ++e;
    // left(e) still includes the sign, so "-1" gives -1.
    return e == i ? 0 : t.left(e).toInt();
}

} // namespace

// Socket and model are children of this object. The 256 KiB read buffer serves both body reads and
// the copy in uebergibZiel.
Uebertragung::Uebertragung()
    : m_socket(new QTcpSocket(this))
    , m_modell(new DownloadModell(this))
{
    // Both limits fire once per start; m_ratenTakt repeats until ratenPruefung stops it.
    m_zeitgeber.setSingleShot(true);
    m_frist.setSingleShot(true);
    m_lesepuffer.resize(256 * 1024);
    connect(&m_zeitgeber, &QTimer::timeout, this, &Uebertragung::zeitAbgelaufen);
    connect(&m_frist, &QTimer::timeout, this, &Uebertragung::frist);
    connect(&m_ratenTakt, &QTimer::timeout, this, &Uebertragung::ratenPruefung);
    // The dialog's figures follow the progress, when it is shown.
    connect(this, &Uebertragung::fortschritt, m_modell, [this] {
        if (!m_unsichtbar)
            m_modell->fortschrittAktualisieren();
    });
    connect(m_socket, &QTcpSocket::connected, this, &Uebertragung::verbunden);
    connect(m_socket, &QTcpSocket::readyRead, this, &Uebertragung::datenDa);
    connect(m_socket, &QTcpSocket::disconnected, this, &Uebertragung::verbindungBeendet);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &Uebertragung::socketFehler);
    // Written byte counts matter only to a running mail transfer; HTTP ignores them.
    connect(m_socket, &QTcpSocket::bytesWritten, this, [this](qint64 bytes) {
        if (m_zustand == Zustand::Mail && m_vorgang)
            m_vorgang->gesendet(bytes);
    });
}

Uebertragung::~Uebertragung()
{
    // With signals blocked, abort cannot call back into slots of the object being destroyed.
    m_socket->blockSignals(true);
    m_socket->abort();
}

std::shared_ptr<Uebertragung> Uebertragung::instanz(bool erzeugen)
{
    auto &objekt = gemeinsam();
    // instanz(false) never creates and may return null.
    if (!objekt && erzeugen)
        objekt = std::make_shared<Uebertragung>();
    return objekt;
}

void Uebertragung::freigeben()
{
    gemeinsam().reset();
}

QString Uebertragung::einstellungsDateiFuer(const QString &ordner)
{
    // Zelmar.Ini beside the folder, or the path Library::GefundenerPfad gives for it when that
    // path is not empty, is used when the file is writable or, if the file is missing, when the
    // folder is. Otherwise the file goes into the user's config folder, which is created if
    // needed.
    const QString neben = Library::PfadBackslash(ordner, false) + QStringLiteral("Zelmar.Ini");
    const QString gefunden = Library::GefundenerPfad(neben);
    const QFileInfo datei(gefunden.isEmpty() ? neben : gefunden);
    if (datei.exists() ? datei.isWritable() : QFileInfo(ordner).isWritable())
        return datei.filePath();
    const QString konfig = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QDir().mkpath(konfig);
    return Library::PfadBackslash(konfig, false) + QStringLiteral("Zelmar.Ini");
}

void Uebertragung::setzeEinstellungsDatei(const QString &datei)
{
    festeEinstellungsDatei() = datei;
}

QObject *Uebertragung::spr() const
{
    if (!m_besitzer)
        return nullptr;
    // The language object is the owner's property "pSpr"; without an owner, or when the property
    // holds no QObject, it is null.
    return m_besitzer->property("pSpr").value<QObject *>();
}

QString Uebertragung::internetText(int nummer, const QString &standard, bool mitEinfuegen, const QString &einfuegen1,
                                  const QString &einfuegen2) const
{
    return sprText(spr(), nummer, standard, Gruppe, mitEinfuegen, einfuegen1, einfuegen2);
}

void Uebertragung::setzeVorgang(std::unique_ptr<Vorgang> vorgang)
{
    m_vorgang = std::move(vorgang);
}

bool Uebertragung::Init(QObject *vDLL)
{
    // Always succeeds; the owner must be set before texts can be fetched.
    m_besitzer = vDLL;
    holeTexte();
    ladeDialog();
    FensterVerstecken();
    m_geladen = true;
    return m_geladen;
}

void Uebertragung::holeTexte()
{
    QObject *s = spr();
    const QString g = QStringLiteral("frmDownload");
    // The units carry blanks on both sides so that numbers can be joined to them directly.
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
    m_modell->meldeAenderung();

}

void Uebertragung::ladeDialog()
{
    // The dialog loads once; schliessenAnfrage unloads it only after Schliessen has cleared
    // m_geladen.
    if (m_dialogGeladen)
        return;
    m_dialogGeladen = true;
    m_iniDatei = festeEinstellungsDatei().isEmpty() ? einstellungsDateiFuer(bibliotheksOrdner())
                                                  : festeEinstellungsDatei();
    const QString wert = Library::LeseIni(QStringLiteral("ZelmarInternet"), QStringLiteral("Schliessen"), m_iniDatei,
                                          QStringLiteral("1"));
    const int zahl = fuehrendeZahl(wert);
    // Only 0 or 1 are taken; any other value keeps the model's own checkWert. Example: "1 " gives
    // 1, "2" is ignored.
    if (zahl == 0 || zahl == 1)
        m_modell->checkWert = zahl;
    // The window is built only in a widget application; otherwise only the model runs.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        m_fenster = std::make_unique<DownloadFenster>(this);
    if (!m_unsichtbar)
        BereitAnzeigen();
}

void Uebertragung::FensterVerstecken()
{
    m_modell->setzeFensterSichtbar(false);
}

void Uebertragung::BereitAnzeigen()
{
    // Only while idle: the status names the target file and the Starten caption without its
    // access-key marker.
    if (m_zustand == Zustand::Frei) {
        m_modell->bereitLayout();
        m_modell->setzeStatus(internetText(
            1, QStringLiteral("Die Datei $$$$$ wird heruntergeladen, wenn Sie auf '$$$$$' klicken..."), true,
            m_zielDatei, ohneMarke(m_modell->knopf(Knopf::Starten).beschriftung)));
    }
}

void Uebertragung::setzeWarten(bool warten)
{
    m_warten = warten;
    // Clearing the wait quits the nested loop of Anzeigen through wartenBeendet.
    if (!warten)
        Q_EMIT wartenBeendet();
}

bool Uebertragung::Anzeigen(const QString &V_URL, QStringList &V_Buffer, const QString &V_DownloadDatei,
                           bool V_Unsichtbar)
{
    // Refuses a second transfer while one runs, and refuses any transfer before Init.
    if (m_zustand != Zustand::Frei || !m_besitzer)
        return false;
    // Whoever closes the library meanwhile, this object lives until the call returns.
    const std::shared_ptr<Uebertragung> halt = instanz(false);
    m_erfolg = false;
    m_fehler = Fehler::Keiner;
    m_fehlerNummer = 0;
    m_fehlerText.clear();
    m_istDownload = true;
    m_adresse = V_URL;
    m_startAdresse = V_URL;
    m_umleitungen = 0;
    m_puffer.clear();
    m_zielDatei = V_DownloadDatei;
    m_unsichtbar = V_Unsichtbar;
    m_gezeigt = false;
    // The host may have switched its language since the last transfer.
    holeTexte();

    // The caller stays inside Anzeigen until schliessenAnfrage clears the wait.
    QEventLoop schleife;
    connect(this, &Uebertragung::wartenBeendet, &schleife, &QEventLoop::quit);
    if (m_unsichtbar) {
        FensterVerstecken();
        // A transfer that ends while it starts clears the wait itself.
        m_warten = true;
        // A refused protocol returns without Beenden, so the wait is cleared and beendet is
        // emitted here.
        if (DownloadStarten() == Start::Protokoll) {
            m_warten = false;
            Q_EMIT beendet(false);
        }
    } else {
        // When shown, the dialog waits; the download begins only when Starten is pressed.
        BereitAnzeigen();
        m_warten = true;
        m_gezeigt = true;
        m_modell->setzeFensterSichtbar(true);
    }
    if (m_warten)
        schleife.exec();

    // The body text: UTF-8 when its bytes are valid UTF-8, else Windows-1252.
    V_Buffer.clear();
    if (!m_puffer.isEmpty())
        V_Buffer = Library::Kodierung::dekodiere(m_puffer, Library::Kodierung::erkenne(m_puffer)).split(QStringLiteral("\r\n"));
    return m_erfolg;
}

Uebertragung::Start Uebertragung::DownloadStarten()
{
    // Cleared at every start; only a redirect in leseKopfteil sets it, and Beenden reads it.
    m_umleitung = false;
    Http::Adresse teile;
    const Http::AdressPruefung pruefung = Http::zerlegeAdresse(m_adresse, teile);
    if (pruefung == Http::AdressPruefung::Protokoll) {
        // The protocol check comes before any state change, so the transfer stays Frei and Beenden
        // is not called.
        sprMeldung(spr(), 1, QStringLiteral("Das Protokoll wird nicht akzeptiert!"), 64, Gruppe);
        m_fehler = Fehler::Adresse;
        m_fehlerNummer = AdresseUngueltig;
        m_fehlerText = QStringLiteral("Das Protokoll wird nicht akzeptiert!");
        return Start::Protokoll;
    }
    // From here on the state is Verbinden, and every failure ends through Beenden.
    m_erfolg = false;
    setzeZustand(Zustand::Verbinden);
    m_kopf.clear();
    m_antwort = Http::Antwort();
    m_puffer.clear();
    m_modell->gesamtBytes = 0;
    m_modell->empfangeneBytes = 0;
    if (pruefung != Http::AdressPruefung::Gut) {
        m_modell->verbindenLayout();
        Beenden(Fehler::Adresse, AdresseUngueltig,
                internetText(24, QStringLiteral("Die Adresse '$$$$$' ist ungültig."), true, m_adresse));
        return Start::Beendet;
    }
    m_befehl = Http::baueAnfrage(teile);
    m_ziel.reset();
    m_sammel.reset();
    m_stuecke = Http::StueckDekoder();
    // -1 means no known length: the body ends with the close, or with the chunked encoding's end.
    m_rest = -1;
    m_ungeschrieben = 0;
    if (!m_zielDatei.isEmpty()) {
        // A symbolic link as the target is refused: what it points to may lie
        // anywhere, and replacing the link would surprise whoever set it.
        if (QFileInfo(m_zielDatei).isSymLink()) {
            m_modell->verbindenLayout();
            Beenden(Fehler::Datei, ZielFehler, internetText(28, QStringLiteral("Die Datei $$$$$ kann nicht geschrieben werden: $$$$$"),
                                             true, m_zielDatei,
                                             internetText(29, QStringLiteral("Sie ist eine symbolische Verknüpfung."))));
            return Start::Beendet;
        }
        // The body goes to a new file beside the target, which takes the
        // target's place only when the download has succeeded. Where that
        // new file could not keep the old one's owner, group and mode, the
        // body is collected in a file of its own (beside the target, else in
        // the temporary folder) and copied into the old file once it is whole.
        m_ziel = std::make_unique<Library::ErsetzendeDatei>(m_zielDatei);
        if (!m_ziel->oeffneErsatz()) {
            const QString grund = m_ziel->fehlerText();
            m_ziel.reset();
            const QFileInfo ziel(m_zielDatei);
            // An existing target that is not a file (a folder, for example) fails at once with the
            // replacement's reason.
            if (ziel.exists() && !ziel.isFile()) {
                m_modell->verbindenLayout();
                Beenden(Fehler::Datei, ZielFehler, internetText(28, QStringLiteral("Die Datei $$$$$ kann nicht geschrieben werden: $$$$$"),
                                                 true, m_zielDatei, grund));
                return Start::Beendet;
            }
            // The collecting file is made only for an existing writable file; a missing target
            // without a replacement fails below as TempDateiFehler.
            if (ziel.exists() && ziel.isFile() && ziel.isWritable()) {
                // First a hidden ".name.XXXXXX" beside the target, then the temporary folder.
                const QString muster = QStringLiteral("/.%1.XXXXXX").arg(ziel.fileName());
                m_sammel = std::make_unique<QTemporaryFile>(ziel.absolutePath() + muster);
                if (!m_sammel->open()) {
                    m_sammel = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/vindrel.XXXXXX"));
                    if (!m_sammel->open())
                        m_sammel.reset();
                }
            }
        }
        if (!m_ziel && !m_sammel) {
            m_modell->verbindenLayout();
            Beenden(Fehler::Datei, TempDateiFehler, internetText(25, QStringLiteral("Die temporäre Datei für $$$$$ kann nicht angelegt werden."),
                                                  true, m_zielDatei));
            return Start::Beendet;
        }
    }
    // Start::Gestartet means the connection attempt is still running.
    return Verbinden(QString::fromLatin1(teile.host), teile.port) ? Start::Gestartet : Start::Beendet;
}

bool Uebertragung::Verbinden(const QString &host, quint16 port)
{
    m_modell->verbindenLayout();
    m_modell->setzeStatus(internetText(7, QStringLiteral("Die Verbindung zum Internet wird nun aufgebaut...")));
    // Signals are blocked while a previous connection is aborted, so its close does not reach this
    // transfer's slots.
    m_socket->blockSignals(true);
    m_socket->abort();
    m_socket->blockSignals(false);
    // Limits only the connection setup; verbunden swaps it for the idle limit.
    m_zeitgeber.start(einstellungen.zeitlimitVerbinden);
    m_socket->connectToHost(host, port);
    // Name lookup and connection go on in the event loop; an error reported
    // at once has ended the transfer already.
    return m_zustand != Zustand::Frei;
}

void Uebertragung::verbunden()
{
    // Entering Kopf starts the clock used for the rate shown.
    if (m_zustand == Zustand::Verbinden) {
        setzeZustand(Zustand::Kopf);
        m_modell->startZeit = m_modell->uhr();
        m_modell->setzeStatus(internetText(2, QStringLiteral("Die Datei $$$$$ wird nun heruntergeladen..."), true, m_zielDatei));
    }
    // A mail transfer gets only its overall limit; the connection goes to the Vorgang, and no
    // request is written.
    if (m_zustand == Zustand::Mail && m_vorgang) {
        m_frist.start(einstellungen.zeitlimitMail);
        m_vorgang->verbunden();
        return;
    }
    // The idle limit restarts with each read in datenDa; m_frist bounds the time until the whole
    // header has arrived.
    m_zeitgeber.start(einstellungen.zeitlimitLeerlauf);
    m_frist.start(einstellungen.zeitlimitKopf);
    if (m_socket->write(m_befehl + "\r\n") < 0)
        scheitere(Fehler::Verbindung, 0, m_socket->errorString());
}

void Uebertragung::datenDa()
{
    if (m_zustand == Zustand::Mail) {
        if (m_vorgang)
            m_vorgang->datenDa();
        return;
    }
    if (m_zustand != Zustand::Kopf && m_zustand != Zustand::Koerper)
        return;
    m_zeitgeber.start(einstellungen.zeitlimitLeerlauf);
    // A loop, because leseKopfteil may switch to Koerper while bytes are still buffered in the
    // socket. The loop ends when the socket is empty or the transfer has ended.
    while (m_zustand == Zustand::Kopf || m_zustand == Zustand::Koerper) {
        if (m_zustand == Zustand::Kopf) {
            if (!leseKopfteil())
                return;
            continue;
        }
        const qint64 n = m_socket->read(m_lesepuffer.data(), m_lesepuffer.size());
        if (n <= 0)
            return;
        // Counts bytes as they arrive, before framing is taken off, for the rate check.
        m_bytesImFenster += n;
        if (!nimmKoerper(m_lesepuffer.constData(), n))
            return;
    }
}

// The body's bytes as they arrive, framing taken off: a chunked body
// decoded, a body with a length cut at that length; each batch is reported
// as progress. False when the transfer ended (it failed, or the body is whole).
bool Uebertragung::nimmKoerper(const char *daten, qint64 laenge)
{
    // Progress is emitted only when payload grew; a read holding chunk framing alone reports
    // nothing.
    const qint64 vorher = m_modell->empfangeneBytes;
    const Koerperteil teil = nimmKoerperteil(daten, laenge);
    if (teil == Koerperteil::Gescheitert)
        return false;
    if (m_modell->empfangeneBytes != vorher)
        Q_EMIT fortschritt(m_modell->empfangeneBytes, m_modell->gesamtBytes);
    if (teil == Koerperteil::Ganz) {
        koerperFertig();
        return false;
    }
    // An observer of the progress may have ended the transfer.
    return m_zustand == Zustand::Koerper;
}

Uebertragung::Koerperteil Uebertragung::nimmKoerperteil(const char *daten, qint64 laenge)
{
    if (m_antwort.stueckweise) {
        QByteArrayView ein(daten, laenge);
        // The decoder consumes input step by step and hands out the payload found in each step.
        // Bytes after the chunked end, or after a framing error, are left unread.
        while (!ein.isEmpty() && m_stuecke.stand() == Http::StueckDekoder::Stand::Weiter) {
            QByteArrayView nutz;
            ein = ein.sliced(m_stuecke.schritt(ein, nutz));
            if (!nutz.isEmpty()) {
                if (!schreibeKoerper(nutz.data(), nutz.size()))
                    return Koerperteil::Gescheitert;
                m_modell->empfangeneBytes += nutz.size();
            }
        }
        if (m_stuecke.stand() == Http::StueckDekoder::Stand::Fehler) {
            scheitere(Fehler::Antwort, AntwortFehlerhaft,
                      internetText(30, QStringLiteral("Die Antwort des Servers ist fehlerhaft: $$$$$"), true,
                                   QStringLiteral("chunked")));
            return Koerperteil::Gescheitert;
        }
        return m_stuecke.stand() == Http::StueckDekoder::Stand::Fertig ? Koerperteil::Ganz : Koerperteil::Weiter;
    }
    // With a known length, only the remainder is taken. Example: m_rest 100 and 150 bytes
    // arriving: 100 are written, m_rest becomes 0 and the body is whole; the other 50 are dropped.
    const qint64 n = m_rest < 0 ? laenge : qMin(m_rest, laenge);
    if (n > 0 && !schreibeKoerper(daten, n))
        return Koerperteil::Gescheitert;
    m_modell->empfangeneBytes += n;
    // Without a length the body runs until the close, which verbindungBeendet treats as success.
    if (m_rest >= 0) {
        m_rest -= n;
        if (m_rest == 0)
            return Koerperteil::Ganz;
    }
    return Koerperteil::Weiter;
}

// The whole body has arrived: the transfer succeeds without waiting for the
// server to close.
void Uebertragung::koerperFertig()
{
    // Success is set before Beenden so that Beenden puts the target file in place.
    m_erfolg = true;
    Beenden(Fehler::Keiner, 0, QString());
}

void Uebertragung::frist()
{
    if (m_zustand == Zustand::Frei)
        return;
    if (m_zustand == Zustand::Mail && m_vorgang) {
        m_vorgang->zeitAbgelaufen();
        return;
    }
    // The header deadline matters only in Kopf; in any other state its firing is ignored.
    if (m_zustand == Zustand::Kopf)
        scheitere(Fehler::ZuLangsam, ZuLangsam, internetText(31, QStringLiteral("Der Server sendet den Kopf seiner Antwort nicht in $$$$$ s."),
                                          true, QString::number(einstellungen.zeitlimitKopf / 1000.0)));
}

void Uebertragung::ratenPruefung()
{
    if (m_zustand != Zustand::Koerper) {
        m_ratenTakt.stop();
        return;
    }
    // The expected bytes per window: mindestRate 1000 with a window of 5000 ms gives 5000 bytes.
    // Fewer bytes counted in a window fail the transfer.
    const qint64 soll = einstellungen.mindestRate * einstellungen.ratenFenster / 1000;
    if (m_bytesImFenster < soll) {
        scheitere(Fehler::ZuLangsam, ZuLangsam, internetText(32, QStringLiteral("Der Server sendet zu langsam ($$$$$ Bytes in $$$$$ s)."), true,
                                          QString::number(m_bytesImFenster), QString::number(einstellungen.ratenFenster / 1000.0)));
        return;
    }
    // Each window is counted on its own.
    m_bytesImFenster = 0;
}

// Collects the header across reads. False when the state did not move on
// (more bytes needed, or the transfer ended).
bool Uebertragung::leseKopfteil()
{
    // Reads no more than the room left below KopfGrenze, so the collected header never exceeds it.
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
            scheitere(Fehler::Antwort, KopfUngueltig, internetText(22, QStringLiteral("Die Antwort des Servers hat keinen gültigen Kopf.")));
        return false;
    }
    const qsizetype kopfEnde = suchAb + laenge;
    m_antwort = Http::leseKopf(QByteArrayView(m_kopf).first(kopfEnde));
    // Bytes after the header are the body's first bytes; they are handled once the state is
    // Koerper.
    const QByteArray koerper = m_kopf.mid(kopfEnde);
    m_kopf.truncate(kopfEnde);
    if (!m_antwort.gueltig) {
        scheitere(Fehler::Antwort, KopfUngueltig, internetText(22, QStringLiteral("Die Antwort des Servers hat keinen gültigen Kopf.")));
        return false;
    }
    if (m_antwort.umleitung() && m_antwort.hatOrt) {
        // Each redirect counts toward UmleitungsGrenze over the whole transfer; startenGedrueckt
        // resets the count.
        if (++m_umleitungen > Http::UmleitungsGrenze) {
            scheitere(Fehler::Umleitungen, ZuVieleUmleitungen, internetText(23, QStringLiteral("Zu viele Umleitungen.")));
            return false;
        }
        m_adresse = Http::loeseOrtAuf(m_adresse, m_antwort.ort);
        // Beenden sees m_umleitung and starts again with the resolved address instead of reporting
        // an end.
        m_umleitung = true;
        Beenden(Fehler::Keiner, 0, QString());
        return false;
    }
    if (!m_antwort.erfolgreich()) {
        // The failure's number is the HTTP status, and its text is the status line.
        scheitere(Fehler::Status, m_antwort.status, QString::fromLatin1(m_antwort.statusZeile));
        return false;
    }
    // An unknown transfer coding fails, as does a faulty length unless chunked framing makes the
    // length irrelevant.
    if (m_antwort.fremdeKodierung || (m_antwort.laengeFehlerhaft && !m_antwort.stueckweise)) {
        scheitere(Fehler::Antwort, AntwortFehlerhaft,
                  internetText(30, QStringLiteral("Die Antwort des Servers ist fehlerhaft: $$$$$"), true,
                               m_antwort.fremdeKodierung ? QStringLiteral("Transfer-Encoding")
                                                         : QStringLiteral("Content-Length")));
        return false;
    }
    m_frist.stop();
    // Chunked framing takes precedence over any stated length.
    m_rest = m_antwort.stueckweise ? -1 : m_antwort.hatLaenge ? m_antwort.laenge : -1;
    // 204 and 304 carry no body, whatever their fields say.
    if (m_antwort.status == 204 || m_antwort.status == 304)
        m_rest = 0;
    // The total shown stays 0 when the length is unknown.
    m_modell->gesamtBytes = m_rest > 0 ? m_rest : 0;
    m_modell->empfangeneBytes = 0;
    if (!m_unsichtbar)
        m_modell->fortschrittStart();
    setzeZustand(Zustand::Koerper);
    // Header bytes that already carried body count toward the first rate window.
    m_bytesImFenster = koerper.size();
    if (einstellungen.mindestRate > 0)
        m_ratenTakt.start(einstellungen.ratenFenster);
    if (m_rest == 0) {
        koerperFertig();
        return false;
    }
    // True keeps datenDa reading; false means the transfer ended while these bytes were handled.
    return koerper.isEmpty() || nimmKoerper(koerper.constData(), koerper.size());
}

bool Uebertragung::schreibeKoerper(const char *daten, qint64 laenge)
{
    // A buffer download has neither file, so the write counts as done and the bytes go only to
    // m_puffer below.
    const bool geschrieben = m_ziel ? m_ziel->schreibe(daten, laenge)
                            : m_sammel ? m_sammel->write(daten, laenge) == laenge
                                       : true;
    // Every few MiB the disk starts on what has come, so that the sync when
    // the file takes the target's place does not wait for all of it at once
    // (bench_download, 16 MiB).
    if (geschrieben && m_ziel) {
        m_ungeschrieben += laenge;
        if (m_ungeschrieben >= VorausSchreiben) {
            m_ziel->schreibeVoraus();
            m_ungeschrieben = 0;
        }
    }
    if (!geschrieben) {
        scheitere(Fehler::Datei, TempDateiFehler, internetText(25, QStringLiteral("Die temporäre Datei für $$$$$ kann nicht angelegt werden."),
                                                true, m_zielDatei));
        return false;
    }
    if (m_zielDatei.isEmpty()) {
        // Only a buffer download collects in memory, capped at pufferGrenze. Example: a limit of
        // 1000 with 900 held fails on a 200-byte batch.
        if (m_puffer.size() + laenge > einstellungen.pufferGrenze) {
            scheitere(Fehler::PufferVoll, PufferVoll, internetText(33, QStringLiteral("Die Antwort ist größer als $$$$$ Bytes, die der Puffer fassen darf."),
                                               true, QString::number(einstellungen.pufferGrenze)));
            return false;
        }
        m_puffer.append(daten, laenge);
    }
    return true;
}

// Makes the whole body the target's content: the replacement takes the old
// file's place, or the collected body is copied into the existing file.
bool Uebertragung::uebergibZiel(QString &grund)
{
    if (m_ziel) {
        const bool ok = m_ziel->schliesseAb();
        if (!ok)
            grund = m_ziel->fehlerText();
        m_ziel.reset();
        return ok;
    }
    if (!m_sammel)
        return false;
    // The collecting file is rewound and copied piece by piece into the target opened in place;
    // any failure abandons that target.
    if (!m_sammel->flush() || !m_sammel->seek(0)) {
        grund = m_sammel->errorString();
        return false;
    }
    Library::ErsetzendeDatei ziel(m_zielDatei);
    if (!ziel.oeffne()) {
        grund = ziel.fehlerText();
        return false;
    }
    while (!m_sammel->atEnd()) {
        const qint64 n = m_sammel->read(m_lesepuffer.data(), m_lesepuffer.size());
        if (n < 0 || !ziel.schreibe(m_lesepuffer.constData(), n)) {
            grund = n < 0 ? m_sammel->errorString() : ziel.fehlerText();
            ziel.brichAb();
            return false;
        }
    }
    if (!ziel.schliesseAb()) {
        grund = ziel.fehlerText();
        return false;
    }
    return true;
}

void Uebertragung::scheitere(Fehler art, qint32 nummer, const QString &text)
{
    m_erfolg = false;
    Beenden(art, nummer, text);
}

void Uebertragung::vorgangBeendet(bool erfolg, qint32 nummer, const QString &text)
{
    // The last command's flush may report the end from inside; it ends once.
    if (m_zustand != Zustand::Mail)
        return;
    m_erfolg = erfolg;
    // A time-out number from the Vorgang is reported as Fehler::Zeit, any other failure as
    // Fehler::Mail.
    Beenden(erfolg ? Fehler::Keiner : nummer == ZeitUeberschritten ? Fehler::Zeit : Fehler::Mail, nummer, text);
}

void Uebertragung::setzeZustand(Zustand zustand)
{
    // zustandGeaendert is emitted only on a real change.
    if (m_zustand == zustand)
        return;
    m_zustand = zustand;
    Q_EMIT zustandGeaendert(zustand);
}

qint64 Uebertragung::empfangen() const
{
    return m_modell->empfangeneBytes;
}

qint64 Uebertragung::gesamt() const
{
    return m_modell->gesamtBytes;
}

void Uebertragung::verbindungBeendet()
{
    if (m_zustand == Zustand::Frei)
        return;
    // Bytes that arrived with the close are still read.
    if (m_socket->bytesAvailable() > 0)
        datenDa();
    if (m_zustand == Zustand::Frei)
        return;
    // A body without length ends here with success. A body still chunked, or short of its stated
    // length, is reported as incomplete, with "?" as the unknown total.
    if (m_zustand == Zustand::Koerper) {
        if (m_antwort.stueckweise) {
            scheitere(Fehler::Antwort, AntwortUnvollstaendig,
                      internetText(21, QStringLiteral("Die Antwort des Servers ist unvollständig ($$$$$ von $$$$$ Bytes)."),
                                   true, QString::number(m_modell->empfangeneBytes), QStringLiteral("?")));
            return;
        }
        if (m_antwort.hatLaenge && m_modell->empfangeneBytes < m_antwort.laenge) {
            scheitere(Fehler::Antwort, AntwortUnvollstaendig,
                      internetText(21, QStringLiteral("Die Antwort des Servers ist unvollständig ($$$$$ von $$$$$ Bytes)."),
                                   true, QString::number(m_modell->empfangeneBytes), QString::number(m_antwort.laenge)));
            return;
        }
        m_erfolg = true;
        Beenden(Fehler::Keiner, 0, QString());
        return;
    }
    if (m_zustand == Zustand::Mail && m_vorgang) {
        m_vorgang->geschlossen();
        return;
    }
    // A close while connecting or before the whole header is reported as an invalid header.
    scheitere(Fehler::Antwort, KopfUngueltig, internetText(22, QStringLiteral("Die Antwort des Servers hat keinen gültigen Kopf.")));
}

void Uebertragung::socketFehler()
{
    if (m_zustand == Zustand::Frei)
        return;
    const auto fehler = m_socket->error();
    // The peer's close is the end of the body; disconnected() follows.
    if (fehler == QAbstractSocket::RemoteHostClosedError)
        return;
    if (m_zustand == Zustand::Mail && m_vorgang) {
        m_vorgang->fehler(socketNummer(fehler), m_socket->errorString());
        return;
    }
    Beenden(Fehler::Verbindung, socketNummer(fehler), m_socket->errorString());
}

void Uebertragung::zeitAbgelaufen()
{
    if (m_zustand == Zustand::Frei)
        return;
    if (m_zustand == Zustand::Mail && m_vorgang) {
        m_vorgang->zeitAbgelaufen();
        return;
    }
    // The text tells a missing connection apart from a server that stopped sending.
    if (m_zustand == Zustand::Verbinden)
        scheitere(Fehler::Zeit, ZeitUeberschritten, internetText(26, QStringLiteral("Der Server antwortet nicht auf den Verbindungsaufbau.")));
    else
        scheitere(Fehler::Zeit, ZeitUeberschritten, internetText(27, QStringLiteral("Der Server sendet keine Daten mehr.")));
}

void Uebertragung::Beenden(Fehler art, qint32 nummer, QString text)
{
    // Stops all limits and aborts the socket with signals blocked, so that nothing re-enters while
    // the end is handled.
    m_zeitgeber.stop();
    m_frist.stop();
    m_ratenTakt.stop();
    m_socket->blockSignals(true);
    m_socket->abort();
    m_socket->blockSignals(false);
    m_modell->balkenVerstecken();
    setzeZustand(Zustand::Frei);

    // A redirect starts over with the files of this attempt dropped. DownloadStarten ends a failed
    // start through Beenden itself, except a refused protocol, which is ended here; m_umleitung is
    // cleared then, so this second end reports normally.
    if (m_umleitung) {
        m_ziel.reset();
        m_sammel.reset();
        if (DownloadStarten() == Start::Protokoll) {
            // The redirect leads to an address that is not taken.
            m_erfolg = false;
            Beenden(Fehler::Adresse, 0, QString());
        }
        return;
    }

    // A successful download puts the target file in place, which may still fail and turn the end
    // into Fehler::Datei. A buffer download succeeds only if some body arrived.
    if (m_erfolg && m_istDownload) {
        if (!m_unsichtbar)
            m_modell->fortschrittEnde();
        if (!m_zielDatei.isEmpty()) {
            m_modell->setzeStatus(internetText(
                3, QStringLiteral("Die Datei $$$$$ ist heruntergeladen!\r\n\r\nSie wird nun kopiert..."), true,
                m_zielDatei));
            QString grund;
            m_erfolg = uebergibZiel(grund);
            if (m_erfolg) {
                m_modell->setzeStatus(internetText(4, QStringLiteral("Das Herunterladen der Datei $$$$$ ist beendet!"),
                                                   true, m_zielDatei));
            } else {
                art = Fehler::Datei;
                nummer = ZielFehler;
                text = internetText(28, QStringLiteral("Die Datei $$$$$ kann nicht geschrieben werden: $$$$$"), true,
                                    m_zielDatei, grund);
            }
        } else {
            m_erfolg = !m_puffer.isEmpty();
        }
    }
    m_ziel.reset();
    m_sammel.reset();

    // The result, then the end for every observer.
    if (m_erfolg) {
        art = Fehler::Keiner;
        nummer = 0;
        text.clear();
    } else if (art == Fehler::Keiner) {
        // A buffer download whose body came empty.
        art = Fehler::Antwort;
    }
    m_fehler = art;
    m_fehlerNummer = nummer;
    m_fehlerText = text;
    Q_EMIT beendet(m_erfolg);

    if (m_erfolg) {
        // After success the dialog closes when it is hidden or when the close setting is 1;
        // otherwise it shows the finished layout.
        if (m_unsichtbar || m_modell->checkWert == 1)
            schliessenAnfrage();
        else
            m_modell->fertigLayout();
        return;
    }
    // A hidden transfer also closes on failure, which ends the wait in Anzeigen.
    if (m_unsichtbar) {
        schliessenAnfrage();
        return;
    }
    if (m_istDownload && !m_zielDatei.isEmpty()) {
        m_modell->setzeStatus(
            internetText(5, QStringLiteral("Die Datei $$$$$ konnte NICHT heruntergeladen werden!"), true, m_zielDatei));
        // Number 0 (an abort or a refused redirect address) adds no error line.
        if (nummer != 0)
            m_modell->haengeStatusAn(QStringLiteral("\r\n")
                                     + internetText(8, QStringLiteral("Folgender Fehler '$$$$$' ($$$$$) ist aufgetreten!"),
                                                    true, text, QString::number(nummer)));
        m_modell->haengeStatusAn(QStringLiteral("\r\n\r\n")
                                 + internetText(9, QStringLiteral("Versuchen Sie es nochmals, indem Sie auf '$$$$$' klicken..."),
                                                true, ohneMarke(m_modell->knopf(Knopf::Wiederholen).beschriftung)));
    }
    m_modell->wiederholenLayout();
}

void Uebertragung::schliessenAnfrage()
{
    // A close request during a transfer first aborts it as Abgebrochen. A hidden transfer then
    // closes through Beenden; a shown dialog stays open with the retry layout.
    if (m_zustand != Zustand::Frei) {
        m_erfolg = false;
        Beenden(Fehler::Abgebrochen, 0, QString());
        return;
    }
    // Only a dialog that was on screen for this transfer stores its setting.
    if (m_gezeigt && m_dialogGeladen)
        Library::SchreibeIni(QString::number(m_modell->checkWert).trimmed(), QStringLiteral("ZelmarInternet"),
                             QStringLiteral("Schliessen"), m_iniDatei);
    if (m_geladen) {
        m_modell->setzeFensterSichtbar(false);
    } else {
        m_modell->setzeFensterSichtbar(false);
        m_fenster.reset();
        m_dialogGeladen = false;
    }
    setzeWarten(false);
}

void Uebertragung::startenGedrueckt()
{
    if (m_zustand != Zustand::Frei)
        return;
    // Starting and retrying always begin again from the original address, with the redirect count
    // reset.
    m_adresse = m_startAdresse;
    m_umleitungen = 0;
    DownloadStarten();
}

void Uebertragung::hilfeGedrueckt()
{
    sprHilfe(spr(), 0);
}

QVariant Uebertragung::Schliessen()
{
    // Keeps this object alive while freigeben drops the shared reference below.
    const std::shared_ptr<Uebertragung> halt = instanz(false);
    // Stops a running transfer without Beenden, so no beendet is emitted and no file is put in
    // place.
    if (m_geladen) {
        m_zeitgeber.stop();
        m_socket->blockSignals(true);
        m_socket->abort();
        m_socket->blockSignals(false);
        m_ziel.reset();
        m_sammel.reset();
        setzeZustand(Zustand::Frei);
        m_geladen = false;
    }
    setzeWarten(false);
    schliessenAnfrage();
    if (halt.get() == this)
        freigeben();
    return QVariant();
}

} // namespace Vindrel
