#include "sprachdateibauer.h"

#include "platform/datenbank/datenbank.h"

#include "sqlite_p.h"

#include "common/fehler.h"
#include "lexaro/store/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Tervani {

using SprachdateiIntern::Anweisung;
using SprachdateiIntern::Verbindung;
using SprachdateiIntern::uebersetzt;

struct SprachdateiBauerPrivat {
    QString ziel;
    bool ersetzen = false;
    QTemporaryFile temp;
    std::unique_ptr<Verbindung> verbindung;
    std::unique_ptr<Anweisung> texte, meldungen, bildschirm, tipGruppen, tips, ersetzenRegeln;
    bool fertig = false;

    void pruefeOffen() const
    {
        if (fertig)
            throw Fehler(Datenbankfehler, uebersetzt("Die Sprachdatei %1 ist schon gespeichert", 
                                                  "The language file %1 has already been saved")
                                              .arg(ziel));
    }

    Anweisung &anweisung(std::unique_ptr<Anweisung> &platz, const QString &sql)
    {
        if (!platz)
            platz = std::make_unique<Anweisung>(*verbindung, sql);
        return *platz;
    }

    // Runs the insert; on failure names the row in the error and leaves the statement reusable.
    void einfuegen(Anweisung &a, const QString &tabelle, const QString &schluessel)
    {
        try {
            a.schritt();
        } catch (const Fehler &f) {
            a.zuruecksetzen();
            throw Fehler(Datenbankfehler, uebersetzt("Zeile %1 (%2) nicht angelegt: %3", 
                                                  "Row %1 (%2) not added: %3")
                                              .arg(tabelle, schluessel, f.beschreibung()));
        }
        a.zuruecksetzen();
    }
};

