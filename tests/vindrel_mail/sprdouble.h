#pragma once
// A language object for Vindrel: answers sText with its default text and
// counts the message boxes it was asked to show.

#include <QObject>
#include <QString>
#include <QVariant>

class SprDouble : public QObject
{
    Q_OBJECT

public:
    int meldungen = 0;

    Q_INVOKABLE QString sText(const QVariant &V_IDNr, const QVariant &V_Default, const QVariant &V_Gruppe,
                              const QVariant &V_Einfuegen1 = QVariant(), const QVariant &V_Einfuegen2 = QVariant())
    {
        return V_Default.toString();
    }
    Q_INVOKABLE QVariant sMsgBox(const QVariant &V_IDNr, const QVariant &V_Default, const QVariant &V_MsgTyp,
                                 const QVariant &V_Einfuegen1, const QVariant &V_Einfuegen2, const QVariant &V_Titel,
                                 const QVariant &V_Gruppe, const QVariant &V_HelpID = QVariant())
    {
        ++meldungen;
        return 1;
    }
    Q_INVOKABLE QVariant sHilfeAufrufen(const QVariant &V_HilfeNr) { return QVariant(); }
};
