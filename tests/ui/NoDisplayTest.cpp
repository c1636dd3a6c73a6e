// Start-up without a display: one clear line with the reason Qt gave and what to check (the
// display, or the platform setting), status 2, never an abort.
#include "platform/ui/App.h"

#include <algorithm>
#include <string>

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

// Holds what the probe process left behind: its exit code and status, its standard output, and its
// standard error split into lines.
struct Outcome {
    int exitCode;
    QProcess::ExitStatus status;
    QString out;
    QStringList errLines;
};

// Starts the probe program at the path UI_NODISPLAY_PROBE with the given environment and waits up
// to 30 seconds for it to finish.
Outcome Start(const QProcessEnvironment& environment) {
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(UI_NODISPLAY_PROBE), {});
    EXPECT_TRUE(probe.waitForFinished(30000));
    Outcome run{probe.exitCode(), probe.exitStatus(), QString::fromUtf8(probe.readAllStandardOutput()), {}};
    // Standard error is split into non-empty lines, and lines beginning with QStandardPaths: are
    // dropped, so the checks see only the start-up line.
    for (const QString& line : QString::fromUtf8(probe.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!line.startsWith(QLatin1String("QStandardPaths:"))) run.errLines << line;
    return run;
}

// What the line tells the user to check: the display, or the platform setting when it is
// the plugin that cannot be loaded.
const char* const kDisplayHead = "Tallinor: no display could be opened";
// Each hint ends the printed line. The display hint names DISPLAY and the plugin hint names the
// platform setting, so a line can be checked for naming only its own cause.
const char* const kDisplayHint = "; check that DISPLAY names a running X server, or run without one "
                                 "with QT_QPA_PLATFORM=offscreen or under xvfb-run.";
const char* const kPluginHead = "Tallinor: the platform plugin could not be loaded";
const char* const kPluginHint = "; check the platform setting: QT_QPA_PLATFORM must name a plugin Qt has, such as "
                                "xcb (X11, the default when unset) or offscreen (no display).";

TEST(NoDisplay, StartingWithoutADisplaySaysWhyAndWhatToCheckAndFails) {
    struct Case {
        const char* display;  // null: unset
        const char* platform;  // null: unset (the default, X11)
        const char* reason;  // what Qt said, in the line
        bool plugin;  // the plugin cannot be loaded (else the display cannot be opened)
    };
    // A bogus platform gives the plugin line whatever DISPLAY holds, and every other case gives
    // the display line. The reason is what Qt said in each case.
    const Case cases[] = {
        {nullptr, "xcb", "could not connect to display", false},
        {":4711", "xcb", "could not connect to display :4711", false},
        {":4711", nullptr, "could not connect to display :4711", false},
        {nullptr, nullptr, "could not connect to display", false},
        {":4711", "bogus", "Could not find the Qt platform plugin \"bogus\"", true},
        {nullptr, "bogus", "Could not find the Qt platform plugin \"bogus\"", true},
    };
    for (const Case& c : cases) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // All three variables are removed first, so only the case's own values reach the probe.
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
        // Exactly one error line must remain after filtering.
        ASSERT_EQ(run.errLines.size(), 1) << where << ": " << run.errLines.join(QLatin1Char('|')).toStdString();
        const std::string line = run.errLines[0].toStdString();
        // Calling rfind at position 0 is a prefix test: it returns 0 only when the line starts
        // with the head.
        EXPECT_EQ(line.rfind(c.plugin ? kPluginHead : kDisplayHead, 0), 0u) << where << ": " << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << where << ": " << line;
        const std::string hint = c.plugin ? kPluginHint : kDisplayHint;
        // This is a suffix test. The min keeps substr's start inside the line when the line is
        // shorter than the hint, and such a line then fails the comparison.
        EXPECT_EQ(line.substr(line.size() - std::min(line.size(), hint.size())), hint) << where << ": " << line;
        // Each names only what is to be fixed.
        EXPECT_EQ(line.find(c.plugin ? "DISPLAY" : "platform setting"), std::string::npos) << where << ": " << line;
    }
}

// Qt's fatal text runs over several lines and sentences: the line keeps its first sentence.
TEST(NoDisplay, TheLineKeepsTheFirstSentenceOfQtsReasonAndStaysShort) {
    const std::string display = std::string(kDisplayHead);
    const std::string plugin = std::string(kPluginHead);
    struct Case {
        std::string said;
        std::string category;  // of Qt's first complaint; empty: none, only its fatal text
        std::string line;
    };
    // With no category, the display head is used; the category qt.qpa.plugin selects the plugin
    // head. Only the first sentence is kept, without its full stop, after leading blanks are
    // trimmed and a tab becomes a space. 400 x's shrink to 157 plus "...". An empty reason, or an
    // empty first line, leaves no parentheses.
    const Case cases[] = {
        {"This application failed to start because no Qt platform plugin could be initialized. "
         "Reinstalling the application may fix this problem.\n\nAvailable platform plugins are: xcb, offscreen.",
         "",
         display + " (This application failed to start because no Qt platform plugin could be initialized)" +
             kDisplayHint},
        {"  could not connect to display :7\n", "qt.qpa.xcb", display + " (could not connect to display :7)" + kDisplayHint},
        {"in\t\"/opt/qt6.2/plugins\"", "qt.qpa.plugin", plugin + " (in \"/opt/qt6.2/plugins\")" + kPluginHint},
        {"From 6.5.0, xcb-cursor0 or libxcb-cursor0 is needed to load the Qt xcb platform plugin.", "qt.qpa.plugin",
         plugin + " (From 6.5.0, xcb-cursor0 or libxcb-cursor0 is needed to load the Qt xcb platform plugin)" +
             kPluginHint},
        {std::string(400, 'x'), "qt.qpa.xcb", display + " (" + std::string(157, 'x') + "...)" + kDisplayHint},
        {"", "", display + kDisplayHint},
        {"\nsecond line", "qt.qpa.plugin", plugin + kPluginHint},
    };
    for (const Case& c : cases) EXPECT_EQ(ui::NoDisplayMessage(c.said, c.category), c.line) << c.said;
}

TEST(NoDisplay, TheOffscreenPlatformStartsTheProgram) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With the offscreen platform the probe gets past start-up, prints started, and exits with
    // status 0.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    Outcome run = Start(environment);
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.contains(QLatin1String("started")));
}

}  // namespace
