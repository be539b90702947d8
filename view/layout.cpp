#include "view/layout.h"

std::string ImaxItemText(int item)
{
    return std::to_string(static_cast<int>(ImaxValues[item]));
}

std::string PanelTitle(const std::string& programName)
{
    return std::string(window_texts::Measurements) + " — " + programName;
}
