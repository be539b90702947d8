// The programs' manual pages against the tables the windows are built from.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "programs/layouts.h"
#include "view/layout.h"

namespace {

std::string ManPage(std::string_view program)
{
    std::ifstream in(std::string(SOURCE_DIR) + "/programs/" + std::string(program) + "/" + std::string(program) + ".1");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The key as a word of its own: "F4" not found inside "Shift+F4" or "F45".
bool NamesKey(const std::string& page, std::string_view key)
{
    const auto partOfKey = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '+'; };
    for (std::size_t at = page.find(key); at != std::string::npos; at = page.find(key, at + 1)) {
        const std::size_t end = at + key.size();
        if ((at == 0 || !partOfKey(page[at - 1])) && (end == page.size() || !partOfKey(page[end])))
            return true;
    }
    return false;
}

// Every key of the chart's menu is one a user can look up in the manual.
TEST(ManPages, NameEveryKeyOfTheChartsMenu)
{
    for (const ProgramEntry& program : Programs) {
        SCOPED_TRACE(program.name);
        const std::string page = ManPage(program.name);
        ASSERT_FALSE(page.empty());
        for (const ChartCommandRow& row : ChartCommands) {
            if (*row.key) {
                EXPECT_TRUE(NamesKey(page, row.key)) << row.name << " " << row.key;
            }
        }
    }
}

}  // namespace
