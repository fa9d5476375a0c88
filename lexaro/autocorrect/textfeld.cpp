// Text boxes as the engine sees them.

#include "autocorrect/textfeld_p.h"

#include "platform/steuerelement/qtsteuerelement.h"

#include <QLineEdit>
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
    if (auto *zeile = qobject_cast<QLineEdit *>(m_objekt)) {
        // Replacing the word through a selection keeps the box's undo history.
        zeile->setSelection(int(schritt.anfang), int(schritt.laenge));
        zeile->insert(schritt.ersatz);
        if (zeile->text() != schritt.text)
            zeile->setText(schritt.text);
        zeile->setCursorPosition(int(schritt.caret));
        return;
    }
    if (QTextDocument *d = dokument(m_objekt)) {
        QTextCursor cursor(d);
        cursor.beginEditBlock();
        cursor.setPosition(int(schritt.anfang));
        cursor.setPosition(int(schritt.anfang + schritt.laenge), QTextCursor::KeepAnchor);
        cursor.insertText(schritt.ersatz);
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
    if (schritt.ersetzt)
        feld.schreibe(schritt);
    return schritt;
}

} // namespace Lexaro::AutoKorrektur
