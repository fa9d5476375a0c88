#pragma once
// The Qt adapter's controls: QtSteuerelement for a widget or action, and
// QtSpaltenkopf for one column header of a list view. Private to the
// adapter; hosts reach them through FuerQObject (qtsteuerelement.h).
//
// The adapter's parts: the table of Qt classes (qtzuordnung_p.h), the
// property names (qteigenschaften_p.h), what is looked up once per class
// (qtklasse_p.h), the order of a form's controls (qtreihenfolge_p.h) and the
// memory of design values (qtentwurf_p.h, gedaechtnis_p.h).

#include "platform/steuerelement/qteigenschaften_p.h"
#include "platform/steuerelement/qtentwurf_p.h"
#include "platform/steuerelement/qtklasse_p.h"
#include "platform/steuerelement/qtreihenfolge_p.h"
#include "platform/steuerelement/qtzuordnung_p.h"
#include "platform/steuerelement/steuerelement.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <vector>

namespace Steuerelement::Qt {

// A text with its mnemonics and a trailing ellipsis removed, as Qt forms an
// action's tool tip when none was set.
inline QString ohneKuerzel(QString text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&'))
            text.remove(i, 1);
    }
    text = text.trimmed();
    if (text.endsWith(QStringLiteral("...")))
        text.chop(3);
    else if (text.endsWith(QChar(0x2026)))
        text.chop(1);
    return text;
}

// The object as an action; null for widgets (told apart without a cast).
inline QAction *aktion(QObject *o)
{
    return o->isWidgetType() ? nullptr : qobject_cast<QAction *>(o);
}

// "DD.MM.YYYY" in Qt's notation ("dd.MM.yyyy").
inline QString qtDatumsformat(const QString &format)
{
    QString f = format;
    f.replace(QStringLiteral("YYYY"), QStringLiteral("yyyy"));
    f.replace(QStringLiteral("YY"), QStringLiteral("yy"));
    f.replace(QStringLiteral("DD"), QStringLiteral("dd"));
    f.replace(QStringLiteral("mm"), QStringLiteral("MM"));
    return f;
}

// Throws Fehlt for the property or reason `was`; out of the way of the paths that succeed.
[[noreturn]] Q_DECL_COLD_FUNCTION Q_NEVER_INLINE inline void wirfFehlt(const char *was)
{
    throw Fehlt(QString::fromUtf8(was));
}

class QtSteuerelement final : public Steuerelement
{
public:
    explicit QtSteuerelement(QObject *objekt, const Qt::Zuordnung *zuordnung = nullptr)
        : m_objekt(objekt)
        , m_zuordnung(zuordnung ? zuordnung : &Qt::ZuordnungFuer(objekt))
        , m_klasse(&klasseVon(objekt->metaObject(), *m_zuordnung))
    {
    }
    // For an object already held weakly.
    QtSteuerelement(const QPointer<QObject> &objekt, const Qt::Zuordnung *zuordnung)
        : m_objekt(objekt)
        , m_zuordnung(zuordnung ? zuordnung : &Qt::ZuordnungFuer(objekt.data()))
        , m_klasse(&klasseVon(objekt->metaObject(), *m_zuordnung))
    {
    }

    QObject *objekt() const
    {
        QObject *o = m_objekt.data();
        if (!o) [[unlikely]]
            wirfFehlt("das Steuerelement besteht nicht mehr");
        return o;
    }

    QObject *objektOderNull() const { return m_objekt.data(); }

    const void *Identitaet() const override { return m_objekt.data(); }

    QString TypName() const override
    {
        objekt();
        return m_klasse->typName;
    }
    bool IstFormular() const override { return objekt() && art() == Art::Formular; }
    bool IstKombinationsfeld() const override { return objekt() && art() == Art::Kombinationsfeld; }
    bool IstListenfeld() const override { return objekt() && art() == Art::Listenfeld; }

    QVariant Lies(const QString &eigenschaft) const override
    {
        QVariant wert;
        if (!LiesFalls(eigenschaft, wert))
            throw Fehlt(eigenschaft);
        return wert;
    }

