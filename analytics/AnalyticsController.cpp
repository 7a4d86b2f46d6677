/*
 * Reports one plug-in instance's life as analytics events through its own Controller.
 * "instance-start" goes out when the 30-second timer fires or when the editor first calls
 * createSession, whichever comes first. "instance-end" goes out at destruction, and only after a
 * start. Each Session starts a Controller session when built and ends it when destroyed. A
 * MessageThreadLock covers construction and, taken again, the whole teardown.
 */
#include "analytics/AnalyticsController.h"

#include "analytics/AnalyticsSettings.h"
#include "shell/PluginIdentity.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <iterator>

namespace veskPluginSuite
{

namespace detail
{
juce::String pluginFormatName(int wrapperType)
{
    // Indexed by the wrapper type's value: 2 gives "VST3" and 6 gives "Standalone".
    static const char* const names[] = {"Undefined", "VST", "VST3", "AU", "AUv3", "AAX", "Standalone", "Unity", "LV2"};

    // Any value outside 0 to 8, such as -1 or 9, gives "Unknown" instead of reading past the
    // array.
    if (wrapperType < 0 || wrapperType >= int(std::size(names)))
        return "Unknown";

    return names[wrapperType];
}
} // namespace detail

juce::String getPluginFormat()
{
    return detail::pluginFormatName(int(juce::PluginHostType::jucePlugInClientCurrentWrapperType));
}

vendrosil::analytics::Controller::CountlyParameters getCountlyParameters()
{
    namespace settings = vendrosil::analytics::settings;
    return {settings::getApplicationKey(), "Vesk Plugin Suite", settings::getChecksumSalt()};
}

AnalyticsController::Session::Session(vendrosil::analytics::Controller& controllerToUse) : controller(controllerToUse)
{
    controller.startSession();
}

AnalyticsController::Session::~Session() { controller.endSession(); }

void AnalyticsController::MessageThreadLock::acquire()
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();

    // Locks only off the message thread, and only when this thread does not already hold the lock.
    // With no message manager there is nothing to lock.
    if (messageManager != nullptr && !messageManager->isThisTheMessageThread() &&
        !messageManager->currentThreadHasLockedMessageManager())
        lock.emplace();
}

AnalyticsController::AnalyticsController(vendrosil::analytics::Model model)
    : instanceId(), controller(model, getCountlyParameters())
{
    // An instance that lives this long without showing its editor was not a throw-away one.
    static const auto typicalMinimumDurationForNonAutomatedSession = juce::RelativeTime::seconds(30.0);
    startTimer(int(typicalMinimumDurationForNonAutomatedSession.inMilliseconds()));

    // The lock was taken by messageThreadLock's own constructor before the Controller member was
    // built. Releasing it here ends it once every member and the timer are set up.
    messageThreadLock.release();
}

AnalyticsController::~AnalyticsController()
{
    // Held until the last member is gone.
    messageThreadLock.acquire();

    // Instances that never sent a start, the throw-away ones, stay silent at the end too.
    if (startEventSent)
        sendInstanceEndEvent();

    stopTimer();
}

void AnalyticsController::sendInstanceStartEvent()
{
    controller.addEvent(makeEventWithInstanceInfo("instance-start"));
    // Also when the event was dropped for want of consent: the instance has started either way.
    startEventSent = true;
}

void AnalyticsController::sendInstanceEndEvent() { controller.addEvent(makeEventWithInstanceInfo("instance-end")); }

vendrosil::analytics::CountlyEvent AnalyticsController::makeEventWithInstanceInfo(juce::String name) const
{
    return vendrosil::analytics::CountlyEvent(name)
        .withSegmentation("id", instanceId.toDashedString())
        .withSegmentation("host-description", juce::PluginHostType().getHostDescription())
        .withSegmentation("plugin-format", getPluginFormat())
        .withSegmentation("name", getPluginName());
}

std::unique_ptr<AnalyticsController::Session> AnalyticsController::createSession()
{
    if (!startEventSent)
        sendInstanceStartEvent();

    return std::make_unique<Session>(controller);
}

void AnalyticsController::timerCallback()
{
    if (!startEventSent)
        sendInstanceStartEvent();

    stopTimer();
}

} // namespace veskPluginSuite
