// A whole run as the renderer makes one: the bytes before the first NUL are the settings
// file, the bytes after it the path file. Start-up loads both, then a run, a save, a path
// generator and a short frame batch go through the Studio, at the smallest picture size and
// at most a few steps, so that every input is quick.
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "FuzzInput.h"
#include "base/FileIo.h"
#include "panel/ControlPanel.h"
#include "studio/Studio.h"
#include "support/FakeHost.h"

namespace {

// The tests' scripted Host, with a clock that moves so that saves get names of their own.
class QuietHost : public quill::test::FakeHost {
public:
    using FakeHost::FakeHost;
    quill::LocalTime localTime() override { return quill::LocalTime{2024, 3, 5, 14, 7, 9, ++ms_ % 1000}; }

private:
    int ms_ = 0;
};

void emptyFolder(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* e = ::readdir(dir))
        if (e->d_name[0] != '.' || (e->d_name[1] != '\0' && e->d_name[1] != '.'))
            ::unlink((folder + "/" + e->d_name).c_str());
    ::closedir(dir);
}

void cap(quill::ControlPanel& panel, const char* trackBar, int most) {
    auto& bar = panel.trackBar(trackBar);
    if (bar.position() > most) bar.setPosition(most);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quill;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t split = std::min(bytes.find('\0'), bytes.size());
    const std::string& folder = fuzz::scratchFolder("studio");
    emptyFolder(folder);
    if (writeFileAtomically(folder + "/quillora.ini", std::string_view(bytes).substr(0, split)) != 0)
        __builtin_trap();
    if (split < bytes.size() &&
        writeFileAtomically(folder + "/quillora.curve", std::string_view(bytes).substr(split + 1)) != 0)
        __builtin_trap();

    QuietHost host(folder + "/quillora");
    Studio studio(host);
    studio.FormCreate();
    ControlPanel& panel = studio.panel();
    auto small = [&] {
        panel.list("cbImageWidth").setItemIndex(0);
        panel.list("cbImageHeight").setItemIndex(0);
        cap(panel, "tbSteps", 2);
        cap(panel, "tbFrames", 2);
    };
    small();
    studio.guarded([&] { studio.DrawOrStop(); });
    studio.guarded([&] { studio.buttonSaveImageClick(); });
    small();
    studio.guarded([&] { studio.btnPathMakeLissajousClick(); });
    small();
    studio.guarded([&] { studio.btnSecretButtonClick(); });
    emptyFolder(folder);
    return 0;
}
