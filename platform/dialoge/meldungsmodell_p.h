#pragma once
// The content of a message box without widgets: which buttons in which order,
// their answers, the icon, the default button, what Escape means, and the
// modality and help flags, all decoded from the style number.

#include <QList>
#include <QString>
#include <optional>

namespace Dialoge {

class MeldungsModell
{
public:
    // The style is the sum of a button set (0..5), an icon (16, 32, 48, 64), a
    // default button (256 second, 512 third, 768 fourth), 4096 (system modal)
    // and 16384 (Help button). A button set above 5 falls back to OK alone, an
    // icon value other than the four gives no icon, a default button beyond the
    // last button falls back to the first; negative styles count as 0.
    explicit MeldungsModell(int stil);

    int stil() const { return m_stil; }
    int schaltflaechenSatz() const { return m_satz; }
    // Answers of the answering buttons, left to right (the Help button is not among them).
    const QList<int> &antworten() const { return m_antworten; }
    // 0 none, else 16, 32, 48 or 64.
    int symbol() const { return m_symbol; }
    bool hilfeSchaltflaeche() const { return m_hilfe; }
    // The box stays above all other windows.
    bool immerOben() const { return m_immerOben; }
    // Position of the default button among all buttons, the Help button (last) included.
    int standardPosition() const { return m_standard; }
    // The default button's answer, or nullopt when the Help button is the default.
    std::optional<int> standardAntwort() const;
    // What Escape and the close button answer: Cancel where the set has it, OK
    // in the OK-only box; nullopt for sets without either (Yes/No,
    // Abort/Retry/Ignore), whose box cannot be closed without a choice.
    std::optional<int> fluchtAntwort() const;

    // Object name of the button for an answer ("Command_Ok", ...); the Help
    // button is "Command_Hilfe".
    static QString schaltflaechenName(int antwort);
    // German caption of the button for an answer, with its mnemonic.
    static QString beschriftung(int antwort);

private:
    int m_stil;
    int m_satz;
    QList<int> m_antworten;
    int m_symbol;
    bool m_hilfe;
    bool m_immerOben;
    int m_standard;
};

} // namespace Dialoge
