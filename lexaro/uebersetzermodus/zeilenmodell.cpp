// The translator's editor without widgets: read, check, save and undo one row.

#include "lexaro/uebersetzermodus/zeilenmodell_p.h"

#include "platform/steuerelement/beschriftungsmarke.h"

#include "lexaro/store/beobachtung.h"
#include "lexaro/store/felder.h"
#include "lexaro/store/lerneinheit.h"
#include "lexaro/store/schema.h"
#include "lexaro/store/sprachdatei.h"
#include "platform/datenbank/datenbank.h"
#include "platform/datenbank/server.h"

#include <algorithm>
#include <memory>

namespace Lexaro {
namespace {

// Checked case-insensitively against the file's tables before state rows are written.
const QString Stand = QStringLiteral("Uebersetzungsstand");

// The families of a table, in the order the editor shows them.
QList<ZeilenModell::Familie> familienVon(const QString &tabelle)
{
    // The table names compare case-insensitively; any other table gives no families, so the
    // constructor reads nothing.
    QList<ZeilenModell::Familie> f;
    if (tabelle.compare(QLatin1String("Bildschirm"), Qt::CaseInsensitive) == 0) {
        f << ZeilenModell::Familie{QStringLiteral("Caption"), Schema::BreiteText, {}, {}}
          << ZeilenModell::Familie{QStringLiteral("Tooltip"), Schema::BreiteText, {}, {}};
    } else if (tabelle.compare(QLatin1String("Meldung"), Qt::CaseInsensitive) == 0) {
        f << ZeilenModell::Familie{QStringLiteral("Text"), Schema::BreiteText, {}, {}}
          << ZeilenModell::Familie{QStringLiteral("Titel"), Schema::BreiteTitel, {}, {}};
    } else if (tabelle.compare(QLatin1String("Texte"), Qt::CaseInsensitive) == 0) {
        f << ZeilenModell::Familie{QStringLiteral("Text"), Schema::BreiteText, {}, {}};
    }
    return f;
}

int platzhalter(const QString &text)
{
    static const QString zeichen = QStringLiteral("$$$$$");
    int n = 0;
    // The search resumes after each match, so matches never overlap: ten "$" count 2 and seven
    // count 1.
    for (qsizetype i = text.indexOf(zeichen); i >= 0; i = text.indexOf(zeichen, i + zeichen.size()))
        ++n;
    return n;
}

// Accelerators: an "&" before a character other than "&" and blank.
int kuerzel(const QString &text)
{
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        // "&&" stands for a literal ampersand and is skipped as a pair. "&Datei && Mehr" counts 1,
        // while "& x" or a trailing "&" counts 0.
        if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        if (i + 1 < text.size() && !text.at(i + 1).isSpace())
            ++n;
    }
    return n;
}

QString markierung(const QString &text)
{
    return Steuerelement::MarkeAlsText(text);
}

// A finding's German text with its values in the places of "$$$$$", first to last.
QString FuelleBefund(QString text, const QString &einfuegen1, const QString &einfuegen2)
{
    // The search resumes after the inserted text, so an insert that itself contains "$$$$$" is not
    // filled again. "$$$$$ Zeichen, die Spalte fasst $$$$$" with 60 and 50 gives "60 Zeichen, die
    // Spalte fasst 50".
    static const QString zeichen = QStringLiteral("$$$$$");
    qsizetype von = 0;
    for (const QString *einfuegen : {&einfuegen1, &einfuegen2}) {
        const qsizetype stelle = text.indexOf(zeichen, von);
        if (stelle < 0)
            break;
        text.replace(stelle, zeichen.size(), *einfuegen);
        von = stelle + einfuegen->size();
    }
    return text;
}

QString alsText(const QVariant &wert)
{
    // A NULL cell and an empty one both become an empty string, so they compare equal in geaendert
    // and speichere.
    return wert.isValid() && !wert.isNull() ? wert.toString() : QString();
}

} // namespace

