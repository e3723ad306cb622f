#pragma once

#include <QObject>
#include <QTest>

#include <memory>

// The tests of one folder share one executable; each test file registers its test class here, and the
// executable runs the one named on its command line: `suite_<folder> <file name> [QtTest options]`.
namespace lumora::test {

enum class Application
{
    Core,
    Widgets
};

struct Registration
{
    const char* sourceFile;
    Application application;
    void (*initMain)();
    std::unique_ptr<QObject> (*create)();
};

int registerTest(const Registration& registration);

} // namespace lumora::test

#define LUMORA_TEST_MAIN_WITH(TestObject, application)                                                       \
    namespace {                                                                                              \
    [[maybe_unused]] const int lumoraRegistered##TestObject = ::lumora::test::registerTest(                  \
        {__FILE__, application, &QTest::Internal::callInitMain<TestObject>,                                  \
         []() -> std::unique_ptr<QObject> { return std::make_unique<TestObject>(); }});                      \
    }

// In place of QTEST_MAIN: the test runs inside a QApplication.
#define LUMORA_TEST_MAIN(TestObject) LUMORA_TEST_MAIN_WITH(TestObject, ::lumora::test::Application::Widgets)
// In place of QTEST_GUILESS_MAIN: the test runs inside a QCoreApplication.
#define LUMORA_GUILESS_TEST_MAIN(TestObject)                                                                 \
    LUMORA_TEST_MAIN_WITH(TestObject, ::lumora::test::Application::Core)
