/*
 * Replaces a file's content, either through a QSaveFile beside the target or by rewriting the
 * target in place. oeffne first tries oeffneErsatz, which resolves a link through pruefeZiel,
 * opens the replacement and gives it the old file's owner, group and mode. Only if that fails and
 * the target is an existing regular file does oeffne truncate the target through a QFile. At most
 * one of m_ersatz and m_direkt is set. schreibe and schreibeVoraus use whichever is set, and
 * schliesseAb or brichAb ends the write and resets it.
 */
#include "common/dateischreiben.h"

#include <QFileInfo>

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace Library {
namespace {

// The new file beside the old one can take the old one's owner, group and mode.
bool ersatzBehaeltIdentitaet(int fd, const struct stat &alt)
{
    const uid_t ich = ::geteuid();
    // A writer other than root can keep the identity only of a file it owns; root can pass any
    // owner on.
    if (alt.st_uid != ich && ich != 0)
        return false;
    // The owner may hand a file only to a group of his own; root to any.
    if (::fchown(fd, ich == 0 ? alt.st_uid : uid_t(-1), alt.st_gid) != 0)
        return false;
    // The mode keeps the setuid, setgid and sticky bits (07777) and masks off the file type bits.
    if (::fchmod(fd, alt.st_mode & 07777) != 0)
        return false;
    // Reads the status back, because the system may quietly drop bits such as setgid instead of
    // failing. Only an exact match of owner, group and the 07777 bits counts.
    struct stat neu {};
    return ::fstat(fd, &neu) == 0 && neu.st_uid == alt.st_uid && neu.st_gid == alt.st_gid
        && (neu.st_mode & 07777) == (alt.st_mode & 07777);
}

} // namespace

ErsetzendeDatei::ErsetzendeDatei(const QString &pfad)
    : m_pfad(pfad)
{
}

ErsetzendeDatei::~ErsetzendeDatei()
{
    // Destroying the object before schliesseAb discards a pending replacement; a file rewritten in
    // place keeps what was written so far.
    brichAb();
}

bool ErsetzendeDatei::pruefeZiel(QString &zielPfad, bool &vorhanden, struct stat &alt)
{
    // The file that is written: a symbolic link's target.
    const QFileInfo info(m_pfad);
    // For a link, the canonical path names the file that is actually replaced, so the link itself
    // survives. For a dangling link the canonical path is empty, and the link path is then used.
    const QString ziel = info.isSymLink() ? info.canonicalFilePath() : m_pfad;
    vorhanden = !ziel.isEmpty() && ::stat(QFile::encodeName(ziel).constData(), &alt) == 0;
    // Refuses an existing folder, pipe or device; a missing target passes with vorhanden false.
    if (vorhanden && !S_ISREG(alt.st_mode)) {
        m_fehler = QStringLiteral("Keine gewöhnliche Datei: %1").arg(m_pfad);
        return false;
    }
    zielPfad = ziel.isEmpty() ? m_pfad : ziel;
    return true;
}

bool ErsetzendeDatei::oeffneErsatz()
{
    QString zielPfad;
    bool vorhanden = false;
    struct stat alt {};
    if (!pruefeZiel(zielPfad, vorhanden, alt))
        return false;
    m_ersatz = std::make_unique<QSaveFile>(zielPfad);
    if (m_ersatz->open(QIODevice::WriteOnly)) {
        // A new file has no identity to keep. An existing one must keep its owner, group and mode,
        // or the replacement is dropped.
        if (!vorhanden || ersatzBehaeltIdentitaet(m_ersatz->handle(), alt))
            return true;
        m_fehler = QStringLiteral("Die neue Datei kann Besitzer, Gruppe und Rechte nicht behalten: %1").arg(m_pfad);
        m_ersatz->cancelWriting();
        m_ersatz->commit();   // removes the new file; the old one stays
    } else {
        m_fehler = m_ersatz->errorString();
    }
    // Every failure leaves m_ersatz null, so oeffne can fall back to the in-place QFile.
    m_ersatz.reset();
    return false;
}

bool ErsetzendeDatei::oeffne()
{
    if (oeffneErsatz())
        return true;
    QString zielPfad;
    bool vorhanden = false;
    struct stat alt {};
    // The fallback only rewrites an existing regular file. For a missing target, the replacement's
    // error stays in m_fehler.
    if (!pruefeZiel(zielPfad, vorhanden, alt) || !vorhanden)
        return false;

    m_direkt = std::make_unique<QFile>(zielPfad);
    // Truncate cuts the old content at open, so from here on a failure leaves the file short.
    if (!m_direkt->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_fehler = m_direkt->errorString();
        m_direkt.reset();
        return false;
    }
    m_inPlatz = true;
    // Clears the replacement's error, because this way succeeded.
    m_fehler.clear();
    return true;
}

bool ErsetzendeDatei::schreibe(const char *daten, qint64 laenge)
{
    // Writes to whichever device is open; with neither open, returns false without setting an
    // error text.
    QFileDevice *geraet = m_ersatz ? static_cast<QFileDevice *>(m_ersatz.get()) : m_direkt.get();
    if (!geraet)
        return false;
    if (geraet->write(daten, laenge) != laenge) {
        m_fehler = geraet->errorString();
        return false;
    }
    return true;
}

void ErsetzendeDatei::schreibeVoraus()
{
    QFileDevice *geraet = m_ersatz ? static_cast<QFileDevice *>(m_ersatz.get()) : m_direkt.get();
    // The flush first moves Qt's buffer to the descriptor. sync_file_range with 0, 0 then only
    // starts writeback of the whole file and does not wait for it.
    if (!geraet || !geraet->flush())
        return;
#ifdef __linux__
    ::sync_file_range(geraet->handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
}

bool ErsetzendeDatei::schliesseAb()
{
    bool ok = false;
    if (m_ersatz) {
        // commit puts the complete replacement in the target's place; if it fails, the old file
        // stays.
        ok = m_ersatz->commit();
        if (!ok)
            m_fehler = m_ersatz->errorString();
        m_ersatz.reset();
    } else if (m_direkt) {
        // Success needs a flush with no device error, then an fsync so the content is on disk
        // before success is reported.
        ok = m_direkt->flush() && m_direkt->error() == QFileDevice::NoError;
        if (ok && ::fsync(m_direkt->handle()) != 0)
            ok = false;
        if (!ok)
            m_fehler = m_direkt->errorString();
        m_direkt->close();
        m_direkt.reset();
    }
    return ok;
}

void ErsetzendeDatei::brichAb()
{
    if (m_ersatz) {
        // cancelWriting makes the following commit discard the new file instead of putting it in
        // place.
        m_ersatz->cancelWriting();
        m_ersatz->commit();
        m_ersatz.reset();
    }
    if (m_direkt) {
        m_direkt->close();
        m_direkt.reset();
    }
}

} // namespace Library