    bool LiesFalls(const QString &eigenschaft, QVariant &wert) const override
    {
        if (!m_objekt)
            return false;
        const Eig e = eigenschaftVon(eigenschaft);
        const Gedaechtnis *g = gedaechtnis(m_objekt.data());
        if (istText(e)) {
            QString text;
            if (!liesText(e, g, text))
                return false;
            wert = std::move(text);
            return true;
        }
        if (istZahl(e)) {
            wert = liesZahl(e, g);
            return true;
        }
        return gezeigt(e, wert);
    }

    void Schreibe(const QString &eigenschaft, const QVariant &wert) override
    {
        objekt();
        if (!SchreibeFalls(eigenschaft, wert))
            throw Fehlt(eigenschaft);
    }

    bool SchreibeFalls(const QString &eigenschaft, const QVariant &wert) override
    {
        if (!m_objekt)
            return false;
        const Eig e = eigenschaftVon(eigenschaft);
        Gedaechtnis *g = gedaechtnis(m_objekt.data());
        if (istText(e))
            return schreibeText(e, g, wert.toString());
        if (istZahl(e)) {
            schreibeZahl(e, g, wert.toInt());
            return true;
        }
        return zeige(e, wert);
    }

    void LiesAngaben(Angaben &a) const override
    {
        QObject *o = objekt();
        a.typName = TypName();
        a.formular = art() == Art::Formular;
        a.teile = Angaben::Name;
        a.name = m_name ? *m_name : o->objectName();
        const QList<QByteArray> dynamisch = m_dynamisch ? *m_dynamisch : o->dynamicPropertyNames();
        // A part whose reading fails (a host's getter may throw anything) is
        // left out, as one the control lacks.
        auto teil = [&](Angaben::Teil t, auto &&lies) {
            try {
                if (lies())
                    a.teile |= t;
            } catch (...) {
            }
        };
        teil(Angaben::Index, [&] {
            QVariant index;
            if (!qtEigenschaft(Eig::Index, index, &dynamisch) || !index.isValid())
                return false;
            a.index = index.toInt();   // as Lies gives it
            return true;
        });
        if (QWidget *form = eltern()) {
            a.parentName = form->objectName();
            a.teile |= Angaben::Parent;
        }
        const Gedaechtnis *g = gedaechtnis(o);
        teil(Angaben::Caption, [&] { return liesText(Eig::Caption, g, a.caption); });
        teil(Angaben::ToolTipText, [&] { return liesText(Eig::ToolTipText, g, a.toolTipText); });
        teil(Angaben::WhatsThisHelpID, [&] {
            a.whatsThisHelpID = liesZahl(Eig::WhatsThisHelpID, g, &dynamisch);
            return true;
        });
        teil(Angaben::HelpContextID, [&] {
            a.helpContextID = liesZahl(Eig::HelpContextID, g, &dynamisch);
            return true;
        });
        if (art() == Art::Rahmen) {
            a.borderStyle = 1;   // Qt draws a group box's title, flat or not
            a.teile |= Angaben::BorderStyle;
        }
    }

    void SchreibeAngaben(const Angaben &a, quint32 teile) override
    {
        QObject *o = objekt();
        // Held back only when every part can be written: a part that cannot fails at once.
        if (m_aufschub && (!(teile & Angaben::Caption) || m_klasse->caption >= 0)
            && (!(teile & Angaben::ToolTipText) || o->isWidgetType() || aktion(o))) {
            m_aufschub->push_back({m_nummer, teile & (Angaben::Caption | Angaben::ToolTipText | Angaben::WhatsThisHelpID
                                                      | Angaben::HelpContextID),
                                   a.caption, a.toolTipText, a.whatsThisHelpID, a.helpContextID});
            return;
        }
        schreibeSofort(a.caption, a.toolTipText, a.whatsThisHelpID, a.helpContextID, teile);
    }

    // What SchreibeAngaben promises, done now.
    void schreibeSofort(const QString &caption, const QString &toolTipText, qint32 whatsThisHelpID,
                        qint32 helpContextID, quint32 teile)
    {
        Gedaechtnis *g = gedaechtnis(objekt());
        if ((teile & Angaben::Caption) && !schreibeText(Eig::Caption, g, caption)) [[unlikely]]
            wirfFehlt("Caption");
        if ((teile & Angaben::ToolTipText) && !schreibeText(Eig::ToolTipText, g, toolTipText)) [[unlikely]]
            wirfFehlt("ToolTipText");
        if (teile & Angaben::WhatsThisHelpID)
            schreibeZahl(Eig::WhatsThisHelpID, g, whatsThisHelpID);
        if (teile & Angaben::HelpContextID)
            schreibeZahl(Eig::HelpContextID, g, helpContextID);
    }

