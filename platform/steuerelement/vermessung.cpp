// Measuring the texts a Qt widget shows (see vermessung.h).

#include "platform/steuerelement/vermessung.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>

namespace Steuerelement {
namespace {

void notiere(QList<Textmass> &liste, Textmass::Teil teil, int index, const QString &text, int benoetigt,
             int verfuegbar)
{
    if (!text.isEmpty() && benoetigt > verfuegbar)
        liste.append({teil, index, text, benoetigt, verfuegbar});
}

void tabs(QList<Textmass> &liste, QTabBar *leiste)
{
    if (!leiste || !leiste->isVisibleTo(leiste->window()))
        return;
    const bool waagrecht = leiste->shape() == QTabBar::RoundedNorth || leiste->shape() == QTabBar::RoundedSouth
                           || leiste->shape() == QTabBar::TriangularNorth
                           || leiste->shape() == QTabBar::TriangularSouth;
    for (int i = 0; i < leiste->count(); ++i) {
        if (!leiste->isTabVisible(i))
            continue;
        const QRect r = leiste->tabRect(i);
        if (waagrecht)
            notiere(liste, Textmass::Registerkarte, i, leiste->tabText(i), r.width(), leiste->width() - r.left());
        else
            notiere(liste, Textmass::Registerkarte, i, leiste->tabText(i), r.height(), leiste->height() - r.top());
    }
}

void koepfe(QList<Textmass> &liste, QHeaderView *kopf)
{
    if (!kopf || kopf->isHidden() || !kopf->model())
        return;
    const QFontMetrics fm(kopf->font());
    const int rand = 2 * kopf->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, kopf);
    for (int i = 0; i < kopf->count(); ++i) {
        if (kopf->isSectionHidden(i))
            continue;
        const QString text = kopf->model()->headerData(i, kopf->orientation()).toString();
        notiere(liste, Textmass::Spaltenkopf, i, text, fm.horizontalAdvance(text) + rand, kopf->sectionSize(i));
    }
}

// The width the text (and icon) of a push button, check box or radio button
// needs in the room the style draws it in: the text as shown (an "&" only as
// its underline), the icon and its spacing. The style's least width of a
// push button and what the host set (minimum size) are no part of it.
int inhaltsbreite(QAbstractButton *knopf)
{
    int breite = knopf->fontMetrics().size(Qt::TextShowMnemonic, knopf->text()).width();
    if (!knopf->icon().isNull())
        breite += knopf->iconSize().width() + 4;
    return breite;
}

// A push button: its text and icon with the style's frame and button margin
// (as the style adds them to a text's size) against the button's width.
void druckknopf(QList<Textmass> &liste, QPushButton *knopf)
{
    QStyleOptionButton option;
    option.initFrom(knopf);
    option.text = knopf->text();
    option.icon = knopf->icon();
    option.iconSize = knopf->iconSize();
    option.features = QStyleOptionButton::None;
    if (knopf->autoDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    if (knopf->isFlat())
        option.features |= QStyleOptionButton::Flat;
    const QStyle *stil = knopf->style();
    int rand = stil->pixelMetric(QStyle::PM_ButtonMargin, &option, knopf)
               + 2 * stil->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, knopf);
    if (knopf->autoDefault())
        rand += 2 * stil->pixelMetric(QStyle::PM_ButtonDefaultIndicator, &option, knopf);
    notiere(liste, Textmass::Beschriftung, 0, knopf->text(), inhaltsbreite(knopf) + rand, knopf->width());
}

// A check box or radio button: its text and icon against the room the style
// leaves beside the indicator, plus that room's offset from the left edge.
void ankreuzfeld(QList<Textmass> &liste, QAbstractButton *knopf, QStyle::SubElement inhalt)
{
    QStyleOptionButton option;
    option.initFrom(knopf);
    option.text = knopf->text();
    option.icon = knopf->icon();
    option.iconSize = knopf->iconSize();
    const QRect raum = knopf->style()->subElementRect(inhalt, &option, knopf);
    const int davor = knopf->width() - raum.width();
    notiere(liste, Textmass::Beschriftung, 0, knopf->text(), inhaltsbreite(knopf) + davor, knopf->width());
}

} // namespace

QList<Textmass> ZuBreiteTexte(QObject *objekt)
{
    QList<Textmass> liste;
    if (!objekt || !objekt->isWidgetType())
        return liste;
    auto *w = static_cast<QWidget *>(objekt);
    if (auto *druck = qobject_cast<QPushButton *>(w)) {
        druckknopf(liste, druck);
    } else if (auto *kreuz = qobject_cast<QCheckBox *>(w)) {
        ankreuzfeld(liste, kreuz, QStyle::SE_CheckBoxContents);
    } else if (auto *rund = qobject_cast<QRadioButton *>(w)) {
        ankreuzfeld(liste, rund, QStyle::SE_RadioButtonContents);
    } else if (auto *knopf = qobject_cast<QAbstractButton *>(w)) {
        notiere(liste, Textmass::Beschriftung, 0, knopf->text(), knopf->sizeHint().width(), knopf->width());
    } else if (auto *label = qobject_cast<QLabel *>(w)) {
        if (!label->wordWrap() && label->pixmap().isNull())
            notiere(liste, Textmass::Beschriftung, 0, label->text(), label->sizeHint().width(), label->width());
    } else if (auto *rahmen = qobject_cast<QGroupBox *>(w)) {
        // As QGroupBox::minimumSizeHint sizes the title, without the contents.
        const QFontMetrics fm(rahmen->font());
        int breite = fm.horizontalAdvance(rahmen->title() + QLatin1Char(' '));
        if (rahmen->isCheckable())
            breite += rahmen->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, rahmen)
                      + rahmen->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, rahmen);
        QStyleOptionGroupBox option;
        option.initFrom(rahmen);
        option.text = rahmen->title();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (rahmen->isCheckable())
            option.subControls |= QStyle::SC_GroupBoxCheckBox;
        breite = rahmen->style()
                     ->sizeFromContents(QStyle::CT_GroupBox, &option, QSize(breite, fm.height()), rahmen)
                     .width();
        notiere(liste, Textmass::Beschriftung, 0, rahmen->title(), breite, rahmen->width());
    } else if (auto *karten = qobject_cast<QTabWidget *>(w)) {
        tabs(liste, karten->tabBar());
    } else if (auto *leiste = qobject_cast<QTabBar *>(w)) {
        if (!qobject_cast<QTabWidget *>(leiste->parentWidget()))
            tabs(liste, leiste);
    } else if (auto *baum = qobject_cast<QTreeView *>(w)) {
        koepfe(liste, baum->header());
    } else if (auto *tabelle = qobject_cast<QTableView *>(w)) {
        koepfe(liste, tabelle->horizontalHeader());
    }
    return liste;
}

} // namespace Steuerelement
