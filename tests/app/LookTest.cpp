// The main window as it looks, rendered headless: ready, then connected, against the
// simulated module. The pictures are kept in the build folder.

#include "tests/app/MainWindowFixture.h"
#include "tests/app/WindowLook.h"

namespace {

class LookTest : public MainWindowTest {
protected:
    // Renders the window headless, keeps the picture in the build's artefact folder and returns it
    // for the checks that follow.
    QImage Shot(const char* name)
    {
        QImage shot = ui::test::Render(*dlg);
        shot.save(QString::fromUtf8(TALLINOR_ARTEFACT_DIR "/") + name);
        return shot;
    }
};

TEST_F(LookTest, TheMainWindowReadyAndConnected)
{
    ReachReady();
    const QImage ready = Shot("main-window-ready.png");
    ASSERT_EQ(ready.size(), QSize(MainLayout::Width, MainLayout::Height));
    std::string why;
    EXPECT_TRUE(look::BackgroundShows(ready, {0, 0}, &why)) << why;
    // Each region is compared with its art. A mismatch under 0.02 counts as shown, and the
    // no-device picture below expects more than 0.05.
    EXPECT_LT(look::Mismatch(ready, {0, 0}, MainLayout::SignalBars, Art::SIGNAL_4), 0.02);
    EXPECT_LT(look::Mismatch(ready, {0, 0}, MainLayout::RadioInterface, Art::RADIO_UMTS), 0.02);
    EXPECT_LT(look::Mismatch(ready, {0, 0}, MainLayout::Title, Art::TITLE_PANEL), 0.02);
    EXPECT_LT(look::Mismatch(ready, {0, 0}, MainLayout::StatusPanel, Art::STATUS_PANEL), 0.02);
    // The Connect caption's width is kept so that the longer "Disconnect" can later be told apart
    // by more than 8 extra pixels.
    const int connectWidth = look::CaptionWidth(ready, {0, 0});
    EXPECT_GT(connectWidth, 20);
    EXPECT_EQ(Caption(), "Connect");
    EXPECT_TRUE(ConnectEnabled());
    EXPECT_FALSE(Shown(dlg->m_pinLock));

    ui::test::Click(dlg->m_connect);
    // Moving the pointer off the button before the next shot keeps hover from changing its look.
    ui::test::LeaveMouse(dlg->m_connect);
    ASSERT_TRUE(WaitUntil([&] { return dlg->IsSessionUp(); }));
    const QImage connected = Shot("main-window-connected.png");
    EXPECT_TRUE(look::BackgroundShows(connected, {0, 0}, &why)) << why;
    EXPECT_LT(look::Mismatch(connected, {0, 0}, MainLayout::SignalBars, Art::SIGNAL_4), 0.02);
    EXPECT_GT(look::CaptionWidth(connected, {0, 0}), connectWidth + 8);  // "Disconnect"
    EXPECT_EQ(Caption(), "Disconnect");
    EXPECT_TRUE(ConnectEnabled());

    // Without a device the pictures go and the caption is dimmed.
    driver->PullOut();
    // Once the module is pulled out the window goes offline. Its pictures are replaced, and a
    // caption width of 0 means no caption pixels were found.
    ASSERT_TRUE(WaitUntil([&] { return dlg->GetUiState() == UIS_OFFLINE; }));
    const QImage gone = Shot("main-window-no-device.png");
    EXPECT_GT(look::Mismatch(gone, {0, 0}, MainLayout::SignalBars, Art::SIGNAL_4), 0.05);
    EXPECT_EQ(look::CaptionWidth(gone, {0, 0}), 0);
}

}  // namespace