    QVariant LiesIndex(const QString &eigenschaft, int index) const override
    {
        QObject *o = objekt();
        if (ist(eigenschaft, "TabCaption")) {
            const QVariant text = tabText(index);
            return ausGedaechtnis(o, schluesselVon(Eig::TabCaption, index), text);
        }
        if (ist(eigenschaft, "ItemData")) {
            if (auto *c = qobject_cast<QComboBox *>(o); c && art() == Art::Kombinationsfeld) {
                pruefeIndex(index, c->count(), eigenschaft);
                return c->itemData(index);
            }
            if (auto *l = qobject_cast<QListWidget *>(o)) {
                pruefeIndex(index, l->count(), eigenschaft);
                return l->item(index)->data(::Qt::UserRole);
            }
        }
        throw Fehlt(QStringLiteral("%1(%2)").arg(eigenschaft).arg(index));
    }

    void SchreibeIndex(const QString &eigenschaft, int index, const QVariant &wert) override
    {
        QObject *o = objekt();
        if (ist(eigenschaft, "TabCaption")) {
            const QVariant vorher = tabText(index);
            const quint64 schluessel = schluesselVon(Eig::TabCaption, index);
            if (behaeltInhalt(o, schluessel, vorher))
                return;
            if (auto *t = qobject_cast<QTabWidget *>(o))
                t->setTabText(index, wert.toString());
            else
                static_cast<QTabBar *>(o)->setTabText(index, wert.toString());
            insGedaechtnis(objekt(), schluessel, vorher, wert);
            return;
        }
        if (ist(eigenschaft, "ItemData")) {
            if (auto *c = qobject_cast<QComboBox *>(o); c && art() == Art::Kombinationsfeld) {
                pruefeIndex(index, c->count(), eigenschaft);
                c->setItemData(index, wert);
                return;
            }
            if (auto *l = qobject_cast<QListWidget *>(o)) {
                pruefeIndex(index, l->count(), eigenschaft);
                l->item(index)->setData(::Qt::UserRole, wert);
                return;
            }
        }
        throw Fehlt(QStringLiteral("%1(%2)").arg(eigenschaft).arg(index));
    }

    int Anzahl(const QString &sammlung) const override
    {
        QObject *o = objekt();
        if (ist(sammlung, "Controls") && art() == Art::Formular) {
            QList<QObject *> liste;
            sammle(o, liste);
            return int(liste.size());
        }
        if (ist(sammlung, "Buttons") && art() == Art::Werkzeugleiste)
            return int(knoepfe(static_cast<QToolBar *>(o)).size());
        if (ist(sammlung, "ColumnHeaders") && art() == Art::Spaltenkoepfe) {
            const QAbstractItemModel *modell = static_cast<QAbstractItemView *>(o)->model();
            return modell ? modell->columnCount() : 0;
        }
        throw Fehlt(sammlung);
    }

    Zeiger Element(const QString &sammlung, int index) const override;

    QList<Zeiger> Elemente(const QString &sammlung) const override
    {
        QObject *o = objekt();
        if (!(ist(sammlung, "Controls") && art() == Art::Formular))
            return Steuerelement::Elemente(sammlung);
        QList<QObject *> objekte;
        sammle(o, objekte);
        QList<Zeiger> liste;
        liste.reserve(objekte.size());
        for (QObject *kind : objekte)
            liste << std::make_shared<QtSteuerelement>(kind);
        return liste;
    }

