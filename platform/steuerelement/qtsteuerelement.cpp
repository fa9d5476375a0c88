// The Qt adapter of the host control interface: the collections' elements
// and the entry points. The controls themselves are in qtsteuerelement_p.h.

#include "platform/steuerelement/qtsteuerelement.h"
#include "platform/steuerelement/qtsteuerelement_p.h"

namespace Steuerelement {
namespace Qt {

// Controls counts from 0; Buttons and ColumnHeaders count from 1. Any index out of range, or a
// collection the control lacks, ends in Fehlt naming both the collection and the index.
Zeiger QtSteuerelement::Element(const QString &sammlung, int index) const
{
    QObject *o = objekt();
    if (ist(sammlung, "Parent")) {
        if (QWidget *form = eltern())
            return std::make_shared<QtSteuerelement>(form);
        // Only Parent fails with the collection's name alone.
        throw Fehlt(sammlung);
    }
    if (ist(sammlung, "Controls") && art() == Art::Formular) {
        QList<QObject *> liste;
        // The list is gathered again on each call, one walk of the object tree per element asked
        // for.
        sammle(o, liste);
        if (index >= 0 && index < liste.size())
            return std::make_shared<QtSteuerelement>(liste.at(index));
    } else if (ist(sammlung, "Buttons") && art() == Art::Werkzeugleiste) {
        const QList<QAction *> liste = knoepfe(static_cast<QToolBar *>(o));
        if (index >= 1 && index <= liste.size())
            return std::make_shared<QtSteuerelement>(liste.at(index - 1));
    } else if (ist(sammlung, "ColumnHeaders") && art() == Art::Spaltenkoepfe) {
        auto *ansicht = static_cast<QAbstractItemView *>(o);
        if (ansicht->model() && index >= 1 && index <= ansicht->model()->columnCount())
            return std::make_shared<QtSpaltenkopf>(ansicht, index - 1);
    }
    throw Fehlt(QStringLiteral("%1(%2)").arg(sammlung).arg(index));
}

} // namespace Qt

Zeiger FuerQObject(QObject *objekt)
{
    if (!objekt)
        return nullptr;
    return std::make_shared<Qt::QtSteuerelement>(objekt);
}

// The dynamic_cast gives null for controls of other adapters; objektOderNull gives null once the
// object is destroyed.
QObject *QObjectVon(const Steuerelement &steuerelement)
{
    if (auto *qt = dynamic_cast<const Qt::QtSteuerelement *>(&steuerelement))
        return qt->objektOderNull();
    return nullptr;
}

} // namespace Steuerelement
