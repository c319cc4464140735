#pragma once
// Settings named the way a user names them: a control's inventory name or its settings-file
// key, without regard to letter case.
#include <string>
#include <string_view>
#include <vector>

namespace quill {

class Control;
class ControlPanel;

// The settable control (isSettable) of that inventory name or settings key; nullptr when
// none.
Control* findSetting(ControlPanel& panel, std::string_view name);
// The settings key of a control; "" for a control the file does not store.
std::string settingsKeyOf(std::string_view controlName);
// Up to `most` inventory names or keys close to a misspelt name, closest first: the typed
// text is compared with the whole name and with each of its camel-case words (grain|Start),
// a swap of two neighbouring letters counting as one edit.
std::vector<std::string> closestSettingNames(const ControlPanel& panel, std::string_view name,
                                             std::size_t most = 3);

// Every settable control, one line each in inventory order: name, key ("-" when none), kind,
// range or entries, value, separated by tabs. A value's backslash, tab, line feed and
// carriage return are written \\, \t, \n and \r.
std::string settingsListing(const ControlPanel& panel);

}  // namespace quill
