#pragma once
// The replacement list of an auto-correction file, read once and kept until
// the file changes.

#include "autocorrect/ersetzung_p.h"
#include "autocorrect/listendatei_p.h"
#include "common/library.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

class QFileSystemWatcher;

namespace Lexaro::AutoKorrektur {

// The largest auto-correction file read, for the list, the options and the
// editor alike: the profile service's limit, so that no file gives
// replacements while its options read as off.
inline constexpr qint64 MaxListenGroesse = Library::MaxProfilGroesse;

// Logs once per call that the file `pfad` of `groesse` bytes is past
// MaxListenGroesse and is taken as a file without entries or options.
void MeldeZuGross(const QString &pfad, qint64 groesse);

// Tells every list of the process that files may have changed (the editor
// calls it after writing); each list then compares its file before the next word.
void MeldeGeaendert();

// The list of one file. A lookup costs a hash lookup; the file is read again
// only when it changed: a watcher on the file and the editor's notice
// (MeldeGeaendert) make it read the file before the next word; a watcher on
// its folder and, every 256 words, a comparison of size, modification time
// and identity tell it to look (the last catches what a watcher
// misses: no event loop, a network folder, the watch limit). A missing or unreadable file
// gives an empty list.
class ErsatzListe : public QObject, public Nachschlag
{
    Q_OBJECT
public:
    explicit ErsatzListe(QObject *parent = nullptr);
    ~ErsatzListe() override;

    // Chooses the file; an empty path gives an empty list.
    void setzeDatei(const QString &pfad);
    QString datei() const { return m_pfad; }

    // The replacement of the word (trimmed before the lookup), or an empty text.
    QString ersatz(const QString &wort) override;

    // How often the file was read, for tests.
    int ladungen() const { return m_ladungen; }

private:
    struct Stand {
        bool vorhanden = false;
        qint64 groesse = -1;
        qint64 geaendertNs = 0;
        quint64 knoten = 0;
        quint64 geraet = 0;
        bool operator==(const Stand &) const = default;
    };
    static Stand stand(const QString &pfad);
    void pruefe();
    void lade();
    void beobachte();

    QString m_pfad;
    QString m_gelesen;        // the real spelling of the file last read
    Stand m_stand;
    QHash<QString, QString> m_eintraege;
    QFileSystemWatcher *m_waechter = nullptr;
    bool m_veraltet = true;   // compare the file before the next word
    bool m_erzwingen = false; // read the file before the next word
    quint64 m_generation = 0;
    int m_ohnePruefung = 0;  // words still to look up before the next comparison
    int m_ladungen = 0;
};

} // namespace Lexaro::AutoKorrektur