    bool JedesElementFalls(const QString &sammlung, const std::function<void(Steuerelement &)> &tue) const override
    {
        if (!m_objekt)
            return false;
        if (!(ist(sammlung, "Controls") && art() == Art::Formular))
            return Steuerelement::JedesElementFalls(sammlung, tue);
        // Held weakly from the start: `tue` may destroy controls not yet visited.
        // Each is taken hold of as it is found, while it is at hand.
        // Their names, and the names of their dynamic properties, are read with the list.
        struct Element {
            QPointer<QObject> zeiger;
            const Qt::Zuordnung *zuordnung;
            QString name;
            QList<QByteArray> dynamisch;
        };
        std::vector<Element> elemente;
        sammle(m_objekt.data(), [&](QObject *kind, const Qt::Zuordnung *z, QString &&name) {
            elemente.push_back({kind, z, std::move(name), kind->dynamicPropertyNames()});
        });
        // The writes of a group of controls are made together, after the
        // group was read and looked up: each kind of work then runs many
        // times in a row, with its code and data at hand, instead of the
        // reading, the lookup and Qt's writing taking turns per control.
        std::vector<Aufgeschoben> aufschub;
        aufschub.reserve(Gruppe);
        auto schreibeAufgeschobene = [&] {
            for (const Aufgeschoben &w : aufschub) {
                const Element &e = elemente[w.nummer];
                if (e.zeiger) {
                    try {
                        QtSteuerelement element(e.zeiger, e.zuordnung);
                        element.schreibeSofort(w.caption, w.toolTipText, w.whatsThisHelpID, w.helpContextID, w.teile);
                    } catch (...) {
                        // A control that changed so that it can no longer
                        // take the write, or whose host's slot failed,
                        // keeps what it shows.
                    }
                }
            }
            aufschub.clear();
        };
        struct Schreiben {
            decltype(schreibeAufgeschobene) &tue;
            ~Schreiben() { tue(); }
        } amEnde{schreibeAufgeschobene};
        // A form destroyed meanwhile (by a host's slot) ends the walk.
        for (size_t i = 0; i < elemente.size() && m_objekt; ++i) {
            if (const Element &e = elemente[i]; e.zeiger) {
                QtSteuerelement element(e.zeiger, e.zuordnung);
                element.m_name = &e.name;
                element.m_dynamisch = &e.dynamisch;
                element.m_aufschub = &aufschub;
                element.m_nummer = i;
                tue(element);
                if (aufschub.size() >= Gruppe)
                    schreibeAufgeschobene();
            }
        }
        return true;
    }

    bool ElementeFalls(const QString &sammlung, QList<Zeiger> &elemente) const override
    {
        if (!m_objekt)
            return false;
        const bool hat = (ist(sammlung, "Controls") && art() == Art::Formular)
                         || (ist(sammlung, "Buttons") && art() == Art::Werkzeugleiste)
                         || (ist(sammlung, "ColumnHeaders") && art() == Art::Spaltenkoepfe);
        if (!hat)
            return false;
        elemente = Elemente(sammlung);
        return true;
    }

    QVariant Rufe(const QString &operation, const QVariantList &argumente) override
    {
        QObject *o = objekt();
        if (ist(operation, "SetFocus") && o->isWidgetType()) {
            auto *w = static_cast<QWidget *>(o);
            if (!w->isEnabled() || !w->isVisible())
                throw Fehlt(operation, UngueltigerAufruf);
            w->setFocus(::Qt::OtherFocusReason);
            return QVariant();
        }
        auto *c = art() == Art::Kombinationsfeld ? qobject_cast<QComboBox *>(o) : nullptr;
        auto *l = qobject_cast<QListWidget *>(o);
        if ((c || l) && ist(operation, "Clear")) {
            c ? c->clear() : l->clear();
            o->setProperty(NeuerIndexName, -1);
            return QVariant();
        }
        if ((c || l) && ist(operation, "AddItem") && !argumente.isEmpty()) {
            int neu = 0;
            if (c) {
                c->addItem(argumente.first().toString());
                neu = c->count() - 1;
            } else {
                auto *eintrag = new QListWidgetItem(argumente.first().toString(), l);
                neu = l->row(eintrag);
            }
            o->setProperty(NeuerIndexName, neu);
            return QVariant();
        }
        throw Fehlt(operation);
    }

private:
    Art art() const { return m_zuordnung->art; }

    // The form the control belongs to (a menu: the form it opens from); null when none.
    QWidget *eltern() const
    {
        QObject *o = m_objekt.data();
        return formVon(o->isWidgetType() && art() != Art::Menue ? o->parent() : o);
    }

