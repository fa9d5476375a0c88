// The file routines' boxes on the message box service and a Qt progress
// dialog, registered as their standard when this folder is linked in.

#include "platform/dialoge/dateidialoge_p.h"

#include "common/dateidialoge.h"
#include "platform/dialoge/meldungsdienst.h"

#include <QApplication>
#include <QProgressDialog>

#include <optional>

namespace Dialoge {
namespace {

// The progress dialog appears only when the copy is expected to last longer.
constexpr int FortschrittNachMs = 500;
constexpr int Schritte = 1000;

class QtKopierFortschritt final : public Library::KopierFortschritt
{
public:
    QtKopierFortschritt(const QString &text, qint64 groesse)
        : m_groesse(groesse)
        , m_dialog(text, QStringLiteral("Abbrechen"), 0, Schritte)
    {
        m_dialog.setObjectName(QStringLiteral("Kopierfortschritt"));
        m_dialog.setWindowTitle(QStringLiteral("Fenmar"));
        m_dialog.setWindowModality(Qt::ApplicationModal);
        m_dialog.setMinimumDuration(FortschrittNachMs);
        m_dialog.setValue(0);
    }

    bool weiter(qint64 kopiert) override
    {
        const qint64 stand = m_groesse > 0 ? qBound(qint64(0), kopiert * Schritte / m_groesse, qint64(Schritte - 1)) : 0;
        m_dialog.setValue(int(stand));
        return !m_dialog.wasCanceled();
    }

private:
    qint64 m_groesse;
    QProgressDialog m_dialog;
};

class QtDateiDialoge final : public Library::DateiDialoge
{
public:
    QtDateiDialoge() { Library::setzeStandardDateiDialoge(this); }
    ~QtDateiDialoge() override { Library::setzeStandardDateiDialoge(nullptr); }

    bool frage(const QString &text) override
    {
        MeldungsAnfrage anfrage;
        anfrage.text = text;
        anfrage.stil = JaNein + Frage;
        return meldungsDienst()->zeigeMeldung(anfrage) == Ja;
    }

    void meldeFehler(const QString &text) override
    {
        MeldungsAnfrage anfrage;
        anfrage.text = text;
        anfrage.stil = NurOk + Kritisch;
        meldungsDienst()->zeigeMeldung(anfrage);
    }

    std::unique_ptr<Library::KopierFortschritt> beginneKopie(const QString &text, qint64 groesse) override
    {
        // A progress dialog needs a widget application.
        if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
            return nullptr;
        return std::make_unique<QtKopierFortschritt>(text, groesse);
    }
};

} // namespace

Library::DateiDialoge *qtDateiDialoge()
{
    static QtDateiDialoge dienst;
    return &dienst;
}

} // namespace Dialoge
