#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <streambuf>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "cli/RenderCli.h"

namespace {

// Standard output that keeps the reason its first failed write gave: with SIGPIPE ignored, a
// reader that went away (quillora-render --list-settings | head -1) is EPIPE, not a silent
// death by the signal.
class StandardOutput : public std::streambuf {
public:
    StandardOutput() { setp(buffer_.data(), buffer_.data() + buffer_.size()); }
    int error() const { return error_; }

protected:
    int_type overflow(int_type ch) override {
        if (sync() != 0) return traits_type::eof();
        if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
        *pptr() = traits_type::to_char_type(ch);
        pbump(1);
        return ch;
    }
    int sync() override {
        const char* p = pbase();
        while (p < pptr() && error_ == 0) {
            const ssize_t n = ::write(1, p, static_cast<std::size_t>(pptr() - p));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) error_ = n < 0 ? errno : EIO;
            if (n > 0) p += n;
        }
        setp(buffer_.data(), buffer_.data() + buffer_.size());
        return error_ == 0 ? 0 : -1;
    }

private:
    std::array<char, 1 << 16> buffer_{};
    int error_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    // A closed pipe is an error to report, not a reason to die mid-write.
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) exe = std::filesystem::absolute(argv[0], ec);
    StandardOutput buffer;
    std::ostream out(&buffer);
    int code = quill::runRenderCli(args, exe.parent_path().string(), out, std::cerr);
    out.flush();
    if (buffer.error() != 0) {
        std::cerr << "quillora-render: " << quill::ioErrorText("standard output", buffer.error()) << "\n";
        if (code == 0) code = 1;
    }
    return code;
}
