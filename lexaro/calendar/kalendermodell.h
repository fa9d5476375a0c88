#pragma once
// KalenderModell: the state of one showing of the calendar dialog and
// everything the dialog draws from it, without any widget.
//
// The dialog starts a model with the caller's values, forwards every click to
// one of the actions below and copies what the model computed onto its
// labels. Dates are whole days (QDate); the range of date values is
// 1 January 100 to 31 December 9999. An action that would leave that range
// returns false and changes nothing.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>
#include <optional>

namespace Lexaro {

// Colour roles of the labels: system colours of the desktop theme, and red.
enum class Farbe {
    Schaltflaeche,     // button face
    SchaltflaechenText, // button text
    GrauText,          // grey (disabled) text
    Hervorhebung,      // highlight
    HervorhebungText,  // highlight text
    Rot,               // pure red
};

// Names taken once at load, in the dialog's language.
struct KalenderNamen {
    QStringList monateLang;     // 12, January first
    QStringList monateKurz;     // 12
    QStringList wochentageLang; // 7, Monday first
};

// The caller's values as sKalender received them; an invalid QVariant is an
// omitted argument.
struct KalenderStart {
    QVariant datum;
    QVariant minDatum;
    QVariant maxDatum;
    bool nurMonat = false;
    bool mitZeit = false;
    QString zeit;
    QVariant defaultDatum;
};

struct Tageszelle {
    QDate datum;
    QString beschriftung;
    QString tipp;
    int lage = 0; // -1 previous month, 0 the shown month, +1 next month
    Farbe hintergrund = Farbe::Schaltflaeche;
    Farbe text = Farbe::SchaltflaechenText;
    bool markiert = false;
};

struct Monatsblatt {
    std::array<Tageszelle, 42> zellen;
    std::array<int, 6> wochen{}; // week number of each row
};

struct Monatsmarke {
    QString tipp;
    bool markiert = false;
};

struct Jahresmarke {
    QString beschriftung;
    QString tipp;
    bool markiert = false;
};

struct Zeitmarke {
    QString tipp;
    bool markiert = false;
};

// First and last day a date value can hold.
QDate KleinstesDatum();
QDate GroesstesDatum();

// Minutes after midnight of a time text: a text that reads as a time (or a
// date with a time) is taken as "hh:mm"; otherwise the leading number of its
// first two characters are the hours and the leading number from its fourth
// character on the minutes. An empty text, or one that gives no time of day
// (below 0 or from 24:00 on), gives 0.
int ZeitTextZuMinuten(const QString &text);

// "hh:mm" with an empty word, "hh word mm" with one (570, "Uhr": "09 Uhr 30").
QString MinutenZuZeitText(int minuten, const QString &wort);

// The week number of a day: week 1 is the first full week of a year, the one
// that begins on its first Monday; the days before that Monday belong to the
// last week (52 or 53) of the previous year. Not the ISO numbering.
int Kalenderwoche(const QDate &datum);

// A number with one blank before it for its sign: 5 gives " 5", -5 "-5".
QString MitVorzeichenStelle(int zahl);

class KalenderModell
{
public:
    // texte(id, default) answers the three texts of the group "Calendar";
    // without it the defaults are used. heute() answers today; without it
    // the system clock does.
    using TextQuelle = std::function<QString(int id, const QString &standard)>;
    using HeuteQuelle = std::function<QDate()>;

    explicit KalenderModell(KalenderNamen namen, TextQuelle texte = {}, HeuteQuelle heute = {});

    // A value as a date: a date, a date with a time, or a text that reads as
    // a date, without its time of day; anything else (numbers included) the
    // fallback. Without behalten, 1 January 1900 becomes today.
    QDate DatumAusWert(const QVariant &wert, const QDate &ersatz, bool behalten) const;

    // A value as the start date when the caller gives no date: a date, a
    // date text or a number of days since 30 December 1899. Omitted: today.
    // std::nullopt when the value cannot be a date.
    std::optional<QDate> ErsatzDatum(const QVariant &wert) const;

