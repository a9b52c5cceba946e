// The JSON writer and its string escaping.
#include "app/check/tJsonWriter.h"

#include <cmath>
#include <cstdio>

namespace {

// The length of the valid UTF-8 sequence at text[i], or 0 when the bytes there are not one.
std::size_t Utf8Length(std::string_view text, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length;
    unsigned minimum;
    unsigned code;
    if (lead < 0x80)
        return 1;
    // The lead byte's high bits give the length and its low bits the first payload bits. A
    // continuation byte (0x80 to 0xBF) or a lead of 0xF8 and above falls to the else and returns
    // 0.
    if ((lead & 0xE0) == 0xC0) {
        length = 2, minimum = 0x80, code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, minimum = 0x800, code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, minimum = 0x10000, code = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is not one.
    if (i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: C3 A9 gives 0x03 << 6 | 0x29 = 0xE9, which is at
        // least 0x80, so the length is 2.
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are not characters.
    if (code < minimum || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        return 0;
    return length;
}

} // namespace

std::string tJsonWriter::Quote(std::string_view text)
{
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
        case '"':
            out += "\\\"";
            ++i;
            continue;
        case '\\':
            out += "\\\\";
            ++i;
            continue;
        case '\b':
            out += "\\b";
            ++i;
            continue;
        case '\f':
            out += "\\f";
            ++i;
            continue;
        case '\n':
            out += "\\n";
            ++i;
            continue;
        case '\r':
            out += "\\r";
            ++i;
            continue;
        case '\t':
            out += "\\t";
            ++i;
            continue;
        default: break;
        }
        if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
            ++i;
            continue;
        }
        const std::size_t length = Utf8Length(text, i);
        // Only the bad byte is replaced and the scan resumes at the next byte, so the valid text
        // after it survives.
        if (length == 0) {
            out += "\\ufffd";
            ++i;
            continue;
        }
        out.append(text.substr(i, length));
        i += length;
    }
    out += '"';
    return out;
}

void tJsonWriter::Flush()
{
    // Without a sink the text keeps growing, and Text() returns all of it.
    if (!m_Sink)
        return;
    m_Sink(m_Text);
    m_Text.clear();
}

void tJsonWriter::Indent()
{
    m_Text += '\n';
    m_Text.append(2 * m_Levels.size(), ' ');
}

void tJsonWriter::BeforeValue()
{
    // A value right after its key stays on the key's line, because the key already wrote the comma
    // and indentation.
    if (m_AfterKey) {
        m_AfterKey = false;
        return;
    }
    if (!m_Levels.empty()) {
        // The post-increment puts a comma before every value but the first in its container.
        if (m_Levels.back().count++ > 0)
            m_Text += ',';
        Indent();
    }
}

void tJsonWriter::AfterValue()
{
    // A line break is written only when the outermost value is complete. Inside a container, the
    // next comma or closing bracket decides the layout.
    if (m_Levels.empty())
        m_Text += '\n';
}

tJsonWriter& tJsonWriter::Key(std::string_view name)
{
    BeforeValue();
    m_Text += Quote(name) + ": ";
    m_AfterKey = true;
    return *this;
}

tJsonWriter& tJsonWriter::BeginObject()
{
    BeforeValue();
    m_Text += '{';
    m_Levels.push_back({true, 0});
    return *this;
}

tJsonWriter& tJsonWriter::BeginArray()
{
    BeforeValue();
    m_Text += '[';
    m_Levels.push_back({false, 0});
    return *this;
}

// Level records whether the container is an object, so one closing routine serves both.
tJsonWriter& tJsonWriter::EndObject() { return EndArray(); }

tJsonWriter& tJsonWriter::EndArray()
{
    // An End with no open container is ignored.
    if (m_Levels.empty())
        return *this;
    const Level level = m_Levels.back();
    m_Levels.pop_back();
    // An empty container closes on the same line as {} or []. A filled one closes on a new line at
    // the parent's indentation, because the level is popped first.
    if (level.count > 0)
        Indent();
    m_Text += level.isObject ? '}' : ']';
    AfterValue();
    return *this;
}

tJsonWriter& tJsonWriter::String(std::string_view text)
{
    BeforeValue();
    m_Text += Quote(text);
    AfterValue();
    return *this;
}

tJsonWriter& tJsonWriter::Number(long long value)
{
    BeforeValue();
    m_Text += std::to_string(value);
    AfterValue();
    return *this;
}

tJsonWriter& tJsonWriter::Number(double value)
{
    if (!std::isfinite(value))
        return Null();
    BeforeValue();
    char text[32];
    // %.6g keeps six significant digits: 1234567.0 gives 1.23457e+06, which is still a valid JSON
    // number.
    std::snprintf(text, sizeof text, "%.6g", value);
    m_Text += text;
    AfterValue();
    return *this;
}

tJsonWriter& tJsonWriter::Bool(bool value)
{
    BeforeValue();
    m_Text += value ? "true" : "false";
    AfterValue();
    return *this;
}

tJsonWriter& tJsonWriter::Null()
{
    BeforeValue();
    m_Text += "null";
    AfterValue();
    return *this;
}
