#pragma once
// The file routines' boxes for tests: records every question, failure and
// progress step, answers questions with a fixed answer and cancels a copy
// once a given number of bytes is copied. Installed for its lifetime.

#include "common/dateidialoge.h"

#include <QList>
#include <QString>

class DialogRekorder final : public Library::DateiDialoge
{
public:
    explicit DialogRekorder(bool ja = false, qint64 abbrechenAb = -1)
        : m_ja(ja)
        , m_abbrechenAb(abbrechenAb)
    {
        Library::setzeDateiDialoge(this);
    }
    ~DialogRekorder() override { Library::setzeDateiDialoge(nullptr); }

    bool frage(const QString &text) override
    {
        fragen.append(text);
        return m_ja;
    }

    void meldeFehler(const QString &text) override { fehler.append(text); }

    std::unique_ptr<Library::KopierFortschritt> beginneKopie(const QString &text, qint64 groesse) override
    {
        kopien.append(text);
        kopieGroesse = groesse;
        return std::make_unique<Fortschritt>(this);
    }

    QStringList fragen;
    QStringList fehler;
    QStringList kopien;
    qint64 kopieGroesse = -1;
    QList<qint64> schritte;

private:
    class Fortschritt final : public Library::KopierFortschritt
    {
    public:
        explicit Fortschritt(DialogRekorder *rekorder) : m_rekorder(rekorder) {}
        bool weiter(qint64 kopiert) override
        {
            m_rekorder->schritte.append(kopiert);
            return m_rekorder->m_abbrechenAb < 0 || kopiert < m_rekorder->m_abbrechenAb;
        }

    private:
        DialogRekorder *m_rekorder;
    };

    bool m_ja;
    qint64 m_abbrechenAb;
};
