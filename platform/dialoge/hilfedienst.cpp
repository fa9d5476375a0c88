#include "platform/dialoge/hilfedienst.h"

#include "common/fehler.h"

namespace Dialoge {
namespace {

// First cut of the Qt Help service: refuses every request with a help error
// until the viewer is in place.
class QtHilfeDienst final : public HilfeDienst
{
public:
    void zeigeHilfe(const HilfeAnfrage &anfrage) override
    {
        throw Tervani::Fehler(Tervani::Hilfefehler,
                              QStringLiteral("Der Hilfebetrachter kann %1 nicht zeigen.").arg(anfrage.datei));
    }
};

HilfeDienst *g_dienst = nullptr;

} // namespace

HilfeDienst *hilfeDienst()
{
    static QtHilfeDienst standard;
    return g_dienst ? g_dienst : &standard;
}

void setzeHilfeDienst(HilfeDienst *dienst)
{
    g_dienst = dienst;
}

} // namespace Dialoge
