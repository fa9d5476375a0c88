/*
 * Builds a window with two columns of the same four texts. The left widgets carry German captions
 * and object names for sForm; the right ones start empty and get their texts from tr() in
 * retranslateUi. The translator is created through the factory before the first retranslateUi, so
 * the first tr() calls already go through it. retranslateUi runs at construction and on each
 * LanguageChange, and it ends by having the Spr sForm the whole window, so both columns follow the
 * same change.
 */
#include "demo_uebersetzer.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QTranslator>

DemoUebersetzer::DemoUebersetzer(QObject *spr, QObject *(*erzeuge)(const char *), QWidget *parent)
    : QWidget(parent)
    , m_spr(spr)
{
    // The form keeps its German design captions; sForm translates them.
    setObjectName(QStringLiteral("frmUebersetzerDemo"));
    // The German title matches the FormName row in demoUebersetzerZeilen, so sForm can translate
    // it as well.
    setWindowTitle(QStringLiteral("QTranslator neben sForm"));
    auto *raster = new QGridLayout(this);
    m_sformKopf = new QLabel(QStringLiteral("Mit sForm übersetzt"), this);
    // demoUebersetzerZeilen keys its rows by these object names in capitals, such as LABEL_SFORM.
    m_sformKopf->setObjectName(QStringLiteral("Label_SForm"));
    m_sformSpeichern = new QPushButton(QStringLiteral("Speichern"), this);
    m_sformSpeichern->setObjectName(QStringLiteral("Knopf_Speichern"));
    m_sformStart = new QCheckBox(QStringLiteral("Beim Start anzeigen"), this);
    m_sformStart->setObjectName(QStringLiteral("Check_Start"));
    m_sformDateien = new QLabel(QStringLiteral("3 Dateien geöffnet"), this);
    m_sformDateien->setObjectName(QStringLiteral("Label_Dateien"));
    // These are written with tr() only.
    m_trKopf = new QLabel(this);
    m_trKopf->setObjectName(QStringLiteral("Label_TrKopf"));
    m_trSpeichern = new QPushButton(this);
    m_trSpeichern->setObjectName(QStringLiteral("Knopf_TrSpeichern"));
    m_trStart = new QCheckBox(this);
    m_trStart->setObjectName(QStringLiteral("Check_TrStart"));
    m_trDateien = new QLabel(this);
    m_trDateien->setObjectName(QStringLiteral("Label_TrDateien"));
    raster->addWidget(m_sformKopf, 0, 0);
    raster->addWidget(m_trKopf, 0, 1);
    raster->addWidget(m_sformSpeichern, 1, 0);
    raster->addWidget(m_trSpeichern, 1, 1);
    raster->addWidget(m_sformStart, 2, 0);
    raster->addWidget(m_trStart, 2, 1);
    raster->addWidget(m_sformDateien, 3, 0);
    raster->addWidget(m_trDateien, 3, 1);

    // A null factory, or an object that is not a QTranslator, leaves the window without a
    // translator; tr() then shows the German source texts.
    m_uebersetzer = erzeuge ? erzeuge("SprachdateiUebersetzer") : nullptr;
    if (auto *uebersetzer = qobject_cast<QTranslator *>(m_uebersetzer)) {
        // As a child of the window, the translator is deleted together with it.
        uebersetzer->setParent(this);
        // setzeSpr and installiere are called by name through the meta-object, so this file needs
        // no declaration of the translator's class.
        QMetaObject::invokeMethod(uebersetzer, "setzeSpr", Q_ARG(QObject *, spr));
        bool installiert = false;
        QMetaObject::invokeMethod(uebersetzer, "installiere", Q_RETURN_ARG(bool, installiert));
    }
    retranslateUi();
}

DemoUebersetzer::~DemoUebersetzer() = default;

void DemoUebersetzer::changeEvent(QEvent *ereignis)
{
    if (ereignis->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(ereignis);
}

void DemoUebersetzer::retranslateUi()
{
    m_trKopf->setText(tr("Mit tr() übersetzt"));
    m_trSpeichern->setText(tr("Speichern"));
    m_trStart->setText(tr("Beim Start anzeigen"));
    // With n = 3, tr() picks the plural form and puts 3 in place of %n, as in "3 Dateien geöffnet"
    // when there is no translation.
    m_trDateien->setText(tr("%n Dateien geöffnet", nullptr, 3));
    bool ok = false;
    // This runs on every retranslate, so the sForm column changes at the same moment as the tr()
    // column.
    QMetaObject::invokeMethod(m_spr, "sForm", Q_RETURN_ARG(bool, ok), Q_ARG(QObject *, this));
}
