#include "cls_internet.h"

#include "frmdownload_p.h"

#include <QPointer>

using Vindrel::frmDownload;

class Cls_InternetPrivate
{
public:
    QPointer<QObject> spr;
};

Cls_Internet::Cls_Internet(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Cls_InternetPrivate>())
{
}

Cls_Internet::~Cls_Internet()
{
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
    return frmDownload::instanz()->zeitlimitVerbinden;
}

void Cls_Internet::setPZeitlimitVerbinden(int ms)
{
    frmDownload::instanz()->zeitlimitVerbinden = qMax(1, ms);
}

int Cls_Internet::pZeitlimitLeerlauf() const
{
    return frmDownload::instanz()->zeitlimitLeerlauf;
}

void Cls_Internet::setPZeitlimitLeerlauf(int ms)
{
    frmDownload::instanz()->zeitlimitLeerlauf = qMax(1, ms);
}

int Cls_Internet::pZeitlimitKopf() const
{
    return frmDownload::instanz()->zeitlimitKopf;
}

void Cls_Internet::setPZeitlimitKopf(int ms)
{
    frmDownload::instanz()->zeitlimitKopf = qMax(1, ms);
}

qint64 Cls_Internet::pMindestRate() const
{
    return frmDownload::instanz()->mindestRate;
}

void Cls_Internet::setPMindestRate(qint64 bytesProSekunde)
{
    frmDownload::instanz()->mindestRate = qMax<qint64>(0, bytesProSekunde);
}

int Cls_Internet::pRatenFenster() const
{
    return frmDownload::instanz()->ratenFenster;
}

void Cls_Internet::setPRatenFenster(int ms)
{
    frmDownload::instanz()->ratenFenster = qMax(1, ms);
}

int Cls_Internet::pZeitlimitMail() const
{
    return frmDownload::instanz()->zeitlimitMail;
}

void Cls_Internet::setPZeitlimitMail(int ms)
{
    frmDownload::instanz()->zeitlimitMail = qMax(1, ms);
}

qint64 Cls_Internet::pPufferGrenze() const
{
    return frmDownload::instanz()->pufferGrenze;
}

void Cls_Internet::setPPufferGrenze(qint64 bytes)
{
    frmDownload::instanz()->pufferGrenze = qMax<qint64>(0, bytes);
}

bool Cls_Internet::Init(QObject *vSpr)
{
    d->spr = vSpr;
    return frmDownload::instanz()->Init(this);
}

bool Cls_Internet::Download(const QString &V_URL, const QString &V_Datei, bool V_Unsichtbar)
{
    QStringList verworfen;
    const auto transfer = frmDownload::instanz();
    return transfer->Anzeigen(V_URL, verworfen, V_Datei, V_Unsichtbar);
}

bool Cls_Internet::DownloadBuffer(const QString &V_URL, QStringList &V_Buffer, bool V_Unsichtbar)
{
    const auto transfer = frmDownload::instanz();
    return transfer->Anzeigen(V_URL, V_Buffer, QString(), V_Unsichtbar);
}

bool Cls_Internet::SendAMail(const QString &V_fromMail, const QString &V_toMail, const QString &V_Betreff,
                             const QString &V_Text, const QString &V_Attachement, const QString &V_MailServer)
{
    const auto transfer = frmDownload::instanz();
    return transfer->AnzeigenMail(V_fromMail, V_toMail, V_Betreff, V_Text, V_Attachement, V_MailServer);
}

QVariant Cls_Internet::Schliessen()
{
    // Only an existing transfer object is closed; none is made for it.
    if (const auto transfer = frmDownload::instanz(false)) {
        try {
            transfer->Schliessen();
        } catch (...) {
        }
    }
    return QVariant();
}
