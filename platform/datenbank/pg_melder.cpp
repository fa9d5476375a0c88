// The change signal of a database on a server: the connection's socket is
// watched for notifications; a lost server is asked for again until it is back.

#include "platform/datenbank/aenderungsmelder.h"
#include "platform/datenbank/pg_verbindung_p.h"

#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

namespace Datenbank::Server {
namespace {

class ServerMelder final : public Datenbank::Aenderungsmelder
{
public:
    explicit ServerMelder(std::shared_ptr<PgVerbindung> v)
        : m_v(std::move(v))
    {
        m_wieder.setInterval(WiederholFrist);
        connect(&m_wieder, &QTimer::timeout, this, [this] {
            if (m_v->offen() && m_v->versucheVerbindung())
                m_wieder.stop();
            folge();
        });
        // Told from inside the connection's calls: handled later, from the event loop.
        QPointer<ServerMelder> selbst(this);
        m_v->beiAenderung = [selbst] {
            if (selbst && !selbst->m_geplant) {
                selbst->m_geplant = true;
                QMetaObject::invokeMethod(selbst.data(), [selbst] {
                    if (selbst) {
                        selbst->m_geplant = false;
                        selbst->folge();
                    }
                }, Qt::QueuedConnection);
            }
        };
        m_zuletzt = m_v->stand();
        folge();
    }
    ~ServerMelder() override { m_v->beiAenderung = nullptr; }

private:
    // Watches the socket of the connection now; a lost connection is tried
    // again every WiederholFrist. Raises the signal when the change count moved
    // while connected (a notification of another client, or a reconnect).
    void folge()
    {
        if (!m_v->offen())
            return;
        const int socket = m_v->socket();
        if (socket != m_socket) {
            // The notifier may be the one whose signal runs now.
            if (m_lesen) {
                m_lesen->setEnabled(false);
                m_lesen.release()->deleteLater();
            }
            m_socket = socket;
            if (socket >= 0) {
                m_lesen = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Read);
                connect(m_lesen.get(), &QSocketNotifier::activated, this, [this] { folge(); });
            }
        }
        if (socket < 0) {
            if (!m_wieder.isActive())
                m_wieder.start();
            return;
        }
        m_wieder.stop();
        const quint64 stand = m_v->stand();   // reads what arrived, without waiting
        if (m_v->socket() != socket) {
            folge();
            return;
        }
        if (stand != m_zuletzt) {
            m_zuletzt = stand;
            Q_EMIT geaendert();
        }
    }

    std::shared_ptr<PgVerbindung> m_v;
    std::unique_ptr<QSocketNotifier> m_lesen;
    int m_socket = -1;
    quint64 m_zuletzt = 0;
    QTimer m_wieder;
    bool m_geplant = false;
};

} // namespace

std::unique_ptr<Datenbank::Aenderungsmelder> Aenderungsmelder(Datei &datei)
{
    std::shared_ptr<PgVerbindung> v = VerbindungVon(datei);
    if (!v || !v->offen())
        return nullptr;
    return std::make_unique<ServerMelder>(std::move(v));
}

} // namespace Datenbank::Server
