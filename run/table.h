#pragma once

#include <cstddef>

// Whether every row of a table that is looked up by an enum stands at its enum's number.
template <typename Row, std::size_t N, typename Enum>
constexpr bool RowsInOrder(const Row (&rows)[N], Enum Row::*key)
{
    for (std::size_t i = 0; i < N; ++i)
        if (static_cast<std::size_t>(rows[i].*key) != i)
            return false;
    return true;
}
