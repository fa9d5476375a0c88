#pragma once
// One line per measured figure, the same in every benchmark, so that a run
// reads at a glance and the run script can gather the lines with a target
// into its summary:
//
//   = <what>: ours <x> <unit>, reference <y> <unit>, ratio <r>, target <= <t>: met
//
// The ratio is always ours divided by the reference in the unit given; the
// target says which side of it is good (<= for times, >= for throughputs).
// "MISSED" marks a ratio on the wrong side of its target. A missed target is
// a result, not a failure: the benchmark still ends with exit code 0.

#include <cmath>
#include <cstdio>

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

} // namespace Bench
