// Translated texts, message boxes and input boxes, placeholders and
// replacement rules.

#include "context/spr_p.h"

#include "common/fehler.h"
#include "lexaro/store/sprachdatei.h"
#include "platform/dialoge/hilfedienst.h"
#include "platform/dialoge/meldungsdienst.h"

#include <QLocale>

#include <cmath>

namespace Lexaro {

namespace {
const QString Platzhalter = QStringLiteral("$$$$$");
constexpr int StilSystemModal = 4096;
constexpr int StilSystemModalMitHilfe = 4096 + 16384;

QString g_standardHilfeDatei;

// Opens the help file at a context number while a box stays open. A help
// file that cannot be shown leaves the box as it is.
Dialoge::HilfeOeffner hilfeOeffner()
{
    return [](const QString &datei, qint32 nummer) {
        try {
            Dialoge::hilfeDienst()->zeigeHilfe({datei, Dialoge::Kontext, nummer, std::nullopt});
        } catch (const Tervani::Fehler &) {
        }
    };
}
} // namespace

bool LiesAlsZahl(const QVariant &wert, double *zahl)
{
    double z = 0;
    bool ok = false;
    switch (wert.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        z = wert.toDouble(&ok);
        break;
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        const QString text = wert.toString().trimmed();
        if (!text.isEmpty())
            z = QLocale::c().toDouble(text, &ok);
        break;
    }
    default:
        break;
    }
    ok = ok && std::isfinite(z);
    if (ok && zahl)
        *zahl = z;
    return ok;
}

QString SchluesselText(const QVariant &idNr)
{
    double zahl = 0;
    if (LiesAlsZahl(idNr, &zahl)) {
        if (zahl == std::trunc(zahl) && std::fabs(zahl) < 1e15)
            return QString::number(static_cast<qint64>(zahl));
        return QString::number(zahl, 'g', 15);
    }
    if (!idNr.isValid() || idNr.isNull())
        return QString();
    return idNr.toString();
}

QString FuellePlatzhalter(QString text, const QString &einfuegen1, const QString &einfuegen2)
{
    for (const QString *einfuegen : {&einfuegen1, &einfuegen2}) {
        const qsizetype stelle = text.indexOf(Platzhalter);
        if (stelle >= 0)
            text.replace(stelle, Platzhalter.size(), *einfuegen);
    }
    return text;
}

QString standardHilfeDatei()
{
    return g_standardHilfeDatei;
}

void setzeStandardHilfeDatei(const QString &pfad)
{
    g_standardHilfeDatei = pfad;
}

} // namespace Lexaro

int SprPrivate::fMsgBox(const QString &text, int stil, const QString &titel, const QString &hilfeDatei,
                        qint32 hilfeNr)
{
    Dialoge::MeldungsAnfrage anfrage;
    anfrage.text = text;
    anfrage.stil = stil;
    anfrage.titel = titel;
    anfrage.hilfeDatei = hilfeDatei;
    anfrage.hilfeNr = hilfeNr;
    anfrage.hilfe = Lexaro::hilfeOeffner();
    return Dialoge::meldungsDienst()->zeigeMeldung(anfrage);
}

QString Spr::sText(const QVariant &V_IDNr, const QString &V_Default, const QString &V_Gruppe,
                   const QString &V_Einfuegen1, const QString &V_Einfuegen2)
{
    const QString schluessel = Lexaro::SchluesselText(V_IDNr);
    const QString gruppe = V_Gruppe.isEmpty() ? QStringLiteral("Texte") : V_Gruppe;
    QString text = V_Default;
    Lexaro::SucheText(d->code, d->aktualisieren, gruppe, schluessel, text);
    return sErsetzen(Lexaro::FuellePlatzhalter(text, V_Einfuegen1, V_Einfuegen2));
}

SprPrivate::Meldung SprPrivate::UebersetzeMeldung(const QVariant &idNr, const QString &text,
                                                  const QString &titel, const QString &gruppe,
                                                  const QString &einfuegen1, const QString &einfuegen2,
                                                  qint32 hilfeNr)
{
    Meldung meldung{text, titel, hilfeNr};
    Lexaro::SucheMeldung(code, aktualisieren, gruppe.isEmpty() ? QStringLiteral("MSG") : gruppe,
                         Lexaro::SchluesselText(idNr), meldung.text, meldung.titel, meldung.hilfeNr);
    meldung.text = q->sErsetzen(Lexaro::FuellePlatzhalter(meldung.text, einfuegen1, einfuegen2));
    // Without a title of the caller the program title stands, after the rules;
    // a caller's title is shown as the store translated it.
    if (titel.isEmpty())
        meldung.titel = q->sErsetzen(this->titel);
    return meldung;
}

int Spr::sMsgBox(const QVariant &V_IDNr, const QString &V_Default, int V_MsgTyp, const QString &V_Einfuegen1,
                 const QString &V_Einfuegen2, const QString &V_Titel, const QString &V_Gruppe, qint32 V_HelpID)
{
    const auto meldung = d->UebersetzeMeldung(V_IDNr, V_Default, V_Titel, V_Gruppe, V_Einfuegen1, V_Einfuegen2,
                                              V_HelpID);
    // The numbers are added, not combined bit by bit.
    const int stil = V_MsgTyp + (meldung.hilfeNr > 0 ? Lexaro::StilSystemModalMitHilfe : Lexaro::StilSystemModal);
    return d->fMsgBox(meldung.text, stil, meldung.titel, d->hilfe, meldung.hilfeNr);
}

QString Spr::sInputBox(const QVariant &V_IDNr, const QString &V_Prompt, const QString &V_Titel,
                       const QString &V_Default, const QString &V_Gruppe, const QString &V_Einfuegen1,
                       const QString &V_Einfuegen2, float V_XPos, float V_YPos, qint32 V_HelpID)
{
    const auto meldung = d->UebersetzeMeldung(V_IDNr, V_Prompt, V_Titel, V_Gruppe, V_Einfuegen1, V_Einfuegen2,
                                              V_HelpID);
    Dialoge::EingabeAnfrage anfrage;
    anfrage.prompt = meldung.text;
    anfrage.titel = meldung.titel;
    anfrage.vorschlag = V_Default;
    anfrage.xTwips = V_XPos;
    anfrage.yTwips = V_YPos;
    anfrage.hilfeDatei = d->hilfe;
    anfrage.hilfeNr = meldung.hilfeNr;
    anfrage.hilfe = Lexaro::hilfeOeffner();
    return Dialoge::meldungsDienst()->zeigeEingabe(anfrage).value_or(QString());
}

QString Spr::sErsetzen(const QString &V_Text)
{
    QString ergebnis = V_Text;
    if (d->code < 1 || d->code > 5)
        return ergebnis;
    for (const Lexaro::ErsetzenRegel &regel : d->ersetzenRegeln) {
        const QString &suche = regel.ersetze[d->code - 1];
        if (!suche.isEmpty())
            ergebnis.replace(suche, regel.durch[d->code - 1]);
    }
    return ergebnis;
}

QVariant Spr::sInitErsetzen(int V_ID)
{
    d->ersetzenRegeln = Lexaro::LadeErsetzenRegeln(V_ID);
    return QVariant();
}

QString Spr::sGibTip(qint32 V_Zaehler)
{
    return Lexaro::GibTipText(V_Zaehler);
}

QList<QStringList> Spr::sGibTipGruppen(const QString &V_Option)
{
    const Lexaro::TipListe liste = Lexaro::GibTipListe(d->code, V_Option);
    return QList<QStringList>(liste.begin(), liste.end());
}
