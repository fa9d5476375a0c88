// The translation walk over host forms and controls.

#include "lexaro/translate/formularlauf_p.h"

#include "lexaro/store/bildschirm.h"

#include <algorithm>
#include <iterator>
#include <string_view>


namespace Lexaro {
namespace {


const QString Caption = QStringLiteral("Caption");
const QString ToolTipText = QStringLiteral("ToolTipText");
const QString WhatsThisHelpID = QStringLiteral("WhatsThisHelpID");

// Runs one step of a walk whose failure is skipped: whatever it throws (a
// host's getter or slot may throw anything) is swallowed, and the control
// is left as far as the step got.
template<typename F>
void versuche(F &&schritt) noexcept
{
    try {
        schritt();
    } catch (...) {
    }
}

// Reads a property the control may lack: true and its value, or false when
// the control lacks it or reading it fails in any way.
bool liesWennDa(const Steuerelement::Steuerelement &obj, const QString &eigenschaft, QVariant &wert) noexcept
{
    try {
        return obj.LiesFalls(eigenschaft, wert);
    } catch (...) {
        return false;
    }
}

// Writes a property the control may lack: false when it lacks it or writing fails in any way.
bool schreibeWennDa(Steuerelement::Steuerelement &obj, const QString &eigenschaft, const QVariant &wert) noexcept
{
    try {
        return obj.SchreibeFalls(eigenschaft, wert);
    } catch (...) {
        return false;
    }
}

bool istKleinAscii(char16_t c)
{
    return char16_t(c - u'a') < 26u;
}

// Puts `text` in capitals into `ziel`, in the room `ziel` already has when
// it holds its own: a walk makes the keys of all its controls without
// allocating for each. ASCII is folded here, other text by QString::toUpper.
void schreibeGross(const QString &text, QString &ziel)
{
    const char16_t *z = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype n = text.size();
    ziel.resize(n);
    char16_t *aus = reinterpret_cast<char16_t *>(ziel.data());
    char16_t oder = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = z[i];
        oder |= c;
        aus[i] = char16_t(c - (istKleinAscii(c) ? u'a' - u'A' : 0));
    }
    if (oder >= 0x80)
        ziel = text.toUpper();
}

// The text in capitals, as schreibeGross makes it. Names and type names are
// nearly always ASCII and often capitals already: those are not copied.
QString gross(const QString &text)
{
    const char16_t *z = reinterpret_cast<const char16_t *>(text.constData());
    char16_t oder = 0;
    bool klein = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        oder |= z[i];
        klein |= istKleinAscii(z[i]);
    }
    if (oder < 0x80 && !klein)
        return text;
    QString ergebnis;
    schreibeGross(text, ergebnis);
    return ergebnis;
}

// The branch of the walk a type name (in capitals) takes.
enum class Zweig { Knopf, Feld, Rahmen, Menue, Sonst };

Zweig zweigIn(const QString &typ)
{
    static constexpr std::pair<std::u16string_view, Zweig> zweige[] = {
        {u"COMMANDBUTTON", Zweig::Knopf}, {u"LABEL", Zweig::Knopf},      {u"CHECKBOX", Zweig::Knopf},
        {u"OPTIONBUTTON", Zweig::Knopf},  {u"TEXTBOX", Zweig::Feld},     {u"COMBOBOX", Zweig::Feld},
        {u"LISTBOX", Zweig::Feld},        {u"PICTUREBOX", Zweig::Feld},  {u"IMAGE", Zweig::Feld},
        {u"FRAME", Zweig::Rahmen},        {u"MENU", Zweig::Menue},
    };
    const std::u16string_view t(reinterpret_cast<const char16_t *>(typ.constData()), size_t(typ.size()));
    for (const auto &[name, zweig] : zweige) {
        if (t == name)
            return zweig;
    }
    return Zweig::Sonst;
}

// The branch of any type name. Type names come in capitals nearly always:
// only another one is put in capitals.
Zweig zweigVon(const QString &typ)
{
    const Zweig zweig = zweigIn(typ);
    if (zweig != Zweig::Sonst)
        return zweig;
    const QString inGross = gross(typ);
    return inGross.isSharedWith(typ) ? zweig : zweigIn(inGross);
}

// A part the branch needs: missing, it fails as reading the property would.
void verlange(const Steuerelement::Angaben &a, Steuerelement::Angaben::Teil teil, const char *eigenschaft)
{
    if (!a.hat(teil))
        throw Steuerelement::Fehlt(QString::fromLatin1(eigenschaft));
}

