// The Qt text boxes as the engine sees them.

#include "autocorrect/textfeld_p.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextEdit>

namespace Lexaro::AutoKorrektur {
namespace {

class ZeilenFeld : public TextFeld
{
public:
    explicit ZeilenFeld(QLineEdit *feld)
        : m_feld(feld)
    {
    }
    QString text() const override { return m_feld->text(); }
    qsizetype selStart() const override { return m_feld->cursorPosition(); }
    void schreibe(const Schritt &schritt) override
    {
        // Replacing the word through a selection keeps the box's undo history.
        m_feld->setSelection(int(schritt.anfang), int(schritt.laenge));
        m_feld->insert(schritt.ersatz);
        if (m_feld->text() != schritt.text)
            m_feld->setText(schritt.text);
        m_feld->setCursorPosition(int(schritt.caret));
    }

private:
    QLineEdit *m_feld;
};

// QTextEdit and QPlainTextEdit: the document's plain text, one undo step per rewrite.
template<typename Edit>
class DokumentFeld : public TextFeld
{
public:
    explicit DokumentFeld(Edit *feld)
        : m_feld(feld)
    {
    }
    QString text() const override { return m_feld->toPlainText(); }
    bool istLeer() const override { return m_feld->document()->isEmpty(); }
    qsizetype selStart() const override { return m_feld->textCursor().position(); }
    void schreibe(const Schritt &schritt) override
    {
        QTextCursor cursor(m_feld->document());
        cursor.beginEditBlock();
        cursor.setPosition(int(schritt.anfang));
        cursor.setPosition(int(schritt.anfang + schritt.laenge), QTextCursor::KeepAnchor);
        cursor.insertText(schritt.ersatz);
        cursor.endEditBlock();
        if (m_feld->toPlainText() != schritt.text)
            m_feld->setPlainText(schritt.text);
        QTextCursor caret = m_feld->textCursor();
        caret.setPosition(int(qMin<qsizetype>(schritt.caret, m_feld->document()->characterCount() - 1)));
        m_feld->setTextCursor(caret);
    }

private:
    Edit *m_feld;
};

} // namespace

QString TypName(const QObject *steuerelement)
{
    if (!steuerelement)
        return QString();
    if (qobject_cast<const QLineEdit *>(steuerelement) || qobject_cast<const QPlainTextEdit *>(steuerelement)
        || (qobject_cast<const QTextEdit *>(steuerelement) && !qobject_cast<const QTextBrowser *>(steuerelement)))
        return QStringLiteral("TEXTBOX");
    if (qobject_cast<const QComboBox *>(steuerelement))
        return QStringLiteral("COMBOBOX");
    QString name = QString::fromLatin1(steuerelement->metaObject()->className());
    if (name.startsWith(u'Q'))
        name.remove(0, 1);
    return name.toUpper();
}

std::unique_ptr<TextFeld> TextFeldFuer(QObject *steuerelement)
{
    if (TypName(steuerelement) != QLatin1String("TEXTBOX"))
        return nullptr;
    if (auto *zeile = qobject_cast<QLineEdit *>(steuerelement))
        return std::make_unique<ZeilenFeld>(zeile);
    if (auto *schlicht = qobject_cast<QPlainTextEdit *>(steuerelement))
        return std::make_unique<DokumentFeld<QPlainTextEdit>>(schlicht);
    if (auto *reich = qobject_cast<QTextEdit *>(steuerelement))
        return std::make_unique<DokumentFeld<QTextEdit>>(reich);
    return nullptr;
}

} // namespace Lexaro::AutoKorrektur
