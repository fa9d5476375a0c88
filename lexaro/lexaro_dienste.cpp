// The host's services behind the library's own: each request of the library
// is handed to the host's service as a public request object.

#include "lexaro_dienste.h"

#include "common/fehler.h"
#include "platform/dialoge/hilfedienst.h"
#include "platform/dialoge/meldungsdienst.h"

#include <QMap>

#include <exception>

namespace Lexaro {

// Holds the fields of both request kinds; each aus overload fills only those of its kind, and the
// rest keep their defaults.
class MeldungsAnfragePrivate
{
public:
    bool eingabe = false;
    QString text;
    int stil = 0;
    QString titel;
    QString vorschlag;
    double xTwips = 0;
    double yTwips = 0;
    QString hilfeDatei;
    qint32 hilfeNr = 0;
    Dialoge::HilfeOeffner hilfe;
    QMap<int, QString> beschriftungen;

    // A message box: eingabe stays false, while vorschlag and the twip position stay empty and
    // zero.
    static MeldungsAnfrage aus(const Dialoge::MeldungsAnfrage &innen)
    {
        auto d = std::make_unique<MeldungsAnfragePrivate>();
        d->text = innen.text;
        d->stil = innen.stil;
        d->titel = innen.titel;
        d->hilfeDatei = innen.hilfeDatei;
        d->hilfeNr = innen.hilfeNr;
        d->hilfe = innen.hilfe;
        d->beschriftungen = innen.beschriftungen;
        return MeldungsAnfrage(std::move(d));
    }

    // An input box: its prompt becomes the text, and stil stays 0.
    static MeldungsAnfrage aus(const Dialoge::EingabeAnfrage &innen)
    {
        auto d = std::make_unique<MeldungsAnfragePrivate>();
        d->eingabe = true;
        d->text = innen.prompt;
        d->titel = innen.titel;
        d->vorschlag = innen.vorschlag;
        d->xTwips = innen.xTwips;
        d->yTwips = innen.yTwips;
        d->hilfeDatei = innen.hilfeDatei;
        d->hilfeNr = innen.hilfeNr;
        d->hilfe = innen.hilfe;
        d->beschriftungen = innen.beschriftungen;
        return MeldungsAnfrage(std::move(d));
    }
};

class HilfeAnfragePrivate
{
public:
    Dialoge::HilfeAnfrage innen;

