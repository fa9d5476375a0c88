#pragma once
// SprachdateiBauer: makes a new language file with the full schema and fills
// it, for tests, the demo host and the command-line tool.
//
//     Tervani::SprachdateiBauer bauer(ordner + "/KolviSpr.MDB");
//     bauer.text("Sprache", "2", {"französisch", "français"})
//          .meldung("MSG", "10004", {"Datei fehlt"}, {"Achtung"}, {500})
//          .bildschirm("frmHaupt", "COMMAND_OK", {"OK"}, {std::nullopt, "Bestätigen"});
//     bauer.speichern();
//
// Every value left out (an empty optional, or a language beyond the ones
// given) is stored as NULL; an engaged empty text is stored as the empty
// text. Values are written as given: the bauer does not cut to the column
// widths, so a fixture can also hold what a damaged file holds.
//
// The file is built in a temporary file beside the target
// ("<target>.XXXXXX") inside one transaction and renamed over the target by
// speichern(), so the target is either untouched or complete. A bauer
// destroyed without speichern() removes its temporary file.
//
// Every failure throws Tervani::Fehler (common/fehler.h) with a clear
// description: number DateiNichtGefunden when the folder is missing,
// Datenbankfehler for anything the engine refuses (a row whose key is already
// there, a full disk, a target that exists and may not be replaced). A row
// that fails is not added; the rows before it stay and the bauer stays usable.

#include <QString>
#include <array>
#include <memory>
#include <optional>

namespace Tervani {

// Values of a per-language column family, index 0..4 = language 1..5.
using SprachTexte = std::array<std::optional<QString>, 5>;
using SprachZahlen = std::array<std::optional<qint32>, 5>;

class SprachdateiBauer
{
public:
    enum class Vorhanden {
        Verweigern, // an existing target makes the constructor throw
        Ersetzen,   // an existing target is replaced by speichern()
    };

    // Creates the temporary file with every table and index and opens the
    // transaction. Throws when the folder is missing or not writable, or when
    // the target exists and `vorhanden` is Verweigern.
    explicit SprachdateiBauer(const QString &pfad, Vorhanden vorhanden = Vorhanden::Verweigern);
    ~SprachdateiBauer();
    SprachdateiBauer(const SprachdateiBauer &) = delete;
    SprachdateiBauer &operator=(const SprachdateiBauer &) = delete;

    // A row of table Texte.
    SprachdateiBauer &text(const QString &gruppe, const QString &id, const SprachTexte &texte,
                           std::optional<int> update = std::nullopt);

    // A row of table Meldung.
    SprachdateiBauer &meldung(const QString &gruppe, const QString &id, const SprachTexte &texte,
                              const SprachTexte &titel = {}, const SprachZahlen &helpIDs = {},
                              std::optional<int> update = std::nullopt);

    // A row of table Bildschirm.
    SprachdateiBauer &bildschirm(const QString &gruppe, const QString &id, const SprachTexte &captions,
                                 const SprachTexte &tooltips = {}, const SprachZahlen &helpIDs = {},
                                 std::optional<qint32> listView = std::nullopt,
                                 std::optional<int> update = std::nullopt);

    // A row of table TipGruppe; `zaehler` is its key.
    SprachdateiBauer &tipGruppe(qint32 zaehler, std::optional<int> sprache,
                                const std::optional<QString> &bezeichnung,
                                std::optional<qint32> reihenfolge);

    // A row of table Tip; `zaehler` is its key, `gruppe` the Zähler of its TipGruppe.
    SprachdateiBauer &tip(qint32 zaehler, std::optional<qint32> gruppe,
                          const std::optional<QString> &bezeichnung, std::optional<qint32> reihenfolge,
                          const std::optional<QString> &text, const std::optional<QString> &option);

    // A row of table Ersetzen (rule set `id`, place `reihenfolge` in it).
    SprachdateiBauer &ersetzen(qint16 id, std::optional<qint32> reihenfolge, const SprachTexte &ersetze,
                               const SprachTexte &durch);

    // Drops one of the six tables from the file being built, so that a
    // fixture can stand for a file that lacks it. Throws for another name.
    SprachdateiBauer &ohneTabelle(const QString &tabelle);

    // Commits, closes and renames the file over the target. Throws when any
    // step fails; the target is then left as it was. After speichern() (or a
    // failure in it) the bauer takes no more rows.
    void speichern();

    // The target path.
    QString pfad() const;

private:
    std::unique_ptr<struct SprachdateiBauerPrivat> d;
};

} // namespace Tervani
