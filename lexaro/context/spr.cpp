// The Spr object: its state, its start from the language INI file and the
// change of language.

#include "context/spr_p.h"

#include "common/datum.h"
#include "common/fehler.h"
#include "common/library.h"
#include "common/meldungsstil.h"
#include "common/zahl.h"
#include "lexaro/store/beobachtung.h"
#include "lexaro/store/sprachdatei.h"
#include "platform/datenbank/server.h"

#include <QDir>
#include <QRegularExpression>

#include <cmath>

using Library::DateiVorhanden;
using Library::PfadBackslash;

namespace {

// Start-up messages: number, German text.
constexpr int MeldungOeffnenFehlt = 10006;
// Message numbers handed to sMsgBox together with the German text.
constexpr int MeldungErstellt = 10001;
constexpr int MeldungNichtVorhanden = 10005;
constexpr int MeldungHilfeFehlt = 10002;
constexpr int MeldungDeutscheHilfe = 10003;
constexpr int MeldungAutoKorrekturFehlt = 10004;
// The style of every start-up box.
constexpr int StilAusrufezeichen = Tervani::Ausrufezeichen;

// The INI file's own spelling when it exists under another letter case.
QString iniPfad(const QString &pfad)
{
    // An empty result means no file was found, and the given path is then kept unchanged.
    const QString gefunden = Library::GefundenerPfad(pfad);
    return gefunden.isEmpty() ? pfad : gefunden;
}

// The leading number of a text ("12abc" -> 12, "abc" -> 0), as an option value reads.
double fuehrendeZahl(const QString &text)
{
    // Unlike the calendar's reader, this one accepts an exponent and a number that starts with a
    // point: "1.5e2x" gives 150 and ".5" gives 0.5. The pattern is static, so it is compiled once.
    static const QRegularExpression zahl(
        QStringLiteral("^\\s*[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?"));
    const QRegularExpressionMatch treffer = zahl.match(text);
    if (!treffer.hasMatch())
        return 0;
    // The match may begin with blanks, which trimmed removes before the conversion.
    return treffer.captured(0).trimmed().toDouble();
}

} // namespace

SprPrivate::SprPrivate(Spr *q)
    : q(q)
{
}

bool SprPrivate::LeseSchalter(const QString &sektion, const QString &schluessel) const
{
    // A missing key reads as "0", so an absent switch is off.
    const QString wert = ini.lies(sektion, schluessel, QStringLiteral("0")).trimmed();
    double zahl = 0;
    // A value that is no number is an error, not off: the exception leaves the caller, so in sInit
    // it stops the start before any file is loaded.
    if (!Library::LiesAlsZahl(wert, &zahl)) {
        throw Tervani::Fehler(Tervani::TypUnvertraeglich,
                              QStringLiteral("Typen unverträglich: [%1] %2=%3 ist keine Zahl")
                                  .arg(sektion, schluessel, wert));
    }
    // Any nonzero value switches on, negative ones included.
    return std::fabs(zahl) != 0;
}

