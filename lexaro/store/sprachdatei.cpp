// The connection to the language file and the field routines of the store.

#include "lexaro/store/sprachdatei.h"

#include "common/fehler.h"
#include "common/library.h"
#include "common/zahl.h"
#include "lexaro/store/beobachtung.h"
#include "lexaro/store/bildschirm.h"
#include "lexaro/store/felder.h"
#include "lexaro/store/lerneinheit.h"
#include "lexaro/store/schema.h"
#include "lexaro/store/sprachdatei_p.h"
#include "platform/dialoge/meldungsdienst.h"

#include <QDate>
#include <QFile>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cmath>
#include <limits>
#include <utility>

namespace Lexaro {
namespace {

const QString GruppeAllgemein = QStringLiteral("CommandAllgemein");

// Runs a step whose failure the caller skips.
template<typename F>
void versuche(F &&schritt)
{
    try {
        schritt();
    } catch (const Tervani::Fehler &) {
    }
}

std::unique_ptr<Datenbank::TabellenCursor> oeffneCursor(Datenbank::Datei &db, const QString &tabelle,
                                                        const QString &index)
{
    try {
        auto cursor = db.OpenRecordset(tabelle);
        cursor->Index(index);
        return cursor;
    } catch (const Tervani::Fehler &) {
        return nullptr;
    }
}

// Values compared as the store compares them: numbers by value, all else as exact texts.
bool gleich(const QVariant &a, const QVariant &b)
{
    if (Library::IstZahlTyp(a) && Library::IstZahlTyp(b))
        return a.toDouble() == b.toDouble();
    return a.toString() == b.toString();
}

// A value as a 32-bit integer: blanks removed, decimals rounded to even.
qint32 alsGanzzahl32(const QVariant &wert)
{
    if (!wert.isValid())
        return 0;
    // The engine hands whole numbers over as 64-bit integers.
    if (wert.metaType().id() == QMetaType::LongLong) {
        const qint64 ganz = *static_cast<const qint64 *>(wert.constData());
        if (ganz >= std::numeric_limits<qint32>::min() && ganz <= std::numeric_limits<qint32>::max())
            return qint32(ganz);
    } else if (wert.metaType().id() == QMetaType::Int) {
        return *static_cast<const int *>(wert.constData());
    }
    double zahl = 0;
    if (wert.metaType().id() == QMetaType::Bool) {
        zahl = wert.toBool() ? -1 : 0;
    } else if (Library::IstZahlTyp(wert)) {
        zahl = wert.toDouble();
    } else {
        const QString text = OhneRandLeerzeichen(wert.toString());
        bool ok = false;
        zahl = QLocale::c().toDouble(text, &ok);
        if (!ok)
            throw Tervani::Fehler(Tervani::TypUnvertraeglich,
                                  QStringLiteral("Typen unverträglich: \"%1\" ist keine Zahl.").arg(text));
    }
    zahl = std::nearbyint(zahl);
    if (!(zahl >= std::numeric_limits<qint32>::min() && zahl <= std::numeric_limits<qint32>::max()))
        throw Tervani::Fehler(Tervani::TypUnvertraeglich,
                              QStringLiteral("Überlauf: %1 ist keine 32-Bit-Zahl.").arg(wert.toString()));
    return qint32(zahl);
}

} // namespace

SprachdateiZustand &sprachdateiZustand()
{
    static SprachdateiZustand zustand;
    return zustand;
}

QString ZahlAlsText(const QVariant &zahl)
{
    QString text;
    double wert = 0;
    if (zahl.metaType().id() == QMetaType::Double || zahl.metaType().id() == QMetaType::Float) {
        wert = zahl.toDouble();
        text = QString::number(wert, 'g', 15);
    } else {
        wert = double(zahl.toLongLong());
        text = QString::number(zahl.toLongLong());
    }
    return wert >= 0 ? QLatin1Char(' ') + text : text;
}

// ---------------------------------------------------------------- handles

Datenbank::Datei *DbSprache() { return sprachdateiZustand().dbSprache.get(); }
Datenbank::TabellenCursor *RsBildschirm() { return sprachdateiZustand().rsBildschirm.get(); }
Datenbank::TabellenCursor *RsMeldung() { return sprachdateiZustand().rsMeldung.get(); }
Datenbank::TabellenCursor *RsTexte() { return sprachdateiZustand().rsTexte.get(); }
Datenbank::TabellenCursor *RsTip() { return sprachdateiZustand().rsTip.get(); }

// ---------------------------------------------------------------- connection

namespace {

// One read transaction around the statements of the open, so that the file
// is locked and its header read once for all of them, not once per
// statement. Ends when the scope does; never throws.
class Lesetransaktion
{
public:
    explicit Lesetransaktion(Datenbank::Datei &db) : m_db(db)
    {
        try {
            m_db.Execute(QStringLiteral("BEGIN"));
            m_offen = true;
        } catch (const Tervani::Fehler &) {
        }
    }
    ~Lesetransaktion()
    {
        if (!m_offen || !m_db.IstOffen())
            return;
        try {
            m_db.Execute(QStringLiteral("COMMIT"));
        } catch (const Tervani::Fehler &) {
            versuche([&] { m_db.Execute(QStringLiteral("ROLLBACK")); });
        }
    }
    Lesetransaktion(const Lesetransaktion &) = delete;
    Lesetransaktion &operator=(const Lesetransaktion &) = delete;

private:
    Datenbank::Datei &m_db;
    bool m_offen = false;
};

// Opens the file in the workspace and checks it is a language file (a sound
// database with at least one of the tables and no computed columns in them).
// Throws when it is not. The schema is read in two statements, so that the
// check costs little against the open itself.
std::unique_ptr<Datenbank::Datei> oeffneGeprueft(const Datenbank::Arbeitsbereich &ws, const QString &datei,
                                                 Datenbank::Datei::Zugriff zugriff)
{
    auto db = ws.OpenDatabase(datei, zugriff);
    const Lesetransaktion lesen(*db);
    const QStringList vorhanden = db->Tabellen();
    QVariantList namen;
    QStringList platz;
    bool eineTabelle = false;
    for (const QString &tabelle : Schema::tabellen()) {
        eineTabelle = eineTabelle || vorhanden.contains(tabelle, Qt::CaseInsensitive);
        namen << tabelle;
        platz << QStringLiteral("?%1").arg(namen.size());
    }
    const QString liste = platz.join(QLatin1Char(','));
    if (!eineTabelle)
        throw Tervani::Fehler(Tervani::Datenbankfehler,
                              QStringLiteral("\"%1\" ist keine Sprachdatei.").arg(datei));
    // A computed column's expression would run on every read of the row.
    auto berechnet = db->OpenSnapshot(QStringLiteral("SELECT count(*) AS n FROM sqlite_schema AS s, "
                                                     "pragma_table_xinfo(s.name) AS x WHERE s.type = 'table' "
                                                     "AND s.name COLLATE NOCASE IN (%1) AND x.hidden IN (2, 3)")
                                          .arg(liste),
                                      namen);
    if (berechnet->Fields(QStringLiteral("n")).Wert().toInt() > 0)
        throw Tervani::Fehler(Tervani::Datenbankfehler,
                              QStringLiteral("Die Sprachdatei \"%1\" hat berechnete Spalten.").arg(datei));
    return db;
}

// Whether this process may write the file as it is.
bool beschreibbar(const QString &datei)
{
    return ::access(QFile::encodeName(datei).constData(), W_OK) == 0;
}

// True when the path itself (not through a link) is a regular file of this process's user.
bool eigeneGewoehnlicheDatei(const QString &datei)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(datei).constData(), &info) == 0 && S_ISREG(info.st_mode)
           && info.st_uid == ::geteuid();
}

