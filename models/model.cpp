#include "models/model.h"

#include <algorithm>
#include <cmath>
#include <numbers>

void tModel::Reset()
{
    std::fill(State.begin(), State.end(), 0.0);
}

void tModel::Step(double) {}

void tModel::Derivative(std::span<const double>, const MainsInstant&, std::span<double> dx) const
{
    std::fill(dx.begin(), dx.end(), 0.0);
}

double tModel::LineCurrent(std::span<const double>, const MainsInstant&) const
{
    return 0.0;
}

MainsInstant MainsSource::At(double angle) const
{
    MainsInstant m;
    m.phases = phases;
    for (int k = 0; k < phases; ++k)
        m.u[k] = std::sin(angle - k * (2 * std::numbers::pi / 3)) * umax;
    return m;
}