void SprPrivate::LadeSprachdatei(bool meldungen)
{
    // The name is set even when a server is used; sPruefeSprache tests this name.
    sprachdatei = sprachPfad + programmName + QStringLiteral("Spr.MDB");
    // Every start-up box carries the program title: one about the language
    // file fixes it first (no file is open then, so it is the default or the
    // host's title), instead of showing the executable's name.
    const auto titelFestlegen = [this] {
        // Fills only an empty title, so a title given to sInit or set earlier stays.
        if (titel.isEmpty())
            titel = q->sText(QStringLiteral("MSGTitel"), QStringLiteral("Tervani"), QStringLiteral("Sprache"));
    };

    // A language file on a database server, when the INI names one.
    const QString server = ini.lies(QStringLiteral("Daten"), QStringLiteral("Server"), QString()).trimmed();
    // A server named in the INI takes precedence over the local file.
    if (!server.isEmpty()) {
        // An empty user name falls back to the same default for both sources.
        if (dbUserName.isEmpty())
            dbUserName = QStringLiteral("KolviUser");
        if (Lexaro::OeffneServer(server, dbUserName, aktualisieren)) {
            allgemeineBefehle = Lexaro::LadeAllgemeineBefehle();
        } else if (meldungen) {
            titelFestlegen();
            q->sMsgBox(MeldungOeffnenFehlt,
                       QStringLiteral("Sprachdatei ($$$$$) kann nicht geöffnet werden!"),
                       StilAusrufezeichen, Datenbank::Server::Beschreibung(server));
        }
    } else if (DateiVorhanden(sprachdatei)) {
        // The INI's system database is used only when none was given to sInit.
        if (systemDB.isEmpty())
            systemDB = ini.lies(QStringLiteral("Daten"), QStringLiteral("SystemDB"), QString());
        if (dbUserName.isEmpty())
            dbUserName = QStringLiteral("KolviUser");
        if (Lexaro::OeffneSprachdatei(sprachdatei, systemDB, dbUserName, aktualisieren)) {
            allgemeineBefehle = Lexaro::LadeAllgemeineBefehle();
        } else if (meldungen) {
            titelFestlegen();
            q->sMsgBox(MeldungOeffnenFehlt,
                       QStringLiteral("Sprachdatei ($$$$$) kann nicht geöffnet werden!"),
                       StilAusrufezeichen, sprachdatei);
        }
    } else if (meldungen) {
        titelFestlegen();
        // With Aktualisieren set, the message adds that the file is being created.
        if (aktualisieren) {
            q->sMsgBox(MeldungErstellt,
                       QStringLiteral("Sprachdatei ($$$$$) nicht vorhanden!\r\nSprachdatei wird erstellt."),
                       StilAusrufezeichen, q->sGibSpracheText());
        } else {
            q->sMsgBox(MeldungNichtVorhanden, QStringLiteral("Sprachdatei ($$$$$) nicht vorhanden!"),
                       StilAusrufezeichen, q->sGibSpracheText());
        }
    }

    // Called again so that the title is fixed even when no box was shown.
    titelFestlegen();

    const QString endung =
        ini.lies(QStringLiteral("Hilfe"), QStringLiteral("HilfeEndung"), QStringLiteral("HLP"))
            .trimmed();
    // The help name is made of the language path, the program name, the code text and the INI's
    // ending (default "HLP").
    const QString eigeneHilfe = sprachPfad + programmName + q->sCodeText(0) + QLatin1Char('.') + endung;
    hilfe = eigeneHilfe;
    // The real spelling of a file found, so the viewer opens it whatever the letter case.
    if (const QString gefunden = Library::GefundenerPfad(eigeneHilfe); !gefunden.isEmpty()) {
        hilfe = gefunden;
        Lexaro::setzeStandardHilfeDatei(hilfe);
    } else if (code == 1) {
        if (meldungen)
            q->sMsgBox(MeldungHilfeFehlt, QStringLiteral("Hilfedatei nicht vorhanden!"), StilAusrufezeichen);
        Lexaro::setzeStandardHilfeDatei(eigeneHilfe);
    } else {
        // Other codes fall back to the help file with "1" in place of the code text. When that
        // file is missing too, hilfe is left empty.
        const QString deutscheHilfe = sprachPfad + programmName + QStringLiteral("1.") + endung;
        const QString deutschGefunden = Library::GefundenerPfad(deutscheHilfe);
        if (deutschGefunden.isEmpty()) {
            if (meldungen)
                q->sMsgBox(MeldungHilfeFehlt, QStringLiteral("Hilfedatei nicht vorhanden!"), StilAusrufezeichen);
            hilfe.clear();
        } else {
            if (meldungen) {
                q->sMsgBox(MeldungDeutscheHilfe,
                           QStringLiteral("Hilfedatei ($$$$$) nicht vorhanden!\r\n"
                                          "Es wird die deutsche - Hilfedatei verwendet."),
                           StilAusrufezeichen, q->sGibSpracheText());
            }
            hilfe = deutschGefunden;
        }
    }
}

