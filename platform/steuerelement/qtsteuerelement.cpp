// The Qt adapter of the host control interface.

#include "platform/steuerelement/qtsteuerelement.h"
#include "platform/steuerelement/qtzuordnung_p.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QHash>
#include <QPointer>
#include <QSharedPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

namespace Steuerelement {
namespace {

using Qt::Art;

// What the adapter remembers of an object's written properties: per
// property key the design value and the value written last. It lives in one
// dynamic property of the object, set once, and dies with the object.
struct Gedaechtnis {
    struct Paar {
        QVariant entwurf;
        QVariant zuletzt;
    };
    QHash<QString, Paar> werte;
};
using GedaechtnisZeiger = QSharedPointer<Gedaechtnis>;

} // namespace
} // namespace Steuerelement

Q_DECLARE_METATYPE(Steuerelement::GedaechtnisZeiger)

namespace Steuerelement {
namespace {

constexpr char GedaechtnisName[] = "_lexaro_gedaechtnis";
constexpr char NeuerIndexName[] = "_lexaro_neuerIndex";

bool gleich(const QVariant &a, const QVariant &b)
{
    return a.toString() == b.toString();
}

Gedaechtnis *gedaechtnis(const QObject *o)
{
    const QVariant v = o->property(GedaechtnisName);
    return v.isValid() ? v.value<GedaechtnisZeiger>().data() : nullptr;
}

// The value to read: the design value while the object shows what was written last.
QVariant ausGedaechtnis(const QObject *o, const QString &schluessel, const QVariant &gezeigt)
{
    const Gedaechtnis *g = gedaechtnis(o);
    if (!g)
        return gezeigt;
    const auto it = g->werte.constFind(schluessel);
    if (it == g->werte.constEnd())
        return gezeigt;
    // A caption designed as "$" is filled by the host at run time: what the
    // host puts there is content, never a new design text.
    const QString entwurf = it->entwurf.toString();
    if (gleich(it->zuletzt, gezeigt) || (entwurf.startsWith(QLatin1Char('$')) && !entwurf.startsWith(QLatin1String("$$"))))
        return it->entwurf;
    return gezeigt;
}

// Notes a write: the shown value becomes the design value unless it is the
// one written last (then the earlier design value stays). A write that
// changes nothing on an object without memory of that property is not noted.
void insGedaechtnis(QObject *o, const QString &schluessel, const QVariant &gezeigt, const QVariant &neu)
{
    Gedaechtnis *g = gedaechtnis(o);
    if (!g) {
        if (gleich(gezeigt, neu))
            return;
        auto zeiger = GedaechtnisZeiger::create();
        g = zeiger.data();
        o->setProperty(GedaechtnisName, QVariant::fromValue(zeiger));
    }
    auto it = g->werte.find(schluessel);
    if (it == g->werte.end()) {
        if (!gleich(gezeigt, neu))
            g->werte.insert(schluessel, {gezeigt, neu});
        return;
    }
    if (!gleich(it->zuletzt, gezeigt))
        it->entwurf = gezeigt;
    it->zuletzt = neu;
}

bool ist(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), ::Qt::CaseInsensitive) == 0;
}

// A text with its mnemonics and a trailing ellipsis removed, as Qt forms an
// action's tool tip when none was set.
QString ohneKuerzel(QString text)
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

// The form a widget or action belongs to.
QWidget *formVon(QObject *o)
{
    QObject *p = o;
    while (p && !p->isWidgetType())
        p = p->parent();
    auto *w = static_cast<QWidget *>(p);
    while (w) {
        QWidget *fenster = w->window();
        if (!qobject_cast<QMenu *>(fenster))
            return fenster;
        w = fenster->parentWidget();
    }
    return nullptr;
}

// A form's controls in the order of the object tree (parents before their
// children): widgets and actions, without other windows, the parts Qt makes
// inside its widgets, a menu's own action and the actions of tool bars (their
// buttons).
void sammle(QObject *o, QList<QObject *> &liste)
{
    for (QObject *kind : o->children()) {
        if (kind->isWidgetType()) {
            auto *w = static_cast<QWidget *>(kind);
            if (w->isWindow() && !qobject_cast<QMenu *>(w))
                continue;
            const bool intern = w->objectName().startsWith(QLatin1String("qt_"));
            if (auto *knopf = qobject_cast<QToolButton *>(w); knopf && qobject_cast<QToolBar *>(o)
                && (knopf->defaultAction() || intern))
                continue;
            if (!intern)
                liste << w;
            // A tab bar's scroll buttons belong to the bar.
            if (Qt::HatUnterelemente(Qt::ZuordnungFuer(w).art) && !qobject_cast<QTabBar *>(w))
                sammle(w, liste);
        } else if (auto *aktion = qobject_cast<QAction *>(kind)) {
            if (qobject_cast<QToolBar *>(o) || qobject_cast<QWidgetAction *>(aktion))
                continue;
            if (auto *menue = qobject_cast<QMenu *>(o); menue && menue->menuAction() == aktion)
                continue;
            if (aktion->objectName().startsWith(QLatin1String("qt_")))
                continue;
            liste << aktion;
        }
    }
}

