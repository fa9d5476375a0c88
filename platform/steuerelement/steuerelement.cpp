/*
 * Default implementations of the host control interface, built only on the pure virtual members
 * each host implements. The ...Falls variants turn a Fehlt of number EigenschaftFehlt from Lies,
 * Schreibe or Elemente into a false answer and rethrow every other exception, so a walk over many
 * controls can probe without catching. Elemente counts a collection with Anzahl and fetches each
 * element with Element, and JedesElementFalls builds on ElementeFalls. LiesAngaben and
 * SchreibeAngaben gather or write the common properties part by part through these same calls.
 */
#include "platform/steuerelement/steuerelement.h"

namespace Steuerelement {

// The number picks the message: EigenschaftFehlt gives the "does not support" text, any other
// number (UngueltigerAufruf among them) the "invalid procedure call" text, each followed by `was`.
Fehlt::Fehlt(const QString &was, int nummer)
    : Tervani::Fehler(nummer, nummer == EigenschaftFehlt
                                  ? QStringLiteral("Objekt unterstützt diese Eigenschaft oder Methode nicht: %1").arg(was)
                                  : QStringLiteral("Unzulässiger Prozeduraufruf: %1").arg(was))
{
}

Steuerelement::~Steuerelement() = default;

const void *Steuerelement::Identitaet() const
{
    // The control's own address: two controls made for one host object count as different unless
    // an implementation overrides this.
    return this;
}

bool Steuerelement::LiesFalls(const QString &eigenschaft, QVariant &wert) const
{
    try {
        wert = Lies(eigenschaft);
        return true;
    } catch (const Fehlt &f) {
        // Only the "lacks it" number means absent; a Fehlt of another number, and any other
        // exception type, still reaches the caller.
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
    // Controls is numbered from 0, every other collection from 1, compared without case: Buttons
    // with Anzahl 3 fetches elements 1, 2 and 3.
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

bool Steuerelement::JedesElementFalls(const QString &sammlung, const std::function<void(Steuerelement &)> &tue) const
{
    QList<Zeiger> elemente;
    if (!ElementeFalls(sammlung, elemente))
        return false;
    // The list is complete before the first call, so a `tue` that changes the collection does not
    // change which elements are visited.
    for (const Zeiger &element : elemente)
        tue(*element);
    return true;
}

void Steuerelement::LiesAngaben(Angaben &angaben) const
{
    angaben.typName = TypName();
    angaben.formular = IstFormular();
    // Reset so that bits from an earlier call on the same Angaben do not survive.
    angaben.teile = 0;
    // A part whose reading fails counts as missing: the walk treats both alike.
    auto lies = [&](const QString &eigenschaft, Angaben::Teil teil, auto &&nimm) {
        try {
            QVariant wert;
            if (LiesFalls(eigenschaft, wert)) {
                nimm(wert);
                angaben.teile |= teil;
            }
        } catch (...) {
            // A host's getter may throw anything.
        }
    };
    lies(QStringLiteral("Name"), Angaben::Name, [&](const QVariant &w) { angaben.name = w.toString(); });
    lies(QStringLiteral("Index"), Angaben::Index, [&](const QVariant &w) { angaben.index = w.toLongLong(); });
    lies(QStringLiteral("Caption"), Angaben::Caption, [&](const QVariant &w) { angaben.caption = w.toString(); });
    lies(QStringLiteral("ToolTipText"), Angaben::ToolTipText,
         [&](const QVariant &w) { angaben.toolTipText = w.toString(); });
    lies(QStringLiteral("WhatsThisHelpID"), Angaben::WhatsThisHelpID,
         [&](const QVariant &w) { angaben.whatsThisHelpID = w.toInt(); });
    lies(QStringLiteral("HelpContextID"), Angaben::HelpContextID,
         [&](const QVariant &w) { angaben.helpContextID = w.toInt(); });
    lies(QStringLiteral("BorderStyle"), Angaben::BorderStyle,
         [&](const QVariant &w) { angaben.borderStyle = w.toInt(); });
    // A null Parent, or a parent whose Name cannot be read, leaves the Parent bit clear and
    // parentName as it was.
    try {
        if (const Zeiger eltern = Element(QStringLiteral("Parent"), 0)) {
            angaben.parentName = eltern->Lies(QStringLiteral("Name")).toString();
            angaben.teile |= Angaben::Parent;
        }
    } catch (...) {
    }
}

void Steuerelement::SchreibeAngaben(const Angaben &angaben, quint32 teile)
{
    // Fixed order Caption, ToolTipText, WhatsThisHelpID, HelpContextID; a throwing Schreibe stops
    // the rest, and the bits Name, Index, Parent and BorderStyle are never acted on.
    if (teile & Angaben::Caption)
        Schreibe(QStringLiteral("Caption"), angaben.caption);
    if (teile & Angaben::ToolTipText)
        Schreibe(QStringLiteral("ToolTipText"), angaben.toolTipText);
    if (teile & Angaben::WhatsThisHelpID)
        Schreibe(QStringLiteral("WhatsThisHelpID"), angaben.whatsThisHelpID);
    if (teile & Angaben::HelpContextID)
        Schreibe(QStringLiteral("HelpContextID"), angaben.helpContextID);
}

} // namespace Steuerelement
