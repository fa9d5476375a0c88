#pragma once
// The one table that maps Qt classes to the control types of the form walk
// and Qt properties to the walk's property names.

#include <QString>

class QObject;
struct QMetaObject;

namespace Steuerelement::Qt {

// What the adapter does beyond reading and writing the mapped properties.
enum class Art {
    Formular,          // a window: Caption is the window title, HelpContextID
    Menue,             // a menu: Caption is its title
    Aktion,            // an action: Caption (a separator reads "-"), Key is its objectName
    Knopf,             // buttons, check boxes, option buttons
    Beschriftung,      // labels and pictures
    Textfeld,          // Text, SelStart, SelLength
    Kombinationsfeld,  // list operations on a combo box
    Listenfeld,        // list operations on a list widget
    Liste,             // a list view without list operations
    Rahmen,            // a group box: BorderStyle 1, flat or not (Qt draws its title either way;
                       // 0 stands for a frame whose caption is not shown, which a group box never is)
    Registerkarten,    // Tabs, TabCaption(i)
    Werkzeugleiste,    // Buttons: its actions, from 1
    Spaltenkoepfe,     // ColumnHeaders: the model's horizontal header, from 1
    Datum,             // takes the date settings; DatumFormat becomes the display format
    Sonstiges,         // Caption from a "text" or "title" property the class may have
};

// Direct calls that read and write a caption property a Qt class declares,
// without the meta-object (bench_form pays for it: buttons, labels and group
// boxes are most of a form). Used only for that very property: a subclass
// may declare its own of the same name.
struct DirekteCaption {
    const QMetaObject *(*klasse)();   // the class that declares the property
    QString (*lies)(const QObject *);
    void (*schreibe)(QObject *, const QString &);
};

struct Zuordnung {
    const char *klasse;     // the Qt class; an object of it or of a class derived from it
    const char *typName;    // the walk's type name; nullptr: "Q" and the Qt class name, upper-cased
    Art art;
    const char *caption;    // the Qt property read and written as Caption, or nullptr
    const char *text;       // the Qt property read and written as Text, or nullptr
    bool (*nurWenn)(const QObject *) = nullptr;   // the row applies only when this says so
    const DirekteCaption *direkt = nullptr;       // the caption's direct calls, or none
};

// The row for the object: the first of the table whose class the object has
// (and whose condition holds). Main windows and dialogs are forms; any other
// widget is a form when it is a window and none of the controls above it in
// the table. Never null: the last row takes every object.
const Zuordnung &ZuordnungFuer(const QObject *objekt);

// True when the walk goes into the children of an object of that kind to
// gather a form's Controls.
bool HatUnterelemente(Art art);

} // namespace Steuerelement::Qt
