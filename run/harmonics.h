#pragma once

// The line current's harmonics, and the limits of IEC 61000-3-2 (EN 61000-3-2) that a
// product drawing it would be held to. Standard library only.

#include <array>
#include <optional>
#include <vector>

inline constexpr int HarmonicOrders = 40;  // the standard's range, 2 to 40 beside the fundamental

// The RMS of each order 1 to 40 (index 0 the fundamental) of one whole period of equally spaced
// samples. For a periodic steady state one exact period gives what the standard's ten mains
// periods give.
std::array<double, HarmonicOrders> HarmonicsRms(const std::vector<double>& period);

// The distortion over orders 2 to 40, per cent of the fundamental: the standard's THD, which
// differs from the total one by what lies above the 40th order.
double Thd40Percent(const std::array<double, HarmonicOrders>& rms);

// A limit of one order: a current, or a coefficient over the order n.
struct HarmonicLimit {
    double value;
    bool overOrder = false;
    constexpr double At(int n) const { return overOrder ? value / n : value; }
};

// One row of the limits, orders `from` to `to` in steps of 2: Class A in amperes, Class D in
// mA per watt of the active input power, where the class limits that order.
struct HarmonicLimitRow {
    int from;
    int to;
    HarmonicLimit classA;
    std::optional<HarmonicLimit> classDmAPerW;
};

// IEC 61000-3-2, Table 1 (Class A) and Table 3 (Class D), as test laboratories' copies give
// them; a teacher who holds the standard corrects a row here and nowhere else.
inline constexpr HarmonicLimitRow HarmonicLimitRows[] = {
    {2, 2, {1.08}, std::nullopt},
    {3, 3, {2.30}, HarmonicLimit{3.4}},
    {4, 4, {0.43}, std::nullopt},
    {5, 5, {1.14}, HarmonicLimit{1.9}},
    {6, 6, {0.30}, std::nullopt},
    {7, 7, {0.77}, HarmonicLimit{1.0}},
    {8, 40, {0.23 * 8, true}, std::nullopt},
    {9, 9, {0.40}, HarmonicLimit{0.5}},
    {11, 11, {0.33}, HarmonicLimit{0.35}},
    {13, 13, {0.21}, HarmonicLimit{3.85, true}},
    {15, 39, {0.15 * 15, true}, HarmonicLimit{3.85, true}},
};

// Class D holds only above ClassDLeastW and up to ClassDMostW of active input power.
inline constexpr double ClassDLeastW = 75;
inline constexpr double ClassDMostW = 600;
// The standard's scope: equipment of up to 16 A per phase on 220 to 240 V mains.
inline constexpr double ScopeMostA = 16;
inline constexpr double ScopeLeastV = 220;
inline constexpr double ScopeMostV = 240;

// Class A's limit of order n, in amperes; none for the fundamental or beyond the 40th.
std::optional<double> ClassALimit(int n);
// Class D's limit of order n at an active input power of powerW, in amperes, never above
// Class A's; none for an even order or a power outside Class D's range.
std::optional<double> ClassDLimit(int n, double powerW);

// How the harmonics stand against a class: the order with the largest share of its limit,
// its current and limit. None where the class sets no limit at all.
struct ClassVerdict {
    int order = 0;
    double current = 0;
    double limit = 0;
    double ratio() const { return current / limit; }
    bool within() const { return current <= limit; }
};
std::optional<ClassVerdict> ClassAVerdict(const std::array<double, HarmonicOrders>& rms);
std::optional<ClassVerdict> ClassDVerdict(const std::array<double, HarmonicOrders>& rms, double powerW);
