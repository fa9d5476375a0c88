// A Qt text box attached to the auto-correction of a Spr object.

#include "autocorrect/anbindung_p.h"

#include "spr.h"

#include <QAbstractScrollArea>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <exception>
#include <utility>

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

// Where the caret and selection of a box stand and how long its text is,
// without copying a long document.
struct Lage {
    qsizetype laenge = 0;
    qsizetype caret = 0;    // the start of the selection
    qsizetype auswahl = 0;  // the selected characters
};

QTextCursor cursorVon(QObject *feld)
{
    if (auto *p = qobject_cast<QPlainTextEdit *>(feld))
        return p->textCursor();
    if (auto *t = qobject_cast<QTextEdit *>(feld))
        return t->textCursor();
    return QTextCursor();
}

Lage lageVon(QObject *feld)
{
    Lage lage;
    if (auto *zeile = qobject_cast<QLineEdit *>(feld)) {
        lage.laenge = zeile->text().size();
        lage.caret = zeile->hasSelectedText() ? zeile->selectionStart() : zeile->cursorPosition();
        lage.auswahl = zeile->hasSelectedText() ? zeile->selectionLength() : 0;
        return lage;
    }
    const QTextCursor cursor = cursorVon(feld);
    if (QTextDocument *d = cursor.document()) {
        lage.laenge = d->characterCount() - 1;
        lage.caret = cursor.selectionStart();
        lage.auswahl = cursor.selectionEnd() - cursor.selectionStart();
    }
    return lage;
}

QString ausschnitt(QObject *feld, qsizetype anfang, qsizetype laenge)
{
    if (auto *zeile = qobject_cast<QLineEdit *>(feld))
        return zeile->text().mid(anfang, laenge);
    QTextCursor cursor = cursorVon(feld);
    if (!cursor.document())
        return QString();
    cursor.setPosition(int(anfang));
    cursor.setPosition(int(anfang + laenge), QTextCursor::KeepAnchor);
    return cursor.selectedText();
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
    if (auto *zeile = qobject_cast<QLineEdit *>(feld))
        connect(zeile, &QLineEdit::textChanged, this, &Anbindung::textGeaendert);
    else if (auto *p = qobject_cast<QPlainTextEdit *>(feld))
        connect(p, &QPlainTextEdit::textChanged, this, &Anbindung::textGeaendert);
    else if (auto *t = qobject_cast<QTextEdit *>(feld))
        connect(t, &QTextEdit::textChanged, this, &Anbindung::textGeaendert);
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
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // The next key may come from another box, or after the caret went elsewhere.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // The caret may now stand anywhere: the word typed so far no longer ends at it.
    case QEvent::InputMethod:
        beendeWort();
        break;
    default:
        break;
    }
    return QObject::eventFilter(objekt, ereignis);
}

bool Anbindung::bearbeitbar() const
{
    auto *widget = qobject_cast<QWidget *>(m_feld);
    if (!widget || !widget->isEnabled())
        return false;
    if (auto *zeile = qobject_cast<QLineEdit *>(m_feld))
        return !zeile->isReadOnly();
    if (auto *p = qobject_cast<QPlainTextEdit *>(m_feld))
        return !p->isReadOnly();
    if (auto *t = qobject_cast<QTextEdit *>(m_feld))
        return !t->isReadOnly();
    return false;
}

void Anbindung::beendeWort()
{
    m_erwartet = Erwartet{};
    // A control key empties the word without touching the box.
    korrigiere(0);
}

bool Anbindung::korrigiere(int taste)
{
    // Nothing may leave an event filter or a slot by an exception; a box that fails is left as it is.
    try {
        return m_spr && m_spr->sErsetzeAutoKorrText(m_feld, taste);
    } catch (const std::exception &) {
        return false;
    }
}

bool Anbindung::nimmTaste(QKeyEvent *taste)
{
    const QString text = taste->text();
    if (text.isEmpty() && istUmschalter(taste->key()))
        return false;
    m_erwartet = Erwartet{};
    if (taste->matches(QKeySequence::Undo) && macheKorrekturRueckgaengig())
        return true;
    if (taste->matches(QKeySequence::Redo) && stelleZeileWiederHer())
        return true;
    m_nachKorrektur.clear();
    if (!bearbeitbar()) {
        beendeWort();
        return false;
    }
    const QList<uint> zeichen = text.toUcs4();
    if (zeichen.size() != 1 || zeichen.front() < 32 || !QChar::isPrint(char32_t(zeichen.front()))) {
        // Keys without a character (arrows, Home, Delete, ...) move the caret or change the
        // text elsewhere; control characters (Enter, Tab, Backspace, shortcuts) end the word.
        beendeWort();
        return false;
    }
    const int code = int(zeichen.front());
    const Lage lage = lageVon(m_feld);
    if (code == Leertaste) {
        if (lage.auswahl == 0 && !m_zustand->puffer.wort().isEmpty()) {
            const QScopedValueRollback<bool> selbst(m_schreibt, true);
            if (korrigiere(Leertaste)) {
                if (auto *zeile = qobject_cast<QLineEdit *>(m_feld))
                    m_nachKorrektur = zeile->text();
                return true;
            }
        }
        // The box takes the blank itself; its change ends the word.
        beendeWort();
        return false;
    }
    m_erwartet = Erwartet{true, code, text, lage.caret, lage.auswahl, lage.laenge};
    return false;
}

// A line's own undo of the correction right after it, with the caret after
// the typed word: the line would select what it restores, and the next key
// would overwrite it.
bool Anbindung::macheKorrekturRueckgaengig()
{
    auto *zeile = qobject_cast<QLineEdit *>(m_feld);
    if (!zeile || m_nachKorrektur.isNull() || !bearbeitbar() || !zeile->isUndoAvailable()
        || zeile->text() != m_nachKorrektur)
        return false;
    m_nachKorrektur.clear();
    zeile->undo();
    if (zeile->hasSelectedText())
        zeile->setCursorPosition(zeile->selectionEnd());
    beendeWort();
    return true;
}

// A line's own redo. Redoing a correction, the line control takes the caret
// to where it stood after the key typed next, which may lie beyond the text;
// the caret is kept within it.
bool Anbindung::stelleZeileWiederHer()
{
    auto *zeile = qobject_cast<QLineEdit *>(m_feld);
    if (!zeile || !bearbeitbar() || !zeile->isRedoAvailable())
        return false;
    zeile->redo();
    if (zeile->cursorPosition() > zeile->text().size())
        zeile->setCursorPosition(int(zeile->text().size()));
    beendeWort();
    return true;
}

bool Anbindung::zeigt(const Erwartet &erwartet) const
{
    const Lage lage = lageVon(m_feld);
    const qsizetype n = erwartet.zeichen.size();
    return lage.auswahl == 0 && lage.caret == erwartet.anfang + n
        && lage.laenge == erwartet.laengeVorher - erwartet.auswahl + n
        && ausschnitt(m_feld, erwartet.anfang, n) == erwartet.zeichen;
}

void Anbindung::textGeaendert()
{
    if (m_schreibt || !m_spr || !m_zustand)
        return;
    const Erwartet erwartet = std::exchange(m_erwartet, Erwartet{});
    if (!erwartet.aktiv || !zeigt(erwartet)) {
        beendeWort();
        return;
    }
    // A character that replaced a selection, or went into an empty box, begins a new word.
    if (erwartet.auswahl > 0 || erwartet.laengeVorher == 0)
        korrigiere(0);
    korrigiere(erwartet.code);
}

} // namespace Lexaro::AutoKorrektur
