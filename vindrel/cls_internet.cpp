/*
 * Implements Cls_Internet as a thin front. Every setting and transfer call is forwarded to the
 * shared Uebertragung object reached through Uebertragung::instanz(), so a setting written through
 * any Cls_Internet object applies to all of them. Only the language object is kept per object, in
 * the private part. The setters clamp their values before storing them: time limits to at least 1
 * ms, the rate and the buffer limit to at least 0. Download and DownloadBuffer both go through one
 * Anzeigen call and differ only in passing a file name or the caller's list.
 */
#include "cls_internet.h"

#include "uebertragung_p.h"

#include <QPointer>

using Vindrel::Uebertragung;

class Cls_InternetPrivate
{
public:
    // A guarded pointer: it reads as null once the language object is destroyed, so pSpr never
    // hands out a dangling pointer.
    QPointer<QObject> spr;
};

Cls_Internet::Cls_Internet(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Cls_InternetPrivate>())
{
}

Cls_Internet::~Cls_Internet()
{
    // Exceptions must not leave a destructor, so any failure while closing is swallowed.
    try {
        Schliessen();
    } catch (...) {
    }
}

QObject *Cls_Internet::pSpr() const
{
    return d->spr;
}

void Cls_Internet::setPSpr(QObject *spr)
{
    d->spr = spr;
}

int Cls_Internet::pZeitlimitVerbinden() const
{
    return Uebertragung::instanz()->einstellungen.zeitlimitVerbinden;
}

void Cls_Internet::setPZeitlimitVerbinden(int ms)
{
    // For example, setPZeitlimitVerbinden(0) or a negative value stores 1.
    Uebertragung::instanz()->einstellungen.zeitlimitVerbinden = qMax(1, ms);
}

int Cls_Internet::pZeitlimitLeerlauf() const
{
    return Uebertragung::instanz()->einstellungen.zeitlimitLeerlauf;
}

void Cls_Internet::setPZeitlimitLeerlauf(int ms)
{
    Uebertragung::instanz()->einstellungen.zeitlimitLeerlauf = qMax(1, ms);
}

int Cls_Internet::pZeitlimitKopf() const
{
    return Uebertragung::instanz()->einstellungen.zeitlimitKopf;
}

void Cls_Internet::setPZeitlimitKopf(int ms)
{
    Uebertragung::instanz()->einstellungen.zeitlimitKopf = qMax(1, ms);
}

qint64 Cls_Internet::pMindestRate() const
{
    return Uebertragung::instanz()->einstellungen.mindestRate;
}

void Cls_Internet::setPMindestRate(qint64 bytesProSekunde)
{
    // Negative rates become 0; unlike the time limits, 0 itself is kept.
    Uebertragung::instanz()->einstellungen.mindestRate = qMax<qint64>(0, bytesProSekunde);
}

int Cls_Internet::pRatenFenster() const
{
    return Uebertragung::instanz()->einstellungen.ratenFenster;
}

void Cls_Internet::setPRatenFenster(int ms)
{
    Uebertragung::instanz()->einstellungen.ratenFenster = qMax(1, ms);
}

int Cls_Internet::pZeitlimitMail() const
{
    return Uebertragung::instanz()->einstellungen.zeitlimitMail;
}

void Cls_Internet::setPZeitlimitMail(int ms)
{
    Uebertragung::instanz()->einstellungen.zeitlimitMail = qMax(1, ms);
}

qint64 Cls_Internet::pPufferGrenze() const
{
    return Uebertragung::instanz()->einstellungen.pufferGrenze;
}

void Cls_Internet::setPPufferGrenze(qint64 bytes)
{
    Uebertragung::instanz()->einstellungen.pufferGrenze = qMax<qint64>(0, bytes);
}

bool Cls_Internet::Init(QObject *vSpr)
{
    d->spr = vSpr;
    return Uebertragung::instanz()->Init(this);
}

bool Cls_Internet::Download(const QString &V_URL, const QString &V_Datei, bool V_Unsichtbar)
{
    // Anzeigen takes a list in every call; for a file download its contents are thrown away.
    QStringList verworfen;
    const auto transfer = Uebertragung::instanz();
    return transfer->Anzeigen(V_URL, verworfen, V_Datei, V_Unsichtbar);
}

bool Cls_Internet::DownloadBuffer(const QString &V_URL, QStringList &V_Buffer, bool V_Unsichtbar)
{
    const auto transfer = Uebertragung::instanz();
    return transfer->Anzeigen(V_URL, V_Buffer, QString(), V_Unsichtbar);
}

bool Cls_Internet::SendAMail(const QString &V_fromMail, const QString &V_toMail, const QString &V_Betreff,
                             const QString &V_Text, const QString &V_Attachement, const QString &V_MailServer)
{
    const auto transfer = Uebertragung::instanz();
    return transfer->AnzeigenMail(V_fromMail, V_toMail, V_Betreff, V_Text, V_Attachement, V_MailServer);
}

QVariant Cls_Internet::Schliessen()
{
    // Only an existing transfer object is closed; none is made for it.
    if (const auto transfer = Uebertragung::instanz(false)) {
        try {
            transfer->Schliessen();
        } catch (...) {
        }
    }
    return QVariant();
}
