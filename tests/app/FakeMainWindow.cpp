/*
 * Routes WM_CONFIG_ACTION to the fake main window's recorder and saves rendered dialog pictures
 * for the tests.
 */
#include "FakeMainWindow.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

namespace apptest {

BEGIN_MESSAGE_MAP(FakeMainWindow, CDialog)
    ON_MESSAGE(WM_CONFIG_ACTION, &FakeMainWindow::OnConfigAction)
END_MESSAGE_MAP()

QImage SaveShot(CWnd& dialog, const char* name)
{
    const QImage shot = ui::test::Render(dialog).convertToFormat(QImage::Format_ARGB32);
    // A failed save only marks the test failed; the shot is still returned for the checks.
    EXPECT_TRUE(shot.save(QString::fromUtf8(name))) << name;
    return shot;
}

}  // namespace apptest