namespace {

QString spaltenListe(const QString &basis)
{
    QStringList teile;
    for (int code = 1; code <= 5; ++code)
        teile << QStringLiteral("\"%1_%2\"").arg(basis).arg(code);
    return teile.join(QLatin1Char(','));
}

QString platzhalter(int von, int anzahl)
{
    QStringList teile;
    for (int i = 0; i < anzahl; ++i)
        teile << QStringLiteral("?%1").arg(von + i);
    return teile.join(QLatin1Char(','));
}

void bindeTexte(Anweisung &a, int von, const SprachTexte &werte)
{
    for (int i = 0; i < 5; ++i)
        a.bindeText(von + i, werte[i]);
}

void bindeZahlen(Anweisung &a, int von, const SprachZahlen &werte)
{
    for (int i = 0; i < 5; ++i)
        a.bindeZahl(von + i, werte[i] ? std::optional<qint64>(*werte[i]) : std::nullopt);
}

std::optional<qint64> alsZahl(std::optional<int> wert)
{
    return wert ? std::optional<qint64>(*wert) : std::nullopt;
}

// Makes the rename durable: a crash after speichern() keeps the new name.
void ordnerSynchronisieren(const QString &ordner)
{
    const int fd = ::open(QFile::encodeName(ordner).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

SprachdateiBauer::SprachdateiBauer(const QString &pfad, Vorhanden vorhanden)
    : d(std::make_unique<SprachdateiBauerPrivat>())
{
    const QFileInfo info(pfad);
    d->ziel = info.absoluteFilePath();
    d->ersetzen = vorhanden == Vorhanden::Ersetzen;
    if (!info.absoluteDir().exists())
        throw Fehler(DateiNichtGefunden, uebersetzt("Ordner nicht gefunden: %1", "Folder not found: %1")
                                             .arg(info.absolutePath()));
    if (info.exists() && !d->ersetzen)
        throw Fehler(Datenbankfehler, uebersetzt("%1 gibt es schon (nicht ersetzt)", 
                                              "%1 already exists (not replaced)")
                                          .arg(d->ziel));
    if (info.isDir())
        throw Fehler(Datenbankfehler, uebersetzt("%1 ist ein Ordner", "%1 is a folder").arg(d->ziel));

    d->temp.setFileTemplate(d->ziel + QStringLiteral(".XXXXXX"));
    if (!d->temp.open())
        throw Fehler(Datenbankfehler, uebersetzt("Temporäre Datei neben %1 nicht anlegbar: %2", 
                                              "Cannot create a temporary file beside %1: %2")
                                          .arg(d->ziel, d->temp.errorString()));
    // The engine opens the (empty) file by name; the handle of QTemporaryFile is not needed.
    d->temp.close();

    // The tables are made through the engine layer, as every language file's are.
    QString grund;
    try {
        auto db = Datenbank::Datei::Anlegen(d->temp.fileName());
        if (!Lexaro::Schema::legeAn(*db, &grund))
            throw Fehler(Datenbankfehler, grund);
        // The builder writes the whole file in one transaction and renames it:
        // a rollback journal leaves nothing beside it.
        db->Execute(QStringLiteral("PRAGMA journal_mode = DELETE"));
    } catch (const Fehler &f) {
        throw Fehler(Datenbankfehler, uebersetzt("Tabellen nicht anlegbar: %1", "Cannot create the tables: %1")
                                          .arg(f.beschreibung()));
    }
    d->verbindung = std::make_unique<Verbindung>(d->temp.fileName(), Verbindung::Modus::Schreiben);
    d->verbindung->ausfuehren("BEGIN IMMEDIATE", uebersetzt("Transaktion", "Transaction"));
}

SprachdateiBauer::~SprachdateiBauer()
{
    // Statements must go before the connection; the QTemporaryFile removes the file.
    d->texte.reset();
    d->meldungen.reset();
    d->bildschirm.reset();
    d->tipGruppen.reset();
    d->tips.reset();
    d->ersetzenRegeln.reset();
    d->verbindung.reset();
    QFile::remove(d->temp.fileName() + QStringLiteral("-journal"));
}

QString SprachdateiBauer::pfad() const
{
    return d->ziel;
}

SprachdateiBauer &SprachdateiBauer::text(const QString &gruppe, const QString &id, const SprachTexte &texte,
                                         std::optional<int> update)
{
    d->pruefeOffen();
    Anweisung &a = d->anweisung(d->texte,
                                QStringLiteral("INSERT INTO \"Texte\" (\"Gruppe\",\"ID\",%1,\"Update\") VALUES (?1,?2,%2,?8)")
                                    .arg(spaltenListe(QStringLiteral("Text")), platzhalter(3, 5)));
    a.bindeText(1, gruppe);
    a.bindeText(2, id);
    bindeTexte(a, 3, texte);
    a.bindeZahl(8, alsZahl(update));
    d->einfuegen(a, QStringLiteral("Texte"), gruppe + QLatin1Char('/') + id);
    return *this;
}

SprachdateiBauer &SprachdateiBauer::meldung(const QString &gruppe, const QString &id, const SprachTexte &texte,
                                            const SprachTexte &titel, const SprachZahlen &helpIDs,
                                            std::optional<int> update)
{
    d->pruefeOffen();
    Anweisung &a = d->anweisung(
        d->meldungen,
        QStringLiteral("INSERT INTO \"Meldung\" (\"Gruppe\",\"ID\",%1,%2,%3,\"Update\") VALUES (?1,?2,%4,%5,%6,?18)")
            .arg(spaltenListe(QStringLiteral("Text")), spaltenListe(QStringLiteral("Titel")),
                 spaltenListe(QStringLiteral("HelpID")), platzhalter(3, 5), platzhalter(8, 5), platzhalter(13, 5)));
    a.bindeText(1, gruppe);
    a.bindeText(2, id);
    bindeTexte(a, 3, texte);
    bindeTexte(a, 8, titel);
    bindeZahlen(a, 13, helpIDs);
    a.bindeZahl(18, alsZahl(update));
    d->einfuegen(a, QStringLiteral("Meldung"), gruppe + QLatin1Char('/') + id);
    return *this;
}

SprachdateiBauer &SprachdateiBauer::bildschirm(const QString &gruppe, const QString &id, const SprachTexte &captions,
                                               const SprachTexte &tooltips, const SprachZahlen &helpIDs,
                                               std::optional<qint32> listView, std::optional<int> update)
{
    d->pruefeOffen();
    Anweisung &a = d->anweisung(
        d->bildschirm,
        QStringLiteral("INSERT INTO \"Bildschirm\" (\"Gruppe\",\"ID\",%1,%2,%3,\"ListView\",\"Update\") "
                       "VALUES (?1,?2,%4,%5,%6,?18,?19)")
            .arg(spaltenListe(QStringLiteral("Caption")), spaltenListe(QStringLiteral("Tooltip")),
                 spaltenListe(QStringLiteral("HelpID")), platzhalter(3, 5), platzhalter(8, 5), platzhalter(13, 5)));
    a.bindeText(1, gruppe);
    a.bindeText(2, id);
    bindeTexte(a, 3, captions);
    bindeTexte(a, 8, tooltips);
    bindeZahlen(a, 13, helpIDs);
    a.bindeZahl(18, listView ? std::optional<qint64>(*listView) : std::nullopt);
    a.bindeZahl(19, alsZahl(update));
    d->einfuegen(a, QStringLiteral("Bildschirm"), gruppe + QLatin1Char('/') + id);
    return *this;
}

SprachdateiBauer &SprachdateiBauer::tipGruppe(qint32 zaehler, std::optional<int> sprache,
                                              const std::optional<QString> &bezeichnung,
                                              std::optional<qint32> reihenfolge)
{
    d->pruefeOffen();
    Anweisung &a = d->anweisung(d->tipGruppen,
                                QStringLiteral("INSERT INTO \"TipGruppe\" (\"Zähler\",\"Sprache\",\"Bezeichnung\","
                                               "\"Reihenfolge\") VALUES (?1,?2,?3,?4)"));
    a.bindeZahl(1, zaehler);
    a.bindeZahl(2, alsZahl(sprache));
    a.bindeText(3, bezeichnung);
    a.bindeZahl(4, reihenfolge ? std::optional<qint64>(*reihenfolge) : std::nullopt);
    d->einfuegen(a, QStringLiteral("TipGruppe"), QString::number(zaehler));
    return *this;
}

SprachdateiBauer &SprachdateiBauer::tip(qint32 zaehler, std::optional<qint32> gruppe,
                                        const std::optional<QString> &bezeichnung, std::optional<qint32> reihenfolge,
                                        const std::optional<QString> &text, const std::optional<QString> &option)
{
    d->pruefeOffen();
    Anweisung &a = d->anweisung(d->tips,
                                QStringLiteral("INSERT INTO \"Tip\" (\"Zähler\",\"FK_TipGruppe\",\"Bezeichnung\","
                                               "\"Reihenfolge\",\"Text\",\"Option\") VALUES (?1,?2,?3,?4,?5,?6)"));
    a.bindeZahl(1, zaehler);
    a.bindeZahl(2, gruppe ? std::optional<qint64>(*gruppe) : std::nullopt);
    a.bindeText(3, bezeichnung);
    a.bindeZahl(4, reihenfolge ? std::optional<qint64>(*reihenfolge) : std::nullopt);
    a.bindeText(5, text);
    a.bindeText(6, option);
    d->einfuegen(a, QStringLiteral("Tip"), QString::number(zaehler));
    return *this;
}

SprachdateiBauer &SprachdateiBauer::ersetzen(qint16 id, std::optional<qint32> reihenfolge, const SprachTexte &ersetze,
                                             const SprachTexte &durch)
{
    d->pruefeOffen();
    Anweisung &a = d->anweisung(
        d->ersetzenRegeln,
        QStringLiteral("INSERT INTO \"Ersetzen\" (\"ID\",\"Reihenfolge\",%1,%2) VALUES (?1,?2,%3,%4)")
            .arg(spaltenListe(QStringLiteral("Ersetze")), spaltenListe(QStringLiteral("Durch")), platzhalter(3, 5),
                 platzhalter(8, 5)));
    a.bindeZahl(1, id);
    a.bindeZahl(2, reihenfolge ? std::optional<qint64>(*reihenfolge) : std::nullopt);
    bindeTexte(a, 3, ersetze);
    bindeTexte(a, 8, durch);
    d->einfuegen(a, QStringLiteral("Ersetzen"), QString::number(id));
    return *this;
}

SprachdateiBauer &SprachdateiBauer::ohneTabelle(const QString &tabelle)
{
    d->pruefeOffen();
    QString name;
    for (const QString &t : Lexaro::Schema::tabellen())
        if (t.compare(tabelle, Qt::CaseInsensitive) == 0)
            name = t;
    if (name.isEmpty())
        throw Fehler(Datenbankfehler, uebersetzt("Unbekannte Tabelle: %1", "Unknown table: %1").arg(tabelle));
    // The cached insert of that table would hold the table; drop it first.
    if (name == QLatin1String("Texte")) d->texte.reset();
    if (name == QLatin1String("Meldung")) d->meldungen.reset();
    if (name == QLatin1String("Bildschirm")) d->bildschirm.reset();
    if (name == QLatin1String("TipGruppe")) d->tipGruppen.reset();
    if (name == QLatin1String("Tip")) d->tips.reset();
    if (name == QLatin1String("Ersetzen")) d->ersetzenRegeln.reset();
    // The name comes from the fixed list of the schema, not from the caller.
    d->verbindung->ausfuehren(QStringLiteral("DROP TABLE \"%1\"").arg(name).toUtf8().constData(),
                              uebersetzt("Tabelle %1 entfernen", "Dropping table %1").arg(name));
    return *this;
}

void SprachdateiBauer::speichern()
{
    d->pruefeOffen();
    d->fertig = true;
    d->texte.reset();
    d->meldungen.reset();
    d->bildschirm.reset();
    d->tipGruppen.reset();
    d->tips.reset();
    d->ersetzenRegeln.reset();
    d->verbindung->ausfuehren("COMMIT", uebersetzt("Speichern von %1", "Saving %1").arg(d->ziel));
    d->verbindung->schliessen();
    d->verbindung.reset();

    const QByteArray von = QFile::encodeName(d->temp.fileName());
    const QByteArray nach = QFile::encodeName(d->ziel);
    const auto abbruch = [&](int fehlernummer) {
        return Fehler(Datenbankfehler, uebersetzt("%1 nicht speicherbar: %2", "Cannot save %1: %2")
                                           .arg(d->ziel, QString::fromLocal8Bit(std::strerror(fehlernummer))));
    };
    // A replaced file keeps its permissions; a new one gets the usual ones for a data file.
    if (QFileInfo::exists(d->ziel))
        QFile::setPermissions(d->temp.fileName(), QFile::permissions(d->ziel));
    else
        QFile::setPermissions(d->temp.fileName(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser
                                                      | QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther);
    if (d->ersetzen) {
        // rename(2) replaces the target in one step, unlike QFile::rename.
        if (::rename(von.constData(), nach.constData()) != 0)
            throw abbruch(errno);
    } else if (::link(von.constData(), nach.constData()) == 0) {
        // link(2) refuses an existing target without a window between test and rename.
        ::unlink(von.constData());
    } else if (errno == EEXIST) {
        throw Fehler(Datenbankfehler, uebersetzt("%1 gibt es schon (nicht ersetzt)", "%1 already exists (not replaced)")
                                          .arg(d->ziel));
    } else {
        // A file system without hard links: test, then rename.
        if (QFileInfo::exists(d->ziel))
            throw Fehler(Datenbankfehler, uebersetzt("%1 gibt es schon (nicht ersetzt)", 
                                                  "%1 already exists (not replaced)")
                                              .arg(d->ziel));
        if (::rename(von.constData(), nach.constData()) != 0)
            throw abbruch(errno);
    }
    d->temp.setAutoRemove(false);
    ordnerSynchronisieren(QFileInfo(d->ziel).absolutePath());
}

} // namespace Tervani
