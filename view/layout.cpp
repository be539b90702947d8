/*
 * Turns ImaxValues' items into texts, builds the panel's title, and lists the chart commands that
 * an edition's handlers leave out, in the menu's order.
 */
#include "view/layout.h"

#include <algorithm>

std::string ImaxItemText(int item)
{
    return std::to_string(static_cast<int>(ImaxValues[item]));
}

std::string PanelTitle(Lang lang, const std::string& programName)
{
    return Text(lang, Msg::PanelTitle, {programName});
}

std::vector<std::string_view> UnhandledCommands(std::span<const ChartCommand> handled)
{
    std::vector<std::string_view> names;
    for (const ChartCommandRow& row : ChartCommands)
        if (std::find(handled.begin(), handled.end(), row.command) == handled.end())
            names.emplace_back(row.name);
    return names;
}
