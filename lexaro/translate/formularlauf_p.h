#pragma once
// The translation walk over host forms and controls: for each control its
// keys, the properties its type carries, the screen text lookup, the
// replacement rules and the write-back.

#include "lexaro/store/sprachdatei.h"
#include "platform/steuerelement/steuerelement.h"

#include <QDate>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>

namespace Lexaro {

// What the walk reads of the Spr object.
struct Laufeinstellungen {
    int code = 1;                                     // sCode
    bool lernen = false;                              // Aktualisieren
    bool tooltip = false;                             // the control's tool tip stands when no row gives one
    const AllgemeineBefehlsTabelle *befehle = nullptr;
    std::function<QString(const QString &)> ersetzen; // sErsetzen; none: texts stay
    QObject *spr = nullptr;                           // handed to date controls as SpracheDLL
    QString datumFormat;
    QString datumMonatFormat;
    QDate datumKeines;
};

class Formularlauf
{
public:
    explicit Formularlauf(Laufeinstellungen einstellungen);

    // Translates one control or form. Failures of the typed branches (a
    // missing property, a store error) are thrown; the generic branch skips
    // every access that fails.
    void UebersetzeSteuerelement(Steuerelement::Steuerelement &obj, const QString &allgText,
                                 const QString &gruppeName);

    // The general command lookup: a control whose upper-cased name holds
    // "COMMAND" takes the text of the first general command whose ID occurs
    // in that name (empty IDs never match); others are translated plainly.
    // Failures are thrown.
    void UebersetzeMitBefehl(Steuerelement::Steuerelement &obj);

    // The form and every control of its Controls; never throws (whatever a
    // host's getter or slot throws is swallowed; a form destroyed meanwhile
    // ends the walk). A control whose caption begins with "£" takes its own
    // row, not a general command. An object met twice (an action in a menu
    // and in a tool bar) is looked up, learned and written once, from the
    // row reached first, in the walk's order: a menu item's row (its own
    // name key) or the tool bar button's (the tool bar's key and the
    // button's Key).
    void Form(Steuerelement::Steuerelement &form) noexcept;

    // The title of list-view column `index` stored under (gruppe, name), or "???". Never learns.
    QString ListViewHeader(const QString &name, qint32 index, const QString &gruppe);

    // The group key: gruppeName when given, else the Name of the control's
    // Parent, else "XXX".
    static QString GibGruppe(const Steuerelement::Steuerelement &obj, const QString &gruppeName);
    // The name key: the upper-cased Name, with "(index)" for a member of a control array.
    static QString GibSteuerelementName(const Steuerelement::Steuerelement &obj);

private:
    QString ersetze(const QString &text) const;
    // The same as the public members, on what was read of the control
    // (taken over and changed as the texts are translated); `grossName`, when
    // given, is its Name in capitals.
    void uebersetze(Steuerelement::Steuerelement &obj, Steuerelement::Angaben &angaben, const QString &allgText,
                    const QString &gruppeName, const QString *grossName = nullptr);
    void mitBefehl(Steuerelement::Steuerelement &obj, Steuerelement::Angaben &angaben);
    void generisch(Steuerelement::Steuerelement &obj, const QString &gruppe, const QString &name);
    // During Form: false for a menu item or tool bar button met before in
    // this walk (notes it otherwise). Outside Form: always true.
    bool zumErstenMal(const Steuerelement::Steuerelement &obj);

    Laufeinstellungen m_e;
    // The room in which the keys of one control after another are made.
    QString m_grossName;
    QString m_schluessel;
    QSet<const void *> *m_erreicht = nullptr;   // during Form: the menu items and buttons met
};

} // namespace Lexaro
