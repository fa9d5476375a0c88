#pragma once
// A message box service for tests: records every box and answers with a
// fixed answer. Installed for its lifetime.

#include "platform/dialoge/meldungsdienst.h"

#include <QList>

class MeldungsRekorder final : public Dialoge::MeldungsDienst
{
public:
    explicit MeldungsRekorder(int antwort = Dialoge::Ok)
        : m_antwort(antwort)
    {
        Dialoge::setzeMeldungsDienst(this);
    }
    ~MeldungsRekorder() override { Dialoge::setzeMeldungsDienst(nullptr); }

    int zeigeMeldung(const Dialoge::MeldungsAnfrage &anfrage) override
    {
        meldungen.append(anfrage);
        return m_antwort;
    }

    std::optional<QString> zeigeEingabe(const Dialoge::EingabeAnfrage &) override
    {
        eingaben += 1;
        return std::nullopt;
    }

    QList<Dialoge::MeldungsAnfrage> meldungen;
    int eingaben = 0;

private:
    int m_antwort;
};