    // Sets the state from the caller's values and computes what is shown.
    // False, with the state untouched, when the default date cannot be read.
    bool Starte(const KalenderStart &start);

    // The user's actions. Each returns true when it changed the state (and
    // computed anew what is shown), false when it had nothing to do or would
    // have left the range of date values or the day (00:00 to 23:59).
    bool Weiter();
    bool Zurueck();
    bool WaehleTag(int zelle);       // 0..41
    bool WaehleMonat(int monat);     // 1..12
    bool WaehleJahr(int label);      // 1..10
    bool Heute();
    bool SpringeZurGrenze();
    bool ZurueckZumStart();
    bool SchiebeJahresleiste(int jahre);
    bool WaehleStunde(int k);        // 0..11
    bool WaehleMinuten(int k);       // 0..5
    bool PlusFuenf();

    // Marks the date as accepted; false while it lies outside the bounds.
    bool Uebernehme();

    // Computes the header, the sheet, the month and year marks.
    void AktualisiereDatum();
    // Computes the time panel.
    void AktualisiereZeit();

    // The value sKalender returns: the selected date when accepted, else the
    // caller's value unchanged.
    QVariant Ergebnis(const QVariant &datum) const;
    // The new V_Zeit when accepted with the time panel on, else nothing.
    std::optional<QString> ErgebnisZeit() const;

    // State.
    QDate GewaehltesDatum() const { return m_gewaehlt; }
    QDate StartDatum() const { return m_start; }
    QDate MinDatum() const { return m_min; }
    QDate MaxDatum() const { return m_max; }
    bool NurMonat() const { return m_nurMonat; }
    bool MitZeit() const { return m_mitZeit; }
    int ZeitMinuten() const { return m_zeit; }
    bool Uebernommen() const { return m_uebernommen; }
    int ErstesJahr() const { return m_erstesJahr; }

    // What is shown.
    int Grenzstatus() const;
    QString KopfText() const { return m_kopfText; }
    Farbe KopfFarbe() const { return m_kopfFarbe; }
    const Monatsblatt &Blatt() const { return m_blatt; }
    const std::array<Monatsmarke, 12> &Monate() const { return m_monate; }
    const std::array<Jahresmarke, 10> &Jahre() const { return m_jahre; }
    const std::array<Zeitmarke, 12> &Stunden() const { return m_stunden; }
    const std::array<Zeitmarke, 6> &Minuten() const { return m_minuten; }
    bool PlusFuenfMarkiert() const { return m_plusFuenf; }
    QString ZeitBeschriftung() const { return m_zeitText; }
    QString ZeitTipp() const { return m_zeitTipp; }

private:
    QDate heute() const;
    QString text(int id, const QString &standard) const;
    QString monatLang(int monat) const;
    QString monatKurz(int monat) const;
    void SetzeJahresleiste(bool immer);
    bool setzeDatum(const QDate &datum);
    void berechneBlatt();

    KalenderNamen m_namen;
    TextQuelle m_texte;
    HeuteQuelle m_heute;

    QDate m_gewaehlt;
    QDate m_start;
    QDate m_min;
    QDate m_max;
    bool m_nurMonat = false;
    bool m_mitZeit = false;
    int m_zeit = 0;
    bool m_uebernommen = false;
    int m_erstesJahr = 0;

    QString m_kopfText;
    Farbe m_kopfFarbe = Farbe::SchaltflaechenText;
    Monatsblatt m_blatt;
    std::array<Monatsmarke, 12> m_monate;
    std::array<Jahresmarke, 10> m_jahre;
    std::array<Zeitmarke, 12> m_stunden;
    std::array<Zeitmarke, 6> m_minuten;
    bool m_plusFuenf = false;
    QString m_zeitText;
    QString m_zeitTipp;
};

} // namespace Lexaro
