// Translated texts, message boxes and input boxes, placeholders and
// replacement rules.

#include "context/spr_p.h"

#include "common/fehler.h"
#include "common/meldungsstil.h"
#include "common/zahl.h"
#include "lexaro/store/sprachdatei.h"
#include "lexaro/translate/dialogtexte_p.h"
#include "platform/dialoge/hilfedienst.h"
#include "platform/dialoge/meldungsdienst.h"

#include <cmath>
#include <utility>

namespace Lexaro {

namespace {
const QString Platzhalter = QStringLiteral("$$$$$");

// Replacement rules may lengthen a text, but not without end: the result may
// reach this many UTF-16 units, or 16 times the input when that is more.
constexpr qint64 ErsetzenMindestGrenze = 64 * 1024;
constexpr qint64 ErsetzenFaktor = 16;

// Occurrences of suche in text as replace() finds them: left to right, not overlapping.
qint64 anzahlTreffer(const QString &text, const QString &suche)
{
    qint64 anzahl = 0;
    for (qsizetype stelle = text.indexOf(suche); stelle >= 0; stelle = text.indexOf(suche, stelle + suche.size()))
        ++anzahl;
    return anzahl;
}

QString g_standardHilfeDatei;

// Opens the help file at a context number while a box stays open, the
// viewer in language `code`. A help file that cannot be shown leaves the box
// as it is.
Dialoge::HilfeOeffner hilfeOeffner(int code)
{
    return [code](const QString &datei, qint32 nummer) {
        try {
            Dialoge::hilfeDienst()->zeigeHilfe(
                {datei, Dialoge::Kontext, nummer, std::nullopt, HilfeFensterTexte(code, false)});
        } catch (const Tervani::Fehler &) {
        }
    };
}
} // namespace

QString SchluesselText(const QVariant &idNr)
{
    // An ID text of digits as QString::number writes them is its own key:
    // handed on as it is, without reading and writing the number again
    // (Library::LiesZiffernText; bench_suchetext, the sText rows).
    if (idNr.metaType().id() == QMetaType::QString) {
        const QString &text = *static_cast<const QString *>(idNr.constData());
        bool kanonisch = false;
        if (Library::LiesZiffernText(text, nullptr, &kanonisch) && kanonisch)
            return text;
    }
    double zahl = 0;
    if (Library::LiesAlsZahl(idNr, &zahl)) {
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
    // Most texts hold no placeholder: one search for a single character
    // tells, where two searches for the whole placeholder took a seventh of
    // a Spr::sText hit (bench_suchetext, the sText rows).
    if (!text.contains(QLatin1Char('$')))
        return text;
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
    anfrage.hilfe = Lexaro::hilfeOeffner(code);
    anfrage.beschriftungen = Lexaro::SchaltflaechenTexte(code, false);
    return Dialoge::meldungsDienst()->zeigeMeldung(anfrage);
}

namespace {

// Notes the row of a box while it is shown, for the translator's mode.
class OffeneMeldung
{
public:
    OffeneMeldung(SprPrivate &d, const QVariant &idNr, const QString &gruppe)
        : m_d(d)
    {
        m_d.offeneMeldungen << Lexaro::ZeilenOrt{QStringLiteral("Meldung"),
                                                 gruppe.isEmpty() ? QStringLiteral("MSG") : gruppe,
                                                 Lexaro::SchluesselText(idNr), QStringLiteral("Text")};
    }
    ~OffeneMeldung() { m_d.offeneMeldungen.removeLast(); }
    OffeneMeldung(const OffeneMeldung &) = delete;
    OffeneMeldung &operator=(const OffeneMeldung &) = delete;

private:
    SprPrivate &m_d;
};

} // namespace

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
    // The numbers are added, not combined bit by bit, in a width where no sum
    // overflows; a sum that no style can be is refused before the lookup and
    // before any box.
    const auto keinStil = [V_MsgTyp] {
        return Tervani::Fehler(Tervani::UngueltigerAufruf,
                               QStringLiteral("Ungültiger Prozeduraufruf: %1 ist kein Stil eines Meldungsfensters.")
                                   .arg(V_MsgTyp));
    };
    qint64 stil = qint64(V_MsgTyp) + Tervani::SystemModal;
    if (!Tervani::IstStil(stil))
        throw keinStil();
    const auto meldung = d->UebersetzeMeldung(V_IDNr, V_Default, V_Titel, V_Gruppe, V_Einfuegen1, V_Einfuegen2,
                                              V_HelpID);
    if (meldung.hilfeNr > 0)
        stil += Tervani::HilfeSchaltflaeche;
    if (!Tervani::IstStil(stil))
        throw keinStil();
    const OffeneMeldung offen(*d, V_IDNr, V_Gruppe);
    return d->fMsgBox(meldung.text, int(stil), meldung.titel, d->hilfe, meldung.hilfeNr);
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
    anfrage.hilfe = Lexaro::hilfeOeffner(d->code);
    anfrage.beschriftungen = Lexaro::SchaltflaechenTexte(d->code, false);
    const OffeneMeldung offen(*d, V_IDNr, V_Gruppe);
    return Dialoge::meldungsDienst()->zeigeEingabe(anfrage).value_or(QString());
}

QString Spr::sErsetzen(const QString &V_Text)
{
    QString ergebnis = V_Text;
    if (d->code < 1 || d->code > 5)
        return ergebnis;
    // A rule that would make the result longer than the limit is not applied,
    // nor is any rule after it.
    const qint64 grenze = qMax(Lexaro::ErsetzenMindestGrenze, Lexaro::ErsetzenFaktor * qint64(V_Text.size()));
    for (const Lexaro::ErsetzenRegel &regel : std::as_const(d->ersetzenRegeln)) {
        const QString &suche = regel.ersetze[d->code - 1];
        const QString &durch = regel.durch[d->code - 1];
        if (suche.isEmpty())
            continue;
        if (durch.size() > suche.size()) {
            const qint64 laenge =
                ergebnis.size() + Lexaro::anzahlTreffer(ergebnis, suche) * (durch.size() - suche.size());
            if (laenge > grenze)
                break;
        }
        ergebnis.replace(suche, durch);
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