    // The properties whose design value is remembered: two texts and two numbers.
    static bool istText(Eig e) { return e == Eig::Caption || e == Eig::ToolTipText; }
    static bool istZahl(Eig e) { return e == Eig::WhatsThisHelpID || e == Eig::HelpContextID; }
    static Merkwert<QString> Gedaechtnis::*platz(Eig text)
    {
        return text == Eig::Caption ? &Gedaechtnis::caption : &Gedaechtnis::tip;
    }
    static Merkwert<qint32> Gedaechtnis::*zahlPlatz(Eig zahl)
    {
        return zahl == Eig::WhatsThisHelpID ? &Gedaechtnis::whatsThis : &Gedaechtnis::kontext;
    }

    // A remembered text as the walk reads it, with the object's record `g`
    // (may be null): the design text while the object shows the text written
    // last. False when the object has no such text.
    bool liesText(Eig e, const Gedaechtnis *g, QString &text) const
    {
        if (!(e == Eig::Caption ? captionGezeigt(text) : tipGezeigt(text)))
            return false;
        if (g)
            text = entwurfOder(g->*platz(e), text, e == Eig::Caption);
        return true;
    }

    qint32 liesZahl(Eig e, const Gedaechtnis *g, const QList<QByteArray> *dynamisch = nullptr) const
    {
        const qint32 gezeigt = hilfeGezeigt(e, dynamisch);
        return g ? entwurfOder(g->*zahlPlatz(e), gezeigt, false) : gezeigt;
    }

    // Writes a remembered text and notes it in the record `g` (made when
    // needed); false, with nothing written, when the object has no such text.
    // A placeholder caption that shows the host's content keeps it (true).
    // Throws Fehlt when the write destroyed the object (a host's slot).
    bool schreibeText(Eig e, Gedaechtnis *&g, const QString &neu)
    {
        QString vorher;
        const bool beschriftung = e == Eig::Caption;
        if (!(beschriftung ? captionGezeigt(vorher) : tipGezeigt(vorher)))
            return false;
        if (beschriftung && g && behaeltInhalt(g->caption, vorher))
            return true;
        if (vorher != neu) {
            if (!(beschriftung ? zeigeCaption(neu) : zeigeTip(neu)))
                return false;
            nachSchreiben(g);
        }
        insGedaechtnis(g, m_objekt.data(), platz(e), vorher, neu, beschriftung);
        return true;
    }

    void schreibeZahl(Eig e, Gedaechtnis *&g, qint32 neu)
    {
        const qint32 vorher = hilfeGezeigt(e);
        if (vorher != neu) {
            m_objekt->setProperty(qtName(e), neu);
            nachSchreiben(g);
        }
        insGedaechtnis(g, m_objekt.data(), zahlPlatz(e), vorher, neu, false);
    }

    // After a write that changed the object: its slots ran and may have
    // destroyed it (then Fehlt is thrown) or, walking forms themselves,
    // moved its record (`g` is found again).
    void nachSchreiben(Gedaechtnis *&g) const
    {
        if (!m_objekt) [[unlikely]]
            wirfFehlt("das Steuerelement besteht nicht mehr");
        if (g)
            g = gedaechtnis(m_objekt.data());
    }

    static void pruefeIndex(int index, int anzahl, const QString &eigenschaft)
    {
        if (index < 0 || index >= anzahl)
            throw Fehlt(QStringLiteral("%1(%2)").arg(eigenschaft).arg(index), UngueltigerAufruf);
    }

    QVariant tabText(int index) const
    {
        QObject *o = m_objekt.data();
        if (auto *t = qobject_cast<QTabWidget *>(o); t && index >= 0 && index < t->count())
            return t->tabText(index);
        if (auto *b = qobject_cast<QTabBar *>(o); b && index >= 0 && index < b->count())
            return b->tabText(index);
        throw Fehlt(QStringLiteral("TabCaption(%1)").arg(index));
    }

    // The caption as the object shows it; false when it has none.
    bool captionGezeigt(QString &text) const
    {
        QObject *o = m_objekt.data();
        if (auto *a = aktion(o); a && a->isSeparator()) {
            text = QStringLiteral("-");
            return true;
        }
        if (m_klasse->caption < 0)
            return false;
        if (const DirekteCaption *d = m_klasse->direkt)
            text = d->lies(o);
        else
            text = o->metaObject()->property(m_klasse->caption).read(o).toString();
        return true;
    }

