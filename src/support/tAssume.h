// The assumption check of the support code: when the condition is false, the error log gets
// "Assumption '<condition>' failed in file '<file>' line <n>" (and the debug output a copy), and
// execution goes on.
#pragma once

namespace support_detail {

void ReportFailedAssumption(const char* expression, const char* file, int line);

// The file's own name, without its folders.
constexpr const char* BaseName(const char* path)
{
    const char* name = path;
    for (const char* c = path; *c != '\0'; ++c) {
        if (*c == '/' || *c == '\\')
            name = c + 1;
    }
    return name;
}

} // namespace support_detail

#define ASSUME(condition) \
    ((condition) ? static_cast<void>(0) \
                 : support_detail::ReportFailedAssumption(#condition, support_detail::BaseName(__FILE__), __LINE__))
