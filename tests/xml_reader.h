#pragma once

// Reading the SVG the program writes, strictly enough that a writer's slip shows.
#include <algorithm>
#include <cctype>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// An element of an XML document, as far as the tests read one.
struct Element {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::string text;  // its own character data, entities resolved
    int parent = -1;   // index of the enclosing element
};

// Appends s with the five XML entities resolved; false at a bare '&' or '<'.
inline bool Unescape(std::string_view s, std::string& to)
{
    static const std::pair<std::string_view, char> entities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    while (!s.empty()) {
        if (s[0] == '<')
            return false;
        if (s[0] != '&') {
            to += s[0];
            s.remove_prefix(1);
            continue;
        }
        const auto entity = std::find_if(std::begin(entities), std::end(entities),
                                         [&](const auto& e) { return s.starts_with(e.first); });
        if (entity == std::end(entities))
            return false;
        to += entity->second;
        s.remove_prefix(entity->first.size());
    }
    return true;
}

// The elements of a document in document order, or nothing where a writer has slipped: a
// tag left open or closed crosswise, a bare '&' or '<', an attribute unquoted or given
// twice, text outside the root, a second root.
inline std::optional<std::vector<Element>> ParseXml(std::string_view xml)
{
    std::vector<Element> elements;
    std::vector<int> open;
    bool rootDone = false;
    const auto isNameChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == ':'; };
    std::size_t i = 0;
    while (i < xml.size()) {
        if (xml[i] != '<') {
            const std::size_t end = std::min(xml.find('<', i), xml.size());
            const std::string_view text = xml.substr(i, end - i);
            if (open.empty()) {
                if (text.find_first_not_of(" \n") != std::string_view::npos)
                    return std::nullopt;
            } else if (!Unescape(text, elements[open.back()].text)) {
                return std::nullopt;
            }
            i = end;
            continue;
        }
        if (xml.substr(i).starts_with("</")) {
            const std::size_t end = xml.find('>', i);
            if (end == std::string_view::npos || open.empty() ||
                elements[open.back()].name != xml.substr(i + 2, end - i - 2))
                return std::nullopt;
            open.pop_back();
            rootDone = open.empty();
            i = end + 1;
            continue;
        }
        if (rootDone)
            return std::nullopt;
        Element e;
        e.parent = open.empty() ? -1 : open.back();
        for (++i; i < xml.size() && isNameChar(xml[i]); ++i)
            e.name += xml[i];
        for (;;) {
            while (i < xml.size() && xml[i] == ' ')
                ++i;
            if (i >= xml.size() || e.name.empty())
                return std::nullopt;
            if (xml.substr(i).starts_with("/>") || xml[i] == '>')
                break;
            std::string key;
            for (; i < xml.size() && isNameChar(xml[i]); ++i)
                key += xml[i];
            if (key.empty() || !xml.substr(i).starts_with("=\""))
                return std::nullopt;
            const std::size_t end = xml.find('"', i + 2);
            std::string value;
            if (end == std::string_view::npos || !Unescape(xml.substr(i + 2, end - i - 2), value) ||
                !e.attributes.emplace(key, value).second)
                return std::nullopt;
            i = end + 1;
        }
        elements.push_back(std::move(e));
        if (xml[i] == '>') {
            open.push_back(static_cast<int>(elements.size()) - 1);
            i += 1;
        } else {
            rootDone = open.empty();
            i += 2;
        }
    }
    if (!rootDone || !open.empty())
        return std::nullopt;
    return elements;
}
