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

} // namespace

// Copies `quelle` to `kopie`, then fills each row's columns "_2" to "_5" with pseudoText of its
// "_1" column, family by family. Returns the number of rows updated. On any failure the copy is
// removed and the error passes on.
int pseudo(const QString &quelle, const QString &kopie, bool ersetzen, int anteil)
{
    // Neither end may be a server, because the copy is opened below as a local file and removed
    // with QFile on failure.
    if (SprachdateiKopie::istServer(kopie) || SprachdateiKopie::istServer(quelle))
        throw Fehler(UngueltigerAufruf, uebersetzt("pseudo schreibt nur von Datei zu Datei.",
                                                   "pseudo writes only from a file to a file."));
    // Canonical paths resolve links and "..", so two spellings of one file are caught. An absent
    // file has an empty canonical path, so two absent paths would compare equal; the check
    // therefore counts only when the copy exists.
    if (QFileInfo(quelle).canonicalFilePath() == QFileInfo(kopie).canonicalFilePath() && QFileInfo::exists(kopie))
        throw Fehler(UngueltigerAufruf, uebersetzt("Die Kopie muss eine andere Datei sein als %1.",
                                                   "The copy must be another file than %1.")
                                            .arg(quelle));
    // Only a regular file is ever replaced: a link, a pipe, a device or a
    // folder of that name is refused before anything is written.
    const QFileInfo ziel(kopie);
    if (ziel.isSymLink() || (ziel.exists() && !ziel.isFile()))
        throw Fehler(UngueltigerAufruf, uebersetzt("%1 ist keine gewöhnliche Datei und wird nicht ersetzt.",
                                                   "%1 is no regular file and is not replaced.")
                                            .arg(kopie));
    // The copy is built beside its name and renamed over it, so the source is only read.
    SprachdateiKopie::kopiere(quelle, kopie, ersetzen);
    // The copy is opened by its final name, once kopiere has put it in place.
    auto db = Datenbank::Datei::Oeffne(kopie);
    int zeilen = 0;
    // One transaction covers all families: either every row gets its pseudo text or, after the
    // rollback, none does.
    db->BeginTrans();
    try {
        for (const Lexaro::Schema::Familie &f : Lexaro::Schema::familien()) {
            if (f.breite <= 0 || f.tabelle == QLatin1String("Ersetzen"))
                continue;
            // Only Bildschirm's Caption family keeps its caption marker outside the brackets.
            const bool marken = traegtBeschriftungsmarke(f.tabelle, f.basis);
            // All rows are read and the snapshot closed before any update, so no update runs while
            // a snapshot of the same table is open.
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
                // Example: "Datei" at 40 per cent gives zusatz (5*40+99)/100 = 2 and tilden max(1,
                // 2-3) = 1, so the result is "[Ðåţéî ~]" when the width allows 9 characters.
                const QString neu = pseudoText(deutsch, anteil, f.breite, marken);
                // The single ?1 fills all four translation columns, and an empty pseudo text is
                // written as NULL.
                db->Execute(QStringLiteral("UPDATE \"%2\" SET \"%1_2\" = ?1, \"%1_3\" = ?1, \"%1_4\" = ?1, \"%1_5\" = ?1 "
                                           "WHERE rowid = ?2")
                                .arg(f.basis, f.tabelle),
                            {neu.isEmpty() ? QVariant() : QVariant(neu), zeile});
                ++zeilen;
            }
        }
        db->CommitTrans();
    } catch (...) {
        // The database is closed before the file is removed; the original exception is rethrown.
        db->Rollback();
        db->Close();
        QFile::remove(kopie);
        throw;
    }
    db->Close();
    return zeilen;
}

} // namespace Tervani::SprachdateiFormulare
