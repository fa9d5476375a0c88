// The translation walk over host forms and controls.

#include "lexaro/translate/formularlauf_p.h"

#include "lexaro/store/bildschirm.h"

#include <QSet>

namespace Lexaro {
namespace {


const QString Caption = QStringLiteral("Caption");
const QString ToolTipText = QStringLiteral("ToolTipText");
const QString WhatsThisHelpID = QStringLiteral("WhatsThisHelpID");
const QString HelpContextID = QStringLiteral("HelpContextID");

// Runs one step of a walk whose failure is skipped.
template<typename F>
void versuche(F &&schritt) noexcept
{
    try {
        schritt();
    } catch (const std::exception &) {
    }
}

// Reads a property the control may lack: true and its value, or false when
// the control lacks it or reading it fails.
bool liesWennDa(const Steuerelement::Steuerelement &obj, const QString &eigenschaft, QVariant &wert) noexcept
{
    try {
        return obj.LiesFalls(eigenschaft, wert);
    } catch (const std::exception &) {
        return false;
    }
}

// Writes a property the control may lack: false when it lacks it or writing fails.
bool schreibeWennDa(Steuerelement::Steuerelement &obj, const QString &eigenschaft, const QVariant &wert) noexcept
{
    try {
        return obj.SchreibeFalls(eigenschaft, wert);
    } catch (const std::exception &) {
        return false;
    }
}

// The text in capitals. Names and type names are nearly always ASCII and
// often capitals already: those are not copied.
QString gross(const QString &text)
{
    bool klein = false;
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return text.toUpper();
        klein = klein || (c.unicode() >= u'a' && c.unicode() <= u'z');
    }
    if (!klein)
        return text;
    QString ergebnis = text;
    for (QChar &c : ergebnis) {
        if (c.unicode() >= u'a' && c.unicode() <= u'z')
            c = QChar(char16_t(c.unicode() - (u'a' - u'A')));
    }
    return ergebnis;
}

const QSet<QString> &knopfTypen()
{
    static const QSet<QString> t{QStringLiteral("COMMANDBUTTON"), QStringLiteral("LABEL"),
                                 QStringLiteral("CHECKBOX"), QStringLiteral("OPTIONBUTTON")};
    return t;
}

const QSet<QString> &feldTypen()
{
    static const QSet<QString> t{QStringLiteral("TEXTBOX"), QStringLiteral("COMBOBOX"), QStringLiteral("LISTBOX"),
                                 QStringLiteral("PICTUREBOX"), QStringLiteral("IMAGE")};
    return t;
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
    QString gruppe;
    versuche([&] { gruppe = obj.Element(QStringLiteral("Parent"), 0)->Lies(QStringLiteral("Name")).toString(); });
    return gruppe.isEmpty() ? QStringLiteral("XXX") : gruppe;
}

QString Formularlauf::GibSteuerelementName(const Steuerelement::Steuerelement &obj)
{
    QString name = gross(obj.Lies(QStringLiteral("Name")).toString());
    QVariant index;
    if (obj.LiesFalls(QStringLiteral("Index"), index))
        name += QStringLiteral("(%1)").arg(index.toLongLong());
    return name;
}

void Formularlauf::UebersetzeSteuerelement(Steuerelement::Steuerelement &obj, const QString &allgText,
                                           const QString &gruppeName)
{
    const QString typ = gross(obj.TypName());
    QString caption;
    QString tip;
    qint32 hilfe = 0;
    auto suche = [&](bool mitTooltip, const QString &gruppe, const QString &name) {
        SucheBildschirmText(m_e.code, m_e.lernen, mitTooltip, gruppe, name, caption, tip, hilfe);
    };
    // Common end of the button, field and frame branches.
    auto ende = [&] {
        obj.Schreibe(ToolTipText, ersetze(tip));
        obj.Schreibe(WhatsThisHelpID, hilfe);
    };

    if (knopfTypen().contains(typ)) {
        const QString gruppe = GibGruppe(obj, gruppeName);
        const QString name = GibSteuerelementName(obj);
        if (!allgText.isEmpty()) {
            tip = obj.Lies(ToolTipText).toString();
            hilfe = obj.Lies(WhatsThisHelpID).toInt();
            suche(m_e.tooltip, gruppe, name);
            caption = allgText;
        } else {
            caption = obj.Lies(Caption).toString();
            tip = obj.Lies(ToolTipText).toString();
            hilfe = obj.Lies(WhatsThisHelpID).toInt();
            suche(m_e.tooltip, gruppe, name);
        }
        obj.Schreibe(Caption, ersetze(caption));
        ende();
        return;
    }
    if (feldTypen().contains(typ)) {
        tip = obj.Lies(ToolTipText).toString();
        hilfe = obj.Lies(WhatsThisHelpID).toInt();
        suche(m_e.tooltip, GibGruppe(obj, gruppeName), GibSteuerelementName(obj));
        ende();
        return;
    }
    if (typ == QLatin1String("FRAME")) {
        tip = obj.Lies(ToolTipText).toString();
        hilfe = obj.Lies(WhatsThisHelpID).toInt();
        const QString gruppe = GibGruppe(obj, gruppeName);
        const QString name = GibSteuerelementName(obj);
        if (obj.Lies(QStringLiteral("BorderStyle")).toInt() == 1) {
            caption = obj.Lies(Caption).toString();
            suche(m_e.tooltip, gruppe, name);
            obj.Schreibe(Caption, caption);   // frames keep their caption out of the replacement rules
        } else {
            suche(m_e.tooltip, gruppe, name);
        }
        ende();
        return;
    }
    if (typ == QLatin1String("MENU")) {
        caption = obj.Lies(Caption).toString();
        if (caption == QLatin1String("-"))
            return;
        hilfe = obj.Lies(HelpContextID).toInt();
        suche(m_e.tooltip, GibGruppe(obj, gruppeName), GibSteuerelementName(obj));
        obj.Schreibe(Caption, ersetze(caption));
        obj.Schreibe(HelpContextID, hilfe);
        return;
    }
    if (obj.IstFormular()) {
        caption = obj.Lies(Caption).toString();
        hilfe = obj.Lies(HelpContextID).toInt();
        if (hilfe == 0)
            hilfe = 1;
        suche(false, obj.Lies(QStringLiteral("Name")).toString(), QStringLiteral("FormName"));
        obj.Schreibe(Caption, ersetze(caption));
        obj.Schreibe(HelpContextID, hilfe);
        return;
    }
    generisch(obj, GibGruppe(obj, gruppeName), GibSteuerelementName(obj));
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
    const QString name = gross(obj.Lies(QStringLiteral("Name")).toString());
    if (m_e.befehle && name.contains(QLatin1String("COMMAND"))) {
        for (qsizetype i = 1; i < m_e.befehle->size(); ++i) {
            const BefehlsZeile &zeile = m_e.befehle->at(i);
            if (zeile[0].isEmpty() || !name.contains(zeile[0]))
                continue;
            const QString text = m_e.code >= 1 && m_e.code <= 5 && !zeile[m_e.code].isEmpty() ? zeile[m_e.code] : zeile[1];
            UebersetzeSteuerelement(obj, text, QString());
            return;
        }
    }
    UebersetzeSteuerelement(obj, QString(), QString());
}

void Formularlauf::Form(Steuerelement::Steuerelement &form) noexcept
{
    versuche([&] { UebersetzeSteuerelement(form, QString(), QString()); });
    QList<Steuerelement::Zeiger> controls;
    versuche([&] { controls = form.Elemente(QStringLiteral("Controls")); });
    for (const auto &c : controls) {
        versuche([&] {
            QVariant caption;
            if (liesWennDa(*c, Caption, caption) && caption.toString().startsWith(QChar(0x00A3)))
                UebersetzeSteuerelement(*c, QString(), QString());
            else
                UebersetzeMitBefehl(*c);
        });
    }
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
