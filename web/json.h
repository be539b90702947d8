#pragma once

// A small JSON writer for what the page reads: objects, arrays, strings and numbers,
// written in order into one string.

#include <string>
#include <string_view>

class JsonWriter {
public:
    JsonWriter& BeginObject() { return Open('{'); }
    JsonWriter& EndObject() { return Close('}'); }
    JsonWriter& BeginArray() { return Open('['); }
    JsonWriter& EndArray() { return Close(']'); }
    // The next member's name, inside an object.
    JsonWriter& Key(std::string_view key);
    JsonWriter& String(std::string_view s);
    JsonWriter& Number(double v);
    JsonWriter& Int(long long v);
    JsonWriter& Bool(bool v);
    JsonWriter& Null();
    const std::string& Text() const { return out_; }

private:
    JsonWriter& Open(char c);
    JsonWriter& Close(char c);
    void Separate();

    std::string out_;
    bool first_ = true;    // nothing written yet in the open object or array
    bool afterKey_ = false;
};