// The group key from what was read of the control (see GibGruppe).
const QString &gruppeAus(const Steuerelement::Angaben &a, const QString &gruppeName)
{
    static const QString ohneEltern = QStringLiteral("XXX");
    if (!gruppeName.isEmpty())
        return gruppeName;
    return a.hat(Steuerelement::Angaben::Parent) && !a.parentName.isEmpty() ? a.parentName : ohneEltern;
}

// The name key from what was read of the control (see GibSteuerelementName),
// given its Name in capitals: that text, or for a member of a control array
// the key made in `raum`. Throws Fehlt when the control has no Name.
const QString &nameAus(const Steuerelement::Angaben &a, const QString &grossName, QString &raum)
{
    verlange(a, Steuerelement::Angaben::Name, "Name");
    if (!a.hat(Steuerelement::Angaben::Index))
        return grossName;
    char16_t ziffern[24];
    char16_t *ende = ziffern + std::size(ziffern), *z = ende;
    quint64 betrag = a.index < 0 ? 0 - quint64(a.index) : quint64(a.index);
    *--z = u')';
    do {
        *--z = char16_t(u'0' + betrag % 10);
        betrag /= 10;
    } while (betrag);
    if (a.index < 0)
        *--z = u'-';
    *--z = u'(';
    const qsizetype n = grossName.size();
    raum.resize(n + (ende - z));
    char16_t *aus = reinterpret_cast<char16_t *>(raum.data());
    std::copy_n(reinterpret_cast<const char16_t *>(grossName.constData()), n, aus);
    std::copy(z, ende, aus + n);
    return raum;
}

} // namespace

Formularlauf::Formularlauf(Laufeinstellungen einstellungen)
    : m_e(std::move(einstellungen))
{
}

QString Formularlauf::ersetze(const QString &text) const
{
    return m_e.ersetzen ? m_e.ersetzen(text) : text;
}

QString Formularlauf::GibGruppe(const Steuerelement::Steuerelement &obj, const QString &gruppeName)
{
    if (!gruppeName.isEmpty())
        return gruppeName;
    Steuerelement::Angaben a;
    versuche([&] { obj.LiesAngaben(a); });
    return gruppeAus(a, gruppeName);
}

QString Formularlauf::GibSteuerelementName(const Steuerelement::Steuerelement &obj)
{
    Steuerelement::Angaben a;
    obj.LiesAngaben(a);
    verlange(a, Steuerelement::Angaben::Name, "Name");
    QString raum;
    return nameAus(a, gross(a.name), raum);
}

void Formularlauf::UebersetzeSteuerelement(Steuerelement::Steuerelement &obj, const QString &allgText,
                                           const QString &gruppeName)
{
    Steuerelement::Angaben a;
    obj.LiesAngaben(a);
    uebersetze(obj, a, allgText, gruppeName);
}

