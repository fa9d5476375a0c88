// Text boxes as the engine sees them.

#include "autocorrect/textfeld_p.h"

#include "platform/steuerelement/qtsteuerelement.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <QValidator>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace Lexaro::AutoKorrektur {
namespace {

QTextDocument *dokument(QObject *objekt)
{
    if (auto *p = qobject_cast<QPlainTextEdit *>(objekt))
        return p->document();
    if (auto *t = qobject_cast<QTextEdit *>(objekt))
        return t->document();
    return nullptr;
}

} // namespace

TextFeld::TextFeld(Steuerelement::Zeiger steuerelement, QObject *objekt)
    : m_steuerelement(std::move(steuerelement))
    , m_objekt(objekt)
{
}

bool TextFeld::istLeer() const
{
    // A long document is not copied for every keystroke.
    if (QTextDocument *d = dokument(m_objekt))
        return d->isEmpty();
    return text().isEmpty();
}

bool TextFeld::nimmtAuf(const Schritt &schritt) const
{
    if (!m_objekt)
        return true;
    auto *widget = qobject_cast<QWidget *>(m_objekt);
    if (widget && !widget->isEnabled())
        return false;
    if (auto *zeile = qobject_cast<QLineEdit *>(m_objekt)) {
        if (zeile->isReadOnly() || zeile->echoMode() != QLineEdit::Normal || !zeile->inputMask().isEmpty())
            return false;
        const qsizetype getippt = zeile->text().size() + (schritt.leertaste ? 1 : 0);
        if (schritt.text.size() > zeile->maxLength() || getippt > zeile->maxLength())
            return false;
        if (const QValidator *pruefer = zeile->validator()) {
            QString probe = schritt.text;
            int stelle = int(schritt.caret);
            if (pruefer->validate(probe, stelle) == QValidator::Invalid)
                return false;
        }
        return true;
    }
    if (auto *p = qobject_cast<QPlainTextEdit *>(m_objekt))
        return !p->isReadOnly() && (p->textInteractionFlags() & Qt::TextEditable);
    if (auto *t = qobject_cast<QTextEdit *>(m_objekt))
        return !t->isReadOnly() && (t->textInteractionFlags() & Qt::TextEditable);
    return true;
}

QString TextFeld::text() const
{
    return m_steuerelement->Lies(QStringLiteral("Text")).toString();
}

qsizetype TextFeld::selStart() const
{
    return m_steuerelement->Lies(QStringLiteral("SelStart")).toLongLong();
}

void TextFeld::schreibe(const Schritt &schritt)
{
    const qsizetype wortEnde = schritt.anfang + schritt.laenge;
    if (auto *zeile = qobject_cast<QLineEdit *>(m_objekt)) {
        if (schritt.gleich) {
            // Nothing to correct: the blank goes in as typed, no step of its own.
            zeile->setCursorPosition(int(wortEnde));
            if (schritt.leertaste)
                zeile->insert(QStringLiteral(" "));
            return;
        }
        qsizetype laenge = schritt.laenge;
        if (schritt.leertaste) {
            // The blank as the user typed it, merged with the typing before it.
            zeile->setCursorPosition(int(wortEnde));
            zeile->insert(QStringLiteral(" "));
            ++laenge;
        }
        // Replacing through a selection keeps the box's history; the line
        // control starts a new undo step here by itself.
        zeile->setSelection(int(schritt.anfang), int(laenge));
        zeile->insert(schritt.ersatz);
        if (zeile->text() != schritt.text)
            zeile->setText(schritt.text);
        // A caret move ends an undo step of the line: without it the next key
        // typed would be undone together with the correction.
        {
            const QSignalBlocker still(zeile);
            zeile->setCursorPosition(schritt.caret > 0 ? 0 : 1);
        }
        zeile->setCursorPosition(int(schritt.caret));
        return;
    }
    if (QTextDocument *d = dokument(m_objekt)) {
        if (schritt.gleich) {
            QTextCursor caret(d);
            caret.setPosition(int(wortEnde));
            if (schritt.leertaste)
                caret.insertText(QStringLiteral(" "));
            if (auto *p = qobject_cast<QPlainTextEdit *>(m_objekt))
                p->setTextCursor(caret);
            else if (auto *t = qobject_cast<QTextEdit *>(m_objekt))
                t->setTextCursor(caret);
            return;
        }
        qsizetype laenge = schritt.laenge;
        if (schritt.leertaste) {
            QTextCursor blank(d);
            blank.setPosition(int(wortEnde));
            blank.insertText(QStringLiteral(" "));
            ++laenge;
        }
        // One edit block is one undo step; it begins at the caret after the
        // typed blank, where undo puts the caret back. The new text goes in
        // before the old word, which is removed last: an edit block that ends
        // with an insertion would merge with the next key typed.
        QTextCursor cursor(d);
        cursor.setPosition(int(schritt.anfang + laenge));
        cursor.beginEditBlock();
        cursor.setPosition(int(schritt.anfang));
        cursor.insertText(schritt.ersatz);
        cursor.setPosition(int(schritt.anfang + schritt.ersatz.size() + laenge), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        cursor.endEditBlock();
        if (d->toPlainText() != schritt.text)
            d->setPlainText(schritt.text);
        QTextCursor caret(d);
        caret.setPosition(int(qMin<qsizetype>(schritt.caret, d->characterCount() - 1)));
        if (auto *p = qobject_cast<QPlainTextEdit *>(m_objekt))
            p->setTextCursor(caret);
        else if (auto *t = qobject_cast<QTextEdit *>(m_objekt))
            t->setTextCursor(caret);
        return;
    }
    m_steuerelement->Schreibe(QStringLiteral("Text"), schritt.text);
    m_steuerelement->Schreibe(QStringLiteral("SelStart"), qlonglong(schritt.caret));
}

std::unique_ptr<TextFeld> TextFeldFuer(const Steuerelement::Zeiger &steuerelement)
{
    if (!steuerelement || steuerelement->TypName().toUpper() != QLatin1String("TEXTBOX"))
        return nullptr;
    return std::make_unique<TextFeld>(steuerelement, Steuerelement::QObjectVon(*steuerelement));
}

std::unique_ptr<TextFeld> TextFeldFuer(QObject *objekt)
{
    if (!objekt)
        return nullptr;
    return TextFeldFuer(Steuerelement::FuerQObject(objekt));
}

Schritt Korrigiere(TextFeld &feld, Wortpuffer &puffer, int taste, const Optionen &optionen, Nachschlag &liste)
{
    if (!puffer.nimm(feld.istLeer(), taste))
        return Schritt{};
    const Schritt schritt = puffer.beende(feld.text(), feld.selStart(), taste, optionen, liste);
    if (!schritt.ersetzt)
        return schritt;
    // A box that would refuse the result keeps its text; the word has ended all the same.
    if (!feld.nimmtAuf(schritt))
        return Schritt{};
    feld.schreibe(schritt);
    return schritt;
}

} // namespace Lexaro::AutoKorrektur