// Gives the owner write permission on a language file that this process
// owns, following the rule stated in OeffneSprachdatei, and on its "-wal"
// and "-shm" files that the engine made with the file's mode. True when the
// file itself gained it.
bool machBeschreibbar(const QString &datei)
{
    auto schreibbar = [](const QByteArray &name) {
        struct stat info {};
        if (::lstat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
            return false;
        return ::chmod(name.constData(), (info.st_mode & 07777) | S_IWUSR) == 0;
    };
    const QByteArray name = QFile::encodeName(datei);
    if (!schreibbar(name))
        return false;
    schreibbar(name + "-wal");
    schreibbar(name + "-shm");
    return true;
}

} // namespace

bool OeffneSprachdatei(const QString &pfad, const QString &systemDB, const QString &userName, bool lernen)
{
    // One connection per process: an open one is closed first, so a second
    // open never leaves the cursors of the first in use.
    SchliesseSprachdatei();
    SprachdateiZustand &z = sprachdateiZustand();
    try {
        z.wsSprache = systemDB.isEmpty()
                          ? Datenbank::Arbeitsbereich::Standard()
                          : Datenbank::Arbeitsbereich::CreateWorkspace(QStringLiteral("Sprache"),
                                                                       userName, QString(), systemDB);
    } catch (const Tervani::Fehler &) {
        return false;
    }
    QString datei = Library::GefundenerPfad(pfad);
    if (datei.isEmpty())
        datei = pfad;
    using Zugriff = Datenbank::Datei::Zugriff;
    // Which way the file is opened, and when its permissions change:
    // - Learning off: read-only, and the file's journal mode is left as it is.
    // - Learning on and the file writable: for reading and writing.
    // - Learning on and the file read-only: it is first opened read-only and
    //   so proved to be a language file. Only then, and only when the path
    //   itself is a regular file that this process owns (a symbolic link is
    //   never followed to change what it points to), the owner gains write
    //   permission and the file is opened for writing.
    // Whatever cannot be opened for writing is opened read-only: it
    // translates, and learning is skipped until the next open.
    try {
        if (lernen && beschreibbar(datei)) {
            try {
                z.dbSprache = oeffneGeprueft(*z.wsSprache, datei, Zugriff::Schreiben);
            } catch (const Datenbank::Fehler &fehler) {
                if ((fehler.motorCode() & 0xff) != SQLITE_READONLY && (fehler.motorCode() & 0xff) != SQLITE_CANTOPEN)
                    throw;
            }
        }
        if (!z.dbSprache) {
            z.dbSprache = oeffneGeprueft(*z.wsSprache, datei, Zugriff::NurLesen);
            if (lernen && !beschreibbar(datei) && eigeneGewoehnlicheDatei(datei)) {
                // The read-only connection is closed first: connections of one
                // process share the file's shared memory, and a new one would
                // take over its read-only mapping.
                z.dbSprache.reset();
                if (machBeschreibbar(datei)) {
                    try {
                        z.dbSprache = oeffneGeprueft(*z.wsSprache, datei, Zugriff::Schreiben);
                    } catch (const Tervani::Fehler &) {
                    }
                }
                if (!z.dbSprache)
                    z.dbSprache = oeffneGeprueft(*z.wsSprache, datei, Zugriff::NurLesen);
            }
        }
    } catch (const Tervani::Fehler &) {
        z.dbSprache.reset();
        return false;
    } catch (const std::exception &) {
        z.dbSprache.reset();
        return false;
    }
    z.datei = datei;
    z.nurLesendOhneLernen = !lernen && z.dbSprache->NurLesen() && beschreibbar(datei);
    // A lookup never waits long for another process's write lock; learning
    // that finds the file busy is done later (see the lookups).
    z.dbSprache->SetzeWartezeit(Wartezeit);
    const Lesetransaktion lesen(*z.dbSprache);
    OeffneCursoren(z);
    BeobachteSprachdatei();
    return true;
}

