// Export and import of one language as .ts or .po, and the CSV import with state.

#include "austausch_p.h"

#include "tools/sprachdatei/sprachdateibefehle.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

namespace Tervani::Austausch {
namespace {

// Rejects a language outside 2..5 before any file is read or opened; language 1 is the German
// column every translation is made from.
void pruefeZielsprache(int sprache)
{
    if (sprache < 2 || sprache > 5)
        throw Fehler(AustauschUngueltig, uebersetzt("Sprache %1: nur die Sprachen 2 bis 5 werden übersetzt",
                                                    "language %1: only languages 2 to 5 are translated")
                                             .arg(sprache));
}

// Runs `schritte` in a transaction of the file (see Datei::BeginTrans),
// rolled back when they throw.
template<typename F>
void inTransaktion(Datenbank::Datei &db, F &&schritte)
{
    // The steps end the transaction themselves, by CommitTrans or Rollback; this wrapper only
    // rolls back on an exception and rethrows it unchanged.
    db.BeginTrans();
    try {
        schritte();
    } catch (...) {
        db.Rollback();
        throw;
    }
}

Gelesen lies(const QString &quelle)
{
    // The format comes from the suffix first, so a file with an unknown suffix throws before its
    // bytes are read.
    const Format format = formatVon(quelle);
    const QByteArray daten = SprachdateiBefehle::liesEingabe(quelle);
    return format == Format::Ts ? leseTs(daten) : lesePo(daten);
}

// Shortens a text for an error message: line ends show as a literal "\n", and a text over 60
// characters becomes its first 57 plus "...", so a 100-character text shows as 60.
QString kurz(const QString &text)
{
    const QString einzeilig = mitLf(text).replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return einzeilig.size() > 60 ? einzeilig.left(57) + QStringLiteral("...") : einzeilig;
}

// A checked translation waiting to be written. `eintrag` points into the list read inside the
// transaction, so it is valid only there; `schreiben` is false when the text equals the stored
// one, and its state is still recorded then.
struct Aenderung {
    const Eintrag *eintrag;
    QString neu;
    bool schreiben;
    bool fertig;
};

// Shared by importiere and pruefeAustauschdatei: with `schreiben` false every check runs the same
// way, and the transaction is then rolled back, so both report the same errors.
ImportErgebnis verarbeite(const QString &datei, int sprache, const QString &quelle, bool schreiben)
{
    pruefeZielsprache(sprache);
    const Gelesen gelesen = lies(quelle);
    auto db = oeffneSprachdatei(datei);

    QStringList fehler = gelesen.fehler;
    // Skipped when the file names no language, names "und", or the target has no code (5). The
    // comparison ignores letter case, so "FR" matches 2. The error joins the list rather than
    // throwing, so it is reported with all the others.
    if (!gelesen.sprache.isEmpty() && gelesen.sprache != QLatin1String("und") && !sprachKuerzel(sprache).isEmpty()
        && gelesen.sprache.compare(sprachKuerzel(sprache), Qt::CaseInsensitive) != 0)
        fehler << uebersetzt("die Datei ist für die Sprache „%1“, nicht für %2 (%3)",
                             "the file is for language \"%1\", not for %2 (%3)")
                      .arg(gelesen.sprache)
                      .arg(sprache)
                      .arg(sprachKuerzel(sprache));

    ImportErgebnis ergebnis;
    inTransaktion(*db, [&] {
        // Only when writing: translations without a state get one from their Update mark inside
        // this transaction, before merkeStand below records new states.
        if (schreiben)
            sichereStand(*db);
        const QList<Eintrag> eintraege = leseEintraege(*db, sprache);
        // Keyed by zeilenKey, so a file key matches a row whatever the ASCII letter case of its
        // group and ID. The pointers stay valid because `eintraege` is not changed after this.
        QHash<QString, const Eintrag *> nachSchluessel;
        for (const Eintrag &e : eintraege)
            nachSchluessel.insert(zeilenKey(e.tabelle, e.gruppe, e.id, e.feld), &e);

        QList<Aenderung> aenderungen;
        QSet<QString> gesehen;
        // A message with an error is skipped by `continue`, so only its first error is listed,
        // while the remaining messages are still checked.
        for (const Nachricht &n : gelesen.nachrichten) {
            ++ergebnis.nachrichten;
            QString tabelle, gruppe, id, feld;
            if (!zerlegeSchluessel(n.schluessel, &tabelle, &gruppe, &id, &feld)) {
                fehler << uebersetzt("%1: „%2“ nennt keine Zeile der Sprachdatei (Tabelle|Gruppe|ID|Feld)",
                                     "%1: \"%2\" names no row of the language file (Tabelle|Gruppe|ID|Feld)")
                              .arg(n.ort, n.schluessel);
                continue;
            }
            const QString k = zeilenKey(tabelle, gruppe, id, feld);
            const Eintrag *e = nachSchluessel.value(k);
            if (!e) {
                fehler << uebersetzt("%1: %2 gibt es in der Sprachdatei nicht (der Import legt keine Zeilen an)",
                                     "%1: %2 is not in the language file (import adds no rows)")
                              .arg(n.ort, n.schluessel);
                continue;
            }
            // Duplicates are found on the normalized key, so "Texte|a|1|Text" and "Texte|A|1|Text"
            // count as the same message.
            if (gesehen.contains(k)) {
                fehler << uebersetzt("%1: %2 steht zweimal in der Datei", "%1: %2 is in the file twice").arg(n.ort, n.schluessel);
                continue;
            }
            gesehen.insert(k);
            // Both sides are compared with LF line ends, so CR LF in the language file against LF
            // in the exchange file is no change.
            if (mitLf(n.quelle) != mitLf(e->deutsch)) {
                fehler << uebersetzt("%1: der deutsche Text von %2 hat sich seit dem Export geändert (Datei „%3“, "
                                     "Sprachdatei „%4“); bitte neu exportieren und zusammenführen",
                                     "%1: the German text of %2 changed since the export (file \"%3\", language file "
                                     "\"%4\"); export again and merge")
                              .arg(n.ort, n.schluessel, kurz(n.quelle), kurz(e->deutsch));
                continue;
            }
            // An empty translation writes nothing and records no state; it still counts in
            // `nachrichten`.
            if (n.uebersetzung.isEmpty())
                continue;
            // The line ends are set to the German text's kind before the checks, so the width
            // check counts the characters that would be stored (CR LF counts as two).
            const QString neu = wieDeutsch(n.uebersetzung, e->deutsch);
            bool gut = true;
            // An error keeps this message from being written; warnings are collected in either
            // mode and returned.
            for (const Befund &b : pruefeUebersetzung(Familie{e->tabelle, e->feld, e->breite}, e->gruppe, e->deutsch, neu)) {
                if (b.fehler) {
                    fehler << QStringLiteral("%1: %2: %3").arg(n.ort, n.schluessel, b.text);
                    gut = false;
                } else {
                    ergebnis.warnungen << Meldung{n.schluessel, sprache, b};
                }
            }
            if (gut)
                aenderungen << Aenderung{e, neu, neu != e->uebersetzung, n.fertig};
        }

        // Any error in the file rolls everything back, including what sichereStand wrote, and
        // throws with every message listed.
        if (!fehler.isEmpty()) {
            db->Rollback();
            // At most 50 errors are listed: with 73, the first 50 show, followed by "… and 23
            // more".
            const int zeigen = 50;
            QStringList liste = fehler.mid(0, zeigen);
            if (fehler.size() > zeigen)
                liste << uebersetzt("… und %1 weitere", "… and %1 more").arg(fehler.size() - zeigen);
            throw Fehler(AustauschUngueltig, uebersetzt("%1 wird nicht geladen, die Sprachdatei bleibt unverändert:\n  %2",
                                                        "%1 is not loaded, the language file is unchanged:\n  %2")
                                                 .arg(quelle, liste.join(QStringLiteral("\n  "))));
        }
        // Check mode: after the rollback `ergebnis` keeps `nachrichten` and `warnungen`;
        // `geschrieben` and `bestaetigt` stay 0.
        if (!schreiben) {
            db->Rollback();
            return;
        }
        legeStandAn(*db);
        // One cursor on the state table's key serves every message of the file.
        auto stand = standCursor(*db);
        for (const Aenderung &a : aenderungen) {
            const Eintrag &e = *a.eintrag;
            // The cell is written only when its text differs, but the state is always recorded
            // with the current German, so importing the same file again can confirm translations
            // without changing any cell.
            if (a.schreiben) {
                // Table and column come from the fixed family list; the key is bound.
                db->Execute(QStringLiteral("UPDATE \"%1\" SET \"%2_%3\" = ?1 WHERE \"Gruppe\" = ?2 AND \"ID\" = ?3")
                                .arg(e.tabelle, e.feld)
                                .arg(sprache),
                            {a.neu, e.gruppe, e.id});
                // `geschrieben` counts changed cells; `bestaetigt` counts every message the file
                // calls finished, unchanged ones included.
                ++ergebnis.geschrieben;
            }
            if (a.fertig)
                ++ergebnis.bestaetigt;
            merkeStand(*stand, e.tabelle, e.gruppe, e.id, e.feld, sprache, e.deutsch, a.fertig);
        }
        db->CommitTrans();
    });
    db->Close();
    return ergebnis;
}

} // namespace

Format formatVon(const QString &pfad)
{
    // The suffix is lowercased, so ".TS" works; ".pot" is read as .po too.
    const QString endung = QFileInfo(pfad).suffix().toLower();
    if (endung == QLatin1String("ts"))
        return Format::Ts;
    if (endung == QLatin1String("po") || endung == QLatin1String("pot"))
        return Format::Po;
    throw Fehler(AustauschUngueltig, uebersetzt("%1: unbekanntes Format (erwartet .ts oder .po)",
                                                "%1: unknown format (expected .ts or .po)")
                                         .arg(pfad));
}

ExportErgebnis exportiere(const QString &datei, int sprache, const QString &ziel, bool nurOffen)
{
    pruefeZielsprache(sprache);
    const Format format = formatVon(ziel);
    // Opened read-only; the transaction gives one consistent read of the text tables and the state
    // table.
    auto db = oeffneSprachdatei(datei, Datenbank::Datei::Zugriff::NurLesen);
    QList<Eintrag> eintraege;
    inTransaktion(*db, [&] {
        eintraege = leseEintraege(*db, sprache);
        db->CommitTrans();
    });
    db->Close();

    ExportErgebnis ergebnis;
    QList<Eintrag> auswahl;
    // The counts cover every message of the language; `nachrichten` counts only those written to
    // the file.
    for (const Eintrag &e : eintraege) {
        switch (e.stand) {
        case Stand::Fertig: ++ergebnis.fertig; break;
        case Stand::Pruefen: ++ergebnis.pruefen; ergebnis.pruefenSchluessel << e.schluessel(); break;
        case Stand::Offen: ++ergebnis.offen; ergebnis.offeneSchluessel << e.schluessel(); break;
        }
        if (!nurOffen || e.stand != Stand::Fertig)
            auswahl << e;
    }
    ergebnis.nachrichten = int(auswahl.size());
    const QByteArray daten = format == Format::Ts ? schreibeTs(auswahl, sprache)
                                                  : schreibePo(auswahl, sprache, titelVon(datei));
    // QSaveFile writes to a temporary file and replaces `ziel` only on commit, so a failed write
    // leaves any earlier file as it was.
    QSaveFile aus(ziel);
    if (!aus.open(QIODevice::WriteOnly) || aus.write(daten) != daten.size() || !aus.commit())
        throw Fehler(Datenbankfehler, uebersetzt("%1 nicht schreibbar: %2", "Cannot write %1: %2").arg(ziel, aus.errorString()));
    return ergebnis;
}

ImportErgebnis importiere(const QString &datei, int sprache, const QString &quelle)
{
    return verarbeite(datei, sprache, quelle, true);
}

QList<Meldung> pruefeAustauschdatei(const QString &datei, int sprache, const QString &austausch)
{
    return verarbeite(datei, sprache, austausch, false).warnungen;
}

// `vorher` holds every translation of languages 2 to 5 before the CSV is applied, keyed by
// zeilenKey plus "#" and the language, for example "Texte|allg|a1|Text#3".
CsvErgebnis importiereCsv(const QString &datei, const QString &csv, bool markierungLoeschen)
{
    // Both steps run in the import's write transaction, so that a refused
    // CSV file (unreadable, malformed or not matching the file) leaves the
    // language file as it was, the state table included.
    QHash<QString, QString> vorher;
    SprachdateiBefehle::ImportSchritte schritte;
    schritte.vorher = [&](Datenbank::Datei &db) {
        // The states are secured before the CSV import can clear Update marks, so a translation
        // with mark 2 keeps needing review afterwards.
        sichereStand(db);
        for (int code = 2; code <= 5; ++code)
            for (const Eintrag &e : leseEintraege(db, code))
                vorher.insert(zeilenKey(e.tabelle, e.gruppe, e.id, e.feld) + QLatin1Char('#') + QString::number(code),
                              e.uebersetzung);
    };
    schritte.nachher = [&](Datenbank::Datei &db) {
        auto stand = standCursor(db);
        for (int code = 2; code <= 5; ++code)
            for (const Eintrag &e : leseEintraege(db, code)) {
                const QString k = zeilenKey(e.tabelle, e.gruppe, e.id, e.feld) + QLatin1Char('#') + QString::number(code);
                // Only a cell that is non-empty and differs from before gets a new finished state;
                // a cell that was empty before compares against an empty text, so any value it now
                // has counts as changed.
                if (!e.uebersetzung.isEmpty() && e.uebersetzung != vorher.value(k))
                    merkeStand(*stand, e.tabelle, e.gruppe, e.id, e.feld, code, e.deutsch, true);
            }
    };
    // The two steps capture `vorher` by reference, so they are run within this call.
    const SprachdateiBefehle::ImportErgebnis r =
        SprachdateiBefehle::importiere(datei, csv, markierungLoeschen, schritte);
    return CsvErgebnis{r.saetze, r.zellen, r.zeilen};
}

} // namespace Tervani::Austausch
