// The layout check of the form walk (see layoutpruefung_p.h).

#include "lexaro/translate/layoutpruefung_p.h"

#include "lexaro/store/bildschirm.h"
#include "lexaro/store/sprachdatei.h"
#include "lexaro/store/sprachdatei_p.h"
#include "lexaro/translate/formularlauf_p.h"
#include "platform/steuerelement/qtsteuerelement.h"
#include "platform/steuerelement/vermessung.h"

#include <QEvent>
#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>

namespace Lexaro {
namespace {

QSet<QString> &gemessen()
{
    static QSet<QString> menge;
    return menge;
}

QString merkname(const QString &form, int sprache)
{
    return form + QLatin1Char('\n') + QString::number(sprache);
}

// Into the store's connection when it learns; else, the store being a file
// opened only to read (learning off), through a connection of its own that
// waits for the write lock no longer than a lookup does.
void speichere(const QString &form, int sprache, const QList<Layoutbefund> &befunde)
{
    auto &db = sprachdateiZustand().dbSprache;
    if (!db)
        return;
    try {
        if (SprachdateiLernbar()) {
            SchreibeLayoutbefunde(*db, form, sprache, befunde);
        } else if (const QString pfad = db->Pfad(); QFileInfo(pfad).isFile()) {
            auto eigene = Datenbank::Datei::Oeffne(pfad);
            eigene->SetzeWartezeit(Wartezeit);
            SchreibeLayoutbefunde(*eigene, form, sprache, befunde);
            eigene->Close();
        }
    } catch (const std::exception &) {
        // A file that may only be read, or a busy one: the findings wait for the next run.
    }
}

// Measures its form once the form is shown and laid out, in the language of
// the walk that came last; lives as the form's child until then.
class Nachmessung final : public QObject
{
public:
    explicit Nachmessung(QWidget *form)
        : QObject(form)
        , m_form(form)
    {
        setObjectName(QStringLiteral("qt_lexaro_layoutpruefung"));
        form->installEventFilter(this);
    }

    void fuer(int sprache)
    {
        m_sprache = sprache;
        if (m_form->isVisible())
            QTimer::singleShot(0, this, [this] { miss(); });
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == m_form && e->type() == QEvent::Show)
            QTimer::singleShot(0, this, [this] { miss(); });
        return false;
    }

private:
    void miss()
    {
        if (!m_form || !m_form->isVisible())
            return;
        const QString name = m_form->objectName();
        if (!gemessen().contains(merkname(name, m_sprache))) {
            gemessen().insert(merkname(name, m_sprache));
            speichere(name, m_sprache, VermesseFormular(m_form, m_sprache));
        }
        m_form->removeEventFilter(this);
        deleteLater();
    }

    QPointer<QWidget> m_form;
    int m_sprache = 1;
};

} // namespace

QList<Layoutbefund> VermesseFormular(QObject *form, int sprache, QList<QRect> *orte)
{
    QList<Layoutbefund> befunde;
    if (!form)
        return befunde;
    const QString formName = form->objectName();
    auto pruefe = [&](Steuerelement::Steuerelement &c) {
        QObject *objekt = Steuerelement::QObjectVon(c);
        const QList<Steuerelement::Textmass> masse = Steuerelement::ZuBreiteTexte(objekt);
        if (masse.isEmpty())
            return;
        QString name;
        try {
            name = Formularlauf::GibSteuerelementName(c);
        } catch (const std::exception &) {
            return;
        }
        for (const Steuerelement::Textmass &m : masse) {
            QString id = name;
            if (m.teil == Steuerelement::Textmass::Registerkarte)
                id = BildschirmZeilenSchluessel(name, m.index, QString());
            else if (m.teil == Steuerelement::Textmass::Spaltenkopf)
                id = BildschirmZeilenSchluessel(name, m.index + 1, QString());   // columns count from 1
            befunde.append({formName, id, sprache, m.text, m.benoetigt, m.verfuegbar});
            if (orte && form->isWidgetType()) {
                auto *w = static_cast<QWidget *>(objekt);
                orte->append(w->isVisible() ? QRect(w->mapTo(static_cast<QWidget *>(form), QPoint(0, 0)), w->size())
                                            : QRect());
            }
        }
    };
    try {
        const Steuerelement::Zeiger f = Steuerelement::FuerQObject(form);
        f->JedesElementFalls(QStringLiteral("Controls"), [&](Steuerelement::Steuerelement &c) { pruefe(c); });
    } catch (const std::exception &) {
    }
    return befunde;
}

void PruefeLayout(QObject *form, int sprache) noexcept
{
    auto *w = qobject_cast<QWidget *>(form);
    if (!w || gemessen().contains(merkname(w->objectName(), sprache)))
        return;
    // The only child of that name is the one made here.
    auto *nachmessung = static_cast<Nachmessung *>(
        w->findChild<QObject *>(QStringLiteral("qt_lexaro_layoutpruefung"), Qt::FindDirectChildrenOnly));
    if (!nachmessung)
        nachmessung = new Nachmessung(w);
    nachmessung->fuer(sprache);
}

void VergissLayoutpruefungen() noexcept
{
    gemessen().clear();
}

} // namespace Lexaro
