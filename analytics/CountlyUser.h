#pragma once

#include <juce_core/juce_core.h>

#include "analytics/JsonDocument.h"

#include <mutex>

namespace vendrosil::analytics
{

/** Reads the identifier in the file, or writes a new one (creating the missing folders) when the
    file holds none. A failed write is ignored: the new identifier serves this run only. */
juce::String getOrCreateUuid(const juce::File& file);

/** The anonymous device identity, backed by "user.id" in the analytics folder.

    The identifier never changes after construction, so the analytics thread reads it without a
    lock; the properties are guarded because the message thread may set them meanwhile.
*/
class CountlyUser
{
public:
    explicit CountlyUser(const juce::File& dataDirectory);

    juce::String getUserId() const;

    void setProperty(const juce::String& name, const juce::String& value);
    juce::String getProperty(const juce::String& name) const;
    bool hasProperties() const;
    /** One string attribute per property, in the properties' order; empty when there are none. */
    JsonElement getPropertiesAsJsonElement() const;

private:
    const juce::File userIdFile;
    const juce::String userId;
    mutable std::mutex propertiesLock;
    juce::StringPairArray properties;

    JUCE_DECLARE_NON_COPYABLE(CountlyUser)
};

} // namespace vendrosil::analytics
