#pragma once
// A plain in-memory control for tests of the form walk: it has exactly the
// properties, indexed properties, collections and list operations it was
// given, and fails like a host control for everything else.

#include "platform/steuerelement/steuerelement.h"

#include <QHash>
#include <QList>
#include <QStringList>

namespace Steuerelement {

class Attrappe final : public Steuerelement, public std::enable_shared_from_this<Attrappe>
{
public:
    // A control of that type name (upper-cased when read); with a name, Name is set.
    static std::shared_ptr<Attrappe> Neu(const QString &typName, const QString &name = QString());

    // Gives the control a property (or changes it), an indexed property, a kind.
    Attrappe &Setze(const QString &eigenschaft, const QVariant &wert);
    Attrappe &SetzeIndex(const QString &eigenschaft, int index, const QVariant &wert);
    Attrappe &AlsFormular();
    // A combo box or list box: Clear, AddItem, NewIndex, ItemData(i) and ListIndex work on `eintraege`.
    Attrappe &AlsKombinationsfeld();
    Attrappe &AlsListenfeld();
    // SetFocus fails while the control cannot take the focus.
    Attrappe &Fokussierbar(bool ja);

    // Adds an element to a collection ("Controls", "Buttons", "ColumnHeaders");
    // a control added to Controls gets this control as its Parent.
    Attrappe &Fuege(const QString &sammlung, const std::shared_ptr<Attrappe> &element);

    // For tests: a property as it stands (invalid when absent), and every
    // write in order as "Name=Wert" (indexed: "Name(i)=Wert").
    QVariant Wert(const QString &eigenschaft) const;
    QVariant WertIndex(const QString &eigenschaft, int index) const;
    QStringList schreibvorgaenge;

    struct Eintrag {
        QString text;
        QVariant daten;
    };
    QList<Eintrag> eintraege;
    int listIndex = -1;
    int newIndex = -1;
    bool hatFokus = false;

    QString TypName() const override;
    bool IstFormular() const override;
    bool IstKombinationsfeld() const override;
    bool IstListenfeld() const override;
    QVariant Lies(const QString &eigenschaft) const override;
    void Schreibe(const QString &eigenschaft, const QVariant &wert) override;
    QVariant LiesIndex(const QString &eigenschaft, int index) const override;
    void SchreibeIndex(const QString &eigenschaft, int index, const QVariant &wert) override;
    int Anzahl(const QString &sammlung) const override;
    Zeiger Element(const QString &sammlung, int index) const override;
    QVariant Rufe(const QString &operation, const QVariantList &argumente = {}) override;

private:
    enum class Art { Steuerelement, Formular, Kombinationsfeld, Listenfeld };
    explicit Attrappe(const QString &typName) : m_typ(typName) {}
    bool istListe() const { return m_art == Art::Kombinationsfeld || m_art == Art::Listenfeld; }

    QString m_typ;
    Art m_art = Art::Steuerelement;
    bool m_fokussierbar = true;
    QHash<QString, QVariant> m_werte;                    // by upper-cased name
    QHash<QString, QHash<int, QVariant>> m_indexWerte;   // by upper-cased name
    QHash<QString, QList<std::shared_ptr<Attrappe>>> m_sammlungen;
    std::weak_ptr<Attrappe> m_eltern;
};

} // namespace Steuerelement
