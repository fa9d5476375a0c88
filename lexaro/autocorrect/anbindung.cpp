// A Qt text box attached to the auto-correction of a Spr object.

#include "autocorrect/anbindung_p.h"

#include "autocorrect/textfeld_p.h"
#include "spr.h"

#include <QAbstractScrollArea>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

#include <exception>

namespace Lexaro::AutoKorrektur {
namespace {

bool istUmschalter(int taste)
{
    switch (taste) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
        return true;
    default:
        return false;
    }
}

} // namespace

Anbindung::Anbindung(Spr *spr, Zustand *zustand, QObject *feld)
    : QObject(feld)
    , m_spr(spr)
    , m_zustand(zustand)
    , m_feld(feld)
{
    setObjectName(QStringLiteral("AutoKorrekturAnbindung"));
    feld->installEventFilter(this);
    // Mouse clicks of the text edits reach their viewport.
    if (auto *flaeche = qobject_cast<QAbstractScrollArea *>(feld))
        flaeche->viewport()->installEventFilter(this);
}

bool Anbindung::eventFilter(QObject *objekt, QEvent *ereignis)
{
    if (!m_spr || !m_zustand)
        return QObject::eventFilter(objekt, ereignis);
    switch (ereignis->type()) {
    case QEvent::KeyPress:
        if (objekt == m_feld)
            return nimmTaste(static_cast<QKeyEvent *>(ereignis));
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // The caret may now stand anywhere: the word typed so far no longer ends at it.
        m_gemerkt = false;
        beendeWort();
        break;
    case QEvent::InputMethod:
        m_gemerkt = false;
        beendeWort();
        break;
    default:
        break;
    }
    return QObject::eventFilter(objekt, ereignis);
}

void Anbindung::beendeWort()
{
    // A control key empties the word without touching the box.
    korrigiere(0);
}

bool Anbindung::korrigiere(int taste)
{
    // Nothing may leave an event filter by an exception; a box that fails is left as it is.
    try {
        return m_spr->sErsetzeAutoKorrText(m_feld, taste);
    } catch (const std::exception &) {
        return false;
    }
}

bool Anbindung::nimmTaste(QKeyEvent *taste)
{
    const QString text = taste->text();
    if (text.isEmpty() && istUmschalter(taste->key()))
        return false;
    if (m_gemerkt && taste->matches(QKeySequence::Undo)) {
        m_gemerkt = false;
        if (macheRueckgaengig())
            return true;
    }
    m_gemerkt = false;

    const QList<uint> zeichen = text.toUcs4();
    if (zeichen.size() != 1) {
        // A key without a character (arrows, Home, Delete, ...) moves the caret or changes the text elsewhere.
        beendeWort();
        return false;
    }
    int code = int(zeichen.front());
    if (code >= 32 && !QChar::isPrint(char32_t(code)) && code != 32)
        code = 0;
    if (!korrigiere(code))
        return false;
    m_letzte = m_zustand->letzte;
    m_gemerkt = true;
    // The blank already stands after the corrected word.
    return code == Leertaste;
}

bool Anbindung::macheRueckgaengig()
{
    try {
        return stelleWiederHer();
    } catch (const std::exception &) {
        return false;
    }
}

bool Anbindung::stelleWiederHer()
{
    std::unique_ptr<TextFeld> feld = TextFeldFuer(m_feld);
    if (!feld || feld->text() != m_letzte.textDanach)
        return false;
    Schritt schritt;
    schritt.ersetzt = true;
    schritt.anfang = m_letzte.anfang;
    schritt.laenge = m_letzte.ersatz.size();
    schritt.ersatz = m_letzte.getippt;
    const QString text = feld->text();
    schritt.text = text.first(schritt.anfang) + schritt.ersatz + text.sliced(schritt.anfang + schritt.laenge);
    schritt.caret = schritt.anfang + schritt.ersatz.size();
    feld->schreibe(schritt);
    m_zustand->puffer.leere();
    return true;
}

} // namespace Lexaro::AutoKorrektur
