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

std::optional<QByteArray> LiesRegulaereDatei(const QString &pfad, qint64 maxGroesse)
{
    if (pfad.isEmpty() || maxGroesse < 0)
        return std::nullopt;
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    struct Schliesser {
        int fd;
        ~Schliesser() { ::close(fd); }
    } schliesser{fd};

    struct stat angaben {};
    if (::fstat(fd, &angaben) != 0 || !S_ISREG(angaben.st_mode) || angaben.st_size > maxGroesse)
        return std::nullopt;

    QByteArray inhalt;
    inhalt.reserve(qsizetype(angaben.st_size));
    char puffer[64 * 1024];
    while (true) {
        const ssize_t gelesen = ::read(fd, puffer, sizeof puffer);
        if (gelesen < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (gelesen == 0)
            break;
        if (inhalt.size() + gelesen > maxGroesse)
            return std::nullopt;
        inhalt.append(puffer, qsizetype(gelesen));
    }
    return inhalt;
}

} // namespace Library
