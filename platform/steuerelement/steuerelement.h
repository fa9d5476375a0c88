#pragma once
// The host control interface: a control or form of a host, reached by its type
// name and by property names, without knowing its class.
//
// Property names are those of the form walk: Caption, ToolTipText (ToolTip on
// controls that name it so), WhatsThisHelpID, HelpContextID, Text, SelStart,
// SelLength, Name, Index, BorderStyle, Tabs, Key, the list operations and the
// date settings (SpracheDLL, DatumFormat, DatumMonatFormat, DatumKeines).
// Indexed members take an index: TabCaption(i) for tabs 0..Tabs-1, ItemData(i)
// of list controls. Collections are counted and reached by element:
// Controls (every control and menu item of a form, from 0, in the form's
// order), Buttons and ColumnHeaders (from 1), Parent (element 0).
//
// Reading or writing a property the control lacks, reaching an element that
// does not exist and calling an operation the control does not offer throw
// Steuerelement::Fehlt, which the caller may catch. Reading Index throws for a
// control outside a control array. Writes take effect at once. A caller that
// expects a property or collection to be absent often (a walk over many
// controls) asks with LiesFalls/SchreibeFalls/ElementeFalls, which answer
// false instead of throwing.
//
// All objects belong to the user-interface thread.

#include "common/fehler.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>

namespace Steuerelement {

// Error numbers of the interface.
enum : int {
    UngueltigerAufruf = 5,      // an operation the control cannot do now (SetFocus on a hidden control)
    EigenschaftFehlt = 438,     // the control lacks the property, element or operation
};

// A property, element or operation the control lacks, or a control that no longer exists.
class Fehlt : public Tervani::Fehler
{
public:
    explicit Fehlt(const QString &was, int nummer = EigenschaftFehlt);
};

class Steuerelement;
using Zeiger = std::shared_ptr<Steuerelement>;

// The properties of a control that a form walk reads and writes for nearly
// every control, taken in one call each way (Steuerelement::LiesAngaben and
// SchreibeAngaben) instead of one call per property by name. The values are
// those Lies gives and Schreibe takes for the property of the same name.
struct Angaben {
    enum Teil : quint32 {
        Name = 1u << 0,
        Index = 1u << 1,
        Parent = 1u << 2,            // parentName holds the Name of the Parent
        Caption = 1u << 3,
        ToolTipText = 1u << 4,
        WhatsThisHelpID = 1u << 5,
        HelpContextID = 1u << 6,
        BorderStyle = 1u << 7,
    };
    quint32 teile = 0;               // the parts read: those the control has
    QString typName;                 // TypName(), always read
    bool formular = false;           // IstFormular(), always read
    QString name;
    qint64 index = 0;
    QString parentName;
    QString caption;
    QString toolTipText;
    qint32 whatsThisHelpID = 0;
    qint32 helpContextID = 0;
    qint32 borderStyle = 0;

    bool hat(Teil teil) const { return (teile & teil) != 0; }
};

class Steuerelement
{
public:
    virtual ~Steuerelement();

    // The control's type name, upper-cased ("COMMANDBUTTON", "LABEL", "FRAME", "MENU", ...).
    virtual QString TypName() const = 0;
    // True for a form of the host; for a combo box; for a list box.
    virtual bool IstFormular() const = 0;
    virtual bool IstKombinationsfeld() const = 0;
    virtual bool IstListenfeld() const = 0;

    // Reads or writes a property; throw Fehlt when the control lacks it.
    virtual QVariant Lies(const QString &eigenschaft) const = 0;
    virtual void Schreibe(const QString &eigenschaft, const QVariant &wert) = 0;
    // The same for a property the control may lack: false, and `wert` left
    // as it was, when it lacks it (or the control no longer exists). Other
    // failures (a value out of range) are thrown as by Lies and Schreibe.
    // The defaults call Lies and Schreibe and catch Fehlt of number
    // EigenschaftFehlt; an implementation overrides them to answer without
    // throwing.
    virtual bool LiesFalls(const QString &eigenschaft, QVariant &wert) const;
    virtual bool SchreibeFalls(const QString &eigenschaft, const QVariant &wert);
    // The same for an indexed property (TabCaption(i), ItemData(i)).
    virtual QVariant LiesIndex(const QString &eigenschaft, int index) const = 0;
    virtual void SchreibeIndex(const QString &eigenschaft, int index, const QVariant &wert) = 0;

    // The number of elements of a collection (Controls, Buttons, ColumnHeaders);
    // throws when the control has no such collection.
    virtual int Anzahl(const QString &sammlung) const = 0;
    // One element of a collection, or the Parent (index ignored); throws when
    // it does not exist.
    virtual Zeiger Element(const QString &sammlung, int index) const = 0;
    // Every element of a collection in order (Controls from 0, the others from 1).
    virtual QList<Zeiger> Elemente(const QString &sammlung) const;
    // The same for a collection the control may lack: false, and `elemente`
    // left as it was, when it has no such collection. The default calls
    // Elemente and catches Fehlt of number EigenschaftFehlt; an implementation
    // overrides it to answer without throwing.
    virtual bool ElementeFalls(const QString &sammlung, QList<Zeiger> &elemente) const;

    // Calls `tue` for every element of a collection in order, as Elemente
    // would list them (the list is taken before the first call); false, and
    // no call, when the control has no such collection. An element that
    // ceased to exist before its turn is passed over. The control handed to
    // `tue` may be valid only during the call. The writes SchreibeAngaben
    // makes on the controls handed to `tue` may be held back and made after
    // the calls for a few more elements, in order; all are made before
    // JedesElementFalls returns or throws, a control destroyed meanwhile is
    // passed over, and a write the control cannot take still fails at once.
    // The default asks ElementeFalls and holds nothing back.
    virtual bool JedesElementFalls(const QString &sammlung, const std::function<void(Steuerelement &)> &tue) const;

    // Reads the type name, the form test and every part of Angaben the
    // control has; a part it lacks, or whose reading fails, is left out of
    // `angaben.teile`. Throws Fehlt only when the control no longer exists.
    // The default asks LiesFalls and Element("Parent") part by part.
    virtual void LiesAngaben(Angaben &angaben) const;
    // Writes the parts named in `teile` (of Caption, ToolTipText,
    // WhatsThisHelpID and HelpContextID; others are ignored) in that order,
    // each as Schreibe would: the first that fails throws, and the parts after
    // it stay unwritten. The default calls Schreibe part by part.
    virtual void SchreibeAngaben(const Angaben &angaben, quint32 teile);

    // Runs an operation (Clear, AddItem(text), SetFocus); throws when the
    // control does not offer it or cannot do it now.
    virtual QVariant Rufe(const QString &operation, const QVariantList &argumente = {}) = 0;

    // The host object behind the control: the same for every control made
    // for that object (an action is one object in a menu and in a tool bar),
    // so that a walk tells an object it met before. The default is the
    // control itself; null for an object that no longer exists.
    virtual const void *Identitaet() const;
};

} // namespace Steuerelement