void SprPrivate::LadeAutoKorrektur(bool meldungen)
{
    // With autocorrection off in the INI, nothing is read and the three flags keep their values.
    if (!autoKorrekturAktiv)
        return;
    autoKorrDatei = autoKorrPfad + programmName + QStringLiteral("Auto") + q->sCodeText(0) + QStringLiteral(".Spr");
    if (const QString datei = Library::GefundenerPfad(autoKorrDatei); !datei.isEmpty()) {
        const Library::IniAbbild optionen(datei);
        // Each option takes the leading number of its value, so "1abc" is on, while a missing key
        // or a value without a number is off.
        auto option = [&](const char *schluessel) {
            const QString wert = optionen.lies(QStringLiteral("AutoKorrektur"), QLatin1String(schluessel),
                                               QStringLiteral("0"));
            return std::fabs(fuehrendeZahl(wert)) != 0;
        };
        zweiGross = option("ZweiGross");
        gross = option("Gross");
        capsLock = option("CapsLock");
    } else {
        if (meldungen) {
            q->sMsgBox(MeldungAutoKorrekturFehlt, QStringLiteral("Autokorrekturdatei noch nicht vorhanden!"),
                       StilAusrufezeichen);
        }
        // Without the file, all three flags are off.
        zweiGross = gross = capsLock = false;
    }
}

Spr::Spr(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<SprPrivate>(this))
{
    // Queued, so a save that announces itself never walks forms from inside its own call.
    connect(Lexaro::Beobachter(), &Lexaro::SpeicherBeobachter::geaendert, this,
            [this] { d->FolgeAenderung(); }, Qt::QueuedConnection);
}

Spr::~Spr()
{
    // The language file is closed together with the object.
    Lexaro::SchliesseSprachdatei();
}

int Spr::sCode() const
{
    return d->code;
}

void Spr::setSCode(int code)
{
    // The code is normalised by sGibSprache first. A code that ends up equal to the current one
    // reloads nothing and emits no signal.
    const int neu = sGibSprache(code);
    if (neu == d->code)
        return;
    // Everything a switch changes, to put back when it fails half way.
    const int alterCode = d->code;
    const QString sprachdatei = d->sprachdatei;
    const QString systemDB = d->systemDB;
    const QString dbUserName = d->dbUserName;
    const QString titel = d->titel;
    const QString hilfe = d->hilfe;
    const QString standardHilfe = Lexaro::standardHilfeDatei();
    const QString autoKorrDatei = d->autoKorrDatei;
    const bool zweiGross = d->zweiGross;
    const bool gross = d->gross;
    const bool capsLock = d->capsLock;
    const Lexaro::AllgemeineBefehlsTabelle befehle = d->allgemeineBefehle;
    try {
        d->code = neu;
        // The loads run without message boxes. If either throws, every field saved above and the
        // default help file are restored and the exception is rethrown, so spracheGeaendert is
        // emitted only after a complete switch.
        d->LadeSprachdatei(false);
        d->LadeAutoKorrektur(false);
    } catch (...) {
        d->code = alterCode;
        d->sprachdatei = sprachdatei;
        d->systemDB = systemDB;
        d->dbUserName = dbUserName;
        d->titel = titel;
        d->hilfe = hilfe;
        Lexaro::setzeStandardHilfeDatei(standardHilfe);
        d->autoKorrDatei = autoKorrDatei;
        d->zweiGross = zweiGross;
        d->gross = gross;
        d->capsLock = capsLock;
        d->allgemeineBefehle = befehle;
        throw;
    }
    emit spracheGeaendert(d->code);
}

void Spr::schreibeSCode(int code)
{
    try {
        // Errors become sEigenschaftFehler instead of leaving the setter: a Fehler keeps its own
        // number, and any other std::exception gets UngueltigerAufruf.
        setSCode(code);
    } catch (const Tervani::Fehler &fehler) {
        Q_EMIT sEigenschaftFehler(QStringLiteral("sCode"), fehler.nummer(), fehler.beschreibung());
    } catch (const std::exception &fehler) {
        Q_EMIT sEigenschaftFehler(QStringLiteral("sCode"), Tervani::UngueltigerAufruf,
                                  QString::fromLocal8Bit(fehler.what()));
    }
}

QString Spr::sTitel() const
{
    return d->titel;
}

void Spr::setSTitel(const QString &titel)
{
    d->titel = titel;
}

bool Spr::sAutoKorrekturAktiv() const
{
    return d->autoKorrekturAktiv;
}

QObject *Spr::sAutoKorrektur() const
{
    return nullptr;
}

void Spr::setSAutoKorrektur(QObject *)
{
}

