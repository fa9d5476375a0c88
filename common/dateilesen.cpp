/*
 * Reads a whole file from outside into memory under a size cap. LiesEingabedatei opens the path
 * without blocking and checks the kind and size on the open descriptor. It then reads in 64 KiB
 * blocks and reports the outcome, with errno, in a Lesung. LiesRegulaereDatei reduces that result
 * to the content or nothing. IstRegulaereDatei is a separate test by path that follows links.
 */
#include "common/dateilesen.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Library {

bool IstRegulaereDatei(const QString &pfad)
{
    if (pfad.isEmpty())
        return false;
    struct stat angaben {};
    return ::stat(QFile::encodeName(pfad).constData(), &angaben) == 0 && S_ISREG(angaben.st_mode);
}

Lesung LiesEingabedatei(const QString &pfad, qint64 maxGroesse)
{
    Lesung l;
    // An empty path or a negative cap is reported as missing with ENOENT, and the file system is
    // not touched.
    if (pfad.isEmpty() || maxGroesse < 0) {
        l.ausgang = Lesung::Fehlt;
        l.fehlernummer = ENOENT;
        return l;
    }
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        l.fehlernummer = errno;
        // Only ENOENT counts as missing; any other failure to open, such as EACCES, is Unlesbar
        // and keeps its errno.
        l.ausgang = l.fehlernummer == ENOENT ? Lesung::Fehlt : Lesung::Unlesbar;
        return l;
    }
    // Closes the descriptor on every return below, including the refusals after fstat.
    struct Schliesser {
        int fd;
        ~Schliesser() { ::close(fd); }
    } schliesser{fd};

    struct stat angaben {};
    if (::fstat(fd, &angaben) != 0 || !S_ISREG(angaben.st_mode)) {
        l.ausgang = Lesung::KeineGewoehnlicheDatei;
        return l;
    }
    if (angaben.st_size > maxGroesse) {
        l.ausgang = Lesung::ZuGross;
        return l;
    }

    QByteArray inhalt;
    inhalt.reserve(qsizetype(angaben.st_size));
    char puffer[64 * 1024];
    while (true) {
        const ssize_t gelesen = ::read(fd, puffer, sizeof puffer);
        if (gelesen < 0) {
            if (errno == EINTR)
                continue;
            l.fehlernummer = errno;
            l.ausgang = Lesung::Unlesbar;
            return l;
        }
        if (gelesen == 0)
            break;
        // The cap is checked against the bytes actually read, not the size from fstat, so a file
        // that grows after fstat is still refused. Example: a cap of 100 000 and a file that has
        // grown to 200 000 bytes. The second block gives 65 536 + 65 536 > 100 000, so it is
        // refused before it is appended.
        if (inhalt.size() + gelesen > maxGroesse) {
            l.ausgang = Lesung::ZuGross;
            return l;
        }
        inhalt.append(puffer, qsizetype(gelesen));
    }
    l.ausgang = Lesung::Gelesen;
    l.inhalt = std::move(inhalt);
    return l;
}

std::optional<QByteArray> LiesRegulaereDatei(const QString &pfad, qint64 maxGroesse)
{
    Lesung l = LiesEingabedatei(pfad, maxGroesse);
    if (l.ausgang != Lesung::Gelesen)
        return std::nullopt;
    return std::move(l.inhalt);
}

} // namespace Library
