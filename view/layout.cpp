#include "view/layout.h"

std::string ImaxItemText(int item)
{
    return std::to_string(static_cast<int>(ImaxValues[item]));
}

std::string PanelTitle(Lang lang, const std::string& programName)
{
    return Text(lang, Msg::PanelTitle, {programName});
}
