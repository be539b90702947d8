/*
 * Defaults for a circuit with nothing to advance: Reset zeroes the state, and its equations give
 * zero slopes and no line current.
 */
#include "models/model.h"

#include <algorithm>

void tModel::Reset()
{
    std::fill(State.begin(), State.end(), 0.0);
}

void tModel::Step(double) {}

void tModel::Derivative(std::span<const double>, const MainsInstant&, std::span<double> dx) const
{
    std::fill(dx.begin(), dx.end(), 0.0);
}

double tModel::FinePeak(std::span<double> x, MainsWalk mains, double h, int steps) const
{
    // An N of 0 makes FineRun take the state's size from x, which must hold at most MaxStates
    // values.
    return FineRun<0>(*this, x, mains, h, steps);
}

double tModel::LineCurrent(std::span<const double>, const MainsInstant&) const
{
    return 0.0;
}
