#pragma once
// Language files for the store tests, built in code through the schema and
// the engine layer.

#include "lexaro/store/schema.h"
#include "platform/datenbank/datenbank.h"

#include <QFile>
#include <QStringList>
#include <QVariant>
#include <sqlite3.h>
#include <utility>

namespace Vorlage {

using Werte = QList<std::pair<QString, QVariant>>;

// A new language file with every table but those named in `ohne`.
inline void legeAn(const QString &pfad, const QStringList &ohne = {})
{
    auto db = Datenbank::Datei::Anlegen(pfad);
    QString grund;
    if (!Lexaro::Schema::legeAn(*db, &grund))
        qFatal("Schema: %s", qPrintable(grund));
    for (const QString &tabelle : ohne)
        db->Execute(QStringLiteral("DROP TABLE \"%1\"").arg(tabelle));
}

// Adds one row.
inline void zeile(const QString &pfad, const QString &tabelle, const Werte &werte)
{
    auto db = Datenbank::Datei::Oeffne(pfad);
    auto rs = db->OpenRecordset(tabelle);
    rs->AddNew();
    for (const auto &[feld, wert] : werte)
        rs->Fields(feld).SetzeWert(wert);
    rs->Update();
}

// The rows of a statement, each as a list of values.
inline QList<QVariantList> abfrage(const QString &pfad, const QString &sql, const QVariantList &parameter = {})
{
    auto db = Datenbank::Datei::Oeffne(pfad);
    auto s = db->OpenSnapshot(sql, parameter);
    QList<QVariantList> zeilen;
    const QStringList namen = s->FeldNamen();
    for (; !s->Eof(); s->MoveNext()) {
        QVariantList z;
        for (int i = 0; i < namen.size(); ++i)
            z << s->Fields(namen.at(i)).Wert();
        zeilen << z;
    }
    return zeilen;
}

// One field of the row (Gruppe, ID) of the table; an invalid QVariant for no value.
inline QVariant feld(const QString &pfad, const QString &tabelle, const QString &gruppe,
                     const QString &id, const QString &name)
{
    const auto zeilen = abfrage(pfad, QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE \"Gruppe\" = ?1 AND \"ID\" = ?2")
                                          .arg(name, tabelle),
                                {gruppe, id});
    return zeilen.isEmpty() ? QVariant(QStringLiteral("<keine Zeile>")) : zeilen.first().first();
}

// Runs statements on a raw connection of its own, as another process would;
// the engine's message when they fail.
inline QByteArray andereVerbindung(const QString &pfad, const QByteArray &sql)
{
    sqlite3 *db = nullptr;
    QByteArray fehler;
    if (sqlite3_open_v2(QFile::encodeName(pfad).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 10000);
        char *meldung = nullptr;
        if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &meldung) != SQLITE_OK)
            fehler = meldung ? QByteArray(meldung) : QByteArray("fehlgeschlagen");
        sqlite3_free(meldung);
    } else {
        fehler = sqlite3_errmsg(db);
    }
    sqlite3_close(db);
    return fehler;
}

// The number a count statement gives on a raw read-only connection of its own,
// as another process sees the file; -1 when it fails.
inline int anzahlAnderer(const QString &pfad, const char *sql)
{
    sqlite3 *db = nullptr;
    sqlite3_stmt *s = nullptr;
    int n = -1;
    if (sqlite3_open_v2(QFile::encodeName(pfad).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        n = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    sqlite3_close(db);
    return n;
}

// True when another connection may take the write lock at once.
inline bool schreibsperreFrei(const QString &pfad)
{
    sqlite3 *db = nullptr;
    bool frei = false;
    if (sqlite3_open_v2(QFile::encodeName(pfad).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        frei = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    return frei;
}

inline int anzahl(const QString &pfad, const QString &tabelle)
{
    return abfrage(pfad, QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(tabelle)).first().first().toInt();
}

} // namespace Vorlage
