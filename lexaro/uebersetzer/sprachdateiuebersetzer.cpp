// A QTranslator over the language file.

#include "uebersetzer/sprachdateiuebersetzer.h"

#include "context/spr_p.h"

#include "common/fehler.h"
#include "lexaro/store/sprachdatei.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QHash>
#include <QMutex>
#include <QPointer>
#include <QThread>

namespace Lexaro {

class SprachdateiUebersetzerPrivate
{
public:
    QPointer<Spr> spr;
    QMetaObject::Connection wechsel;
    bool installiert = false;

    // What the translator has read for `code`: key -> answer, an empty
    // answer standing for "the source itself".
    mutable QMutex sperre;
    mutable QHash<QString, QString> gelesen;
    mutable int code = 0;
};

SprachdateiUebersetzer::SprachdateiUebersetzer(Spr *spr, QObject *parent)
    : QTranslator(parent)
    , d(std::make_unique<SprachdateiUebersetzerPrivate>())
{
    setzeSpr(spr);
}

SprachdateiUebersetzer::~SprachdateiUebersetzer()
{
    entferne();
}

void SprachdateiUebersetzer::setzeSpr(QObject *objekt)
{
    if (d->wechsel)
        disconnect(d->wechsel);
    d->spr = qobject_cast<Spr *>(objekt);
    {
        QMutexLocker sperre(&d->sperre);
        d->gelesen.clear();
        d->code = 0;
    }
    if (!d->spr)
        return;
    // Re-installed when the Spr changes its language, so that Qt sends LanguageChange.
    d->wechsel = connect(d->spr, &Spr::spracheGeaendert, this, [this] {
        if (d->installiert)
            installiere();
    });
}

Spr *SprachdateiUebersetzer::spr() const
{
    return d->spr;
}

bool SprachdateiUebersetzer::installiere()
{
    {
        QMutexLocker sperre(&d->sperre);
        d->gelesen.clear();
        d->code = 0;
    }
    if (!QCoreApplication::instance())
        return false;
    if (d->installiert)
        QCoreApplication::removeTranslator(this);
    d->installiert = QCoreApplication::installTranslator(this);
    return d->installiert;
}

void SprachdateiUebersetzer::entferne()
{
    if (d->installiert && QCoreApplication::instance())
        QCoreApplication::removeTranslator(this);
    d->installiert = false;
}

QString SprachdateiUebersetzer::schluessel(const QString &quelle, const QString &unterscheidung)
{
    QByteArray daten = quelle.toUtf8();
    if (!unterscheidung.isEmpty())
        daten += '\0' + unterscheidung.toUtf8();
    return QStringLiteral("tr") + QString::fromLatin1(QCryptographicHash::hash(daten, QCryptographicHash::Sha1).toHex().left(16));
}

QString SprachdateiUebersetzer::translate(const char *context, const char *sourceText, const char *disambiguation,
                                          int) const
{
    Spr *spr = d->spr.data();
    if (!spr || !sourceText || !*sourceText)
        return QString();
    const QString kontext = QString::fromUtf8(context);
    const QString quelle = QString::fromUtf8(sourceText);
    const QString unterscheidung = QString::fromUtf8(disambiguation);
    QString merk = kontext;
    merk += QChar(0x1f);
    merk += quelle;
    if (!unterscheidung.isEmpty()) {
        merk += QChar(0x1f);
        merk += unterscheidung;
    }

    if (QThread::currentThread() != thread()) {
        QMutexLocker sperre(&d->sperre);
        return d->gelesen.value(merk);
    }

    int code = spr->sCode();
    if (code < 1 || code > 5)
        code = 1;
    {
        QMutexLocker sperre(&d->sperre);
        if (code != d->code) {
            d->gelesen.clear();
            d->code = code;
        }
        const auto it = d->gelesen.constFind(merk);
        if (it != d->gelesen.constEnd())
            return it.value();
    }

    const bool lernen = SprPrivate::von(spr)->aktualisieren;
    QString antwort;
    if (code != 1 || lernen) {
        QString text = quelle;
        try {
            SucheText(code, lernen, kontext, schluessel(quelle, unterscheidung), text);
        } catch (const Tervani::Fehler &) {
            // A store that fails leaves the source; it is asked again next time.
            return QString();
        }
        if (code != 1 && text != quelle)
            antwort = text;
    }
    QMutexLocker sperre(&d->sperre);
    d->gelesen.insert(merk, antwort);
    return antwort;
}

bool SprachdateiUebersetzer::isEmpty() const
{
    return false;
}

} // namespace Lexaro
