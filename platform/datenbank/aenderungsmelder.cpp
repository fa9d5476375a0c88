// The change signal of a store: file notifications confirmed by the file's
// data version, or the server's change channel.

#include "platform/datenbank/aenderungsmelder.h"

#include "platform/datenbank/datenbank_p.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>
#include <sqlite3.h>

namespace Datenbank {
namespace {

// The engine's data version of the file as the connection sees it now; -1
// when it cannot be read (the connection is busy in a statement, closed, ...).
qint64 datenVersion(sqlite3 *db)
{
    if (!db)
        return -1;
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA data_version", -1, &stmt, nullptr) != SQLITE_OK)
        return -1;
    qint64 version = -1;
    if (sqlite3_step(stmt) == SQLITE_ROW)
        version = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return version;
}

class DateiMelder final : public Aenderungsmelder
{
public:
    explicit DateiMelder(Datei &datei)
        : m_verbindung(VerbindungDer(datei))
        , m_pfad(QFileInfo(datei.Pfad()).absoluteFilePath())
        , m_version(datenVersion(datei.handle()))
    {
        m_sammeln.setSingleShot(true);
        m_sammeln.setInterval(MelderFrist);
        m_nachfrage.setSingleShot(true);
        m_nachfrage.setInterval(MelderNachfrist);
        connect(&m_sammeln, &QTimer::timeout, this, [this] { pruefe(true); });
        connect(&m_nachfrage, &QTimer::timeout, this, [this] { pruefe(false); });
        connect(&m_waechter, &QFileSystemWatcher::fileChanged, this, [this] { melde(); });
        // The folder is watched only to take up a log that was removed and made anew.
        connect(&m_waechter, &QFileSystemWatcher::directoryChanged, this, [this] {
            if (beobachte())
                melde();
        });
        m_waechter.addPath(QFileInfo(m_pfad).absolutePath());
        beobachte();
    }

    bool gueltig() const { return m_waechter.files().contains(m_pfad); }

private:
    // Watches the file and its log where they exist and are not yet watched;
    // true when a watch was added.
    bool beobachte()
    {
        bool neu = false;
        const QStringList beobachtet = m_waechter.files();
        for (const QString &pfad : {m_pfad, m_pfad + QStringLiteral("-wal")}) {
            if (!beobachtet.contains(pfad) && QFileInfo::exists(pfad))
                neu = m_waechter.addPath(pfad) || neu;
        }
        return neu;
    }

    void melde()
    {
        if (verstummt())
            return;
        beobachte();
        if (!m_sammeln.isActive())
            m_sammeln.start();
    }

    // Reads the data version; a change raises the signal. An unchanged
    // version after a notification is read once more a little later: the
    // log may have been written before the commit was published.
    void pruefe(bool nachMeldung)
    {
        if (verstummt())
            return;
        const std::shared_ptr<Verbindung> verbindung = m_verbindung.lock();
        const qint64 version = datenVersion(verbindung ? verbindung->db() : nullptr);
        if (version < 0 || version == m_version) {
            if (nachMeldung)
                m_nachfrage.start();
            return;
        }
        m_version = version;
        m_nachfrage.stop();
        Q_EMIT geaendert();
    }

    // True once the file's connection was closed or the file destroyed: the
    // melder then stops its timers and its watch and stays silent for good.
    bool verstummt()
    {
        const std::shared_ptr<Verbindung> verbindung = m_verbindung.lock();
        if (verbindung && verbindung->offen())
            return false;
        m_sammeln.stop();
        m_nachfrage.stop();
        m_waechter.disconnect(this);
        const QStringList pfade = m_waechter.files() + m_waechter.directories();
        if (!pfade.isEmpty())
            m_waechter.removePaths(pfade);
        return true;
    }

    // Held weakly: the melder may outlive its file and never keeps its
    // connection open; it asks through it only while the file has it open.
    std::weak_ptr<Verbindung> m_verbindung;
    QString m_pfad;
    qint64 m_version;
    QFileSystemWatcher m_waechter;
    QTimer m_sammeln;
    QTimer m_nachfrage;
};

} // namespace

Aenderungsmelder::~Aenderungsmelder() = default;

std::unique_ptr<Aenderungsmelder> Aenderungsmelder::Fuer(Datei &datei)
{
    if (!datei.IstOffen())
        return nullptr;
    if (!datei.handle())
        return nullptr;
    auto melder = std::make_unique<DateiMelder>(datei);
    if (!melder->gueltig())
        return nullptr;
    return melder;
}

} // namespace Datenbank
