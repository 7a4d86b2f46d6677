#pragma once

#include "analytics/Controller.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <optional>

namespace veskPluginSuite
{

/** The name of the plug-in format JUCE's client hosts this code in ("VST3" in these plug-ins). */
juce::String getPluginFormat();

/** The suite's analytics application, the same for both plug-ins; the values are build settings. */
vendrosil::analytics::Controller::CountlyParameters getCountlyParameters();

namespace detail
{
/** The name of one value of juce::AudioProcessor::WrapperType; "Unknown" for any other value. */
juce::String pluginFormatName(int wrapperType);
} // namespace detail

/** Turns the life of one plug-in instance into analytics.

    "instance-start" goes out when the editor first asks for a session or when the instance has
    lived 30 seconds, whichever comes first; "instance-end" at destruction, only after a start, so
    the throw-away instances that hosts and JUCE's client create send nothing. Everything goes
    through the instance's Controller, which drops it unless the user has consented.
    Message thread only.
*/
class AnalyticsController : private juce::Timer
{
public:
    /** An analytics session for as long as it lives; the editor holds one while it is visible. */
    class Session
    {
    public:
        explicit Session(vendrosil::analytics::Controller& controllerToUse);
        ~Session();

    private:
        vendrosil::analytics::Controller& controller;

        JUCE_DECLARE_NON_COPYABLE(Session)
    };

    explicit AnalyticsController(vendrosil::analytics::Model model);
    ~AnalyticsController() override;

    void sendInstanceStartEvent();
    void sendInstanceEndEvent();
    vendrosil::analytics::CountlyEvent makeEventWithInstanceInfo(juce::String name) const;

    /** Sends "instance-start" first if that has not happened yet. */
    std::unique_ptr<Session> createSession();

private:
    friend struct AnalyticsControllerTestAccess;

    /** Holds the message thread still while this object is built and taken apart off it. A host
        on Linux creates and deletes instances on its own thread while JUCE's client runs the
        plug-in's timers on a message thread of its own; elsewhere the two are the same thread and
        this does nothing. Declared first, so it is released last. */
    class MessageThreadLock
    {
    public:
        MessageThreadLock() { acquire(); }
        void acquire();
        void release() { lock.reset(); }

    private:
        std::optional<juce::MessageManagerLock> lock;
    };

    void timerCallback() override;

    MessageThreadLock messageThreadLock;
    bool startEventSent = false;
    const juce::Uuid instanceId;
    vendrosil::analytics::Controller controller;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AnalyticsController)
};

} // namespace veskPluginSuite
