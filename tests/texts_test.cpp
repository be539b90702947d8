// The catalogue's lookups: placeholders filled, a language told from the desktop's
// environment, a browser's list and a link.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "run/texts.h"

TEST(Texts, PlaceholdersFilledByNumber)
{
    EXPECT_EQ(Fill("{2} before {1}", {"a", "b"}), "b before a");
    EXPECT_EQ(Fill("{1}{1}", {"x"}), "xx");
    // One the caller did not give, and braces that are no placeholder, stay as written.
    EXPECT_EQ(Fill("{1} {3} {x} {", {"a", "b"}), "a {3} {x} {");
    EXPECT_EQ(Text(Lang::En, Msg::SaveFailed, {"/tmp/a.png", "why"}), "Could not save the file “/tmp/a.png”: why");
}

// "qaa" and "qab" stand for languages the catalogue lacks, whatever po/ comes to hold: ISO 639
// keeps qaa to qtz for local use, so they name no language, and tools/catalogue.py refuses a po
// file named by one.
TEST(Texts, LanguageFromTheEnvironment)
{
    struct Case {
        std::map<std::string, std::string> env;
        Lang lang;
    };
    const Case cases[] = {
        {{}, Lang::Ru},  // nothing set: the designed texts
        {{{"LANG", "C"}}, Lang::Ru},
        {{{"LANG", "POSIX"}}, Lang::Ru},
        {{{"LANG", "C.UTF-8"}}, Lang::Ru},
        {{{"LANG", "ru_RU.UTF-8"}}, Lang::Ru},
        {{{"LANG", "ru_UA.UTF-8"}}, Lang::Ru},
        {{{"LANG", "en_GB.UTF-8"}}, Lang::En},
        {{{"LANG", "qaa_ZZ.UTF-8"}}, Lang::En},
        {{{"LANG", "qaa_ZZ@euro"}}, Lang::En},
        // LC_ALL before LC_MESSAGES before LANG.
        {{{"LC_ALL", "en_US.UTF-8"}, {"LANG", "ru_RU.UTF-8"}}, Lang::En},
        {{{"LC_MESSAGES", "ru_RU.UTF-8"}, {"LANG", "en_US.UTF-8"}}, Lang::Ru},
        // LANGUAGE's list, first language known, once the locale is not C.
        {{{"LANGUAGE", "qaa:ru:en"}, {"LANG", "qaa_ZZ.UTF-8"}}, Lang::Ru},
        {{{"LANGUAGE", "en"}, {"LANG", "ru_RU.UTF-8"}}, Lang::En},
        {{{"LANGUAGE", "en"}, {"LANG", "C"}}, Lang::Ru},
        {{{"LANGUAGE", "qaa:qab_ZZ"}, {"LANG", "ru_RU.UTF-8"}}, Lang::Ru},
    };
    for (const Case& c : cases) {
        static const std::map<std::string, std::string>* env;
        env = &c.env;
        const Lang lang = LangFromEnvironment([](const char* name) -> const char* {
            const auto v = env->find(name);
            return v == env->end() ? nullptr : v->second.c_str();
        });
        std::string names;
        for (const auto& [k, v] : c.env)
            names += k + "=" + v + " ";
        EXPECT_EQ(lang, c.lang) << names;
    }
}

TEST(Texts, LanguageFromABrowserAndALink)
{
    EXPECT_EQ(LangFromList("ru-RU,en"), Lang::Ru);
    EXPECT_EQ(LangFromList("qaa-ZZ,ru"), Lang::Ru);
    EXPECT_EQ(LangFromList("qaa-ZZ,qab"), Lang::En);
    EXPECT_EQ(LangFromList(""), Lang::En);

    struct Case {
        const char* text;
        Lang lang;
        bool message;
    };
    const Case cases[] = {
        {"lang=en", Lang::En, false},
        {"#lang=en", Lang::En, false},
        {"pontel.html#r1=2.5&lang=en&phase=30", Lang::En, false},
        {"https://example.org/lab/pontel.html#lang=ru", Lang::Ru, false},
        {"#r1=2.5", Lang::Ru, false},  // no lang: the fallback, nothing said
        {"--lang", Lang::Ru, false},
        {"#lang=qaa", Lang::Ru, true},
        {"#lang=", Lang::Ru, true},
        {"#lang=en_US", Lang::Ru, true},  // the link takes a language's code, no more
    };
    for (const Case& c : cases) {
        const LangChoice choice = ChooseLang(c.text, Lang::Ru);
        EXPECT_EQ(choice.lang, c.lang) << c.text;
        EXPECT_EQ(!choice.message.empty(), c.message) << c.text;
    }
    EXPECT_EQ(ChooseLang("#lang=qaa", Lang::En).message, "The language “qaa” is not known; English is used.");
}
