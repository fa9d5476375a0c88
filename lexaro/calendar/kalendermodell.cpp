// The calendar's date and time logic: start, actions, month sheet, year
// strip, time panel and result.

#include "kalendermodell.h"

#include <QDateTime>
#include <QLocale>
#include <QTime>

#include <cmath>
#include <limits>

namespace Lexaro {

namespace {

// Stands for "no date": DatumAusWert turns it into today unless behalten is set. Starte uses it as
// the lower bound when the caller gives none, and also when the bounds cross.
const QDate LeeresDatum(1900, 1, 1);
// Day zero of a numeric date value: ErsatzDatum adds the whole days of a number to it, so 1 gives
// the day after it and -1 the day before.
const QDate NullTag(1899, 12, 30);

// The range that every move of the selection checks. It is wider than the caller's bounds, so an
// action may leave those bounds, and Grenzstatus then reports it.
bool imWertebereich(const QDate &datum)
{
    return datum.isValid() && datum >= KleinstesDatum() && datum <= GroesstesDatum();
}

// Formats a user may type a date in: the locale's own first, then the
// numeric forms common where the libraries are used.
QStringList datumsFormate()
{
    const QLocale lokal = QLocale::system();
    return {lokal.dateFormat(QLocale::ShortFormat), lokal.dateFormat(QLocale::LongFormat),
            QStringLiteral("d.M.yyyy"), QStringLiteral("d.M.yy"), QStringLiteral("yyyy-M-d"),
            QStringLiteral("d/M/yyyy"), QStringLiteral("d/M/yy"), QStringLiteral("M.yyyy")};
}

// Tried in this order by liesZeitText, and by liesDatumText after each date format, joined with
// one blank; the first format that reads the text wins.
QStringList zeitFormate()
{
    const QLocale lokal = QLocale::system();
    return {QStringLiteral("H:mm"), QStringLiteral("H:mm:ss"), QStringLiteral("h:mm AP"),
            QStringLiteral("h:mm:ss AP"), lokal.timeFormat(QLocale::ShortFormat),
            lokal.timeFormat(QLocale::LongFormat)};
}

// Two-digit years: 00 to 29 are 2000 to 2029, 30 to 99 are 1930 to 1999.
QDate mitJahrhundert(const QDate &datum, const QString &format)
{
    // Only a format with "yy" but no "yyyy" can have produced a two-digit year; any other date
    // passes unchanged. A year ending in 25 becomes 2025, one ending in 75 becomes 1975.
    if (!datum.isValid() || format.contains(QStringLiteral("yyyy")) || !format.contains(QStringLiteral("yy")))
        return datum;
    const int jahr = datum.year() % 100;
    return QDate(jahr < 30 ? 2000 + jahr : 1900 + jahr, datum.month(), datum.day());
}

// A text as a date, and as a time of day when it holds one.
struct GelesenerText {
    QDate datum;
    std::optional<QTime> zeit;
};

std::optional<GelesenerText> liesDatumText(const QString &roh)
{
    // simplified trims the text and collapses inner runs of blanks to one, so the joined "date
    // time" pattern with its single blank can match; an empty or blank-only text reads as nothing.
    const QString text = roh.simplified();
    if (text.isEmpty())
        return std::nullopt;
    const QLocale lokal = QLocale::system();
    for (const QString &format : datumsFormate()) {
        if (format.isEmpty())
            continue;
        // A match of the date format alone returns at once, without a time; the combined patterns
        // are tried only when this format alone fails.
        const QDate datum = mitJahrhundert(lokal.toDate(text, format), format);
        if (datum.isValid())
            return GelesenerText{datum, std::nullopt};
        for (const QString &zeitFormat : zeitFormate()) {
            const QString zusammen = format + QLatin1Char(' ') + zeitFormat;
            const QDateTime dt = lokal.toDateTime(text, zusammen);
            if (dt.isValid())
                return GelesenerText{mitJahrhundert(dt.date(), format), dt.time()};
        }
    }
    // ISO 8601 is the last resort, and it keeps the time it read.
    const QDateTime iso = QDateTime::fromString(text, Qt::ISODate);
    if (iso.isValid())
        return GelesenerText{iso.date(), iso.time()};
    return std::nullopt;
}

std::optional<QTime> liesZeitText(const QString &roh)
{
    const QString text = roh.simplified();
    if (text.isEmpty())
        return std::nullopt;
    const QLocale lokal = QLocale::system();
    for (const QString &format : zeitFormate()) {
        if (format.isEmpty())
            continue;
        const QTime zeit = lokal.toTime(text, format);
        if (zeit.isValid())
            return zeit;
    }
    // A text that no time format reads may still be a date with a time. A date without one counts
    // as 00:00, which ZeitTextZuMinuten turns into 0, meaning no time of day.
    if (const auto gelesen = liesDatumText(text))
        return gelesen->zeit.value_or(QTime(0, 0));
    return std::nullopt;
}

// The leading number of a text: blanks before it are skipped, a sign and
// one decimal point are taken; no number gives 0.
double fuehrendeZahl(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    const qsizetype anfang = i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    bool punkt = false;
    bool ziffer = false;
    while (i < text.size()) {
        // Only ASCII digits count, so the slice handed to the C locale below holds nothing it
        // cannot read; any other digit ends the number.
        if (text[i].isDigit() && text[i].unicode() < 128) {
            ziffer = true;
        } else if (text[i] == u'.' && !punkt) {
            punkt = true;
        } else {
            break;
        }
        ++i;
    }
    // A lone sign or point ("-", ".") has no digit and gives 0 rather than a failed conversion.
    if (!ziffer)
        return 0;
    bool ok = false;
    const double zahl = QLocale::c().toDouble(text.mid(anfang, i - anfang), &ok);
    return ok ? zahl : 0;
}

QDate mitTagOderMonatsende(int jahr, int monat, int tag)
{
    // The first of the month tells whether year and month exist at all. Month 13 or year 0 gives
    // an invalid date, which setzeDatum rejects.
    const QDate erster(jahr, monat, 1);
    if (!erster.isValid())
        return QDate();
    // The day is cut to the month's length: day 31 in a 30-day month gives the 30th.
    return QDate(jahr, monat, std::min(tag, erster.daysInMonth()));
}

// The date of a date, date-time or date text; an invalid date for anything else.
QDate datumAusDatumswert(const QVariant &wert)
{
    // Numbers fall through to default and stay invalid; only ErsatzDatum reads them, as day
    // counts.
    QDate datum;
    switch (wert.typeId()) {
    case QMetaType::QDate:
        datum = wert.toDate();
        break;
    case QMetaType::QDateTime:
        datum = wert.toDateTime().date();
        break;
    case QMetaType::QString:
        if (const auto gelesen = liesDatumText(wert.toString()))
            datum = gelesen->datum;
        break;
    default:
        break;
    }
    return datum;
}

} // namespace

QDate KleinstesDatum()
{
    return QDate(100, 1, 1);
}

QDate GroesstesDatum()
{
    return QDate(9999, 12, 31);
}

int ZeitTextZuMinuten(const QString &text)
{
    // A readable time is rewritten as "HH:mm", which puts the hours in characters 0 and 1 and the
    // minutes from character 3 on. Example: "9:30" becomes "09:30", giving 9 * 60 + 30 = 570.
    QString form = text;
    if (const auto zeit = liesZeitText(text))
        form = zeit->toString(QStringLiteral("HH:mm"));
    // A text no format reads is sliced as it stands: "0930" gives hours 9 from "09" and minutes 0
    // from "0", so 540.
    const double stunden = fuehrendeZahl(QStringView(form).left(2));
    const double minuten = form.size() > 3 ? fuehrendeZahl(QStringView(form).mid(3)) : 0.0;
    // The sum is rounded to whole minutes. It must land in 0..1439, or the whole text counts as 0.
    const double summe = std::nearbyint(stunden * 60 + minuten);
    if (!std::isfinite(summe) || summe < 0 || summe >= 24 * 60)
        return 0;
    return static_cast<int>(summe);
}

QString MinutenZuZeitText(int minuten, const QString &wort)
{
    // Integer division and remainder split the minutes: 570 gives "09" and "30".
    const QString stunden = QStringLiteral("%1").arg(minuten / 60, 2, 10, QLatin1Char('0'));
    const QString rest = QStringLiteral("%1").arg(minuten % 60, 2, 10, QLatin1Char('0'));
    if (wort.isEmpty())
        return stunden + QLatin1Char(':') + rest;
    return stunden + QLatin1Char(' ') + wort + QLatin1Char(' ') + rest;
}

int Kalenderwoche(const QDate &datum)
{
    // (8 - dayOfWeek) % 7 is the number of days from New Year to the first Monday: a Monday (1)
    // gives 0, a Thursday (4) gives 4, and a Sunday (7) gives 1.
    const auto ersterMontag = [](int jahr) {
        const QDate neujahr(jahr, 1, 1);
        return neujahr.addDays((8 - neujahr.dayOfWeek()) % 7);
    };
    QDate montag = ersterMontag(datum.year());
    // Days before this year's first Monday are counted from the previous year's first Monday, so
    // they fall into that year's last week.
    if (datum < montag)
        montag = ersterMontag(datum.year() - 1);
    // Whole weeks since that Monday, plus one: days 0 to 6 after it are week 1, and day 7 starts
    // week 2.
    return 1 + static_cast<int>(montag.daysTo(datum) / 7);
}

QString MitVorzeichenStelle(int zahl)
{
    return zahl < 0 ? QString::number(zahl) : QLatin1Char(' ') + QString::number(zahl);
}

KalenderModell::KalenderModell(KalenderNamen namen, TextQuelle texte, HeuteQuelle heute)
    : m_namen(std::move(namen))
    , m_texte(std::move(texte))
    , m_heute(std::move(heute))
{
}

QDate KalenderModell::heute() const
{
    return m_heute ? m_heute() : QDate::currentDate();
}

QString KalenderModell::text(int id, const QString &standard) const
{
    return m_texte ? m_texte(id, standard) : standard;
}

QString KalenderModell::monatLang(int monat) const
{
    // Months are 1-based. QStringList::value gives an empty string for a month outside 1..12 or
    // for a short list.
    return m_namen.monateLang.value(monat - 1);
}

QString KalenderModell::monatKurz(int monat) const
{
    return m_namen.monateKurz.value(monat - 1);
}

QDate KalenderModell::DatumAusWert(const QVariant &wert, const QDate &ersatz, bool behalten) const
{
    QDate datum = datumAusDatumswert(wert);
    // A value that cannot be read and one outside 100..9999 both take the fallback; the fallback
    // itself is not checked here.
    if (!imWertebereich(datum))
        datum = ersatz;
    // This check comes after the fallback, so a fallback of LeeresDatum also turns into today
    // unless behalten is set.
    if (!behalten && datum == LeeresDatum)
        datum = heute();
    return datum;
}

std::optional<QDate> KalenderModell::ErsatzDatum(const QVariant &wert) const
{
    // An omitted default means today. Any other value that cannot be read makes Starte fail.
    if (!wert.isValid())
        return heute();
    QDate datum = datumAusDatumswert(wert);
    switch (wert.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float: {
        // floor drops the time fraction, so 1.75 counts as day 1 and -0.25 as day -1. The size
        // check keeps NaN, infinity and huge counts away from the conversion; such values leave
        // the date invalid and give nullopt.
        const double tage = std::floor(wert.toDouble());
        if (std::isfinite(tage) && std::abs(tage) < 4.0e6)
            datum = NullTag.addDays(static_cast<qint64>(tage));
        break;
    }
    default:
        break;
    }
    if (!imWertebereich(datum))
        return std::nullopt;
    return datum;
}

bool KalenderModell::Starte(const KalenderStart &start)
{
    // The default date is resolved first, so when it fails Starte returns before touching any
    // member.
    const std::optional<QDate> ersatz = ErsatzDatum(start.defaultDatum);
    if (!ersatz)
        return false;
    // The selected date is read before the bounds are known and is only clamped into them below.
    m_gewaehlt = DatumAusWert(start.datum, *ersatz, false);
    // behalten keeps a lower bound of 1 January 1900 (given or fallback) as it is, instead of
    // turning it into today.
    m_min = DatumAusWert(start.minDatum, LeeresDatum, true);
    m_max = DatumAusWert(start.maxDatum, GroesstesDatum(), false);
    // Crossed bounds drop the lower one first. If the upper one still lies below 1 January 1900,
    // it is widened to the last day as well, so m_min never exceeds m_max.
    if (m_max < m_min)
        m_min = LeeresDatum;
    if (m_max < m_min)
        m_max = GroesstesDatum();
    // After this clamping the start date lies inside the bounds, so Grenzstatus is 0 right after
    // Starte.
    if (m_gewaehlt < m_min)
        m_gewaehlt = m_min;
    if (m_gewaehlt > m_max)
        m_gewaehlt = m_max;
    m_start = m_gewaehlt;
    m_nurMonat = start.nurMonat;
    // The time panel exists only in the day view; a month-only dialog drops it even when the
    // caller asks for it.
    m_mitZeit = start.mitZeit && !start.nurMonat;
    m_zeit = ZeitTextZuMinuten(start.zeit);
    m_uebernommen = false;
    // immer sets the strip from the start year, whatever it showed before.
    SetzeJahresleiste(true);
    AktualisiereDatum();
    if (m_mitZeit)
        AktualisiereZeit();
    return true;
}

// The actions keep only to the value range, so navigation can leave the caller's bounds and make
// this nonzero.
int KalenderModell::Grenzstatus() const
{
    if (m_gewaehlt > m_max)
        return 1;
    if (m_gewaehlt < m_min)
        return -1;
    return 0;
}

bool KalenderModell::setzeDatum(const QDate &datum)
{
    if (!imWertebereich(datum))
        return false;
    m_gewaehlt = datum;
    return true;
}

bool KalenderModell::Weiter()
{
    // Month mode steps one month and day mode one day. addMonths keeps the day where the month has
    // it and otherwise takes the month's last day.
    if (!setzeDatum(m_nurMonat ? m_gewaehlt.addMonths(1) : m_gewaehlt.addDays(1)))
        return false;
    AktualisiereDatum();
    return true;
}

bool KalenderModell::Zurueck()
{
    if (!setzeDatum(m_nurMonat ? m_gewaehlt.addMonths(-1) : m_gewaehlt.addDays(-1)))
        return false;
    AktualisiereDatum();
    return true;
}

bool KalenderModell::WaehleTag(int zelle)
{
    // The cells are filled only in day mode, so month mode refuses the click before the array is
    // read. The cell may lie in the previous or next month, which then becomes the shown one.
    if (m_nurMonat || zelle < 0 || zelle > 41 || !setzeDatum(m_blatt.zellen[zelle].datum))
        return false;
    AktualisiereDatum();
    return true;
}

bool KalenderModell::WaehleMonat(int monat)
{
    if (monat < 1 || monat > 12
        || !setzeDatum(mitTagOderMonatsende(m_gewaehlt.year(), monat, m_gewaehlt.day())))
        return false;
    AktualisiereDatum();
    return true;
}

bool KalenderModell::WaehleJahr(int label)
{
    if (label < 1 || label > 10)
        return false;
    // Label 1 is the strip's first year. The strip can be shifted beyond 100..9999, so the year is
    // checked before a date is built.
    const int jahr = m_erstesJahr + label - 1;
    if (jahr < KleinstesDatum().year() || jahr > GroesstesDatum().year()
        || !setzeDatum(mitTagOderMonatsende(jahr, m_gewaehlt.month(), m_gewaehlt.day())))
        return false;
    AktualisiereDatum();
    return true;
}

bool KalenderModell::Heute()
{
    if (!setzeDatum(heute()))
        return false;
    // Unlike a day or month click, Heute moves the strip, but only when today's year is not on it.
    SetzeJahresleiste(false);
    AktualisiereDatum();
    return true;
}

bool KalenderModell::SpringeZurGrenze()
{
    const int status = Grenzstatus();
    if (status == 0)
        return false;
    // Jumps to the bound that was crossed.
    m_gewaehlt = status > 0 ? m_max : m_min;
    SetzeJahresleiste(false);
    AktualisiereDatum();
    return true;
}

bool KalenderModell::ZurueckZumStart()
{
    m_gewaehlt = m_start;
    AktualisiereDatum();
    return true;
}

bool KalenderModell::SchiebeJahresleiste(int jahre)
{
    // qint64 keeps the sum of two ints from overflowing before the check.
    const qint64 neu = qint64(m_erstesJahr) + jahre;
    // The strip's first year is a 16-bit number, and its last one too.
    if (neu < std::numeric_limits<qint16>::min() || neu + 9 > std::numeric_limits<qint16>::max())
        return false;
    m_erstesJahr = static_cast<int>(neu);
    AktualisiereDatum();
    return true;
}

void KalenderModell::SetzeJahresleiste(bool immer)
{
    const int jahr = m_gewaehlt.year();
    // Without immer, a year already on the strip leaves the strip alone.
    if (!immer && jahr >= m_erstesJahr && jahr <= m_erstesJahr + 9)
        return;
    // The selected year becomes the eighth label: year Y shows Y-7 to Y+2.
    m_erstesJahr = jahr - 7;
}

bool KalenderModell::WaehleStunde(int k)
{
    if (k < 0 || k > 11)
        return false;
    // The hour buttons run from 07:00 (420 minutes) to 18:00, and 0 in m_zeit means no time of
    // day. With 09:30 (570): k 2 (09:00) clears the time, and k 3 gives 10:30 (630). From 0, any k
    // gives its full hour.
    const int stunde = 420 + 60 * k;
    const int rest = m_zeit % 60;
    if (m_zeit == 0)
        m_zeit = stunde;
    else if (m_zeit - rest == stunde)
        m_zeit = 0;
    else
        m_zeit = stunde + rest;
    AktualisiereZeit();
    return true;
}

bool KalenderModell::WaehleMinuten(int k)
{
    if (k < 0 || k > 5)
        return false;
    // With no time, a minute button sets 07:00 plus its minutes, and pressing the current tens
    // again clears the time. Otherwise the hour stays and the minutes become 10 * k: 09:37 with k
    // 2 gives 09:20.
    const int rest = m_zeit % 60;
    if (m_zeit == 0)
        m_zeit = 420 + 10 * k;
    else if (rest == 10 * k)
        m_zeit = 0;
    else
        m_zeit = m_zeit - rest + 10 * k;
    AktualisiereZeit();
    return true;
}

bool KalenderModell::PlusFuenf()
{
    // A time read from the caller may end in any minute; the step never
    // leaves the day (00:03 or 23:58 stay as they are).
    const int neu = (m_zeit % 2 != 0) ? m_zeit - 5 : m_zeit + 5;
    if (neu < 0 || neu >= 24 * 60)
        return false;
    // Even times step up five and odd ones down five, so 09:30 (570) and 09:35 (575) toggle into
    // each other. A time ending in another odd minute also steps down: 09:33 gives 09:28.
    m_zeit = neu;
    AktualisiereZeit();
    return true;
}

bool KalenderModell::Uebernehme()
{
    // Only a date inside the caller's bounds can be accepted.
    if (Grenzstatus() != 0)
        return false;
    m_uebernommen = true;
    return true;
}

void KalenderModell::AktualisiereDatum()
{
    const int status = Grenzstatus();
    // Day and month as the language writes them: text 5 of group Calendar, a
    // pattern in which "d" stands for the day and "MMMM" for the month name
    // ("d. MMMM": "15. Dezember"; "d MMMM": "15 December").
    const QString tagMonat = text(5, QStringLiteral("d. MMMM"));
    // Built as a lambda so that the in-bounds header and the bound header share one layout and
    // differ only in date and month name.
    const auto kopf = [this, &tagMonat](const QDate &d, const QString &monat) {
        if (m_nurMonat)
            return monat + MitVorzeichenStelle(d.year());
        const qsizetype m = tagMonat.indexOf(QLatin1String("MMMM"));
        const qsizetype t = tagMonat.indexOf(QLatin1Char('d'));
        // A pattern without "MMMM", without "d", or with more than one "d" is not used. The header
        // is then built in the order day, ". ", month name, year.
        if (m < 0 || t < 0 || tagMonat.count(QLatin1Char('d')) != 1)
            return MitVorzeichenStelle(d.day()) + QStringLiteral(". ") + monat + MitVorzeichenStelle(d.year());
        QString ergebnis = tagMonat;
        // The later one first, so the earlier place stays where it was.
        if (m > t) {
            ergebnis.replace(m, 4, monat);
            ergebnis.replace(t, 1, MitVorzeichenStelle(d.day()));
        } else {
            ergebnis.replace(t, 1, MitVorzeichenStelle(d.day()));
            ergebnis.replace(m, 4, monat);
        }
        // The year is appended with its sign blank: "d. MMMM" for the 15th of Dezember in year Y
        // gives " 15. Dezember Y".
        return ergebnis + MitVorzeichenStelle(d.year());
    };
    if (status == 0) {
        m_kopfText = kopf(m_gewaehlt, monatLang(m_gewaehlt.month()));
        m_kopfFarbe = Farbe::SchaltflaechenText;
    } else {
        // Outside the bounds the header names the crossed bound with its short month name, in red.
        const QDate grenze = status > 0 ? m_max : m_min;
        m_kopfText = (status > 0 ? QStringLiteral("Max.Datum=") : QStringLiteral("Min.Datum="))
            + kopf(grenze, monatKurz(grenze.month()));
        m_kopfFarbe = Farbe::Rot;
    }

    // The marks are cleared first, so month mode, which skips the sheet, keeps no stale day mark.
    for (Tageszelle &zelle : m_blatt.zellen)
        zelle.markiert = false;
    if (!m_nurMonat)
        berechneBlatt();

    for (int m = 1; m <= 12; ++m) {
        m_monate[m - 1].tipp = monatLang(m) + MitVorzeichenStelle(m_gewaehlt.year());
        m_monate[m - 1].markiert = m == m_gewaehlt.month();
    }
    for (int i = 0; i < 10; ++i) {
        const int jahr = m_erstesJahr + i;
        m_jahre[i].beschriftung = QString::number(jahr);
        m_jahre[i].tipp = m_jahre[i].beschriftung;
        m_jahre[i].markiert = jahr == m_gewaehlt.year();
    }
}

void KalenderModell::berechneBlatt()
{
    const QDate erster(m_gewaehlt.year(), m_gewaehlt.month(), 1);
    const int a = erster.dayOfWeek();
    // Steps back to the Monday on or before the first: a first on a Wednesday (3) starts the sheet
    // two days earlier, and a first on a Monday starts it itself.
    const QDate anfang = erster.addDays(-(a - 1));
    const auto innen = [this](const QDate &d) { return d >= m_min && d <= m_max; };
    // 42 cells make six full weeks, enough for any month. i % 7 indexes the weekday names because
    // the sheet starts on a Monday.
    for (int i = 0; i < 42; ++i) {
        Tageszelle &zelle = m_blatt.zellen[i];
        zelle.datum = anfang.addDays(i);
        const QDate &d = zelle.datum;
        zelle.beschriftung = QString::number(d.day());
        zelle.tipp = m_namen.wochentageLang.value(i % 7) + QLatin1Char(',') + MitVorzeichenStelle(d.day())
            + QStringLiteral(". ") + monatLang(d.month()) + MitVorzeichenStelle(d.year());
        zelle.markiert = false;
        // Days of the neighbouring months are grey, on red when outside the bounds. Days of the
        // shown month that lie outside the bounds get red text. Only in-bound days of the shown
        // month can carry the selection mark.
        if (d < erster || d.month() != erster.month()) {
            zelle.lage = d < erster ? -1 : 1;
            zelle.hintergrund = innen(d) ? Farbe::Schaltflaeche : Farbe::Rot;
            zelle.text = Farbe::GrauText;
        } else if (!innen(d)) {
            zelle.lage = 0;
            zelle.hintergrund = Farbe::Schaltflaeche;
            zelle.text = Farbe::Rot;
        } else {
            zelle.lage = 0;
            zelle.markiert = d.day() == m_gewaehlt.day();
            zelle.hintergrund = zelle.markiert ? Farbe::Hervorhebung : Farbe::Schaltflaeche;
            zelle.text = zelle.markiert ? Farbe::HervorhebungText : Farbe::SchaltflaechenText;
        }
    }
    // Each row's week number is taken from its Thursday, the fourth cell.
    for (int r = 0; r < 6; ++r)
        m_blatt.wochen[r] = Kalenderwoche(m_blatt.zellen[r * 7 + 3].datum);
}

void KalenderModell::AktualisiereZeit()
{
    const QString wort = text(1, QStringLiteral("Uhr"));
    const int t = m_zeit;
    const int rest = t % 60;
    for (int k = 0; k < 12; ++k) {
        const int stunde = 420 + 60 * k;
        // With a time set, each hour button shows its hour with the current minutes, which is what
        // WaehleStunde would set; without a time it shows the full hour.
        m_stunden[k].tipp = MinutenZuZeitText(t != 0 ? stunde + rest : stunde, wort);
        m_stunden[k].markiert = t != 0 && stunde == t - rest;
    }
    for (int k = 0; k < 6; ++k) {
        // Minute buttons show the current hour with their tens, or 07:xx when no time is set. The
        // mark compares only the minutes, so with no time the 00 button is marked.
        m_minuten[k].tipp = MinutenZuZeitText(t != 0 ? t - rest + 10 * k : 420 + 10 * k, wort);
        m_minuten[k].markiert = 10 * k == rest;
    }
    // Marked exactly when the time is odd, the state from which PlusFuenf steps back.
    m_plusFuenf = t != 0 && t % 2 != 0;
    if (t != 0) {
        m_zeitText = MinutenZuZeitText(t, QString());
        m_zeitTipp = MinutenZuZeitText(t, wort);
    } else {
        m_zeitText = text(3, QStringLiteral("Zeit"));
        m_zeitTipp = text(4, QStringLiteral("keine Tageszeit ausgewählt"));
    }
}

QVariant KalenderModell::Ergebnis(const QVariant &datum) const
{
    // Without acceptance the caller's value comes back untouched, in its own type.
    return m_uebernommen ? QVariant(m_gewaehlt) : datum;
}

std::optional<QString> KalenderModell::ErgebnisZeit() const
{
    // The time is returned only with the panel on; 0 then gives "00:00".
    if (!m_uebernommen || !m_mitZeit)
        return std::nullopt;
    return MinutenZuZeitText(m_zeit, QString());
}

} // namespace Lexaro
