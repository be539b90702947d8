#pragma once

// The user's texts, looked up by key in the chosen language. The catalogue is po/: the
// Russian source texts in po/rectifier.pot and one po/<code>.po per other language, made into
// catalogue.h at build time (tools/catalogue.py), which gives Lang and Msg.

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue.h"

std::string_view Text(Lang lang, Msg key);

// A text with its placeholders {1}, {2} … filled in, by number.
std::string Fill(std::string_view pattern, std::span<const std::string> values);
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values);
std::string Text(Lang lang, Msg key, std::initializer_list<std::string_view> values);

std::string_view CodeOf(Lang lang);

// The language of a code as the user writes it ("en", "ru") or as a locale names it
// ("ru_RU.UTF-8", "de_DE@euro", "pt-BR"): an exact match first, then its first part.
std::optional<Lang> LangOf(std::string_view code);

// The user's language from the environment's LANGUAGE, LC_ALL, LC_MESSAGES and LANG, in the
// order gettext reads them (getenv passed in): the first language the catalogue has, English
// for any other, and Russian, the designed texts, where the locale is C or POSIX or unset.
Lang LangFromEnvironment(const char* (*getenv)(const char*));

// The parts of a text between its separators, empty ones included ("a,,b" has three, "" one).
std::vector<std::string_view> Split(std::string_view text, char separator);

// A link's part after its '#', or the whole text where it has none.
std::string_view Fragment(std::string_view text);

// The value of `lang` where a program's argument or a page's address gives one: "lang=en",
// "#lang=en", or a link whose fragment has it among its keys ("pontel.html#r1=2.5&lang=en").
std::optional<std::string_view> LangParameter(std::string_view text);

// The language a program's argument or a page's address asks for, else `fallback`; where it
// asks for one the catalogue lacks, a one-line message in the fallback language says so.
struct LangChoice {
    Lang lang;
    std::string message;  // empty where nothing was wrong
};
LangChoice ChooseLang(std::string_view text, Lang fallback);

// The languages a browser lists, best first, joined by commas: the first one the catalogue
// has, or English.
Lang LangFromList(std::string_view codes);
