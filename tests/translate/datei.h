#pragma once
// A language file in a temporary folder for the translation tests: built with
// the language-file builder, opened as the store's connection, and read back
// row by row through a connection of its own.

#include "lexaro/store/sprachdatei.h"
#include "platform/datenbank/datenbank.h"
#include "tools/sprachdatei/sprachdateibauer.h"

#include <QTemporaryDir>
#include <QTest>

namespace Probe {

inline Tervani::SprachTexte texte(std::initializer_list<const char *> t)
{
    Tervani::SprachTexte r;
    int i = 0;
    for (const char *s : t) {
        if (s)
            r[i] = QString::fromUtf8(s);
        ++i;
    }
    return r;
}

class Datei
{
public:
    // Builds the file with `fuelle` and opens it as the store's connection.
    template<typename F>
    explicit Datei(F fuelle, const QString &name = QStringLiteral("TestSpr.MDB"))
    {
        m_pfad = m_ordner.filePath(name);
        Tervani::SprachdateiBauer bauer(m_pfad);
        fuelle(bauer);
        bauer.speichern();
        if (!Lexaro::OeffneSprachdatei(m_pfad, QString(), QString()))
            qFatal("Sprachdatei lässt sich nicht öffnen");
    }
    ~Datei() { Lexaro::SchliesseSprachdatei(); }

    QString pfad() const { return m_pfad; }
    QString ordner() const { return m_ordner.path(); }

    // One field of the row (gruppe, id); "<keine Zeile>" without such a row, invalid for NULL.
    QVariant feld(const QString &tabelle, const QString &gruppe, const QString &id, const QString &name) const
    {
        auto db = Datenbank::Datei::Oeffne(m_pfad);
        auto s = db->OpenSnapshot(QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE \"Gruppe\" = ?1 AND \"ID\" = ?2")
                                      .arg(name, tabelle),
                                  {gruppe, id});
        if (s->Eof())
            return QStringLiteral("<keine Zeile>");
        return s->Fields(name).Wert();
    }

    int zeilen(const QString &tabelle) const
    {
        auto db = Datenbank::Datei::Oeffne(m_pfad);
        auto s = db->OpenSnapshot(QStringLiteral("SELECT COUNT(*) AS n FROM \"%1\"").arg(tabelle));
        return s->Fields(QStringLiteral("n")).Wert().toInt();
    }

    void fuehreAus(const QString &sql, const QVariantList &parameter = {}) const
    {
        auto db = Datenbank::Datei::Oeffne(m_pfad);
        db->Execute(sql, parameter);
    }

private:
    QTemporaryDir m_ordner;
    QString m_pfad;
};

} // namespace Probe
