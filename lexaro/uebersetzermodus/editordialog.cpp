// The translator's editor dialog.

#include "lexaro/uebersetzermodus/editordialog_p.h"

#include "spr.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Lexaro {
namespace {

// A label whose text the dialog fills: designed as "$", so the walk leaves it empty and learns nothing.
QLabel *datenLabel(const char *name, QWidget *eltern)
{
    auto *l = new QLabel(QStringLiteral("$"), eltern);
    l->setObjectName(QLatin1String(name));
    l->setWordWrap(true);
    // Selectable text lets the translator mark and copy the row's keys and values with the mouse;
    // the text cannot be edited.
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// The German name of a column family, as the frame around its columns shows it.
QString familienName(const QString &basis)
{
    // Only the family "Caption" gets a German frame title; every other family, such as Tooltip,
    // Text or Titel, is shown under its column base name.
    if (basis == QLatin1String("Caption"))
        return QStringLiteral("Beschriftung");
    return basis;
}

// A label with a fixed design text; unlike datenLabel, its text is one the walk can translate.
QLabel *label(const char *name, const QString &text, QWidget *eltern)
{
    auto *l = new QLabel(text, eltern);
    l->setObjectName(QLatin1String(name));
    return l;
}

} // namespace

// Asks Spr for the text with id `id` in group "Uebersetzer". Without Spr, or when the lookup
// throws, it puts the inserts into the German text itself, each one into the first "$$$$$" still
// left. For example, "$$$$$ (Entwurf)" with "Deutsch" gives "Deutsch (Entwurf)".
QString EditorDialog::t(const char *id, const QString &deutsch, const QString &einfuegen,
                        const QString &einfuegen2) const
{
    // m_spr is a QPointer, so a Spr that has been destroyed reads as null here and the German
    // fallback is used.
    if (m_spr) {
        try {
            return m_spr->sText(QLatin1String(id), deutsch, QStringLiteral("Uebersetzer"), einfuegen, einfuegen2);
        } catch (const std::exception &) {
        }
    }
    QString text = deutsch;
    // When the text has fewer markers than inserts, the extra inserts are dropped; an empty insert
    // just removes its marker.
    for (const QString *e : {&einfuegen, &einfuegen2}) {
        const qsizetype stelle = text.indexOf(QLatin1String("$$$$$"));
        if (stelle >= 0)
            text.replace(stelle, 5, *e);
    }
    return text;
}

// Builds the header grid, then one group box per family with five language rows, then the findings
// and read-only labels and the buttons. It walks the dialog once and fills it last.
EditorDialog::EditorDialog(const ZeilenOrt &ort, const QStringList &andere, Spr *spr, QWidget *parent)
    : QDialog(parent)
    , m_modell(ort)
    , m_spr(spr)
{
    // Kept on the model so that fuelle can show it again after every later walk.
    m_modell.andere = andere;
    setObjectName(QStringLiteral("Uebersetzer"));
    setWindowTitle(QStringLiteral("Text übersetzen"));
    // The dialog is deleted when it closes, so any pointer to it (such as the one Oeffne returns)
    // must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *haupt = new QVBoxLayout(this);
    auto *kopf = new QGridLayout;
    haupt->addLayout(kopf);
    kopf->addWidget(label("Label_Herkunft", QStringLiteral("Herkunft:"), this), 0, 0);
    auto *herkunft = datenLabel("Label_HerkunftWert", this);
    kopf->addWidget(herkunft, 0, 1);
    kopf->addWidget(label("Label_Hilfe", QStringLiteral("Hilfenummer:"), this), 1, 0);
    auto *hilfe = datenLabel("Label_HilfeWert", this);
    kopf->addWidget(hilfe, 1, 1);
    kopf->addWidget(label("Label_Update", QStringLiteral("Update-Marke:"), this), 2, 0);
    auto *update = datenLabel("Label_UpdateWert", this);
    kopf->addWidget(update, 2, 1);
    kopf->addWidget(label("Label_Andere", QStringLiteral("Auch verwendet von:"), this), 3, 0);
    auto *anderes = datenLabel("Label_AndereWert", this);
    kopf->addWidget(anderes, 3, 1);

    // Filled family by family, five to a family, so fuelle gets the code back as i % 5 + 1: index
    // 7 is family 1, code 3.
    QList<QLabel *> sprachLabels;
    const auto &familien = m_modell.familien();
    for (int f = 0; f < familien.size(); ++f) {
        auto *rahmen = new QGroupBox(familienName(familien.at(f).basis), this);
        rahmen->setObjectName(QStringLiteral("Frame_%1").arg(familien.at(f).basis));
        auto *raster = new QGridLayout(rahmen);
        for (int code = 1; code <= 5; ++code) {
            auto *name = new QLabel(QStringLiteral("$"), rahmen);
            name->setObjectName(QStringLiteral("Label_Sprache_%1_%2").arg(f).arg(code));
            sprachLabels << name;
            auto *feld = new QLineEdit(rahmen);
            feld->setObjectName(QStringLiteral("Text_%1_%2").arg(familien.at(f).basis).arg(code));
            feld->setMaxLength(familien.at(f).breite + 20);   // the checks report a text too wide
            // Code 1 is the German design text and is always read-only; codes 2 to 5 can be edited
            // unless the whole row is read-only.
            feld->setReadOnly(code == 1 || m_modell.nurLesen());
            raster->addWidget(name, code - 1, 0);
            raster->addWidget(feld, code - 1, 1);
            // Appended in the same family-major order; feld() relies on the index familie * 5 +
            // code - 1.
            m_felder << feld;
            // textEdited fires only for the user's typing, not for setText in zeigeWerte.
            // Refilling the fields therefore never writes back into the model. Each keystroke
            // updates the model and runs the checks again.
            connect(feld, &QLineEdit::textEdited, this, [this, f, code](const QString &text) {
                m_modell.setzeText(f, code, text);
                zeigeBefunde();
            });
        }
        haupt->addWidget(rahmen);
    }
    m_befunde = datenLabel("Label_Befunde", this);
    haupt->addWidget(m_befunde);
    m_nurLesen = datenLabel("Label_NurLesen", this);
    haupt->addWidget(m_nurLesen);

    auto *knoepfe = new QDialogButtonBox(this);
    knoepfe->setObjectName(QStringLiteral("qt_knoepfe"));
    m_speichern = new QPushButton(QStringLiteral("&Speichern"), knoepfe);
    m_speichern->setObjectName(QStringLiteral("Command_Speichern"));
    m_rueckgaengig = new QPushButton(QStringLiteral("&Rückgängig"), knoepfe);
    m_rueckgaengig->setObjectName(QStringLiteral("Command_Rueckgaengig"));
    auto *schliessen = new QPushButton(QStringLiteral("S&chließen"), knoepfe);
    schliessen->setObjectName(QStringLiteral("Command_Schliessen"));
    knoepfe->addButton(m_speichern, QDialogButtonBox::AcceptRole);
    knoepfe->addButton(m_rueckgaengig, QDialogButtonBox::ActionRole);
    knoepfe->addButton(schliessen, QDialogButtonBox::RejectRole);
    haupt->addWidget(knoepfe);
    connect(schliessen, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_speichern, &QPushButton::clicked, this, [this] {
        // On failure it shows the model's reason, translated when the model named an id; on
        // success it refreshes the findings. In both cases zeigeWerte then resets the fields and
        // the state of both buttons, for example enabling Rückgängig after the first save.
        QString fehler;
        if (!m_modell.speichere(&fehler))
            m_befunde->setText(m_modell.grundId() ? t(m_modell.grundId(), fehler) : fehler);
        else
            zeigeBefunde();
        zeigeWerte();
    });
    connect(m_rueckgaengig, &QPushButton::clicked, this, [this] {
        QString fehler;
        if (!m_modell.rueckgaengig(&fehler))
            m_befunde->setText(m_modell.grundId() ? t(m_modell.grundId(), fehler) : fehler);
        else
            zeigeBefunde();
        zeigeWerte();
    });

    // The walk translates the captions; the texts filled in below are the
    // row's, and are filled again after every walk of the open forms.
    if (m_spr) {
        // The walk runs once every widget exists with its object name, and fuelle runs after it,
        // so the data labels end up with the row's values rather than the walk's.
        m_spr->sForm(this);
        // The labels are children of this dialog and the connection's context is the dialog, so
        // the connection ends when the dialog is deleted.
        connect(m_spr, &Spr::texteGeaendert, this, [this, herkunft, hilfe, update, anderes, sprachLabels] {
            fuelle(herkunft, hilfe, update, anderes, sprachLabels);
        });
    }
    fuelle(herkunft, hilfe, update, anderes, sprachLabels);
}

void EditorDialog::fuelle(QLabel *herkunft, QLabel *hilfe, QLabel *update, QLabel *anderes,
                          const QList<QLabel *> &sprachLabels)
{
    const QStringList &andere = m_modell.andere;
    const ZeilenOrt &o = m_modell.ort();
    // For example, table "Bildschirm", group "frmHaupt" and id "cmdOK" show as "Bildschirm /
    // frmHaupt / cmdOK".
    herkunft->setText(QStringLiteral("%1 / %2 / %3").arg(o.tabelle, o.gruppe, o.id));
    hilfe->setText(QString::number(m_modell.hilfeNr()));
    update->setText(QString::number(m_modell.update()));
    anderes->setText(andere.isEmpty() ? QStringLiteral("–") : andere.join(QStringLiteral(", ")));
    for (int i = 0; i < sprachLabels.size(); ++i) {
        const int code = i % 5 + 1;
        QString name = m_spr ? m_spr->sGibSpracheText(code) : QString::number(code);
        // A language name comes from Spr, or is the bare code number without one. Only code 1, the
        // German text, gets the "(Entwurf)" suffix.
        sprachLabels.at(i)->setText(code == 1 ? t("Entwurf", QStringLiteral("$$$$$ (Entwurf)"), name) : name);
    }
    // A write-protected file uses its own template with the path as insert. Any other lock uses id
    // KeineZeile or NurLesen with the model's German reason.
    if (m_modell.nurLesen())
        m_nurLesen->setText(m_modell.sperre() == ZeilenModell::Sperre::Schreibgeschuetzt
                                ? t("Schreibgeschuetzt",
                                    QStringLiteral("Die Sprachdatei $$$$$ ist schreibgeschützt: sie darf nur gelesen werden."),
                                    m_modell.pfad())
                                : t(m_modell.sperre() == ZeilenModell::Sperre::KeineZeile ? "KeineZeile" : "NurLesen",
                                    m_modell.nurLesenGrund()));
    else
        m_nurLesen->clear();
    zeigeWerte();
    zeigeBefunde();
}

void EditorDialog::zeigeWerte()
{
    const auto &familien = m_modell.familien();
    for (int f = 0; f < familien.size(); ++f) {
        for (int code = 1; code <= 5; ++code) {
            QLineEdit *e = feld(f, code);
            // setText only when the value differs, so a field the user is typing in keeps its
            // cursor position.
            if (e->text() != familien.at(f).texte[code - 1])
                e->setText(familien.at(f).texte[code - 1]);
        }
    }
    // Only error findings block saving; warnings such as accelerator hints leave Speichern
    // enabled.
    m_speichern->setEnabled(!m_modell.nurLesen() && !m_modell.hatFehler());
    m_rueckgaengig->setEnabled(m_modell.kannRueckgaengig());
}

void EditorDialog::zeigeBefunde()
{
    QStringList zeilen;
    // Each line reads mark, family, language, message, for example "✖ Caption (3): 60 Zeichen, die
    // Spalte fasst 50" without Spr. A message with an id is translated with the finding's own
    // inserts; otherwise the German text already filled in is used.
    for (const Befund &b : m_modell.pruefe()) {
        zeilen << QStringLiteral("%1 %2 (%3): %4")
                      .arg(b.fehler ? QStringLiteral("✖") : QStringLiteral("⚠"),
                           m_modell.familien().at(b.familie).basis,
                           m_spr ? m_spr->sGibSpracheText(b.code) : QString::number(b.code),
                           b.id ? t(b.id, b.vorlage, b.einfuegen1, b.einfuegen2) : b.text);
    }
    m_befunde->setText(zeilen.join(QLatin1Char('\n')));
    m_speichern->setEnabled(!m_modell.nurLesen() && !m_modell.hatFehler());
}

} // namespace Lexaro
