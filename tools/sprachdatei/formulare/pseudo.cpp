// The pseudo-translation (see formularbefehle.h).

#include "formularbefehle.h"

#include "../kopie.h"
#include "../uebersetzt_p.h"

#include "common/fehler.h"
#include "lexaro/store/schema.h"
#include "platform/datenbank/datenbank.h"

#include <QFile>
#include <QFileInfo>
#include <utility>

namespace Tervani::SprachdateiFormulare {
namespace {

using SprachdateiIntern::uebersetzt;

// The accented letter pseudo writes for a letter of ASCII (itself for others).
QChar akzentuiert(QChar c)
{
    static const char16_t gross[] = u"ÅßÇÐÉƑĜĤÎĴĶĻМÑÖÞǪŔŠŢÛṼŴẊÝŽ";
    static const char16_t klein[] = u"åƀçðéƒĝĥîĵķļɱñöþǫŕšţûṽŵẋýž";
    const char16_t u = c.unicode();
    if (u >= u'A' && u <= u'Z')
        return QChar(gross[u - u'A']);
    if (u >= u'a' && u <= u'z')
        return QChar(klein[u - u'a']);
    return c;
}

// The pieces of a text: a piece that must stay whole (a placeholder, an
// accelerator with its letter) or one character to accent.
QList<std::pair<QString, bool>> stuecke(const QString &text)
{
    QList<std::pair<QString, bool>> liste;   // (piece, kept as it is)
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i);
        qsizetype n = 1;
        bool fest = true;
        if (QStringView(text).mid(i).startsWith(u"$$$$$"))
            n = 5;
        else if (c == u'&' && i + 1 < text.size())
            n = 2;   // "&&" or an accelerator with its letter
        else if (c == u'%' && i + 1 < text.size() && text.at(i + 1).isDigit())
            n = i + 2 < text.size() && text.at(i + 2).isDigit() ? 3 : 2;
        else
            fest = false;
        liste.append({fest ? text.mid(i, n) : QString(akzentuiert(c)), fest});
        i += n;
    }
    return liste;
}

} // namespace

QString pseudoText(const QString &deutsch, int anteil, int breite)
{
    if (deutsch.isEmpty() || (deutsch.startsWith(u'$') && !deutsch.startsWith(u"$$")))
        return deutsch;
    QString vorn;
    QString rumpf = deutsch;
    if (deutsch.startsWith(u"$$"))
        vorn = QStringLiteral("$$");
    else if (deutsch.startsWith(QChar(0x00A3)))
        vorn = deutsch.left(1);
    rumpf.remove(0, vorn.size());
    const auto teile = stuecke(rumpf);
    // "[", " " and "]" count toward the share; one "~" at the least.
    const qsizetype zusatz = (rumpf.size() * qMax(anteil, 0) + 99) / 100;
    qsizetype tilden = qMax<qsizetype>(1, zusatz - 3);
    qsizetype rumpfLaenge = rumpf.size();
    const qsizetype platz = breite - vorn.size() - 3;
    if (platz < 2)
        return deutsch.left(breite);
    if (rumpfLaenge + tilden > platz) {
        tilden = 1;
        rumpfLaenge = qMin(rumpfLaenge, platz - 1);
    }
    QString ergebnis = vorn + QLatin1Char('[');
    qsizetype geschrieben = 0;
    for (const auto &[stueck, fest] : teile) {
        if (geschrieben + stueck.size() > rumpfLaenge)
            break;   // a text cut to the column's width ends before a whole piece
        ergebnis += stueck;
        geschrieben += stueck.size();
    }
    ergebnis += QLatin1Char(' ') + QString(tilden, QLatin1Char('~')) + QLatin1Char(']');
    return ergebnis;
}

int pseudo(const QString &quelle, const QString &kopie, bool ersetzen, int anteil)
{
    if (SprachdateiKopie::istServer(kopie) || SprachdateiKopie::istServer(quelle))
        throw Fehler(UngueltigerAufruf, uebersetzt("pseudo schreibt nur von Datei zu Datei.",
                                                   "pseudo writes only from a file to a file."));
    if (QFileInfo(quelle).canonicalFilePath() == QFileInfo(kopie).canonicalFilePath() && QFileInfo::exists(kopie))
        throw Fehler(UngueltigerAufruf, uebersetzt("Die Kopie muss eine andere Datei sein als %1.",
                                                   "The copy must be another file than %1.")
                                            .arg(quelle));
    // The copy is built beside its name and renamed over it, so the source is only read.
    SprachdateiKopie::kopiere(quelle, kopie, ersetzen);
    auto db = Datenbank::Datei::Oeffne(kopie);
    int zeilen = 0;
    db->BeginTrans();
    try {
        for (const Lexaro::Schema::Familie &f : Lexaro::Schema::familien()) {
            if (f.breite <= 0 || f.tabelle == QLatin1String("Ersetzen"))
                continue;
            QList<std::pair<qint64, QString>> texte;
            {
                // Table and column names come from the schema's fixed list.
                auto s = db->OpenSnapshot(QStringLiteral("SELECT rowid AS r, \"%1_1\" AS t FROM \"%2\"")
                                              .arg(f.basis, f.tabelle));
                for (; !s->Eof(); s->MoveNext())
                    texte.append({s->Fields(QStringLiteral("r")).Wert().toLongLong(),
                                  s->Fields(QStringLiteral("t")).Wert().toString()});
            }
            for (const auto &[zeile, deutsch] : texte) {
                const QString neu = pseudoText(deutsch, anteil, f.breite);
                db->Execute(QStringLiteral("UPDATE \"%2\" SET \"%1_2\" = ?1, \"%1_3\" = ?1, \"%1_4\" = ?1, \"%1_5\" = ?1 "
                                           "WHERE rowid = ?2")
                                .arg(f.basis, f.tabelle),
                            {neu.isEmpty() ? QVariant() : QVariant(neu), zeile});
                ++zeilen;
            }
        }
        db->CommitTrans();
    } catch (...) {
        db->Rollback();
        db->Close();
        QFile::remove(kopie);
        throw;
    }
    db->Close();
    return zeilen;
}

} // namespace Tervani::SprachdateiFormulare
