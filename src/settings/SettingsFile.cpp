/*
 * Moves the control panel's state to and from the INI settings file, taking each key's section,
 * default and control from the key table. Loading runs a Loader over a parsed IniFile, setting the
 * named keys on their controls group by group in a fixed order, with the multipliers, the
 * transparency box and the white box handled by hand. Saving walks the whole table and writes each
 * control's value into an IniFile. Keys of the "start" section are shared; all other keys live in
 * a section named after the current style. Writers reparse the file on disk, change only their
 * keys and replace it with the result.
 */
#include "settings/SettingsFile.h"

#include <initializer_list>

#include "panel/ControlPanel.h"
#include "settings/IniFile.h"
#include "settings/KeyTable.h"
#include "settings/TextFile.h"

namespace quill {
namespace {

constexpr const char* kStartSection = "start";
constexpr const char* kDefaultStyle = "sine";
// The window's own key, not one of the table's: snapshots never carry it.
constexpr const char* kSaveFolderKey = "saveFolder";

const std::string& sectionOf(const KeyDef& def, const std::string& style) {
    // A static string, so the reference returned for start keys outlives the call; for style keys
    // it refers to the caller's style, which must outlive its use.
    static const std::string start = kStartSection;
    return def.section == KeySection::Start ? start : style;
}

// Loading: every value goes through its control, so ranges clamp and handlers run exactly
// as they would for any change made by the program.
class Loader {
public:
    // Holds references only: the panel, document and style must outlive the Loader.
    Loader(ControlPanel& panel, const IniFile& ini, const std::string& style)
        : panel_(panel), ini_(ini), style_(style) {}

    void keys(std::initializer_list<const char*> names) {
        // Precondition: each name is a table key that has a control in the panel; the style key,
        // which has none, must not be passed here.
        for (const char* name : names) key(*findKey(name));
    }

    int integer(const char* name) {
        const KeyDef& def = *findKey(name);
        // Reads a number without touching any control, for values the caller applies itself.
        return ini_.readInteger(sectionOf(def, style_), def.key, def.defaultNumber);
    }

    bool boolean(const char* name) {
        const KeyDef& def = *findKey(name);
        return ini_.readBool(sectionOf(def, style_), def.key, def.defaultNumber != 0);
    }

private:
    void key(const KeyDef& def) {
        const std::string& section = sectionOf(def, style_);
        // Any nonzero defaultNumber makes true the default of a tick key.
        const bool fallback = def.defaultNumber != 0;
        // The control's kind, not the table's KeyKind, picks the setter; controls of any other
        // kind are left as they are.
        switch (panel_.find(def.control)->kind()) {
            case ControlKind::TrackBar:
                panel_.trackBar(def.control)
                    .setPosition(ini_.readInteger(section, def.key, def.defaultNumber));
                break;
            case ControlKind::List:
                panel_.list(def.control).setItemIndex(ini_.readInteger(section, def.key, def.defaultNumber));
                break;
            case ControlKind::CheckBox:
                panel_.checkBox(def.control).setChecked(ini_.readBool(section, def.key, fallback));
                break;
            case ControlKind::RadioButton:
                panel_.radio(def.control).setChecked(ini_.readBool(section, def.key, fallback));
                break;
            case ControlKind::Edit:
                // A missing key gives the table's default text; a present key, even an empty one,
                // gives its stored text.
                panel_.edit(def.control).setText(ini_.readString(section, def.key, def.defaultText));
                break;
            default:
                break;
        }
    }

