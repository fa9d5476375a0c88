// The editor dialog of the auto-correction file.

#include "autocorrect/autokorrekturdialog_p.h"

#include "common/library.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTreeWidget>

#include <exception>

namespace Lexaro::AutoKorrektur {
namespace {

// Twips (1/1440 inch) to pixels at the 96 dots per inch of Qt's logical coordinates.
int px(int twips)
{
    // Qt's logical inch is 96 pixels and an inch is 1440 twips, so each pixel is 15 twips. qRound
    // takes the nearest pixel: a column width of 1520 twips gives 101.33, which becomes 101 px.
    return qRound(twips / 15.0);
}

// Each of the four values is rounded on its own, so a control's size does not depend on where it
// stands. For example, platz(120, 120, 7335, 315) gives x 8, y 8, width 489 and height 21.
QRect platz(int x, int y, int breite, int hoehe)
{
    return QRect(px(x), px(y), px(breite), px(hoehe));
}

// The hourglass pointer while a piece of work runs.
class Sanduhr
{
public:
    // Qt stacks override cursors, so each Sanduhr restores only the cursor it set. This holds even
    // when the work leaves its scope by an exception.
    Sanduhr() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Sanduhr() { QApplication::restoreOverrideCursor(); }
};

// The control is created as a child of eltern, which owns and deletes it. The name is read as
// UTF-8, so a name such as Command_Hinzufügen keeps its umlaut.
template<typename W>
W *steuerelement(QWidget *eltern, const char *name, const QRect &ort)
{
    auto *w = new W(eltern);
    w->setObjectName(QString::fromUtf8(name));
    w->setGeometry(ort);
    return w;
}

// Asks the Spr object to translate the form; a Spr without sForm leaves the German captions.
void uebersetze(QObject *spr, QWidget *form)
{
    // Without a Spr object there is nothing to ask, and the form keeps its German captions.
    if (!spr)
        return;
    bool ergebnis = false;
    try {
        // The string-based invokeMethod matches on the argument's type name, so a sForm taking
        // QObject* is tried first, then one taking QWidget*. If neither exists, both calls return
        // false and nothing happens. The returned bool is not used.
        if (!QMetaObject::invokeMethod(spr, "sForm", Qt::DirectConnection, Q_RETURN_ARG(bool, ergebnis),
                                       Q_ARG(QObject *, form)))
            QMetaObject::invokeMethod(spr, "sForm", Qt::DirectConnection, Q_RETURN_ARG(bool, ergebnis),
                                      Q_ARG(QWidget *, form));
    } catch (const std::exception &) {
        // A form that cannot be translated keeps its German captions.
    }
}

} // namespace

// The window hints give the dialog only a title and a close button. The model reads its data from
// pfad before any control exists.
AutoKorrekturDialog::AutoKorrekturDialog(QObject *spr, const QString &pfad, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
    , m_modell(pfad)
    , m_spr(spr)
{
    setObjectName(QStringLiteral("AutoKorrektur"));
    setWindowTitle(QStringLiteral("Auto Korrektur"));
    setModal(true);
    // 7650 by 7080 twips gives a fixed 510 by 472 pixels.
    setFixedSize(px(7650), px(7080));

    m_zweiGross = steuerelement<QCheckBox>(this, "Check_ZweiGross", platz(120, 120, 7335, 315));
    m_zweiGross->setText(QStringLiteral("&Zwei grosse Buchstaben am Wortanfang korrigieren."));
    m_gross = steuerelement<QCheckBox>(this, "Check_Gross", platz(120, 540, 7335, 315));
    m_gross->setText(QStringLiteral("Ersten &Buchstaben am Satzanfang immer gross schreiben."));
    m_capsLock = steuerelement<QCheckBox>(this, "Check_CapsLock", platz(120, 960, 7335, 315));
    m_capsLock->setText(QStringLiteral("&Unbeabsichtigtes Betätigen der Feststelltaste korrigieren."));

    m_rahmen = steuerelement<QGroupBox>(this, "Frame_Edit", platz(120, 1380, 7335, 5070));
    // Both labels are named Label. The Index property (0 for the key, 1 for the replacement) tells
    // them apart.
    for (int i = 0; i < 2; ++i) {
        auto *label = steuerelement<QLabel>(m_rahmen, "Label",
                                            i == 0 ? platz(180, 285, 1500, 195) : platz(1800, 300, 3360, 195));
        label->setProperty("Index", i);
        label->setText(i == 0 ? QStringLiteral("Schlüssel") : QStringLiteral("ersetzen durch"));
    }
    m_ersetzen = steuerelement<QLineEdit>(m_rahmen, "Text_Ersetzen", platz(180, 540, 1545, 315));
    m_durch = steuerelement<QLineEdit>(m_rahmen, "Text_Durch", platz(1800, 540, 3945, 315));
    m_liste = steuerelement<QTreeWidget>(m_rahmen, "ListView_Auswahl", platz(180, 960, 5595, 3975));
    m_liste->setColumnCount(2);
    m_liste->setHeaderLabels({QStringLiteral("Key"), QStringLiteral("ersetzen durch")});
    m_liste->setColumnWidth(0, px(1520));
    m_liste->setColumnWidth(1, px(4000));
    // The header labels are set even though the header is hidden.
    m_liste->setHeaderHidden(true);
    m_liste->setRootIsDecorated(false);
    m_liste->setSelectionMode(QAbstractItemView::SingleSelection);
    m_liste->setAllColumnsShowFocus(true);
    m_hinzufuegen = steuerelement<QPushButton>(m_rahmen, "Command_Hinzufügen", platz(5940, 540, 1215, 315));
    m_hinzufuegen->setText(QStringLiteral("Hinzu&fügen"));
    // Hinzufügen is the only button that may be default. With autoDefault off on the others, Enter
    // in a field still adds the entry, even when another button had focus before.
    m_hinzufuegen->setDefault(true);
    m_uebernehmen = steuerelement<QPushButton>(m_rahmen, "Command_Uebernehmen", platz(5940, 900, 1215, 315));
    m_uebernehmen->setText(QStringLiteral("&Übernehmen"));
    m_uebernehmen->setAutoDefault(false);
    m_entfernen = steuerelement<QPushButton>(m_rahmen, "Command_Entfernen", platz(5940, 1260, 1215, 315));
    m_entfernen->setText(QStringLiteral("&Entfernen"));
    m_entfernen->setAutoDefault(false);

    m_ok = steuerelement<QPushButton>(this, "Command_Ok", platz(3720, 6540, 1215, 315));
    m_ok->setText(QStringLiteral("&OK"));
    m_ok->setAutoDefault(false);
    m_abbrechen = steuerelement<QPushButton>(this, "Command_Abbrechen", platz(4980, 6540, 1215, 315));
    m_abbrechen->setText(QStringLiteral("&Abbruch"));
    m_abbrechen->setAutoDefault(false);
    m_hilfe = steuerelement<QPushButton>(this, "Command_Hilfe", platz(6240, 6540, 1215, 315));
    m_hilfe->setText(QStringLiteral("&Hilfe"));
    m_hilfe->setAutoDefault(false);

    setTabOrder(m_zweiGross, m_gross);
    setTabOrder(m_gross, m_capsLock);
    setTabOrder(m_capsLock, m_ersetzen);
    setTabOrder(m_ersetzen, m_durch);
    setTabOrder(m_durch, m_hinzufuegen);
    setTabOrder(m_hinzufuegen, m_uebernehmen);
    setTabOrder(m_uebernehmen, m_entfernen);
    setTabOrder(m_entfernen, m_liste);
    setTabOrder(m_liste, m_ok);
    setTabOrder(m_ok, m_abbrechen);
    setTabOrder(m_abbrechen, m_hilfe);

    connect(m_hinzufuegen, &QPushButton::clicked, this, &AutoKorrekturDialog::hinzufuegen);
    connect(m_uebernehmen, &QPushButton::clicked, this, &AutoKorrekturDialog::uebernehmen);
    connect(m_entfernen, &QPushButton::clicked, this, &AutoKorrekturDialog::entfernen);
    connect(m_ok, &QPushButton::clicked, this, &AutoKorrekturDialog::ok);
    // Abbruch closes the dialog without nimmFelder or saving, so the edits made in the dialog are
    // not saved.
    connect(m_abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_hilfe, &QPushButton::clicked, this, &AutoKorrekturDialog::hilfe);
    // The entry shown selected is the one the buttons work on, whether the
    // mouse or the keyboard selected it.
    connect(m_liste, &QTreeWidget::itemSelectionChanged, this, &AutoKorrekturDialog::auswahlGeaendert);

    // The dialog is centred on the free area of its screen. Without a screen, the position is left
    // to the window system.
    if (const QScreen *schirm = screen()) {
        QRect ort(QPoint(), size());
        ort.moveCenter(schirm->availableGeometry().center());
        move(ort.topLeft());
    }
    // lade writes into the controls, so it runs only once all of them exist.
    lade();
}

// exec blocks until OK, Abbruch or the close button ends the dialog. The result is read from the
// dialog afterwards in every one of these cases.
bool AutoKorrekturDialog::Anzeigen(QObject *spr, const QString &pfad, QWidget *parent)
{
    AutoKorrekturDialog dialog(spr, pfad, parent);
    dialog.exec();
    return dialog.gespeichert();
}

void AutoKorrekturDialog::lade()
{
    // The form is translated before the list is read, so the captions change under the wait cursor
    // too. The fields and the model's texts are emptied before the list is read, so hinzufuegen
    // starts from empty fields.
    Sanduhr sanduhr;
    uebersetze(m_spr, this);
    m_ersetzen->clear();
    m_durch->clear();
    m_modell.textErsetzen.clear();
    m_modell.textDurch.clear();
    m_modell.leseListe();
    m_modell.aktuellerEintrag = 0;
    m_modell.neuerEintrag = false;
    m_modell.hinzufuegen();
    zeige();
    Library::SetzeFokus(m_ersetzen);
}

void AutoKorrekturDialog::auswahlGeaendert()
{
    // zeige clears and sets the selection itself, which emits itemSelectionChanged. Without this
    // guard, a redraw would re-enter this method and read half-drawn fields back into the model.
    if (m_zeigt)
        return;
    const QList<QTreeWidgetItem *> gewaehlt = m_liste->selectedItems();
    // The fields are read into the model before the selection changes. Otherwise zeige would
    // overwrite what the user typed with the model's older texts.
    nimmFelder();
    if (gewaehlt.isEmpty())
        m_modell.ausgewaehlt = 0;
    else
        m_modell.auswahl(m_liste->indexOfTopLevelItem(gewaehlt.front()) + 1);
    zeige();
}

// Draws the model: options, list, selection and fields.
void AutoKorrekturDialog::zeige()
{
    const QScopedValueRollback<bool> zeigt(m_zeigt, true);
    m_zweiGross->setChecked(m_modell.zweiGross);
    m_gross->setChecked(m_modell.gross);
    m_capsLock->setChecked(m_modell.capsLock);
    const auto &eintraege = m_modell.eintraege;
    // Existing items are reused, and only the surplus is removed, from the end. With 5 rows and 3
    // entries, rows 4 and 3 are deleted; with fewer rows than entries, the loop below adds the
    // missing ones.
    while (m_liste->topLevelItemCount() > eintraege.size())
        delete m_liste->takeTopLevelItem(m_liste->topLevelItemCount() - 1);
    for (int i = 0; i < eintraege.size(); ++i) {
        QTreeWidgetItem *eintrag = m_liste->topLevelItem(i);
        if (!eintrag)
            eintrag = new QTreeWidgetItem(m_liste);
        eintrag->setText(0, eintraege[i].wort);
        eintrag->setText(1, eintraege[i].ersatz);
    }
    m_liste->clearSelection();
    m_liste->setCurrentItem(nullptr);
    // When ausgewaehlt is 0, topLevelItem(-1) returns null, so no row is shown selected.
    if (QTreeWidgetItem *gewaehlt = m_liste->topLevelItem(m_modell.ausgewaehlt - 1)) {
        m_liste->setCurrentItem(gewaehlt);
        gewaehlt->setSelected(true);
    }
    m_ersetzen->setText(m_modell.textErsetzen);
    m_durch->setText(m_modell.textDurch);
}

// The fields and options as the user left them.
void AutoKorrekturDialog::nimmFelder()
{
    m_modell.textErsetzen = m_ersetzen->text();
    m_modell.textDurch = m_durch->text();
    m_modell.zweiGross = m_zweiGross->isChecked();
    m_modell.gross = m_gross->isChecked();
    m_modell.capsLock = m_capsLock->isChecked();
}

void AutoKorrekturDialog::hinzufuegen()
{
    // Every button follows the same order: fields into the model, then the model's action, then a
    // redraw. This way the action sees what the user typed, and the dialog shows the result.
    nimmFelder();
    m_modell.hinzufuegen();
    zeige();
    // The caret goes back to the key field, ready for the next entry.
    Library::SetzeFokus(m_ersetzen);
}

void AutoKorrekturDialog::uebernehmen()
{
    nimmFelder();
    m_modell.uebernehmen();
    zeige();
}

void AutoKorrekturDialog::entfernen()
{
    nimmFelder();
    m_modell.entfernen();
    zeige();
}

void AutoKorrekturDialog::ok()
{
    nimmFelder();
    {
        // The inner block restores the pointer before accept closes the dialog. accept runs even
        // when saving fails; the outcome is kept only in gespeichert.
        Sanduhr sanduhr;
        m_modell.gespeichert = m_modell.speichereListe();
    }
    accept();
}

void AutoKorrekturDialog::hilfe()
{
    // The F1 sent here takes the same path as a pressed key. An ignored key passes up through the
    // parents to this dialog's keyPressEvent.
    QWidget *ziel = focusWidget() ? focusWidget() : this;
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(ziel, &f1);
}

void AutoKorrekturDialog::keyPressEvent(QKeyEvent *taste)
{
    // Only a plain F1 opens the help; F1 with a modifier goes to QDialog as usual.
    if (taste->key() == Qt::Key_F1 && taste->modifiers() == Qt::NoModifier) {
        zeigeHilfe();
        taste->accept();
        return;
    }
    QDialog::keyPressEvent(taste);
}

// The help of the focused control, else of the form, else the help file's contents.
void AutoKorrekturDialog::zeigeHilfe()
{
    if (!m_spr)
        return;
    QVariant nummer;
    // The walk goes from the focused control up to the dialog and takes the first positive
    // HelpContextID. It stops at the dialog, so no window outside the dialog is asked.
    for (QWidget *w = focusWidget(); w; w = w->parentWidget()) {
        const QVariant wert = w->property("HelpContextID");
        if (wert.isValid() && wert.toLongLong() > 0) {
            nummer = wert.toLongLong();
            break;
        }
        if (w == this)
            break;
    }
    // With no focused control, or none with a number, the dialog's own number is used.
    if (!nummer.isValid() && property("HelpContextID").toLongLong() > 0)
        nummer = property("HelpContextID").toLongLong();
    QVariant ergebnis;
    try {
        // Mode 1 asks for the help of that number; mode 3 is used when there is none. The result
        // is not used.
        QMetaObject::invokeMethod(m_spr, "sHilfeAufrufen", Qt::DirectConnection, Q_RETURN_ARG(QVariant, ergebnis),
                                  Q_ARG(QVariant, nummer), Q_ARG(int, nummer.isValid() ? 1 : 3));
    } catch (const std::exception &) {
        // Without a help file there is no help to show; the editor stays open.
    }
}

} // namespace Lexaro::AutoKorrektur
