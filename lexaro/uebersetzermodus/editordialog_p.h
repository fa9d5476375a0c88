#pragma once
// The translator's editor: a thin dialog over a ZeilenModell, translated by
// the form walk like every dialog of the library (its form name, and so the
// group of its rows in table Bildschirm, is "Uebersetzer").
//
// It shows where the text comes from (table, group and key), the German
// design text, the five columns of each family of the row, the help number,
// the Update mark and the other controls sharing the row, the findings of the
// checks as the texts are typed, and, for a file that may not be written,
// why it is read-only. Speichern saves, Rückgängig undoes the last save,
// Schließen closes. The dialog deletes itself when closed.

#include "lexaro/uebersetzermodus/zeilenmodell_p.h"

#include <QDialog>
#include <QList>
#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;
class Spr;

namespace Lexaro {

class EditorDialog : public QDialog
{
    Q_OBJECT
public:
    // The editor of the row at `ort`, translated by `spr` (null: German).
    EditorDialog(const ZeilenOrt &ort, const QStringList &andere, Spr *spr, QWidget *parent = nullptr);

    ZeilenModell &modell() { return m_modell; }
    // The field of language `code` (1 to 5) of family `familie`.
    QLineEdit *feld(int familie, int code) const { return m_felder.value(familie * 5 + code - 1); }

private:
    void fuelle(QLabel *herkunft, QLabel *hilfe, QLabel *update, QLabel *anderes, const QList<QLabel *> &sprachLabels);
    void zeigeBefunde();
    void zeigeWerte();
    // A text of the dialog from group "Uebersetzer" of table Texte, with its insert.
    QString t(const char *id, const QString &deutsch, const QString &einfuegen = QString(),
              const QString &einfuegen2 = QString()) const;

    ZeilenModell m_modell;
    QPointer<Spr> m_spr;
    QList<QLineEdit *> m_felder;
    QLabel *m_befunde = nullptr;
    QLabel *m_nurLesen = nullptr;
    QPushButton *m_speichern = nullptr;
    QPushButton *m_rueckgaengig = nullptr;
};

} // namespace Lexaro
