// Which Qt class is which control of the form walk. The walk itself knows no
// Qt class: it sees type names and property names only. Hosts that bring
// classes of their own derive them from one of these, or give them Q_PROPERTYs
// named like the walk's properties (see qtsteuerelement.cpp).

#include "platform/steuerelement/qtzuordnung_p.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QVarLengthArray>
#include <QWidget>
#include <unordered_map>

namespace Steuerelement::Qt {
namespace {

bool zeigtBild(const QObject *objekt)
{
    const auto *label = static_cast<const QLabel *>(objekt);
    return !label->pixmap().isNull() || label->movie() != nullptr;
}

bool istFenster(const QObject *objekt)
{
    return objekt->isWidgetType() && static_cast<const QWidget *>(objekt)->isWindow();
}

const DirekteCaption knopfText{
    [] { return &QAbstractButton::staticMetaObject; },
    [](const QObject *o) { return static_cast<const QAbstractButton *>(o)->text(); },
    [](QObject *o, const QString &t) { static_cast<QAbstractButton *>(o)->setText(t); },
};
const DirekteCaption beschriftungText{
    [] { return &QLabel::staticMetaObject; },
    [](const QObject *o) { return static_cast<const QLabel *>(o)->text(); },
    [](QObject *o, const QString &t) { static_cast<QLabel *>(o)->setText(t); },
};
const DirekteCaption rahmenTitel{
    [] { return &QGroupBox::staticMetaObject; },
    [](const QObject *o) { return static_cast<const QGroupBox *>(o)->title(); },
    [](QObject *o, const QString &t) { static_cast<QGroupBox *>(o)->setTitle(t); },
};

// First match wins: derived classes stand before their bases.
const Zuordnung tabelle[] = {
    // klasse              typName          art                      caption          text     nurWenn  direkt
    {"QMenu",              "MENU",          Art::Menue,              "title",         nullptr},
    {"QAction",            "MENU",          Art::Aktion,             "text",          nullptr},
    {"QMainWindow",        "FORM",          Art::Formular,           "windowTitle",   nullptr},
    {"QDialog",            "FORM",          Art::Formular,           "windowTitle",   nullptr},
    {"QCheckBox",          "CHECKBOX",      Art::Knopf,              "text",          nullptr, nullptr, &knopfText},
    {"QRadioButton",       "OPTIONBUTTON",  Art::Knopf,              "text",          nullptr, nullptr, &knopfText},
    {"QAbstractButton",    "COMMANDBUTTON", Art::Knopf,              "text",          nullptr, nullptr, &knopfText},
    {"QLabel",             "IMAGE",         Art::Beschriftung,       nullptr,         nullptr, zeigtBild},
    {"QLabel",             "LABEL",         Art::Beschriftung,       "text",          nullptr, nullptr, &beschriftungText},
    {"QLineEdit",          "TEXTBOX",       Art::Textfeld,           nullptr,         "text"},
    {"QPlainTextEdit",     "TEXTBOX",       Art::Textfeld,           nullptr,         "plainText"},
    {"QTextEdit",          "TEXTBOX",       Art::Textfeld,           nullptr,         "plainText"},
    {"QComboBox",          "COMBOBOX",      Art::Kombinationsfeld,   nullptr,         "currentText"},
    {"QListWidget",        "LISTBOX",       Art::Listenfeld,         nullptr,         nullptr},
    {"QListView",          "LISTBOX",       Art::Liste,              nullptr,         nullptr},
    {"QGroupBox",          "FRAME",         Art::Rahmen,             "title",         nullptr, nullptr, &rahmenTitel},
    {"QTabWidget",         "TABSTRIP",      Art::Registerkarten,     nullptr,         nullptr},
    {"QTabBar",            "TABSTRIP",      Art::Registerkarten,     nullptr,         nullptr},
    {"QToolBar",           "TOOLBAR",       Art::Werkzeugleiste,     "windowTitle",   nullptr},
    {"QTreeView",          "LISTVIEW",      Art::Spaltenkoepfe,      nullptr,         nullptr},
    {"QTableView",         "LISTVIEW",      Art::Spaltenkoepfe,      nullptr,         nullptr},
    {"QDateTimeEdit",      "DTPICKER",      Art::Datum,              nullptr,         nullptr},
    {"QWidget",            "FORM",          Art::Formular,           "windowTitle",   nullptr, istFenster},
    {"QObject",            nullptr,         Art::Sonstiges,          nullptr,         nullptr},
};

// The rows a class can take, in table order: the conditional rows of its
// classes up to the first row that holds without condition. Worked out once
// per class, on the user-interface thread.
using Kandidaten = QVarLengthArray<const Zuordnung *, 4>;

const Kandidaten &kandidatenFuer(const QMetaObject *klasse, const QObject *objekt)
{
    static std::unordered_map<const QMetaObject *, Kandidaten> bekannt;
    if (const auto it = bekannt.find(klasse); it != bekannt.end())
        return it->second;
    Kandidaten kandidaten;
    for (const Zuordnung &z : tabelle) {
        if (!objekt->inherits(z.klasse))
            continue;
        kandidaten << &z;
        if (!z.nurWenn)
            break;
    }
    return bekannt.emplace(klasse, kandidaten).first->second;
}

} // namespace

const Zuordnung &ZuordnungFuer(const QObject *objekt)
{
    for (const Zuordnung *z : kandidatenFuer(objekt->metaObject(), objekt)) {
        if (!z->nurWenn || z->nurWenn(objekt))
            return *z;
    }
    return tabelle[std::size(tabelle) - 1];
}

bool HatUnterelemente(Art art)
{
    switch (art) {
    case Art::Formular:
    case Art::Menue:
    case Art::Rahmen:
    case Art::Registerkarten:
    case Art::Werkzeugleiste:
    case Art::Sonstiges:
        return true;
    default:
        return false;
    }
}

} // namespace Steuerelement::Qt
