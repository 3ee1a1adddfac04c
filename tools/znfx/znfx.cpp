// znfx: tools for the people who make effect files.
//
//   znfx check [--custom-shapes N] FILE...
//   znfx preview FILE [options]
//   znfx render FILE --frames N --out STRIP.png [options]
//
// Options of preview and render:
//   --size WxH         screen size (320x240)
//   --at X,Y           where the effect starts (the centre)
//   --shape PATH[:a,b,n]  a custom shape (repeatable; numbered from 0)
//   --seed N           the random sequence (1), so that renders repeat
// Options of render only:
//   --every K          keep every K-th frame (1)
//   --columns C        frames per row of the strip (all in one row)
//   --background RRGGBB  (000000)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "tools/znfx/ZnFxApp.h"
#include "tools/znfx/ZnFxCheck.h"

namespace {

// Returns the exit status for a wrong command line, so that callers can write `return Usage()`. It
// differs from the 1 that stands for a failed check or render.
int Usage()
{
    std::fputs("usage: znfx check [--custom-shapes N] FILE...\n"
               "       znfx preview FILE [--size WxH] [--at X,Y] [--shape PATH[:a,b,n]]... [--seed N]\n"
               "       znfx render FILE --frames N --out STRIP.png [--size WxH] [--at X,Y] [--every K]\n"
               "                   [--columns C] [--background RRGGBB] [--shape PATH[:a,b,n]]... [--seed N]\n",
               stderr);
    return 2;
}

// Accepts decimal text only when all of it is used up and the number lies within low .. high:
// "12x" leaves `*end` set, and "" leaves `end` at the start. On failure `value` keeps what it had.
bool ParseInt(const char* text, int low, int high, int& value)
{
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!end || *end || end == text || v < low || v > high)
        return false;
    value = static_cast<int>(v);
    return true;
}

// Splits at the first separator, so "320x240" with 'x' gives 320 and 240. The left part is copied
// into a string because ParseInt needs its text to end there. Negative numbers are refused, which
// keeps them free to mean "centre" in RunRender. When only the second number is bad, `a` has
// already been written.
bool ParsePair(const char* text, char separator, int& a, int& b)
{
    const char* at = std::strchr(text, separator);
    if (!at)
        return false;
    return ParseInt(std::string(text, at).c_str(), 0, 100000, a) && ParseInt(at + 1, 0, 100000, b);
}

bool ParseShape(const std::string& text, ZnFxShape& shape)
{
    // PATH or PATH:a,b,n (the last colon, so that paths may hold colons).
    const size_t colon = text.rfind(':');
    std::string path = text;
    // A colon starts the numbers only if a comma follows it; otherwise the text is all path, as in
    // "C:/star.png". "star.png:4,2,8" splits into star.png and a = 4, b = 2, n = 8.
    if (colon != std::string::npos && text.find(',', colon) != std::string::npos) {
        path = text.substr(0, colon);
        const std::string numbers = text.substr(colon + 1);
        if (std::sscanf(numbers.c_str(), "%d,%d,%d", &shape.a, &shape.b, &shape.n) != 3)
            return false;
    }
    // Resolved against the current directory now, so that a later change of directory cannot make
    // the name point elsewhere.
    shape.path = std::filesystem::absolute(path).string();
    return !path.empty();
}

// Arguments are handled in order, so --custom-shapes affects just the files named after it: in "A
// --custom-shapes 3 B", A is checked with the default count and B with 3. The status is 0 when no
// file has errors, 1 when at least one has, and 2 for a wrong command line.
int Check(int argc, char** argv)
{
    ZnFxCheckOptions options;
    int files = 0, failed = 0;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--custom-shapes") == 0) {
            if (i + 1 >= argc || !ParseInt(argv[++i], 0, 1000000, options.customShapes))
                return Usage();
            continue;
        }
        ++files;
        const std::vector<ZnFxMessage> messages = CheckEffectFile(argv[i], options);
        std::fputs(FormatMessages(argv[i], messages).c_str(), stdout);
        // Messages are printed either way, but a file counts as failed only if HasErrors says so.
        if (HasErrors(messages))
            ++failed;
    }
    if (!files)
        return Usage();
    return failed ? 1 : 0;
}

// Parses the options for both preview and render. The `render &&` tests let the render-only
// options fall through to the final else in a preview, where they are refused like unknown ones.
int Show(int argc, char** argv, bool render)
{
    if (argc < 3)
        return Usage();
    ZnFxOptions options;
    options.file = argv[2];
    bool haveFrames = false;
    for (int i = 3; i < argc; ++i) {
        const std::string option = argv[i];
        // Every option here takes a value, so the loop uses up two arguments per round and an
        // option at the very end is an error.
        if (i + 1 >= argc)
            return Usage();
        const char* value = argv[++i];
        bool ok = true;
        if (option == "--size")
            ok = ParsePair(value, 'x', options.width, options.height) && options.width > 0 && options.height > 0;
        else if (option == "--at")
            ok = ParsePair(value, ',', options.x, options.y);
        else if (option == "--seed")
            ok = ParseInt(value, 0, 2147483647, reinterpret_cast<int&>(options.seed));
        else if (option == "--shape") {
            // Shapes are appended in the order given, and that order is their numbering from 0.
            ZnFxShape shape;
            ok = ParseShape(value, shape);
            options.shapes.push_back(shape);
        } else if (render && option == "--frames")
            ok = haveFrames = ParseInt(value, 1, 100000, options.frames);
        else if (render && option == "--out")
            options.out = value;
        else if (render && option == "--every")
            ok = ParseInt(value, 1, 100000, options.every);
        else if (render && option == "--columns")
            ok = ParseInt(value, 1, 100000, options.columns);
        else if (render && option == "--background") {
            // The alpha byte is forced to opaque: "FF8000" becomes 0xFFFF8000. The length test
            // refuses short forms such as "F80", which would otherwise parse as 0x000F80.
            char* end = nullptr;
            options.background = 0xFF000000u | (std::strtoul(value, &end, 16) & 0xFFFFFFu);
            ok = end && !*end && std::strlen(value) == 6;
        } else
            ok = false;
        if (!ok) {
            std::fprintf(stderr, "znfx: bad option %s %s\n", option.c_str(), value);
            return Usage();
        }
    }
    if (render && (!haveFrames || options.out.empty()))
        return Usage();
    // Checked before RunRender allocates the strip. The cast to long long comes first so that the
    // product cannot wrap in int, and the frame count is rounded up as in RunRender. The limit is
    // 268435456 pixels, 1 GiB at four bytes each; at 320x240 (76800 pixels) that allows 3495 kept
    // frames.
    if (render && static_cast<long long>(options.width) * options.height *
                          ((options.frames + options.every - 1) / options.every) > 256ll << 20) {
        std::fprintf(stderr, "znfx: the strip would be larger than 256 million pixels\n");
        return 2;
    }
    return render ? RunRender(options) : RunPreview(options);
}

}  // namespace

// Only the command is read here; Check and Show get the whole argv and start at index 2
// themselves.
int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    const std::string command = argv[1];
    if (command == "check")
        return Check(argc, argv);
    if (command == "preview")
        return Show(argc, argv, false);
    if (command == "render")
        return Show(argc, argv, true);
    return Usage();
}
