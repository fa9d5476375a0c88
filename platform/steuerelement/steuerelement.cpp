#include "platform/steuerelement/steuerelement.h"

namespace Steuerelement {

Fehlt::Fehlt(const QString &was, int nummer)
    : Tervani::Fehler(nummer, nummer == EigenschaftFehlt
                                  ? QStringLiteral("Objekt unterstützt diese Eigenschaft oder Methode nicht: %1").arg(was)
                                  : QStringLiteral("Unzulässiger Prozeduraufruf: %1").arg(was))
{
}

Steuerelement::~Steuerelement() = default;

bool Steuerelement::LiesFalls(const QString &eigenschaft, QVariant &wert) const
{
    try {
        wert = Lies(eigenschaft);
        return true;
    } catch (const Fehlt &f) {
        if (f.nummer() != EigenschaftFehlt)
            throw;
        return false;
    }
}

bool Steuerelement::SchreibeFalls(const QString &eigenschaft, const QVariant &wert)
{
    try {
        Schreibe(eigenschaft, wert);
        return true;
    } catch (const Fehlt &f) {
        if (f.nummer() != EigenschaftFehlt)
            throw;
        return false;
    }
}

QList<Zeiger> Steuerelement::Elemente(const QString &sammlung) const
{
    const int anzahl = Anzahl(sammlung);
    const int basis = sammlung.compare(QLatin1String("Controls"), Qt::CaseInsensitive) == 0 ? 0 : 1;
    QList<Zeiger> liste;
    liste.reserve(anzahl);
    for (int i = 0; i < anzahl; ++i)
        liste << Element(sammlung, basis + i);
    return liste;
}

bool Steuerelement::ElementeFalls(const QString &sammlung, QList<Zeiger> &elemente) const
{
    try {
        elemente = Elemente(sammlung);
        return true;
    } catch (const Fehlt &f) {
        if (f.nummer() != EigenschaftFehlt)
            throw;
        return false;
    }
}

} // namespace Steuerelement
