// A small JSON writer: objects, arrays, strings with every character that needs it escaped, whole
// and decimal numbers, true, false and null, written as they are added, two spaces per level. The
// text is kept, or handed to a sink at each Flush, so a long document need not be held whole.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class tJsonWriter {
public:
    using Sink = std::function<void(std::string_view text)>;

    tJsonWriter() = default;
    // The text goes to `sink` at each Flush (and nowhere else).
    explicit tJsonWriter(Sink sink)
        : m_Sink(std::move(sink))
    {}
    // Hands the text so far to the sink and forgets it; without a sink, does nothing.
    void Flush();

    // Containers. Inside an object every value is preceded by Key().
    tJsonWriter& BeginObject();
    tJsonWriter& EndObject();
    tJsonWriter& BeginArray();
    tJsonWriter& EndArray();
    tJsonWriter& Key(std::string_view name);

    tJsonWriter& String(std::string_view text);
    tJsonWriter& Number(long long value);
    tJsonWriter& Number(double value); // non-finite values are written as null
    tJsonWriter& Bool(bool value);
    tJsonWriter& Null();

    // Key and value in one.
    template <typename T>
    tJsonWriter& Member(std::string_view name, const T& value)
    {
        Key(name);
        return Value(value);
    }

    // The text so far (since the last Flush), with a line break at the end once the outermost value
    // is complete.
    const std::string& Text() const { return m_Text; }

    // The JSON form of a string: quoted, with quotes, backslashes and control characters escaped.
    // Bytes that are not valid UTF-8 become U+FFFD, so the result is always valid JSON text.
    static std::string Quote(std::string_view text);

private:
    tJsonWriter& Value(std::string_view text) { return String(text); }
    tJsonWriter& Value(const std::string& text) { return String(text); }
    tJsonWriter& Value(const char* text) { return String(text); }
    tJsonWriter& Value(bool value) { return Bool(value); }
    tJsonWriter& Value(int value) { return Number(static_cast<long long>(value)); }
    tJsonWriter& Value(long value) { return Number(static_cast<long long>(value)); }
    tJsonWriter& Value(long long value) { return Number(value); }
    tJsonWriter& Value(unsigned value) { return Number(static_cast<long long>(value)); }
    tJsonWriter& Value(unsigned long value) { return Number(static_cast<long long>(value)); }
    tJsonWriter& Value(double value) { return Number(value); }

    // Before a value: the comma after its predecessor and the indentation (not after a key).
    void BeforeValue();
    void Indent();
    void AfterValue();

    struct Level {
        bool isObject;
        int count;
    };
    std::vector<Level> m_Levels;
    bool m_AfterKey = false;
    std::string m_Text;
    Sink m_Sink;
};
