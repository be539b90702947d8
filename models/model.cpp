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

void tModel::FineStep(std::span<double> x, double h, const MainsInstant& start, const MainsInstant& mid,
                      const MainsInstant& end) const
{
    Rk4Step(*this, x, h, start, mid, end);
}

double tModel::LineCurrent(std::span<const double>, const MainsInstant&) const
{
    return 0.0;
}
