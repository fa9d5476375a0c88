#include "platform/steuerelement/steuerelement.h"

namespace Steuerelement {

Fehlt::Fehlt(const QString &was, int nummer)
    : Tervani::Fehler(nummer, nummer == EigenschaftFehlt
                                  ? QStringLiteral("Objekt unterstützt diese Eigenschaft oder Methode nicht: %1").arg(was)
                                  : QStringLiteral("Unzulässiger Prozeduraufruf: %1").arg(was))
{
}

Steuerelement::~Steuerelement() = default;

} // namespace Steuerelement
