/*
 * Builds a language file in a temporary file beside its target and publishes it with a single
 * rename or link. The constructor checks the target, creates the temporary file, lays down the
 * schema through Lexaro::Schema::legeAn and opens a transaction. Each row method then adds one
 * INSERT through SprachdateiBauerPrivat::einfuegen, and speichern commits, closes, sets
 * permissions and moves the file into place. The private `fertig` flag blocks every row method
 * once speichern has begun. The destructor drops an unsaved transaction and removes journal files
 * left beside the temporary name.
 */
#include "sprachdateibauer.h"
#include "uebersetzt_p.h"

#include "platform/datenbank/datenbank.h"

#include "common/fehler.h"
#include "lexaro/store/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QVariantList>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Tervani {

using SprachdateiIntern::uebersetzt;

// The bauer's state: the absolute target path, whether an existing target is replaced, the
// temporary file, the open engine handle (null after speichern or a failed constructor) and the
// flag that closes the bauer.
struct SprachdateiBauerPrivat {
    QString ziel;
    bool ersetzen = false;
    QTemporaryFile temp;
    std::unique_ptr<Datenbank::Datei> db;
    bool fertig = false;

    // Called first by every row method and by speichern. `fertig` is set at the start of
    // speichern, so even a speichern that failed blocks all later calls.
    void pruefeOffen() const
    {
        if (fertig)
            throw Fehler(Datenbankfehler, uebersetzt("Die Sprachdatei %1 ist schon gespeichert", 
                                                  "The language file %1 has already been saved")
                                              .arg(ziel));
    }

    // Adds one row of `tabelle` with the columns and values given, as they
    // are (no cut to the widths). On failure names the row in the error; the
    // rows before stay.
    void einfuegen(const QString &tabelle, const QStringList &spalten, const QVariantList &werte,
                   const QString &schluessel)
    {
        // Builds the quoted column names and the numbered placeholders in step. For the columns
        // Gruppe and ID the statement is INSERT INTO "Texte" ("Gruppe","ID") VALUES (?1,?2), with
        // `werte` bound in the same order, so both lists must have the same length.
        QStringList namen, platz;
        for (int i = 0; i < spalten.size(); ++i) {
            namen << QStringLiteral("\"%1\"").arg(spalten.at(i));
            platz << QStringLiteral("?%1").arg(i + 1);
        }
        try {
            // Table and column names come from this file and the schema, never from the caller.
            db->Execute(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                            .arg(tabelle, namen.join(QLatin1Char(',')), platz.join(QLatin1Char(','))),
                        werte);
        } catch (const Fehler &f) {
            // The engine's description is kept and prefixed with the table and the row's key, such
            // as "Texte (Sprache/2)". The transaction stays open, so later rows can still be
            // added.
            throw Fehler(Datenbankfehler, uebersetzt("Zeile %1 (%2) nicht angelegt: %3", 
                                                  "Row %1 (%2) not added: %3")
                                              .arg(tabelle, schluessel, f.beschreibung()));
        }
    }
};

