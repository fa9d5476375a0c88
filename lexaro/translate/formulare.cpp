// Translating host forms and controls, and the language chooser.

#include "context/spr_p.h"

#include "common/fehler.h"
#include "lexaro/store/lerneinheit.h"
#include "lexaro/translate/formularlauf_p.h"
#include "lexaro/translate/layoutpruefung_p.h"
#include "platform/steuerelement/qtsteuerelement.h"

#include <QSignalBlocker>

namespace {

constexpr int ObjektFehlt = 91;   // "object variable not set"

Lexaro::Laufeinstellungen einstellungen(Spr *spr, const SprPrivate &d)
{
    Lexaro::Laufeinstellungen e;
    e.code = d.code;
    e.lernen = d.aktualisieren;
    e.tooltip = d.tooltip;
    e.befehle = &d.allgemeineBefehle;
    // Without rules every text stays as it is: the walk need not ask.
    if (!d.ersetzenRegeln.isEmpty())
        e.ersetzen = [spr](const QString &text) { return spr->sErsetzen(text); };
    e.spr = spr;
    e.datumFormat = d.datumFormat;
    e.datumMonatFormat = d.datumMonatFormat;
    e.datumKeines = d.datumKeines;
    return e;
}

Steuerelement::Zeiger steuerelement(QObject *obj)
{
    Steuerelement::Zeiger s = Steuerelement::FuerQObject(obj);
    if (!s)
        throw Tervani::Fehler(ObjektFehlt, QStringLiteral("Objektvariable nicht festgelegt"));
    return s;
}

} // namespace

bool Spr::sForm(QObject *vfrm)
{
    if (!vfrm)
        return true;
    bool bekannt = false;
    d->formen.removeIf([&](const QPointer<QObject> &f) {
        bekannt = bekannt || f == vfrm;
        return f.isNull();
    });
    if (!bekannt)
        d->formen << vfrm;
    const Lexaro::LernEinheit einheit;
    Lexaro::Formularlauf(einstellungen(this, *d)).Form(*Steuerelement::FuerQObject(vfrm));
    if (d->layoutpruefung)
        Lexaro::PruefeLayout(vfrm, d->code);
    return true;
}

bool Spr::sAll(QObject *obj)
{
    const auto s = steuerelement(obj);
    Lexaro::Formularlauf(einstellungen(this, *d)).UebersetzeMitBefehl(*s);
    return true;
}

bool Spr::sBez(QObject *obj, const QString &V_Name)
{
    const auto s = steuerelement(obj);
    Lexaro::Formularlauf(einstellungen(this, *d)).UebersetzeSteuerelement(*s, QString(), V_Name);
    return true;
}

QString Spr::sGibListViewHeader(const QString &V_Name, int V_Index, const QString &V_Gruppe)
{
    return Lexaro::Formularlauf(einstellungen(this, *d)).ListViewHeader(V_Name, V_Index, V_Gruppe);
}

// The list is filled with the control's signals held back: a host sees no
// selection change in the middle of the fill (Qt selects the first entry added
// to an empty combo box), only one at the end, from Qt itself, when the
// selected index differs from the one before the fill. Before any language
// is set no entry is selected.
QVariant Spr::sGibSprachCombo(QObject *Ctrl)
{
    const auto s = Steuerelement::FuerQObject(Ctrl);
    if (!s || !(s->IstKombinationsfeld() || s->IstListenfeld()))
        return QVariant();
    const QString ListIndex = QStringLiteral("ListIndex");
    const int gewaehlt = d->code;   // the names below may settle sCode; the choice is the one before
    const int vorher = s->Lies(ListIndex).toInt();
    int auswahl = -1;
    {
        const QSignalBlocker still(Ctrl);
        s->Rufe(QStringLiteral("Clear"));
        for (int code = 1; code <= 5; ++code) {
            s->Rufe(QStringLiteral("AddItem"), {sGibSpracheText(code)});
            const int neu = s->Lies(QStringLiteral("NewIndex")).toInt();
            s->SchreibeIndex(QStringLiteral("ItemData"), neu, code);
            if (code == gewaehlt)
                auswahl = neu;
        }
        // The selection as it was, so that the write below is one only for a change.
        s->Schreibe(ListIndex, vorher < s->Lies(QStringLiteral("ListCount")).toInt() ? vorher : -1);
    }
    // Not written when it stands (a combo box signals even a write of its own -1).
    if (s->Lies(ListIndex).toInt() != auswahl)
        s->Schreibe(ListIndex, auswahl);
    return QVariant();
}

int Spr::sAlleFormen()
{
    d->formen.removeIf([](const QPointer<QObject> &f) { return f.isNull(); });
    const QList<QPointer<QObject>> formen = d->formen;
    int anzahl = 0;
    for (const QPointer<QObject> &form : formen) {
        if (!form)
            continue;
        Lexaro::Formularlauf(einstellungen(this, *d)).Form(*Steuerelement::FuerQObject(form));
        if (d->layoutpruefung)
            Lexaro::PruefeLayout(form, d->code);
        ++anzahl;
    }
    return anzahl;
}
