#include "common/dateidialoge.h"

namespace Library {
namespace {

class StilleDateiDialoge final : public DateiDialoge
{
public:
    bool frage(const QString &) override { return false; }
    void meldeFehler(const QString &) override {}
    std::unique_ptr<KopierFortschritt> beginneKopie(const QString &, qint64) override { return nullptr; }
};

// Plain pointers, constant-initialised: the platform may register its
// realisation from a static initialiser in any order.
DateiDialoge *g_installiert = nullptr;
DateiDialoge *g_standard = nullptr;

} // namespace

DateiDialoge *dateiDialoge()
{
    static StilleDateiDialoge still;
    if (g_installiert)
        return g_installiert;
    return g_standard ? g_standard : &still;
}

void setzeDateiDialoge(DateiDialoge *dienst)
{
    g_installiert = dienst;
}

void setzeStandardDateiDialoge(DateiDialoge *dienst)
{
    g_standard = dienst;
}

} // namespace Library
