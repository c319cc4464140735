// The renderer's command line: arguments split at NUL bytes go to the parser, which must
// accept or refuse them without crashing; the terminal texts it builds never carry a control
// character and stay short.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "cli/MessageText.h"
#include "cli/RenderCli.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quill;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> args;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = bytes.find('\0', start);
        args.push_back(bytes.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    std::ostringstream err;
    const int code = checkRenderArgs(args, err);
    if (code != 0 && code != 2) __builtin_trap();
    for (const char c : err.str().substr(0, err.str().size() - 1))
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) __builtin_trap();

    const std::string escaped = escapeControls(bytes);
    for (const char c : escaped)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) __builtin_trap();
    if (quotedInput(bytes).size() > 4 * kQuotedLength + 8) __builtin_trap();
    return 0;
}