    // The tool tip as the object shows it; false for an object that has none.
    bool tipGezeigt(QString &text) const
    {
        QObject *o = m_objekt.data();
        if (auto *a = aktion(o)) {
            // Qt answers the text when no tool tip was set.
            const QString tipp = a->toolTip();
            text = tipp == ohneKuerzel(a->text()) ? QString() : tipp;
            return true;
        }
        if (!o->isWidgetType())
            return false;
        text = static_cast<QWidget *>(o)->toolTip();
        return true;
    }

    // A help number (WhatsThisHelpID or HelpContextID) as the object holds it; 0 when unset.
    qint32 hilfeGezeigt(Eig e, const QList<QByteArray> *dynamisch = nullptr) const
    {
        if (m_klasse->deklariert[int(e)] < 0 && dynamisch && dynamisch->isEmpty())
            return 0;
        QVariant nummer;
        return qtEigenschaft(e, nummer, dynamisch) && nummer.isValid() ? nummer.toInt() : 0;
    }

    bool zeigeCaption(const QString &text)
    {
        QObject *o = m_objekt.data();
        if (m_klasse->caption < 0)
            return false;
        if (const DirekteCaption *d = m_klasse->direkt)
            d->schreibe(o, text);
        else
            o->metaObject()->property(m_klasse->caption).write(o, text);
        return true;
    }

    bool zeigeTip(const QString &text)
    {
        QObject *o = m_objekt.data();
        if (auto *a = aktion(o))
            a->setToolTip(text);
        else if (o->isWidgetType())
            static_cast<QWidget *>(o)->setToolTip(text);
        else
            return false;
        return true;
    }

    // A Qt property named like the walk's property, declared by the class or
    // set on the object as a dynamic property: true and its value, or false.
    // `dynamisch`, when given, is the object's dynamicPropertyNames(), asked once for several properties.
    bool qtEigenschaft(Eig e, QVariant &wert, const QList<QByteArray> *dynamisch = nullptr) const
    {
        QObject *o = m_objekt.data();
        if (const int i = m_klasse->deklariert[int(e)]; i >= 0) {
            wert = o->metaObject()->property(i).read(o);
            return true;
        }
        const QList<QByteArray> eigene = dynamisch ? QList<QByteArray>() : o->dynamicPropertyNames();
        const QList<QByteArray> &namen = dynamisch ? *dynamisch : eigene;
        const char *name = qtName(e);
        if (namen.isEmpty() || !namen.contains(QByteArray::fromRawData(name, qsizetype(qstrlen(name)))))
            return false;
        wert = o->property(name);
        return true;
    }

    // The property as the object shows it now; false when the object lacks it.
    bool gezeigt(Eig e, QVariant &wert) const
    {
        QObject *o = m_objekt.data();
        switch (e) {
        case Eig::Name:
            wert = o->objectName();
            return true;
        case Eig::Index: {
            QVariant index;
            if (!qtEigenschaft(e, index) || !index.isValid())
                return false;
            wert = index.toInt();
            return true;
        }
        case Eig::BorderStyle:
            if (qobject_cast<QGroupBox *>(o)) {
                wert = 1;   // Qt draws a group box's title, flat or not
                return true;
            }
            return false;
        case Eig::Tabs:
            if (auto *t = qobject_cast<QTabWidget *>(o)) {
                wert = t->count();
                return true;
            }
            if (auto *b = qobject_cast<QTabBar *>(o)) {
                wert = b->count();
                return true;
            }
            return false;
        case Eig::Key:
            if (!qobject_cast<QAction *>(o))
                return false;
            wert = o->objectName();
            return true;
        case Eig::Text:
            if (m_klasse->text < 0)
                return false;
            wert = o->metaObject()->property(m_klasse->text).read(o).toString();
            return true;
        case Eig::SelStart:
        case Eig::SelLength:
            return auswahl(e == Eig::SelStart, wert);
        case Eig::ListIndex:
        case Eig::ListCount:
        case Eig::NewIndex: {
            if (art() != Art::Kombinationsfeld && art() != Art::Listenfeld)
                return false;
            auto *c = qobject_cast<QComboBox *>(o);
            auto *l = qobject_cast<QListWidget *>(o);
            if (e == Eig::ListIndex) {
                wert = c ? c->currentIndex() : l->currentRow();
            } else if (e == Eig::ListCount) {
                wert = c ? c->count() : l->count();
            } else {
                const QVariant neu = o->property(NeuerIndexName);
                wert = neu.isValid() ? neu.toInt() : -1;
            }
            return true;
        }
        case Eig::DatumFormat:
            if (art() == Art::Datum) {
                wert = static_cast<QDateTimeEdit *>(o)->displayFormat();
                return true;
            }
            [[fallthrough]];
        case Eig::SpracheDLL:
        case Eig::DatumMonatFormat:
        case Eig::DatumKeines:
            if (art() == Art::Datum) {
                wert = o->property(qtName(e));
                return true;
            }
            return qtEigenschaft(e, wert);
        default:
            return false;
        }
    }

