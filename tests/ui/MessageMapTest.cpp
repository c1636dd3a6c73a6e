// Message maps: the first entry for a message and id wins, a class's entries come before
// its base's, and reflected notifications reach the control before its parent.
#include "platform/ui/Button.h"
#include "platform/ui/testing/UiTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every handler appends a tag here, so a test can read which handlers ran and in what order. It is
// cleared in SetUp and before each case.
std::vector<std::string> g_log;

class BaseProbe : public CWnd {
public:
    void OnFirst() { g_log.push_back("base:10"); }
    void OnBaseOnly() { g_log.push_back("base:11"); }
    LRESULT OnUser(WPARAM w, LPARAM) {
        g_log.push_back("base:user");
        return static_cast<LRESULT>(w) + 1;
    }

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BaseProbe, CWnd)
    ON_COMMAND(10, &BaseProbe::OnFirst)
    ON_COMMAND(11, &BaseProbe::OnBaseOnly)
    ON_MESSAGE(WM_USER + 5, &BaseProbe::OnUser)
END_MESSAGE_MAP()

class DerivedProbe : public BaseProbe {
public:
    void OnNothing() { g_log.push_back("derived:nothing"); }
    void OnWebLink() { g_log.push_back("derived:weblink"); }
    void OnFirstAgain() { g_log.push_back("derived:10"); }
    void OnSelChange() { g_log.push_back("derived:selchange"); }
    void OnSelEndOk() { g_log.push_back("derived:selendok"); }
    void OnClicked() { g_log.push_back("derived:clicked"); }

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DerivedProbe, BaseProbe)
    ON_COMMAND(1112, &DerivedProbe::OnNothing)
    ON_COMMAND(1112, &DerivedProbe::OnWebLink)  // never reached: the entry above wins
    ON_COMMAND(10, &DerivedProbe::OnFirstAgain)
    ON_CBN_SELCHANGE(1272, &DerivedProbe::OnSelChange)
    ON_CBN_SELENDOK(1272, &DerivedProbe::OnSelEndOk)
    ON_BN_CLICKED(500, &DerivedProbe::OnClicked)
    ON_BN_CLICKED(501, &DerivedProbe::OnClicked)
END_MESSAGE_MAP()

// A button that sees its own click first; the _EX form lets the parent see it too.
class PassingButton : public CButton {
public:
    // Returning FALSE from the _EX handler lets WM_COMMAND go on to the parent, where DerivedProbe
    // maps id 500 to OnClicked.
    BOOL OnReflectedClick() {
        g_log.push_back("button:reflected");
        return FALSE;
    }

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PassingButton, CButton)
    ON_CONTROL_REFLECT_EX(BN_CLICKED, &PassingButton::OnReflectedClick)
END_MESSAGE_MAP()

class KeepingButton : public CButton {
public:
    // Without _EX, the reflected click is handled here and the parent's entry for id 501 never
    // runs.
    void OnReflectedClick() { g_log.push_back("button:kept"); }

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(KeepingButton, CButton)
    ON_CONTROL_REFLECT(BN_CLICKED, &KeepingButton::OnReflectedClick)
END_MESSAGE_MAP()

class MessageMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        // The probe is a visible top-level popup, so its message map can be driven directly with
        // SendMessage.
        ASSERT_TRUE(probe.Create("ProbeWindow", "probe", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
    }
    void TearDown() override { probe.DestroyWindow(); }
    DerivedProbe probe;
};

TEST_F(MessageMapTest, FirstEntryForAnIdWinsAndClassEntriesComeBeforeBaseEntries) {
    struct Case {
        WORD id;
        WORD code;
        std::vector<std::string> expected;
    };
    // Id 10 is mapped in both classes and the derived entry wins, while id 11 is mapped only in
    // the base and is still reached. Ids and codes are matched together, so an unmapped code or an
    // unmapped id logs nothing.
    const Case cases[] = {
        {1112, BN_CLICKED, {"derived:nothing"}},
        {10, BN_CLICKED, {"derived:10"}},
        {11, BN_CLICKED, {"base:11"}},
        {1272, CBN_SELCHANGE, {"derived:selchange"}},
        {1272, CBN_SELENDOK, {"derived:selendok"}},
        {1272, 5, {}},  // a code nobody maps
        {9999, BN_CLICKED, {}},
    };
    for (const Case& c : cases) {
        g_log.clear();
        // The id goes in the low word and the notification code in the high word. An lParam of 0
        // names no control window.
        probe.SendMessage(WM_COMMAND, MAKEWPARAM(c.id, c.code), 0);
        EXPECT_EQ(g_log, c.expected) << "id " << c.id << " code " << c.code;
    }
}

TEST_F(MessageMapTest, MessageEntriesReturnTheirResultAndUnmappedMessagesGetTheDefault) {
    // The derived map has no entry for WM_USER + 5, so the base handler answers with 41 + 1.
    EXPECT_EQ(probe.SendMessage(WM_USER + 5, 41, 0), 42);
    EXPECT_EQ(g_log, std::vector<std::string>{"base:user"});
    // WM_USER + 6 is unmapped and gets the default result 0.
    EXPECT_EQ(probe.SendMessage(WM_USER + 6, 41, 0), 0);
}

TEST_F(MessageMapTest, ReflectedClickReachesTheButtonFirstAndTheExFormPassesItOn) {
    PassingButton passing;
    KeepingButton keeping;
    // Ids 500 and 501 are the ones DerivedProbe maps to OnClicked.
    ASSERT_TRUE(passing.Create("pass", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 80, 30), &probe, 500));
    ASSERT_TRUE(keeping.Create("keep", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 40, 80, 70), &probe, 501));

    ui::test::Click(passing);
    // The button's reflected handler logs before the parent's handler.
    EXPECT_EQ(g_log, (std::vector<std::string>{"button:reflected", "derived:clicked"}));

    g_log.clear();
    ui::test::Click(keeping);
    EXPECT_EQ(g_log, std::vector<std::string>{"button:kept"});
}

}  // namespace
