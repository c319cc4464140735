#pragma once
// Reads typed values off the front of a fuzzer's bytes; past the end every value is 0.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace quill::fuzz {

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    template <class T>
    T take() {
        T v{};
        const std::size_t n = std::min(sizeof(T), size_ - pos_);
        std::memcpy(&v, data_ + pos_, n);
        pos_ += n;
        return v;
    }
    int below(int bound) {
        return bound <= 0 ? 0 : static_cast<int>(take<std::uint32_t>() % static_cast<unsigned>(bound));
    }
    bool empty() const { return pos_ >= size_; }
    std::string rest() {
        std::string s(reinterpret_cast<const char*>(data_ + pos_), size_ - pos_);
        pos_ = size_;
        return s;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// A folder of its own for the files one fuzz process writes; in memory where the machine has
// /dev/shm, since every write syncs its file and a disk sync per input would be most of the time.
inline const std::string& scratchFolder(const char* name) {
    static const std::string folder = [&] {
        const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string t = std::string(base) + "/quill_" + name + "_XXXXXX";
        if (!::mkdtemp(t.data())) __builtin_trap();
        return t;
    }();
    return folder;
}

}  // namespace quill::fuzz