    // Writes the property so that it shows at once; false when the object lacks it.
    bool zeige(Eig e, const QVariant &wert)
    {
        QObject *o = m_objekt.data();
        switch (e) {
        case Eig::Text:
            if (m_klasse->text < 0)
                return false;
            if (auto *c = qobject_cast<QComboBox *>(o))
                c->setCurrentText(wert.toString());
            else
                o->metaObject()->property(m_klasse->text).write(o, wert.toString());
            return true;
        case Eig::SelStart:
        case Eig::SelLength:
            return waehleAus(e == Eig::SelStart, wert.toInt());
        case Eig::ListIndex: {
            if (art() != Art::Kombinationsfeld && art() != Art::Listenfeld)
                return false;
            const int i = wert.toInt();
            if (auto *c = qobject_cast<QComboBox *>(o)) {
                pruefeIndex(i + 1, c->count() + 1, QStringLiteral("ListIndex"));
                c->setCurrentIndex(i);
            } else {
                auto *l = static_cast<QListWidget *>(o);
                pruefeIndex(i + 1, l->count() + 1, QStringLiteral("ListIndex"));
                l->setCurrentRow(i);
            }
            return true;
        }
        case Eig::DatumFormat:
            if (art() == Art::Datum) {
                static_cast<QDateTimeEdit *>(o)->setDisplayFormat(qtDatumsformat(wert.toString()));
                return true;
            }
            [[fallthrough]];
        case Eig::SpracheDLL:
        case Eig::DatumMonatFormat:
        case Eig::DatumKeines: {
            QVariant vorhanden;
            if (art() != Art::Datum && !qtEigenschaft(e, vorhanden))
                return false;
            o->setProperty(qtName(e), wert);
            return true;
        }
        default:
            return false;
        }
    }

    // The selection of a text box: its start, or its length; false for another control.
    bool auswahl(bool start, QVariant &wert) const
    {
        QObject *o = m_objekt.data();
        if (auto *c = qobject_cast<QComboBox *>(o); c && c->lineEdit())
            o = c->lineEdit();
        if (auto *z = qobject_cast<QLineEdit *>(o)) {
            if (z->hasSelectedText())
                wert = start ? z->selectionStart() : int(z->selectedText().size());
            else
                wert = start ? z->cursorPosition() : 0;
            return true;
        }
        QTextCursor cursor;
        if (auto *p = qobject_cast<QPlainTextEdit *>(o))
            cursor = p->textCursor();
        else if (auto *t = qobject_cast<QTextEdit *>(o))
            cursor = t->textCursor();
        else
            return false;
        wert = start ? cursor.selectionStart() : cursor.selectionEnd() - cursor.selectionStart();
        return true;
    }