void OeffneCursoren(SprachdateiZustand &z)
{
    z.rsBildschirm = oeffneCursor(*z.dbSprache, QStringLiteral("Bildschirm"), QStringLiteral("GruppeID"));
    z.rsMeldung = oeffneCursor(*z.dbSprache, QStringLiteral("Meldung"), QStringLiteral("GruppeID"));
    z.rsTexte = oeffneCursor(*z.dbSprache, QStringLiteral("Texte"), QStringLiteral("GruppeID"));
    z.rsTip = oeffneCursor(*z.dbSprache, QStringLiteral("Tip"), QStringLiteral("PrimaryKey"));
}

void BleibeNurLesend()
{
    sprachdateiZustand().nurLesendOhneLernen = false;
}

bool OeffneZumLernen()
{
    SprachdateiZustand &z = sprachdateiZustand();
    if (SprachdateiLernbar())
        return true;
    if (!z.dbSprache || !z.nurLesendOhneLernen || !z.wsSprache)
        return false;
    // Tried once: a file that cannot be opened for writing stays read-only.
    z.nurLesendOhneLernen = false;
    if (!beschreibbar(z.datei))
        return false;
    // Nothing is learned on a read-only connection, so nothing is pending
    // on it. It is closed first: connections of one process share the
    // file's shared memory, and the new one would take over its read-only
    // mapping. The watch of the old connection ends with it; the new one is
    // watched from its own connection.
    BeendeBeobachtung();
    for (auto *cursor : {&z.rsBildschirm, &z.rsMeldung, &z.rsTexte, &z.rsTip}) {
        if (*cursor)
            versuche([&] { (*cursor)->Close(); });
        cursor->reset();
    }
    VergissBildschirmAntworten();
    z.dbSprache->Close();
    z.dbSprache.reset();
    try {
        z.dbSprache = oeffneGeprueft(*z.wsSprache, z.datei, Datenbank::Datei::Zugriff::Schreiben);
    } catch (const Tervani::Fehler &) {
    } catch (const std::exception &) {
    }
    if (!z.dbSprache) {
        try {
            z.dbSprache = oeffneGeprueft(*z.wsSprache, z.datei, Datenbank::Datei::Zugriff::NurLesen);
        } catch (const Tervani::Fehler &) {
        } catch (const std::exception &) {
        }
    }
    if (!z.dbSprache)
        return false;
    versuche([&] { z.dbSprache->SetzeWartezeit(Wartezeit); });
    {
        const Lesetransaktion lesen(*z.dbSprache);
        OeffneCursoren(z);
    }
    DateiGewechselt();
    BeobachteSprachdatei();
    return SprachdateiLernbar();
}

