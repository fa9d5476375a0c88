// The replacement list: read with the profile rules, kept while the file stays the same.

#include "autocorrect/ersatzliste_p.h"

#include "common/library.h"
#include "common/profil_p.h"

#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLoggingCategory>

#include <atomic>

#include <sys/stat.h>

namespace Lexaro::AutoKorrektur {
namespace {

Q_LOGGING_CATEGORY(lcAutoKorrektur, "lexaro.autokorrektur")

// Without any notice the file is compared before every this many words (a
// comparison costs a system call, which is dear next to a hash lookup).
constexpr int PruefAbstandWoerter = 256;

std::atomic<quint64> generation{1};

// Speed: which units below U+0100 case folding leaves alone, looked up in a
// table instead of asking Qt's Unicode tables for each unit of every word
// typed. Most words of the languages of a host are Latin-1 throughout; the
// table keeps the key of such a word a scan of its units, which
// bench_autokorrektur (list lookup, at most 3 times a plain QHash lookup)
// pays for. Every other unit asks QChar.
class Gefaltet
{
public:
    Gefaltet()
    {
        for (char16_t c = 0; c < 0x100; ++c)
            m_bleibt[c] = QChar::toCaseFolded(char32_t(c)) == c;
    }
    bool bleibt(char16_t c) const
    {
        return c < 0x100 ? m_bleibt[c] : (!QChar::isSurrogate(c) && QChar::toCaseFolded(char32_t(c)) == c);
    }

private:
    bool m_bleibt[0x100];
};

// The key of a word: trimmed and case folded. A word that is so already
// (most words typed) is used as it is, without a copy.
QString name(const QString &wort)
{
    static const Gefaltet gefaltet;
    bool schonSo = !wort.isEmpty() && !wort.front().isSpace() && !wort.back().isSpace();
    for (qsizetype i = 0; schonSo && i < wort.size(); ++i)
        schonSo = gefaltet.bleibt(wort[i].unicode());
    return schonSo ? wort : wort.trimmed().toCaseFolded();
}

} // namespace

void MeldeZuGross(const QString &pfad, qint64 groesse)
{
    qCWarning(lcAutoKorrektur).noquote()
        << QStringLiteral("Autokorrekturdatei „%1“ hat %2 Bytes, mehr als die Grenze von %3 Bytes: "
                          "sie gilt als nicht lesbar (keine Ersetzungen, alle Optionen aus)")
               .arg(pfad)
               .arg(groesse)
               .arg(MaxListenGroesse);
}

void MeldeGeaendert()
{
    ++generation;
}

ErsatzListe::ErsatzListe(QObject *parent)
    : QObject(parent)
{
}

ErsatzListe::~ErsatzListe() = default;

void ErsatzListe::setzeDatei(const QString &pfad)
{
    if (pfad == m_pfad)
        return;
    m_pfad = pfad;
    m_veraltet = true;
    m_stand = Stand{};
    m_eintraege.clear();
    delete m_waechter;
    m_waechter = nullptr;
}

ErsatzListe::Stand ErsatzListe::stand(const QString &pfad)
{
    Stand s;
    if (pfad.isEmpty())
        return s;
    struct stat info {};
    if (::stat(QFile::encodeName(pfad).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return s;
    s.vorhanden = true;
    s.groesse = info.st_size;
    s.geaendertNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    s.knoten = quint64(info.st_ino);
    s.geraet = quint64(info.st_dev);
    return s;
}

QString ErsatzListe::ersatz(const QString &wort)
{
    pruefe();
    if (m_eintraege.isEmpty())
        return QString();
    return m_eintraege.value(name(wort));
}

void ErsatzListe::pruefe()
{
    const quint64 aktuell = generation.load(std::memory_order_relaxed);
    if (aktuell != m_generation) {
        m_generation = aktuell;
        m_erzwingen = true;
    }
    if (m_erzwingen)
        m_veraltet = true;
    if (!m_veraltet && m_ohnePruefung > 0) {
        --m_ohnePruefung;
        return;
    }
    m_veraltet = false;
    m_ohnePruefung = PruefAbstandWoerter;
    // The common case first: the file read last, under its exact name, unchanged.
    if (!m_erzwingen && m_ladungen > 0 && !m_gelesen.isEmpty() && m_gelesen == m_pfad
        && stand(m_gelesen) == m_stand)
        return;
    // The file as the profile service finds it: the exact path, else the name in another letter case.
    QString gefunden = m_pfad.isEmpty() ? QString() : Library::GefundenerPfad(m_pfad);
    const Stand neu = stand(gefunden);
    // A rewrite of the same size within the file system's time granularity
    // looks unchanged; a notice of the change itself reads the file regardless.
    if (!m_erzwingen && neu == m_stand && gefunden == m_gelesen && m_ladungen > 0)
        return;
    m_erzwingen = false;
    m_gelesen = gefunden;
    m_stand = neu;
    lade();
    beobachte();
}

void ErsatzListe::lade()
{
    ++m_ladungen;
    m_eintraege.clear();
    if (!m_stand.vorhanden)
        return;
    if (m_stand.groesse > MaxListenGroesse) {
        MeldeZuGross(m_gelesen, m_stand.groesse);
        return;
    }
    QFile datei(m_gelesen);
    if (!datei.open(QIODevice::ReadOnly))
        return;
    const QByteArray inhalt = datei.read(MaxListenGroesse + 1);
    if (datei.error() != QFileDevice::NoError)
        return;
    if (inhalt.size() > MaxListenGroesse) {
        MeldeZuGross(m_gelesen, inhalt.size());
        return;
    }
    m_eintraege = LeseErsatzliste(inhalt);
}

void ErsatzListe::beobachte()
{
    if (m_pfad.isEmpty())
        return;
    if (!m_waechter) {
        m_waechter = new QFileSystemWatcher(this);
        connect(m_waechter, &QFileSystemWatcher::fileChanged, this, [this] { m_erzwingen = true; });
        // Another file of the folder may have changed: only a comparison tells.
        connect(m_waechter, &QFileSystemWatcher::directoryChanged, this, [this] { m_veraltet = true; });
    }
    // A file replaced by renaming is a new file: watch it again, and its folder for its arrival.
    const QStringList alt = m_waechter->files();
    if (!alt.isEmpty())
        m_waechter->removePaths(alt);
    if (!m_gelesen.isEmpty())
        m_waechter->addPath(m_gelesen);
    const QString ordner = QFileInfo(m_pfad).absolutePath();
    if (!m_waechter->directories().contains(ordner) && QFileInfo(ordner).isDir())
        m_waechter->addPath(ordner);
}

} // namespace Lexaro::AutoKorrektur