    static HilfeAnfrage aus(const Dialoge::HilfeAnfrage &innen)
    {
        auto d = std::make_unique<HilfeAnfragePrivate>();
        d->innen = innen;
        return HilfeAnfrage(std::move(d));
    }
};

MeldungsAnfrage::MeldungsAnfrage(std::unique_ptr<MeldungsAnfragePrivate> d) : d(std::move(d)) {}
MeldungsAnfrage::~MeldungsAnfrage() = default;
// Copying clones the private state, so two requests never share it; andere must still hold its d.
MeldungsAnfrage::MeldungsAnfrage(const MeldungsAnfrage &andere)
    : d(std::make_unique<MeldungsAnfragePrivate>(*andere.d))
{
}
// Assigns into the existing private state rather than replacing it, so both d pointers must be
// non-null.
MeldungsAnfrage &MeldungsAnfrage::operator=(const MeldungsAnfrage &andere)
{
    *d = *andere.d;
    return *this;
}

bool MeldungsAnfrage::istEingabe() const { return d->eingabe; }
QString MeldungsAnfrage::text() const { return d->text; }
int MeldungsAnfrage::stil() const { return d->stil; }
QString MeldungsAnfrage::titel() const { return d->titel; }
QString MeldungsAnfrage::vorschlag() const { return d->vorschlag; }
double MeldungsAnfrage::xTwips() const { return d->xTwips; }
double MeldungsAnfrage::yTwips() const { return d->yTwips; }
QString MeldungsAnfrage::hilfeDatei() const { return d->hilfeDatei; }
qint32 MeldungsAnfrage::hilfeNr() const { return d->hilfeNr; }
// An answer without a caption gives an empty text, which the header tells a host to read as the
// box's own caption.
QString MeldungsAnfrage::schaltflaechenText(int antwort) const { return d->beschriftungen.value(antwort); }

void MeldungsAnfrage::zeigeHilfe() const
{
    // Without a help opener in the inner request, the call does nothing.
    if (!d->hilfe)
        return;
    // Errors of the opener derived from std::exception are swallowed, so the open box that calls
    // this keeps running.
    try {
        d->hilfe(d->hilfeDatei, d->hilfeNr);
    } catch (const std::exception &) {
    }
}

HilfeAnfrage::HilfeAnfrage(std::unique_ptr<HilfeAnfragePrivate> d) : d(std::move(d)) {}
HilfeAnfrage::~HilfeAnfrage() = default;
HilfeAnfrage::HilfeAnfrage(const HilfeAnfrage &andere) : d(std::make_unique<HilfeAnfragePrivate>(*andere.d)) {}
HilfeAnfrage &HilfeAnfrage::operator=(const HilfeAnfrage &andere)
{
    *d = *andere.d;
    return *this;
}

QString HilfeAnfrage::datei() const { return d->innen.datei; }
int HilfeAnfrage::befehl() const { return d->innen.befehl; }
std::optional<qint32> HilfeAnfrage::kontext() const { return d->innen.kontext; }
std::optional<QString> HilfeAnfrage::stichwort() const { return d->innen.stichwort; }
QString HilfeAnfrage::beschriftung(const QString &name) const { return d->innen.beschriftungen.value(name); }

MeldungsDienst::~MeldungsDienst() = default;
HilfeDienst::~HilfeDienst() = default;

namespace {

// The library's boxes through the host's service.
class MeldungsBruecke final : public Dialoge::MeldungsDienst
{
public:
    // Set by setzeMeldungsDienst; the bridge is handed to Dialoge only while this is non-null.
    Lexaro::MeldungsDienst *host = nullptr;
    int zeigeMeldung(const Dialoge::MeldungsAnfrage &anfrage) override
    {
        // Wraps the library's request in the public class and returns the host's answer unchanged.
        return host->zeigeMeldung(MeldungsAnfragePrivate::aus(anfrage));
    }
    std::optional<QString> zeigeEingabe(const Dialoge::EingabeAnfrage &anfrage) override
    {
        return host->zeigeEingabe(MeldungsAnfragePrivate::aus(anfrage));
    }
};

class HilfeBruecke final : public Dialoge::HilfeDienst
{
public:
    Lexaro::HilfeDienst *host = nullptr;
    void zeigeHilfe(const Dialoge::HilfeAnfrage &anfrage) override
    {
        host->zeigeHilfe(HilfeAnfragePrivate::aus(anfrage));
    }
};

// One bridge per service for the whole process; installing another host only swaps its host
// pointer.
MeldungsBruecke g_meldungen;
HilfeBruecke g_hilfe;

} // namespace

void setzeMeldungsDienst(MeldungsDienst *dienst)
{
    // The host is stored before the bridge is installed; null hands null to Dialoge, which the
    // header describes as a return to the library's own boxes.
    g_meldungen.host = dienst;
    Dialoge::setzeMeldungsDienst(dienst ? &g_meldungen : nullptr);
}

void setzeHilfeDienst(HilfeDienst *dienst)
{
    g_hilfe.host = dienst;
    Dialoge::setzeHilfeDienst(dienst ? &g_hilfe : nullptr);
}

} // namespace Lexaro

// Unmangled C entry point, so a host that loads the library at run time can resolve it by name; it
// only forwards.
void lexaro_setze_meldungsdienst(Lexaro::MeldungsDienst *dienst)
{
    Lexaro::setzeMeldungsDienst(dienst);
}

void lexaro_setze_hilfedienst(Lexaro::HilfeDienst *dienst)
{
    Lexaro::setzeHilfeDienst(dienst);
}
