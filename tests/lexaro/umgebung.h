#pragma once
// Test surroundings for Spr: a folder with an INI file and a language file,
// and doubles of the message box and help services that record each request.

#include "platform/dialoge/hilfedienst.h"
#include "platform/dialoge/meldungsdienst.h"
#include "tools/sprachdatei/sprachdateibauer.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <QTest>

// Records every box and answers with a fixed answer (and a fixed text for input boxes).
class MeldungsDouble : public Dialoge::MeldungsDienst
{
public:
    MeldungsDouble() { Dialoge::setzeMeldungsDienst(this); }
    ~MeldungsDouble() override { Dialoge::setzeMeldungsDienst(nullptr); }

    int zeigeMeldung(const Dialoge::MeldungsAnfrage &anfrage) override
    {
        meldungen << anfrage;
        return antwort;
    }
    std::optional<QString> zeigeEingabe(const Dialoge::EingabeAnfrage &anfrage) override
    {
        eingaben << anfrage;
        return eingabe;
    }
    QStringList texte() const
    {
        QStringList t;
        for (const auto &m : meldungen)
            t << m.text;
        return t;
    }

    QList<Dialoge::MeldungsAnfrage> meldungen;
    QList<Dialoge::EingabeAnfrage> eingaben;
    int antwort = Dialoge::Ok;
    std::optional<QString> eingabe;
};

class HilfeDouble : public Dialoge::HilfeDienst
{
public:
    HilfeDouble() { Dialoge::setzeHilfeDienst(this); }
    ~HilfeDouble() override { Dialoge::setzeHilfeDienst(nullptr); }
    void zeigeHilfe(const Dialoge::HilfeAnfrage &anfrage) override { anfragen << anfrage; }
    QList<Dialoge::HilfeAnfrage> anfragen;
};

// A folder holding Test.ini and, on request, the files it names.
class Ordner
{
public:
    Ordner() { QVERIFY(m_dir.isValid()); }

    QString pfad(const QString &name = QString()) const
    {
        return name.isEmpty() ? m_dir.path() + QLatin1Char('/') : m_dir.filePath(name);
    }

    // Writes the INI file "Test.ini"; Pfad and Name point at this folder and "Test" unless given.
    QString ini(const QString &sprache, const QString &weitere = QString()) const
    {
        const QString datei = pfad(QStringLiteral("Test.ini"));
        QFile f(datei);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QString();
        QString inhalt = QStringLiteral("[Sprache]\nPfad=%1\nName=Test\n%2\n%3\n")
                             .arg(m_dir.path(), sprache, weitere);
        f.write(inhalt.toUtf8());
        return datei;
    }

    // An empty file of that name.
    void leer(const QString &name) const
    {
        QFile f(pfad(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
    }

    // The language file TestSpr.MDB, filled by `fuelle`.
    template<typename F>
    void sprachdatei(F fuelle, const QString &name = QStringLiteral("TestSpr.MDB")) const
    {
        Tervani::SprachdateiBauer bauer(pfad(name), Tervani::SprachdateiBauer::Vorhanden::Ersetzen);
        fuelle(bauer);
        bauer.speichern();
    }

private:
    QTemporaryDir m_dir;
};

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