bool SprachdateiLernbar()
{
    const auto &db = sprachdateiZustand().dbSprache;
    return db && !db->NurLesen();
}

void SchliesseSprachdatei()
{
    BeendeBeobachtung();
    SprachdateiZustand &z = sprachdateiZustand();
    // What the unit of learning holds is committed, then what was kept
    // while the file was busy is stored if it can be.
    BestaetigeLernen();
    LerneAusstehende();
    LerneAusstehendeBildschirmTexte();
    BestaetigeLernen();
    VergissAusstehende();
    VergissAusstehendeBildschirmTexte();
    VergissBildschirmAntworten();
    for (auto *cursor : {&z.rsBildschirm, &z.rsMeldung, &z.rsTexte, &z.rsTip}) {
        if (*cursor)
            versuche([&] { (*cursor)->Close(); });
        cursor->reset();
    }
    if (z.dbSprache)
        z.dbSprache->Close();
    z.dbSprache.reset();
    z.wsSprache.reset();
    z.datei.clear();
    z.nurLesendOhneLernen = false;
}

bool SprachdateiOffen()
{
    return sprachdateiZustand().dbSprache != nullptr;
}

AllgemeineBefehlsTabelle LadeAllgemeineBefehle()
{
    AllgemeineBefehlsTabelle tabelle{BefehlsZeile{}};
    Datenbank::Datei *db = DbSprache();
    if (!db)
        return tabelle;
    auto zeilen = db->OpenSnapshot(QStringLiteral("SELECT * FROM \"Texte\" WHERE \"Gruppe\" = ?1"),
                                   {GruppeAllgemein});
    if (zeilen->Eof())
        return tabelle;
    zeilen->MoveLast();
    zeilen->MoveFirst();
    tabelle.reserve(zeilen->RecordCount() + 1);
    // A field without value is taken as an empty text, as the form walk treats
    // an empty translation as missing.
    auto text = [&](const QString &name) {
        const Datenbank::Feld feld = zeilen->Fields(name);
        return feld.HatWert() ? feld.Wert().toString() : QString();
    };
    while (!zeilen->Eof()) {
        BefehlsZeile zeile;
        zeile[0] = text(QStringLiteral("ID")).toUpper();
        for (int code = 1; code <= 5; ++code)
            zeile[code] = text(FeldName(QStringLiteral("Text"), code));
        tabelle << zeile;
        zeilen->MoveNext();
    }
    zeilen->Close();
    return tabelle;
}

// ---------------------------------------------------------------- field routines

QString FeldName(const QString &basis, int code)
{
    // A lookup reads several columns per row: their names are not built anew each time.
    struct Familie {
        QString basis;
        QString namen[5];
    };
    static Familie familien[8];
    static int anzahl = 0;
    if (code < 1 || code > 5)
        return basis + QLatin1Char('_') + QString::number(code);
    for (int i = 0; i < anzahl; ++i) {
        if (familien[i].basis == basis)
            return familien[i].namen[code - 1];
    }
    if (anzahl == int(std::size(familien)))
        return basis + QLatin1Char('_') + QString::number(code);
    Familie &neu = familien[anzahl++];
    neu.basis = basis;
    for (int c = 1; c <= 5; ++c)
        neu.namen[c - 1] = basis + QLatin1Char('_') + QString::number(c);
    return neu.namen[code - 1];
}

QString OhneRandLeerzeichen(const QString &text)
{
    qsizetype anfang = 0, ende = text.size();
    while (anfang < ende && text.at(anfang) == QLatin1Char(' '))
        ++anfang;
    while (ende > anfang && text.at(ende - 1) == QLatin1Char(' '))
        --ende;
    return anfang == 0 && ende == text.size() ? text : text.mid(anfang, ende - anfang);
}

