// The PNG writer, on libpng.
#include "toolkit/gdi/png_file.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

#include "toolkit/base/replaced_file.h"

namespace toolkit::gdi {

namespace {

// libpng reports errors by longjmp; the message is kept for the caller.
void OnPngError(png_structp png, png_const_charp message)
{
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    if (error)
        *error = message ? message : "PNG error";
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// One row enlarged to RGB bytes.
void FillRow(const std::uint32_t* row, int width, int factor, std::vector<png_byte>& out)
{
    png_byte* p = out.data();
    for (int x = 0; x < width; ++x) {
        const std::uint32_t v = row[x];
        for (int i = 0; i < factor; ++i) {
            *p++ = static_cast<png_byte>((v >> 16) & 0xFF);
            *p++ = static_cast<png_byte>((v >> 8) & 0xFF);
            *p++ = static_cast<png_byte>(v & 0xFF);
        }
    }
}

// Everything after the file is open; separate so that no object with a destructor lives across
// libpng's longjmp.
bool WriteTo(std::FILE* file, const std::uint32_t* pixels, int width, int height, int factor, png_byte* rowBytes,
             std::vector<png_byte>& rowBuffer, std::string& error)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
    if (!png) {
        error = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        if (error.empty())
            error = "out of memory";
        return false;
    }
    png_init_io(png, file);
    // The fastest deflate level, rows as the difference to the row above: screens repeat much from
    // row to row, and this measured fastest for their size (run-length matching alone cost more).
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width * factor), static_cast<png_uint_32>(height * factor), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        FillRow(pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width), width, factor, rowBuffer);
        for (int i = 0; i < factor; ++i)
            png_write_row(png, rowBytes);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool WritePng(const std::string& path, const std::uint32_t* pixels, int width, int height, int factor,
              std::string& error)
{
    error.clear();
    if (width <= 0 || height <= 0 || factor <= 0 || !pixels) {
        error = "an empty picture";
        return false;
    }
    std::vector<png_byte> row(static_cast<std::size_t>(width) * static_cast<std::size_t>(factor) * 3);
    return base::WriteReplacedFile(
        path,
        [&](std::FILE* file, std::string& writeError) {
            return WriteTo(file, pixels, width, height, factor, row.data(), row, writeError);
        },
        error);
}

} // namespace toolkit::gdi
