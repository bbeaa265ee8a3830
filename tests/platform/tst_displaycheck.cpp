// Which platform Kiwa runs on, and when it cannot open its windows at all.
#include <QtTest>

#include "vcl/DisplayCheck.h"

class tst_DisplayCheck : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void choosesThePlatform_data() {
        QTest::addColumn<QString>("chosen");  // "none" when the user chose no platform
        QTest::addColumn<QByteArray>("wayland");
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<bool>("xAnswers");
        QTest::addColumn<QByteArray>("platform");
        QTest::addColumn<QString>("problem");  // a part of the message; empty for none

        // An empty platform together with an empty problem means that Qt is left to choose for
        // itself.
        QTest::newRow("X11 session: Qt's own choice")
            << "none" << QByteArray() << QByteArray(":0") << true << QByteArray() << QString();
        // The one row that expects a platform to be set: the user chose none, a Wayland display is
        // named and the X server answers.
        QTest::newRow("Wayland with XWayland: the X server")
            << "none" << QByteArray("wayland-0") << QByteArray(":1") << true << QByteArray("xcb")
            << QString();
        QTest::newRow("Wayland without an X server")
            << "none" << QByteArray("wayland-0") << QByteArray() << false << QByteArray()
            << QString();
        // A set DISPLAY is not enough, the server must also answer. Its silence is no problem
        // here, because Wayland is still there to open the windows.
        QTest::newRow("Wayland whose X server is gone")
            << "none" << QByteArray("wayland-0") << QByteArray(":1") << false << QByteArray()
            << QString();
        QTest::newRow("the user chose Wayland")
            << "wayland" << QByteArray("wayland-0") << QByteArray(":1") << true << QByteArray()
            << QString();
        QTest::newRow("the user chose xcb on Wayland")
            << "xcb" << QByteArray("wayland-0") << QByteArray(":1") << true << QByteArray()
            << QString();
        // Choosing xcb rules out Wayland as a way out, so the missing DISPLAY is reported although
        // wayland-0 is present.
        QTest::newRow("the user chose xcb without an X server")
            << "xcb" << QByteArray("wayland-0") << QByteArray() << false << QByteArray()
            << QStringLiteral("DISPLAY ist nicht gesetzt");
        QTest::newRow("no display at all")
            << "none" << QByteArray() << QByteArray() << false << QByteArray()
            << QStringLiteral("DISPLAY ist nicht gesetzt");
        // Here DISPLAY is set, so the message has to name its value instead of calling it unset.
        QTest::newRow("an X server that does not answer")
            << "none" << QByteArray() << QByteArray(":99") << false << QByteArray()
            << QStringLiteral("DISPLAY=:99 nicht");
        // The same empty environment as in "no display at all", but the chosen platform opens no
        // windows on a display, so there is nothing to report.
        QTest::newRow("offscreen needs no display")
            << "offscreen" << QByteArray() << QByteArray() << false << QByteArray() << QString();
    }
    void choosesThePlatform() {
        QFETCH(QString, chosen);
        QFETCH(QByteArray, wayland);
        QFETCH(QByteArray, display);
        QFETCH(bool, xAnswers);
        QFETCH(QByteArray, platform);
        QFETCH(QString, problem);
        DisplayFacts facts;
        // For "none" the optional stays unset, which is not the same as a chosen platform with an
        // empty name.
        if (chosen != QLatin1String("none")) facts.chosenPlatform = chosen.toLatin1();
        facts.waylandDisplay = wayland;
        facts.xDisplay = display;
        // Whether the X server answers is asked through a callback, so a row can decide it without
        // any server running.
        facts.xReachable = [xAnswers] { return xAnswers; };
        const DisplayChoice choice = chooseDisplay(facts);
        QCOMPARE(choice.platform, platform);
        // Every string contains the empty one, so contains() would accept any message in the rows
        // that expect none. Those need the exact comparison.
        if (problem.isEmpty()) {
            QCOMPARE(choice.problem, QString());
        } else {
            QVERIFY2(choice.problem.contains(problem), qPrintable(choice.problem));
        }
    }

    // Qt takes the platform from the command line before the environment.
    void theCommandLineChoosesToo_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("chosen");
        QTest::newRow("-platform") << QStringList{"kiwa", "-platform", "wayland"} << true;
        QTest::newRow("--platform") << QStringList{"kiwa", "--platform", "wayland"} << true;
        // The option is the last argument, so no name follows it, and that must count as no
        // choice.
        QTest::newRow("-platform without a name") << QStringList{"kiwa", "-platform"} << false;
        QTest::newRow("nothing") << QStringList{"kiwa"} << false;
    }
    void theCommandLineChoosesToo() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, chosen);
        // Qt also takes a platform from this variable. It is removed so that a value set where the
        // tests run cannot pass for a choice in the rows that expect none.
        qunsetenv("QT_QPA_PLATFORM");
        std::vector<QByteArray> bytes;
        for (const QString& argument : arguments) bytes.push_back(argument.toLocal8Bit());
        std::vector<char*> argv;
        // argv only borrows the buffers owned by bytes, so bytes has to outlive the call below.
        // The reference is not const because argv needs writable characters.
        for (QByteArray& argument : bytes) argv.push_back(argument.data());
        const DisplayFacts facts = displayFacts(int(argv.size()), argv.data());
        QCOMPARE(facts.chosenPlatform.has_value(), chosen);
        // The optional is read only when a choice is expected; the comparison before it has
        // already left the function if the value is missing.
        if (chosen) QCOMPARE(*facts.chosenPlatform, QByteArray("wayland"));
    }
};

QTEST_GUILESS_MAIN(tst_DisplayCheck)
#include "tst_displaycheck.moc"