void SeekeSchluessel(Datenbank::TabellenCursor *rs, const QString &gruppe, const QString &id)
{
    static QVariantList werte{QString(), QString()};
    struct Loslassen {
        ~Loslassen()
        {
            werte[0].setValue(QString());
            werte[1].setValue(QString());
        }
    } loslassen;
    werte[0].setValue(gruppe);
    werte[1].setValue(id);
    static const QString gleich = QStringLiteral("=");
    rs->Seek(gleich, werte);
}

QString SchneideAufBreite(const QString &text, int breite)
{
    if (breite <= 0)
        return QString();
    QString teil = text.left(breite);
    if (teil.size() == breite && std::as_const(teil).back().isHighSurrogate())
        teil.chop(1);
    return OhneRandLeerzeichen(teil);
}

QVariant FeldWert(const Datenbank::Feld &feld)
{
    try {
        QVariant wert = feld.Wert();
        if (wert.isValid())
            return wert;
        switch (feld.Type()) {
        case Datenbank::Wahrheitswert:
            return false;
        case Datenbank::Byte: case Datenbank::Ganzzahl16: case Datenbank::Ganzzahl32:
        case Datenbank::Waehrung: case Datenbank::Einfach: case Datenbank::Doppelt:
        case Datenbank::Binaer:
            return 0;
        case Datenbank::Datum:
            return Library::TextZuDatum(QStringLiteral("01/01/1900"), QDate(1900, 1, 1));
        default:
            return QString(QLatin1String(""));
        }
    } catch (const Tervani::Fehler &fehler) {
        Dialoge::MeldungsAnfrage anfrage;
        anfrage.text = QStringLiteral("Achtung Fehler:") + fehler.beschreibung();
        anfrage.stil = Dialoge::NurOk;
        Dialoge::meldungsDienst()->zeigeMeldung(anfrage);
        return QVariant();
    }
}

QString GibFeldText(const Datenbank::Datensatzgruppe *cursor, int code, const QString &standard,
                    const QString &basis, bool auchDeutsch)
{
    QString text;
    if (cursor && (code != 1 || auchDeutsch)) {
        text = OhneRandLeerzeichen(FeldWert(cursor->Fields(FeldName(basis, code))).toString());
        if (text.isEmpty() && code != 1)
            text = OhneRandLeerzeichen(FeldWert(cursor->Fields(FeldName(basis, 1))).toString());
    }
    return text.isEmpty() ? standard : text;
}

qint32 GibFeldZahl(const Datenbank::Datensatzgruppe *cursor, int code, qint32 standard,
                   const QString &basis)
{
    if (!cursor)
        return standard;
    qint32 zahl = alsGanzzahl32(FeldWert(cursor->Fields(FeldName(basis, code))));
    if (zahl == 0)
        zahl = alsGanzzahl32(FeldWert(cursor->Fields(FeldName(basis, 1))));
    return zahl != 0 ? zahl : standard;
}

bool MerkeFeldWert(Datenbank::TabellenCursor *cursor, const QVariant &wert, const QString &basis,
                   bool inBearbeitung)
{
    if (!cursor)
        throw Tervani::Fehler(Tervani::Datenbankfehler, QStringLiteral("Die Tabelle ist nicht geöffnet."));
    const Datenbank::Feld feld = cursor->Fields(FeldName(basis, 1));
    const QVariant gespeichert = FeldWert(feld);
    QVariant neu = wert;
    if (feld.Type() == Datenbank::Text)
        neu = SchneideAufBreite(wert.toString(), feld.Size());
    // The cut form counts as equal too, so a long or blank-padded source text
    // does not mark its row as changed on every pass.
    if (gleich(gespeichert, wert) || gleich(gespeichert, neu))
        return inBearbeitung;
    if (!inBearbeitung)
        cursor->Edit();
    feld.SetzeWert(neu);
    cursor->Fields(QStringLiteral("Update")).SetzeWert(2);
    return true;
}

void SpeichereZeile(Datenbank::TabellenCursor *cursor)
{
    VorLernSchreiben();
    cursor->Update();
    NachLernSchreiben();
}

bool SpeichereNeueZeile(Datenbank::TabellenCursor *cursor)
{
    try {
        SpeichereZeile(cursor);
        return true;
    } catch (const Datenbank::Fehler &fehler) {
        if (!fehler.schluesselDoppelt())
            throw;
        cursor->CancelUpdate();
        return false;
    }
}

} // namespace Lexaro