QString Spr::sHilfe() const
{
    return d->hilfe;
}

void Spr::setSHilfe(const QString &)
{
}

QString Spr::sDatumFormat() const
{
    return d->datumFormat;
}

void Spr::setSDatumFormat(const QString &format)
{
    // A format is taken only when FormatiereDatum gives a true result for today's date; otherwise
    // the old format stays.
    if (Library::FormatiereDatum(QDate::currentDate(), format))
        d->datumFormat = format;
}

QString Spr::sDatumMonatFormat() const
{
    return d->datumMonatFormat;
}

void Spr::setSDatumMonatFormat(const QString &format)
{
    if (Library::FormatiereDatum(QDate::currentDate(), format))
        d->datumMonatFormat = format;
}

QDate Spr::sDatumKeines() const
{
    return d->datumKeines;
}

void Spr::setSDatumKeines(const QDate &datum)
{
    d->datumKeines = datum;
}

int Spr::sInit(int V_SprachCode, QObject *, const QString &V_SpracheIniDatei, const QString &V_ProgrammTitel,
               const QString &V_SystemDB, const QString &V_DBUserName)
{
    d->spracheIniDatei = iniPfad(V_SpracheIniDatei);
    // The INI is read once into an image, which every later lies call on d->ini reads from.
    d->ini = Library::IniAbbild(d->spracheIniDatei);
    const QString aktuellerOrdner = QDir::currentPath();
    // Without a path in the INI, the current directory is used.
    d->sprachPfad = PfadBackslash(
        d->ini.lies(QStringLiteral("Sprache"), QStringLiteral("Pfad"), aktuellerOrdner).trimmed(),
        false);
    d->aktualisieren = d->LeseSchalter(QStringLiteral("Sprache"), QStringLiteral("Aktualisieren"));
    d->tooltip = d->LeseSchalter(QStringLiteral("Sprache"), QStringLiteral("Tooltip"));
    d->layoutpruefung = d->LeseSchalter(QStringLiteral("Sprache"), QStringLiteral("Layoutpruefung"));
    const bool meldungen = d->LeseSchalter(QStringLiteral("Sprache"), QStringLiteral("Meldung"));
    d->programmName =
        d->ini.lies(QStringLiteral("Sprache"), QStringLiteral("Name"), QStringLiteral("Kolvi")).trimmed();
    d->titel = V_ProgrammTitel;
    d->dbUserName = V_DBUserName;
    d->systemDB = V_SystemDB;
    // The old code lets sInit emit spracheGeaendert only when the language really changes.
    const int vorher = d->code;
    // The code is set before the loads, which read it for the help file.
    d->code = sGibSprache(V_SprachCode);
    d->autoKorrekturAktiv = d->LeseSchalter(QStringLiteral("Autokorrektur"), QStringLiteral("Aktiv"));
    d->autoKorrPfad = PfadBackslash(
        d->ini.lies(QStringLiteral("Autokorrektur"), QStringLiteral("Pfad"), aktuellerOrdner).trimmed(),
        false);
    d->LadeSprachdatei(meldungen);
    d->LadeAutoKorrektur(meldungen);
    sInitErsetzen(0);
    // The translator's mode: a value that is no number leaves it off.
    double uebersetzen = 0;
    setSUebersetzerModus(
        Library::LiesAlsZahl(d->ini.lies(QStringLiteral("Sprache"), QStringLiteral("Uebersetzen"), QStringLiteral("0")).trimmed(),
                             &uebersetzen)
        && uebersetzen != 0);
    if (d->code != vorher)
        emit spracheGeaendert(d->code);
    // Returns the normalised code, which may differ from the one asked for.
    return d->code;
}

bool Spr::sPruefeSprache(int V_SprachCode, const QString &V_Pfad)
{
    // Before any language file name is set, the answer is false.
    if (d->sprachdatei.isEmpty())
        return false;
    // A path given here is put in front of the full path of the language file.
    return DateiVorhanden(V_Pfad.isEmpty() ? d->sprachdatei : V_Pfad + d->sprachdatei);
}

bool Spr::sPrüfeSprache(int V_SprachCode, const QString &V_Pfad)
{
    // The same check under the name spelled with the umlaut.
    return sPruefeSprache(V_SprachCode, V_Pfad);
}
