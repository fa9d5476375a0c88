#pragma once
// A language object for tests: it offers sText, sMsgBox and sHilfeAufrufen
// with the parameters of the language library's Spr, records every call and
// answers with the default text (placeholders filled) behind a prefix, so a
// test sees which object and which text number answered. Like the language
// library's Spr it has a current language (sCode, 1 = German): a text given
// in `uebersetzungen` for that language and "group/id" answers instead of the
// default, so a test sees when a text was fetched in a stale language.

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

class SprDouble : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int sCode MEMBER sCode)
public:
    explicit SprDouble(const QString &vorsatz = QString(), QObject *parent = nullptr)
        : QObject(parent)
        , m_vorsatz(vorsatz)
    {
    }

    struct Meldung
    {
        QVariant id;
        QString standard;
        int typ;
        QString gruppe;
    };

    QStringList texte;            // "group/id" of every sText call
    int sCode = 1;
    QHash<int, QHash<QString, QString>> uebersetzungen; // language -> "group/id" -> text
    QList<Meldung> meldungen;
    QList<QVariant> hilfen;

    Q_INVOKABLE QString sText(const QVariant &V_IDNr, const QString &V_Default, const QString &V_Gruppe = QString(),
                              const QString &V_Einfuegen1 = QString(), const QString &V_Einfuegen2 = QString())
    {
        const QString schluessel = V_Gruppe + QLatin1Char('/') + V_IDNr.toString();
        texte << schluessel;
        QString t = uebersetzungen.value(sCode).value(schluessel, V_Default);
        const QString marke = QStringLiteral("$$$$$");
        qsizetype pos = t.indexOf(marke);
        if (pos >= 0) {
            t.replace(pos, 5, V_Einfuegen1);
            pos = t.indexOf(marke, pos + V_Einfuegen1.size());
            if (pos >= 0)
                t.replace(pos, 5, V_Einfuegen2);
        }
        return m_vorsatz + t;
    }

    Q_INVOKABLE int sMsgBox(const QVariant &V_IDNr, const QString &V_Default, int V_MsgTyp = 0,
                            const QString &V_Einfuegen1 = QString(), const QString &V_Einfuegen2 = QString(),
                            const QString &V_Titel = QString(), const QString &V_Gruppe = QString(),
                            qint32 V_HelpID = 0)
    {
        meldungen << Meldung{V_IDNr, V_Default, V_MsgTyp, V_Gruppe};
        return 1;
    }

    Q_INVOKABLE QVariant sHilfeAufrufen(const QVariant &V_HilfeNr = QVariant(), int V_HilfeAufrufArt = 1)
    {
        hilfen << V_HilfeNr;
        return QVariant();
    }

private:
    QString m_vorsatz;
};