// The buttons of a tool bar: its actions without separators and embedded widgets.
QList<QAction *> knoepfe(QToolBar *leiste)
{
    QList<QAction *> liste;
    for (QAction *a : leiste->actions()) {
        if (!a->isSeparator() && !qobject_cast<QWidgetAction *>(a))
            liste << a;
    }
    return liste;
}

// "DD.MM.YYYY" in Qt's notation ("dd.MM.yyyy").
QString qtDatumsformat(const QString &format)
{
    QString f = format;
    f.replace(QStringLiteral("YYYY"), QStringLiteral("yyyy"));
    f.replace(QStringLiteral("YY"), QStringLiteral("yy"));
    f.replace(QStringLiteral("DD"), QStringLiteral("dd"));
    f.replace(QStringLiteral("mm"), QStringLiteral("MM"));
    return f;
}

class QtSteuerelement final : public Steuerelement
{
public:
    explicit QtSteuerelement(QObject *objekt)
        : m_objekt(objekt)
        , m_zuordnung(&Qt::ZuordnungFuer(objekt))
    {
    }

    QObject *objekt() const
    {
        if (!m_objekt)
            throw Fehlt(QStringLiteral("das Steuerelement besteht nicht mehr"));
        return m_objekt.data();
    }

    QObject *objektOderNull() const { return m_objekt.data(); }

    QString TypName() const override
    {
        objekt();
        if (m_zuordnung->typName)
            return QString::fromLatin1(m_zuordnung->typName);
        return QString::fromLatin1(m_objekt->metaObject()->className()).toUpper();
    }
    bool IstFormular() const override { return objekt() && art() == Art::Formular; }
    bool IstKombinationsfeld() const override { return objekt() && art() == Art::Kombinationsfeld; }
    bool IstListenfeld() const override { return objekt() && art() == Art::Listenfeld; }

    QVariant Lies(const QString &eigenschaft) const override
    {
        QObject *o = objekt();
        if (merkt(eigenschaft))
            return ausGedaechtnis(o, eigenschaft.toUpper(), gezeigt(eigenschaft));
        return gezeigt(eigenschaft);
    }

    void Schreibe(const QString &eigenschaft, const QVariant &wert) override
    {
        QObject *o = objekt();
        if (merkt(eigenschaft)) {
            const QVariant vorher = gezeigt(eigenschaft);
            if (!gleich(vorher, wert))
                zeige(eigenschaft, wert);
            insGedaechtnis(o, eigenschaft.toUpper(), vorher, wert);
            return;
        }
        zeige(eigenschaft, wert);
    }