namespace {

// An empty optional becomes an invalid QVariant, the form the bauer uses for NULL; an engaged
// empty text stays an empty text.
QVariant wert(const std::optional<QString> &text)
{
    return text ? QVariant(*text) : QVariant();
}

// Every integer kind is widened to qlonglong, so the engine always receives one integer type.
template<typename Zahl>
QVariant wert(const std::optional<Zahl> &zahl)
{
    return zahl ? QVariant(qlonglong(*zahl)) : QVariant();
}

// The columns <basis>_1 .. <basis>_5 and their values.
template<typename Werte>
void familie(const QString &basis, const Werte &werte, QStringList *spalten, QVariantList *liste)
{
    // For the basis "Text" this gives Text_1..Text_5, and code 1 takes index 0. `werte` must
    // therefore allow indexes 0 to 4, as the five-element SprachTexte and SprachZahlen arrays do.
    for (int code = 1; code <= 5; ++code) {
        *spalten << QStringLiteral("%1_%2").arg(basis).arg(code);
        *liste << wert(werte[code - 1]);
    }
}

// Makes the rename durable: a crash after speichern() keeps the new name.
void ordnerSynchronisieren(const QString &ordner)
{
    // The folder itself is opened and flushed. When it cannot be opened, the step is silently
    // skipped, and the save still counts as done.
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
    // A missing folder is reported as DateiNichtGefunden before anything else is checked or
    // created.
    if (!info.absoluteDir().exists())
        throw Fehler(DateiNichtGefunden, uebersetzt("Ordner nicht gefunden: %1", "Folder not found: %1")
                                             .arg(info.absolutePath()));
    // Refusing here means nothing is written when the target exists and may not be replaced.
    // speichern still guards the final step, since the target may appear in the meantime.
    if (info.exists() && !d->ersetzen)
        throw Fehler(Datenbankfehler, uebersetzt("%1 gibt es schon (nicht ersetzt)", 
                                              "%1 already exists (not replaced)")
                                          .arg(d->ziel));
    // A folder named as the target is refused even with Ersetzen; without Ersetzen the check above
    // has already thrown.
    if (info.isDir())
        throw Fehler(Datenbankfehler, uebersetzt("%1 ist ein Ordner", "%1 is a folder").arg(d->ziel));

    // The template keeps the temporary file in the target's folder, such as
    // /x/KolviSpr.MDB.ab12Cd, so the final rename or link stays within one file system.
    d->temp.setFileTemplate(d->ziel + QStringLiteral(".XXXXXX"));
    if (!d->temp.open())
        throw Fehler(Datenbankfehler, uebersetzt("Temporäre Datei neben %1 nicht anlegbar: %2", 
                                              "Cannot create a temporary file beside %1: %2")
                                          .arg(d->ziel, d->temp.errorString()));
    // The engine opens the (empty) file by name; the handle of QTemporaryFile is not needed.
    d->temp.close();

    // The tables are made through the engine layer, as every language file's
    // are. The whole file is written in one transaction with a rollback
    // journal, so a build that stops leaves nothing beside the temporary file
    // but that journal, which the destructor removes.
    try {
        // The engine creates the database on the temporary file's path.
        d->db = Datenbank::Datei::Anlegen(d->temp.fileName());
        // With the DELETE journal mode, a pending transaction lives in "<temp>-journal", which the
        // destructor removes if a build stops.
        d->db->Execute(QStringLiteral("PRAGMA journal_mode = DELETE"));
        QString grund;
        // legeAn reports failure by its return value and `grund`, which are turned into a Fehler
        // so that the catch below wraps it like any engine error.
        if (!Lexaro::Schema::legeAn(*d->db, &grund))
            throw Fehler(Datenbankfehler, grund);
        // Every row added from here until speichern belongs to this one transaction.
        d->db->BeginTrans();
    } catch (const Fehler &f) {
        // The handle is dropped before the rethrow. The member `d` is still destroyed, and its
        // QTemporaryFile takes the temporary file with it.
        d->db.reset();
        throw Fehler(Datenbankfehler, uebersetzt("Tabellen nicht anlegbar: %1", "Cannot create the tables: %1")
                                          .arg(f.beschreibung()));
    }
}

SprachdateiBauer::~SprachdateiBauer()
{
    // Closing drops an unsaved transaction; the QTemporaryFile removes the file.
    d->db.reset();
    for (const char *endung : {"-journal", "-wal", "-shm"})
        QFile::remove(d->temp.fileName() + QLatin1String(endung));
}

QString SprachdateiBauer::pfad() const
{
    return d->ziel;
}

// A row of Texte has 8 columns: Gruppe, ID, Text_1..Text_5 and Update. "gruppe/id" names the row
// in any error.
SprachdateiBauer &SprachdateiBauer::text(const QString &gruppe, const QString &id, const SprachTexte &texte,
                                         std::optional<int> update)
{
    d->pruefeOffen();
    QStringList spalten{QStringLiteral("Gruppe"), QStringLiteral("ID")};
    QVariantList werte{gruppe, id};
    familie(QStringLiteral("Text"), texte, &spalten, &werte);
    spalten << QStringLiteral("Update");
    werte << wert(update);
    d->einfuegen(QStringLiteral("Texte"), spalten, werte, gruppe + QLatin1Char('/') + id);
    return *this;
}

// Three families make 2 + 15 + 1 = 18 columns: Gruppe, ID, Text, Titel, HelpID and Update.
SprachdateiBauer &SprachdateiBauer::meldung(const QString &gruppe, const QString &id, const SprachTexte &texte,
                                            const SprachTexte &titel, const SprachZahlen &helpIDs,
                                            std::optional<int> update)
{
    d->pruefeOffen();
    QStringList spalten{QStringLiteral("Gruppe"), QStringLiteral("ID")};
    QVariantList werte{gruppe, id};
    familie(QStringLiteral("Text"), texte, &spalten, &werte);
    familie(QStringLiteral("Titel"), titel, &spalten, &werte);
    familie(QStringLiteral("HelpID"), helpIDs, &spalten, &werte);
    spalten << QStringLiteral("Update");
    werte << wert(update);
    d->einfuegen(QStringLiteral("Meldung"), spalten, werte, gruppe + QLatin1Char('/') + id);
    return *this;
}

// Three families plus ListView and Update make 2 + 15 + 2 = 19 columns.
SprachdateiBauer &SprachdateiBauer::bildschirm(const QString &gruppe, const QString &id, const SprachTexte &captions,
                                               const SprachTexte &tooltips, const SprachZahlen &helpIDs,
                                               std::optional<qint32> listView, std::optional<int> update)
{
    d->pruefeOffen();
    QStringList spalten{QStringLiteral("Gruppe"), QStringLiteral("ID")};
    QVariantList werte{gruppe, id};
    familie(QStringLiteral("Caption"), captions, &spalten, &werte);
    familie(QStringLiteral("Tooltip"), tooltips, &spalten, &werte);
    familie(QStringLiteral("HelpID"), helpIDs, &spalten, &werte);
    spalten << QStringLiteral("ListView") << QStringLiteral("Update");
    werte << wert(listView) << wert(update);
    d->einfuegen(QStringLiteral("Bildschirm"), spalten, werte, gruppe + QLatin1Char('/') + id);
    return *this;
}

// The decimal Zähler names the row in an error; every optional left empty is stored as NULL.
SprachdateiBauer &SprachdateiBauer::tipGruppe(qint32 zaehler, std::optional<int> sprache,
                                              const std::optional<QString> &bezeichnung,
                                              std::optional<qint32> reihenfolge)
{
    d->pruefeOffen();
    d->einfuegen(QStringLiteral("TipGruppe"),
                 {QStringLiteral("Zähler"), QStringLiteral("Sprache"), QStringLiteral("Bezeichnung"),
                  QStringLiteral("Reihenfolge")},
                 {qlonglong(zaehler), wert(sprache), wert(bezeichnung), wert(reihenfolge)}, QString::number(zaehler));
    return *this;
}

SprachdateiBauer &SprachdateiBauer::tip(qint32 zaehler, std::optional<qint32> gruppe,
                                        const std::optional<QString> &bezeichnung, std::optional<qint32> reihenfolge,
                                        const std::optional<QString> &text, const std::optional<QString> &option)
{
    d->pruefeOffen();
    d->einfuegen(QStringLiteral("Tip"),
                 {QStringLiteral("Zähler"), QStringLiteral("FK_TipGruppe"), QStringLiteral("Bezeichnung"),
                  QStringLiteral("Reihenfolge"), QStringLiteral("Text"), QStringLiteral("Option")},
                 {qlonglong(zaehler), wert(gruppe), wert(bezeichnung), wert(reihenfolge), wert(text), wert(option)},
                 QString::number(zaehler));
    return *this;
}

// The rule-set number is widened like every other integer; the row has 2 + 10 = 12 columns.
SprachdateiBauer &SprachdateiBauer::ersetzen(qint16 id, std::optional<qint32> reihenfolge, const SprachTexte &ersetze,
                                             const SprachTexte &durch)
{
    d->pruefeOffen();
    QStringList spalten{QStringLiteral("ID"), QStringLiteral("Reihenfolge")};
    QVariantList werte{qlonglong(id), wert(reihenfolge)};
    familie(QStringLiteral("Ersetze"), ersetze, &spalten, &werte);
    familie(QStringLiteral("Durch"), durch, &spalten, &werte);
    d->einfuegen(QStringLiteral("Ersetzen"), spalten, werte, QString::number(id));
    return *this;
}

SprachdateiBauer &SprachdateiBauer::ohneTabelle(const QString &tabelle)
{
    // A table can be dropped only while the bauer is open, inside its transaction.
    d->pruefeOffen();
    QString name;
    // The name is matched against the schema's list without regard to letter case, and the
    // schema's spelling is used in the SQL, so "texte" drops "Texte". When several names match,
    // the last one wins.
    for (const QString &t : Lexaro::Schema::tabellen())
        if (t.compare(tabelle, Qt::CaseInsensitive) == 0)
            name = t;
    if (name.isEmpty())
        throw Fehler(Datenbankfehler, uebersetzt("Unbekannte Tabelle: %1", "Unknown table: %1").arg(tabelle));
    try {
        // The name comes from the fixed list of the schema, not from the caller.
        d->db->Execute(QStringLiteral("DROP TABLE \"%1\"").arg(name));
    } catch (const Fehler &f) {
        throw Fehler(Datenbankfehler, uebersetzt("Tabelle %1 entfernen: %2", "Dropping table %1: %2")
                                          .arg(name, f.beschreibung()));
    }
    return *this;
}

void SprachdateiBauer::speichern()
{
    d->pruefeOffen();
    // The flag is set before the commit, so a failure anywhere below still leaves the bauer
    // closed, as the header promises.
    d->fertig = true;
    try {
        d->db->CommitTrans();
        d->db->Close();
    } catch (const Fehler &f) {
        throw Fehler(Datenbankfehler, uebersetzt("Speichern von %1: %2", "Saving %1: %2").arg(d->ziel, f.beschreibung()));
    }
    // The handle is released before the file is moved, so the engine no longer holds it.
    d->db.reset();

    const QByteArray von = QFile::encodeName(d->temp.fileName());
    const QByteArray nach = QFile::encodeName(d->ziel);
    // Builds the error from errno. It is called right after the failing system call, so errno
    // still belongs to that call.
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
    // With Ersetzen, a plain rename is used, which also works when no target exists yet.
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
    // This is reached only when the file already lives under the target name. Turning off
    // auto-removal keeps QTemporaryFile from touching the old name later; any throw above leaves
    // auto-removal on, so the temporary file is deleted.
    d->temp.setAutoRemove(false);
    // The folder is flushed last, after the name change it has to make durable.
    ordnerSynchronisieren(QFileInfo(d->ziel).absolutePath());
}

} // namespace Tervani
