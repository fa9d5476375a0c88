// A QTranslator over the language file.

#include "uebersetzer/sprachdateiuebersetzer.h"

#include "context/spr_p.h"

#include "common/fehler.h"
#include "lexaro/store/sprachdatei.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QMutex>
#include <QPointer>
#include <QThread>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Lexaro {

namespace {

// Maps looked up by the caller's bytes without making a string of them.
struct TextHash {
    using is_transparent = void;
    // Hashes a string_view; together with is_transparent and std::equal_to<>, find() can take a
    // view of the caller's C string while the stored keys stay std::string.
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

// One answer for a source text under one disambiguation; a source text has several answers when it
// is asked for with different disambiguations.
struct Antwort {
    std::string unterscheidung;
    QString text;   // empty: the source itself
};

using NachQuelle = std::unordered_map<std::string, std::vector<Antwort>, TextHash, std::equal_to<>>;
using NachKontext = std::unordered_map<std::string, NachQuelle, TextHash, std::equal_to<>>;

} // namespace

class SprachdateiUebersetzerPrivate
{
public:
    // Looks up the context, then the source, then scans that source's answers for an exact
    // disambiguation match; a miss at any step gives nullptr. Callers hold sperre.
    const Antwort *finde(const char *kontext, const char *quelle, const char *unterscheidung) const
    {
        const auto k = gelesen.find(std::string_view(kontext));
        if (k == gelesen.end())
            return nullptr;
        const auto q = k->second.find(std::string_view(quelle));
        if (q == k->second.end())
            return nullptr;
        for (const Antwort &a : q->second)
            if (a.unterscheidung == unterscheidung)
                return &a;
        return nullptr;
    }

    QPointer<Spr> spr;
    QMetaObject::Connection wechsel;
    // Set from installTranslator's result and read by the language-change slot, so a translator
    // never installed stays out of the application when the language changes.
    bool installiert = false;

    // What the translator has read for `code`: context -> source -> answers
    // by disambiguation.
    mutable QMutex sperre;
    mutable NachKontext gelesen;
    // The language the answers in gelesen were read for; 0 after a reset, so the next translate on
    // the owning thread clears and refills the cache.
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
    // Without this, the previous Spr's language change would still re-install this translator.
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
    // Removing first lets an already installed translator be installed again, so Qt sends
    // LanguageChange once more.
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
    // The NUL separator keeps source "ab" with disambiguation "c" apart from "a" with "bc". The
    // key is "tr" plus the first 8 bytes of the SHA-1, as 16 hexadecimal digits.
    if (!unterscheidung.isEmpty())
        daten += '\0' + unterscheidung.toUtf8();
    return QStringLiteral("tr") + QString::fromLatin1(QCryptographicHash::hash(daten, QCryptographicHash::Sha1).toHex().left(16));
}

QString SprachdateiUebersetzer::translate(const char *context, const char *sourceText, const char *disambiguation,
                                          int) const
{
    // The QPointer reads null once the Spr is destroyed; nothing is then translated.
    Spr *spr = d->spr.data();
    if (!spr || !sourceText || !*sourceText)
        return QString();
    const char *kontext = context ? context : "";
    const char *unterscheidung = disambiguation ? disambiguation : "";

    // Off the owning thread only cached answers count. A miss returns an empty string, which Qt
    // takes as no translation, and nothing is added to the cache.
    if (QThread::currentThread() != thread()) {
        QMutexLocker sperre(&d->sperre);
        const Antwort *a = d->finde(kontext, sourceText, unterscheidung);
        return a ? a->text : QString();
    }

    int code = spr->sCode();
    // A code outside 1..5 is treated as German.
    if (code < 1 || code > 5)
        code = 1;
    {
        QMutexLocker sperre(&d->sperre);
        if (code != d->code) {
            d->gelesen.clear();
            d->code = code;
        }
        if (const Antwort *a = d->finde(kontext, sourceText, unterscheidung))
            return a->text;
    }

    const QString quelle = QString::fromUtf8(sourceText);
    const bool lernen = SprPrivate::von(spr)->aktualisieren;
    QString antwort;
    // German without learning never asks the store and answers empty, that is, the source. With
    // learning on, SucheText still runs so that a missing row is added.
    if (code != 1 || lernen) {
        QString text = quelle;
        try {
            SucheText(code, lernen, QString::fromUtf8(kontext), schluessel(quelle, QString::fromUtf8(unterscheidung)), text);
        } catch (const Tervani::Fehler &) {
            // A store that fails leaves the source; it is asked again next time.
            return QString();
        }
        // Only a translation that differs from the source is returned; an equal text stays empty,
        // so Qt shows the source.
        if (code != 1 && text != quelle)
            antwort = text;
    }
    QMutexLocker sperre(&d->sperre);
    // Every result, empty ones too, is cached, so the store is asked once per text, language and
    // installation.
    d->gelesen[kontext][sourceText].push_back(Antwort{unterscheidung, antwort});
    return antwort;
}

bool SprachdateiUebersetzer::isEmpty() const
{
    // Reports itself as never empty, so Qt keeps asking it even though no catalogue is loaded.
    return false;
}

} // namespace Lexaro
