// Notes of database files found sound by the open-time integrity check.

#include "platform/datenbank/pruefvermerk_p.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>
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
};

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

void lade()
{
    Vermerke &v = vermerke();
    if (v.geladen)
        return;
    v.geladen = true;
    const QString pfad = vermerkDatei();
    if (pfad.isEmpty())
        return;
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

QByteArray teil(const struct stat &info)
{
    return QByteArray::number(quint64(info.st_dev)) + ':' + QByteArray::number(quint64(info.st_ino)) + ':'
           + QByteArray::number(qint64(info.st_size)) + ':' + QByteArray::number(qint64(info.st_mtim.tv_sec)) + '.'
           + QByteArray::number(qint64(info.st_mtim.tv_nsec)) + ':' + QByteArray::number(qint64(info.st_ctim.tv_sec))
           + '.' + QByteArray::number(qint64(info.st_ctim.tv_nsec));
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
    lade();
    return vermerke().menge.contains(stand);
}

void merke(const QByteArray &stand)
{
    if (stand.isEmpty())
        return;
    lade();
    Vermerke &v = vermerke();
    if (v.menge.contains(stand))
        return;
    v.reihe << stand;
    v.menge.insert(stand);
    while (v.reihe.size() > Pruefvermerke)
        v.menge.remove(v.reihe.takeFirst());
    const QString pfad = vermerkDatei();
    if (pfad.isEmpty() || !QDir().mkpath(QFileInfo(pfad).path()))
        return;
    QSaveFile f(pfad);
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    for (const QByteArray &name : std::as_const(v.reihe))
        f.write(name + '\n');
    f.commit();
}

void setzeVermerkDatei(const QString &pfad)
{
    Vermerke &v = vermerke();
    v = Vermerke{};
    v.dateiBestimmt = true;
    v.datei = pfad;
}

} // namespace Datenbank::Pruefvermerk
