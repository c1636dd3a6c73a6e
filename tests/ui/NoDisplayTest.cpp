// Start-up without a display: one clear line with the reason Qt gave, status 2, never an abort.
#include "platform/ui/App.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

struct Outcome {
    int exitCode;
    QProcess::ExitStatus status;
    QString out;
    QStringList errLines;
};

Outcome Start(const QProcessEnvironment& environment) {
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(UI_NODISPLAY_PROBE), {});
    EXPECT_TRUE(probe.waitForFinished(30000));
    Outcome run{probe.exitCode(), probe.exitStatus(), QString::fromUtf8(probe.readAllStandardOutput()), {}};
    for (const QString& line : QString::fromUtf8(probe.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!line.startsWith(QLatin1String("QStandardPaths:"))) run.errLines << line;
    return run;
}

TEST(NoDisplay, StartingWithoutADisplaySaysWhyAndHowToRunWithoutOneAndFails) {
    struct Case {
        const char* display;  // null: unset
        const char* platform;  // null: unset (the default, X11)
        const char* reason;  // what Qt said, in the line
    };
    const Case cases[] = {
        {nullptr, "xcb", "could not connect to display"},
        {":4711", "xcb", "could not connect to display :4711"},
        {":4711", nullptr, "could not connect to display :4711"},
        {nullptr, nullptr, "could not connect to display"},
        {":4711", "bogus", "Could not find the Qt platform plugin \"bogus\""},
    };
    for (const Case& c : cases) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        if (c.display) environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(c.display));
        if (c.platform) environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(c.platform));
        Outcome run = Start(environment);
        const std::string where = std::string("DISPLAY=") + (c.display ? c.display : "(unset)") +
                                  " QT_QPA_PLATFORM=" + (c.platform ? c.platform : "(unset)");
        EXPECT_EQ(run.status, QProcess::NormalExit) << where;
        EXPECT_EQ(run.exitCode, 2) << where;
        EXPECT_FALSE(run.out.contains(QLatin1String("started"))) << where;
        ASSERT_EQ(run.errLines.size(), 1) << where << ": " << run.errLines.join(QLatin1Char('|')).toStdString();
        const QString& line = run.errLines[0];
        EXPECT_TRUE(line.startsWith(QLatin1String("Tallinor: no display could be opened"))) << line.toStdString();
        EXPECT_TRUE(line.contains(QLatin1String(c.reason))) << where << ": " << line.toStdString();
        EXPECT_TRUE(line.contains(QLatin1String("check that DISPLAY names a running X server"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QLatin1String("set DISPLAY"))) << line.toStdString();
        EXPECT_TRUE(line.contains(QLatin1String("QT_QPA_PLATFORM=offscreen"))) << where;
        EXPECT_TRUE(line.contains(QLatin1String("xvfb-run"))) << where;
    }
}

// Qt's fatal text runs over several lines and sentences: the line keeps its first sentence.
TEST(NoDisplay, TheLineKeepsTheFirstSentenceOfQtsReasonAndStaysShort) {
    const std::string hint = "; check that DISPLAY names a running X server, or run without one "
                             "with QT_QPA_PLATFORM=offscreen or under xvfb-run.";
    struct Case {
        std::string said;
        std::string line;
    };
    const Case cases[] = {
        {"This application failed to start because no Qt platform plugin could be initialized. "
         "Reinstalling the application may fix this problem.\n\nAvailable platform plugins are: xcb, offscreen.",
         "Tallinor: no display could be opened (This application failed to start because no Qt platform "
         "plugin could be initialized)" + hint},
        {"  could not connect to display :7\n", "Tallinor: no display could be opened (could not connect to display :7)" + hint},
        {"in\t\"/opt/qt6.2/plugins\"", "Tallinor: no display could be opened (in \"/opt/qt6.2/plugins\")" + hint},
        {std::string(400, 'x'), "Tallinor: no display could be opened (" + std::string(157, 'x') + "...)" + hint},
        {"", "Tallinor: no display could be opened" + hint},
        {"\nsecond line", "Tallinor: no display could be opened" + hint},
    };
    for (const Case& c : cases) EXPECT_EQ(ui::NoDisplayMessage(c.said), c.line) << c.said;
}

TEST(NoDisplay, TheOffscreenPlatformStartsTheProgram) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    Outcome run = Start(environment);
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.contains(QLatin1String("started")));
}

}  // namespace
