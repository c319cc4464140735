#pragma once
// The Qt Test classes of this folder, each registered by its file, run in turn by main.
#include <QObject>
#include <functional>
#include <memory>
#include <vector>

namespace quill::test {

using TestFactory = std::function<QObject*()>;

inline std::vector<TestFactory>& registeredTests() {
    static std::vector<TestFactory> tests;
    return tests;
}

template <class T>
struct RegisterTest {
    RegisterTest() {
        registeredTests().push_back([] { return new T; });
    }
};

}  // namespace quill::test
