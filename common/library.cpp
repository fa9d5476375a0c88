// The shared routines: profile files through the byte rules of profil_p.h,
// paths, file tests, deletion, copies and date texts.

#include "common/library.h"

#include "common/dateidialoge.h"
#include "common/dateilesen.h"
#include "common/dateischreiben.h"
#include "common/profil_p.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTime>

#include <exception>
#include <optional>

#include <sys/stat.h>

namespace Library {
namespace {


// Copies of at least this size show the progress dialog when asked to.
constexpr qint64 FortschrittAbGroesse = 1024 * 1024;
constexpr qint64 KopierBlock = 1024 * 1024;

// The path itself when something exists there, else the file whose name
// differs only in letter case, else the path.
QString wirklicherPfad(const QString &pfad)
{
    if (QFileInfo::exists(pfad))
        return pfad;
    const QString gefunden = GefundenerPfad(pfad);
    return gefunden.isEmpty() ? pfad : gefunden;
}

// The whole content of a profile file; std::nullopt when it is no plain file
// (a folder, a device or a pipe, which could block or never end), cannot be
// read or is too large.
std::optional<QByteArray> liesProfil(const QString &pfad)
{
    return LiesRegulaereDatei(pfad, MaxProfilGroesse);
}

// Copies quelle to ziel through a temporary file beside ziel that replaces
// ziel only when complete. On failure returns false with the reason in fehler
// and leaves ziel as it was. With a progress dialog the user may cancel.
bool kopiere(const QString &quelle, const QString &ziel, KopierFortschritt *fortschritt,
             QString *fehler)
{
    QFile ein(quelle);
    if (!ein.open(QIODevice::ReadOnly)) {
        *fehler = ein.errorString();
        return false;
    }
    // A copy onto itself has nothing to do (and rewritten in place it would
    // read what it has just cut).
    struct stat quellAngaben {};
    struct stat zielAngaben {};
    if (::fstat(ein.handle(), &quellAngaben) == 0
        && ::stat(QFile::encodeName(ziel).constData(), &zielAngaben) == 0
        && quellAngaben.st_dev == zielAngaben.st_dev && quellAngaben.st_ino == zielAngaben.st_ino)
        return true;
    ErsetzendeDatei aus(ziel);
    if (!aus.oeffne()) {
        *fehler = aus.fehlerText();
        return false;
    }
    QByteArray puffer(KopierBlock, Qt::Uninitialized);
    qint64 kopiert = 0;
    while (true) {
        const qint64 gelesen = ein.read(puffer.data(), puffer.size());
        if (gelesen < 0) {
            *fehler = ein.errorString();
            aus.brichAb();
            return false;
        }
        if (gelesen == 0)
            break;
        if (!aus.schreibe(puffer.constData(), gelesen)) {
            *fehler = aus.fehlerText();
            aus.brichAb();
            return false;
        }
        kopiert += gelesen;
        if (fortschritt && !fortschritt->weiter(kopiert)) {
            *fehler = QStringLiteral("Abgebrochen");
            aus.brichAb();
            return false;
        }
    }
    if (!aus.schliesseAb()) {
        *fehler = aus.fehlerText();
        return false;
    }
    QFile::setPermissions(ziel, ein.permissions());
    return true;
}

// The date of day, month and year when they and the optional time of day
// form a valid date and time; an invalid date otherwise.
QDate gueltigesDatum(int jahr, int monat, int tag, const QRegularExpressionMatch &treffer,
                     int ersteZeitGruppe)
{
    if (treffer.capturedLength(ersteZeitGruppe) > 0) {
        const int sekunde = treffer.capturedLength(ersteZeitGruppe + 2) > 0
                                ? treffer.captured(ersteZeitGruppe + 2).toInt()
                                : 0;
        if (!QTime::isValid(treffer.captured(ersteZeitGruppe).toInt(),
                            treffer.captured(ersteZeitGruppe + 1).toInt(), sekunde))
            return {};
    }
    return QDate(jahr, monat, tag);
}

// A date text after "." became "/": D/M/YYYY, D/M/YY or YYYY-M-D with an
// optional time of day; an invalid date when it is none of these.
QDate parseDatum(const QString &text)
{
    static const QRegularExpression tagZuerst(QStringLiteral(
        "^([0-9]{1,2})/([0-9]{1,2})/([0-9]{4}|[0-9]{2})"
        "(?:\\s+([0-9]{1,2}):([0-9]{2})(?::([0-9]{2}))?)?$"));
    static const QRegularExpression iso(QStringLiteral(
        "^([0-9]{4})-([0-9]{1,2})-([0-9]{1,2})"
        "(?:[T ]([0-9]{1,2}):([0-9]{2})(?::([0-9]{2}))?)?$"));

    const QString getrimmt = text.trimmed();
    QRegularExpressionMatch treffer = tagZuerst.match(getrimmt);
    if (treffer.hasMatch()) {
        int jahr = treffer.captured(3).toInt();
        if (treffer.capturedLength(3) == 2)
            jahr += jahr < 30 ? 2000 : 1900;
        return gueltigesDatum(jahr, treffer.captured(2).toInt(), treffer.captured(1).toInt(),
                              treffer, 4);
    }
    treffer = iso.match(getrimmt);
    if (treffer.hasMatch()) {
        return gueltigesDatum(treffer.captured(1).toInt(), treffer.captured(2).toInt(),
                              treffer.captured(3).toInt(), treffer, 4);
    }
    return {};
}

} // namespace

QString LeseIni(const QString &sektion, const QString &schluessel, const QString &datei,
                const QString &standard)
{
    // One key: read up to its line only, without the index of all sections.
    const std::optional<QByteArray> inhalt = liesProfil(wirklicherPfad(datei));
    if (!inhalt)
        return standard;
    const std::optional<QString> wert = Profil::lies(*inhalt, sektion, schluessel);
    return (wert && !wert->isEmpty()) ? *wert : standard;
}

IniAbbild::IniAbbild(const QString &datei)
{
    if (std::optional<QByteArray> inhalt = liesProfil(wirklicherPfad(datei)))
        m_eintraege = std::make_shared<const Profil::Eintraege>(std::move(*inhalt));
}

QString IniAbbild::lies(const QString &sektion, const QString &schluessel, const QString &standard) const
{
    if (!m_eintraege)
        return standard;
    const std::optional<QString> wert = m_eintraege->finde(sektion, schluessel);
    return (wert && !wert->isEmpty()) ? *wert : standard;
}

qint32 SchreibeIni(const QString &wert, const QString &sektion, const QString &schluessel,
                   const QString &datei)
{
    const QString pfad = wirklicherPfad(datei);
    QByteArray alt;
    const bool vorhanden = QFileInfo::exists(pfad);
    if (vorhanden) {
        const std::optional<QByteArray> inhalt = liesProfil(pfad);
        if (!inhalt)
            return 0;
        alt = *inhalt;
    }
    const std::optional<QByteArray> neu = Profil::schreibe(alt, sektion, schluessel, wert);
    if (!neu)
        return 0;
    if (vorhanden && *neu == alt)
        return 1;
    ErsetzendeDatei ausgabe(pfad);
    if (!ausgabe.oeffne())
        return 0;
    if (!ausgabe.schreibe(*neu)) {
        ausgabe.brichAb();
        return 0;
    }
    return ausgabe.schliesseAb() ? 1 : 0;
}

bool DateiVorhanden(const QString &pfad)
{
    return !GefundenerPfad(pfad).isEmpty();
}

QString GefundenerPfad(const QString &pfad)
{
    if (pfad.isEmpty() || pfad.contains(u'*') || pfad.contains(u'?'))
        return {};
    const qsizetype schnitt = pfad.lastIndexOf(u'/');
    const QString name = pfad.mid(schnitt + 1);
    if (name.isEmpty() || name.startsWith(u'.'))
        return {};
    if (IstRegulaereDatei(pfad))
        return pfad;

    const QString ordner = pfad.left(schnitt + 1);
    QString gefunden;
    QDirIterator eintraege(ordner.isEmpty() ? QStringLiteral(".") : ordner, QDir::Files);
    while (eintraege.hasNext()) {
        eintraege.next();
        const QString kandidat = eintraege.fileName();
        // A symbolic link counts by what it points to: a link to a pipe, a
        // device or a folder never matches.
        if (kandidat.compare(name, Qt::CaseInsensitive) == 0
            && (gefunden.isEmpty() || kandidat < gefunden)
            && IstRegulaereDatei(eintraege.filePath()))
            gefunden = kandidat;
    }
    return gefunden.isEmpty() ? QString() : ordner + gefunden;
}

QString PfadBackslash(const QString &pfad, bool entfernen)
{
    if (pfad.isEmpty())
        return pfad;
    const bool endetMitTrenner = pfad.endsWith(u'/');
    if (entfernen)
        return endetMitTrenner ? pfad.chopped(1) : pfad;
    return endetMitTrenner ? pfad : pfad + u'/';
}

QString GibWindowsPfad()
{
    const QString systemOrdner = QStringLiteral("/etc");
    if (!QFileInfo(systemOrdner).isDir())
        return {};
    return PfadBackslash(systemOrdner, false);
}

QString GibTempPfad()
{
    const QString temp = QDir::tempPath();
    if (temp.isEmpty())
        return GibWindowsPfad();
    return PfadBackslash(temp, false);
}

bool SetzeFokus(QObject *steuerelement)
{
    // Through the control's properties and its setFocus() slot, so that the
    // shared routines need no toolkit; an object without them takes no focus.
    if (!steuerelement)
        return false;
    const QVariant aktiv = steuerelement->property("enabled");
    const QVariant sichtbar = steuerelement->property("visible");
    const QVariant politik = steuerelement->property("focusPolicy");
    if (!aktiv.isValid() || !sichtbar.isValid() || !politik.isValid())
        return false;
    if (!aktiv.toBool() || !sichtbar.toBool() || politik.toInt() == Qt::NoFocus)
        return false;
    return QMetaObject::invokeMethod(steuerelement, "setFocus", Qt::DirectConnection);
}

void SetzeDateiAttribut(const QString &pfad, qint16 attribute)
{
    const QString gefunden = GefundenerPfad(pfad);
    if (gefunden.isEmpty())
        return;
    constexpr qint16 NurLesen = 1;
    QFileDevice::Permissions rechte = QFile::permissions(gefunden);
    if (attribute & NurLesen) {
        rechte &= ~(QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup
                    | QFileDevice::WriteOther);
    } else {
        rechte |= QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    }
    QFile::setPermissions(gefunden, rechte);
}

QDate TextZuDatum(const QVariant &datumText, const QDate &standard)
{
    if (!datumText.isValid() || datumText.isNull())
        return QDate::currentDate();
    QDate datum;
    switch (datumText.typeId()) {
    case QMetaType::QDate:
        datum = datumText.toDate();
        break;
    case QMetaType::QDateTime:
        datum = datumText.toDateTime().date();
        break;
    default:
        datum = parseDatum(datumText.toString().replace(u'.', u'/'));
        break;
    }
    return datum.isValid() ? datum : standard;
}

QString TrenneEndung(QString &dateiName)
{
    dateiName = dateiName.trimmed().toUpper();
    for (qsizetype i = dateiName.size() - 1; i >= 1; --i) {
        if (dateiName[i] == u'.') {
            const QString endung = dateiName.mid(i + 1);
            dateiName.truncate(i);
            return endung;
        }
    }
    return {};
}

bool LoescheDatei(const QString &pfad, bool papierkorb, bool fragen)
{
    if (!papierkorb && !fragen) {
        if (pfad.isEmpty())
            return false;
        return QFile::remove(wirklicherPfad(pfad));
    }
    const QString datei = GefundenerPfad(pfad);
    if (datei.isEmpty())
        return false;
    if (fragen) {
        const QString name = QFileInfo(datei).fileName();
        const QString frage = papierkorb
            ? QStringLiteral("Soll die Datei \u201E%1\u201C wirklich in den Papierkorb verschoben werden?").arg(name)
            : QStringLiteral("Soll die Datei \u201E%1\u201C wirklich gel\u00F6scht werden?").arg(name);
        if (!dateiDialoge()->frage(frage))
            return false;
    }
    if (papierkorb)
        QFile::moveToTrash(datei);
    else
        QFile::remove(datei);
    return !DateiVorhanden(pfad);
}

bool KopiereDatei(const QString &quelle, const QString &ziel, bool melden, bool ueberShell,
                  bool fortschrittZeigen)
{
    bool ergebnis = false;
    std::optional<QString> fehler;  // the reason when the copy itself raised an error
    try {
        const QString gefunden = GefundenerPfad(quelle);
        if (!gefunden.isEmpty()) {
            const QString zielPfad = wirklicherPfad(ziel);
            QString grund;
            if (ueberShell) {
                std::unique_ptr<KopierFortschritt> fortschritt;
                const qint64 groesse = QFileInfo(gefunden).size();
                if (fortschrittZeigen && groesse >= FortschrittAbGroesse) {
                    fortschritt = dateiDialoge()->beginneKopie(
                        QStringLiteral("Kopiere \u201E%1\u201C \u2026").arg(QFileInfo(gefunden).fileName()),
                        groesse);
                }
                kopiere(gefunden, zielPfad, fortschritt.get(), &grund);
                ergebnis = DateiVorhanden(ziel);
            } else if (kopiere(gefunden, zielPfad, nullptr, &grund)) {
                ergebnis = true;
            } else {
                fehler = grund;
            }
        }
    } catch (const std::exception &ausnahme) {
        fehler = QString::fromUtf8(ausnahme.what());
    }
    if (fehler) {
        if (melden)
            dateiDialoge()->meldeFehler(QStringLiteral("*** Datei kopieren Fehler: ") + *fehler);
        return false;
    }
    if (melden && !ergebnis)
        dateiDialoge()->meldeFehler(QStringLiteral("*** Datei kopieren: "));
    return ergebnis;
}

} // namespace Library
