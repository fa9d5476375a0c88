#include "platform/dialoge/meldungsdienst.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace Dialoge {
namespace {

// Plain Qt boxes: an OK box and a text input dialog.
class QtMeldungsDienst final : public MeldungsDienst
{
public:
    int zeigeMeldung(const MeldungsAnfrage &anfrage) override
    {
        QMessageBox box(QMessageBox::NoIcon,
                        anfrage.titel.isEmpty() ? QApplication::applicationName() : anfrage.titel,
                        anfrage.text, QMessageBox::Ok);
        box.exec();
        return Ok;
    }

    std::optional<QString> zeigeEingabe(const EingabeAnfrage &anfrage) override
    {
        bool ok = false;
        const QString text = QInputDialog::getText(nullptr, anfrage.titel, anfrage.prompt,
                                                   QLineEdit::Normal, anfrage.vorschlag, &ok);
        if (!ok)
            return std::nullopt;
        return text;
    }
};

MeldungsDienst *g_dienst = nullptr;

} // namespace

MeldungsDienst *meldungsDienst()
{
    static QtMeldungsDienst standard;
    return g_dienst ? g_dienst : &standard;
}

void setzeMeldungsDienst(MeldungsDienst *dienst)
{
    g_dienst = dienst;
}

} // namespace Dialoge