    // Sets the start (an empty selection there) or the length (from the start)
    // of the selection; false for another control.
    bool waehleAus(bool start, int wert)
    {
        QObject *o = m_objekt.data();
        if (auto *c = qobject_cast<QComboBox *>(o); c && c->lineEdit())
            o = c->lineEdit();
        if (auto *z = qobject_cast<QLineEdit *>(o)) {
            const int anfang = z->hasSelectedText() ? z->selectionStart() : z->cursorPosition();
            if (start)
                z->setCursorPosition(qBound(0, wert, int(z->text().size())));
            else
                z->setSelection(anfang, qBound(0, wert, int(z->text().size()) - anfang));
            return true;
        }
        auto setze = [&](QTextCursor cursor, auto anwenden) {
            const int ende = cursor.document()->characterCount() - 1;
            const int anfang = cursor.selectionStart();
            if (start) {
                cursor.setPosition(qBound(0, wert, ende));
            } else {
                cursor.setPosition(anfang);
                cursor.setPosition(qBound(anfang, anfang + wert, ende), QTextCursor::KeepAnchor);
            }
            anwenden(cursor);
        };
        if (auto *p = qobject_cast<QPlainTextEdit *>(o))
            setze(p->textCursor(), [p](const QTextCursor &c) { p->setTextCursor(c); });
        else if (auto *t = qobject_cast<QTextEdit *>(o))
            setze(t->textCursor(), [t](const QTextCursor &c) { t->setTextCursor(c); });
        else
            return false;
        return true;
    }

    // A write SchreibeAngaben held back during JedesElementFalls: the
    // element's number in the walk and the parts to write.
    struct Aufgeschoben {
        size_t nummer;
        quint32 teile;
        QString caption, toolTipText;
        qint32 whatsThisHelpID, helpContextID;
    };

    QPointer<QObject> m_objekt;
    const Qt::Zuordnung *m_zuordnung;
    const Klasse *m_klasse;
    static constexpr size_t Gruppe = 64;   // controls whose writes are held back together
    std::vector<Aufgeschoben> *m_aufschub = nullptr;   // during JedesElementFalls: where writes wait
    const QString *m_name = nullptr;                   // during JedesElementFalls: the Name read with the list
    const QList<QByteArray> *m_dynamisch = nullptr;    // ... and the names of its dynamic properties
    size_t m_nummer = 0;
};

// One column header of a list view: Text and Index (from 1).
class QtSpaltenkopf final : public Steuerelement
{
public:
    QtSpaltenkopf(QAbstractItemView *ansicht, int spalte)
        : m_ansicht(ansicht)
        , m_spalte(spalte)
    {
    }

    QString TypName() const override { return QStringLiteral("COLUMNHEADER"); }
    bool IstFormular() const override { return false; }
    bool IstKombinationsfeld() const override { return false; }
    bool IstListenfeld() const override { return false; }

    QVariant Lies(const QString &e) const override
    {
        if (ist(e, "Index"))
            return m_spalte + 1;
        if (ist(e, "Text"))
            return ausGedaechtnis(ansicht(), schluessel(), gezeigt());
        throw Fehlt(e);
    }
    void Schreibe(const QString &e, const QVariant &wert) override
    {
        if (!ist(e, "Text"))
            throw Fehlt(e);
        const QVariant vorher = gezeigt();
        if (behaeltInhalt(ansicht(), schluessel(), vorher))
            return;
        if (!modell()->setHeaderData(m_spalte, ::Qt::Horizontal, wert.toString()))
            throw Fehlt(e);
        insGedaechtnis(ansicht(), schluessel(), vorher, wert);
    }
    QVariant LiesIndex(const QString &e, int) const override { throw Fehlt(e); }
    void SchreibeIndex(const QString &e, int, const QVariant &) override { throw Fehlt(e); }
    int Anzahl(const QString &s) const override { throw Fehlt(s); }
    Zeiger Element(const QString &s, int) const override { throw Fehlt(s); }
    QVariant Rufe(const QString &o, const QVariantList &) override { throw Fehlt(o); }

private:
    QAbstractItemView *ansicht() const
    {
        if (!m_ansicht)
            throw Fehlt(QStringLiteral("die Liste besteht nicht mehr"));
        return m_ansicht.data();
    }
    QAbstractItemModel *modell() const
    {
        QAbstractItemModel *m = ansicht()->model();
        if (!m || m_spalte >= m->columnCount())
            throw Fehlt(QStringLiteral("ColumnHeaders(%1)").arg(m_spalte + 1));
        return m;
    }
    QVariant gezeigt() const { return modell()->headerData(m_spalte, ::Qt::Horizontal).toString(); }
    quint64 schluessel() const { return schluesselVon(Eig::SpaltenkopfText, m_spalte); }

    QPointer<QAbstractItemView> m_ansicht;
    int m_spalte;
};


} // namespace Steuerelement::Qt
