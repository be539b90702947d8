#include "view/layout.h"

std::string ImaxItemText(int item)
{
    return std::to_string(static_cast<int>(ImaxValues[item]));
}
