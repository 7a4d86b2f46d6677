// What the editor sends while it is on screen, against the loopback Countly test server.

#include "tests/analytics/ControllerTestSupport.h"
#include "tests/editor/FrameTestSupport.h"

#include <gtest/gtest.h>

namespace veskPluginSuite::test
{
namespace
{

namespace server = vendrosil::analytics::test;
using vendrosil::analytics::Model;

constexpr int deliveryTimeout = 5000;
// Long enough for a destination to have posted anything it had.
constexpr int quietPeriod = 1500;

class EditorAnalytics : public server::AnalyticsServerTest
{
protected:
    /** An instance that finds the consent already answered in the file, as after an earlier run:
        giving it while the instance runs would start a session of its own. */
    void startInstance(const juce::String& storedConsent)
    {
        if (storedConsent.isNotEmpty())
            server::writeConsentFile(storedConsent);

        filter = makeFilter();
    }

    void TearDown() override
    {
        filter.reset();
        AnalyticsServerTest::TearDown();
    }

    bool delivered(const juce::String& parameter, int count)
    {
        return server::pumpUntil([&] { return server::countRequestsWith(*this->server, parameter) >= count; },
                                 deliveryTimeout) &&
               server::countRequestsWith(*this->server, parameter) == count;
    }

    int starts() const { return server::countEvents(*server, "instance-start"); }

    std::unique_ptr<PluginFilter> filter;
};

TEST_F(EditorAnalytics, ShowingStartsASessionAndSendsTheInstanceStartOnce)
{
    startInstance("1");
    HostWindow window;
    TestEditor editor{*filter};

    window.show(editor);
    EXPECT_TRUE(delivered("begin_session", 1));
    EXPECT_TRUE(server::pumpUntil([&] { return starts() == 1; }, deliveryTimeout));

    editor.setVisible(false);
    EXPECT_TRUE(delivered("end_session", 1)) << "hiding ends the session";

    editor.setVisible(true);
    EXPECT_TRUE(delivered("begin_session", 2)) << "showing again starts another";

    window.removeChildComponent(&editor);
    EXPECT_TRUE(delivered("end_session", 2)) << "leaving the window ends it";
    window.show(editor);
    EXPECT_TRUE(delivered("begin_session", 3));

    EXPECT_EQ(starts(), 1) << "one instance-start per instance";
}

TEST_F(EditorAnalytics, DeletingAShowingEditorEndsItsSession)
{
    startInstance("1");
    HostWindow window;
    {
        TestEditor editor{*filter};
        window.show(editor);
        EXPECT_TRUE(delivered("begin_session", 1));
    }
    EXPECT_TRUE(delivered("end_session", 1));
}

TEST_F(EditorAnalytics, ThrowAwayEditorsSendNothing)
{
    startInstance("1");

    // As JUCE's client does each time a host asks for a view or whether a window type is supported.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(filter->hasEditor());
    delete filter->createEditor();

    server::pump(quietPeriod);
    EXPECT_EQ(server->getNumRequests(), 0);
}

TEST_F(EditorAnalytics, WithoutConsentNothingAtAllIsSent)
{
    startInstance({});
    HostWindow window;

    for (const auto consent : {Model::unanswered, Model::refused})
    {
        filter->getPluginState().getAnalytics().setConsent(consent);
        TestEditor editor{*filter};

        window.show(editor);
        editor.setVisible(false);
        editor.setVisible(true);
        window.removeChildComponent(&editor);
    }

    server::pump(quietPeriod);
    EXPECT_EQ(server->getNumRequests(), 0);
}

} // namespace
} // namespace veskPluginSuite::test
