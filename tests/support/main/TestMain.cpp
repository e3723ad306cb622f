/*
 * Runs one test class out of the many linked into the executable. Each test file calls
 * registerTest() while its statics are initialised, which fills registry() before main() starts.
 * main() looks up its first argument there and passes the rest to run(), under the kind of
 * application the test registered for.
 */
#include "support/main/TestMain.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace lumora::test {

namespace {

std::map<std::string, Registration>& registry()
{
    // A static inside the function is built on first call, so it is ready for registrations from
    // other files, whose order of initialisation is not fixed.
    static std::map<std::string, Registration> tests;
    return tests;
}

std::string testName(const char* sourceFile)
{
    // Drops the folders and the last suffix: tests/timeclock/tst_db_timecontrol.cpp is run as
    // tst_db_timecontrol.
    return QFileInfo(QString::fromLocal8Bit(sourceFile)).completeBaseName().toStdString();
}

int listTests(const char* program)
{
    std::fprintf(stderr, "usage: %s <test> [QtTest options]\ntests:\n", program);
    for (const auto& [name, registration] : registry())
        std::fprintf(stderr, "  %s\n", name.c_str());
    return 2;
}

// As QTEST_MAIN and QTEST_GUILESS_MAIN do, for the one test chosen.
template <class App> int run(const Registration& test, int argc, char** argv)
{
    test.initMain();
    App app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    // Declared after the application, so the test object is destroyed while the application still
    // exists.
    const std::unique_ptr<QObject> testObject = test.create();
    QTest::setMainSourcePath(test.sourceFile);
    return QTest::qExec(testObject.get(), argc, argv);
}

} // namespace

int registerTest(const Registration& registration)
{
    const auto [where, added] = registry().emplace(testName(registration.sourceFile), registration);
    if (!added) {
        std::fprintf(stderr, "Two tests named %s\n", where->first.c_str());
        std::abort();
    }
    return 0;
}

} // namespace lumora::test

int main(int argc, char** argv)
{
    using namespace lumora::test;
    if (argc < 2)
        return listTests(argv[0]);
    const auto test = registry().find(argv[1]);
    if (test == registry().end())
        return listTests(argv[0]);

    // QtTest sees the program and the options after the test's name.
    std::vector<char*> arguments{argv[0]};
    // From "suite tst_x -v2" with argc 3 this leaves "suite -v2" and a count of 2; the closing
    // null is not counted.
    arguments.insert(arguments.end(), argv + 2, argv + argc);
    arguments.push_back(nullptr);
    int count = argc - 1;
    if (test->second.application == Application::Widgets)
        return run<QApplication>(test->second, count, arguments.data());
    return run<QCoreApplication>(test->second, count, arguments.data());
}
