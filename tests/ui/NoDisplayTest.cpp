// Start-up without a display: one clear line and a non-zero status, never an abort.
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

TEST(NoDisplay, StartingWithoutADisplaySaysHowToRunWithoutOneAndFails) {
    struct Case {
        const char* display;  // null: unset
        const char* platform;  // null: unset (the default, X11)
    };
    const Case cases[] = {{nullptr, "xcb"}, {":93", "xcb"}, {nullptr, nullptr}};
    for (const Case& c : cases) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        if (c.display) environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(c.display));
        if (c.platform) environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(c.platform));
        Outcome run = Start(environment);
        const std::string where = std::string("DISPLAY=") + (c.display ? c.display : "(unset)");
        EXPECT_EQ(run.status, QProcess::NormalExit) << where;
        EXPECT_NE(run.exitCode, 0) << where;
        EXPECT_FALSE(run.out.contains(QLatin1String("started"))) << where;
        ASSERT_EQ(run.errLines.size(), 1) << where << ": " << run.errLines.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(run.errLines[0].contains(QLatin1String("QT_QPA_PLATFORM=offscreen"))) << where;
        EXPECT_TRUE(run.errLines[0].contains(QLatin1String("xvfb-run"))) << where;
    }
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
