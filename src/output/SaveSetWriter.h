#pragma once
// The files of one save, written one after the other and kept only all together.
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace quill {

class SaveSetWriter {
public:
    SaveSetWriter() = default;
    // Unless keep() was called, removes every file this set wrote.
    ~SaveSetWriter();
    SaveSetWriter(const SaveSetWriter&) = delete;
    SaveSetWriter& operator=(const SaveSetWriter&) = delete;

    // Runs the writer of the file at path. A writer may write nothing (an empty document);
    // what it did write is known by the file standing there anew afterwards. A writer that
    // throws takes away the files written before it (the destructor does it).
    void write(const std::string& path, const std::function<void()>& writer);
    // The set is complete: its files stay.
    void keep() { written_.clear(); }

private:
    std::vector<std::string> written_;
};

}  // namespace quill
