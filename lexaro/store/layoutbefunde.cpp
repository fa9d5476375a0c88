// The findings of the layout check (see layoutbefunde.h).

#include "lexaro/store/layoutbefunde.h"

#include "lexaro/store/schema.h"
#include "platform/datenbank/datenbank.h"

namespace Lexaro {
namespace {

// Makes the findings table with its six columns through Schema::legeZusatzAn;
// SchreibeLayoutbefunde calls it only when the table is missing, inside the same transaction as
// the first rows.
void legeAn(Datenbank::Datei &db)
{
    using Schema::Zusatzspalte;
    Schema::legeZusatzAn(db, QLatin1String(LayoutTabelle),
                         {
                             Zusatzspalte{QStringLiteral("Formular"), QStringLiteral("varchar(50)"), true, true, true},
                             Zusatzspalte{QStringLiteral("ID"), QStringLiteral("varchar(50)"), true, true, true},
                             Zusatzspalte{QStringLiteral("Sprache"), QStringLiteral("smallint"), true, true, false},
                             Zusatzspalte{QStringLiteral("Text"), QStringLiteral("varchar(255)"), false, false, false},
                             Zusatzspalte{QStringLiteral("Benoetigt"), QStringLiteral("integer"), true, false, false},
                             Zusatzspalte{QStringLiteral("Verfuegbar"), QStringLiteral("integer"), true, false, false},
                         });
}

bool hatTabelle(Datenbank::Datei &db)
{
    // The name compares without regard to case, so a table whose stored name differs only in
    // letter case counts as present.
    return db.Tabellen().contains(QLatin1String(LayoutTabelle), Qt::CaseInsensitive);
}

} // namespace

void SchreibeLayoutbefunde(Datenbank::Datei &db, const QString &formular, int sprache,
                           const QList<Layoutbefund> &befunde)
{
    const bool da = hatTabelle(db);
    // Without a table there is nothing to remove, so an empty list returns before any transaction
    // is begun or the table is made.
    if (!da && befunde.isEmpty())
        return;
    // An open transaction of the caller is joined: only a transaction begun here is committed or
    // rolled back here.
    const bool eigene = !db.InTransaktion();
    if (eigene)
        db.BeginTrans();
    try {
        if (!da)
            legeAn(db);
        // All findings of this form and language go first, so the new list replaces them and an
        // empty list leaves none.
        db.Execute(QStringLiteral("DELETE FROM \"%1\" WHERE \"Formular\" = ?1 AND \"Sprache\" = ?2")
                       .arg(QLatin1String(LayoutTabelle)),
                   {formular.left(Schema::BreiteSchluessel), sprache});
        for (const Layoutbefund &b : befunde) {
            // A key met twice (two controls of one name) keeps the last finding.
            db.Execute(QStringLiteral("DELETE FROM \"%1\" WHERE \"Formular\" = ?1 AND \"ID\" = ?2 AND \"Sprache\" = ?3")
                           .arg(QLatin1String(LayoutTabelle)),
                       {formular.left(Schema::BreiteSchluessel), b.id.left(Schema::BreiteSchluessel), sprache});
            // Key values are cut with the same left() widths as in both deletes, so a later delete
            // finds the rows this insert stores.
            db.Execute(QStringLiteral("INSERT INTO \"%1\" (\"Formular\", \"ID\", \"Sprache\", \"Text\", \"Benoetigt\", "
                                      "\"Verfuegbar\") VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
                           .arg(QLatin1String(LayoutTabelle)),
                       {formular.left(Schema::BreiteSchluessel), b.id.left(Schema::BreiteSchluessel), sprache,
                        b.text.left(Schema::BreiteText), b.benoetigt, b.verfuegbar});
        }
        if (eigene)
            db.CommitTrans();
    } catch (...) {
        // Only the transaction begun here is rolled back; the error is rethrown so a caller's own
        // transaction decides its fate.
        if (eigene)
            db.Rollback();
        throw;
    }
}

QList<Layoutbefund> LiesLayoutbefunde(Datenbank::Datei &db, int sprache)
{
    QList<Layoutbefund> liste;
    if (!hatTabelle(db))
        return liste;
    // "?1 = 0 OR" lets 0 select every language: sprache 0 matches all rows, sprache 2 only rows
    // whose Sprache is 2.
    auto s = db.OpenSnapshot(QStringLiteral("SELECT \"Formular\", \"ID\", \"Sprache\", \"Text\", \"Benoetigt\", "
                                            "\"Verfuegbar\" FROM \"%1\" WHERE ?1 = 0 OR \"Sprache\" = ?1 "
                                            "ORDER BY \"Sprache\", \"Formular\", \"ID\"")
                                 .arg(QLatin1String(LayoutTabelle)),
                             {sprache});
    for (; !s->Eof(); s->MoveNext()) {
        // The fields are read by name and converted with toString and toInt, in the order of the
        // struct's members.
        liste.append({s->Fields(QStringLiteral("Formular")).Wert().toString(),
                      s->Fields(QStringLiteral("ID")).Wert().toString(),
                      s->Fields(QStringLiteral("Sprache")).Wert().toInt(),
                      s->Fields(QStringLiteral("Text")).Wert().toString(),
                      s->Fields(QStringLiteral("Benoetigt")).Wert().toInt(),
                      s->Fields(QStringLiteral("Verfuegbar")).Wert().toInt()});
    }
    return liste;
}

} // namespace Lexaro
