#pragma once
// One line per measured figure, the same in every benchmark, so that a run
// reads at a glance and the run script can gather the lines with a target
// into its summary:
//
//   = <what>: ours <x> <unit>, reference <y> <unit>, ratio <r>, target <= <t>: met
//
// or, for a figure taken from rounds (Reihe), each side's median with its
// least and greatest round and the number of rounds:
//
//   = <what>: ours <m> <unit> (min <a>, max <b>), reference <m> <unit> (min <a>, max <b>), <n>/<n> rounds, ratio <r>, ...
//
// The ratio is always ours divided by the reference in the unit given (of
// the medians, for rounds); the target says which side of it is good (<= for
// times, >= for throughputs).
// "MISSED" marks a ratio on the wrong side of its target. A missed target is
// a result, not a failure: the benchmark still ends with exit code 0.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace Bench {

struct Ziel {
    enum Richtung { Keins, Hoechstens, Mindestens };
    Richtung richtung = Keins;
    double wert = 0;

    static Ziel hoechstens(double w) { return {Hoechstens, w}; }
    static Ziel mindestens(double w) { return {Mindestens, w}; }
    static Ziel keins() { return {}; }

    bool erreicht(double verhaeltnis) const
    {
        if (!std::isfinite(verhaeltnis))
            return false;
        return richtung == Hoechstens ? verhaeltnis <= wert : richtung == Mindestens ? verhaeltnis >= wert : true;
    }
};

// Prints the line for a figure measured as `unsere` against `referenz`, both
// in `einheit`. A reference of 0 (or a figure that is not finite) gives the
// ratio "n/a" and, with a target, "MISSED".
inline void kennzahl(const char *was, double unsere, double referenz, const char *einheit, Ziel ziel)
{
    const double verhaeltnis = unsere / referenz;
    char zahl[32];
    if (referenz != 0 && std::isfinite(verhaeltnis))
        std::snprintf(zahl, sizeof zahl, "%.2f", verhaeltnis);
    else
        std::snprintf(zahl, sizeof zahl, "n/a");
    std::printf("  = %s: ours %.1f %s, reference %.1f %s, ratio %s", was, unsere, einheit, referenz, einheit, zahl);
    if (ziel.richtung == Ziel::Keins)
        std::printf(", no target\n");
    else
        std::printf(", target %s %g: %s\n", ziel.richtung == Ziel::Hoechstens ? "<=" : ">=", ziel.wert,
                    ziel.erreicht(verhaeltnis) ? "met" : "MISSED");
    std::fflush(stdout);
}

// The rounds of one side of a figure: the median counts, the least and the
// greatest are printed beside it. No best round stands for the figure.
struct Reihe {
    std::vector<double> werte;

    void dazu(double wert) { werte.push_back(wert); }
    double median() const
    {
        if (werte.empty())
            return NAN;
        std::vector<double> s = werte;
        std::sort(s.begin(), s.end());
        const size_t n = s.size();
        return n % 2 ? s[n / 2] : (s[n / 2 - 1] + s[n / 2]) / 2;
    }
    double min() const { return werte.empty() ? NAN : *std::min_element(werte.begin(), werte.end()); }
    double max() const { return werte.empty() ? NAN : *std::max_element(werte.begin(), werte.end()); }
    // Every value divided by `teiler` (a time per round into a time per operation).
    Reihe geteilt(double teiler) const
    {
        Reihe r;
        for (double w : werte)
            r.dazu(w / teiler);
        return r;
    }
};

// The fewest rounds a figure is taken from.
inline constexpr int MindestRunden = 11;

// Runs every side `runden` times, taking turns round by round (in round r
// side (r + k) % n goes k-th, so that no side always follows the same one),
// and gives each side's times in nanoseconds, as `miss` measures them:
// `miss(seite)` times one round of a side and returns its time.
inline std::vector<Reihe> abwechselnd(int runden, size_t seiten, const std::function<double(size_t)> &miss)
{
    std::vector<Reihe> reihen(seiten);
    for (int r = 0; r < runden; ++r) {
        for (size_t k = 0; k < seiten; ++k) {
            const size_t seite = (size_t(r) + k) % seiten;
            reihen[seite].dazu(miss(seite));
        }
    }
    return reihen;
}

// The line of a figure from the rounds of both sides: the medians, each with
// the least and greatest round, and the ratio of the medians.
//
//   = <what>: ours <m> <unit> (min <a>, max <b>), reference <m> <unit> (min <a>, max <b>), ratio <r>, target ...
inline void kennzahl(const char *was, const Reihe &unsere, const Reihe &referenz, const char *einheit, Ziel ziel)
{
    const double u = unsere.median(), r = referenz.median();
    const double verhaeltnis = u / r;
    char zahl[32];
    if (r != 0 && std::isfinite(verhaeltnis))
        std::snprintf(zahl, sizeof zahl, "%.2f", verhaeltnis);
    else
        std::snprintf(zahl, sizeof zahl, "n/a");
    std::printf("  = %s: ours %.1f %s (min %.1f, max %.1f), reference %.1f %s (min %.1f, max %.1f), "
                "%zu/%zu rounds, ratio %s",
                was, u, einheit, unsere.min(), unsere.max(), r, einheit, referenz.min(), referenz.max(),
                unsere.werte.size(), referenz.werte.size(), zahl);
    if (ziel.richtung == Ziel::Keins)
        std::printf(", no target\n");
    else
        std::printf(", target %s %g: %s\n", ziel.richtung == Ziel::Hoechstens ? "<=" : ">=", ziel.wert,
                    ziel.erreicht(verhaeltnis) ? "met" : "MISSED");
    std::fflush(stdout);
}

inline void kennzahl(const std::string &was, const Reihe &unsere, const Reihe &referenz, const char *einheit,
                     Ziel ziel)
{
    kennzahl(was.c_str(), unsere, referenz, einheit, ziel);
}

} // namespace Bench