    ControlPanel& panel_;
    const IniFile& ini_;
    const std::string& style_;
};

// The multipliers take the stored numbers themselves; setting a list's position runs no
// handler, so the lists only show them (a number beyond the list leaves it empty).
void loadMultipliers(ControlPanel& panel, Loader& load) {
    panel.stepColorMultiplier = load.integer("stepcolormulti");
    panel.thetaColorMultiplier = load.integer("thetacolormulti");
    panel.list(cbStepColorMultiplier).setItemIndex(load.integer("stepcolormulti"));
    panel.list(cbThetaColorMultiplier).setItemIndex(load.integer("thetacolormulti"));
}

void loadTransparency(ControlPanel& panel, Loader& load) {
    CheckBox& box = panel.checkBox(cbTransparent);
    // The three opacity controls are shown exactly when the loaded tick is set.
    box.setCheckedQuietly(load.boolean("saveAsTransparent"));
    const AnyControlName opacity[] = {tbOpacity, labelOpacity, labelOpacityLabel};
    for (AnyControlName name : opacity) panel.control(name).setVisible(box.checked());
}

void loadStyleSection(ControlPanel& panel, Loader& load) {
    load.keys({"amountStart", "amountEnd", "grainStart", "grainEnd", "limitStart", "limitEnd"});
    load.keys({"startMaxRed", "startMaxGreen", "startMaxBlue", "endMaxRed", "endMaxGreen", "endMaxBlue"});
    // These names must keep the table's spelling and case, since findKey matches exactly, even
    // though the file itself is read without regard to case.
    load.keys({"StartBumps", "EndBumps", "StartDepth", "EndDepth", "StartIota", "EndIota", "StartRadius",
               "EndRadius"});
    load.keys({"steps", "percentToComplete", "lissaDelta", "rockerstart", "rockerend", "rocks"});
    load.keys({"imageWidth", "imageHeight"});
    loadMultipliers(panel, load);
    load.keys({"pathXstart", "pathXend", "pathYstart", "pathYend", "rotateXstart", "rotateYstart",
               "rotateXend", "rotateYend"});
    load.keys({"moveRotation", "startScale", "endScale", "ellipseWidth", "ellipseHeight"});
    load.keys({"fixRadius", "fixIota", "fixBumps", "fixDepth", "fixScale"});
    load.keys({"wobbleRotation", "drawEachStep", "useBrokenBezier"});
    load.keys({"pathStraight", "pathBezier", "pathFollow", "rotateStraight", "rotateBezier", "rotateFollow"});
    loadTransparency(panel, load);
    load.keys({"AnimationNumberOfFrames",
               "AnimationStartChangeRadius",
               "AnimationEndChangeRadius",
               "AnimationStartChangeAngle",
               "AnimationEndChangeAngle",
               "AnimationStartChangeBumps",
               "AnimationEndChangeBumps",
               "AnimationStartChangeSmooth",
               "AnimationEndChangeSmooth",
               "AnimationStartFreqRadius",
               "AnimationEndFreqRadius",
               "AnimationStartFreqAngle",
               "AnimationEndFreqAngle",
               "AnimationStartFreqBumps",
               "AnimationEndFreqBumps",
               "AnimationStartFreqSmooth",
               "AnimationEndFreqSmooth",
               "AnimationRocker",
               "AnimationRocks",
               "AnimationEllipseHeight",
               "AnimationEllipseWidth",
               "AnimationFreqRocks",
               "AnimationFreqRocker",
               "AnimationFreqW",
               "AnimationFreqH"});
    load.keys({"pathHypotrochoidA", "pathHypotrochoidB", "pathHypotrochoidH", "pathEpitrochoidA",
               "pathEpitrochoidB", "pathEpitrochoidH", "pathCircleRadius", "pathCircleBumps",
               "pathCircleAmplitude", "pathLissajousRadius1", "pathLissajousRadius2", "pathLissajousOmega1",
               "pathLissajousOmega2", "pathLissajousDelta1", "pathLissajousDelta2"});
    load.keys({"SVGfillOpacityStart", "SVGfillOpacityEnd", "SVGstrokeOpacityStart", "SVGstrokeOpacityEnd",
               "SVGstrokeWidthStart", "SVGstrokeWidthEnd", "SVGfillPolygons", "SVGdrawStrokes", "SVGbezier",
               "SVGClose"});
    // "white" is never read: the background is always white after a load.
    panel.checkBox(cbWhite).setChecked(true);
    load.keys({"color2"});
}

void storeKey(const ControlPanel& panel, IniFile& ini, const KeyDef& def, const std::string& style) {
    const std::string& section = sectionOf(def, style);
    // Only the style key has no control; it stores the name of the style being saved, under its
    // table section.
    if (!def.control) {
        ini.writeString(section, def.key, style);
        return;
    }
    // Each kind is stored the way Loader::key reads it back: positions and item indexes as
    // integers, ticks as 1 or 0, edits as text.
    switch (panel.find(def.control)->kind()) {
        case ControlKind::TrackBar:
            ini.writeInteger(section, def.key, panel.trackBar(def.control).position());
            break;
        case ControlKind::List:
            ini.writeInteger(section, def.key, panel.list(def.control).itemIndex());
            break;
        case ControlKind::CheckBox:
            ini.writeBool(section, def.key, panel.checkBox(def.control).checked());
            break;
        case ControlKind::RadioButton:
            ini.writeBool(section, def.key, panel.radio(def.control).checked());
            break;
        case ControlKind::Edit:
            ini.writeString(section, def.key, panel.edit(def.control).text());
            break;
        default:
            break;
    }
}

IniFile readDocument(const std::string& iniPath) {
    // A file that cannot be read gives an empty document, so every read then returns its fallback.
    return IniFile::parse(readTextFile(iniPath).value_or(""));
}

}  // namespace

std::string settingsFileName(const std::string& programPath, const std::string& suffix) {
    // Only '/' separates folders. Examples: "/opt/q/quill.bin" with suffix "2" gives
    // "/opt/q/quill2.ini"; "/a.b/prog" has its dot before the name, so it gives "/a.b/prog.ini";
    // "/home/u/.quill" gives "/home/u/.quill.ini".
    const std::size_t slash = programPath.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = programPath.find_last_of('.');
    // A leading dot names a hidden file; it is not an extension.
    const bool hasExtension = dot != std::string::npos && dot > nameStart;
    return programPath.substr(0, hasExtension ? dot : programPath.size()) + suffix + ".ini";
}

// Only a missing key falls back to "sine"; a key that is there but empty names the style
// "", whose section then holds that style's settings like any other name's.
std::string ReadIniCurrentStyle(const std::string& iniPath) {
    return readDocument(iniPath).readString(kStartSection, "style", kDefaultStyle);
}

void WriteIniCurrentStyle(const std::string& iniPath, const std::string& style) {
    // Reparsing the file right before writing keeps every other line, including keys and sections
    // this program does not know.
    IniFile ini = IniFile::parse(readFileForRewrite(iniPath));
    ini.writeString(kStartSection, "style", style);
    replaceFile(iniPath, ini.text());
}

std::string ReadIniSaveFolder(const std::string& iniPath) {
    return readDocument(iniPath).readString(kStartSection, kSaveFolderKey, "");
}

void WriteIniSaveFolder(const std::string& iniPath, const std::string& folder) {
    IniFile ini = IniFile::parse(readFileForRewrite(iniPath));
    ini.writeString(kStartSection, kSaveFolderKey, folder);
    replaceFile(iniPath, ini.text());
}

void loadSettings(ControlPanel& panel, const IniFile& ini, const std::string& style) {
    Loader load(panel, ini, style);
    // For a style without its own section every style read yields the table default; the panel's
    // unticking runs before any key and SetTrackBars after all of them.
    panel.unTickStartEndCheckBoxes();
    load.keys({"bezierSampling", "pathShowDots"});
    loadStyleSection(panel, load);
    panel.SetTrackBars();
}

void ReadIniFile(ControlPanel& panel, const std::string& iniPath, const std::string& style) {
    loadSettings(panel, readDocument(iniPath), style);
}

void storeSettings(const ControlPanel& panel, IniFile& ini, const std::string& style) {
    // Keys already present keep their place; new ones go after the last key of their section, so a
    // new section lists them in table order.
    for (const KeyDef& def : keyTable()) storeKey(panel, ini, def, style);
}

void WriteIniFile(const ControlPanel& panel, const std::string& iniPath, const std::string& style) {
    IniFile ini = IniFile::parse(readFileForRewrite(iniPath));
    storeSettings(panel, ini, style);
    replaceFile(iniPath, ini.text());
}

std::string settingsText(const ControlPanel& panel, const std::string& style) {
    IniFile ini;
    // A fresh document: no byte-order mark, CR LF breaks and sections in the order the table first
    // uses them, so the same panel state gives the same text whatever file is on disk.
    storeSettings(panel, ini, style);
    return ini.text();
}

}  // namespace quill
