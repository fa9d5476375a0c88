// Which Qt class is which control of the form walk. The walk itself knows no
// Qt class: it sees type names and property names only. Hosts that bring
// classes of their own derive them from one of these, or give them Q_PROPERTYs
// named like the walk's properties (see qtsteuerelement.cpp).

#include "platform/steuerelement/qtzuordnung_p.h"

#include <QLabel>
#include <QWidget>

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

// First match wins: derived classes stand before their bases.
const Zuordnung tabelle[] = {
    // klasse              typName          art                      caption          text
    {"QMenu",              "MENU",          Art::Menue,              "title",         nullptr},
    {"QAction",            "MENU",          Art::Aktion,             "text",          nullptr},
    {"QMainWindow",        "FORM",          Art::Formular,           "windowTitle",   nullptr},
    {"QDialog",            "FORM",          Art::Formular,           "windowTitle",   nullptr},
    {"QCheckBox",          "CHECKBOX",      Art::Knopf,              "text",          nullptr},
    {"QRadioButton",       "OPTIONBUTTON",  Art::Knopf,              "text",          nullptr},
    {"QAbstractButton",    "COMMANDBUTTON", Art::Knopf,              "text",          nullptr},
    {"QLabel",             "IMAGE",         Art::Beschriftung,       nullptr,         nullptr, zeigtBild},
    {"QLabel",             "LABEL",         Art::Beschriftung,       "text",          nullptr},
    {"QLineEdit",          "TEXTBOX",       Art::Textfeld,           nullptr,         "text"},
    {"QPlainTextEdit",     "TEXTBOX",       Art::Textfeld,           nullptr,         "plainText"},
    {"QTextEdit",          "TEXTBOX",       Art::Textfeld,           nullptr,         "plainText"},
    {"QComboBox",          "COMBOBOX",      Art::Kombinationsfeld,   nullptr,         "currentText"},
    {"QListWidget",        "LISTBOX",       Art::Listenfeld,         nullptr,         nullptr},
    {"QListView",          "LISTBOX",       Art::Liste,              nullptr,         nullptr},
    {"QGroupBox",          "FRAME",         Art::Rahmen,             "title",         nullptr},
    {"QTabWidget",         "TABSTRIP",      Art::Registerkarten,     nullptr,         nullptr},
    {"QTabBar",            "TABSTRIP",      Art::Registerkarten,     nullptr,         nullptr},
    {"QToolBar",           "TOOLBAR",       Art::Werkzeugleiste,     "windowTitle",   nullptr},
    {"QTreeView",          "LISTVIEW",      Art::Spaltenkoepfe,      nullptr,         nullptr},
    {"QTableView",         "LISTVIEW",      Art::Spaltenkoepfe,      nullptr,         nullptr},
    {"QDateTimeEdit",      "DTPICKER",      Art::Datum,              nullptr,         nullptr},
    {"QWidget",            "FORM",          Art::Formular,           "windowTitle",   nullptr, istFenster},
    {"QObject",            nullptr,         Art::Sonstiges,          nullptr,         nullptr},
};

} // namespace

const Zuordnung &ZuordnungFuer(const QObject *objekt)
{
    for (const Zuordnung &z : tabelle) {
        if (!objekt->inherits(z.klasse))
            continue;
        if (z.nurWenn && !z.nurWenn(objekt))
            continue;
        return z;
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
