#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>

#include "panel/ControlNames.h"
#include "panel/ControlPanel.h"

namespace quill {
namespace {

// Every name constant is a control of the inventory of the constant's kind, and every
// control has its constant: a look-up by a constant cannot fail at run time.
TEST(ControlNames, EveryConstantIsAControlOfItsKindAndEveryControlHasOne) {
    ControlPanel panel;
    std::set<std::string> named;
    for (const AnyControlName& name : kControlNames) {
        SCOPED_TRACE(name.c_str());
        const Control* c = panel.find(name.view());
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->kind(), name.kind());
        named.insert(c->name());
    }
    EXPECT_EQ(named.size(), std::size(kControlNames));
    for (const Control* c : panel.controls()) EXPECT_EQ(named.count(c->name()), 1u) << c->name();
}

TEST(ControlNames, TypedLookUpsFindTheControlOfThatName) {
    ControlPanel panel;
    EXPECT_EQ(&panel.trackBar(tbSteps), panel.find("tbSteps"));
    EXPECT_EQ(&panel.label(panelAnimationNE), panel.find("panelAnimationNE"));
    EXPECT_EQ(&panel.control(cb31), panel.find("cb31"));
    const ControlPanel& readOnly = panel;
    EXPECT_EQ(&readOnly.edit(eXstart), panel.find("eXstart"));
}

}  // namespace
}  // namespace quill
