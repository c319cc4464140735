#include "settings/WindowOptions.h"

#include "settings/IniFile.h"
#include "settings/TextFile.h"

namespace quill {

bool ReadIniWindowOption(const std::string& iniPath, const std::string& key, bool fallback) {
    return IniFile::parse(readTextFile(iniPath).value_or("")).readBool("start", key, fallback);
}

void WriteIniWindowOption(const std::string& iniPath, const std::string& key, bool on) {
    IniFile ini = IniFile::parse(readFileForRewrite(iniPath));
    ini.writeBool("start", key, on);
    replaceFile(iniPath, ini.text());
}

int ReadIniWindowNumber(const std::string& iniPath, const std::string& key, int fallback) {
    return IniFile::parse(readTextFile(iniPath).value_or("")).readInteger("start", key, fallback);
}

void WriteIniWindowNumber(const std::string& iniPath, const std::string& key, int value) {
    IniFile ini = IniFile::parse(readFileForRewrite(iniPath));
    ini.writeInteger("start", key, value);
    replaceFile(iniPath, ini.text());
}

}  // namespace quill