    QVariant LiesIndex(const QString &eigenschaft, int index) const override
    {
        QObject *o = objekt();
        if (ist(eigenschaft, "TabCaption")) {
            const QVariant text = tabText(index);
            return ausGedaechtnis(o, QStringLiteral("TABCAPTION(%1)").arg(index), text);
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
            if (auto *t = qobject_cast<QTabWidget *>(o))
                t->setTabText(index, wert.toString());
            else
                static_cast<QTabBar *>(o)->setTabText(index, wert.toString());
            insGedaechtnis(o, QStringLiteral("TABCAPTION(%1)").arg(index), vorher, wert);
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

    // Properties whose design value is remembered.
    static bool merkt(const QString &eigenschaft)
    {
        return ist(eigenschaft, "Caption") || ist(eigenschaft, "ToolTipText") || ist(eigenschaft, "WhatsThisHelpID")
               || ist(eigenschaft, "HelpContextID");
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

    // A property of the meta-object (declared, or dynamic and already set), if any.
    bool hatQtEigenschaft(const QString &name) const
    {
        const QByteArray n = name.toLatin1();
        return m_objekt->metaObject()->indexOfProperty(n.constData()) >= 0
               || m_objekt->dynamicPropertyNames().contains(n);
    }

    // The Qt property that carries Caption, or an empty name.
    QByteArray captionEigenschaft() const
    {
        if (m_zuordnung->caption)
            return m_zuordnung->caption;
        if (art() == Art::Sonstiges) {
            for (const char *name : {"text", "title"}) {
                const int i = m_objekt->metaObject()->indexOfProperty(name);
                if (i >= 0 && m_objekt->metaObject()->property(i).isWritable()
                    && m_objekt->metaObject()->property(i).typeId() == QMetaType::QString)
                    return name;
            }
        }
        return QByteArray();
    }

    // The property as the object shows it now.
    QVariant gezeigt(const QString &e) const
    {
        QObject *o = m_objekt.data();
        if (ist(e, "Name"))
            return o->objectName();
        if (ist(e, "Caption")) {
            if (auto *a = qobject_cast<QAction *>(o); a && a->isSeparator())
                return QStringLiteral("-");
            const QByteArray name = captionEigenschaft();
            if (name.isEmpty())
                throw Fehlt(e);
            return o->property(name.constData()).toString();
        }
        if (ist(e, "ToolTipText")) {
            if (auto *a = qobject_cast<QAction *>(o)) {
                // Qt answers the text when no tool tip was set.
                const QString tipp = a->toolTip();
                return tipp == ohneKuerzel(a->text()) ? QString() : tipp;
            }
            if (o->isWidgetType())
                return static_cast<QWidget *>(o)->toolTip();
            throw Fehlt(e);
        }
        if (ist(e, "WhatsThisHelpID") || ist(e, "HelpContextID")) {
            const QVariant nummer = o->property(e.toLatin1().constData());
            return nummer.isValid() ? nummer.toInt() : 0;
        }
        if (ist(e, "Index")) {
            const QVariant index = o->property("Index");
            if (!index.isValid())
                throw Fehlt(e);
            return index.toInt();
        }
        if (ist(e, "BorderStyle")) {
            if (auto *g = qobject_cast<QGroupBox *>(o))
                return g->isFlat() ? 0 : 1;
            throw Fehlt(e);
        }
        if (ist(e, "Tabs")) {
            if (auto *t = qobject_cast<QTabWidget *>(o))
                return t->count();
            if (auto *b = qobject_cast<QTabBar *>(o))
                return b->count();
            throw Fehlt(e);
        }
        if (ist(e, "Key")) {
            if (qobject_cast<QAction *>(o))
                return o->objectName();
            throw Fehlt(e);
        }
        if (ist(e, "Text") && m_zuordnung->text)
            return o->property(m_zuordnung->text).toString();
        if (ist(e, "SelStart") || ist(e, "SelLength"))
            return auswahl(ist(e, "SelStart"));
        if (art() == Art::Kombinationsfeld || art() == Art::Listenfeld) {
            auto *c = qobject_cast<QComboBox *>(o);
            auto *l = qobject_cast<QListWidget *>(o);
            if (ist(e, "ListIndex"))
                return c ? c->currentIndex() : l->currentRow();
            if (ist(e, "ListCount"))
                return c ? c->count() : l->count();
            if (ist(e, "NewIndex")) {
                const QVariant neu = o->property(NeuerIndexName);
                return neu.isValid() ? neu.toInt() : -1;
            }
        }
        if (ist(e, "DatumFormat") && art() == Art::Datum)
            return static_cast<QDateTimeEdit *>(o)->displayFormat();
        if (ist(e, "SpracheDLL") || ist(e, "DatumFormat") || ist(e, "DatumMonatFormat") || ist(e, "DatumKeines")) {
            if (art() == Art::Datum || hatQtEigenschaft(e))
                return o->property(e.toLatin1().constData());
        }
        throw Fehlt(e);
    }

    // Writes the property so that it shows at once.
    void zeige(const QString &e, const QVariant &wert)
    {
        QObject *o = m_objekt.data();
        if (ist(e, "Caption")) {
            const QByteArray name = captionEigenschaft();
            if (name.isEmpty())
                throw Fehlt(e);
            o->setProperty(name.constData(), wert.toString());
            return;
        }
        if (ist(e, "ToolTipText")) {
            if (auto *a = qobject_cast<QAction *>(o))
                a->setToolTip(wert.toString());
            else if (o->isWidgetType())
                static_cast<QWidget *>(o)->setToolTip(wert.toString());
            else
                throw Fehlt(e);
            return;
        }
        if (ist(e, "WhatsThisHelpID") || ist(e, "HelpContextID")) {
            o->setProperty(e.toLatin1().constData(), wert.toInt());
            return;
        }
        if (ist(e, "Text") && m_zuordnung->text) {
            if (auto *c = qobject_cast<QComboBox *>(o))
                c->setCurrentText(wert.toString());
            else
                o->setProperty(m_zuordnung->text, wert.toString());
            return;
        }
        if (ist(e, "SelStart") || ist(e, "SelLength")) {
            waehleAus(ist(e, "SelStart"), wert.toInt());
            return;
        }
        if ((art() == Art::Kombinationsfeld || art() == Art::Listenfeld) && ist(e, "ListIndex")) {
            const int i = wert.toInt();
            if (auto *c = qobject_cast<QComboBox *>(o)) {
                pruefeIndex(i + 1, c->count() + 1, e);
                c->setCurrentIndex(i);
            } else {
                auto *l = static_cast<QListWidget *>(o);
                pruefeIndex(i + 1, l->count() + 1, e);
                l->setCurrentRow(i);
            }
            return;
        }
        if (ist(e, "DatumFormat") && art() == Art::Datum) {
            static_cast<QDateTimeEdit *>(o)->setDisplayFormat(qtDatumsformat(wert.toString()));
            return;
        }
        if (ist(e, "SpracheDLL") || ist(e, "DatumFormat") || ist(e, "DatumMonatFormat") || ist(e, "DatumKeines")) {
            if (art() == Art::Datum || hatQtEigenschaft(e)) {
                o->setProperty(e.toLatin1().constData(), wert);
                return;
            }
        }
        throw Fehlt(e);
    }

    // The selection of a text box: its start, or its length.
    QVariant auswahl(bool start) const
    {
        QObject *o = m_objekt.data();
        if (auto *c = qobject_cast<QComboBox *>(o); c && c->lineEdit())
            o = c->lineEdit();
        if (auto *z = qobject_cast<QLineEdit *>(o)) {
            if (z->hasSelectedText())
                return start ? z->selectionStart() : int(z->selectedText().size());
            return start ? z->cursorPosition() : 0;
        }
        QTextCursor cursor;
        if (auto *p = qobject_cast<QPlainTextEdit *>(o))
            cursor = p->textCursor();
        else if (auto *t = qobject_cast<QTextEdit *>(o))
            cursor = t->textCursor();
        else
            throw Fehlt(start ? QStringLiteral("SelStart") : QStringLiteral("SelLength"));
        return start ? cursor.selectionStart() : cursor.selectionEnd() - cursor.selectionStart();
    }

    // Sets the start (an empty selection there) or the length (from the start) of the selection.
    void waehleAus(bool start, int wert)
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
            return;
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
            throw Fehlt(start ? QStringLiteral("SelStart") : QStringLiteral("SelLength"));
    }

    QPointer<QObject> m_objekt;
    const Qt::Zuordnung *m_zuordnung;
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
    QString schluessel() const { return QStringLiteral("COLUMNHEADERS(%1).TEXT").arg(m_spalte + 1); }

    QPointer<QAbstractItemView> m_ansicht;
    int m_spalte;
};

Zeiger QtSteuerelement::Element(const QString &sammlung, int index) const
{
    QObject *o = objekt();
    if (ist(sammlung, "Parent")) {
        if (QWidget *form = formVon(o->isWidgetType() && !qobject_cast<QMenu *>(o) ? o->parent() : o))
            return std::make_shared<QtSteuerelement>(form);
        throw Fehlt(sammlung);
    }
    if (ist(sammlung, "Controls") && art() == Art::Formular) {
        QList<QObject *> liste;
        sammle(o, liste);
        if (index >= 0 && index < liste.size())
            return std::make_shared<QtSteuerelement>(liste.at(index));
    } else if (ist(sammlung, "Buttons") && art() == Art::Werkzeugleiste) {
        const QList<QAction *> liste = knoepfe(static_cast<QToolBar *>(o));
        if (index >= 1 && index <= liste.size())
            return std::make_shared<QtSteuerelement>(liste.at(index - 1));
    } else if (ist(sammlung, "ColumnHeaders") && art() == Art::Spaltenkoepfe) {
        auto *ansicht = static_cast<QAbstractItemView *>(o);
        if (ansicht->model() && index >= 1 && index <= ansicht->model()->columnCount())
            return std::make_shared<QtSpaltenkopf>(ansicht, index - 1);
    }
    throw Fehlt(QStringLiteral("%1(%2)").arg(sammlung).arg(index));
}

} // namespace

Zeiger FuerQObject(QObject *objekt)
{
    if (!objekt)
        return nullptr;
    return std::make_shared<QtSteuerelement>(objekt);
}

QObject *QObjectVon(const Steuerelement &steuerelement)
{
    if (auto *qt = dynamic_cast<const QtSteuerelement *>(&steuerelement))
        return qt->objektOderNull();
    return nullptr;
}

} // namespace Steuerelement