void Formularlauf::uebersetze(Steuerelement::Steuerelement &obj, Steuerelement::Angaben &a, const QString &allgText,
                              const QString &gruppeName, const QString *schonGross)
{
    using T = Steuerelement::Angaben;
    auto suche = [&](bool mitTooltip, const QString &gruppe, const QString &name, qint32 &hilfe) {
        SucheBildschirmText(m_e.code, m_e.lernen, mitTooltip, gruppe, name, a.caption, a.toolTipText, hilfe);
    };
    // The name key; throws as reading Name would when the control has none.
    auto name = [&]() -> const QString & {
        verlange(a, T::Name, "Name");
        if (!schonGross) {
            schreibeGross(a.name, m_grossName);
            schonGross = &m_grossName;
        }
        return nameAus(a, *schonGross, m_schluessel);
    };

    switch (zweigVon(a.typName)) {
    case Zweig::Knopf: {
        const QString &gruppe = gruppeAus(a, gruppeName);
        const QString &schluessel = name();
        if (allgText.isEmpty())
            verlange(a, T::Caption, "Caption");
        else
            a.caption.clear();   // the general command's text is not looked up
        verlange(a, T::ToolTipText, "ToolTipText");
        verlange(a, T::WhatsThisHelpID, "WhatsThisHelpID");
        suche(m_e.tooltip, gruppe, schluessel, a.whatsThisHelpID);
        a.caption = ersetze(allgText.isEmpty() ? a.caption : allgText);
        a.toolTipText = ersetze(a.toolTipText);
        obj.SchreibeAngaben(a, T::Caption | T::ToolTipText | T::WhatsThisHelpID);
        return;
    }
    case Zweig::Feld:
        verlange(a, T::ToolTipText, "ToolTipText");
        verlange(a, T::WhatsThisHelpID, "WhatsThisHelpID");
        a.caption.clear();   // fields are looked up by tool tip and help number only
        suche(m_e.tooltip, gruppeAus(a, gruppeName), name(), a.whatsThisHelpID);
        a.toolTipText = ersetze(a.toolTipText);
        obj.SchreibeAngaben(a, T::ToolTipText | T::WhatsThisHelpID);
        return;
    case Zweig::Rahmen: {
        verlange(a, T::ToolTipText, "ToolTipText");
        verlange(a, T::WhatsThisHelpID, "WhatsThisHelpID");
        const QString &gruppe = gruppeAus(a, gruppeName);
        const QString &schluessel = name();
        verlange(a, T::BorderStyle, "BorderStyle");
        quint32 schreiben = T::ToolTipText | T::WhatsThisHelpID;
        if (a.borderStyle == 1) {
            verlange(a, T::Caption, "Caption");
            schreiben |= T::Caption;   // frames keep their caption out of the replacement rules
        } else {
            a.caption.clear();
        }
        suche(m_e.tooltip, gruppe, schluessel, a.whatsThisHelpID);
        a.toolTipText = ersetze(a.toolTipText);
        obj.SchreibeAngaben(a, schreiben);
        return;
    }
    case Zweig::Menue:
        if (!zumErstenMal(obj))
            return;
        verlange(a, T::Caption, "Caption");
        if (a.caption == QLatin1String("-"))
            return;
        verlange(a, T::HelpContextID, "HelpContextID");
        a.toolTipText.clear();   // menus are looked up by caption and help number only
        suche(m_e.tooltip, gruppeAus(a, gruppeName), name(), a.helpContextID);
        a.caption = ersetze(a.caption);
        obj.SchreibeAngaben(a, T::Caption | T::HelpContextID);
        return;
    case Zweig::Sonst:
        break;
    }
    if (a.formular) {
        verlange(a, T::Caption, "Caption");
        verlange(a, T::HelpContextID, "HelpContextID");
        if (a.helpContextID == 0)
            a.helpContextID = 1;
        verlange(a, T::Name, "Name");
        a.toolTipText.clear();
        suche(false, a.name, QStringLiteral("FormName"), a.helpContextID);
        a.caption = ersetze(a.caption);
        obj.SchreibeAngaben(a, T::Caption | T::HelpContextID);
        return;
    }
    generisch(obj, gruppeAus(a, gruppeName), name());
}

void Formularlauf::generisch(Steuerelement::Steuerelement &obj, const QString &gruppe, const QString &name)
{
    QString caption;
    QString tip;
    qint32 hilfe = 0;
    bool tipHeisstToolTip = false;
    QVariant wert;
    if (liesWennDa(obj, Caption, wert))
        caption = wert.toString();
    if (liesWennDa(obj, ToolTipText, wert)) {
        tip = wert.toString();
    } else if (liesWennDa(obj, QStringLiteral("ToolTip"), wert)) {
        tip = wert.toString();
        tipHeisstToolTip = true;
    }
    if (liesWennDa(obj, WhatsThisHelpID, wert))
        hilfe = wert.toInt();
    versuche([&] { SucheBildschirmText(m_e.code, m_e.lernen, m_e.tooltip, gruppe, name, caption, tip, hilfe); });
    schreibeWennDa(obj, Caption, ersetze(caption));
    if (tipHeisstToolTip || !schreibeWennDa(obj, ToolTipText, ersetze(tip)))
        schreibeWennDa(obj, QStringLiteral("ToolTip"), ersetze(tip));
    schreibeWennDa(obj, WhatsThisHelpID, hilfe);

    // Tabs, from 0.
    int tabs = 0;
    if (liesWennDa(obj, QStringLiteral("Tabs"), wert))
        tabs = wert.toInt();
    for (int i = 0; i < tabs; ++i) {
        versuche([&] {
            QString text = obj.LiesIndex(QStringLiteral("TabCaption"), i).toString();
            QString leer;
            qint32 keine = 0;
            SucheBildschirmText(m_e.code, m_e.lernen, m_e.tooltip, gruppe, name + QStringLiteral("--%1--").arg(i),
                                text, leer, keine);
            obj.SchreibeIndex(QStringLiteral("TabCaption"), i, ersetze(text));
        });
    }

    // Tool bar buttons, keyed by their Key.
    QList<Steuerelement::Zeiger> knoepfe;
    versuche([&] { obj.ElementeFalls(QStringLiteral("Buttons"), knoepfe); });
    for (const auto &knopf : knoepfe) {
        if (!zumErstenMal(*knopf))
            continue;
        versuche([&] {
            QString text = knopf->Lies(Caption).toString();
            QString knopfTip = knopf->Lies(ToolTipText).toString();
            const QString key = knopf->Lies(QStringLiteral("Key")).toString();
            qint32 keine = 0;
            SucheBildschirmText(m_e.code, m_e.lernen, m_e.tooltip, gruppe, name, text, knopfTip, keine, -1, key);
            knopf->Schreibe(Caption, ersetze(text));
            knopf->Schreibe(ToolTipText, ersetze(knopfTip));
        });
    }

    // Column headers: always learned, and read from the file in German too.
    QList<Steuerelement::Zeiger> koepfe;
    versuche([&] { obj.ElementeFalls(QStringLiteral("ColumnHeaders"), koepfe); });
    for (const auto &kopf : koepfe) {
        versuche([&] {
            QString text = kopf->Lies(QStringLiteral("Text")).toString();
            const qint32 index = kopf->Lies(QStringLiteral("Index")).toInt();
            QString leer;
            qint32 keine = 0;
            SucheBildschirmText(m_e.code, true, m_e.tooltip, gruppe, name, text, leer, keine, index, QString(), true);
            kopf->Schreibe(QStringLiteral("Text"), ersetze(text));
        });
    }

    // Date settings, for controls that take them.
    schreibeWennDa(obj, QStringLiteral("SpracheDLL"), QVariant::fromValue(m_e.spr));
    schreibeWennDa(obj, QStringLiteral("DatumFormat"), m_e.datumFormat);
    schreibeWennDa(obj, QStringLiteral("DatumMonatFormat"), m_e.datumMonatFormat);
    schreibeWennDa(obj, QStringLiteral("DatumKeines"), m_e.datumKeines);
}

