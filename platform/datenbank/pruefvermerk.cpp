// Notes of database files found sound by the open-time integrity check.

#include "platform/datenbank/pruefvermerk_p.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <cstdio>
#include <sys/stat.h>

namespace Datenbank::Pruefvermerk {
namespace {

// The most bytes of the note file that are read.
constexpr qint64 Lesegrenze = 64 * 1024;

struct Vermerke {
    bool dateiBestimmt = false;
    QString datei;
    bool geladen = false;
    QList<QByteArray> reihe;    // in the order noted, the newest last
    QSet<QByteArray> menge;
    bool offen = false;         // notes not yet written to the note file
    QByteArray dateiStand;      // the note file's state when last read or written
};

// Connections of several threads note their states.
QMutex &sperre()
{
    static QMutex m;
    return m;
}

Vermerke &vermerke()
{
    static Vermerke v;
    return v;
}

const QString &vermerkDatei()
{
    Vermerke &v = vermerke();
    if (!v.dateiBestimmt) {
        v.dateiBestimmt = true;
        const QString ordner = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        if (!ordner.isEmpty())
            v.datei = ordner + QStringLiteral("/tervani/gepruefte-datenbanken");
    }
    return v.datei;
}

QByteArray teil(const struct stat &info)
{
    return QByteArray::number(quint64(info.st_dev)) + ':' + QByteArray::number(quint64(info.st_ino)) + ':'
           + QByteArray::number(qint64(info.st_size)) + ':' + QByteArray::number(qint64(info.st_mtim.tv_sec)) + '.'
           + QByteArray::number(qint64(info.st_mtim.tv_nsec)) + ':' + QByteArray::number(qint64(info.st_ctim.tv_sec))
           + '.' + QByteArray::number(qint64(info.st_ctim.tv_nsec));
}

// The state of the note file as it was last read or written.
QByteArray notizStand(const QString &pfad)
{
    struct stat info {};
    return ::stat(QFile::encodeName(pfad).constData(), &info) == 0 ? teil(info) : QByteArray();
}

// Reads the note file once, and again (`erneut`) when another process has
// written it since: its notes join the process's own.
void lade(bool erneut = false)
{
    Vermerke &v = vermerke();
    if (v.geladen && !erneut)
        return;
    v.geladen = true;
    const QString pfad = vermerkDatei();
    if (pfad.isEmpty())
        return;
    const QByteArray dateiStand = notizStand(pfad);
    if (dateiStand.isEmpty() || dateiStand == v.dateiStand)
        return;
    v.dateiStand = dateiStand;
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QList<QByteArray> zeilen = f.read(Lesegrenze).split('\n');
    for (const QByteArray &zeile : zeilen) {
        const QByteArray name = zeile.trimmed();
        if (name.isEmpty() || name.size() > 200 || v.menge.contains(name))
            continue;
        v.reihe << name;
        v.menge.insert(name);
    }
    while (v.reihe.size() > Pruefvermerke)
        v.menge.remove(v.reihe.takeFirst());
}

// The part of a state's name that names the file itself ("d<device>:<inode>:").
QByteArray dateiTeil(const QByteArray &stand)
{
    const qsizetype erster = stand.indexOf(':');
    const qsizetype zweiter = erster < 0 ? -1 : stand.indexOf(':', erster + 1);
    return zweiter < 0 ? QByteArray() : stand.left(zweiter + 1);
}

// Writes every note to a new file renamed over the note file, without a sync.
void schreibe()
{
    Vermerke &v = vermerke();
    v.offen = false;
    const QString pfad = vermerkDatei();
    if (pfad.isEmpty() || !QDir().mkpath(QFileInfo(pfad).path()))
        return;
    QByteArray inhalt;
    for (const QByteArray &name : std::as_const(v.reihe))
        inhalt += name + '\n';
    QTemporaryFile neu(pfad + QStringLiteral(".XXXXXX"));
    if (!neu.open())
        return;
    neu.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (neu.write(inhalt) != inhalt.size() || !neu.flush())
        return;
    if (std::rename(QFile::encodeName(neu.fileName()).constData(), QFile::encodeName(pfad).constData()) == 0) {
        neu.setAutoRemove(false);
        v.dateiStand = notizStand(pfad);
    }
}

} // namespace

QByteArray stand(const QString &pfad)
{
    const QByteArray name = QFile::encodeName(pfad);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    QByteArray ergebnis = "d" + teil(info);
    // A log without frames (none, or an empty one just made by an open) adds nothing.
    struct stat log {};
    if (::stat((name + "-wal").constData(), &log) == 0 && log.st_size > 0)
        ergebnis += " w" + teil(log);
    return ergebnis;
}

bool geprueft(const QByteArray &stand)
{
    if (stand.isEmpty())
        return false;
    const QMutexLocker schutz(&sperre());
    lade();
    if (vermerke().menge.contains(stand))
        return true;
    lade(true);
    return vermerke().menge.contains(stand);
}

void merke(const QByteArray &stand, bool sofort)
{
    if (stand.isEmpty())
        return;
    const QMutexLocker schutz(&sperre());
    lade();
    Vermerke &v = vermerke();
    if (!v.menge.contains(stand)) {
        // An older state of the same file cannot come back (its status change time only grows).
        const QByteArray datei = dateiTeil(stand);
        if (!datei.isEmpty()) {
            for (qsizetype i = v.reihe.size() - 1; i >= 0; --i) {
                if (v.reihe.at(i).startsWith(datei))
                    v.menge.remove(v.reihe.takeAt(i));
            }
        }
        v.reihe << stand;
        v.menge.insert(stand);
        while (v.reihe.size() > Pruefvermerke)
            v.menge.remove(v.reihe.takeFirst());
        v.offen = true;
    }
    if (sofort && v.offen)
        schreibe();
}

void sichere()
{
    const QMutexLocker schutz(&sperre());
    if (vermerke().offen)
        schreibe();
}

void setzeVermerkDatei(const QString &pfad)
{
    const QMutexLocker schutz(&sperre());
    Vermerke &v = vermerke();
    v = Vermerke{};
    v.dateiBestimmt = true;
    v.datei = pfad;
}

} // namespace Datenbank::Pruefvermerk