QList<Befund> PruefeUebersetzung(const QString &tabelle, const QString &feld, int breite, const QString &gruppe,
                                 const QString &deutsch, const QString &uebersetzung)
{
    QList<Befund> befunde;
    // An empty translation is never checked, so a language not translated yet produces no
    // findings.
    if (uebersetzung.isEmpty())
        return befunde;
    auto befund = [&](bool fehler, const char *id, const QString &vorlage, const QString &einfuegen1 = QString(),
                      const QString &einfuegen2 = QString()) {
        Befund b;
        b.fehler = fehler;
        b.id = id;
        b.vorlage = vorlage;
        b.einfuegen1 = einfuegen1;
        b.einfuegen2 = einfuegen2;
        b.text = FuelleBefund(vorlage, einfuegen1, einfuegen2);
        befunde << b;
    };
    const int pd = platzhalter(deutsch);
    const int pu = platzhalter(uebersetzung);
    if (pd != pu)
        befund(true, "BefundPlatzhalter", QStringLiteral("$$$$$ Platzhalter, der deutsche Text hat $$$$$"),
               QString::number(pu), QString::number(pd));
    // The width is counted in UTF-16 code units, as QString::size returns them.
    if (uebersetzung.size() > breite)
        befund(true, "BefundBreite", QStringLiteral("$$$$$ Zeichen, die Spalte fasst $$$$$"),
               QString::number(uebersetzung.size()), QString::number(breite));
    for (const QChar c : uebersetzung) {
        if (c.category() == QChar::Other_Control && c != QLatin1Char('\n') && c != QLatin1Char('\r')
            && c != QLatin1Char('\t')) {
            befund(true, "BefundSteuerzeichen", QStringLiteral("Steuerzeichen U+$$$$$"),
                   QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0')));
            break;
        }
    }
    const bool beschriftung = tabelle == QLatin1String("Bildschirm") && feld == QLatin1String("Caption");
    if (beschriftung) {
        const QString md = markierung(deutsch);
        const QString mu = markierung(uebersetzung);
        // Only a translation that starts with a mark different from the German one fails; a
        // translation without a mark passes.
        if (!mu.isEmpty() && mu != md)
            befund(true, "BefundMarke", QStringLiteral("beginnt mit der Beschriftungsmarke „$$$$$“"), mu);
    }
    if (beschriftung || (tabelle == QLatin1String("Texte")
                         && gruppe.compare(QLatin1String("CommandAllgemein"), Qt::CaseInsensitive) == 0)) {
        const int kd = kuerzel(deutsch);
        const int ku = kuerzel(uebersetzung);
        // An else-if chain, so each text gets at most one accelerator finding, and all three are
        // warnings.
        if (kd > 0 && ku == 0)
            befund(false, "BefundKuerzelFehlt", QStringLiteral("das Tastenkürzel des deutschen Textes fehlt"));
        else if (kd == 0 && ku > 0)
            befund(false, "BefundKuerzelZuviel", QStringLiteral("ein Tastenkürzel, das der deutsche Text nicht hat"));
        else if (ku > 1)
            befund(false, "BefundKuerzelMehrere", QStringLiteral("$$$$$ Tastenkürzel"), QString::number(ku));
    }
    return befunde;
}

ZeilenModell::ZeilenModell(const ZeilenOrt &ort)
    : m_ort(ort)
    , m_familien(familienVon(ort.tabelle))
{
    // Without a language file, or for a table with no families, the constructor returns before
    // reading; the lock stays at its initial value.
    Datenbank::Datei *db = DbSprache();
    if (!db || m_familien.isEmpty())
        return;
    const bool server = Datenbank::Server::AufServer(*db);
    // Empty for a server store. The path appears in the write-protection message and is what
    // schreibe opens for its own writable connection.
    m_pfad = server ? QString() : db->Pfad();
    try {
        auto rs = db->OpenRecordset(m_ort.tabelle);
        rs->Index(QStringLiteral("GruppeID"));
        SeekeSchluessel(rs.get(), m_ort.gruppe, m_ort.id);
        if (rs->NoMatch()) {
            m_sperre = Sperre::KeineZeile;
            return;
        }
        // The saved and the shown texts start equal, so geaendert is false until the user types.
        m_gefunden = true;
        for (Familie &f : m_familien) {
            for (int code = 1; code <= 5; ++code) {
                f.gespeichert[code - 1] = alsText(rs->Fields(FeldName(f.basis, code)).Wert());
                f.texte[code - 1] = f.gespeichert[code - 1];
            }
        }
        if (m_ort.tabelle != QLatin1String("Texte"))
            m_hilfe = rs->Fields(QStringLiteral("HelpID_1")).Wert().toInt();
        m_update = rs->Fields(QStringLiteral("Update")).Wert().toInt();
    } catch (const std::exception &) {
        m_gefunden = false;
        m_sperre = Sperre::KeineZeile;
        return;
    }
    // A writable store means no lock, and a read-only server connection stays read-only. For a
    // local read-only store, the file is opened for writing once and closed at once to test
    // whether it is writable.
    if (!db->NurLesen()) {
        m_sperre = Sperre::Keine;
    } else if (server) {
        m_sperre = Sperre::NurLeseVerbindung;
    } else {
        // A store opened read-only because the host does not learn: the file itself may be writable.
        try {
            Datenbank::Datei::Oeffne(m_pfad, Datenbank::Datei::Zugriff::Schreiben)->Close();
            m_sperre = Sperre::Keine;
        } catch (const std::exception &) {
            m_sperre = Sperre::Schreibgeschuetzt;
        }
    }
}

int ZeilenModell::gezeigteFamilie() const
{
    for (int i = 0; i < m_familien.size(); ++i) {
        if (m_familien.at(i).basis.compare(m_ort.feld, Qt::CaseInsensitive) == 0)
            return i;
    }
    // The family whose name matches the row's field, ignoring case; otherwise the first, or -1
    // when there is none.
    return m_familien.isEmpty() ? -1 : 0;
}

QString ZeilenModell::nurLesenGrund() const
{
    switch (m_sperre) {
    case Sperre::Keine:
        return QString();
    case Sperre::KeineSprachdatei:
        return QStringLiteral("Es ist keine Sprachdatei geöffnet.");
    case Sperre::KeineZeile:
        return QStringLiteral("Die Sprachdatei hat für diesen Text noch keine Zeile.");
    case Sperre::Schreibgeschuetzt:
        return QStringLiteral("Die Sprachdatei %1 ist schreibgeschützt: sie darf nur gelesen werden.").arg(m_pfad);
    case Sperre::NurLeseVerbindung:
        return QStringLiteral("Die Verbindung zum Server darf die Sprachdatei nur lesen.");
    }
    return QString();
}

bool ZeilenModell::setzeText(int familie, int code, const QString &text)
{
    // Code 1, the German text, can never be set, and nothing can be set in a read-only row.
    if (nurLesen() || familie < 0 || familie >= m_familien.size() || code < 2 || code > 5)
        return false;
    m_familien[familie].texte[code - 1] = text;
    return true;
}

bool ZeilenModell::geaendert() const
{
    for (const Familie &f : m_familien) {
        if (f.texte != f.gespeichert)
            return true;
    }
    return false;
}

// Checks codes 2 to 5 of every family against that family's German text and tags each finding with
// the family index and code. It runs on every keystroke and again inside hatFehler.
QList<Befund> ZeilenModell::pruefe() const
{
    QList<Befund> alle;
    for (int i = 0; i < m_familien.size(); ++i) {
        const Familie &f = m_familien.at(i);
        for (int code = 2; code <= 5; ++code) {
            for (Befund b : PruefeUebersetzung(m_ort.tabelle, f.basis, f.breite, m_ort.gruppe, f.texte[0],
                                               f.texte[code - 1])) {
                b.familie = i;
                b.code = code;
                alle << b;
            }
        }
    }
    return alle;
}

bool ZeilenModell::hatFehler() const
{
    const QList<Befund> befunde = pruefe();
    return std::any_of(befunde.begin(), befunde.end(), [](const Befund &b) { return b.fehler; });
}

bool ZeilenModell::speichere(QString *fehler)
{
    // Cleared first so that an id left over from an earlier failure never translates a new
    // message. The read-only reason has no id and is shown as it is.
    m_grundId = nullptr;
    auto grund = [&](const QString &text, const char *id = nullptr) {
        if (fehler)
            *fehler = text;
        m_grundId = id;
        return false;
    };
    if (nurLesen())
        return grund(nurLesenGrund());
    if (hatFehler())
        return grund(QStringLiteral("Die Prüfung hat Fehler gefunden; nichts wurde gespeichert."), "PruefungFehler");
    // Only the cells that differ from the saved values are written; each one keeps old and new
    // text, the German source and the code for undo and the state table.
    QList<Zelle> zellen;
    for (const Familie &f : m_familien) {
        for (int code = 2; code <= 5; ++code) {
            if (f.texte[code - 1] != f.gespeichert[code - 1])
                zellen << Zelle{FeldName(f.basis, code), f.gespeichert[code - 1], f.texte[code - 1], f.basis,
                                f.texte[0], code};
        }
    }
    if (zellen.isEmpty())
        return grund(QStringLiteral("Es wurde nichts geändert."), "NichtsGeaendert");
    if (!schreibe(zellen, false, fehler))
        return false;
    // Only the last save is kept, so Rückgängig goes back a single step.
    m_vorher = zellen;
    return true;
}

bool ZeilenModell::rueckgaengig(QString *fehler)
{
    m_grundId = nullptr;
    if (m_vorher.isEmpty()) {
        if (fehler)
            *fehler = QStringLiteral("Es gibt nichts rückgängig zu machen.");
        m_grundId = "NichtsRueckgaengig";
        return false;
    }
    if (!schreibe(m_vorher, true, fehler))
        return false;
    // After one successful undo, a second one reports that there is nothing to undo.
    m_vorher.clear();
    return true;
}

bool ZeilenModell::schreibe(const QList<Zelle> &zellen, bool zurueck, QString *fehler)
{
    Datenbank::Datei *store = DbSprache();
    if (!store) {
        if (fehler)
            *fehler = nurLesenGrund();
        return false;
    }
    // The store's connection when it writes, else one of our own to the same file.
    std::unique_ptr<Datenbank::Datei> eigene;
    Datenbank::Datei *db = store;
    try {
        if (store->NurLesen()) {
            eigene = Datenbank::Datei::Oeffne(m_pfad, Datenbank::Datei::Zugriff::Schreiben);
            db = eigene.get();
        } else if (LernTransaktionOffen()) {
            BestaetigeLernen();
        }
        // A save the translator asked for waits longer for another process's unit than a lookup does.
        db->SetzeWartezeit(SpeicherWartezeit);
        db->BeginTrans();
    } catch (const std::exception &e) {
        if (db == store)
            db->SetzeWartezeit(Wartezeit);
        if (fehler)
            *fehler = QString::fromUtf8(e.what());
        return false;
    }
    try {
        auto rs = db->OpenRecordset(m_ort.tabelle);
        rs->Index(QStringLiteral("GruppeID"));
        SeekeSchluessel(rs.get(), m_ort.gruppe, m_ort.id);
        // A row deleted since the dialog read it ends up in the rollback below, and its message
        // becomes the reason shown.
        if (rs->NoMatch())
            throw Datenbank::Fehler(QStringLiteral("Die Zeile wurde inzwischen gelöscht."), 0);
        rs->Edit();
        for (const Zelle &z : zellen) {
            const QString wert = zurueck ? z.alt : z.neu;
            // An empty text is written as NULL, matching how alsText reads NULL back as empty.
            rs->Fields(z.spalte).SetzeWert(wert.isEmpty() ? QVariant() : QVariant(wert));
        }
        rs->Update();
        // The save calls the translation finished from the current German, whatever the row's Update mark:
        // without a state of its own an Update mark 2 would have it reviewed again.
        if (!zurueck)
            Schema::legeUebersetzungsstandAn(*db);
        // Each written cell's state row is deleted first. Only a save of a non-empty text inserts
        // a new row marked finished from the current German. An undo, or a text cleared to empty,
        // leaves the cell without a state.
        if (db->Tabellen().contains(Stand, Qt::CaseInsensitive)) {
            for (const Zelle &z : zellen) {
                // Group and id are cut to the key width before they are compared with the stored
                // keys.
                db->Execute(QStringLiteral("DELETE FROM \"Uebersetzungsstand\" WHERE \"Tabelle\" = ?1 AND \"Gruppe\" = ?2 "
                                           "AND \"ID\" = ?3 AND \"Feld\" = ?4 AND \"Sprache\" = ?5"),
                            {m_ort.tabelle, SchneideAufBreite(m_ort.gruppe, Schema::BreiteSchluessel),
                             SchneideAufBreite(m_ort.id, Schema::BreiteSchluessel), z.feld, z.code});
                if (!zurueck && !z.neu.isEmpty())
                    db->Execute(QStringLiteral("INSERT INTO \"Uebersetzungsstand\" (\"Tabelle\", \"Gruppe\", \"ID\", "
                                               "\"Feld\", \"Sprache\", \"Quelle\", \"Fertig\") "
                                               "VALUES (?1, ?2, ?3, ?4, ?5, ?6, 1)"),
                                {m_ort.tabelle, SchneideAufBreite(m_ort.gruppe, Schema::BreiteSchluessel),
                                 SchneideAufBreite(m_ort.id, Schema::BreiteSchluessel), z.feld, z.code, z.deutsch});
            }
        }
        db->CommitTrans();
        if (db == store)
            db->SetzeWartezeit(Wartezeit);
    } catch (const std::exception &e) {
        db->Rollback();
        if (db == store)
            db->SetzeWartezeit(Wartezeit);
        if (fehler)
            *fehler = QString::fromUtf8(e.what());
        return false;
    }
    // The writable connection opened for this save is closed only after the commit.
    if (eigene)
        eigene->Close();
    // Saved and shown texts take the written values, so geaendert is false afterwards. After an
    // undo the fields show the old texts again.
    for (const Zelle &z : zellen) {
        for (Familie &f : m_familien) {
            for (int code = 2; code <= 5; ++code) {
                if (FeldName(f.basis, code) == z.spalte) {
                    f.gespeichert[code - 1] = zurueck ? z.alt : z.neu;
                    f.texte[code - 1] = f.gespeichert[code - 1];
                }
            }
        }
    }
    // Runs only after a committed write.
    MeldeAenderung();
    return true;
}

} // namespace Lexaro