void Formularlauf::UebersetzeMitBefehl(Steuerelement::Steuerelement &obj)
{
    Steuerelement::Angaben a;
    obj.LiesAngaben(a);
    mitBefehl(obj, a);
}

void Formularlauf::mitBefehl(Steuerelement::Steuerelement &obj, Steuerelement::Angaben &a)
{
    verlange(a, Steuerelement::Angaben::Name, "Name");
    schreibeGross(a.name, m_grossName);
    const QString &name = m_grossName;
    if (m_e.befehle && std::u16string_view(reinterpret_cast<const char16_t *>(name.constData()), size_t(name.size()))
                               .find(u"COMMAND") != std::u16string_view::npos) {
        for (qsizetype i = 1; i < m_e.befehle->size(); ++i) {
            const BefehlsZeile &zeile = m_e.befehle->at(i);
            if (zeile[0].isEmpty() || !name.contains(zeile[0]))
                continue;
            const QString text = m_e.code >= 1 && m_e.code <= 5 && !zeile[m_e.code].isEmpty() ? zeile[m_e.code] : zeile[1];
            uebersetze(obj, a, text, QString(), &name);
            return;
        }
    }
    uebersetze(obj, a, QString(), QString(), &name);
}

bool Formularlauf::zumErstenMal(const Steuerelement::Steuerelement &obj)
{
    if (!m_erreicht)
        return true;
    const void *objekt = obj.Identitaet();
    if (m_erreicht->contains(objekt))
        return false;
    m_erreicht->insert(objekt);
    return true;
}

void Formularlauf::Form(Steuerelement::Steuerelement &form) noexcept
{
    QSet<const void *> erreicht;
    m_erreicht = &erreicht;
    struct Ende {
        QSet<const void *> *&erreicht;
        ~Ende() { erreicht = nullptr; }
    } ende{m_erreicht};
    versuche([&] { UebersetzeSteuerelement(form, QString(), QString()); });
    Steuerelement::Angaben a;
    versuche([&] {
        form.JedesElementFalls(QStringLiteral("Controls"), [&](Steuerelement::Steuerelement &c) {
            versuche([&] {
                c.LiesAngaben(a);
                if (a.hat(Steuerelement::Angaben::Caption) && a.caption.startsWith(QChar(0x00A3)))
                    uebersetze(c, a, QString(), QString());
                else
                    mitBefehl(c, a);
            });
        });
    });
}

QString Formularlauf::ListViewHeader(const QString &name, qint32 index, const QString &gruppe)
{
    QString caption = QStringLiteral("???");
    QString leer;
    qint32 keine = 0;
    SucheBildschirmText(m_e.code, false, false, gruppe, name, caption, leer, keine, index, QString(), true);
    return ersetze(caption);
}

} // namespace Lexaro
