/*
 * Looks up catalogue texts by language and key and fills their numbered placeholders. It also
 * picks a language from the locale environment, from a "lang=" parameter in an argument or a
 * link's fragment, or from a browser's comma-separated list. Codes are lowered and given
 * underscores before any comparison, and an exact match is tried before the part up to the first
 * underscore.
 */
#include "run/texts.h"

#include <algorithm>

std::string_view Text(Lang lang, Msg key)
{
    // The enum values serve directly as row and column indices into the table.
    return CatalogueTexts[static_cast<int>(lang)][static_cast<int>(key)];
}

namespace {

template <typename Values>
std::string FillFrom(std::string_view pattern, const Values& values)
{
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Only a single digit between braces counts as a placeholder, and only up to the number of
        // values. With two values, "{2}" becomes the second value, while "{3}" and "{10}" are
        // copied as written.
        const std::size_t close = pattern[i] == '{' ? pattern.find('}', i) : std::string_view::npos;
        if (close == i + 2 && pattern[i + 1] >= '1' && pattern[i + 1] < '1' + static_cast<int>(values.size())) {
            // Indexing begin() works for both the span and the initializer_list overloads.
            out += values.begin()[pattern[i + 1] - '1'];
            i = close;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

}  // namespace

std::string Fill(std::string_view pattern, std::span<const std::string> values)
{
    return FillFrom(pattern, values);
}

std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values)
{
    return FillFrom(pattern, values);
}

std::string Text(Lang lang, Msg key, std::initializer_list<std::string_view> values)
{
    return Fill(Text(lang, key), values);
}

std::string_view CodeOf(Lang lang)
{
    return LanguageCodes[static_cast<int>(lang)];
}

// Lower case, with the browser's "pt-BR" written as the locale's "pt_br".
static std::string Normal(std::string_view code)
{
    std::string out(code);
    for (char& c : out)
        c = c == '-' ? '_' : static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    return out;
}

std::optional<Lang> LangOf(std::string_view code)
{
    // The encoding or modifier is cut off first, so "de_DE@euro" becomes "de_de", and then both
    // "de_de" and "de" are tried.
    const std::string whole = Normal(code.substr(0, code.find_first_of(".@")));
    for (const std::string& c : {whole, whole.substr(0, whole.find('_'))})
        for (int l = 0; l < LanguageCount; ++l)
            if (!c.empty() && c == Normal(LanguageCodes[l]))
                return static_cast<Lang>(l);
    return std::nullopt;
}

Lang LangFromEnvironment(const char* (*getenv)(const char*))
{
    // gettext takes LANGUAGE, a list split by colons, only where the locale is not C.
    std::string_view locale;
    // Only the first variable that is set and non-empty gives the locale.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = getenv(name); v && *v) {
            locale = v;
            break;
        }
    // For these locales, LANGUAGE is ignored, as gettext does.
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C."))
        return Lang::Ru;
    // The LANGUAGE entries are tried in order, and an unknown one is skipped; if none is known,
    // the locale itself decides, and English is the default.
    if (const char* list = getenv("LANGUAGE"); list && *list)
        for (const std::string_view code : Split(list, ':'))
            if (const auto lang = LangOf(code))
                return *lang;
    return LangOf(locale).value_or(Lang::En);
}

std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (std::size_t end; (end = text.find(separator)) != std::string_view::npos; text.remove_prefix(end + 1))
        parts.push_back(text.substr(0, end));
    // The tail after the last separator is always kept, which is why a text without separators
    // gives one part.
    parts.push_back(text);
    return parts;
}

std::string_view Fragment(std::string_view text)
{
    const std::size_t hash = text.find('#');
    return hash == std::string_view::npos ? text : text.substr(hash + 1);
}

std::optional<std::string_view> LangParameter(std::string_view text)
{
    // Only the fragment is searched, and the first "lang=" pair wins, even one with an empty
    // value.
    for (const std::string_view pair : Split(Fragment(text), '&'))
        if (pair.starts_with("lang="))
            return pair.substr(5);
    return std::nullopt;
}

LangChoice ChooseLang(std::string_view text, Lang fallback)
{
    const auto value = LangParameter(text);
    if (!value)
        return {fallback, {}};
    // The whole value must equal the code itself, so a value that LangOf accepts only through its
    // first part is reported as unknown. The message fills in the value and the fallback
    // language's name.
    if (const auto lang = LangOf(*value); lang && Normal(*value) == Normal(CodeOf(*lang)))
        return {*lang, {}};
    return {fallback, Text(fallback, Msg::UnknownLanguage, {*value, Text(fallback, Msg::LanguageName)})};
}

Lang LangFromList(std::string_view codes)
{
    for (const std::string_view code : Split(codes, ','))
        if (const auto lang = LangOf(code))
            return *lang;
    return Lang::En;
}
