#pragma once

#include <QtTest>

#include "vcl/Application.h"

// QtTest's main for a test of Kiwa's windows: the application object is Kiwa's own, so that an
// error raised by a handler is reported as the running program reports it.
#define KIWA_TEST_MAIN(TestClass)               \
    int main(int argc, char** argv) {           \
        TApplication application(argc, argv);   \
        TestClass test;                         \
        return QTest::qExec(&test, argc, argv); \
    }
