/*
 * Builds JSON text by appending to one string. Every value goes through Separate, which places
 * commas from two flags: first_, which Open sets and each value clears, and afterKey_, which Key
 * sets so the value after a colon gets no comma. Callers pair Begin and End and give each object
 * member a Key.
 */
#include "web/json.h"

#include <cmath>
#include <cstdio>

void JsonWriter::Separate()
{
    if (afterKey_)
        afterKey_ = false;
    else if (!first_)
        out_ += ',';
    first_ = false;
}

JsonWriter& JsonWriter::Open(char c)
{
    Separate();
    out_ += c;
    first_ = true;
    return *this;
}

JsonWriter& JsonWriter::Close(char c)
{
    out_ += c;
    first_ = false;
    return *this;
}

JsonWriter& JsonWriter::Key(std::string_view key)
{
    String(key);
    out_ += ':';
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view s)
{
    Separate();
    out_ += '"';
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out_ += '\\';
            out_ += c;
        } else if (c == '\n') {
            out_ += "\\n";
        } else if (c == '\t') {
            out_ += "\\t";
        } else if (u < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out_ += escaped;
        } else {
            out_ += c;  // UTF-8 passes as it is
        }
    }
    out_ += '"';
    return *this;
}

JsonWriter& JsonWriter::Number(double v)
{
    if (!std::isfinite(v))
        return Null();  // JSON has no infinities
    Separate();
    char text[32];
    // Seventeen significant digits read back as the same double: 0.1 prints as
    // 0.10000000000000001.
    std::snprintf(text, sizeof text, "%.17g", v);
    out_ += text;
    return *this;
}

JsonWriter& JsonWriter::Int(long long v)
{
    Separate();
    out_ += std::to_string(v);
    return *this;
}

JsonWriter& JsonWriter::Bool(bool v)
{
    Separate();
    out_ += v ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::Null()
{
    Separate();
    out_ += "null";
    return *this;
}
