#pragma once
// Small helpers of the form tests: files in a temporary folder, the rows of a
// table as text, the tool run as a program.

#include "platform/datenbank/datenbank.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTest>

namespace Hilfen {

inline QString schreibe(const QString &ordner, const QString &name, const QByteArray &inhalt)
{
    const QString pfad = QDir(ordner).filePath(name);
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly) || f.write(inhalt) != inhalt.size())
        qFatal("cannot write %s", qPrintable(pfad));
    return pfad;
}

// Every row of `tabelle`, each as its fields joined by '|', in key order.
inline QStringList zeilen(const QString &pfad, const QString &tabelle, const QString &ordnung = "Gruppe, ID")
{
    auto db = Datenbank::Datei::Oeffne(pfad, Datenbank::Datei::Zugriff::NurLesen);
    auto s = db->OpenSnapshot(QStringLiteral("SELECT * FROM \"%1\" ORDER BY %2").arg(tabelle, ordnung));
    QStringList liste;
    for (; !s->Eof(); s->MoveNext()) {
        QStringList felder;
        for (const QString &name : s->FeldNamen()) {
            const QVariant w = s->Fields(name).Wert();
            felder << (w.isNull() ? QStringLiteral("<NULL>") : w.toString());
        }
        liste << felder.join(QLatin1Char('|'));
    }
    return liste;
}

struct Lauf {
    int rueckgabe = -1;
    QString aus;
    QString fehler;
};

inline Lauf werkzeug(const QStringList &argumente)
{
    QProcess p;
    p.start(QStringLiteral(SPRACHDATEI_PROGRAMM), argumente);
    Lauf l;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        l.fehler = QStringLiteral("timed out");
        return l;
    }
    l.rueckgabe = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    l.aus = QString::fromUtf8(p.readAllStandardOutput());
    l.fehler = QString::fromUtf8(p.readAllStandardError());
    return l;
}

} // namespace Hilfen
