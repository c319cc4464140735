/*
 * Reads and writes single boolean or integer keys of section "start". Each call parses the whole
 * file afresh, and each write is a read, change and atomic replace that keeps every other key.
 */
#include "settings/WindowOptions.h"

#include "settings/IniFile.h"
#include "settings/TextFile.h"

namespace quill {

namespace {

IniFile readOptions(const std::string& iniPath) {
    // A missing or unreadable file parses as an empty document, so the reads then return their
    // fallback.
    return IniFile::parse(readTextFile(iniPath).value_or(""));
}

// Rewrites the file with one key of [start] changed; the rest stays as it was.
template <typename Change>
void rewriteOptions(const std::string& iniPath, Change change) {
    // readFileForRewrite throws on an unreadable file, so the file is never replaced with a
    // document holding just this one key.
    IniFile ini = IniFile::parse(readFileForRewrite(iniPath));
    change(ini);
    replaceFile(iniPath, ini.text());
}

}  // namespace

bool ReadIniWindowOption(const std::string& iniPath, const std::string& key, bool fallback) {
    return readOptions(iniPath).readBool("start", key, fallback);
}

void WriteIniWindowOption(const std::string& iniPath, const std::string& key, bool on) {
    rewriteOptions(iniPath, [&](IniFile& ini) { ini.writeBool("start", key, on); });
}

int ReadIniWindowNumber(const std::string& iniPath, const std::string& key, int fallback) {
    return readOptions(iniPath).readInteger("start", key, fallback);
}

void WriteIniWindowNumber(const std::string& iniPath, const std::string& key, int value) {
    rewriteOptions(iniPath, [&](IniFile& ini) { ini.writeInteger("start", key, value); });
}

}  // namespace quill
