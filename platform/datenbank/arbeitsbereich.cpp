// Workspaces and the security file that admits their users.

#include "platform/datenbank/datenbank_p.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Datenbank {
namespace {

// The name Standard() gives its workspace, which it opens for user "admin" without reading any
// security file.
const QString StandardName = QStringLiteral("#Default Workspace#");

// The lines of the security file as text: UTF-8 when valid, else Windows-1252.
// Only a regular file (a link is followed) of at most SicherheitsdateiGrenze
// bytes is read; a FIFO or a device is refused without reading from it, so
// nothing blocks or reads without end. Throws when the file is missing,
// unreadable, not regular or too large.
QStringList leseSicherheitsdatei(const QString &pfad)
{
    // Builds, but does not throw, the error for each failure below, so every message names the
    // path and carries the engine code that fits the cause.
    auto unlesbar = [&](const QString &grund, int code) {
        return Fehler(QStringLiteral("Die Sicherheitsdatei \"%1\" kann nicht gelesen werden: %2").arg(pfad, grund),
                      code);
    };
    // Nonblocking, so a FIFO without a writer returns at once; the type is then checked on this
    // descriptor, so the file checked is the file read.
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        throw unlesbar(QString::fromLocal8Bit(std::strerror(errno)), SQLITE_CANTOPEN);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw unlesbar(QStringLiteral("keine gewöhnliche Datei"), SQLITE_CANTOPEN);
    }
    QFile datei;
    // Once open, the QFile owns the descriptor and closes it when it goes out of scope, so the
    // throws after this line need no close.
    if (!datei.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw unlesbar(datei.errorString(), SQLITE_CANTOPEN);
    }
    // One byte past the limit is asked for: a file of exactly SicherheitsdateiGrenze bytes passes,
    // while any larger one yields limit + 1 bytes and is refused without reading the rest.
    const QByteArray roh = datei.read(SicherheitsdateiGrenze + 1);
    if (datei.error() != QFileDevice::NoError)
        throw unlesbar(datei.errorString(), SQLITE_IOERR);
    if (roh.size() > SicherheitsdateiGrenze)
        throw unlesbar(QStringLiteral("größer als %1 Bytes").arg(SicherheitsdateiGrenze), SQLITE_TOOBIG);
    // Stateless, so the whole buffer decodes in one call; any invalid sequence sets hasError and
    // the text is decoded again as Windows-1252, or as Latin-1 where that codec is missing.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(roh);
    if (utf8.hasError()) {
        QStringDecoder ansi("windows-1252");
        text = ansi.isValid() ? QString(ansi.decode(roh)) : QString::fromLatin1(roh);
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // "\r\n" is tried first, so a CRLF gives one break, not an extra empty line.
    return text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
}

// True when section [Benutzer] lists the user with that password.
bool benutzerZugelassen(const QStringList &zeilen, const QString &benutzer, const QString &passwort)
{
    bool imAbschnitt = false;
    for (const QString &roh : zeilen) {
        const QString zeile = roh.trimmed();
        if (zeile.isEmpty() || zeile.startsWith(QLatin1Char(';')))
            continue;
        if (zeile.startsWith(QLatin1Char('[')) && zeile.endsWith(QLatin1Char(']'))) {
            // Any other section header ends [Benutzer]; "[ benutzer ]" also opens it, since the
            // name is trimmed and compared ignoring case.
            imAbschnitt = zeile.mid(1, zeile.size() - 2).trimmed()
                              .compare(QLatin1String("Benutzer"), Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!imAbschnitt)
            continue;
        const qsizetype gleich = zeile.indexOf(QLatin1Char('='));
        const QString name = (gleich < 0 ? zeile : zeile.left(gleich)).trimmed();
        const QString wert = gleich < 0 ? QString() : zeile.mid(gleich + 1).trimmed();
        // The first matching name decides and later duplicates are ignored; the password is
        // compared exactly. A line without "=" admits that user only with an empty password.
        if (!name.isEmpty() && name.compare(benutzer.trimmed(), Qt::CaseInsensitive) == 0)
            return wert == passwort;
    }
    return false;
}

} // namespace

Arbeitsbereich::Arbeitsbereich(const QString &name, const QString &benutzer)
    : m_name(name)
    , m_benutzer(benutzer)
{
}

Arbeitsbereich::~Arbeitsbereich() = default;

std::unique_ptr<Arbeitsbereich> Arbeitsbereich::Standard()
{
    return std::unique_ptr<Arbeitsbereich>(new Arbeitsbereich(StandardName, QStringLiteral("admin")));
}

std::unique_ptr<Arbeitsbereich> Arbeitsbereich::CreateWorkspace(const QString &name,
                                                                const QString &benutzer,
                                                                const QString &passwort,
                                                                const QString &systemDB)
{
    // With no security file named, any user is admitted; a file that cannot be read throws its own
    // error rather than refusing the user.
    if (!systemDB.isEmpty()) {
        const QStringList zeilen = leseSicherheitsdatei(systemDB);
        if (benutzer.trimmed().isEmpty() || !benutzerZugelassen(zeilen, benutzer, passwort))
            throw Fehler(QStringLiteral("\"%1\" ist kein gültiger Benutzer oder das Kennwort ist falsch.")
                             .arg(benutzer),
                         SQLITE_AUTH);
    }
    return std::unique_ptr<Arbeitsbereich>(new Arbeitsbereich(name, benutzer));
}

// The workspace's user plays no part in opening the file.
std::unique_ptr<Datei> Arbeitsbereich::OpenDatabase(const QString &pfad, Datei::Zugriff zugriff) const
{
    return Datei::Oeffne(pfad, zugriff);
}

} // namespace Datenbank
